/*
 * Builds layer trees on a test screen and checks both the pixels and the damage, which is the list
 * of rectangles that a frame painted anew. Colours are read at points with y upwards, while damage
 * is in pixels from the top. The single tests work through one feature each by hand. The last one
 * makes random changes and compares the screen, which was updated piece by piece, with a full
 * repaint.
 */
#include "platform/graphics/PNImage.h"
#include "platform/layers/LMBackdropLayer.h"
#include "platform/layers/LMContentsProvider.h"
#include "platform/layers/LMGradientLayer.h"
#include "platform/layers/LMShapeLayer.h"
#include "platform/layers/LMTiledLayer.h"
#include "platform/layers/LMTransaction.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNQueue.h"
#include "support/graphics/Pixels.h"
#include "support/layers/TestScreen.h"
#include "support/runtime/TestClock.h"

#include <random>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr PNColor red{1, 0, 0};
constexpr PNColor green{0, 1, 0};
constexpr PNColor blue{0, 0, 1};

/// Video whose left half is `leftPixel` and whose right half is blue.
class VideoLayer final : public LMLayer, LMContentsProvider {
public:
    VideoLayer() { setContentsProvider(this); }

    // The layer is told of the change, since it cannot see that the pixels it would get are
    // different.
    void showPicture(std::uint32_t leftPixel) {
        _leftPixel = leftPixel;
        providedContentsDidChange();
    }

    // Address of the first pixel last written, which tells whether the layer drew into the screen
    // itself.
    const std::uint8_t* lastTarget = nullptr;
    /// How many pixels held the test's mark when they were written.
    int markedPixelCount = 0;
    static constexpr std::uint32_t mark = 0x12345678;

private:
    DWSize contentsSize() const override { return {200, 100}; }

    // The destination is where the whole picture goes, and the clip is the part of it that may be
    // written.
    void drawContents(const DWPixelBuffer& target, const DWPixelRect& destination, const DWPixelRect& clip) override {
        ASSERT_EQ(clip.intersection(destination).intersection(target.bounds()), clip);
        lastTarget = target.address(clip.x, clip.y);
        for (int y = clip.y; y < clip.bottom(); ++y) {
            for (int x = clip.x; x < clip.right(); ++x) {
                // Counted before the pixel is overwritten, so a pixel that was painted over
                // beforehand, or written twice, is missing from the count.
                markedPixelCount += target.row(y)[x] == mark;
                // The halves meet in the middle of the destination and not of the clip, so a
                // partial repaint gives the same picture.
                target.row(y)[x] = x < destination.x + destination.width / 2 ? _leftPixel : 0xff0000ff;
            }
        }
    }

    std::uint32_t _leftPixel = 0xffff0000;
};

// Fills its layer with one colour and counts how often it is asked. A new colour shows only after
// the layer is marked with setNeedsDisplay.
struct Painter final : LMLayerDelegate {
    void drawLayer(LMLayer& layer, DWContext& context) override {
        ++drawCount;
        context.fillRect(layer.bounds(), color);
    }

    PNColor color = red;
    int drawCount = 0;
};

class LMCompositorTest : public testing::Test {
protected:
    // Lives as long as the test, so that changes to layers take effect at once and are not
    // animated.
    LMTransaction _transaction = LMTransaction::withoutActions();
    TestScreen _screen;
};

TEST_F(LMCompositorTest, PlacesLayersByFlipBoundsTransformAndOrder) {
    const auto flipped = _screen.add({10, 10, 80, 80});
    flipped->setFlipped(true);
    // The visible part now starts at y = 5, so a sublayer at 5 touches the top edge.
    flipped->setBounds({0, 5, 80, 80});
    const auto front = _screen.add({0, 5, 20, 10}, red, flipped.get());
    _screen.add({10, 5, 20, 10}, blue, flipped.get());
    // The parent's top is at 90 in the root, which has y upwards, so a layer 10 high at that edge
    // spans 80 to 90.
    EXPECT_EQ(front->convertRectToLayer(front->bounds(), nullptr), DWRect(10, 80, 20, 10));
    EXPECT_THAT(_screen.colorAt(25, 85), IsColor(blue));

    front->setZPosition(1);
    EXPECT_THAT(_screen.colorAt(25, 85), IsColor(red));
    // Scaling about the centre at 85 stretches the layer to 70 to 100, past its parent's edge at
    // 90.
    front->setTransform(LMTransform3DMakeScale(1, 3));
    EXPECT_THAT(_screen.colorAt(15, 95), IsColor(red));
    flipped->setMasksToBounds(true);
    EXPECT_THAT(_screen.colorAt(15, 95), IsColor({}));
    // A layer whose position is not a number is left out and does not spoil the frame.
    front->setPosition({PNNaN, 0});
    EXPECT_THAT(_screen.colorAt(15, 85), IsColor({}));
}

TEST_F(LMCompositorTest, FadesMasksAndRoundsAGroupAsOnePicture) {
    _screen.root().setBackgroundColor(green);
    const auto group = _screen.add({0, 0, 100, 100}, red);
    _screen.add({0, 0, 100, 100}, blue, group.get());
    group->setOpacity(0.5);
    // Blue hides red before the group fades. Fading the layers one by one would let some red
    // through.
    EXPECT_THAT(_screen.colorAt(50, 50), IsColor({0, 0.5, 0.5}));

    group->setOpacity(1);
    group->setCornerRadius(20);
    group->setMasksToBounds(true);
    EXPECT_THAT(_screen.colorAt(2, 2), IsColor(green));
    // The rounding ends 20 points from the corner, so the edge is whole here.
    EXPECT_THAT(_screen.colorAt(20, 0), IsColor(blue));

    const auto mask = PNMake<LMGradientLayer>();
    mask->setFrame({0, 0, 100, 60});
    mask->setStartPoint({0, 0.5});
    mask->setEndPoint({1, 0.5});
    mask->setColors({PNColor::clearColor(), PNColor::whiteColor()});
    group->setMask(mask);
    // The mask is a quarter opaque at x = 25, so a quarter is blue and the rest is the green
    // behind.
    EXPECT_THAT(_screen.colorAt(25, 50), IsColor({0, 0.75, 0.25}));
    // The mask is only 60 high, and what lies beyond it is hidden.
    EXPECT_THAT(_screen.colorAt(90, 70), IsColor(green));
}

TEST_F(LMCompositorTest, PaintsOnlyWhatChangedAndKeepsWhatWasDrawn) {
    TestScreen screen(100, 100, 2);
    const auto painter = std::make_shared<Painter>();
    const auto container = screen.add({0, 0, 100, 100});
    const auto label = screen.add({10, 10, 30, 10}, {}, container.get());
    label->setDelegate(painter);
    label->setNeedsDisplay();
    screen.showFrame();
    EXPECT_THAT(screen.showFrame().damage, IsEmpty());
    EXPECT_FALSE(screen.compositor.needsFrame());

    screen.frameRequestCount = 0;
    container->setFrame({0, 50, 100, 100});
    container->setOpacity(0.9);
    // The container draws nothing itself, so only the label's new and old places are painted. The
    // old one is 20 points above the bottom at its upper edge, which is 200 - 2 * 20 = 160 pixels
    // from the top.
    EXPECT_THAT(screen.showFrame().damage, ElementsAre(DWPixelRect{20, 160, 60, 20}, DWPixelRect{20, 60, 60, 20}));
    // Two changes before a frame ask for one frame between them.
    EXPECT_EQ(screen.frameRequestCount, 1);
    // Moving and fading reuse the label's picture without calling its delegate.
    EXPECT_EQ(painter->drawCount, 1);

    painter->color = {0, 0, 1, 0.5};
    label->setNeedsDisplay();
    EXPECT_THAT(screen.showFrame().damage, ElementsAre(DWPixelRect{20, 60, 60, 20}));
    // The alpha is 0.5 * 0.9 = 0.45, with no trace of the red that was there.
    EXPECT_THAT(screen.colorAt(12, 62), IsColor({0, 0, 1, 0.45}));
    EXPECT_THAT(screen.colorAt(30, 62), IsColor({0, 0, 1, 0.45}));

    container->setOpacity(0);
    screen.showFrame();
    label->setNeedsDisplay();
    // Nothing in a fully transparent container can be seen, so no frame is due. The new drawing
    // must still turn up once the container is shown again.
    EXPECT_FALSE(screen.compositor.needsFrame());
    container->setOpacity(1);
    EXPECT_THAT(screen.colorAt(30, 62), IsColor(painter->color));
}

TEST_F(LMCompositorTest, HasVideoWrittenStraightIntoPixelsThatNothingElseTouches) {
    _screen.root().setBackgroundColor(green);
    const auto video = _screen.add<VideoLayer>({0, 0, 100, 100}, PNColor::blackColor());
    video->setContentsGravity(LMContentsGravity::ResizeAspect);
    EXPECT_THAT(_screen.colorAt(20, 10), IsColor(PNColor::blackColor()));

    // Marks the whole screen after the first frame, so that any pixel touched by the next one can
    // be told.
    for (int y = 0; y < 100; ++y)
        std::fill_n(_screen.pixels().row(y), 100, VideoLayer::mark);
    video->showPicture(0xffffffff);
    // The picture is twice as wide as high, so it takes 100 by 50 with bars of 25 above and below,
    // which are not repainted.
    EXPECT_THAT(_screen.showFrame().damage, ElementsAre(DWPixelRect{0, 25, 100, 50}));
    EXPECT_EQ(video->lastTarget, _screen.pixels().address(0, 25));
    // Every pixel of the picture still held its mark, so the background was not painted underneath
    // first.
    EXPECT_EQ(video->markedPixelCount, 100 * 50);
}

TEST_F(LMCompositorTest, CropsMirrorsAndWarpsVideo) {
    const auto video = _screen.add<VideoLayer>({20, 0, 60, 100});
    video->setContentsGravity(LMContentsGravity::ResizeAspectFill);
    EXPECT_THAT(_screen.colorAt(19, 50), IsColor({}));
    // Filling the height makes the picture 200 wide, of which the middle 60 are shown. The colours
    // still meet at x = 50.
    EXPECT_THAT(_screen.colorAt(20, 50), IsColor(red));

    video->setTransform(LMTransform3DMakeScale(-1, 1));
    EXPECT_THAT(_screen.colorAt(20, 50), IsColor(blue));

    video->setTransform(LMTransform3DIdentity);
    video->setMeshTransform(LMMeshTransform{{{0, 0}, {0.5, 0.75}, {1, 1}}});
    // The mesh moves the middle of the picture to three quarters of the width, which is 20 + 0.75
    // * 60 = 65.
    EXPECT_THAT(_screen.colorAt(64, 50), IsColor(red));
    EXPECT_THAT(_screen.colorAt(65, 50), IsColor(blue));
}

TEST_F(LMCompositorTest, BlursBehindABackdropOnlyWhenThatChanges) {
    const auto video = _screen.add<VideoLayer>({0, 0, 100, 100});
    const auto backdrop = _screen.add<LMBackdropLayer>({10, 10, 80, 40}, PNColor(0, 0, 0, 0.5));
    backdrop->setMaskImage(PNImage::imageWithSize({80, 40}, false, [](DWContext& context, const DWRect& bounds) {
        context.fillPath(DWPath::roundedRect(bounds, 15), PNColor::blackColor());
    }));
    const auto label = _screen.add({0, 0, 20, 10}, green, backdrop.get());
    // The blur mixes red and blue equally where they meet, and the half-opaque black then halves
    // both.
    EXPECT_THAT(_screen.colorAt(50, 30), IsColor({0.25, 0, 0.25}, 0.05));
    // The rounded mask cuts off this corner, so the video shows unblurred.
    EXPECT_THAT(_screen.colorAt(10, 10), IsColor(red));
    EXPECT_THAT(_screen.colorAt(25, 15), IsColor(green));

    label->setHidden(true);
    // Only the label's own rectangle is painted, as nothing behind the backdrop has changed.
    EXPECT_THAT(_screen.showFrame().damage, ElementsAre(DWPixelRect{10, 80, 20, 10}));
    video->showPicture(0xff00ff00);
    EXPECT_THAT(_screen.colorAt(50, 30), IsColor({0, 0.25, 0.25}, 0.05));
}

TEST_F(LMCompositorTest, CastsAShadowThatFollowsTheSublayers) {
    const auto group = _screen.add({0, 0, 100, 100});
    const auto box = _screen.add({10, 50, 30, 30}, red, group.get());
    group->setShadow({blue, {0, -20}, 3});
    // The box spans 50 to 80 and its shadow lies 20 lower, from 30 to 60.
    EXPECT_THAT(_screen.colorAt(25, 40), IsColor(blue));
    box->setFrame({60, 50, 30, 30});
    // Only the sublayer moved, yet the group's shadow has to leave its old place too.
    EXPECT_THAT(_screen.colorAt(25, 40), IsColor({}));
    EXPECT_THAT(_screen.colorAt(75, 40), IsColor(blue));
}

TEST_F(LMCompositorTest, DrawsTilesOnOtherThreadsAndKeepsTheFormerOnesMeanwhile) {
    struct Tiler final : LMLayerDelegate {
        std::function<void(DWContext&)> tileDrawerForLayer(LMLayer&) override {
            // The colour is copied when the drawer is made, so the threads do not read a field
            // that the test changes meanwhile.
            return [this, color = color](DWContext& context) {
                EXPECT_FALSE(PNIsMainThread());
                EXPECT_LE(context.clipBoundingBox().width(), 256);
                context.fillRect({250, 0, 340, 10}, color);
                ++tileCount;
            };
        }

        PNColor color = red;
        std::atomic<int> tileCount = 0;
    };
    TestScreen screen(600, 20, 2);
    const auto tiler = std::make_shared<Tiler>();
    const auto layer = screen.add<LMTiledLayer>({0, 0, 600, 20});
    layer->setDelegate(tiler);
    layer->setNeedsDisplay();
    screen.showFrame();
    settle();
    // These points lie at both ends of the filled part and on either side of x = 256, where a seam
    // between tiles would show.
    for (const double x : {250, 255, 256, 589})
        EXPECT_THAT(screen.colorAt(x, 5), IsColor(red));
    EXPECT_THAT(screen.colorAt(300, 15), IsColor({}));

    tiler->color = blue;
    layer->setNeedsDisplay();
    // The new tiles are not finished, so the old ones stay up and the layer does not go blank.
    EXPECT_THAT(screen.colorAt(300, 5), IsColor(red));
    settle();
    EXPECT_THAT(screen.colorAt(300, 5), IsColor(blue));
    settle();
    // A width of 600 takes three tiles of at most 256, drawn twice. The extra settle shows that no
    // more follow.
    EXPECT_EQ(tiler->tileCount, 6);
}

TEST(LMCompositor, EndsWithTheSamePixelsAsAFullRepaintWhateverChanges) {
    TestClock clock;
    for (unsigned seed = 0; seed < 6; ++seed) {
        // The generator gives the same sequence for the same seed, so a failure can be repeated
        // from the seed in its message.
        std::mt19937 random(seed);
        const auto below = [&](std::size_t limit) { return static_cast<double>(random() % limit); };
        // Origins run from -20 to 59.5 in steps of a half and sizes from 0 to 89, so layers can be
        // empty, off the pixel grid or partly off the screen.
        const auto anyFrame = [&] { return DWRect(below(160) / 2 - 20, below(160) / 2 - 20, below(90), below(90)); };
        // Components are 0, 0.5 or 1, the alpha included.
        const auto anyColor = [&] { return PNColor(below(3) / 2, below(3) / 2, below(3) / 2, below(3) / 2); };

        TestScreen screen(100, 100, 1 + static_cast<int>(seed % 2));
        const auto painter = std::make_shared<Painter>();
        const auto video = screen.add<VideoLayer>({0, 0, 100, 100});
        const auto shape = screen.add<LMShapeLayer>(anyFrame());
        // The order matters below: the video, the shape and two backdrops come first, and plain
        // layers fill the places from 4 to 9.
        LMLayer::Layers layers{video, shape, screen.add<LMBackdropLayer>(anyFrame()),
                               screen.add<LMBackdropLayer>(anyFrame())};
        while (layers.size() < 10)
            layers.push_back(screen.add(anyFrame(), anyColor()));

        for (int step = 0; step < 120; ++step) {
            const std::size_t index = random() % layers.size();
            const auto layer = layers[index];
            // A new parent comes from earlier in the list or is the root, so a layer cannot end up
            // inside itself. For the same reason masks are given only to an earlier layer, and
            // only plain layers from 7 on become masks.
            LMLayer& earlier = index > 0 && random() % 2 ? *layers[random() % index] : screen.root();
            const std::function<void()> changes[] = {
                [&] { layer->setFrame(anyFrame()); },
                [&] { layer->setBackgroundColor(anyColor()); },
                [&] { layer->setOpacity(below(5) / 2); },
                [&] { layer->setHidden(below(4) == 0); },
                [&] { layer->setCornerRadius(below(2) * 9); },
                [&] { layer->setMasksToBounds(below(2) == 0); },
                [&] { layer->setBorderWidth(below(2)); },
                [&] { layer->setZPosition(below(2)); },
                [&] { layer->setFlipped(below(2) == 0); },
                [&] {
                    layer->setShadow({anyColor(), {0, -below(4)}, below(6)});
                },
                [&] {
                    // The middle may move as far as 0, which squeezes the left half to nothing.
                    layer->setMeshTransform(LMMeshTransform{{{0, 0}, {0.5, below(10) / 10}, {1, 1}}});
                },
                [&] { layer->setMeshTransform(std::nullopt); },
                [&] { earlier.insertSublayer(layer, random() % 4); },
                [&] { index > 6 && earlier.superlayer() ? earlier.setMask(layer) : void(); },
                [&] { video->showPicture(0xff000000 | random()); },
                [&] { shape->setPath(DWPath::oval(anyFrame())); },
                [&] { shape->setFillColor(anyColor()); },
                [&] {
                    painter->color = anyColor();
                    layers.back()->setDelegate(painter);
                    layers.back()->setNeedsDisplay();
                },
            };
            const std::size_t change = random() % std::size(changes);
            changes[change]();
            clock.advance(0.1);
            // A frame is drawn only if the compositor asks for one, so a change that it fails to
            // notice shows up as a difference below.
            if (screen.compositor.needsFrame())
                screen.showFrame();
            // Smooth edges come out a shade different when a clip cuts through them.
            ASSERT_LE(largestDifference(screen.pixels(), LMCompositor::snapshot(screen.root(), 1 + seed % 2)->pixels()),
                      6)
                << "seed " << seed << ", step " << step << ", change " << change << ", layer " << index;
        }
    }
}

} // namespace
