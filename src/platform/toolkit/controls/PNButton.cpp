/*
 * Turns pointer, keyboard and accessibility input into state changes and actions. Clicks of every
 * kind end in performClick, which calls act to flip the state where there is one and then send the
 * action. Accelerators instead send it from setAcceleratorLevel whenever the depth changes. A
 * press runs through startTracking, continueTracking and stopTracking, which share the highlight,
 * the repeat timer and _hasRepeated.
 */
#include "platform/toolkit/controls/PNButton.h"

#include "platform/graphics/DWTextLayout.h"
#include "platform/graphics/PNImage.h"

#include <algorithm>

namespace {

// The wait before a held continuous button first repeats; the later repeats follow at
// repeatInterval.
constexpr double repeatDelay = 0.4;
constexpr double repeatInterval = 0.075;
constexpr int deepestLevel = 5;

/// The lighter half of a stylus's range is an ordinary press, and the deeper levels share the rest.
int levelForPressure(double pressure) {
    // 0.3 gives 1, 0.5 gives 2, 0.625 gives 3, 0.75 gives 4 and 0.875 gives 5. Full pressure gives
    // 6, so the result has to be cut to _maxAcceleratorLevel, as pressureChangeWithEvent does.
    return pressure >= 0.5 ? 2 + PNSaturate<int>((std::fmin(pressure, 1) - 0.5) * 2 * (deepestLevel - 1)) : 1;
}

bool hasCommandModifier(const PNEvent& event) {
    using enum PNEventModifierFlags;
    return event.hasModifier(Command | Control | Option);
}

} // namespace

PNButton::PNButton(const DWRect& frame) : PNControl(frame) {
    setAccessibilityRole(PNAccessibilityRole::Button);
    // Installed here because cell() promises never to be null and the baseline methods use it
    // unchecked.
    setCell(PNMake<PNButtonCell>());
}

// The setters pass these same keys to assignIfChanged, so a key that is renamed here must be
// renamed there too.
void PNButton::declareKeys(PNKeys<Self>& keys) {
    const auto setOn = [](Self& button, bool isOn) { button.setState(PNControlStateFromBool(isOn)); };
    keys.add(PNValueBinding, &Self::isOn, setOn).exposedAsBinding();
    keys.add(PNTitleBinding, &Self::title, &Self::setTitle).exposedAsBinding();
    keys.add(PNImageBinding, &Self::image, &Self::setImage).exposedAsBinding();
    keys.add("showsDisclosureChevron", &Self::showsDisclosureChevron, &Self::setShowsDisclosureChevron);
}

void PNButton::setUp(std::string title, std::shared_ptr<PNImage> image, PNObject* target, std::string action) {
    setTitle(std::move(title));
    setImage(std::move(image));
    setTarget(target);
    setAction(std::move(action));
    setContentHuggingPriority(750, PNLayoutOrientation::Horizontal);
}

// State

bool PNButton::hasState() const {
    return _type == PNButtonType::Toggle || _type == PNButtonType::OnOff || _type == PNButtonType::PushOnPushOff;
}

void PNButton::setState(PNControlStateValue state) {
    // Setting the state it already has ends here, without a redraw or a notification.
    if (!assignIfChanged(PNValueBinding, _state, state))
        return;
    setNeedsDisplay();
    PNAccessibilityPostNotification(*this, PNAccessibilityNotification::ValueChanged);
}

int PNButton::integerValue() const {
    return isAccelerator() ? _acceleratorLevel : static_cast<int>(_state);
}

void PNButton::setIntegerValue(int value) {
    // For an accelerator this only changes the number to report and sends no action. During a
    // press it is ignored, so that it cannot overwrite the real depth.
    if (!isAccelerator())
        setState(PNControlStateFromBool(value != 0));
    else if (!isTracking())
        _acceleratorLevel = value;
}

void PNButton::setMaxAcceleratorLevel(int level) {
    // 0 becomes 1 and 9 becomes 5.
    _maxAcceleratorLevel = std::clamp(level, 1, deepestLevel);
}

void PNButton::setHighlighted(bool highlighted) {
    if (std::exchange(_highlighted, highlighted) != highlighted)
        setNeedsDisplay();
}

// Contents

void PNButton::setTitle(std::string title) {
    // Comes before the early return, so that a plain title drops the old look even when the text
    // is the same.
    assignContent(_titleAttributes, std::nullopt);
    if (!assignIfChanged(PNTitleBinding, _title, std::move(title)))
        return;
    contentDidChange();
    PNAccessibilityPostNotification(*this, PNAccessibilityNotification::LabelChanged);
}

void PNButton::setAttributedTitle(PNAttributedString title) {
    // The order matters: setTitle clears the attributes, so they have to be set after it. Only the
    // string is moved from, and the attributes are still intact below.
    setTitle(std::move(title.string));
    assignContent(_titleAttributes, title.attributes);
}

void PNButton::setImage(std::shared_ptr<PNImage> image) {
    if (assignIfChanged(PNImageBinding, _image, std::move(image)))
        contentDidChange();
}

const std::shared_ptr<PNImage>& PNButton::currentImage() const {
    // Only the Toggle type swaps images. Without an alternate image it keeps the ordinary one
    // while it is on.
    return _type == PNButtonType::Toggle && isOn() && _alternateImage ? _alternateImage : _image;
}

void PNButton::setShowsDisclosureChevron(bool shows) {
    if (assignIfChanged("showsDisclosureChevron", _showsDisclosureChevron, shows))
        contentDidChange();
}

std::optional<double> PNButton::firstBaselineOffsetFromTop() const {
    if (_title.empty())
        return std::nullopt;
    // Measured at the natural size, not in the current bounds, so the offset does not depend on
    // how the button has been stretched.
    const DWRect titleRect = cell()->titleRectForBounds({{}, intrinsicContentSize()});
    return titleRect.minY() + DWTextLayout(cell()->attributedTitle()).firstBaselineFromTop();
}

double PNButton::baselineOffsetFromBottom() const {
    if (_title.empty())
        return 0;
    const DWRect natural{{}, intrinsicContentSize()};
    // The space below the title plus the baseline's height within it: with a natural height of 24,
    // a title ending at 19 and a baseline 4 above that end, the result is 24 - 19 + 4 = 9.
    return natural.height() - cell()->titleRectForBounds(natural).maxY() +
           DWTextLayout(cell()->attributedTitle()).lastBaselineFromBottom();
}

// Acting

void PNButton::act() {
    // The state flips before the action is sent, so the target reads the new one.
    if (hasState())
        setState(PNControlStateFromBool(!isOn()));
    sendAction();
}

void PNButton::performClick() {
    // The action may drop the last other reference to the button, and this one keeps it alive
    // until the call ends.
    const auto self = PNRetain(this);
    if (!isEnabled())
        return;
    // Written directly, since setAcceleratorLevel would send an action of its own besides the one
    // from act.
    _acceleratorLevel = 0;
    act();
}

void PNButton::setAcceleratorLevel(int level) {
    // A stylus that moves within one level sends nothing.
    if (std::exchange(_acceleratorLevel, level) != level)
        sendAction();
}

void PNButton::repeatAfter(double delay) {
    const auto repeat = [this] {
        // The next repeat is set up before the action runs, so that a press ended by the action
        // also cancels it in stopTracking. While the pointer is outside, the timer runs on without
        // acting, and repeats resume when it comes back.
        repeatAfter(repeatInterval);
        if (_highlighted && isEnabled()) {
            _hasRepeated = true;
            act();
        }
    };
    _repeatTimer = PNTimer::after(delay, ifAlive(repeat), PNRunLoopMode::Common);
}

// The pointer

bool PNButton::startTracking(const PNEvent&) {
    setHighlighted(true);
    _hasRepeated = false;
    if (isAccelerator()) {
        // Reset without an action, so that going to 1 counts as a change even if setIntegerValue
        // had left a 1 there.
        _acceleratorLevel = 0;
        setAcceleratorLevel(1);
    } else if (_actsOnMouseDown) {
        // A menu keeps the release to itself, and the button stays down for as long as the menu is open.
        act();
        setHighlighted(false);
        return false;
    } else if (isContinuous()) {
        repeatAfter(repeatDelay);
    }
    return true;
}

void PNButton::continueTracking(const PNEvent& event) {
    // An accelerator stays lit when the pointer leaves, as its press goes on until the release.
    setHighlighted(isAccelerator() || isMouseInRect(event.locationInView(*this), bounds()));
}

void PNButton::pressureChangeWithEvent(const PNEvent& event) {
    if (!isAccelerator() || !isTracking())
        return Base::pressureChangeWithEvent(event);
    if (isEnabled())
        setAcceleratorLevel(std::min(levelForPressure(event.pressure), _maxAcceleratorLevel));
}

void PNButton::stopTracking(const PNEvent* event) {
    _repeatTimer.invalidate();
    setHighlighted(false);
    // However the press ends, the target of an accelerator must hear of it, or it would go on for ever.
    if (isAccelerator())
        setAcceleratorLevel(0);
    else if (event && !_hasRepeated && isMouseInRect(event->locationInView(*this), bounds()))
        performClick();
}

// The keyboard

bool PNButton::performKeyEquivalent(const PNEvent& event) {
    if (_keyEquivalent == 0 || event.keyCharacter() != _keyEquivalent || hasCommandModifier(event) || !isEnabled() ||
        isHiddenOrHasHiddenAncestor())
        return Base::performKeyEquivalent(event);
    // A held key acts once, but its repeats still count as handled and go no further.
    if (!event.isARepeat)
        performClick();
    return true;
}

bool PNButton::isPressKey(const PNEvent& event) const {
    return event.keyCharacter() == U' ' && !hasCommandModifier(event) && isEnabled();
}

void PNButton::keyDown(const PNEvent& event) {
    if (!isPressKey(event))
        Base::keyDown(event);
    else if (!event.isARepeat || isContinuous())
        performClick();
}

void PNButton::keyUp(const PNEvent& event) {
    if (!isPressKey(event))
        Base::keyUp(event);
}

// Accessibility

std::string PNButton::accessibilityLabel() const {
    if (std::string label = Base::accessibilityLabel(); !label.empty())
        return label;
    return _title;
}

PNValue PNButton::accessibilityValue() const {
    // A bool for a button with a state and empty for the rest; QtAccessibleElement::state tells
    // toggles from plain buttons by this.
    return hasState() ? PNValue(isOn()) : PNValue();
}

bool PNButton::accessibilityPerformPress() {
    // Read before the click, because the action may disable the button or release it.
    const bool canAct = isEnabled();
    performClick();
    return canAct;
}
