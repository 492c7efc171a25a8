#include "platform/media/assets/TLURLAsset.h"
#include "platform/media/assets/TLVideoComposition.h"
#include "platform/runtime/PNUserDefaults.h"
#include "support/media/MediaFixtures.h"
#include "support/media/WatchedPlayer.h"
#include "support/runtime/ProcessStatus.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "telbrin/export/TLExportProgressWindowController.h"
#include "telbrin/previews/TLThumbnailGenerator.h"
#include "telbrin/previews/TLWaveformGenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

namespace {

double threadCount() {
    return statusField("/proc/self/status", "Threads:");
}

/// Everything that one user of the framework has going when it lets go: a player in the middle of a storm of seeks,
/// an export that encodes, a row of thumbnails and a waveform.
class Cycle {
public:
    Cycle(const PNURL& url, const std::string& output, std::mt19937& random)
        : _asset(PNMake<TLURLAsset>(url)), _watched(_asset) {
        std::uniform_real_distribution<double> anywhere(0, 39);
        (void)_watched.waitUntilReady();
        _watched.player->play();
        for (int seek = 0; seek < 20; ++seek)
            _watched.player->seekToTime(KNTime::fromSeconds(anywhere(random)), KNTime::zero(), KNTime::zero(),
                                        [](bool) {});

        // The composition makes the export encode every picture again.
        const auto composition = PNMake<TLVideoComposition>(
            DWSize{1280, 720}, std::vector<TLVideoCompositionInstruction>{
                                   {{KNTime::zero(), KNTime::fromSeconds(40)}, {{1, {2.0 / 3, 0, 0, 2.0 / 3, 0, 0}}}}});
        _export = PNMake<TLExportProgressWindowController>(_asset, composition, nullptr, KNTimeRange::invalid(),
                                                           PNURL::fileURL(output));

        std::vector<double> times(20);
        for (std::size_t i = 0; i < times.size(); ++i)
            times[i] = 2.0 * double(i) + anywhere(random) / 39;
        _thumbnails->generateThumbnailsForAsset(_asset, 0, 40, times, 0.1, {160, 90}, TLThumbnailRequestType::Scrubber,
                                                [](const TLThumbnails&, bool) {});
        _waveform->generateAudioAmplitudeSamplesForAsset(_asset, 0, 40, 400, [](const std::vector<float>&) {});
    }

private:
    std::shared_ptr<TLURLAsset> _asset;
    WatchedPlayer _watched;
    std::shared_ptr<TLExportProgressWindowController> _export;
    std::shared_ptr<TLThumbnailGenerator> _thumbnails = PNMake<TLThumbnailGenerator>();
    std::shared_ptr<TLWaveformGenerator> _waveform = PNMake<TLWaveformGenerator>();
};

/// Memory once the work that was let go has had a moment to stop.
double settledMebibytes() {
    runFor(0.5);
    return residentMebibytes();
}

/// A thousand users come and go, each letting go in the middle of its work. Afterwards the process should take no
/// more than 50 MiB more than it did after the first fifty: `growth` at most 50.
void memoryAfterAThousandAbandonedPlayers(benchmark::State& state) {
    // Else the thumbnails of later rounds come from the disk.
    PNUserDefaults::forDomain("telbrin").registerDefaults({{"TLThumbnailCacheDisabled", true}});
    const std::string directory = makeTemporaryDirectory();
    const PNURL url = PNURL::fileURL(copyOfFixture(Fixture::FullHD));
    std::mt19937 random(15);
    for ([[maybe_unused]] auto iteration : state) {
        const int cycles = static_cast<int>(state.range(0));
        double afterFifty = 0;
        double peak = 0;
        double mostThreads = 0;
        for (int cycle = 1; cycle <= cycles; ++cycle) {
            {
                const Cycle user(url, directory + "/export.mov", random);
                runFor(0.05);
                peak = std::max(peak, residentMebibytes());
                mostThreads = std::max(mostThreads, threadCount());
            }
            runFor(0.01);
            if (cycle == 50)
                afterFifty = settledMebibytes();
            if (cycle % 100 == 0)
                std::fprintf(stderr, "cycle %d: %.0f MiB, %.0f threads\n", cycle, residentMebibytes(), threadCount());
        }
        const double afterLast = settledMebibytes();
        state.counters["after_50_MiB"] = afterFifty;
        state.counters["after_last_MiB"] = afterLast;
        state.counters["growth"] = afterLast - afterFifty;
        state.counters["peak_MiB"] = peak;
        state.counters["most_threads"] = mostThreads;
        state.counters["left_files"] = double(std::distance(std::filesystem::directory_iterator(directory), {}));
    }
}
BENCHMARK(memoryAfterAThousandAbandonedPlayers)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
