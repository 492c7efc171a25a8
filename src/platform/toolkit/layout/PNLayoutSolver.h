#pragma once

#include "platform/toolkit/layout/PNLayoutTypes.h"

#include <cstdint>
#include <optional>
#include <span>

/// An incremental solver of linear equations and inequalities with strict priorities. It knows nothing of views.
///
/// After every call the required constraints hold, and the summed error of each priority is the least that the
/// stronger priorities allow. A call that would break a required constraint is rejected and changes nothing. Where
/// several answers are equally good, the values stay where they are.
class PNLayoutSolver {
public:
    /// Any number of the caller's choosing. A variable exists while a constraint mentions it, and is 0 otherwise.
    using Variable = std::uint64_t;
    /// Names a constraint until it is removed.
    using Handle = int;

    struct Term {
        bool operator==(const Term&) const = default;

        Variable variable;
        double coefficient;
    };

    /// `terms + constant (relation) 0`. All numbers are finite.
    struct Constraint {
        std::vector<Term> terms;
        double constant = 0;
        PNLayoutRelation relation = PNLayoutRelation::Equal;
        PNLayoutPriority priority = PNLayoutPriorityRequired;
    };

    struct NewConstant {
        Handle constraint;
        double constant;
    };

    PNLayoutSolver();
    ~PNLayoutSolver();

    /// Nothing when the constraint is rejected.
    std::optional<Handle> add(const Constraint& constraint);
    void remove(Handle constraint);
    /// Far cheaper than removing and adding. The constants change together, or not at all.
    bool setConstants(std::span<const NewConstant> constants);

    double value(Variable variable) const;
    /// The constraints that stood in the way of the call that was last rejected.
    const std::vector<Handle>& conflicts() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};
