/*
 * Draws named images and padded images into pixels and compares the box of inked pixels, the
 * colour and the size with what the arguments ask for.
 */
#include "telbrin/utilities/TLImageAdditions.h"

#include "support/graphics/Pixels.h"

namespace {

constexpr PNColor red{1, 0, 0};
constexpr std::string_view glyphName = "PNImageNamePlayTemplate";

TEST(TLImageAdditions, TintsTheShapeOfANamedImageAtAnySize) {
    const auto plain = TLImageNamed(glyphName);
    const auto tinted = TLImageNamed(glyphName, red);
    const DWPixelRect ink = inkBounds(*plain->dwImage(2));
    EXPECT_EQ(inkBounds(*tinted->dwImage(2)), ink);
    // The middle of the ink box is sampled, which works because this glyph is filled there.
    EXPECT_THAT(tinted->dwImage(2)->colorAt(ink.x + ink.width / 2, ink.y + ink.height / 2), IsColor(red));
    EXPECT_FALSE(tinted->isTemplate());

    const DWSize size = plain->size();
    EXPECT_EQ(TLImageNamedWithHeight(glyphName, size.height * 1.5, red)->size(),
              (DWSize{size.width * 1.5, size.height * 1.5}));
    EXPECT_EQ(TLImageNamed("NoSuchImage", red), nullptr);
    EXPECT_EQ(TLImageNamedWithHeight(glyphName, 0, red), nullptr);
    // Twice the last argument is the whole width here, 2 * 4 = 8, and no image comes back.
    EXPECT_EQ(TLImageNamed(glyphName, {8, 8}, red, red, 4), nullptr);
    EXPECT_GT(inkBounds(*TLImageNamed(glyphName, {40, 40}, red, red, 3)->dwImage()).bottom(),
              inkBounds(*TLImageNamed(glyphName, {34, 34}, red)->dwImage()).bottom() + 4);
}

TEST(TLImageAdditions, PadsAnImageAndKeepsItATemplate) {
    const auto square = PNImage::imageWithSize(
        {10, 10}, false, [](DWContext& context, const DWRect& bounds) { context.fillRect(bounds, red); });
    square->setTemplate(true);
    const auto padded = TLImageWithInsets(square, {1, 2, 3, 4});
    // The insets run top, left, bottom, right: the width is 2 + 10 + 4 = 16, the height 1 + 10 + 3
    // = 14, and the ink begins at x = 2, y = 1.
    EXPECT_EQ(padded->size(), (DWSize{16, 14}));
    EXPECT_EQ(inkBounds(*padded->dwImage()), (DWPixelRect{2, 1, 10, 10}));
    EXPECT_TRUE(padded->isTemplate());
}

} // namespace
