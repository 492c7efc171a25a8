#pragma once

#include "platform/media/private/Container.h"
#include "platform/media/private/HLSSegmentList.h"

/// Reads the segments of one HLS playlist as one container, and opens a new container at each seek and each
/// discontinuity. Results are FFmpeg's.
class HLSRendition {
public:
    /// For each discontinuity number, the time inside the segments that stands for zero. Renditions share it, which
    /// keeps sound and picture together.
    using Origins = std::map<std::int64_t, Microseconds>;

    HLSRendition(PNURL url, Reach reach, Interrupter& interrupter, Origins& origins);
    ~HLSRendition();

    HLSSegmentList& segments() { return _segments; }

    int openAt(std::int64_t sequenceNumber);
    void close();
    bool isOpen() const { return _container.isOpen(); }

    /// Its first stream of a type, while it is open.
    std::optional<StreamInfo> describeStream(AVMediaType type) const;
    /// From the next opening on, its first stream of that type is given out under this index.
    void provide(AVMediaType type, int index) { _indexes[type] = index; }
    const std::map<AVMediaType, int>& providedIndexes() const { return _indexes; }
    /// Takes up what `provide` said while it is open.
    void connectStreams();

    /// Reads the next packet ahead into `next`, unless that is done already.
    int peek();
    /// Without data when nothing has been read ahead.
    Packet& next() { return _next; }

private:
    std::optional<unsigned> findStream(AVMediaType type) const;
    bool continuesFirstSegment(const HLSPlaylist::Segment& segment) const;
    void chooseOrigin();
    int readBytes(std::uint8_t* buffer, int size);
    int openNextResource();
    int openResource(const HLSPlaylist::Resource& resource);
    int fetchKey(const PNURL& url);

    Interrupter& _interrupter;
    Origins& _origins;
    HLSSegmentList _segments;
    std::map<AVMediaType, int> _indexes;

    /// The segment that the container began with, and where reading its bytes has got to.
    HLSPlaylist::Segment _firstSegment;
    std::int64_t _nextSequenceNumber = 0;
    bool _needsHeader = false;
    bool _isAtDiscontinuity = false;
    ByteSource _resource;
    std::int64_t _bytesLeft = 0;
    PNURL _keyURL;
    std::string _key;

    AVIOContext* _joinedBytes = nullptr;
    Container _container;
    Microseconds _origin = 0;
    /// By the container's stream number.
    std::map<int, std::shared_ptr<const StreamInfo>> _streams;
    Packet _next;
};
