#pragma once

#include "platform/toolkit/PNEvent.h"

#include <QPointF>

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QNativeGestureEvent;
class QTabletEvent;
class QTouchEvent;
class QWheelEvent;

/// Turns the input that Qt delivers to one window into events in the application's queue. It never handles them: by
/// the time they are, Qt's own call has returned, and the window is free to go.
class QtInput {
public:
    explicit QtInput(PNWindow& window) : _window(window) {}

    /// False for an event that is not input.
    bool translate(QEvent& event);

private:
    PNEvent make(PNEventType type, QPointF position, Qt::KeyboardModifiers modifiers) const;
    void button(const QMouseEvent& source);
    void motion(const QMouseEvent& source);
    void wheel(const QWheelEvent& source);
    void key(const QKeyEvent& source);
    void touch(const QTouchEvent& source);
    void stylus(const QTabletEvent& source);
    void gesture(const QNativeGestureEvent& source);

    PNWindow& _window;
    QPointF _lastPosition;
    PNEvent _lastPress;
    std::vector<PNTouch> _touches;
    int _stylusStage = 0;
    double _swipeDistance = 0;
};
