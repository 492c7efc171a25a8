#include "platform/runtime/PNRunLoop.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/TestWindow.h"

#include <benchmark/benchmark.h>

namespace {

constexpr DWSize labelSize{60, 16};

/// Fills the window with labels and answers one of them.
std::shared_ptr<PNTextField> addLabels(TestWindow& window) {
    std::shared_ptr<PNTextField> label;
    for (int index = 0; index < 100; ++index) {
        label = PNTextField::labelWithString("00:00");
        label->setTranslatesAutoresizingMaskIntoConstraints(true);
        label->setFrame({{20.0 + index % 10 * 120, 20.0 + index / 10 * 60}, labelSize});
        window.contentView().addSubview(label);
    }
    window.update();
    return label;
}

/// `paintedPerLabelArea` is 1 when nothing but the label is repainted.
void changeOneLabel(benchmark::State& state) {
    TestWindow window(nullptr, {1280, 720});
    const auto label = addLabels(window);
    const auto painted = window->paintedPixelCount();
    int count = 0;
    for (auto _ : state) {
        label->setStringValue(std::to_string(++count % 1000));
        window->displayIfNeeded();
    }
    state.counters["paintedPerLabelArea"] =
        static_cast<double>(window->paintedPixelCount() - painted) / count / (labelSize.width * labelSize.height);
}
BENCHMARK(changeOneLabel)->Unit(benchmark::kMicrosecond);

/// The yardstick for the one above.
void repaintWholeWindow(benchmark::State& state) {
    TestWindow window(nullptr, {1280, 720});
    addLabels(window);
    int count = 0;
    for (auto _ : state) {
        window->setBackgroundColor(PNColor::colorWithWhite(++count % 2 * 0.1));
        window->displayIfNeeded();
    }
}
BENCHMARK(repaintWholeWindow)->Unit(benchmark::kMicrosecond);

/// Waiting takes one pass to begin and one to end; `wakeUps` counts any others.
void idleWindow(benchmark::State& state) {
    TestWindow window(nullptr, {1280, 720});
    addLabels(window);
    runFor(0.1);
    const auto passes = PNRunLoop::main().passCount();
    for (auto _ : state)
        runFor(1);
    state.counters["wakeUps"] = static_cast<double>(PNRunLoop::main().passCount() - passes) - 2;
}
BENCHMARK(idleWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
