/*
 * Runs a small HTTP/1.1 server on a loopback port. One thread accepts connections and starts
 * another for each, which reads a single request, answers it and closes the connection. Resources,
 * redirections and the request log are shared under `_mutex`, so a test can change them while
 * answers are under way. An answer goes through `waitUntilSendable` before its header and before
 * each piece of its body, and this is where stalling, resuming and shutting down take hold. The
 * rate and the drop offset are atomics that the sending loop reads anew for each piece.
 */
#include "support/media/TestHTTPServer.h"

#include "support/runtime/TestEnvironment.h"

#include <algorithm>
#include <arpa/inet.h>
#include <filesystem>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads up to the blank line that ends the header fields. A connection that closes or fails before
// that gives an empty string, which `answer` drops because it does not start with "GET ".
std::string receiveRequest(int connection) {
    std::string request;
    char chunk[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t count = recv(connection, chunk, sizeof chunk, 0);
        if (count <= 0)
            return {};
        request.append(chunk, count);
    }
    return request;
}

bool sendAll(int connection, std::string_view bytes) {
    while (!bytes.empty()) {
        // One call may take just part of the bytes, hence the loop. Without MSG_NOSIGNAL, a client
        // that has hung up would end the whole process with SIGPIPE.
        const ssize_t count = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (count <= 0)
            return false;
        bytes.remove_prefix(count);
    }
    return true;
}

// `more` has to consist of whole lines that each end in "\r\n", since the blank line that closes
// the header follows it directly.
std::string header(const std::string& status, std::size_t length, const std::string& more = {}) {
    return "HTTP/1.1 " + status + "\r\nConnection: close\r\nContent-Length: " + std::to_string(length) + "\r\n" + more +
           "\r\n";
}

} // namespace

TestHTTPServer::TestHTTPServer() : _socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // The port is left at 0, so the system picks a free one, and `getsockname` writes it back into
    // `address`.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (::bind(_socket, generic, length) != 0 || listen(_socket, 64) != 0 ||
        getsockname(_socket, generic, &length) != 0)
        throw std::runtime_error("Could not listen on the loopback address");
    _port = ntohs(address.sin_port);
    _acceptor = std::thread([this] { acceptConnections(); });
}

TestHTTPServer::~TestHTTPServer() {
    // Shutting the socket down makes the blocked `accept4` fail, which ends the acceptor. It is
    // joined first so that no connection or answerer can be added during the steps below.
    shutdown(_socket, SHUT_RDWR);
    _acceptor.join();
    close(_socket);
    {
        // This wakes answers held by a stall as well as those blocked on their sockets. The lock
        // must be released before the joins, because an answerer takes it to remove its
        // connection.
        std::lock_guard lock(_mutex);
        _isStopping = true;
        _changed.notify_all();
        for (const int connection : _openConnections)
            shutdown(connection, SHUT_RDWR);
    }
    for (std::thread& thread : _answerers)
        thread.join();
}

PNURL TestHTTPServer::url(const std::string& path) const {
    return PNURL::fromString("http://127.0.0.1:" + std::to_string(_port) + path);
}

PNURL TestHTTPServer::serve(Fixture fixture) {
    const fs::path file = fixturePath(fixture);
    // The whole directory is served under its own name, so that relative names in a playlist
    // resolve: "/a/b/c.m3u8" becomes "/b/c.m3u8", next to its segments.
    const std::string directory = "/" + file.parent_path().filename().string() + "/";
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        serve(directory + entry.path().filename().string(), readFile(entry.path()));
    return url(directory + file.filename().string());
}

PNURL TestHTTPServer::serve(const std::string& path, std::string contents) {
    std::lock_guard lock(_mutex);
    // Replacing a resource swaps the pointer, so an answer under way finishes with the old
    // contents.
    _resources[path] = std::make_shared<std::string>(std::move(contents));
    return url(path);
}

PNURL TestHTTPServer::redirect(const std::string& path, const PNURL& target) {
    std::lock_guard lock(_mutex);
    _redirections[path] = target.absoluteString();
    return url(path);
}

PNURL TestHTTPServer::serveLive(Fixture fixture, int windowLength) {
    // `serve` locks the mutex itself, so it has to run before the lock below.
    const std::string directory = fs::path(serve(fixture).path()).parent_path();
    std::lock_guard lock(_mutex);
    _live = {directory, fixture == Fixture::HLSFragmented, 0, windowLength};
    if (fixture == Fixture::HLSLong) {
        _live.segmentDuration = 2;
        _live.segmentCount = 40;
    }
    publishLivePlaylist();
    return url(directory + "/live.m3u8");
}

void TestHTTPServer::advanceLive(int segmentCount) {
    std::lock_guard lock(_mutex);
    // The window stops at the end: with 20 segments and a length of 8, advancing from 10 by 5
    // gives min(15, 12) = 12, and the playlist lists 12 to 19 with its end tag.
    _live.firstSegment = std::min(_live.firstSegment + segmentCount, _live.segmentCount - _live.length);
    publishLivePlaylist();
}

// The caller must hold `_mutex`.
void TestHTTPServer::publishLivePlaylist() {
    const std::string duration = std::to_string(_live.segmentDuration);
    std::string text = "#EXTM3U\n#EXT-X-TARGETDURATION:" + duration +
                       "\n#EXT-X-MEDIA-SEQUENCE:" + std::to_string(_live.firstSegment) + "\n";
    if (_live.isFragmented)
        text += "#EXT-X-MAP:URI=\"init.mp4\"\n";
    const int end = _live.firstSegment + _live.length;
    for (int segment = _live.firstSegment; segment < end; ++segment)
        text += "#EXTINF:" + duration + ".0,\n" + std::to_string(segment) + (_live.isFragmented ? ".m4s\n" : ".ts\n");
    if (end == _live.segmentCount)
        text += "#EXT-X-ENDLIST\n";
    _resources[_live.directory + "/live.m3u8"] = std::make_shared<std::string>(std::move(text));
}

void TestHTTPServer::stall(std::size_t offset, bool servesLaterRanges) {
    std::lock_guard lock(_mutex);
    _stallOffset = offset;
    _servesLaterRanges = servesLaterRanges;
    _changed.notify_all();
}

void TestHTTPServer::resume() {
    stall(std::numeric_limits<std::size_t>::max());
}

void TestHTTPServer::drop(std::size_t offset) {
    _dropOffset = offset;
}

int TestHTTPServer::stalledCount() const {
    std::lock_guard lock(_mutex);
    return _stalledCount;
}

std::vector<std::string> TestHTTPServer::requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

void TestHTTPServer::acceptConnections() {
    for (int connection = 0; (connection = accept4(_socket, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        // The answerer cannot erase its connection before it has been inserted, as it needs this
        // lock.
        std::lock_guard lock(_mutex);
        _openConnections.insert(connection);
        _answerers.emplace_back([this, connection] {
            answer(connection);
            // Erasing and closing share one lock. Otherwise the number could be reused for a new
            // connection in between, and the set would then lose that one.
            std::lock_guard closing(_mutex);
            _openConnections.erase(connection);
            close(connection);
        });
    }
}

void TestHTTPServer::answer(int connection) {
    const std::string request = receiveRequest(connection);
    if (!request.starts_with("GET "))
        return;
    // The query is cut off: "GET /a.ts?x=1 HTTP/1.1" gives "/a.ts".
    const std::string path = request.substr(4, request.find_first_of(" ?", 4) - 4);
    std::shared_ptr<const std::string> body;
    std::string location;
    {
        std::lock_guard lock(_mutex);
        _requests.push_back(path);
        if (_resources.contains(path))
            body = _resources[path];
        if (_redirections.contains(path))
            location = _redirections[path];
    }
    // A stall at 0 holds back the header too. The path is already logged by then, so `requests`
    // shows a request that still waits.
    if (waitUntilSendable(0, 0) == 0)
        return;
    if (!location.empty()) {
        sendAll(connection, header("302 Found", 0, "Location: " + location + "\r\n"));
        return;
    }

    constexpr std::string_view rangeField = "Range: bytes=";
    const std::size_t range = _ignoresRanges ? std::string::npos : request.find(rangeField);
    std::size_t offset = range == std::string::npos ? 0 : std::stoul(request.substr(range + rangeField.size()));
    if (offset >= _dropOffset)
        return;
    // The test for `offset > 0` lets an empty resource be answered with 200.
    if (!body || (offset > 0 && offset >= body->size())) {
        sendAll(connection, header(body ? "416 Range Not Satisfiable" : "404 Not Found", 0));
        return;
    }

    const std::size_t size = body->size();
    const std::string part = std::to_string(offset) + "-" + std::to_string(size - 1) + "/" + std::to_string(size);
    // The announced length ignores `_dropOffset`, so a client can tell that a dropped response was
    // cut short. For 1000 bytes from 500 on, the length is 500 and the range "500-999/1000".
    sendAll(connection, offset == 0
                            ? header("200 OK", size, _ignoresRanges ? "" : "Accept-Ranges: bytes\r\n")
                            : header("206 Partial Content", size - offset, "Content-Range: bytes " + part + "\r\n"));
    const std::size_t start = offset;
    for (std::size_t end = 0; offset < (end = std::min<std::size_t>(size, _dropOffset));) {
        const std::size_t rate = _bytesPerSecond;
        // A throttled piece is a tenth of a second's worth, but at least one byte, since a count
        // of 0 would end the answer: a rate of 5 sends one byte every 0.2 seconds.
        const std::size_t piece = rate > 0 ? std::max<std::size_t>(rate / 10, 1) : std::size_t{16} << 10;
        const std::size_t count = std::min({waitUntilSendable(start, offset), end - offset, piece});
        if (count == 0 || !sendAll(connection, std::string_view(*body).substr(offset, count)))
            return;
        offset += count;
        // A slow server is slow in real time, which is what its client measures.
        if (rate > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(double(count) / double(rate)));
    }
}

/// How many bytes from `offset` on may be sent in a response that began at `start`; 0 when the server stops.
std::size_t TestHTTPServer::waitUntilSendable(std::size_t start, std::size_t offset) {
    std::unique_lock lock(_mutex);
    const auto isServed = [&] { return _servesLaterRanges && start > 0 && start >= _stallOffset; };
    // A call that need not wait raises and lowers the count without releasing the lock, so
    // `stalledCount` sees just those that are really held.
    ++_stalledCount;
    _changed.wait(lock, [&] { return _isStopping || offset < _stallOffset || isServed(); });
    --_stalledCount;
    if (_isStopping)
        return 0;
    return isServed() ? std::numeric_limits<std::size_t>::max() : _stallOffset - offset;
}
