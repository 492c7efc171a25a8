/*
 * Covers decoding, encoding, scaling and drawing of bitmap and SVG images, and the lookup of
 * built-in ones by name. Small pictures with flat colours are used, so that the expected pixels
 * can be worked out by hand.
 */
#include "platform/graphics/PNImage.h"
#include "support/graphics/Pixels.h"

namespace {

constexpr PNColor red{1, 0, 0};
constexpr PNColor blue{0, 0, 1};

std::shared_ptr<PNImage> imageFrom(std::string_view text) {
    return PNImage::imageWithData({text.begin(), text.end()});
}

TEST(DWImage, SurvivesEncodingAndRejectsRubbish) {
    // With y upwards this is the top half of the picture.
    const auto image = drawnImage(64, 32, [](DWContext& context) { context.fillRect({0, 16, 64, 16}, red); });
    EXPECT_EQ(largestDifference(DWImage::imageWithData(image->pngData())->pixels(), image->pixels()), 0);

    // The longer side is limited to 16, so 64 by 32 becomes 16 by 8.
    const auto small = DWImage::imageWithData(image->pngData(), 16);
    EXPECT_EQ(small->size(), (DWSize{16, 8}));
    EXPECT_THAT(small->colorAt(8, 1), IsColor(red, 0.05));
    // The comparison is of pointers: the image itself comes back and not a copy.
    EXPECT_EQ(image->thumbnail({0, 100}), image);

    EXPECT_EQ(DWImage::imageWithData({}), nullptr);
    EXPECT_EQ(imageFrom("<svg width='4'"), nullptr);
    // A size of 2^40 pixels is refused with null.
    EXPECT_EQ(image->scaled(1 << 20, 1 << 20), nullptr);
}

TEST(DWImage, AveragesFineDetailWhenShrunk) {
    const auto stripes = drawnImage(240, 240, [](DWContext& context) {
        for (double x = 0; x < 240; x += 4)
            context.fillRect({x, 0, 1, 240}, red);
    });
    // One pixel stands for 12 columns, 3 of them red, which gives an alpha of 0.25. Sampling only
    // a few columns would give uneven results.
    const auto drawn = drawnImage(20, 20, [&](DWContext& context) { context.drawImage(*stripes, {0, 0, 20, 20}); });
    for (int x = 0; x < 20; ++x)
        EXPECT_THAT(drawn->colorAt(x, 10), IsColor({1, 0, 0, 0.25})) << x;
}

TEST(PNImage, DrawsSVGUprightAndSharpAtAnyScale) {
    const auto image = imageFrom(R"(<svg width="4" height="4" viewBox="0 0 4 4"><rect width="1" height="2"/></svg>)");
    for (const bool isFlipped : {false, true}) {
        const auto drawn = drawnImage(
            12, 12,
            [&](DWContext& context) {
                // The offset of 0.1 points is 0.3 pixels at scale 3. It is rounded away, so the
                // edges stay sharp.
                image->drawInRect(context, {0.1, 0, 4, 4}, blue);
            },
            3, isFlipped);
        // The black shape of 1 by 2 points takes the tint and covers 3 by 6 pixels from the top
        // left.
        EXPECT_EQ(inkBounds(*drawn), (DWPixelRect{0, 0, 3, 6}));
        EXPECT_THAT(drawn->colorAt(2, 5), IsColor(blue));
    }
}

TEST(PNImage, StretchesOnlyBetweenItsCaps) {
    // The insets are top, left, bottom and right. They leave one pixel of the six by six in the
    // middle, the blue one.
    const auto image = imageFrom(R"(<svg width="6" height="6" viewBox="0 0 6 6" data-cap-insets="1 2 4 3">
        <rect width="6" height="6" fill="#f00"/><rect x="2" y="1" width="1" height="1" fill="#00f"/></svg>)");
    // At scale 2 the caps take 4 pixels on the left, 6 on the right, 2 at the top and 8 at the
    // bottom, so blue fills columns 4 to 93 and rows 2 to 31.
    const auto stretched = image->rendered({50, 20}, 2);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_THAT(stretched->colorAt(x, y), IsColor(x >= 4 && x < 94 && y >= 2 && y < 32 ? blue : red)) << x << y;
    // Here the caps alone are larger than the image, and no blue may show.
    EXPECT_THAT(image->rendered({2, 1}, 1)->colorAt(1, 0), IsColor(red, 0.3));
}

TEST(PNImage, RunsItsHandlerOnceForEachScale) {
    int drawCount = 0;
    const auto image = PNImage::imageWithSize({4, 4}, false, [&](DWContext& context, const DWRect& bounds) {
        ++drawCount;
        context.fillRect(bounds.insetBy({2, 0, 0, 0}), red);
    });
    // The later two requests are served from what the first two drew.
    for (const int scale : {1, 2, 1, 2})
        EXPECT_EQ(inkBounds(*image->dwImage(scale)), (DWPixelRect{0, 2 * scale, 4 * scale, 2 * scale}));
    EXPECT_EQ(drawCount, 2);
}

TEST(PNImage, FindsNamedImagesAndSharesNoChanges) {
    const auto image = PNImage::imageNamed("PNImageNamePlayTemplate");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isTemplate());
    // Each lookup gives an image of its own, so a new size does not reach the next caller.
    image->setSize({99, 99});
    EXPECT_NE(PNImage::imageNamed("PNImageNamePlayTemplate")->size(), image->size());
    // A name is not a path and cannot lead out of the folder and back.
    EXPECT_EQ(PNImage::imageNamed("../images/PNImageNamePlayTemplate"), nullptr);
}

} // namespace
