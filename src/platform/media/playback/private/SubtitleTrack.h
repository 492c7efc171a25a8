#pragma once

#include "platform/media/private/MediaInfo.h"

/// The cues of one stream of text subtitles, as far as they have been read. They outlast seeks, so that a cue that
/// began before the key frame of a seek is still known. One thread.
class SubtitleTrack {
public:
    void add(const Packet& packet);

    /// The cues that are due, one below the other.
    std::string textAt(Microseconds time) const;

    /// The words of a decoded cue, which has the form of an ASS event, without its fields and styling.
    static std::string plainText(std::string_view event);

private:
    struct Cue {
        Microseconds end = 0;
        std::string text;
    };

    bool openCodec(const std::shared_ptr<const StreamInfo>& stream);
    void insert(Microseconds start, Cue cue);

    std::shared_ptr<const StreamInfo> _stream;
    CodecHandle _codec;
    std::multimap<Microseconds, Cue> _cues;
};
