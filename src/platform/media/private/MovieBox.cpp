/*
 * Walks the boxes of a movie file by reading each header and jumping to the end that it states.
 */
#include "platform/media/private/MovieBox.h"

#include <istream>

std::uint64_t readBigEndian(std::istream& file, int byteCount) {
    std::uint64_t number = 0;
    // Past the end of the file this yields FF bytes, so callers must test the stream.
    while (byteCount-- > 0)
        number = number << 8 | (file.get() & 0xFF);
    return number;
}

std::optional<MovieBox> MovieBox::childAt(std::istream& file, std::int64_t position) const {
    if (position >= end)
        return std::nullopt;
    file.seekg(position);
    std::uint64_t size = readBigEndian(file, 4);
    const auto childType = static_cast<std::uint32_t>(readBigEndian(file, 4));
    const std::uint64_t headerSize = size == 1 ? 16 : 8;
    // A size of 1 means that the real one follows in eight more bytes.
    if (size == 1)
        size = readBigEndian(file, 8);
    // A box at least as long as its header makes find move forward, and one within its parent
    // keeps the end from overflowing.
    if (!file || size < headerSize || size > static_cast<std::uint64_t>(end - position))
        return std::nullopt;
    return MovieBox{childType, position + static_cast<std::int64_t>(headerSize),
                    position + static_cast<std::int64_t>(size)};
}

std::optional<MovieBox> MovieBox::find(std::istream& file, std::uint32_t childType) const {
    auto box = childAt(file, start);
    while (box && box->type != childType)
        box = childAt(file, box->end);
    return box;
}
