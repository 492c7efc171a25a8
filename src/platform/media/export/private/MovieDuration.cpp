#include "platform/media/export/private/MovieDuration.h"

#include "platform/media/assets/TLMediaType.h"
#include "platform/media/private/MovieBox.h"

#include <algorithm>
#include <fstream>

namespace {

std::uint64_t readField(std::fstream& file, std::int64_t position, int size) {
    file.seekg(position);
    return readBigEndian(file, size);
}

/// Answers what the field holds afterwards.
std::uint64_t limitField(std::fstream& file, std::int64_t position, int size, std::uint64_t limit) {
    const std::uint64_t value = std::min(readField(file, position, size), limit);
    file.seekp(position);
    while (size-- > 0)
        file.put(static_cast<char>(value >> 8 * size));
    return value;
}

/// These boxes open with four bytes of version and flags, and the version says how wide their times are.
int sizeOfTimes(std::fstream& file, const MovieBox& box) {
    return readField(file, box.start, 1) == 0 ? 4 : 8;
}

void limitTrack(std::fstream& file, const MovieBox& track, std::uint64_t limit) {
    if (const auto header = track.find(file, TLFourCharacterCode("tkhd"))) {
        // Two dates, the identifier and a reserved word come before the duration.
        const int size = sizeOfTimes(file, *header);
        limitField(file, header->start + 4 + 2 * size + 8, size, limit);
    }
    const auto edits = track.find(file, TLFourCharacterCode("edts"));
    if (const auto list = edits ? edits->find(file, TLFourCharacterCode("elst")) : std::nullopt) {
        // After the count, each edit is a duration, a start and a rate.
        const int size = sizeOfTimes(file, *list);
        for (std::int64_t edit = list->start + 8; edit < list->end; edit += 2 * size + 4)
            limit -= limitField(file, edit, size, limit);
    }
}

} // namespace

bool limitMovieDuration(const std::string& path, Microseconds duration) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    const auto movie = MovieBox().find(file, TLFourCharacterCode("moov"));
    const auto header = movie ? movie->find(file, TLFourCharacterCode("mvhd")) : std::nullopt;
    if (!header)
        return false;

    // Two dates come before the timescale and the duration.
    const int size = sizeOfTimes(file, *header);
    const std::int64_t timescalePosition = header->start + 4 + 2 * size;
    const auto timescale = static_cast<std::int64_t>(readField(file, timescalePosition, 4));
    const std::uint64_t limit = av_rescale(duration, timescale, oneSecond);
    limitField(file, timescalePosition + 4, size, limit);
    for (auto box = movie->childAt(file, movie->start); box; box = movie->childAt(file, box->end))
        if (box->type == TLFourCharacterCode("trak"))
            limitTrack(file, *box, limit);
    return file.flush().good();
}
