#pragma once

#include "platform/media/private/FFmpeg.h"
#include "platform/media/private/Interrupter.h"
#include "platform/runtime/PNURL.h"

#include <optional>

/// Whether local files may be opened. Whatever a remote resource refers to is `RemoteOnly`.
enum class Reach { RemoteOnly, LocalAndRemote };

AVIOInterruptCB interruptCallback(Interrupter& interrupter);

/// The bytes of a file or an HTTP(S) resource. Results are FFmpeg's. The interrupter must outlive it.
///
/// A read from a server that brings no byte for `WaitLimits::networkSilence` ends as `AVERROR(ETIMEDOUT)`, however
/// often FFmpeg connects again meanwhile. The silence is counted from the start of the read, so call `willRead`
/// before reading the context, unless it is through the calls here.
///
/// Once a read or a seek has failed on the server, the context fails every later read in the same way, until
/// `clearFailure`: a reader that went on would take bytes from the wrong place for the right ones.
class ByteSource {
public:
    /// AES-128 in CBC mode; both are in hexadecimal.
    struct Encryption {
        std::string key;
        std::string initializationVector;
    };

    ByteSource();
    ByteSource(ByteSource&& other) noexcept;
    ~ByteSource();
    ByteSource& operator=(ByteSource&& other) noexcept;

    int open(const PNURL& url, Reach reach, Interrupter& interrupter, const std::optional<Encryption>& encryption = {});
    void close();

    /// Null while closed.
    AVIOContext* context() const;
    /// Where the resource was found, after any redirection.
    PNURL location() const;
    /// The media type that the server gave, as it gave it; empty for a local file.
    std::string contentType() const;

    /// Leaves the position at the start.
    bool startsWith(std::string_view text);
    /// For small resources: one of more than a few megabytes is an error.
    int readAll(std::string& contents);

    /// Starts the count of silence for a read of the context.
    void willRead();
    /// Whether a read or a seek has failed on the server since the source was opened or this was last cleared.
    bool hasFailed() const;
    /// Lets the context be read again after a seek. Also starts the count of silence.
    void clearFailure();
    /// Goes back to the first byte, with any failure cleared.
    int rewind();

    /// What the failed read of the context that gave `result` means. For a resource on a server, a read or seek that
    /// timed out or a connection that was lost is a network failure, whatever a format's reader has made of the bytes
    /// that it did not get. For a local file that has become shorter or has been written over since it was opened,
    /// it is `changedFileResult`, even at what looks like its end.
    int explain(int result) const;

private:
    struct State;

    /// It has an address of its own, which FFmpeg's callbacks keep, since the source moves.
    std::unique_ptr<State> _state;
};
