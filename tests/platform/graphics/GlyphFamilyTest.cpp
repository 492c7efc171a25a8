/*
 * Draws each built-in image at scale 2 and looks at its opaque pixels. An image whose opaque
 * pixels are all black must be a template or have a name that ends in "Mask", and no other image
 * may be either.
 */
#include "platform/graphics/PNImage.h"
#include "platform/runtime/PNBundle.h"

#include <gtest/gtest.h>

namespace {

TEST(GlyphFamily, EveryImageDrawsAndTheBlackOnesAreTemplatesOrMasks) {
    const auto resources = PNBundle::builtIn().resourcesInFolder("images");
    ASSERT_FALSE(resources.empty());
    for (const std::string& resource : resources) {
        SCOPED_TRACE(resource);
        // The name is what stands between the first slash and the last dot.
        const auto start = resource.find('/') + 1;
        const std::string name = resource.substr(start, resource.rfind('.') - start);
        const auto image = PNImage::imageNamed(name);
        ASSERT_TRUE(image);

        const auto picture = image->dwImage(2);
        bool hasInk = false, hasColor = false;
        for (int y = 0; y < picture->height(); ++y) {
            for (int x = 0; x < picture->width(); ++x) {
                const PNColor color = picture->colorAt(x, y);
                // Partly transparent pixels, such as smooth edges, are left out.
                hasInk = hasInk || color.alpha() == 1;
                hasColor = hasColor || (color.alpha() == 1 && color != PNColor::colorWithWhite(0));
            }
        }
        EXPECT_TRUE(hasInk);
        EXPECT_EQ(!hasColor, image->isTemplate() || name.ends_with("Mask"));
    }
}

} // namespace
