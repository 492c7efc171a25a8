#pragma once

#include "platform/media/private/FFmpeg.h"
#include "platform/media/private/Interrupter.h"
#include "platform/runtime/PNURL.h"

#include <chrono>
#include <optional>

/// Whether local files may be opened. Whatever a remote resource refers to is `RemoteOnly`.
enum class Reach { RemoteOnly, LocalAndRemote };

AVIOInterruptCB interruptCallback(Interrupter& interrupter);

/// The bytes of a file or an HTTP(S) resource. Results are FFmpeg's. The interrupter must outlive it.
///
/// A read from a server that brings no byte for `WaitLimits::networkSilence` ends as `AVERROR(ETIMEDOUT)`, however
/// often FFmpeg connects again meanwhile. The silence is counted from the start of the read, so call `willRead`
/// before reading the context, unless it is through the calls here.
class ByteSource {
public:
    /// AES-128 in CBC mode; both are in hexadecimal.
    struct Encryption {
        std::string key;
        std::string initializationVector;
    };

    ByteSource() = default;
    ByteSource(ByteSource&& other) noexcept;
    ~ByteSource() { close(); }
    ByteSource& operator=(ByteSource&& other) noexcept;

    int open(const PNURL& url, Reach reach, Interrupter& interrupter, const std::optional<Encryption>& encryption = {});
    void close();

    /// Null while closed.
    AVIOContext* context() const { return _context; }
    /// Where the resource was found, after any redirection.
    PNURL location() const;

    /// Leaves the position at the start.
    bool startsWith(std::string_view text);
    /// For small resources: one of more than a few megabytes is an error.
    int readAll(std::string& contents);

    /// Starts the count of silence for a read of the context.
    void willRead();
    /// What the failed read of the context that gave `result` means. For a resource on a server, a read that timed
    /// out or a connection that was lost is a network failure, whatever a format's reader has made of the bytes that
    /// it did not get.
    int explain(int result) const;

private:
    /// Where the interrupt callback looks. It has an address of its own, since the source moves.
    struct Watch {
        Interrupter* interrupter = nullptr;
        const AVIOContext* context = nullptr;
        bool isRemote = false;
        bool hasTimedOut = false;
        std::int64_t bytesRead = 0;
        std::chrono::steady_clock::time_point lastNews;

        bool shouldStop();
    };

    AVIOContext* _context = nullptr;
    PNURL _url;
    std::unique_ptr<Watch> _watch = std::make_unique<Watch>();
};
