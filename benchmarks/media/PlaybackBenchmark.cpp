#include "platform/media/private/Decoder.h"
#include "platform/media/private/Demuxer.h"
#include "platform/runtime/PNClock.h"
#include "support/media/WatchedPlayer.h"
#include "support/runtime/ProcessStatus.h"
#include "support/runtime/TestClock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

namespace {

/// Of all threads but the main one, which the benchmark itself keeps busy.
double workerWakeUps() {
    double count = -statusField("/proc/self/status", "voluntary_ctxt_switches:");
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        count += statusField(task.path() / "status", "voluntary_ctxt_switches:");
    return count;
}

/// From `command` until the item has the picture that it leads to.
double secondsUntilPicture(WatchedPlayer& watched, const std::function<void()>& command) {
    double end = 0;
    const auto observation = watched.item->observe("picture", [&] { end = PNClock::now(); });
    const double start = PNClock::now();
    command();
    return end - start;
}

/// The yardstick for a seek: every picture from the key frame to `time`, through a decoder that is open already.
double secondsToDecodeUpTo(Demuxer& demuxer, Decoder& decoder, Microseconds time) {
    const double start = PNClock::now();
    demuxer.seek(time);
    decoder.flush();
    for (Packet packet; demuxer.read(packet) == Demuxer::Result::Packet;) {
        decoder.send(std::move(packet));
        while (const FrameHandle frame = decoder.receive()) {
            if (frame->pts >= time - frameTimeSlack)
                return PNClock::now() - start;
        }
    }
    return PNNaN;
}

/// At most 1.2.
void exactSeekAgainstDecoding(benchmark::State& state) {
    WatchedPlayer watched(Fixture::FullHD);
    const auto demuxer = Demuxer::open(fixtureURL(Fixture::FullHD), std::make_shared<Interrupter>()).demuxer;
    demuxer->selectStreams({demuxer->info().defaultStream(AVMEDIA_TYPE_VIDEO)->index});
    Decoder decoder;
    watched.seek(1);
    secondsToDecodeUpTo(*demuxer, decoder, oneSecond);

    double seeking = 0;
    double decoding = 0;
    int frame = 0;
    for ([[maybe_unused]] auto iteration : state) {
        frame = (frame + 467) % 1190;
        seeking += secondsUntilPicture(watched, [&] { watched.seek(frame / 30.0); });
        decoding += secondsToDecodeUpTo(*demuxer, decoder, frame * oneSecond / 30);
    }
    state.counters["seek/decode"] = seeking / decoding;
}
BENCHMARK(exactSeekAgainstDecoding)->Iterations(20)->Unit(benchmark::kMillisecond);

struct StepsBack {
    /// In seconds, until each picture showed.
    std::vector<double> durations;
    double mostMemory = 0;
};

/// Steps back `count` times, `interval` seconds apart.
StepsBack stepBack(WatchedPlayer& watched, int count, double interval) {
    StepsBack steps;
    for (int i = 0; i < count; ++i) {
        steps.durations.push_back(secondsUntilPicture(watched, [&] { watched.step(-1); }));
        runFor(interval);
        steps.mostMemory = std::max(steps.mostMemory, residentMebibytes());
    }
    return steps;
}

/// Steps at the pace of a finger. After the first they take far less than a seek. They keep at most 256 MiB, and give
/// that back.
void stepsBackFromKeptPictures(benchmark::State& state) {
    for ([[maybe_unused]] auto iteration : state) {
        WatchedPlayer watched(Fixture::FullHD);
        watched.player->play();
        runFor(1);
        const double playingMemory = residentMebibytes();
        watched.player->pause();
        const double seekTime = secondsUntilPicture(watched, [&] { watched.seek(11.6); });

        const auto [steps, mostMemory] = stepBack(watched, 75, 0.1);
        watched.player->play();
        runFor(2);

        state.counters["first/seek"] = steps.front() / seekTime;
        state.counters["slowest_of_next_15/seek"] = *std::max_element(&steps[1], &steps[16]) / seekTime;
        state.counters["slowest_later/seek"] = *std::max_element(steps.begin() + 1, steps.end()) / seekTime;
        state.counters["kept_MiB"] = mostMemory - playingMemory;
        state.counters["kept_after_resuming_MiB"] = residentMebibytes() - playingMemory;
    }
}
BENCHMARK(stepsBackFromKeptPictures)->Iterations(1)->Unit(benchmark::kSecond);

/// Paused from playing, as a finger does: a pause, then a step back every 150 ms. After the first, the steps take far
/// less than a seek, however soon after the pause they start.
void stepsBackAfterPlaying(benchmark::State& state) {
    const double firstDelay = static_cast<double>(state.range(0)) / 1000;
    for ([[maybe_unused]] auto iteration : state) {
        WatchedPlayer watched(Fixture::FullHD);
        watched.seek(10);
        const double seekTime = secondsUntilPicture(watched, [&] { watched.seek(11.6); });
        // To a pause at 11.9, nearly two seconds after the key frame before it.
        watched.seek(10.3);
        watched.player->play();
        runFor(1.6);
        const double playingMemory = residentMebibytes();
        watched.player->pause();
        runFor(firstDelay);

        const auto [steps, mostMemory] = stepBack(watched, 15, 0.15);
        watched.player->play();
        runFor(2);

        state.counters["first/seek"] = steps.front() / seekTime;
        state.counters["slowest_after_first/seek"] = *std::max_element(steps.begin() + 1, steps.end()) / seekTime;
        state.counters["slowest_after_first_ms"] = *std::max_element(steps.begin() + 1, steps.end()) * 1e3;
        state.counters["seek_ms"] = seekTime * 1e3;
        state.counters["kept_MiB"] = mostMemory - playingMemory;
        state.counters["kept_after_resuming_MiB"] = residentMebibytes() - playingMemory;
    }
}
BENCHMARK(stepsBackAfterPlaying)->Arg(0)->Arg(150)->Iterations(1)->Unit(benchmark::kSecond);

/// The share of pictures that reach the layer, and what a paused player costs.
void picturesShown(benchmark::State& state) {
    const auto rate = static_cast<float>(state.range(0));
    for ([[maybe_unused]] auto iteration : state) {
        WatchedPlayer watched(Fixture::FullHD);
        watched.seek(10);
        int count = 0;
        const auto observation = watched.item->observe("picture", [&] { ++count; });
        watched.player->setRate(rate);
        runFor(5);
        watched.player->pause();
        runFor(1.5);
        const double played = std::abs(watched.time() - 10);
        state.counters["shown_%"] = 100 * count / std::floor(played * 30 + (rate < 0));
        state.counters["speed"] = played / 5;

        const double wakeUps = workerWakeUps();
        runFor(2);
        state.counters["paused_wake_ups"] = workerWakeUps() - wakeUps;
    }
}
BENCHMARK(picturesShown)->Arg(1)->Arg(-1)->Iterations(1)->Unit(benchmark::kSecond);

/// Memory after the first quarter of the media, against that at its end.
void memoryOverLength(benchmark::State& state, Fixture fixture, float rate) {
    for ([[maybe_unused]] auto iteration : state) {
        WatchedPlayer watched(fixture);
        watched.player->setRate(rate);
        if (!waitUntil([&] { return watched.time() > watched.item->duration().seconds() / 4; }))
            return state.SkipWithError("It does not play.");
        const double early = residentMebibytes();
        if (watched.playToEnd(rate))
            state.counters["growth_MiB"] = residentMebibytes() - early;
    }
}
BENCHMARK_CAPTURE(memoryOverLength, video, Fixture::FullHD, 4)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(memoryOverLength, sound, Fixture::TenMinutesOfSound, 100)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
