/*
 * Parses the input as a playlist and checks what a player would build on: a positive target
 * duration, segments without gaps or overlaps, and byte ranges that make sense.
 */
#include "fuzz/Fuzzer.h"
#include "platform/media/private/HLSPlaylist.h"

namespace {

void checkResource(const HLSPlaylist::Resource& resource) {
    // A negative length fails as well, since the sum then falls below the offset.
    check(resource.offset >= 0 && resource.offset + resource.length.value_or(0) >= resource.offset);
    check(resource.initializationVector.empty() || resource.initializationVector.size() == 32);
}

} // namespace

void fuzz(std::string_view input) {
    const HLSPlaylist playlist = HLSPlaylist::parse(input, PNURL::fromString("https://example.org/films/index.m3u8"));
    check(playlist.targetDuration > 0);
    for (const HLSPlaylist::Variant& variant : playlist.variants)
        check(variant.bandwidth >= 0);

    Microseconds end = 0;
    for (const HLSPlaylist::Segment& segment : playlist.segments) {
        // The first segment starts at 0 and each later one where its predecessor ended.
        check(segment.start == end && segment.duration >= 0);
        end = segment.end();
        checkResource(segment.data);
        checkResource(segment.header);
    }
}
