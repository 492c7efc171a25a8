#pragma once

#include "platform/runtime/PNNumbers.h"
#include "platform/toolkit/PNWindow.h"

// Posted by the application. It is active while one of its windows has the keyboard.
inline constexpr std::string_view PNApplicationWillBecomeActiveNotification =
    "PNApplicationWillBecomeActiveNotification";
inline constexpr std::string_view PNApplicationDidBecomeActiveNotification = "PNApplicationDidBecomeActiveNotification";
inline constexpr std::string_view PNApplicationDidResignActiveNotification = "PNApplicationDidResignActiveNotification";
// Posted once, in the first pass of the run loop after the application was made.
inline constexpr std::string_view PNApplicationDidFinishLaunchingNotification =
    "PNApplicationDidFinishLaunchingNotification";

/// What the application asks of the desktop around its windows.
enum class PNApplicationPresentationOptions : unsigned {
    Default = 0,
    /// These two together keep the desktop's panels below the application's windows at the shielding level.
    HideDock = 2,
    HideMenuBar = 8,
    /// Kept, but not in the application's power: the window manager keeps its keys for switching to itself.
    DisableProcessSwitching = 32,
};
PN_OPTION_SET(PNApplicationPresentationOptions);

/// The queue of events, and what all windows have in common.
///
/// Events wait in the queue until a pass of the run loop sends them to their windows, or a nested loop takes them.
/// That works alike under `run` and under a Qt host's own loop. Main thread.
class PNApplication : public PNResponder {
    PN_OBJECT(PNApplication, PNResponder);

public:
    /// Does not connect to the display: the first window does.
    static PNApplication& shared();

    /// Runs the run loop until `stop`.
    void run();
    /// Ends `run`, and the tracking and modal loops inside it.
    void stop();

    // Events

    /// The event that is being handled, or the last one that a nested loop took meanwhile. Null between events.
    const PNEvent* currentEvent() const { return _currentEvent ? &*_currentEvent : nullptr; }
    void postEvent(PNEvent event, bool atStart = false);
    /// Posts an event in place of the last one queued if that is of a `superseded` type, so that a slow frame is not
    /// followed by a backlog of old pointer positions.
    void postEventReplacing(PNEvent event, PNEventMask superseded);
    bool hasQueuedEvents(PNEventMask mask = PNEventMask::Any) const;
    /// Runs the run loop in `mode` until an event of these types is queued, and answers it; the others stay queued.
    /// Nothing when `PNClock::now` reaches `deadline` first, or the application is stopping.
    std::optional<PNEvent> nextEventMatchingMask(PNEventMask mask, double deadline = PNInfinity,
                                                 PNRunLoopMode mode = PNRunLoopMode::EventTracking,
                                                 bool dequeue = true);
    /// As `nextEventMatchingMask` in the tracking mode, but gives up as soon as `isOver` holds after a pass.
    std::optional<PNEvent> nextEventUnless(PNEventMask mask, const std::function<bool()>& isOver);
    /// Delivers an event now.
    void sendEvent(const PNEvent& event);
    /// Sees each event of these types before its window does, and swallows it by answering true.
    PNObservation monitorEvents(PNEventMask mask, std::function<bool(const PNEvent&)> handler);

    // Actions

    /// `target` if it answers the action. For null, the first taker along the responder chains of the sender (if it
    /// is a view), of the key window and of the main window, and last the application.
    std::shared_ptr<PNObject> targetForAction(std::string_view action, PNObject* target, PNObject* sender);
    /// False when nobody takes it.
    bool sendAction(std::string_view action, PNObject* target, PNObject* sender);

    // Windows

    /// The visible ones, in the order in which they were shown.
    std::vector<std::shared_ptr<PNWindow>> windows() const;
    /// Key "keyWindow".
    PNWindow* keyWindow() const { return _keyWindow; }
    /// The last key window that is no child or sheet, for as long as it is visible.
    PNWindow* mainWindow() const { return _mainWindow; }
    bool isActive() const { return _active; }

    /// Shows the window and lets only it take input, until `stopModalWithCode` or until it leaves the screen (which
    /// answers `Abort`). It is the caller who closes it.
    PNModalResponse runModalForWindow(const std::shared_ptr<PNWindow>& window);
    void stopModalWithCode(PNModalResponse response);
    PNWindow* modalWindow() const;
    bool isBlockedByModalWindow(const PNWindow& window) const;

    // Presentation

    /// Key "presentationOptions".
    PNApplicationPresentationOptions presentationOptions() const { return _presentationOptions; }
    /// Takes effect on the windows that show at once.
    void setPresentationOptions(PNApplicationPresentationOptions options);
    /// Whether the options hide both the dock and the menu bar.
    bool hidesDesktopPanels() const;

    // The user's preferences

    /// Whether buttons and sliders take part in keyboard focus. Unless it is set, here or as the default
    /// "PNFullKeyboardAccess", it is on from a press of Tab until the next click, and while a screen reader is at work.
    bool isFullKeyboardAccessEnabled() const;
    void setFullKeyboardAccessEnabled(std::optional<bool> enabled) { _fullKeyboardAccess = enabled; }
    /// Whether a screen reader is at work, for which controls should not hide. Key
    /// "accessibilityEnhancedUserInterface".
    bool isAccessibilityEnhancedUserInterfaceEnabled() const { return _enhancedUserInterface; }
    void setAccessibilityEnhancedUserInterfaceEnabled(bool enabled);
    /// The setting "PNIncreaseContrast" of the domain "telbrin".
    bool accessibilityDisplayShouldIncreaseContrast() const;
    /// Starts as that of the user's language.
    PNUserInterfaceLayoutDirection userInterfaceLayoutDirection() const;
    void setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection direction) { _layoutDirection = direction; }

private:
    friend class OffScreenSurface;
    friend class PNWindow;
    friend class QtWindowSurface;

    struct Monitor {
        PNEventMask mask;
        std::function<bool(const PNEvent&)> handler;
        bool isCancelled = false;
    };

    struct ModalSession {
        PNWindow* window;
        std::optional<PNModalResponse> response;
    };

    static void declareKeys(PNKeys<Self>& keys);

    void didConstruct() override;
    void scheduleDelivery();
    std::optional<PNEvent> takeEvent(PNEventMask mask, bool dequeue);
    void noteWayOfNavigating(const PNEvent& event);
    bool offerToMonitors(const PNEvent& event);

    void windowDidShow(PNWindow& window);
    void windowDidHide(PNWindow& window);
    void setKeyWindow(PNWindow* window);

    std::vector<PNEvent> _queue;
    bool _isDeliveryScheduled = false;
    bool _isRunning = false;
    bool _isStopping = false;
    std::optional<PNEvent> _currentEvent;
    std::vector<std::shared_ptr<Monitor>> _monitors;
    std::vector<ModalSession*> _modalSessions;
    std::vector<PNWindow*> _windows;
    PNWindow* _keyWindow = nullptr;
    PNWindow* _mainWindow = nullptr;
    bool _active = false;
    PNApplicationPresentationOptions _presentationOptions = PNApplicationPresentationOptions::Default;
    bool _enhancedUserInterface = false;
    bool _navigatesByKeyboard = false;
    std::optional<bool> _fullKeyboardAccess;
    std::optional<PNUserInterfaceLayoutDirection> _layoutDirection;
};
