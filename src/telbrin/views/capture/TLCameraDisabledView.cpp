#include "telbrin/views/capture/TLCameraDisabledView.h"

#include "platform/toolkit/controls/PNTextField.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLImageAdditions.h"
#include "telbrin/utilities/TLViewAdditions.h"

namespace {
constexpr double glyphHeight = 63;
}

void TLCameraDisabledView::didConstruct() {
    Base::didConstruct();
    const auto glyph = TLMakeView<PNImageView>();
    glyph->setImage(TLImageNamedWithHeight("PNCameraDisabled", glyphHeight, PNColor::systemGrayColor()));
    glyph->setImageScaling(PNImageScaling::None);
    glyph->setAccessibilityLabel(TLLocalizedString("camera disabled"));

    _reasonTextField = TLMakeView<PNTextField>();
    _reasonTextField->setAlignment(PNTextAlignment::Center);
    _reasonTextField->setFont(PNFont::systemFontOfSize(13));
    _reasonTextField->setTextColor(PNColor::systemGrayColor());
    _reasonTextField->setStringValue("There is no connected camera.");

    const auto column = TLMakeView();
    column->setSubviews({glyph, _reasonTextField});
    addSubview(column);
    const PNVisualFormat format({{"glyph", glyph}, {"reason", _reasonTextField}}, {{"height", glyphHeight}});
    format.activate("V:|[glyph(height)]-[reason]|", PNLayoutFormatOptions::AlignAllCenterX);
    format.activate("H:|[reason]|");
    PNLayoutConstraint::activate(
        {column->centerXAnchor() == centerXAnchor(), column->centerYAnchor() == centerYAnchor()});
}
