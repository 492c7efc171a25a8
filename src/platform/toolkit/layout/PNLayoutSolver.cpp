/*
 * Turns each constraint into one equation of a simplex tableau and reads the variables back from
 * it. `add` builds the equation, checks feasibility if the constraint is required, then charges
 * the errors as costs and optimizes. `remove` undoes this for one handle, and `add` calls it to
 * back out of a rejection. `setConstants` only shifts equations already present. All share one
 * `State`, whose records and use counts must match the tableau.
 */
#include "platform/toolkit/layout/PNLayoutSolver.h"

#include "platform/toolkit/layout/private/SimplexTableau.h"

#include <unordered_map>

using Symbol = SimplexTableau::Symbol;
using Range = SimplexTableau::Range;

// A constraint enters the tableau as `sign * (terms + constant) = excess - shortfall`, where the sign turns <= into >=.
// A required constraint has no shortfall, and a required equation's excess is held at zero. The others pay for their
// shortfall, and equations for their excess too. The excess symbol doubles as the constraint's handle.
struct PNLayoutSolver::State {
    struct Record {
        Constraint constraint;
        Symbol shortfall = SimplexTableau::none;
    };

    struct VariableRecord {
        Symbol symbol = SimplexTableau::none;
        int useCount = 0;
    };

    // A <= is negated: x - 100 <= 0 enters as 100 - x, and x = 80 then gives an excess of 20.
    static double sign(const Constraint& constraint) {
        return constraint.relation == PNLayoutRelation::LessThanOrEqual ? -1 : 1;
    }

    // Counts one use per term, so a constraint naming a variable twice holds two. `release` must
    // be called as often.
    Symbol retain(Variable variable) {
        VariableRecord& record = variables[variable];
        if (record.useCount++ == 0)
            record.symbol = tableau.makeSymbol(Range::Free);
        return record.symbol;
    }

    void release(Variable variable) {
        const auto record = variables.find(variable);
        if (--record->second.useCount > 0)
            return;
        tableau.releaseSymbol(record->second.symbol);
        variables.erase(record);
    }

    // The row reads `constant + terms - excess + shortfall = 0`. A free symbol may take any value,
    // so solving for it breaks no range. Failing that, and with the other terms at zero, a
    // constant of -5 gives a shortfall of 5, and a constant of 5 an excess of 5. A required
    // constraint has only its excess, which may start negative.
    Symbol chooseSubject(const SimplexTableau::Row& row, Symbol excess, Symbol shortfall) const {
        for (const auto& term : row.terms.entries)
            if (tableau.range(term.key) == Range::Free)
                return term.key;
        return shortfall != SimplexTableau::none && row.constant < 0 ? shortfall : excess;
    }

    void chargeErrors(Handle excess, double weight) {
        const auto& [constraint, shortfall] = records.at(excess);
        if (shortfall == SimplexTableau::none)
            return;
        tableau.addCost(shortfall, constraint.priority, weight);
        if (constraint.relation == PNLayoutRelation::Equal)
            tableau.addCost(excess, constraint.priority, weight);
    }

    /// Answers the former constant.
    double exchangeConstant(Handle excess, double constant) {
        Constraint& constraint = records.at(excess).constraint;
        const double former = constraint.constant;
        // Changing x - 100 <= 0 to x - 120 <= 0 shifts by -1 * (-120 + 100) = 20: at x = 80 the
        // excess goes from 20 to 40.
        tableau.shift(excess, sign(constraint) * (constant - former));
        constraint.constant = constant;
        return former;
    }

    bool restoreFeasibility() {
        if (tableau.restoreFeasibility(conflicts))
            return true;
        std::erase_if(conflicts, [this](Symbol symbol) { return !records.contains(symbol); });
        return false;
    }

    SimplexTableau tableau;
    std::unordered_map<Handle, Record> records;
    std::unordered_map<Variable, VariableRecord> variables;
    std::vector<Handle> conflicts;
};

PNLayoutSolver::PNLayoutSolver() : _state(std::make_unique<State>()) {}

PNLayoutSolver::~PNLayoutSolver() = default;

std::optional<PNLayoutSolver::Handle> PNLayoutSolver::add(const Constraint& constraint) {
    SimplexTableau& tableau = _state->tableau;
    const bool isRequired = constraint.priority >= PNLayoutPriorityRequired;
    const bool isEquation = constraint.relation == PNLayoutRelation::Equal;
    const Symbol excess = tableau.makeSymbol(isRequired && isEquation ? Range::Zero : Range::NotNegative);
    const Symbol shortfall = isRequired ? SimplexTableau::none : tableau.makeSymbol(Range::NotNegative);
    // Recorded before feasibility is tested, because the conflict filter and the `remove` after a
    // rejection both look the handle up.
    _state->records.emplace(excess, State::Record{constraint, shortfall});

    const double sign = State::sign(constraint);
    SimplexTableau::Row row{sign * constraint.constant, {}};
    for (const Term& term : constraint.terms)
        tableau.accumulate(row, _state->retain(term.variable), sign * term.coefficient);
    tableau.accumulate(row, excess, -1);
    if (!isRequired)
        tableau.accumulate(row, shortfall, 1);
    const Symbol subject = _state->chooseSubject(row, excess, shortfall);
    tableau.addEquation(std::move(row), subject);

    // Other constraints need no such test, since their excess and shortfall can absorb any gap.
    if (isRequired && !_state->restoreFeasibility()) {
        // The caller never receives this handle, so it must not be listed as a conflict.
        std::erase(_state->conflicts, excess);
        remove(excess);
        return std::nullopt;
    }
    _state->chargeErrors(excess, 1);
    tableau.optimize();
    return excess;
}

void PNLayoutSolver::remove(Handle constraint) {
    SimplexTableau& tableau = _state->tableau;
    _state->chargeErrors(constraint, -1);
    const State::Record record = std::move(_state->records.extract(constraint).mapped());

    const bool hasShortfall = record.shortfall != SimplexTableau::none;
    // Excess and shortfall have opposite signs in the equation, so at most one of them is basic.
    // The equation is removed through the shortfall if that is the one, otherwise through the
    // excess.
    tableau.removeEquation(hasShortfall && tableau.isBasic(record.shortfall) ? record.shortfall : constraint);
    tableau.releaseSymbol(constraint);
    if (hasShortfall)
        tableau.releaseSymbol(record.shortfall);
    for (const Term& term : record.constraint.terms)
        _state->release(term.variable);
    tableau.optimize();
}

bool PNLayoutSolver::setConstants(std::span<const NewConstant> constants) {
    std::vector<NewConstant> former;
    for (const auto& [constraint, constant] : constants)
        former.push_back({constraint, _state->exchangeConstant(constraint, constant)});
    if (_state->restoreFeasibility())
        return true;
    // Newest first, so that a constraint listed twice regains its first constant: going from 5 to
    // 7 to 9 stores 5 and 7, and undoing sets 7, then 5.
    for (auto change = former.rbegin(); change != former.rend(); ++change)
        _state->exchangeConstant(change->constraint, change->constant);
    return false;
}

double PNLayoutSolver::value(Variable variable) const {
    const auto record = _state->variables.find(variable);
    return record == _state->variables.end() ? 0 : _state->tableau.value(record->second.symbol);
}

const std::vector<PNLayoutSolver::Handle>& PNLayoutSolver::conflicts() const {
    return _state->conflicts;
}
