#include "platform/media/private/ByteSource.h"

#include "platform/media/private/WaitLimits.h"
#include "platform/runtime/PNProcessInfo.h"

#include <utility>

extern "C" {
#include <libavutil/opt.h>
}

namespace {

constexpr std::size_t largestSmallResource = 16 << 20;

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

} // namespace

AVIOInterruptCB interruptCallback(Interrupter& interrupter) {
    return {[](void* opaque) -> int { return static_cast<Interrupter*>(opaque)->isInterrupted(); }, &interrupter};
}

ByteSource::ByteSource(ByteSource&& other) noexcept
    : _context(std::exchange(other._context, nullptr)), _url(std::move(other._url)),
      _watch(std::exchange(other._watch, std::make_unique<Watch>())) {}

ByteSource& ByteSource::operator=(ByteSource&& other) noexcept {
    if (this != &other) {
        close();
        _context = std::exchange(other._context, nullptr);
        _url = std::move(other._url);
        _watch = std::exchange(other._watch, std::make_unique<Watch>());
    }
    return *this;
}

bool ByteSource::Watch::shouldStop() {
    if (interrupter->isInterrupted())
        return true;
    if (!isRemote)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (context && context->bytes_read != bytesRead) {
        bytesRead = context->bytes_read;
        lastNews = now;
    }
    hasTimedOut = hasTimedOut || now - lastNews > std::chrono::microseconds(WaitLimits::networkSilence);
    return hasTimedOut;
}

int ByteSource::open(const PNURL& url, Reach reach, Interrupter& interrupter,
                     const std::optional<Encryption>& encryption) {
    prepareFFmpeg();
    close();
    _url = url;
    *_watch = {.interrupter = &interrupter, .isRemote = !url.isFileURL()};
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
    const AVIOInterruptCB callback = {[](void* watch) -> int { return static_cast<Watch*>(watch)->shouldStop(); },
                                      _watch.get()};
    const int result = avio_open2(&_context, address.c_str(), AVIO_FLAG_READ, &callback, options.get());
    _watch->context = _context;
    if (_watch->hasTimedOut)
        return AVERROR(ETIMEDOUT);
    // An unknown host and a rejected certificate both come back as a plain I/O error, as if from a disk.
    return result == AVERROR(EIO) && !url.isFileURL() ? AVERROR(ECONNABORTED) : result;
}

void ByteSource::willRead() {
    _watch->hasTimedOut = false;
    _watch->bytesRead = _context ? _context->bytes_read : 0;
    _watch->lastNews = std::chrono::steady_clock::now();
}

int ByteSource::explain(int result) const {
    if (result >= 0 || !_watch->isRemote)
        return result;
    if (_watch->hasTimedOut)
        return AVERROR(ETIMEDOUT);
    // FFmpeg's HTTP reader says "I/O error" for a connection that ended early and could not be made again.
    const int error = _context ? _context->error : 0;
    if (error < 0 && error != AVERROR_EOF && error != AVERROR_EXIT)
        return error == AVERROR(EIO) ? AVERROR(ECONNRESET) : error;
    return result;
}

void ByteSource::close() {
    // Closing a connection may still ask the callback whether to stop, once the context has been freed.
    _watch->context = nullptr;
    avio_closep(&_context);
}

PNURL ByteSource::location() const {
    std::uint8_t* text = nullptr;
    if (av_opt_get(_context, "location", AV_OPT_SEARCH_CHILDREN, &text) < 0 || !text)
        return _url;
    PNURL location = PNURL::fromString(reinterpret_cast<const char*>(text));
    av_free(text);
    return location.isEmpty() ? _url : location;
}

bool ByteSource::startsWith(std::string_view text) {
    willRead();
    std::string start(text.size(), '\0');
    avio_read(_context, reinterpret_cast<std::uint8_t*>(start.data()), static_cast<int>(start.size()));
    avio_seek(_context, 0, SEEK_SET);
    return start == text;
}

int ByteSource::readAll(std::string& contents) {
    contents.clear();
    char chunk[4096];
    while (contents.size() <= largestSmallResource) {
        willRead();
        const int count = avio_read(_context, reinterpret_cast<std::uint8_t*>(chunk), sizeof chunk);
        if (count <= 0)
            return count == AVERROR_EOF ? 0 : explain(count);
        contents.append(chunk, count);
    }
    return AVERROR_INVALIDDATA;
}
