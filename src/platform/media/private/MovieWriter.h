#pragma once

#include "platform/media/private/MediaInfo.h"

/// Writes packets to a new file of the MP4 family. Results are FFmpeg's: after the first failure, such as a full
/// disk, every call answers that failure. One thread at a time.
///
///     writer.open(path, MovieWriter::Container::MOV, MovieWriter::Layout::Fragmented);
///     const int track = writer.addTrack(encoder.stream());
///     writer.write(track, std::move(packet)); ...
///     writer.finish();
///
/// Times are in `Microseconds`. What lies before zero is stored for the decoder, but is not played.
class MovieWriter {
public:
    enum class Container { MOV, MP4 };

    enum class Layout {
        /// One index at the end, which every player reads. The file is of no use until `finish` has succeeded.
        Whole,
        /// A fragment every second. The file plays up to its last whole fragment, whatever happens to us or the disk.
        Fragmented,
    };

    MovieWriter() = default;
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;
    ~MovieWriter();

    /// Fails when anything is at the path already, a link included. The file is never removed again.
    int open(const std::string& path, Container container, Layout layout);

    // Before the first packet

    /// Answers the number of the track.
    int addTrack(const StreamInfo& stream);
    void setTag(const std::string& key, const std::string& value);
    void addChapter(const MediaInfo::Chapter& chapter);

    /// Each track's packets come in the order of decoding. Missing times and durations are made up.
    int write(int track, PacketHandle packet);
    /// Completes and closes the file.
    int finish();

private:
    struct Track {
        /// In the stream's time base, like the next.
        std::int64_t lastDecodeTime = AV_NOPTS_VALUE;
        std::int64_t usualDuration = 0;
        /// The packet that a fragmented file has yet to write: how long it lasts is known only from the next one.
        PacketHandle waiting;
    };

    int writeHeader();
    int writeFragmented(PacketHandle packet);
    void repairTimes(AVPacket& packet);
    /// Remembers the first failure, and answers it.
    int note(int result);

    static int writeBytes(void* writer, std::uint8_t* bytes, int size);
    static std::int64_t seekBytes(void* writer, std::int64_t offset, int whence);

    Layout _layout = Layout::Whole;
    int _file = -1;
    AVFormatContext* _context = nullptr;
    std::vector<Track> _tracks;
    bool _hasHeader = false;
    /// Where the last whole fragment ends.
    std::int64_t _playableSize = 0;
    int _failure = 0;
};

/// A failure of a writer or an encoder as an error of the media domain that a user can read.
std::shared_ptr<PNError> errorFromWriting(int result);
