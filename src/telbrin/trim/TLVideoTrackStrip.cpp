/*
 * Turns a zoom and an offset into slot times, and times back into x positions, then combines both
 * to place thumbnails during a zoom or a scroll. Nothing is remembered between calls, so each
 * moment of an animation is worked out afresh from the info. Callers check isEmpty first, because
 * the other sums divide by the width, the duration or the thumbnail width.
 */
#include "telbrin/trim/TLVideoTrackStrip.h"

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNumbers.h"

#include <cmath>

bool TLVideoTrackStrip::isEmpty() const {
    // Written as a negation so that NaN counts as empty, while the product catches an infinite
    // duration.
    return !(duration > 0 && width > 0 && thumbnailWidth > 0 && std::isfinite(duration * width * thumbnailWidth));
}

std::vector<double> TLVideoTrackStrip::times(double zoomFactor, double offset) const {
    std::vector<double> times;
    // With a width of 100 and thumbnails of 30, slots start at 0, 30, 60 and 90, and the last ends
    // at 120.
    for (int slot = 0; slot * thumbnailWidth < width; ++slot)
        times.push_back(offset + slot * slotDuration(zoomFactor));
    return times;
}

double TLVideoTrackStrip::position(double time, double zoomFactor, double offset) const {
    if (zoomFactor == 0)
        return 0;
    return (time - offset) * width / (duration / zoomFactor);
}

// Where the time is missing, so is the pivot of a zoom: it is the first slot.
std::size_t TLVideoTrackStrip::index(double time, std::size_t zoomFactor, double offset) const {
    if (!PNParameterAssert(zoomFactor > 0, "zoomFactor > 0"))
        return 0;
    const double x = position(time, static_cast<double>(zoomFactor), offset);
    return x >= 0 ? PNSaturate<std::size_t>(x / thumbnailWidth) : 0;
}

double TLVideoTrackStrip::slotOfTime(double time, const TLTrimViewZoomInfo& info) const {
    return std::floor(std::abs(time - info.toOffset) / slotDuration(info.toZoomFactor));
}

std::vector<TLVideoTrackStrip::Tile> TLVideoTrackStrip::tiles(const TLTrimViewZoomInfo& info, double currentTime,
                                                              const OriginOfTime& originOfTime) const {
    const auto [fz, cz, tz, fo, co, to, centerTime] = info;
    const bool isScrolling = tz == cz && to != co;
    struct Shown {
        double time;
        Origin origin;
    };
    std::vector<Shown> shown;
    // While scrolling, the old row is taken at tz, since fz may still hold the start of an earlier
    // zoom.
    for (const auto& [zoomFactor, offset] : {std::pair{isScrolling ? tz : fz, fo}, std::pair{tz, to}})
        for (const double time : times(zoomFactor, offset))
            if (const auto origin = originOfTime(time))
                shown.push_back({time, *origin});

    const double tw = thumbnailWidth;
    // From 1 by way of 2 to 5 this is 0.25. With fz equal to tz it can be NaN, which the branch
    // for tz == cz doesn't read.
    const double progress = std::abs((cz - fz) / (fz - tz));
    const auto k = static_cast<double>(index(currentTime, PNSaturate<std::size_t>(tz), to));
    const double n = std::ceil(width / tw);
    std::vector<Tile> tiles;
    for (const auto& [time, origin] : shown) {
        const auto i = static_cast<double>(origin.index);
        const auto level = static_cast<double>(origin.zoomFactor);
        const double x0 = position(time, fz, fo);
        const double x1 = position(time, tz, to);
        Tile tile{time, x1, tw};
        if (tz == cz) {
            const double step = fo == to ? 1 : std::abs((co - fo) / (fo - to));
            tile.x = to == co ? x1 : std::lerp(position(time, tz, fo), x1, step);
        } else if (tz > cz) {
            // Zooming in, the coarse slots slide away from the pivot, and the fine ones unfold from it.
            if (i != k && level > fz)
                tile.width = tw * progress;
            // Coarse slots before the pivot leave leftwards by k widths, the pivot's own is parked
            // out of sight, and later ones leave rightwards. Fine ones run from the pivot's nearer
            // edge to x1: with k 3, tw 50 and x1 50, half way gives 150 + 0.5 * (50 - 150) = 100.
            if (level < tz)
                tile.x = i < k ? x0 - progress * k * tw : i == k ? -tw : x0 + progress * (n - k - 1) * tw;
            else
                tile.x = i < k    ? k * tw + progress * (x1 - k * tw)
                         : i == k ? x1
                                  : (k + 1) * tw + progress * (x1 - (k + 1) * tw);
        } else if (level > tz) {
            // Zooming out, the fine slots fold into the pivot, and the coarse ones slide in.
            tile.width = tw * (1 - progress);
            tile.x = i < k ? x0 + progress * (k * tw - x0) : i == k ? k * tw : x0 + progress * ((k + 1) * tw - x0);
        } else {
            // Starts k widths left of its final place, or n - k - 1 widths right of it, and
            // reaches x1 at progress 1.
            tile.x = i < k ? x1 - k * tw + progress * k * tw : i == k ? x1 : x1 + (1 - progress) * (n - k - 1) * tw;
        }
        tiles.push_back(tile);
    }
    return tiles;
}
