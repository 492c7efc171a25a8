/*
 * Writes numbers, file sizes and durations as text for people. Numbers and sizes share one helper
 * that picks the fraction digits and leaves separators to the current locale, while sizes also
 * take their wording from the built-in bundle. Durations are spelled out in English words here.
 * The `stringForObjectValue` methods give an empty text for a value that is not a number.
 */
#include "platform/runtime/PNFormatter.h"

#include "platform/runtime/PNBundle.h"
#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNLocale.h"
#include "platform/runtime/PNNumbers.h"

#include <QLocale>

namespace {

std::string decimalText(double number, int minimumFractionDigits, int maximumFractionDigits) {
    const QLocale locale(QString::fromStdString(PNLocale::currentLocale().localeIdentifier()));
    int digits = std::max(minimumFractionDigits, maximumFractionDigits);
    // Counts the digits worth keeping on a plain text without locale: 1234.5 with at most 3 digits
    // is "1234.500", loses two zeros and leaves 1. The bound on `digits` stops the loop before the
    // point, so the zero of "10" survives.
    for (QString plain = QString::number(number, 'f', digits); digits > minimumFractionDigits && plain.endsWith('0');
         plain.chop(1))
        --digits;
    return locale.toString(number, 'f', digits).toStdString();
}

// The number must not be negative, because it indexes the tables. 25 gives "twenty-five" and 120
// "one hundred twenty"; from 1000 on, digits are written.
std::string spelledOut(std::int64_t number) {
    static constexpr const char* small[] = {
        "zero", "one",    "two",    "three",    "four",     "five",    "six",     "seven",     "eight",    "nine",
        "ten",  "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static constexpr const char* tens[] = {"twenty", "thirty",  "forty",  "fifty",
                                           "sixty",  "seventy", "eighty", "ninety"};
    const auto rest = [&](const char* separator, std::int64_t unit) {
        // A remainder of 0 adds nothing, which avoids "twenty-zero".
        return number % unit ? separator + spelledOut(number % unit) : "";
    };
    if (number < 20)
        return small[number];
    if (number < 100)
        return tens[number / 10 - 2] + rest("-", 10);
    if (number < 1000)
        return spelledOut(number / 100) + " hundred" + rest(" ", 100);
    return std::to_string(number);
}

} // namespace

std::string PNNumberFormatter::stringFromNumber(double number) const {
    return decimalText(number, 0, _maximumFractionDigits);
}

std::string PNNumberFormatter::stringForObjectValue(const PNValue& value) const {
    return value.isNumber() ? stringFromNumber(value.as<double>()) : "";
}

std::string PNByteCountFormatter::stringFromByteCount(std::int64_t count) const {
    struct Unit {
        const char* formatKey;
        int fractionDigits;
    };
    static constexpr Unit units[] = {{"BYTE_COUNT_BYTES", 0},
                                     {"BYTE_COUNT_KILOBYTES", 0},
                                     {"BYTE_COUNT_MEGABYTES", 1},
                                     {"BYTE_COUNT_GIGABYTES", 2},
                                     {"BYTE_COUNT_TERABYTES", 2}};
    const PNBundle& bundle = PNBundle::builtIn();
    if (count == 0)
        return bundle.localizedString("BYTE_COUNT_ZERO");

    // An amount that would be rounded up to 1000 goes on to the next unit.
    auto amount = static_cast<double>(count);
    const Unit* unit = units;
    // The limit is 999.5 with no fraction digits and 999.95 with one. 999,600 bytes become 999.6
    // KB, which would round to 1000, and so go on to 1 MB. Terabytes are the last unit and may
    // exceed 1000. The absolute value lets negative counts scale alike.
    for (; unit + 1 != std::end(units) && std::abs(amount) >= 1000 - 0.5 / std::pow(10, unit->fractionDigits); ++unit)
        amount /= 1000;

    const int digits = unit->fractionDigits;
    // The amount goes in as finished text, so the localized strings have to take it with `%@` or
    // `%s`; a numeric conversion would raise an exception.
    return PNFormat(bundle.localizedString(count == 1 ? "BYTE_COUNT_ONE_BYTE" : unit->formatKey),
                    decimalText(amount, _zeroPadsFractionDigits ? digits : 0, digits));
}

std::string PNByteCountFormatter::stringForObjectValue(const PNValue& value) const {
    return value.isNumber() ? stringFromByteCount(value.as<std::int64_t>()) : "";
}

std::string PNDateComponentsFormatter::stringFromTimeInterval(double seconds) const {
    if (!std::isfinite(seconds))
        return {};
    const auto total = PNSaturate<std::int64_t>(std::abs(seconds));
    // Returns before the sign is looked at, so there is no "minus zero seconds". Past this point
    // at least one part is above 0 and the text cannot stay empty.
    if (total == 0)
        return "zero seconds";

    std::string text;
    const auto add = [&](std::int64_t count, const char* unit) {
        // Parts that are 0 are left out, and the comma is added only after an earlier part.
        if (count > 0)
            text += (text.empty() ? "" : ", ") + spelledOut(count) + " " + unit + (count == 1 ? "" : "s");
    };
    // 3725 seconds split into 1, 2 and 5: "one hour, two minutes, five seconds". Hours are not
    // wrapped into days.
    add(total / 3600, "hour");
    add(total / 60 % 60, "minute");
    add(total % 60, "second");
    return seconds < 0 ? "minus " + text : text;
}

std::string PNDateComponentsFormatter::stringForObjectValue(const PNValue& value) const {
    return value.isNumber() ? stringFromTimeInterval(value.as<double>()) : "";
}
