#pragma once

#include "platform/media/export/private/ExportedTrack.h"
#include "platform/media/private/AudioEncoder.h"
#include "platform/media/private/Decoder.h"
#include "platform/media/private/PictureConverter.h"
#include "platform/media/private/VideoEncoder.h"

class TLVideoComposition;

/// A track that is decoded and encoded again, which cuts it exactly.
class EncodedTrack : public ExportedTrack {
public:
    int take(Packet packet) final;
    int finish() final;

protected:
    using ExportedTrack::ExportedTrack;

    /// Called for each frame before the end of the range.
    virtual int takeFrame(FrameHandle frame) = 0;
    virtual int finishEncoding() = 0;

    Decoder _decoder;

private:
    int takeDecodedFrames();
};

class EncodedAudioTrack final : public EncodedTrack {
public:
    EncodedAudioTrack(const StreamInfo& source, ExportRange range, MovieWriter& writer, float volume)
        : EncodedTrack(source, range, writer), _volume(volume) {}

    int open() override;

private:
    int takeFrame(FrameHandle frame) override;
    int finishEncoding() override { return _encoder.finish(); }

    const float _volume;
    AudioEncoder _encoder{[this](PacketHandle packet) { return write(std::move(packet)); }};
};

class EncodedVideoTrack final : public EncodedTrack {
public:
    /// Without a composition, the canvas is the source's first picture, upright.
    EncodedVideoTrack(const StreamInfo& source, ExportRange range, MovieWriter& writer, const ExportPreset& preset,
                      std::shared_ptr<TLVideoComposition> composition);

    int open() override;

private:
    int takeFrame(FrameHandle frame) override;
    int finishEncoding() override;
    int encodeLatestFrame(Microseconds time);
    int takeEncodedPacket(PacketHandle packet);
    bool fillsCanvas(const StreamInfo& stream) const;

    const ExportPreset _preset;
    const std::shared_ptr<TLVideoComposition> _composition;
    /// Pixels of the file to a point of the canvas.
    double _scale = 1;
    PictureConverter _converter;
    VideoEncoder _encoder{[this](PacketHandle packet) { return takeEncodedPacket(std::move(packet)); }};
    /// Only the frame after it tells whether this one is seen in the range, and for how long.
    FrameHandle _latestFrame;
    std::shared_ptr<const StreamInfo> _latestStream;
    /// Held back, in case it is the last.
    PacketHandle _latestPacket;
    Microseconds _reorderingDelay = 0;
};
