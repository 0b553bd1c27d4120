// Painting of button looks and labels.
#include "ribtest.h"

namespace {

using namespace ribtest;

class RibPaint : public Ribbon {
protected:
    HBITMAP red = 0, green = 0, blue = 0;
    void SetUp() override {
        Ribbon::SetUp();
        HINSTANCE app = GetModuleHandle(nullptr);
        red = LoadBitmap(app, "RIBRED");
        green = LoadBitmap(app, "RIBGREEN");
        blue = LoadBitmap(app, "RIBBLUE");
        ASSERT_TRUE(red && green && blue);
    }
    void SetBitmaps(HWND rib, int group, int item, HBITMAP n, HBITMAP p, HBITMAP d) {
        HBITMAP bm[3] = {n, p, d};
        ASSERT_EQ(SendMessage(rib, RIBM_SETBITMAPS, RIBITEM(group, item), LPARAM(bm)), 0);
    }
    // The extent of pixels of colour c along row y from x0 to x1 (exclusive).
    static std::pair<int, int> Span(HWND rib, COLORREF c, int y, int x0, int x1) {
        int first = -1, last = -1;
        for (int x = x0; x < x1; ++x)
            if (At(rib, x, y) == c) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }
};

TEST_F(RibPaint, BevelledButtonsCentreTheirBitmapAndTheSelectedOneLooksPressed) {
    HWND rib = Make(100, 30);
    // A radio pair of 20 x 20 buttons, no gap: button 0 is selected.
    ASSERT_EQ(Configure(rib, 0, {Group(0, 0, 40, 20, RIBK_RADIO, RIBL_BUTTON, 2)}), 0);
    SetBitmaps(rib, 0, 0, red, 0, 0);
    SetBitmaps(rib, 0, 1, red, 0, 0);
    win16test::Pump();
    // Raised: inside 2..18, the 12-pixel bitmap at 4..15.
    EXPECT_EQ(Span(rib, kRed, 10, 20, 40), std::make_pair(24, 35));
    EXPECT_EQ(At(rib, 20, 10), kWhite);
    EXPECT_EQ(At(rib, 39, 10), Shadow());
    // Pressed: inside 3..19, one pixel right and down.
    EXPECT_EQ(Span(rib, kRed, 10, 0, 20), std::make_pair(5, 16));
    EXPECT_EQ(At(rib, 0, 10), Shadow());
    EXPECT_EQ(At(rib, 10, 4), Face());
    EXPECT_EQ(At(rib, 10, 5), kRed);

    // Without a bitmap the whole button, bevel included, is face.
    SetBitmaps(rib, 0, 1, 0, 0, 0);
    for (int x : {20, 21, 30, 38, 39})
        EXPECT_EQ(At(rib, x, 10), Face()) << x;
    EXPECT_EQ(At(rib, 30, 0), Face());
}

TEST_F(RibPaint, BitmapLooksShowTheBitmapOfTheState) {
    HWND rib = Make(100, 30);
    // A toggle triple and a push pair, 12 x 12 buttons each.
    ASSERT_EQ(Configure(rib, 0,
                        {Group(0, 0, 12, 12, RIBK_TOGGLE, RIBL_BITMAP3, 1),
                         Group(20, 0, 32, 12, RIBK_PUSH, RIBL_BITMAP2, 1)}),
              0);
    SetBitmaps(rib, 0, 0, red, green, blue);
    SetBitmaps(rib, 1, 0, red, green, blue);
    struct Case {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
        COLORREF toggle, push;
    } cases[] = {
        {0, 0, 0, kRed, kRed},
        {RIBM_SETTOGGLE, RIBITEM(0, 0), 1, kGreen, kRed},
        {RIBM_ENABLEITEM, RIBITEM(0, 0), 0, kBlue, kRed}, // disabled wins over toggled
        {RIBM_ENABLEGROUP, 1, 0, kBlue, kRed},            // a pair has no disabled look
    };
    for (const Case& c : cases) {
        if (c.msg) {
            ASSERT_EQ(SendMessage(rib, c.msg, c.wp, c.lp), 0);
        }
        EXPECT_EQ(At(rib, 6, 6), c.toggle) << std::hex << c.msg;
        EXPECT_EQ(At(rib, 26, 6), c.push) << std::hex << c.msg;
    }
}

TEST_F(RibPaint, ASunkenLabelWithSeparatorBar) {
    HWND rib = Make(240, 40);
    ASSERT_EQ(Configure(rib, 0, {Group(72, 2, 152, 26, RIBK_LABEL, DT_LEFT | DT_SINGLELINE, 10)}),
              0);
    ASSERT_EQ(SendMessage(rib, RIBM_SETLABELSTYLE, 0, RIBS_SUNKEN | RIBS_SEPARATOR), 0);
    ASSERT_EQ(SendMessage(rib, RIBM_SETLABELTEXT, 0, LPARAM("Zoom")), 0);
    InvalidateRect(rib, nullptr, TRUE);
    win16test::Pump();
    // Grey on the left and top, white on the right and bottom, 72 to 150
    // (with no margin the text's background covers the frame beside it).
    EXPECT_EQ(At(rib, 72, 24), kGrey);
    EXPECT_EQ(At(rib, 100, 2), kGrey);
    EXPECT_EQ(At(rib, 149, 2), kGrey);
    EXPECT_EQ(At(rib, 150, 10), kWhite);
    EXPECT_EQ(At(rib, 100, 26), kWhite);
    EXPECT_EQ(At(rib, 71, 10), Face());
    // The bar: x 151 over the whole height of the ribbon; 150 stays framed.
    for (int y : {0, 1, 20, 39})
        EXPECT_EQ(At(rib, 151, y), kBlack) << y;
    EXPECT_EQ(At(rib, 152, 10), Face());
    // The text is drawn inside the frame in black.
    bool ink = false;
    for (int x = 73; x < 150 && !ink; ++x)
        for (int y = 3; y < 26 && !ink; ++y)
            ink = At(rib, x, y) == kBlack;
    EXPECT_TRUE(ink);
    auto journal = win16test::WindowJournal(rib);
    bool drew = false;
    for (const std::string& line : journal)
        drew = drew || line.find("DrawText") != std::string::npos ||
               line.find("\"Zoom\"") != std::string::npos;
    EXPECT_TRUE(drew);
}

TEST_F(RibPaint, ColourMessagesRepaintAndKeepTheirObjects) {
    HWND rib = Make(100, 30);
    ASSERT_EQ(Configure(rib, 0, {Group(0, 0, 20, 20, RIBK_PUSH, RIBL_BUTTON, 1)}), 0);
    SetBitmaps(rib, 0, 0, red, 0, 0);
    int objects = win16test::GdiObjectCount();
    ASSERT_EQ(SendMessage(rib, RIBM_SETFACECOLOR, 0, kGreen), 0);
    EXPECT_EQ(At(rib, 60, 10), kGreen);
    EXPECT_EQ(At(rib, 3, 10), kGreen); // the margin round the bitmap
    ASSERT_EQ(SendMessage(rib, RIBM_SETHILITECOLOR, 0, kBlue), 0);
    EXPECT_EQ(At(rib, 0, 10), kBlue);
    EXPECT_EQ(win16test::GdiObjectCount(), objects);
    win16test::FailNextGdiObject();
    EXPECT_EQ(SendMessage(rib, RIBM_SETSHADOWCOLOR, 0, kRed), 2);
    COLORREF c = 0;
    ASSERT_EQ(SendMessage(rib, RIBM_GETSHADOWCOLOR, 0, LPARAM(&c)), 0);
    EXPECT_EQ(c, Shadow());
    ASSERT_EQ(SendMessage(rib, RIBM_GETFACECOLOR, 0, LPARAM(&c)), 0);
    EXPECT_EQ(c, kGreen);
}

TEST_F(RibPaint, AnUnconfiguredRibbonPaintsNothing) {
    HWND rib = Make(50, 20);
    win16test::Pump();
    auto journal = win16test::WindowJournal(rib);
    for (const std::string& line : journal)
        EXPECT_EQ(line.find("FillRect"), std::string::npos) << line;
}

} // namespace
