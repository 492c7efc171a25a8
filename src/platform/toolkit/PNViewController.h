#pragma once

#include "platform/toolkit/PNView.h"

/// Makes and owns a view, follows it in the responder chain, and hears when it comes and goes.
///
/// The view has *appeared* while it is in a visible window and not hidden. Keys: "view", "title",
/// "representedObject". Main thread.
class PNViewController : public PNResponder {
    PN_OBJECT(PNViewController, PNResponder);

public:
    ~PNViewController() override;

    /// Calls `loadView` and `viewDidLoad` the first time.
    const std::shared_ptr<PNView>& view();
    void setView(std::shared_ptr<PNView> view);
    bool isViewLoaded() const { return _view != nullptr; }

    const std::string& title() const { return _title; }
    void setTitle(std::string title) { assign("title", _title, std::move(title)); }
    const PNValue& representedObject() const { return _representedObject; }
    void setRepresentedObject(PNValue object) { assign("representedObject", _representedObject, std::move(object)); }

    PNResponder* nextResponder() const override;
    void invalidateRestorableState() override;

protected:
    /// Ends in `setView`. Makes a plain view unless overridden.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewDidDisappear() {}
    virtual void viewWillLayout() {}
    virtual void viewDidLayout() {}

private:
    friend class PNView;
    friend class PNWindow;

    enum class Stage { Disappeared, Appearing, Appeared, Disappearing };

    static void declareKeys(PNKeys<Self>& keys);
    void beginAppearanceChange(bool appears);
    /// Sends whatever callbacks it takes to catch up with the view.
    void updateAppearance();

    std::shared_ptr<PNView> _view;
    std::string _title;
    PNValue _representedObject;
    Stage _stage = Stage::Disappeared;
    bool _isLoadingView = false;
};
