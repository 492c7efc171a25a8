#pragma once

#include <cstdint>

/// Rows of 8-bit samples that someone else owns.
struct Plane {
    std::uint8_t* data = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
};

/// Fills `target` with `source`, scaled smoothly. The padding of its rows may be overwritten too.
void scalePlane(const Plane& source, const Plane& target);
