/*
 * Shows a shorter stretch of the time axis while a handle is held, moves that stretch along, and
 * brings the whole range back. zoom() and scroll() put a target into _info, announce it to the
 * track controllers and animate a property of the view. showZoomFactor() and showOffset() take in
 * the values on the way, pass them to the tracks and ask for a layout. A zoom-out waits until a
 * running scroll step is done.
 */
#include "telbrin/trim/TLTrimViewZoom.h"

#include "platform/toolkit/PNAnimationContext.h"
#include "telbrin/trim/TLTrackViewController.h"
#include "telbrin/trim/TLTrimView.h"
#include "telbrin/trim/TLTrimViewGeometry.h"

namespace {

constexpr double holdDuration = 0.8;
constexpr double zoomDuration = 0.3;
constexpr double scrollStepDuration = 0.3;
constexpr double pointsPerFrame = 5;

/// For callbacks: the zoom lives as long as its view, which a delegate may let go of meanwhile.
std::function<void()> whileAlive(TLTrimView& view, std::function<void()> function) {
    return [weakView = PNWeak(&view), function = std::move(function)] {
        if (const auto view = weakView.lock())
            function();
    };
}

} // namespace

double TLTrimViewZoom::range() const {
    return _view.maxValue() - _view.minValue();
}

// It is the visible duration that changes evenly, and the offset with it, so that the centre of a zoom stays in place.
double TLTrimViewZoom::displayedMaxValue() const {
    if (_info.fromZoomFactor == _info.toZoomFactor)
        return _view.maxValue();
    // Halfway from factor 1 to 15 in a range of 60 s, 32 s are visible, midway between 60 and 4.
    return _info.currentOffset +
           std::lerp(range() / _info.fromZoomFactor, range() / _info.toZoomFactor, _info.zoomProgress());
}

// Zooming

void TLTrimViewZoom::zoomIn(double time) {
    const double frameRate = _view.nominalFrameRate() > 0 ? _view.nominalFrameRate() : 30;
    // A film of 60 s at 30 frames per second in a clip 600 points wide gives 5 * 30 * 60 / 600 =
    // 15, so 4 s stay in view. A clip without width gives no finite factor and no zoom.
    const double factor = std::ceil(pointsPerFrame * frameRate * range() / _view.geometry().clipFrame().width());
    if (canZoom() && std::isfinite(factor))
        zoom(std::fmax(factor, 1), time);
}

void TLTrimViewZoom::zoomInAfterHold(double time) {
    // The common modes let the timer fire while the mouse is being tracked.
    _zoomInTimer =
        PNTimer::after(holdDuration, whileAlive(_view, [this, time] { zoomIn(time); }), PNRunLoopMode::Common);
}

void TLTrimViewZoom::zoomOut(double time) {
    cancelZoomIn();
    stopScrolling();
    _zoomOutTime = time;
    zoomOutIfPending();
}

void TLTrimViewZoom::zoomOutIfPending() {
    // The last scroll step may still be running; its completion calls this again.
    if (_zoomOutTime && !_view.animator().isAnimatingKey("offset"))
        zoom(1, *std::exchange(_zoomOutTime, std::nullopt));
}

bool TLTrimViewZoom::canZoom() const {
    const auto& tracks = _view.trackViewControllers();
    return _view.maxValue() != 0 && (tracks.empty() || !tracks.back()->showsAudioTrackPreview());
}

void TLTrimViewZoom::zoom(double factor, double time) {
    if (factor == _info.toZoomFactor)
        return;
    const double center = PNClamp(time, _view.minValue(), _view.maxValue());
    const double visible = range() / factor;
    // Turning back halfway takes half the time.
    const double duration = zoomDuration * _info.zoomProgress();

    _info.fromZoomFactor = std::exchange(_info.toZoomFactor, factor);
    _info.fromOffset = _info.toOffset;
    // The time keeps its relative place: with 4 of 60 s visible, 45 s gives an offset of 42, and
    // lies three quarters along both before and after.
    _info.toOffset =
        PNClamp(center - center / _view.maxValue() * visible, _view.minValue(), _view.maxValue() - visible);
    _info.centerTime = center;
    announceTarget();
    PNAnimationContext::runAnimationGroup([&](PNAnimationContext& context) {
        context.duration = duration;
        context.timingFunction = LMMediaTimingFunction::easeInEaseOut();
        _view.animator().setValueForKey(factor, "zoomFactor");
    });
    // Comes last, because the delegate may let go of the view and this object with it.
    if (const auto delegate = _view.delegate())
        delegate->trimViewDidZoomBy(_view, factor);
}

void TLTrimViewZoom::showZoomFactor(double factor) {
    // The test is written so as to refuse NaN as well as zero and less.
    if (!isZooming() || !(factor > 0))
        return;
    _info.currentZoomFactor = factor;
    _info.currentOffset = std::lerp(_info.fromOffset, _info.toOffset, _info.zoomProgress());
    announceStep();
}

// Scrolling

void TLTrimViewZoom::startScrolling(Direction direction) {
    _direction = direction;
    if (isScrolling())
        return;
    _scrollTimer = PNTimer::every(scrollStepDuration, whileAlive(_view, [this] { scroll(); }), PNRunLoopMode::Common);
    // The timer first fires after a full step, so the first step is taken here.
    scroll();
}

// A step goes on from wherever the one before has got to.
void TLTrimViewZoom::scroll() {
    const double visible = range() / _info.currentZoomFactor;
    const auto& tracks = _view.trackViewControllers();
    const double amount = tracks.empty() ? visible / 10 : tracks.back()->allowedScrollAmount();
    const double target = _info.currentOffset + static_cast<int>(_direction) * amount;

    _info.fromOffset = _info.toOffset;
    // In a range of 0 to 60 s with 4 s visible, the offset ends at 56.
    _info.toOffset = PNClamp(target, _view.minValue(), _view.maxValue() - visible);
    announceTarget();
    PNAnimationContext::runAnimationGroup(
        [&](PNAnimationContext& context) {
            // As long as the timer's interval, and linear, so that the steps join into an even
            // movement.
            context.duration = scrollStepDuration;
            context.timingFunction = LMMediaTimingFunction::linear();
            _view.animator().setValueForKey(_info.toOffset, "offset");
        },
        whileAlive(_view, [this] { zoomOutIfPending(); }));
}

void TLTrimViewZoom::showOffset(double offset) {
    _info.currentOffset = offset;
    announceStep();
}

void TLTrimViewZoom::announceTarget() {
    for (const auto& track : _view.trackViewControllers())
        track->startThumbnailGenerationWithZoomInfo(_info);
}

void TLTrimViewZoom::announceStep() {
    for (const auto& track : _view.trackViewControllers())
        track->zoomWithInfo(_info);
    _view.setNeedsLayout();
}
