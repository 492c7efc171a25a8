#pragma once

#include "platform/runtime/PNObject.h"

/// Turns values into text for people to read. Used on one thread at a time.
///
/// The key "format" has no value; it notifies when a setting changes, so that whoever shows a text can renew it.
class PNFormatter : public PNObject {
    PN_OBJECT(PNFormatter, PNObject);

public:
    /// Empty for a value that the formatter has no text for.
    virtual std::string stringForObjectValue(const PNValue& value) const = 0;

protected:
    /// The whole body of a setter of a setting that is not a key itself.
    template <class Field>
    void assignSetting(Field& field, Field value) {
        assignIfChanged("format", field, std::move(value));
    }

private:
    static void declareKeys(PNKeys<Self>& keys) { keys.add("format"); }
};

/// Writes decimal numbers as the current locale does: "1,234.5".
class PNNumberFormatter : public PNFormatter {
    PN_OBJECT(PNNumberFormatter, PNFormatter);

public:
    /// 3 at first. Trailing zeros are left out.
    void setMaximumFractionDigits(int digits) { assignSetting(_maximumFractionDigits, digits); }

    std::string stringFromNumber(double number) const;
    std::string stringForObjectValue(const PNValue& value) const override;

private:
    int _maximumFractionDigits = 3;
};

/// Writes the size of a file in units of 1000: "512 bytes", "34 KB", "1.2 MB", "3.45 GB".
class PNByteCountFormatter : public PNFormatter {
    PN_OBJECT(PNByteCountFormatter, PNFormatter);

public:
    /// "1.0 MB" in place of "1 MB", so that a growing size does not jitter.
    void setZeroPadsFractionDigits(bool pads) { assignSetting(_zeroPadsFractionDigits, pads); }

    std::string stringFromByteCount(std::int64_t count) const;
    std::string stringForObjectValue(const PNValue& value) const override;

private:
    bool _zeroPadsFractionDigits = false;
};

/// Spells out a duration in hours, minutes and seconds, for screen readers: "one hour, twenty-five seconds".
class PNDateComponentsFormatter : public PNFormatter {
    PN_OBJECT(PNDateComponentsFormatter, PNFormatter);

public:
    /// Empty for a duration that is not finite.
    std::string stringFromTimeInterval(double seconds) const;
    std::string stringForObjectValue(const PNValue& value) const override;
};
