// Timers on the virtual clock.
#include <gtest/gtest.h>

#include "wintest.h"

using wintest::Make;

namespace {
std::vector<UINT> g_ids;
void CALLBACK Tick(HWND, UINT, UINT id, DWORD) { g_ids.push_back(id); }
} // namespace

TEST(Timer, FiresAsTheClockPassesItsInterval) {
    wintest::Start();
    HWND a = Make("A", WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(SetTimer(a, 4, 100, nullptr), 4u);
    win16test::AdvanceClock(99);
    EXPECT_EQ(win16test::Pump(), 0);
    win16test::AdvanceClock(1);
    EXPECT_EQ(win16test::Pump(), 1);
    auto t = wintest::Of(WM_TIMER);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].hwnd, a);
    EXPECT_EQ(t[0].wParam, 4);
    // Many intervals at once still give one message, as on the platform ...
    win16test::AdvanceClock(1000);
    EXPECT_EQ(win16test::Pump(), 1);
    // ... while running the clock gives each.
    wintest::Log().clear();
    win16test::RunClock(1000);
    EXPECT_EQ(wintest::Of(WM_TIMER).size(), 10u);
    EXPECT_EQ(GetTickCount(), 2100u);
}

TEST(Timer, ProceduresWindowlessTimersAndOrder) {
    wintest::Start();
    g_ids.clear();
    HWND a = Make("A", WS_POPUP, 0, 0, 10, 10);
    UINT free1 = SetTimer(0, 0, 30, Tick);
    UINT free2 = SetTimer(0, 0, 10, Tick);
    EXPECT_NE(free1, 0u);
    EXPECT_NE(free2, free1);
    EXPECT_EQ(SetTimer(0, 0, 10, nullptr), 0u); // without a window it needs a procedure
    SetTimer(a, 1, 20, Tick);
    win16test::RunClock(30);
    // 10: free2; 20: free2, a's; 30: free2 and free1 (the older first).
    EXPECT_EQ(g_ids, (std::vector<UINT>{free2, free2, 1, free1, free2}));
    EXPECT_TRUE(KillTimer(0, free1));
    EXPECT_FALSE(KillTimer(0, free1));
    EXPECT_FALSE(KillTimer(a, free2)); // another window's timer
}

TEST(Timer, KillingResettingAndTheWindowsEnd) {
    wintest::Start();
    HWND a = Make("A", WS_POPUP, 0, 0, 10, 10);
    SetTimer(a, 1, 100, nullptr);
    win16test::AdvanceClock(60);
    SetTimer(a, 1, 100, nullptr); // starts its interval again
    win16test::AdvanceClock(60);
    EXPECT_EQ(win16test::Pump(), 0);
    win16test::AdvanceClock(40);
    EXPECT_EQ(win16test::Pump(), 1);
    EXPECT_EQ(win16test::TimerCount(), 1);
    DestroyWindow(a);
    EXPECT_EQ(win16test::TimerCount(), 0);
    EXPECT_EQ(SetTimer(a, 1, 100, nullptr), 0u); // no such window
}

TEST(Timer, TheSystemRunsOutOfTimers) {
    wintest::Start();
    HWND a = Make("A", WS_POPUP, 0, 0, 10, 10);
    win16test::FailNextTimer();
    EXPECT_EQ(SetTimer(a, 1, 10, nullptr), 0u);
    EXPECT_EQ(SetTimer(a, 1, 10, nullptr), 1u);
    for (UINT id = 2; id <= 32; ++id)
        EXPECT_EQ(SetTimer(a, id, 10, nullptr), id);
    EXPECT_EQ(SetTimer(a, 33, 10, nullptr), 0u);
    KillTimer(a, 5);
    EXPECT_EQ(SetTimer(a, 33, 10, nullptr), 33u);
}
