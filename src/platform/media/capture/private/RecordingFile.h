#pragma once

#include "platform/media/private/AudioEncoder.h"
#include "platform/media/private/MovieWriter.h"
#include "platform/media/private/VideoEncoder.h"
#include "platform/runtime/PNURL.h"

/// The encoders and the file of one recording. Results are FFmpeg's. One thread at a time.
class RecordingFile {
public:
    struct Settings {
        PNURL url;
        std::optional<VideoEncoder::Settings> video{};
        std::optional<AudioEncoder::Settings> audio{};
    };

    int open(const Settings& settings);
    /// A picture or sound, with its time in the file.
    int write(const AVFrame& frame);
    /// Completes the file, also after a failure. One that holds nothing is removed, which counts as a failure.
    std::shared_ptr<PNError> close();

    /// Includes what waits for the end of its fragment.
    std::int64_t size() const { return _size; }

private:
    template <class EncoderType>
    int addTrack(std::optional<EncoderType>& encoder, int& track, const typename EncoderType::Settings& settings);
    /// Remembers the first failure, and answers it.
    int note(int result);

    /// Set once the file is ours.
    std::string _path;
    MovieWriter _writer;
    std::optional<VideoEncoder> _videoEncoder;
    std::optional<AudioEncoder> _audioEncoder;
    int _videoTrack = 0;
    int _audioTrack = 0;
    std::int64_t _size = 0;
    int _failure = 0;
};
