#pragma once

#include "platform/runtime/PNObject.h"

#include <cmath>

class PNImage;

/// A small picture of a movie, and the time in seconds that it shows. Immutable; any thread.
class TLThumbnail : public PNObject {
    PN_OBJECT(TLThumbnail, PNObject);

public:
    explicit TLThumbnail(std::shared_ptr<PNImage> image = nullptr, double time = 0)
        : _image(std::move(image)), _time(time) {}

    const std::shared_ptr<PNImage>& image() const { return _image; }
    double time() const { return _time; }

private:
    const std::shared_ptr<PNImage> _image;
    const double _time;
};

using TLThumbnails = std::vector<std::shared_ptr<TLThumbnail>>;

/// Who asks for thumbnails. Any other number is one more kind of caller.
enum class TLThumbnailRequestType : std::int64_t { Scrubber = 0, NowPlaying = 1 };

/// Gets thumbnails as they come, on the main queue. `finished` comes without any and means that the request gave up,
/// on all of its times or on one; a request that succeeds ends without such a call.
using TLThumbnailHandler = std::function<void(const TLThumbnails& thumbnails, bool finished)>;

/// How far each of `count` thumbnails spread evenly over `duration` may be from its time: just under half the way to
/// its neighbour. Zero for a duration that is very short or not finite.
inline double TLThumbnailGenerationTolerance(std::int64_t count, double duration) {
    return count > 0 && std::isfinite(duration) && duration >= 0.5 ? duration / static_cast<double>(count) / 2.01 : 0;
}
