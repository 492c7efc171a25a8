/*
 * Checks small helpers by plain input and output: margins as text, rectangle and ratio arithmetic,
 * movie lookup in a bundle and the summary of an error.
 */
#include "platform/runtime/PNError.h"
#include "support/runtime/TestEnvironment.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLErrorAdditions.h"
#include "telbrin/utilities/TLGeometry.h"
#include "telbrin/utilities/TLMargin.h"

#include <gtest/gtest.h>

TEST(Margin, ReadsWhatItWritesAndNothingElse) {
    // Seventeen significant digits let a double survive the round trip, hence the long form of
    // 0.1.
    EXPECT_EQ(TLStringFromMargin({8, 20, -1, 0.1}), "{8, 20, -1, 0.10000000000000001}");
    const TLMargin extreme{0.00001, 1e17, -0.1, 4};
    EXPECT_EQ(TLMarginFromString(TLStringFromMargin(extreme)), extreme);
    EXPECT_EQ(TLMarginFromString("{+1, .5, -.5, 0}"), (TLMargin{1, 0.5, -0.5, 0}));

    // Malformed text gives the zero margin, even for a missing space after a comma or a trailing
    // blank.
    for (const char* text : {"", "{", "{1, 2, 3}", "{1,2,3,4}", "{1, 2, 3, 4} ", "{1, 2, 3, 4, 5}", "{1, inf, 3, 4}",
                             "{1, 2., 3, 4}", "{1, +-2, 3, 4}", "{1, , 3, 4}", "{1, 2e, 3, 4}"})
        EXPECT_EQ(TLMarginFromString(text), TLMarginZero) << text;
}

TEST(Geometry, ConstrainsAndCompares) {
    const DWRect bounds(0, 0, 100, 100);
    // The right edge, 110, is 10 too far, so x becomes 80; y rises from -5 to 0.
    EXPECT_EQ(TLConstrainRectInsideRectWithoutResizing({90, -5, 20, 10}, bounds), DWRect(80, 0, 20, 10));
    // A rectangle too large for the bounds meets them at the left edge and at maximum y: -50 + 150
    // = 100.
    EXPECT_EQ(TLConstrainRectInsideRectWithoutResizing({7, 7, 200, 150}, bounds), DWRect(0, -50, 200, 150));

    EXPECT_TRUE(TLRectHasAspectRatio({0, 0, 853, 480}, 16.0 / 9, 0.5, 0.5));
    // With no tolerance even an exact 16 by 9 fails.
    EXPECT_FALSE(TLRectHasAspectRatio({0, 0, 16, 9}, 16.0 / 9, 0, 0));
    EXPECT_EQ(TLCompareSizeAspectRatios({16, 9}, {4, 3}, {}), 1);
    EXPECT_EQ(TLCompareSizeAspectRatios({16, 9}, {4, 3}, {1, 1}), 0);
    EXPECT_EQ(TLCompareSizeAspectRatios({400, 300}, {1600, 900}, {1, 1}), -1);
    EXPECT_EQ(TLComparePointDistances({1, 1}, {3, 3}, {1, 4}), -1);
}

TEST(MovieResource, OnlyABareNameFallsBackToMov) {
    const PNBundle bundle(makeTemporaryDirectory());
    writeFile(bundle.bundlePath() + "/intro.mov", "");
    writeFile(bundle.bundlePath() + "/intro.mp4.mov", "");
    EXPECT_EQ(TLURLForMovieResource(bundle, "intro").lastPathComponent(), "intro.mov");
    // The name has an extension already, so intro.mp4.mov must not be found.
    EXPECT_TRUE(TLURLForMovieResource(bundle, "intro.mp4").isEmpty());
}

TEST(ErrorSummary, JoinsTheTextsThatArePresent) {
    const auto error = PNMake<PNError>("X", 1, PNError::Details{.description = "Busy.", .recoverySuggestion = "Wait."});
    EXPECT_EQ(TLLocalizedSummary(*error), "Busy. Wait.");
}
