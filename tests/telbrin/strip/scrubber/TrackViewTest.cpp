/*
 * Tests the track views alone, without a controller, by laying them out at a given width and
 * reading which slots hold a picture. Keyrail video collects thumbnails over several calls and
 * shows a run from the left, while Keyband video takes a whole list at a time. Pictures are
 * filtered before they appear, so filledSlots() settles first.
 */
#include "ScrubberTest.h"
#include "telbrin/strip/keyband/TLKeybandTrackViewController.h"
#include "telbrin/strip/keyrail/TLKeyrailAudioTrackView.h"
#include "telbrin/strip/keyrail/TLKeyrailVideoTrackView.h"

namespace {

template <class View>
std::shared_ptr<View> trackOfWidth(double width) {
    const auto view = PNMake<View>();
    view->setFrame({0, 0, width, 24});
    view->layer()->layoutIfNeeded();
    return view;
}

std::string filledSlots(const TLStripTrackView& view) {
    settle();
    std::string pattern;
    for (const auto& slot : view.previewLayers())
        pattern += slot->contents() ? '#' : '.';
    return pattern;
}

TEST(TrackView, HasSlotsForItsWidth) {
    // The counts stand in the order of the four views below. They need not grow with the width:
    // 100 points give 34 slots of video, 101 give 33.
    const struct {
        double width;
        std::array<std::size_t, 4> slots;
    } cases[] = {{100, {34, 49, 34, 49}}, {101, {33, 51, 33, 51}}, {2, {0, 0, 0, 0}}, {0, {0, 0, 1, 1}}};
    for (const auto& [width, slots] : cases) {
        EXPECT_THAT(slots, testing::ElementsAre(trackOfWidth<TLKeyrailVideoTrackView>(width)->previewLayers().size(),
                                                trackOfWidth<TLKeyrailAudioTrackView>(width)->previewLayers().size(),
                                                trackOfWidth<TLKeybandVideoTrackView>(width)->previewLayers().size(),
                                                trackOfWidth<TLKeybandAudioTrackView>(width)->previewLayers().size()))
            << width;
    }
    EXPECT_EQ(PNMake<TLKeyrailVideoTrackView>()->numberOfPreviewLayersForWidth(PNNaN), 0);
}

TEST(TrackView, KeyrailShowsTheUnbrokenRunOfThumbnailsFromTheLeft) {
    const auto view = trackOfWidth<TLKeyrailVideoTrackView>(32);
    // Ten slots for ten seconds, so slot n wants a thumbnail near n seconds. The first list has
    // none near 0 and shows nothing; -0.4 then takes that place, and the run goes 0, 1, 2 and
    // stops before 3.
    view->setContentDurationWithinEndTimes(10);
    view->addThumbnails(thumbnailsAt({9.5, 8, 7, 6, 5, 4, 1}));
    EXPECT_EQ(filledSlots(*view), "..........");
    view->addThumbnails(thumbnailsAt({-0.4, 2.4, 2.5, 9.7, 10.6, PNNaN}));
    EXPECT_EQ(filledSlots(*view), "###.......") << "2.5 lies between two slots";
    EXPECT_FALSE(view->allPreviewLayersHaveContent());
    // An entry without a picture still closes the gap at 3, and a null entry is passed over.
    view->addThumbnails({PNMake<TLThumbnail>(nullptr, 3), nullptr});
    EXPECT_EQ(filledSlots(*view), "##########");
    EXPECT_TRUE(view->allPreviewLayersHaveContent());
    EXPECT_EQ(view->thumbnailForTime(-5)->time(), -0.4);
    EXPECT_EQ(view->thumbnailForTime(10)->time(), 9.5);
    EXPECT_EQ(view->thumbnailForTime(PNNaN), nullptr);

    view->addThumbnails(thumbnailsAt({0}));
    view->removeAllThumbnails();
    EXPECT_FALSE(view->allPreviewLayersHaveContent());
    EXPECT_EQ(filledSlots(*view), "..........") << "also what was still being filtered";
}

TEST(TrackView, KeybandShowsACompleteListOrNothing) {
    const auto view = trackOfWidth<TLKeybandVideoTrackView>(14);
    // The number of thumbnails decides, not their times, which are all 0 here.
    view->filterAndDisplayThumbnails(thumbnailsAt(std::vector<double>(173)));
    EXPECT_EQ(filledSlots(*view), "####");
    view->filterAndDisplayThumbnails(thumbnailsAt(std::vector<double>(172)));
    EXPECT_EQ(filledSlots(*view), "....");

    view->filterAndDisplayThumbnails(thumbnailsAt(std::vector<double>(173)));
    view->filterAndDisplayThumbnails({});
    EXPECT_EQ(filledSlots(*view), "....") << "the longer list takes longer, but came first";
}

} // namespace
