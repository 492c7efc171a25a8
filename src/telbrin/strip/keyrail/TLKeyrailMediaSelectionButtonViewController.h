#pragma once

#include "platform/toolkit/PNViewController.h"
#include "telbrin/playback/TLStripModel.h"

class PNButton;
class TLKeyrailMediaSelectionButtonViewController;

class TLKeyrailMediaSelectionButtonViewControllerDelegate {
public:
    virtual void keyrailMediaSelectionButtonViewControllerPresentMediaSelectionPopover(
        TLKeyrailMediaSelectionButtonViewController&) {}

protected:
    ~TLKeyrailMediaSelectionButtonViewControllerDelegate() = default;
};

/// The subtitle button of a bar. A tap switches the subtitles off and on again, and the button is lit while they are
/// on. A long press asks the delegate for the option list, and so does a tap when there is nothing to switch to.
///
/// Keys: "playerController", "keyrailMediaSelectionOptionForToggling". Main thread.
class TLKeyrailMediaSelectionButtonViewController : public PNViewController {
    PN_OBJECT(TLKeyrailMediaSelectionButtonViewController, PNViewController);

public:
    using Model = std::shared_ptr<TLKeyrailMediaSelectionControlling>;
    using Delegate = TLKeyrailMediaSelectionButtonViewControllerDelegate;

    const Model& playerController() const { return _playerController; }
    void setPlayerController(Model model) { assign("playerController", _playerController, std::move(model)); }
    std::shared_ptr<Delegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<Delegate> delegate) { _delegate = std::move(delegate); }

    /// What was current before the last switch.
    const TLKeyrailOption& previouslySelectedKeyrailLegibleMediaSelectionOption() const { return _previousOption; }
    /// What a tap switches to: Off, or from there the previous option or else Auto. Null for none.
    TLKeyrailOption keyrailMediaSelectionOptionForToggling() const;

protected:
    void loadView() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    void actionMediaSelectionButtonTapped();
    void actionMediaSelectionButtonPressAndHold(PNObject* sender);
    void presentMediaSelectionPopover();
    void updateButtonState();

    Model _playerController;
    std::weak_ptr<Delegate> _delegate;
    TLKeyrailOption _previousOption;
    std::shared_ptr<PNButton> _button;
    PNObservation _observation;
};
