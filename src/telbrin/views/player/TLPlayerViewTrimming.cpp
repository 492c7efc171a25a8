/*
 * Holds the part of the player view that ties trimming to the style of its controls. The style
 * decides both whether trimming is allowed and which trim controls are built, and a change in
 * trimming swaps the control set and then updates its visibility.
 */
#include "platform/runtime/PNException.h"
#include "telbrin/controls/trim/TLFloatingTrimControlsViewController.h"
#include "telbrin/controls/trim/TLInlineTrimControlsViewController.h"
#include "telbrin/views/player/TLPlayerView.h"

void TLPlayerView::declareTrimmingKeys(PNKeys<Self>& keys) {
    // Whoever observes this key is also told when the style changes.
    keys.extend("canBeginTrimming").dependsOn("controlsStyle");
    keys.add("showsAlternateMediaTrackPreview", &Self::showsAlternateMediaTrackPreview,
             &Self::setShowsAlternateMediaTrackPreview);
}

void TLPlayerView::setShowsAlternateMediaTrackPreview(bool shows) {
    if (!PNAssertMainThread())
        return;
    assign("showsAlternateMediaTrackPreview", _showsAlternateMediaTrackPreview, shows);
}

bool TLPlayerView::controlsAllowTrimming() const {
    return _controls.style != TLPlayerViewControlsStyle::None && _controls.style != TLPlayerViewControlsStyle::Minimal;
}

// Null for None and Minimal, which controlsAllowTrimming also turns down, and for any style
// without a case here.
std::shared_ptr<TLTrimControlsViewController> TLPlayerView::makeTrimControlsViewController() const {
    switch (_controls.style) {
    case TLPlayerViewControlsStyle::Inline: return PNMake<TLInlineTrimControlsViewController>();
    case TLPlayerViewControlsStyle::Floating: return PNMake<TLFloatingTrimControlsViewController>();
    default: return nullptr;
    }
}

// The controls stay on screen for as long as the trim lasts.
void TLPlayerView::trimmingDidChange() {
    // The set that belongs to the new state goes in first, so that the decision below acts on it.
    // isTrimming must already give the new state when this is called.
    showCurrentControlSet();
    if (isTrimming())
        _visibility.decision->showControlsIfNeeded();
    else
        _visibility.decision->hideControlsIfPossibleAfterDelay();
}
