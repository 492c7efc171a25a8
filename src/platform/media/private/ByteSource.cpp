#include "platform/media/private/ByteSource.h"

#include "platform/media/private/WaitLimits.h"
#include "platform/runtime/PNProcessInfo.h"

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

extern "C" {
#include <libavutil/opt.h>
}

namespace {

constexpr std::size_t largestSmallResource = 16 << 20;
constexpr int bufferSize = 32 << 10;
/// Enough of a file's start to tell it from another that has been written over it.
constexpr std::size_t comparedStart = 4 << 10;

/// The list of FFmpeg's protocols within a reach.
const char* protocolsWithin(Reach reach) {
    return reach == Reach::RemoteOnly ? "http,https,httpproxy,tcp,tls,crypto"
                                      : "http,https,httpproxy,tcp,tls,crypto,file";
}

/// Servers prove who they are, to the system's certificate authorities or to those in the file SSL_CERT_FILE.
void requireVerifiedServers(FFmpegOptions& options) {
    options.set("tls_verify", "1");
    if (const auto file = PNProcessInfo::environmentValue("SSL_CERT_FILE"); file && !file->empty())
        options.set("ca_file", *file);
}

/// Empty when the file cannot be read.
std::string startOfFile(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return {};
    std::string start(comparedStart, '\0');
    const ssize_t count = pread(file, start.data(), start.size(), 0);
    ::close(file);
    start.resize(std::max<ssize_t>(count, 0));
    return start;
}

} // namespace

struct ByteSource::State {
    /// A local file as it was when it was opened.
    struct FileSnapshot {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::string start;
    };

    Interrupter* interrupter = nullptr;
    PNURL url;
    bool isRemote = false;
    /// What FFmpeg opened.
    AVIOContext* bytes = nullptr;
    /// What is read. For a server, a layer over `bytes` that notes how the server fails; else `bytes` itself.
    AVIOContext* context = nullptr;
    std::optional<FileSnapshot> file;
    /// What the server gave as the length, when it did.
    std::int64_t size = -1;

    // The count of silence.
    bool hasTimedOut = false;
    std::int64_t bytesRead = 0;
    std::chrono::steady_clock::time_point lastNews;

    /// How the server failed a read or a seek, or 0.
    int failure = 0;

    bool shouldStop();
    int fail(int result);
    bool hasFileChanged() const;

    static int read(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence);
};

bool ByteSource::State::shouldStop() {
    if (interrupter->isInterrupted())
        return true;
    if (!isRemote)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (bytes && bytes->bytes_read != bytesRead) {
        bytesRead = bytes->bytes_read;
        lastNews = now;
    }
    hasTimedOut = hasTimedOut || now - lastNews > std::chrono::microseconds(WaitLimits::networkSilence);
    return hasTimedOut;
}

/// What the failed read or seek of a server that gave `result` means, noted so that it stays.
int ByteSource::State::fail(int result) {
    if (interrupter->isInterrupted() || (result == AVERROR_EXIT && !hasTimedOut))
        return AVERROR_EXIT;
    if (hasTimedOut) {
        result = AVERROR(ETIMEDOUT);
    } else if (result == AVERROR(EIO) || result == AVERROR_EOF) {
        // FFmpeg's HTTP reader says "I/O error" or "end of file" for a connection that ended early and could not
        // be made again.
        result = AVERROR(ECONNRESET);
    }
    failure = result;
    return result;
}

int ByteSource::State::read(void* opaque, std::uint8_t* buffer, int size) {
    State& state = *static_cast<State*>(opaque);
    if (state.failure)
        return state.failure;
    const int count = avio_read_partial(state.bytes, buffer, size);
    if (count > 0)
        return count;
    // The end of what came is the end only where the length that the server gave says so.
    const bool isEnd = count == 0 || count == AVERROR_EOF;
    if (isEnd && (state.size <= 0 || avio_tell(state.bytes) >= state.size))
        return AVERROR_EOF;
    return state.fail(count);
}

std::int64_t ByteSource::State::seek(void* opaque, std::int64_t offset, int whence) {
    State& state = *static_cast<State*>(opaque);
    if (whence & AVSEEK_SIZE)
        return avio_size(state.bytes);
    if (state.failure)
        return state.failure;
    const std::int64_t position = avio_seek(state.bytes, offset, whence);
    // A seek that could never be made says nothing about the server.
    if (position >= 0 || position == AVERROR(EINVAL) || position == AVERROR(ENOSYS))
        return position;
    // A format's reader may make what it likes of a failed seek; the reads after it fail the same way.
    const int result = state.fail(static_cast<int>(position));
    if (state.failure)
        state.context->error = result;
    return result;
}

bool ByteSource::State::hasFileChanged() const {
    struct stat status {};
    if (!file || stat(url.path().c_str(), &status) != 0)
        return false;
    // A file that has been replaced or removed is still read whole, through what stays open.
    if (status.st_dev != file->device || status.st_ino != file->inode)
        return false;
    return status.st_size < file->size || startOfFile(url.path()) != file->start;
}

AVIOInterruptCB interruptCallback(Interrupter& interrupter) {
    return {[](void* opaque) -> int { return static_cast<Interrupter*>(opaque)->isInterrupted(); }, &interrupter};
}

ByteSource::ByteSource() : _state(std::make_unique<State>()) {}

ByteSource::ByteSource(ByteSource&& other) noexcept : _state(std::exchange(other._state, std::make_unique<State>())) {}

ByteSource::~ByteSource() {
    close();
}

ByteSource& ByteSource::operator=(ByteSource&& other) noexcept {
    if (this != &other) {
        close();
        _state = std::exchange(other._state, std::make_unique<State>());
    }
    return *this;
}

int ByteSource::open(const PNURL& url, Reach reach, Interrupter& interrupter,
                     const std::optional<Encryption>& encryption) {
    prepareFFmpeg();
    close();
    State& state = *_state;
    state.interrupter = &interrupter;
    state.url = url;
    state.isRemote = !url.isFileURL();
    state.file.reset();
    state.failure = 0;
    willRead();

    FFmpegOptions options;
    std::string address;
    if (url.isFileURL()) {
        if (reach == Reach::RemoteOnly)
            return AVERROR(EPERM);
        address = "file:" + url.path();
    } else if (url.scheme() == "http" || url.scheme() == "https") {
        address = url.scheme() + url.absoluteString().substr(url.scheme().size());
        // A redirection must not lead to a file either.
        reach = Reach::RemoteOnly;
        requireVerifiedServers(options);
        // Servers drop a connection that rests during a pause.
        options.set("reconnect", "1");
        options.set("reconnect_delay_max", "1");
    } else
        return AVERROR_PROTOCOL_NOT_FOUND;

    options.set("protocol_whitelist", protocolsWithin(reach));
    if (encryption) {
        address.insert(0, "crypto:");
        options.set("key", encryption->key);
        options.set("iv", encryption->initializationVector);
    }
    const AVIOInterruptCB callback = {[](void* opaque) -> int { return static_cast<State*>(opaque)->shouldStop(); },
                                      &state};
    AVIOContext* bytes = nullptr;
    const int result = avio_open2(&bytes, address.c_str(), AVIO_FLAG_READ, &callback, options.get());
    state.bytes = bytes;
    if (result < 0) {
        close();
        if (state.hasTimedOut)
            return AVERROR(ETIMEDOUT);
        // An unknown host and a rejected certificate both come back as a plain I/O error, as if from a disk.
        return result == AVERROR(EIO) && state.isRemote ? AVERROR(ECONNABORTED) : result;
    }

    if (!state.isRemote) {
        state.context = bytes;
        if (struct stat status{}; stat(url.path().c_str(), &status) == 0 && S_ISREG(status.st_mode))
            state.file = State::FileSnapshot{status.st_dev, status.st_ino, status.st_size, startOfFile(url.path())};
        return 0;
    }
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(bufferSize));
    state.context =
        buffer ? avio_alloc_context(buffer, bufferSize, 0, &state, &State::read, nullptr, &State::seek) : nullptr;
    if (!state.context) {
        av_free(buffer);
        close();
        return AVERROR(ENOMEM);
    }
    state.context->seekable = bytes->seekable;
    // Deciphered bytes are fewer than the server's length, by their padding.
    state.size = encryption ? -1 : avio_size(bytes);
    return 0;
}

void ByteSource::willRead() {
    State& state = *_state;
    state.hasTimedOut = false;
    state.bytesRead = state.bytes ? state.bytes->bytes_read : 0;
    state.lastNews = std::chrono::steady_clock::now();
}

bool ByteSource::hasFailed() const {
    return _state->failure != 0;
}

void ByteSource::clearFailure() {
    State& state = *_state;
    state.failure = 0;
    for (AVIOContext* context : {state.context, state.bytes}) {
        if (context) {
            context->error = 0;
            context->eof_reached = 0;
        }
    }
    willRead();
}

int ByteSource::rewind() {
    clearFailure();
    const std::int64_t position = avio_seek(context(), 0, SEEK_SET);
    return position < 0 ? explain(static_cast<int>(position)) : 0;
}

int ByteSource::explain(int result) const {
    const State& state = *_state;
    if (result >= 0)
        return result;
    if (!state.isRemote)
        return state.hasFileChanged() ? changedFileResult : result;
    return state.failure && result != AVERROR_EXIT ? state.failure : result;
}

void ByteSource::close() {
    State& state = *_state;
    if (state.context && state.context != state.bytes) {
        av_freep(&state.context->buffer);
        avio_context_free(&state.context);
    }
    state.context = nullptr;
    // Closing a secure connection still calls the interrupt callback, which must not look at what is being freed.
    AVIOContext* bytes = std::exchange(state.bytes, nullptr);
    avio_closep(&bytes);
}

AVIOContext* ByteSource::context() const {
    return _state->context;
}

PNURL ByteSource::location() const {
    std::uint8_t* text = nullptr;
    if (av_opt_get(_state->bytes, "location", AV_OPT_SEARCH_CHILDREN, &text) < 0 || !text)
        return _state->url;
    PNURL location = PNURL::fromString(reinterpret_cast<const char*>(text));
    av_free(text);
    return location.isEmpty() ? _state->url : location;
}

std::string ByteSource::contentType() const {
    std::uint8_t* text = nullptr;
    if (!_state->isRemote || av_opt_get(_state->bytes, "mime_type", AV_OPT_SEARCH_CHILDREN, &text) < 0 || !text)
        return {};
    std::string type = reinterpret_cast<const char*>(text);
    av_free(text);
    return type;
}

bool ByteSource::startsWith(std::string_view text) {
    willRead();
    std::string start(text.size(), '\0');
    avio_read(context(), reinterpret_cast<std::uint8_t*>(start.data()), static_cast<int>(start.size()));
    avio_seek(context(), 0, SEEK_SET);
    return start == text;
}

int ByteSource::readAll(std::string& contents) {
    contents.clear();
    char chunk[4096];
    while (contents.size() <= largestSmallResource) {
        willRead();
        const int count = avio_read(context(), reinterpret_cast<std::uint8_t*>(chunk), sizeof chunk);
        if (count <= 0)
            return count == AVERROR_EOF ? 0 : explain(count);
        contents.append(chunk, count);
    }
    return AVERROR_INVALIDDATA;
}
