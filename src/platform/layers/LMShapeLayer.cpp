/*
 * Draws the path with the colours and line width that are on screen, and keeps room for the stroke
 * around it.
 */
#include "platform/layers/LMShapeLayer.h"

void LMShapeLayer::declareKeys(PNKeys<Self>& keys) {
    keys.add("path", &Self::path, &Self::setPath);
    keys.add("fillColor", &Self::fillColor, &Self::setFillColor);
    keys.add("strokeColor", &Self::strokeColor, &Self::setStrokeColor);
    keys.add("lineWidth", &Self::lineWidth, &Self::setLineWidth);
}

void LMShapeLayer::setPath(DWPath path) {
    // The path is drawn from the field and not from a presented value, so a new one asks for its
    // redraw here.
    if (assignIfChanged("path", _path, std::move(path)))
        setNeedsRedraw();
}

void LMShapeLayer::drawInContext(DWContext& context) {
    context.fillPath(_path, presented("fillColor", _fillColor));
    if (const PNColor stroke = presented("strokeColor", _strokeColor); stroke != PNColor::clearColor())
        context.strokePath(_path, stroke, presented("lineWidth", _lineWidth), DWLineCap::Round);
}

DWRect LMShapeLayer::drawingRect() {
    // Half the stroke lies outside the path: a width of 4 grows the box by 2 on each side.
    const double reach = presented("lineWidth", _lineWidth) / 2;
    return _path.boundingBox().insetBy(-reach, -reach);
}

std::vector<std::string_view> LMShapeLayer::drawnKeys() const {
    return {"fillColor", "strokeColor", "lineWidth"};
}
