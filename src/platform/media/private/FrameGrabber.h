#pragma once

#include "platform/media/private/Decoder.h"
#include "platform/media/private/Demuxer.h"

/// Finds the video frame for one time after another, doing as little as the tolerances allow: it decodes only a key
/// frame where one will do, and goes on from the last frame where that is on the way. One thread at a time.
class FrameGrabber {
public:
    struct Picture {
        FrameHandle frame;
        std::shared_ptr<const StreamInfo> stream;
    };

    FrameGrabber(std::unique_ptr<Demuxer> demuxer, Microseconds toleranceBefore, Microseconds toleranceAfter);

    /// Valid until the next call. Null where the video has no picture, when interrupted, and after an `error`.
    const Picture* grab(Microseconds time);
    const std::shared_ptr<PNError>& error() const { return _demuxer->error(); }

private:
    std::optional<Microseconds> seekWithinTolerance(Microseconds time, Microseconds& target);
    void decodeKeyFrame();
    void decodeUpTo(Microseconds keyFrame, Microseconds target);
    void restart();
    Picture receive();

    std::unique_ptr<Demuxer> _demuxer;
    const Microseconds _toleranceBefore;
    const Microseconds _toleranceAfter;
    Decoder _decoder;
    /// The picture last grabbed, and the one after it if that has been decoded.
    Picture _current;
    Picture _next;
    /// The key frame of the last grab, and how many packets from there on the decoder has had, if it can go on.
    std::optional<Microseconds> _keyFrame;
    int _sentCount = 0;
};
