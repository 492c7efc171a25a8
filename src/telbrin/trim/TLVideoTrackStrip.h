#pragma once

#include "telbrin/trim/TLTrimViewZoomInfo.h"

#include <functional>
#include <optional>
#include <vector>

/// The geometry of a row of thumbnails. Its width is cut into *slots* of one thumbnail each, the last of which may
/// reach beyond it, and each slot shows the time at its left edge. Lengths are in points, times in seconds.
struct TLVideoTrackStrip {
    struct Tile {
        double time;
        double x;
        double width;
    };

    /// What a thumbnail was first made for: its slot in a row and the zoom of that row.
    struct Origin {
        std::size_t index;
        std::size_t zoomFactor;
    };
    /// Nothing for a time that has no thumbnail.
    using OriginOfTime = std::function<std::optional<Origin>(double time)>;

    /// The other methods need a strip that is not empty.
    bool isEmpty() const;

    double slotDuration(double zoomFactor) const { return duration * thumbnailWidth / width / zoomFactor; }
    std::vector<double> times(double zoomFactor, double offset) const;
    /// Where `time` lies when the row starts at `offset`.
    double position(double time, double zoomFactor, double offset) const;
    /// Of the slot at `time`, from 0, which earlier times get too.
    std::size_t index(double time, std::size_t zoomFactor, double offset) const;
    /// How many slots from the target's offset the live picture of `time` goes, on whichever side it lies.
    double slotOfTime(double time, const TLTrimViewZoomInfo& info) const;

    /// What shows at one moment, from back to front: the thumbnails of the row that `info` comes from, then those of
    /// the row that it goes to. In a zoom, the finer ones grow out of the slot of the current time and push the coarser
    /// ones aside, or the reverse. Whether a thumbnail is coarse or fine, and its slot, are those it was made for.
    std::vector<Tile> tiles(const TLTrimViewZoomInfo& info, double currentTime, const OriginOfTime& originOfTime) const;

    double duration = 0;
    double width = 0;
    double thumbnailWidth = 0;
};
