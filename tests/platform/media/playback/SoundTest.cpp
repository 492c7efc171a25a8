#include "platform/media/assets/TLMediaType.h"
#include "platform/media/playback/private/TimeStretcher.h"
#include "platform/media/routing/TLOutputContext.h"
#include "platform/runtime/PNClock.h"
#include "support/media/SoundRecorder.h"
#include "support/media/WatchedPlayer.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace {

bool hears(const SoundRecorder& recorder, double frequency, double peak = 0.5) {
    return waitUntil(
        [&] { return std::abs(recorder.frequency() - frequency) < 15 && std::abs(recorder.peak() - peak) < peak / 5; });
}

bool fallsSilent(const SoundRecorder& recorder) {
    return waitUntil([&] { return recorder.peak() < 0.001; });
}

/// Whether one of the next few beeps is heard in time with its picture. On a busy machine a single one may not be.
testing::AssertionResult beepsInTimeWithPicture(WatchedPlayer& watched, const SoundRecorder& recorder) {
    std::string misses;
    for (int attempt = 0; attempt < 4; ++attempt) {
        double shownAt = 0;
        const auto observation = watched.item->observe("picture", [&, former = watched.frame()]() mutable {
            const double now = PNClock::now();
            const int frame = watched.frame();
            if (frame / 30 > std::exchange(former, frame) / 30 && shownAt == 0)
                shownAt = now;
        });
        if (!waitUntil([&] { return shownAt > 0 && PNClock::now() > shownAt + 0.25; }))
            break;
        const auto onsets = recorder.onsets();
        const double delay = onsets.empty() ? PNNaN : onsets.back() - shownAt;
        if (delay >= -0.04 && delay <= 0.06)
            return testing::AssertionSuccess();
        misses += " " + std::to_string(delay);
    }
    return testing::AssertionFailure() << "seconds after the picture:" << misses;
}

} // namespace

TEST(Sound, StaysInTimeWithThePictureAfterASeekARateChangeAndATrackSwitch) {
    PrivateSoundServer server;
    const SoundRecorder recorder;
    WatchedPlayer watched(Fixture::Beeps);
    ASSERT_TRUE(watched.waitUntilReady());
    watched.player->play();
    EXPECT_TRUE(beepsInTimeWithPicture(watched, recorder));

    EXPECT_TRUE(watched.seek(2.45));
    EXPECT_TRUE(beepsInTimeWithPicture(watched, recorder));
    watched.player->setRate(1.5);
    EXPECT_TRUE(beepsInTimeWithPicture(watched, recorder));
    watched.player->setRate(0.75);
    EXPECT_TRUE(beepsInTimeWithPicture(watched, recorder));
    watched.select(TLMediaCharacteristicAudible, "fr");
    EXPECT_TRUE(beepsInTimeWithPicture(watched, recorder));
}

TEST(Sound, FollowsTrackVolumeMuteAndRateAndKeepsItsPitch) {
    PrivateSoundServer server;
    const SoundRecorder recorder;
    WatchedPlayer watched(Fixture::Feature);
    watched.player->play();
    EXPECT_TRUE(hears(recorder, 440));
    watched.select(TLMediaCharacteristicAudible, "fr");
    EXPECT_TRUE(hears(recorder, 880));
    watched.player->setVolume(0.25);
    EXPECT_TRUE(hears(recorder, 880, 0.125));

    watched.player->setMuted(true);
    EXPECT_TRUE(fallsSilent(recorder));
    EXPECT_EQ(watched.player->rate(), 1);
    watched.player->pause();
    watched.player->setMuted(false);
    EXPECT_TRUE(watched.seek(0));
    watched.player->setRate(1.75);
    EXPECT_TRUE(hears(recorder, 880, 0.125));
    watched.player->pause();
    EXPECT_TRUE(fallsSilent(recorder));
}

TEST(Sound, OtherLayoutsAndSampleRatesAreHeard) {
    PrivateSoundServer server;
    const SoundRecorder recorder;
    for (const Fixture fixture : {Fixture::SixChannel, Fixture::AudioOnly, Fixture::Staircase, Fixture::WebM}) {
        SCOPED_TRACE(fixturePath(fixture));
        EXPECT_TRUE(fallsSilent(recorder));
        WatchedPlayer watched(fixture);
        watched.player->play();
        const double tone = fixture == Fixture::Staircase ? 2205 : 440;
        EXPECT_TRUE(waitUntil([&] { return recorder.peak() > 0.05 && std::abs(recorder.frequency() - tone) < 15; }));
    }
}

TEST(Sound, MovesBetweenOutputsWithoutAStopAndOutlivesTheServer) {
    PrivateSoundServer server;
    const int module = server.addOutput("headphones", "Headphones");
    const SoundRecorder speakers;
    const SoundRecorder headphones("headphones");
    ASSERT_TRUE(waitUntil([] { return TLOutputDevice::connectedDevices().size() == 2; }));

    WatchedPlayer watched(Fixture::LongMovie);
    const auto context = TLOutputContext::outputContext();
    watched.player->setOutputContext(context);
    watched.player->play();
    EXPECT_TRUE(hears(speakers, 440));
    int statusChanges = 0;
    const auto observation = watched.player->observe("timeControlStatus", [&] { ++statusChanges; });

    context->setOutputDevice(TLOutputDevice::connectedDevices().back(), TLOutputDeviceFeaturePlayback);
    EXPECT_TRUE(hears(headphones, 440));
    EXPECT_TRUE(fallsSilent(speakers));
    server.unplug(module);
    EXPECT_TRUE(hears(speakers, 440));

    server.kill();
    const double time = watched.time();
    EXPECT_TRUE(waitUntil([&] { return watched.time() > time + 0.7; }));
    EXPECT_EQ(statusChanges, 0);
}

TEST(TimeStretcher, ChangesTheLengthButNeitherPitchNorSmoothness) {
    // A second of tone, and then the silence that keeps a line of sound going.
    std::vector<float> input(96000);
    for (std::size_t i = 0; i < 48000; ++i)
        input[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 220 * static_cast<double>(i) / 48000));

    for (const double rate : {0.25, 0.5, 1.1, 2.0, 8.0, 128.0}) {
        SCOPED_TRACE(rate);
        TimeStretcher stretcher(rate, 48000, 1);
        std::vector<float> output;
        for (std::size_t start = 0; start < input.size(); start += 1000)
            stretcher.process(std::span(input).subspan(start, 1000), output);

        const auto last =
            std::ranges::find_if(output.rbegin(), output.rend(), [](float x) { return std::abs(x) > 0.1F; });
        const auto toneLength = static_cast<std::size_t>(output.rend() - last);
        EXPECT_NEAR(static_cast<double>(toneLength) * rate / 48000, 1, 0.05 + 0.02 * rate);
        const auto tone = std::span(output).first(toneLength);
        if (rate > 8)
            continue; // too little is left of the tone to tell its pitch
        EXPECT_NEAR(toneFrequency(tone, 48000), 220, 6);
        const auto click = std::ranges::adjacent_find(tone, [](float a, float b) { return std::abs(a - b) > 0.02F; });
        EXPECT_TRUE(click == tone.end());
        // The first and last pieces fade in from, and out to, the silence around the tone.
        for (std::size_t start = 240; start + 240 < tone.size() * 19 / 20; start += 240)
            ASSERT_GT(std::ranges::max(tone.subspan(start, 240)), 0.45) << "pieces cancel at " << start;
    }
}
