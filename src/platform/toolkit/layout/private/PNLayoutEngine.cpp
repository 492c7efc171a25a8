/*
 * Passes a solver the difference between the previous equations and a new list, and reads frames
 * back from it. New equations take over the handles of old ones with the same shape; old ones
 * without a partner are removed, changed constants go in as one batch, and the rest are added by
 * falling priority. The equations and handles are parallel lists and must be replaced together. A
 * required equation that the solver rejects is reported and added again at a lower priority.
 */
#include "platform/toolkit/layout/private/PNLayoutEngine.h"

#include "platform/runtime/PNNumbers.h"
#include "platform/toolkit/layout/private/PNLayoutSystem.h"

#include <algorithm>
#include <unordered_map>

namespace {

using Equation = PNLayoutEngine::Equation;

/// For a required constraint that was rejected: it comes as near as it can, and holds again once the conflict ends.
constexpr PNLayoutPriority brokenPriority = 999.9;
/// Larger numbers would leave rounding errors in the solver that outlast them.
constexpr double largestConstant = 1e7;

// The constant is left out because the solver can change it in place, and the source because it
// does not affect the solution.
bool haveSameShape(const Equation& a, const Equation& b) {
    return a.priority == b.priority && a.relation == b.relation && a.terms == b.terms;
}

// Skips the relation and the coefficients, so different shapes may share a hash and
// haveSameShape() must still decide.
std::size_t hashOfShape(const Equation& equation) {
    auto hash = static_cast<std::size_t>(equation.priority);
    for (const auto& term : equation.terms)
        hash = hash * 1000003 + term.variable;
    return hash;
}

} // namespace

void PNLayoutEngine::solve(std::vector<Equation> equations) {
    const auto matches = match(equations);
    std::vector<Handle> handles(equations.size(), noHandle);
    std::vector<PNLayoutSolver::NewConstant> newConstants;
    for (std::size_t index = 0; index < equations.size(); ++index) {
        double& constant = equations[index].constant;
        // NaN becomes 0 and infinities become the limit. Doing this before the comparison below
        // means that two values beyond the limit count as no change.
        constant = std::isnan(constant) ? 0 : std::clamp(constant, -largestConstant, largestConstant);
        if (const auto former = matches[index]) {
            // Taking the handle out of the old list marks it as reused; whatever remains there is
            // removed from the solver.
            handles[index] = std::exchange(_handles[*former], noHandle);
            if (constant != _equations[*former].constant)
                newConstants.push_back({handles[index], constant});
        }
    }
    for (const Handle unmatched : _handles)
        if (unmatched != noHandle)
            _solver.remove(unmatched);
    _equations = std::move(equations);
    _handles = std::move(handles);

    // When the new constants conflict, adding their equations afresh finds the one to blame.
    if (!_solver.setConstants(newConstants))
        for (const auto& change : newConstants)
            _solver.remove(std::exchange(*std::ranges::find(_handles, change.constraint), noHandle));
    addMissingEquations();
}

DWRect PNLayoutEngine::frame(const PNLayoutNode& node) const {
    using enum PNLayoutEquations::Part;
    const auto value = [&](auto part) { return _solver.value(PNLayoutEquations::variable(node, part)); };
    return {value(X), value(Y), value(Width), value(Height)};
}

// Tries the same index first, which settles a list whose order has not changed, and then looks up
// the leftovers by hash.
std::vector<std::optional<std::size_t>> PNLayoutEngine::match(const std::vector<Equation>& equations) const {
    std::vector<std::optional<std::size_t>> matches(equations.size());
    std::unordered_multimap<std::size_t, std::size_t> moved;
    for (std::size_t index = 0; index < _equations.size(); ++index) {
        if (index < equations.size() && haveSameShape(equations[index], _equations[index]))
            matches[index] = index;
        else
            moved.emplace(hashOfShape(_equations[index]), index);
    }
    for (std::size_t index = 0; index < equations.size() && !moved.empty(); ++index) {
        if (matches[index])
            continue;
        const auto [first, last] = moved.equal_range(hashOfShape(equations[index]));
        const auto found = std::find_if(
            first, last, [&](const auto& entry) { return haveSameShape(equations[index], _equations[entry.second]); });
        // Extracting the entry keeps two identical equations from claiming the same handle.
        if (found != last)
            matches[index] = moved.extract(found).mapped();
    }
    return matches;
}

void PNLayoutEngine::addMissingEquations() {
    std::vector<std::size_t> missing;
    for (std::size_t index = 0; index < _handles.size(); ++index)
        if (_handles[index] == noHandle)
            missing.push_back(index);
    // Strongest first, so that the solver does not satisfy weak ones only to give them up again.
    std::ranges::stable_sort(missing, std::greater{}, [this](std::size_t index) { return _equations[index].priority; });

    for (const std::size_t index : missing) {
        auto handle = _solver.add(_equations[index]);
        if (!handle) {
            // Reported before the weakened copy goes in, while the solver is still as the
            // rejection left it.
            reportConflict(_equations[index]);
            // Only the copy is weakened. The stored equation stays required, so the next solve
            // matches it by shape and keeps this handle instead of reporting the conflict again.
            PNLayoutSolver::Constraint weakened = _equations[index];
            weakened.priority = brokenPriority;
            handle = _solver.add(weakened);
        }
        _handles[index] = *handle;
    }
}

void PNLayoutEngine::reportConflict(const Equation& rejected) const {
    const auto describe = [](const Equation& equation) {
        return equation.source ? equation.source->description() : "(a limit on an item's own size)";
    };
    std::string message = "Breaking the required constraint " + describe(rejected) + ", which conflicts with:";
    // A handle's place in the list is also the index of its equation.
    for (const Handle handle : _solver.conflicts())
        message += "\n    " + describe(_equations[std::ranges::find(_handles, handle) - _handles.begin()]);
    PNLayoutSystem::report(message);
}
