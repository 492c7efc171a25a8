/*
 * Shows one menu item as a row: its own view, a separator line, or a tick, image, title and
 * submenu arrow. The natural size is worked out once, at construction, so a changed item needs a
 * new row. `PNMenuPanel` reads that size and sets the frame, and drawing then adapts to the width
 * it was given. The highlight is kept in the item, and a press is passed on to the current menu
 * session.
 */
#include "platform/toolkit/controls/private/PNMenuRowView.h"

#include "platform/graphics/DWTextLayout.h"
#include "platform/graphics/PNImage.h"
#include "platform/toolkit/controls/private/ControlStyle.h"
#include "platform/toolkit/controls/private/PNMenuSession.h"

namespace {

constexpr double leadingMargin = 10;
constexpr double trailingMargin = 26;
constexpr double markWidth = 12;
constexpr double indentationStep = 10;
constexpr double imageGap = 6;
constexpr double separatorHeight = 9;
constexpr DWSize largestImage = {40, 20};

void drawTick(DWContext& context, DWPoint center, const PNColor& color) {
    DWPath tick;
    tick.moveTo(center + DWPoint{-4, 0.5}).lineTo(center + DWPoint{-1.25, 3.5}).lineTo(center + DWPoint{4, -4});
    context.strokePath(tick, color, 1.6, DWLineCap::Round);
}

// An embedded view may look different when its item is highlighted, so marking the row alone would
// not be enough.
void redrawSubtree(PNView& view) {
    view.setNeedsDisplay();
    for (const auto& subview : view.subviews())
        redrawSubtree(*subview);
}

} // namespace

PNMenuRowView::PNMenuRowView(std::shared_ptr<PNMenuItem> item, PNFont font)
    : _item(std::move(item)), _font(std::move(font)) {}

void PNMenuRowView::didConstruct() {
    Base::didConstruct();
    // An item's own view decides the size even if the item has a title. A separator asks for no
    // width and so never widens the menu.
    if (_item->view())
        embed(_item->view());
    else
        _naturalSize = _item->isSeparatorItem() ? DWSize{0, separatorHeight} : measureContents();
}

void PNMenuRowView::embed(const std::shared_ptr<PNView>& view) {
    // The view belongs to the item and may still sit in a row made earlier.
    view->removeFromSuperview();
    const bool keepsItsFrame = view->translatesAutoresizingMaskIntoConstraints();
    _naturalSize = keepsItsFrame ? view->frame().size : view->fittingSize();
    addSubview(view);
    // The view's position is pinned, while the lower priority lets its size give way to stronger
    // constraints of its own.
    if (!keepsItsFrame)
        PNLayoutConstraint::activate({view->leadingAnchor() == leadingAnchor(), view->topAnchor() == topAnchor(),
                                      (view->widthAnchor() == widthAnchor())->withPriority(999),
                                      (view->heightAnchor() == heightAnchor())->withPriority(999)});
}

void PNMenuRowView::layout() {
    Base::layout();
    // Views placed by frame are stretched to the row here; the others follow the constraints from
    // `embed`.
    for (const auto& view : subviews())
        if (view->translatesAutoresizingMaskIntoConstraints())
            view->setFrame(bounds());
}

double PNMenuRowView::indentation() const {
    return _item->indentationLevel() * indentationStep;
}

DWSize PNMenuRowView::imageSize() const {
    // Images are only ever made smaller: 64 by 64 is scaled by 0.3125 to 20 by 20, while 16 by 16
    // stays as it is.
    return _item->image() ? ControlStyle::fit(_item->image()->size(), largestImage) : DWSize();
}

double PNMenuRowView::titleOffset() const {
    // At indentation level 1 with an image 16 wide, the title starts at 10 + 12 + 10 + 16 + 6 =
    // 54. Measuring and drawing both use this offset and have to agree.
    return leadingMargin + markWidth + indentation() + (_item->image() ? std::ceil(imageSize().width) + imageGap : 0);
}

DWSize PNMenuRowView::measureContents() const {
    const DWSize title = DWTextLayout(_item->title(), {.font = _font}).size();
    // With that offset, a title of 80 by 15 gives a row of 160 by 23, as 15 + 8 exceeds the
    // image's 16 + 4.
    return {titleOffset() + title.width + trailingMargin,
            std::fmax(title.height + 8, std::ceil(imageSize().height) + 4)};
}

void PNMenuRowView::setHighlighted(bool highlighted) {
    // Set before redrawing, because drawing reads the highlight from the item.
    _item->_highlighted = highlighted;
    redrawSubtree(*this);
    if (highlighted)
        PNAccessibilityPostNotification(*this, PNAccessibilityNotification::FocusChanged);
}

void PNMenuRowView::drawRect(DWContext& context, const DWRect&) {
    // Filled first, so that everything else lies on top of it.
    if (_item->isHighlighted())
        context.fillPath(DWPath::roundedRect(bounds(), 4), PNColor::accentColor());
    if (_item->isSeparatorItem())
        context.fillRect(bounds().insetBy(leadingMargin / 2, (separatorHeight - 1) / 2), PNColor::separatorColor());
    else if (!_item->view())
        drawContents(context);
}

void PNMenuRowView::drawContents(DWContext& context) const {
    const bool isMirrored = userInterfaceLayoutDirection() == PNUserInterfaceLayoutDirection::RightToLeft;
    // Callers give x as for left to right, and the finished rectangle is mirrored. In a row 200
    // wide, a part from 32 to 82 moves to 118 to 168.
    const auto place = [&](double x, DWSize size) {
        const DWRect rect{{x, std::round((bounds().height() - size.height) / 2)}, size};
        return isMirrored ? ControlStyle::mirrored(rect, bounds()) : rect;
    };
    const PNColor color = _item->isHighlighted() ? PNColor::selectedMenuItemTextColor() : PNColor::labelColor();
    const auto saved = context.saveState();
    // Headings are disabled items too, and have to stay legible.
    context.setAlpha(_item->isEnabled() ? 1 : 0.5);

    if (_item->state() == PNControlStateValue::On)
        drawTick(context, place(leadingMargin / 2 + indentation(), {markWidth, markWidth}).center(), color);
    if (const auto& image = _item->image())
        ControlStyle::drawImage(context, *image, place(leadingMargin + markWidth + indentation(), imageSize()), color);
    // Reaches from 13 to 8 before the trailing edge, within the margin that the title leaves free.
    if (_item->submenu())
        ControlStyle::drawChevron(context, place(bounds().width() - 13, ControlStyle::chevronSize).center(),
                                  isMirrored ? PNRectEdge::MinX : PNRectEdge::MaxX, color);

    // The panel may make the row narrower than its natural width; the title alone gives way and is
    // shortened in the middle.
    const double room = bounds().width() - titleOffset() - trailingMargin;
    const DWTextLayout title(_item->title(),
                             {.font = _font, .color = color, .lineBreakMode = PNLineBreakMode::TruncatingMiddle}, room);
    title.draw(context, place(titleOffset(), title.size()));
}

PNAccessibilityRole PNMenuRowView::accessibilityRole() const {
    // A disabled item without a title has nothing to read out or choose, so it is announced as a
    // separator.
    const bool onlyDivides = _item->isSeparatorItem() || (!_item->isEnabled() && _item->title().empty());
    return onlyDivides ? PNAccessibilityRole::Separator : PNAccessibilityRole::MenuItem;
}

bool PNMenuRowView::accessibilityPerformPress() {
    // Keeps the row alive through the call, should activating it close the menu or rebuild its
    // rows.
    const auto self = PNRetain(this);
    PNMenuSession* session = PNMenuSession::current();
    return session && isSelectable() && session->activate(*this);
}
