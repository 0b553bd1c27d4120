// Buttons, statics and scroll bars: check states, clicks by mouse and
// Space, owner drawing, dialog codes, and the scroll bars of controls and
// of windows.
#include <gtest/gtest.h>

#include "ctltest.h"

using ctltest::Control;
using ctltest::R;

namespace {

// The fixed size of 80 by 24 is what the owner-draw test expects as its item rectangle.
HWND Button(HWND parent, DWORD kind, WORD id, int x = 10, int y = 10) {
    return Control(parent, "BUTTON", "&Press", kind, x, y, 80, 24, id);
}

} // namespace

// Tries each kind with a check state of 2 set by message, then with three clicks starting from 0.
// Push buttons hold no state, two-state kinds reduce 2 to 1, and three-state kinds keep it. Only
// the automatic kinds change on a click: a check box goes 1, 0, 1, a three-state box 1, 2, 0, and
// a radio button stays at 1.
TEST(Button, CheckStatesFollowTheKind) {
    struct Case {
        DWORD kind;
        UINT afterSetTwo; // BM_SETCHECK 2, then BM_GETCHECK
        UINT afterClicks[3];
    } cases[] = {
        {BS_PUSHBUTTON, 0, {0, 0, 0}},  {BS_DEFPUSHBUTTON, 0, {0, 0, 0}},
        {BS_CHECKBOX, 1, {0, 0, 0}},    {BS_AUTOCHECKBOX, 1, {1, 0, 1}},
        {BS_3STATE, 2, {0, 0, 0}},      {BS_AUTO3STATE, 2, {1, 2, 0}},
        {BS_RADIOBUTTON, 1, {0, 0, 0}}, {BS_AUTORADIOBUTTON, 1, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        HWND parent = ctltest::Parent();
        HWND b = Button(parent, c.kind, 5);
        SendMessage(b, BM_SETCHECK, 2, 0);
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), LRESULT(c.afterSetTwo)) << c.kind;
        SendMessage(b, BM_SETCHECK, 0, 0);
        for (UINT expect : c.afterClicks) {
            // The parent sees the new state when it hears the click.
            LRESULT seen = -1;
            // The callback writes to this round's variable, so it is installed anew for every
            // click. The initial -1 differs from any real state and shows when no click was heard.
            R().onCommand = [&](const ctltest::Command& cmd) {
                if (cmd.code == BN_CLICKED) seen = SendMessage(cmd.from, BM_GETCHECK, 0, 0);
            };
            win16test::Click(b, 5, 5);
            win16test::Pump();
            // Without the pause the next click could arrive as a double click and upset the count
            // of three.
            win16test::AdvanceClock(1000); // no double click
            EXPECT_EQ(seen, LRESULT(expect)) << c.kind;
        }
        EXPECT_EQ(R().Codes(5), (std::vector<int>{BN_CLICKED, BN_CLICKED, BN_CLICKED})) << c.kind;
        // Takes the button along, so that the next kind starts with a window of its own.
        DestroyWindow(parent);
    }
}

TEST(Button, AClickNeedsThePressAndTheReleaseInsideAndSpaceClicksToo) {
    HWND parent = ctltest::Parent();
    HWND b = Button(parent, BS_PUSHBUTTON, 7);
    POINT p{20, 20};
    ClientToScreen(b, &p);
    win16test::MoveMouse(p.x, p.y);
    win16test::MouseDown();
    win16test::Pump();
    // Pressed in, with the focus and the capture.
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), 4 | 8);
    EXPECT_EQ(GetCapture(), b);
    // 200 to the right is well outside the 80 wide button. The pressed bit, 4, goes while the
    // focus bit, 8, stays, and the capture keeps the mouse messages coming.
    win16test::MoveMouse(p.x + 200, p.y);
    win16test::Pump();
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), 8);
    win16test::MouseUp();
    win16test::Pump();
    EXPECT_EQ(GetCapture(), 0);
    // Released outside, so no click is reported although the press began inside.
    EXPECT_TRUE(R().Codes(7).empty());

    // Works because the mouse press left the focus on the button.
    win16test::PressKey(VK_SPACE);
    win16test::Pump();
    EXPECT_EQ(R().Codes(7), std::vector<int>{BN_CLICKED});
    // A group box takes no clicks.
    HWND g = Control(parent, "BUTTON", "Group", BS_GROUPBOX, 100, 100, 100, 100, 8);
    win16test::Click(g, 5, 50);
    win16test::Pump();
    EXPECT_TRUE(R().Codes(8).empty());
}

TEST(Button, AutoRadioButtonsClearTheRestOfTheirGroupOnly) {
    HWND parent = ctltest::Parent();
    // WS_GROUP opens a group that runs up to the next window with that style: a, b and c belong
    // together, and d begins another.
    HWND a = Button(parent, BS_AUTORADIOBUTTON | WS_GROUP, 1, 10, 10);
    HWND b = Button(parent, BS_AUTORADIOBUTTON, 2, 10, 40);
    HWND c = Button(parent, BS_AUTORADIOBUTTON, 3, 10, 70);
    HWND d = Button(parent, BS_AUTORADIOBUTTON | WS_GROUP, 4, 10, 100);
    // Groups follow the order of the sibling windows, so that order is fixed here before anything
    // is clicked.
    ctltest::Order({a, b, c, d});
    SendMessage(a, BM_SETCHECK, 1, 0);
    SendMessage(d, BM_SETCHECK, 1, 0);
    ShowWindow(c, SW_HIDE); // hidden buttons are cleared too
    // With a and c both set by message, the click on b has a visible and a hidden button to clear.
    SendMessage(c, BM_SETCHECK, 1, 0);
    win16test::Click(b, 5, 5);
    win16test::Pump();
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(d, BM_GETCHECK, 0, 0), 1);
}

TEST(Button, OwnerDrawnButtonsAreDrawnByTheParent) {
    HWND parent = ctltest::Parent();
    HWND b = Button(parent, BS_OWNERDRAW, 9);
    // Paints at once instead of waiting for a paint message to be pumped.
    UpdateWindow(b);
    ASSERT_FALSE(R().draws.empty());
    DRAWITEMSTRUCT d = R().draws.back();
    EXPECT_EQ(d.CtlType, ODT_BUTTON);
    EXPECT_EQ(d.CtlID, 9);
    EXPECT_EQ(d.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(d.hwndItem, b);
    EXPECT_EQ(d.rcItem.right, 80);
    EXPECT_EQ(d.rcItem.bottom, 24);

    R().draws.clear();
    // Each change of state asks for one draw that names what changed, while itemState gives the
    // whole state. The second draw therefore still has the selected bit beside the focus bit.
    SendMessage(b, BM_SETSTATE, 1, 0);
    SetFocus(b);
    ASSERT_EQ(R().draws.size(), 2u);
    EXPECT_EQ(R().draws[0].itemAction, ODA_SELECT);
    EXPECT_EQ(R().draws[0].itemState, ODS_SELECTED);
    EXPECT_EQ(R().draws[1].itemAction, ODA_FOCUS);
    EXPECT_EQ(R().draws[1].itemState, ODS_SELECTED | ODS_FOCUS);

    // The dialog manager's style changes leave it owner-drawn.
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, 0);
    // The low four bits of the style hold the button's kind.
    EXPECT_EQ(GetWindowLong(b, GWL_STYLE) & 0x0F, BS_OWNERDRAW);
    EnableWindow(b, FALSE);
    R().draws.clear();
    UpdateWindow(b);
    // Nothing invalidates the window explicitly: disabling it is enough to have it drawn again.
    ASSERT_FALSE(R().draws.empty());
    EXPECT_TRUE(R().draws.back().itemState & ODS_DISABLED);
}

TEST(Button, DialogCodesTellTheKinds) {
    HWND parent = ctltest::Parent();
    // The codes tell a dialog how to treat a control, for instance whether it can become the
    // default button. A group box answers like a static, and an owner-drawn button claims neither
    // default state.
    struct Case {
        DWORD kind;
        LRESULT code;
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
        {BS_OWNERDRAW, DLGC_BUTTON},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(Button(parent, c.kind, 1), WM_GETDLGCODE, 0, 0), c.code) << c.kind;
    EXPECT_EQ(
        SendMessage(Control(parent, "STATIC", "x", SS_LEFT, 0, 0, 9, 9, 2), WM_GETDLGCODE, 0, 0),
        DLGC_STATIC);
}

TEST(Static, TextsAndIcons) {
    HWND parent = ctltest::Parent();
    HWND s = Control(parent, "STATIC", "&Name:", SS_RIGHT, 10, 10, 100, 20, 0xFFFF);
    EXPECT_EQ(ctltest::Text(s), "&Name:");
    SetWindowText(s, "Other");
    EXPECT_EQ(ctltest::Text(s), "Other");
    // The identifier 0xFFFF is read back as a signed 16-bit number, which is -1.
    EXPECT_EQ(GetDlgCtrlID(s), -1);

    // An icon name that is not found leaves a working control without an icon.
    HWND icon = Control(parent, "STATIC", "NOSUCHICON", SS_ICON, 10, 40, 5, 5, 3);
    EXPECT_EQ(SendMessage(icon, STM_GETICON, 0, 0), 0);
    HICON hi = LoadIcon(0, MAKEINTRESOURCE(32512)); // IDI_APPLICATION
    ASSERT_NE(hi, 0);
    // The return value is the previous icon, and there was none yet.
    EXPECT_EQ(SendMessage(icon, STM_SETICON, hi, 0), 0);
    EXPECT_EQ(HICON(SendMessage(icon, STM_GETICON, 0, 0)), hi);
    RECT rc;
    GetClientRect(icon, &rc);
    // The control was created 5 by 5 and takes on the size of the icon it receives.
    EXPECT_EQ(rc.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(rc.bottom, GetSystemMetrics(SM_CYICON));
    // Only icon statics take icons.
    EXPECT_EQ(SendMessage(s, STM_SETICON, hi, 0), 0);
    EXPECT_EQ(SendMessage(s, STM_GETICON, 0, 0), 0);
}

TEST(ScrollBar, AWindowsOwnBarsStartAtAHundredAndComeAndGoWithTheirRange) {
    HWND w = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 100, 0, 0, 0,
                          nullptr);
    int16_t lo = -1, hi = -1;
    GetScrollRange(w, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    // Returns the old position, 0, not the new one. 150 lies above the range and becomes 100.
    EXPECT_EQ(SetScrollPos(w, SB_VERT, 150, TRUE), 0);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 100); // kept inside the range
    SetScrollRange(w, SB_VERT, 10, 40, TRUE);
    // The new range pulls the position along: 100 becomes 40, its upper end.
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 40);
    EXPECT_EQ(SetScrollPos(w, SB_VERT, 5, FALSE), 40);
    // Below the range it works the same way: 5 becomes 10.
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 10);
    // A range wider than the platform's 32767 is refused.
    SetScrollRange(w, SB_VERT, -20000, 20000, FALSE);
    GetScrollRange(w, SB_VERT, &lo, &hi);
    // The span from -20000 to 20000 is 40000, so the call changes nothing and the old range is
    // still there.
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 40);

    RECT with, without;
    GetClientRect(w, &with);
    // An empty range removes the bar: the style bit goes, and the client area widens by the width
    // of the bar.
    SetScrollRange(w, SB_VERT, 0, 0, TRUE);
    EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(w, &without);
    EXPECT_EQ(without.right - with.right, GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);
    // The horizontal bar was never there; a range brings it.
    EXPECT_EQ(SetScrollPos(w, SB_HORZ, 3, FALSE), 0);
    GetScrollRange(w, SB_HORZ, &lo, &hi);
    EXPECT_EQ(hi, 0);
    SetScrollRange(w, SB_HORZ, 0, 5, FALSE);
    EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_HSCROLL);
    // The old position is 0, so the 3 set before the bar existed was not remembered.
    EXPECT_EQ(SetScrollPos(w, SB_HORZ, 3, FALSE), 0);
    EXPECT_EQ(GetScrollPos(w, SB_HORZ), 3);
    // SB_CTL is only for scroll bar controls.
    EXPECT_EQ(SetScrollPos(w, SB_CTL, 3, FALSE), 0);
    EXPECT_EQ(GetScrollPos(w, SB_CTL), 0);
}

TEST(ScrollBar, TheControlTellsItsParentWhatTheUserDid) {
    HWND parent = ctltest::Parent();
    // 20 wide, 200 high: arrows and thumb 20 high.
    HWND sb = Control(parent, "SCROLLBAR", "", SBS_VERT, 10, 10, 20, 200, 4);
    int16_t lo = -1, hi = -1;
    GetScrollRange(sb, SB_CTL, &lo, &hi);
    // A scroll bar control starts with the range 0 to 0, unlike the bars of a window, which start
    // at 0 to 100.
    EXPECT_EQ(hi, 0);
    SetScrollRange(sb, SB_CTL, 0, 10, FALSE);
    SetScrollPos(sb, SB_CTL, 5, FALSE);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 5);

    // With the position at 5 the thumb covers 90 to 109. So 5 and 195 hit the arrows at the ends,
    // while 30 and 170 hit the shaft above and below the thumb.
    struct Case {
        int y;
        WPARAM code;
    } cases[] = {{5, SB_LINEUP}, {195, SB_LINEDOWN}, {30, SB_PAGEUP}, {170, SB_PAGEDOWN}};
    for (const Case& c : cases) {
        R().scrolls.clear();
        win16test::Click(sb, 10, c.y);
        win16test::Pump();
        // One click gives two messages, the action and then the end of scrolling.
        ASSERT_EQ(R().scrolls.size(), 2u) << c.y;
        EXPECT_EQ(R().scrolls[0].msg, UINT(WM_VSCROLL));
        EXPECT_EQ(R().scrolls[0].code, c.code) << c.y;
        EXPECT_EQ(R().scrolls[0].from, sb);
        EXPECT_EQ(R().scrolls[1].code, WPARAM(SB_ENDSCROLL));
    }
    // The thumb at 5 of 0..10 sits at 20 + 140 * 5 / 10 = 90.
    R().scrolls.clear();
    // Grabs the thumb 5 pixels below its top edge.
    POINT p{10, 95};
    ClientToScreen(sb, &p);
    win16test::MoveMouse(p.x, p.y);
    win16test::MouseDown();
    win16test::Pump();
    // Far past the end of the 140 pixels of travel, so the tracked position stops at 10, the top
    // of the range.
    win16test::MoveMouse(p.x, p.y + 200);
    win16test::Pump();
    win16test::MouseUp();
    win16test::Pump();
    ASSERT_EQ(R().scrolls.size(), 3u);
    EXPECT_EQ(R().scrolls[0].code, WPARAM(SB_THUMBTRACK));
    EXPECT_EQ(R().scrolls[0].pos, 10);
    // Sent on release, after the tracking message and before the end of scrolling.
    EXPECT_EQ(R().scrolls[1].code, WPARAM(SB_THUMBPOSITION));
    EXPECT_EQ(R().scrolls[2].code, WPARAM(SB_ENDSCROLL));
    // The control never moves itself: the parent does.
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 5);

    R().scrolls.clear();
    SetFocus(sb);
    // The keyboard gives the same pair of messages as a click in the shaft, and pos is still 5
    // because nobody has moved the bar.
    win16test::PressKey(VK_NEXT);
    win16test::Pump();
    ASSERT_EQ(R().scrolls.size(), 2u);
    EXPECT_EQ(R().scrolls[0].code, WPARAM(SB_PAGEDOWN));
    EXPECT_EQ(R().scrolls[0].pos, 5);
    EXPECT_EQ(R().scrolls[1].code, WPARAM(SB_ENDSCROLL));
}
