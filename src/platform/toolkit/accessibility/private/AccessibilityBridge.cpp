/*
 * Keeps at most one QtAccessibleElement per element that Qt has been told about, and passes
 * changes on to Qt's accessibility. Windows reach Qt through the factory that install sets up.
 * Other elements are made by counterpart on first request, and their ids are kept in a list that
 * post searches and sweep clears. Both flags and the list are plain shared state without a lock,
 * so sweeps and screen reader checks are put on the main queue.
 */
#include "platform/toolkit/accessibility/private/AccessibilityBridge.h"

#include "platform/runtime/PNQueue.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/accessibility/private/QtAccessibleElement.h"
#include "platform/toolkit/private/QtWidgetSurface.h"
#include "platform/toolkit/private/QtWindowSurface.h"

#include <QDBusConnection>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QWindow>

namespace {

bool isInstalled = false;
bool isSweepScheduled = false;

/// The counterparts that are not windows. Qt owns them.
std::vector<QAccessible::Id>& counterparts() {
    // Allocated and never freed, so the list can still be used while static objects are being
    // destroyed at exit.
    static auto& ids = *new std::vector<QAccessible::Id>;
    return ids;
}

// Null once Qt no longer knows the id. The cast holds because only counterpart adds ids to the
// list, and it registers nothing but QtAccessibleElement.
QtAccessibleElement* counterpartWithId(QAccessible::Id id) {
    return static_cast<QtAccessibleElement*>(QAccessible::accessibleInterface(id));
}

QAccessibleInterface* existingCounterpart(const PNAccessibility& element) {
    for (const QAccessible::Id id : counterparts())
        if (QtAccessibleElement* candidate = counterpartWithId(id); candidate && candidate->standsFor(element))
            return candidate;
    return nullptr;
}

// Qt offers this factory objects of many kinds. Null for one that has no window of ours lets Qt go
// on to its other factories.
QAccessibleInterface* makeWindowCounterpart(const QString&, QObject* object) {
    const auto window = PNRetain(windowFromQt(object));
    return window ? new QtAccessibleElement(window, object) : nullptr;
}

struct ActivationWatcher final : QAccessible::ActivationObserver {
    void accessibilityActiveChanged(bool) override {
        PNQueue::main().async(&AccessibilityBridge::checkForScreenReader);
    }
};

void sweep() {
    // Cleared before the work, so that elements leaving during the sweep can schedule another one.
    isSweepScheduled = false;
    // Walks a copy, because the loop erases from the list itself.
    for (const QAccessible::Id id : std::vector(counterparts())) {
        if (const QtAccessibleElement* counterpart = counterpartWithId(id); !counterpart || !counterpart->isValid()) {
            std::erase(counterparts(), id);
            QAccessible::deleteAccessibleInterface(id);
        }
    }
}

void announceFocus(PNAccessibility& element) {
    // An element that is ignored and has no focused element inside leaves this null, and then
    // nothing is announced. Unlike the other notifications, focus makes a counterpart if there is
    // none yet.
    auto focused = element.accessibilityFocusedUIElement();
    if (!focused && !element.accessibilityIsIgnored())
        focused = std::dynamic_pointer_cast<PNAccessibility>(PNRetain(dynamic_cast<PNObject*>(&element)));
    if (QAccessibleInterface* counterpart = AccessibilityBridge::counterpart(focused)) {
        QAccessibleEvent event(counterpart, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void announceValue(QAccessibleInterface& counterpart) {
    if (const QAccessibleValueInterface* value = counterpart.valueInterface()) {
        QAccessibleValueChangeEvent event(&counterpart, value->currentValue());
        QAccessible::updateAccessibility(&event);
    } else if (counterpart.state().checkable) {
        // These bits say which states have changed, not what they are now. A check box marks only
        // checked, while a toggle button marks checked and pressed, matching what
        // QtAccessibleElement::state sets for it.
        QAccessible::State changed;
        changed.checked = true;
        changed.pressed = counterpart.role() == QAccessible::Button;
        QAccessibleStateChangeEvent event(&counterpart, changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

void AccessibilityBridge::install() {
    if (std::exchange(isInstalled, true))
        return;
    QAccessible::installFactory(&makeWindowCounterpart);
    static auto* watcher = new ActivationWatcher;
    QAccessible::installActivationObserver(watcher);
}

// Qt's bridge is active on most desktops whether or not anybody listens, so that alone says too little.
void AccessibilityBridge::checkForScreenReader() {
    if (!QAccessible::isActive())
        return;
    auto question =
        QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get");
    question.setArguments({"org.a11y.Status", "ScreenReaderEnabled"});
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(question));
    // The watcher is deleted in a later turn of the main queue, not inside its own signal. A
    // failed call or an invalid reply counts as no screen reader.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher] {
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        PNQueue::main().async([watcher, isOn = reply.isValid() && reply.value().variant().toBool()] {
            delete watcher;
            PNApplication::shared().setAccessibilityEnhancedUserInterfaceEnabled(isOn);
        });
    });
}

QAccessibleInterface* AccessibilityBridge::counterpart(const std::shared_ptr<PNAccessibility>& element) {
    QWindow* window = element ? QtAccessibleElement::windowOf(*element) : nullptr;
    if (!window)
        return nullptr;
    // A window inside a widget has an element of its own, below the widget's.
    if (const auto* shown = dynamic_cast<PNWindow*>(element.get()); shown && !PNQtWidgetSurface::of(*shown))
        return window->accessibleRoot();
    // The lookup has to come before making one: indexOfChild compares pointers, so an element must
    // keep the same interface for as long as it is listed.
    if (QAccessibleInterface* existing = existingCounterpart(*element))
        return existing;
    auto* made = new QtAccessibleElement(element, nullptr);
    counterparts().push_back(QAccessible::registerAccessibleInterface(made));
    return made;
}

void AccessibilityBridge::post(PNAccessibility& element, PNAccessibilityNotification notification) {
    if (!isInstalled || !QAccessible::isActive())
        return;
    if (notification == PNAccessibilityNotification::FocusChanged)
        return announceFocus(element);

    // Nobody cares for changes of an element that nobody has asked for.
    QAccessibleInterface* counterpart = existingCounterpart(element);
    if (!counterpart || !counterpart->isValid())
        return;
    if (notification == PNAccessibilityNotification::ValueChanged)
        return announceValue(*counterpart);
    // Whatever is neither a focus nor a value change is told to Qt as a new name.
    QAccessibleEvent event(counterpart, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

// Many calls in one turn lead to a single sweep. Validity is judged when the sweep runs, so an
// element that is back in a visible window by then keeps its counterpart.
void AccessibilityBridge::elementsDidLeave() {
    if (!counterparts().empty() && !std::exchange(isSweepScheduled, true))
        PNQueue::main().async(&sweep);
}
