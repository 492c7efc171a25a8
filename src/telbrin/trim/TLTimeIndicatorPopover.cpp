/*
 * Builds a text field whose formatter turns seconds into the text shown, and wraps it in a view
 * controller as the popover's content. All of it is made once at construction; later calls only
 * set or read the field.
 */
#include "telbrin/trim/TLTimeIndicatorPopover.h"

#include "platform/media/assets/TLTimeFormatter.h"
#include "platform/toolkit/PNViewController.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/utilities/TLFontAdditions.h"
#include "telbrin/utilities/TLViewAdditions.h"

void TLTimeIndicatorPopover::didConstruct() {
    Base::didConstruct();
    const auto formatter = PNMake<TLTimeFormatter>();
    formatter->setFullWidth(true);
    formatter->setStyle(TLTimeFormatterStyle::Hundredths);
    _textField = TLMakeView<PNTextField>();
    _textField->setFormatter(formatter);
    // Digits of equal width keep the text from shifting as the time runs.
    _textField->setFont(TLMonospacedTimeFontOfSize(13));

    const auto content = TLMakeView();
    content->addSubview(_textField);
    // The margins tie the content's size to the text: 60 points of text make a content 80 wide.
    const PNVisualFormat format({{"textField", _textField}});
    format.activate("H:|-(10)-[textField]-(10)-|");
    format.activate("V:|-(5)-[textField]-(5)-|");

    const auto controller = PNMake<PNViewController>();
    controller->setView(content);
    setContentViewController(controller);
}

void TLTimeIndicatorPopover::updateTimeValue(double seconds) {
    _textField->setDoubleValue(seconds);
}

const std::string& TLTimeIndicatorPopover::stringValue() const {
    return _textField->stringValue();
}
