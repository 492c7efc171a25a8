#pragma once

#include "telbrin/strip/keyband/TLKeybandMediaSelectionViewController.h"
#include "telbrin/strip/shared/TLStripPlaybackProvider.h"

/// The Keyband playback bar. Its subtitle button only lists the options.
class TLKeybandPlaybackControlsProvider : public TLStripPlaybackProvider,
                                          public TLKeybandMediaSelectionViewControllerDelegate {
    PN_OBJECT(TLKeybandPlaybackControlsProvider, TLStripPlaybackProvider);

public:
    using Host = std::shared_ptr<TLKeybandPlaybackControlsControlling>;

    TLKeybandPlaybackControlsProvider() : Base(TLKeybandGeneration, isDisabled()) {}
    ~TLKeybandPlaybackControlsProvider() override;

    /// A `TLPlayerController`, or an object of the host's own.
    const Host& playbackControlsController() const { return _playbackControlsController; }
    void setPlaybackControlsController(Host controller);
    /// What the items work with: that object, or an adapter for it.
    const std::shared_ptr<TLKeybandModel>& playerController() const { return _playerController; }
    void setPlayerController(std::shared_ptr<TLKeybandModel> model);

    void didSelectAudioKeybandMediaSelectionOption(TLKeybandMediaSelectionViewController&,
                                                   const TLKeybandOption& option) override;
    void didSelectLegibleKeybandMediaSelectionOption(TLKeybandMediaSelectionViewController&,
                                                     const TLKeybandOption& option) override;

protected:
    std::shared_ptr<TLStripPlaybackViewController> makePlaybackViewController() override;
    std::shared_ptr<PNViewController> makeOptionListViewController() override;
    void setUpCollapsedRepresentation(PNPopoverKeyrailItem& item) override;

private:
    static void declareKeys(PNKeys<Self>& keys);
    static bool isDisabled();

    Host _playbackControlsController;
    std::shared_ptr<TLKeybandModel> _playerController;
};
