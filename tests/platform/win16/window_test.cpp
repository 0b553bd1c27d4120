// Windows and classes: creation and destruction order, frames and
// coordinates, the window tree, words, longs and properties, subclassing.
#include <gtest/gtest.h>

#include "wintest.h"

using wintest::Make;
using wintest::Trace;
using Lines = std::vector<std::string>;

namespace {

// A class and a window made while the program starts, as a linked library
// would make them: they outlive every Reset.
LRESULT CALLBACK LastingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}
// The lambda runs during static initialization, before a test can call Start or Reset.
// CS_GLOBALCLASS matters later: StartUpWindowsAndClassesOutliveReset creates a window of this
// class for another module handle.
HWND g_lastingWindow = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = LastingProc;
    wc.lpszClassName = "KjLasting";
    wc.style = CS_GLOBALCLASS;
    RegisterClass(&wc);
    return CreateWindow("KjLasting", "kept", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
}();

} // namespace

TEST(Window, CreationSendsItsMessagesInOrderWithTheCreateStruct) {
    wintest::Start();
    int param = 42;
    const CREATESTRUCT* seen = nullptr;
    CREATESTRUCT copy{};
    // The CREATESTRUCT is copied while WM_CREATE is being handled, so the checks need not follow
    // the pointer after the call that supplied it. Returning false lets the normal handling go on.
    wintest::Hook() = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT&) {
        if (m == WM_CREATE) {
            seen = reinterpret_cast<const CREATESTRUCT*>(l);
            copy = *seen;
        }
        return false;
    };
    HWND a = CreateWindow(wintest::kClass, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 200,
                          100, 0, 0, 0, &param);
    // The handle is known only after CreateWindow returns, when its messages are already in the
    // log. Trace is called after this line so that they appear under the name A.
    wintest::Names()[a] = "A";
    ASSERT_TRUE(a);
    EXPECT_EQ(copy.lpCreateParams, &param);
    EXPECT_EQ(copy.x, 10);
    EXPECT_EQ(copy.y, 20);
    EXPECT_EQ(copy.cx, 200);
    EXPECT_EQ(copy.cy, 100);
    EXPECT_STREQ(copy.lpszName, "Main");
    EXPECT_EQ(DWORD(copy.style), DWORD(WS_OVERLAPPEDWINDOW | WS_VISIBLE));

    Lines top = Trace({WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                       WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS});
    EXPECT_EQ(top, (Lines{"A WM_GETMINMAXINFO", "A WM_NCCREATE", "A WM_NCCALCSIZE", "A WM_CREATE",
                          "A WM_SIZE", "A WM_MOVE", "A WM_SHOWWINDOW", "A WM_ACTIVATE",
                          "A WM_SETFOCUS"}));
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    char text[16];
    EXPECT_EQ(GetWindowText(a, text, sizeof text), 4);
    EXPECT_STREQ(text, "Main");

    wintest::Log().clear();
    HWND c = Make("C", WS_CHILD, 5, 5, 50, 20, a, 7);
    // Without a filter each logged message counts, so an extra one fails the test. The child is
    // made hidden, and neither WM_SHOWWINDOW nor an activation follows; its parent hears of it
    // last.
    EXPECT_EQ(Trace(), (Lines{"C WM_NCCREATE", "C WM_NCCALCSIZE", "C WM_CREATE", "C WM_SIZE",
                              "C WM_MOVE", "A WM_PARENTNOTIFY"}));
    auto pn = wintest::Of(WM_PARENTNOTIFY);
    ASSERT_EQ(pn.size(), 1u);
    EXPECT_EQ(pn[0].wParam, WM_CREATE);
    EXPECT_EQ(LOWORD(pn[0].lParam), c);
    EXPECT_EQ(HIWORD(pn[0].lParam), 7);
    EXPECT_EQ(GetWindowWord(c, GWW_ID), 7);
}

TEST(Window, DestructionGoesDownWithDestroyAndUpWithNcDestroy) {
    wintest::Start();
    HWND p = Make("P", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND c = Make("C", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, p, 1);
    HWND g = Make("G", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, c, 2);
    // A popup's parent argument makes an owner, not a parent: O is not among P's children but ends
    // with P all the same.
    HWND owned = Make("O", WS_POPUP, 0, 0, 10, 10, p);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), p);
    wintest::Log().clear();
    EXPECT_TRUE(DestroyWindow(p));
    // O goes completely before P begins. Then WM_DESTROY runs down P, C, G, and WM_NCDESTROY comes
    // back up G, C, P, so a parent still gets a message after its children are gone.
    EXPECT_EQ(Trace({WM_DESTROY, WM_NCDESTROY}),
              (Lines{"O WM_DESTROY", "O WM_NCDESTROY", "P WM_DESTROY", "C WM_DESTROY",
                     "G WM_DESTROY", "G WM_NCDESTROY", "C WM_NCDESTROY", "P WM_NCDESTROY"}));
    for (HWND h : {p, c, g, owned})
        EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(win16test::WindowCount(), 0);
    EXPECT_FALSE(DestroyWindow(p));

    // A child alone tells its parent first.
    HWND q = Make("Q", WS_POPUP, 0, 0, 100, 100);
    HWND k = Make("K", WS_CHILD, 0, 0, 10, 10, q, 3);
    wintest::Log().clear();
    DestroyWindow(k);
    EXPECT_EQ(Trace(), (Lines{"Q WM_PARENTNOTIFY", "K WM_DESTROY", "K WM_NCDESTROY"}));
    EXPECT_EQ(wintest::Of(WM_PARENTNOTIFY)[0].wParam, WM_DESTROY);
    EXPECT_EQ(GetWindow(q, GW_CHILD), 0);
}

TEST(Window, RefusedCreationLeavesNoWindow) {
    wintest::Start();
    struct Case {
        UINT refuse;
        LRESULT answer;
        Lines trace;
    };
    // WM_NCCREATE refuses with 0, WM_CREATE with -1. The first refusal comes before WM_CREATE and
    // is followed by WM_NCDESTROY alone; after the second, WM_DESTROY comes too.
    for (const Case& tc : {Case{WM_NCCREATE, 0, {"X WM_NCCREATE", "X WM_NCDESTROY"}},
                           Case{WM_CREATE,
                                -1,
                                {"X WM_NCCREATE", "X WM_NCCALCSIZE", "X WM_CREATE", "X WM_DESTROY",
                                 "X WM_NCDESTROY"}}}) {
        wintest::Log().clear();
        wintest::Hook() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
            // True ends the handling with r as the answer; false leaves the message to the
            // recorder.
            if (m != tc.refuse) return false;
            r = tc.answer;
            return true;
        };
        EXPECT_EQ(CreateWindow(wintest::kClass, "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
        // CreateWindow returned 0, so the handles to be named come from the log.
        for (auto& s : wintest::Log())
            wintest::Names()[s.hwnd] = "X";
        EXPECT_EQ(Trace({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}),
                  tc.trace);
        EXPECT_EQ(win16test::WindowCount(), 0);
    }
    // The hook refers to tc, which ended with the loop, so it is removed before windows are
    // created again.
    wintest::Hook() = nullptr;
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(CreateWindow(wintest::kClass, "", WS_CHILD, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(CreateWindow(wintest::kClass, "", WS_CHILD, 0, 0, 1, 1, 0x1234, 0, 0, nullptr), 0);
}

TEST(Window, FramesTakeTheirMetricsFromTheClientArea) {
    wintest::Start();
    struct Case {
        DWORD style, exStyle;
        RECT insets; // left, top, right, bottom
    };
    // Defaults: border 1, dialog frame 4, thick frame 4, caption 20, scroll bars 17.
    const Case cases[] = {
        {WS_POPUP, 0, {0, 0, 0, 0}},
        {WS_POPUP | WS_BORDER, 0, {1, 1, 1, 1}},
        {WS_POPUP | WS_CAPTION, 0, {1, 20, 1, 1}},
        {WS_POPUP | WS_DLGFRAME, 0, {4, 4, 4, 4}},
        {WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, {4, 23, 4, 4}},
        {WS_OVERLAPPEDWINDOW, 0, {4, 23, 4, 4}},
        {WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, {0, 0, 17, 17}},
    };
    // The insets are checked through the window and client rectangles. For WS_OVERLAPPEDWINDOW the
    // top is frame 4 + caption 20 - 1 = 23, as the caption's 20 already count a one-pixel border;
    // the client area is then 300 - 4 - 4 = 292 wide and 200 - 23 - 4 = 173 high.
    for (const Case& tc : cases) {
        HWND h = Make("W", tc.style, 100, 50, 300, 200, 0, 0, tc.exStyle);
        RECT c, w;
        GetClientRect(h, &c);
        GetWindowRect(h, &w);
        EXPECT_EQ(c.right, 300 - tc.insets.left - tc.insets.right) << std::hex << tc.style;
        EXPECT_EQ(c.bottom, 200 - tc.insets.top - tc.insets.bottom) << std::hex << tc.style;
        EXPECT_EQ(w.left, 100);
        EXPECT_EQ(w.bottom, 250);
        POINT o{0, 0};
        ClientToScreen(h, &o);
        EXPECT_EQ(o.x, 100 + tc.insets.left);
        EXPECT_EQ(o.y, 50 + tc.insets.top);
        RECT adj{0, 0, 10, 10};
        // The call does not allow for scroll bars, so their bits are taken out. Growing a client
        // rectangle at 0,0 makes left and top negative: -4 and -23 for WS_OVERLAPPEDWINDOW.
        AdjustWindowRectEx(&adj, tc.style & ~DWORD(WS_VSCROLL | WS_HSCROLL), FALSE, tc.exStyle);
        if (!(tc.style & WS_VSCROLL)) {
            EXPECT_EQ(adj.left, -tc.insets.left);
            EXPECT_EQ(adj.top, -tc.insets.top);
        }
        DestroyWindow(h);
    }
    // A set metric shapes the windows made after it.
    win16test::SetSystemMetric(SM_CYCAPTION, 30);
    HWND h = Make("W", WS_POPUP | WS_CAPTION, 0, 0, 100, 100);
    RECT c;
    GetClientRect(h, &c);
    // The caption's 30 include the top border, and the 1 is the bottom one: 69 rows are left.
    EXPECT_EQ(c.bottom, 100 - 30 - 1);
}

TEST(Window, CoordinatesMapThroughNestedClientAreas) {
    wintest::Start();
    HWND top = Make("T", WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 100, 300, 300);
    HWND mid = Make("M", WS_CHILD | WS_BORDER | WS_VISIBLE, 10, 20, 100, 100, top, 1);
    HWND leaf = Make("L", WS_CHILD | WS_VISIBLE, 5, 6, 20, 20, mid, 2);
    POINT p{1, 2};
    ClientToScreen(leaf, &p);
    // Screen x adds up from outside: T's client area starts at 101, M's at 101 + 10 + 1 = 112 and
    // L's at 117, so x 1 is 118. L has no border and adds none.
    EXPECT_EQ(p.x, 100 + 1 + 10 + 1 + 5 + 1);
    EXPECT_EQ(p.y, 100 + 1 + 20 + 1 + 6 + 2);
    ScreenToClient(leaf, &p);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    POINT pts[2] = {{0, 0}, {-3, 4}};
    MapWindowPoints(leaf, top, pts, 2);
    EXPECT_EQ(pts[0].x, 1 + 10 + 5);
    EXPECT_EQ(pts[1].y, 20 + 1 + 6 + 4);
    // The count 1 converts pts[0] alone. It holds 16 from the call above, and window 0 stands for
    // the screen.
    MapWindowPoints(top, 0, pts, 1);
    EXPECT_EQ(pts[0].x, 101 + 16);
    RECT r;
    GetWindowRect(leaf, &r);
    EXPECT_EQ(r.left, 100 + 1 + 10 + 1 + 5);
    EXPECT_EQ(r.right - r.left, 20);
    EXPECT_EQ(WindowFromPoint(POINT{int16_t(r.left), int16_t(r.top)}), leaf);
    // The points are in T's client area, where M begins at 10,20. A point on T itself gives T; one
    // outside gives 0.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{11, 21}), mid);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{5, 5}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{-1, 5}), 0);
    // A disabled child leaves the point to its parent; a hidden one is passed by.
    EnableWindow(leaf, FALSE);
    EXPECT_EQ(WindowFromPoint(POINT{int16_t(r.left), int16_t(r.top)}), mid);
    EnableWindow(leaf, TRUE);
    ShowWindow(leaf, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(POINT{int16_t(r.left), int16_t(r.top)}), mid);
    EXPECT_EQ(ChildWindowFromPoint(mid, POINT{5, 6}), leaf); // hidden ones count here
}

TEST(Window, MovingSendsPositionMessages) {
    wintest::Start();
    HWND p = Make("P", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND c = Make("C", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 50, 50, p, 1);
    wintest::Log().clear();
    EXPECT_TRUE(MoveWindow(c, 20, 30, 80, 60, TRUE));
    EXPECT_EQ(Trace({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              (Lines{"C WM_WINDOWPOSCHANGING", "C WM_WINDOWPOSCHANGED", "C WM_MOVE", "C WM_SIZE"}));
    EXPECT_EQ(wintest::Of(WM_MOVE)[0].lParam, MAKELPARAM(21, 31)); // the client area's origin
    // The border takes a pixel on each side: 80 - 2 = 78 and 60 - 2 = 58.
    EXPECT_EQ(wintest::Of(WM_SIZE)[0].lParam, MAKELPARAM(78, 58));
    wintest::Log().clear();
    // SWP_NOSIZE makes the two zero sizes count for nothing: no WM_SIZE follows and the width
    // stays 80, so right is 25 + 80 = 105.
    SetWindowPos(c, 0, 25, 35, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(Trace({WM_MOVE, WM_SIZE}), (Lines{"C WM_MOVE"}));
    RECT r;
    GetWindowRect(c, &r);
    EXPECT_EQ(r.left, 25);
    EXPECT_EQ(r.right, 105);
}

TEST(Window, TreeLinksZOrderAndEnumeration) {
    wintest::Start();
    HWND p = Make("P", WS_POPUP, 0, 0, 100, 100);
    HWND a = Make("A", WS_CHILD, 0, 0, 10, 10, p, 1);
    HWND b = Make("B", WS_CHILD, 0, 0, 10, 10, p, 2);
    HWND c = Make("C", WS_CHILD, 0, 0, 10, 10, p, 3);
    HWND ca = Make("CA", WS_CHILD, 0, 0, 5, 5, c, 4);
    // Children run in the order they were made; top-level windows come on top.
    EXPECT_EQ(GetWindow(p, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), 0);
    HWND q = Make("Q", WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(GetTopWindow(0), q);
    EXPECT_EQ(GetWindow(q, GW_HWNDNEXT), p);
    DestroyWindow(q);
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    std::vector<HWND> order;
    for (HWND h = GetWindow(p, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        order.push_back(h);
    EXPECT_EQ(order, (std::vector<HWND>{b, a, c}));

    std::vector<HWND> all;
    // A lambda without captures converts to the callback pointer, so the vector has to travel
    // through the LPARAM.
    auto collect = [](HWND h, LPARAM l) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
        return TRUE;
    };
    EXPECT_TRUE(EnumChildWindows(p, collect, LPARAM(&all)));
    EXPECT_EQ(all, (std::vector<HWND>{b, a, c, ca}));
    auto stopAtFirst = [](HWND, LPARAM l) -> BOOL {
        ++*reinterpret_cast<int*>(l);
        return FALSE;
    };
    int calls = 0;
    // A callback that returns FALSE ends the walk and makes the call itself return FALSE.
    EXPECT_FALSE(EnumChildWindows(p, stopAtFirst, LPARAM(&calls)));
    EXPECT_EQ(calls, 1);

    EXPECT_EQ(GetParent(ca), c);
    EXPECT_TRUE(IsChild(p, ca));
    EXPECT_FALSE(IsChild(a, ca));
    // SetParent returns the former parent. From here ca is below a and so still below p, which is
    // why moving p under ca has to fail.
    EXPECT_EQ(SetParent(ca, a), c);
    EXPECT_TRUE(IsChild(a, ca));
    EXPECT_EQ(SetParent(p, ca), 0); // no window becomes its own ancestor
    EXPECT_EQ(GetParent(p), 0);

    HWND owned = Make("O", WS_POPUP, 0, 0, 10, 10, a); // owned by a's top-level window
    EXPECT_EQ(GetParent(owned), p);
    EXPECT_EQ(FindWindow(wintest::kClass, "o"), owned);
    EXPECT_EQ(FindWindow(nullptr, "P"), p);
    // With no title given, the search takes the first window of the class in z-order; O was made
    // last and is on top.
    EXPECT_EQ(FindWindow("recorder", nullptr), owned);
    EXPECT_EQ(FindWindow(wintest::kClass, "A"), 0); // children are not searched
}

TEST(Window, VisibilityAndEnablingSendTheirMessages) {
    wintest::Start();
    HWND p = Make("P", WS_POPUP, 0, 0, 100, 100);
    HWND c = Make("C", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, p, 1);
    EXPECT_FALSE(IsWindowVisible(c)); // its parent is hidden
    wintest::Log().clear();
    // ShowWindow returns whether the window was visible before. SW_SHOWNA shows without
    // activating, so the trace has no WM_ACTIVATE.
    EXPECT_FALSE(ShowWindow(p, SW_SHOWNA));
    EXPECT_TRUE(IsWindowVisible(c));
    EXPECT_EQ(Trace({WM_SHOWWINDOW, WM_ACTIVATE}), (Lines{"P WM_SHOWWINDOW"}));
    EXPECT_TRUE(ShowWindow(p, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(p));

    SetFocus(c);
    EXPECT_EQ(GetFocus(), c);
    wintest::Log().clear();
    EXPECT_FALSE(EnableWindow(c, FALSE)); // it was enabled
    EXPECT_EQ(Trace({WM_CANCELMODE, WM_KILLFOCUS, WM_ENABLE}),
              (Lines{"C WM_CANCELMODE", "C WM_KILLFOCUS", "C WM_ENABLE"}));
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_FALSE(IsWindowEnabled(c));
    EXPECT_TRUE(EnableWindow(c, TRUE));
    EXPECT_EQ(wintest::Of(WM_ENABLE).back().wParam, TRUE);
}

TEST(Window, ClassesFailTwiceAndKeepTheirWindows) {
    wintest::Start();
    WNDCLASS wc{};
    wc.lpfnWndProc = wintest::RecordProc;
    wc.lpszClassName = "RECORDER"; // names ignore case
    EXPECT_EQ(RegisterClass(&wc), 0);
    wc.lpszClassName = "Second";
    wc.cbClsExtra = 6;
    wc.hCursor = LoadCursor(0, IDC_CROSS);
    ATOM atom = RegisterClass(&wc);
    EXPECT_GE(atom, 0xC000);
    WNDCLASS info{};
    EXPECT_TRUE(GetClassInfo(0, "second", &info));
    EXPECT_EQ(info.lpfnWndProc, wintest::RecordProc);
    EXPECT_EQ(info.cbClsExtra, 6);
    EXPECT_EQ(info.hCursor, wc.hCursor);
    EXPECT_FALSE(GetClassInfo(0x1234, "second", &info)); // another module's local class

    HWND h = CreateWindow(MAKEINTATOM(atom), "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    ASSERT_TRUE(h);
    char name[8];
    EXPECT_EQ(GetClassName(h, name, sizeof name), 6);
    EXPECT_STREQ(name, "Second");
    EXPECT_EQ(GetClassWord(h, GCW_ATOM), atom);
    EXPECT_EQ(GetClassWord(h, GCW_CBCLSEXTRA), 6);
    // A word at offset 4 ends exactly at the sixth extra byte; one at 5 would need a seventh and
    // reads as 0.
    EXPECT_EQ(SetClassWord(h, 4, 0xBEEF), 0);
    EXPECT_EQ(GetClassWord(h, 4), 0xBEEF);
    EXPECT_EQ(GetClassWord(h, 5), 0); // past the extra bytes
    // A class with a living window cannot be unregistered, so the window has to go first.
    EXPECT_FALSE(UnregisterClass("Second", 0));
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClass("Second", 0));
    EXPECT_FALSE(GetClassInfo(0, "Second", &info));
}

TEST(Window, ExtraBytesHoldWordsAndPointerSizedLongs) {
    wintest::Start();
    HWND h = Make("H", WS_POPUP, 0, 0, 1, 1); // 8 extra bytes
    int object = 0;
    LONG_PTR ptr = LONG_PTR(&object);
    EXPECT_EQ(SetWindowLong(h, 0, ptr), 0);
    EXPECT_EQ(GetWindowLong(h, 0), ptr);
    EXPECT_EQ(GetWindowWord(h, 0), WORD(uintptr_t(ptr)));
    // A word written over the long leaves only the long's 32 bits.
    SetWindowWord(h, 2, 0x1234);
    // The low word is still the pointer's and the high word is 0x1234: low 32 bits of 0x5678ABCD
    // become 0x1234ABCD. The upper half of a 64-bit pointer is lost, so no word may be written
    // into a slot whose pointer is still needed.
    EXPECT_EQ(GetWindowLong(h, 0),
              LONG_PTR(int32_t((uint32_t(uintptr_t(ptr)) & 0xFFFF) | 0x12340000)));
    // A long counts as 4 bytes for the bounds, though it can hold a pointer: 4 + 4 = 8 fits
    // exactly, 5 + 4 = 9 and 6 + 4 = 10 do not.
    SetWindowLong(h, 4, -2);
    EXPECT_EQ(GetWindowLong(h, 4), -2);
    EXPECT_EQ(GetWindowLong(h, 5), 0); // would reach past the end
    EXPECT_EQ(SetWindowLong(h, 6, 1), 0);
    EXPECT_EQ(GetWindowWord(h, -100), 0);

    // WS_POPUP is the top bit of 32, so the style is negative as a LONG and widens with ones. The
    // casts to DWORD compare the low 32 bits only.
    EXPECT_EQ(DWORD(GetWindowLong(h, GWL_STYLE)), DWORD(WS_POPUP));
    SetWindowLong(h, GWL_STYLE, LONG_PTR(LONG(WS_POPUP | WS_BORDER)));
    EXPECT_EQ(DWORD(GetWindowLong(h, GWL_STYLE)), DWORD(WS_POPUP | WS_BORDER));

    EXPECT_TRUE(SetProp(h, "Object", ptr));
    EXPECT_TRUE(SetProp(h, MAKEINTATOM(0x20), 5));
    // Property names ignore case, and an integer atom works as a name too. RemoveProp returns the
    // value it removes, or 0 when there is none.
    EXPECT_EQ(GetProp(h, "OBJECT"), ptr);
    EXPECT_EQ(GetProp(h, MAKEINTATOM(0x20)), 5);
    EXPECT_EQ(RemoveProp(h, "object"), ptr);
    EXPECT_EQ(GetProp(h, "Object"), 0);
    EXPECT_EQ(RemoveProp(h, "Object"), 0);
}

namespace {
// The procedure that UpperText hands on to. A window procedure has no parameter for such state, so
// it is kept here; it must be set before UpperText gets its first message.
WNDPROC g_previous;
LRESULT CALLBACK UpperText(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_SETTEXT && l) {
        // The text is changed in a copy, so the caller's string stays as it was. The copy lives
        // only until this call returns, so the previous procedure must store the text, not the
        // pointer.
        std::string s = reinterpret_cast<LPCSTR>(l);
        for (char& ch : s)
            ch = char(toupper(ch));
        return CallWindowProc(g_previous, h, m, w, LPARAM(s.c_str()));
    }
    return CallWindowProc(g_previous, h, m, w, l);
}
} // namespace

TEST(Window, SubclassingThroughTheWindowProcedure) {
    wintest::Start();
    HWND h = Make("H", WS_POPUP, 0, 0, 1, 1);
    g_previous = reinterpret_cast<WNDPROC>(SetWindowLong(h, GWL_WNDPROC, LONG_PTR(UpperText)));
    EXPECT_EQ(g_previous, wintest::RecordProc);
    SetWindowText(h, "total");
    char buf[3];
    EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 2); // cut to the buffer
    EXPECT_STREQ(buf, "TO");
    EXPECT_EQ(GetWindowTextLength(h), 5);
    EXPECT_EQ(wintest::Of(WM_SETTEXT).size(), 1u); // the old procedure saw it, changed
    SetWindowLong(h, GWL_WNDPROC, LONG_PTR(g_previous));
    SetWindowText(h, "low");
    char all[8];
    GetWindowText(h, all, sizeof all);
    EXPECT_STREQ(all, "low");
    EXPECT_EQ(SetWindowLong(h, GWL_WNDPROC, 0), 0); // a window always keeps a procedure
}

TEST(Window, StartUpWindowsAndClassesOutliveReset) {
    ASSERT_TRUE(IsWindow(g_lastingWindow));
    wintest::Start();
    // A window of the test's class hangs below one that stays, so Reset has to take it out of a
    // tree it keeps; the focus on the kept window must go too.
    HWND child =
        CreateWindow(wintest::kClass, "", WS_CHILD, 0, 0, 1, 1, g_lastingWindow, 0, 0, nullptr);
    ASSERT_TRUE(child);
    SetFocus(g_lastingWindow);
    win16test::Reset();
    EXPECT_TRUE(IsWindow(g_lastingWindow));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(GetWindow(g_lastingWindow, GW_CHILD), 0);
    EXPECT_EQ(GetFocus(), 0);
    WNDCLASS info;
    EXPECT_TRUE(GetClassInfo(0, "KjLasting", &info));
    EXPECT_FALSE(GetClassInfo(0, wintest::kClass, &info)); // the test's class went
    HWND again = CreateWindow("KjLasting", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0x4321, nullptr);
    EXPECT_TRUE(again); // a global class serves every module
}

TEST(Window, HelpAndBeepsAreRecorded) {
    EXPECT_TRUE(WinHelp(0x55, "TABULON.HLP", HELP_CONTEXT, 65578));
    // For HELP_KEY the data is a pointer to the key text, for HELP_CONTEXT the number itself.
    WinHelp(0, "TABULON.HLP", HELP_KEY, DWORD_PTR("Formats"));
    MessageBeep(0);
    MessageBeep(MB_ICONHAND);
    const auto& calls = win16test::HelpCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].hwnd, 0x55);
    EXPECT_EQ(calls[0].file, "TABULON.HLP");
    EXPECT_EQ(calls[0].command, HELP_CONTEXT);
    EXPECT_EQ(calls[0].data, 65578u);
    EXPECT_EQ(calls[1].key, "Formats");
    EXPECT_EQ(win16test::Beeps(), (std::vector<UINT>{0, MB_ICONHAND}));
    win16test::ClearHelpAndBeeps();
    EXPECT_TRUE(win16test::Beeps().empty());
}

TEST(Window, ALoadedLibrarysClassesStayUntilItIsFreed) {
    HINSTANCE lib = LoadLibrary("TESTPLUG");
    ASSERT_GE(lib, 32);
    WNDCLASS wc{};
    wc.lpfnWndProc = wintest::RecordProc;
    wc.hInstance = lib;
    wc.lpszClassName = "PlugClass";
    ASSERT_TRUE(RegisterClass(&wc));
    win16test::Reset(); // the library stays loaded and would not register again
    WNDCLASS info;
    EXPECT_TRUE(GetClassInfo(lib, "PlugClass", &info));
    FreeLibrary(lib); // its classes go with it
    EXPECT_FALSE(GetClassInfo(lib, "PlugClass", &info));
    EXPECT_EQ(CreateWindow("PlugClass", "", WS_POPUP, 0, 0, 1, 1, 0, 0, lib, nullptr), 0);
}

TEST(Window, TheScreenFollowsTheDisplayUntilItIsSet) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 480 - 20);
    win16test::SetDeviceMetrics(win16test::Device::Display, 800, 600, 211, 158, 96, 96);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    // A metric set by hand wins over the display, for that metric alone: the height still follows
    // the device.
    win16test::SetSystemMetric(SM_CXSCREEN, 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    // SM_CMETRICS is the number of metrics and not an index of one, so like -1 it gives 0.
    EXPECT_EQ(GetSystemMetrics(SM_CMETRICS), 0);
    EXPECT_EQ(GetSystemMetrics(-1), 0);
    win16test::Reset();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
}
