// Configuration, item layout and the get and set messages of the palette.
#include <cstring>

#include "tbtest.h"

namespace {

using namespace tbtest;

using TbConfigTest = Palette;

TEST_F(TbConfigTest, ItemsShareTheGroupAndTheGapsShowAsBlackLines) {
    HWND tb = Make(100, 60);
    // The 1 is the gap. Three columns need four gap lines, leaving 32 - 4 = 28 pixels, split 10, 9
    // and 9; two rows need three, leaving 22 - 3 = 19, split 10 and 9. Spare pixels go to the
    // leading columns and rows.
    ASSERT_EQ(Configure(tb, 1, {Group(0, 0, 32, 22, TBB_PUSH, TBL_TEXT, 2, 3)}), 0);
    COLORREF W = kWhite, S = Shadow(), K = kBlack, F = Face();
    // Across row 5: columns 10, 9 and 9 wide from x = 1, 12 and 22, each a
    // raised bevel (highlight left, shadow right) between black lines.
    struct Probe {
        int x, y;
        COLORREF want;
    } probes[] = {
        {0, 5, K},
        {1, 5, W},
        {10, 5, S},
        {11, 5, K},
        {12, 5, W},
        {20, 5, S},
        {21, 5, K},
        {22, 5, W},
        {30, 5, S},
        {31, 5, K},
        {32, 5, F},
        // Down column 5: rows 10 and 9 high from y = 1 and 12.
        {5, 0, K},
        {5, 1, W},
        {5, 10, S},
        {5, 11, K},
        {5, 12, W},
        {5, 20, S},
        {5, 21, K},
        {5, 22, F},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(At(tb, p.x, p.y), p.want) << p.x << "," << p.y;
}

// The size is count * image plus one gap more than the count. With 2 rows, 3 columns, 16 x 15
// images and gap 2, the text look gives 3 * 16 + 4 * 2 = 56 by 2 * 15 + 3 * 2 = 36.
TEST_F(TbConfigTest, CalcGroupAreaRectSizesTheGridByLook) {
    struct Case {
        WORD look, gap;
        WORD result;
        RECT rc;
    } cases[] = {
        {TBL_BUTTON, 2, 0, {0, 0, 68, 44}}, // the bevel adds 4 each way
        {TBL_TEXT, 2, 0, {0, 0, 56, 36}},    {TBL_BITMAP2, 0, 0, {0, 0, 48, 30}},
        {TBL_BITMAP3, 3, 0, {0, 0, 60, 39}}, {5, 2, 1, {7, 7, 7, 7}}, // untouched
    };
    for (const Case& c : cases) {
        TbConfig config{c.gap, 0, nullptr, 0, nullptr};
        // The rectangle starts as four sevens, so a success has to rewrite all its fields, moving
        // the origin to 0, 0, and a refused look has to leave them as they were.
        TbGroup g = Group(7, 7, 7, 7, TBB_PUSH, c.look, 2, 3);
        EXPECT_EQ(TbCalcGroupAreaRect(&config, &g, 16, 15), c.result) << c.look;
        EXPECT_EQ(std::memcmp(&g.rc, &c.rc, sizeof(RECT)), 0) << c.look;
    }
    TbConfig config{};
    TbGroup g{};
    EXPECT_EQ(TbCalcGroupAreaRect(nullptr, &g, 16, 15), 1);
    EXPECT_EQ(TbCalcGroupAreaRect(&config, nullptr, 16, 15), 1);
}

TEST_F(TbConfigTest, TheFirstGroupsMarginIsRepeatedOnTheFarSide) {
    // One group at (4, 4, 104, 44) makes content 108 x 48; the window's own
    // bars span what does not fit.
    struct Case {
        WORD flags;
        // The maximum is the content less the client: 108 - 60 = 48 across and 48 - 30 = 18 down.
        // In each case the other direction has room to spare, so only the bar under test is
        // needed.
        int w, h, bar, max;
    } cases[] = {{TBF_HSCROLL, 60, 80, SB_HORZ, 48}, {TBF_VSCROLL, 200, 30, SB_VERT, 18}};
    for (const Case& c : cases) {
        HWND tb = Make(c.w, c.h);
        ASSERT_EQ(Configure(tb, c.flags, {Group(4, 4, 104, 44, TBB_PUSH, TBL_TEXT, 1, 4)}), 0);
        // Starting at -1 keeps a range that was not filled in from passing as 0.
        int16_t lo = -1, hi = -1;
        GetScrollRange(tb, c.bar, &lo, &hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, c.max) << c.flags;
        DestroyWindow(tb);
    }
}

// The cases fail at different stages: result 1 is a record that is refused, 2 a GDI object that
// could not be made and 3 memory that could not be had. After each one the window must still
// answer with its first group and own the same number of objects.
TEST_F(TbConfigTest, AFailedConfigurationKeepsThePreviousOne) {
    HWND tb = Make(100, 60);
    TbGroup first = Group(0, 0, 40, 20, TBB_PUSH, TBL_TEXT, 1, 2);
    ASSERT_EQ(Configure(tb, 0, {first}), 0);
    // Taken after the good configuration, so it includes the objects that one owns. A leak would
    // raise the count and an early deletion would lower it.
    int objects = win16test::GdiObjectCount();

    // 200 * 200 = 40,000 items still fit a 16-bit count, but at even two bytes each they exceed 64
    // KB.
    std::vector<TbGroup> oversized = {Group(0, 0, 4000, 4000, TBB_PUSH, TBL_TEXT, 200, 200)};
    // 0x100 * 0x100 = 0x10000, which is 0 when cut to 16 bits, so a product kept in a WORD would
    // make this look like an empty group.
    std::vector<TbGroup> wraps = {Group(0, 0, 40, 20, TBB_PUSH, TBL_TEXT, 0x100, 0x100)};
    std::vector<TbGroup> many(2000, Group(0, 0, 10, 10, TBB_PUSH, TBL_TEXT, 1, 1));
    TbConfig nullArray{0, 0, nullptr, 3, nullptr};
    // The count claims 65,535 groups while the array holds 2000, so the refusal has to come before
    // the array is read to its claimed end.
    TbConfig absurd{0, 0, nullptr, 0xFFFF, many.data()};
    TbConfig big{0, 0, nullptr, 1, oversized.data()};
    TbConfig wrapping{0, 0, nullptr, 1, wraps.data()};
    TbConfig tooMany{0, 0, nullptr, WORD(many.size()), many.data()};
    TbConfig fine{0, 0, nullptr, 1, oversized.data()};
    // Redirected to a group that is known to be accepted, so that only the injected failure can
    // refuse these cases.
    fine.lpGroups = &first;
    struct Case {
        const char* what;
        const TbConfig* config;
        // Empty where the record itself is bad; otherwise it arms a failure just before the
        // message is sent.
        std::function<void()> inject;
        LRESULT result;
    } cases[] = {
        {"null record", nullptr, nullptr, 1},
        {"groups without an array", &nullArray, nullptr, 1},
        {"absurd group count", &absurd, nullptr, 1},
        {"block beyond 64 KB", &big, nullptr, 1},
        {"item count that wraps 16 bits", &wrapping, nullptr, 1},
        {"too many groups", &tooMany, nullptr, 1},
        {"no brush", &fine, [] { win16test::FailNextGdiObject(); }, 2},
        {"no memory", &fine, [] { win16test::FailAllocation(1); }, 3},
    };
    for (const Case& c : cases) {
        if (c.inject) c.inject();
        EXPECT_EQ(SendMessage(tb, TBM_SETCONFIG, 0, LPARAM(c.config)), c.result) << c.what;
        // Resets the allocation failure for every case, so that it cannot reach the checks below
        // or the next case.
        win16test::FailAllocation(0);
        // Cleared each time round, so that an answer left from the previous case cannot pass.
        TbGroup back{};
        EXPECT_EQ(SendMessage(tb, TBM_GETGROUP, 0, LPARAM(&back)), 0) << c.what;
        EXPECT_EQ(std::memcmp(&back, &first, sizeof back), 0) << c.what;
        EXPECT_EQ(win16test::GdiObjectCount(), objects) << c.what;
    }
}

TEST_F(TbConfigTest, ANewConfigurationReplacesTheBlockAndItsObjects) {
    HWND tb = Make(100, 60);
    ASSERT_EQ(Configure(tb, 0, {Group(0, 0, 40, 20, TBB_TOGGLE, TBL_TEXT, 1, 2)}), 0);
    int objects = win16test::GdiObjectCount();
    HGLOBAL before = GetWindowWord(tb, 0);
    // State and text are moved off their defaults first; otherwise the checks after the second
    // configuration could not tell a reset from values carried over.
    ASSERT_EQ(SendMessage(tb, TBM_SETTOGGLE, TBITEM(0, 1), 1), 0);
    ASSERT_EQ(SendMessage(tb, TBM_SETITEMTEXT, TBITEM(0, 1), LPARAM("On")), 0);

    ASSERT_EQ(Configure(tb, 0, {Group(0, 0, 40, 20, TBB_TOGGLE, TBL_TEXT, 1, 2)}), 0);
    EXPECT_EQ(win16test::GdiObjectCount(), objects);
    // Since a failed configuration keeps the old block, the new one has to be built beside it, and
    // the handle in window word 0 changes.
    EXPECT_NE(GetWindowWord(tb, 0), before);
    EXPECT_EQ(GlobalSize(before), 0u); // freed
    // Back to the defaults.
    WORD toggle = 9;
    // Room for 17 characters and the terminator. Both buffers start with values that are not the
    // defaults, so the palette has to write them.
    char text[18] = "x";
    EXPECT_EQ(SendMessage(tb, TBM_GETTOGGLE, TBITEM(0, 1), LPARAM(&toggle)), 0);
    EXPECT_EQ(toggle, 0);
    EXPECT_EQ(SendMessage(tb, TBM_GETITEMTEXT, TBITEM(0, 1), LPARAM(text)), 0);
    EXPECT_STREQ(text, "");
}

// Four groups that between them reach the error cases: 0 is push with items 0 and 1, 1 is radio
// with items 0 to 2, 2 is toggle with items 0 to 3, and 3 has no rows and so no valid item. The
// tests address them by these numbers, so changing the layout changes their expected answers.
class TbItemMessages : public Palette {
protected:
    HWND tb = 0;
    void SetUp() override {
        Palette::SetUp();
        tb = Make(200, 100);
        ASSERT_EQ(Configure(tb, 0,
                            {Group(0, 0, 40, 20, TBB_PUSH, TBL_TEXT, 1, 2),
                             Group(0, 20, 60, 40, TBB_RADIO, TBL_TEXT, 1, 3),
                             Group(0, 40, 40, 80, TBB_TOGGLE, TBL_TEXT, 2, 2),
                             Group(60, 0, 100, 20, TBB_PUSH, TBL_TEXT, 0, 3)}),
                  0);
    }
};

TEST_F(TbItemMessages, BadIndexesWrongBehavioursAndNullBuffersAnswerOne) {
    // The table checks result codes only, so the buffers start unset; w is compared only after a
    // get that succeeded.
    WORD w;
    DWORD d;
    TbGroup group;
    char text[18];
    struct Case {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
        LRESULT result;
    } cases[] = {
        {TBM_GETGROUP, 0, LPARAM(&group), 0},
        {TBM_GETGROUP, 4, LPARAM(&group), 1}, // not below the count
        {TBM_GETGROUP, 3, LPARAM(&group), 1}, // no rows: no item 0
        {TBM_ENABLEGROUP, 0xFFFF, 0, 1},
        {TBM_ISGROUPENABLED, 1, 0, 1}, // null buffer
        {TBM_SETRADIO, 0, 1, 1},       // a push group
        {TBM_SETRADIO, 1, 3, 1},       // item beyond the group
        {TBM_SETRADIO, 1, 2, 0},
        {TBM_GETRADIO, 2, LPARAM(&w), 1}, // a toggle group
        {TBM_GETRADIO, 1, LPARAM(&w), 0},
        {TBM_SETTOGGLE, TBITEM(1, 0), 1, 1}, // a radio group
        {TBM_GETTOGGLE, TBITEM(2, 4), LPARAM(&w), 1},
        {TBM_SETTOGGLE, TBITEM(2, 3), 1, 0},
        {TBM_ENABLEITEM, TBITEM(0, 2), 0, 1},
        {TBM_ENABLEITEM, TBITEM(4, 0), 0, 1},
        {TBM_ENABLEITEM, TBITEM(3, 0), 0, 1},
        {TBM_GETITEMDATA, TBITEM(0, 1), LPARAM(&d), 0},
        {TBM_GETITEMDATA, TBITEM(0, 1), 0, 1},
        {TBM_SETBITMAPS, TBITEM(0, 1), 0, 1},
        {TBM_GETBITMAPS, TBITEM(0, 1), 0, 1},
        {TBM_GETITEMTEXT, TBITEM(0, 0), 0, 1},
        {TBM_GETITEMTEXT, TBITEM(0, 0), LPARAM(text), 0},
        {TBM_GETFACECOLOR, 0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(tb, c.msg, c.wp, c.lp), c.result)
            << std::hex << c.msg << " " << c.wp << " " << std::dec << c.lp;
    // Item 3 was refused and item 2 accepted, and nothing later in the table selects in this
    // group, so 2 must remain.
    EXPECT_EQ(SendMessage(tb, TBM_GETRADIO, 1, LPARAM(&w)), 0);
    EXPECT_EQ(w, 2);
}

TEST_F(TbItemMessages, ValuesComeBackAsSet) {
    char twenty[] = "ABCDEFGHIJKLMNOPQRST";
    ASSERT_EQ(SendMessage(tb, TBM_SETITEMTEXT, TBITEM(2, 3), LPARAM(twenty)), 0);
    char text[18];
    // Filled without a terminator, so the comparison holds only if the palette writes the zero
    // after the 17th character.
    std::memset(text, 'x', sizeof text);
    ASSERT_EQ(SendMessage(tb, TBM_GETITEMTEXT, TBITEM(2, 3), LPARAM(text)), 0);
    EXPECT_STREQ(text, "ABCDEFGHIJKLMNOPQ"); // the first 17
    // A null pointer is accepted here and clears the text, whereas the get refuses a null buffer.
    ASSERT_EQ(SendMessage(tb, TBM_SETITEMTEXT, TBITEM(2, 3), 0), 0);
    ASSERT_EQ(SendMessage(tb, TBM_GETITEMTEXT, TBITEM(2, 3), LPARAM(text)), 0);
    EXPECT_STREQ(text, "");

    // The value uses both 16-bit halves, so a truncated copy would show.
    ASSERT_EQ(SendMessage(tb, TBM_SETITEMDATA, TBITEM(1, 2), LPARAM(0xDEADBEEF)), 0);
    DWORD data = 0;
    ASSERT_EQ(SendMessage(tb, TBM_GETITEMDATA, TBITEM(1, 2), LPARAM(&data)), 0);
    EXPECT_EQ(data, 0xDEADBEEFu);

    // These are plain numbers, not loaded bitmaps: the test compares the stored handles and reads
    // no pixels.
    HBITMAP set[3] = {11, 12, 13}, got[3] = {};
    ASSERT_EQ(SendMessage(tb, TBM_SETBITMAPS, TBITEM(0, 1), LPARAM(set)), 0);
    ASSERT_EQ(SendMessage(tb, TBM_GETBITMAPS, TBITEM(0, 1), LPARAM(got)), 0);
    EXPECT_EQ(std::memcmp(set, got, sizeof set), 0);

    WORD flag = 9;
    ASSERT_EQ(SendMessage(tb, TBM_ENABLEGROUP, 2, 0), 0);
    ASSERT_EQ(SendMessage(tb, TBM_ISGROUPENABLED, 2, LPARAM(&flag)), 0);
    EXPECT_EQ(flag, 0);
    ASSERT_EQ(SendMessage(tb, TBM_ENABLEITEM, TBITEM(2, 1), 0), 0);
    ASSERT_EQ(SendMessage(tb, TBM_ISITEMENABLED, TBITEM(2, 1), LPARAM(&flag)), 0);
    EXPECT_EQ(flag, 0);
    // Group 2 is disabled as a whole by now, yet item 2 still answers 1: this message reports the
    // item's own flag, which disabling the group leaves alone.
    ASSERT_EQ(SendMessage(tb, TBM_ISITEMENABLED, TBITEM(2, 2), LPARAM(&flag)), 0);
    EXPECT_EQ(flag, 1);

    // The configuration record as passed, array pointer included.
    TbConfig back{};
    ASSERT_EQ(SendMessage(tb, TBM_GETCONFIG, 0, LPARAM(&back)), 0);
    EXPECT_EQ(back.nGroups, 4);
    EXPECT_EQ(back.lpfnNotify, &Recorder);
    EXPECT_NE(back.lpGroups, nullptr);
}

TEST_F(TbItemMessages, AnUnconfiguredPaletteAnswersOneToEverything) {
    HWND bare = Make(50, 50);
    DWORD d;
    // Walks the message numbers as a range, so the messages between these two need consecutive
    // values; the colour and format messages are listed separately below.
    for (UINT msg = TBM_GETCONFIG; msg <= TBM_GETITEMTEXT; ++msg)
        EXPECT_EQ(SendMessage(bare, msg, 0, LPARAM(&d)), 1) << std::hex << msg;
    for (UINT msg : {TBM_SETFACECOLOR, TBM_GETFACECOLOR, TBM_SETTEXTFORMAT, TBM_GETTEXTCOLOR})
        EXPECT_EQ(SendMessage(bare, msg, 0, LPARAM(&d)), 1) << std::hex << msg;
    // A scroll request is a Windows message, so it is answered with 0 rather than the palette's
    // error value 1.
    EXPECT_EQ(SendMessage(bare, WM_VSCROLL, SB_BOTTOM, 0), 0);
    win16test::Click(bare, 5, 5);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(TbItemMessages, TextColoursFollowTheSystemUntilSet) {
    struct Case {
        UINT get, set;
        int sys;
    } cases[] = {{TBM_GETTEXTCOLOR, TBM_SETTEXTCOLOR, COLOR_WINDOWTEXT},
                 {TBM_GETDISABLEDCOLOR, TBM_SETDISABLEDCOLOR, COLOR_GRAYTEXT},
                 {TBM_GETPRESSEDCOLOR, TBM_SETPRESSEDCOLOR, COLOR_HIGHLIGHTTEXT}};
    // Each colour passes three stages: it equals the system colour, it follows a change of that
    // colour, and once set it stays at RGB(4, 5, 6) while the system moves on to RGB(7, 8, 9).
    for (const Case& c : cases) {
        COLORREF got = 1;
        ASSERT_EQ(SendMessage(tb, c.get, 0, LPARAM(&got)), 0);
        EXPECT_EQ(got, GetSysColor(c.sys));
        // The palette gets no colour message in between, so a system colour copied at
        // configuration time would fail the next check.
        win16test::SetSysColor(c.sys, RGB(1, 2, 3));
        ASSERT_EQ(SendMessage(tb, c.get, 0, LPARAM(&got)), 0);
        EXPECT_EQ(got, RGB(1, 2, 3));
        ASSERT_EQ(SendMessage(tb, c.set, 0, LPARAM(RGB(4, 5, 6))), 0);
        win16test::SetSysColor(c.sys, RGB(7, 8, 9));
        ASSERT_EQ(SendMessage(tb, c.get, 0, LPARAM(&got)), 0);
        EXPECT_EQ(got, RGB(4, 5, 6));
    }
    WORD format = 0;
    ASSERT_EQ(SendMessage(tb, TBM_GETTEXTFORMAT, 0, LPARAM(&format)), 0);
    EXPECT_EQ(format, 0x34);
    ASSERT_EQ(SendMessage(tb, TBM_SETTEXTFORMAT, 0, DT_SINGLELINE), 0);
    ASSERT_EQ(SendMessage(tb, TBM_GETTEXTFORMAT, 0, LPARAM(&format)), 0);
    EXPECT_EQ(format, DT_SINGLELINE);
}

TEST_F(TbItemMessages, FaceHighlightAndShadowRepaintAndKeepTheOldObjectOnFailure) {
    struct Case {
        UINT set, get;
        COLORREF colour;
        int x, y; // a pixel of the first item that shows the colour
    } cases[] = {{TBM_SETFACECOLOR, TBM_GETFACECOLOR, RGB(0, 128, 128), 10, 10},
                 {TBM_SETHILITECOLOR, TBM_GETHILITECOLOR, RGB(255, 255, 0), 1, 10},
                 {TBM_SETSHADOWCOLOR, TBM_GETSHADOWCOLOR, RGB(128, 0, 0), 18, 10}};
    // Item 0 covers x 0 to 19, so x = 1 lies in its left bevel, 18 in its right bevel and 10 on
    // the face. Each colour is first refused with result 2, which must leave the old one in force,
    // and then set successfully.
    for (const Case& c : cases) {
        COLORREF before = 0, got = 0;
        ASSERT_EQ(SendMessage(tb, c.get, 0, LPARAM(&before)), 0);
        EXPECT_EQ(At(tb, c.x, c.y), before);
        // Includes the object for the current colour, so a replacement must leave the total equal:
        // one made, one deleted.
        int objects = win16test::GdiObjectCount();
        win16test::FailNextGdiObject();
        EXPECT_EQ(SendMessage(tb, c.set, 0, LPARAM(c.colour)), 2);
        ASSERT_EQ(SendMessage(tb, c.get, 0, LPARAM(&got)), 0);
        EXPECT_EQ(got, before);
        EXPECT_EQ(SendMessage(tb, c.set, 0, LPARAM(c.colour)), 0);
        EXPECT_EQ(win16test::GdiObjectCount(), objects); // the old one went
        ASSERT_EQ(SendMessage(tb, c.get, 0, LPARAM(&got)), 0);
        EXPECT_EQ(got, c.colour);
        EXPECT_EQ(At(tb, c.x, c.y), c.colour) << std::hex << c.set;
    }
}

} // namespace
