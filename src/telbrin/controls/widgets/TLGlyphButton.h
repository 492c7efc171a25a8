#pragma once

#include "platform/toolkit/controls/PNButton.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLImageAdditions.h"
#include "telbrin/utilities/TLViewAdditions.h"

/// A named image with clear space around it, which makes glyphs of different shapes sit alike in a row.
struct TLGlyph {
    std::shared_ptr<PNImage> image() const {
        const auto named = TLImageNamed(name);
        return named ? TLImageWithInsets(named, insets) : nullptr;
    }

    std::string_view name;
    PNEdgeInsets insets;
};

/// A borderless button that shows a glyph, for constraints to place. `labelKey` names it to screen readers. With an
/// alternate glyph it is a toggle.
template <class Button = PNButton>
std::shared_ptr<Button> TLMakeGlyphButton(std::string_view labelKey, const TLGlyph& glyph,
                                          const TLGlyph& alternateGlyph = {}) {
    auto button = TLMakeView<Button>();
    button->setAccessibilityLabel(TLLocalizedString(labelKey));
    button->setBordered(false);
    button->setButtonType(alternateGlyph.name.empty() ? PNButtonType::MomentaryPushIn : PNButtonType::Toggle);
    button->setImage(glyph.image());
    button->setAlternateImage(alternateGlyph.image());
    return button;
}

/// A glyph button that sends its action as the press begins, so that the user can drag into the menu which that opens.
template <class Button = PNButton>
std::shared_ptr<Button> TLMakeMenuButton(PNObject& target, std::string_view labelKey, const TLGlyph& glyph,
                                         std::string action) {
    auto button = TLMakeGlyphButton<Button>(labelKey, glyph);
    button->sendActionOn(PNEventMask::LeftMouseDown);
    button->setTarget(&target);
    button->setAction(std::move(action));
    return button;
}
