/*
 * Lays out one chapter row by constraints when the view is constructed. The title, start time and
 * playing mark are read once at that point, while the thumbnail's picture is bound to the chapter
 * and follows it. Two small cell classes look up the enclosing menu item whenever they are asked
 * for their style, so the start time and the mark change with the highlight without being told.
 */
#include "telbrin/controls/widgets/TLChapterMenuItemView.h"

#include "platform/graphics/PNImage.h"
#include "platform/graphics/PNImageNames.h"
#include "platform/media/assets/TLTimeFormatter.h"
#include "platform/runtime/PNFormat.h"
#include "platform/toolkit/controls/PNImageView.h"
#include "platform/toolkit/controls/PNMenuItem.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/playback/TLChapter.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLFontAdditions.h"
#include "telbrin/utilities/TLViewAdditions.h"

namespace {

// The cell must already belong to a control, as its view is dereferenced here. Outside a menu item
// the answer is false.
bool isInHighlightedItem(const PNCell& cell) {
    const PNMenuItem* item = PNMenuItem::enclosing(*cell.controlView());
    return item && item->isHighlighted();
}

class TLChapterMenuTextFieldCell final : public PNTextFieldCell {
    PN_OBJECT(TLChapterMenuTextFieldCell, PNTextFieldCell);

public:
    // Replaces the colour only in the returned copy, so the field's own grey is back as soon as
    // the highlight leaves.
    PNTextAttributes textAttributes() const override {
        PNTextAttributes attributes = Base::textAttributes();
        if (isInHighlightedItem(*this))
            attributes.color = PNColor::selectedMenuItemTextColor();
        return attributes;
    }
};

class TLChapterMenuImageCell final : public PNImageCell {
    PN_OBJECT(TLChapterMenuImageCell, PNImageCell);

public:
    PNBackgroundStyle interiorBackgroundStyle() const override {
        return isInHighlightedItem(*this) ? PNBackgroundStyle::Dark : Base::interiorBackgroundStyle();
    }
};

std::shared_ptr<PNView> makeIndicator(bool isPlaying) {
    auto indicator = TLMakeView<PNImageView>();
    indicator->setCell(PNMake<TLChapterMenuImageCell>());
    indicator->setImage(PNImage::imageNamed(PNImageNamePlayTemplate));
    indicator->setHidden(!isPlaying);
    return indicator;
}

std::shared_ptr<PNView> makeTitleField(std::string title) {
    auto field = TLMakeView<PNTextField>();
    field->setFont(PNFont::boldSystemFontOfSize(13));
    field->setTextColor(PNColor::whiteColor());
    field->setStringValue(std::move(title));
    return field;
}

std::shared_ptr<PNView> makeStartTimeField(double startTime) {
    const auto formatter = PNMake<TLTimeFormatter>();
    formatter->setFullWidth(true);
    formatter->setStyle(TLTimeFormatterStyle::Elapsed);

    auto field = TLMakeView<PNTextField>();
    field->setCell(PNMake<TLChapterMenuTextFieldCell>());
    field->setFont(TLTimeFontOfSize(13));
    field->setTextColor(PNColor::colorWithWhite(1, 0.6));
    field->setFormatter(formatter);
    field->setDoubleValue(startTime);
    return field;
}

/// Null for a chapter that has no picture yet.
std::shared_ptr<PNView> makeThumbnail(TLChapter& chapter) {
    // A missing picture counts as an empty size. Returning early also keeps a zero height out of
    // the division below.
    const DWSize size = chapter.image() ? chapter.image()->size() : DWSize();
    if (size.isEmpty())
        return nullptr;
    auto thumbnail = TLMakeView<PNImageView>();
    thumbnail->setImageScaling(PNImageScaling::ProportionallyUpOrDown);
    thumbnail->bind(PNImageBinding, chapter, "image");
    // The ratio is fixed from the present picture: one of 160 by 90 becomes 96 wide at the row's
    // height of 54. A picture that arrives later through the binding is scaled to fit that frame.
    PNLayoutConstraint::activate({thumbnail->widthAnchor() == thumbnail->heightAnchor() * (size.width / size.height)});
    return thumbnail;
}

} // namespace

void TLChapterMenuItemView::didConstruct() {
    Base::didConstruct();
    _indicatorImageView = makeIndicator(_isPlaying);
    // Only an absent title is replaced, not an empty one. The number counts from 1 when it comes
    // from the menu controller, so index 2 reads as chapter 3.
    const auto title = makeTitleField(_chapter->title().value_or(PNFormat(TLLocalizedString("Chapter %ld"), _number)));
    const auto startTime = makeStartTimeField(_chapter->startTime());
    const auto thumbnail = makeThumbnail(*_chapter);
    setSubviews({_indicatorImageView, title, startTime});

    const PNVisualFormat format({{"thumbnailImageView", thumbnail},
                                 {"indicatorImageView", _indicatorImageView},
                                 {"titleTextField", title},
                                 {"startTimeTextField", startTime}});
    if (thumbnail) {
        addSubview(thumbnail);
        format.activate("H:|[thumbnailImageView]-(5)-[indicatorImageView(10)]-(3)-[titleTextField]-(8)-|");
        format.activate("V:|[thumbnailImageView(54)]|");
    } else {
        format.activate("H:|-(5)-[indicatorImageView(10)]-(3)-[titleTextField]-(8)-|");
    }
    // Both columns must add up to the thumbnail's 54 points, or the constraints conflict: 14 + 10
    // + 30 here, and 10 + 17 - 1 + 17 + 11 for the texts below. Without a thumbnail these sums
    // alone set the row's height.
    format.activate("V:|-(14)-[indicatorImageView(10)]-(30)-|");
    format.activate("V:|-(10)-[titleTextField(17)]-(-1)-[startTimeTextField(17)]-(11)-|",
                    PNLayoutFormatOptions::AlignAllLeading | PNLayoutFormatOptions::AlignAllTrailing);
}
