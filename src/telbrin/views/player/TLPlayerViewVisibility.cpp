/*
 * Feeds the object that decides when the playback controls show, and carries out what follows for
 * the view and the keyrail. Playback changes, handled events and property changes go in through
 * _visibility.decision, while requiredControlsVisibility and viewsThatKeepControlsShown describe
 * the limits it has to work within. Once the controls are gone from a picture that fills the only
 * screen, the keyrail is dimmed too.
 */
#include "platform/runtime/PNException.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "telbrin/controls/container/TLControlsContainerViewController.h"
#include "telbrin/controls/playback/TLPlayerControlsViewController.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/playback/TLPlayerControllerNotifications.h"
#include "telbrin/utilities/TLLogging.h"
#include "telbrin/views/player/TLPlayerView.h"
#include "telbrin/views/player/TLStatusOverlayView.h"

namespace {

// Both are in seconds.
constexpr double keyrailDimmingDelay = 3;
constexpr double keyrailDimmingDuration = 0.25;

} // namespace

void TLPlayerView::declareVisibilityKeys(PNKeys<Self>& keys) {
    keys.add("controlsVisibility", [](const Self& view) { return view._visibility.decision; });
    keys.add("showsControlsPane", &Self::showsControlsPane).dependsOn("controlsVisibility.showsControlsPane");
    keys.add("canHideControls", &Self::canHideControls, &Self::setCanHideControls);
    keys.add("noHideAreaViews", &Self::noHideAreaViews, &Self::setNoHideAreaViews);
    keys.add("prefersReducedUserInterface", &Self::prefersReducedUserInterface, &Self::setPrefersReducedUserInterface);
    // The dependencies chain: a change in the decision object reaches showsControlsPane, and
    // through it this key.
    keys.add("prefersUnobscuredContent", &Self::prefersUnobscuredContent)
        .dependsOn("showsControlsPane", "prefersReducedUserInterface");
}

void TLPlayerView::setCanHideControls(bool can) {
    if (!PNAssertMainThread())
        return;
    TLAuditedLogProem(TLProem::withoutAddress(this), "canHideControls: %d", can);
    // The new value is stored before the decision runs, since requiredControlsVisibility reads it.
    // Setting the same value again does not disturb the controls.
    if (assignIfChanged("canHideControls", _visibility.canHideControls, can))
        _visibility.decision->showOrHideControls();
}

void TLPlayerView::setPrefersReducedUserInterface(bool prefers) {
    if (!PNAssertMainThread())
        return;
    assign("prefersReducedUserInterface", _visibility.prefersReducedUserInterface, prefers);
}

void TLPlayerView::setUpVisibility() {
    _observations += observe("playerController.playing", [this] { _visibility.decision->showOrHideControls(); });
    observeControllerNotification(TLPlayerControllerDidChangePlaybackStateByHandlingEventNotification,
                                  [this](const PNDictionary& userInfo) { controllerDidHandleEvent(userInfo); });
    _visibility.decision->start();
}

// Scrolling through time brings the controls up. Keys only keep them up, and the volume does neither.
void TLPlayerView::controllerDidHandleEvent(const PNDictionary& userInfo) {
    const auto change = PNValueForKey(userInfo, TLPlayerControllerDidChangePlaybackStateByHandlingEventChangeKey)
                            .as<TLPlaybackStateChange>();
    const auto type = PNValueForKey(userInfo, TLPlayerControllerDidChangePlaybackStateByHandlingEventTypeKey)
                          .as<TLPlaybackEventType>();
    // A volume change ends here, even while the controls are up.
    if (change != TLPlaybackStateChange::Time && change != TLPlaybackStateChange::Rate)
        return;
    // With the controls hidden, scrolling through time shows them, but a key that changes time or
    // rate does not. With the controls up, any of these calls for them again.
    if (showsControlsPane() || (change == TLPlaybackStateChange::Time && type == TLPlaybackEventType::ScrollWheel))
        _visibility.decision->showControlsTemporarily();
}

void TLPlayerView::handleEvent(EventMethod method, const PNEvent& event) {
    // Escape in full screen is used up here: neither the decision nor the base class sees it.
    if (method == &PNResponder::keyDown && event.keyCharacter() == PNEscapeCharacter && isFullScreen())
        return exitFullScreen();
    // Handling an event may run code that lets go of the view, and the lines after it still use
    // members.
    const auto keepAlive = PNRetain(this);
    // The base handling is passed as a closure, so that the decision can act around it.
    _visibility.decision->handleEvent(method, event, [&] { Base::handleEvent(method, event); });
    if (method == &PNResponder::keyDown || method == &PNResponder::mouseDown || method == &PNResponder::mouseUp)
        dimKeyrailIfNeededAfterDelay();
}

// The first condition that applies wins. A view that may not hide its controls answers true even
// with style None, and style None answers false even for audio alone. No value leaves the choice
// to the decision.
std::optional<bool> TLPlayerView::requiredControlsVisibility() const {
    if (!_visibility.canHideControls)
        return true;
    if (_controls.style == TLPlayerViewControlsStyle::None)
        return false;
    if (isUnsupportedContent() || isAudioOnlyContent() || playerController()->isPlayingOnExternalScreen())
        return true;
    return std::nullopt;
}

PNView::Views TLPlayerView::viewsThatKeepControlsShown() {
    // This is a copy, so adding the playback controls does not alter the host's own list.
    Views views = _visibility.noHideAreaViews;
    if (_controls.playbackSet)
        views.push_back(_controls.playbackSet->view());
    return views;
}

void TLPlayerView::animateControlsVisibility(bool isShown) {
    _indicators.statusOverlay->animator().setHidden(!isShown);
    _controls.container->view()->animator().setAlphaValue(isShown ? 1 : 0);
    // This test reads showsControlsPane and not isShown, so the pane's state has to be up to date
    // before this method is called.
    dimKeyrailIfNeeded();
}

// The control strip would be the only light beside a bare picture that fills the only screen.
bool TLPlayerView::shouldDimKeyrail() const {
    // The window is tested before its screen is used. The frames must match exactly: on a screen
    // of 1440 by 900, a view of 1440 by 875 does not count as filling it.
    return !showsControlsPane() && window() && PNScreen::screens().size() == 1 &&
           convertRectToScreen(bounds()) == window()->screen()->frame();
}

void TLPlayerView::dimKeyrailIfNeeded() {
    if (shouldDimKeyrail())
        PNKeyrailWindow::dimAll(keyrailDimmingDuration);
}

void TLPlayerView::dimKeyrailIfNeededAfterDelay() {
    // The condition is tested now and again when the timer fires, because the controls may come up
    // or the view may leave its window within those three seconds.
    if (shouldDimKeyrail())
        _visibility.dimKeyrailTimer = PNTimer::after(keyrailDimmingDelay, ifAlive([this] { dimKeyrailIfNeeded(); }));
}
