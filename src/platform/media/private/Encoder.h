#pragma once

#include "platform/media/private/MediaInfo.h"

#include <functional>

/// What `VideoEncoder` and `AudioEncoder` share. Results are FFmpeg's, and the times of frames and packets are in
/// `Microseconds`. One thread at a time.
class Encoder {
public:
    /// Takes each packet as it becomes ready, inside `encode` or `finish`, which pass on its failure.
    using Sink = std::function<int(PacketHandle)>;

    virtual ~Encoder() = default;

    /// What a `MovieWriter` needs to know of the packets. Only after a successful `open`.
    StreamInfo stream() const;

    virtual int encode(const AVFrame& frame) = 0;
    /// Gives up all that is held back. No frame may follow.
    virtual int finish() { return send(nullptr); }

protected:
    explicit Encoder(Sink sink) : _sink(std::move(sink)) {}

    int makeCodec(AVCodecID identifier);
    int openCodec(FFmpegOptions& options);
    /// The frame's time is in the codec's time base.
    int send(const AVFrame* frame);

    CodecHandle _codec;

private:
    Sink _sink;
};
