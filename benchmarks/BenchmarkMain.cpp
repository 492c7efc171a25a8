/*
 * Runs the registered benchmarks with one test environment alive around them, made after the
 * library has taken its own flags from the arguments.
 */
#include "support/runtime/TestEnvironment.h"

#include <benchmark/benchmark.h>

int main(int argumentCount, char** arguments) {
    benchmark::Initialize(&argumentCount, arguments);
    const TestEnvironment environment;
    benchmark::RunSpecifiedBenchmarks();
}
