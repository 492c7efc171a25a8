/*
 * Draws a bar of ticks with two handles, and runs the drags that move them. Setters only store a
 * value and ask for layout; layout then passes the range to the track and places the handles, or
 * hides them when the range is invalid. A press goes through a nested event loop that turns
 * pointer positions into values and tells the delegate of each change. Observers of the keys hear
 * of the result once, after the loop.
 */
#include "telbrin/controls/widgets/TLSlowMotionSlider.h"

#include "platform/graphics/DWContext.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/toolkit/PNWindow.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/controls/widgets/TLVibrantColors.h"
#include "telbrin/utilities/TLLogging.h"
#include "telbrin/utilities/TLViewAdditions.h"

/// Ticks that stand further apart within the slow range.
class TLSlowMotionSliderTrackView final : public PNView {
    PN_OBJECT(TLSlowMotionSliderTrackView, PNView);

public:
    /// NaN draws a plain bar.
    void setRange(double minValue, double maxValue) {
        _minValue = minValue;
        _maxValue = maxValue;
        setNeedsDisplay();
    }

    void drawRect(DWContext& context, const DWRect& dirtyRect) override {
        if (std::isnan(_minValue) || std::isnan(_maxValue))
            return context.fillRect(dirtyRect, TLVibrantColors::gray(75));
        // With a width of 200 and a range of 0.25 to 0.5, ticks stand 3 points apart up to x = 50,
        // 5 apart up to 100, and 3 apart after that.
        drawTicks(context, 0, _minValue, 3, 0);
        drawTicks(context, _minValue, _maxValue, 5, 0);
        // The offset makes the last tick end flush with the right edge: for a width of 200 it is
        // fmod(199, 3) = 1, and tick 66 lands on 1 + 66 * 3 = 199.
        drawTicks(context, _maxValue, 1, 3, std::fmod(bounds().width() - 1, 3));
    }

private:
    void drawTicks(DWContext& context, double from, double to, double distance, double firstX) const {
        const DWSize size = bounds().size;
        const PNColor color = TLVibrantColors::current().played;
        const auto saved = context.saveState();
        // Ticks are laid over the full width and clipped to their part, so moving a handle
        // uncovers or hides ticks but does not shift them.
        context.clipToRect({from * size.width, 0, (to - from) * size.width, size.height});
        for (int tick = 0; tick < PNSaturate<short>(std::ceil(size.width / distance)); ++tick)
            context.fillRect({firstX + tick * distance, 0, 1, size.height}, color);
    }

    double _minValue = 0;
    double _maxValue = 1;
};

namespace {

constexpr double handleWidth = 3;

class TLSlowMotionSliderHandleView final : public PNView {
    PN_OBJECT(TLSlowMotionSliderHandleView, PNView);

public:
    void drawRect(DWContext& context, const DWRect&) override {
        context.fillPath(DWPath::roundedRect(bounds(), 1), TLVibrantColors::current().knob);
    }
};

} // namespace

void TLSlowMotionSlider::declareKeys(PNKeys<Self>& keys) {
    keys.add("minValue", &Self::minValue, &Self::setMinValue);
    keys.add("maxValue", &Self::maxValue, &Self::setMaxValue);
}

void TLSlowMotionSlider::didConstruct() {
    Base::didConstruct();
    _trackView = TLMakeView<TLSlowMotionSliderTrackView>();
    _minHandleView = PNMake<TLSlowMotionSliderHandleView>();
    _maxHandleView = PNMake<TLSlowMotionSliderHandleView>();
    setSubviews({_trackView, _minHandleView, _maxHandleView});

    const PNVisualFormat format({{"trackView", _trackView}});
    format.activate("H:|[trackView]|");
    // The three heights add up to the intrinsic height of 9. The handles are not constrained here,
    // as layout() sets their frames.
    format.activate("V:|-(3)-[trackView(3)]-(3)-|");
}

TLSlowMotionSlider::~TLSlowMotionSlider() {
    TLAuditedLogProem(this);
}

void TLSlowMotionSlider::setMinValue(double value) {
    if (std::exchange(_minValue, value) != value)
        setNeedsLayout();
}

void TLSlowMotionSlider::setMaxValue(double value) {
    if (std::exchange(_maxValue, value) != value)
        setNeedsLayout();
}

void TLSlowMotionSlider::layout() {
    Base::layout();
    const bool isValid = hasValidRange();
    _trackView->setRange(isValid ? _minValue : PNNaN, isValid ? _maxValue : PNNaN);
    for (const auto& [handle, value] : {std::pair(_minHandleView, _minValue), std::pair(_maxHandleView, _maxValue)}) {
        handle->setHidden(!isValid);
        // Taking the handle's width off the span keeps the handle inside at both ends: in a slider
        // 203 points wide, 0.5 puts its left edge at 100 and 1 at 200.
        if (isValid)
            handle->setFrame(
                centerScanRect({value * (bounds().width() - handleWidth), 0, handleWidth, bounds().height()}));
    }
}

PNView* TLSlowMotionSlider::hitTest(DWPoint point) {
    // The point is in the superview's coordinates, like the frame. Returning the slider itself,
    // not a subview, brings presses on a handle to mouseDown() here.
    return !isHidden() && frame().insetBy(-10, -10).contains(point) ? this : nullptr;
}

void TLSlowMotionSlider::mouseDown(const PNEvent& event) {
    const auto drag = dragBeginningAt(event.locationInView(*this));
    // Holds the window for the whole loop, during which delegate calls may change the view tree.
    const auto trackingWindow = PNRetain(window());
    if (!drag || !trackingWindow)
        return;

    const double minValueBefore = _minValue;
    const double maxValueBefore = _maxValue;
    if (const auto delegate = _delegate.lock())
        delegate->slowMotionSliderMouseDownEventTrackingBegan(*this);
    // The press itself is the first step, so a jump shows at once. The release only ends the loop:
    // its position is not used.
    for (std::optional<PNEvent> next = event; next && next->type != PNEventType::LeftMouseUp;
         next = trackingWindow->nextEventMatchingMask(PNEventMask::LeftMouseDragged | PNEventMask::LeftMouseUp))
        continueDrag(*drag, next->locationInView(*this).x);
    if (const auto delegate = _delegate.lock())
        delegate->slowMotionSliderMouseDownEventTrackingEnded(*this);

    // The setters do not notify, so it is done by hand, and a drag that ends where it began stays
    // silent.
    if (_minValue != minValueBefore)
        didChange("minValue");
    if (_maxValue != maxValueBefore)
        didChange("maxValue");
}

// A handle that is hit moves by as much as the pointer does; one that is missed on its outer side jumps to it.
std::optional<TLSlowMotionSlider::Drag> TLSlowMotionSlider::dragBeginningAt(DWPoint point) const {
    if (!hasValidRange())
        return std::nullopt;
    const DWRect minHandle = _minHandleView->frame();
    const DWRect maxHandle = _maxHandleView->frame();
    // Each handle can be caught up to 5 points beside it. The minimum is tried first, so it wins
    // where the two overlap.
    if (isMouseInRect(point, minHandle.insetBy(-5, 0)))
        return Drag{true, point.x, _minValue};
    if (isMouseInRect(point, maxHandle.insetBy(-5, 0)))
        return Drag{false, point.x, _maxValue};
    // A start of 0 at the track's left edge makes the value the pointer's own fraction: a press at
    // x = 20 on a track 200 wide gives 0.1. A press between the handles starts no drag.
    if (point.x < minHandle.minX() || point.x > maxHandle.maxX())
        return Drag{point.x < minHandle.minX(), _trackView->frame().minX(), 0};
    return std::nullopt;
}

void TLSlowMotionSlider::continueDrag(const Drag& drag, double x) {
    const double value = PNClamp((x - drag.startX) / _trackView->frame().width() + drag.startValue, 0, 1);
    if (value == (drag.movesMinimum ? _minValue : _maxValue))
        return;
    // The other end gives way to keep the range in order. From 0.3 to 0.5, dragging the minimum to
    // 0.6 makes both 0.6, and dragging the maximum to 0.2 makes both 0.2.
    setMinValue(drag.movesMinimum ? value : std::fmin(_minValue, value));
    setMaxValue(drag.movesMinimum ? std::fmax(_maxValue, value) : value);
    if (const auto delegate = _delegate.lock())
        delegate->slowMotionSliderTracksMouseDownEventWithCurrentValue(*this, value);
}
