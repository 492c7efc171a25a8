/*
 * Declares the provider that joins the playback item, the option list and the player's model. It
 * overrides factory methods of its template base and is also the delegate of the list it makes.
 * That lets a selection come straight back to the object that knows the model.
 */
#pragma once

#include "telbrin/strip/keyband/TLKeybandMediaSelectionViewController.h"
#include "telbrin/strip/keyband/TLKeybandPlaybackControlsController.h"
#include "telbrin/strip/shared/TLStripAdaptingPlaybackProvider.h"

/// The Keyband playback bar. Its subtitle button only lists the options.
class TLKeybandPlaybackControlsProvider : public TLStripAdaptingPlaybackProvider<TLKeybandPlaybackControlsController>,
                                          public TLKeybandMediaSelectionViewControllerDelegate {
    PN_OBJECT(TLKeybandPlaybackControlsProvider, TLStripAdaptingPlaybackProvider<TLKeybandPlaybackControlsController>);

public:
    // The generation passed to the base is the Keyband one, matching the controller type in the
    // template argument.
    TLKeybandPlaybackControlsProvider() : Base(TLKeybandGeneration) {}
    ~TLKeybandPlaybackControlsProvider() override;

    void didSelectAudioKeybandMediaSelectionOption(TLKeybandMediaSelectionViewController&,
                                                   const TLKeybandOption& option) override;
    void didSelectLegibleKeybandMediaSelectionOption(TLKeybandMediaSelectionViewController&,
                                                     const TLKeybandOption& option) override;

protected:
    std::shared_ptr<TLStripPlaybackViewController> makePlaybackViewController() override;
    std::shared_ptr<PNViewController> makeOptionListViewController() override;
    void setUpCollapsedRepresentation(PNPopoverKeyrailItem& item) override;
};
