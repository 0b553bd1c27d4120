// Painting of the looks: bevelled bitmap buttons, bitmap pairs and
// triples, text buttons.
#include "tbtest.h"

namespace {

using namespace tbtest;

class TbLooks : public Palette {
protected:
    HBITMAP red = 0, green = 0, blue = 0;
    void SetUp() override {
        Palette::SetUp();
        HINSTANCE app = GetModuleHandle(nullptr);
        red = LoadBitmap(app, "TBRED");
        green = LoadBitmap(app, "TBGREEN");
        blue = LoadBitmap(app, "TBBLUE");
        ASSERT_TRUE(red && green && blue);
    }
    void SetBitmaps(HWND tb, int group, int item, HBITMAP n, HBITMAP p, HBITMAP d) {
        HBITMAP bm[3] = {n, p, d};
        ASSERT_EQ(SendMessage(tb, TBM_SETBITMAPS, TBITEM(group, item), LPARAM(bm)), 0);
    }
    // The extent of red pixels along row y from x0 to x1 (exclusive).
    static std::pair<int, int> RedSpan(HWND tb, int y, int x0, int x1) {
        int first = -1, last = -1;
        for (int x = x0; x < x1; ++x)
            if (At(tb, x, y) == kRed) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }
};

TEST_F(TbLooks, ABevelledButtonCentresItsBitmapAndPressedMovesItByOne) {
    HWND tb = Make(100, 40);
    // A radio pair of 16 x 16 buttons: item 0 is selected and looks pressed.
    ASSERT_EQ(Configure(tb, 0, {Group(0, 0, 32, 16, TBB_RADIO, TBL_BUTTON, 1, 2)}), 0);
    SetBitmaps(tb, 0, 0, red, 0, 0);
    SetBitmaps(tb, 0, 1, red, 0, 0);
    win16test::Pump();
    // Raised: inside the bevel 2..14, the 12-pixel bitmap fills 2..13.
    EXPECT_EQ(RedSpan(tb, 5, 16, 32), std::make_pair(18, 29));
    EXPECT_EQ(At(tb, 16, 5), kWhite);
    EXPECT_EQ(At(tb, 31, 5), Shadow());
    // Pressed: inside 3..15, shadow on the top and left.
    EXPECT_EQ(RedSpan(tb, 5, 0, 16), std::make_pair(3, 14));
    EXPECT_EQ(At(tb, 0, 5), Shadow());
    EXPECT_EQ(At(tb, 5, 0), Shadow());
    EXPECT_EQ(At(tb, 5, 2), Face());
    EXPECT_EQ(At(tb, 5, 3), kRed);

    // Selecting the other item swaps the looks at once.
    ASSERT_EQ(SendMessage(tb, TBM_SETRADIO, 0, 1), 0);
    EXPECT_EQ(RedSpan(tb, 5, 0, 16), std::make_pair(2, 13));
    EXPECT_EQ(RedSpan(tb, 5, 16, 32), std::make_pair(19, 30));

    // Without a bitmap the inside of the bevel is plain face.
    SetBitmaps(tb, 0, 0, 0, 0, 0);
    for (int x = 2; x < 14; ++x)
        EXPECT_EQ(At(tb, x, 7), Face()) << x;
}

TEST_F(TbLooks, BitmapPairsAndTriplesFollowTheState) {
    HWND tb = Make(100, 60);
    // Toggles as pairs; push buttons as triples.  Items are 12 x 12.
    ASSERT_EQ(Configure(tb, 0,
                        {Group(0, 0, 24, 12, TBB_TOGGLE, TBL_BITMAP2, 1, 2),
                         Group(0, 20, 36, 32, TBB_PUSH, TBL_BITMAP3, 1, 3)}),
              0);
    for (int i = 0; i < 2; ++i)
        SetBitmaps(tb, 0, i, red, green, blue);
    for (int i = 0; i < 3; ++i)
        SetBitmaps(tb, 1, i, red, green, blue);
    ASSERT_EQ(SendMessage(tb, TBM_SETTOGGLE, TBITEM(0, 1), 1), 0);
    ASSERT_EQ(SendMessage(tb, TBM_ENABLEITEM, TBITEM(1, 2), 0), 0);
    struct Probe {
        int x, y;
        COLORREF want;
    } probes[] = {
        {0, 0, kRed},  {11, 11, kRed}, {12, 0, kGreen}, {23, 11, kGreen}, // no bevel
        {0, 20, kRed}, {12, 25, kRed}, {24, 20, kBlue}, {35, 31, kBlue},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(At(tb, p.x, p.y), p.want) << p.x << "," << p.y;
    // A disabled group shows every item disabled; a pair has no disabled image.
    ASSERT_EQ(SendMessage(tb, TBM_ENABLEGROUP, 1, 0), 0);
    ASSERT_EQ(SendMessage(tb, TBM_ENABLEGROUP, 0, 0), 0);
    EXPECT_EQ(At(tb, 5, 25), kBlue);
    EXPECT_EQ(At(tb, 5, 5), kRed);
    EXPECT_EQ(At(tb, 17, 5), kRed);
}

TEST_F(TbLooks, TextButtonsCentreTextThatFitsInTheStatesColour) {
    HWND tb = Make(300, 60);
    ASSERT_EQ(Configure(tb, 0, {Group(0, 0, 240, 24, TBB_RADIO, TBL_TEXT, 1, 3)}), 0);
    ASSERT_EQ(SendMessage(tb, TBM_SETITEMTEXT, TBITEM(0, 1), LPARAM("I")), 0);
    ASSERT_EQ(SendMessage(tb, TBM_SETITEMTEXT, TBITEM(0, 0), LPARAM("Sel")), 0);
    ASSERT_EQ(SendMessage(tb, TBM_SETITEMTEXT, TBITEM(0, 2), LPARAM("WWWWWWWWWWWWWWWWW")), 0);
    ASSERT_EQ(SendMessage(tb, TBM_SETTEXTCOLOR, 0, LPARAM(kBlue)), 0);
    ASSERT_EQ(SendMessage(tb, TBM_SETPRESSEDCOLOR, 0, LPARAM(kGreen)), 0);
    auto inkColumns = [&](int x0, int x1, COLORREF ink) {
        std::vector<int> xs;
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < 24; ++y)
                if (At(tb, x, y) == ink) {
                    xs.push_back(x);
                    break;
                }
        return xs;
    };
    // "I" in item 1 (80..160): ink only near the middle.
    std::vector<int> mid = inkColumns(80, 160, kBlue);
    ASSERT_FALSE(mid.empty());
    EXPECT_GT(mid.front(), 110);
    EXPECT_LT(mid.back(), 130);
    // The selected item's text is in the pressed colour.
    EXPECT_FALSE(inkColumns(0, 80, kGreen).empty());
    EXPECT_TRUE(inkColumns(0, 80, kBlue).empty());
    // Text wider than the button starts at its left edge.
    std::vector<int> wide = inkColumns(160, 240, kBlue);
    ASSERT_FALSE(wide.empty());
    EXPECT_LT(wide.front(), 166);

    // Disabled text takes the disabled colour, else the system's grey text.
    ASSERT_EQ(SendMessage(tb, TBM_ENABLEITEM, TBITEM(0, 1), 0), 0);
    EXPECT_TRUE(inkColumns(80, 160, kBlue).empty());
    EXPECT_FALSE(inkColumns(80, 160, GetSysColor(COLOR_GRAYTEXT)).empty());
}

} // namespace
