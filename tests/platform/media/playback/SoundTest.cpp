#include "platform/media/assets/TLMediaType.h"
#include "platform/media/playback/private/TimeStretcher.h"
#include "platform/media/routing/TLOutputContext.h"
#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNLog.h"
#include "support/media/SoundRecorder.h"
#include "support/media/WatchedPlayer.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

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

TEST(TimeStretcher, WithoutAFilterPlaysSilenceOfTheStretchedLengthAndSaysSoOnce) {
    std::vector<std::string> messages;
    const PNLog::Sink formerSink = PNLog::setSink([&](const PNLogEntry& entry) { messages.push_back(entry.message); });
    for (const double rate : {3.0, 0.4}) {
        SCOPED_TRACE(rate);
        // No filter takes sound of no sample rate.
        TimeStretcher stretcher(rate, 0, 2);
        const std::vector<float> tone(2 * 1001, 0.5F);
        std::vector<float> output;
        for (int piece = 0; piece < 3; ++piece)
            stretcher.process(tone, output);
        EXPECT_EQ(output.size(), 2 * std::llround(3003 / rate));
        EXPECT_TRUE(std::ranges::all_of(output, [](float sample) { return sample == 0; }));
    }
    PNLog::setSink(formerSink);
    EXPECT_EQ(messages.size(), 1U);
}

namespace {

struct Layout {
    const char* name;
    int channelCount;
};

constexpr Layout layouts[] = {{"mono", 1}, {"stereo", 2}, {"5.1", 6}};
constexpr double toneLength = 150;

std::string toneAt(int sampleRate, const Layout& layout) {
    const std::string name = "tone-" + std::to_string(sampleRate) + "-" + std::to_string(layout.channelCount) + ".m4a";
    return customFixture(name, {"-f", "lavfi", "-i",
                                "sine=f=440:r=" + std::to_string(sampleRate) + ":d=" + std::to_string(toneLength),
                                "-af", "volume=4", "-ac", std::to_string(layout.channelCount), "-c:a", "aac"});
}

/// Plays towards the end that the rate leads to, from so far away that the tone is heard and the timeline timed
/// before it, and on through that end, where the sound goes on in silence. Answers the media seconds for each second.
double timelineSpeed(WatchedPlayer& watched, const SoundRecorder& recorder, float rate) {
    watched.player->pause();
    const double distance = std::min(std::abs(rate) * 2.0 + 2, toneLength - 1);
    const double from = rate > 0 ? toneLength - distance : distance;
    EXPECT_TRUE(watched.seek(from));
    EXPECT_TRUE(fallsSilent(recorder));
    watched.player->setRate(rate);
    // Backward there is no sound.
    const auto hasStarted = [&] {
        return watched.time() != from &&
               (rate < 0 || (recorder.peak() > 0.05 && std::abs(recorder.frequency() - 440) < 15));
    };
    EXPECT_TRUE(waitUntil(hasStarted)) << "no tone, only a peak of " << recorder.peak() << " at "
                                       << recorder.frequency() << " Hz";
    // The timeline starts on the system's clock while the first sound is made, and steps back to what the server says
    // is heard: at the fastest rates a long way.
    for (int sample = 0, steadySamples = 0; sample < 40 && steadySamples < 3; ++sample) {
        const double former = watched.time();
        const double uptime = PNClock::now();
        runFor(0.05);
        const double speed = (watched.time() - former) / (PNClock::now() - uptime);
        steadySamples = std::abs(speed / rate - 1) < 0.2 ? steadySamples + 1 : 0;
    }
    const double time = watched.time();
    const double start = PNClock::now();
    const double left = rate > 0 ? toneLength - time : time;
    runFor(std::clamp((left - 0.2) / std::abs(rate), 0.05, 0.4));
    const double speed = (watched.time() - time) / (PNClock::now() - start);
    EXPECT_TRUE(waitUntil([&] { return watched.player->rate() == 0; }));
    EXPECT_NEAR(watched.time(), rate > 0 ? toneLength : 0, 0.1);
    return speed;
}

/// A build with sanitizers makes sound at the fastest rates barely faster than it plays, so there the timeline is only
/// held to the rate's way; the speed is for an optimised build to keep.
void expectMovesAt(double speed, float rate) {
#ifdef TELBRIN_SANITIZED
    if (std::abs(rate) > 8) {
        EXPECT_GT(speed / rate, 0);
        return;
    }
#endif
    EXPECT_NEAR(speed / rate, 1, 0.2);
}

class SoundAtAnyRate : public testing::TestWithParam<int> {};

TEST_P(SoundAtAnyRate, KeepsItsToneAndTheTimelineThroughEveryRateAndAnyOrderOfChanges) {
    const PrivateSoundServer server;
    const SoundRecorder recorder;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        WatchedPlayer watched(PNURL::fileURL(toneAt(GetParam(), layout)));
        ASSERT_TRUE(watched.waitUntilReady());
        for (const float rate : {0.5F, 2.0F, 8.0F, 20.0F, 30.0F, 60.0F}) {
            SCOPED_TRACE(rate);
            expectMovesAt(timelineSpeed(watched, recorder, rate), rate);
        }

        // Every 50 ms a rate up to 60 times, either way, turning back near an end, which the fastest still reach.
        std::mt19937 random(GetParam() + layout.channelCount);
        float rate = 1;
        watched.player->setRate(rate);
        for (int step = 0; step < 60; ++step) {
            rate *= std::exp2(std::uniform_real_distribution(-2.0F, 2.0F)(random));
            rate = std::clamp(std::abs(rate), 0.5F, 60.0F) * (random() % 8 == 0 ? -1.0F : 1.0F);
            if (watched.time() > toneLength - 5)
                rate = -std::abs(rate);
            else if (watched.time() < 5)
                rate = std::abs(rate);
            watched.player->setRate(rate);
            runFor(0.05);
        }
        expectMovesAt(timelineSpeed(watched, recorder, std::abs(rate)), std::abs(rate));
        expectMovesAt(timelineSpeed(watched, recorder, -8), -8);
    }
}

INSTANTIATE_TEST_SUITE_P(, SoundAtAnyRate, testing::Values(8000, 16000, 22050, 44100, 48000, 96000),
                         [](const auto& info) { return std::to_string(info.param) + "Hz"; });

} // namespace
