#pragma once

#include "platform/graphics/DWContext.h"
#include "platform/graphics/DWImage.h"

/// A picture with a size in points, drawn sharply at any scale: an SVG document, a bitmap or a drawing handler.
///
/// A *template* is only a shape, which controls draw in their own colour. An image with *cap insets* keeps its
/// corners and stretches what lies between them. Any thread may draw an image, as long as none is changing it.
class PNImage final : public PNObject {
    PN_OBJECT(PNImage, PNObject);

public:
    /// Draws the picture into `bounds`, which is the image's size at the origin. It is called once for each size in
    /// pixels and colour scheme, on pixels that start out clear.
    using DrawingHandler = std::function<void(DWContext& context, const DWRect& bounds)>;

    /// A new image from the resource "images/<name>.svg", or null. It is a template when its name ends in "Template"
    /// or its root element has `data-template="true"`, and takes cap insets from an attribute `data-cap-insets="top
    /// left bottom right"` of the root element.
    static std::shared_ptr<PNImage> imageNamed(std::string_view name);
    /// SVG, PNG, JPEG and the like. Null for anything else.
    static std::shared_ptr<PNImage> imageWithData(const PNData& data);
    /// Null for null. Without a size, a pixel is a point.
    static std::shared_ptr<PNImage> imageWithDWImage(std::shared_ptr<DWImage> image, DWSize size = {});
    static std::shared_ptr<PNImage> imageWithSize(DWSize size, bool isFlipped, DrawingHandler handler);

    /// Use the functions above.
    struct Source;
    explicit PNImage(std::shared_ptr<const Source> source);
    ~PNImage() override;

    std::shared_ptr<PNImage> copy() const;

    /// What `imageNamed` was given; empty for other images.
    const std::string& name() const { return _name; }
    DWSize size() const { return _size; }
    void setSize(DWSize size) { _size = size; }
    bool isTemplate() const { return _isTemplate; }
    void setTemplate(bool isTemplate) { _isTemplate = isTemplate; }
    PNEdgeInsets capInsets() const { return _capInsets; }

    /// Stretches the image over `rect`, whose edges move to the nearest pixels.
    void drawInRect(DWContext& context, const DWRect& rect, DWBlendMode mode = DWBlendMode::SourceOver,
                    double alpha = 1) const;
    /// Draws the image's shape in one colour.
    void drawInRect(DWContext& context, const DWRect& rect, const PNColor& tint) const;

    /// The bitmap that the image was made from, or else the image rendered at its size. Null when it is empty.
    std::shared_ptr<DWImage> dwImage(double scale = 1) const;
    /// The image stretched over `size`, at `scale` pixels to a point. The last few answers are kept.
    std::shared_ptr<DWImage> rendered(DWSize size, double scale, DWColorScheme scheme = DWColorScheme::Light) const;

    /// Images are equal when they are the same one, or have the same name and size.
    bool isEqual(const PNObject& other) const override;

private:
    std::shared_ptr<const Source> _source;
    std::string _name;
    DWSize _size;
    PNEdgeInsets _capInsets;
    bool _isTemplate = false;
};
