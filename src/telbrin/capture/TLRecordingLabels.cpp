/*
 * Makes text fields that show a number through a formatter. Each public function sets up its
 * formatter and passes it to `makeLabel`, which does the work common to both.
 */
#include "telbrin/capture/TLRecordingLabels.h"

#include "platform/media/assets/TLTimeFormatter.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLViewAdditions.h"

namespace {

std::shared_ptr<PNTextField> makeLabel(std::string_view labelKey, const PNFont& font,
                                       std::shared_ptr<PNFormatter> formatter) {
    auto label = TLMakeView<PNTextField>();
    label->setAccessibilityLabel(TLLocalizedString(labelKey));
    label->setFont(font);
    label->setFormatter(std::move(formatter));
    return label;
}

} // namespace

std::shared_ptr<PNTextField> TLMakeRecordedTimeLabel(const PNFont& font) {
    const auto formatter = PNMake<TLTimeFormatter>();
    formatter->setFullWidth(true);
    formatter->setStyle(TLTimeFormatterStyle::Elapsed);
    return makeLabel("recorded time", font, formatter);
}

std::shared_ptr<PNTextField> TLMakeRecordedFileSizeLabel(const PNFont& font) {
    const auto formatter = PNMake<PNByteCountFormatter>();
    // Without padding, trailing zeros of the fraction could drop out and change the text's length,
    // as between 1.25 and 1.3.
    formatter->setZeroPadsFractionDigits(true);
    return makeLabel("recorded size", font, formatter);
}
