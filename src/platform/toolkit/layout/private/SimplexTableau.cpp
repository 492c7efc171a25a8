/*
 * Keeps rows and an index of which rows mention each parameter, and changes both together as
 * equations come, go and swap symbols by pivoting. Each change to a row or a cost also queues the
 * symbols it may have put out of range or made worth raising. `optimize` and `restoreFeasibility`
 * drain those queues, testing every entry again because it may be stale. The first needs a
 * feasible tableau and the second an optimal one.
 */
#include "platform/toolkit/layout/private/SimplexTableau.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// Coefficients below this are rounding error.
constexpr double negligible = 1e-9;
/// How far a value may be out of its range.
constexpr double tolerance = 1e-6;

// Fills the gap with the last element, so order is lost. The element must be present.
void eraseUnordered(std::vector<int>& list, int element) {
    *std::find(list.rbegin(), list.rend(), element) = list.back();
    list.pop_back();
}

template <class Entries, class Key>
auto lowerBound(Entries& entries, Key key) {
    return std::partition_point(entries.begin(), entries.end(), [key](const auto& entry) { return entry.key < key; });
}

// The strongest priority sorts first and near-zero entries are dropped, so the first sign decides:
// -1 at priority 1000 outweighs +5 at 250.
template <class Cost>
bool isNegative(const Cost& cost) {
    return !cost.entries.empty() && cost.entries.front().value < 0;
}

} // namespace

template <class Key>
double SimplexTableau::Sparse<Key>::operator[](Key key) const {
    const auto entry = lowerBound(entries, key);
    return entry != entries.end() && entry->key == key ? entry->value : 0;
}

template <class Key>
void SimplexTableau::Sparse<Key>::add(Key key, double value) {
    auto entry = lowerBound(entries, key);
    if (entry == entries.end() || entry->key != key)
        entry = entries.insert(entry, {key, 0});
    entry->value += value;
    // Dropping cancelled terms keeps rows sparse, and lets `substitute` tell from the entry count
    // that a symbol has vanished.
    if (std::abs(entry->value) < negligible)
        entries.erase(entry);
}

// `other` must not be this same vector, whose entries move during the loop.
template <class Key>
void SimplexTableau::Sparse<Key>::add(const Sparse& other, double factor) {
    for (const auto& [key, value] : other.entries)
        add(key, value * factor);
}

// The member templates are defined in this file, so other files can link to them only through this
// instantiation.
template struct SimplexTableau::Sparse<SimplexTableau::Symbol>;

SimplexTableau::Symbol SimplexTableau::makeSymbol(Range range) {
    if (_unusedSymbols.empty()) {
        _unusedSymbols.push_back(static_cast<Symbol>(_symbols.size()));
        _symbols.emplace_back();
    }
    const Symbol symbol = _unusedSymbols.back();
    _unusedSymbols.pop_back();
    _symbols[symbol].range = range;
    return symbol;
}

void SimplexTableau::releaseSymbol(Symbol symbol) {
    if (isBasic(symbol))
        detachRow(symbol);
    // A parameter is 0, so striking its term from the rows changes no value.
    for (const Symbol basic : _symbols[symbol].column) {
        auto& terms = _symbols[basic].row.terms;
        terms.add(symbol, -terms[symbol]);
    }
    // The symbol may still be queued, but its reset range is `Free`, which both loops skip.
    _symbols[symbol] = {};
    _unusedSymbols.push_back(symbol);
}

// A basic symbol is replaced by its row: with x = 3 + 2p, adding x twice adds 6 to the constant
// and 4 to the coefficient of p.
void SimplexTableau::accumulate(Row& row, Symbol symbol, double factor) const {
    if (!isBasic(symbol))
        return row.terms.add(symbol, factor);
    row.constant += value(symbol) * factor;
    row.terms.add(_symbols[symbol].row.terms, factor);
}

// The subject must be a parameter with a nonzero coefficient, and the row must mention parameters
// only. For 6 + 4p - 2q = 0 and subject q, dividing by 2 gives q = 3 + 2p.
void SimplexTableau::addEquation(Row row, Symbol subject) {
    const double coefficient = row.terms[subject];
    row.terms.add(subject, -coefficient);
    row.constant /= -coefficient;
    for (auto& term : row.terms.entries)
        term.value /= -coefficient;

    // The subject is about to become basic, and a basic symbol has neither column nor cost. Its
    // column is taken out whole, which is why `substitute` does not update it.
    for (const Symbol basic : std::exchange(_symbols[subject].column, {}))
        substitute(basic, subject, row);
    chargeRow(row, std::exchange(_symbols[subject].cost, {}));
    attachRow(subject, std::move(row));
}

// Only a basic marker can be dropped along with its row, so a marker that is a parameter is first
// pivoted into one. If no row mentions it, there is nothing to drop.
void SimplexTableau::removeEquation(Symbol marker) {
    if (!isBasic(marker))
        if (const Symbol leaving = rowToDrop(marker); leaving != none)
            pivot(leaving, marker);
    if (isBasic(marker))
        detachRow(marker);
}

void SimplexTableau::addCost(Symbol symbol, double priority, double weight) {
    Row row;
    accumulate(row, symbol, 1);
    chargeRow(row, Cost{{{-priority, weight}}});
}

// For a parameter p, the old p is the new one minus `offset`: shifting by 3 turns 10 + 2p into 4 +
// 2p. Costs stay as they are, so an optimal tableau needs only `restoreFeasibility` afterwards.
void SimplexTableau::shift(Symbol symbol, double offset) {
    if (isBasic(symbol)) {
        _symbols[symbol].row.constant += offset;
        checkRange(symbol);
    }
    for (const Symbol basic : _symbols[symbol].column) {
        Row& row = _symbols[basic].row;
        row.constant -= row.terms[symbol] * offset;
        checkRange(basic);
    }
}

// Primal simplex: raises a parameter whose cost is negative until some row reaches zero, then
// swaps the two. Pivots queue further candidates through `chargeRow`.
void SimplexTableau::optimize() {
    while (!_improving.empty()) {
        const Symbol entering = _improving.extract(_improving.begin()).value();
        if (range(entering) != Range::NotNegative || !isNegative(_symbols[entering].cost))
            continue;
        // Errors cannot fall for ever, so only rounding leaves a parameter without a row that stops it.
        if (const Symbol leaving = tightestRow(entering, 1); leaving != none)
            pivot(leaving, entering);
    }
}

// Dual simplex: each pivot takes an out-of-range symbol out of the basis, where its value becomes
// 0, and picks the entering parameter so that costs stay optimal.
bool SimplexTableau::restoreFeasibility(std::vector<Symbol>& culprits) {
    std::vector<std::pair<Symbol, Symbol>> steps;
    while (!_outOfRange.empty()) {
        const Symbol leaving = _outOfRange.extract(_outOfRange.begin()).value();
        if (!isOutOfRange(leaving))
            continue;
        const double direction = value(leaving) < 0 ? 1 : -1;
        // A `Zero` symbol can be queued with its value already 0, merely because a parameter could
        // still move it. Either direction will then do to get it out of the basis.
        const bool isAtZero = std::abs(value(leaving)) <= tolerance;
        Symbol entering = cheapestParameter(leaving, direction);
        if (entering == none && isAtZero)
            entering = cheapestParameter(leaving, -direction);

        if (entering == none) {
            // Collected before the undoing, which rewrites the rows.
            culprits = {leaving};
            for (const auto& term : row(leaving).terms.entries)
                culprits.push_back(term.key);
            // Swapping each pair back, last first, restores the former basis.
            for (auto step = steps.rbegin(); step != steps.rend(); ++step)
                pivot(step->second, step->first);
            return false;
        }
        pivot(leaving, entering);
        steps.emplace_back(leaving, entering);
    }
    return true;
}

// Each term's symbol lists this row in its column. `substitute` and `detachRow` rely on that to
// find and remove it.
void SimplexTableau::attachRow(Symbol basic, Row row) {
    for (const auto& term : row.terms.entries)
        _symbols[term.key].column.push_back(basic);
    _symbols[basic].row = std::move(row);
    _symbols[basic].isBasic = true;
    checkRange(basic);
}

SimplexTableau::Row SimplexTableau::detachRow(Symbol basic) {
    for (const auto& term : row(basic).terms.entries)
        eraseUnordered(_symbols[term.key].column, basic);
    _symbols[basic].isBasic = false;
    return std::exchange(_symbols[basic].row, {});
}

// Replacing p by 3 - 0.5q in 1 + 2p + q gives 7: q cancels, so the row must also leave q's column.
// A change in the number of entries shows whether a term came or went.
void SimplexTableau::substitute(Symbol basic, Symbol parameter, const Row& replacement) {
    Row& row = _symbols[basic].row;
    const double factor = row.terms[parameter];
    row.terms.add(parameter, -factor);
    row.constant += replacement.constant * factor;
    for (const auto& [symbol, coefficient] : replacement.terms.entries) {
        const auto formerCount = row.terms.entries.size();
        row.terms.add(symbol, coefficient * factor);
        if (row.terms.entries.size() > formerCount)
            _symbols[symbol].column.push_back(basic);
        else if (row.terms.entries.size() < formerCount)
            eraseUnordered(_symbols[symbol].column, basic);
    }
    checkRange(basic);
}

// Passes the cost of a basic symbol on to the parameters of its row: a cost of 1 on 5 - 2p gives p
// a cost of -2, so raising p pays. The constant is ignored, as it does not affect which choice is
// best.
void SimplexTableau::chargeRow(const Row& row, const Cost& cost) {
    if (cost.entries.empty())
        return;
    for (const auto& [symbol, coefficient] : row.terms.entries) {
        _symbols[symbol].cost.add(cost, coefficient);
        if (range(symbol) == Range::NotNegative && isNegative(_symbols[symbol].cost))
            _improving.insert(symbol);
    }
}

// Rewrites leaving = row as row - leaving = 0 and solves that for `entering`: a = 4 - 2e becomes e
// = 2 - 0.5a.
void SimplexTableau::pivot(Symbol leaving, Symbol entering) {
    Row row = detachRow(leaving);
    row.terms.add(leaving, -1);
    addEquation(std::move(row), entering);
}

void SimplexTableau::checkRange(Symbol basic) {
    if (isOutOfRange(basic))
        _outOfRange.insert(basic);
}

/// A symbol that must be zero may be basic only while nothing can move it, as for an equation that others imply.
bool SimplexTableau::isOutOfRange(Symbol symbol) const {
    switch (range(symbol)) {
    case Range::Free: return false;
    case Range::NotNegative: return value(symbol) < -tolerance;
    case Range::Zero: break;
    }
    const auto& terms = row(symbol).terms.entries;
    return std::abs(value(symbol)) > tolerance ||
           std::any_of(terms.begin(), terms.end(), [this](const auto& term) { return range(term.key) != Range::Zero; });
}

/// The row that is first to reach zero as a parameter moves up (direction 1) or down (-1).
SimplexTableau::Symbol SimplexTableau::tightestRow(Symbol parameter, double direction) const {
    Symbol best = none;
    double bestDistance = 0;
    for (const Symbol basic : _symbols[parameter].column) {
        if (range(basic) != Range::NotNegative)
            continue;
        const double slope = row(basic).terms[parameter] * direction;
        if (slope >= 0)
            continue;
        // Rows 6 - 2p and 4 - p reach zero at 3 and 4, so the first is tighter. A value slightly
        // below zero, within tolerance, counts as 0 and never gives a negative distance.
        const double distance = std::max(value(basic), 0.0) / -slope;
        if (best == none || distance < bestDistance - negligible ||
            (distance < bestDistance + negligible && basic < best)) {
            best = basic;
            bestDistance = distance;
        }
    }
    return best;
}

/// The parameter that moves a row up (direction 1) or down (-1) at the least cost.
SimplexTableau::Symbol SimplexTableau::cheapestParameter(Symbol basic, double direction) const {
    Symbol best = none;
    double bestSlope = 0;
    Cost difference;
    for (const auto& [symbol, coefficient] : row(basic).terms.entries) {
        const double slope = coefficient * direction;
        if (range(symbol) != Range::NotNegative || slope <= 0)
            continue;
        // Compares cost per unit of movement, strongest priority first: cost 6 at slope 3 is 2 per
        // unit and beats cost 4 at slope 1. On a tie the earlier symbol stays, which is the lower
        // one since terms are sorted.
        if (best != none) {
            difference.entries.clear();
            difference.add(_symbols[symbol].cost, 1 / slope);
            difference.add(_symbols[best].cost, -1 / bestSlope);
            if (!isNegative(difference))
                continue;
        }
        best = symbol;
        bestSlope = slope;
    }
    return best;
}

SimplexTableau::Symbol SimplexTableau::rowToDrop(Symbol marker) const {
    const auto& column = _symbols[marker].column;
    // An equation that was implied by the one that goes takes over its work.
    for (const Symbol basic : column)
        if (range(basic) == Range::Zero)
            return basic;
    // Pivoting on the first row to reach zero keeps the other rows in range.
    for (const double direction : {1.0, -1.0})
        if (const Symbol basic = tightestRow(marker, direction); basic != none)
            return basic;
    // Any rows left here are free, so whichever is chosen, none can leave its range.
    return column.empty() ? none : column.front();
}
