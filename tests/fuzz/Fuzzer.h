#pragma once

#include "support/runtime/TestEnvironment.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <source_location>

// Included by one file of each program, which defines `fuzz`. A crash, a hang, a leak, an exception that escapes or a
// failed `check` is a finding.

void fuzz(std::string_view input);

inline void check(bool condition, const std::source_location& where = std::source_location::current()) {
    if (condition)
        return;
    std::fprintf(stderr, "%s:%u: the check failed\n", where.file_name(), where.line());
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TestEnvironment environment;
    fuzz({reinterpret_cast<const char*>(data), size});
    return 0;
}

/// Fontconfig keeps its configuration behind offsets, which LeakSanitizer does not see as pointers.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
