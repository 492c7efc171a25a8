#include "platform/media/playback/private/VideoPipeline.h"
#include "platform/media/assets/TLURLAsset.h"
#include "support/media/MediaFixtures.h"
#include "support/runtime/TestClock.h"

#include <gtest/gtest.h>

namespace {

using Heading = VideoPipeline::Heading;

/// The reader and the pipeline, as a session holds them.
struct Pipeline {
    explicit Pipeline(Fixture fixture)
        : reader(PNMake<TLURLAsset>(fixtureURL(fixture)), [this] { video.readerDidProgress(); }), video(reader, [] {}) {
        reader.start();
    }
    ~Pipeline() { reader.stop(); }

    PacketReader reader;
    VideoPipeline video;
};

int frameOf(const TLPlaybackPicture& picture) {
    return static_cast<int>(std::llround(static_cast<double>(picture.time()) * 30 / oneSecond));
}

} // namespace

TEST(VideoPipeline, WherePlayingStopsTheStepsBackAreDecodedBeforeTheyCome) {
    Pipeline pipeline(Fixture::LongMovie);
    ASSERT_TRUE(waitUntil([&] { return pipeline.reader.progress().info != nullptr; }));
    // Playing starts far from the key frame at 11 s, so that it keeps no earlier picture.
    const Microseconds paused = 357 * oneSecond / 30;
    pipeline.video.aim({paused, Heading::Playing});
    ASSERT_TRUE(waitUntil([&] { return pipeline.video.isPrimed(); }));
    ASSERT_FALSE(pipeline.video.neighbour(-1).isFinal);

    pipeline.video.aim({paused, Heading::StillAfterPlaying});
    ASSERT_TRUE(waitUntil([&] { return pipeline.video.neighbour(-1).isFinal; }));
    // Each step finds its picture at once, without a pass from the key frame.
    for (int frame = 356; frame > 341; --frame) {
        const auto [picture, isFinal] = pipeline.video.neighbour(-1);
        ASSERT_TRUE(isFinal && picture) << frame;
        EXPECT_EQ(frameOf(*picture), frame);
        pipeline.video.aim({picture->time(), Heading::Backward});
    }
}
