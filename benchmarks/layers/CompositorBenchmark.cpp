/*
 * Times frames of a player scene on a test screen against the bare colour conversion that each
 * video frame contains. The video layer is its own contents provider, so the same `drawContents`
 * is called directly for the baseline and through the screen for the composited frames. The
 * variants change the panel's opacity or warp the video with a mesh. The last benchmark leaves the
 * video alone and redraws one label, to show how much of the screen is damaged by it.
 */
#include "platform/graphics/DWTextLayout.h"
#include "platform/graphics/PNImage.h"
#include "platform/layers/LMBackdropLayer.h"
#include "platform/layers/LMContentsProvider.h"
#include "platform/layers/LMTransaction.h"
#include "support/layers/TestScreen.h"

#include <benchmark/benchmark.h>
#include <libyuv/convert_argb.h>

// What the compositor adds to a frame of video: compare each time with that of `convertOnly`.

namespace {

constexpr int width = 1920;
constexpr int height = 1080;

class VideoLayer final : public LMLayer, public LMContentsProvider {
public:
    VideoLayer() { setContentsProvider(this); }

    DWSize contentsSize() const override { return {width, height}; }

    void drawContents(const DWPixelBuffer& target, const DWPixelRect&, const DWPixelRect& clip) override {
        const std::uint8_t* luma = _planes.data();
        // The planes lie one after another: luma at 0, the first chroma plane at 2,073,600 and the
        // second at 2,592,000. Reading starts at the top left whatever the clip is, which makes no
        // difference as every sample is 128.
        libyuv::I420ToARGB(luma, width, luma + width * height, width / 2, luma + width * height * 5 / 4, width / 2,
                           target.address(clip.x, clip.y), target.bytesPerRow, clip.width, clip.height);
    }

private:
    // One luma byte for each pixel and two chroma planes of a quarter of that make 3/2 bytes a
    // pixel.
    PNData _planes = PNData(width * height * 3 / 2, 128);
};

struct LabelPainter final : LMLayerDelegate {
    void drawLayer(LMLayer& layer, DWContext& context) override {
        // The layout is built anew for each draw, so its cost is part of repainting a label.
        DWTextLayout("12:34", {{.hasMonospacedDigits = true}}).draw(context, layer.bounds());
    }
};

/// Video under a blurred, masked panel with twenty labels.
struct Player {
    Player() {
        screen.root().setBackgroundColor(PNColor::blackColor());
        panel->setMaskImage(PNImage::imageNamed("FloatingControlsRegularBackdropViewMask"));
        for (int index = 0; index < 20; ++index) {
            // Two rows of ten: index 13 lands at x = 10 + 3 * 43 = 139 and y = 10 + 30 = 40.
            // `label` ends up as the last one, which `labelOverPausedVideo` redraws.
            label = screen.add(DWRect(10 + index % 10 * 43, 10 + index / 10 * 30, 40, 20), {}, panel.get());
            label->setDelegate(painter);
            label->setNeedsDisplay();
        }
    }

    // The order of these members matters. The transaction begins before any layer is added and
    // ends after the members below are destroyed, and `screen` must exist before `video` and
    // `panel` are added to it.
    LMTransaction transaction = LMTransaction::withoutActions();
    TestScreen screen{width, height};
    std::shared_ptr<LabelPainter> painter = std::make_shared<LabelPainter>();
    std::shared_ptr<VideoLayer> video = screen.add<VideoLayer>({0, 0, width, height}, PNColor::blackColor());
    std::shared_ptr<LMBackdropLayer> panel = screen.add<LMBackdropLayer>({700, 40, 450, 70}, {0, 0, 0, 0.6});
    std::shared_ptr<LMLayer> label;
};

void convertOnly(benchmark::State& state) {
    const Player player;
    const DWPixelBuffer& pixels = player.screen.pixels();
    // Calls the provider itself with the whole screen as the clip, so no compositing is in this
    // time.
    for ([[maybe_unused]] auto round : state)
        player.video->drawContents(pixels, pixels.bounds(), pixels.bounds());
}
BENCHMARK(convertOnly)->Unit(benchmark::kMicrosecond);

void videoFrame(benchmark::State& state, double panelOpacity, std::optional<LMMeshTransform> mesh) {
    Player player;
    player.panel->setOpacity(panelOpacity);
    player.video->setMeshTransform(std::move(mesh));
    // The first frame also has to paint the labels, so it is shown before timing starts.
    player.screen.showFrame();
    for ([[maybe_unused]] auto round : state) {
        // Stands for the arrival of a new picture: without it the video would have no change to
        // show.
        player.video->providedContentsDidChange();
        player.screen.showFrame();
    }
}

// Makes 34 columns whose second value lags behind the first except at the ends: 0 stays 0 and 1
// stays 1, but index 11 pairs 0.333 with 0.333 * 0.867 = 0.289.
LMMeshTransform stretch() {
    LMMeshTransform mesh;
    for (int index = 0; index <= 33; ++index)
        mesh.columns.push_back({index / 33.0, index / 33.0 * (0.8 + 0.2 * index / 33)});
    return mesh;
}

// The number after the name is the panel's opacity: 0 leaves the video bare, 1 covers it fully and
// 0.5 is halfway through a fade.
BENCHMARK_CAPTURE(videoFrame, bare, 0, std::nullopt)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(videoFrame, underControls, 1, std::nullopt)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(videoFrame, underFadingControls, 0.5, std::nullopt)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(videoFrame, warped, 0, stretch())->Unit(benchmark::kMicrosecond);

/// The label has 800 pixels.
void labelOverPausedVideo(benchmark::State& state) {
    Player player;
    player.screen.showFrame();
    double pixelCount = 0;
    for ([[maybe_unused]] auto round : state) {
        player.label->setNeedsDisplay();
        // Adds up the areas of the damaged rectangles; the counter divides the sum by the number
        // of rounds. A result of 800 means that no more than the label's own area was redrawn.
        for (const DWPixelRect& rect : player.screen.showFrame().damage)
            pixelCount += rect.width * rect.height;
    }
    state.counters["pixels"] = {pixelCount, benchmark::Counter::kAvgIterations};
}
BENCHMARK(labelOverPausedVideo)->Unit(benchmark::kMicrosecond);

} // namespace
