/*
 * Times layout with about 200 constraints: resizing a window, building the grid from nothing, and
 * resizing with a stack view that has to detach views. The benchmarks share one grid and one
 * timing helper, which passes each step its round number so that sizes can vary. The helper then
 * divides the time of a step by that of converting a video picture on the same machine, which
 * makes results from different machines easier to compare.
 */
#include "platform/toolkit/layout/PNStackView.h"
#include "support/toolkit/TestWindow.h"

#include <benchmark/benchmark.h>
#include <libyuv/convert_argb.h>

#include <chrono>

namespace {

/// Five rows of ten equal cells with four constraints each. Every cell changes when the window's width does.
std::shared_ptr<PNView> makeGrid() {
    auto grid = PNMake<PNView>();
    for (int row = 0; row < 5; ++row) {
        PNView* previous = nullptr;
        for (int column = 0; column < 10; ++column) {
            const auto cell = PNMake<PNView>();
            cell->setTranslatesAutoresizingMaskIntoConstraints(false);
            grid->addSubview(cell);
            // The first cell has just a minimum width and the others copy their neighbour, so the
            // constraint that closes the row settles them all. With 11 gaps of 8, a grid 600 wide
            // gives cells of (600 - 88) / 10 = 51.2. The height has a lower priority and may give
            // way.
            PNLayoutConstraint::activate({
                cell->leftAnchor() == (previous ? previous->rightAnchor() : grid->leftAnchor()) + 8,
                previous ? cell->widthAnchor() == previous->widthAnchor() : cell->widthAnchor() >= 10,
                cell->topAnchor() == grid->topAnchor() + 40 * row,
                (cell->heightAnchor() == 30)->withPriority(750),
            });
            // A plain pointer is enough, as the grid keeps the cell alive once `cell` goes out of
            // scope.
            previous = cell.get();
        }
        (previous->rightAnchor() == grid->rightAnchor() - 8)->setActive(true);
    }
    return grid;
}

double secondsToConvertA1080pPicture() {
    constexpr int width = 1920, height = 1080, rounds = 100;
    // One chroma plane serves as both U and V, since the values do not affect the work.
    const std::vector<std::uint8_t> luma(width * height, 90), chroma(width * height / 4, 120);
    std::vector<std::uint8_t> pixels(width * height * 4);
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round)
        libyuv::I420ToARGB(luma.data(), width, chroma.data(), width / 2, chroma.data(), width / 2, pixels.data(),
                           width * 4, width, height);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

/// Times `step`, and gives the time in "pictures" too: conversions of a 1080p picture.
template <class Step>
void measureInPictures(benchmark::State& state, Step step) {
    const auto start = std::chrono::steady_clock::now();
    int round = 0;
    for ([[maybe_unused]] auto iteration : state)
        step(round++);
    // Divides by the rounds actually run, so the loop must have run at least once. The yardstick
    // is measured afterwards, when the library has stopped its timer.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / round;
    state.counters["pictures"] = seconds / secondsToConvertA1080pPicture();
}

/// Should stay under one picture.
void resizeAWindowWith200Constraints(benchmark::State& state) {
    const TestWindow window(makeGrid());
    measureInPictures(state, [&](int round) {
        // Width and height both differ from the round before, so each round has a new size to lay
        // out. Round 45 gives 600 + 5 * 11 = 655 by 360 + 3 = 363.
        window->setContentSize({600.0 + round % 40 * 11, 360.0 + round % 7});
        window->layoutIfNeeded();
    });
}
BENCHMARK(resizeAWindowWith200Constraints);

void buildAndLayOut200Constraints(benchmark::State& state) {
    // The grid is also destroyed within the step, so the time includes taking it down.
    measureInPictures(state, [](int) {
        const auto grid = makeGrid();
        grid->setFrameSize({640, 360});
        grid->layoutSubtreeIfNeeded();
    });
}
BENCHMARK(buildAndLayOut200Constraints);

/// The worst case for a stack view: each layout also tries whether the next detached view would fit.
void resizeAWindowWithADetachingStack(benchmark::State& state) {
    const auto grid = makeGrid();
    const auto stack = PNStackView::stackViewWithViews({});
    stack->setClippingResistancePriority(499, PNLayoutOrientation::Horizontal);
    // Twelve views of 100 need at least 1,200, while the window is at most 600 + 39 * 11 = 1,029
    // wide, so they do not all fit at any size. The priorities run from 900 down to 889 without a
    // tie, which gives the views a definite order for detaching.
    for (int index = 0; index < 12; ++index) {
        const auto view = PNMake<PNView>();
        stack->addArrangedSubview(view);
        stack->setVisibilityPriority(900 - index, *view);
        (view->widthAnchor() == 100)->setActive(true);
    }
    grid->addSubview(stack);
    stack->pinEdgesTo(*grid);

    const TestWindow window(grid);
    measureInPictures(state, [&](int round) {
        window->setContentSize({600.0 + round % 40 * 11, 360});
        window->layoutIfNeeded();
    });
}
BENCHMARK(resizeAWindowWithADetachingStack);

} // namespace
