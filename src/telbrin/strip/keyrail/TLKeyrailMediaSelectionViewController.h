/*
 * Lists the audio and legible options of a model and tells a delegate which one was chosen,
 * leaving it to the delegate to apply the choice.
 */
#pragma once

#include "telbrin/playback/TLStripModel.h"
#include "telbrin/strip/shared/TLStripOptionListViewController.h"

class TLKeyrailMediaSelectionViewController;

class TLKeyrailMediaSelectionViewControllerDelegate {
public:
    // Both methods have empty bodies, so a delegate overrides just what it needs.
    virtual void didSelectAudioKeyrailMediaSelectionOption(TLKeyrailMediaSelectionViewController&,
                                                           const TLKeyrailOption&) {}
    virtual void didSelectLegibleKeyrailMediaSelectionOption(TLKeyrailMediaSelectionViewController&,
                                                             const TLKeyrailOption&) {}

protected:
    ~TLKeyrailMediaSelectionViewControllerDelegate() = default;
};

/// The Keyrail option list. A title that is too long for one line is set in two.
class TLKeyrailMediaSelectionViewController : public TLStripOptionListViewController {
    PN_OBJECT(TLKeyrailMediaSelectionViewController, TLStripOptionListViewController);

public:
    using Model = std::shared_ptr<TLKeyrailMediaSelectionControlling>;
    using Delegate = TLKeyrailMediaSelectionViewControllerDelegate;

    TLKeyrailMediaSelectionViewController() : Base(TLKeyrailGeneration) {}

    const Model& playerController() const { return _playerController; }
    // The name given to assign is the key that declareKeys registers, so the two must stay the
    // same.
    void setPlayerController(Model model) { assign("playerController", _playerController, std::move(model)); }
    std::shared_ptr<Delegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<Delegate> delegate) { _delegate = std::move(delegate); }

protected:
    std::vector<Option> options(Kind kind) const override;
    // True when the option is a Keyrail one, also when no delegate is left.
    bool didSelect(Kind kind, const Option& option) override;
    // Starts from the base's button and swaps it for another if that one is too wide and its title
    // can be broken.
    std::shared_ptr<PNButton> makeButton(const std::string& title) override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    Model _playerController;
    std::weak_ptr<Delegate> _delegate;
};
