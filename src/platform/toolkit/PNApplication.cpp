/*
 * Queues input events, hands them to windows one at a time, and keeps track of the key, main and
 * modal windows. postEvent fills _queue; a block on the run loop then takes the front event and
 * passes it to sendEvent, which shows it to the monitors before a window gets it. Nested loops
 * take events through nextEventMatchingMask or nextEventUnless instead. Both ways go through
 * takeEvent, which keeps Pointer in step. Windows are held as raw pointers, so windowDidShow and
 * windowDidHide must frame the time a window is on screen.
 */
#include "platform/toolkit/PNApplication.h"

#include "platform/runtime/PNLocale.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNRunLoop.h"
#include "platform/runtime/PNScope.h"
#include "platform/runtime/PNUserDefaults.h"
#include "platform/toolkit/private/Pointer.h"
#include "platform/toolkit/private/Touchscreen.h"

#include <algorithm>

namespace {

constexpr auto keyEvents = PNEventMask::KeyDown | PNEventMask::KeyUp | PNEventMask::FlagsChanged;

/// Keys that reach a window with a sheet are the sheet's, and those that reach a pop-up are its parent's.
PNWindow* windowForKeys(PNWindow* window) {
    // The climb to a parent comes first, so that keys for a pop-up over a window with a sheet end
    // at the sheet: pop-up, parent, sheet. Going down first would stop at the parent.
    while (window && !window->canBecomeKeyWindow() && window->parentWindow())
        window = window->parentWindow();
    while (window && window->attachedSheet())
        window = window->attachedSheet();
    return window;
}

} // namespace

PNApplication& PNApplication::shared() {
    // The pointer is allocated and never deleted, so the application outlives static destructors
    // that may still use it at exit.
    static const auto& application = *new std::shared_ptr(PNMake<PNApplication>());
    return *application;
}

void PNApplication::declareKeys(PNKeys<Self>& keys) {
    keys.add("accessibilityEnhancedUserInterface", &Self::isAccessibilityEnhancedUserInterfaceEnabled,
             &Self::setAccessibilityEnhancedUserInterfaceEnabled);
    keys.add("keyWindow", &Self::keyWindow);
    keys.add("presentationOptions", &Self::presentationOptions, &Self::setPresentationOptions);
    keys.action("stop:", &Self::stop);
}

void PNApplication::didConstruct() {
    Base::didConstruct();
    // Under `run` or a host's own loop alike.
    PNRunLoop::main().perform(ifAlive(
        [this] { PNNotificationCenter::defaultCenter().post(PNApplicationDidFinishLaunchingNotification, this); }));
}

void PNApplication::run() {
    // Both flags get their old values back when run returns. After the outermost run _isStopping
    // is thus false again, and later calls of nextEventMatchingMask are not cut short.
    const PNScopedValue running(_isRunning, true);
    const PNScopedValue stopping(_isStopping, false);
    PNRunLoop::main().runUntil([this] { return _isStopping; });
}

void PNApplication::stop() {
    // Outside run this stays false, since no run would reset it and each later nested loop would
    // end at once. The wake-up makes a waiting loop test its condition again.
    _isStopping = _isRunning;
    PNRunLoop::main().wakeUp();
}

// Presentation

void PNApplication::setPresentationOptions(PNApplicationPresentationOptions options) {
    auto change = changing("presentationOptions");
    const bool hidPanels = hidesDesktopPanels();
    _presentationOptions = options;
    // The level is the one the window already has; it is set anew because its effect depends on
    // the two panel options. Going from Default to HideDock alone does not flip the answer.
    if (hidesDesktopPanels() != hidPanels)
        for (const auto& window : windows())
            if (window->level() == PNWindowLevel::Shielding)
                window->setLevel(PNWindowLevel::Shielding);
}

bool PNApplication::hidesDesktopPanels() const {
    constexpr auto panels = PNApplicationPresentationOptions::HideDock | PNApplicationPresentationOptions::HideMenuBar;
    return (_presentationOptions & panels) == panels;
}

// Events

void PNApplication::postEvent(PNEvent event, bool atStart) {
    // A control that follows a finger waits for mouse events in the queue, so they have to be made on the way in.
    if (event.type == PNEventType::DirectTouch && !Touchscreen::shared().filter(event, atStart))
        return;
    _queue.insert(atStart ? _queue.begin() : _queue.end(), std::move(event));
    scheduleDelivery();
    PNRunLoop::main().wakeUp();
}

void PNApplication::postEventReplacing(PNEvent event, PNEventMask superseded) {
    // Only the last event may go, so order is kept: with a drag and then a key press queued, a new
    // drag is added after both.
    if (!_queue.empty() && _queue.back().matches(superseded))
        _queue.pop_back();
    postEvent(std::move(event));
}

bool PNApplication::hasQueuedEvents(PNEventMask mask) const {
    return std::any_of(_queue.begin(), _queue.end(), [mask](const PNEvent& event) { return event.matches(mask); });
}

void PNApplication::scheduleDelivery() {
    // At most one block is pending: three events posted in a row schedule one, and each delivery
    // schedules the next.
    if (_queue.empty() || std::exchange(_isDeliveryScheduled, true))
        return;
    const auto deliver = [this] {
        _isDeliveryScheduled = false;
        const auto event = takeEvent(PNEventMask::Any, true);
        // First, since this event may open a modal loop in which the next ones are due.
        scheduleDelivery();
        if (event)
            sendEvent(*event);
    };
    // The tracking mode is left out, so that events stay queued for the loop that asks for them by
    // mask.
    PNRunLoop::main().perform(deliver, PNRunLoopMode::Default | PNRunLoopMode::ModalPanel);
}

std::optional<PNEvent> PNApplication::takeEvent(PNEventMask mask, bool dequeue) {
    const auto found = std::find_if(_queue.begin(), _queue.end(), [mask](const auto& e) { return e.matches(mask); });
    if (found == _queue.end())
        return std::nullopt;
    // A copy, since erasing makes found invalid. Peeking changes neither the pointer nor the
    // current event.
    PNEvent event = *found;
    if (dequeue) {
        _queue.erase(found);
        Pointer::shared().follow(event);
        // Set only while another event is being handled, as when a nested loop takes this one. At
        // the top level sendEvent sets it.
        if (_currentEvent)
            _currentEvent = event;
    }
    return event;
}

std::optional<PNEvent> PNApplication::nextEventMatchingMask(PNEventMask mask, double deadline, PNRunLoopMode mode,
                                                            bool dequeue) {
    PNRunLoop::main().runUntil([&] { return _isStopping || hasQueuedEvents(mask); }, mode, deadline);
    return _isStopping ? std::nullopt : takeEvent(mask, dequeue);
}

std::optional<PNEvent> PNApplication::nextEventUnless(PNEventMask mask, const std::function<bool()>& isOver) {
    PNRunLoop::main().runUntil([&] { return _isStopping || isOver() || hasQueuedEvents(mask); },
                               PNRunLoopMode::EventTracking);
    // isOver is asked once more after the loop, so it must bear repeated calls. When it holds, a
    // matching event stays in the queue.
    return _isStopping || isOver() ? std::nullopt : takeEvent(mask, true);
}

void PNApplication::sendEvent(const PNEvent& event) {
    const PNScopedValue<std::optional<PNEvent>> current(_currentEvent, event);
    Pointer& pointer = Pointer::shared();
    pointer.follow(event);
    noteWayOfNavigating(event);
    if (offerToMonitors(event))
        return;

    const auto source = event.window.lock();
    // Keys go by the event's window or else the key window, everything else by the pointer. The
    // window is retained because its handler may close it.
    const auto window = PNRetain(event.matches(keyEvents) ? windowForKeys(source ? source.get() : _keyWindow)
                                                          : pointer.windowForEvent(event));
    if (window && !isBlockedByModalWindow(*window))
        window->sendEvent(event.inWindow(*window));
    pointer.didSendEvent(event);
}

PNObservation PNApplication::monitorEvents(PNEventMask mask, std::function<bool(const PNEvent&)> handler) {
    const auto monitor = _monitors.emplace_back(std::make_shared<Monitor>(Monitor{mask, std::move(handler)}));
    return PNObservation([this, monitor] {
        // The flag matters when a handler cancels a monitor during offerToMonitors, which goes
        // through a copy of the list that still holds it.
        monitor->isCancelled = true;
        std::erase(_monitors, monitor);
    });
}

bool PNApplication::offerToMonitors(const PNEvent& event) {
    // The copy lets handlers add and remove monitors. They are asked in the order they were added,
    // and the first to answer true ends the round.
    const auto monitors = _monitors;
    return std::any_of(monitors.begin(), monitors.end(), [&](const auto& monitor) {
        return !monitor->isCancelled && event.matches(monitor->mask) && monitor->handler(event);
    });
}

// Actions

std::shared_ptr<PNObject> PNApplication::targetForAction(std::string_view action, PNObject* target, PNObject* sender) {
    if (action.empty())
        return nullptr;
    // A given target that does not answer the action ends the search; the responder chains are not
    // tried.
    if (target)
        return target->respondsToAction(action) ? PNRetain(target) : nullptr;

    PNResponder* const chains[] = {dynamic_cast<PNView*>(sender), _keyWindow ? _keyWindow->firstResponder() : nullptr,
                                   _mainWindow ? _mainWindow->firstResponder() : nullptr, this};
    for (PNResponder* start : chains)
        if (auto taker = start ? start->targetInChainForAction(action, sender) : nullptr)
            return taker;
    return nullptr;
}

bool PNApplication::sendAction(std::string_view action, PNObject* target, PNObject* sender) {
    const auto taker = targetForAction(action, target, sender);
    if (taker)
        taker->performAction(action, sender);
    return taker != nullptr;
}

// Windows

std::vector<std::shared_ptr<PNWindow>> PNApplication::windows() const {
    std::vector<std::shared_ptr<PNWindow>> windows;
    for (PNWindow* window : _windows)
        if (auto owned = PNRetain(window))
            windows.push_back(std::move(owned));
    return windows;
}

void PNApplication::windowDidShow(PNWindow& window) {
    _windows.push_back(&window);
}

void PNApplication::windowDidHide(PNWindow& window) {
    // Taken out first, so that the search for an heir below cannot find it.
    std::erase(_windows, &window);
    std::erase_if(_queue, [&](const PNEvent& event) {
        // A release still has to end the press that it belongs to.
        return event.window.lock().get() == &window && !event.matches(PNEventMask::AnyMouseUp);
    });
    if (_mainWindow == &window)
        _mainWindow = nullptr;
    if (_keyWindow == &window) {
        // The keyboard goes back to the window shown before. A real desktop then has the last word.
        const auto heir = std::find_if(_windows.rbegin(), _windows.rend(), [&](const PNWindow* other) {
            // A child gives the keyboard only to its parent. With A, then B, then A's sheet shown,
            // hiding the sheet skips B and picks A.
            return other->canBecomeKeyWindow() && (!window.parentWindow() || other == window.parentWindow());
        });
        setKeyWindow(heir != _windows.rend() ? *heir : nullptr);
    }
    PNRunLoop::main().wakeUp();
}

void PNApplication::setKeyWindow(PNWindow* window) {
    if (window == _keyWindow)
        return;
    auto change = changing("keyWindow");
    PNNotificationCenter& center = PNNotificationCenter::defaultCenter();
    const auto next = PNRetain(window);
    if (next && !_active)
        center.post(PNApplicationWillBecomeActiveNotification, this);

    // Observers of the notification above may have hidden the window, so its visibility is tested
    // here. The fields are all set before the calls below, which thus see the new state.
    const auto previous = PNRetain(std::exchange(_keyWindow, next && next->isVisible() ? window : nullptr));
    const bool isActive = _keyWindow != nullptr;
    const bool wasActive = std::exchange(_active, isActive);
    if (_keyWindow && !_keyWindow->parentWindow())
        _mainWindow = _keyWindow;

    if (previous)
        previous->keyStatusDidChange();
    if (next)
        next->keyStatusDidChange();
    if (isActive != wasActive)
        center.post(isActive ? PNApplicationDidBecomeActiveNotification : PNApplicationDidResignActiveNotification,
                    this);
    Pointer::shared().setNeedsTracking();
}

PNModalResponse PNApplication::runModalForWindow(const std::shared_ptr<PNWindow>& window) {
    // The caller's pointer may be reset while the loop runs, so a copy holds the window.
    const auto keepAlive = window;
    ModalSession session{keepAlive.get(), std::nullopt};
    _modalSessions.push_back(&session);
    const PNScopeExit endSession([this] { _modalSessions.pop_back(); });

    if (!keepAlive->isVisible())
        keepAlive->center();
    keepAlive->makeKeyAndOrderFront();
    PNRunLoop::main().runUntil([&] { return _isStopping || session.response || !keepAlive->isVisible(); },
                               PNRunLoopMode::ModalPanel);
    return session.response.value_or(PNModalResponse::Abort);
}

void PNApplication::stopModalWithCode(PNModalResponse response) {
    // Only the innermost session gets the response; the outer ones go on waiting.
    if (!_modalSessions.empty())
        _modalSessions.back()->response = response;
    PNRunLoop::main().wakeUp();
}

PNWindow* PNApplication::modalWindow() const {
    return _modalSessions.empty() ? nullptr : _modalSessions.back()->window;
}

bool PNApplication::isBlockedByModalWindow(const PNWindow& window) const {
    // Sheets and other children of the modal window count as part of it and stay usable. Without a
    // session nothing matches and the answer is false.
    for (const PNWindow* member = &window; member; member = member->parentWindow())
        if (member == modalWindow())
            return false;
    return modalWindow() != nullptr;
}

// The user's preferences

bool PNApplication::isFullKeyboardAccessEnabled() const {
    // The explicit setting wins, then the stored default; the guess from Tab, clicks or a screen
    // reader is only the fallback value.
    if (_fullKeyboardAccess)
        return *_fullKeyboardAccess;
    return PNUserDefaults::standardUserDefaults().boolForKey("PNFullKeyboardAccess",
                                                             _navigatesByKeyboard || _enhancedUserInterface);
}

void PNApplication::noteWayOfNavigating(const PNEvent& event) {
    const bool isTab = event.type == PNEventType::KeyDown && !event.hasModifier(PNEventModifierFlags::Option) &&
                       (event.keyCharacter() == PNTabCharacter || event.keyCharacter() == PNBackTabCharacter);
    if (!isTab && event.type != PNEventType::LeftMouseDown)
        return;
    // Only a change of mode notifies the window; a second Tab in a row does not.
    if (std::exchange(_navigatesByKeyboard, isTab) != isTab && _keyWindow)
        _keyWindow->notifyOfFocusChange(_keyWindow->firstResponder());
}

void PNApplication::setAccessibilityEnhancedUserInterfaceEnabled(bool enabled) {
    assignIfChanged("accessibilityEnhancedUserInterface", _enhancedUserInterface, enabled);
}

PNUserInterfaceLayoutDirection PNApplication::userInterfaceLayoutDirection() const {
    using enum PNUserInterfaceLayoutDirection;
    // The locale is read once, at the first call; a direction set by
    // setUserInterfaceLayoutDirection wins at any time.
    static const bool isRightToLeft = PNLocale::currentLocale().isRightToLeft();
    return _layoutDirection.value_or(isRightToLeft ? RightToLeft : LeftToRight);
}

bool PNApplication::accessibilityDisplayShouldIncreaseContrast() const {
    return PNUserDefaults::forDomain("telbrin").boolForKey("PNIncreaseContrast");
}
