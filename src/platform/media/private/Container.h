#pragma once

#include "platform/media/private/ByteSource.h"
#include "platform/media/private/MediaInfo.h"

#include <string_view>
#include <utility>

/// FFmpeg's reader of one container format, over bytes that someone else owns. Results are FFmpeg's, and stream
/// numbers are the container's own.
class Container {
public:
    Container() = default;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    Container(Container&& other) noexcept : _context(std::exchange(other._context, nullptr)) {}
    Container& operator=(Container&& other) noexcept;
    ~Container() { close(); }

    /// The format is told by the bytes. Where they tell it only weakly, the extension of `url` or the server's
    /// `contentType` must name a format that reads them, or else the format is not known. Only a local file may refer
    /// to others.
    int open(AVIOContext& bytes, const PNURL& url, Interrupter& interrupter, FFmpegOptions& options,
             std::string_view contentType = {});
    void close() { avformat_close_input(&_context); }
    bool isOpen() const { return _context; }

    AVFormatContext& context() const { return *_context; }
    /// Takes one of FFmpeg's short names, such as "mov".
    bool hasFormat(const char* name) const;

    /// Nothing for a cover picture or a data stream.
    std::optional<StreamInfo> describeStream(unsigned number) const;

    /// The container's time that stands for zero: that of the first picture, unless sound starts well before it.
    Microseconds startTime() const;
    std::optional<Microseconds> endTime() const;

    /// The packet's times are the container's less `origin`.
    int read(PacketHandle& packet, Microseconds origin);

private:
    int openAs(const AVInputFormat& format, AVIOContext& bytes, const std::string& name, Interrupter& interrupter,
               FFmpegOptions& options);
    bool headerTellsAll() const;

    AVFormatContext* _context = nullptr;
};

/// A container's time, kept within the range in which sums are safe.
Microseconds rescaleToMicroseconds(std::int64_t time, AVRational timeBase);
/// Empty when absent.
std::string tagValue(const AVDictionary* tags, const char* key);
