#pragma once

#include <utility>

/// Runs a function when the scope ends, however it ends.
template <class Function>
class [[nodiscard]] PNScopeExit {
public:
    explicit PNScopeExit(Function function) : _function(std::move(function)) {}
    PNScopeExit(const PNScopeExit&) = delete;
    PNScopeExit& operator=(const PNScopeExit&) = delete;
    ~PNScopeExit() { _function(); }

private:
    Function _function;
};

/// Gives a variable a value until the scope ends: `PNScopedValue ignoring(_ignoreRateChanges, true);`
template <class T>
class [[nodiscard]] PNScopedValue {
public:
    PNScopedValue(T& variable, std::type_identity_t<T> value)
        : _variable(variable), _previous(std::exchange(variable, std::move(value))) {}
    PNScopedValue(const PNScopedValue&) = delete;
    PNScopedValue& operator=(const PNScopedValue&) = delete;
    ~PNScopedValue() { _variable = std::move(_previous); }

private:
    T& _variable;
    T _previous;
};
