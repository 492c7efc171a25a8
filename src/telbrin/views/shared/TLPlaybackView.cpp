/*
 * Keeps the playback state that a view shares with its control sets, and publishes changes to it
 * under the declared keys. The player controller is also the target of the events that the base
 * class hands on, and the now-playing controller follows it through each replacement. Window moves
 * decide when the subclass builds its subviews and when control sets are attached or detached.
 * Setters do nothing when the main thread assertion fails.
 */
#include "telbrin/views/shared/TLPlaybackView.h"

#include "platform/media/playback/TLPlayerLayer.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNUserDefaults.h"
#include "platform/toolkit/controls/PNMenu.h"
#include "telbrin/now_playing/TLNowPlayingInfoController.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/utilities/TLLogging.h"

void TLPlaybackView::declareKeys(PNKeys<Self>& keys) {
    keys.add("playerController", &Self::playerController, &Self::setPlayerController);
    keys.add("showsSharingServiceButton", &Self::showsSharingServiceButton, &Self::setShowsSharingServiceButton)
        .exposedAsBinding();
    keys.add("actionPopUpButtonMenu", &Self::actionPopUpButtonMenu, &Self::setActionPopUpButtonMenu).exposedAsBinding();
    keys.add("showsDurationInsteadOfRemainingTime", &Self::showsDurationInsteadOfRemainingTime,
             &Self::setShowsDurationInsteadOfRemainingTime);
    keys.add("updatesNowPlayingInfoCenter", &Self::updatesNowPlayingInfoCenter, &Self::setUpdatesNowPlayingInfoCenter);
    keys.add("showsFrameSteppingButtons", &Self::showsFrameSteppingButtons);
    keys.add("keyrailThumbnailPlayerLayer", &Self::keyrailThumbnailPlayerLayer);
    keys.add("slowMotionTimeRange", &Self::slowMotionTimeRange, &Self::setSlowMotionTimeRange);
    declareTrimmingKeys(keys);
}

TLPlaybackView::TLPlaybackView(const DWRect& frame)
    : TLControlsHostView(frame), _playerController(PNMake<TLPlayerController>()),
      _nowPlayingInfoController(PNMake<TLNowPlayingInfoController>()) {
    _nowPlayingInfoController->setPlayerController(_playerController);
    auto& defaults = PNUserDefaults::standardUserDefaults();
    // Registering supplies only a fallback, so a choice stored earlier wins over this false. It
    // has to precede the read below.
    defaults.registerDefaults({{std::string(TLPlayerViewShowsDurationInsteadOfTimeRemainingDefaultsKey), false}});
    _showsDurationInsteadOfRemainingTime =
        defaults.boolForKey(TLPlayerViewShowsDurationInsteadOfTimeRemainingDefaultsKey);
}

TLPlaybackView::~TLPlaybackView() = default;

void TLPlaybackView::setPlayerController(std::shared_ptr<TLPlayerController> controller) {
    if (!PNAssertMainThread())
        return;
    TLAuditedLogProem(TLProem::withoutAddress(this), "playerController: %@", TLObjectDesc(controller));
    if (controller == _playerController)
        return;
    // Observers of the key may remove or disable the control that has the focus, so the view holds
    // the focus during the swap. It goes back before the subclass hears of the change.
    const auto focused = takeFocusFromSubviews();
    // The former controller outlives the notification, so that its observers can still take their leave.
    const auto former = _playerController;
    // Null is replaced by a fresh controller, which keeps the member safe to dereference elsewhere
    // in the class. As the member is never null, passing null twice makes two controllers.
    assign("playerController", _playerController, controller ? std::move(controller) : PNMake<TLPlayerController>());
    giveFocusBack(focused.get());
    playerControllerDidChange();
    _nowPlayingInfoController->setPlayerController(_playerController);
}

bool TLPlaybackView::updatesNowPlayingInfoCenter() const {
    return _nowPlayingInfoController->isEnabled();
}

void TLPlaybackView::setUpdatesNowPlayingInfoCenter(bool updates) {
    if (!PNAssertMainThread())
        return;
    // The value lives in the now-playing controller, so there is no member to assign. This object
    // brackets the change instead, and must stay in scope until setEnabled has returned.
    const auto change = changing("updatesNowPlayingInfoCenter");
    _nowPlayingInfoController->setEnabled(updates);
}

void TLPlaybackView::setShowsSharingServiceButton(bool shows) {
    if (!PNAssertMainThread())
        return;
    TLAuditedLogProem(TLProem::withoutAddress(this), "showsSharingServiceButton: %d", shows);
    assign("showsSharingServiceButton", _showsSharingServiceButton, shows);
}

void TLPlaybackView::setActionPopUpButtonMenu(std::shared_ptr<PNMenu> menu) {
    if (!PNAssertMainThread())
        return;
    TLAuditedLogProem(TLProem::withoutAddress(this), "actionPopUpButtonMenu: %@", TLObjectDesc(menu));
    assign("actionPopUpButtonMenu", _actionPopUpButtonMenu, std::move(menu));
}

void TLPlaybackView::setShowsDurationInsteadOfRemainingTime(bool shows) {
    if (!PNAssertMainThread())
        return;
    // Only a real change is written to the defaults. Other views that exist already keep their own
    // value, since the defaults are read just once, in the constructor.
    if (assignIfChanged("showsDurationInsteadOfRemainingTime", _showsDurationInsteadOfRemainingTime, shows))
        PNUserDefaults::standardUserDefaults().setValueForKey(
            shows, TLPlayerViewShowsDurationInsteadOfTimeRemainingDefaultsKey);
}

void TLPlaybackView::keyrailControlsViewWillAppear() {
    // A view without a player would only blank what another one has published.
    if (_keyrailViewAppearCount++ == 0 && _playerController->player())
        _nowPlayingInfoController->becomeNowPlayingApp();
}

void TLPlaybackView::keyrailControlsViewDidDisappear() {
    // A disappearance without a matching appearance leaves the count at 0. A negative count would
    // make the next appearance miss the test for zero.
    if (_keyrailViewAppearCount > 0)
        --_keyrailViewAppearCount;
}

void TLPlaybackView::encodeWithCoder(PNCoder& coder) {
    Base::encodeWithCoder(coder);
    coder.encode(TLShowsSharingServiceButtonCoderKey, _showsSharingServiceButton);
}

void TLPlaybackView::decodeWithCoder(PNCoder& coder) {
    TLAuditedLogProem(this);
    Base::decodeWithCoder(coder);
    // An archive without the key gives false. Going through the setter also notifies observers.
    setShowsSharingServiceButton(coder.decode(TLShowsSharingServiceButtonCoderKey, false));
}

std::shared_ptr<PNResponder> TLPlaybackView::eventController() const {
    return _playerController;
}

bool TLPlaybackView::controllerCanHandle(EventMethod method, const PNEvent& event, bool shouldIgnoreSpaceKey) const {
    return _playerController->canHandleSelector(method, event, shouldIgnoreSpaceKey);
}

std::shared_ptr<TLPlayerControlsHost> TLPlaybackView::hostForControlSets() {
    // The flag is used rather than window(), which still answers the old window while the view is
    // about to leave it.
    return _hasWindow ? PNRetain(this) : nullptr;
}

void TLPlaybackView::viewWillMoveToWindow(PNWindow* window) {
    // The flag is set before setUp runs, so a window move caused by setUp itself cannot build the
    // subviews twice.
    if (!std::exchange(_hasBeenSetUp, true))
        setUp();
    // The base class first takes the focus away from any control inside the view, while the window
    // is still there. Only then are the control sets detached.
    Base::viewWillMoveToWindow(window);
    if (!window) {
        // Cleared before detaching, so that hostForControlSets already answers null to a subclass
        // that asks meanwhile. A move straight from one window to another skips this branch, and
        // the sets are simply attached again afterwards.
        _hasWindow = false;
        attachControlSets(nullptr);
    }
}

void TLPlaybackView::viewDidMoveToWindow() {
    Base::viewDidMoveToWindow();
    if (window()) {
        _hasWindow = true;
        attachControlSets(hostForControlSets());
    }
}
