#include "stbtest.h"

using stbtest::Options;
using stbtest::Pane;

namespace {

// The live panes run on the 500 ms timer.  The international settings are
// read once per load; this program reads them from an empty WIN.INI, so the
// defaults hold ("MM/dd/yy", 12-hour clock, "AM"/"PM", ":").
class StbTimerTest : public stbtest::Bar {
protected:
    // Makes a new bar on every call, so a test that loops destroys the previous one itself.
    void Live(std::vector<StbPane> list) {
        Make(400, 24);
        Options o;
        o.noTimer = 0;
        ASSERT_EQ(Configure(std::move(list), o), STB_OK);
    }
};

} // namespace

// The date is followed by three spaces even when no time comes after it, as the last case shows.
TEST_F(StbTimerTest, DateAndTimePanesFollowTheClock) {
    struct Case {
        int hour, minute, second;
        DWORD flags;
        const char* expected;
    } cases[] = {
        {14, 5, 9, STBP_DATE | STBP_TIME, "12/20/93   2:05:09 PM"},
        {0, 30, 0, STBP_TIME, "12:30:00 AM"},
        {12, 0, 0, STBP_TIME, "12:00:00 PM"},
        {9, 5, 0, STBP_DATE, "12/20/93   "},
    };
    for (const Case& c : cases) {
        Live({Pane(c.flags, 30)});
        win16test::SetNow(1993, 12, 20, c.hour, c.minute, c.second);
        // Stopping 1 ms short of the period shows that configuring the bar fills in no text by
        // itself.
        win16test::RunClock(499);
        EXPECT_EQ(Text(0), "") << "before the first tick";
        win16test::RunClock(1);
        EXPECT_EQ(Text(0), c.expected);
        DestroyWindow(hwnd);
    }
}

TEST_F(StbTimerTest, TheClockPaneIsRedrawnEveryTick) {
    Live({Pane(STBP_TIME, 20)});
    win16test::SetNow(2005, 1, 5, 23, 59, 59);
    win16test::RunClock(500);
    EXPECT_EQ(Text(0), "11:59:59 PM");
    win16test::ClearWindowJournal(hwnd);
    win16test::RunClock(1000); // two ticks; the clock moved on with them
    EXPECT_EQ(Text(0), "12:00:00 AM");
    // Both ticks fall within the same second, at 12:00:00 and half a second later, so the second
    // one redraws an unchanged text.
    EXPECT_EQ(Drawn().size(), 2u);
    win16test::Pump();
    EXPECT_FALSE(All(4, 124, 4, 20, stbtest::Face())); // the text is on the screen
}

TEST_F(StbTimerTest, LockKeyPanesNameTheKeysThatAreOn) {
    // A pane names only the keys in its own flags, joined without a separator. The third pane has
    // none and must stay empty.
    Live({Pane(STBP_NUMLOCK | STBP_SCROLLLOCK, 12), Pane(STBP_CAPSLOCK, 6), Pane(0, 6)});
    struct Case {
        uint8_t flags;
        const char* first;
        const char* second;
    } cases[] = {
        {KB_NUMLOCK, "Num", ""},
        {KB_NUMLOCK | KB_SCROLLLOCK, "NumScroll", ""},
        {KB_SCROLLLOCK | KB_CAPSLOCK, "Scroll", "Caps"},
        {KB_LEFTSHIFT | KB_INSERT, "", ""},
    };
    // The same bar serves all cases, so the last one also shows that names vanish when the keys go
    // off.
    for (const Case& c : cases) {
        biostest::SetKeyboardFlags(c.flags);
        // Compared as a difference, because the count goes on from case to case. Two panes want
        // the keys, yet a tick reads them once.
        int reads = biostest::ShiftStatusReads();
        win16test::RunClock(500);
        EXPECT_EQ(biostest::ShiftStatusReads(), reads + 1); // once per step
        EXPECT_EQ(Text(0), c.first) << int(c.flags);
        EXPECT_EQ(Text(1), c.second) << int(c.flags);
        EXPECT_EQ(Text(2), "");
    }
}

// The lock keys pressed on the keyboard turn their panes on and off.
TEST_F(StbTimerTest, LockKeyPanesFollowTheKeysPressed) {
    Live({Pane(STBP_NUMLOCK | STBP_CAPSLOCK | STBP_SCROLLLOCK, 20)});
    struct Step {
        int key;
        const char* shown;
    } steps[] = {
        {VK_NUMLOCK, "Num"},        {VK_CAPITAL, "NumCaps"}, {VK_SCROLL, "NumCapsScroll"},
        {VK_NUMLOCK, "CapsScroll"}, {VK_CAPITAL, "Scroll"},  {VK_SCROLL, ""},
    };
    for (const Step& s : steps) {
        win16test::PressKey(s.key);
        win16test::RunClock(500);
        EXPECT_EQ(Text(0), s.shown) << s.key;
    }
    // The flags a test sets are the keyboard's too.
    biostest::SetKeyboardFlags(KB_CAPSLOCK);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    EXPECT_EQ(GetKeyState(VK_NUMLOCK) & 1, 0);
    win16test::PressKey(VK_NUMLOCK);
    win16test::RunClock(500);
    EXPECT_EQ(Text(0), "NumCaps");
}

// Four ticks pass. The count is compared with 0 itself, so it must start from zero in this test.
TEST_F(StbTimerTest, APaneWithoutLockKeysNeverAsksTheKeyboard) {
    Live({Pane(STBP_TIME, 20)});
    win16test::RunClock(2000);
    EXPECT_EQ(biostest::ShiftStatusReads(), 0);
}

TEST_F(StbTimerTest, TheTimerMovesTheMarqueeAndTheHostCanForceAStep) {
    Live({Pane(0, 10)});
    Send(STBM_SETTEXT, 0, LPARAM("ABCDEFGHIJKL"));
    Send(STBM_SETSCROLLMODE, 0, 1);
    // Three ticks, one position each; the refresh below adds a fourth without waiting for the
    // timer.
    win16test::RunClock(1500);
    EXPECT_EQ(Entry(0).nScrollPos, 3);
    Send(STBM_REFRESH, 0);
    EXPECT_EQ(Entry(0).nScrollPos, 4);

    // No timer when the configuration says so: nothing moves.
    Make(400, 24);
    // The default Options leave the timer off, so the time that filled three ticks above now
    // leaves the clock pane empty.
    ASSERT_EQ(Configure({Pane(STBP_TIME, 10)}), STB_OK);
    win16test::RunClock(1500);
    EXPECT_EQ(Text(0), "");
}

TEST_F(StbTimerTest, AGaugeHidesTheMarqueeUntilItEnds) {
    Live({Pane(0, 10)});
    Send(STBM_SETTEXT, 0, LPARAM("ABCDEFGHIJKL"));
    Send(STBM_SETSCROLLMODE, 0, 1);
    Send(STBM_BEGINGAUGE, 0);
    // Two ticks pass without moving the text. The scroll mode outlives the gauge: it is not set
    // again, and the first tick after the end moves to position 1.
    win16test::RunClock(1000);
    EXPECT_EQ(Entry(0).nScrollPos, 0);
    Send(STBM_ENDGAUGE, 0);
    win16test::RunClock(500);
    EXPECT_EQ(Entry(0).nScrollPos, 1);
}
