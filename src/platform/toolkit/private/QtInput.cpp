/*
 * Translates Qt input events into PNEvents and posts them to the application's queue. translate()
 * sends each kind of event to its own method, which starts from make() for the window, flipped
 * location, modifiers and time, and then fills in what is particular to it. State between calls
 * supplies what a single Qt event lacks: the last press for click counts, the last position for
 * keys, the last touches for a cancel, the stylus stage and the swipe distance.
 */
#include "platform/toolkit/private/QtInput.h"

#include "platform/runtime/PNClock.h"
#include "platform/toolkit/PNApplication.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>

namespace {

constexpr double doubleClickDistance = 4;
/// Of the stylus's range.
constexpr double deepPressure = 0.8;
constexpr double minimumSwipeDistance = 60;

void post(PNEvent event) {
    PNApplication::shared().postEvent(std::move(event));
}

// Qt's Control becomes Command and its Meta becomes Control, so Ctrl+Shift arrives as Shift and
// Command together.
PNEventModifierFlags modifierFlags(Qt::KeyboardModifiers modifiers) {
    using enum PNEventModifierFlags;
    return (modifiers & Qt::ShiftModifier ? Shift : None) | (modifiers & Qt::ControlModifier ? Command : None) |
           (modifiers & Qt::AltModifier ? Option : None) | (modifiers & Qt::MetaModifier ? Control : None);
}

// Left wins over right, and right over the rest: a drag with both left and right held is a left
// drag. A press or release passes the single button that changed.
PNEventType forButtons(Qt::MouseButtons buttons, PNEventType left, PNEventType right, PNEventType other) {
    return buttons & Qt::LeftButton ? left : buttons & Qt::RightButton ? right : other;
}

char32_t functionCharacter(int key) {
    switch (key) {
    case Qt::Key_Up: return PNUpArrowFunctionKey;
    case Qt::Key_Down: return PNDownArrowFunctionKey;
    case Qt::Key_Left: return PNLeftArrowFunctionKey;
    case Qt::Key_Right: return PNRightArrowFunctionKey;
    case Qt::Key_Home: return PNHomeFunctionKey;
    case Qt::Key_End: return PNEndFunctionKey;
    case Qt::Key_PageUp: return PNPageUpFunctionKey;
    case Qt::Key_PageDown: return PNPageDownFunctionKey;
    case Qt::Key_Tab: return PNTabCharacter;
    case Qt::Key_Backtab: return PNBackTabCharacter;
    case Qt::Key_Return:
    case Qt::Key_Enter: return PNCarriageReturnCharacter;
    case Qt::Key_Escape: return PNEscapeCharacter;
    case Qt::Key_Backspace: return PNDeleteCharacter;
    // F3 becomes PNF1FunctionKey + 2. Zero means that the key stands for no character.
    default: return key >= Qt::Key_F1 && key <= Qt::Key_F35 ? PNF1FunctionKey + char32_t(key - Qt::Key_F1) : 0;
    }
}

/// From the key rather than from the event's text, which Ctrl turns into a control character.
char32_t character(const QKeyEvent& event) {
    // Qt numbers its non-printing keys from Key_Escape up; below that, the key code is the Unicode
    // character, with letters in upper case. The A key therefore gives "a", and "A" with Shift.
    // Caps Lock plays no part.
    if (event.key() >= Qt::Key_Escape)
        return functionCharacter(event.key());
    const auto upperCase = static_cast<char32_t>(event.key());
    return event.modifiers() & Qt::ShiftModifier ? upperCase : QChar::toLower(upperCase);
}

bool isModifierKey(int key) {
    return (key >= Qt::Key_Shift && key <= Qt::Key_Alt) || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

PNTouchPhase touchPhase(QEventPoint::State state) {
    switch (state) {
    case QEventPoint::Pressed: return PNTouchPhase::Began;
    case QEventPoint::Updated: return PNTouchPhase::Moved;
    case QEventPoint::Released: return PNTouchPhase::Ended;
    default: return PNTouchPhase::Stationary;
    }
}

} // namespace

bool QtInput::translate(QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: button(static_cast<QMouseEvent&>(event)); break;
    case QEvent::MouseMove: motion(static_cast<QMouseEvent&>(event)); break;
    case QEvent::Enter:
        // Going from a window to its child is not leaving, so the one replaces the other.
        _lastPosition = static_cast<QEnterEvent&>(event).position();
        // If an exit is still queued when the pointer enters, the enter takes its place, so the
        // exit is not handled after it.
        PNApplication::shared().postEventReplacing(
            make(PNEventType::MouseEntered, _lastPosition, QGuiApplication::keyboardModifiers()),
            PNEventMask::MouseExited);
        break;
    // Ignored while a button is held, as the drag goes on outside the window. Otherwise the
    // made-up position lies far from any window, so that nothing is found under the pointer.
    case QEvent::Leave:
        // Qt does not say where the pointer went, only that it is no longer here.
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            post(make(PNEventType::MouseExited, {-1e5, -1e5}, QGuiApplication::keyboardModifiers()));
        break;
    case QEvent::Wheel: wheel(static_cast<QWheelEvent&>(event)); break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: key(static_cast<QKeyEvent&>(event)); break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: touch(static_cast<QTouchEvent&>(event)); break;
    case QEvent::NativeGesture: gesture(static_cast<QNativeGestureEvent&>(event)); break;
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        // Left unhandled, so that Qt also makes a mouse event of it.
        stylus(static_cast<QTabletEvent&>(event));
        return false;
    default: return false;
    }
    event.accept();
    return true;
}

PNEvent QtInput::make(PNEventType type, QPointF position, Qt::KeyboardModifiers modifiers) const {
    // Qt measures y down from the top and events measure it up from the bottom: in a window 300
    // high, Qt's y of 10 becomes 290. The window's frame must be current for this to hold.
    return {.type = type,
            .window = PNWeak(&_window),
            .locationInWindow = {position.x(), _window.frame().height() - position.y()},
            .modifierFlags = modifierFlags(modifiers),
            .timestamp = PNClock::now()};
}

void QtInput::button(const QMouseEvent& source) {
    using enum PNEventType;
    const bool isPress = source.type() == QEvent::MouseButtonPress;
    const PNEventType type = isPress ? forButtons(source.button(), LeftMouseDown, RightMouseDown, OtherMouseDown)
                                     : forButtons(source.button(), LeftMouseUp, RightMouseUp, OtherMouseUp);
    PNEvent event = make(type, source.position(), source.modifiers());
    // A release carries the count of the press before it, so both halves of a double click say 2.
    event.clickCount = _lastPress.clickCount;
    if (isPress) {
        const DWPoint travel = event.locationInWindow - _lastPress.locationInWindow;
        const double interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
        // Each press is compared with the one just before it, so a run keeps counting up. With an
        // interval of 400 ms, presses of one button in one spot at 0, 0.3 and 0.6 s count 1, 2 and
        // 3; one at 1.2 s starts again at 1.
        const bool repeats = type == _lastPress.type && event.timestamp - _lastPress.timestamp <= interval &&
                             std::hypot(travel.x, travel.y) <= doubleClickDistance;
        event.clickCount = repeats ? event.clickCount + 1 : 1;
        event.pressure = 1;
        _lastPress = event;
    }
    post(std::move(event));
}

void QtInput::motion(const QMouseEvent& source) {
    using enum PNEventType;
    const bool isDrag = source.buttons() != Qt::NoButton;
    const PNEventType type =
        isDrag ? forButtons(source.buttons(), LeftMouseDragged, RightMouseDragged, OtherMouseDragged) : MouseMoved;
    _lastPosition = source.position();
    PNEvent event = make(type, _lastPosition, source.modifiers());
    event.pressure = isDrag ? 1 : 0;
    // A move still waiting in the queue is replaced by the newer one of its type, so moves do not
    // pile up behind a slow handler.
    PNApplication::shared().postEventReplacing(std::move(event), PNEventMaskFromType(type));
}

void QtInput::wheel(const QWheelEvent& source) {
    PNEvent event = make(PNEventType::ScrollWheel, source.position(), source.modifiers());
    // Only a device that reports phases and pixels counts as precise. For the others, 120 units of
    // angle are one notch: an angle delta of -60 scrolls by minus half of wheelNotch.
    event.hasPreciseScrollingDeltas = source.phase() != Qt::NoScrollPhase && !source.pixelDelta().isNull();
    const QPointF delta = event.hasPreciseScrollingDeltas ? QPointF(source.pixelDelta())
                                                          : QPointF(source.angleDelta()) / 120 * PNEvent::wheelNotch;
    event.scrollingDeltaX = delta.x();
    event.scrollingDeltaY = delta.y();
    event.isDirectionInvertedFromDevice = source.inverted();
    switch (source.phase()) {
    case Qt::ScrollBegin: event.phase = PNEventPhase::Began; break;
    case Qt::ScrollUpdate: event.phase = PNEventPhase::Changed; break;
    case Qt::ScrollEnd: event.phase = PNEventPhase::Ended; break;
    // Momentum goes into its own field and leaves `phase` unset, so that it can be told from
    // fingers still scrolling.
    case Qt::ScrollMomentum: event.momentumPhase = PNEventPhase::Changed; break;
    case Qt::NoScrollPhase: break;
    }
    post(std::move(event));
}

void QtInput::key(const QKeyEvent& source) {
    const bool isPress = source.type() == QEvent::KeyPress;
    // A key event has no position of its own, so it takes the pointer's last one.
    PNEvent event = make(isPress ? PNEventType::KeyDown : PNEventType::KeyUp, _lastPosition, source.modifiers());
    event.isARepeat = source.isAutoRepeat();
    // Press and release of a modifier both become FlagsChanged, without characters; the flags tell
    // them apart.
    if (isModifierKey(source.key()))
        event.type = PNEventType::FlagsChanged;
    else if (const char32_t typed = character(source))
        event.charactersIgnoringModifiers = {typed};
    // A key that repeats has not been let go of.
    if (isPress || !source.isAutoRepeat())
        post(std::move(event));
}

void QtInput::touch(const QTouchEvent& source) {
    // Only touches on a screen are direct. The event still counts as input, as translate() accepts
    // it either way.
    if (source.device() && source.device()->type() == QInputDevice::DeviceType::TouchPad)
        return;
    PNEvent event = make(PNEventType::DirectTouch, _lastPosition, source.modifiers());
    if (source.type() == QEvent::TouchCancel) {
        // Qt does not repeat which fingers were down.
        for (const PNTouch& touch : _touches)
            if (PNHasAny(touch.phase, PNTouchPhase::Touching))
                event.touches.push_back({touch.identity, PNTouchPhase::Cancelled, touch.locationInWindow});
    } else {
        for (const QEventPoint& point : source.points()) {
            // make() is called here just to flip the point. The event itself ends up with the
            // location of the last finger.
            event.locationInWindow = make(event.type, point.position(), {}).locationInWindow;
            event.touches.push_back({point.id(), touchPhase(point.state()), event.locationInWindow});
        }
    }
    // Kept for a later cancel, which has to name the touches that were down and where.
    _touches = event.touches;
    post(std::move(event));
}

void QtInput::stylus(const QTabletEvent& source) {
    const bool isDown = source.type() == QEvent::TabletMove && source.buttons() & Qt::LeftButton;
    // Stage 0 is no contact, 1 is contact and 2 a press of at least deepPressure. A release always
    // leads to 0.
    const int stage = !isDown ? 0 : source.pressure() < deepPressure ? 1 : 2;
    // One stage at a time, since it is the rise from 1 to 2 that makes a deep press.
    while (_stylusStage != stage) {
        // A move that arrives at pressure 0.9 from stage 0 posts stage 1 and then stage 2, both
        // with pressure 0.9. Lifting from there posts 1 and 0. An unchanged stage posts nothing.
        _stylusStage += stage > _stylusStage ? 1 : -1;
        PNEvent event = make(PNEventType::Pressure, source.position(), source.modifiers());
        event.pressure = source.pressure();
        event.stage = _stylusStage;
        post(std::move(event));
    }
}

void QtInput::gesture(const QNativeGestureEvent& source) {
    // BeginGesture is only the starting value: a begin keeps it, and the other cases set their own
    // type or return without posting.
    PNEvent event = make(PNEventType::BeginGesture, source.position(), source.modifiers());
    switch (source.gestureType()) {
    case Qt::BeginNativeGesture: _swipeDistance = 0; break;
    case Qt::ZoomNativeGesture:
        event.type = PNEventType::Magnify;
        event.magnification = source.value();
        break;
    case Qt::RotateNativeGesture:
        event.type = PNEventType::Rotate;
        event.rotation = -source.value();
        break;
    // Pans post nothing themselves. Those with three or more fingers add up until the gesture
    // ends.
    case Qt::PanNativeGesture: _swipeDistance += source.fingerCount() >= 3 ? source.delta().x() : 0; return;
    case Qt::EndNativeGesture:
        // Three-finger pans of -25, -20 and -20 add up to -65, which posts a Swipe with deltaX 1
        // and then the EndGesture. A total of 40 posts the EndGesture alone.
        if (std::abs(_swipeDistance) >= minimumSwipeDistance) {
            event.type = PNEventType::Swipe;
            event.deltaX = _swipeDistance < 0 ? 1 : -1;
            post(event);
        }
        event.type = PNEventType::EndGesture;
        break;
    default: return;
    }
    post(std::move(event));
}
