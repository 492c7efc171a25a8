#include "telbrin/trim/TLVideoTrackStrip.h"

#include <cmath>

namespace {

using Tiles = std::vector<TLVideoTrackStrip::Tile>;

Tiles joined(Tiles back, const Tiles& front) {
    back.insert(back.end(), front.begin(), front.end());
    return back;
}

} // namespace

bool TLVideoTrackStrip::isEmpty() const {
    return !(duration > 0 && width > 0 && thumbnailWidth > 0 && std::isfinite(duration * width * thumbnailWidth));
}

std::vector<double> TLVideoTrackStrip::times(double zoomFactor, double offset) const {
    std::vector<double> times;
    for (const Tile& tile : row(zoomFactor, offset))
        times.push_back(tile.time);
    return times;
}

double TLVideoTrackStrip::slotOfTime(double time, const TLTrimViewZoomInfo& info) const {
    return std::fmax(std::floor((time - info.toOffset) / slotDuration(info.toZoomFactor)), 0);
}

Tiles TLVideoTrackStrip::tiles(const TLTrimViewZoomInfo& info, double currentTime) const {
    if (info.isScrolling()) {
        Tiles tiles = joined(row(info.toZoomFactor, info.fromOffset), row(info.toZoomFactor, info.toOffset));
        for (Tile& tile : tiles)
            tile.x = (tile.time - info.currentOffset) / slotDuration(info.toZoomFactor) * thumbnailWidth;
        return tiles;
    }
    if (!info.isZooming())
        return row(info.toZoomFactor, info.toOffset);

    const double pivot = std::fmin(slotOfTime(currentTime, info), std::ceil(width / thumbnailWidth) - 1);
    const double progress = info.zoomProgress();
    if (info.toZoomFactor > info.currentZoomFactor) {
        return joined(partedRow(info.fromZoomFactor, info.fromOffset, pivot, progress),
                      foldedRow(info.toZoomFactor, info.toOffset, pivot, progress));
    }
    return joined(partedRow(info.toZoomFactor, info.toOffset, pivot, 1 - progress),
                  foldedRow(info.fromZoomFactor, info.fromOffset, pivot, 1 - progress));
}

Tiles TLVideoTrackStrip::row(double zoomFactor, double offset) const {
    Tiles tiles;
    for (int slot = 0; slot * thumbnailWidth < width; ++slot)
        tiles.push_back({offset + slot * slotDuration(zoomFactor), slot * thumbnailWidth, thumbnailWidth});
    return tiles;
}

/// The tiles on either side of the slot `pivot` are squeezed against it, to nothing at an openness of 0.
Tiles TLVideoTrackStrip::foldedRow(double zoomFactor, double offset, double pivot, double openness) const {
    Tiles tiles = row(zoomFactor, offset);
    const double pivotX = pivot * thumbnailWidth;
    for (Tile& tile : tiles) {
        if (tile.x == pivotX)
            continue;
        tile.x = std::lerp(tile.x < pivotX ? pivotX : pivotX + thumbnailWidth, tile.x, openness);
        tile.width *= openness;
    }
    return tiles;
}

/// The tiles on either side of the slot `pivot` slide away from it, out of sight at an openness of 1.
Tiles TLVideoTrackStrip::partedRow(double zoomFactor, double offset, double pivot, double openness) const {
    Tiles tiles = row(zoomFactor, offset);
    const double pivotX = pivot * thumbnailWidth;
    const double lastX = tiles.back().x;
    std::erase_if(tiles, [&](const Tile& tile) { return tile.x == pivotX; });
    for (Tile& tile : tiles)
        tile.x += openness * (tile.x < pivotX ? -pivotX : lastX - pivotX);
    return tiles;
}
