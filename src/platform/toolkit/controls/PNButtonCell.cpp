/*
 * Measures a push button, places its image, title and chevron, and paints them over the bezel.
 * Measuring and drawing meet in arrange, whose rectangles serve the rect getters, the interior
 * drawing and the focus ring of a borderless button. Nothing is cached: state is read afresh
 * through button(), so the cell must be installed in a PNButton first. For colour, prominentColor
 * picks the bezel and contentColor then picks what stays readable on it.
 */
#include "platform/toolkit/controls/PNButtonCell.h"

#include "platform/graphics/DWTextLayout.h"
#include "platform/graphics/PNImage.h"
#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/private/ControlStyle.h"

#include <algorithm>

namespace {

constexpr double gap = 6;
constexpr double pushButtonHeight = 21;
constexpr double smallPushButtonHeight = 18;
constexpr double minimumStripButtonWidth = 72;

// The weights add up to 1, so components from 0 to 1 give a result from 0 to 1. Pure yellow comes
// to 0.89 and counts as bright; pure green comes to 0.59 and does not.
bool isBright(const PNColor& color) {
    return 0.3 * color.red() + 0.59 * color.green() + 0.11 * color.blue() > 0.65;
}

bool isRightToLeft(const PNView& view) {
    return view.userInterfaceLayoutDirection() == PNUserInterfaceLayoutDirection::RightToLeft;
}

} // namespace

struct PNButtonCell::Arrangement {
    DWRect image;
    DWRect title;
    DWRect chevron;
};

const PNButton& PNButtonCell::button() const {
    return static_cast<const PNButton&>(*controlView());
}

// Colours

std::optional<PNColor> PNButtonCell::prominentColor() const {
    const PNButton& button = this->button();
    if (!button.isBordered())
        return std::nullopt;
    // A colour set on the button wins over its state. Setting controlColor therefore gives the
    // plain bezel, even to a default button that would otherwise get the accent colour.
    if (button.bezelColor())
        return *button.bezelColor() == PNColor::controlColor() ? std::nullopt : button.bezelColor();
    const bool isLit = button.isOn() && (button.buttonType() == PNButtonType::OnOff ||
                                         button.buttonType() == PNButtonType::PushOnPushOff);
    const bool isDefault = button.keyEquivalent() == PNCarriageReturnCharacter && button.isEnabled();
    return isLit || isDefault ? std::optional(PNColor::accentColor()) : std::nullopt;
}

PNColor PNButtonCell::contentColor() const {
    const auto bezel = prominentColor();
    // A disabled bezel is faint enough for the ground to decide.
    if (!bezel || !button().isEnabled())
        return PNColor::controlTextColor();
    return isBright(*bezel) ? PNColor::colorWithWhite(0, 0.87) : PNColor::whiteColor();
}

PNAttributedString PNButtonCell::attributedTitle() const {
    PNTextAttributes attributes =
        button().titleAttributes().value_or(PNTextAttributes{.font = button().font(),
                                                             .alignment = PNTextAlignment::Center,
                                                             .lineBreakMode = PNLineBreakMode::TruncatingTail});
    // labelColor counts as no choice of colour and gives way to one that suits the bezel. Any
    // other colour in the button's attributes is kept.
    if (attributes.color == PNColor::labelColor())
        attributes.color = contentColor();
    return {button().title(), attributes};
}

// Measuring

DWSize PNButtonCell::padding() const {
    if (!button().isBordered())
        return {};
    return {button().bezelStyle() == PNBezelStyle::Rounded ? 12.0 : 6.0, 2};
}

/// Room for either image, so that toggling moves nothing.
DWSize PNButtonCell::imageSize() const {
    const DWSize first = button().image() ? button().image()->size() : DWSize();
    const DWSize second = button().alternateImage() ? button().alternateImage()->size() : DWSize();
    return {std::max(first.width, second.width), std::max(first.height, second.height)};
}

DWSize PNButtonCell::titleSize() const {
    if (button().title().empty() || button().imagePosition() == PNCellImagePosition::ImageOnly)
        return {};
    return DWTextLayout(attributedTitle()).size();
}

DWSize PNButtonCell::cellSizeForBounds(const DWRect&) const {
    const DWSize image = imageSize();
    const DWSize title = titleSize();
    DWSize size{image.width + title.width + (image.isEmpty() || title.isEmpty() ? 0 : gap),
                std::max(image.height, title.height)};
    if (button().showsDisclosureChevron())
        size.width += gap + ControlStyle::chevronSize.width;
    if (!button().isBordered())
        return size.isEmpty() ? DWSize{PNViewNoInstrinsicMetric, PNViewNoInstrinsicMetric} : size;

    // In a regular rounded button, a 16 by 16 image and a 40 by 16 title need 16 + 6 + 40 = 62,
    // and 12 on either side makes 86. The height is 21, because 16 + 2 * 2 = 20 stays under the
    // minimum.
    const double width = std::ceil(size.width) + 2 * padding().width;
    if (button().isInControlStrip())
        return {std::max(width, minimumStripButtonWidth), ControlStyle::stripControlHeight};
    const double height = button().controlSize() == PNControlSize::Small ? smallPushButtonHeight : pushButtonHeight;
    return {width, std::max(height, std::ceil(size.height) + 2 * padding().height)};
}

// Lays out from left to right, with image and title centred as one group, and mirrors at the end.
// Only half of the horizontal padding is taken off: a rounded button measured at 86 for 62 of
// contents has 74 of room, and can shrink to 74 before its title loses width.
PNButtonCell::Arrangement PNButtonCell::arrange(const DWRect& bounds) const {
    Arrangement parts;
    // In a button that is too narrow, the padding gives way before the contents do.
    DWRect room = bounds.insetBy(padding().width / 2, padding().height);
    if (button().showsDisclosureChevron()) {
        // The room now ends where the chevron begins, so image and title centre in what is left.
        // The half gap of 3 lies beyond the chevron.
        room.size.width -= ControlStyle::chevronSize.width + gap / 2;
        parts.chevron = {room.maxX(), room.minY(), ControlStyle::chevronSize.width, room.height()};
    }

    const auto& image = button().currentImage();
    const DWSize shownImage = image ? ControlStyle::fit(image->size(), room.size) : DWSize();
    DWSize title = titleSize();
    const double titleOffset = shownImage.width + (shownImage.isEmpty() || title.isEmpty() ? 0 : gap);
    // The image takes its share first. With 30 of room and an image 16 wide, the title starts 22
    // in and keeps at most 8; the clamp stops it at 0 when nothing remains.
    title.width = PNClamp(room.width() - titleOffset, 0, title.width);
    const double x = room.midX() - (titleOffset + title.width) / 2;

    if (!shownImage.isEmpty())
        parts.image = button().centerScanRect({{x, bounds.midY() - shownImage.height / 2}, shownImage});
    if (!title.isEmpty()) {
        // It is the capitals that look centred, not the line with its room for accents and descenders.
        const PNFont font = attributedTitle().attributes.font;
        const double inkHeight = title.height - font.lineHeight() + font.capHeight();
        // The quarter sends an exact half up the screen, as y grows downwards: for one line, a
        // middle of 10.5 and a cap height of 8 put the baseline at 14.5, which becomes 14 and not
        // 15.
        const double firstBaseline = std::round(bounds.midY() - inkHeight / 2 + font.capHeight() - 0.25);
        parts.title = {{std::round(x + titleOffset), firstBaseline - font.ascender()}, title};
    }
    // Empty parts are left alone: mirroring would move their origin, and a missing image must
    // answer zero.
    if (isRightToLeft(button()))
        for (DWRect* part : {&parts.image, &parts.title, &parts.chevron})
            if (!part->isEmpty())
                *part = ControlStyle::mirrored(*part, bounds);
    return parts;
}

DWRect PNButtonCell::imageRectForBounds(const DWRect& bounds) const {
    return arrange(bounds).image;
}

DWRect PNButtonCell::titleRectForBounds(const DWRect& bounds) const {
    return arrange(bounds).title;
}

// Drawing

DWPath PNButtonCell::bezelPath(const DWRect& frame) const {
    if (button().isInControlStrip())
        return DWPath::roundedRect(frame, 6);
    return DWPath::roundedRect(frame, button().bezelStyle() == PNBezelStyle::Rounded ? 5 : 3);
}

DWPath PNButtonCell::focusRingMaskForFrame(const DWRect& frame) const {
    if (button().isBordered())
        return bezelPath(frame);
    // A bare glyph may sit in a button much larger than itself.
    const Arrangement parts = arrange(frame);
    const DWRect contents = parts.image.unionWith(parts.title);
    return DWPath::roundedRect(contents.isEmpty() ? frame : contents.insetBy(-1, -1), 3);
}

void PNButtonCell::drawWithFrame(DWContext& context, const DWRect& frame) const {
    const PNButton& button = this->button();
    if (button.isBordered()) {
        // Saved in a scope of its own, so that the bezel's opacity has ended before the contents
        // set theirs and the two do not multiply.
        const auto saved = context.saveState();
        context.setAlpha(button.isEnabled() ? 1 : 0.5);
        drawBezelWithFrame(context, frame);
    }
    const auto saved = context.saveState();
    if (!button.isEnabled())
        context.setAlpha(ControlStyle::disabledAlpha);
    else if (button.isHighlighted() && !button.isBordered())
        context.setAlpha(0.6);
    drawInteriorWithFrame(context, frame);
}

void PNButtonCell::drawBezelWithFrame(DWContext& context, const DWRect& frame) const {
    const auto prominent = prominentColor();
    const DWPath shape = bezelPath(frame);
    const PNColor plain = button().isInControlStrip() ? PNKeyrailControlColor : PNColor::controlColor();
    context.fillPath(shape, prominent.value_or(plain));
    if (button().isHighlighted())
        context.fillPath(shape, prominent ? PNColor::colorWithWhite(0, 0.2) : ControlStyle::trackColor);
    // Half a unit in, so that a line one unit wide falls inside the frame instead of straddling
    // its edge.
    if (!prominent && !button().isInControlStrip())
        context.strokePath(bezelPath(frame.insetBy(0.5, 0.5)), ControlStyle::outlineColor);
}

void PNButtonCell::drawInteriorWithFrame(DWContext& context, const DWRect& frame) const {
    if (const auto& image = button().currentImage())
        ControlStyle::drawImage(context, *image, imageRectForBounds(frame), contentColor());
    if (const DWRect titleRect = titleRectForBounds(frame); !titleRect.isEmpty())
        drawTitle(context, attributedTitle(), titleRect);
    if (button().showsDisclosureChevron())
        ControlStyle::drawChevron(context, arrange(frame).chevron.center(),
                                  isRightToLeft(button()) ? PNRectEdge::MinX : PNRectEdge::MaxX, contentColor());
}

// Laid out again at the frame's width, which arrange may have cut below the natural one. The
// title's line break mode then decides how it is shortened.
void PNButtonCell::drawTitle(DWContext& context, const PNAttributedString& title, const DWRect& frame) const {
    DWTextLayout(title, frame.width()).draw(context, frame);
}
