#pragma once

#include "platform/graphics/PNAttributedString.h"
#include "platform/toolkit/PNView.h"

class PNTextField;
class TLTimeFormatter;

/// The time beside the knob of a strip slider: a label over a dark, outlined copy of itself, so that it can be read
/// on any thumbnail. It is as large as its text. Main thread.
class TLStripElapsedTimeView : public PNView {
    PN_OBJECT(TLStripElapsedTimeView, PNView);

public:
    explicit TLStripElapsedTimeView(std::shared_ptr<TLTimeFormatter> shadowFormatter);

    void setTime(double seconds);
    const std::string& text() const;
    void setAlignment(PNTextAlignment alignment);

protected:
    void didConstruct() override;

private:
    const std::shared_ptr<PNTextField> _shadowLabel;
    const std::shared_ptr<PNTextField> _label;
};
