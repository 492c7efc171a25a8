#pragma once

#include "platform/graphics/DWGeometry.h"

#include <string_view>

// How a picture is placed in a layer's bounds.

/// Whole and undistorted.
inline constexpr std::string_view TLLayerVideoGravityResizeAspect = "TLLayerVideoGravityResizeAspect";
/// Undistorted, and cropped to cover the bounds.
inline constexpr std::string_view TLLayerVideoGravityResizeAspectFill = "TLLayerVideoGravityResizeAspectFill";
/// Stretched to the bounds.
inline constexpr std::string_view TLLayerVideoGravityResize = "TLLayerVideoGravityResize";

/// The largest rectangle of that shape inside `bounds`, centred. Zero when either is empty.
DWRect TLMakeRectWithAspectRatioInsideRect(DWSize aspectRatio, const DWRect& bounds);

/// Where a picture lies under a gravity; it may overhang the bounds. An unknown gravity counts as resize-aspect.
DWRect TLRectForVideoGravity(std::string_view gravity, DWSize pictureSize, const DWRect& bounds);
