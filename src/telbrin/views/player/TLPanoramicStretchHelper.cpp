/*
 * Bends a layer's picture to its bounds with a mesh transform. A change of the bounds and a call
 * to the setter end in the same update, which works out the mesh and sets it only if it differs
 * from the layer's own. If the layer has an action for its bounds, an animation with that action's
 * timing runs from the mesh on screen to the new one.
 */
#include "telbrin/views/player/TLPanoramicStretchHelper.h"

#include "platform/layers/LMAnimation.h"
#include "platform/layers/LMLayer.h"
#include "platform/layers/LMTransaction.h"

#include <cmath>

void TLPanoramicStretchHelper::didConstruct() {
    Base::didConstruct();
    if (const auto layer = _layer.lock())
        _boundsObservation = observe(*layer, "bounds", [this] { updatePanoramicStretch(); });
}

void TLPanoramicStretchHelper::setUsesPanoramicStretch(bool uses, DWSize naturalSizeForPanoramicStretch) {
    _usesPanoramicStretch = uses;
    _naturalSize = naturalSizeForPanoramicStretch;
    updatePanoramicStretch();
}

// With u running from -1 to 1 across the layer, the scale goes from the natural one in the middle to 1 at the edges.
LMMeshTransform TLPanoramicStretchHelper::meshTransformForSourceAspectRatio(double source, double destination) {
    constexpr int faces = 33;
    LMMeshTransform mesh;
    for (int column = 0; column <= faces; ++column) {
        const double u = 2.0 * column / faces - 1;
        const double nearnessToEdge = std::pow(u, 4);
        // For a 4:3 source in a 16:9 destination the ratio is 0.75, so the scale is about 0.75
        // near the middle and exactly 1 at u = -1 and 1, which pins the outer columns to 0 and 1.
        const double scale = (1 - nearnessToEdge) * source / destination + nearnessToEdge;
        mesh.columns.push_back({u / 2 + 0.5, u * scale / 2 + 0.5});
    }
    return mesh;
}

std::optional<LMMeshTransform> TLPanoramicStretchHelper::meshTransformIfEffective(DWSize bounds) const {
    if (!_usesPanoramicStretch || _naturalSize.isEmpty() || bounds.isEmpty())
        return std::nullopt;
    // The mean of the two scales: 640x480 in 1280x720 gives (2 + 1.5) / 2 = 1.75, and 1120 is 160
    // short of 1280, so a mesh is needed. Under 2 units off on both axes, none is.
    const double scale = (bounds.width / _naturalSize.width + bounds.height / _naturalSize.height) / 2;
    if (!(std::fabs(_naturalSize.width * scale - bounds.width) >= 2 ||
          std::fabs(_naturalSize.height * scale - bounds.height) >= 2))
        return std::nullopt;
    return meshTransformForSourceAspectRatio(_naturalSize.width / _naturalSize.height, bounds.width / bounds.height);
}

void TLPanoramicStretchHelper::updatePanoramicStretch() {
    const auto layer = _layer.lock();
    const auto mesh = layer ? meshTransformIfEffective(layer->bounds().size) : std::nullopt;
    if (!layer || mesh == layer->meshTransform())
        return;

    // Both are read before the new mesh is set, so that an animation still under way is taken over
    // from where it stands.
    const auto boundsAction = layer->actionForKey("bounds");
    const auto shown = layer->presentationValue("meshTransform").as<std::optional<LMMeshTransform>>();
    {
        const auto transaction = LMTransaction::withoutActions();
        layer->setMeshTransform(mesh);
    }
    if (!boundsAction)
        return;
    // Equal ratios give a scale of 1 in every column, a mesh that moves nothing. It stands in for
    // "no mesh" at either end, so the animation has two meshes with matching columns.
    const LMMeshTransform even = meshTransformForSourceAspectRatio(1, 1);
    const auto animation = PNMake<LMBasicAnimation>("meshTransform");
    animation->setFromValue(shown.value_or(even));
    animation->setToValue(mesh.value_or(even));
    animation->setTimingFunction(boundsAction->timingFunction());
    layer->addAnimation(animation, "meshTransform");
}
