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
/// Seconds that each play takes, from the rate asked for to the end.
constexpr double playLength = 1.2;

std::string toneAt(int sampleRate, const Layout& layout) {
    const std::string name = "tone-" + std::to_string(sampleRate) + "-" + std::to_string(layout.channelCount) + ".m4a";
    return customFixture(name, {"-f", "lavfi", "-i",
                                "sine=f=440:r=" + std::to_string(sampleRate) + ":d=" + std::to_string(toneLength),
                                "-af", "volume=4", "-ac", std::to_string(layout.channelCount), "-c:a", "aac"});
}

/// What one play towards an end showed.
struct Play {
    /// Media seconds for each second that the server played, once the timeline follows the sound.
    double speed = PNNaN;
    /// The silences within the tone, each as its start in seconds after the first sound and its length.
    std::vector<std::pair<double, double>> gaps;
};

/// Quieter than this is silence. The tone plays at 0.5; in 5.1 it is in the centre, which is mixed down at less.
constexpr float heardLevel = 0.05F;
/// A tone dips below the level at each crossing of zero, for a fraction of a millisecond.
constexpr double longestDip = 0.003;

std::vector<std::pair<double, double>> silencesWithin(std::span<const float> samples) {
    const auto isHeard = [](float sample) { return std::abs(sample) > heardLevel; };
    const auto first = std::ranges::find_if(samples, isHeard);
    const auto last = std::ranges::find_if(samples.rbegin(), samples.rend(), isHeard).base();
    std::vector<std::pair<double, double>> silences;
    for (auto start = first; start < last;) {
        const auto end = std::find_if(start, last, isHeard);
        if (const double length = static_cast<double>(end - start) / SoundRecorder::sampleRate; length > longestDip)
            silences.emplace_back(static_cast<double>(start - first) / SoundRecorder::sampleRate, length);
        start = std::find_if_not(end, last, isHeard);
    }
    return silences;
}

/// The slope of the line that best fits the points.
double slope(const std::vector<std::pair<double, double>>& points) {
    double x = 0;
    double y = 0;
    for (const auto& point : points) {
        x += point.first;
        y += point.second;
    }
    const auto count = static_cast<double>(points.size());
    double xx = 0;
    double xy = 0;
    for (const auto& [px, py] : points) {
        xx += (px - x / count) * (px - x / count);
        xy += (px - x / count) * (py - y / count);
    }
    return xy / xx;
}

/// Plays towards the end that the rate leads to, from so near it that this takes `playLength`, and on through that
/// end, where the sound goes on in silence.
Play playToTheEnd(WatchedPlayer& watched, const SoundRecorder& recorder, float rate) {
    watched.player->pause();
    const double distance = std::min(std::abs(rate) * playLength, toneLength - 1);
    const double from = rate > 0 ? toneLength - distance : distance;
    EXPECT_TRUE(watched.seek(from));
    EXPECT_TRUE(fallsSilent(recorder));
    const std::size_t before = recorder.sampleCount();
    watched.player->setRate(rate);
    // Backward there is no sound.
    const auto hasStarted = [&] {
        return watched.time() != from &&
               (rate < 0 || (recorder.peak() > heardLevel && std::abs(recorder.frequency() - 440) < 15));
    };
    EXPECT_TRUE(waitUntil(hasStarted)) << "no tone, only a peak of " << recorder.peak() << " at "
                                       << recorder.frequency() << " Hz";

    // The timeline starts on the system's clock while the first sound is made, and steps back to what the server says
    // is heard: at the fastest rates a long way. From then on it is timed by the server's own clock, the samples that
    // its monitor has played, so that what a busy machine holds up here or in the server is not counted against it.
    const auto played = [&] { return static_cast<double>(recorder.sampleCount()) / SoundRecorder::sampleRate; };
    const double heardFrom = played();
    EXPECT_TRUE(waitUntil([&] { return played() > heardFrom + 0.3; }));
    // Near the end, the tone's abrupt stop is stretched into a ragged one.
    const double margin = std::max(0.1 * std::abs(rate), 0.05);
    const auto isNearTheEnd = [&] {
        return (rate > 0 ? toneLength - watched.time() : watched.time()) < margin || watched.player->rate() == 0;
    };
    std::vector<std::pair<double, double>> points;
    for (const double end = PNClock::now() + 2 * playLength; !isNearTheEnd() && PNClock::now() < end; runFor(0.01))
        points.emplace_back(played(), watched.time());
    const std::size_t after = recorder.sampleCount();
    EXPECT_TRUE(waitUntil([&] { return watched.player->rate() == 0; }));
    EXPECT_NEAR(watched.time(), rate > 0 ? toneLength : 0, 0.1);

    Play play{.speed = slope(points)};
    if (rate > 0) {
        auto heard = recorder.since(before);
        heard.resize(after - before);
        play.gaps = silencesWithin(heard);
    }
    return play;
}

/// Slow sound is held to the rate closely and must play without a break. A build with sanitizers makes sound at the
/// fastest rates barely faster than it plays, so there the timeline is only held to the rate's way; the speed is for an
/// optimised build to keep.
testing::AssertionResult playsAt(const Play& play, float rate) {
    const double speed = play.speed / rate;
    if (std::abs(rate) <= 1) {
        if (std::abs(speed - 1) > 0.1)
            return testing::AssertionFailure() << "the timeline moves at " << speed << " of the rate";
        if (!play.gaps.empty())
            return testing::AssertionFailure()
                   << play.gaps.size() << " silences, the first " << play.gaps.front().second << " s long at "
                   << play.gaps.front().first << " s";
        return testing::AssertionSuccess();
    }
#ifdef TELBRIN_SANITIZED
    if (std::abs(rate) > 8)
        return speed > 0 ? testing::AssertionSuccess()
                         : testing::AssertionFailure() << "the timeline moves at " << speed;
#endif
    return std::abs(speed - 1) <= 0.2
               ? testing::AssertionSuccess()
               : testing::AssertionFailure() << "the timeline moves at " << speed << " of the rate";
}

/// On a busy machine a single play may fall behind, most of all at the fastest rates and highest sample rates, where
/// the sound costs most to make; a fault shows in every one.
testing::AssertionResult playsAt(WatchedPlayer& watched, const SoundRecorder& recorder, float rate) {
    testing::AssertionResult result = testing::AssertionFailure();
    for (int attempt = 0; attempt < 3 && !result; ++attempt)
        result = playsAt(playToTheEnd(watched, recorder, rate), rate);
    return result;
}

std::string caseName(const std::tuple<int, Layout>& sound) {
    const Layout& layout = std::get<1>(sound);
    return std::to_string(std::get<0>(sound)) + "Hz_" + (layout.channelCount == 6 ? "5point1" : layout.name);
}

class SoundAtAnyRate : public testing::TestWithParam<std::tuple<int, Layout>> {};

TEST_P(SoundAtAnyRate, KeepsItsToneAndTheTimelineThroughEveryRateAndAnyOrderOfChanges) {
    const auto& [sampleRate, layout] = GetParam();
    const PrivateSoundServer server;
    const SoundRecorder recorder;
    WatchedPlayer watched(PNURL::fileURL(toneAt(sampleRate, layout)));
    ASSERT_TRUE(watched.waitUntilReady());
    for (const float rate : {0.25F, 0.5F, 2.0F, 8.0F, 20.0F, 30.0F, 60.0F}) {
        SCOPED_TRACE(rate);
        EXPECT_TRUE(playsAt(watched, recorder, rate));
    }

    // Every 50 ms a rate up to 60 times, either way, turning back near an end, which the fastest still reach.
    std::mt19937 random(sampleRate + layout.channelCount);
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
    EXPECT_TRUE(playsAt(watched, recorder, std::abs(rate)));
    EXPECT_TRUE(playsAt(watched, recorder, -8));
}

INSTANTIATE_TEST_SUITE_P(, SoundAtAnyRate,
                         testing::Combine(testing::Values(8000, 11025, 16000, 22050, 44100, 48000, 96000),
                                          testing::ValuesIn(layouts)),
                         [](const auto& info) { return caseName(info.param); });

} // namespace
