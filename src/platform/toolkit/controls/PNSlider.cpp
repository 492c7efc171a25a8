#include "platform/toolkit/controls/PNSlider.h"

#include "platform/runtime/PNNumbers.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/PNWindow.h"

namespace {

constexpr double stepsInRange = 20;
/// How far beside the knob a press still grabs it, so that a thin knob can be hit.
constexpr double grabMargin = 2;

} // namespace

PNSlider::PNSlider(const DWRect& frame) : PNControl(frame), _vertical(frame.height() > frame.width()) {
    setAccessibilityRole(PNAccessibilityRole::Slider);
    setContinuous(true);
    setCell(PNMake<PNSliderCell>());
    if (_vertical)
        setContentHuggingPriority(750, PNLayoutOrientation::Horizontal);
}

void PNSlider::declareKeys(PNKeys<Self>& keys) {
    keys.add(PNMinValueBinding, &Self::minValue, &Self::setMinValue).exposedAsBinding();
    keys.add(PNMaxValueBinding, &Self::maxValue, &Self::setMaxValue).exposedAsBinding();
    keys.add(PNValueBinding, &Self::doubleValue, &Self::setDoubleValue)
        .dependsOn(PNMinValueBinding, PNMaxValueBinding)
        .exposedAsBinding();
}

// The value

double PNSlider::doubleValue() const {
    return PNClamp(_value, _minValue, _maxValue);
}

double PNSlider::normalizedValue() const {
    return isAdjustable() ? (doubleValue() - _minValue) / (_maxValue - _minValue) : 0;
}

bool PNSlider::isAdjustable() const {
    return _minValue < _maxValue && std::isfinite(_maxValue - _minValue);
}

bool PNSlider::isMirrored() const {
    return !_vertical && userInterfaceLayoutDirection() == PNUserInterfaceLayoutDirection::RightToLeft;
}

void PNSlider::setNumber(std::string_view key, double& field, double value) {
    if (!assignIfChanged(key, field, value))
        return;
    setNeedsDisplay();
    PNAccessibilityPostNotification(*this, PNAccessibilityNotification::ValueChanged);
}

void PNSlider::applyBinding(std::string_view binding, const PNValue& value) {
    if (binding == PNValueBinding && isTracking())
        _drag.deferredValue = value.as<double>();
    else
        Base::applyBinding(binding, value);
}

bool PNSlider::moveTo(double value) {
    if (!isEnabled() || !isAdjustable() || std::isnan(value))
        return false;
    value = PNClamp(value, _minValue, _maxValue);
    if (value == doubleValue())
        return false;
    _drag.deferredValue.reset();
    setDoubleValue(value);
    return true;
}

bool PNSlider::commit(double value) {
    const auto self = PNRetain(this);
    const bool hasMoved = moveTo(value);
    if (hasMoved)
        sendAction();
    return hasMoved;
}

double PNSlider::stepped(int steps) const {
    return doubleValue() + steps * (_maxValue - _minValue) / stepsInRange;
}

// The pointer

double PNSlider::valueForKnobCenter(double position) const {
    const DWSize knob = cell()->knobRect().size;
    const double knobLength = along({knob.width, knob.height});
    const double travel = along({bounds().width(), bounds().height()}) - knobLength;
    if (!(travel > 0))
        return PNNaN;
    const double fraction = PNClamp((position - along(bounds().origin) - knobLength / 2) / travel, 0, 1);
    return std::lerp(_minValue, _maxValue, isMirrored() ? 1 - fraction : fraction);
}

void PNSlider::mouseDown(const PNEvent& event) {
    const auto self = PNRetain(this);
    Base::mouseDown(event);
    const auto isOver = [this] { return !isTracking() || !window() || !window()->isVisible(); };
    while (!isOver()) {
        const auto next =
            PNApplication::shared().nextEventUnless(PNEventMask::LeftMouseDragged | PNEventMask::LeftMouseUp, isOver);
        if (!next)
            break;
        if (next->type == PNEventType::LeftMouseUp)
            mouseUp(*next);
        else
            mouseDragged(*next);
    }
    endTracking(nullptr);
}

bool PNSlider::startTracking(const PNEvent& event) {
    const double pointer = along(event.locationInView(*this));
    const DWRect grip = cell()->knobRect().insetBy(-grabMargin, -grabMargin);
    _drag = {};
    // A knob that is grabbed stays where it is; elsewhere it jumps under the pointer.
    if (pointer >= along(grip.origin) && pointer <= along({grip.maxX(), grip.maxY()}))
        _drag.offset = along(grip.center()) - pointer;
    else
        continueTracking(event);
    return true;
}

void PNSlider::continueTracking(const PNEvent& event) {
    if (!moveTo(valueForKnobCenter(along(event.locationInView(*this)) + _drag.offset)))
        return;
    if (isContinuous())
        sendAction();
    else
        _drag.hasUnsentChange = true;
}

void PNSlider::stopTracking(const PNEvent*) {
    const Drag drag = std::exchange(_drag, {});
    if (drag.hasUnsentChange)
        sendAction();
    else if (drag.deferredValue)
        setDoubleValue(*drag.deferredValue);
}

// The keyboard

std::optional<double> PNSlider::valueForKeyEvent(const PNEvent& event) const {
    if (!isEnabled() || event.modifierFlags != PNEventModifierFlags::None)
        return std::nullopt;
    switch (event.keyCharacter()) {
    case PNUpArrowFunctionKey: return stepped(1);
    case PNDownArrowFunctionKey: return stepped(-1);
    case PNRightArrowFunctionKey: return stepped(isMirrored() ? -1 : 1);
    case PNLeftArrowFunctionKey: return stepped(isMirrored() ? 1 : -1);
    case PNHomeFunctionKey: return _minValue;
    case PNEndFunctionKey: return _maxValue;
    default: return std::nullopt;
    }
}

void PNSlider::keyDown(const PNEvent& event) {
    if (const auto value = valueForKeyEvent(event))
        commit(*value);
    else
        Base::keyDown(event);
}

void PNSlider::keyUp(const PNEvent& event) {
    if (!valueForKeyEvent(event))
        Base::keyUp(event);
}

// Accessibility

PNAccessibilityOrientation PNSlider::accessibilityOrientation() const {
    return _vertical ? PNAccessibilityOrientation::Vertical : PNAccessibilityOrientation::Horizontal;
}

void PNSlider::setAccessibilityValue(const PNValue& value) {
    if (value.isNumber())
        commit(value.as<double>());
}

bool PNSlider::accessibilityPerformIncrement() {
    return commit(stepped(1));
}

bool PNSlider::accessibilityPerformDecrement() {
    return commit(stepped(-1));
}
