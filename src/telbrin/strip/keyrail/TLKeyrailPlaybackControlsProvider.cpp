/*
 * Builds the Keyrail playback controls, the option list and the collapsed subtitle button, and
 * applies choices made in the list to the model. The list merely reports a choice and this code
 * sets it, while the button sets options on the model itself.
 */
#include "telbrin/strip/keyrail/TLKeyrailPlaybackControlsProvider.h"

#include "telbrin/strip/keyrail/TLKeyrailPlaybackControlsViewController.h"
#include "telbrin/utilities/TLLogging.h"

TLKeyrailPlaybackControlsProvider::~TLKeyrailPlaybackControlsProvider() {
    TLAuditedLogProem(this);
}

std::shared_ptr<TLStripPlaybackViewController> TLKeyrailPlaybackControlsProvider::makePlaybackViewController() {
    return PNMake<TLKeyrailPlaybackControlsViewController>();
}

std::shared_ptr<PNViewController> TLKeyrailPlaybackControlsProvider::makeOptionListViewController() {
    const auto list = PNMake<TLKeyrailMediaSelectionViewController>();
    // A weak reference, so the list does not keep its provider alive.
    list->setDelegate(PNWeak(this));
    shareModelWith(*list);
    return list;
}

void TLKeyrailPlaybackControlsProvider::setUpCollapsedRepresentation(PNPopoverKeyrailItem& item) {
    _buttonViewController = PNMake<TLKeyrailMediaSelectionButtonViewController>();
    _buttonViewController->setDelegate(PNWeak(this));
    shareModelWith(*_buttonViewController);
    // Asked for after the model is shared, so the button can take its first state from it.
    item.setCollapsedRepresentation(_buttonViewController->view());
}

void TLKeyrailPlaybackControlsProvider::didSelectAudioKeyrailMediaSelectionOption(
    TLKeyrailMediaSelectionViewController&, const TLKeyrailOption& option) {
    dismissOptionList();
    // The list is dismissed even when there is no model to set the option on.
    if (const auto model = playerController())
        model->setCurrentAudioKeyrailMediaSelectionOption(option);
}

void TLKeyrailPlaybackControlsProvider::didSelectLegibleKeyrailMediaSelectionOption(
    TLKeyrailMediaSelectionViewController&, const TLKeyrailOption& option) {
    dismissOptionList();
    if (const auto model = playerController())
        model->setCurrentLegibleKeyrailMediaSelectionOption(option);
}
