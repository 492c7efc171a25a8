#pragma once

#include "platform/runtime/PNTimer.h"
#include "telbrin/trim/TLTrimViewZoomInfo.h"

#include <optional>

class TLTrimView;

/// The time axis of a trim view, which owns this object: how far it is zoomed in and scrolled.
///
///     whole range -- a handle is held still --> zoomed <-- it is held against an edge --> scrolling
///          ^--------------- it is let go ---------+------------------------------------------'
///
/// Each move is an animation of the view's "zoomFactor" or "offset". The tracks are told its target before it starts,
/// and then each step. Main thread.
class TLTrimViewZoom {
public:
    enum class Direction { Earlier = -1, Later = 1 };

    explicit TLTrimViewZoom(TLTrimView& view) : _view(view) {}

    const TLTrimViewZoomInfo& info() const { return _info; }
    bool isZoomed() const { return _info.currentZoomFactor != 1; }
    bool isZooming() const { return _info.isZooming(); }
    double displayedMaxValue() const;

    /// To about five points for each frame. `time` keeps its place in the view. A waveform is never zoomed.
    void zoomIn(double time);
    /// The same in a moment, unless it is called off or asked for again before.
    void zoomInAfterHold(double time);
    void cancelZoomIn() { _zoomInTimer.invalidate(); }
    /// Stops scrolling, and zooms out once the last scroll step has ended.
    void zoomOut(double time);
    void cancelZoomOut() { _zoomOutTime.reset(); }

    /// Takes a step now and goes on until it is stopped. While scrolling, only sets the direction.
    void startScrolling(Direction direction);
    void stopScrolling() { _scrollTimer.invalidate(); }
    bool isScrolling() const { return _scrollTimer.isValid(); }

    // The steps of the animations
    void showZoomFactor(double factor);
    void showOffset(double offset);

private:
    double range() const;
    bool canZoom() const;
    void zoom(double factor, double time);
    void scroll();
    void zoomOutIfPending();
    void announceTarget();
    void announceStep();

    TLTrimView& _view;
    TLTrimViewZoomInfo _info;
    Direction _direction = Direction::Earlier;
    /// Present while a zoom out waits for a scroll step to end.
    std::optional<double> _zoomOutTime;
    PNTimer _zoomInTimer;
    PNTimer _scrollTimer;
};
