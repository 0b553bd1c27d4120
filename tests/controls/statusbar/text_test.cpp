#include "stbtest.h"

using stbtest::Options;
using stbtest::Pane;

namespace {

// Text rectangles: with h 2 and v 3 in a 24-high bar a pane of w characters
// has its text in x 4 .. 4 + 6w, y 4 .. 20.
class StbTextTest : public stbtest::Bar {
protected:
    void Single(WORD width, UINT format = DT_LEFT | DT_SINGLELINE | DT_VCENTER) {
        Make(400, 24);
        ASSERT_EQ(Configure({Pane(0, width, format)}), STB_OK);
        win16test::Pump();
    }
    WORD SetText(LPCSTR text) { return Send(STBM_SETTEXT, 0, LPARAM(text)); }
    WORD Scrolling() {
        WORD on = 9;
        EXPECT_EQ(Send(STBM_ISSCROLLING, 0, LPARAM(&on)), STB_OK);
        return on;
    }
    void Refresh() { Send(STBM_REFRESH, 0); }
};

std::string Draw(int l, int r, const std::string& text) {
    UINT line = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
    return "DrawText(" + std::to_string(l) + ",4," + std::to_string(r) + ",20," +
           std::to_string(line) + ",\"" + text + "\")";
}

} // namespace

TEST_F(StbTextTest, AShorterStaticTextErasesOnlyWhatTheOldOneCovered) {
    struct Case {
        UINT align;
        std::vector<std::string> fills;
    } cases[] = {
        {DT_LEFT, {"FillRect(22,4,52,20)"}},
        {DT_CENTER, {"FillRect(38,4,57,20)", "FillRect(71,4,90,20)"}},
        {DT_RIGHT, {"FillRect(76,4,106,20)"}},
    };
    for (const Case& c : cases) {
        Single(20, c.align | DT_SINGLELINE | DT_VCENTER);
        ASSERT_EQ(SetText("ABCDEFGH"), STB_OK);
        win16test::ClearWindowJournal(hwnd);
        ASSERT_EQ(SetText("ABC"), STB_OK);
        EXPECT_EQ(Lines("FillRect("), c.fills) << c.align;
        EXPECT_EQ(Drawn().size(), 1u); // the others only measured
        EXPECT_EQ(Text(0), "ABC");
    }
}

TEST_F(StbTextTest, TheStripIsErasedInPixelsAndEmptyOrFailedTextsBehave) {
    Single(20);
    SetText("llllllll"); // narrow glyphs, inside their cells
    SetText("ll");
    EXPECT_TRUE(All(4 + 12, 124, 4, 20, stbtest::Face()));
    EXPECT_FALSE(All(4, 4 + 12, 4, 20, stbtest::Face())); // the new text is there

    // Empty texts clear the pane and keep no block; null counts as empty.
    EXPECT_EQ(SetText(""), STB_OK);
    EXPECT_EQ(Entry(0).hText, 0);
    EXPECT_TRUE(All(4, 124, 4, 20, stbtest::Face()));
    EXPECT_EQ(SetText("x"), STB_OK);
    EXPECT_EQ(Send(STBM_SETTEXT, 0, 0), STB_OK);
    EXPECT_EQ(Text(0), "");

    EXPECT_EQ(Send(STBM_SETTEXT, 1, LPARAM("x")), STB_BADARG);
    SetText("kept");
    win16test::FailAllocation(1);
    EXPECT_EQ(SetText("lost"), STB_BADARG);
    EXPECT_EQ(Text(0), "kept");
}

TEST_F(StbTextTest, ScrollModesCheckTheirArguments) {
    Single(20);
    EXPECT_EQ(Send(STBM_SETSCROLLMODE, 0, 5), STB_BADARG);
    EXPECT_EQ(Send(STBM_SETSCROLLMODE, 0, 0), STB_BADARG);
    EXPECT_EQ(Send(STBM_SETSCROLLMODE, 1, 1), STB_BADARG);
    EXPECT_EQ(Scrolling(), 0);
    // Only the low word is the mode.
    EXPECT_EQ(Send(STBM_SETSCROLLMODE, 0, MAKELONG(1, 7)), STB_OK);
    EXPECT_EQ(Scrolling(), 1);
    EXPECT_EQ(Send(STBM_STOPSCROLL, 0), STB_OK);
    EXPECT_EQ(Scrolling(), 0);
    EXPECT_EQ(Send(STBM_STOPSCROLL, 3), STB_BADARG);
}

TEST_F(StbTextTest, ModeThreeRunsAFittingTextOnceAroundAndStops) {
    Single(20); // W = 120: "AB" and 17 spaces make the period, 19
    SetText("AB");
    ASSERT_EQ(Send(STBM_SETSCROLLMODE, 0, 3), STB_OK);
    EXPECT_EQ(Entry(0).nScroll, 4);

    Refresh();
    EXPECT_EQ(Entry(0).nScroll, 14);
    win16test::ClearWindowJournal(hwnd);
    Refresh(); // position 1: "B" at the left, "A" ending one pixel before the right
    auto texts = Lines("DrawText(");
    EXPECT_EQ(texts, (std::vector<std::string>{Draw(4, 124, "B"), Draw(117, 123, "A")}));

    for (int step = 2; step < 19; ++step) {
        Refresh();
        ASSERT_EQ(Scrolling(), 1) << step;
    }
    win16test::ClearWindowJournal(hwnd);
    Refresh(); // back at its start: stops and paints the text statically
    EXPECT_EQ(Scrolling(), 0);
    texts = Lines("DrawText(");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "DrawText(4,4,124,20," +
                            std::to_string(DT_LEFT | DT_SINGLELINE | DT_VCENTER) + ",\"AB\")");
}

TEST_F(StbTextTest, ModeFourBringsAWideTextInAndOutAndStops) {
    Single(10); // W = 60 for a text of 16 characters, 96 wide
    SetText("ABCDEFGHIJKLMNOP");
    ASSERT_EQ(Send(STBM_SETSCROLLMODE, 0, 4), STB_OK);
    EXPECT_EQ(Entry(0).nScroll, 5);
    EXPECT_EQ(Entry(0).nScrollPos, 16 - 10 + 7);

    win16test::ClearWindowJournal(hwnd);
    Refresh(); // the first two characters at the right edge
    EXPECT_EQ(Lines("DrawText("), (std::vector<std::string>{Draw(51, 63, "AB")}));

    int steps = 1;
    bool sawWhole = false;
    while (Scrolling() && steps < 100) {
        win16test::ClearWindowJournal(hwnd);
        Refresh();
        ++steps;
        for (const std::string& l : Lines("DrawText("))
            if (l == Draw(4, 64, "ABCDEFGHIJ")) sawWhole = true;
    }
    EXPECT_TRUE(sawWhole); // it crossed the pane from its start
    // 8 steps to come in, 1 at the start, 15 to move out, then the stop.
    EXPECT_EQ(steps, 25);
    EXPECT_EQ(Entry(0).nScrollPos, 0);
    auto texts = Lines("DrawText(");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("\"ABCDEFGHIJKLMNOP\""), std::string::npos);
    EXPECT_NE(texts[0].find(std::to_string(DT_LEFT | DT_SINGLELINE | DT_VCENTER)),
              std::string::npos);
}

TEST_F(StbTextTest, ModeTwoSwitchesToTheWideVariantWhenThePaneShrinks) {
    Make(100, 24);
    Options o;
    o.stretch = 1;
    ASSERT_EQ(Configure({Pane(0, 0)}, o), STB_OK); // W = 100 - 12
    SetText("ABCDEF");
    ASSERT_EQ(Send(STBM_SETSCROLLMODE, 0, 2), STB_OK);
    EXPECT_EQ(Entry(0).nScroll, 3);
    EXPECT_EQ(Entry(0).nScrollPos, 1);
    MoveWindow(hwnd, 0, 100, 40, 24, TRUE); // W = 28
    EXPECT_EQ(Entry(0).nScroll, 2);
    EXPECT_EQ(Entry(0).nScrollPos, 1);

    MoveWindow(hwnd, 0, 100, 100, 24, TRUE);
    EXPECT_EQ(Entry(0).nScroll, 3);
    for (int i = 0; i < 6; ++i)
        Refresh(); // entered: endless from here
    EXPECT_EQ(Entry(0).nScroll, 13);
    MoveWindow(hwnd, 0, 100, 40, 24, TRUE);
    EXPECT_EQ(Entry(0).nScroll, 12);
    for (int i = 0; i < 50; ++i)
        Refresh();
    EXPECT_EQ(Scrolling(), 1);

    // A new text that fits switches back.
    EXPECT_EQ(SetText("AB"), STB_OK);
    EXPECT_EQ(Entry(0).nScroll, 13);
}

TEST_F(StbTextTest, APaneTooNarrowForOneCharacterOnlyClears) {
    Single(1); // W = 6, one average character
    SetText("ABC");
    Send(STBM_SETSCROLLMODE, 0, 1);
    int p = Entry(0).nScrollPos;
    win16test::ClearWindowJournal(hwnd);
    Refresh();
    EXPECT_EQ(Entry(0).nScrollPos, p);
    EXPECT_EQ(Lines("FillRect("), (std::vector<std::string>{"FillRect(4,4,10,20)"}));
    EXPECT_TRUE(Lines("DrawText(").empty());
}

TEST_F(StbTextTest, ModeOneRunsEndlesslyWithAGapOfFiveCharacters) {
    Single(10);
    SetText("ABCDEFGHIJKL"); // 12 characters, wider than 10: the period is 17
    Send(STBM_SETSCROLLMODE, 0, 1);
    for (int i = 0; i < 17; ++i)
        Refresh();
    EXPECT_EQ(Entry(0).nScrollPos, 17);
    win16test::ClearWindowJournal(hwnd);
    Refresh(); // round again: from the start
    EXPECT_EQ(Lines("DrawText(")[0], Draw(4, 64, "ABCDEFGHIJ"));
    EXPECT_EQ(Scrolling(), 1);
    // Painting draws the same frame without moving it.
    int p = Entry(0).nScrollPos;
    win16test::ClearWindowJournal(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    win16test::Pump();
    EXPECT_EQ(Entry(0).nScrollPos, p);
    EXPECT_EQ(Lines("DrawText(")[0], Draw(4, 64, "BCDEFGHIJK"));
}
