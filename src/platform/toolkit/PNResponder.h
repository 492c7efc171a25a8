#pragma once

#include "platform/runtime/PNObject.h"
#include "platform/toolkit/PNEvent.h"

class PNCoder;
class PNKeyrail;

/// Something that takes events and actions, and passes those it does not want to the next responder.
///
/// The *responder chain* runs from a view through its view controller and its superviews to the window and the
/// window's controller. Responders live on the main thread, and are destroyed there.
class PNResponder : public PNObject {
    PN_OBJECT(PNResponder, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    /// One of the event methods below, such as `&PNResponder::keyDown`.
    using EventMethod = void (PNResponder::*)(const PNEvent&);

    virtual PNResponder* nextResponder() const;
    /// Held weakly. It takes the place of the next responder that a view or a controller has by its position.
    void setNextResponder(PNResponder* responder);
    /// Whether this responder is `responder` or follows it. The last responder of a chain never counts.
    bool isInResponderChainOf(const PNResponder* responder) const;

    // Keyboard focus. Only `PNWindow::makeFirstResponder` calls the last two; answering false refuses the change.

    virtual bool acceptsFirstResponder() const { return false; }
    virtual bool becomeFirstResponder() { return true; }
    virtual bool resignFirstResponder() { return true; }

    // Events. Each goes to the next responder unless overridden.

    virtual void mouseDown(const PNEvent& event);
    virtual void mouseDragged(const PNEvent& event);
    virtual void mouseUp(const PNEvent& event);
    virtual void rightMouseDown(const PNEvent& event);
    virtual void rightMouseDragged(const PNEvent& event);
    virtual void rightMouseUp(const PNEvent& event);
    virtual void otherMouseDown(const PNEvent& event);
    virtual void otherMouseDragged(const PNEvent& event);
    virtual void otherMouseUp(const PNEvent& event);
    virtual void mouseMoved(const PNEvent& event);
    virtual void mouseEntered(const PNEvent& event);
    virtual void mouseExited(const PNEvent& event);
    virtual void scrollWheel(const PNEvent& event);
    virtual void pressureChangeWithEvent(const PNEvent& event);
    virtual void keyDown(const PNEvent& event);
    virtual void keyUp(const PNEvent& event);
    virtual void flagsChanged(const PNEvent& event);
    virtual void tabletPoint(const PNEvent& event);
    virtual void tabletProximity(const PNEvent& event);
    virtual void cursorUpdate(const PNEvent& event);
    virtual void magnifyWithEvent(const PNEvent& event);
    virtual void rotateWithEvent(const PNEvent& event);
    virtual void swipeWithEvent(const PNEvent& event);
    virtual void beginGestureWithEvent(const PNEvent& event);
    virtual void endGestureWithEvent(const PNEvent& event);
    virtual void touchesBeganWithEvent(const PNEvent& event);
    virtual void touchesMovedWithEvent(const PNEvent& event);
    virtual void touchesEndedWithEvent(const PNEvent& event);
    virtual void touchesCancelledWithEvent(const PNEvent& event);

    /// Holds the next responder alive meanwhile. Does nothing at the end of the chain.
    void forwardToNextResponder(EventMethod method, const PNEvent& event);

    // Actions

    /// Who takes an action on behalf of this responder when it does not answer the action itself.
    virtual std::shared_ptr<PNObject> supplementalTargetForAction(std::string_view action, PNObject* sender);
    /// The first object from here up the chain that answers the action, supplemental targets included.
    std::shared_ptr<PNObject> targetInChainForAction(std::string_view action, PNObject* sender);

    // The control strip. See `PNKeyrailWindow`.

    /// The bar that the strip shows while the focus is here or below, or null. Key "keyrail".
    virtual std::shared_ptr<PNKeyrail> keyrail();
    void setKeyrail(std::shared_ptr<PNKeyrail> keyrail);
    /// Asked by `keyrail` for as long as there is none.
    virtual std::shared_ptr<PNKeyrail> makeKeyrail() { return nullptr; }

    // State that outlasts the process. See `PNWindow::setRestorationName`.

    /// Key paths whose values are saved and restored without further code, as far as they are numbers or strings.
    virtual std::vector<std::string> restorableStateKeyPaths() const { return {}; }
    virtual void encodeRestorableStateWithCoder(PNCoder& coder);
    virtual void restoreStateWithCoder(PNCoder& coder);
    /// Says that there is something new to save.
    virtual void invalidateRestorableState() {}

private:
    static void declareKeys(PNKeys<Self>& keys);

    std::weak_ptr<PNResponder> _nextResponder;
    std::shared_ptr<PNKeyrail> _keyrail;
};
