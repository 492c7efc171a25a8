/*
 * Wraps a cancelling function that is called at most once, whichever of `cancel`, assignment or
 * destruction comes first.
 */
#include "platform/runtime/PNObservation.h"

#include <utility>

PNObservation::PNObservation(std::function<void()> cancel) : _cancel(std::move(cancel)) {}

PNObservation::PNObservation(PNObservation&& other) noexcept : _cancel(std::exchange(other._cancel, nullptr)) {}

PNObservation& PNObservation::operator=(PNObservation&& other) noexcept {
    // The new function is in place before `former` cancels the old one at the end of the scope.
    // Moving an observation onto itself keeps it going.
    const PNObservation former(std::exchange(_cancel, std::exchange(other._cancel, nullptr)));
    return *this;
}

PNObservation::~PNObservation() {
    cancel();
}

void PNObservation::cancel() {
    if (const auto cancel = std::exchange(_cancel, nullptr))
        cancel();
}

void PNObservations::operator+=(PNObservation observation) {
    _observations.push_back(std::move(observation));
}

void PNObservations::clear() {
    // Ending an observation releases its handler, which may come back to this list.
    const auto ending = std::exchange(_observations, {});
}
