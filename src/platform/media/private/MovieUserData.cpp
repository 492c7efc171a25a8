#include "platform/media/private/MovieUserData.h"

#include "platform/media/assets/TLMediaType.h"

#include <fstream>
#include <limits>

namespace {

constexpr std::int64_t longestShortBox = 1024;

/// A box and where its contents lie in the file.
struct Box {
    std::uint32_t type = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
};

std::uint64_t readBigEndian(std::istream& file, int byteCount) {
    std::uint64_t number = 0;
    while (byteCount-- > 0)
        number = number << 8 | (file.get() & 0xFF);
    return number;
}

std::optional<Box> readBox(std::istream& file, std::int64_t position, std::int64_t limit) {
    file.seekg(position);
    std::uint64_t size = readBigEndian(file, 4);
    const auto type = static_cast<std::uint32_t>(readBigEndian(file, 4));
    const std::uint64_t headerSize = size == 1 ? 16 : 8;
    if (size == 1)
        size = readBigEndian(file, 8);
    if (!file || size < headerSize || size > static_cast<std::uint64_t>(limit - position))
        return std::nullopt;
    return Box{type, position + static_cast<std::int64_t>(headerSize), position + static_cast<std::int64_t>(size)};
}

std::optional<Box> findChild(std::istream& file, const Box& parent, std::uint32_t type) {
    auto box = readBox(file, parent.start, parent.end);
    while (box && box->type != type)
        box = readBox(file, box->end, parent.end);
    return box;
}

} // namespace

std::map<std::uint32_t, PNData> readMovieUserData(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const auto movie = findChild(file, {.end = std::numeric_limits<std::int64_t>::max()}, TLFourCharacterCode("moov"));
    const auto userData = movie ? findChild(file, *movie, TLFourCharacterCode("udta")) : std::nullopt;
    if (!userData)
        return {};

    std::map<std::uint32_t, PNData> boxes;
    for (auto box = readBox(file, userData->start, userData->end); box; box = readBox(file, box->end, userData->end)) {
        if (box->end - box->start > longestShortBox || box->type == TLFourCharacterCode("meta"))
            continue;
        PNData contents(box->end - box->start);
        if (file.read(reinterpret_cast<char*>(contents.data()), box->end - box->start))
            boxes.emplace(box->type, std::move(contents));
    }
    return boxes;
}
