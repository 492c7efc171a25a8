#pragma once

#include "platform/media/private/MovieWriter.h"
#include "platform/runtime/PNNumbers.h"

/// What a preset's name stands for.
struct ExportPreset {
    bool copies = false;
    double longSide = PNInfinity;
    double shortSide = PNInfinity;
    /// As in `VideoEncoder::Settings`.
    int quality = 21;
};

/// The part of the source that is exported. Its start is time zero of the file.
struct ExportRange {
    /// Whether a picture of that time is on show at the start, unless a later one is.
    bool isNotAfterStart(Microseconds time) const { return time <= start + frameTimeSlack; }
    bool isOverAt(Microseconds time) const { return time >= end - frameTimeSlack; }

    Microseconds start = 0;
    Microseconds end = endOfTime;
};

/// The way of one stream into the file. It takes the stream's packets from a key frame before the range on, and
/// writes what belongs to the range. Results are FFmpeg's.
class ExportedTrack {
public:
    virtual ~ExportedTrack() = default;

    /// Adds the track to the writer.
    virtual int open() = 0;
    virtual int take(Packet packet) = 0;
    /// Writes what is held back.
    virtual int finish() = 0;

    /// Whether later packets are of no use.
    bool hasReachedEnd() const { return _hasReachedEnd; }
    bool isEmpty() const { return _isEmpty; }

protected:
    ExportedTrack(const StreamInfo& source, ExportRange range, MovieWriter& writer)
        : _source(source), _range(range), _writer(writer) {}

    /// The track keeps the source's language, title and role.
    int addTrack(StreamInfo stream) {
        stream.disposition = _source.disposition;
        stream.language = _source.language;
        stream.title = _source.title;
        return _number = _writer.addTrack(stream);
    }

    /// The packet's times count from the start of the range.
    int write(PacketHandle packet) {
        _isEmpty = false;
        return _writer.write(_number, std::move(packet));
    }

    const StreamInfo _source;
    const ExportRange _range;
    bool _hasReachedEnd = false;

private:
    MovieWriter& _writer;
    int _number = 0;
    bool _isEmpty = true;
};
