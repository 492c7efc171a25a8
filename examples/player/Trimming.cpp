#include "player/Trimming.h"

#include "platform/media/assets/TLAsset.h"
#include "platform/media/playback/TLPlayer.h"
#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNProcessInfo.h"
#include "platform/runtime/PNRunLoop.h"
#include "shared/ExampleWindow.h"
#include "shared/Files.h"
#include "telbrin/controls/trim/TLTrimControlsViewController.h"
#include "telbrin/export/TLExportProgressWindowController.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/trim/TLTrackView.h"
#include "telbrin/trim/TLTrackViewController.h"
#include "telbrin/trim/TLTrimView.h"
#include "telbrin/views/shared/TLPlaybackView.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

/// Puts the trim at `from` in the place of `to`, unless something has come to be there. Says why when it cannot, and
/// where the trim is kept when it is.
bool moveIntoPlace(const std::string& from, const std::string& to) {
    if (moveIntoPlaceOfNothing(from, to))
        return true;
    if (errno == EEXIST) {
        CommandLine::complain(to + " came to exist while trimming; it is left as it was");
        std::remove(from.c_str());
    } else {
        CommandLine::complain(PNFormat("cannot write %@: %@; the trim is kept in %@", to, std::strerror(errno), from));
    }
    return false;
}

bool exportSelection(const TLPlayerController& controller, PNWindow& window, const PNURL& output) {
    const auto item = controller.player()->currentItem();
    // An export takes an empty range for the whole film.
    if (!(item->playbackTimeRange().duration > KNTime::zero())) {
        CommandLine::complain(
            PNFormat("nothing is selected: the selection starts and ends at %.3f s", controller.minTime()));
        return false;
    }
    std::puts(PNFormat("%.3f %.3f", controller.minTime(), controller.maxTime()).c_str());
    // An export replaces what is at its output, and a file may have come to be there since the start, so it goes
    // beside the output first.
    const PNURL beside = PNURL::fileURL(std::filesystem::path(output.path())
                                            .replace_filename(".trim-" + PNProcessInfo::globallyUniqueString())
                                            .string());
    const auto exporting =
        PNMake<TLExportProgressWindowController>(item->asset(), nullptr, nullptr, item->playbackTimeRange(), beside);

    // The window belongs to no document, so this is modal, and returns when the export has ended.
    bool hasSucceeded = false;
    exporting->runForWindow(&window, [&](PNModalResponse response) { hasSucceeded = response == PNModalResponse::OK; });
    if (exporting->error())
        std::fprintf(stderr, "%s: %s\n", output.lastPathComponent().c_str(), exporting->statusString().c_str());
    if (!hasSucceeded)
        std::remove(beside.path().c_str());
    return hasSucceeded && moveIntoPlace(beside.path(), output.path());
}

} // namespace

bool waitUntilTrimmable(const TLPlaybackView& view, const PNWindow& window) {
    const TLPlayerController& controller = *view.playerController();
    PNRunLoop::main().runUntil([&] {
        // The controller hears that the asset is composable a moment after it is ready to play.
        const bool hasLoaded =
            controller.canPlay() && controller.isComposable() == controller.currentAsset()->isComposable();
        return hasLoaded || controller.error() || !window.isVisible();
    });
    if (!view.canBeginTrimming() && !controller.error())
        CommandLine::complain("trimming needs a complete file, and the inline or the floating controls");
    return view.canBeginTrimming();
}

bool trim(TLPlaybackView& view, PNWindow& window, const PNURL& output) {
    bool isExported = false;
    view.beginTrimmingWithCompletionHandler([&](TLPlayerViewTrimResult result) {
        isExported =
            result == TLPlayerViewTrimResult::Trimmed && exportSelection(*view.playerController(), window, output);
        window.close();
    });
    runUntilClosed(window);
    if (view.isTrimming())
        view.trimControlsViewController()->cancel();
    return isExported;
}

bool hasFilledTrack(const TLPlaybackView& view) {
    if (!view.isTrimming())
        return true;
    const auto& track = view.trimControlsViewController()->trimView()->trackViewControllers().front()->trackView();
    return !track || track->isComplete();
}
