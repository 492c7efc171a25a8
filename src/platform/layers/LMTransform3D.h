#pragma once

#include "platform/graphics/DWAffineTransform.h"

/// Layers stay in their plane, so their transform is an affine one and whatever is asked of the z axis has no effect.
using LMTransform3D = DWAffineTransform;

inline constexpr LMTransform3D LMTransform3DIdentity{};

constexpr LMTransform3D LMTransform3DMakeScale(double x, double y, double /*z*/ = 1) {
    return LMTransform3D::scale(x, y);
}

constexpr LMTransform3D LMTransform3DMakeTranslation(double x, double y, double /*z*/ = 0) {
    return LMTransform3D::translation(x, y);
}
