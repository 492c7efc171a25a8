/*
 * Answers Qt's questions about one element by asking the live element each time, so nothing is
 * cached here that could go stale. The methods reach it through element(), which puts an empty
 * GoneElement in place of one that has been destroyed, so they need no null checks. Moves through
 * the tree go through AccessibilityBridge::counterpart, which gives the same interface for the
 * same element. Reads are answered at once, while actions are put on the main queue.
 */
#include "platform/toolkit/accessibility/private/QtAccessibleElement.h"

#include "platform/runtime/PNQueue.h"
#include "platform/toolkit/PNWindow.h"
#include "platform/toolkit/accessibility/private/AccessibilityBridge.h"
#include "platform/toolkit/private/QtScreen.h"
#include "platform/toolkit/private/QtWidgetSurface.h"
#include "platform/toolkit/private/QtWindowSurface.h"

#include <QCoreApplication>

namespace {

// With no parent and no window, it makes windowOf return null, so a counterpart without a Qt
// object becomes invalid and the next sweep removes it.
struct GoneElement final : PNAccessibility {
    PNAccessibilityRole accessibilityRole() const override { return PNAccessibilityRole::None; }
    DWRect accessibilityFrame() const override { return {}; }
    std::shared_ptr<PNAccessibility> accessibilityParent() const override { return nullptr; }
};

// Uses Qt's own names, which doAction compares with when a name comes back.
QString actionName(PNAccessibilityAction action) {
    switch (action) {
    case PNAccessibilityAction::Press: return QAccessibleActionInterface::pressAction();
    case PNAccessibilityAction::Increment: return QAccessibleActionInterface::increaseAction();
    case PNAccessibilityAction::Decrement: return QAccessibleActionInterface::decreaseAction();
    }
    return {};
}

// Qt gets a finite double in every case: an empty value, a string, NaN or infinity all become 0.0.
QVariant number(const PNValue& value) {
    return value.isNumber() && std::isfinite(value.as<double>()) ? value.as<double>() : 0.0;
}

// The element's own description wins, then a value that is itself a string. A bare number such as
// 0.5 without a description gives an empty string.
std::string valueInWords(const PNAccessibility& element) {
    const std::string words = element.accessibilityValueDescription();
    const PNValue value = element.accessibilityValue();
    return words.empty() && value.isString() ? value.as<std::string>() : words;
}

} // namespace

// Only an element that is not a PNResponder is also held strongly. Holding a view or window that
// way would keep it alive for as long as its counterpart exists.
QtAccessibleElement::QtAccessibleElement(const std::shared_ptr<PNAccessibility>& element, QObject* object)
    : _element(element), _ownedPart(dynamic_cast<PNResponder*>(element.get()) ? nullptr : element), _object(object) {}

std::shared_ptr<PNAccessibility> QtAccessibleElement::element() const {
    const auto element = _element.lock();
    return element ? element : std::make_shared<GoneElement>();
}

// Climbs the parents until it meets a window, so the answer follows an element that moves. A
// hidden window counts as none, and so does a chain that ends without one.
QWindow* QtAccessibleElement::windowOf(const PNAccessibility& element) {
    if (const auto* window = dynamic_cast<const PNWindow*>(&element))
        return window->isVisible() ? windowToQt(*window) : nullptr;
    const auto parent = element.accessibilityParent();
    return parent ? windowOf(*parent) : nullptr;
}

// A part is compared by isEqual, so a new object that equals the old one finds the same
// counterpart. Everything else is compared by address, and an element that has gone matches
// nothing.
bool QtAccessibleElement::standsFor(const PNAccessibility& other) const {
    const auto* part = dynamic_cast<const PNObject*>(_ownedPart.get());
    const auto* otherObject = part ? dynamic_cast<const PNObject*>(&other) : nullptr;
    return otherObject ? part->isEqual(*otherObject) : _element.lock().get() == &other;
}

// The counterpart of a window stays valid while the window is hidden, as long as the window
// exists. Any other must lie in a visible window, which is what lets the sweep find those that
// have left.
bool QtAccessibleElement::isValid() const {
    return _object ? !_element.expired() : window() != nullptr;
}

// Each pointer is cast to its base before it becomes a void*, because the bases lie at different
// addresses within the object. The value interface is offered only for sliders and progress
// indicators with a number, so announceValue reports a check box as a change of state instead.
void* QtAccessibleElement::interface_cast(QAccessible::InterfaceType type) {
    const PNAccessibilityRole kind = element()->accessibilityRole();
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::ValueInterface && element()->accessibilityValue().isNumber() &&
        (kind == PNAccessibilityRole::Slider || kind == PNAccessibilityRole::ProgressIndicator))
        return static_cast<QAccessibleValueInterface*>(this);
    return nullptr;
}

// The tree

QAccessibleInterface* QtAccessibleElement::parent() const {
    // Skips ignored ancestors, so that the way up agrees with child and childCount, which list
    // only unignored children.
    auto ancestor = element()->accessibilityParent();
    while (ancestor && ancestor->accessibilityIsIgnored())
        ancestor = ancestor->accessibilityParent();
    if (ancestor)
        return AccessibilityBridge::counterpart(ancestor);
    // Nothing is above this element. A window inside a widget continues in the widget's own tree,
    // and anything else hangs below the application.
    const auto* window = dynamic_cast<const PNWindow*>(element().get());
    const PNQtWidgetSurface* hosted = window ? PNQtWidgetSurface::of(*window) : nullptr;
    return hosted ? hosted->hostAccessible() : QAccessible::queryAccessibleInterface(qApp);
}

QAccessibleInterface* QtAccessibleElement::child(int index) const {
    const auto children = PNAccessibilityUnignoredChildren(*element());
    // A negative index turns into a huge one here, so the one comparison below rejects both ends:
    // -1 is as much out of range as childCount().
    const auto position = static_cast<std::size_t>(index);
    return position < children.size() ? AccessibilityBridge::counterpart(children[position]) : nullptr;
}

int QtAccessibleElement::childCount() const {
    return static_cast<int>(PNAccessibilityUnignoredChildren(*element()).size());
}

int QtAccessibleElement::indexOfChild(const QAccessibleInterface* child) const {
    const auto children = PNAccessibilityUnignoredChildren(*element());
    // Comparing pointers works because counterpart returns the existing interface for an element
    // it knows. The search can make counterparts for the children it passes.
    for (std::size_t index = 0; index < children.size(); ++index)
        if (AccessibilityBridge::counterpart(children[index]) == child)
            return static_cast<int>(index);
    return -1;
}

QAccessibleInterface* QtAccessibleElement::childAt(int x, int y) const {
    // Aims at the middle of the pixel: (10, 20) is tested as (10.5, 20.5), which keeps the point
    // off the edge shared by two neighbours.
    return AccessibilityBridge::counterpart(element()->accessibilityHitTest(pointFromQt({x + 0.5, y + 0.5})));
}

// Properties

QString QtAccessibleElement::text(QAccessible::Text kind) const {
    const auto source = element();
    const std::string label = source->accessibilityLabel();
    const std::string words = valueInWords(*source);
    switch (kind) {
    // An element without a label is named by its value. A slider labelled "Volume" with the words
    // "50 percent" has the name "Volume" and the description "50 percent"; without the label its
    // name is "50 percent" and its description is the help text, so the words are not given twice.
    case QAccessible::Name: return QString::fromStdString(label.empty() ? words : label);
    case QAccessible::Value: return QString::fromStdString(words);
    // AT-SPI has no value in words, so it is read out as the description.
    case QAccessible::Description:
        return QString::fromStdString(label.empty() || words.empty() || words == label ? source->accessibilityHelp()
                                                                                       : words);
    default: return {};
    }
}

QRect QtAccessibleElement::rect() const {
    return rectToQt(element()->accessibilityFrame());
}

QAccessible::Role QtAccessibleElement::role() const {
    switch (element()->accessibilityRole()) {
        using enum PNAccessibilityRole;
    case None: return QAccessible::NoRole;
    case Window: return QAccessible::Window;
    case Group: return QAccessible::Grouping;
    case Button: return QAccessible::Button;
    case CheckBox: return QAccessible::CheckBox;
    case MenuButton: return QAccessible::ButtonMenu;
    case Slider: return QAccessible::Slider;
    case ProgressIndicator: return QAccessible::ProgressBar;
    case StaticText: return QAccessible::StaticText;
    case Image: return QAccessible::Graphic;
    case Menu: return QAccessible::PopupMenu;
    case MenuItem: return QAccessible::MenuItem;
    case Separator: return QAccessible::Separator;
    case Toolbar: return QAccessible::ToolBar;
    }
    // Reached only by a value outside the cases above. Without a default there, the compiler can
    // warn when a new role is left out.
    return QAccessible::NoRole;
}

QAccessible::State QtAccessibleElement::state() const {
    const auto source = element();
    const PNAccessibilityRole kind = source->accessibilityRole();
    const PNValue value = source->accessibilityValue();
    const auto* window = dynamic_cast<const PNWindow*>(source.get());

    QAccessible::State state;
    state.invalid = !isValid();
    state.active = window && window->isKeyWindow();
    state.disabled = !source->isAccessibilityEnabled();
    // Taken from the actions: an element that offers none is not reported as focusable.
    state.focusable = !source->accessibilityActions().empty();
    state.focused = source->isAccessibilityFocused();
    // A button with a state is a toggle. Readers take either mark for its being on, so it gets both.
    const bool isToggle = kind == PNAccessibilityRole::Button && value.isBool();
    // A momentary PNButton has an empty value and so is not checkable, while one with a state
    // gives a bool. A menu item becomes checkable by having a number.
    state.checkable = kind == PNAccessibilityRole::CheckBox || isToggle ||
                      (kind == PNAccessibilityRole::MenuItem && value.isNumber());
    state.checked = state.checkable && value.isNumber() && value.as<bool>();
    state.pressed = isToggle && state.checked;
    state.hasPopup = kind == PNAccessibilityRole::MenuButton;
    return state;
}

// Actions and values

QStringList QtAccessibleElement::actionNames() const {
    QStringList names;
    for (const PNAccessibilityAction action : element()->accessibilityActions())
        names.append(actionName(action));
    return names;
}

// Later, since an action may open a menu, and the screen reader waits for this call to return.
void QtAccessibleElement::doAction(const QString& name) {
    // Holds the element strongly, so that it is still there when the queue gets to it, even if its
    // view has left by then. An unknown name does nothing.
    PNQueue::main().async([source = element(), name] {
        if (name == pressAction())
            source->accessibilityPerformPress();
        else if (name == increaseAction())
            source->accessibilityPerformIncrement();
        else if (name == decreaseAction())
            source->accessibilityPerformDecrement();
    });
}

QVariant QtAccessibleElement::currentValue() const {
    return number(element()->accessibilityValue());
}

void QtAccessibleElement::setCurrentValue(const QVariant& value) {
    // NaN and infinity are dropped and leave the old value in place. Unlike an action, the change
    // is made before this returns.
    if (std::isfinite(value.toDouble()))
        element()->setAccessibilityValue(value.toDouble());
}

QVariant QtAccessibleElement::minimumValue() const {
    return number(element()->accessibilityMinValue());
}

QVariant QtAccessibleElement::maximumValue() const {
    return number(element()->accessibilityMaxValue());
}
