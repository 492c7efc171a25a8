#pragma once

#include "platform/media/private/Encoder.h"

/// Compresses pictures of any size and pixel format to H.264 of one size, stretching them where they differ. The
/// frame rate may vary; a picture that is no later than the one before it is dropped.
class VideoEncoder final : public Encoder {
public:
    struct Settings {
        /// Rounded down to even numbers.
        int width = 0;
        int height = 0;
        /// The usual rate.
        double frameRate = 30;
        /// The constant rate factor: 18 looks like the source, and each 6 more halve the size.
        int quality = 21;
        /// Bits a second to aim at instead, unless 0.
        int bitRate = 0;
        /// For a source that cannot wait: the least work, and no pictures held back.
        bool isLive = false;
        /// The matrix of the source, if it has one: pictures are converted least when theirs is kept.
        AVColorSpace colorSpace = AVCOL_SPC_UNSPECIFIED;
    };

    explicit VideoEncoder(Sink sink) : Encoder(std::move(sink)) {}

    int open(const Settings& settings);
    int encode(const AVFrame& frame) override;

private:
    struct PictureFormat {
        static PictureFormat of(const AVFrame& frame);
        bool operator==(const PictureFormat&) const = default;

        int width = 0;
        int height = 0;
        AVPixelFormat pixels = AV_PIX_FMT_NONE;
        AVColorSpace colorSpace = AVCOL_SPC_UNSPECIFIED;
        bool hasFullRange = false;
    };

    int convert(const AVFrame& frame, AVFrame& picture);
    bool prepareScaler(const PictureFormat& input);

    PictureFormat _output;
    FFmpegHandle<SwsContext> _scaler;
    PictureFormat _scalerInput;
    Microseconds _lastTime = -endOfTime;
};
