#pragma once

#include "platform/graphics/DWPath.h"
#include "platform/graphics/DWPixelBuffer.h"
#include "platform/graphics/PNColor.h"

#include <memory>

class DWImage;

enum class DWBlendMode { Clear, Copy, SourceOver, SourceIn, SourceAtop, DestinationIn, DestinationOut, Lighten };
enum class DWFillRule { NonZero, EvenOdd };
enum class DWLineCap { Butt, Round, Square };

struct DWGradient {
    bool operator==(const DWGradient&) const = default;

    std::vector<PNColor> colors;
    /// From 0 to 1, one for each colour. Without them the colours are spread evenly.
    std::vector<double> locations = {};
};

struct DWShadow {
    bool operator==(const DWShadow&) const = default;

    PNColor color;
    /// In points. A positive height is up, also where coordinates are flipped.
    DWSize offset = {};
    double blurRadius = 0;
};

/// Draws into pixels, with smooth edges. A context belongs to one thread, which may be any.
///
/// Images and text come out upright whether or not the context is flipped. Geometry that is not finite draws nothing.
class DWContext {
public:
    /// Restores the transform, clip, blend mode, alpha and shadow when it goes out of scope.
    class [[nodiscard]] SavedState {
    public:
        explicit SavedState(DWContext& context);
        SavedState(const SavedState&) = delete;
        SavedState& operator=(const SavedState&) = delete;
        ~SavedState();

    private:
        DWContext& _context;
    };

    /// Draws into `pixels`, `scale` of them to a point. The origin is their bottom left, or top left when flipped.
    explicit DWContext(const DWPixelBuffer& pixels, double scale = 1, bool isFlipped = false);
    /// Draws into `pixels` through any transform from points to pixels.
    DWContext(const DWPixelBuffer& pixels, const DWAffineTransform& pixelTransform, bool isFlipped);
    DWContext(const DWContext&) = delete;
    DWContext& operator=(const DWContext&) = delete;
    ~DWContext();

    bool isFlipped() const;
    /// Pixels to a point, under the present transform.
    double scale() const;
    DWAffineTransform pixelTransform() const;
    /// The rectangle with each edge moved to the nearest boundary between pixels.
    DWRect pixelAlignedRect(const DWRect& rect) const;
    /// What semantic colours are resolved for. Light at first.
    DWColorScheme colorScheme() const;
    void setColorScheme(DWColorScheme scheme);
    /// Whether anything has been drawn.
    bool hasDrawn() const;

    // State

    /// `auto saved = context.saveState();`
    SavedState saveState() { return SavedState(*this); }
    void concat(const DWAffineTransform& transform);
    void translateBy(double x, double y) { concat(DWAffineTransform::translation(x, y)); }
    void scaleBy(double x, double y) { concat(DWAffineTransform::scale(x, y)); }
    /// Clips are whole pixels: their edges are not smoothed.
    void clipToRect(const DWRect& rect);
    void clipToPath(const DWPath& path);
    DWRect clipBoundingBox() const;
    void setBlendMode(DWBlendMode mode);
    void setAlpha(double alpha);
    /// Falls under all that is drawn from now on. A clear colour ends it.
    void setShadow(const DWShadow& shadow);

    // Drawing

    void fillRect(const DWRect& rect, const PNColor& color);
    void fillRect(const DWRect& rect, const PNColor& color, DWBlendMode mode);
    void clearRect(const DWRect& rect) { fillRect(rect, PNColor::clearColor(), DWBlendMode::Copy); }
    void fillPath(const DWPath& path, const PNColor& color, DWFillRule rule = DWFillRule::NonZero);
    /// Fills with a linear gradient, whose end colours go on beyond `start` and `end`.
    void fillPath(const DWPath& path, const DWGradient& gradient, DWPoint start, DWPoint end);
    /// Round caps come with round joins.
    void strokePath(const DWPath& path, const PNColor& color, double lineWidth = 1, DWLineCap cap = DWLineCap::Butt);
    /// The keyboard focus ring around the outside of a shape. It reaches `focusRingWidth` points beyond it.
    void drawFocusRing(const DWPath& shape);
    static constexpr double focusRingWidth = 3;
    /// Stretches the image over `rect`.
    void drawImage(const DWImage& image, const DWRect& rect) { drawPixels(pixelsOf(image), rect); }
    void drawPixels(const DWPixelBuffer& pixels, const DWRect& rect);

private:
    friend class DWContextPainter;
    struct Storage;

    static const DWPixelBuffer& pixelsOf(const DWImage& image);

    std::unique_ptr<Storage> _storage;
};
