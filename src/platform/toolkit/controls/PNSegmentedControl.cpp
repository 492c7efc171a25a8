#include "platform/toolkit/controls/PNSegmentedControl.h"

#include "platform/runtime/PNException.h"
#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/private/ControlStyle.h"

#include <cmath>

namespace {

/// The control draws one bezel under all its segments, and a segment only adds to it while it stands out.
class SegmentCell final : public PNButtonCell {
    PN_OBJECT(SegmentCell, PNButtonCell);

    void drawBezelWithFrame(DWContext& context, const DWRect& frame) const override {
        if (button().isOn() || button().isHighlighted())
            Base::drawBezelWithFrame(context, frame);
    }
};

} // namespace

PNSegmentedControl::PNSegmentedControl(std::vector<std::string> labels) {
    setAccessibilityRole(PNAccessibilityRole::Group);
    for (std::string& label : labels)
        _segments.push_back({PNButton::buttonWithTitle(std::move(label), nullptr, "segmentPressed:")});
}

std::shared_ptr<PNSegmentedControl>
PNSegmentedControl::segmentedControlWithLabels(std::vector<std::string> labels, PNObject* target, std::string action) {
    auto control = PNMake<PNSegmentedControl>(std::move(labels));
    control->setTarget(target);
    control->setAction(std::move(action));
    return control;
}

void PNSegmentedControl::declareKeys(PNKeys<Self>& keys) {
    keys.action("segmentPressed:", &Self::segmentPressed);
}

void PNSegmentedControl::didConstruct() {
    Base::didConstruct();
    for (const Segment& segment : _segments) {
        segment.button->setCell(PNMake<SegmentCell>());
        segment.button->setButtonType(PNButtonType::OnOff);
        segment.button->setTarget(this);
        addSubview(segment.button);
    }
}

// Segments

const PNSegmentedControl::Segment& PNSegmentedControl::at(int segment) const {
    if (segment < 0 || segment >= segmentCount())
        throw PNRangeException("There is no segment " + std::to_string(segment) + ".");
    return _segments[segment];
}

PNSegmentedControl::Segment& PNSegmentedControl::at(int segment) {
    return const_cast<Segment&>(std::as_const(*this).at(segment));
}

void PNSegmentedControl::setSelectedSegment(int segment) {
    _selectedSegment = segment >= 0 && segment < segmentCount() ? segment : noSegment;
    for (int index = 0; index < segmentCount(); ++index)
        at(index).button->setState(PNControlStateFromBool(index == _selectedSegment));
}

void PNSegmentedControl::segmentPressed(PNObject* sender) {
    for (int index = 0; index < segmentCount(); ++index)
        if (at(index).button.get() == sender)
            setSelectedSegment(index);
    sendAction();
}

void PNSegmentedControl::setLabel(std::string label, int segment) {
    at(segment).button->setTitle(std::move(label));
    contentDidChange();
}

void PNSegmentedControl::setEnabledForSegment(bool enabled, int segment) {
    at(segment).button->setEnabled(enabled && isEnabled());
    at(segment).isEnabled = enabled;
}

void PNSegmentedControl::setWidth(double width, int segment) {
    assignContent(at(segment).width, width);
}

void PNSegmentedControl::setEnabled(bool enabled) {
    Base::setEnabled(enabled);
    for (const Segment& segment : _segments)
        segment.button->setEnabled(enabled && segment.isEnabled);
}

// Layout and drawing

double PNSegmentedControl::Segment::naturalWidth() const {
    return width > 0 ? width : button->intrinsicContentSize().width;
}

double PNSegmentedControl::totalWidth() const {
    double total = 0;
    for (const Segment& segment : _segments)
        total += segment.naturalWidth();
    return total;
}

DWSize PNSegmentedControl::intrinsicContentSize() const {
    return {totalWidth(), _segments.empty() ? 0 : at(0).button->intrinsicContentSize().height};
}

void PNSegmentedControl::contentDidChange() {
    Base::contentDidChange();
    setNeedsLayout();
}

void PNSegmentedControl::layout() {
    Base::layout();
    const bool isMirrored = userInterfaceLayoutDirection() == PNUserInterfaceLayoutDirection::RightToLeft;
    const double stretch = bounds().width() / totalWidth();
    double edge = 0;
    for (const Segment& segment : _segments) {
        const double start = std::round(edge);
        edge += segment.naturalWidth() * stretch;
        const DWRect frame{start, 0, std::round(edge) - start, bounds().height()};
        segment.button->setFrame(isMirrored ? ControlStyle::mirrored(frame, bounds()) : frame);
    }
}

void PNSegmentedControl::drawRect(DWContext& context, const DWRect&) {
    context.fillPath(DWPath::roundedRect(bounds(), isInControlStrip() ? 6 : 5), ControlStyle::trackColor);
}
