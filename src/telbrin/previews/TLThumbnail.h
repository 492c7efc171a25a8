#pragma once

#include "platform/runtime/PNObject.h"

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
