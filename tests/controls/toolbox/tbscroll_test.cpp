// TbScrolling: snapping to item edges, the host's veto, the window's bars and
// the palette's own arrow buttons with their auto-repeat.
#include <string>

#include "tbtest.h"

namespace {

using namespace tbtest;

using TbScrolling = Palette;

// One column of rows 20 high (plus the gap) from the top.
TbGroup Column(int rows, int gap, int width = 40) {
    return Group(0, 0, width, rows * 20 + gap * (rows + 1), TBB_PUSH, TBL_TEXT, WORD(rows), 1);
}

Notes ScrollNotes() {
    Notes out;
    for (const Note& n : Heard())
        if (n.code >= TBN_VSCROLLING && n.code <= TBN_HSCROLLED) out.push_back(n);
    return out;
}

TEST_F(TbScrolling, RequestsSnapToTheNearestItemEdgeLessTheGap) {
    struct Case {
        const char* what;
        int gap, start;
        WPARAM code;
        int thumb, want;
    } cases[] = {
        {"line down", 0, 0, SB_LINEDOWN, 0, 20},
        {"line up from 25 targets 5", 0, 25, SB_LINEUP, 0, 0},
        {"page down ties 40 and 60", 0, 0, SB_PAGEDOWN, 0, 40},
        {"page up ties 60 and 80", 0, 120, SB_PAGEUP, 0, 60},
        {"gap 2: candidates 0, 22, 44", 2, 0, SB_LINEDOWN, 0, 22},
        {"gap 2 thumb", 2, 0, SB_THUMBPOSITION, 40, 44},
        {"top", 0, 60, SB_TOP, 0, 0},
        {"bottom", 0, 0, SB_BOTTOM, 0, 150},
        {"thumb beyond the maximum", 0, 0, SB_THUMBPOSITION, 1000, 150},
        {"thumb tracking does nothing", 0, 40, SB_THUMBTRACK, 100, 40},
        {"unknown code", 0, 40, 9, 100, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ten rows in a client 50 high: the page is 50; with gap 0 the
        // maximum is 200 - 50 = 150.
        HWND tb = Make(60, 50);
        ASSERT_EQ(Configure(tb, WORD(TBF_VSCROLL | c.gap), {Column(10, c.gap)}), 0);
        SetScrollPos(tb, SB_VERT, c.start, TRUE);
        Heard().clear();
        SendMessage(tb, WM_VSCROLL, c.code, MAKELPARAM(c.thumb, 0));
        EXPECT_EQ(GetScrollPos(tb, SB_VERT), c.want);
        if (c.want != c.start)
            EXPECT_EQ(ScrollNotes(), (Notes{{TBN_VSCROLLING, DWORD(c.start), DWORD(c.want), 0},
                                            {TBN_VSCROLLED, DWORD(c.start), DWORD(c.want), 0}}));
        else
            EXPECT_TRUE(ScrollNotes().empty());
        DestroyWindow(tb);
    }
}

TEST_F(TbScrolling, TheHostCanVetoAScroll) {
    HWND tb = Make(60, 50);
    ASSERT_EQ(Configure(tb, TBF_VSCROLL, {Column(10, 0)}), 0);
    Answer() = [](HWND, const Note& n) { return n.code == TBN_VSCROLLING ? 1u : 0u; };
    SendMessage(tb, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(GetScrollPos(tb, SB_VERT), 0);
    EXPECT_EQ(ScrollNotes(), (Notes{{TBN_VSCROLLING, 0, 20, 0}}));
}

TEST_F(TbScrolling, ScrolledPicturesMatchAFreshPaintAndLongMovesRepaintTheInside) {
    // The palette's own arrows, so that the window's bars redraw nothing.
    HWND tb = Make(60, 100);
    ASSERT_EQ(Configure(tb, TBF_VARROWS | 1, {Column(10, 1)}), 0);
    for (int i = 0; i < 10; ++i) {
        std::string text(1, char('0' + i));
        SendMessage(tb, TBM_SETITEMTEXT, TBITEM(0, i), LPARAM(text.c_str()));
    }
    win16test::Pump();
    RECT client;
    GetClientRect(tb, &client);
    auto picture = [&] {
        std::vector<COLORREF> px;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                px.push_back(At(tb, x, y));
        return px;
    };
    struct Case {
        WPARAM code;
        int thumb;
        bool whole; // more than a page: the whole inside is repainted
    } cases[] = {{SB_LINEDOWN, 0, false}, {SB_THUMBPOSITION, 148, true}, {SB_LINEUP, 0, false}};
    int inner = client.bottom - 2 * GetSystemMetrics(SM_CYVSCROLL);
    for (const Case& c : cases) {
        SendMessage(tb, WM_VSCROLL, c.code, MAKELPARAM(c.thumb, 0));
        RECT update;
        ASSERT_TRUE(GetUpdateRect(tb, &update, FALSE));
        EXPECT_EQ(update.bottom - update.top < inner, !c.whole) << c.code;
        EXPECT_LE(update.bottom - update.top, inner);
        win16test::Pump();
        std::vector<COLORREF> scrolled = picture();
        InvalidateRect(tb, nullptr, TRUE);
        win16test::Pump();
        EXPECT_EQ(scrolled, picture()) << c.code;
    }
}

TEST_F(TbScrolling, ArrowButtonsTakeTheirWidthFromTheInside) {
    win16test::SetSystemMetric(SM_CXHSCROLL, 16);
    // Content 600 wide in a client 200 wide: the maximum is 400 + 2 x 16,
    // and the page is the inside, 168 wide.  Items are 4 wide.
    HWND tb = Make(200, 30);
    ASSERT_EQ(Configure(tb, TBF_HARROWS, {Group(0, 0, 600, 20, TBB_PUSH, TBL_TEXT, 1, 150)}), 0);
    SendMessage(tb, WM_HSCROLL, SB_PAGEDOWN, 0);
    SendMessage(tb, WM_HSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(ScrollNotes(), (Notes{{TBN_HSCROLLING, 0, 168, 0},
                                    {TBN_HSCROLLED, 0, 168, 0},
                                    {TBN_HSCROLLING, 168, 432, 0},
                                    {TBN_HSCROLLED, 168, 432, 0}}));
    win16test::Pump();
    // The left arrow: a black frame one pixel in, then a raised bevel, and
    // a black triangle pointing left.
    EXPECT_EQ(At(tb, 1, 15), kBlack);
    EXPECT_EQ(At(tb, 2, 15), kWhite);
    EXPECT_EQ(At(tb, 6, 15), kBlack);
    EXPECT_EQ(At(tb, 11, 15), Face());
    // The content starts right of the arrow: the last item's left bevel
    // edge sits at 16 + 596 - 432 = 180.
    EXPECT_EQ(At(tb, 180, 10), kWhite);
    EXPECT_EQ(At(tb, 179, 10), Shadow());
}

TEST_F(TbScrolling, AVerticalBarThatAppearsNarrowsTheContentsView) {
    // The content is as wide as the client until the vertical bar appears,
    // then its width less the client's becomes the horizontal maximum.
    HWND tb = Make(200, 50);
    ASSERT_EQ(Configure(tb, TBF_VSCROLL, {Group(0, 0, 200, 200, TBB_PUSH, TBL_TEXT, 10, 50)}), 0);
    RECT client;
    GetClientRect(tb, &client);
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(client.right, 200 - bar);
    SendMessage(tb, WM_HSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(ScrollNotes(),
              (Notes{{TBN_HSCROLLING, 0, DWORD(bar), 0}, {TBN_HSCROLLED, 0, DWORD(bar), 0}}));
}

TEST_F(TbScrolling, HoldingAnArrowRepeatsEveryHundredMillisecondsWhileOverIt) {
    win16test::SetSystemMetric(SM_CYVSCROLL, 16);
    HWND tb = Make(60, 80);
    ASSERT_EQ(Configure(tb, TBF_VARROWS, {Column(20, 0)}), 0);
    Press(tb, 30, 72); // the down arrow: 64..80
    EXPECT_EQ(GetCapture(), tb);
    win16test::RunClock(350);
    Notes steps = ScrollNotes();
    ASSERT_EQ(steps.size(), 8u); // four line steps: the press and three ticks
    EXPECT_EQ(steps[7], (Note{TBN_VSCROLLED, 60, 80, 0}));
    EXPECT_EQ(Actions().front(), (Note{TBN_PRESS, 4, 0, 0}));

    MoveTo(tb, 30, 40); // off the arrow: the repeat pauses
    win16test::RunClock(300);
    EXPECT_EQ(ScrollNotes().size(), 8u);
    MoveTo(tb, 30, 70);
    win16test::RunClock(100);
    EXPECT_EQ(ScrollNotes().size(), 10u);

    Heard().clear();
    Release();
    EXPECT_EQ(Actions(), (Notes{{TBN_RELEASE, 4, 0, 0}}));
    EXPECT_EQ(win16test::TimerCount(), 0);
    EXPECT_EQ(GetCapture(), 0);
    win16test::RunClock(500);
    EXPECT_TRUE(ScrollNotes().empty());
}

TEST_F(TbScrolling, HoverReportsTheItemUnderThePointerInContentCoordinates) {
    HWND tb = Make(60, 50);
    ASSERT_EQ(Configure(tb, TBF_VSCROLL, {Column(10, 0)}), 0);
    SendMessage(tb, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(60, 0));
    Heard().clear();
    MoveTo(tb, 10, 5);  // content y 65: item 3
    MoveTo(tb, 10, 25); // content y 85: item 4
    MoveTo(tb, 10, 25); // again, unchanged
    MoveTo(tb, 42, 5);  // right of the column
    EXPECT_EQ(Heard(), (Notes{{TBN_HOVER, 0, 0, 3},
                              {TBN_HOVER, 0, 0, 4},
                              {TBN_HOVER, 0, 0, 4},
                              {TBN_HOVER, 0xFFFF, 0xFFFF, 0xFFFF}}));
}

} // namespace
