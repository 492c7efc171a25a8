#include "telbrin/strip/keyband/TLKeybandPlaybackControlsProvider.h"

#include "telbrin/strip/keyband/TLKeybandPlaybackControlsController.h"
#include "telbrin/strip/keyband/TLKeybandPlaybackControlsViewController.h"
#include "telbrin/utilities/TLImageAdditions.h"
#include "telbrin/utilities/TLLogging.h"

TLKeybandPlaybackControlsProvider::~TLKeybandPlaybackControlsProvider() {
    TLAuditedLogProem(this);
}

void TLKeybandPlaybackControlsProvider::declareKeys(PNKeys<Self>& keys) {
    keys.add("playbackControlsController", &Self::playbackControlsController, &Self::setPlaybackControlsController);
    keys.add("playerController", &Self::playerController, &Self::setPlayerController);
}

bool TLKeybandPlaybackControlsProvider::isDisabled() {
    static const bool isDisabled = isDisabledInDefaults(TLKeybandGeneration);
    return isDisabled;
}

void TLKeybandPlaybackControlsProvider::setPlaybackControlsController(Host controller) {
    // The old one outlives the change, so that what the items still have to tell it arrives.
    const Host previous = _playbackControlsController;
    if (assignIfChanged("playbackControlsController", _playbackControlsController, std::move(controller)))
        setPlayerController(TLKeybandPlaybackControlsController::modelFor(_playbackControlsController));
}

void TLKeybandPlaybackControlsProvider::setPlayerController(std::shared_ptr<TLKeybandModel> model) {
    assignIfChanged("playerController", _playerController, std::move(model));
}

std::shared_ptr<TLStripPlaybackViewController> TLKeybandPlaybackControlsProvider::makePlaybackViewController() {
    return PNMake<TLKeybandPlaybackControlsViewController>();
}

std::shared_ptr<PNViewController> TLKeybandPlaybackControlsProvider::makeOptionListViewController() {
    const auto list = PNMake<TLKeybandMediaSelectionViewController>();
    list->setDelegate(PNWeak(this));
    shareModelWith(*list);
    return list;
}

void TLKeybandPlaybackControlsProvider::setUpCollapsedRepresentation(PNPopoverKeyrailItem& item) {
    item.setCollapsedRepresentationImage(TLImageNamed("MediaSelectionKeyrailTemplate"));
}

void TLKeybandPlaybackControlsProvider::didSelectAudioKeybandMediaSelectionOption(
    TLKeybandMediaSelectionViewController&, const TLKeybandOption& option) {
    dismissOptionList();
    if (const auto model = _playerController)
        model->setCurrentAudioKeybandMediaSelectionOption(option);
}

void TLKeybandPlaybackControlsProvider::didSelectLegibleKeybandMediaSelectionOption(
    TLKeybandMediaSelectionViewController&, const TLKeybandOption& option) {
    dismissOptionList();
    if (const auto model = _playerController)
        model->setCurrentLegibleKeybandMediaSelectionOption(option);
}
