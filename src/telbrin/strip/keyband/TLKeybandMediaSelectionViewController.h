/*
 * Fits the shared option list to the Keyband names, with a player controller as the source of
 * options and a delegate as the receiver of choices. The base asks for `options` and hands a
 * choice to `didSelect`, each time with the kind, so one class serves both lists.
 */
#pragma once

#include "telbrin/playback/TLStripModel.h"
#include "telbrin/strip/shared/TLStripOptionListViewController.h"

class TLKeybandMediaSelectionViewController;

// Both methods do nothing by default, so a delegate may implement just the kind it cares about.
class TLKeybandMediaSelectionViewControllerDelegate {
public:
    virtual void didSelectAudioKeybandMediaSelectionOption(TLKeybandMediaSelectionViewController&,
                                                           const TLKeybandOption&) {}
    virtual void didSelectLegibleKeybandMediaSelectionOption(TLKeybandMediaSelectionViewController&,
                                                             const TLKeybandOption&) {}

protected:
    ~TLKeybandMediaSelectionViewControllerDelegate() = default;
};

/// The Keyband option list. A title that is too long is cut short.
class TLKeybandMediaSelectionViewController : public TLStripOptionListViewController {
    PN_OBJECT(TLKeybandMediaSelectionViewController, TLStripOptionListViewController);

public:
    using Model = std::shared_ptr<TLKeybandMediaSelectionControlling>;
    using Delegate = TLKeybandMediaSelectionViewControllerDelegate;

    TLKeybandMediaSelectionViewController() : Base(TLKeybandGeneration) {}

    const Model& playerController() const { return _playerController; }
    // The string must stay the same as the key in `declareKeys`, since observers go by that name.
    void setPlayerController(Model model) { assign("playerController", _playerController, std::move(model)); }
    std::shared_ptr<Delegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<Delegate> delegate) { _delegate = std::move(delegate); }

protected:
    std::vector<Option> options(Kind kind) const override;
    bool didSelect(Kind kind, const Option& option) override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    // Held strongly, unlike the delegate, so the model lives at least as long as it is set here.
    Model _playerController;
    std::weak_ptr<Delegate> _delegate;
};
