// Input: focus and activation, keys with their state, typed text, the mouse
// with capture and double clicks, and the cursor.
#include <gtest/gtest.h>

#include "wintest.h"

using wintest::Make;
using wintest::Trace;
using Lines = std::vector<std::string>;

// Trace lists the logged messages of the named kinds in the order they arrived, not in the order
// the kinds are named. That is how the expected lines can show each loss of focus ahead of the
// matching gain.
TEST(Input, FocusMovesWithItsMessages) {
    wintest::Start();
    HWND p = Make("P", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND a = Make("A", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, p, 1);
    HWND b = Make("B", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, p, 2);
    EXPECT_EQ(GetFocus(), p); // activation gave it to the window
    // Creation and activation have already logged focus messages. Clearing them makes index 0
    // below the first SetFocus and index 1 the second.
    wintest::Log().clear();
    EXPECT_EQ(SetFocus(a), p);
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(SetFocus(b), b); // no messages for the same window
    EXPECT_EQ(Trace({WM_SETFOCUS, WM_KILLFOCUS}),
              (Lines{"P WM_KILLFOCUS", "A WM_SETFOCUS", "A WM_KILLFOCUS", "B WM_SETFOCUS"}));
    auto kills = wintest::Of(WM_KILLFOCUS);
    EXPECT_EQ(kills[1].wParam, b);                    // the window that gets the focus
    EXPECT_EQ(wintest::Of(WM_SETFOCUS)[1].wParam, a); // the window that lost it
    // Destroying the focus window leaves no focus at all; it does not pass to the parent or to the
    // sibling.
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(SetFocus(0x1234), 0);
}

TEST(Input, ActivationFollowsShowingAndDestroying) {
    wintest::Start();
    HWND main = Make("M", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 200);
    HWND popup = Make("D", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, main);
    EXPECT_EQ(GetActiveWindow(), popup);
    EXPECT_EQ(GetFocus(), popup);
    auto acts = wintest::Of(WM_ACTIVATE);
    // Showing main activates it, showing the popup deactivates main and then activates the popup.
    // The assertion stops the test before acts[1] could be read out of range.
    ASSERT_GE(acts.size(), 3u);
    EXPECT_EQ(acts[1].hwnd, main); // main hears it is no longer active, and of whom
    EXPECT_EQ(acts[1].wParam, WA_INACTIVE);
    EXPECT_EQ(LOWORD(acts[1].lParam), popup);
    wintest::Log().clear();
    // The activation changes hands before WM_DESTROY, so the popup still hears that it goes
    // inactive while it is a live window.
    DestroyWindow(popup);
    EXPECT_EQ(GetActiveWindow(), main); // the owner takes over
    EXPECT_EQ(GetFocus(), main);
    EXPECT_EQ(Trace({WM_ACTIVATE, WM_DESTROY}),
              (Lines{"D WM_ACTIVATE", "M WM_ACTIVATE", "D WM_DESTROY"}));
}

TEST(Input, KeysGoToTheFocusAndKeepTheirState) {
    wintest::Start();
    HWND p = Make("P", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // Pumping first delivers whatever creation left in the queue, so that the cleared log then
    // holds key traffic alone.
    win16test::Pump();
    wintest::Log().clear();
    win16test::KeyDown(VK_SHIFT);
    // The async state moves at once, GetKeyState once the message is taken.
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    win16test::Pump();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    // A second down with no up between them is how a held key looks. It gives a second WM_KEYDOWN
    // that differs from the first in bit 30.
    win16test::KeyDown(VK_SHIFT); // held: repeats
    win16test::KeyUp(VK_SHIFT);
    win16test::Pump();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    auto downs = wintest::Of(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].hwnd, p);
    EXPECT_EQ(downs[0].wParam, VK_SHIFT);
    // The low word is the repeat count, 1, and bits 16 to 23 hold the scan code.
    EXPECT_EQ(DWORD(downs[0].lParam), 0x002A0001u); // scan code 2A, once
    EXPECT_EQ(DWORD(downs[1].lParam), 0x402A0001u); // it was down before
    // 0xC0 in the top byte is bit 30, the key was down before, together with bit 31, the key is
    // going up.
    EXPECT_EQ(DWORD(wintest::Of(WM_KEYUP)[0].lParam), 0xC02A0001u);
    // The low bit: pressed since the last call.
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 1, 1);
    // The call just above used the bit up, and no press came in between, so this one reads 0.
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 1, 0);

    // Toggle keys keep their low bit in GetKeyState.
    win16test::PressKey(VK_CAPITAL);
    win16test::Pump();
    // Exactly 1 means two things: the toggle is on, and the high bit is clear because the key
    // itself is up again.
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);
    BYTE state[256];
    GetKeyboardState(state);
    EXPECT_EQ(state[VK_CAPITAL], 1);
    // Caps Lock is still on from the press above, so the lower-case text has to come out as "AB".
    win16test::TypeText("ab");
    // The typed keys are still queued here, so clearing the log loses none of their characters.
    wintest::Log().clear();
    win16test::Pump();
    std::string typed;
    for (auto& s : wintest::Of(WM_CHAR))
        typed += char(s.wParam);
    EXPECT_EQ(typed, "AB");
}

TEST(Input, TypedTextArrivesAsCharacters) {
    wintest::Start();
    Make("P", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    win16test::Pump();
    wintest::Log().clear();
    // The text mixes capitals, shifted signs and a character outside ASCII. The hex escape ends at
    // the exclamation mark, since that is no hex digit.
    win16test::TypeText("Hi, 5% \xE9!");
    win16test::Pump();
    std::string typed;
    for (auto& s : wintest::Of(WM_CHAR))
        typed += char(s.wParam);
    EXPECT_EQ(typed, "Hi, 5% \xE9!");
    EXPECT_GE(GetKeyState(VK_SHIFT), 0); // Shift went up again
}

TEST(Input, WithoutFocusKeysAreSystemKeysOfTheActiveWindow) {
    wintest::Start();
    HWND p = Make("P", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    win16test::Pump();
    SetFocus(0);
    wintest::Log().clear();
    // The focus is back on p before anything is pumped, yet X still arrives as a system key. What
    // counts is the focus at the moment of the press, not when the message is taken.
    win16test::PressKey('X');
    SetFocus(p);
    win16test::KeyDown(VK_MENU);
    win16test::PressKey('F');
    win16test::KeyUp(VK_MENU);
    win16test::Pump();
    EXPECT_EQ(Trace({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR, WM_CHAR}),
              (Lines{"P WM_SYSKEYDOWN", "P WM_SYSCHAR", "P WM_SYSKEYUP", "P WM_SYSKEYDOWN",
                     "P WM_SYSKEYDOWN", "P WM_SYSCHAR", "P WM_SYSKEYUP", "P WM_SYSKEYUP"}));
    auto alt = wintest::Of(WM_SYSKEYDOWN);
    // The three system key downs are X, Alt and F in that order, so index 2 is F. Bit 29 is the
    // context code, set while Alt is held.
    EXPECT_TRUE(alt[2].lParam & (1L << 29)); // Alt was down
}

TEST(Input, MouseGoesToTheWindowUnderItOrTheCapture) {
    wintest::Start();
    HWND p = Make("P", WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 100, 200, 200);
    // The border is one pixel wide, so the parent's client area starts at 101,101 on the screen
    // and the child's at 111,111. The coordinates further down rest on these numbers.
    HWND c = Make("C", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, p, 5);
    win16test::Pump();
    wintest::Log().clear();
    win16test::Click(c, 3, 4);
    win16test::Pump();
    EXPECT_EQ(Trace({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_PARENTNOTIFY, WM_MOUSEMOVE}),
              (Lines{"P WM_PARENTNOTIFY", "C WM_MOUSEMOVE", "C WM_LBUTTONDOWN", "C WM_LBUTTONUP"}));
    auto down = wintest::Of(WM_LBUTTONDOWN)[0];
    EXPECT_EQ(down.lParam, MAKELPARAM(3, 4));
    EXPECT_EQ(down.wParam, MK_LBUTTON);
    // The button flags in wParam give the state after the event, so the release no longer carries
    // MK_LBUTTON.
    EXPECT_EQ(wintest::Of(WM_LBUTTONUP)[0].wParam, 0);
    auto pn = wintest::Of(WM_PARENTNOTIFY)[0];
    EXPECT_EQ(pn.wParam, WM_LBUTTONDOWN);
    // The click at 3,4 in the child is moved by the child's own offset of 10,10.
    EXPECT_EQ(pn.lParam, MAKELPARAM(13, 14)); // in the parent's client area

    // The capture window gets the mouse anywhere, in its own coordinates.
    SetCapture(c);
    wintest::Log().clear();
    win16test::MoveMouse(50, 60);
    win16test::Pump();
    auto moves = wintest::Of(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, c);
    // LOWORD is unsigned, so without the cast -61 would read as 65475. The child's client origin,
    // 111, is taken from the screen position.
    EXPECT_EQ(int16_t(LOWORD(moves[0].lParam)), 50 - 111);
    EXPECT_EQ(int16_t(HIWORD(moves[0].lParam)), 60 - 111);
    // The capture has to end here, or the moves below would still go to the child and no hit test
    // would take place.
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0);

    // Outside the client area: a non-client message; on a disabled child:
    // the parent.
    wintest::Log().clear();
    win16test::MoveMouse(100, 150); // the parent's border
    EnableWindow(c, FALSE);
    // The point lies inside the child, at 4,4 of its client area, but a disabled window is passed
    // over.
    win16test::MoveMouse(115, 115);
    win16test::Pump();
    EXPECT_EQ(Trace({WM_NCMOUSEMOVE, WM_MOUSEMOVE}), (Lines{"P WM_NCMOUSEMOVE", "P WM_MOUSEMOVE"}));
    EXPECT_EQ(wintest::Of(WM_NCMOUSEMOVE)[0].wParam, HTBORDER);
}

TEST(Input, DoubleClicksNeedTheClassStyleAndQuickPresses) {
    for (UINT style : {UINT(0), UINT(CS_DBLCLKS)}) {
        // Each round starts from a fresh state, so no click or clock time from the first style
        // carries over to the second.
        win16test::Reset();
        wintest::Start(style);
        HWND a = Make("A", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
        win16test::Click(a, 10, 10);
        // The clock moves between clicks while all of them stay queued until the one Pump below.
        // Each press must therefore keep the time at which it was made.
        win16test::AdvanceClock(200);
        win16test::Click(a, 11, 11); // a double click where the class wants one
        win16test::AdvanceClock(600);
        win16test::Click(a, 11, 11); // too late
        win16test::AdvanceClock(100);
        win16test::Click(a, 30, 30); // too far
        wintest::Log().clear();
        win16test::Pump();
        Lines presses = Trace({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
        // Just the second press depends on the style: it comes 200 ms after the first and one
        // pixel away. The third is 600 ms late, the fourth 19 pixels off.
        Lines expect = {"A WM_LBUTTONDOWN", style ? "A WM_LBUTTONDBLCLK" : "A WM_LBUTTONDOWN",
                        "A WM_LBUTTONDOWN", "A WM_LBUTTONDOWN"};
        EXPECT_EQ(presses, expect) << style;
    }
}

TEST(Input, CursorPositionShapeAndClipping) {
    wintest::Start();
    win16test::MoveMouse(5000, -3);
    POINT p;
    GetCursorPos(&p);
    // The position is held to the screen, whose last column is 639; the negative y becomes 0.
    EXPECT_EQ(p.x, 639);
    EXPECT_EQ(p.y, 0);
    RECT fence{100, 100, 200, 150};
    ClipCursor(&fence);
    SetCursorPos(10, 300);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 100);
    // The right and bottom edges of the rectangle are exclusive, so y 300 is held to 149 and not
    // 150.
    EXPECT_EQ(p.y, 149);
    // Without lifting the fence, the later move to 20,20 would be held at 100,100, outside the 50
    // by 50 window.
    ClipCursor(nullptr);
    SetCursorPos(10, 300);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 10);

    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    EXPECT_TRUE(wait);
    EXPECT_EQ(LoadCursor(0, IDC_WAIT), wait);
    EXPECT_TRUE(win16test::IsSystemCursor(wait, IDC_WAIT));
    EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(5)), 0);
    EXPECT_EQ(LoadCursor(GetModuleHandle(nullptr), "NOSUCHCURSOR"), 0);
    // SetCursor returns the cursor it replaces. That is how the test sees the arrow it started
    // with and puts it back two lines further on.
    HCURSOR before = SetCursor(wait);
    EXPECT_TRUE(win16test::IsSystemCursor(before, IDC_ARROW));
    EXPECT_EQ(SetCursor(before), wait);

    // Moving over a window shows its class's cursor.
    WNDCLASS wc{};
    wc.lpfnWndProc = wintest::RecordProc;
    wc.hCursor = LoadCursor(0, IDC_CROSS);
    wc.lpszClassName = "Cross";
    RegisterClass(&wc);
    HWND h = CreateWindow("Cross", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0, nullptr);
    win16test::MoveMouse(20, 20);
    // Nothing is pumped after the move, so the cursor must change, and WM_SETCURSOR must be sent,
    // during the move itself.
    EXPECT_TRUE(win16test::IsSystemCursor(GetCursor(), IDC_CROSS));
    auto set = wintest::Of(WM_SETCURSOR);
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(set.back().wParam, h);
    EXPECT_EQ(LOWORD(set.back().lParam), HTCLIENT);
    // lParam joins the hit test code in its low word with the mouse message that caused the call
    // in its high word.
    EXPECT_EQ(HIWORD(set.back().lParam), WM_MOUSEMOVE);
}
