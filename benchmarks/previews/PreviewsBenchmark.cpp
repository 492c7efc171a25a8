/*
 * Compares the making of thumbnails and waveforms with `ffmpeg` doing the same job, and reports
 * our time as a share of its time. `compareWithFFmpeg` runs both in each round on the same media
 * and keeps its own wall-clock totals, while the library's timer is paused for everything but our
 * part. The generators deliver their results through handlers, so each job runs the main run loop
 * until the results are in or a minute has passed. The waveform benchmark also compares peak
 * memory for one minute of sound with that for ten.
 */
#include "platform/media/assets/TLURLAsset.h"
#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNRunLoop.h"
#include "support/media/MediaFixtures.h"
#include "support/runtime/ChildProcess.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "telbrin/previews/TLThumbnailGenerator.h"
#include "telbrin/previews/TLWaveformGenerator.h"

#include <benchmark/benchmark.h>
#include <filesystem>

// Each benchmark runs `ffmpeg` on the same job in turn with our code. The CPU column is the main thread's share.

namespace {

double secondsTaken(const std::function<void()>& work) {
    const double start = PNClock::now();
    work();
    return PNClock::now() - start;
}

void compareWithFFmpeg(benchmark::State& state, Fixture fixture, std::vector<std::string> before,
                       const std::vector<std::string>& after, const std::function<void(const PNURL&)>& ours) {
    // `ffmpeg` applies options to the file that follows them, so `before` goes ahead of `-i` and
    // `after` behind the input. `-y` lets later rounds write over the images of earlier ones.
    before.insert(before.begin(), {"ffmpeg", "-nostdin", "-v", "error", "-y"});
    before.insert(before.end(), {"-i", fixturePath(fixture)});
    before.insert(before.end(), after.begin(), after.end());

    double ourTotal = 0;
    double theirTotal = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Our code gets a new copy in each round, made and removed while the timer is paused.
        const std::string path = copyOfFixture(fixture);
        theirTotal += secondsTaken([&] {
            if (runProgramBlocking(before).status != 0)
                state.SkipWithError("ffmpeg failed");
        });
        state.ResumeTiming();
        ourTotal += secondsTaken([&] { ours(PNURL::fileURL(path)); });
        state.PauseTiming();
        // Runs before the copy is removed and outside both totals, so what is left over from our
        // job is not charged to either side.
        settle();
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    state.counters["ofFFmpeg"] = ourTotal / theirTotal;
}

/// Should take at most 0.8 of ffmpeg's time. Ours includes the cost check, and encrypting and storing each image.
void TwentyKeyFrameThumbnails(benchmark::State& state) {
    // The odd seconds 1, 3 and so on to 39, one in each two-second stretch of the 40 seconds asked
    // for.
    std::vector<double> times;
    for (int i = 0; i < 20; ++i)
        times.push_back(2 * i + 1);
    // With most pictures skipped, `vfr` keeps `ffmpeg` from repeating the remaining ones to fill
    // the gaps.
    const std::vector<std::string> output{"-an",    "-vf", "scale=160:90",
                                          "-vsync", "vfr", makeTemporaryDirectory() + "/%d.png"};
    compareWithFFmpeg(state, Fixture::FullHD, {"-skip_frame", "nokey"}, output, [&](const PNURL& url) {
        const auto generator = PNMake<TLThumbnailGenerator>();
        std::size_t count = 0;
        // Thumbnails come in batches, so their sizes are added up. The handler writes to a local
        // variable, which the wait below keeps in scope until all twenty have arrived.
        generator->generateThumbnailsForAsset(PNMake<TLURLAsset>(url), 0, 40, times, 1, {160, 90},
                                              TLThumbnailRequestType::Scrubber,
                                              [&](const TLThumbnails& batch, bool) { count += batch.size(); });
        if (!PNRunLoop::main().runUntil([&] { return count == times.size(); }, PNRunLoopMode::Default,
                                        PNClock::now() + 60))
            state.SkipWithError("Thumbnails are missing");
    });
}
// Real time is used because the main thread mostly waits here, and its processor time would miss
// work done on other threads.
BENCHMARK(TwentyKeyFrameThumbnails)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void makeWaveform(const PNURL& url, double duration) {
    const auto generator = PNMake<TLWaveformGenerator>();
    std::size_t count = 0;
    generator->generateAudioAmplitudeSamplesForAsset(PNMake<TLURLAsset>(url), 0, duration, 1000,
                                                     [&](const auto& samples) { count = samples.size(); });
    // There is no benchmark state here to mark as failed, so a timeout is thrown.
    if (!PNRunLoop::main().runUntil([&] { return count > 0; }, PNRunLoopMode::Default, PNClock::now() + 60))
        throw std::runtime_error("There is no waveform");
}

// Reads the highest resident size so far, which the kernel gives in kB: 204,800 becomes 200 MiB.
// The 6 skips the label itself, and `std::stod` passes over the blanks and stops at the unit.
double peakMebibytes() {
    const std::string status = readFile("/proc/self/status");
    return std::stod(status.substr(status.find("VmHWM:") + 6)) / 1024;
}

/// Should take at most ffmpeg's time, and no more memory than one minute of the same sound does.
void WaveformOfTenMinutes(benchmark::State& state) {
    // Writing 5 resets the peak to the present size. Otherwise the peak of an earlier benchmark
    // could hide what this one uses.
    writeFile("/proc/self/clear_refs", "5");
    makeWaveform(fixtureURL(Fixture::TenMinutesOfSound), 60);
    const double peakForOneMinute = peakMebibytes();
    compareWithFFmpeg(state, Fixture::TenMinutesOfSound, {}, {"-f", "null", "-"},
                      [](const PNURL& url) { makeWaveform(url, 600); });
    // The peak is not reset in between and cannot fall, so this is 0 when ten minutes need no more
    // than one did.
    state.counters["moreMiBThanOneMinute"] = peakMebibytes() - peakForOneMinute;
}
BENCHMARK(WaveformOfTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
