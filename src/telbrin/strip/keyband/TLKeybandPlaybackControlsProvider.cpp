/*
 * Builds the pieces of the Keyband playback bar and carries a choice from its option list to the
 * player. The list gets this provider as its delegate and shares its model. When an option is
 * picked, the list calls back here, is dismissed, and the choice is set on the model that
 * playerController() returns.
 */
#include "telbrin/strip/keyband/TLKeybandPlaybackControlsProvider.h"

#include "telbrin/strip/keyband/TLKeybandPlaybackControlsViewController.h"
#include "telbrin/utilities/TLImageAdditions.h"
#include "telbrin/utilities/TLLogging.h"

TLKeybandPlaybackControlsProvider::~TLKeybandPlaybackControlsProvider() {
    TLAuditedLogProem(this);
}

std::shared_ptr<TLStripPlaybackViewController> TLKeybandPlaybackControlsProvider::makePlaybackViewController() {
    return PNMake<TLKeybandPlaybackControlsViewController>();
}

// The list holds its delegate weakly, so it does not keep the provider alive.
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
    // The list closes even when there is no model, in which case the choice is dropped.
    dismissOptionList();
    if (const auto model = playerController())
        model->setCurrentAudioKeybandMediaSelectionOption(option);
}

void TLKeybandPlaybackControlsProvider::didSelectLegibleKeybandMediaSelectionOption(
    TLKeybandMediaSelectionViewController&, const TLKeybandOption& option) {
    dismissOptionList();
    if (const auto model = playerController())
        model->setCurrentLegibleKeybandMediaSelectionOption(option);
}
