#include "stbtest.h"

using stbtest::Options;
using stbtest::Pane;

namespace {

const COLORREF kBar = RGB(0, 0, 255);

// One pane whose gauge rectangle (the pane shrunk by 1) is 100 wide at x 4.
class StbGaugeTest : public stbtest::Bar {
protected:
    int left = 0, top = 0;
    void SetUp() override {
        Bar::SetUp();
        Make(400, 24);
        Options o;
        o.h = 3;
        ASSERT_EQ(Configure({Pane(0, 16, DT_LEFT | DT_SINGLELINE | DT_VCENTER, kBar)}, o), STB_OK);
        Send(STBM_SETTEXT, 0, LPARAM("Saved"));
        win16test::Pump();
        left = Entry(0).rc.left + 1;
        top = Entry(0).rc.top + 1;
        ASSERT_EQ(Entry(0).rc.right - 1 - left, 100);
    }
    WORD Set(int percent, LPCSTR label = nullptr) {
        StbGauge g = {int16_t(percent), label};
        return Send(STBM_SETGAUGE, 0, LPARAM(&g));
    }
    // The top row of the gauge, where no label reaches: bar up to end, face after.
    void ExpectBarTo(int end) {
        EXPECT_TRUE(All(left, left + end, top, top + 1, kBar)) << "bar to " << end;
        EXPECT_TRUE(All(left + end, left + 100, top, top + 1, stbtest::Face()))
            << "face from " << end;
    }
};

} // namespace

TEST_F(StbGaugeTest, GrowsAndLabelsItsBar) {
    EXPECT_EQ(Send(STBM_BEGINGAUGE, 0), STB_OK);
    EXPECT_TRUE(All(left, left + 100, top, top + 14, stbtest::Face())); // the text is gone
    win16test::ClearWindowJournal(hwnd);
    EXPECT_EQ(Set(40), STB_OK);
    ExpectBarTo(40);
    auto texts = Lines("DrawText(");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("\"40 %\""), std::string::npos) << texts[0];

    win16test::ClearWindowJournal(hwnd);
    EXPECT_EQ(Set(70), STB_OK);
    ExpectBarTo(70);
    // The old label's area was refilled, then the new label drawn.
    auto fills = Lines("FillRect(");
    ASSERT_FALSE(fills.empty());
    texts = Lines("DrawText(");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("\"70 %\""), std::string::npos);

    // A full painting shows the same.
    InvalidateRect(hwnd, nullptr, TRUE);
    win16test::Pump();
    ExpectBarTo(70);
}

TEST_F(StbGaugeTest, ASameOrIgnoredPercentageDrawsNothing) {
    // Not in gauge mode: answered 0, nothing stored.
    EXPECT_EQ(Set(30), STB_OK);
    EXPECT_EQ(Entry(0).nPercent, -1);
    Send(STBM_BEGINGAUGE, 0);
    EXPECT_EQ(Set(30), STB_OK);
    win16test::ClearWindowJournal(hwnd);
    EXPECT_EQ(Set(30), STB_OK);
    EXPECT_TRUE(win16test::WindowJournal(hwnd).empty());

    for (int bad : {-1, 101, 1000})
        EXPECT_EQ(Set(bad), STB_BADARG) << bad;
    EXPECT_EQ(Send(STBM_SETGAUGE, 0, 0), STB_BADARG);
    EXPECT_EQ(Entry(0).nPercent, 30);
}

TEST_F(StbGaugeTest, AShrinkingGaugeLosesItsOldBar) {
    Send(STBM_BEGINGAUGE, 0);
    Set(70);
    EXPECT_EQ(Set(30), STB_OK);
    ExpectBarTo(30);
}

TEST_F(StbGaugeTest, KeepsItsLabelAndGivesTheTextBackAtTheEnd) {
    Send(STBM_BEGINGAUGE, 0);
    EXPECT_EQ(Set(50, "Copying"), STB_OK);
    ASSERT_NE(Entry(0).hLabel, 0);
    win16test::ClearWindowJournal(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    win16test::Pump();
    auto texts = Lines("DrawText(");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("\"Copying\""), std::string::npos);

    // The label's copy fails: 1, and the percentage is kept without a label.
    win16test::FailAllocation(1);
    EXPECT_EQ(Set(60, "Copying more"), STB_NOMEMORY);
    EXPECT_EQ(Entry(0).nPercent, 60);
    EXPECT_EQ(Entry(0).hLabel, 0);

    win16test::ClearWindowJournal(hwnd);
    EXPECT_EQ(Send(STBM_ENDGAUGE, 0), STB_OK);
    EXPECT_EQ(Entry(0).nPercent, -1);
    texts = Lines("DrawText(");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("\"Saved\""), std::string::npos);
    EXPECT_TRUE(All(left + 40, left + 100, top, top + 1, stbtest::Face()));
}

TEST_F(StbGaugeTest, AHiddenPaneStoresTheGaugeWithoutDrawingIt) {
    StbPane hidden = Pane(0, 16);
    hidden.dwFlags = 0;
    ASSERT_EQ(Send(STBM_SETPANE, 0, LPARAM(&hidden)), STB_OK);
    EXPECT_EQ(Send(STBM_BEGINGAUGE, 0), STB_OK);
    win16test::ClearWindowJournal(hwnd);
    EXPECT_EQ(Set(20), STB_NOMEMORY); // not drawn and no label
    EXPECT_EQ(Set(25, "x"), STB_OK);
    EXPECT_TRUE(Lines("FillRect(").empty());
    EXPECT_EQ(Entry(0).nPercent, 25);
}
