#pragma once

#include "platform/toolkit/PNView.h"

class TLControlsContainerViewController;
class TLControlsViewController;

inline constexpr std::string_view TLControlsStyleCoderKey = "TLControlsStyle";
inline constexpr std::string_view TLVideoGravityCoderKey = "TLVideoGravity";

/// What the player view, the audio view and the capture view have in common: each shows a control set, hands the
/// keyboard focus on to it, and offers every event and action to its controller before the next responder.
/// Main thread.
class TLControlsHostView : public PNView {
    PN_OBJECT(TLControlsHostView, PNView);

public:
    using PNView::PNView;

    bool acceptsFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    std::shared_ptr<PNObject> supplementalTargetForAction(std::string_view action, PNObject* sender) override;
    /// The bar of the set that is on show. A subclass makes the key depend on what decides that.
    std::shared_ptr<PNKeyrail> keyrail() override;

    void mouseDown(const PNEvent& e) override { handleEvent(&PNResponder::mouseDown, e); }
    void mouseDragged(const PNEvent& e) override { handleEvent(&PNResponder::mouseDragged, e); }
    void mouseUp(const PNEvent& e) override { handleEvent(&PNResponder::mouseUp, e); }
    void rightMouseDown(const PNEvent& e) override { handleEvent(&PNResponder::rightMouseDown, e); }
    void rightMouseDragged(const PNEvent& e) override { handleEvent(&PNResponder::rightMouseDragged, e); }
    void rightMouseUp(const PNEvent& e) override { handleEvent(&PNResponder::rightMouseUp, e); }
    void otherMouseDown(const PNEvent& e) override { handleEvent(&PNResponder::otherMouseDown, e); }
    void otherMouseDragged(const PNEvent& e) override { handleEvent(&PNResponder::otherMouseDragged, e); }
    void otherMouseUp(const PNEvent& e) override { handleEvent(&PNResponder::otherMouseUp, e); }
    void mouseMoved(const PNEvent& e) override { handleEvent(&PNResponder::mouseMoved, e); }
    void mouseEntered(const PNEvent& e) override { handleEvent(&PNResponder::mouseEntered, e); }
    void mouseExited(const PNEvent& e) override { handleEvent(&PNResponder::mouseExited, e); }
    void scrollWheel(const PNEvent& e) override { handleEvent(&PNResponder::scrollWheel, e); }
    void keyDown(const PNEvent& e) override { handleEvent(&PNResponder::keyDown, e); }
    void keyUp(const PNEvent& e) override { handleEvent(&PNResponder::keyUp, e); }
    void flagsChanged(const PNEvent& e) override { handleEvent(&PNResponder::flagsChanged, e); }
    void tabletPoint(const PNEvent& e) override { handleEvent(&PNResponder::tabletPoint, e); }
    void tabletProximity(const PNEvent& e) override { handleEvent(&PNResponder::tabletProximity, e); }
    void cursorUpdate(const PNEvent& e) override { handleEvent(&PNResponder::cursorUpdate, e); }
    void magnifyWithEvent(const PNEvent& e) override { handleEvent(&PNResponder::magnifyWithEvent, e); }
    void rotateWithEvent(const PNEvent& e) override { handleEvent(&PNResponder::rotateWithEvent, e); }
    void swipeWithEvent(const PNEvent& e) override { handleEvent(&PNResponder::swipeWithEvent, e); }
    void beginGestureWithEvent(const PNEvent& e) override { handleEvent(&PNResponder::beginGestureWithEvent, e); }
    void endGestureWithEvent(const PNEvent& e) override { handleEvent(&PNResponder::endGestureWithEvent, e); }
    void touchesBeganWithEvent(const PNEvent& e) override { handleEvent(&PNResponder::touchesBeganWithEvent, e); }
    void touchesMovedWithEvent(const PNEvent& e) override { handleEvent(&PNResponder::touchesMovedWithEvent, e); }
    void touchesEndedWithEvent(const PNEvent& e) override { handleEvent(&PNResponder::touchesEndedWithEvent, e); }
    void touchesCancelledWithEvent(const PNEvent& e) override {
        handleEvent(&PNResponder::touchesCancelledWithEvent, e);
    }

protected:
    /// The set that is on show, or null.
    virtual std::shared_ptr<TLControlsViewController> currentControlsViewController() const = 0;
    virtual std::shared_ptr<PNResponder> eventController() const = 0;
    virtual bool controllerCanHandle(EventMethod method, const PNEvent& event, bool shouldIgnoreSpaceKey) const = 0;
    virtual bool showsControlsPane() const { return true; }

    /// Every event comes here, and goes on to the controller or else to the next responder.
    virtual void handleEvent(EventMethod method, const PNEvent& event);

    // A control that has the focus may be about to leave or be disabled. The view then holds the focus meanwhile.

    /// Answers the view that had the focus, or null when the focus is not inside this view.
    std::shared_ptr<PNView> takeFocusFromSubviews();
    /// Unless the focus has moved on, gives it to `view`, or for null to the set's initial first responder.
    void giveFocusBack(PNView* view = nullptr);
    /// Swaps the current set in, and takes the focus along from the former one.
    void showCurrentControlsIn(TLControlsContainerViewController& container);
    /// For a set that has just been put on show: gives it the focus if the view has that, and links its key views.
    void didShowControls(TLControlsViewController* controls);

    void viewWillMoveToWindow(PNWindow* window) override;
    void viewDidMoveToWindow() override;

private:
    std::shared_ptr<PNView> focusedDescendant() const;
    void focusIfVisible(PNView* view);

    bool _isTakingFocus = false;
    PNObservations _observations;
};
