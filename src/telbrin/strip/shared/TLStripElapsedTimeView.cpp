/*
 * Stacks two labels that get the same time and alignment, so that the dark lower one stays behind
 * the text of the upper one. They differ in their formatter, color and shadow.
 */
#include "telbrin/strip/shared/TLStripElapsedTimeView.h"

#include "platform/layers/LMLayer.h"
#include "platform/media/assets/TLTimeFormatter.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "telbrin/utilities/TLFontAdditions.h"
#include "telbrin/utilities/TLViewAdditions.h"

namespace {

std::shared_ptr<PNTextField> makeLabel(std::shared_ptr<TLTimeFormatter> formatter) {
    // This changes the formatter that was passed in, so it must not be null, and a caller that
    // shares it will see the new style.
    formatter->setFullWidth(true);
    formatter->setStyle(TLTimeFormatterStyle::Elapsed);
    auto label = TLMakeView<PNTextField>();
    label->setFont(TLCompactMonospacedTimeFontOfSize(15));
    label->setFormatter(std::move(formatter));
    label->setMaximumNumberOfLines(1);
    return label;
}

} // namespace

TLStripElapsedTimeView::TLStripElapsedTimeView(std::shared_ptr<TLTimeFormatter> shadowFormatter)
    : _shadowLabel(makeLabel(std::move(shadowFormatter))), _label(makeLabel(PNMake<TLTimeFormatter>())) {}

void TLStripElapsedTimeView::didConstruct() {
    Base::didConstruct();
    _shadowLabel->setTextColor(PNColor::colorWithWhite(0, 0.3));
    _shadowLabel->layer()->setShadow({.color = PNColor::blackColor(), .blurRadius = 1.25});
    // Added before the other label, so that it lies beneath it.
    addSubview(_shadowLabel);
    TLAddFillingSubview(*this, _label);
    // Pinned at two sides only: the upper label fills the view and the shadow copy keeps its own
    // size from the bottom left corner.
    PNLayoutConstraint::activate({
        _shadowLabel->leftAnchor() == leftAnchor(),
        _shadowLabel->bottomAnchor() == bottomAnchor(),
    });
}

void TLStripElapsedTimeView::setTime(double seconds) {
    _shadowLabel->setDoubleValue(seconds);
    _label->setDoubleValue(seconds);
}

const std::string& TLStripElapsedTimeView::text() const {
    return _label->stringValue();
}

void TLStripElapsedTimeView::setAlignment(PNTextAlignment alignment) {
    _shadowLabel->setAlignment(alignment);
    _label->setAlignment(alignment);
}
