/*
 * Measures what setting an observed property costs when many observers watch another key, and how
 * many allocations it makes when nobody watches the key that is set. The replaced `operator new`
 * at the end counts into a thread-local variable, which the second benchmark reads before and
 * after each call.
 */
#include "platform/runtime/PNObject.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// One counter per thread needs no locking, and allocations on other threads do not disturb the
// count.
thread_local std::size_t allocations = 0;

class Model final : public PNObject {
    PN_OBJECT(Model, PNObject);

public:
    void setRate(double rate) { assign("rate", _rate, rate); }

private:
    static void declareKeys(PNKeys<Self>& keys) {
        keys.add("rate", &Self::_rate, &Self::setRate);
        // This key has no member behind it. It is there to be observed while `rate` is the one
        // being set.
        keys.add("volume");
    }

    double _rate = 0;
};

/// One observer of the key that changes, and `range(0)` of another key. The times should be level.
void changeAmongUnrelatedObservers(benchmark::State& state) {
    const auto model = PNMake<Model>();
    PNObservations observations;
    observations += model->observe("rate", [] {});
    for (int i = 0; i < state.range(0); ++i)
        observations += model->observe("volume", [] {});

    for ([[maybe_unused]] auto round : state)
        model->setRate(1);
}
BENCHMARK(changeAmongUnrelatedObservers)->Arg(10)->Arg(10'000);

void changeThatNobodyObserves(benchmark::State& state) {
    const auto model = PNMake<Model>();
    // Keeps the model observed, though not for `rate`, so the case is not that of an object
    // without observers.
    const auto ofAnotherKey = model->observe("volume", [] {});

    std::size_t made = 0;
    for ([[maybe_unused]] auto round : state) {
        // Taken right before the call, so allocations made elsewhere in the loop are left out.
        const std::size_t before = allocations;
        model->setRate(1);
        made += allocations - before;
    }
    state.counters["allocations"] = static_cast<double>(made);
}
BENCHMARK(changeThatNobodyObserves);

} // namespace

// Replaces the global operator for the whole program that this is linked into. The standard array
// form calls it too, so arrays are counted as well.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    return std::malloc(size);
}

// Memory from the operator above comes from `std::malloc`, so both forms of delete must hand it to
// `std::free`.
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
