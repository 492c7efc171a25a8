#pragma once

#include <cstddef>
#include <string>

/// `length` consecutive positions from `location` on.
struct PNRange {
    constexpr std::size_t end() const { return location + length; }
    constexpr bool contains(std::size_t position) const { return position >= location && position - location < length; }
    /// Whether it lies inside a sequence of `count` elements. Unlike `end() <= count`, this cannot wrap around.
    constexpr bool fitsIn(std::size_t count) const { return location <= count && length <= count - location; }

    bool operator==(const PNRange&) const = default;
    std::string description() const { return "{" + std::to_string(location) + ", " + std::to_string(length) + "}"; }

    std::size_t location = 0;
    std::size_t length = 0;
};
