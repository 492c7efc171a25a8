#pragma once

#include "platform/toolkit/layout/PNLayoutSolver.h"
#include "platform/toolkit/layout/private/PNLayoutNode.h"

/// Everything that a tree of views asks of the solver: the active constraints, and those that follow from intrinsic
/// sizes and autoresizing masks. A snapshot, for use before the tree changes again.
///
/// An item's four variables are its frame, in its parent's coordinates.
class PNLayoutEquations {
public:
    enum class Part { X, Y, Width, Height };

    struct Equation : PNLayoutSolver::Constraint {
        /// Null for one that the layout system derived.
        const PNLayoutConstraint* source = nullptr;
    };

    /// A frame that constraints cannot change. It is not quite required, so that a view which is too small for its
    /// contents, as every view is at first, lets them overflow instead of breaking their constraints.
    static constexpr PNLayoutPriority fixedFramePriority = 999.8;
    /// Below every constraint: what settles a layout that is ambiguous.
    static constexpr PNLayoutPriority givenSizePriority = 0.2;
    static constexpr PNLayoutPriority givenOriginPriority = 0.1;

    static PNLayoutSolver::Variable variable(const PNLayoutNode& node, Part part) {
        return node.serial * 4 + static_cast<unsigned>(part);
    }

    /// The root is asked to have `size`, and its intrinsic size too if it `isRootFlexible`.
    PNLayoutEquations(PNView& root, DWSize size, PNLayoutPriority sizePriority, bool isRootFlexible);

    std::vector<Equation> take() { return std::move(_equations); }

private:
    void gather(PNView& view);
    void include(PNLayoutNode& node);
    void addMask(const PNLayoutNode& node);
    void addGivenFrame(const PNLayoutNode& node);
    void addIntrinsicSize(PNLayoutNode& node);
    void addConstraint(const PNLayoutConstraint& constraint, const PNView& holder);
    Equation& addBound(const PNLayoutNode& node, Part part, PNLayoutRelation relation, double value,
                       PNLayoutPriority priority);

    const std::uint64_t _number;
    std::vector<Equation> _equations;
};
