/*
 * Passes events and actions along a chain of responders. Each event method here only hands its
 * event on, so an event climbs until it reaches an override that keeps it or the chain ends.
 * Actions are looked up instead of forwarded: the search asks each responder in turn and returns a
 * target without calling it. Both walks go through the virtual `nextResponder` and retain the
 * responder they are at, because the links themselves own nothing.
 */
#include "platform/toolkit/PNResponder.h"

#include "platform/toolkit/strip/PNKeyrail.h"

// The locked pointer is gone when this returns, so the result is only borrowed. Code that calls
// out to a responder retains it first, as the two walks below do.
PNResponder* PNResponder::nextResponder() const {
    return _nextResponder.lock().get();
}

void PNResponder::setNextResponder(PNResponder* responder) {
    _nextResponder = PNWeak(responder);
}

bool PNResponder::isInResponderChainOf(const PNResponder* responder) const {
    // The condition asks for a next responder, so the loop stops before it compares the last one.
    // With a chain of view, superview and window, the view and the superview give true and the
    // window gives false. Null gives false.
    for (; responder && responder->nextResponder(); responder = responder->nextResponder())
        if (isEqual(*responder))
            return true;
    return false;
}

void PNResponder::forwardToNextResponder(EventMethod method, const PNEvent& event) {
    // A pointer to a virtual method still dispatches on the object, so an override in the next
    // responder runs. Without one, the base method there forwards again, one step further up.
    if (const auto next = PNRetain(nextResponder()))
        (*next.*method)(event);
}

std::shared_ptr<PNObject> PNResponder::supplementalTargetForAction(std::string_view, PNObject*) {
    return nullptr;
}

std::shared_ptr<PNObject> PNResponder::targetInChainForAction(std::string_view action, PNObject* sender) {
    for (auto responder = PNRetain(this); responder; responder = PNRetain(responder->nextResponder())) {
        // The responder's own answer goes before its supplemental target, and both go before
        // anything further up the chain.
        if (responder->respondsToAction(action))
            return responder;
        if (auto target = responder->supplementalTargetForAction(action, sender))
            return target;
    }
    return nullptr;
}

void PNResponder::encodeRestorableStateWithCoder(PNCoder&) {}

void PNResponder::restoreStateWithCoder(PNCoder&) {}

// The event methods from here on must each name themselves when they forward, or the event would
// change its kind on the way up. An override that does not want an event calls its base version to
// send it on.
void PNResponder::mouseDown(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::mouseDown, event);
}

void PNResponder::mouseDragged(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::mouseDragged, event);
}

void PNResponder::mouseUp(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::mouseUp, event);
}

void PNResponder::rightMouseDown(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::rightMouseDown, event);
}

void PNResponder::rightMouseDragged(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::rightMouseDragged, event);
}

void PNResponder::rightMouseUp(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::rightMouseUp, event);
}

void PNResponder::otherMouseDown(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::otherMouseDown, event);
}

void PNResponder::otherMouseDragged(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::otherMouseDragged, event);
}

void PNResponder::otherMouseUp(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::otherMouseUp, event);
}

void PNResponder::mouseMoved(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::mouseMoved, event);
}

void PNResponder::mouseEntered(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::mouseEntered, event);
}

void PNResponder::mouseExited(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::mouseExited, event);
}

void PNResponder::scrollWheel(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::scrollWheel, event);
}

void PNResponder::pressureChangeWithEvent(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::pressureChangeWithEvent, event);
}

void PNResponder::keyDown(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::keyDown, event);
}

void PNResponder::keyUp(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::keyUp, event);
}

void PNResponder::flagsChanged(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::flagsChanged, event);
}

void PNResponder::tabletPoint(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::tabletPoint, event);
}

void PNResponder::tabletProximity(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::tabletProximity, event);
}

void PNResponder::cursorUpdate(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::cursorUpdate, event);
}

void PNResponder::magnifyWithEvent(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::magnifyWithEvent, event);
}

void PNResponder::rotateWithEvent(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::rotateWithEvent, event);
}

void PNResponder::swipeWithEvent(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::swipeWithEvent, event);
}

void PNResponder::beginGestureWithEvent(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::beginGestureWithEvent, event);
}

void PNResponder::endGestureWithEvent(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::endGestureWithEvent, event);
}

void PNResponder::touchesBeganWithEvent(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::touchesBeganWithEvent, event);
}

void PNResponder::touchesMovedWithEvent(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::touchesMovedWithEvent, event);
}

void PNResponder::touchesEndedWithEvent(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::touchesEndedWithEvent, event);
}

void PNResponder::touchesCancelledWithEvent(const PNEvent& event) {
    forwardToNextResponder(&PNResponder::touchesCancelledWithEvent, event);
}

// The control strip

void PNResponder::declareKeys(PNKeys<Self>& keys) {
    // Reading the key runs the virtual `keyrail`, so a read may create the bar.
    keys.add(
        "keyrail", [](Self& responder) { return responder.keyrail(); }, &Self::setKeyrail);
}

std::shared_ptr<PNKeyrail> PNResponder::keyrail() {
    // Null is not remembered as an answer: `makeKeyrail` is asked again at each call until it
    // returns a bar, also after `setKeyrail(nullptr)`. The new bar is stored directly, without the
    // `assign` that the setter uses.
    if (!_keyrail)
        _keyrail = makeKeyrail();
    return _keyrail;
}

void PNResponder::setKeyrail(std::shared_ptr<PNKeyrail> keyrail) {
    assign("keyrail", _keyrail, std::move(keyrail));
}
