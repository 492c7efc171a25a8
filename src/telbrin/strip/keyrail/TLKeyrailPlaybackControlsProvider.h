#pragma once

#include "telbrin/strip/keyrail/TLKeyrailMediaSelectionButtonViewController.h"
#include "telbrin/strip/keyrail/TLKeyrailMediaSelectionViewController.h"
#include "telbrin/strip/shared/TLStripPlaybackProvider.h"

/// The Keyrail playback bar. Its subtitle button switches subtitles on a tap, and lists the options on a long press.
class TLKeyrailPlaybackControlsProvider : public TLStripPlaybackProvider,
                                          public TLKeyrailMediaSelectionViewControllerDelegate,
                                          public TLKeyrailMediaSelectionButtonViewControllerDelegate {
    PN_OBJECT(TLKeyrailPlaybackControlsProvider, TLStripPlaybackProvider);

public:
    using Host = std::shared_ptr<TLKeyrailPlaybackControlsControlling>;

    TLKeyrailPlaybackControlsProvider() : Base(TLKeyrailGeneration, isDisabled()) {}
    ~TLKeyrailPlaybackControlsProvider() override;

    /// A `TLPlayerController`, or an object of the host's own.
    const Host& playbackControlsController() const { return _playbackControlsController; }
    void setPlaybackControlsController(Host controller);
    /// What the items work with: that object, or an adapter for it.
    const std::shared_ptr<TLKeyrailModel>& playerController() const { return _playerController; }
    void setPlayerController(std::shared_ptr<TLKeyrailModel> model);

    void didSelectAudioKeyrailMediaSelectionOption(TLKeyrailMediaSelectionViewController&,
                                                   const TLKeyrailOption& option) override;
    void didSelectLegibleKeyrailMediaSelectionOption(TLKeyrailMediaSelectionViewController&,
                                                     const TLKeyrailOption& option) override;
    void keyrailMediaSelectionButtonViewControllerPresentMediaSelectionPopover(
        TLKeyrailMediaSelectionButtonViewController&) override {
        showOptionList();
    }

protected:
    std::shared_ptr<TLStripPlaybackViewController> makePlaybackViewController() override;
    std::shared_ptr<PNViewController> makeOptionListViewController() override;
    void setUpCollapsedRepresentation(PNPopoverKeyrailItem& item) override;

private:
    static void declareKeys(PNKeys<Self>& keys);
    static bool isDisabled();

    Host _playbackControlsController;
    std::shared_ptr<TLKeyrailModel> _playerController;
    std::shared_ptr<TLKeyrailMediaSelectionButtonViewController> _buttonViewController;
};
