/*
 * Sets up the shared host scrubber for the Keyrail and carries requests between the model, the
 * buttons and the delegate. Setting the controls controller derives a player controller from it,
 * and the actions look up their model there at the time of the tap. Expanding and showing or
 * closing the popover are left to the delegate, which is held weakly, so without one those
 * requests have no effect. A choice from the list closes the popover first and then goes to the
 * model.
 */
#include "telbrin/strip/keyrail/TLKeyrailScrubber.h"

#include "platform/toolkit/controls/PNControl.h"
#include "telbrin/strip/keyrail/TLKeyrailPlaybackControlsController.h"
#include "telbrin/strip/keyrail/TLKeyrailScrubberController.h"
#include "telbrin/utilities/TLLogging.h"

// Built on first use, so the separator's colour is not computed during static initialisation, and
// shared by the scrubbers from then on. The constructor and declareKeys read the same object,
// which keeps the action's name in step with the handler registered for it.
const TLKeyrailScrubber::Traits& TLKeyrailScrubber::traits() {
    static const Traits traits{
        .cornerRadius = 6,
        .separatorColor = PNKeyrailControlColor.blendedColor(0.2, PNColor::blackColor()),
        .expandAction = "actionExpandButtonTapped:",
        .animationIdentifierKey = "TLKeyrailScrubberAnimationIdentifierKey",
        .expandCollapseAnimation = "TLKeyrailScrubberExpandCollapseAnimationIdentifier",
        .appearAnimation = "TLKeyrailScrubberAppearAnimationIdentifier",
        .disappearAnimation = "TLKeyrailScrubberDisappearAnimationIdentifier",
        .unbinding = TLStripUnbinding::Reversed,
    };
    return traits;
}

TLKeyrailScrubber::MiniScrubberSettings TLKeyrailScrubber::miniScrubberSettings() {
    static const MiniScrubberSettings settings("TLKeyrailScrubberMiniScrubberDisabled",
                                               "TLKeyrailScrubberMiniScrubberUpdateDivider");
    return settings;
}

// Both settings come from static methods, which can be called before the base class is
// constructed.
TLKeyrailScrubber::TLKeyrailScrubber(const DWRect& frame)
    : Base(frame, traits(), miniScrubberSettings(), PNMake<TLKeyrailScrubberController>()) {
    TLAuditedLogProem(this);
}

TLKeyrailScrubber::~TLKeyrailScrubber() {
    TLAuditedLogProem(this);
}

void TLKeyrailScrubber::declareKeys(PNKeys<Self>& keys) {
    // These names must match the strings that the setters pass on and, for the second one, the key
    // path that appendOptionalButtons binds to.
    keys.add("playbackControlsController", &Self::playbackControlsController, &Self::setPlaybackControlsController);
    keys.add("canShowMediaSelectionButton", &Self::canShowMediaSelectionButton, &Self::setCanShowMediaSelectionButton);
    keys.action(traits().expandAction, &Self::actionExpandButtonTapped);
    keys.action("actionPictureInPictureButtonTapped:", &Self::actionPictureInPictureButtonTapped);
}

// The rows pass out weak references to this object, which presuppose that a shared pointer already
// owns it. That is not yet so in the constructor, hence this later step. The base goes first, so
// its own setup is done before rows are added.
void TLKeyrailScrubber::didConstruct() {
    Base::didConstruct();
    addControlsRow();
    addLiveRow();
}

void TLKeyrailScrubber::setPlaybackControlsController(std::shared_ptr<Host> host) {
    // The former one lives until the controls have let go of it.
    const auto former = _playbackControlsController;
    // The player controller is replaced on a real change alone, so setting the same host again
    // leaves it as it is.
    if (assignIfChanged("playbackControlsController", _playbackControlsController, std::move(host)))
        setPlayerController(TLKeyrailPlaybackControlsController::modelFor(_playbackControlsController));
}

void TLKeyrailScrubber::setCanShowMediaSelectionButton(bool canShow) {
    assign("canShowMediaSelectionButton", _canShowMediaSelectionButton, canShow);
}

// Null when there is no player controller and also when it is not a Keyrail model, so callers need
// one check for both.
std::shared_ptr<TLKeyrailModel> TLKeyrailScrubber::model() const {
    return std::dynamic_pointer_cast<TLKeyrailModel>(playerController());
}

// Actions

void TLKeyrailScrubber::actionExpandButtonTapped() {
    if (const auto delegate = _delegate.lock())
        delegate->keyrailScrubberExpandButtonTapped(*this);
}

void TLKeyrailScrubber::actionPictureInPictureButtonTapped() {
    // The button's enabled state is bound to the same condition, but it is asked again here at the
    // moment of the tap.
    if (const auto model = this->model(); model && model->canTogglePictureInPicture())
        model->togglePictureInPicture();
}

// The list of sound tracks and subtitles

void TLKeyrailScrubber::keyrailMediaSelectionButtonViewControllerPresentMediaSelectionPopover(
    TLKeyrailMediaSelectionButtonViewController&) {
    // The guard makes the list on the first request and keeps its delegate and model binding from
    // being set up twice. Later requests present the same object.
    if (!_mediaSelectionViewController) {
        _mediaSelectionViewController = PNMake<TLKeyrailMediaSelectionViewController>();
        _mediaSelectionViewController->setDelegate(PNWeak(this));
        bindToModel(_mediaSelectionViewController);
    }
    if (const auto delegate = _delegate.lock())
        delegate->keyrailScrubberPresentMediaSelectionViewControllerInPopover(*this, _mediaSelectionViewController);
}

void TLKeyrailScrubber::didSelectAudioKeyrailMediaSelectionOption(TLKeyrailMediaSelectionViewController&,
                                                                  const TLKeyrailOption& option) {
    // The popover is asked to close before the model changes, and also when there is no model to
    // change.
    dismissMediaSelectionPopover();
    if (const auto model = this->model())
        model->setCurrentAudioKeyrailMediaSelectionOption(option);
}

void TLKeyrailScrubber::didSelectLegibleKeyrailMediaSelectionOption(TLKeyrailMediaSelectionViewController&,
                                                                    const TLKeyrailOption& option) {
    dismissMediaSelectionPopover();
    if (const auto model = this->model())
        model->setCurrentLegibleKeyrailMediaSelectionOption(option);
}

void TLKeyrailScrubber::dismissMediaSelectionPopover() {
    if (const auto delegate = _delegate.lock())
        delegate->keyrailScrubberDismissMediaSelectionPopover(*this);
}
