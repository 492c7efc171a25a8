#pragma once

#include "telbrin/controls/container/TLControlsContainerViewControllerContent.h"

/// The base of every control set. It remembers the bindings of its controls so that they end together, and gives the
/// container neutral answers for a concrete set to override. Main thread.
class TLControlsViewController : public TLControlsContainerViewControllerContent {
    PN_OBJECT(TLControlsViewController, TLControlsContainerViewControllerContent);

public:
    ~TLControlsViewController() override;

    /// Binds a control, which the set then keeps, to a key path of `object`.
    void bindObject(const std::shared_ptr<PNObject>& control, std::string_view binding, PNObject& object,
                    std::string_view keyPath, const PNBindingOptions& options = {});
    /// The usual case: a key path of the set itself.
    void bindObject(const std::shared_ptr<PNObject>& control, std::string_view binding, std::string_view keyPath,
                    const PNBindingOptions& options = {});
    void unbindAllObjects();

    /// Replaces the window's own Tab order among the controls by the set's.
    virtual void setupNextKeyView();

    /// A control that opens a pop-up keeps the controls on screen between these two calls.
    virtual void showControlsForAuxiliaryControl() {}
    virtual void hideControlsForAuxiliaryControl() {}

    void controlsContainerViewControllerWillShowView(TLControlsContainerViewController&) override {}
    void controlsContainerViewControllerDidShowView(TLControlsContainerViewController&) override {}
    void controlsContainerViewControllerWillHideView(TLControlsContainerViewController&) override {}
    void controlsContainerViewControllerDidHideView(TLControlsContainerViewController&) override {}
    PNView* initialFirstResponder() const override { return _initialFirstResponder.get(); }
    std::string_view controlsStyleIdentifier() const override { return {}; }
    std::shared_ptr<PNImage> backgroundBackdropViewMaskImage() const override { return nullptr; }
    TLControlsLayoutStyle layoutStyle() const override { return TLControlsLayoutStyle::Inline; }
    DWSize intrinsicControlsContentViewSize() const override;
    TLMargin controlsContentViewMargin() const override { return TLMarginZero; }
    bool movableControlsContentView() const override { return false; }

protected:
    // For `loadView` of a concrete set.
    void setInitialFirstResponder(std::shared_ptr<PNView> view) { _initialFirstResponder = std::move(view); }
    /// Groups of views in Tab order; the last view leads back to the first.
    void setKeyViewLoop(std::initializer_list<PNView::Views> groups);

private:
    struct Binding {
        std::shared_ptr<PNObject> object;
        std::string binding;
    };

    std::vector<Binding> _bindings;
    std::shared_ptr<PNView> _initialFirstResponder;
    PNView::Views _keyViewLoop;
};
