// Scrollers on a real window's scroll bars, and windows with their
// scrollers through an object stream.
#include <scroller.h>

#include <sstream>

#include "casementfixture.h"

namespace {

class ScrollerTest : public CasementTest {
protected:
    void SetUp() override {
        CasementTest::SetUp();
        window = new TWindow(nullptr, "Scrolled");
        // Style, position and size are set before MakeWindow, since the window is created from
        // these attributes.
        window->Attr.Style |= WS_VSCROLL | WS_HSCROLL;
        window->Attr.X = window->Attr.Y = 0;
        window->Attr.W = 300;
        window->Attr.H = 200;
        // Units of 10 by 20 pixels and a range of 100 by 50 units; the expected numbers in the
        // tests follow from these.
        window->Scroller = scroller = new TScroller(window, 10, 20, 100, 50);
        ASSERT_EQ(app->MakeWindow(window), window);
    }
    void TearDown() override {
        // The window goes before the base class tears down what it was made with.
        delete window;
        CasementTest::TearDown();
    }

    TWindow* window = nullptr;
    TScroller* scroller = nullptr;
};

} // namespace

TEST_F(ScrollerTest, ThePageIsTheClientAreaInWholeUnits) {
    RECT r;
    GetClientRect(window->HWindow, &r);
    // Integer division drops a partly visible unit: a client width of 295 would give a page of 29.
    EXPECT_EQ(scroller->XPage, r.right / 10);
    EXPECT_EQ(scroller->YPage, r.bottom / 20);
    int16_t lo = -1, hi = -1;
    GetScrollRange(window->HWindow, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 50);
}

TEST_F(ScrollerTest, ScrollingStaysInTheRangeAndMovesTheBars) {
    HWND h = window->HWindow;
    // Both coordinates leave the range on purpose: 500 is cut to the limit of 100 and -3 is raised
    // to 0.
    scroller->ScrollTo(500, -3);
    EXPECT_EQ(scroller->XPos, 100);
    EXPECT_EQ(scroller->YPos, 0);
    SendMessage(h, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(scroller->YPos, 1);
    SendMessage(h, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(scroller->YPos, 1 + scroller->YPage);
    SendMessage(h, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(scroller->YPos, 50);
    // The thumb position travels in the low word of lParam.
    SendMessage(h, WM_HSCROLL, SB_THUMBTRACK, MAKELPARAM(30, 0));
    EXPECT_EQ(scroller->XPos, 30);
    // Without TrackMode the drag messages are ignored, so XPos stays at 30 until SB_THUMBPOSITION
    // reports where the thumb was released.
    scroller->TrackMode = FALSE;
    SendMessage(h, WM_HSCROLL, SB_THUMBTRACK, MAKELPARAM(40, 0));
    EXPECT_EQ(scroller->XPos, 30);
    SendMessage(h, WM_HSCROLL, SB_THUMBPOSITION, MAKELPARAM(40, 0));
    EXPECT_EQ(scroller->XPos, 40);
    EXPECT_EQ(GetScrollPos(h, SB_HORZ), 40);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 50);
}

TEST_F(ScrollerTest, LongRangesAreScaledOntoTheBars) {
    scroller->SetRange(100000, 70000);
    scroller->ScrollTo(50000, 70000);
    // A scroll bar position has 16 bits, so the range is mapped onto 0 to 32767. Half of 100000
    // gives 32767 / 2, cut to 16383, and the end of the vertical range gives 32767.
    EXPECT_EQ(GetScrollPos(window->HWindow, SB_HORZ), 16383);
    EXPECT_EQ(GetScrollPos(window->HWindow, SB_VERT), 32767);
    // The way back: the bar's largest position must return the full 100000, not a value capped at
    // 16 bits.
    SendMessage(window->HWindow, WM_HSCROLL, SB_THUMBTRACK, MAKELPARAM(32767, 0));
    EXPECT_EQ(scroller->XPos, 100000);
}

TEST_F(ScrollerTest, DraggingOutsideScrollsByLinesUpToAPage) {
    scroller->YLine = 2;
    HWND h = window->HWindow;
    RECT r;
    GetClientRect(h, &r);
    POINT below = {10, int16_t(r.bottom + 25)};
    // SetCursorPos takes screen coordinates, while the point is chosen relative to the client
    // area.
    ClientToScreen(h, &below);
    SetCursorPos(below.x, below.y);
    scroller->AutoScroll();
    EXPECT_EQ(scroller->YPos, 4); // 25 / 10 lines of 2
    // Three pixels outside is less than a full step, yet it still scrolls one line of 2 units: 4 -
    // 2 = 2.
    POINT above = {10, -3};
    ClientToScreen(h, &above);
    SetCursorPos(above.x, above.y);
    scroller->AutoScroll();
    EXPECT_EQ(scroller->YPos, 2); // at least a line
}

TEST_F(ScrollerTest, AWindowAndItsScrollerRoundTripThroughAStream) {
    window->Attr.Id = 12;
    ReplaceResourceName(window->Attr.Menu, "MAINMENU");
    scroller->ScrollTo(7, 9);
    std::stringbuf buf;
    {
        // The inner block ends the writer's life before a reader opens the same buffer.
        opstream os(&buf);
        // The cast selects writing through a streamable pointer, which the reader below gets back
        // as a new object.
        os << static_cast<TStreamable*>(window);
        ASSERT_TRUE(os.good());
    }
    ipstream is(&buf);
    TWindow* copy = nullptr;
    is >> copy;
    ASSERT_TRUE(is.good());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->Title, "Scrolled");
    EXPECT_EQ(copy->Attr.Style, window->Attr.Style);
    EXPECT_EQ(copy->Attr.W, 300);
    EXPECT_EQ(copy->Attr.Id, 12);
    EXPECT_STREQ(copy->Attr.Menu, "MAINMENU");
    // The window handle is not carried over: the copy describes a window that has not been made
    // yet.
    EXPECT_EQ(copy->HWindow, 0);
    ASSERT_NE(copy->Scroller, nullptr);
    // The scroller's back pointer must lead to the copy. Pointing at the original would tie it to
    // the wrong window.
    EXPECT_EQ(copy->Scroller->Window, copy);
    EXPECT_EQ(copy->Scroller->XPos, 7);
    EXPECT_EQ(copy->Scroller->YPos, 9);
    EXPECT_EQ(copy->Scroller->YUnit, 20);
    EXPECT_EQ(copy->Scroller->XRange, 100);
    // The object read from the stream belongs to the test.
    delete copy;
}
