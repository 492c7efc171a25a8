#include "platform/runtime/PNFormat.h"

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNumbers.h"

#include <gtest/gtest.h>

namespace {

TEST(PNFormat, WritesEachKindOfArgument) {
    const std::pair<std::string, std::string> cases[] = {
        {PNFormat("%{public}@ and %@, 100%%", "100%d", std::shared_ptr<PNObject>()), "100%d and (null), 100%"},
        {PNFormat("%ld:%02ld %04d %X %c", -1, 5UL, -7, 255, '+'), "-1:05 -007 FF +"},
        {PNFormat("%.*g %g %g %.1f %f", 17, 0.1, 1e-5, 8, 2.25F, -PNNaN), "0.10000000000000001 1e-05 8 2.2 nan"},
        {PNFormat("%2$@ of %1$@", 1.5, PNArray{1, "two"}), "(1, two) of 1.5"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);

    const auto object = PNMake<PNObject>();
    EXPECT_EQ(PNFormat("%@", object), PNFormat("<PNObject: %p>", object.get()));
}

TEST(PNFormat, RefusesWhatDoesNotFit) {
    for (const char* format : {"%d", "%p", "%f %f", "%0$f", "%n", "%", "%{public"})
        EXPECT_THROW(PNFormat(format, 1.5), PNInvalidArgumentException) << format;
}

} // namespace
