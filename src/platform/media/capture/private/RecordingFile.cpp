/*
 * Encodes the frames of one recording and writes the packets to a movie file. `open` must come
 * first, since it creates the encoders that `write` chooses between; their packets reach the
 * writer through the callback set in `addTrack`. The first failure sticks in `_failure`, and later
 * steps are skipped or answer with it.
 */
#include "platform/media/capture/private/RecordingFile.h"

#include "platform/media/assets/TLMediaError.h"

#include <sys/stat.h>
#include <unistd.h>

int RecordingFile::open(const Settings& settings) {
    using enum MovieWriter::Container;
    const MovieWriter::Container container = settings.url.pathExtension() == "mov" ? MOV : MP4;
    if (note(_writer.open(settings.url.path(), container, MovieWriter::Layout::Fragmented)) < 0)
        return _failure;
    _path = settings.url.path();
    if (settings.video)
        note(addTrack(_videoEncoder, _videoTrack, *settings.video));
    if (settings.audio)
        note(addTrack(_audioEncoder, _audioTrack, *settings.audio));
    return _failure;
}

template <class EncoderType>
int RecordingFile::addTrack(std::optional<EncoderType>& encoder, int& track,
                            const typename EncoderType::Settings& settings) {
    // The track is captured by reference because its number is known only after the encoder has
    // been opened. The callback also holds `this`, so the object must stay where it is.
    encoder.emplace([this, &track](PacketHandle packet) {
        _size += packet->size;
        return _writer.write(track, std::move(packet));
    });
    const int result = encoder->open(settings);
    return track = result < 0 ? result : _writer.addTrack(encoder->stream());
}

int RecordingFile::write(const AVFrame& frame) {
    if (_failure)
        return _failure;
    // A frame needs the encoder of its kind, so its settings must have been given to `open`.
    return note(frame.width > 0 ? _videoEncoder->encode(frame) : _audioEncoder->encode(frame));
}

std::shared_ptr<PNError> RecordingFile::close() {
    if (_videoEncoder && !_failure)
        note(_videoEncoder->finish());
    if (_audioEncoder && !_failure)
        note(_audioEncoder->finish());

    // The path is empty if the writer could not open the file, and whatever lies there is then
    // left alone.
    if (!_path.empty()) {
        if (_size > 0)
            note(_writer.finish());
        // A file that has been moved meanwhile keeps its estimate.
        if (struct stat status{}; stat(_path.c_str(), &status) == 0) {
            // The true size replaces the sum of the packets, which leaves out what the container
            // adds.
            _size = status.st_size;
            if (_size == 0)
                unlink(_path.c_str());
        }
    }

    if (_failure)
        return errorFromWriting(_failure);
    return _size > 0 ? nullptr : TLMakeMediaError(TLMediaErrorCode::Unknown, {.description = "Nothing was recorded."});
}

int RecordingFile::note(int result) {
    if (result < 0 && !_failure)
        _failure = result;
    return _failure;
}
