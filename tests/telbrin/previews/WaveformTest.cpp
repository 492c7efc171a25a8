/*
 * Checks how audio is reduced to peak amplitudes, first for the extraction session alone and then
 * for the waveform generator. The session draws buffers from a source that blocks until the test
 * grants a permit, so results can be examined between one buffer and the next. The generator runs
 * on a fixture whose level rises in steps of 0.2 each second, which makes the peaks of a range
 * known in advance. Its answers are collected by handlers and read after the queues have settled.
 */
#include "platform/media/assets/TLURLAsset.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNNumbers.h"
#include "support/media/TestHTTPServer.h"
#include "support/previews/SkipTime.h"
#include "telbrin/previews/TLAssetAudioExtractor.h"
#include "telbrin/previews/TLAudioAmplitudeExtractionSession.h"
#include "telbrin/previews/TLWaveformGenerator.h"

#include <gmock/gmock.h>
#include <semaphore>

using Session = TLAudioAmplitudeExtractionSession;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

namespace {

/// Gives its buffers one by one, each when the test allows it.
class HeldSource : public TLAudioExtractor {
    // Each call uses up a permit, including the one that reports the end, so a source of two
    // buffers needs three permits to finish. The count of buffers given stays readable to the
    // test, which shares ownership of the source.
    PN_OBJECT(HeldSource, TLAudioExtractor);

public:
    HeldSource(KNTime duration, std::vector<KNSampleBuffer> buffers)
        : _duration(duration), _buffers(std::move(buffers)) {}

    KNTime duration() const override { return _duration; }
    std::optional<KNSampleBuffer> copyNextSampleBuffer() override {
        // Blocks the extracting thread, not the test, until a permit is released.
        permits.acquire();
        return givenCount < _buffers.size() ? std::optional(_buffers[givenCount++]) : std::nullopt;
    }

    std::counting_semaphore<> permits{0};
    std::size_t givenCount = 0;

private:
    KNTime _duration;
    std::vector<KNSampleBuffer> _buffers;
};

// Covers every bucket available at the moment of the call, so it cannot ask for too much.
std::vector<float> peaksOf(const Session& session, std::size_t channel) {
    const auto samples = session.amplitudeSamplesInRange(session.availableAmplitudeSampleIndexes()).at(channel);
    return {TLAmplitudes(samples).begin(), TLAmplitudes(samples).end()};
}

TEST(AmplitudeExtraction, FillsInBucketsAcrossBuffersAndCarriesTheFraction) {
    // 2.5 frames to a bucket: the buckets take 3, 2, 3 and 2, and the last frame is left over.
    const auto source = PNMake<HeldSource>(
        KNTime(2, 1), std::vector<KNSampleBuffer>{{10, 2, {1, -3, 2, 5, /**/ 0, 0, 1, 0}},
                                                  {10, 2, {4, 6, 7, -8, 1, 2, 99, /**/ 2, 3, 0, 0, 0, 4, 99}}});
    // Four buckets a second at ten frames a second. The buckets end at 2.5, 5, 7.5 and 10 frames,
    // rounded up to 3, 5, 8 and 10.
    const auto session = Session::make(source, 4);
    std::vector<PNRange> ranges;
    // Observing begins before the first permit, so no notification can be missed.
    const PNObservation observation = PNNotificationCenter::defaultCenter().observeOnMainThread(
        TLAudioAmplitudeSamplesDidBecomeAvailableNotification, session.get(), [&](const PNNotification& notification) {
            ranges.push_back(
                PNValueForKey(notification.userInfo, TLAudioAmplitudeSamplesNewAvailableRangeKey).as<PNRange>());
        });
    // An empty range is valid even while no bucket is available.
    EXPECT_TRUE(session->amplitudeSamplesInRange({}).empty());

    // Four frames complete the first bucket, with a peak of 3 from the sample -3. The fourth
    // frame, 5, waits for the next buffer.
    source->permits.release();
    EXPECT_TRUE(waitUntil([&] { return !ranges.empty(); }));
    EXPECT_THAT(peaksOf(*session, 0), ElementsAre(3));
    EXPECT_FALSE(session->isExtractionFinished());
    // Only bucket 0 is available, so a range of two reaches past the end.
    EXPECT_THROW(session->amplitudeSamplesInRange({0, 2}), PNRangeException);

    // One permit for the second buffer and one for the end of the source.
    source->permits.release(2);
    settle();
    EXPECT_TRUE(session->isExtractionFinished());
    // The second bucket spans both buffers: 5 from the first and 4 from the second. The third
    // takes its 8 from -8, as the sign does not count.
    EXPECT_THAT(peaksOf(*session, 0), ElementsAre(3, 5, 8, 2));
    EXPECT_THAT(peaksOf(*session, 1), ElementsAre(1, 2, 3, 4));
    // The 99s are in the eleventh frame, which never completes a bucket, so they do not count here
    // either.
    EXPECT_EQ(session->maximumExtractedAmplitude(), 8);
    EXPECT_THAT(ranges, ElementsAre(PNRange{0, 1}, PNRange{3, 1}));
}

TEST(AmplitudeExtraction, FinishesWhenASourceBreaksItsPromises) {
    const KNSampleBuffer second{4, 1, {1, 1, 1, 1}};
    // At 4 frames and 2 buckets a second, each buffer fills two buckets. The first source promises
    // 1.5 seconds and gives 3, so it is cut off at 3 buckets. The second changes from one channel
    // to two, so only the buckets of its first buffer count. The third has no definite duration
    // and gets no buckets at all.
    const std::tuple<KNTime, KNSampleBuffer, std::size_t> cases[] = {
        {{3, 2}, second, 3}, {{5, 1}, {4, 2, {1, 1, 1, 1}}, 2}, {KNTime::indefinite(), second, 0}};
    for (const auto& [duration, next, bucketCount] : cases) {
        const auto source = PNMake<HeldSource>(duration, std::vector{second, next, second});
        // Enough for three buffers and the end, granted in advance, so the session runs through
        // without stopping.
        source->permits.release(4);
        const auto session = Session::make(source, 2);
        settle();
        EXPECT_TRUE(session->isExtractionFinished());
        EXPECT_EQ(session->availableAmplitudeSampleIndexes().length, bucketCount);
    }
}

TEST(AmplitudeExtraction, StopsSilentlyWhenReleased) {
    const auto source = PNMake<HeldSource>(KNTime(9, 1), std::vector<KNSampleBuffer>(9, {1, 1, {1}}));
    int notificationCount = 0;
    PNObservations observations;
    // Observed for any sender, since the session is gone before the test could name it.
    for (const auto name : {TLAudioAmplitudeSamplesDidBecomeAvailableNotification,
                            TLAudioAmplitudeExtractionSessionDidFinishExtractionNotification})
        observations +=
            PNNotificationCenter::defaultCenter().observe(name, nullptr, [&](auto&) { ++notificationCount; });
    // The result is dropped, so the session is released at once, while the source has no permits
    // yet.
    Session::make(source, 1);
    source->permits.release(10);
    settle();
    EXPECT_EQ(notificationCount, 0);
    // A read may already have been waiting for its permit when the session went; that one may
    // still finish, but no other may follow.
    EXPECT_LE(source->givenCount, 1U);
}

TEST(WaveformGenerator, GivesTheKnownPeaksOfARangeExactlyOnce) {
    // Start, duration, number of buckets, expected peaks. From 1.5 to 2.5 seconds, two buckets of
    // half a second fall into the second and the third step, hence 0.4 and 0.6. The requests that
    // cannot be met still get an answer, an empty one: too many buckets, none, a start past the
    // end, and a duration of zero or NaN.
    const std::tuple<double, double, int, std::vector<float>> cases[] = {
        {0, 4, 4, {0.2, 0.4, 0.6, 0.8}},
        {1.5, 1, 2, {0.4, 0.6}},
        // So short that it is done before anyone listens, with more buckets than frames.
        {3, 0.001, 1, {0.8}},
        {0, 4, 30000, {}},
        {0, 4, 0, {}},
        {9, 1, 4, {}},
        {0, 0, 4, {}},
        {0, PNNaN, 4, {}}};
    const auto generator = PNMake<TLWaveformGenerator>();
    for (const auto& [start, duration, count, expected] : cases) {
        std::vector<std::vector<float>> results;
        generator->generateAudioAmplitudeSamplesForAsset(fixtureAsset(Fixture::Staircase), start, duration, count,
                                                         [&](const auto& samples) { results.push_back(samples); });
        // Each request settles before the next, which would otherwise replace it, and a second
        // answer would show up in the results.
        settle();
        EXPECT_THAT(results, ElementsAre(Pointwise(FloatNear(0.001), expected))) << start << " + " << duration;
    }
}

TEST(WaveformGenerator, SizesItsBuffersForTheRange) {
    // Ten hours of asset for a tenth of a second of range: the extractor has to report the length
    // of the range.
    const auto asset = PNMake<TLAsset>(TLAsset::Contents{.duration = {36000, 1}});
    EXPECT_EQ(PNMake<TLAssetAudioExtractor>(asset, 1, KNTimeRange{{5, 1}, {1, 10}})->extractedDuration(),
              KNTime(1, 10));
}

TEST(WaveformGenerator, NeverAnswersARequestThatIsReplacedCancelledOrTooSlow) {
    const auto asset = loadedAsset(fixtureURL(Fixture::Staircase));
    TestHTTPServer server;
    // Loaded while the server still answers, so that only the reading of the audio is stalled
    // later.
    const auto remoteAsset = loadedAsset(server.serve(Fixture::Staircase));
    const auto generator = PNMake<TLWaveformGenerator>();
    std::string answered;
    const auto request = [&](std::shared_ptr<TLAsset> source, char name) {
        generator->generateAudioAmplitudeSamplesForAsset(source, 0, 4, 4, [&, name](auto&) { answered += name; });
    };

    request(nullptr, 'a');
    // Without an asset the answer comes before the call returns, with no settling.
    EXPECT_EQ(answered, "a");
    request(asset, 'b');
    // Replaces b before it is answered, so only c may call back.
    request(asset, 'c');
    settle();
    request(asset, 'd');
    generator->cancelAudioAmplitudeSampleGeneration();
    settle();

    // The watchdog ends the wait for the server, or the queues would never settle.
    server.stall();
    request(remoteAsset, 'e');
    skipTime(121);
    settle();
    EXPECT_EQ(answered, "ac");
}

} // namespace
