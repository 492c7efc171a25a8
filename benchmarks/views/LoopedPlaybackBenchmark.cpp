#include "support/media/MediaFixtures.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/TestStrip.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/player/TLPlayerView.h"

#include "platform/runtime/PNNotificationCenter.h"
#include "support/runtime/ProcessStatus.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

/// The highest of a minute's readings, since each round of the loop frees its buffers and fills them again.
double peakMebibytesOverOneMinute() {
    double peak = 0;
    for (int second = 0; second < 60; ++second) {
        runFor(1);
        peak = std::max(peak, residentMebibytes());
    }
    return peak;
}

/// A film with sound plays round and round, under its controls and above the control strip. The first minute fills the
/// caches; the tenth takes no more memory than the second.
void memoryOverTenMinutesOfLooping(benchmark::State& state) {
    const PrivateSoundServer soundServer;
    for ([[maybe_unused]] auto iteration : state) {
        const auto view = PNMake<TLPlayerView>();
        view->setControlsStyle(TLPlayerViewControlsStyle::Floating);
        view->setCanHideControls(false);
        view->setPlayer(PNMake<TLPlayer>(fixtureURL(Fixture::Feature)));
        const TestStrip window(view, {640, 360});
        window->makeFirstResponder(view.get());

        int rounds = 0;
        const auto counting = PNNotificationCenter::defaultCenter().observe(TLPlayerItemDidPlayToEndTimeNotification,
                                                                            view->player()->currentItem().get(),
                                                                            [&](const PNNotification&) { ++rounds; });
        view->playerController()->setLooping(true);
        view->playerController()->play();

        std::vector<double> peaks(10);
        std::ranges::generate(peaks, peakMebibytesOverOneMinute);
        state.counters["rounds"] = rounds;
        state.counters["minute2MiB"] = peaks[1];
        state.counters["minute6MiB"] = peaks[5];
        state.counters["minute10MiB"] = peaks[9];
        state.counters["minute10/minute2"] = peaks[9] / peaks[1];
    }
}
BENCHMARK(memoryOverTenMinutesOfLooping)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
