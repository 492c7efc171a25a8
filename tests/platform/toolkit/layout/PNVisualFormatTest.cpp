/*
 * Turns format strings into constraints and checks the frames that result, with the root of 200 by
 * 100 from the fixture. The names in a string are looked up among the views and numbers given to
 * the PNVisualFormat, and a string with a mistake must throw without activating anything.
 */
#include "platform/toolkit/layout/LayoutFixture.h"

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/toolkit/layout/PNVisualFormat.h"

namespace {

struct PNVisualFormatTest : LayoutFixture {
    std::shared_ptr<Box> a = addBox(*root, 30, 10);
    std::shared_ptr<Box> b = addBox(*root, 50, 20);
    PNVisualFormat format{{{"a", a}, {"_b2", b}, {"root", root}}, {{"gap", 12}, {"weak", 100}, {"none", PNNaN}}};
};

TEST_F(PNVisualFormatTest, PlacesTheItems) {
    // A bare hyphen is 20 next to the superview and 8 between items, so the second case gives 20 +
    // 30 + 8 = 58. In the seventh, the width of 150 at priority 499 beats the gap of 80 at 100,
    // which leaves x = 200 - 150 = 50.
    const struct {
        const char* format;
        DWRect expected;
    } cases[] = {
        {"H:|[_b2]|", {0, 0, 200, 20}},
        {"|-[a]-[_b2]", {58, 0, 50, 20}},
        {"H:[_b2]-|", {130, 0, 50, 20}},
        {"H:|-gap-[a][_b2(==a,>=45)]", {62, 0, 50, 20}},
        {"H:|[a]-(-5)-[_b2(2.5e1)]", {25, 0, 25, 20}},
        {"H:|-(==10)-[_b2(<=gap)]-(>=0)-|", {10, 0, 12, 20}},
        {"H:|-(>=gap,80@weak)-[_b2(150@499)]|", {50, 0, 150, 20}},
        {"V:|-(1)-[a]-(-1)-[_b2(17)]", {0, 73, 50, 17}},
        {"V:[_b2]-(8)-|", {0, 8, 50, 20}},
    };
    for (const auto& each : cases) {
        const auto constraints = format.activate(each.format);
        EXPECT_EQ(frameOf(b), each.expected) << each.format;
        // Otherwise the constraints of one case would still bind the next.
        PNLayoutConstraint::deactivate(constraints);
    }
}

TEST_F(PNVisualFormatTest, FollowsTheLayoutDirectionUnlessToldNotTo) {
    format.activate("V:|[_b2]");
    const auto mirrored = format.activate("H:|-5-[a]-[_b2]", PNLayoutFormatOptions::AlignAllCenterY);
    EXPECT_EQ(frameOf(a), DWRect(5, 85, 30, 10));
    root->setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection::RightToLeft);
    // Mirrored, the chain starts at the right edge: 200 - 5 - 30 = 165 for a, then 165 - 8 - 50 =
    // 107 for b.
    EXPECT_EQ(frameOf(a).minX(), 165);
    EXPECT_EQ(frameOf(b).minX(), 107);

    PNLayoutConstraint::deactivate(mirrored);
    format.activate("H:|-5-[a]-[_b2]", PNLayoutFormatOptions::DirectionLeftToRight);
    EXPECT_EQ(frameOf(b).minX(), 43);
}

TEST_F(PNVisualFormatTest, RejectsMalformedFormatsWhole) {
    for (const char* text : {"", "H:", "H:||", "X:[a]", "H:|[a", "H:|[c]|", "H:|[a]|[_b2]", "H:[a]-", "H:[a]-5[_b2]",
                             "H:[a()]", "H:[a(>5)]", "H:[a(5@0)]", "H:|-(a)-[_b2]", "H:|-(none)-[a]", "H:|[root]"})
        EXPECT_THROW(format.activate(text), PNInvalidArgumentException) << text;
    EXPECT_TRUE(root->constraints().empty());

    // The caret stands under the first letter of the unknown name, five characters in.
    EXPECT_THAT([&] { format.activate("H:|-(wide)-[a]"); },
                testing::ThrowsMessage<PNInvalidArgumentException>(testing::EndsWith("H:|-(wide)-[a]\n     ^")));
}

} // namespace
