/*
 * Checks how the status bar lays out, paints, changes and frees its panes, comparing the stored
 * pane rectangles with the pixels and the journal of drawing calls. A test makes the bar first and
 * then configures it, and a bar that is already configured refuses a second configuration. Window
 * word 0 holds the handle of the bar's block and is 0 until a configuration succeeds, so the tests
 * read it to see whether a failure left anything behind. The height calculation needs no window
 * and is tested on its own.
 */
#include "stbtest.h"

using stbtest::Options;
using stbtest::Pane;

namespace {

struct Span {
    int left, right;
};

class StbConfigTest : public stbtest::Bar {
protected:
    // Hidden panes are listed too, so an index here is the pane's number.
    std::vector<Span> Spans() const {
        std::vector<Span> out;
        for (int i = 0; i < State()->config.nPanes; ++i)
            out.push_back({Entry(i).rc.left, Entry(i).rc.right});
        return out;
    }
    // The three panes of the worked example: h 2, s 1, character width 6.
    WORD Example(int width) {
        Make(width);
        Options o;
        // Gives the spare width of the bar to the first pane, whose own width is 0 characters.
        o.stretch = 1;
        return Configure(
            {Pane(STBP_SUNKEN, 0), Pane(STBP_SUNKEN | STBP_SEPARATOR, 10), Pane(STBP_SUNKEN, 8)},
            o);
    }
};

// Both operators stand in the namespace of Span, where the vector comparison and the test output
// find them by argument lookup.
bool operator==(Span a, Span b) { return a.left == b.left && a.right == b.right; }
std::ostream& operator<<(std::ostream& os, Span s) { return os << s.left << ".." << s.right; }

} // namespace

TEST_F(StbConfigTest, LaysOutTheStretchingFirstPaneAndTheSeparator) {
    ASSERT_EQ(Example(400), STB_OK);
    // A pane is its characters times 6 plus 4: 10 give 64 (269 to 333) and 8 give 52 (342 to 394).
    // Panes lie 4 apart, or 9 with a separator between them: 4, the bar, 4. The first pane gets
    // what is left, 2 to 265.
    EXPECT_EQ(Spans(), (std::vector<Span>{{2, 265}, {269, 333}, {342, 394}}));
    EXPECT_EQ(Entry(0).rc.top, 3);
    EXPECT_EQ(Entry(0).rc.bottom, 21);
    EXPECT_EQ(std::string(State()->tag, 4), "TA10");

    // The pixels below exist only after the pending paint has run.
    win16test::Pump();
    // Sunken frames: grey left edge, white right edge, each pane.
    const COLORREF grey = RGB(130, 130, 130), white = RGB(255, 255, 255);
    for (Span s : Spans()) {
        EXPECT_EQ(At(s.left, 12), grey) << s;
        // The right and bottom coordinates are themselves part of the frame, so the white edge
        // lies on them and not one pixel before.
        EXPECT_EQ(At(s.right, 12), white) << s;
        EXPECT_EQ(At((s.left + s.right) / 2, 3), grey) << s;
        EXPECT_EQ(At((s.left + s.right) / 2, 21), white) << s;
    }
    // The separator bar: one black column over the whole height.
    for (int y : {1, 12, 23})
        EXPECT_EQ(At(337, y), RGB(0, 0, 0)) << y;
    // The bar stands 4 past the second pane, at 333 + 4 = 337, and is one pixel wide.
    EXPECT_NE(At(336, 12), RGB(0, 0, 0));
    EXPECT_NE(At(338, 12), RGB(0, 0, 0));
    // The white edge up the left and along the top; the face to the right.
    EXPECT_EQ(At(0, 12), white);
    EXPECT_EQ(At(200, 0), white);
    EXPECT_TRUE(All(396, 400, 1, 24, stbtest::Face()));
}

TEST_F(StbConfigTest, ANarrowBarEmptiesTheStretchingPane) {
    ASSERT_EQ(Example(130), STB_OK);
    // The bar is 270 narrower than in the example, which would put the first pane's right edge at
    // 265 - 270 = -5. It becomes empty and gives up its gap as well, so the next pane starts at 2.
    EXPECT_TRUE(IsRectEmpty(&Entry(0).rc));
    EXPECT_EQ(Spans()[1], (Span{2, 66}));
    EXPECT_EQ(Spans()[2], (Span{75, 127}));

    // Growing the bar gives the room back to the first pane.
    MoveWindow(hwnd, 0, 100, 400, 24, TRUE);
    // The same result as configuring at 400 at once: the layout is worked out from the panes'
    // settings and not from the shrunken rectangles.
    EXPECT_EQ(Spans(), (std::vector<Span>{{2, 265}, {269, 333}, {342, 394}}));
}

TEST_F(StbConfigTest, HiddenPanesTakeNoRoom) {
    Make(400);
    StbPane hidden = Pane(STBP_SEPARATOR, 20);
    hidden.dwFlags &= ~STBP_VISIBLE;
    ASSERT_EQ(Configure({Pane(0, 5), hidden, Pane(0, 5)}), STB_OK);
    // The hidden pane's separator takes no room either: the third pane starts the plain 4 after
    // the first. Each visible one is 5 * 6 + 4 = 34 wide.
    EXPECT_EQ(Spans(), (std::vector<Span>{{2, 36}, {0, 0}, {40, 74}}));
}

TEST_F(StbConfigTest, BadConfigurationsAnswerTheirCodesAndLeaveTheWindowUnconfigured) {
    Make();
    std::vector<StbPane> one = {Pane(0, 5)};
    // 2048 panes would need 28 + 32 * 2048 = 65,564 bytes, while 2047 would need 65,532 and still
    // fit. A count of zero or less is a bad argument and not a lack of memory.
    struct Case {
        const char* what;
        HFONT font;
        int16_t n;
        StbPane* panes;
        WORD expected;
    } cases[] = {
        {"no font", 0, 1, one.data(), STB_BADARG},
        {"no panes", stbtest::Font(), 0, one.data(), STB_BADARG},
        {"negative count", stbtest::Font(), -3, one.data(), STB_BADARG},
        {"null pane array", stbtest::Font(), 1, nullptr, STB_BADARG},
        // 28 + 32 n must stay below 65,535; the array is never read then.
        {"block too large", stbtest::Font(), 2048, one.data(), STB_NOMEMORY},
        {"absurd count", stbtest::Font(), 32767, one.data(), STB_NOMEMORY},
    };
    for (const Case& c : cases) {
        StbConfig cfg = {c.font, 0, 1, 2, 3, 1, c.n, c.panes};
        EXPECT_EQ(SendMessage(hwnd, STBM_SETCONFIG, 0, LPARAM(&cfg)), c.expected) << c.what;
        EXPECT_EQ(GetWindowWord(hwnd, 0), 0) << c.what;
    }
    EXPECT_EQ(SendMessage(hwnd, STBM_SETCONFIG, 0, 0), STB_BADARG);

    win16test::FailAllocation(1);
    EXPECT_EQ(Configure({Pane(0, 5)}), STB_NOMEMORY);
    EXPECT_EQ(GetWindowWord(hwnd, 0), 0);

    Options timed;
    // Asks for the timer, so that its failure can be tested.
    timed.noTimer = 0;
    win16test::FailNextTimer();
    EXPECT_EQ(Configure({Pane(0, 5)}, timed), STB_NOTIMER);
    // When the timer fails after the block was made, the window has to return to the unconfigured
    // state.
    EXPECT_EQ(GetWindowWord(hwnd, 0), 0);
    EXPECT_EQ(win16test::TimerCount(), 0);

    // Then a good one, and a second one is refused.
    EXPECT_EQ(Configure({Pane(0, 5)}, timed), STB_OK);
    EXPECT_EQ(win16test::TimerCount(), 1);
    // The refused second configuration must leave the first block in place, with the same handle
    // and its single pane.
    HGLOBAL first = GetWindowWord(hwnd, 0);
    EXPECT_EQ(Configure({Pane(0, 5), Pane(0, 6)}), STB_BADARG);
    EXPECT_EQ(GetWindowWord(hwnd, 0), first);
    EXPECT_EQ(State()->config.nPanes, 1);
}

TEST_F(StbConfigTest, AnUnconfiguredBarAnswersFourAndShowsItsBackground) {
    Make();
    // The messages get real buffers and records, so their refusals come from the missing
    // configuration and not from a bad pointer.
    char buf[32];
    WORD len;
    StbPane p = Pane(0, 5);
    StbGauge g = {10, nullptr};
    struct Case {
        UINT msg;
        LPARAM lp;
    } cases[] = {{STBM_GETCONFIG, LPARAM(buf)},
                 {STBM_SETPANE, LPARAM(&p)},
                 {STBM_GETPANE, LPARAM(buf)},
                 {STBM_SETTEXT, LPARAM("x")},
                 {STBM_GETTEXT, LPARAM(buf)},
                 {STBM_GETTEXTLENGTH, LPARAM(&len)},
                 {STBM_BEGINGAUGE, 0},
                 {STBM_SETGAUGE, LPARAM(&g)},
                 {STBM_ENDGAUGE, 0},
                 {STBM_SETSCROLLMODE, 1},
                 {STBM_STOPSCROLL, 0},
                 {STBM_ISSCROLLING, LPARAM(&len)}};
    for (const Case& c : cases)
        EXPECT_EQ(Send(c.msg, 0, c.lp), STB_BADARG) << std::hex << c.msg;
    // Refreshing has nothing to do here but is no error.
    EXPECT_EQ(Send(STBM_REFRESH, 0), 0);
    win16test::Pump();
    // Row 0 and column 0 are included, so not even the white edge of a configured bar is drawn.
    EXPECT_TRUE(All(0, 400, 0, 24, stbtest::Face()));
}

TEST_F(StbConfigTest, PaneMessagesCheckThePaneNumberAndTheirPointers) {
    Make();
    ASSERT_EQ(Configure({Pane(0, 5), Pane(0, 6)}), STB_OK);
    StbPane p = Pane(0, 7);
    WORD len = 0;
    // With two panes, 2 is the first number past the end. 0xFFFF would be -1 if taken as signed,
    // and has to be refused as well.
    EXPECT_EQ(Send(STBM_SETPANE, 2, LPARAM(&p)), STB_BADARG);
    EXPECT_EQ(Send(STBM_SETPANE, 0xFFFF, LPARAM(&p)), STB_BADARG);
    EXPECT_EQ(Send(STBM_GETTEXTLENGTH, 2, LPARAM(&len)), STB_BADARG);
    EXPECT_EQ(Send(STBM_SETPANE, 0, 0), STB_BADARG);
    for (UINT msg :
         {STBM_GETCONFIG, STBM_GETPANE, STBM_GETTEXT, STBM_GETTEXTLENGTH, STBM_ISSCROLLING})
        EXPECT_EQ(Send(msg, 0, 0), STB_BADARG) << std::hex << msg;

    // The get messages give back what was set.
    StbConfig back = {};
    EXPECT_EQ(Send(STBM_GETCONFIG, 9, LPARAM(&back)), STB_OK); // pane number ignored
    EXPECT_EQ(back.nPanes, 2);
    EXPECT_EQ(back.hFont, stbtest::Font());
    EXPECT_EQ(back.wHBorder, 2);
    StbPane got = {};
    EXPECT_EQ(Send(STBM_GETPANE, 1, LPARAM(&got)), STB_OK);
    EXPECT_EQ(got.wWidth, 6);
    EXPECT_EQ(Send(STBM_GETTEXTLENGTH, 1, LPARAM(&len)), STB_OK);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(Text(1), "");
    EXPECT_EQ(Send(STBM_SETTEXT, 1, LPARAM("Ready")), STB_OK);
    EXPECT_EQ(Send(STBM_GETTEXTLENGTH, 1, LPARAM(&len)), STB_OK);
    // The length leaves out the terminator.
    EXPECT_EQ(len, 5);
    EXPECT_EQ(Text(1), "Ready");
}

TEST_F(StbConfigTest, ReplacingAPaneRepaintsWhatItMust) {
    Make();
    ASSERT_EQ(Configure({Pane(0, 5), Pane(0, 5), Pane(0, 5)}), STB_OK);
    for (int i = 0; i < 3; ++i)
        Send(STBM_SETTEXT, i, LPARAM("abc"));
    // Lets the first painting finish, so that the journal cleared below records only what the
    // replacement causes.
    win16test::Pump();
    int before = Entry(2).rc.left;

    // A new sunken flag alone: only that pane is painted again.
    win16test::ClearWindowJournal(hwnd);
    StbPane sunken = Pane(STBP_SUNKEN, 5);
    EXPECT_EQ(Send(STBM_SETPANE, 1, LPARAM(&sunken)), STB_OK);
    // No pump comes before this, so the pane has to be painted within the message itself. Its text
    // starts 2 inside the left edge, which tells from the journal which pane was drawn.
    auto texts = Lines("DrawText(");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(std::to_string(Entry(1).rc.left + 2) + ","), std::string::npos);
    EXPECT_EQ(At(Entry(1).rc.left, 12), RGB(130, 130, 130));
    EXPECT_EQ(Entry(2).rc.left, before);

    // A new width moves the panes after it and paints them all.
    win16test::ClearWindowJournal(hwnd);
    StbPane wide = Pane(STBP_SUNKEN, 9);
    EXPECT_EQ(Send(STBM_SETPANE, 1, LPARAM(&wide)), STB_OK);
    win16test::Pump();
    // Going from 5 to 9 characters moves the third pane right by 4 * 6 = 24 pixels.
    EXPECT_EQ(Entry(2).rc.left, before + 4 * 6);
    EXPECT_EQ(Lines("DrawText(").size(), 3u);
}

TEST_F(StbConfigTest, DestroyingStopsTheTimerAndFreesEveryBlock) {
    Make();
    Options timed;
    timed.noTimer = 0;
    ASSERT_EQ(Configure({Pane(0, 5), Pane(0, 5)}, timed), STB_OK);
    Send(STBM_SETTEXT, 0, LPARAM("text"));
    // The gauge with a label gives the second pane a block of its own kind, besides the first
    // pane's text and the bar's block.
    Send(STBM_BEGINGAUGE, 1);
    StbGauge g = {50, "half"};
    Send(STBM_SETGAUGE, 1, LPARAM(&g));
    // The handles are read now because the entries holding them go away with the window.
    HGLOBAL block = GetWindowWord(hwnd, 0), text = Entry(0).hText, label = Entry(1).hLabel;
    ASSERT_NE(text, 0);
    ASSERT_NE(label, 0);
    EXPECT_EQ(win16test::TimerCount(), 1);
    DestroyWindow(hwnd);
    EXPECT_EQ(win16test::TimerCount(), 0);
    // GlobalSize answers 0 for a handle that is no longer valid, which shows that the block was
    // freed.
    for (HGLOBAL h : {block, text, label})
        EXPECT_EQ(GlobalSize(h), 0u);
}

TEST(StbCalcClientHeight, IsTheFontHeightPlusBordersAndTwo) {
    WORD height = 0;
    // The pane array is null although the count is 1: the height depends on the font and the
    // borders, and the panes are not needed.
    StbConfig c = {HFONT(GetStockObject(SYSTEM_FONT)), 0, 0, 2, 3, 1, 1, nullptr};
    EXPECT_EQ(StbCalcClientHeight(&c, &height), STB_OK);
    EXPECT_EQ(height, 24);
    c.hFont = stbtest::Font();
    // Without a vertical border only the font's height and the fixed 2 remain, so 15 stands for a
    // font 13 pixels high.
    c.wVBorder = 0;
    EXPECT_EQ(StbCalcClientHeight(&c, &height), STB_OK);
    EXPECT_EQ(height, 15);

    EXPECT_EQ(StbCalcClientHeight(nullptr, &height), STB_BADARG);
    EXPECT_EQ(StbCalcClientHeight(&c, nullptr), STB_BADARG);
    c.hFont = 0;
    EXPECT_EQ(StbCalcClientHeight(&c, &height), STB_BADARG);
    // A nonzero handle that is not a font is refused here, whereas configuring a bar accepts it
    // and fails only when painting.
    c.hFont = HFONT(0x7F01);
    EXPECT_EQ(StbCalcClientHeight(&c, &height), STB_BADARG);
}

TEST_F(StbConfigTest, PaintingThatCannotGetItsToolsShowsOnlyTheBackground) {
    Make();
    Options bogus;
    bogus.font = HFONT(0x7F01); // not a font: it cannot be selected
    ASSERT_EQ(Configure({Pane(STBP_SUNKEN | STBP_SEPARATOR, 5)}, bogus), STB_OK);
    Send(STBM_SETTEXT, 0, LPARAM("abc"));
    InvalidateRect(hwnd, nullptr, TRUE);
    win16test::Pump();
    // Neither frame, separator, text nor white edge appears: a paint that cannot select its font
    // gives up before drawing any of them.
    EXPECT_TRUE(All(0, 400, 0, 24, stbtest::Face()));
}
