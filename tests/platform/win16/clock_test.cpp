/*
 * Drives the simulated clock and date by hand, and checks the fresh Windows directory the tests
 * run in. Time stands still unless AdvanceClock moves it, and the first test counts on ticks
 * starting at 0.
 */
#include <gtest/gtest.h>
#include <win16test.h>
#include <windows.h>

#include <cstdlib>

TEST(Clock, TicksMoveOnlyWhenAdvanced) {
    EXPECT_EQ(GetTickCount(), 0u);
    win16test::AdvanceClock(1500);
    EXPECT_EQ(GetTickCount(), 1500u);
    EXPECT_EQ(GetCurrentTime(), 1500u);
}

TEST(Clock, NowFollowsTheClock) {
    win16test::SetNow(2000, 2, 29, 23, 59, 59, 999000);
    int64_t s = 0;
    uint32_t us = 0;
    win16::CurrentDateTime(&s, &us);
    // The last second of 29 February 2000. One more millisecond carries 999000 microseconds into
    // the next second, the first of 1 March.
    EXPECT_EQ(s, 951868799);
    EXPECT_EQ(us, 999000u);
    win16test::AdvanceClock(1);
    win16::CurrentDateTime(&s, &us);
    EXPECT_EQ(s, 951868800);
    EXPECT_EQ(us, 0u);
}

TEST(Reset, GivesAFreshWindowsDirectory) {
    const char* dir = std::getenv("WINDIR");
    ASSERT_NE(dir, nullptr);
    EXPECT_EQ(win16test::WindowsDir(), dir);
    win16test::WriteFile("WIN.INI", "[intl]\n");
    EXPECT_EQ(win16test::ReadFile("WIN.INI"), "[intl]\n");
}
