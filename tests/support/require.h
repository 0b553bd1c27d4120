// What a test needs of the machine: a service, a driver or a checking tool.
// Under scripts/test (which sets KJ_REQUIRE_ALL=1) a missing one fails the
// test and says what is missing; only a hand run without it skips, and says
// so.  Every test that skips for want of one goes through KJ_MISSING.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace kjtest {

inline bool RequireAll() {
    const char* value = std::getenv("KJ_REQUIRE_ALL");
    return value && *value && std::strcmp(value, "0") != 0;
}

} // namespace kjtest

// Ends the test for want of what the text names: a failure when everything
// is required, else a skip.  Used where GTEST_SKIP would be.
#define KJ_MISSING(what)                                                                           \
    do {                                                                                           \
        const std::string kj_missing_ = (what);                                                    \
        if (::kjtest::RequireAll())                                                                \
            GTEST_FAIL() << "missing: " << kj_missing_                                             \
                         << " (KJ_REQUIRE_ALL is set: this run needs it)";                         \
        else                                                                                       \
            GTEST_SKIP() << kj_missing_ << " (a hand run without it skips)";                       \
    } while (0)
