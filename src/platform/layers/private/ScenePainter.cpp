/*
 * Paints a scene into one area of a pixel buffer, from the back to the front. For each node the
 * painter lays down the shadow, then the background or blurred backdrop, the pictures, the
 * children and the border; masks and opacity are applied afterwards, by mixing with a copy of the
 * pixels from before. Areas hidden by a later cover are skipped, also when clearing, so the covers
 * have to be true. Shadows, masks and warped layers are painted by a second painter into a bitmap
 * of its own, without covers. Shadow and backdrop bitmaps stay in the node for later use.
 */
#include "platform/graphics/private/PixelOperations.h"
#include "platform/layers/LMContentsProvider.h"
#include "platform/layers/private/Scene.h"
#include "platform/runtime/PNNumbers.h"

#include <algorithm>
#include <functional>

namespace lm_detail {

namespace {

using Rects = std::vector<DWPixelRect>;

/// A backdrop is shrunk until its blur reaches this many pixels, which leaves only a few hundred to blur.
constexpr double reducedBlurRadius = 3;

// Splits each rectangle around the hole into a full-width top and bottom and the two sides
// between. A 4 x 4 hole at (3, 3) in 10 x 10 leaves 10 x 3, 3 x 4, 3 x 4 and 10 x 3. The pieces do
// not overlap, so translucent paint goes on each pixel once.
void subtract(Rects& rects, const DWPixelRect& hole) {
    Rects rest;
    for (const DWPixelRect& rect : rects) {
        const DWPixelRect gap = rect.intersection(hole);
        if (gap.isEmpty()) {
            rest.push_back(rect);
            continue;
        }
        for (const DWPixelRect& side : {DWPixelRect{rect.x, rect.y, rect.width, gap.y - rect.y},
                                        DWPixelRect{rect.x, gap.y, gap.x - rect.x, gap.height},
                                        DWPixelRect{gap.right(), gap.y, rect.right() - gap.right(), gap.height},
                                        DWPixelRect{rect.x, gap.bottom(), rect.width, rect.bottom() - gap.bottom()}})
            if (!side.isEmpty())
                rest.push_back(side);
    }
    rects = std::move(rest);
}

/// The parts of `area` in which an outline may cut something off: only its corners, when it lies on whole pixels.
Rects fringe(const Outline& outline, const DWPixelRect& area) {
    Rects rects{area};
    if (outline.isPixelAligned()) {
        const double radius = std::fmin(outline.radius, std::fmin(outline.rect.width(), outline.rect.height()) / 2);
        const DWRect frame = outline.pixelBounds().rect();
        // Takes out the band between the left and right corners, then the one between the top and
        // bottom corners. With a radius of 10 at scale 2, a frame of 200 x 100 pixels is left with
        // four squares of 20 x 20.
        subtract(rects, DWPixelRect::nearest(frame.insetBy(std::ceil(std::abs(radius * outline.transform.a)), 0)));
        subtract(rects, DWPixelRect::nearest(frame.insetBy(0, std::ceil(std::abs(radius * outline.transform.d)))));
    }
    return rects;
}

/// Paints nodes into the pixels that stand for one area of the window, and uses the window's coordinates throughout.
///
/// A group with opacity or a mask is painted in place like any other, and then mixed with a copy of what was there
/// before. That gives the same pixels as compositing it apart, and lets video and backdrops work inside it.
class Painter {
public:
    /// Without `covers`, the pixels are a bitmap apart from the window, with nothing behind the nodes.
    Painter(const DWPixelBuffer& pixels, const DWPixelRect& area, const std::vector<Cover>* covers = nullptr)
        : _pixels(pixels), _area(area), _covers(covers) {}

    void clear();
    void paint(std::vector<Node>& nodes);

private:
    using Step = std::function<void()>;
    using Drawing = std::function<void(Painter&)>;

    // The bitmap stands for `area` of the window, so `draw` uses the same coordinates as in the
    // window. It is not called for an empty bitmap.
    static DWBitmap paintedApart(const DWPixelRect& area, const Drawing& draw);

    void paintShadow(Node& node);
    void paintWithEffects(Node& node);
    void paintWarped(Node& node);
    void paintPlainly(Node& node);
    void paintBackdrop(Node& node);
    void paintBackground(const Looks& looks, int order);
    void paintBorder(const Looks& looks);
    void paintPicture(const Picture& picture, const DWPixelRect& clip);
    void paintMasked(const Rects& areas, const Drawing& drawMask, const Step& paintContents);

    void blend(const DWPixelBuffer& source, const DWPixelRect& destination, const DWPixelRect& clip);
    void draw(const DWPixelRect& clip, const std::function<void(DWContext&)>& drawing);
    Rects uncovered(const DWPixelRect& rect, int order) const;
    // Takes window coordinates. The callers cut `rect` to `_area` first.
    DWPixelBuffer pixelsIn(const DWPixelRect& rect) const { return _pixels.part(rect.offsetBy(-_area.x, -_area.y)); }

    DWPixelBuffer _pixels;
    DWPixelRect _area;
    const std::vector<Cover>* _covers;
    // Made at the first `draw` and kept, as plain fills and copies of pixels do without it.
    std::optional<DWContext> _context;
};

// The order of -1 is below that of any node, so every cover counts: its pixels are written in full
// later and need no clearing.
void Painter::clear() {
    for (const DWPixelRect& rect : uncovered(_area, -1))
        fillPixels(pixelsIn(rect), 0);
}

void Painter::paint(std::vector<Node>& nodes) {
    for (Node& node : nodes) {
        const DWPixelRect area = node.extent.intersection(_area);
        if (area.isEmpty())
            continue;
        // Copied before the shadow is painted, so that the shadow fades together with the node.
        const DWBitmap former = node.effects.opacity < 1 ? DWBitmap::copyOf(pixelsIn(area)) : DWBitmap();
        if (node.effects.hasShadow())
            paintShadow(node);
        paintWithEffects(node);
        if (!former.isEmpty())
            fadePixels(former.pixels(), pixelsIn(area), node.effects.opacity);
    }
}

DWBitmap Painter::paintedApart(const DWPixelRect& area, const Drawing& draw) {
    DWBitmap bitmap(area.width, area.height);
    if (!bitmap.isEmpty()) {
        Painter painter(bitmap.pixels(), area);
        draw(painter);
    }
    return bitmap;
}

void Painter::paintShadow(Node& node) {
    const DWShadow& shadow = node.effects.shadow;
    // Computed anew each time, also for a bitmap that was handed on. They match because
    // `findDamage` hands it on just when the extent, the outline and the effects are the same.
    const DWPixelRect area = DWPixelRect::enclosing(node.body.rect().insetBy(-shadow.blurRadius, -shadow.blurRadius));
    if (node.shadowBitmap.isEmpty()) {
        // Goes to `paintWithEffects` and not to `paint`, which would paint the shadow again,
        // without end. The result is the node's shape after masking, which is then tinted and
        // blurred.
        node.shadowBitmap = paintedApart(area, [&](Painter& painter) { painter.paintWithEffects(node); });
        tintPixels(node.shadowBitmap.pixels(), shadow.color);
        blurPixels(node.shadowBitmap.pixels(), shadow.blurRadius);
    }
    blend(node.shadowBitmap.pixels(),
          DWPixelRect::nearest(area.rect().offsetBy(shadow.offset.width, -shadow.offset.height)), node.extent);
}

void Painter::paintWithEffects(Node& node) {
    const Effects& effects = node.effects;
    const DWPixelRect area = node.body.intersection(_area);
    if (area.isEmpty())
        return;
    // Starts with the innermost step; each effect below wraps the one so far. The drawings refer
    // to local variables, which is fine because `step` runs before this method returns.
    Step step = [&] { effects.mesh ? paintWarped(node) : paintPlainly(node); };
    const auto maskWith = [&](Rects areas, Drawing drawMask) {
        // `inner` holds a copy of the former step. A reference would lead back to the new one,
        // which would call itself.
        step = [=, this, inner = step] { paintMasked(areas, drawMask, inner); };
    };
    if (effects.cut) {
        // Away from the corners an aligned outline changes nothing, so just the fringe is copied
        // and masked. The two masks below can differ anywhere and take the whole area.
        maskWith(fringe(*effects.cut, area), [&](Painter& mask) {
            mask.draw(area, [&](DWContext& context) { context.fillPath(effects.cut->path(), PNColor::blackColor()); });
        });
    }
    if (effects.maskImage)
        maskWith({area}, [&](Painter& mask) { mask.paintPicture(*effects.maskImage, area); });
    if (effects.hasMaskLayer)
        maskWith({area}, [&](Painter& mask) { mask.paint(node.mask); });
    step();
}

// All copies are made before anything is painted. Afterwards the mask decides, pixel by pixel,
// between the new pixels and the former ones.
void Painter::paintMasked(const Rects& areas, const Drawing& drawMask, const Step& paintContents) {
    std::vector<DWBitmap> former;
    for (const DWPixelRect& area : areas)
        former.push_back(DWBitmap::copyOf(pixelsIn(area)));
    paintContents();
    for (std::size_t index = 0; index < areas.size(); ++index)
        if (const DWBitmap mask = paintedApart(areas[index], drawMask); !mask.isEmpty() && !former[index].isEmpty())
            maskPixels(former[index].pixels(), pixelsIn(areas[index]), mask.pixels());
}

void Painter::paintWarped(Node& node) {
    const DWPixelRect frame = node.looks.outline.pixelBounds();
    const DWPixelRect visible = node.body.intersection(_area);
    // Takes the full width of the frame, because a column from outside the visible part may be
    // moved into it, but just the visible rows, as nothing moves up or down.
    const DWBitmap flat = paintedApart({frame.x, visible.y, frame.width, visible.height},
                                       [&](Painter& painter) { painter.paintPlainly(node); });
    const auto strip = [&](double left, double right) {
        return DWPixelRect::nearest(DWRect(left * frame.width, 0, (right - left) * frame.width, visible.height));
    };
    const auto& columns = node.effects.mesh->columns;
    // Each pair of neighbouring columns bounds one strip. In a frame 200 wide, a strip from 0 to
    // 0.5 that goes to 0 to 0.25 squeezes 100 pixels into 50.
    for (std::size_t index = 1; index < columns.size(); ++index) {
        const DWPixelRect to = strip(columns[index - 1].to, columns[index].to).offsetBy(frame.x, visible.y);
        // In a layer that is narrower than its mesh, a strip still takes one column of pixels.
        const double left = columns[index - 1].from;
        // In a frame 4 wide, a strip of 0.125 would be half a pixel, and is widened to 0.25. The
        // intersection keeps a widened strip at the right edge inside the bitmap.
        const DWPixelRect from =
            strip(left, std::fmax(columns[index].from, left + 1.0 / frame.width)).intersection(flat.pixels().bounds());
        if (!from.isEmpty() && to.intersects(visible))
            blend(scaledBitmap(flat.pixels().part(from), to.width, to.height).pixels(), to, visible);
    }
}

void Painter::paintPlainly(Node& node) {
    // A painter without covers works apart from the window and has nothing to blur, so it paints
    // the plain background.
    if (node.looks.blurRadius > 0 && _covers)
        paintBackdrop(node);
    else
        paintBackground(node.looks, node.order);
    for (const Picture& picture : node.pictures)
        for (const DWPixelRect& rect : uncovered(picture.area, node.order + 1))
            paintPicture(picture, rect);
    paint(node.children);
    // Comes last, so that the border lies over the sublayers too.
    paintBorder(node.looks);
}

void Painter::paintBackdrop(Node& node) {
    const Looks& looks = node.looks;
    const DWPixelRect area = looks.area.intersection(_area);
    // The blur needs all the pixels behind the layer, so it is made just when the whole backdrop
    // lies in the painted area. What is behind has already been painted by now.
    if (node.blurredBackdrop.isEmpty() && area == looks.area && !area.isEmpty()) {
        // A radius of 30 gives a factor of 0.1: 800 x 600 shrinks to 80 x 60 and is blurred by 3.
        // Radii up to 3 keep the full size.
        const double factor = std::fmin(1, reducedBlurRadius / looks.blurRadius);
        const auto reduced = [factor](int side) { return static_cast<int>(std::ceil(side * factor)); };
        const DWBitmap small = scaledBitmap(pixelsIn(area), reduced(area.width), reduced(area.height));
        blurPixels(small.pixels(), looks.blurRadius * factor);
        // The color goes in before enlarging, so that the kept bitmap already holds it.
        DWContext(small.pixels()).fillRect(small.pixels().bounds().rect(), looks.background);
        node.blurredBackdrop = scaledBitmap(small.pixels(), area.width, area.height);
    }
    if (!node.blurredBackdrop.isEmpty() && !area.isEmpty())
        copyPixels(node.blurredBackdrop.pixels().part(area.offsetBy(-looks.area.x, -looks.area.y)), pixelsIn(area));
}

void Painter::paintBackground(const Looks& looks, int order) {
    if (!(looks.background.alpha() > 0))
        return;
    const bool isBlock = looks.outline.radius == 0 && looks.outline.isPixelAligned();
    for (const DWPixelRect& rect : uncovered(looks.area, order)) {
        // Writes the pixels outright instead of blending. Where this area is a cover, `clear` has
        // left old pixels behind.
        if (isBlock && looks.background.alpha() >= 1)
            fillPixels(pixelsIn(rect), premultipliedPixel(looks.background));
        else if (isBlock)
            draw(rect, [&](DWContext& context) { context.fillRect(rect.rect(), looks.background); });
        else
            draw(rect, [&](DWContext& context) { context.fillPath(looks.outline.path(), looks.background); });
    }
}

void Painter::paintBorder(const Looks& looks) {
    if (!(looks.border.alpha() > 0))
        return;
    const double width = looks.borderWidth;
    // The even-odd rule leaves the ring between the two outlines. A radius of 10 with a width of 4
    // gives the inner one a radius of 6, so the ring is equally wide around the corners.
    const Outline inner{looks.outline.rect.insetBy(width, width), looks.outline.radius - width,
                        looks.outline.transform};
    // Does not ask for the uncovered parts: by the node's order, a sublayer's cover would hide the
    // border, which lies above it.
    draw(looks.area, [&](DWContext& context) {
        context.fillPath(looks.outline.path().addPath(inner.path()), looks.border, DWFillRule::EvenOdd);
    });
}

void Painter::paintPicture(const Picture& picture, const DWPixelRect& clip) {
    const DWPixelRect size{0, 0, picture.width, picture.height};
    DWBitmap provided;
    if (picture.provider && picture.isUnscaled()) {
        // Draws past the context, straight into the pixels, with both rectangles moved to the
        // buffer's origin. `opacity` is not used here; `SceneBuilder` leaves it at 1 for provided
        // pictures, and a layer's own opacity is applied in `paint`.
        picture.provider->drawContents(_pixels, picture.pixelBounds().offsetBy(-_area.x, -_area.y),
                                       clip.offsetBy(-_area.x, -_area.y));
        return;
    }
    if (picture.provider) {
        // A rotated or mirrored picture is first drawn upright in its own size and then goes
        // through the placement like a bitmap.
        provided = DWBitmap(size.width, size.height);
        if (!provided.isEmpty())
            picture.provider->drawContents(provided.pixels(), size, size);
    }
    draw(clip, [&](DWContext& context) {
        context.concat(picture.placement);
        context.setAlpha(picture.opacity);
        context.drawPixels(picture.provider ? provided.pixels() : *picture.pixels, size.rect());
    });
}

void Painter::blend(const DWPixelBuffer& source, const DWPixelRect& destination, const DWPixelRect& clip) {
    draw(clip, [&](DWContext& context) { context.drawPixels(source, destination.rect()); });
}

void Painter::draw(const DWPixelRect& clip, const std::function<void(DWContext&)>& drawing) {
    if (!clip.intersects(_area))
        return;
    // The translation lets all drawing use window coordinates, whatever area the pixels stand for.
    if (!_context)
        _context.emplace(_pixels, DWAffineTransform::translation(-_area.x, -_area.y), true);
    auto saved = _context->saveState();
    _context->clipToRect(clip.rect());
    drawing(*_context);
}

Rects Painter::uncovered(const DWPixelRect& rect, int order) const {
    if (!rect.intersects(_area))
        return {};
    Rects rects{rect.intersection(_area)};
    if (_covers)
        for (const Cover& cover : *_covers)
            if (cover.order > order && cover.area.intersects(rect))
                subtract(rects, cover.area);
    return rects;
}

} // namespace

void paintScene(Scene& scene, const DWPixelBuffer& pixels, const DWPixelRect& area) {
    const DWPixelRect inside = area.intersection(pixels.bounds());
    if (inside.isEmpty())
        return;
    // The buffer's origin is the window's origin, so the same rectangle serves to pick the pixels
    // and to name the area.
    Painter painter(pixels.part(inside), inside, &scene.covers);
    painter.clear();
    painter.paint(scene.roots);
}

} // namespace lm_detail
