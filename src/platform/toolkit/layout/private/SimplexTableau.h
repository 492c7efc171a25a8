#pragma once

#include <set>
#include <vector>

/// A sparse simplex tableau whose objective is compared priority by priority.
///
/// A *basic* symbol has a row, which gives its value in terms of the others. Those are *parameters*, and are 0.
/// A free parameter appears only in the rows of free symbols, so the simplex steps never need to consider one.
/// Every choice of pivot breaks ties by the lowest symbol, which rules out cycling.
class SimplexTableau {
public:
    using Symbol = int;
    static constexpr Symbol none = -1;

    enum class Range { Free, NotNegative, Zero };

    /// A sparse vector, sorted by key.
    template <class Key>
    struct Sparse {
        struct Entry {
            Key key;
            double value;
        };

        double operator[](Key key) const;
        void add(Key key, double value);
        void add(const Sparse& other, double factor);

        std::vector<Entry> entries;
    };

    struct Row {
        double constant = 0;
        Sparse<Symbol> terms;
    };

    Symbol makeSymbol(Range range);
    /// Forgets a symbol that nothing depends on any longer.
    void releaseSymbol(Symbol symbol);

    Range range(Symbol symbol) const { return _symbols[symbol].range; }
    bool isBasic(Symbol symbol) const { return _symbols[symbol].isBasic; }
    double value(Symbol symbol) const { return _symbols[symbol].row.constant; }
    const Row& row(Symbol basic) const { return _symbols[basic].row; }

    /// Adds `symbol * factor` to a row, in terms of parameters.
    void accumulate(Row& row, Symbol symbol, double factor) const;
    /// Takes in the equation `row = 0`, solved for one of its parameters.
    void addEquation(Row row, Symbol subject);
    /// Drops the one equation in which `marker` was brought in, leaving the other rows within their ranges.
    void removeEquation(Symbol marker);
    /// Adds `symbol * weight` to what is minimised at a priority.
    void addCost(Symbol symbol, double priority, double weight);
    /// Redefines a symbol as its former self plus `offset`. Rows may leave their ranges.
    void shift(Symbol symbol, double offset);

    /// From a feasible tableau to an optimal one.
    void optimize();
    /// From an optimal tableau back to a feasible one. If there is none, it undoes its steps and answers false, and
    /// `culprits` holds the symbols of the row that could not be brought into range.
    bool restoreFeasibility(std::vector<Symbol>& culprits);

private:
    /// Keyed by negated priority, so that the strongest comes first.
    using Cost = Sparse<double>;

    struct SymbolState {
        Range range = Range::Free;
        bool isBasic = false;
        Row row;
        /// For a parameter: the basic symbols whose rows mention it, and what raising it costs.
        std::vector<Symbol> column;
        Cost cost;
    };

    void attachRow(Symbol basic, Row row);
    Row detachRow(Symbol basic);
    void substitute(Symbol basic, Symbol parameter, const Row& replacement);
    void chargeRow(const Row& row, const Cost& cost);
    void pivot(Symbol leaving, Symbol entering);
    void checkRange(Symbol basic);
    bool isOutOfRange(Symbol symbol) const;
    Symbol tightestRow(Symbol parameter, double direction) const;
    Symbol cheapestParameter(Symbol basic, double direction) const;
    Symbol rowToDrop(Symbol marker) const;

    std::vector<SymbolState> _symbols;
    std::vector<Symbol> _unusedSymbols;
    /// Supersets of the parameters that are worth raising, and of the rows that are out of range.
    std::set<Symbol> _improving;
    std::set<Symbol> _outOfRange;
};
