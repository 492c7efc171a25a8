/*
 * Plugs the Keyrail views into the shared playback provider by overriding its factory methods and
 * receiving the events of the views as their delegate. A long press on the subtitle button comes
 * in as a request for a popover and opens the option list. A choice made there comes back through
 * one of two methods, depending on whether it is a sound track or a subtitle.
 */
#pragma once

#include "telbrin/strip/keyrail/TLKeyrailMediaSelectionButtonViewController.h"
#include "telbrin/strip/keyrail/TLKeyrailMediaSelectionViewController.h"
#include "telbrin/strip/keyrail/TLKeyrailPlaybackControlsController.h"
#include "telbrin/strip/shared/TLStripAdaptingPlaybackProvider.h"

/// The Keyrail playback bar. Its subtitle button switches subtitles on a tap, and lists the options on a long press.
class TLKeyrailPlaybackControlsProvider : public TLStripAdaptingPlaybackProvider<TLKeyrailPlaybackControlsController>,
                                          public TLKeyrailMediaSelectionViewControllerDelegate,
                                          public TLKeyrailMediaSelectionButtonViewControllerDelegate {
    PN_OBJECT(TLKeyrailPlaybackControlsProvider, TLStripAdaptingPlaybackProvider<TLKeyrailPlaybackControlsController>);

public:
    TLKeyrailPlaybackControlsProvider() : Base(TLKeyrailGeneration) {}
    ~TLKeyrailPlaybackControlsProvider() override;

    void didSelectAudioKeyrailMediaSelectionOption(TLKeyrailMediaSelectionViewController&,
                                                   const TLKeyrailOption& option) override;
    void didSelectLegibleKeyrailMediaSelectionOption(TLKeyrailMediaSelectionViewController&,
                                                     const TLKeyrailOption& option) override;
    // The button reports the press but shows nothing itself. Opening the list is left to an
    // inherited method.
    void keyrailMediaSelectionButtonViewControllerPresentMediaSelectionPopover(
        TLKeyrailMediaSelectionButtonViewController&) override {
        showOptionList();
    }

protected:
    std::shared_ptr<TLStripPlaybackViewController> makePlaybackViewController() override;
    std::shared_ptr<PNViewController> makeOptionListViewController() override;
    void setUpCollapsedRepresentation(PNPopoverKeyrailItem& item) override;

private:
    // Shared ownership, so the button's controller lives on while the provider holds it here.
    std::shared_ptr<TLKeyrailMediaSelectionButtonViewController> _buttonViewController;
};
