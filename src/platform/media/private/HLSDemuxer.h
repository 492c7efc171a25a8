#pragma once

#include "platform/media/private/HLSRendition.h"
#include "platform/media/private/KeyFrameSearch.h"

#include <list>

/// The demuxer of an HLS stream, on demand or live. Of a master playlist it plays the best variant, with the sound
/// tracks that go with it. Zero is the start of the first segment that it ever saw.
///
/// FFmpeg's own HLS reader cannot seek in a live list, and loses the video after a seek in fragmented MP4.
class HLSDemuxer final : public Demuxer {
public:
    static Opened open(ByteSource playlist, std::shared_ptr<Interrupter> interrupter);

    Result read(Packet& packet) override;
    std::optional<Microseconds> seek(Microseconds time) override;
    Window seekableWindow() const override { return {_main->segments().start(), _main->segments().safeEnd()}; }
    std::optional<double> refresh() override;

private:
    using Demuxer::Demuxer;

    int start(ByteSource playlistBytes);
    int addAlternativeAudio(const std::vector<HLSPlaylist::AlternativeAudio>& alternatives, Reach reach);
    void addStream(HLSRendition& rendition, StreamInfo stream);
    bool isNeeded(const HLSRendition& rendition) const;
    int openRendition(HLSRendition& rendition, Microseconds time);
    Result readFromRenditions(Packet& packet);

    HLSRendition::Origins _origins;
    std::list<HLSRendition> _renditions;
    /// The first of them, whose playlist sets the timeline.
    HLSRendition* _main = nullptr;
    KeyFrameSearch _search;
};
