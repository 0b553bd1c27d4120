// Runs a piece of code with each of its allocations failing in turn.
#pragma once

#include <gtest/gtest.h>
#include <win16test.h>

namespace win16test {

/* Runs trial() with its first, second, ... allocation failing until a run
 * injects no failure (that run went through whole), however many
 * allocations the code makes.  After each run the blocks in use, GDI objects
 * and device contexts are as many as before it.  Answers how many runs had
 * a failure injected. */
template <class Trial> int EachAllocationFailing(Trial&& trial) {
    for (int n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " failing");
        int blocks = LiveBlocks(), objects = GdiObjectCount(), dcs = OpenDCs();
        FailAllocation(n);
        trial();
        bool injected = InjectedFailures() > 0;
        FailAllocation(0);
        EXPECT_EQ(LiveBlocks(), blocks) << "blocks left behind";
        EXPECT_EQ(GdiObjectCount(), objects) << "GDI objects left behind";
        EXPECT_EQ(OpenDCs(), dcs) << "device contexts left open";
        if (!injected || testing::Test::HasFatalFailure()) return n - 1;
    }
}

} // namespace win16test
