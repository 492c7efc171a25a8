/*
 * Draws one row of the route list as a tick, a title and a highlight. The button holds the device
 * and the pointer flag, and its cell reads them back through `row()` for measuring and drawing.
 * The title is taken from the device once, at construction, which lets `showsDevice` notice a
 * later renaming.
 */
#include "telbrin/routing/services/TLRouteButton.h"

#include "platform/graphics/DWTextLayout.h"

namespace {

constexpr double rowHeight = 26;
constexpr double titleOffset = 26;
constexpr double trailingMargin = 14;

} // namespace

class TLRouteButton::Cell final : public PNButtonCell {
    PN_OBJECT(Cell, PNButtonCell);

public:
    DWSize cellSizeForBounds(const DWRect&) const override {
        // Measured without a width limit, so nothing is truncated: a title 80.3 wide gives 26 +
        // 80.3 + 14 = 120.3, rounded up to 121.
        return {std::ceil(titleOffset + titleLayout(PNInfinity).size().width + trailingMargin), rowHeight};
    }

    void drawWithFrame(DWContext& context, const DWRect& frame) const override {
        // The highlight goes first, as the tick and title are drawn over it.
        if (isLit())
            context.fillPath(DWPath::roundedRect(frame, 4), PNColor::accentColor());
        // The box of 12 starts 7 from the leading edge, so the tick is centred at 13, the middle
        // of the 26 kept free before the title.
        if (row().isOn())
            drawTick(context, place({12, 12}, 7, frame).center());
        const DWTextLayout title = titleLayout(frame.width() - titleOffset - trailingMargin);
        title.draw(context, place(title.size(), titleOffset, frame));
    }

private:
    // The cast holds because `Cell` is private to `TLRouteButton`, whose constructor installs it.
    const TLRouteButton& row() const { return static_cast<const TLRouteButton&>(button()); }
    bool isLit() const { return row()._isUnderPointer || row().isHighlighted(); }
    PNColor color() const { return isLit() ? PNColor::selectedMenuItemTextColor() : PNColor::labelColor(); }

    DWTextLayout titleLayout(double width) const {
        return {row().title(),
                {.font = row().font(), .color = color(), .lineBreakMode = PNLineBreakMode::TruncatingMiddle},
                width};
    }

    /// Halfway up, and `offset` from the leading edge.
    DWRect place(DWSize size, double offset, const DWRect& frame) const {
        // In a frame from 0 to 200, the tick's box starts at 7, or at 200 - 7 - 12 = 181 when
        // mirrored.
        const bool isMirrored = row().userInterfaceLayoutDirection() == PNUserInterfaceLayoutDirection::RightToLeft;
        return {{isMirrored ? frame.maxX() - offset - size.width : frame.minX() + offset,
                 frame.minY() + std::round((frame.height() - size.height) / 2)},
                size};
    }

    void drawTick(DWContext& context, DWPoint center) const {
        DWPath tick;
        tick.moveTo(center + DWPoint{-4, 0.5}).lineTo(center + DWPoint{-1.25, 3.5}).lineTo(center + DWPoint{4, -4});
        context.strokePath(tick, color(), 1.6, DWLineCap::Round);
    }
};

TLRouteButton::TLRouteButton(std::shared_ptr<TLOutputDevice> device) : _device(std::move(device)) {
    setCell(PNMake<Cell>());
}

void TLRouteButton::didConstruct() {
    Base::didConstruct();
    setButtonType(PNButtonType::OnOff);
    setTitle(_device->name());
    // Hugs its title only weakly, so the row can stretch to the width of the list.
    setContentHuggingPriority(1, PNLayoutOrientation::Horizontal);
    using enum PNTrackingAreaOptions;
    addTrackingArea({{}, MouseEnteredAndExited | ActiveAlways | InVisibleRect, PNWeak(this)});
}

void TLRouteButton::viewDidMoveToWindow() {
    Base::viewDidMoveToWindow();
    // A row that leaves its window may get no exit event, and would otherwise still be lit when
    // shown again.
    assignContent(_isUnderPointer, false);
}
