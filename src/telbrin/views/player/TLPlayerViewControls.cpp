/*
 * Decides which set of controls the player view shows and swaps it inside a container view
 * controller. A change of style builds a new playback set, while trimming or an edit set takes
 * precedence for as long as it is present. setControlSet takes the host away from the outgoing set
 * and gives it to the incoming one, and showCurrentControlSet then brings the container into line.
 * setUpControlsContainer must run after the indicators exist, because it reaches into one of them.
 */
#include "platform/runtime/PNException.h"
#include "platform/toolkit/PNAnimationContext.h"
#include "telbrin/controls/container/TLControlsContainerViewController.h"
#include "telbrin/controls/playback/TLFloatingPlaybackControlsViewController.h"
#include "telbrin/controls/playback/TLInlinePlaybackControlsViewController.h"
#include "telbrin/controls/playback/TLMinimalPlaybackControlsViewController.h"
#include "telbrin/controls/trim/TLTrimControlsViewController.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/utilities/TLLogging.h"
#include "telbrin/utilities/TLViewAdditions.h"
#include "telbrin/views/player/TLExternalPlaybackIndicatorView.h"
#include "telbrin/views/player/TLPlayerView.h"

namespace {

// Each call makes a new controller, so nothing held by the former set carries over. None has no
// case of its own and ends in the default, which leaves the view without a playback set.
std::shared_ptr<TLPlayerControlsViewController> makePlaybackSet(TLPlayerViewControlsStyle style) {
    switch (style) {
    case TLPlayerViewControlsStyle::Inline: return PNMake<TLInlinePlaybackControlsViewController>();
    case TLPlayerViewControlsStyle::Floating: return PNMake<TLFloatingPlaybackControlsViewController>();
    case TLPlayerViewControlsStyle::Minimal: return PNMake<TLMinimalPlaybackControlsViewController>();
    default: return nullptr;
    }
}

} // namespace

void TLPlayerView::declareControlsKeys(PNKeys<Self>& keys) {
    keys.add("controlsStyle", &Self::controlsStyle, &Self::setControlsStyle).exposedAsBinding();
    keys.add("showsFrameSteppingButtons", &Self::showsFrameSteppingButtons, &Self::setShowsFrameSteppingButtons)
        .exposedAsBinding();
    keys.add("showsFullScreenToggleButton", &Self::showsFullScreenToggleButton, &Self::setShowsFullScreenToggleButton);
    keys.add("canRequestBecomingFirstResponder", &Self::canRequestBecomingFirstResponder,
             &Self::setCanRequestBecomingFirstResponder);
    keys.add("canZoomHorizontally", &Self::canZoomHorizontally, &Self::setCanZoomHorizontally);
    keys.add("canZoomVertically", &Self::canZoomVertically, &Self::setCanZoomVertically);
    keys.add("zoomed", &Self::isZoomed, &Self::setZoomed);
    keys.add("floatingPlaybackControlsMargin", &Self::floatingPlaybackControlsMargin,
             &Self::setFloatingPlaybackControlsMargin);
    // The three controller keys have no setter here; their changes are announced where the fields
    // are replaced, through assign or setControlSet.
    keys.add("controlsContainerViewController", &Self::controlsContainerViewController);
    keys.add("playbackControlsViewController", &Self::playbackControlsViewController);
    keys.add("editControlsViewController", &Self::editControlsViewController);
    // The path runs through the container to its content, so replacing either one also counts as a
    // change of keyrail.
    keys.extend("keyrail").dependsOn("controlsContainerViewController.controlsContentViewController.keyrail");
    keys.action("toggleZoom:", &Self::toggleZoom);
}

void TLPlayerView::setShowsFrameSteppingButtons(bool shows) {
    if (!PNAssertMainThread())
        return;
    TLAuditedLogProem(TLProem::withoutAddress(this), "showsFrameSteppingButtons: %d", shows);
    assign("showsFrameSteppingButtons", _controls.showsFrameSteppingButtons, shows);
}

void TLPlayerView::setShowsFullScreenToggleButton(bool shows) {
    if (!PNAssertMainThread())
        return;
    assign("showsFullScreenToggleButton", _controls.showsFullScreenToggleButton, shows);
}

void TLPlayerView::setCanRequestBecomingFirstResponder(bool can) {
    if (!PNAssertMainThread())
        return;
    assign("canRequestBecomingFirstResponder", _controls.canRequestFocus, can);
}

void TLPlayerView::setFloatingPlaybackControlsMargin(const TLMargin& margin) {
    if (!PNAssertMainThread())
        return;
    // The checks run in order: a negative margin is neither stored nor announced, and an unchanged
    // one causes no layout. Before setup the margin is only stored, and setUpIndicators applies it
    // later.
    if (TLAssertMarginIsNotNegative(margin) &&
        assignIfChanged("floatingPlaybackControlsMargin", _controls.floatingMargin, margin) && hasBeenSetUp())
        layOutStatusOverlay();
}

void TLPlayerView::toggleZoom(PNObject* sender) {
    if (!PNAssertMainThread())
        return;
    // The search starts past this view, which registers toggleZoom: itself and would otherwise
    // call itself without end. The first responder that accepts the action gets it; if none does,
    // nothing happens.
    for (PNResponder* responder = nextResponder(); responder; responder = responder->nextResponder())
        if (responder->respondsToAction("toggleZoom:"))
            return responder->performAction("toggleZoom:", sender);
}

void TLPlayerView::setUpControlsContainer() {
    const auto container = PNMake<TLControlsContainerViewController>();
    // Starts transparent, so adding the container does not by itself put controls on the screen.
    container->view()->setAlphaValue(0);
    TLAddFillingSubview(*this, container->view());
    assign("controlsContainerViewController", _controls.container, container);
    _indicators.externalPlayback->setPreferredContentAreaLayoutGuide(container->preferredIndicatorAreaLayoutGuide());

    // The container has to be assigned by now, because the Initial call ends in
    // showCurrentControlSet, which returns early without one. That first call carries no old
    // value, and an empty optional differs from every style, so the first set is built. Setting
    // Inline over Inline later is ignored and keeps the existing set.
    _observations +=
        observe("controlsStyle", PNObserve::Initial | PNObserve::Old | PNObserve::New, [this](const PNChange& change) {
            if (change.oldValue != std::optional(change.newValue))
                controlsStyleDidChange();
        });
}

void TLPlayerView::controlsStyleDidChange() {
    TLAuditedLog("Player View controls changed to: %ld", _controls.style);
    setControlSet("playbackControlsViewController", _controls.playbackSet, makePlaybackSet(_controls.style));
    // During trimming or with an edit set the current set stays the same, so this returns early
    // and the new playback set waits in its field.
    showCurrentControlSet();
    _visibility.decision->showControlsTemporarily();
    _visibility.decision->setTracksMouse(_controls.style != TLPlayerViewControlsStyle::None);
}

// The early return keeps a set that is already in place from losing its host and getting it back.
// The change object lives until the end, so the key's change spans both the swap and the handover
// of the host. The field is replaced before the former set is detached, so code run from that
// detachment already finds the new set.
void TLPlayerView::setControlSet(std::string_view key, ControlSet& field, ControlSet controls) {
    if (controls == field)
        return;
    auto change = changing(key);
    if (const auto former = std::exchange(field, controls))
        former->setPlayerView(nullptr);
    if (controls)
        controls->setPlayerView(hostForControlSets());
}

void TLPlayerView::attachControlSets(const std::shared_ptr<TLPlayerControlsHost>& host) {
    // Sets that are not on screen get the host too, so they are ready when they become current.
    // The cast gives the braced list a single element type.
    for (const auto& controls : {_controls.playbackSet, ControlSet(trimControlsViewController()), _controls.editSet})
        if (controls)
            controls->setPlayerView(host);
}

// Trimming wins over an edit set, and an edit set over the playback set. The result is null when
// the style is None and neither of the others applies.
std::shared_ptr<TLControlsViewController> TLPlayerView::currentControlsViewController() const {
    if (isTrimming())
        return trimControlsViewController();
    return _controls.editSet ? _controls.editSet : _controls.playbackSet;
}

void TLPlayerView::showCurrentControlSet() {
    const auto controls = currentControlsViewController();
    if (!_controls.container || controls == _controls.container->controlsContentViewController())
        return;
    TLAuditedLogProem(TLProem::withoutAddress(this), "controlsViewController: %@", TLObjectDesc(controls));
    showCurrentControlsIn(*_controls.container);
}

void TLPlayerView::showEditControlsViewController(ControlSet controls, std::function<void()> completionHandler) {
    if (!PNAssertMainThread())
        return;
    TLAuditedLogProem(TLProem::withoutAddress(this));
    // Playback also stops when the edit set is hidden, since hideEditControlsViewController comes
    // through here with null.
    playerController()->setPlaying(false);
    // The block captures controls by reference, so it has to run before this method returns.
    PNAnimationContext::runAnimationGroup([&](PNAnimationContext&) { replaceEditSet(controls); },
                                          std::move(completionHandler));
}

void TLPlayerView::hideEditControlsViewController(std::function<void()> completionHandler) {
    if (!PNAssertMainThread())
        return;
    showEditControlsViewController(nullptr, std::move(completionHandler));
}

// The controls stay on screen for as long as there is an edit set.
void TLPlayerView::replaceEditSet(const ControlSet& controls) {
    // Read before setControlSet overwrites the field. Replacing one edit set with another matches
    // neither branch below, so the visibility of the controls is left alone.
    const bool hadEditSet = _controls.editSet != nullptr;
    setControlSet("editControlsViewController", _controls.editSet, controls);
    showCurrentControlSet();
    if (controls && !hadEditSet)
        _visibility.decision->showControlsIfNeeded();
    else if (!controls && hadEditSet)
        _visibility.decision->hideControlsIfPossibleAfterDelay();
}
