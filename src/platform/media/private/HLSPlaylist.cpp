/*
 * Turns the text of an HLS playlist, master or media, into an `HLSPlaylist`. `Parser` goes through
 * the lines in order: tags gather state, and a link then becomes a variant if a stream tag came
 * before it, or else a segment copied from `_next`. What `_next` holds carries over from one
 * segment to the next, so the order of lines matters. Parsing reports no errors: unknown tags are
 * passed over, and numbers that cannot be read count as zero.
 */
#include "platform/media/private/HLSPlaylist.h"

#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNNumbers.h"

#include <algorithm>

namespace {

using Attributes = std::map<std::string_view, std::string>;

/// Takes the text before `separator` off the front of `text`, and the separator with it.
std::string_view takeUntil(std::string_view& text, char separator) {
    // Without the separator `find` answers `npos`, which `min` turns into the whole length: all of
    // the text is taken and nothing is left.
    const std::size_t length = std::min(text.find(separator), text.size());
    const std::string_view taken = text.substr(0, length);
    text.remove_prefix(std::min(length + 1, text.size()));
    return taken;
}

std::string_view trimmed(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(" \t\r"), text.size()));
    // For text of blanks alone, `npos + 1` wraps to 0 and the result is empty.
    return text.substr(0, text.find_last_not_of(" \t\r") + 1);
}

std::int64_t parseCount(std::string_view text) {
    // A double holds whole numbers exactly up to 2 to the 53rd, and the sum of two such counts
    // still fits in 64 bits.
    return PNSaturate<std::int64_t>(PNClamp(PNParseDouble(trimmed(text)).value_or(0), 0, 0x1p53));
}

Microseconds parseDuration(std::string_view text) {
    constexpr double oneDay = 86400;
    return std::llround(PNClamp(PNParseDouble(trimmed(text)).value_or(0), 0, oneDay) * oneSecond);
}

// The names are views into `text`, which must outlive the result; the values are copies.
Attributes parseAttributes(std::string_view text) {
    Attributes attributes;
    while (!text.empty()) {
        const std::string_view name = trimmed(takeUntil(text, '='));
        // A quoted value may contain commas, as in `A="x,y",B=z`, so it ends at its closing quote,
        // and what follows up to the next comma is dropped.
        if (text.starts_with('"')) {
            text.remove_prefix(1);
            attributes[name] = takeUntil(text, '"');
            takeUntil(text, ',');
        } else
            attributes[name] = takeUntil(text, ',');
    }
    return attributes;
}

/// "length[@offset]". Without an offset, the resource keeps the one it has.
void parseByteRange(std::string_view text, HLSPlaylist::Resource& resource) {
    // "1000@500" gives length 1000 and offset 500. A bare "1000" goes on from the offset that
    // `readLink` left.
    resource.length = parseCount(takeUntil(text, '@'));
    if (!text.empty())
        resource.offset = parseCount(text);
}

/// Tags describe the links that follow them, some only the next one and some all.
class Parser {
public:
    explicit Parser(const PNURL& location) : _location(location) {}

    HLSPlaylist parse(std::string_view text) {
        while (!text.empty()) {
            std::string_view line = trimmed(takeUntil(text, '\n'));
            if (line.starts_with('#')) {
                const std::string_view name = takeUntil(line, ':');
                readTag(name, line);
            } else if (!line.empty())
                readLink(_location.resolving(line));
        }
        // Gives the playlist away, so a parser is good for one call.
        return std::move(_playlist);
    }

private:
    // A sequence number counts only before the first segment, as later ones are counted up from
    // there. A playlist of type VOD is taken as ended even without an end tag.
    void readTag(std::string_view name, std::string_view value) {
        if (name == "#EXTINF")
            _next.duration = parseDuration(takeUntil(value, ','));
        else if (name == "#EXT-X-BYTERANGE")
            parseByteRange(value, _next.data);
        else if (name == "#EXT-X-TARGETDURATION")
            _playlist.targetDuration = std::max(parseDuration(value), oneSecond / 2);
        else if (name == "#EXT-X-MEDIA-SEQUENCE" && _playlist.segments.empty())
            _next.sequenceNumber = parseCount(value);
        else if (name == "#EXT-X-DISCONTINUITY-SEQUENCE")
            _next.discontinuityNumber = parseCount(value);
        else if (name == "#EXT-X-DISCONTINUITY")
            ++_next.discontinuityNumber;
        else if (name == "#EXT-X-ENDLIST" || (name == "#EXT-X-PLAYLIST-TYPE" && value == "VOD"))
            _playlist.isEnded = true;
        else if (name == "#EXT-X-MAP")
            readHeader(parseAttributes(value));
        else if (name == "#EXT-X-KEY")
            readKey(parseAttributes(value));
        else if (name == "#EXT-X-MEDIA")
            readAlternative(parseAttributes(value));
        else if (name == "#EXT-X-STREAM-INF")
            _variant = parseAttributes(value);
    }

    void readHeader(Attributes attributes) {
        // The header takes the key in force at this tag; a key tag further down changes the
        // segments but not this header.
        _next.header = {.url = _location.resolving(attributes["URI"]),
                        .keyURL = _next.data.keyURL,
                        .initializationVector = _next.data.initializationVector};
        // Asked before indexing, because `[]` would add the missing name.
        if (attributes.contains("BYTERANGE"))
            parseByteRange(attributes["BYTERANGE"], _next.header);
    }

    void readKey(Attributes attributes) {
        const bool isAES = attributes["METHOD"] == "AES-128";
        // Stays set once any key tag names another method, even if a later one does not.
        _playlist.isProtected |= !isAES && attributes["METHOD"] != "NONE";
        _next.data.keyURL = isAES ? _location.resolving(attributes["URI"]) : PNURL();
        // 34 characters are a two-character prefix and 32 hexadecimal digits, the length that
        // `readLink` produces itself.
        _next.data.initializationVector = attributes["IV"].size() == 34 ? attributes["IV"].substr(2) : "";
    }

    void readAlternative(Attributes attributes) {
        if (attributes["TYPE"] != "AUDIO")
            return;
        // An alternative without a URI keeps an empty address, which `HLSDemuxer` takes to mean
        // the sound within the main rendition.
        _playlist.alternativeAudio.push_back(
            {.url = attributes["URI"].empty() ? PNURL() : _location.resolving(attributes["URI"]),
             .group = attributes["GROUP-ID"],
             .name = attributes["NAME"],
             .language = attributes["LANGUAGE"],
             .isDefault = attributes["DEFAULT"] == "YES",
             .describesVideo = attributes["CHARACTERISTICS"].find("describes-video") != std::string::npos});
    }

    void readLink(PNURL url) {
        // The exchange uses the stream tag up, so that it describes this one link only.
        if (auto variant = std::exchange(_variant, std::nullopt)) {
            const std::int64_t bandwidth = parseCount((*variant)["BANDWIDTH"]);
            _playlist.variants.push_back({std::move(url), bandwidth, (*variant)["AUDIO"]});
            return;
        }
        HLSPlaylist::Segment& segment = _playlist.segments.emplace_back(_next);
        segment.data.url = std::move(url);
        // Without a length the whole resource is meant, so an offset carried over from an earlier
        // range must not apply.
        if (!segment.data.length)
            segment.data.offset = 0;
        // The sequence number serves as the vector: 10 becomes 31 zeros and an "a". It is set on
        // the segment and not on `_next`, so that each segment gets its own.
        if (!segment.data.keyURL.isEmpty() && segment.data.initializationVector.empty())
            segment.data.initializationVector = PNFormat("%032x", segment.sequenceNumber);

        // After "1000@500" the next range without an offset starts at 1500. The length is cleared,
        // so that a link without a range tag is read whole.
        _next.data.offset = std::min(segment.data.offset + segment.data.length.value_or(0), endOfTime);
        _next.data.length.reset();
        _next.start = segment.end();
        ++_next.sequenceNumber;
    }

    const PNURL& _location;
    HLSPlaylist _playlist;
    HLSPlaylist::Segment _next;
    // Waits for the next link. Its names point into the text being parsed.
    std::optional<Attributes> _variant;
};

} // namespace

HLSPlaylist HLSPlaylist::parse(std::string_view text, const PNURL& location) {
    return Parser(location).parse(text);
}
