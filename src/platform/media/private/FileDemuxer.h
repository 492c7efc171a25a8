#pragma once

#include "platform/media/private/Container.h"
#include "platform/media/private/KeyFrameSearch.h"

#include <mutex>
#include <thread>

/// The demuxer of one container, in a local file or on a web server.
class FileDemuxer final : public Demuxer {
public:
    static Opened open(ByteSource bytes, std::shared_ptr<Interrupter> interrupter);
    ~FileDemuxer() override;

    void selectStreams(std::vector<int> indexes) override;
    Result read(Packet& packet) override;
    std::optional<Microseconds> seek(Microseconds time) override;
    void startScan(std::function<void()> didScan) override;
    bool finishScan() override;

private:
    /// The same movie, opened with seeks over bytes of its own, so that it has found all of its fragments.
    struct Scan {
        ByteSource bytes;
        Container container;
        Microseconds duration = 0;
    };

    FileDemuxer(ByteSource bytes, std::shared_ptr<Interrupter> interrupter);
    static std::unique_ptr<Scan> scan(const PNURL& url, Interrupter& interrupter, Microseconds origin,
                                      const std::vector<AVCodecID>& codecs);

    int start();
    int openContainer(const PNURL& url);
    void describeStreams();
    void describeMetadata();
    Result readFromContainer(Packet& packet);
    bool seekRoughly(int streamIndex, Microseconds time);
    /// Reads on in the scanned container in place of this one.
    void takeScannedContainer();

    ByteSource _bytes;
    Container _container;
    KeyFrameSearch _search;
    /// The container's number for each of our streams.
    std::vector<int> _streamNumbers;
    Microseconds _origin = 0;
    bool _isUntouched = true;
    /// A movie from a server whose fragments are found only as they come, so that its length is what has come.
    bool _hasUnlistedFragments = false;
    std::thread _scanner;
    std::mutex _scanMutex; // guards _scan
    /// What the scanner found, until `finishScan` takes it.
    std::unique_ptr<Scan> _scan;
    /// Taken in, and read from the next seek on.
    std::unique_ptr<Scan> _scanned;
};
