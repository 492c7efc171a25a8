#pragma once

#include <vector>

/// Warps a layer horizontally: each column of the mesh moves, and what lies between two columns stretches evenly.
struct LMMeshTransform {
    /// Fractions of the layer's width.
    struct Column {
        bool operator==(const Column&) const = default;

        double from = 0;
        double to = 0;
    };

    bool operator==(const LMMeshTransform&) const = default;

    /// From left to right.
    std::vector<Column> columns;
};
