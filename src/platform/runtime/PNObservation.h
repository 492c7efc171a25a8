#pragma once

#include "platform/runtime/PNOptionSet.h"
#include "platform/runtime/PNValue.h"

#include <functional>

/// Keeps a subscription (to a key path, a notification, the run loop...) going until it is cancelled, assigned to
/// or destroyed. Any of those may happen inside the subscription's own handler.
class [[nodiscard]] PNObservation {
public:
    PNObservation() = default;
    explicit PNObservation(std::function<void()> cancel);
    PNObservation(PNObservation&& other) noexcept;
    PNObservation& operator=(PNObservation&& other) noexcept;
    ~PNObservation();

    void cancel();
    explicit operator bool() const { return static_cast<bool>(_cancel); }

private:
    std::function<void()> _cancel;
};

/// Observations that end together. Declare it last among a class's members, so that it ends first.
class PNObservations {
public:
    void operator+=(PNObservation observation);
    void clear();
    bool empty() const { return _observations.empty(); }

private:
    std::vector<PNObservation> _observations;
};

enum class PNObserve : unsigned {
    Changes = 0,
    /// Fill in `PNChange::newValue`. Without `New` and `Old` the observed getter is never called.
    New = 1,
    /// Fill in `PNChange::oldValue`.
    Old = 2,
    /// Also call the handler once, before `observe` returns.
    Initial = 4,
    /// A key that an object on the path does not declare reads as null. For a host's model objects.
    Optional = 8,
};
PN_OPTION_SET(PNObserve);

struct PNChange {
    PNValue newValue;
    /// Absent in the initial call, and when it was not asked for; that differs from an old value of null.
    std::optional<PNValue> oldValue;
    bool isInitial = false;
};

/// A callable that takes either nothing or the `PNChange`.
class PNChangeHandler : public std::function<void(const PNChange&)> {
public:
    template <std::invocable<const PNChange&> Handler>
    PNChangeHandler(Handler handler) : function(std::move(handler)) {} // NOLINT(google-explicit-constructor)

    template <std::invocable<> Handler>
    PNChangeHandler(Handler handler) // NOLINT(google-explicit-constructor)
        : function([handler = std::move(handler)](const PNChange&) mutable { handler(); }) {}
};
