#pragma once

#include "telbrin/trim/TLTrimViewZoomInfo.h"

#include <vector>

/// The geometry of a row of thumbnails. Its width is cut into *slots* of one thumbnail each, the last of which may
/// reach beyond it, and each slot shows the time at its left edge. Lengths are in points, times in seconds.
struct TLVideoTrackStrip {
    struct Tile {
        double time;
        double x;
        double width;
    };

    /// The other methods need a strip that is not empty.
    bool isEmpty() const;

    double slotDuration(double zoomFactor) const { return duration * thumbnailWidth / width / zoomFactor; }
    std::vector<double> times(double zoomFactor, double offset) const;
    /// Counted from 0, which earlier times get too, at the target of `info`.
    double slotOfTime(double time, const TLTrimViewZoomInfo& info) const;

    /// What shows at one moment, from back to front. In a zoom, the finer row grows out of the slot of the current
    /// time and pushes the coarser one aside, or the reverse.
    std::vector<Tile> tiles(const TLTrimViewZoomInfo& info, double currentTime) const;

    double duration = 0;
    double width = 0;
    double thumbnailWidth = 0;

private:
    std::vector<Tile> row(double zoomFactor, double offset) const;
    std::vector<Tile> foldedRow(double zoomFactor, double offset, double pivot, double openness) const;
    std::vector<Tile> partedRow(double zoomFactor, double offset, double pivot, double openness) const;
};
