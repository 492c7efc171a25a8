/*
 * Checks the adapters that let a strip host serve as the model of a Keyrail or Keyband scrubber.
 * The same typed tests run for both adapters, each made by modelFor() around a host. They cover
 * which times can be sought, which changes are passed on and what an adapter answers when its host
 * lacks a member or has gone. A last test, for Keyrail only, covers previews made from a media
 * file.
 */
#include "platform/graphics/PNImage.h"
#include "platform/runtime/PNNumbers.h"
#include "support/media/MediaFixtures.h"
#include "support/runtime/TestClock.h"
#include "support/strip/StripHosts.h"
#include "telbrin/strip/keyband/TLKeybandPlaybackControlsController.h"
#include "telbrin/strip/keyrail/TLKeyrailPlaybackControlsController.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

/// Says for itself whether a touch may scrub, which the full host leaves to the strip.
class GuardedHost : public FullStripHost {
    PN_OBJECT(GuardedHost, FullStripHost);

public:
    TLStripHostMember optionalMembers() const override {
        return Base::optionalMembers() | TLStripHostMember::CanBeginScrubbing;
    }
    // One flag stands for the question in both generations, so both forms of it are answered.
    bool canBeginKeyrailScrubbing() const override { return true; }
    bool canBeginKeybandScrubbing() const override { return true; }
};

template <class Adapter>
bool canBeginScrubbing(const Adapter& adapter) {
    // The branch not taken is not instantiated, so an adapter needs only the member of its own
    // generation.
    if constexpr (std::is_same_v<Adapter, TLKeyrailPlaybackControlsController>)
        return adapter.canBeginKeyrailScrubbing();
    else
        return adapter.canBeginKeybandScrubbing();
}

template <class Adapter>
class PlaybackAdapter : public testing::Test {
protected:
    // Must come before the adapter, whose initialiser uses it. The adapter does not keep the host
    // alive; a test below depends on that.
    std::shared_ptr<FullStripHost> host = PNMake<FullStripHost>();
    std::shared_ptr<Adapter> adapter = std::dynamic_pointer_cast<Adapter>(Adapter::modelFor(host));
};

using Adapters = testing::Types<TLKeyrailPlaybackControlsController, TLKeybandPlaybackControlsController>;
TYPED_TEST_SUITE(PlaybackAdapter, Adapters);

// Ranges are pairs of start and duration. One range has to cover the content alone: two halves
// that meet at 50 do not count, while a range that runs beyond the end does. A third of 100 has no
// exact binary form and must still match itself.
TYPED_TEST(PlaybackAdapter, IsCompletelySeekableWithOneRangeOverEverything) {
    const struct {
        double duration;
        std::vector<std::pair<double, double>> ranges;
        bool isComplete;
    } cases[] = {
        {100, {{0, 100}}, true},    {100.0 / 3, {{0, 100.0 / 3}}, true},
        {100, {{0, 200}}, true},    {100, {{1, 99}}, false},
        {100, {{0, 99}}, false},    {100, {{0, 50}, {50, 50}}, false},
        {PNNaN, {{0, 100}}, false}, {100, {}, false},
    };
    for (const auto& [duration, ranges, isComplete] : cases) {
        this->host->setContentDuration(duration);
        this->host->setSeekableTimeRanges(ranges);
        EXPECT_EQ(this->adapter->isCompletelySeekable(), isComplete) << duration << testing::PrintToString(ranges);
    }
}

TYPED_TEST(PlaybackAdapter, SkipsOnlyToWhatCanBeSought) {
    // 10 - 30 lies before the start and 70 - 30 = 40 falls in the gap between 20 and 60, so
    // neither seeks. 45 - 30 = 15 lies in the range from 0 to 20 and does.
    this->host->setSeekableTimeRanges({{60, 20}, {0, 20}});
    for (const double time : {10, 70, 45}) {
        this->host->setTime(time);
        this->adapter->skipBackwardThirtySeconds();
    }
    // Goes to the latest end, 60 + 20 = 80, although that range is listed first. With no ranges at
    // all, the second call seeks nowhere.
    this->adapter->gotoEndOfSeekableRanges();
    this->host->setSeekableTimeRanges({});
    this->adapter->gotoEndOfSeekableRanges();
    EXPECT_THAT(this->host->seeks, ElementsAre(15, 80));
}

TYPED_TEST(PlaybackAdapter, ReportsTheHostsChanges) {
    std::vector<std::string> changes;
    PNObservations observations;
    for (const std::string key : {"maxTiming", "hasLiveStreamingContent", "playing"})
        observations += this->adapter->observe(key, [&changes, key] { changes.push_back(key); });

    this->host->setContentDuration(PNInfinity);
    // The exchange also empties the list, so that the count below starts from nothing.
    EXPECT_THAT(std::exchange(changes, {}), ElementsAre("maxTiming", "hasLiveStreamingContent"));
    EXPECT_TRUE(std::isnan(this->adapter->contentDurationWithinEndTimes()));

    this->adapter->setPlaying(true);
    // Keyband announces the change twice when it is made through the adapter, Keyrail once.
    EXPECT_EQ(changes.size(), (std::is_same_v<TypeParam, TLKeybandPlaybackControlsController> ? 2 : 1));
}

TYPED_TEST(PlaybackAdapter, AnswersForWhatTheHostLacksAlsoOnceItHasGone) {
    // The three hosts differ in what they have: the full one lacks the question about scrubbing,
    // the guarded one answers it, and the bare one has no seekable ranges of its own.
    auto guarded = PNMake<GuardedHost>();
    auto bare = PNMake<BareStripHost>();
    const auto guardedAdapter = std::dynamic_pointer_cast<TypeParam>(TypeParam::modelFor(guarded));
    const auto bareAdapter = std::dynamic_pointer_cast<TypeParam>(TypeParam::modelFor(bare));
    const auto from0To = [](double duration) {
        return std::vector<KNTimeRange>{{KNTime::zero(), KNTime::fromSeconds(duration)}};
    };
    this->host->setPlaying(true);
    EXPECT_TRUE(this->adapter->isPlaying());
    EXPECT_TRUE(canBeginScrubbing(*this->adapter) && canBeginScrubbing(*guardedAdapter));
    // With no ranges from the host, the adapter makes one from 0 to the content's duration.
    EXPECT_EQ(bareAdapter->seekableTimeRanges(), from0To(100));

    // What a host had now answers as nothing would; what it lacked still gets the strip's own answer.
    this->host.reset();
    guarded.reset();
    bare.reset();
    EXPECT_FALSE(this->adapter->isPlaying());
    // The full host did not have this member, so the strip's own yes outlives it. The guarded host
    // did have it, and its yes turns to no.
    EXPECT_TRUE(canBeginScrubbing(*this->adapter));
    EXPECT_FALSE(canBeginScrubbing(*guardedAdapter));
    EXPECT_TRUE(this->adapter->seekableTimeRanges().empty());
    // The range is still made by the adapter, but the duration it is made from now counts as 0.
    EXPECT_EQ(bareAdapter->seekableTimeRanges(), from0To(0));
}

using KeyrailAdapter = PlaybackAdapter<TLKeyrailPlaybackControlsController>;

TEST_F(KeyrailAdapter, MakesPreviewsItselfFromAFileThatTheHostNames) {
    std::vector<int> frames;
    const auto requestThumbnails = [&] {
        adapter->generateKeyrailThumbnailsForTimes(
            {1, 3}, 0, {138, 138}, TLThumbnailRequestType::Scrubber, [&](const TLThumbnails& thumbnails, bool) {
                for (const auto& thumbnail : thumbnails)
                    frames.push_back(frameNumber(*thumbnail->image()->dwImage()));
            });
    };
    // While the host names no file, the request is passed on to it and counted there.
    requestThumbnails();
    EXPECT_EQ(host->previewRequestCount, 1);

    host->url = PNURL::fileURL(copyOfFixture(Fixture::Movie));
    host->setContentDuration(4);
    requestThumbnails();
    std::size_t sampleCount = 0;
    adapter->generateKeyrailAudioAmplitudeSamples(8, [&](const auto& samples) { sampleCount = samples.size(); });
    // The callback may come more than once and outside the call, so the test waits until both
    // results are in.
    ASSERT_TRUE(waitUntil([&] { return frames.size() >= 2 && sampleCount == 8; }));
    // Seconds 1 and 3 are frames 30 and 90 of the movie. Further thumbnails may be delivered, so a
    // superset is enough.
    EXPECT_THAT(frames, testing::IsSupersetOf({30, 90}));
    // Still the one request from before the file was named, so these previews did not come from
    // the host.
    EXPECT_EQ(host->previewRequestCount, 1);
}

} // namespace
