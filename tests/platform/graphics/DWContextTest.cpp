/*
 * Draws into small images and checks single pixels or the bounds of the ink. Shapes are given in
 * points with y upwards unless the context is flipped, while the pixels that are read back count
 * from the top. Most expected numbers follow from that and from the scale.
 */
#include "platform/runtime/PNNumbers.h"
#include "support/graphics/Pixels.h"

#include <numbers>

namespace {

constexpr PNColor red{1, 0, 0};
constexpr PNColor blue{0, 0, 1};
constexpr double pi = std::numbers::pi;

TEST(DWContext, PutsTheOriginAtTheBottomUnlessFlipped) {
    const auto draw = [](DWContext& context) { context.fillRect({1, 2, 3, 4}, red); };
    // The image is 20 pixels high at scale 2. The rectangle spans 4 to 12 pixels from the bottom,
    // so its top is at 20 - 12 = 8. Flipped, it starts at 2 * 2 = 4.
    EXPECT_EQ(inkBounds(*drawnImage(20, 20, draw, 2)), (DWPixelRect{2, 8, 6, 8}));
    EXPECT_EQ(inkBounds(*drawnImage(20, 20, draw, 2, true)), (DWPixelRect{2, 4, 6, 8}));
}

TEST(DWContext, BlendsByItsMode) {
    const struct {
        DWBlendMode mode;
        // What half-transparent blue leaves on the left pixel, which is red, and below on the
        // right one, which is empty.
        PNColor overRed;
        PNColor overNothing;
    } cases[] = {
        {DWBlendMode::SourceOver, {0.5, 0, 0.5}, {0, 0, 1, 0.5}},
        {DWBlendMode::Copy, {0, 0, 1, 0.5}, {0, 0, 1, 0.5}},
        {DWBlendMode::Clear, {}, {}},
        {DWBlendMode::SourceIn, {0, 0, 1, 0.5}, {}},
        {DWBlendMode::SourceAtop, {0.5, 0, 0.5}, {}},
        {DWBlendMode::Lighten, {1, 0, 0.5}, {0, 0, 1, 0.5}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.mode));
        const auto image = drawnImage(2, 1, [&](DWContext& context) {
            context.fillRect({0, 0, 1, 1}, red);
            context.fillRect({0, 0, 2, 1}, {0, 0, 1, 0.5}, test.mode);
        });
        EXPECT_THAT(image->colorAt(0, 0), IsColor(test.overRed));
        EXPECT_THAT(image->colorAt(1, 0), IsColor(test.overNothing));
    }
}

TEST(DWContext, RestoresClipAndTransform) {
    const auto image = drawnImage(10, 10, [](DWContext& context) {
        {
            auto saved = context.saveState();
            context.translateBy(4, 0);
            context.clipToRect({0, 0, 4, 10});
            // In moved coordinates the clips 0 to 4 and 2 to 12 leave 2 to 4, which are columns 6
            // and 7 of the image.
            context.clipToRect({2, 0, 10, 10});
            EXPECT_EQ(context.clipBoundingBox(), DWRect(2, 0, 2, 10));
            context.fillRect({-10, 0, 30, 10}, red);
            // A negative width leaves no area to draw in, so the blue that follows does not cover
            // the red.
            context.clipToRect({0, 0, -3, 10});
            context.fillRect({-10, 0, 30, 10}, blue);
        }
        // The saved state ended with its scope, so this lands in column 0, without the shift or
        // the clips.
        context.fillRect({0, 0, 1, 10}, blue);
    });
    const PNColor expected[] = {blue, {}, {}, {}, {}, {}, red, red, {}, {}};
    for (int x = 0; x < 10; ++x)
        EXPECT_THAT(image->colorAt(x, 5), IsColor(expected[x])) << x;
}

TEST(DWContext, DrawsNothingForGeometryThatIsNotFinite) {
    const auto image = drawnImage(10, 10, [](DWContext& context) {
        // With a shadow set, a shape that is skipped must not leave its shadow behind either.
        context.setShadow({red, {}, 2});
        context.fillRect({PNNaN, 0, 5, 5}, red);
        context.fillPath(DWPath::roundedRect({0, 0, PNNaN, 5}, 1), red);
        context.fillPath(DWPath().addArc({5, 5}, 4, 0, PNNaN, true), red);
        context.drawFocusRing(DWPath::rect({0, PNInfinity, 4, 4}));
        // This comes last because it spoils the transform for whatever is drawn after it.
        context.scaleBy(PNNaN, 1);
        context.fillRect({0, 0, 5, 5}, red);
    });
    EXPECT_TRUE(inkBounds(*image).isEmpty());
}

TEST(DWContext, CastsShadowsDownwardAndRingsOnlyTheOutside) {
    for (const bool isFlipped : {false, true}) {
        const auto shadowed = drawnImage(
            30, 30,
            [](DWContext& context) {
                context.setShadow({blue, {0, -6}, 2});
                // The box is centred, so it covers rows 10 to 20 whether or not the context is
                // flipped.
                context.fillRect({10, 10, 10, 10}, red);
            },
            1, isFlipped);
        // The shadow lies 6 lower and spreads by 2, which takes the ink down to 20 + 6 + 2 = 28
        // and 2 out at either side.
        EXPECT_EQ(inkBounds(*shadowed), (DWPixelRect{8, 10, 14, 18}));
        EXPECT_THAT(shadowed->colorAt(15, 18), IsColor(red));
        EXPECT_THAT(shadowed->colorAt(15, 22), IsColor(blue));
    }
    const auto ring = drawnImage(30, 30, [](DWContext& context) {
        context.drawFocusRing(DWPath::rect({5, 10, 10, 10}));
    });
    // The ring reaches 3 pixels out from the rectangle on every side and leaves the inside clear.
    EXPECT_EQ(inkBounds(*ring), (DWPixelRect{2, 7, 16, 16}));
    EXPECT_THAT(ring->colorAt(5, 15), IsColor({}));
}

TEST(DWContext, KeepsGradientStopsThatCoincide) {
    const auto image = drawnImage(100, 1, [](DWContext& context) {
        context.fillPath(DWPath::rect({0, 0, 100, 1}), DWGradient{{red, red, blue, {}}, {0, 0.5, 0.5, 1}}, {},
                         {100, 0});
    });
    EXPECT_THAT(image->colorAt(48, 0), IsColor(red));
    // Half way from blue to clear the colour is still pure blue and only its alpha has halved.
    EXPECT_THAT(image->colorAt(75, 0), IsColor({0, 0, 1, 0.5}));
}

TEST(DWPath, TakesArcsTheWayItIsTold) {
    const auto quarterOrRest = [](bool clockwise) {
        return drawnImage(20, 20, [=](DWContext& context) {
            context.fillPath(DWPath().moveTo({10, 10}).addArc({10, 10}, 10, pi / 2, 0, clockwise).close(), red);
        });
    };
    // Clockwise from the top to the right is the upper right quarter. The other way round fills
    // the remaining three.
    EXPECT_EQ(inkBounds(*quarterOrRest(true)), (DWPixelRect{10, 0, 10, 10}));
    EXPECT_THAT(quarterOrRest(false)->colorAt(14, 6), IsColor({}));
    EXPECT_THAT(quarterOrRest(false)->colorAt(6, 14), IsColor(red));

    const auto tab = drawnImage(20, 20, [](DWContext& context) {
        DWPath path;
        // The two corners on the right are rounded with radius 8 and the two on the left stay
        // square.
        path.moveTo({}).addArcToPoint({20, 0}, {20, 20}, 8).addArcToPoint({20, 20}, {0, 20}, 8).lineTo({0, 20});
        context.fillPath(path.close(), red);
    });
    for (const int y : {0, 19}) {
        EXPECT_THAT(tab->colorAt(0, y), IsColor(red));
        EXPECT_THAT(tab->colorAt(19, y), IsColor({}));
    }
    EXPECT_THAT(tab->colorAt(19, 10), IsColor(red));
}

} // namespace
