/*
 * Declares the view that shows one item of an open menu. Selectability and the accessibility
 * answers are read from the item at each call, so they follow later changes to it, while the
 * natural size is kept in a field and handed out as it stands.
 */
#pragma once

#include "platform/graphics/PNFont.h"
#include "platform/toolkit/controls/PNMenuItem.h"
#include "platform/toolkit/controls/private/FlippedView.h"

/// One item of an open menu: a mark, an image, a title and a submenu's chevron, or else the item's own view.
class PNMenuRowView final : public FlippedView {
    PN_OBJECT(PNMenuRowView, FlippedView);

public:
    PNMenuRowView(std::shared_ptr<PNMenuItem> item, PNFont font);

    const std::shared_ptr<PNMenuItem>& item() const { return _item; }
    DWSize naturalSize() const { return _naturalSize; }
    // A separator cannot be selected even when its item is enabled. Accessibility gives this same
    // answer for whether the row is enabled.
    bool isSelectable() const { return _item->isEnabled() && !_item->isSeparatorItem(); }
    void setHighlighted(bool highlighted);

    void drawRect(DWContext& context, const DWRect& dirtyRect) override;

    PNAccessibilityRole accessibilityRole() const override;
    std::string accessibilityLabel() const override { return _item->title(); }
    PNValue accessibilityValue() const override { return _item->state() == PNControlStateValue::On; }
    bool isAccessibilityEnabled() const override { return isSelectable(); }
    bool isAccessibilityFocused() const override { return _item->isHighlighted(); }
    bool accessibilityPerformPress() override;

private:
    void didConstruct() override;
    void layout() override;

    void embed(const std::shared_ptr<PNView>& view);
    DWSize measureContents() const;
    void drawContents(DWContext& context) const;
    double indentation() const;
    DWSize imageSize() const;
    double titleOffset() const;

    std::shared_ptr<PNMenuItem> _item;
    PNFont _font;
    DWSize _naturalSize;
};
