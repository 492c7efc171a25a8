#pragma once

#include "platform/toolkit/accessibility/PNAccessibility.h"

class QAccessibleInterface;

/// Shows the elements of the desktop's windows to Qt, which speaks AT-SPI. An element gets its counterpart there only
/// once a screen reader asks for it, and loses it when it leaves the screen.
class AccessibilityBridge {
public:
    /// Called for every window that is put on a desktop.
    static void install();
    /// Asks the desktop whether a screen reader is on, and tells the application in time.
    static void checkForScreenReader();

    /// Null for null, and for an element that is in no window of the desktop.
    static QAccessibleInterface* counterpart(const std::shared_ptr<PNAccessibility>& element);
    static void post(PNAccessibility& element, PNAccessibilityNotification notification);
    /// Some elements are leaving the screen.
    static void elementsDidLeave();
};
