/*
 * Connects a control set to its host and keeps the controls in step with the player. declareKeys
 * publishes the host, its controller and the time resolvers under the names that the controls bind
 * to, so a change of host in setPlayerView reaches them all through one key. viewDidLoad adds
 * observers for what bindings do not cover, and expects the buttons to have been registered by
 * then. The actions look up the host each time and do nothing while the set is detached.
 */
#include "telbrin/controls/playback/TLPlayerControlsViewController.h"

#include "platform/toolkit/PNWindow.h"
#include "platform/toolkit/controls/PNButton.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/playback/TLPlayerControllerTimeResolver.h"
#include "telbrin/strip/keyrail/TLKeyrailPlaybackControlsProvider.h"

void TLPlayerControlsViewController::declareKeys(PNKeys<Self>& keys) {
    keys.add("playerView", &Self::playerView, &Self::setPlayerView);
    // The dependency announces a new controller both when the host changes and when the same host
    // gets another controller.
    keys.add("playerController", &Self::playerController).dependsOn("playerView.playerController");
    keys.add("intervalTimeResolver", &Self::intervalTimeResolver);
    keys.add("resolutionTimeResolver", &Self::resolutionTimeResolver);
    keys.add("slowMotionSlider", &Self::slowMotionSlider);
    keys.action("playPauseButtonPressed:", &Self::playPauseButtonPressed);
    keys.action("scanBackward:", &Self::scanBackward);
    keys.action("scanForward:", &Self::scanForward);
    declareMenuActions(keys);
    declareOutputDeviceKeys(keys);
}

void TLPlayerControlsViewController::viewDidLoad() {
    Base::viewDidLoad();
    _observations += observe("view.frame", PNObserve::Initial, [this] {
        // The observer runs at once, possibly before layout. A width of 0 would give no usable
        // step, so it is skipped until the view has a size; a view 480 points wide sets a
        // resolution of 480.
        if (view()->frame().width() > 0)
            resolutionTimeResolver()->setResolution(view()->frame().width());
    });
    _observations += observe("playerController.playing", PNObserve::Initial | PNObserve::New,
                             [this](const PNChange& change) { setPlayingState(change.newValue.as<bool>()); });
    _observations += observe("playerController.outputContext", PNObserve::Initial, [this] { followOutputContext(); });
    // Tests the field, because slowMotionSlider() would create the slider in sets that do not have
    // one.
    if (_slowMotionSlider)
        observeSlowMotionRange();
    if (_scanButtons.backward || _scanButtons.forward) {
        _observations +=
            observe("playerController.rate", PNObserve::Initial | PNObserve::New,
                    [this](const PNChange& change) { _scanButtons.showRate(change.newValue.as<double>()); });
        // Reaching or leaving either end changes how far the buttons may be pressed, so both keys
        // lead to the same update. The raw pointer is valid only during the call, and null while
        // detached.
        for (const char* keyPath : {"playerController.atMinTime", "playerController.atMaxTime"})
            _observations +=
                observe(keyPath, PNObserve::Initial, [this] { _scanButtons.limitDepth(playerController().get()); });
    }
}

void TLPlayerControlsViewController::setPlayerView(const std::shared_ptr<TLPlayerControlsHost>& view) {
    // Attaching the same host again must neither close an open menu nor announce a change.
    if (view == playerView())
        return;
    // Has to come before the assignment: afterwards playerView() is the new host or null, and the
    // menu of the old host could no longer be reached.
    closeMenusAndPopUps();
    // Goes through the key, so that observers and the dependent "playerController" hear of it.
    // Setting the field alone would leave the bindings on the old controller.
    assign("playerView", _playerView, view);
}

std::shared_ptr<TLPlayerController> TLPlayerControlsViewController::playerController() const {
    const auto host = playerView();
    return host ? host->playerController() : nullptr;
}

const std::shared_ptr<TLPlayerControllerTimeResolver>& TLPlayerControlsViewController::intervalTimeResolver() {
    if (!_intervalTimeResolver)
        _intervalTimeResolver = makeTimeResolver();
    return _intervalTimeResolver;
}

const std::shared_ptr<TLPlayerControllerTimeResolver>& TLPlayerControlsViewController::resolutionTimeResolver() {
    if (!_resolutionTimeResolver)
        _resolutionTimeResolver = makeTimeResolver();
    return _resolutionTimeResolver;
}

// Both resolvers start with an interval of one second; only the one for the scrubber is later
// given a resolution. Each is bound to the key of the set rather than to a controller, so it is
// made once and survives a change of host.
std::shared_ptr<TLPlayerControllerTimeResolver> TLPlayerControlsViewController::makeTimeResolver() {
    auto resolver = PNMake<TLPlayerControllerTimeResolver>();
    resolver->setInterval(1);
    resolver->bind("playerController", *this, "playerController");
    return resolver;
}

std::shared_ptr<PNKeyrail> TLPlayerControlsViewController::makeKeyrail() {
    // Made once and bound to the keys of the set, so the same bar goes on working after a change
    // of host.
    if (!_keyrailProvider) {
        _keyrailProvider = PNMake<TLKeyrailPlaybackControlsProvider>();
        _keyrailProvider->bind("playerView", *this, "playerView");
        _keyrailProvider->bind("playbackControlsController", *this, "playerController");
    }
    return _keyrailProvider->keyrail();
}

void TLPlayerControlsViewController::setPlayPauseButton(std::shared_ptr<PNButton> button) {
    // Before the move, which leaves the parameter empty.
    setInitialFirstResponder(button);
    _playPauseButton = std::move(button);
}

void TLPlayerControlsViewController::setPlayingState(bool isPlaying) {
    // Null in a set that has registered no such button.
    if (_playPauseButton)
        _playPauseButton->setState(PNControlStateFromBool(isPlaying));
}

void TLPlayerControlsViewController::showControlsForAuxiliaryControl() {
    if (const auto host = playerView())
        host->showControlsForAuxiliaryControl();
}

void TLPlayerControlsViewController::hideControlsForAuxiliaryControl() {
    if (const auto host = playerView())
        host->hideControlsForAuxiliaryControl();
}

void TLPlayerControlsViewController::playPauseButtonPressed() {
    const auto host = playerView();
    if (!host)
        return;
    const auto controller = host->playerController();

    // Whoever starts playback with the mouse can pause it with the space bar.
    PNWindow* window = view()->window();
    // Asks isPlaying() before the toggle below changes the answer. Focus that is already inside
    // this view stays where it is, and a host can refuse the move altogether.
    if (window && !controller->isPlaying() && host->canRequestBecomingFirstResponder() &&
        !view()->isInResponderChainOf(window->firstResponder()))
        window->makeFirstResponder(_playPauseButton.get());
    controller->togglePlayback();
}

void TLPlayerControlsViewController::scan(PNObject* sender, TLScanButtons::Direction direction) {
    const auto* button = dynamic_cast<PNButton*>(sender);
    // A sender that is null or not a button counts as level 0, which is passed on like any other
    // level.
    if (const auto controller = playerController())
        _scanButtons.updateRateForIntegerValue(*controller, button ? button->integerValue() : 0, direction);
}
