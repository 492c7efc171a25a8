// A host that plays a film and asks for thumbnails, a waveform and an export of it, and returns from main while they
// run. It keeps the player and the generators for as long as it runs, as a host with a window would.
//
// usage: telbrin-exiting-host FILM OUTPUT SECONDS [--qt-application]
//
// With --qt-application it makes a Qt application of its own, which goes as main returns; otherwise the library
// makes one, which stays.

#include "platform/media/assets/TLURLAsset.h"
#include "platform/media/export/TLAssetExportSession.h"
#include "platform/media/playback/TLPlayer.h"
#include "platform/media/playback/TLPlayerItem.h"
#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNRunLoop.h"
#include "platform/toolkit/PNScreen.h"
#include "telbrin/previews/TLThumbnailGenerator.h"
#include "telbrin/previews/TLWaveformGenerator.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

int main(int argumentCount, char** arguments) {
    const bool hasOwnApplication = argumentCount == 5 && std::strcmp(arguments[4], "--qt-application") == 0;
    if (argumentCount != 4 && !hasOwnApplication) {
        std::fprintf(stderr, "usage: %s FILM OUTPUT SECONDS [--qt-application]\n", arguments[0]);
        return 2;
    }
    std::optional<QGuiApplication> application;
    if (hasOwnApplication)
        application.emplace(argumentCount, arguments);
    PNScreen::screens();

    const auto asset = PNMake<TLURLAsset>(PNURL::fileURL(arguments[1]));
    static const auto player = PNMake<TLPlayer>(PNMake<TLPlayerItem>(asset));
    player->play();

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

    const double end = PNClock::now() + std::strtod(arguments[3], nullptr);
    PNRunLoop::main().runUntil([] { return false; }, PNRunLoopMode::Default, end);
    return 0;
}
