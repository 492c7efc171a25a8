/*
 * A field turns its value into a string, and its cell shapes that string for measuring and
 * drawing. A new value, a new formatter or a change of the formatter's "format" goes through
 * `updateString`, which stops early when the string comes out the same. The cell is not told of
 * changes: it asks the field for text and attributes at each use and compares them with what it
 * last shaped.
 */
#include "platform/toolkit/controls/PNTextField.h"

#include "platform/runtime/PNFormatter.h"
#include "platform/toolkit/controls/private/ControlStyle.h"

// The cell

const PNTextField& PNTextFieldCell::field() const {
    // The cast is unchecked, so the cell may only be used once it is installed, and only in a
    // `PNTextField`.
    return static_cast<const PNTextField&>(*controlView());
}

PNTextAttributes PNTextFieldCell::textAttributes() const {
    PNTextAttributes attributes = field()._attributes;
    attributes.font = field().font();
    // Natural alignment is resolved here, so the layout is given a definite side that follows the
    // interface direction.
    if (attributes.alignment == PNTextAlignment::Natural) {
        const bool isMirrored = field().userInterfaceLayoutDirection() == PNUserInterfaceLayoutDirection::RightToLeft;
        attributes.alignment = isMirrored ? PNTextAlignment::Right : PNTextAlignment::Left;
    }
    return attributes;
}

PNAttributedString PNTextFieldCell::attributedString() const {
    const PNValue& value = field().objectValue();
    // Casting a null formatter gives null, so a field without one takes the plain path. Null
    // values and strings take it too, which matches `updateString`: a formatter never sees either.
    const auto* formatter = dynamic_cast<const PNAttributedFormatting*>(field().formatter().get());
    if (formatter && !value.isNull() && !value.isString())
        return formatter->attributedStringForObjectValue(value, textAttributes());
    return {field().stringValue(), textAttributes()};
}

// The reference points into the cache and holds only until the next call, which may replace the
// layout. Copy what is needed, as `cellSizeForBounds` does with the sizes.
const DWTextLayout& PNTextFieldCell::layoutForWidth(double width) const {
    if (const PNAttributedString text = attributedString(); !_cache || _cache->text != text)
        _cache = Cache{text, DWTextLayout(text)};
    // A field has no width before its first layout.
    if (!(width > 0) || width >= _cache->natural.size().width)
        return _cache->natural;
    // With text 120 wide, a width of 150 gets the natural layout and 80 shapes a narrow one.
    // Asking for 80 again reuses it, while 60 replaces it. New text drops both, as the whole cache
    // is rebuilt.
    if (!_cache->narrow || _cache->narrowWidth != width) {
        _cache->narrow.emplace(_cache->text, width);
        _cache->narrowWidth = width;
    }
    return *_cache->narrow;
}

DWSize PNTextFieldCell::cellSizeForBounds(const DWRect& bounds) const {
    const DWSize natural = layoutForWidth(PNInfinity).size();
    // The width asked for is the unwrapped one even when the text wraps; only the height follows
    // the bounds.
    return {natural.width, field().wraps() ? layoutForWidth(bounds.width()).size().height : natural.height};
}

void PNTextFieldCell::drawWithFrame(DWContext& context, const DWRect& frame) const {
    const auto saved = context.saveState();
    if (!field().isEnabled())
        context.setAlpha(ControlStyle::disabledAlpha);
    layoutForWidth(frame.width()).draw(context, frame);
}

// The field

PNTextField::PNTextField(const DWRect& frame) : PNPassiveControl(frame) {
    setAccessibilityRole(PNAccessibilityRole::StaticText);
    // Beside a view with the usual priority, it is not the label that stretches.
    setContentHuggingPriority(251, PNLayoutOrientation::Horizontal);
    setCell(PNMake<PNTextFieldCell>());
}

std::shared_ptr<PNTextField> PNTextField::labelWithString(std::string string) {
    auto label = PNMake<PNTextField>();
    label->setStringValue(std::move(string));
    return label;
}

void PNTextField::declareKeys(PNKeys<Self>& keys) {
    keys.add(PNValueBinding, &Self::objectValue, &Self::setObjectValue).exposedAsBinding();
}

void PNTextField::setObjectValue(PNValue value) {
    // Stays in scope until the string has been updated, so the change spans both the value and the
    // text derived from it.
    auto change = changing(PNValueBinding);
    _objectValue = std::move(value);
    updateString();
}

void PNTextField::setFormatter(std::shared_ptr<PNFormatter> formatter) {
    _formatter = std::move(formatter);
    _formatterObservation = _formatter ? _formatter->observe("format", [this] { updateString(); }) : PNObservation();
    updateString();
    // Needed even if the string stayed the same, since an attributed formatter can give equal text
    // another look.
    contentDidChange();
}

/// A running time is set far more often than its text changes.
void PNTextField::updateString() {
    std::string string;
    if (_objectValue.isString())
        string = _objectValue.as<std::string>();
    else if (!_objectValue.isNull())
        string = _formatter ? _formatter->stringForObjectValue(_objectValue) : _objectValue.description();
    // If a formatter writes both 61.2 and 61.7 as "1:01", the second value ends here, without a
    // new layout or a notification.
    if (string == _string)
        return;
    _string = std::move(string);
    contentDidChange();
    // Asks the base class, because the field's own `accessibilityLabel` falls back to the text and
    // would hide whether a label was set.
    const bool isTextTheLabel = Base::accessibilityLabel().empty();
    PNAccessibilityPostNotification(*this, isTextTheLabel ? PNAccessibilityNotification::LabelChanged
                                                          : PNAccessibilityNotification::ValueChanged);
}

bool PNTextField::wraps() const {
    return lineBreakMode() == PNLineBreakMode::WordWrapping || lineBreakMode() == PNLineBreakMode::CharWrapping;
}

void PNTextField::setFrameSize(DWSize size) {
    const double oldWidth = frame().width();
    Base::setFrameSize(size);
    // Compares the frame that resulted, not the size asked for. Only wrapped text has a height
    // that depends on its width.
    if (wraps() && frame().width() != oldWidth)
        invalidateIntrinsicContentSize();
}

std::optional<double> PNTextField::firstBaselineOffsetFromTop() const {
    return cell()->layoutForWidth(PNInfinity).firstBaselineFromTop();
}

double PNTextField::baselineOffsetFromBottom() const {
    return cell()->layoutForWidth(PNInfinity).lastBaselineFromBottom();
}

std::string PNTextField::accessibilityLabel() const {
    const std::string label = Base::accessibilityLabel();
    return label.empty() ? _string : label;
}
