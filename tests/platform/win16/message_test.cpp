// The queue: sent against posted messages, PeekMessage's filters, what is
// made only when nothing is posted, WM_QUIT, TranslateMessage,
// DispatchMessage, and the guard that keeps a waiting loop from hanging.
#include <gtest/gtest.h>

#include "wintest.h"

using wintest::Make;
using wintest::Trace;
using Lines = std::vector<std::string>;

TEST(Message, SentMessagesArriveAtOncePostedOnesInOrder) {
    wintest::Start();
    HWND a = Make("A", WS_POPUP, 0, 0, 10, 10);
    HWND b = Make("B", WS_POPUP, 0, 0, 10, 10);
    // Whatever creating the two windows logged is dropped here, so the exact traces below hold
    // nothing but the messages of this test.
    wintest::Log().clear();
    EXPECT_TRUE(PostMessage(a, WM_USER, 1, 0));
    EXPECT_TRUE(PostMessage(b, WM_USER, 2, 0));
    EXPECT_TRUE(PostMessage(a, WM_COMMAND, 3, 0));
    // Returning true makes r the answer, and false leaves the message to the usual handling.
    // WM_CLOSE with 21 must come back from SendMessage as 42.
    wintest::Hook() = [](HWND, UINT m, WPARAM w, LPARAM, LRESULT& r) {
        if (m != WM_CLOSE) return false;
        r = LRESULT(w) * 2;
        return true;
    };
    EXPECT_EQ(SendMessage(b, WM_CLOSE, 21, 0), 42);
    // Three posted messages are waiting already, yet the sent one is the sole entry: SendMessage
    // calls the procedure directly and does not drain the queue.
    EXPECT_EQ(Trace(), (Lines{"B WM_CLOSE"}));
    // Pump answers how many messages it took from the queue, so the sent WM_CLOSE is not counted.
    EXPECT_EQ(win16test::Pump(), 3);
    EXPECT_EQ(Trace(), (Lines{"B WM_CLOSE", "A WM_USER", "B WM_USER", "A WM_COMMAND"}));
    // No window has this handle. Posting reports failure at once and sending answers 0, instead of
    // queueing something that could not be delivered.
    EXPECT_FALSE(PostMessage(0x1234, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(0x1234, WM_USER, 0, 0), 0);
}

TEST(Message, PeekMessageFiltersByWindowAndRange) {
    wintest::Start();
    HWND a = Make("A", WS_POPUP, 0, 0, 10, 10);
    HWND b = Make("B", WS_POPUP, 0, 0, 10, 10);
    PostMessage(a, WM_USER + 5, 0, 0);
    PostMessage(b, WM_USER + 1, 0, 0);
    PostMessage(a, WM_USER + 1, 0, 0);
    MSG m;
    struct Case {
        HWND hwnd;
        UINT lo, hi;
        HWND gotHwnd;
        UINT gotMsg;
    };
    // Window 0 means any window and the range 0 to 0 means any message. In the last case the range
    // ends at WM_USER + 4, so the older WM_USER + 5 for A is passed over and B's message is found.
    const Case cases[] = {
        {0, 0, 0, a, WM_USER + 5},
        {b, 0, 0, b, WM_USER + 1},
        {a, WM_USER + 1, WM_USER + 1, a, WM_USER + 1},
        {0, WM_USER + 1, WM_USER + 4, b, WM_USER + 1},
    };
    for (const Case& tc : cases) {
        // PM_NOREMOVE leaves the queue as it was, so each case searches the same three messages
        // and the order of the cases does not matter.
        ASSERT_TRUE(PeekMessage(&m, tc.hwnd, tc.lo, tc.hi, PM_NOREMOVE));
        EXPECT_EQ(m.hwnd, tc.gotHwnd);
        EXPECT_EQ(m.message, tc.gotMsg);
    }
    // Both filters must hold together: A has WM_USER + 5 within this range, but B's one message,
    // WM_USER + 1, lies below it.
    EXPECT_FALSE(PeekMessage(&m, b, WM_USER + 2, WM_USER + 9, PM_REMOVE));
    // Taking one from the middle leaves the others in order.
    ASSERT_TRUE(PeekMessage(&m, 0, WM_USER + 1, WM_USER + 1, PM_REMOVE | PM_NOYIELD));
    // A and B both have a WM_USER + 1 waiting. B's was posted earlier, so it is the one taken.
    EXPECT_EQ(m.hwnd, b);
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 5u);
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a);
    EXPECT_EQ(m.message, WM_USER + 1u);
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

TEST(Message, PaintAndTimerComeOnlyWhenNothingIsPosted) {
    wintest::Start();
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    SetTimer(a, 1, 50, nullptr);
    // The test clock moves only by what it is told. Exactly 50 ms makes the timer due, so a posted
    // message, a pending paint and a timer all compete below.
    win16test::AdvanceClock(50);
    PostMessage(a, WM_USER, 0, 0);
    ASSERT_TRUE(GetUpdateRect(a, nullptr, FALSE));
    wintest::Log().clear();
    MSG m;
    std::vector<UINT> got;
    // Dispatching is part of the check: handling WM_PAINT empties the update area, and without
    // that the second and third turns would both fetch WM_PAINT. The limit of three keeps the loop
    // finite.
    for (int i = 0; i < 3 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++i) {
        got.push_back(m.message);
        DispatchMessage(&m);
    }
    EXPECT_EQ(got, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
    // The painting was done, the timer waits for its next interval.
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
    // A WM_PAINT that is not painted stays.
    InvalidateRect(a, nullptr, FALSE);
    for (int i = 0; i < 2; ++i) {
        // PM_REMOVE cannot take WM_PAINT away, because it stands for the update area. Nothing is
        // dispatched here, so the area stays and the second turn sees the message again.
        ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, WM_PAINT);
    }
    // A range that leaves WM_PAINT out does not see it.
    EXPECT_FALSE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

TEST(Message, QuitEndsGetMessageWithItsCode) {
    wintest::Start();
    HWND a = Make("A", WS_POPUP, 0, 0, 10, 10);
    PostMessage(a, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG m;
    EXPECT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_USER);
    // GetMessage answers FALSE for WM_QUIT, which is what ends a message loop. The 3 given to
    // PostQuitMessage arrives in wParam.
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3);
}

TEST(Message, AWaitingLoopFailsInsteadOfHanging) {
    wintest::Start();
    HWND a = Make("Main", WS_POPUP, 0, 0, 10, 10);
    MSG m;
    try {
        // With nothing posted, due or scripted, no message could ever arrive. The wait throws
        // QueueStuck, whose text names the waiting call and the windows, instead of blocking the
        // test run.
        GetMessage(&m, a, 0, 0);
        FAIL() << "GetMessage returned on an empty queue";
    } catch (const win16test::QueueStuck& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("\"GetMessage\""), std::string::npos) << what;
        EXPECT_NE(what.find("class \"Recorder\", text \"Main\""), std::string::npos) << what;
    }
    // What a test scripts for the idle moments runs, in order, one each.
    std::vector<int> ran;
    win16test::WhenIdle([&] { ran.push_back(1); });
    // The first callback posts nothing, so the wait must go idle a second time to reach this one.
    // Its post ends the wait with wParam 9.
    win16test::WhenIdle([&] {
        ran.push_back(2);
        PostMessage(a, WM_USER, 9, 0);
    });
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.wParam, 9);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // A timer set but not due is named.
    SetTimer(a, 5, 250, nullptr);
    try {
        // The clock stands still while waiting, so the 250 ms timer cannot fire by itself. The
        // error tells how far off it is.
        WaitMessage();
        FAIL() << "WaitMessage returned on an empty queue";
    } catch (const win16test::QueueStuck& e) {
        EXPECT_NE(std::string(e.what()).find("due in 250 ms"), std::string::npos) << e.what();
    }
}

TEST(Message, PumpStopsAQueueThatNeverEmpties) {
    wintest::Start();
    HWND a = Make("A", WS_POPUP, 0, 0, 10, 10);
    // Each WM_USER posts its successor, so the queue is never empty after a dispatch. Pump has to
    // give up by itself and throw.
    wintest::Hook() = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_USER) PostMessage(h, WM_USER, 0, 0);
        return m == WM_USER;
    };
    PostMessage(a, WM_USER, 0, 0);
    EXPECT_THROW(win16test::Pump(), win16test::QueueStuck);
    wintest::Hook() = nullptr;
}

TEST(Message, TranslateMessageMakesCharactersAheadOfTheQueue) {
    wintest::Start();
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    // Keystrokes go to the window with the focus, and the traces below expect them at A.
    ASSERT_EQ(GetFocus(), a);
    // Empties the queue of what showing the window left there, so each case below starts with its
    // own keys.
    win16test::Pump();
    struct Case {
        std::vector<int> held;
        int vk;
        int ch;
    };
    // A ch of -1 marks a key that makes no character. Control with C gives 3, since C is the third
    // letter.
    const Case cases[] = {
        {{}, 'A', 'a'},      {{VK_SHIFT}, 'A', 'A'}, {{VK_CONTROL}, 'C', 3}, {{VK_SHIFT}, '1', '!'},
        {{}, VK_OEM_2, '/'}, {{}, VK_RETURN, '\r'},  {{}, VK_LEFT, -1},
    };
    for (const Case& tc : cases) {
        for (int k : tc.held)
            win16test::KeyDown(k);
        win16test::PressKey(tc.vk);
        // The held keys are up again before Pump translates anything. Shift with A must still give
        // 'A', so the translation has to follow the key state that belongs to the queued message,
        // not the state at the time of the call.
        for (int k : tc.held)
            win16test::KeyUp(k);
        wintest::Log().clear();
        win16test::Pump();
        auto chars = wintest::Of(WM_CHAR);
        if (tc.ch < 0) {
            EXPECT_TRUE(chars.empty()) << tc.vk;
            continue;
        }
        ASSERT_EQ(chars.size(), 1u) << tc.vk;
        EXPECT_EQ(chars[0].wParam, tc.ch) << tc.vk;
        // The character comes between its key's down and up.
        Lines keys = Trace({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
        // A held Shift can add its own down and up to the trace, so only the two neighbours of
        // WM_CHAR are compared, not the whole list.
        auto at = std::find(keys.begin(), keys.end(), "A WM_CHAR");
        ASSERT_NE(at, keys.end());
        EXPECT_EQ(*(at - 1), "A WM_KEYDOWN");
        EXPECT_EQ(*(at + 1), "A WM_KEYUP");
    }
}

namespace {
// A timer procedure gets no pointer to caller data, so its calls are collected in a global, which
// a test must clear before use.
std::vector<std::pair<UINT, DWORD>> g_fired;
void CALLBACK OnTimer(HWND, UINT msg, UINT id, DWORD time) {
    EXPECT_EQ(msg, WM_TIMER);
    g_fired.emplace_back(id, time);
}
} // namespace

TEST(Message, DispatchCallsOnlyTheTimersOwnProcedure) {
    wintest::Start();
    g_fired.clear();
    HWND a = Make("A", WS_POPUP, 0, 0, 10, 10);
    SetTimer(a, 7, 10, OnTimer);
    win16test::AdvanceClock(10);
    wintest::Log().clear();
    win16test::Pump();
    ASSERT_EQ(g_fired.size(), 1u);
    // The pair is the timer's id and the clock at the call: advancing by 10 after Start gives 10.
    EXPECT_EQ(g_fired[0], (std::pair<UINT, DWORD>{7, 10}));
    EXPECT_TRUE(wintest::Of(WM_TIMER).empty()); // the procedure took it
    // A posted WM_TIMER naming some address reaches the window, not the address.
    MSG forged{a, WM_TIMER, 99, LPARAM(OnTimer), 0, {0, 0}};
    // No timer 99 was set, so the address in lParam matches no known timer and must not be called.
    // The count of calls stays at 1 and the window's log gains its first WM_TIMER.
    DispatchMessage(&forged);
    EXPECT_EQ(g_fired.size(), 1u);
    EXPECT_EQ(wintest::Of(WM_TIMER).size(), 1u);
}

TEST(Message, RegisteredNamesShareValuesWithClipboardFormats) {
    UINT m = RegisterWindowMessage("KjNotify");
    // Registered messages take their values from 0xC000 upwards, clear of WM_USER and the system's
    // messages.
    EXPECT_GE(m, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("KJNOTIFY"), m);
    // Both functions draw on one table of names that ignores case, so this third spelling gives
    // the same number again.
    EXPECT_EQ(RegisterClipboardFormat("kjnotify"), m);
    EXPECT_NE(RegisterWindowMessage("KjOther"), m);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

TEST(Message, DestroyedWindowsLoseTheirPostedMessages) {
    wintest::Start();
    HWND a = Make("A", WS_POPUP, 0, 0, 10, 10);
    HWND b = Make("B", WS_POPUP, 0, 0, 10, 10);
    PostMessage(a, WM_USER, 0, 0);
    PostMessage(b, WM_USER, 0, 0);
    // The post for A goes with its window. The log is cleared after this call, so what destruction
    // itself sent is not mistaken for a posted message.
    DestroyWindow(a);
    wintest::Log().clear();
    EXPECT_EQ(win16test::Pump(), 1);
    EXPECT_EQ(Trace(), (Lines{"B WM_USER"}));
}
