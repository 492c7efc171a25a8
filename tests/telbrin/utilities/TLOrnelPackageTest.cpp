/*
 * Loads layered glyphs by name and from small texts written by the tests, then switches their
 * states and reads the layers back. The named ones show states, mirroring, scaling and animation;
 * the written ones show how a state changes the layer tree and how a broken text is reported. The
 * test that follows animations drives a TestClock, so the values at a given moment are fixed.
 */
#include "telbrin/utilities/TLOrnelPackage.h"

#include "platform/layers/LMShapeLayer.h"
#include "platform/runtime/PNBundle.h"
#include "platform/toolkit/PNView.h"
#include "support/graphics/Pixels.h"
#include "support/layers/TestScreen.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/utilities/LogRecorder.h"

#include <filesystem>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Direction = PNUserInterfaceLayoutDirection;

std::shared_ptr<TLOrnelPackage> package(std::string_view name, Direction direction = Direction::LeftToRight) {
    return PNMake<TLOrnelPackage>(name, direction);
}

// Writes the text where a package called "Test" is looked up, in the glyphs folder of a temporary
// directory, and hands that directory over as the bundle.
std::shared_ptr<TLOrnelPackage> packageWithText(std::string_view text) {
    const std::string directory = makeTemporaryDirectory();
    std::filesystem::create_directory(directory + "/glyphs");
    writeFile(directory + "/glyphs/Test.lmml", text);
    return PNMake<TLOrnelPackage>("Test", Direction::LeftToRight, std::make_shared<PNBundle>(directory));
}

// Reads the value as it is shown during an animation, which can differ from the opacity set on the
// layer. The layer has to exist, as the pointer is used at once.
double shownOpacity(TLOrnelPackage& glyph, std::string_view layerName) {
    return glyph.sublayerWithName(layerName)->presentationValue("opacity").as<double>();
}

TEST(TLOrnelPackage, LoadsEachGlyphWithItsStates) {
    for (const auto name : {TLOrnelPackageNameRoutePickerCircularGlyph, TLOrnelPackageNameRoutePickerSquareGlyph})
        EXPECT_THAT(package(name, Direction::RightToLeft)->availableStates(), ElementsAre("on", "off"));
    for (const Direction direction : {Direction::LeftToRight, Direction::RightToLeft}) {
        const auto volume = package(TLOrnelPackageNameVolumeGlyph, direction);
        EXPECT_THAT(volume->availableStates(), ElementsAre("mute", "off", "min", "half", "full", "max"));
        const auto speaker = std::dynamic_pointer_cast<LMShapeLayer>(volume->sublayerWithName("speaker"));
        EXPECT_EQ(speaker->path().boundingBox().midX() < 10, direction == Direction::LeftToRight);
    }
}

TEST(TLOrnelPackage, ScalesToATargetThatIsSetBeforeLoadingAndStandsUprightWhenFlipped) {
    const auto glyph = package(TLOrnelPackageNameRoutePickerCircularGlyph);
    glyph->setTargetSize({100, 70});
    EXPECT_EQ(glyph->targetSize(), (DWSize{100, 70}));
    // Both axes take the same factor, so a target of 100 by 70 does not stretch the glyph; the
    // minus sign turns it over vertically.
    EXPECT_EQ(glyph->rootLayer()->transform(), LMTransform3DMakeScale(5, -5));

    TestScreen screen;
    screen.root().setFlipped(true);
    screen.root().addSublayer(glyph->rootLayer());
    glyph->rootLayer()->setPosition({50, 50});
    glyph->setState("off", PNColor::redColor());
    // The two points mirror each other about the layer's position at y = 50, so an upside-down
    // glyph would swap the two results.
    EXPECT_THAT(screen.colorAt(50, 20), IsColor(PNColor::redColor()));
    EXPECT_THAT(screen.colorAt(50, 80), IsColor({}));
}

TEST(TLOrnelPackage, AnimatesBetweenStatesAndRepeatsOnlyOnAndOff) {
    TestClock clock;
    const auto route = package(TLOrnelPackageNameRoutePickerCircularGlyph);
    // The second round sets "on" while it is already on, and the waves must run again with the
    // inner one ahead.
    for (int round = 0; round < 2; ++round) {
        route->setState("on", std::nullopt);
        clock.advance(0.125);
        EXPECT_GT(shownOpacity(*route, "innerWave"), shownOpacity(*route, "outerWave"));
        clock.advance(1);
        EXPECT_EQ(shownOpacity(*route, "outerWave"), 1);
    }
    route->setState("off", std::nullopt);
    clock.advance(0.125);
    EXPECT_NEAR(shownOpacity(*route, "outerWave"), 0.8, 0.01);

    const auto volume = package(TLOrnelPackageNameVolumeGlyph);
    volume->setState("half", std::nullopt);
    clock.advance(0.1);
    // Setting "half" again must not start it over: 0.1 + 0.11 = 0.21 seconds after the first call
    // the animation is gone, while one begun here would have run for just 0.11.
    volume->setState("half", std::nullopt);
    clock.advance(0.11);
    EXPECT_THAT(volume->sublayerWithName("middleWave")->animationKeys(), IsEmpty());
}

TEST(TLOrnelPackage, ReadsOlderClassNamesAndTakesStatesBack) {
    // The event handler holds a layer and Unknown is no layer at all; neither may show up among
    // the sublayers of root, which the checks below list in full.
    const auto glyph = packageWithText(R"(<LMLayer name="root" bounds="0 0 8 9">
        <LMLayer name="a"/> <LMLayer name="b"/> <LXEventHandler><LMLayer/></LXEventHandler> <Unknown/>
        <LXState name="busy">
          <LXStateSetProperty target="b" key="position" value="3 4"/>
          <LXStateRemoveElement target="a"/>
          <LXStateAddElement target="b"><LMLayer name="extra"/></LXStateAddElement>
          <LXStateAddAnimation target="b" key="blink"><LMBasicAnimation keyPath="opacity" toValue="0"/></LXStateAddAnimation>
        </LXState></LMLayer>)");
    const auto a = glyph->sublayerWithName("a"), b = glyph->sublayerWithName("b");
    EXPECT_EQ(glyph->unscaledSize(), (DWSize{8, 9}));

    glyph->transitionToStateWithName("busy");
    EXPECT_THAT(glyph->rootLayer()->sublayers(), ElementsAre(b));
    EXPECT_EQ(b->position(), (DWPoint{3, 4}));
    EXPECT_NE(glyph->sublayerWithName("extra"), nullptr);
    EXPECT_THAT(b->animationKeys(), ElementsAre("blink"));

    // A name without a state still leaves the former one: the removed layer returns to its place
    // before b, and the position, the added layer and the animation are undone.
    glyph->transitionToStateWithName("no such state");
    EXPECT_THAT(glyph->rootLayer()->sublayers(), ElementsAre(a, b));
    EXPECT_EQ(b->position(), DWPoint{});
    EXPECT_THAT(b->sublayers(), IsEmpty());
    EXPECT_THAT(b->animationKeys(), IsEmpty());
}

TEST(TLOrnelPackage, ReportsABrokenFileOnceAndThenDoesNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "does not start with a layer"},
        {"<LMLayer>\n<LMLayer>", "line 2"},
        {"<LMLayer bounds='1 2'/>", "\"1 2\" is not a valid bounds"},
        {"<LMShapeLayer path='M0 0 X'/>", "is not a valid path"},
        {"<LMLayer onScreen='1'/>", "no key \"onScreen\""},
        {"<LMLayer><LMState><LMStateSetValue target='x'/></LMState></LMLayer>", "no layer so far is named \"x\""},
    };
    for (const auto& [text, reason] : cases) {
        // Made anew for each text and before the package, so the count covers this text alone. The
        // calls that follow the failed load must not report it again.
        const LogRecorder log;
        const auto glyph = packageWithText(text);
        glyph->setTargetSize({10, 10});
        glyph->setState("on", PNColor::redColor());
        EXPECT_EQ(glyph->rootLayer(), nullptr);
        EXPECT_THAT(glyph->availableStates(), IsEmpty());
        EXPECT_EQ(log.count(reason), 1u) << text;
    }
}

} // namespace
