#pragma once

#include "platform/media/private/FFmpeg.h"
#include "platform/media/private/Interrupter.h"
#include "platform/runtime/PNURL.h"

#include <optional>

/// Whether local files may be opened. Whatever a remote resource refers to is `RemoteOnly`.
enum class Reach { RemoteOnly, LocalAndRemote };

AVIOInterruptCB interruptCallback(Interrupter& interrupter);

/// The bytes of a file or an HTTP(S) resource. Results are FFmpeg's. The interrupter must outlive it.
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

    int open(const PNURL& url, Reach reach, Interrupter& interrupter, const std::optional<Encryption>& encryption = {});
    void close() { avio_closep(&_context); }

    /// Null while closed.
    AVIOContext* context() const { return _context; }
    /// Where the resource was found, after any redirection.
    PNURL location() const;

    /// Leaves the position at the start.
    bool startsWith(std::string_view text);
    /// For small resources: one of more than a few megabytes is an error.
    int readAll(std::string& contents);

private:
    AVIOContext* _context = nullptr;
    PNURL _url;
};
