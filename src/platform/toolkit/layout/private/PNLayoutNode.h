#pragma once

#include "platform/toolkit/PNView.h"

#include <array>

class PNLayoutEngine;

/// What the layout system keeps for a view or a guide. Constraints share it, so it may outlive its item.
struct PNLayoutNode {
    PNLayoutNode(PNLayoutItem& item, PNView* view);
    ~PNLayoutNode();

    /// The superview, or a guide's owning view.
    PNView* parent() const { return view ? view->superview() : owningView; }
    /// The view itself, or a guide's owning view.
    PNView* nearestView() const { return view ? view : owningView; }
    bool isWithin(const PNView& ancestor) const;
    std::string name() const;

    void hold(PNLayoutConstraint& constraint);
    /// May be the end of the constraint.
    void release(PNLayoutConstraint& constraint);
    /// Releases the constraints that mention something within `subtree`.
    void releaseConstraintsInvolving(const PNView& subtree);
    void itemWillDie();

    /// Null once the item is gone.
    PNLayoutItem* item;
    PNView* view;
    /// Never used twice. The item's variables in the solver are numbered from it.
    const std::uint64_t serial;

    PNLayoutConstraints constraints;
    std::vector<std::shared_ptr<PNLayoutGuide>> guides;
    std::array<PNLayoutPriority, 2> hugging{PNLayoutPriorityDefaultLow, PNLayoutPriorityDefaultLow};
    std::array<PNLayoutPriority, 2> compressionResistance{PNLayoutPriorityDefaultHigh, PNLayoutPriorityDefaultHigh};
    std::optional<DWSize> cachedIntrinsicSize;
    /// The frame as it was last set by someone other than the layout system.
    DWRect givenFrame;
    bool translatesMask;
    bool needsUpdateConstraints = true;
    bool isBeingPlaced = false;
    /// The number of the last `PNLayoutEquations` that took this item in; 0 while constraints have no use for it.
    std::uint64_t lastGathering = 0;

    // Of a guide
    PNView* owningView = nullptr;
    DWRect guideFrame;

    // Of the root of a tree
    std::unique_ptr<PNLayoutEngine> engine;
    bool needsSolve = true;
    bool isSolving = false;
};
