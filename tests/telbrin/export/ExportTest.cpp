/*
 * Checks how an export picks its preset, how its remaining time is projected and worded, and how
 * it reports its end. The formatter, the estimator and the choice of preset are tested on their
 * own with made-up values. The ExportSession tests run real exports into a temporary directory and
 * compare the order of the delegate's calls with the files left behind. Reports arrive by way of
 * the main queue, so they are read only after it has settled.
 */
#include "platform/media/assets/TLURLAsset.h"
#include "platform/media/assets/TLVideoComposition.h"
#include "platform/runtime/PNUserDefaults.h"
#include "support/media/MediaFixtures.h"
#include "support/media/ProbedMovie.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "telbrin/export/SonaricExportSession.h"
#include "telbrin/export/TLEstimatedDurationFormatter.h"
#include "telbrin/export/TLExportProgressWindowController.h"
#include "telbrin/export/TLProgressEstimator.h"

#include <gmock/gmock.h>

#include <future>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(EstimatedDuration, IsWordedVaguely) {
    const auto formatter = PNMake<TLEstimatedDurationFormatter>();
    // The values sit on both sides of the limits: 6 s still reads as 5 but 6.5 as 10, 60 s is one
    // minute but 61 rounds up to 2, and 3300 s is 55 minutes while one second more is an hour.
    // Negative time reads like the shortest, and 1e300 stops at the largest 64-bit integer.
    for (const auto& [seconds, text] : {std::pair{-3.0, "About 5 seconds"},
                                        {6, "About 5 seconds"},
                                        {6.5, "About 10 seconds"},
                                        {50, "Less than a minute"},
                                        {60, "About a minute"},
                                        {61, "About 2 minutes"},
                                        {3300, "About 55 minutes"},
                                        {3301, "About an hour"},
                                        {7201, "About 3 hours"},
                                        {1e300, "About 9223372036854775807 hours"},
                                        {PNInfinity, "Unknown"}})
        EXPECT_EQ(formatter->stringForObjectValue(seconds), text);
    EXPECT_EQ(formatter->stringForObjectValue({}), "Unknown");
}

TEST(ProgressEstimator, ProjectsFromTheSmoothedPast) {
    TestClock clock;
    // Must be set before the estimator is made, which takes it over; it can then be cleared at
    // once without changing the numbers below.
    PNUserDefaults::standardUserDefaults().setValueForKey(0.75, TLProgressEstimatorMemoryDefaultsKey);
    TLProgressEstimator estimator;
    PNUserDefaults::standardUserDefaults().setValueForKey({}, TLProgressEstimatorMemoryDefaultsKey);
    // Lets one second pass, reports the progress and returns the seconds left until the end. A
    // missing estimate becomes NaN.
    const auto remainingAfter = [&](double progress) {
        clock.advance(1);
        estimator.setProgress(progress);
        return estimator.estimatedDateForProgress(1).value_or(PNNaN) - PNClock::absoluteTime();
    };

    // One report is a single point and gives no speed yet.
    EXPECT_THAT(remainingAfter(0.1), testing::IsNan());
    // 0.1 in one second leaves 0.8, thus 8 s. The memory of 0.75 then moves the smoothed point to
    // 0.75 × 0.1 + 0.25 × 0.2 = 0.125 at 0.75 × 1 + 0.25 × 2 = 1.25 s, where the next slope
    // starts.
    EXPECT_NEAR(remainingAfter(0.2), 8, 0.01);
    // From 0.125 at 1.25 s to 0.65 at 3 s.
    EXPECT_NEAR(remainingAfter(0.65), 0.35 / 0.3, 0.01);
    // The slope is (0.65 - 0.125) / (3 - 1.25) = 0.3 per second, so one second on makes 0.95.
    EXPECT_NEAR(estimator.estimatedProgressForDate(PNClock::absoluteTime() + 1), 0.95, 0.01);
    // A progress of NaN is ignored: the slope stays, and only the second that has passed comes off
    // the remaining time.
    EXPECT_NEAR(remainingAfter(PNNaN), 0.35 / 0.3 - 1, 0.01);

    estimator.reset();
    remainingAfter(0.5);
    // Two equal reports after the reset make a speed of zero, so the end is infinitely far away.
    // Had the old points survived, the result would be finite.
    EXPECT_EQ(remainingAfter(0.5), PNInfinity);
}

TEST(ExportPreset, CopiesWhatItCanAndElseFollowsTheRenderSize) {
    const auto presetFor = [](std::shared_ptr<TLAsset> asset, std::shared_ptr<TLVideoComposition> composition = {}) {
        // get() waits for the answer, so the references the lambda holds stay valid.
        return std::async([&] { return SonaricExportSession::exportPresetForAsset(*asset, composition.get()); }).get();
    };
    // Lays made-up tracks over the movie's URL, so that only their number, state and frame rate
    // differ between the cases.
    const auto withTracks = [](std::vector<std::pair<bool, double>> enabledAndRates) {
        TLAsset::Contents contents;
        for (const auto& [isEnabled, rate] : enabledAndRates)
            contents.tracks.push_back(PNMake<TLAssetTrack>(TLAssetTrack::Properties{
                .mediaType = std::string(TLMediaTypeVideo), .isEnabled = isEnabled, .nominalFrameRate = rate}));
        return PNMake<TLURLAsset>(fixtureURL(Fixture::Movie), contents);
    };
    // Two instructions for the same track, the second one shifted. A distance of 0 makes them
    // alike, so nothing moves and the film can still be copied.
    const auto moving = [](DWSize size, double distance) {
        return PNMake<TLVideoComposition>(
            size, std::vector<TLVideoCompositionInstruction>{{{}, {{1, {}}}},
                                                             {{}, {{1, DWAffineTransform::translation(distance, 0)}}}});
    };
    const auto movie = fixtureAsset(Fixture::Movie);

    EXPECT_EQ(presetFor(movie), TLAssetExportPresetPassthrough);
    // A disabled track of 30 beside an enabled one of 60 does not prevent a copy; further down,
    // one of 90 beside 30 does, and so do two enabled tracks.
    EXPECT_EQ(presetFor(withTracks({{true, 60}, {false, 30}})), TLAssetExportPresetPassthrough);
    EXPECT_EQ(presetFor(movie, moving({1280, 720}, 0)), TLAssetExportPresetPassthrough);
    EXPECT_EQ(presetFor(fixtureAsset(Fixture::WebM)), TLAssetExportPreset1920x1080);
    EXPECT_EQ(presetFor(withTracks({{true, 30}, {true, 30}})), TLAssetExportPreset1920x1080);
    EXPECT_EQ(presetFor(withTracks({{true, 30}, {false, 90}})), TLAssetExportPreset1920x1080);
    // An upright 720 by 1280 gets the preset for 1280 by 720: which side is the longer does not
    // matter.
    EXPECT_EQ(presetFor(movie, moving({720, 1280}, 1)), TLAssetExportPreset1280x720);
    EXPECT_EQ(presetFor(movie, moving({1080, 1920}, 1)), TLAssetExportPreset1920x1080);
    EXPECT_EQ(presetFor(movie, moving({3840, 2160}, 1)), TLAssetExportPreset3840x2160);
}

class ExportSession : public testing::Test {
protected:
    struct Listener final : TLExportSessionHelperDelegate {
        void exportSessionDidStart() override { reports.emplace_back("start"); }
        void exportSessionDidSucceed() override { reports.emplace_back("success"); }
        void exportSessionDidCancel() override { reports.emplace_back("cancel"); }
        // Keeps apart a failure that brings an error object and one that brings null.
        void exportSessionDidFailWithError(const std::shared_ptr<PNError>& error) override {
            reports.emplace_back(error ? "error" : "failure");
        }

        std::vector<std::string> reports;
    };

    // The caller may drop the result: FailsWithoutMedia does so and still gets its reports.
    std::shared_ptr<SonaricExportSession> start(std::shared_ptr<TLAsset> asset, KNTimeRange range = {}) {
        return PNMake<SonaricExportSession>(asset, nullptr, nullptr, range, listener, PNURL::fileURL(output));
    }

    std::vector<std::string> reports() {
        settle();
        // Empties the list as it is read, so each call returns just what has come since the last
        // one.
        return std::exchange(listener->reports, {});
    }

    const std::string directory = makeTemporaryDirectory();
    // Built from the directory, which must therefore be declared before it.
    const std::string output = directory + "/out.mov";
    const std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(ExportSession, AnEmptyOrIndefiniteRangeIsEverythingAndALateCancelIsNothing) {
    for (const KNTime duration : {KNTime::zero(), KNTime::indefinite()}) {
        const auto session = start(fixtureAsset(Fixture::Movie), {KNTime(1, 1), duration});
        EXPECT_THAT(reports(), ElementsAre("start", "success"));
        session->cancel();
        EXPECT_THAT(reports(), IsEmpty());
        // The full 4 s, not 3: with such a duration the start at 1 s is ignored too. The second
        // round also writes over the file of the first.
        EXPECT_NEAR(ProbedMovie(output).duration(), 4, 0.03);
    }
}

TEST_F(ExportSession, ACancelDuringSetUpStopsItAndEndsItOnce) {
    // Whichever of the two reaches the main queue first, an export of this length cannot be over by then.
    const auto session =
        PNMake<SonaricExportSession>(fixtureAsset(Fixture::LongMovie), PNMake<TLVideoComposition>(DWSize{1920, 1080}),
                                     nullptr, KNTimeRange(), listener, PNURL::fileURL(output));
    session->cancel();
    // The second call must not add a second report.
    session->cancel();
    EXPECT_THAT(reports(), testing::AnyOf(ElementsAre("cancel"), ElementsAre("start", "cancel")));
    EXPECT_THAT(filesIn(directory), IsEmpty());
}

TEST_F(ExportSession, StopsAndLeavesNoFileWhenItsWindowControllerGoes) {
    auto controller = PNMake<TLExportProgressWindowController>(fixtureAsset(Fixture::LongMovie),
                                                               PNMake<TLVideoComposition>(DWSize{1920, 1080}), nullptr,
                                                               KNTimeRange(), PNURL::fileURL(output));
    // The file is written under another name until it is complete.
    ASSERT_TRUE(waitUntil([&] { return !filesIn(directory).empty(); }));
    // No cancel is called here; the release of the controller alone has to stop the export and
    // remove the unfinished file.
    controller.reset();
    settle();
    EXPECT_THAT(filesIn(directory), IsEmpty());
}

TEST_F(ExportSession, FailsWithoutMedia) {
    start(nullptr);
    // Without an asset it fails before it starts and has no error to give, whereas a missing file
    // is noticed only after the start.
    EXPECT_THAT(reports(), ElementsAre("failure"));
    start(PNMake<TLURLAsset>(PNURL::fileURL(directory + "/missing.mp4")));
    EXPECT_THAT(reports(), ElementsAre("start", "error"));
}

} // namespace
