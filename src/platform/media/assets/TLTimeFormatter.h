#pragma once

#include "platform/runtime/PNFormatter.h"

enum class TLTimeFormatterStyle { Duration = 0, Elapsed = 1, Remaining = 2, Hundredths = 3 };

/// Writes seconds as "m:ss" or "h:mm:ss", and what is no time as "--:--". Remaining time has a minus sign.
class TLTimeFormatter : public PNFormatter {
    PN_OBJECT(TLTimeFormatter, PNFormatter);

public:
    TLTimeFormatterStyle style() const { return _style; }
    void setStyle(TLTimeFormatterStyle style) { assignSetting(_style, style); }

    /// At full width a time shows hours whenever the template does, so that a label keeps its form.
    bool isFullWidth() const { return _isFullWidth; }
    void setFullWidth(bool isFullWidth) { assignSetting(_isFullWidth, isFullWidth); }

    /// The longest time to come, in seconds. A key.
    double formatTemplate() const { return _formatTemplate; }
    void setFormatTemplate(double seconds) { assignIfChanged("formatTemplate", _formatTemplate, seconds); }

    std::string stringFromSeconds(double seconds) const;
    std::string stringForObjectValue(const PNValue& value) const override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    TLTimeFormatterStyle _style = TLTimeFormatterStyle::Duration;
    bool _isFullWidth = false;
    double _formatTemplate = 0;
};
