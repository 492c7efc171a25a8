#pragma once

#include "platform/media/private/MediaInfo.h"

#include <deque>

/// Turns the packets of one video or audio stream into frames. It opens the codec that each packet asks for, so it
/// follows a composition from clip to clip, and it skips damaged packets. One thread at a time.
///
///     decoder.send(std::move(packet));
///     while (FrameHandle frame = decoder.receive()) ...
///
/// Every frame has a `pts` and a `pkt_duration`, in `Microseconds`.
class Decoder {
public:
    /// With 0, the number of threads follows the size of the pictures.
    explicit Decoder(int threadCount = 0) : _threadCount(threadCount) {}

    static bool canDecode(const StreamInfo& stream);

    /// Only queues the packet; the work is done in `receive`.
    void send(Packet packet);
    /// No packet follows: `receive` gives up the frames that it holds back for reordering.
    void finish();
    /// The next frame in the order of presentation. Null when it needs another packet, or is drained.
    FrameHandle receive();
    /// Whether `finish` was called and the last frame has been received.
    bool isDrained() const { return _isDrained; }
    /// Forgets packets, frames and `finish`, as after a seek.
    void flush();

    /// Until the next `flush`, pictures before the one shown at `time` are left out if nothing depends on them,
    /// which shortens the way to the target of a seek.
    void hurryTo(Microseconds time) { _hurryUntil = time; }

    /// The stream of the frame last received.
    const std::shared_ptr<const StreamInfo>& stream() const { return _stream; }

private:
    bool feedCodec();
    void openCodec(std::shared_ptr<const StreamInfo> stream);
    bool maySkip(const Packet& packet);
    void stamp(AVFrame& frame);
    bool trimToValidRange(AVFrame& frame) const;

    int _threadCount;
    std::deque<Packet> _packets;
    std::shared_ptr<const StreamInfo> _stream;
    CodecHandle _codec;
    Microseconds _nextTime = 0;
    Microseconds _hurryUntil = -endOfTime;
    /// The latest picture seen so far that is not after `_hurryUntil`.
    Microseconds _nearestPicture = -endOfTime;
    bool _isFinishing = false;
    bool _isDrained = false;
};
