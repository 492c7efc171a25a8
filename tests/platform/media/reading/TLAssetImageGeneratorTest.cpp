/*
 * Asks image generators for pictures at given times and identifies each by the frame number drawn
 * in it, or by its colours at chosen points. The helpers build a generator with equal tolerance on
 * both sides and gather the asynchronous outcomes into a list. Around them the tests cover
 * containers, tolerances, compositions, errors and cancelling.
 */
#include "platform/media/reading/TLAssetImageGenerator.h"

#include "platform/graphics/DWImage.h"
#include "platform/media/assets/TLComposition.h"
#include "platform/media/assets/TLMediaError.h"
#include "platform/media/assets/TLVideoComposition.h"
#include "support/media/TestHTTPServer.h"
#include "support/runtime/TestClock.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// With the default tolerance of zero the generator has to give the exact frame. A wider one lets
// it answer with a nearby key frame.
std::shared_ptr<TLAssetImageGenerator> makeGenerator(std::shared_ptr<TLAsset> asset,
                                                     KNTime tolerance = KNTime::zero()) {
    auto generator = PNMake<TLAssetImageGenerator>(std::move(asset));
    generator->setAppliesPreferredTrackTransform(true);
    generator->setRequestedTimeToleranceBefore(tolerance);
    generator->setRequestedTimeToleranceAfter(tolerance);
    return generator;
}

// Numbers are listed in the order the outcomes arrive, with -2 where there is no picture. The
// callback writes to a local vector, so the work must have settled before this returns.
std::vector<int> framesAt(TLAssetImageGenerator& generator, const std::vector<double>& seconds) {
    std::vector<KNTime> times;
    for (const double time : seconds)
        times.push_back(KNTime::fromSeconds(time));
    std::vector<int> numbers;
    generator.generateImagesAsynchronouslyForTimes(
        times, [&](const auto& outcome) { numbers.push_back(outcome.image ? frameNumber(*outcome.image) : -2); });
    settle();
    return numbers;
}

/// The largest difference in any channel.
int colorError(const DWImage& image, double x, double y, std::uint32_t expected) {
    // The point is given in fractions of the size, so the same point serves a full picture and a
    // reduced one. Both fractions must stay below 1, or the index falls outside the bitmap.
    const std::uint32_t pixel = image.pixels().row(int(y * image.height()))[int(x * image.width())];
    int error = 0;
    // Looks at the three low bytes and ignores the top one.
    for (const int shift : {0, 8, 16})
        error = std::max(error, std::abs(int(pixel >> shift & 0xFF) - int(expected >> shift & 0xFF)));
    return error;
}

TEST(TLAssetImageGenerator, GivesTheExactFrameUprightAndInItsTrueColours) {
    using enum Fixture;
    for (const Fixture fixture : {Movie, WebM, TransportStream, SingleKeyFrame, Chroma444, TenBit, OddSize, Rotated,
                                  Anamorphic, Matrix709, FullRange, RGB, HLSFragmented}) {
        SCOPED_TRACE(fixturePath(fixture));
        const auto generator = makeGenerator(fixtureAsset(fixture));
        // The times go forwards, then jump back, and end with a step back by one frame, from 119
        // to 118. A time inside a frame gives the frame already showing: 59.9 / 30 s is still 59,
        // not 60.
        EXPECT_THAT(
            framesAt(*generator, {0, 1 / 30.0, 0.5, 29 / 30.0, 1, 59.9 / 30, 44 / 30.0, 119 / 30.0, 118 / 30.0}),
            ElementsAre(0, 1, 15, 29, 30, 59, 44, 119, 118));

        for (const DWSize maximum : {DWSize{}, DWSize{96, 96}}) {
            generator->setMaximumSize(maximum);
            const auto image = generator->copyImageAtTime({2, 1}).image;
            ASSERT_TRUE(image);
            // The maximum is a box that the picture fits into with its proportions kept: 320 × 180
            // within 96 × 96 becomes 96 × 54. An empty maximum leaves the size alone, even when it
            // is odd.
            EXPECT_EQ(image->size(), (maximum.width        ? DWSize{96, 54}
                                      : fixture == OddSize ? DWSize{321, 181}
                                                           : DWSize{320, 180}));
            EXPECT_LE(colorError(*image, 0.25, 0.75, fixtureLeftColor), 5);
            EXPECT_LE(colorError(*image, 0.75, 0.75, fixtureRightColor), 5);
        }
    }
    // Up to 2 s there are 30 frames a second, then 10: 1.99 s gives 59, 2.09 s still 60, and 2.39
    // s gives 60 + 3.
    EXPECT_THAT(framesAt(*makeGenerator(fixtureAsset(VariableFrameRate)), {1.99, 2.09, 2.1, 2.39, 3.95}),
                ElementsAre(59, 60, 61, 63, 79));
}

TEST(TLAssetImageGenerator, FindsTheExactFrameInOlderAndOdderContainers) {
    const std::string movie = fixturePath(Fixture::Movie);
    // The number is the frame expected at time zero. Cutting off 0.5 s makes it 15 and shortens
    // the movie to 4 − 15 / 30 = 3.5 s; an output offset of 5 s must not move it.
    const std::tuple<const char*, std::vector<std::string>, int> cases[] = {
        {"cut.mp4", {"-ss", "0.5", "-i", movie, "-c", "copy"}, 15},
        {"fragmented.mp4", {"-i", movie, "-c", "copy", "-movflags", "frag_keyframe+empty_moov"}, 0},
        {"shifted.mkv", {"-i", movie, "-c", "copy", "-output_ts_offset", "5"}, 0},
        {"open-groups.mp4", {"-i", movie, "-x264-params", "open-gop=1:keyint=22:b-adapt=0"}, 0},
        {"movie.flv", {"-i", movie, "-c", "copy"}, 0},
        {"movie.avi", {"-i", movie, "-an", "-c:v", "mpeg4", "-q:v", "2"}, 0},
        {"movie.mpg", {"-i", movie, "-c:v", "mpeg2video", "-q:v", "2", "-bf", "2"}, 0},
        {"movie.ogv", {"-i", movie, "-q:v", "8"}, 0}};
    for (const auto& [name, arguments, first] : cases) {
        const auto asset = loadedAsset(PNURL::fileURL(customFixture(name, arguments)));
        EXPECT_NEAR(asset->duration().seconds(), 4 - first / 30.0, 0.1) << name;
        // These times fall inside a frame rather than on its edge, so coarse container timestamps
        // don't change the answer: 2.51 × 30 = 75.3 gives 75.
        EXPECT_THAT(framesAt(*makeGenerator(asset), {2.51, 0.01, 1.45, 3.41, 0.71}),
                    ElementsAre(first + 75, first, first + 43, first + 102, first + 21))
            << name;
        const auto track = asset->tracksWithMediaType(TLMediaTypeVideo).at(0);
        EXPECT_TRUE(track->makeSampleCursorWithPresentationTimeStamp(KNTime::zero()).value().currentSample().isKeyFrame)
            << name;
    }
}

TEST(TLAssetImageGenerator, UsesKeyFramesWithinTheToleranceButNotTwiceRunning) {
    // One second before and five after are allowed. 0.9 s is exactly frame 27 but gets 30. 2.85 s
    // gets 90, and as 2.9 s would get 90 again, it gets its exact frame, 87.
    EXPECT_THAT(framesAt(*makeGenerator(fixtureAsset(Fixture::Movie), {1, 5}), {0.1, 0.9, 1.5, 2.85, 2.9}),
                ElementsAre(0, 30, 45, 90, 87));
    // Even with unlimited tolerance, the sole key frame is given just for the first time; the
    // others are decoded exactly.
    EXPECT_THAT(
        framesAt(*makeGenerator(fixtureAsset(Fixture::SingleKeyFrame), KNTime::positiveInfinity()), {0.5, 1, 3}),
        ElementsAre(0, 30, 90));
}

TEST(TLAssetImageGenerator, FollowsCompositions) {
    // One second from frame 45, then one second from frame 10. Time 1 already belongs to the
    // second clip, and time 2, the very end, still gives its last frame, 10 + 29 = 39.
    const auto clips = PNMake<TLComposition>(std::vector<TLComposition::Clip>{
        {fixtureURL(Fixture::Movie), {{45, 30}, {1, 1}}}, {fixtureURL(Fixture::Rotated), {{10, 30}, {1, 1}}}});
    const auto generator = makeGenerator(clips);
    EXPECT_THAT(framesAt(*generator, {0, 0.1, 0.4, 29 / 30.0, 1, 1.5, 2}), ElementsAre(45, 48, 57, 74, 10, 25, 39));

    // Halves the picture and moves it right by 160, so it covers x from 160 to 320 and y from 0 to
    // 90.
    const TLVideoCompositionLayerInstruction intoTopRight{1, {0.5, 0, 0, 0.5, 160, 0}};
    generator->setVideoComposition(PNMake<TLVideoComposition>(
        DWSize{320, 180}, std::vector<TLVideoCompositionInstruction>{{{{0, 1}, {1, 1}}, {intoTopRight}}}));
    const auto image = generator->copyImageAtTime({1, 2}).image;
    // x = 192 is a fifth of the way across the reduced picture, in its left half. In the next
    // check y = 135 lies below it, where the background must be exactly black.
    EXPECT_LE(colorError(*image, 0.6, 0.4, fixtureLeftColor), 5);
    EXPECT_EQ(colorError(*image, 0.6, 0.75, 0), 0);
}

TEST(TLAssetImageGenerator, TellsNoPictureFromFailure) {
    const auto errorAt = [](std::shared_ptr<TLAsset> asset, KNTime time) {
        return makeGenerator(std::move(asset))->copyImageAtTime(time).error;
    };
    // A time past the end, a default time and an asset without video all count as having no image.
    // A path that doesn't exist keeps its own error.
    EXPECT_TRUE(TLIsMediaError(errorAt(fixtureAsset(Fixture::Movie), {9, 1}), TLMediaErrorCode::NoImageAtTime));
    EXPECT_TRUE(TLIsMediaError(errorAt(fixtureAsset(Fixture::Movie), {}), TLMediaErrorCode::NoImageAtTime));
    EXPECT_TRUE(TLIsMediaError(errorAt(fixtureAsset(Fixture::AudioOnly), {1, 1}), TLMediaErrorCode::NoImageAtTime));
    EXPECT_TRUE(
        TLIsMediaError(errorAt(PNMake<TLURLAsset>(PNURL::fileURL("/none")), {1, 1}), TLMediaErrorCode::FileNotFound));
}

TEST(TLAssetImageGenerator, CancelsEveryOutstandingTimeOnceAndServesLaterRequests) {
    TestHTTPServer server;
    server.stall();
    const auto generator = makeGenerator(PNMake<TLURLAsset>(server.serve(Fixture::Movie)));
    int cancelledCount = 0;
    for (int request = 0; request < 2; ++request)
        generator->generateImagesAsynchronouslyForTimes({{1, 1}, {2, 1}}, [&](const auto& outcome) {
            // Two requests of two times make 4. An outcome other than Cancelled adds 100, so it
            // can't be mistaken for a missing or repeated one.
            cancelledCount += outcome.result == TLAssetImageGeneratorResult::Cancelled ? 1 : 100;
        });
    // Cancelling waits until a request hangs at the server, so that it meets work under way.
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() > 0; }));
    generator->cancelAllImageGeneration();
    settle();
    EXPECT_EQ(cancelledCount, 4);

    server.resume();
    EXPECT_THAT(framesAt(*generator, {1.5}), ElementsAre(45));
}

} // namespace
