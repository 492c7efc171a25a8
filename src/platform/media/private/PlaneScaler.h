#pragma once

#include <cstdint>

/// One byte for each sample, in rows from the top.
struct Plane {
    std::uint8_t* data = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
};

/// Resamples a plane to the size of another. Any thread.
void scalePlane(const Plane& source, const Plane& target);
