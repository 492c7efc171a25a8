#pragma once

#include "telbrin/strip/shared/TLStripHostView.h"
#include "telbrin/strip/shared/TLStripViewController.h"

class PNButton;
class TLTrackViewController;
class TLTrimView;
class TLTrimViewDelegate;

/// The strip's item during a trim: a trim view and the Trim button. It has no state of its own, but is bound to its
/// *parent*, the trim control set on screen, so that the handles in both places move one selection.
///
/// Key: "parentTrimViewController". Main thread.
class TLKeyrailTrimControlsViewController : public TLStripViewController {
    PN_OBJECT(TLKeyrailTrimControlsViewController, TLStripViewController);

public:
    /// A `PNObject` with the keys of a trim control set and its action "trim:". Held weakly, since it owns the item.
    std::shared_ptr<TLTrimViewDelegate> parentTrimViewController() const { return _parent.lock(); }
    void setParentTrimViewController(const std::shared_ptr<TLTrimViewDelegate>& parent);

    /// These are null until the view is loaded.
    const std::shared_ptr<TLTrimView>& trimView() const { return _trimView; }
    const std::shared_ptr<PNButton>& trimButton() const { return _trimButton; }

    void trim(PNObject* sender);

protected:
    void didConstruct() override;
    void loadView() override;
    void viewWillAppear() override;
    void viewDidDisappear() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    std::shared_ptr<TLTrimView> makeKeyrailTrimView();
    std::shared_ptr<TLTrackViewController> makeTrackViewController();
    std::shared_ptr<PNButton> makeKeyrailTrimButton();
    void bindToParent(const std::shared_ptr<PNObject>& object, std::string_view binding, std::string_view keyPath);
    void observeParent(std::string_view keyPath, const std::function<void(const PNValue&)>& handler);

    std::weak_ptr<TLTrimViewDelegate> _parent;
    std::shared_ptr<TLTrimView> _trimView;
    std::shared_ptr<PNButton> _trimButton;
    TLStripPresence _presence;
    PNObservations _observations;
};
