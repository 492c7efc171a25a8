/*
 * Runs the tests inside one TestEnvironment, which outlives them all.
 */
#include "support/runtime/TestEnvironment.h"

#include <gmock/gmock.h>

int main(int argumentCount, char** arguments) {
    testing::InitGoogleMock(&argumentCount, arguments);
    const TestEnvironment environment;
    return RUN_ALL_TESTS();
}
