/*
 * Runs a thumbnail generator on fixture files and on assets with made-up samples, and compares the
 * calls of its handler as short strings. The request helper starts work and notes each call;
 * takeCalls waits until the work has settled and empties the notes, so a test can go through
 * several rounds. Frames are recognised by the number in their picture, at 30 a second, so 2.2
 * seconds is frame 66. Results also go through the thumbnail cache, which is why the assets need
 * real files that can carry attributes. Two tests hold the sample reader at a gate to act while a
 * request is surely unfinished.
 */
#include "telbrin/previews/TLThumbnailGenerator.h"

#include "platform/desktop/PNFiles.h"
#include "platform/graphics/PNImage.h"
#include "platform/media/assets/TLURLAsset.h"
#include "support/media/TestHTTPServer.h"
#include "support/previews/SkipTime.h"
#include "support/runtime/TestEnvironment.h"
#include "telbrin/previews/TLThumbnailCache.h"

#include <filesystem>
#include <future>
#include <gmock/gmock.h>

using enum TLThumbnailRequestType;
using testing::ElementsAre;

namespace {

class ThumbnailGenerator : public testing::Test {
protected:
    static std::shared_ptr<TLURLAsset> assetAt(const std::string& path) {
        return PNMake<TLURLAsset>(PNURL::fileURL(path));
    }

    /// A real file that claims to have these samples, of that size.
    static std::shared_ptr<TLURLAsset> assetWithSamples(TLSampleReader samples, DWSize size = {320, 180}) {
        // The track reads its samples from the given function instead of the file, so size and key
        // frames can be chosen freely. A null reader makes a track without samples.
        const auto track = PNMake<TLAssetTrack>(TLAssetTrack::Properties{
            .mediaType = std::string(TLMediaTypeVideo), .naturalSize = size, .sampleReader = std::move(samples)});
        return PNMake<TLURLAsset>(PNURL::fileURL(copyOfFixture(Fixture::Movie)), TLAsset::Contents{.tracks = {track}});
    }

    // 120 frames at 30 a second, so 4 seconds. An interval of 40 gives key frames 0, 40 and 80,
    // and 120 leaves just frame 0. An interval of 0 gives none, and is tested first because a
    // remainder by zero is undefined. The reader ignores the time it is asked for and returns all
    // samples.
    static TLSampleReader samplesWithKeyFrameEvery(int interval) {
        std::vector<TLSample> samples;
        for (int frame = 0; frame < 120; ++frame)
            samples.push_back({{frame, 30}, interval > 0 && frame % interval == 0});
        return [samples](const KNTime&) { return samples; };
    }

    /// Each call of the handler is noted as the request's name with the frames shown, in order, or "gave up".
    void request(const std::string& name, std::shared_ptr<TLURLAsset> asset, std::vector<double> times,
                 double tolerance = 0.01, TLThumbnailRequestType type = Scrubber) {
        // Asks for thumbnails in the first 4 seconds that fit into 96 by 96.
        generator->generateThumbnailsForAsset(
            std::move(asset), 0, 4, std::move(times), tolerance, {96, 96}, type,
            [this, name](TLThumbnails batch, bool finished) {
                EXPECT_TRUE(PNIsMainThread());
                // The batch is a copy, sorted by time so that the note does not depend on the
                // order of delivery.
                std::ranges::sort(batch, {}, &TLThumbnail::time);
                std::string& call = calls.emplace_back(name + (finished ? " gave up" : ""));
                for (const auto& thumbnail : batch) {
                    call += " " + std::to_string(frameNumber(*thumbnail->image()->dwImage()));
                    // After a request this holds the thumbnail with the latest time in its last
                    // batch.
                    last = thumbnail;
                }
            });
    }

    // Leaves the list empty, so the next round starts from nothing.
    std::vector<std::string> takeCalls() {
        settle();
        return std::exchange(calls, {});
    }

    const std::shared_ptr<TLThumbnailGenerator> generator = PNMake<TLThumbnailGenerator>();
    std::vector<std::string> calls;
    std::shared_ptr<TLThumbnail> last;
};

TEST_F(ThumbnailGenerator, ShowsTheFramesOfItsTimesUprightAndServesThemAgainFromTheCache) {
    const std::string path = copyOfFixture(Fixture::Rotated);
    // An attribute the generator knows nothing of, to see that marking the file leaves others
    // alone.
    PNSetExtendedAttribute(path, "test", {4, 2});
    const auto asset = assetAt(path);
    request("first", asset, {0.5, 2.2});
    EXPECT_THAT(takeCalls(), ElementsAre("first 15", "first 66"));
    // A 16:9 picture fitted into 96 by 96 keeps its shape: 96 * 9 / 16 = 54. Without the rotation,
    // height and width would be swapped.
    EXPECT_EQ(last->image()->size(), (DWSize{96, 54}));
    EXPECT_NEAR(last->time(), 2.2, 0.001);

    request("more", asset, {3, 0.5, 2.2});
    // The two known times come together in one batch from the cache; only the new one is decoded,
    // and follows in a call of its own.
    EXPECT_THAT(takeCalls(), ElementsAre("more 15 66", "more 90"));
    EXPECT_EQ(readFile(path), readFile(fixturePath(Fixture::Rotated)));
    EXPECT_EQ(PNExtendedAttribute(path, "test"), (PNData{4, 2}));

    // With nothing left to decode from, only the cache can answer.
    const auto date = std::filesystem::last_write_time(path);
    std::filesystem::resize_file(path, 0);
    std::filesystem::last_write_time(path, date);
    // The emptied file has no tracks to read, so they are borrowed from a made-up asset. The URL
    // is the same, and that is how the cache finds the thumbnails.
    request("cached",
            PNMake<TLURLAsset>(asset->URL(),
                               TLAsset::Contents{.tracks = assetWithSamples(samplesWithKeyFrameEvery(1))->tracks()}),
            {0.5, 3});
    EXPECT_THAT(takeCalls(), ElementsAre("cached 15 90"));
}

TEST_F(ThumbnailGenerator, ATimeWithoutAPictureIsBlack) {
    const std::string path = copyOfFixture(Fixture::Movie);
    request("late", assetAt(path), {9}, 0.5);
    EXPECT_THAT(takeCalls(), ElementsAre("late -1"));
    // With no picture to take a shape from, the black one fills the whole requested size.
    EXPECT_EQ(last->image()->size(), (DWSize{96, 96}));
    EXPECT_EQ(last->image()->dwImage()->pixels().row(95)[95], 0xFF000000);
    // The earliest time that the tolerance allows: 9 - 0.5.
    EXPECT_EQ(last->time(), 8.5);
    EXPECT_FALSE(PNExtendedAttribute(path, "test"));
}

TEST_F(ThumbnailGenerator, RefusesWhatItCannotMarkOrAfford) {
    TestHTTPServer server;
    const DWSize huge{20000, 20000};
    // The name of these requests is empty, so the expected notes begin with a space. The first two
    // cannot carry attributes: one is remote, the other a device, whose samples alone would do.
    // The next three have no video track, no reader and no key frame. The last three ask for frame
    // 105 (3.5 * 30) at sizes where the distance to the key frame before it matters.
    const std::pair<std::shared_ptr<TLURLAsset>, const char*> cases[] = {
        {PNMake<TLURLAsset>(server.serve(Fixture::Movie)), " gave up"},
        {PNMake<TLURLAsset>(PNURL::fileURL("/dev/null"),
                            TLAsset::Contents{.tracks = assetWithSamples(samplesWithKeyFrameEvery(1))->tracks()}),
         " gave up"},
        {assetAt(copyOfFixture(Fixture::AudioOnly)), " gave up"},
        {assetWithSamples(nullptr), " gave up"},
        {assetWithSamples(samplesWithKeyFrameEvery(0)), " gave up"},
        // 105 frames of 0.4 billion pixels are too many, 45 are not, and with three key frames nothing is counted.
        {assetWithSamples(samplesWithKeyFrameEvery(120), huge), " gave up"},
        {assetWithSamples(samplesWithKeyFrameEvery(60), huge), " 105"},
        {assetWithSamples(samplesWithKeyFrameEvery(40), {1e6, 1e6}), " 105"}};
    for (const auto& [asset, call] : cases) {
        request("", asset, {3.5});
        EXPECT_THAT(takeCalls(), ElementsAre(call)) << asset->description();
    }
}

TEST_F(ThumbnailGenerator, KeepsOneWaitingRequestOfEachType) {
    const auto asset = assetAt(copyOfFixture(Fixture::Movie));
    // Starts at once and is not disturbed by the others, which are of different types.
    request("running", asset, {1});
    request("replaced", asset, {2}, 0, NowPlaying);
    request("waiting", asset, {3}, 0, NowPlaying);
    // A value without a name is still a type of its own, so cancelling it leaves the waiting
    // request alone.
    request("cancelled", asset, {2}, 0, TLThumbnailRequestType(7));
    generator->cancelThumbnailGenerationForRequestType(TLThumbnailRequestType(7));
    // Requests that are replaced or cancelled while they wait end without any call.
    EXPECT_THAT(takeCalls(), ElementsAre("running 30", "waiting 90"));

    // Without times there is nothing to answer, so the handler is not called, and the next request
    // is not held up.
    request("empty", asset, {});
    request("next", asset, {1}, 0, NowPlaying);
    EXPECT_THAT(takeCalls(), ElementsAre("next 30"));
}

TEST_F(ThumbnailGenerator, ARequestThatIsReplacedOrHangsGivesUpOnItsOutstandingTimes) {
    // Going backward, each needs its own decoding, so the cancellation comes long before the last.
    std::vector<double> manyTimes;
    // Ten times from 3.9 down to 3.45, repeated a hundred times.
    for (int i = 0; i < 1000; ++i)
        manyTimes.push_back(3.9 - i % 10 * 0.05);
    for (const bool isReplaced : {true, false}) {
        std::promise<void> gate;
        // The future is shared because the reader is kept in a copyable function object. Until the
        // gate opens the reader blocks, so the slow request is still running when the next one is
        // made.
        request("slow", assetWithSamples([opened = gate.get_future().share()](const KNTime& time) {
                    opened.wait();
                    return samplesWithKeyFrameEvery(30)(time);
                }),
                manyTimes);
        // The same type replaces the running request. Another type has to wait behind it, and then
        // the skipped time must end the slow one.
        request("next", assetAt(copyOfFixture(Fixture::Movie)), {1}, 0, isReplaced ? Scrubber : NowPlaying);
        if (!isReplaced)
            skipTime(121);
        // Opened before takeCalls, which waits for work that the blocked reader is holding up.
        gate.set_value();

        const std::vector<std::string> all = takeCalls();
        // Each of the 1000 slow times has a call of its own, decoded or given up, and the next
        // request adds one.
        EXPECT_EQ(all.size(), manyTimes.size() + 1);
        EXPECT_THAT(all, testing::IsSupersetOf({"slow gave up", "next 30"}));
    }
}

TEST_F(ThumbnailGenerator, OneThatGoesStopsItsWorkAndCallsNoHandler) {
    std::vector<double> manyTimes;
    for (int i = 0; i < 1000; ++i)
        manyTimes.push_back(3.9 - i % 10 * 0.05);
    std::promise<void> gate;
    const auto asset = assetWithSamples([opened = gate.get_future().share()](const KNTime& time) {
        opened.wait();
        return samplesWithKeyFrameEvery(30)(time);
    });
    // Not the fixture's generator, which is const and lives until the test ends.
    auto owned = PNMake<TLThumbnailGenerator>();
    int calls = 0;
    owned->generateThumbnailsForAsset(asset, 0, 4, manyTimes, 0.01, {96, 96}, Scrubber,
                                      [&](const TLThumbnails&, bool) { ++calls; });
    // Released while its reader is still blocked, so the work is under way when its owner goes.
    owned.reset();
    gate.set_value();
    settle();

    EXPECT_EQ(calls, 0);
    auto cached =
        std::async([&] { return PNMake<TLThumbnailCache>()->loadCachedThumbnailsForAssetAtURL(asset->URL()); });
    // Silence alone could hide work that goes on unseen. Every decoded time would leave a
    // thumbnail in the cache, so fewer than 100 of 1000 means that the decoding stopped early.
    EXPECT_LT(cached.get().size(), manyTimes.size() / 10);
}

} // namespace
