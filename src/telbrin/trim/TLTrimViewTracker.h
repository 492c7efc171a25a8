#pragma once

#include "platform/runtime/PNTimer.h"
#include "platform/toolkit/PNEvent.h"
#include "telbrin/trim/TLTrimViewGeometry.h"

#include <optional>

class TLTrimViewZoom;

/// Follows the user's hold on one part of a trim view, which owns this object, and moves the values.
///
/// The mouse and a finger track from the press to the release. Keys and screen readers track until half a second after
/// their last change, or until a press takes over. Each tracking that the delegate is told of also ends, once, and the
/// delegate may end it or let go of the view inside any of its calls. Main thread.
class TLTrimViewTracker {
public:
    TLTrimViewTracker(TLTrimView& view, TLTrimViewZoom& zoom) : _view(view), _zoom(zoom) {}

    /// None while idle.
    TLTrimViewPart part() const { return _part; }

    /// Returns after the release.
    void trackMouse(const PNEvent& press);
    void touchesBegan(const PNEvent& event);
    void touchesMoved(const PNEvent& event);
    void touchesEnded(const PNEvent& event);
    /// A change by a key or a screen reader.
    void adjust(TLTrimViewPart part, double value);
    /// A grabbed handle travels with the time axis, which has moved by that many seconds.
    void followScroll(double distance);

    void finish();

private:
    struct Grab {
        /// From the pointer to the place of the value.
        double offset = 0;
        /// Absent for the mouse.
        std::optional<std::int64_t> touch;
        DWPoint location;
        int pressureStage = 0;
    };

    bool canStart() const;
    bool start(TLTrimViewPart part, std::optional<Grab> grab);
    bool grab(const TLTrimViewGeometry::Hit& hit, DWPoint location, std::optional<std::int64_t> touch);
    void followMouse(const PNEvent& event);
    void followPressure(int stage);
    bool takeTouchLocation(const PNEvent& event, PNTouchPhase phases);
    /// Within the displayed range.
    double pointedValue() const;

    void drag(const PNEvent& event);
    bool startOrStopScrolling(double value);
    /// The nearest value that a part can take while the others stay.
    double allowedValue(TLTrimViewPart part, double value) const;
    bool isAtLimit(double value) const;
    void movePart(TLTrimViewPart part, double value);
    void moveSelection(double value);
    void writeValue(TLTrimViewPart part, double value);

    template <class... Arguments>
    void tellDelegate(void (TLTrimViewDelegate::*method)(TLTrimView&, Arguments...), Arguments... arguments);

    TLTrimView& _view;
    TLTrimViewZoom& _zoom;
    TLTrimViewPart _part = TLTrimViewPart::None;
    /// Present while the mouse or a finger tracks.
    std::optional<Grab> _grab;
    /// Runs while keys or a screen reader track.
    PNTimer _stopTimer;
};
