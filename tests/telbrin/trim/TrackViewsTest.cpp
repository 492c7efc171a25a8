/*
 * Checks the trim track from player to pixels: a player goes to the track controller, which
 * chooses a thumbnail strip or a waveform, and the tests read back what the window shows. The
 * fixture shares one track, its window and the current player controller, and its helpers wait for
 * asynchronous work before they measure. Pictures give away their frame numbers and the sound
 * grows louder in steps, so a position on screen can be checked against a time. The last two tests
 * need no window and work on the thumbnail bookkeeping and the strip geometry directly.
 */
#include "platform/media/assets/TLURLAsset.h"
#include "platform/media/playback/TLPlayerLayer.h"
#include "support/media/MediaFixtures.h"
#include "support/media/ScriptedPlayer.h"
#include "support/media/TestHTTPServer.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/toolkit/TestWindow.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/previews/TLAudioAmplitudeExtractionSession.h"
#include "telbrin/trim/TLAudioTrackView.h"
#include "telbrin/trim/TLTrackViewController.h"
#include "telbrin/trim/TLVideoTrackThumbnailManager.h"
#include "telbrin/trim/TLVideoTrackView.h"

#include <algorithm>
#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class TrackViewsTest : public testing::Test {
protected:
    // Returns once the player can play, so a test may look at the track straight away. A failed
    // wait ends only this helper, not the test that called it.
    void show(std::shared_ptr<TLPlayer> player) {
        controller = PNMake<TLPlayerController>(std::move(player));
        track->setPlayerController(controller);
        ASSERT_TRUE(waitUntil([&] { return controller->canPlay(); }));
    }

    template <class View>
    std::shared_ptr<View> trackView() {
        // Null when the track shows the other kind of view, which is how the tests learn which
        // preview was chosen.
        return std::dynamic_pointer_cast<View>(track->trackView());
    }

    /// Of the thumbnails in sight, slot by slot: the frontmost at the middle of each.
    std::vector<int> finishedFrameNumbers() {
        EXPECT_TRUE(waitUntil([&] { return track->trackView()->isComplete(); }));
        window.update();
        const auto view = trackView<TLVideoTrackView>();
        const double width = view->strip().thumbnailWidth;
        std::vector<int> numbers;
        // Probes the middle of each slot: with slots of 160 in a width of 640, x is 80, 240, 400
        // and 560.
        for (double x = width / 2; x < view->bounds().width(); x += width) {
            const auto& layers = view->thumbnailLayers();
            // Searched from the end, since a later layer lies in front of an earlier one.
            const auto front = std::find_if(layers.rbegin(), layers.rend(), [&](const auto& layer) {
                return layer->frame().contains({x, 1});
            });
            // A slot that no layer covers adds nothing, so a gap shows up as a list that is too
            // short.
            if (front != layers.rend())
                numbers.push_back(frameNumber(dynamic_cast<DWImage&>(*(*front)->contents())));
        }
        return numbers;
    }

    /// In points above the centre line.
    int waveHeight(double x) {
        const auto image = window.snapshot();
        int height = 0;
        // Counts bright rows in the upper half only, 45 of the window's 90, so the result is a
        // height above the centre and not the full extent of the wave.
        for (int y = 0; y < image->height() / 2; ++y)
            height += image->colorAt(int(x), y).red() > 0.45 ? 1 : 0;
        return height;
    }

    /// Of the waveform alone, drawn as `area` of its layer shows.
    static std::shared_ptr<DWImage> drawWaveform(TLAudioTrackView& view, DWRect area) {
        DWBitmap bitmap(int(area.width()), int(area.height()));
        const auto drawer = view.tileDrawerForLayer(*view.layer());
        {
            // Shifts the corner of `area` to the bitmap's origin: for an area that starts at x =
            // 632, point 637 lands in column 5. The block ends the context before the bitmap is
            // moved into the image.
            DWContext context(bitmap.pixels(), DWAffineTransform::translation(-area.minX(), -area.minY()), false);
            drawer(context);
        }
        return PNMake<DWImage>(std::move(bitmap));
    }

    /// In points above the middle of `image`.
    static int waveHeight(const DWImage& image, int x) {
        int height = 0;
        for (int y = 0; y < image.height() / 2; ++y)
            height += image.colorAt(x, y).alpha() > 0.5 ? 1 : 0;
        return height;
    }

    std::shared_ptr<TLPlayerController> controller;
    // Has to stay ahead of the window, whose initializer uses this track's view.
    std::shared_ptr<TLTrackViewController> track = PNMake<TLTrackViewController>();
    /// Four thumbnails of 160 × 90.
    TestWindow window{track->view(), {640, 90}};
};

TEST_F(TrackViewsTest, ThePreviewSuitsTheContent) {
    show(PNMake<ScriptedPlayer>());
    const auto video = trackView<TLVideoTrackView>();
    ASSERT_TRUE(video);
    // A second player with the same kind of content must keep the view and only exchange its
    // controller.
    show(PNMake<ScriptedPlayer>());
    EXPECT_EQ(track->trackView(), video);
    EXPECT_EQ(video->playerController(), controller);

    track->setShowsAlternateMediaTrackPreview(true);
    EXPECT_TRUE(track->showsAudioTrackPreview());
    // Losing the player must not switch the preview back.
    track->setPlayerController(nullptr);
    EXPECT_TRUE(track->showsAudioTrackPreview());
    // Without sound the waveform is no choice, even though it is still asked for. The thumbnails
    // return, and the old view must have left the hierarchy.
    show(PNMake<ScriptedPlayer>(MediaScript{.hasAudio = false}));
    EXPECT_TRUE(trackView<TLVideoTrackView>());
    EXPECT_THAT(track->view()->subviews(), ElementsAre(track->trackView()));
}

TEST_F(TrackViewsTest, ThumbnailsShowTheFramesOfTheirTimesUpright) {
    show(PNMake<TLPlayer>(fixtureURL(Fixture::Rotated)));
    EXPECT_THAT(finishedFrameNumbers(), ElementsAre(0, 30, 60, 90));

    show(PNMake<TLPlayer>(fixtureURL(Fixture::LongMovie)));
    // The numbers fit 20 s at 30 frames a second: four slots of 5 s each, 150 frames apart.
    EXPECT_THAT(finishedFrameNumbers(), ElementsAre(0, 150, 300, 450));

    // At a zoom of 25 the window spans 20 / 25 = 0.8 s and a slot 0.2 s, which is also the scroll
    // amount. From an offset of 10.1 s the slots start at 10.1, 10.3, 10.5 and 10.7 s, which are
    // frames 303, 309, 315 and 321.
    const TLTrimViewZoomInfo zoomed{1, 25, 25, 0, 10.1, 10.1, 10.5};
    track->startThumbnailGenerationWithZoomInfo(zoomed);
    track->zoomWithInfo(zoomed);
    EXPECT_DOUBLE_EQ(track->allowedScrollAmount(), 0.2);
    EXPECT_THAT(finishedFrameNumbers(), ElementsAre(303, 309, 315, 321));

    // The empty info goes back to the whole movie. A width of 800 then holds five slots of 4 s,
    // 120 frames apart.
    track->zoomWithInfo({});
    window->setContentSize({800, 90});
    EXPECT_THAT(finishedFrameNumbers(), ElementsAre(0, 120, 240, 360, 480));
}

TEST_F(TrackViewsTest, TheLivePictureKeepsToTheSlotOfTheCurrentTime) {
    const auto player = PNMake<ScriptedPlayer>();
    const auto live = PNMake<TLPlayerLayer>(player);
    show(player);
    track->setTrimThumbnailPlayerLayer(live);
    // Unzoomed, a slot is 15 s, and 35 / 15 = 2.33 falls into slot 2 counted from zero, at x =
    // 320.
    controller->seekToTime(35);
    EXPECT_TRUE(waitUntil([&] { return live->isOnScreen() && live->frame() == DWRect(320, 0, 160, 90); }));

    // Zoomed in four times, a slot is 3.75 s, and the current time is as many slots from the left edge as it is
    // from the time there, on whichever side that lies.
    for (const auto& [offset, x] : std::initializer_list<std::pair<double, double>>{{25, 320}, {40, 160}}) {
        // The 35 s sought above decide, not the 30 in the info. From 25 s it is 10 / 3.75 = 2.67
        // slots, so slot 2 at 320; from 40 s it is 5 / 3.75 = 1.33 slots, so slot 1 at 160.
        track->zoomWithInfo({4, 4, 4, offset, offset, offset, 30});
        window.update();
        EXPECT_EQ(live->frame(), DWRect(x, 0, 160, 90)) << offset;
    }

    // The zoom has reached its target of 4, but the offset of 22 is still on its way from 20 to
    // 25.
    track->zoomWithInfo({1, 4, 4, 20, 22, 25, 30});
    window.update();
    EXPECT_FALSE(live->isOnScreen()) << "while scrolling";
    track->setTrimThumbnailPlayerLayer(nullptr);
    EXPECT_EQ(live->superlayer(), nullptr);
}

TEST_F(TrackViewsTest, TheWaveformHasThePeaksOfTheSound) {
    show(PNMake<TLPlayer>(fixtureURL(Fixture::Staircase)));
    // The right end fills in last, so its full height means that the rest can be measured.
    ASSERT_TRUE(waitUntil([&] { return waveHeight(636) >= 41; }));
    // The loudest second reaches 42 points. A tile begins at 256.
    const std::pair<double, double> heights[] = {{80, 10.5}, {255, 21}, {256, 21}, {400, 31.5}, {560, 42}};
    // Each 160 points are one step of the sound, a quarter of 42 points louder than the one
    // before. The pair 255 and 256 would show a seam between tiles.
    for (const auto& [x, height] : heights)
        EXPECT_NEAR(waveHeight(x), height, 1) << x;
    const auto image = window.snapshot();
    // Rows 20 and 69 mirror each other about the middle of 90 rows, so the wave must be
    // symmetrical.
    EXPECT_EQ(image->colorAt(400, 20), image->colorAt(400, 69));
}

TEST_F(TrackViewsTest, TheWaveformIsDrawnWholeIntoAContextOfAnyWidthButForItsLastBucket) {
    show(PNMake<TLPlayer>(fixtureURL(Fixture::Staircase)));
    const auto waveform = trackView<TLAudioTrackView>();
    ASSERT_TRUE(waitUntil([&] { return waveform->isComplete(); }));
    const auto whole = drawWaveform(*waveform, DWRect(0, 0, 640, 90));
    for (const auto& [x, height] : std::initializer_list<std::pair<int, int>>{{80, 10}, {400, 31}, {630, 42}})
        EXPECT_NEAR(waveHeight(*whole, x), height, 1) << x;

    // A point for each bucket.
    const auto buckets = double(waveform->audioAmplitudeExtractionSession()->availableAmplitudeSampleIndexes().length);
    // This view is as wide as there are buckets, which puts the last bucket in the last column.
    const auto narrow = PNMake<TLAudioTrackView>();
    narrow->setFrame(DWRect(0, 0, buckets, 90));
    narrow->setPlayerController(controller);
    ASSERT_TRUE(waitUntil([&] { return narrow->isComplete(); }));
    // Only the final 8 points are drawn: column 5 still has the full height, while column 7, the
    // last bucket, stays empty.
    const auto end = drawWaveform(*narrow, DWRect(buckets - 8, 0, 8, 90));
    EXPECT_NEAR(waveHeight(*end, 5), 42, 1);
    EXPECT_EQ(waveHeight(*end, 7), 0);
}

TEST_F(TrackViewsTest, TheWaveformFillsInWhileTheSoundIsRead) {
    TestHTTPServer server;
    const auto asset = loadedAsset(server.serve(Fixture::Staircase));
    // Set after the asset has loaded, so that the stall holds up the reading of the sound and not
    // the loading.
    server.stall(readFile(fixturePath(Fixture::Staircase)).size() * 9 / 10);
    show(PNMake<ScriptedPlayer>(MediaScript{.duration = 4, .hasVideo = false, .asset = asset}));
    EXPECT_TRUE(waitUntil([&] { return waveHeight(200) > 3; }));
    // x = 200 is 1.25 s into the 4 s and can be drawn from what has arrived; 635 lies in the
    // withheld end.
    EXPECT_LE(waveHeight(635), 1);
    server.resume();
    EXPECT_TRUE(waitUntil([&] { return waveHeight(635) > 3; }));
}

TEST(VideoTrackThumbnails, ANewOneBorrowsTheNearestFinishedPictureAndKeepsItUntilItsOwnComes) {
    TLVideoTrackThumbnailManager thumbnails;
    // The two pictures look alike on purpose of no test: shared pointers compare by identity, so
    // it still shows which one was borrowed.
    const auto first = PNMake<DWImage>(DWBitmap(2, 2));
    const auto second = PNMake<DWImage>(DWBitmap(2, 2));
    thumbnails.addThumbnailWithTime(0, 0, 1);
    // A zoom factor of 0 is stored as 1, as the check further down shows.
    thumbnails.addThumbnailWithTime(10, 1, 0);
    EXPECT_EQ(thumbnails.thumbnailWithTime(0)->image(), nullptr);
    thumbnails.setImage(first, 0);
    // Only time 0 has a picture by now, so 7 borrows that one. Time 10 is nearer but gets its
    // picture later, and that must not replace the loan.
    thumbnails.addThumbnailWithTime(7, 0, 2);
    thumbnails.setImage(second, 10);
    // Time 0 exists already, so the new slot 3 and zoom 4 are ignored.
    thumbnails.addThumbnailWithTime(0, 3, 4);

    const auto seven = thumbnails.thumbnailWithTime(7);
    EXPECT_EQ(seven->image(), first);
    EXPECT_TRUE(seven->imageIsPlacehoder());
    const auto zero = thumbnails.thumbnailWithTime(0);
    EXPECT_EQ(std::tuple(zero->index(), zero->zoomFactor(), zero->imageIsPlacehoder()), std::tuple(0, 1, false));
    EXPECT_EQ(thumbnails.thumbnailWithTime(10)->zoomFactor(), 1U);
    EXPECT_THAT(thumbnails.timesOfThumbnailsWithPlaceholderImage(), ElementsAre(7));
    // The unknown time 3 is skipped, and the order asked for is kept.
    EXPECT_THAT(thumbnails.thumbnailsWithTimes({10, 3, 0}), ElementsAre(thumbnails.thumbnailWithTime(10), zero));
    // Equality looks at the slot but not at the picture: the fresh thumbnail has none and is still
    // equal.
    EXPECT_TRUE(PNMake<TLVideoTrackThumbnail>(7, 0, 2)->isEqual(*seven));
    EXPECT_FALSE(PNMake<TLVideoTrackThumbnail>(7, 1, 2)->isEqual(*seven));
    EXPECT_EQ(seven->hash(), 7000U);
}

TEST(VideoTrackStrip, AZoomUnfoldsTheFinerRowFromTheCurrentSlot) {
    // Four slots, each 10 s at zoom 1 and 5 s at zoom 2.
    const TLVideoTrackStrip strip{.duration = 40, .width = 380, .thumbnailWidth = 95};
    // The rows are made as the track view makes them, the one that the zoom comes from first. A time that both have
    // keeps the slot and the zoom of the first.
    const auto places = [&](const TLTrimViewZoomInfo& info) {
        TLVideoTrackThumbnailManager thumbnails;
        for (const auto& [zoomFactor, offset] :
             {std::pair{info.fromZoomFactor, info.fromOffset}, std::pair{info.toZoomFactor, info.toOffset}}) {
            const auto times = strip.times(zoomFactor, offset);
            for (std::size_t index = 0; index < times.size(); ++index)
                thumbnails.addThumbnailWithTime(times[index], index, std::size_t(zoomFactor));
        }
        const auto originOfTime = [&](double time) -> std::optional<TLVideoTrackStrip::Origin> {
            const auto thumbnail = thumbnails.thumbnailWithTime(time);
            // Dereferenced unchecked, so a time asked for must have been added above.
            return TLVideoTrackStrip::Origin{thumbnail->index(), thumbnail->zoomFactor()};
        };
        std::vector<std::pair<double, double>> result;
        for (const auto& tile : strip.tiles(info, 14, originOfTime))
            result.emplace_back(tile.x / 95, tile.width / 95);
        return result;
    };
    using Places = std::vector<std::pair<double, double>>;
    // Halfway from one row to the other, with the current time in the second slot of the finer one.
    EXPECT_EQ(places({1, 1.5, 2, 0, 3.5, 7, 14}),
              (Places{{-0.5, 1}, {-1, 1}, {3, 1}, {4, 1}, {0.5, 0.5}, {1, 1}, {2, 0.5}, {2.5, 0.5}}));
    EXPECT_EQ(places({2, 1.5, 1, 7, 3.5, 0, 14}),
              (Places{{0.5, 0.5}, {1, 0.5}, {2, 0.5}, {2.5, 0.5}, {-0.5, 1}, {1, 1}, {3, 1}, {4, 1}}));
    // The finer row shares 0 and 10 s with the coarser, and these go with the coarser.
    EXPECT_EQ(places({1, 1.5, 2, 0, 0, 0, 14}),
              (Places{{-1, 1}, {0, 1}, {-1, 1}, {3.5, 1}, {-1, 1}, {1.5, 0.5}, {0, 1}, {3, 0.5}}));
    // The first tile, 5 s, is (5 - 7.5) / 5 = -0.5 slots from the left edge.
    EXPECT_EQ(places({1, 2, 2, 5, 7.5, 10, 14}).front().first, -0.5) << "scrolling";
}

} // namespace
