#pragma once

/// Where a trim view's time axis comes from, is and goes. A zoom factor z shows the whole range divided by z, and an
/// offset is the time in seconds at the left edge.
struct TLTrimViewZoomInfo {
    bool isZooming() const { return currentZoomFactor != toZoomFactor; }
    bool isScrolling() const { return !isZooming() && currentOffset != toOffset; }
    /// From 0 to 1 during a zoom, and 1 when there has been none.
    double zoomProgress() const {
        return fromZoomFactor == toZoomFactor ? 1
                                              : (currentZoomFactor - fromZoomFactor) / (toZoomFactor - fromZoomFactor);
    }

    bool operator==(const TLTrimViewZoomInfo&) const = default;

    double fromZoomFactor = 1;
    double currentZoomFactor = 1;
    double toZoomFactor = 1;
    double fromOffset = 0;
    double currentOffset = 0;
    double toOffset = 0;
    /// The time around which the last zoom was asked for.
    double centerTime = 0;
};
