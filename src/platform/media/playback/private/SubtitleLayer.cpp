/*
 * Turns a subtitle's text into a plate that is sized and placed for the picture under it. `show`
 * derives the font size from the picture and everything else from the font size: layout, padding,
 * frame and corners. It then asks for a redraw, in which `drawInContext` paints the stored layout
 * inside the stored padding, so layout, padding and frame have to change together.
 */
#include "platform/media/playback/private/SubtitleLayer.h"

namespace {

// As fractions of the picture.
constexpr double fontSizeForHeight = 0.048;
constexpr double fontSizeForWidth = 0.042;
constexpr double widestText = 0.88;
constexpr double bottomMargin = 0.08;

constexpr double smallestFontSize = 11;
constexpr double smallestPictureHeight = 90;
constexpr int mostLines = 6;
constexpr double gapToObstacle = 4;

/// The frame moved up or down, whichever is less and stays in the picture. Where neither does, it is left alone.
DWRect movedClearOf(const DWRect& obstacle, const DWRect& frame, const DWRect& picture) {
    const DWRect avoided = obstacle.insetBy(0, -gapToObstacle);
    if (obstacle.isEmpty() || !frame.intersects(avoided))
        return frame;
    // `nearer` is the move towards larger y, `further` the one towards smaller y and so negative.
    // With an obstacle from 100 to 140 and a frame from 120 to 150, they are 144 - 120 = 24 and 96
    // - 150 = -54, and 24 is tried first.
    double nearer = std::ceil(avoided.maxY() - frame.minY());
    double further = std::floor(avoided.minY() - frame.maxY());
    if (nearer > -further)
        std::swap(nearer, further);
    for (const double distance : {nearer, further})
        if (picture.contains(frame.offsetBy(0, distance)))
            return frame.offsetBy(0, distance);
    return frame;
}

} // namespace

void SubtitleLayer::didConstruct() {
    Base::didConstruct();
    setAnimatesImplicitly(false);
    setBackgroundColor(PNColor::colorWithWhite(0, 0.7));
}

void SubtitleLayer::show(const std::string& text, const DWRect& videoRect, const DWRect& obscuredRect) {
    setHidden(text.empty() || videoRect.height() < smallestPictureHeight);
    if (isHidden())
        return;

    // The smaller result wins, so a narrow picture doesn't get oversized text: 1280 by 720 gives
    // 34.56, rounded to 35, while 720 by 1280 gives 30.24, rounded to 30.
    const double fittingSize = std::fmin(videoRect.height() * fontSizeForHeight, videoRect.width() * fontSizeForWidth);
    const double fontSize = std::round(std::fmax(fittingSize, smallestFontSize));
    const PNTextAttributes attributes{.font = PNFont::systemFontOfSize(fontSize, PNFontWeight::Medium),
                                      .color = PNColor::whiteColor(),
                                      .alignment = PNTextAlignment::Center,
                                      .maximumNumberOfLines = mostLines};
    _text.emplace(text, attributes, videoRect.width() * widestText);

    const double above = std::round(fontSize * 0.15);
    const double beside = std::round(fontSize * 0.45);
    _padding = {above, beside, above, beside};
    const DWSize size{_text->size().width + 2 * beside, _text->size().height + 2 * above};
    const double margin = videoRect.height() * bottomMargin;
    // The bottom of the picture is its largest y in flipped coordinates and its smallest
    // otherwise.
    const double y = isFlipped() ? videoRect.maxY() - margin - size.height : videoRect.minY() + margin;
    const DWRect frame({std::round(videoRect.midX() - size.width / 2), std::round(y)}, size);
    setFrame(movedClearOf(obscuredRect, frame, videoRect));
    setCornerRadius(std::round(fontSize * 0.2));
    setNeedsDisplay();
}

void SubtitleLayer::drawInContext(DWContext& context) {
    if (_text)
        _text->draw(context, bounds().insetBy(_padding));
}
