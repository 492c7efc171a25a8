/*
 * Checks what a player layer puts on screen: where the picture lies, which frame it shows, and how
 * subtitles change it. A watched player seeks or plays a fixture, a compositor paints its layer
 * into a bitmap, and the tests compare whole paintings for equality. Those comparisons hold only
 * while the player rests at one time, so pictures are taken between a seek and the next play.
 */
#include "platform/graphics/DWImage.h"
#include "platform/layers/LMCompositor.h"
#include "platform/media/assets/TLAsset.h"
#include "platform/media/playback/private/SubtitleTrack.h"
#include "support/media/WatchedPlayer.h"
#include "support/runtime/TestClock.h"

#include <gtest/gtest.h>

namespace {

/// Stands in for a window.
class Screen {
public:
    Screen(const std::shared_ptr<LMLayer>& layer, int width, int height) : _bitmap(width, height) {
        layer->setAnimatesImplicitly(false);
        layer->setFrame(DWRect(0, 0, width, height));
        _compositor.setRootLayer(layer);
        _compositor.setVisible(true);
    }

    /// Paints what has changed, or everything.
    std::vector<std::uint32_t> paint(bool isAfresh = false) {
        if (isAfresh)
            _compositor.invalidate();
        // Without damage the bitmap keeps the previous painting, so the pixels returned are still
        // the whole picture.
        if (!_compositor.prepareFrame(_bitmap.width(), _bitmap.height(), 1).damage.empty())
            _compositor.paint(_bitmap.pixels());
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < _bitmap.height(); ++y)
            pixels.insert(pixels.end(), _bitmap.pixels().row(y), _bitmap.pixels().row(y) + _bitmap.width());
        return pixels;
    }

private:
    DWBitmap _bitmap;
    LMCompositor _compositor;
};

} // namespace

TEST(PlayerLayer, SeveralLayersShowOnePlayerEachUnderItsOwnGravity) {
    WatchedPlayer watched(Fixture::Movie);
    const auto layer = PNMake<TLPlayerLayer>(watched.player);
    layer->setFrame({0, 0, 160, 160});
    EXPECT_FALSE(layer->isReadyForDisplay());
    EXPECT_EQ(layer->videoRect(), DWRect());
    std::vector<DWRect> rects;
    const auto observation = layer->observe("videoRect", [&] { rects.push_back(layer->videoRect()); });

    EXPECT_TRUE(watched.seek(2));
    EXPECT_TRUE(layer->isReadyForDisplay());
    layer->setVideoGravity(TLLayerVideoGravityResize);
    // The picture is 16:9, so a width of 160 gives a height of 160 * 9 / 16 = 90 and leaves (160 -
    // 90) / 2 = 35 above it. Resize then stretches it over the whole frame.
    EXPECT_EQ(rects, (std::vector<DWRect>{{0, 35, 160, 90}, {0, 0, 160, 160}}));
    EXPECT_EQ(watched.frame(), 60);
    EXPECT_EQ(frameNumber(*LMCompositor::snapshot(*layer)), 60);

    watched.player->replaceCurrentItem(nullptr);
    EXPECT_FALSE(layer->isReadyForDisplay());
    EXPECT_EQ(watched.frame(), -1);
}

TEST(PlayerLayer, RepaintingAPartOfAScaledPictureLeavesNoSeam) {
    // Neither gravity scales to whole pixels here: fitting makes the picture about 281.8 high,
    // filling makes it 592 wide with both sides cut off.
    for (const auto gravity : {TLLayerVideoGravityResizeAspect, TLLayerVideoGravityResizeAspectFill}) {
        WatchedPlayer watched(Fixture::Movie);
        EXPECT_TRUE(watched.seek(1.7));
        watched.layer->setVideoGravity(gravity);
        Screen screen(watched.layer, 501, 333);
        const auto cover = PNMake<LMLayer>();
        cover->setFrame({33, 101, 307, 125});
        cover->setBackgroundColor(PNColor::redColor());
        watched.layer->addSublayer(cover);
        screen.paint();

        cover->removeFromSuperlayer();
        const auto repainted = screen.paint();
        // The first painting renews only what the cover's removal damaged, the second everything.
        // A partial repaint that samples the picture differently would show as unequal pixels.
        EXPECT_TRUE(repainted == screen.paint(true));
    }
}

TEST(PlayerLayer, SubtitlesFollowTheTimeAndTheSelection) {
    for (const Fixture fixture : {Fixture::Feature, Fixture::FeatureMatroska}) {
        WatchedPlayer watched(fixture);
        Screen screen(watched.layer, 640, 360);
        const auto shows = [&](const char* text) {
            return waitUntil([&] { return watched.item->subtitle() == text; });
        };
        const auto group = [&] {
            return watched.item->asset()->mediaSelectionGroupForMediaCharacteristic(TLMediaCharacteristicLegible);
        };
        EXPECT_TRUE(watched.seek(1.5));
        watched.item->selectMediaOption(nullptr, group());
        EXPECT_TRUE(shows(""));
        // The picture at 1.5 s without a subtitle; the time stays put below, so a difference can
        // come only from the text.
        const auto bare = screen.paint();

        watched.select(TLMediaCharacteristicLegible, "en");
        EXPECT_TRUE(shows("Hello"));
        EXPECT_FALSE(screen.paint() == bare);
        watched.item->selectMediaOption(nullptr, group());
        EXPECT_TRUE(shows(""));
        EXPECT_TRUE(screen.paint() == bare);

        watched.select(TLMediaCharacteristicLegible, "fr");
        EXPECT_TRUE(watched.seek(6.5));
        EXPECT_TRUE(shows("Monde")) << "it began before the key frame";
        watched.player->play();
        EXPECT_TRUE(shows(""));
        EXPECT_GE(watched.time(), 7);
    }
}

TEST(PlayerLayer, SubtitlesLoseTheirStyling) {
    // Eight fields end at the eighth comma, so the comma after "Yes" belongs to the text. An
    // unclosed brace is kept, and the line break at the end is dropped.
    EXPECT_EQ(SubtitleTrack::plainText(R"(3,0,Default,,0,0,0,,{\i1}Yes,{\i0} two\Nlines\h{ open\N)"),
              "Yes, two\nlines { open");
    EXPECT_EQ(SubtitleTrack::plainText(""), "");
}
