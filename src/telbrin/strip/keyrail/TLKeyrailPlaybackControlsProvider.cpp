#include "telbrin/strip/keyrail/TLKeyrailPlaybackControlsProvider.h"

#include "telbrin/strip/keyrail/TLKeyrailPlaybackControlsController.h"
#include "telbrin/strip/keyrail/TLKeyrailPlaybackControlsViewController.h"
#include "telbrin/utilities/TLLogging.h"

TLKeyrailPlaybackControlsProvider::~TLKeyrailPlaybackControlsProvider() {
    TLAuditedLogProem(this);
}

void TLKeyrailPlaybackControlsProvider::declareKeys(PNKeys<Self>& keys) {
    keys.add("playbackControlsController", &Self::playbackControlsController, &Self::setPlaybackControlsController);
    keys.add("playerController", &Self::playerController, &Self::setPlayerController);
}

bool TLKeyrailPlaybackControlsProvider::isDisabled() {
    static const bool isDisabled = isDisabledInDefaults(TLKeyrailGeneration);
    return isDisabled;
}

void TLKeyrailPlaybackControlsProvider::setPlaybackControlsController(Host controller) {
    // The old one outlives the change, so that what the items still have to tell it arrives.
    const Host previous = _playbackControlsController;
    if (assignIfChanged("playbackControlsController", _playbackControlsController, std::move(controller)))
        setPlayerController(TLKeyrailPlaybackControlsController::modelFor(_playbackControlsController));
}

void TLKeyrailPlaybackControlsProvider::setPlayerController(std::shared_ptr<TLKeyrailModel> model) {
    assignIfChanged("playerController", _playerController, std::move(model));
}

std::shared_ptr<TLStripPlaybackViewController> TLKeyrailPlaybackControlsProvider::makePlaybackViewController() {
    return PNMake<TLKeyrailPlaybackControlsViewController>();
}

std::shared_ptr<PNViewController> TLKeyrailPlaybackControlsProvider::makeOptionListViewController() {
    const auto list = PNMake<TLKeyrailMediaSelectionViewController>();
    list->setDelegate(PNWeak(this));
    shareModelWith(*list);
    return list;
}

void TLKeyrailPlaybackControlsProvider::setUpCollapsedRepresentation(PNPopoverKeyrailItem& item) {
    _buttonViewController = PNMake<TLKeyrailMediaSelectionButtonViewController>();
    _buttonViewController->setDelegate(PNWeak(this));
    shareModelWith(*_buttonViewController);
    item.setCollapsedRepresentation(_buttonViewController->view());
}

void TLKeyrailPlaybackControlsProvider::didSelectAudioKeyrailMediaSelectionOption(
    TLKeyrailMediaSelectionViewController&, const TLKeyrailOption& option) {
    dismissOptionList();
    if (const auto model = _playerController)
        model->setCurrentAudioKeyrailMediaSelectionOption(option);
}

void TLKeyrailPlaybackControlsProvider::didSelectLegibleKeyrailMediaSelectionOption(
    TLKeyrailMediaSelectionViewController&, const TLKeyrailOption& option) {
    dismissOptionList();
    if (const auto model = _playerController)
        model->setCurrentLegibleKeyrailMediaSelectionOption(option);
}
