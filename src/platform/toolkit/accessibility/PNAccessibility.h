#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/runtime/PNValue.h"

class PNView;

enum class PNAccessibilityRole {
    /// Not an element: its children take its place.
    None,
    Window,
    Group,
    Button,
    CheckBox,
    MenuButton,
    Slider,
    ProgressIndicator,
    StaticText,
    Image,
    Menu,
    MenuItem,
    Separator,
    Toolbar,
};

enum class PNAccessibilityAction { Press, Increment, Decrement };
enum class PNAccessibilityOrientation { Unknown, Horizontal, Vertical };
enum class PNAccessibilityNotification { ValueChanged, LabelChanged, FocusChanged };

/// What a screen reader can learn of an element and do to it. Views and windows are elements; a part of a view
/// becomes one by deriving from `PNObject` and from this. Parts may be made anew for every question, as long as
/// `PNObject::isEqual` knows them again. Main thread.
class PNAccessibility {
public:
    using Elements = std::vector<std::shared_ptr<PNAccessibility>>;

    virtual ~PNAccessibility() = default;

    virtual PNAccessibilityRole accessibilityRole() const = 0;
    virtual bool accessibilityIsIgnored() const { return accessibilityRole() == PNAccessibilityRole::None; }
    virtual std::string accessibilityLabel() const { return {}; }
    virtual std::string accessibilityHelp() const { return {}; }
    /// In screen coordinates.
    virtual DWRect accessibilityFrame() const = 0;
    virtual DWPoint accessibilityActivationPoint() const { return accessibilityFrame().center(); }
    virtual PNAccessibilityOrientation accessibilityOrientation() const { return PNAccessibilityOrientation::Unknown; }
    virtual bool isAccessibilityEnabled() const { return true; }
    virtual bool isAccessibilityFocused() const { return false; }

    // The tree, ignored elements included.

    virtual std::shared_ptr<PNAccessibility> accessibilityParent() const = 0;
    virtual Elements accessibilityChildren() { return {}; }
    /// The part of this element that has the keyboard while the element has it. Null means the element itself.
    virtual std::shared_ptr<PNAccessibility> accessibilityFocusedUIElement() { return nullptr; }
    /// The deepest element below this one at a point of the screen, or null. Goes by the children's frames.
    virtual std::shared_ptr<PNAccessibility> accessibilityHitTest(DWPoint point);

    // The value: a number or a text, and for a check box whether it is checked. A button whose value is a bool is a
    // toggle, and the value says whether it is on.

    virtual PNValue accessibilityValue() const { return {}; }
    virtual PNValue accessibilityMinValue() const { return {}; }
    virtual PNValue accessibilityMaxValue() const { return {}; }
    /// The value in words.
    virtual std::string accessibilityValueDescription() const { return {}; }
    virtual void setAccessibilityValue(const PNValue&) {}

    // Actions. Each answers whether it did something.

    /// Those that go with the role, unless overridden.
    virtual std::vector<PNAccessibilityAction> accessibilityActions() const;
    virtual bool accessibilityPerformPress() { return false; }
    virtual bool accessibilityPerformIncrement() { return false; }
    virtual bool accessibilityPerformDecrement() { return false; }
};

/// The children of an element as a screen reader sees them: each ignored one is replaced by its own children.
PNAccessibility::Elements PNAccessibilityUnignoredChildren(PNAccessibility& element);

/// Tells screen readers of a change. Costs next to nothing when none is running.
void PNAccessibilityPostNotification(PNAccessibility& element, PNAccessibilityNotification notification);

/// From a view's coordinates to the screen's. Zero without a view or a window.
DWRect PNAccessibilityFrameInView(const PNView* view, const DWRect& rect);
DWPoint PNAccessibilityPointInView(const PNView* view, DWPoint point);
