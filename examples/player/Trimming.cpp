#include "player/Trimming.h"

#include "platform/media/assets/TLAsset.h"
#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNRunLoop.h"
#include "shared/ExampleWindow.h"
#include "telbrin/controls/trim/TLTrimControlsViewController.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/trim/TLTrackView.h"
#include "telbrin/trim/TLTrackViewController.h"
#include "telbrin/trim/TLTrimView.h"
#include "telbrin/views/shared/TLPlaybackView.h"

#include <cstdio>

bool waitUntilTrimmable(const TLPlaybackView& view, const PNWindow& window) {
    const TLPlayerController& controller = *view.playerController();
    PNRunLoop::main().runUntil([&] {
        // The controller hears that the asset is composable a moment after it is ready to play.
        const bool hasLoaded =
            controller.canPlay() && controller.isComposable() == controller.currentAsset()->isComposable();
        return hasLoaded || controller.error() || !window.isVisible();
    });
    if (!view.canBeginTrimming())
        std::fprintf(stderr, "Trimming needs a complete file, and the inline or the floating controls.\n");
    return view.canBeginTrimming();
}

bool trim(TLPlaybackView& view, PNWindow& window) {
    bool isTrimmed = false;
    view.beginTrimmingWithCompletionHandler([&](TLPlayerViewTrimResult result) {
        isTrimmed = result == TLPlayerViewTrimResult::Trimmed;
        window.close();
    });
    runUntilClosed(window);
    if (view.isTrimming())
        view.trimControlsViewController()->cancel();
    if (isTrimmed)
        std::puts(
            PNFormat("%.3f %.3f", view.playerController()->minTime(), view.playerController()->maxTime()).c_str());
    return isTrimmed;
}

bool hasFilledTrack(const TLPlaybackView& view) {
    if (!view.isTrimming())
        return true;
    const auto& track = view.trimControlsViewController()->trimView()->trackViewControllers().front()->trackView();
    return !track || track->isComplete();
}
