/*
 * Exports the same 220 seconds of a long movie without encoding, first through an export session
 * and then with `ffmpeg`, and reports the ratio of the two times. Each round also times a bare
 * start of `ffmpeg`, which the second ratio subtracts. A failure in any round is remembered and
 * replaces the counters with an error at the end.
 */
#include "platform/media/assets/TLURLAsset.h"
#include "platform/media/export/TLAssetExportSession.h"
#include "platform/runtime/PNClock.h"
#include "support/media/MediaFixtures.h"
#include "support/runtime/ChildProcess.h"
#include "support/runtime/TestEnvironment.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <future>

namespace {

double secondsFor(const std::function<void()>& work) {
    const double start = PNClock::now();
    work();
    return PNClock::now() - start;
}

bool exportUnchanged(const std::string& source, const std::string& output) {
    const auto asset = PNMake<TLURLAsset>(PNURL::fileURL(source));
    if (!TLAssetExportSession::isPassthroughCompatibleWithAsset(*asset))
        return false;
    // Starts at 21/2 = 10.5 seconds and lasts 220, matching the `-ss 10.5` and `-t 220` given to
    // `ffmpeg`. The two must change together.
    const auto session = PNMake<TLAssetExportSession>(
        asset, TLAssetExportPresetPassthrough,
        TLAssetExportSession::Settings{PNURL::fileURL(output), {KNTime(21, 2), KNTime(220, 1)}});
    // Shared with the handler, which may still be inside `set_value` when the wait returns and
    // this function leaves. The wait blocks the calling thread, so the handler has to run on
    // another.
    const auto end = std::make_shared<std::promise<void>>();
    session->exportAsynchronouslyWithCompletionHandler([end] { end->set_value(); });
    end->get_future().wait();
    return session->status() == TLAssetExportSessionStatus::Completed;
}

/// At most 1.2. The second ratio leaves out the time that the program takes to start.
void passthroughAgainstStreamCopy(benchmark::State& state) {
    // Looping five more times plays the fixture six times in all, which has to cover the range's
    // end at 230.5 seconds.
    const std::string source =
        customFixture("four-minutes.mp4", {"-stream_loop", "5", "-i", fixturePath(Fixture::FullHD), "-c", "copy"});
    const std::string output = makeTemporaryDirectory() + "/out.mov";
    double ours = 0;
    double theirs = 0;
    double starting = 0;
    bool isDone = true;
    for ([[maybe_unused]] auto iteration : state) {
        ours += secondsFor([&] { isDone &= exportUnchanged(source, output); });
        // `ffmpeg` is run without `-y` and would refuse to write over our file. Removing it here
        // keeps the deletion out of both totals.
        std::remove(output.c_str());
        theirs += secondsFor([&] {
            isDone &= runProgramBlocking({"ffmpeg", "-nostdin", "-v", "error", "-ss", "10.5", "-i", source, "-t", "220",
                                          "-c", "copy", output})
                          .status == 0;
        });
        std::remove(output.c_str());
        starting += secondsFor([] { runProgramBlocking({"ffmpeg", "-version"}); });
    }
    if (!isDone)
        return state.SkipWithError("An export failed.");
    state.counters["ratio"] = ours / theirs;
    // If ours takes 1.1 s, theirs 1.2 s and a start 0.2 s, the first ratio is 0.92 and this one
    // 1.1.
    state.counters["ratio_without_start"] = ours / (theirs - starting);
}
BENCHMARK(passthroughAgainstStreamCopy)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
