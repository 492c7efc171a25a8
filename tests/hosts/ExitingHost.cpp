// A host that asks for thumbnails, a waveform and an export of a film, and returns from main while they run.
//
// usage: telbrin-exiting-host FILM OUTPUT SECONDS

#include "platform/media/assets/TLURLAsset.h"
#include "platform/media/export/TLAssetExportSession.h"
#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNRunLoop.h"
#include "platform/toolkit/PNScreen.h"
#include "telbrin/previews/TLThumbnailGenerator.h"
#include "telbrin/previews/TLWaveformGenerator.h"

#include <cstdio>
#include <cstdlib>

int main(int argumentCount, char** arguments) {
    if (argumentCount != 4) {
        std::fprintf(stderr, "usage: %s FILM OUTPUT SECONDS\n", arguments[0]);
        return 2;
    }
    // As a host with windows would.
    PNScreen::screens();
    const auto asset = PNMake<TLURLAsset>(PNURL::fileURL(arguments[1]));
    const double lifetime = std::strtod(arguments[3], nullptr);

    std::vector<double> times;
    for (double time = 0; time < 4; time += 0.05)
        times.push_back(time);
    static const auto thumbnails = PNMake<TLThumbnailGenerator>();
    thumbnails->generateThumbnailsForAsset(asset, 0, 4, times, 0.01, {640, 360}, TLThumbnailRequestType::Scrubber,
                                           nullptr);

    static const auto waveform = PNMake<TLWaveformGenerator>();
    waveform->generateAudioAmplitudeSamplesForAsset(asset, 0, 4, 200, nullptr);

    const auto exporting = PNMake<TLAssetExportSession>(asset, TLAssetExportPreset1280x720,
                                                        TLAssetExportSession::Settings{PNURL::fileURL(arguments[2])});
    exporting->exportAsynchronouslyWithCompletionHandler([] {});

    const double end = PNClock::now() + lifetime;
    PNRunLoop::main().runUntil([] { return false; }, PNRunLoopMode::Default, end);
    return 0;
}
