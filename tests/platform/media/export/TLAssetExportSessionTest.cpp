/*
 * Exports fixture movies to a temporary directory and examines what was written. A test calls
 * run(), which starts a session and blocks until its completion handler has fired, and then
 * queries movie about the frames, sound, streams and tags in the output. The pictures of the
 * fixtures can be told apart by number, so a trim is checked by which source frames survived and
 * not just by its length. Runs within a test share one output path, so a query describes the
 * latest export and has to come before the next one.
 */
#include "platform/media/export/TLAssetExportSession.h"

#include "platform/graphics/DWImage.h"
#include "platform/media/assets/TLAudioMix.h"
#include "platform/media/assets/TLComposition.h"
#include "platform/media/assets/TLMediaError.h"
#include "platform/media/assets/TLVideoComposition.h"
#include "platform/media/reading/TLAssetImageGenerator.h"
#include "support/media/MediaFixtures.h"
#include "support/media/ProbedMovie.h"
#include "support/media/TestHTTPServer.h"
#include "support/runtime/FullDisk.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <numeric>

namespace {

using Status = TLAssetExportSessionStatus;
using testing::DoubleNear;
using testing::ElementsAre;

// Several tests loop over this pair, because copying packets and encoding anew reach the same
// result by different routes: a copy has to deal with cuts between key frames, an encoder with
// scaling and colour.
constexpr std::string_view copying = TLAssetExportPresetPassthrough;
constexpr std::string_view encoding = TLAssetExportPreset1280x720;

// The second argument is the end, not a length: between(1.25, 2.55) lasts 1.3 s.
KNTimeRange between(double start, double end) {
    return KNTimeRange::fromTimeToTime(KNTime::fromSeconds(start), KNTime::fromSeconds(end));
}

// Both ends are included, so framesFromTo(37, 76) holds 40 numbers. The last must not be below
// first - 1, or the negative count would turn into a huge size.
std::vector<int> framesFromTo(int first, int last) {
    std::vector<int> numbers(last - first + 1);
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
}

// Compares the three low bytes one at a time and ignores the byte above them. A difference of 8 in
// a channel passes and 9 fails, which leaves room for the rounding of lossy coding and colour
// conversion.
MATCHER_P(IsColor, expected, "") {
    for (const int shift : {0, 8, 16})
        if (std::abs(static_cast<int>(arg >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF)) > 8)
            return false;
    return true;
}

class Export : public testing::Test {
protected:
    void start(std::shared_ptr<TLAsset> asset, std::string_view preset, TLAssetExportSession::Settings settings = {}) {
        // Lets a test name just the settings it cares about, such as a time range, and still write
        // to the path that movie reads.
        if (settings.outputURL.isEmpty())
            settings.outputURL = PNURL::fileURL(output);
        // Reset before the new session exists, or end() could return at once on the flag of the
        // previous run.
        hasEnded = false;
        session = PNMake<TLAssetExportSession>(std::move(asset), preset, std::move(settings));
        session->exportAsynchronouslyWithCompletionHandler([this] { hasEnded = true; });
    }

    // On a timeout the expectation fails but the test goes on, and the status returned is whatever
    // the session has reached by then.
    Status end() {
        EXPECT_TRUE(waitUntil([&] { return hasEnded.load(); }, 100));
        return session->status();
    }

    Status run(std::shared_ptr<TLAsset> asset, std::string_view preset, TLAssetExportSession::Settings settings = {}) {
        start(std::move(asset), preset, std::move(settings));
        return end();
    }

    // Members are initialized in this order, and output needs directory just as movie needs
    // output, so they can't be rearranged freely.
    const std::string directory = makeTemporaryDirectory();
    const std::string output = directory + "/out.mov";
    const ProbedMovie movie{output};
    std::shared_ptr<TLAssetExportSession> session;
    // Atomic because the handler may set it on another thread while end() polls it. The handler
    // holds a bare pointer to the fixture, so a test that calls start() must also call end()
    // before it finishes.
    std::atomic<bool> hasEnded = false;
};

// The frame shown at the start is kept even when the cut falls inside it, and a frame that begins
// exactly at the end is left out. At 30 frames a second, 1.25 s is 37.5 and gives frame 37, 2.55 s
// is 76.5 and gives 76, while a range from 1 to 2 stops at 59.
TEST_F(Export, TrimHasExactlyTheSelectedPicturesAndLength) {
    const struct {
        Fixture source;
        double start, end;
        int firstFrame, lastFrame;
    } cases[] = {
        {Fixture::Movie, 1.25, 2.55, 37, 76},
        {Fixture::Movie, 1, 2, 30, 59},
        {Fixture::Movie, 0, 0.34, 0, 10},
        {Fixture::Movie, 1.41, 1.42, 42, 42},
        {Fixture::SingleKeyFrame, 3.1, 4, 93, 119},
        {Fixture::FeatureMatroska, 1.25, 2.55, 37, 76},
        {Fixture::TransportStream, 1.25, 2.55, 37, 76},
        {Fixture::VariableFrameRate, 2.15, 3.05, 61, 70},
        {Fixture::Rotated, 1.25, 2.55, 37, 76},
        {Fixture::WebM, 1.25, 2.55, 37, 76},
    };
    for (const auto& [source, start, end, firstFrame, lastFrame] : cases) {
        for (const std::string_view preset : {copying, encoding}) {
            SCOPED_TRACE(fixturePath(source) + " from " + std::to_string(start) + " with " + std::string(preset));
            ASSERT_EQ(run(fixtureAsset(source), preset, {.timeRange = between(start, end)}), Status::Completed);
            EXPECT_EQ(movie.frameNumbers(), framesFromTo(firstFrame, lastFrame));
            EXPECT_NEAR(movie.duration(), end - start, 0.02);

            // The file is also opened with the platform's own reader, which has to agree with the
            // probe about the length and the first picture.
            const auto ours = loadedAsset(PNURL::fileURL(output));
            EXPECT_NEAR(ours->duration().seconds(), end - start, 1.0 / 30);
            const auto generator = PNMake<TLAssetImageGenerator>(ours);
            // Without the transform, the picture of the rotated fixture would come out lying on
            // its side.
            generator->setAppliesPreferredTrackTransform(true);
            const auto image = generator->copyImageAtTime(KNTime::zero()).image;
            EXPECT_EQ(image ? frameNumber(*image) : -1, firstFrame);
        }
    }
    // After twenty exports to the same path, no temporary file may be left beside the result.
    EXPECT_THAT(filesIn(directory), ElementsAre("out.mov"));
}

TEST_F(Export, CopiesFromAwkwardSources) {
    const std::string plain = fixturePath(Fixture::Movie);
    const std::string trimmed = makeTemporaryDirectory() + "/trimmed.mov";
    // The output of one trim becomes the source of another. Its time zero is 0.5 s of the movie,
    // so a cut at 1.95 s lands at 2.45 s, which is 73.5 frames in, hence first frame 73 where the
    // other sources have 58.
    run(fixtureAsset(Fixture::Movie), copying, {PNURL::fileURL(trimmed), between(0.5, 3.5)});

    for (const auto& [source, firstFrame] :
         {std::pair{customFixture("open-groups.mp4", {"-i", plain, "-g", "30", "-x264-params", "open-gop=1"}), 58},
          {customFixture("hevc.mkv", {"-i", plain, "-c:v", "libx265", "-g", "30", "-c:a", "ac3"}), 58},
          {trimmed, 73}}) {
        SCOPED_TRACE(source);
        ASSERT_EQ(run(loadedAsset(PNURL::fileURL(source)), copying, {.timeRange = between(1.95, 2.45)}),
                  Status::Completed);
        EXPECT_EQ(movie.frameNumbers(), framesFromTo(firstFrame, firstFrame + 15));
    }

    // AVI stores no presentation times, and libx264 reorders pictures by default, so the times a
    // copy would need are not in the file.
    const std::string untimed = customFixture("reordered.avi", {"-i", plain, "-an", "-c:v", "libx264"});
    EXPECT_FALSE(TLAssetExportSession::isPassthroughCompatibleWithAsset(*loadedAsset(PNURL::fileURL(untimed))));
}

TEST_F(Export, SoundStaysInStep) {
    const std::string beeps = fixturePath(Fixture::Beeps);
    // Mapping every stream matters: by default FFmpeg would take a single sound track, and there
    // would be no track 1 to check.
    for (const std::string& source : {beeps, customFixture("beeps.ts", {"-i", beeps, "-map", "0", "-c", "copy"}),
                                      customFixture("beeps.mkv", {"-i", beeps, "-map", "0", "-c", "copy"})}) {
        for (const std::string_view preset : {copying, encoding}) {
            SCOPED_TRACE(source + " with " + std::string(preset));
            ASSERT_EQ(run(loadedAsset(PNURL::fileURL(source)), preset, {.timeRange = between(5.75, 7.5)}),
                      Status::Completed);
            // The beeps at 6 and 7 s of the source come 0.25 and 1.25 s after a cut at 5.75 s.
            // Both tracks must agree to within 5 ms, so a cut rounded to a video frame of 33 ms
            // would show.
            for (const int track : {0, 1})
                EXPECT_THAT(movie.onsets(track), ElementsAre(DoubleNear(0.25, 0.005), DoubleNear(1.25, 0.005)));
        }
    }
}

TEST_F(Export, PassthroughKeepsEncodingRotationAndTheRestOfTheMovie) {
    run(fixtureAsset(Fixture::Rotated), copying, {.timeRange = between(0.5, 2)});
    const std::string looks = "stream=width,height:stream_side_data=rotation";
    EXPECT_EQ(movie.entries(looks, "v"), ProbedMovie(fixturePath(Fixture::Rotated)).entries(looks, "v"));

    run(fixtureAsset(Fixture::TenBit), copying);
    EXPECT_EQ(movie.entries("stream=pix_fmt", "v"), "yuv420p10le");

    run(fixtureAsset(Fixture::Feature), copying, {.timeRange = between(2, 6)});
    EXPECT_EQ(movie.entries("format_tags=title"), "Test Film");
    EXPECT_EQ(movie.entries("stream_tags=language", "a"), "eng fra");
    // Chapters are moved with the cut: Two begins at 2 s here, which is 4 s in the source.
    EXPECT_EQ(movie.entries("chapter=start_time:chapter_tags=title"), "0.000000 One 2.000000 Two");
    // Pairs of start and duration: 0 to 1, 1 to 3 and 3 to 4 s, which together fill the four
    // seconds selected.
    EXPECT_THAT(movie.entries("packet=pts_time,duration_time", "s:0"),
                testing::StartsWith("0.000000 1.000000 1.000000 2.000000 3.000000 1.000000"));
}

TEST_F(Export, EncodingKeepsColoursAndShapeAndOnlyShrinks) {
    for (const Fixture source : {Fixture::Matrix709, Fixture::FullRange, Fixture::RGB, Fixture::TenBit,
                                 Fixture::Rotated, Fixture::Anamorphic, Fixture::OddSize, Fixture::HLS}) {
        SCOPED_TRACE(fixturePath(source));
        ASSERT_EQ(run(fixtureAsset(source), encoding, {.timeRange = between(0, 0.2)}), Status::Completed);
        // The preset is a limit and not a target, so these sources stay at 320 by 180 instead of
        // growing to 1280 by 720.
        EXPECT_EQ(movie.entries("stream=codec_name,width,height,pix_fmt", "v"), "h264 320 180 yuv420p");
        EXPECT_THAT(movie.firstColorAt(0.25, 0.75), IsColor(fixtureLeftColor));
        EXPECT_THAT(movie.firstColorAt(0.75, 0.75), IsColor(fixtureRightColor));
    }

    // A canvas taller than it is wide turns the preset's box on its side: 4320 shrinks to 1280 and
    // 2430 by the same factor to 720. The highest quality sets no such limit.
    const auto standing = PNMake<TLVideoComposition>(DWSize{2430, 4320});
    for (const auto& [preset, size] : {std::pair{TLAssetExportPreset1280x720, "720 1280"},
                                       {TLAssetExportPreset1920x1080, "1080 1920"},
                                       {TLAssetExportPreset3840x2160, "2160 3840"},
                                       {TLAssetExportPresetHighestQuality, "2430 4320"}}) {
        run(fixtureAsset(Fixture::VideoOnly), preset, {.timeRange = between(0, 0.03), .videoComposition = standing});
        EXPECT_EQ(movie.entries("stream=width,height", "v"), size);
    }
}

TEST_F(Export, AppliesCompositionAndMixEvenWhenCopying) {
    // Mirrored, in the left half of the canvas.
    const auto composition = PNMake<TLVideoComposition>(
        DWSize{640, 180}, std::vector<TLVideoCompositionInstruction>{{between(1, 2), {{1, {-1, 0, 0, 1, 320, 0}}}}});
    // Halves the volume of track 2, so the peak of about 0.25 expected below stands for about 0.5
    // in the source.
    const auto mix = PNMake<TLAudioMix>(std::map<int, float>{{2, 0.5F}});
    run(fixtureAsset(Fixture::Movie), copying,
        {.timeRange = between(1, 2), .videoComposition = composition, .audioMix = mix});

    // Mirroring maps x to 320 - x. An eighth of the 640 wide canvas is 80, which shows source
    // column 240, in the right half; three eighths is 240 and shows column 80, in the left. Column
    // 480 lies outside the picture and stays black.
    EXPECT_THAT(movie.firstColorAt(0.125, 0.75), IsColor(fixtureRightColor));
    EXPECT_THAT(movie.firstColorAt(0.375, 0.75), IsColor(fixtureLeftColor));
    EXPECT_THAT(movie.firstColorAt(0.75, 0.75), IsColor(0));
    EXPECT_NEAR(std::ranges::max(movie.sound()), 0.25, 0.05);
}

TEST_F(Export, JoinsClipsOfDifferentKinds) {
    const auto clips =
        PNMake<TLComposition>(std::vector<TLComposition::Clip>{{fixtureURL(Fixture::WebM), between(1.5, 2)},
                                                               {fixtureURL(Fixture::VideoOnly), between(2, 2.5)},
                                                               {fixtureURL(Fixture::Rotated), between(2.5, 3)}});
    EXPECT_FALSE(TLAssetExportSession::isPassthroughCompatibleWithAsset(*clips));
    ASSERT_EQ(run(clips, encoding), Status::Completed);
    // The clips come from different files but follow on in time, 1.5 to 3 s, so their numbers run
    // from 45 to 89 without a gap.
    EXPECT_EQ(movie.frameNumbers(), framesFromTo(45, 89));
    // The middle clip brings no sound, yet its half second must be kept as silence, or the third
    // clip would be heard at 0.5 s instead of 1 s.
    EXPECT_THAT(movie.onsets(), ElementsAre(DoubleNear(0, 0.01), DoubleNear(1, 0.01)));
}

TEST_F(Export, SoundAlone) {
    for (const std::string_view preset : {copying, encoding}) {
        ASSERT_EQ(run(fixtureAsset(Fixture::Staircase), preset, {.timeRange = between(1.2, 1.8)}), Status::Completed);
        EXPECT_NEAR(movie.duration(), 0.6, 0.002);
        EXPECT_NEAR(std::ranges::max(movie.sound()), 0.4, 0.08);
    }
}

TEST_F(Export, ReportsProgressAndCancelsWhileWaitingForTheNetwork) {
    TestHTTPServer server;
    // With the index at the front, the export can begin on the part that arrives before the server
    // stalls.
    const std::string indexFirst = customFixture(
        "index-first.mp4", {"-i", fixturePath(Fixture::LongMovie), "-c", "copy", "-movflags", "faststart"});
    writeFile(output, "earlier");
    // Two thirds of the bytes are let through, so progress should pass 0.4 and then stay below
    // 0.75.
    server.stall(std::filesystem::file_size(indexFirst) * 2 / 3);
    start(PNMake<TLURLAsset>(server.serve("/film.mp4", readFile(indexFirst))), copying);

    EXPECT_TRUE(waitUntil([&] { return session->progress() > 0.4; }));
    EXPECT_LT(session->progress(), 0.75);
    session->cancelExport();
    // Cancelling must still call the completion handler, since end() waits for it.
    EXPECT_EQ(end(), Status::Cancelled);
    EXPECT_THAT(filesIn(directory), ElementsAre("out.mov"));
    EXPECT_EQ(readFile(output), "earlier");
}

TEST_F(Export, AFailureSaysWhyAndChangesNothing) {
    const std::string original = readFile(fixturePath(Fixture::Movie));
    writeFile(output, original);
    // The link lives in another directory, so the listing of the output directory stays at one
    // file. Being a different path to the same file, it shows that the destination is not
    // recognized by comparing names alone.
    const std::string link = makeTemporaryDirectory() + "/link.mov";
    std::filesystem::create_symlink(output, link);
    const auto itself = PNMake<TLURLAsset>(PNURL::fileURL(link));
    const auto other = fixtureAsset(Fixture::LongMovie);
    // Takes the status of a run, so the run is over when the body checks that the old file is
    // intact. A run that did not fail yields an empty reason, which matches none of the expected
    // ones.
    const auto reasonOf = [&](Status status) {
        EXPECT_THAT(filesIn(directory), ElementsAre("out.mov"));
        // Compared as a plain truth value so that a mismatch doesn't print whole movies.
        EXPECT_TRUE(readFile(output) == original);
        return status == Status::Failed ? session->error()->localizedFailureReason() : "";
    };

    EXPECT_EQ(reasonOf(run(itself, copying)), "It would replace the original.");
    EXPECT_EQ(reasonOf(run(PNMake<TLComposition>(std::vector<TLComposition::Clip>{{itself->URL(), {}}}), encoding)),
              "It would replace the original.");
    EXPECT_EQ(reasonOf(run(other, copying, {PNURL::fileURL(directory)})), "The destination is not a file.");
    EXPECT_EQ(reasonOf(run(other, copying, {PNURL::fileURL(directory + "/no/out.mov")})),
              "There is no such file or folder.");
    EXPECT_EQ(reasonOf(run(other, copying, {.timeRange = between(30, 31)})), "There is nothing in the selected range.");
    for (const std::string_view preset : {copying, encoding}) {
        // Made anew in the loop, so the limit ends with each pass.
        const FullDisk disk(20'000);
        EXPECT_NE(reasonOf(run(other, preset)), "");
        EXPECT_TRUE(TLIsMediaError(session->error(), TLMediaErrorCode::DiskFull));
    }
    // Kept for last, because the file stays read-only from here on. It can still be read, which
    // reasonOf needs.
    std::filesystem::permissions(output, std::filesystem::perms::owner_read);
    EXPECT_EQ(reasonOf(run(other, copying)), "Access to it is not allowed.");
}

} // namespace
