#pragma once

#include "platform/media/assets/TLComposition.h"
#include "platform/media/private/Demuxer.h"

/// The demuxer of a `TLComposition`. One clip is open at a time; its packets are moved to their place in the whole.
///
/// A clip that starts between key frames brings the packets before its start, and a few after its end. Their stream
/// tells the decoder to drop the frames.
class CompositionDemuxer final : public Demuxer {
public:
    static Opened open(const std::vector<TLComposition::Clip>& clips, std::shared_ptr<Interrupter> interrupter);

    Result read(Packet& packet) override;
    std::optional<Microseconds> seek(Microseconds time) override;

private:
    struct PlacedClip {
        PNURL url;
        Microseconds start = 0;
        Microseconds end = 0;
        /// Added to the clip's own times.
        Microseconds shift = 0;
    };

    /// One of our streams while a clip plays.
    struct Feed {
        int sourceIndex = 0;
        int index = 0;
        bool isFinished = false;
    };

    using Demuxer::Demuxer;

    bool append(const TLComposition::Clip& clip);
    std::optional<Microseconds> enterClip(std::size_t position, Microseconds time);
    bool place(Packet& packet);

    std::vector<PlacedClip> _clips;
    std::size_t _position = 0;
    std::unique_ptr<Demuxer> _source;
    std::vector<Feed> _feeds;
    /// For each stream of the open clip, what it is within the composition.
    std::map<std::shared_ptr<const StreamInfo>, std::shared_ptr<const StreamInfo>> _placedStreams;
};
