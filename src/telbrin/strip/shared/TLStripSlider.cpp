/*
 * Shows a value in a range as a knob over a track, with an optional label for the elapsed time
 * beside the knob. Setters store the value and call `updateKnob`, which hides or centres the knob
 * at once but leaves its position to the next `updateConstraints`. Both work from
 * `normalizedCurrentValue`, which is NaN when there is no usable range. Values that come from the
 * model enter through `setCurrentValue`, while `chooseValue` also writes the result back through
 * the binding. The label is placed again when the knob's frame or the inner knob's frame changes.
 */
#include "telbrin/strip/shared/TLStripSlider.h"

#include "platform/media/playback/TLPlayerLayer.h"
#include "platform/runtime/PNFormatter.h"
#include "telbrin/strip/shared/TLStripElapsedTimeView.h"
#include "telbrin/strip/shared/TLStripTrackView.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLUpdateBinding.h"
#include "telbrin/utilities/TLViewAdditions.h"

namespace {

constexpr double trackHeight = 24;
constexpr double elapsedTimeMargin = 8;
/// Below all else, so that the time gives way to the ends of the slider and never stretches it.
constexpr PNLayoutPriority elapsedTimePriority = 49;
constexpr double accessibilityStepCount = 20;

/// Near either end the preview slides from being centred on the knob to growing inward only.
double centeringWithinBounds(double position, double width) {
    // The share of the width within which the preview would stick out. With an edge of 0.2, a
    // position of 0.1 gives 0.1 / 0.2 / 2 = 0.25 and one of 0.9 gives 0.75; both sides reach 0.5
    // at the edge, so the preview does not jump.
    const double edge = (TLStripKnobView::previewGrowth + TLStripKnobView::bodyWidth / 2) / width;
    // A width of 0 makes the edge infinite, and in a narrow slider the two end zones would
    // overlap. Both cases keep the preview centred, as does a NaN position, which fails the
    // comparisons below.
    if (!(edge > 0 && edge < 0.5))
        return 0.5;
    if (position < edge)
        return PNClamp(position / edge / 2, 0, 0.5);
    if (position > 1 - edge)
        return PNClamp(1 - (1 - position) / edge / 2, 0.5, 1);
    return 0.5;
}

} // namespace

void TLStripSlider::declareKeys(PNKeys<Self>& keys) {
    keys.add("minValue", &Self::minValue, &Self::setMinValue).exposedAsBinding();
    keys.add("maxValue", &Self::maxValue, &Self::setMaxValue).exposedAsBinding();
    keys.add("currentValue", &Self::currentValue, &Self::setCurrentValue).exposedAsBinding();
    keys.add("trackView", &Self::trackView, &Self::setTrackView);
    keys.add("scrubPlayerLayer", &Self::scrubPlayerLayer, &Self::setScrubPlayerLayer);
}

TLStripSlider::TLStripSlider(const DWRect& frame, std::shared_ptr<TLStripKnobView> knobView)
    : Base(frame), _knobView(std::move(knobView)) {}

void TLStripSlider::didConstruct() {
    Base::didConstruct();
    setAcceptsTouchEvents(true);
    setAccessibilityRole(PNAccessibilityRole::Slider);
    setAccessibilityLabel(TLLocalizedString("KEYRAIL_SCRUBBER_ACCESSIBILITY_LABEL"));

    _knobView->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_knobView);
    _knobPositionConstraint = _knobView->leftAnchor() == leftAnchor();
    PNLayoutConstraint::activate({
        _knobPositionConstraint,
        _knobView->topAnchor() == topAnchor(),
        _knobView->bottomAnchor() == bottomAnchor(),
        _knobView->widthAnchor() == TLStripKnobView::bodyWidth,
    });
    updateKnob();

    _observations += observe(*_knobView, "frame", [this] { placeElapsedTime(); });
    // The inner knob can change its size while the outer one stays put, and the label is attached
    // to the inner one.
    _observations += observe(*_knobView->expandableInnerKnobView(), "frame", [this] { placeElapsedTime(); });
}

// The value

void TLStripSlider::setRangeLimit(std::string_view key, double& limit, double value) {
    if (PNIsSameNumber(limit, value))
        return;
    auto change = changing(key);
    // The current value is not clamped again here. TLStripScrubberController gives the time once
    // more when "maxValue" changes.
    limit = value;
    // Tracking ends because the same place on the track now stands for another value.
    stopTracking();
    updateKnob();
}

void TLStripSlider::setCurrentValue(double value) {
    // Spelled so that a NaN value gives the minimum, and a NaN maximum gives NaN.
    value = value > _minValue ? value : _minValue;
    // With both limits still at 0, a time of 30 ends up as 0.
    value = value < _maxValue ? value : _maxValue;
    if (PNIsSameNumber(value, _currentValue))
        return;

    auto change = changing("currentValue");
    _currentValue = value;
    // A hidden label is not kept up to date, so its time has to be set when it is shown.
    if (_elapsedTimeView && !_elapsedTimeView->isHidden())
        _elapsedTimeView->setTime(value);
    updateKnob();
    if (_trackView)
        _trackView->setNormalizedCurrentValue(normalizedCurrentValue());
    PNAccessibilityPostNotification(*this, PNAccessibilityNotification::ValueChanged);
}

double TLStripSlider::normalizedCurrentValue() const {
    // With a range of 0 to 200, a value of 50 gives 0.25. An empty range, or a limit that is NaN,
    // fails the comparison and gives NaN without dividing.
    return _maxValue > _minValue ? (_currentValue - _minValue) / (_maxValue - _minValue) : PNNaN;
}

void TLStripSlider::chooseValue(double value) {
    setCurrentValue(value);
    // Comes after the setter, so the bound object gets the clamped value. `setCurrentValue` alone
    // does not write back, so a playhead update is not returned to its source.
    TLUpdateBinding(*this, "currentValue");
}

// The track and the knob

void TLStripSlider::setTrackView(std::shared_ptr<TLStripTrackView> trackView) {
    if (trackView == _trackView)
        return;
    auto change = changing("trackView");
    // The old view may have been moved to another parent in the meantime, and is then left there.
    if (_trackView && _trackView->isDescendantOf(this))
        _trackView->removeFromSuperview();
    _trackView = std::move(trackView);
    if (!_trackView)
        return;

    _trackView->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Below with no sibling named puts the track behind all other subviews, so it cannot cover the
    // knob or the label.
    addSubview(_trackView, PNWindowOrderingMode::Below, nullptr);
    PNLayoutConstraint::activate({
        _trackView->leftAnchor() == leftAnchor(),
        _trackView->rightAnchor() == rightAnchor(),
        _trackView->heightAnchor() == trackHeight,
        _trackView->centerYAnchor() == centerYAnchor(),
    });
    updateWaveformColor();
}

void TLStripSlider::setAudioWaveformColor(std::optional<PNColor> color) {
    _audioWaveformColor = color.value_or(TLStripWaveform::defaultWaveformColor());
    updateWaveformColor();
}

void TLStripSlider::updateWaveformColor() {
    // Does nothing for a track of thumbnails. The colour is kept and applied once a waveform is
    // set as the track view.
    if (auto* waveform = dynamic_cast<TLStripWaveform*>(_trackView.get()))
        waveform->setWaveformColor(_audioWaveformColor);
}

void TLStripSlider::setScrubPlayerLayer(std::shared_ptr<TLPlayerLayer> layer) {
    auto change = changing("scrubPlayerLayer");
    _knobView->setScrubPlayerLayer(std::move(layer));
}

void TLStripSlider::setKeepsExpandedKnobWithinBounds(bool keeps) {
    _keepsKnobWithinBounds = keeps;
    invalidateIntrinsicContentSize(); // which takes in the new insets
}

PNEdgeInsets TLStripSlider::alignmentRectInsets() const {
    // Centred on a knob at either end, the preview reaches half its width past it. The insets keep
    // that strip inside the frame but out of the alignment rectangle.
    const double overhang = _keepsKnobWithinBounds ? 0 : TLStripKnobView::previewWidth / 2;
    return {.left = overhang, .right = overhang};
}

void TLStripSlider::setFrameSize(DWSize size) {
    // Compared before the base class stores the new size, after which the two would be equal.
    const bool isResizing = size != frame().size;
    Base::setFrameSize(size);
    if (isResizing)
        updateKnob();
}

void TLStripSlider::updateKnob() {
    const double position = normalizedCurrentValue();
    _knobView->setHidden(std::isnan(position));
    _knobView->setNormalizedCenteringValue(_keepsKnobWithinBounds ? centeringWithinBounds(position, alignedWidth())
                                                                  : 0.5);
    // Defers the new position to the layout pass, so several changes in a row cost one placement.
    setNeedsUpdateConstraints();
}

void TLStripSlider::updateConstraints() {
    Base::updateConstraints();
    // Without a range the offset is NaN. The constraint then keeps its last constant, and the knob
    // is hidden meanwhile.
    if (const double offset = normalizedCurrentValue() * trackLength(); std::isfinite(offset))
        _knobPositionConstraint->setConstant(offset);
    placeElapsedTime();
}

// The elapsed time

void TLStripSlider::setShowsElapsedTime(bool shows) {
    if (shows == showsElapsedTime())
        return;
    // The constraint belongs to the old label. Null also makes `placeElapsedTime` choose a side
    // afresh for a new one.
    _elapsedTimeConstraint = nullptr;
    // The member is emptied before the view is removed, so nothing that the removal sets off finds
    // the label here.
    if (!shows)
        return std::exchange(_elapsedTimeView, nullptr)->removeFromSuperview();

    _elapsedTimeView = TLMakeView<TLStripElapsedTimeView>(makeShadowTimeFormatter());
    _elapsedTimeView->setHidden(true);
    addSubview(_elapsedTimeView, PNWindowOrderingMode::Below, _knobView.get());
    PNLayoutConstraint::activate({
        _elapsedTimeView->centerYAnchor() == centerYAnchor(),
        _elapsedTimeView->leftAnchor() >= leftAnchor() + elapsedTimeMargin,
        _elapsedTimeView->rightAnchor() <= rightAnchor() - elapsedTimeMargin,
    });
}

void TLStripSlider::placeElapsedTime() {
    if (!_elapsedTimeView || _elapsedTimeView->isHiddenOrHasHiddenAncestor())
        return;
    const PNView& knob = *_knobView->expandableInnerKnobView();
    // The inner knob's frame is in the coordinates of `_knobView`, and has to be converted before
    // it is compared with the slider's own edges.
    const double knobRight = convertRectFromView(knob.frame(), _knobView.get()).maxX();
    const double room = alignmentRectInsets().left + alignedWidth() - knobRight;
    // A label 40 wide needs more than 40 + 2 * 8 = 56. With no insets and a width of 300, a knob
    // ending at 200 leaves 100 and the label goes right; one ending at 250 leaves 50 and it goes
    // left.
    const bool isRight = room > _elapsedTimeView->fittingSize().width + 2 * elapsedTimeMargin;
    // This runs on each change of a knob frame, so the constraint is rebuilt only when the side
    // changes or there is none yet.
    if (_elapsedTimeConstraint && isRight == _showsElapsedTimeRightOfTheKnob)
        return;

    _showsElapsedTimeRightOfTheKnob = isRight;
    _elapsedTimeView->setAlignment(isRight ? PNTextAlignment::Left : PNTextAlignment::Right);
    // The old constraint goes first, as with both active the label would be pulled to both sides
    // of the knob.
    if (_elapsedTimeConstraint)
        _elapsedTimeConstraint->setActive(false);
    _elapsedTimeConstraint = isRight ? _elapsedTimeView->leftAnchor() == knob.rightAnchor() + elapsedTimeMargin
                                     : _elapsedTimeView->rightAnchor() == knob.leftAnchor() - elapsedTimeMargin;
    _elapsedTimeConstraint->withPriority(elapsedTimePriority)->setActive(true);
}

// Accessibility

DWRect TLStripSlider::accessibilityFrame() const {
    // `frame()` is in the coordinates of the superview, hence the conversion from there. The
    // alignment rectangle leaves out the overhang for the preview.
    return PNAccessibilityFrameInView(superview(), alignmentRectForFrame(frame()));
}

DWPoint TLStripSlider::accessibilityActivationPoint() const {
    // A press made through a screen reader lands on the knob, not on the middle of the slider.
    return PNAccessibilityPointInView(this, _knobView->frame().center());
}

// Screen readers take a slider's value as a number, and read out the words beside it.

PNValue TLStripSlider::accessibilityValue() const {
    return _currentValue;
}

PNValue TLStripSlider::accessibilityMinValue() const {
    return _minValue;
}

PNValue TLStripSlider::accessibilityMaxValue() const {
    return _maxValue;
}

std::string TLStripSlider::accessibilityValueDescription() const {
    return PNMake<PNDateComponentsFormatter>()->stringFromTimeInterval(_currentValue);
}

bool TLStripSlider::stepBy(double steps) {
    // One step is a twentieth of the range: from 0 to 100, one step adds 5 and minus two take away
    // 10. `chooseValue` clamps the result at the ends.
    const double step = steps * (_maxValue - _minValue) / accessibilityStepCount;
    // A NaN or endless range gives no usable step, and the value stays as it is. The method
    // returns true even then.
    if (std::isfinite(step))
        chooseValue(_currentValue + step);
    return true;
}
