#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/runtime/PNOptionSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PNView;
class PNWindow;
struct PNTrackingArea;

enum class PNEventType {
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    LeftMouseDragged = 6,
    RightMouseDragged = 7,
    MouseEntered = 8,
    MouseExited = 9,
    KeyDown = 10,
    KeyUp = 11,
    FlagsChanged = 12,
    ApplicationDefined = 15,
    CursorUpdate = 17,
    Rotate = 18,
    BeginGesture = 19,
    EndGesture = 20,
    ScrollWheel = 22,
    TabletPoint = 23,
    TabletProximity = 24,
    OtherMouseDown = 25,
    OtherMouseUp = 26,
    OtherMouseDragged = 27,
    Magnify = 30,
    Swipe = 31,
    Pressure = 34,
    DirectTouch = 37,
};

/// A set of event types: bit n stands for the type n.
enum class PNEventMask : std::uint64_t {
    None = 0,
    LeftMouseDown = 1ULL << 1,
    LeftMouseUp = 1ULL << 2,
    RightMouseDown = 1ULL << 3,
    RightMouseUp = 1ULL << 4,
    MouseMoved = 1ULL << 5,
    LeftMouseDragged = 1ULL << 6,
    RightMouseDragged = 1ULL << 7,
    MouseEntered = 1ULL << 8,
    MouseExited = 1ULL << 9,
    KeyDown = 1ULL << 10,
    KeyUp = 1ULL << 11,
    FlagsChanged = 1ULL << 12,
    ApplicationDefined = 1ULL << 15,
    ScrollWheel = 1ULL << 22,
    OtherMouseDown = 1ULL << 25,
    OtherMouseUp = 1ULL << 26,
    OtherMouseDragged = 1ULL << 27,
    Pressure = 1ULL << 34,
    DirectTouch = 1ULL << 37,
    AnyMouseDown = LeftMouseDown | RightMouseDown | OtherMouseDown,
    AnyMouseDragged = LeftMouseDragged | RightMouseDragged | OtherMouseDragged,
    AnyMouseUp = LeftMouseUp | RightMouseUp | OtherMouseUp,
    Any = ~0ULL,
};
PN_OPTION_SET(PNEventMask);

constexpr PNEventMask PNEventMaskFromType(PNEventType type) {
    return PNEventMask(1ULL << static_cast<int>(type));
}

/// On a PC keyboard, Command is the Ctrl key, Option is Alt and Control is Super.
enum class PNEventModifierFlags : unsigned {
    None = 0,
    Shift = 1 << 17,
    Control = 1 << 18,
    Option = 1 << 19,
    Command = 1 << 20,
};
PN_OPTION_SET(PNEventModifierFlags);

/// Where a scroll event stands in its gesture. A mouse wheel has no phases.
enum class PNEventPhase : unsigned { None = 0, Began = 1, Stationary = 2, Changed = 4, Ended = 8, Cancelled = 16 };
PN_OPTION_SET(PNEventPhase);

enum class PNTouchPhase : unsigned {
    Began = 1,
    Moved = 2,
    Stationary = 4,
    Ended = 8,
    Cancelled = 16,
    Touching = Began | Moved | Stationary,
    Any = 31,
};
PN_OPTION_SET(PNTouchPhase);

// The characters of keys that type no text.
inline constexpr char32_t PNTabCharacter = 0x09;
inline constexpr char32_t PNCarriageReturnCharacter = 0x0D;
inline constexpr char32_t PNBackTabCharacter = 0x19;
inline constexpr char32_t PNEscapeCharacter = 0x1B;
inline constexpr char32_t PNDeleteCharacter = 0x7F;
inline constexpr char32_t PNUpArrowFunctionKey = 0xF700;
inline constexpr char32_t PNDownArrowFunctionKey = 0xF701;
inline constexpr char32_t PNLeftArrowFunctionKey = 0xF702;
inline constexpr char32_t PNRightArrowFunctionKey = 0xF703;
/// F2 to F35 follow it.
inline constexpr char32_t PNF1FunctionKey = 0xF704;
inline constexpr char32_t PNHomeFunctionKey = 0xF729;
inline constexpr char32_t PNEndFunctionKey = 0xF72B;
inline constexpr char32_t PNPageUpFunctionKey = 0xF72C;
inline constexpr char32_t PNPageDownFunctionKey = 0xF72D;

/// One finger at one moment.
struct PNTouch {
    /// In the window for null.
    DWPoint locationInView(const PNView* view) const;

    /// The same from the moment the finger lands until it lifts.
    std::int64_t identity = 0;
    PNTouchPhase phase = PNTouchPhase::Began;
    DWPoint locationInWindow{};
    /// The view on which the finger landed; the window fills it in.
    std::weak_ptr<PNView> view{};
};

/// Something the user did. A plain value: fill in the fields that its type has, and leave the rest.
struct PNEvent {
    /// Where the pointer is now, in screen coordinates.
    static DWPoint mouseLocation();

    bool matches(PNEventMask mask) const { return PNHasAny(mask, PNEventMaskFromType(type)); }
    /// Whether at least one of these keys is held.
    bool hasModifier(PNEventModifierFlags flags) const { return PNHasAny(modifierFlags, flags); }
    /// The first of `charactersIgnoringModifiers`, or 0 when there is none.
    char32_t keyCharacter() const { return charactersIgnoringModifiers.empty() ? 0 : charactersIgnoringModifiers[0]; }

    /// Also for a view in another window than the event's.
    DWPoint locationInView(const PNView& view) const;
    DWPoint locationOnScreen() const;
    /// The same event at the same place of the screen, as another window sees it.
    PNEvent inWindow(PNWindow& other) const;
    /// The touches in one of `phases` that landed in `view` or below it; for null, wherever they landed.
    std::vector<PNTouch> touchesMatchingPhase(PNTouchPhase phases, const PNView* view) const;

    PNEventType type = PNEventType::ApplicationDefined;
    std::weak_ptr<PNWindow> window{};
    /// On the screen when there is no window.
    DWPoint locationInWindow{};
    PNEventModifierFlags modifierFlags = PNEventModifierFlags::None;
    /// By `PNClock::now`.
    double timestamp = 0;

    // Buttons
    int clickCount = 0;
    /// 0 to 1. A mouse button gives 1 while it is down.
    double pressure = 0;
    /// Of a pressure event: 0 released, 1 pressed, 2 pressed deeply. Only a stylus sends pressure events.
    int stage = 0;
    /// It is a finger that acts as the mouse.
    bool isFromTouch = false;

    // Keys
    /// What the key types with Shift alone taken into account.
    std::u32string charactersIgnoringModifiers{};
    bool isARepeat = false;

    // Scrolling. Positive deltas move the content right and down: a wheel turned away from the user gives a positive y.
    /// In points from a touchpad; a wheel's notch counts `PNEvent::wheelNotch`.
    double scrollingDeltaX = 0;
    double scrollingDeltaY = 0;
    bool hasPreciseScrollingDeltas = false;
    bool isDirectionInvertedFromDevice = false;
    PNEventPhase phase = PNEventPhase::None;
    PNEventPhase momentumPhase = PNEventPhase::None;
    static constexpr double wheelNotch = 5;

    // Gestures
    /// Of a swipe: 1 to the left, -1 to the right.
    double deltaX = 0;
    double magnification = 0;
    /// In degrees, counterclockwise.
    double rotation = 0;

    /// Every finger that is down or has just lifted.
    std::vector<PNTouch> touches{};
    /// The area that was entered or left.
    std::shared_ptr<const PNTrackingArea> trackingArea{};
    /// Free for whoever posts an event, to know it again.
    std::int64_t userData = 0;
};
