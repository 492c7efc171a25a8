#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/runtime/PNObject.h"
#include "platform/runtime/PNTimer.h"

class PNView;
struct PNTouch;

enum class PNGestureRecognizerState { Possible = 0, Began = 1, Changed = 2, Ended = 3, Cancelled = 4 };

/// Recognizes a finger that rests on a view; the mouse does not count. It sends its action when the press is
/// recognized, whenever the finger moves afterwards, and when it lifts. A control under the finger then loses its
/// click. See `PNView::addGestureRecognizer`. Main thread.
class PNPressGestureRecognizer : public PNObject {
    PN_OBJECT(PNPressGestureRecognizer, PNObject);

public:
    /// The target is held weakly.
    PNPressGestureRecognizer(PNObject* target, std::string action);

    PNView* view() const { return _view.lock().get(); }
    PNGestureRecognizerState state() const { return _state; }
    /// Where the finger is; in the window for null.
    DWPoint locationInView(const PNView* view) const;
    void setMinimumPressDuration(double duration) { _minimumPressDuration = duration; }

private:
    friend class PNView;
    friend class Touchscreen;

    /// `didRecognize` is called just before the first action.
    void follow(const PNTouch& touch, const std::function<void()>& didRecognize);
    void enter(PNGestureRecognizerState state);

    std::weak_ptr<PNObject> _target;
    std::string _action;
    std::weak_ptr<PNView> _view;
    double _minimumPressDuration = 0.5;
    PNGestureRecognizerState _state = PNGestureRecognizerState::Possible;
    DWPoint _startLocation;
    DWPoint _location;
    PNTimer _pressTimer;
};
