/*
 * Checks how text is broken into lines, shortened, measured and drawn. Widths are mostly taken
 * from measured strings and not written as numbers, so the expectations hold for whichever font is
 * installed.
 */
#include "platform/graphics/DWTextLayout.h"

#include "support/graphics/Pixels.h"

namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

double widthOf(std::string_view text, const PNFont& font = {}) {
    return DWTextLayout(text, {font}).size().width;
}

TEST(DWTextLayout, WrapsBetweenWordsAndTruncatesTheLastLine) {
    // Just wide enough for two words, so a third has to wrap.
    const double width = widthOf("aaa bbb");
    EXPECT_THAT(DWTextLayout("aaa bbb", {}, width).lines(), ElementsAre("aaa bbb"));
    const DWTextLayout wrapped("aaa bbb ccc\n\nd", {}, width);
    EXPECT_THAT(wrapped.lines(), ElementsAre("aaa bbb", "ccc", "", "d"));
    // The empty line counts towards the height, and the widest line is the one that was measured.
    EXPECT_EQ(wrapped.size(), (DWSize{width, 4 * PNFont().lineHeight()}));
    EXPECT_FALSE(wrapped.isTruncated());

    EXPECT_THAT(DWTextLayout("aaa bbb ccc ddd eee", {.maximumNumberOfLines = 2}, width).lines(),
                ElementsAre("aaa bbb", MatchesRegex("ccc d*…")));
    // The first line would fit, but it still gets an ellipsis because text follows it.
    EXPECT_THAT(DWTextLayout("a\nb", {.maximumNumberOfLines = 1}).lines(), ElementsAre("a…"));
    // A line takes at least one character, however narrow the layout is.
    EXPECT_THAT(DWTextLayout("ab", {}, 0).lines(), ElementsAre("a", "b"));
    // The result is an offset in bytes and includes the space at the break: 10 here, as each "ä"
    // takes two bytes.
    EXPECT_EQ(DWTextLayout::suggestLineBreak("ääa bbb ccc", {}, width), std::string_view("ääa bbb ").size());
}

TEST(DWTextLayout, TruncatesWhereItIsToldAndWithinTheWidth) {
    const std::pair<PNLineBreakMode, const char*> cases[] = {
        {PNLineBreakMode::TruncatingHead, "….*end"},
        {PNLineBreakMode::TruncatingMiddle, "sta.*….*end"},
        {PNLineBreakMode::TruncatingTail, "start.*…"},
    };
    for (const auto& [mode, pattern] : cases) {
        const DWTextLayout layout("start of a long title and its end", {.lineBreakMode = mode}, 90);
        EXPECT_THAT(layout.lines(), ElementsAre(MatchesRegex(pattern)));
        // The lower bound catches a layout that cuts off more than it has to.
        EXPECT_THAT(layout.size().width, testing::AllOf(testing::Gt(75), testing::Le(90)));
    }
    const std::string text = "This is only a little too long";
    const PNTextAttributes tightening{.lineBreakMode = PNLineBreakMode::TruncatingTail, .allowsTightening = true};
    // The text is 4 points too wide, which tightening makes up for without cutting anything.
    EXPECT_THAT(DWTextLayout(text, tightening, widthOf(text) - 4).lines(), ElementsAre(text));
}

TEST(DWTextLayout, KeepsMonospacedDigitsInPlace) {
    const PNFont font{.hasMonospacedDigits = true, .hasRaisedColons = true};
    const auto inkOf = [&](std::string_view text) {
        return inkBounds(*drawnImage(100, 20, [&](DWContext& context) {
            DWTextLayout(text, {font}).draw(context, {0, 0, 100, 20});
        }));
    };
    EXPECT_EQ(widthOf("11:11", font), widthOf("40:08", font));
    // The letter after the digits must end at the same pixel, so the time does not make its
    // neighbours jump.
    EXPECT_EQ(inkOf("11:11 H").right(), inkOf("40:08 H").right());
}

TEST(DWTextLayout, DrawsUprightOnItsBaselineInTheSchemesColour) {
    const DWTextLayout layout("L", {PNFont::systemFontOfSize(20), PNColor::labelColor(), PNTextAlignment::Right});
    const auto draw = [&](DWContext& context) {
        // The layout holds a colour that depends on the scheme, and it is resolved only when
        // drawn.
        context.setColorScheme(DWColorScheme::Dark);
        layout.draw(context, {0, 0, 50, 30});
    };
    const auto image = drawnImage(100, 60, draw, 2);
    const DWPixelRect ink = inkBounds(*image);
    // The foot of an "L" rests on the baseline, and there are two pixels to a point.
    EXPECT_EQ(ink.bottom(), 2 * layout.firstBaselineFromTop());
    EXPECT_NEAR(ink.right(), 98, 2);
    EXPECT_THAT(image->colorAt(ink.x + 10, ink.bottom() - 2),
                IsColor(PNColor::labelColor().resolved(DWColorScheme::Dark)));
    // The rectangle fills the image, so flipping the context must change no pixel.
    EXPECT_EQ(largestDifference(image->pixels(), drawnImage(100, 60, draw, 2, true)->pixels()), 0);
}

} // namespace
