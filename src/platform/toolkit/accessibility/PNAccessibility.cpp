/*
 * Supplies the default behavior of accessibility elements and the helpers for their tree and
 * geometry. Hit testing and the list of unignored children both walk `accessibilityChildren`, and
 * both look through ignored elements to what lies below them. Notifications are handed on to the
 * bridge.
 */
#include "platform/toolkit/accessibility/PNAccessibility.h"

#include "platform/toolkit/PNView.h"
#include "platform/toolkit/accessibility/private/AccessibilityBridge.h"

std::shared_ptr<PNAccessibility> PNAccessibility::accessibilityHitTest(DWPoint point) {
    const Elements children = accessibilityChildren();
    // From the back, so that the later of two overlapping children wins.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!(*child)->accessibilityFrame().contains(point))
            continue;
        if (auto deeper = (*child)->accessibilityHitTest(point))
            return deeper;
        // An ignored child with no hit below it does not end the search, and earlier siblings
        // still get their chance.
        if (!(*child)->accessibilityIsIgnored())
            return *child;
    }
    return nullptr;
}

std::vector<PNAccessibilityAction> PNAccessibility::accessibilityActions() const {
    switch (accessibilityRole()) {
        using enum PNAccessibilityRole;
    case Button:
    case CheckBox:
    case MenuButton:
    case MenuItem: return {PNAccessibilityAction::Press};
    case Slider: return {PNAccessibilityAction::Increment, PNAccessibilityAction::Decrement};
    default: return {};
    }
}

PNAccessibility::Elements PNAccessibilityUnignoredChildren(PNAccessibility& element) {
    PNAccessibility::Elements children;
    for (auto& child : element.accessibilityChildren()) {
        if (child->accessibilityIsIgnored()) {
            // Ignored elements may be nested, hence the recursion. The promoted children take the
            // place of their parent, which preserves the order.
            const auto promoted = PNAccessibilityUnignoredChildren(*child);
            children.insert(children.end(), promoted.begin(), promoted.end());
        } else {
            children.push_back(std::move(child));
        }
    }
    return children;
}

void PNAccessibilityPostNotification(PNAccessibility& element, PNAccessibilityNotification notification) {
    AccessibilityBridge::post(element, notification);
}

DWRect PNAccessibilityFrameInView(const PNView* view, const DWRect& rect) {
    return view ? view->convertRectToScreen(rect) : DWRect();
}

DWPoint PNAccessibilityPointInView(const PNView* view, DWPoint point) {
    // Converts an empty rectangle at the point and takes its origin, so without a view the result
    // is zero.
    return PNAccessibilityFrameInView(view, {point, {}}).origin;
}
