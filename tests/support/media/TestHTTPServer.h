#pragma once

#include "platform/runtime/PNURL.h"
#include "support/media/MediaFixtures.h"

#include <atomic>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <thread>

/// A web server on the loopback address, with threads of its own. It answers Range requests, and 404 for what it was
/// not given. Any thread.
class TestHTTPServer {
public:
    TestHTTPServer();
    /// Drops its connections, so that its URLs then refuse them.
    ~TestHTTPServer();

    PNURL url(const std::string& path) const;

    /// Serves a fixture, with its segments if it has any, and answers its URL.
    PNURL serve(Fixture fixture);
    /// Serves, or replaces, "/name".
    PNURL serve(const std::string& path, std::string contents);

    /// Has "/name" send its clients on to `target`.
    PNURL redirect(const std::string& path, const PNURL& target);
    /// From now on the server ignores Range requests, as the simplest ones do.
    void ignoreRanges() { _ignoresRanges = true; }

    /// Serves `Fixture::HLS`, `HLSFragmented` or `HLSLong` as a live stream whose playlist holds the first
    /// `windowLength` segments.
    PNURL serveLive(Fixture fixture = Fixture::HLS, int windowLength = 8);
    /// Slides the live playlist on. It ends when it reaches the last segment.
    void advanceLive(int segmentCount = 1);

    /// From now on no byte of any resource at or past `offset` is sent, until `resume`. With 0, no header is either.
    /// With `servesLaterRanges`, a request for a range that starts at or past `offset` is answered all the same, as by
    /// a server of which only one connection hangs.
    void stall(std::size_t offset = 0, bool servesLaterRanges = false);
    void resume();
    /// From now on each response sends no more than this many bytes a second, a little at a time.
    void throttle(std::size_t bytesPerSecond) { _bytesPerSecond = bytesPerSecond; }
    /// From now on every response, also one under way, ends at `offset`, with its connection closed as if the server
    /// had gone, and a request for what lies past it is closed unanswered.
    void drop(std::size_t offset);
    /// How many responses are being held back right now.
    int stalledCount() const;
    /// The paths asked for so far.
    std::vector<std::string> requests() const;

private:
    void acceptConnections();
    void answer(int connection);
    std::size_t waitUntilSendable(std::size_t start, std::size_t offset);
    void publishLivePlaylist();

    int _socket = -1;
    int _port = 0;
    std::thread _acceptor;
    std::atomic<bool> _ignoresRanges = false;
    std::atomic<std::size_t> _bytesPerSecond = 0;
    std::atomic<std::size_t> _dropOffset = std::numeric_limits<std::size_t>::max();

    /// Guards everything below.
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::map<std::string, std::shared_ptr<const std::string>> _resources;
    std::map<std::string, std::string> _redirections;
    std::vector<std::string> _requests;
    std::set<int> _openConnections;
    std::vector<std::thread> _answerers;
    std::size_t _stallOffset = std::numeric_limits<std::size_t>::max();
    bool _servesLaterRanges = false;
    int _stalledCount = 0;
    bool _isStopping = false;

    struct {
        std::string directory;
        bool isFragmented = false;
        int firstSegment = 0;
        int length = 0;
        int segmentDuration = 1;
        int segmentCount = 20;
    } _live;
};
