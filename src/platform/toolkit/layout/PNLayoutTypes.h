#pragma once

#include <memory>
#include <vector>

class PNLayoutConstraint;
using PNLayoutConstraints = std::vector<std::shared_ptr<PNLayoutConstraint>>;

/// Priorities are strict: a constraint is never given up, however slightly, for any number of weaker ones.
using PNLayoutPriority = double;
inline constexpr PNLayoutPriority PNLayoutPriorityRequired = 1000;
inline constexpr PNLayoutPriority PNLayoutPriorityDefaultHigh = 750;
/// How firmly a window keeps its size: stronger constraints resize it, weaker ones give way.
inline constexpr PNLayoutPriority PNLayoutPriorityWindowSizeStayPut = 500;
inline constexpr PNLayoutPriority PNLayoutPriorityDefaultLow = 250;
/// How hard `PNView::fittingSize` squeezes.
inline constexpr PNLayoutPriority PNLayoutPriorityFittingSizeCompression = 50;

/// For a side of `PNView::intrinsicContentSize` about which the view has no wish.
inline constexpr double PNViewNoInstrinsicMetric = -1;

enum class PNLayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

enum class PNLayoutOrientation { Horizontal = 0, Vertical = 1 };

/// A measure of an item's alignment rectangle. Vertical positions grow *downwards* in constraints, whichever way the
/// views' y axes point. `Leading` and `Trailing` grow in the layout direction of the view that holds the constraint.
enum class PNLayoutAttribute {
    NotAnAttribute = 0,
    Left = 1,
    Right = 2,
    Top = 3,
    Bottom = 4,
    Leading = 5,
    Trailing = 6,
    Width = 7,
    Height = 8,
    CenterX = 9,
    CenterY = 10,
    LastBaseline = 11,
    FirstBaseline = 12,
};
