/*
 * Lays a progress ring and a play button over the same area, both filling the root view. The ring
 * takes its range and value from bindings, so it needs no updating code here.
 */
#include "telbrin/controls/playback/TLMinimalPlaybackControlsViewController.h"

#include "telbrin/controls/playback/TLPlaybackControls.h"
#include "telbrin/controls/widgets/TLCircularProgressIndicator.h"
#include "telbrin/utilities/TLImageAdditions.h"
#include "telbrin/utilities/TLViewAdditions.h"

std::shared_ptr<PNImage> TLMinimalPlaybackControlsViewController::backgroundBackdropViewMaskImage() const {
    return TLImageNamed("MinimalControlsRegularBackdropViewMask");
}

void TLMinimalPlaybackControlsViewController::loadView() {
    const auto ring = PNMake<TLCircularProgressIndicator>();
    // Negated, so the ring is hidden whenever the player is not playing.
    bindObject(ring, PNHiddenBinding, "playerController.playing", PNBindingOptions::negated());
    bindObject(ring, PNMinValueBinding, "playerController.minTime");
    bindObject(ring, PNMaxValueBinding, "playerController.maxTime");
    bindObject(ring, PNValueBinding, "intervalTimeResolver.currentTime");
    setPlayPauseButton(makePlayPauseButton(*this));

    const auto root = TLMakeView();
    // The ring goes in first, so that the button lies above it and receives the clicks.
    TLAddFillingSubview(*root, ring);
    TLAddFillingSubview(*root, playPauseButton());
    setView(root);
}
