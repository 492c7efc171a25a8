#pragma once

#include "platform/toolkit/layout/private/PNLayoutEquations.h"

/// Keeps a solver in step with a tree of views. It is given all the equations each time and passes on only the
/// difference, so any number of changes between two layouts count as one, and cannot conflict on the way.
class PNLayoutEngine {
public:
    using Equation = PNLayoutEquations::Equation;

    void solve(std::vector<Equation> equations);
    /// The exact frame of an item that took part.
    DWRect frame(const PNLayoutNode& node) const;

private:
    using Handle = PNLayoutSolver::Handle;
    static constexpr Handle noHandle = -1;

    /// For each equation, the index of one of `_equations` that differs at most in its constant.
    std::vector<std::optional<std::size_t>> match(const std::vector<Equation>& equations) const;
    void addMissingEquations();
    void reportConflict(const Equation& rejected) const;

    PNLayoutSolver _solver;
    std::vector<Equation> _equations;
    /// In the order of `_equations`.
    std::vector<Handle> _handles;
};
