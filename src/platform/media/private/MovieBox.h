#pragma once

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>

/// A box of an MP4 or MOV file, and where its contents lie. The default one is the whole file.
struct MovieBox {
    /// The box inside this one whose header is at `position`. Nothing when there is none, or it is damaged.
    std::optional<MovieBox> childAt(std::istream& file, std::int64_t position) const;
    /// The first box of a type inside this one.
    std::optional<MovieBox> find(std::istream& file, std::uint32_t childType) const;

    std::uint32_t type = 0;
    std::int64_t start = 0;
    std::int64_t end = std::numeric_limits<std::int64_t>::max();
};

std::uint64_t readBigEndian(std::istream& file, int byteCount);
