#pragma once

#include "platform/media/private/Container.h"
#include "platform/media/private/KeyFrameSearch.h"

/// The demuxer of one container, in a local file or on a web server.
class FileDemuxer final : public Demuxer {
public:
    static Opened open(ByteSource bytes, std::shared_ptr<Interrupter> interrupter);

    void selectStreams(std::vector<int> indexes) override;
    Result read(Packet& packet) override;
    std::optional<Microseconds> seek(Microseconds time) override;

private:
    FileDemuxer(ByteSource bytes, std::shared_ptr<Interrupter> interrupter);

    int start();
    int openContainer(const PNURL& url);
    void describeStreams();
    void describeMetadata();
    Result readFromContainer(Packet& packet);
    bool seekRoughly(int streamIndex, Microseconds time);

    ByteSource _bytes;
    Container _container;
    KeyFrameSearch _search;
    /// The container's number for each of our streams.
    std::vector<int> _streamNumbers;
    Microseconds _origin = 0;
    bool _isUntouched = true;
    /// A movie from a server whose fragments are found only as they come, so that its length is what has come.
    bool _hasUnlistedFragments = false;
};
