#pragma once

#include "platform/graphics/PNImage.h"

#include <mutex>

/// The picture behind a `PNImage` and its copies, with the renderings that were last asked for. Any thread.
struct PNImage::Source {
    /// All that a rendering depends on.
    struct Request {
        bool operator==(const Request&) const = default;

        int width = 0;
        int height = 0;
        DWSize imageSize;
        PNEdgeInsets capInsets;
        /// Pixels to a point, for the caps. 0 without caps.
        double scale = 0;
        DWColorScheme scheme = DWColorScheme::Light;
        std::optional<PNColor> tint;
    };

    /// Null when the text is not SVG, or has no size.
    static std::shared_ptr<const Source> svg(std::string text);
    /// Lets go of what is kept for `PNImage::imageNamed`, so that a count of objects shows only leaks.
    static void forgetNamedSources();

    std::shared_ptr<DWImage> rendering(const Request& request) const;

    DWSize size;
    PNEdgeInsets capInsets;
    /// One of these two is set.
    std::shared_ptr<DWImage> bitmap;
    DrawingHandler handler;
    bool isTemplate = false;
    bool isFlipped = false;

private:
    DWBitmap stretched(int width, int height, const Request& request) const;
    DWBitmap stretchedBetweenCaps(const Request& request) const;

    /// Guards `_renderings`, which has the newest last.
    mutable std::mutex _mutex;
    mutable std::vector<std::pair<Request, std::shared_ptr<DWImage>>> _renderings;
};
