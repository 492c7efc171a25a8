#include "telbrin/views/shared/TLControlsHostView.h"

#include "platform/runtime/PNScope.h"
#include "platform/toolkit/PNAnimationContext.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/PNWindow.h"
#include "telbrin/controls/container/TLControlsContainerViewController.h"
#include "telbrin/controls/container/TLControlsViewController.h"

void TLControlsHostView::handleEvent(EventMethod method, const PNEvent& event) {
    // While the user can see the controls and move the focus among them, the space bar is for pressing a button,
    // so the controller leaves it to the responders after the view.
    const bool shouldIgnoreSpaceKey = PNApplication::shared().isFullKeyboardAccessEnabled() && showsControlsPane();
    if (const auto controller = eventController();
        controller && controllerCanHandle(method, event, shouldIgnoreSpaceKey))
        (*controller.*method)(event);
    else
        forwardToNextResponder(method, event);
}

std::shared_ptr<PNObject> TLControlsHostView::supplementalTargetForAction(std::string_view action, PNObject* sender) {
    for (PNResponder* responder = eventController().get(); responder; responder = responder->nextResponder())
        if (responder->respondsToAction(action))
            return PNRetain(responder);
    return Base::supplementalTargetForAction(action, sender);
}

bool TLControlsHostView::becomeFirstResponder() {
    if (!_isTakingFocus)
        focusIfVisible(nullptr);
    return true;
}

std::shared_ptr<PNView> TLControlsHostView::takeFocusFromSubviews() {
    auto focused = focusedDescendant();
    if (!focused || focused.get() == this)
        return nullptr;
    const PNScopedValue taking(_isTakingFocus, true);
    window()->makeFirstResponder(this);
    return focused;
}

void TLControlsHostView::giveFocusBack(PNView* view) {
    if (isFirstResponder())
        focusIfVisible(view);
}

void TLControlsHostView::showCurrentControlsIn(TLControlsContainerViewController& container) {
    takeFocusFromSubviews();
    PNAnimationContext::runAnimationGroup(
        [&](PNAnimationContext&) { container.setControlsContentViewController(currentControlsViewController()); },
        ifAlive([this] { didShowControls(currentControlsViewController().get()); }));
}

void TLControlsHostView::didShowControls(TLControlsViewController* controls) {
    giveFocusBack();
    if (window() && PNApplication::shared().isFullKeyboardAccessEnabled())
        window()->recalculateKeyViewLoop();
    // Also without full keyboard access, since the first press of Tab turns that on.
    if (controls)
        controls->setupNextKeyView();
}

void TLControlsHostView::viewWillMoveToWindow(PNWindow* newWindow) {
    Base::viewWillMoveToWindow(newWindow);
    if (!newWindow && focusedDescendant())
        window()->makeFirstResponder(nullptr);
}

// A screen reader may be heard of only after the controls are on show, and only then can they take the focus. The view
// that holds it meanwhile hands it on, as it would have had the screen reader been heard of first: the space bar is
// then left to the buttons, and would otherwise press none.
void TLControlsHostView::viewDidMoveToWindow() {
    Base::viewDidMoveToWindow();
    _observations.clear();
    if (window())
        _observations += observe(PNApplication::shared(), "accessibilityEnhancedUserInterface", [this] {
            if (PNApplication::shared().isFullKeyboardAccessEnabled())
                didShowControls(currentControlsViewController().get());
        });
}

std::shared_ptr<PNView> TLControlsHostView::focusedDescendant() const {
    auto* focused = window() ? dynamic_cast<PNView*>(window()->firstResponder()) : nullptr;
    return focused && focused->isDescendantOf(this) ? PNRetain(focused) : nullptr;
}

void TLControlsHostView::focusIfVisible(PNView* view) {
    if (const auto controls = currentControlsViewController(); !view && controls)
        view = controls->initialFirstResponder();
    if (view && window() && view->window() == window() && view->acceptsFirstResponder() &&
        !view->isHiddenOrHasHiddenAncestor())
        window()->makeFirstResponder(view);
}

std::shared_ptr<PNKeyrail> TLControlsHostView::keyrail() {
    const auto controls = currentControlsViewController();
    return controls ? controls->keyrail() : nullptr;
}
