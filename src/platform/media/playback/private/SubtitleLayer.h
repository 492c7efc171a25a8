#pragma once

#include "platform/graphics/DWTextLayout.h"
#include "platform/layers/LMLayer.h"

/// One subtitle: white text on a dark plate, no larger than the text. Main thread.
class SubtitleLayer : public LMLayer {
    PN_OBJECT(SubtitleLayer, LMLayer);

public:
    /// Sizes the text for a picture that covers `videoRect` of the superlayer, and centres it near the bottom, clear of
    /// `obscuredRect`. Hides without text, and over a thumbnail that is too small for any to be read.
    void show(const std::string& text, const DWRect& videoRect, const DWRect& obscuredRect);

protected:
    void didConstruct() override;
    void drawInContext(DWContext& context) override;

private:
    std::optional<DWTextLayout> _text;
    PNEdgeInsets _padding;
};
