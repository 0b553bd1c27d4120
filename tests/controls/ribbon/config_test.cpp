// Configuration, button layout and the get and set messages of the ribbon.
#include <cstring>

#include "ribtest.h"

namespace {

using namespace ribtest;

using RibConfigTest = Ribbon;

// A push group, a radio set, a toggle group, a label and an edit field.
std::vector<RibGroup> Mixed() {
    // The tests address these groups by position, and the edit field's window has its group's
    // index, 4, as its control id. Changing the order or the button counts changes what the
    // messages below must answer.
    return {Group(0, 0, 32, 20, RIBK_PUSH, RIBL_BITMAP2, 2),
            Group(40, 0, 100, 20, RIBK_RADIO, RIBL_BUTTON, 3),
            Group(110, 0, 150, 20, RIBK_TOGGLE, RIBL_BITMAP3, 2),
            Group(160, 0, 240, 20, RIBK_LABEL, DT_LEFT, 10),
            Group(250, 0, 330, 20, RIBK_EDIT, ES_AUTOHSCROLL, 8)};
}

TEST_F(RibConfigTest, ButtonsShareTheirGroupBetweenBlackGaps) {
    HWND rib = Make(120, 30);
    // 31 - 2 x 4 = 23 pixels for three buttons: 8, 8 and 7 wide, from x = 2,
    // each a raised bevel (highlight left, shadow right) round its bitmap.
    ASSERT_EQ(Configure(rib, 2, {Group(0, 0, 31, 24, RIBK_PUSH, RIBL_BUTTON, 3)}), 0);
    // One item takes an array of three bitmap handles; here just the first is set, and the same
    // array serves all three buttons.
    HBITMAP red = LoadBitmap(GetModuleHandle(nullptr), "RIBRED"), bm[3] = {red, 0, 0};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(SendMessage(rib, RIBM_SETBITMAPS, RIBITEM(0, i), LPARAM(bm)), 0);
    COLORREF K = kBlack, W = kWhite, S = Shadow(), F = Face();
    // The probes at y = 10 cross the buttons at x = 2 to 9, 12 to 19 and 22 to 28, with two black
    // pixels before, between and after them; x = 31 is already outside the group. Those at x = 5
    // go down one button: black at 0 and 1, button from 2 to 21, black at 22 and 23, face from 24.
    struct Probe {
        int x, y;
        COLORREF want;
    } probes[] = {{0, 10, K},  {1, 10, K},  {2, 10, W},  {9, 10, S},  {10, 10, K}, {11, 10, K},
                  {12, 10, W}, {19, 10, S}, {20, 10, K}, {21, 10, K}, {22, 10, W}, {28, 10, S},
                  {29, 10, K}, {30, 10, K}, {31, 10, F}, {5, 1, K},   {5, 2, W},   {5, 21, S},
                  {5, 22, K},  {5, 23, K},  {5, 24, F},  {60, 28, F}};
    for (const Probe& p : probes)
        EXPECT_EQ(At(rib, p.x, p.y), p.want) << p.x << "," << p.y;
}

TEST_F(RibConfigTest, BadConfigurationsFailAndKeepThePreviousOne) {
    HWND rib = Make(340, 30);
    std::vector<RibGroup> first = Mixed();
    ASSERT_EQ(Configure(rib, 0, first), 0);
    HWND edit = Field(rib, 4);
    ASSERT_TRUE(IsWindow(edit));
    // These counts are taken with the first configuration in place. Finding them unchanged after a
    // failure shows both that nothing was left behind and that nothing of the old configuration
    // was given up.
    int objects = win16test::GdiObjectCount();
    int windows = win16test::WindowCount();

    // The bad group comes second, behind a valid one, so the refusal has to come from looking past
    // the first record.
    std::vector<RibGroup> badKind = {Group(0, 0, 30, 20, RIBK_PUSH, RIBL_BUTTON, 1),
                                     Group(40, 0, 80, 20, 7, 0, 2)};
    std::vector<RibGroup> bigGroup = {Group(0, 0, 30, 20, RIBK_PUSH, RIBL_BUTTON, 3000)};
    std::vector<RibGroup> many(3000, Group(0, 0, 10, 10, RIBK_PUSH, RIBL_BUTTON, 1));
    RibConfig nullArray{0, 0, font, Recorder, 3, nullptr};
    RibConfig noFont{0, 0, 0, Recorder, 1, first.data()};
    RibConfig kind{0, 0, font, Recorder, 2, badKind.data()};
    RibConfig wraps{0, 0, font, Recorder, 1, bigGroup.data()};
    // The count claims 65535 groups while the array holds 3000.
    RibConfig absurd{0, 0, font, Recorder, 0xFFFF, many.data()};
    RibConfig fine{0, 0, font, Recorder, 5, first.data()};
    // The answers tell the causes apart: 1 for a configuration that is not acceptable, 2 when a
    // GDI object cannot be made, 3 when there is no memory. The last two use a valid
    // configuration, so the injected failure is what stops them.
    struct Case {
        const char* what;
        const RibConfig* config;
        std::function<void()> inject;
        LRESULT result;
    } cases[] = {
        {"null record", nullptr, nullptr, 1},
        {"no font", &noFont, nullptr, 1},
        {"groups without an array", &nullArray, nullptr, 1},
        {"kind 7", &kind, nullptr, 1},
        {"a group too big for the block", &wraps, nullptr, 1},
        {"absurd group count", &absurd, nullptr, 1},
        {"no brush", &fine, [] { win16test::FailNextGdiObject(); }, 2},
        {"no memory", &fine, [] { win16test::FailAllocation(1); }, 3},
    };
    for (const Case& c : cases) {
        // The failure is armed directly before the message, so that no other call uses it up.
        if (c.inject) c.inject();
        EXPECT_EQ(SendMessage(rib, RIBM_SETCONFIG, 0, LPARAM(c.config)), c.result) << c.what;
        // Disarms an allocation failure that is still pending, before the checks below send
        // further messages.
        win16test::FailAllocation(0);
        EXPECT_EQ(win16test::GdiObjectCount(), objects) << c.what;
        EXPECT_EQ(win16test::WindowCount(), windows) << c.what;
        EXPECT_EQ(Field(rib, 4), edit) << c.what;
        RibConfig back{};
        EXPECT_EQ(SendMessage(rib, RIBM_GETCONFIG, 0, LPARAM(&back)), 0);
        EXPECT_EQ(back.nGroups, 5) << c.what;
    }
}

LRESULT CALLBACK Refuser(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Returning FALSE from WM_NCCREATE makes CreateWindow fail and return 0.
    if (msg == WM_NCCREATE) return FALSE;
    return DefWindowProc(hwnd, msg, wp, lp);
}

TEST_F(RibConfigTest, AFieldThatCannotBeMadeTakesDownTheOnesBefore) {
    HWND rib = Make(340, 30);
    // Combo boxes made from now on refuse to be made; the edit field before
    // it in the configuration was already made.
    HWND sample = CreateWindow("Combobox", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 50, 50, host, 0,
                               GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(sample, 0);
    // SetClassLong reaches the class through a window of it, hence the sample. The new procedure
    // applies to windows created afterwards; the sample keeps its own and can still be destroyed
    // normally.
    LONG_PTR own = SetClassLong(sample, GCL_WNDPROC, LONG_PTR(Refuser));
    ASSERT_NE(own, 0);
    std::vector<RibGroup> groups = Mixed();
    // The combo box becomes group 5, behind the edit field in group 4, so the edit field exists by
    // the time the creation fails.
    groups.push_back(Group(340, 0, 400, 80, RIBK_COMBO, CBS_DROPDOWNLIST, 4));
    // Counted while the sample and its list exist. With both gone the total must be lower by 2; an
    // edit field left behind would make it lower by 1.
    int windows = win16test::WindowCount();
    int objects = win16test::GdiObjectCount();
    WORD r = Configure(rib, 0, groups);
    // The class gets its own procedure back before the checks, so that later combo boxes can be
    // made again.
    SetClassLong(sample, GCL_WNDPROC, own);
    DestroyWindow(sample);
    EXPECT_NE(r, 0);
    EXPECT_EQ(win16test::WindowCount(), windows - 2); // the sample and its list
    EXPECT_EQ(win16test::GdiObjectCount(), objects);
    EXPECT_EQ(GetDlgItem(rib, 4), 0);
    RibConfig back{};
    EXPECT_EQ(SendMessage(rib, RIBM_GETCONFIG, 0, LPARAM(&back)), 1); // still unconfigured
}

TEST_F(RibConfigTest, ReconfiguringReplacesBlockObjectsAndFields) {
    HWND rib = Make(340, 30);
    ASSERT_EQ(Configure(rib, 0, Mixed()), 0);
    HWND oldEdit = Field(rib, 4);
    int objects = win16test::GdiObjectCount();
    int windows = win16test::WindowCount();
    ASSERT_EQ(Configure(rib, 0, Mixed()), 0);
    // Equal totals alone would also fit a ribbon that kept its old parts; that the old edit window
    // no longer exists shows they were replaced.
    EXPECT_EQ(win16test::GdiObjectCount(), objects); // brush and pens of the first went
    EXPECT_EQ(win16test::WindowCount(), windows);    // and so did its edit field
    EXPECT_FALSE(IsWindow(oldEdit));
    HWND edit = Field(rib, 4);
    EXPECT_TRUE(IsWindow(edit));
    EXPECT_EQ(GetDlgItem(rib, 4), edit);

    // Destroying tells the host first, then the children go.
    DestroyWindow(rib);
    EXPECT_EQ(Heard().back(), (Note{RIBN_DESTROY, 0, 0, 0}));
    EXPECT_FALSE(IsWindow(edit));
    // The three objects that go with the window are the configuration's brush and two pens.
    EXPECT_EQ(win16test::GdiObjectCount(), objects - 3);
}

TEST_F(RibConfigTest, GroupAndItemMessagesCheckRangeAndKind) {
    HWND rib = Make(340, 30);
    WORD v = 0;
    DWORD d = 0;
    char text[RIBLABELMAX + 1];
    // Nothing configured: every get and set answers 1.
    for (UINT msg : {RIBM_GETCONFIG, RIBM_GETRADIO, RIBM_GETLABELMARGIN, RIBM_ISITEMENABLED,
                     RIBM_GETFACECOLOR})
        EXPECT_EQ(SendMessage(rib, msg, 0, LPARAM(&d)), 1) << std::hex << msg;
    ASSERT_EQ(Configure(rib, 0, Mixed()), 0);
    // Made-up handles are enough, because the test just compares the three values read back with
    // the ones set.
    HBITMAP bm[3] = {HBITMAP(1), HBITMAP(2), HBITMAP(3)};
    // The cases run in order on one ribbon, and those that succeed leave the values read after the
    // loop: radio button 2, toggle button 1 switched on, three bitmaps and the item data. Buttons
    // count from 0, so 3 is already out of range in a set of three.
    struct Case {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
        LRESULT result;
    } cases[] = {
        {RIBM_GETGROUP, 5, LPARAM(&d), 1}, // group out of range
        {RIBM_GETRADIO, 0, LPARAM(&v), 1}, // not a radio set
        {RIBM_GETRADIO, 1, LPARAM(&v), 0},
        {RIBM_SETRADIO, 1, 5, 1}, // button 5 of 3
        {RIBM_SETRADIO, 1, 3, 1},
        {RIBM_SETRADIO, 1, 2, 0},
        {RIBM_SETLABELTEXT, 0, LPARAM("x"), 1}, // labels only
        {RIBM_SETLABELTEXT, 3, 0, 1},           // no text
        {RIBM_GETLABELTEXT, 4, LPARAM(text), 1},
        {RIBM_GETFIELDWINDOW, 3, LPARAM(&d), 1}, // fields only
        {RIBM_ISGROUPENABLED, 3, LPARAM(&v), 0}, // a label is always enabled
        {RIBM_ISGROUPENABLED, 0, 0, 1},          // nowhere to answer
        {RIBM_SETTOGGLE, RIBITEM(0, 0), 1, 1},   // toggles only
        {RIBM_SETTOGGLE, RIBITEM(2, 1), 1, 0},
        {RIBM_GETTOGGLE, RIBITEM(2, 2), LPARAM(&v), 1}, // button 2 of 2
        {RIBM_ENABLEITEM, RIBITEM(3, 0), 0, 1},         // a label has no buttons
        {RIBM_ENABLEITEM, RIBITEM(9, 0), 0, 1},
        {RIBM_SETBITMAPS, RIBITEM(0, 1), 0, 1},
        {RIBM_SETBITMAPS, RIBITEM(0, 1), LPARAM(bm), 0},
        {RIBM_SETITEMDATA, RIBITEM(1, 2), 0x12345678, 0},
        {0x411, 0, 0, 0}, // default processing
        {0x426, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(rib, c.msg, c.wp, c.lp), c.result)
            << std::hex << c.msg << " " << c.wp << " " << c.lp;

    EXPECT_EQ(SendMessage(rib, RIBM_GETRADIO, 1, LPARAM(&v)), 0);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(SendMessage(rib, RIBM_GETTOGGLE, RIBITEM(2, 1), LPARAM(&v)), 0);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(SendMessage(rib, RIBM_GETITEMDATA, RIBITEM(1, 2), LPARAM(&d)), 0);
    EXPECT_EQ(d, 0x12345678u);
    HBITMAP back[3] = {};
    EXPECT_EQ(SendMessage(rib, RIBM_GETBITMAPS, RIBITEM(0, 1), LPARAM(back)), 0);
    EXPECT_EQ(std::memcmp(back, bm, sizeof bm), 0);
    RibGroup g{};
    EXPECT_EQ(SendMessage(rib, RIBM_GETGROUP, 4, LPARAM(&g)), 0);
    // The whole record is compared byte by byte with a newly built one, so the ribbon has to give
    // back the group as it was handed in.
    EXPECT_EQ(std::memcmp(&g, &Mixed()[4], sizeof g), 0);

    // Kept values after configuration, then set.
    struct Kept {
        UINT get, set;
        WPARAM wp;
        DWORD initial, value;
    } kept[] = {{RIBM_GETLABELMARGIN, RIBM_SETLABELMARGIN, 0, 0, 3},
                {RIBM_GETSEPARATORWIDTH, RIBM_SETSEPARATORWIDTH, 0, 1, 4},
                {RIBM_GETLABELSTYLE, RIBM_SETLABELSTYLE, 3, 1, 0x110},
                {RIBM_ISITEMENABLED, RIBM_ENABLEITEM, RIBITEM(1, 0), 1, 0},
                {RIBM_ISGROUPENABLED, RIBM_ENABLEGROUP, 1, 1, 0},
                {RIBM_ISGROUPENABLED, RIBM_ENABLEGROUP, 4, 1, 0}};
    for (const Kept& k : kept) {
        // The fill pattern shows how much was written. A 16-bit answer leaves 0xEEEE in the high
        // word, which is masked off below; the two 32-bit answers are compared whole, so a margin
        // of 0 written as one word would read 0xEEEE0000 and fail.
        DWORD got = 0xEEEEEEEE;
        ASSERT_EQ(SendMessage(rib, k.get, k.wp, LPARAM(&got)), 0) << std::hex << k.get;
        bool wide = k.get == RIBM_GETLABELMARGIN || k.get == RIBM_GETLABELSTYLE;
        EXPECT_EQ(wide ? got : (got & 0xFFFF), k.initial) << std::hex << k.get;
        ASSERT_EQ(SendMessage(rib, k.set, k.wp, k.value), 0);
        got = 0;
        SendMessage(rib, k.get, k.wp, LPARAM(&got));
        EXPECT_EQ(wide ? got : (got & 0xFFFF), k.value) << std::hex << k.set;
    }
    // The last row disabled group 4, and that has to reach the edit window as well as the ribbon's
    // own record.
    EXPECT_FALSE(IsWindowEnabled(Field(rib, 4)));
}

// A configuration without groups is accepted, yet messages about margins, separators and the
// configuration itself answer 1, as on an unconfigured ribbon. The face colour is still available.
TEST_F(RibConfigTest, WithoutGroupsTheRibbonWideMessagesFail) {
    HWND rib = Make(100, 30);
    ASSERT_EQ(Configure(rib, 0, {}), 0);
    DWORD d = 0;
    for (UINT msg : {RIBM_GETCONFIG, RIBM_GETLABELMARGIN, RIBM_SETSEPARATORWIDTH})
        EXPECT_EQ(SendMessage(rib, msg, 0, LPARAM(&d)), 1) << std::hex << msg;
    EXPECT_EQ(SendMessage(rib, RIBM_GETFACECOLOR, 0, LPARAM(&d)), 0);
    EXPECT_EQ(d, Face());
}

TEST_F(RibConfigTest, ALabelKeepsTwentyFourCharacters) {
    HWND rib = Make(340, 30);
    ASSERT_EQ(Configure(rib, 0, Mixed()), 0);
    char text[RIBLABELMAX + 1];
    // Filled with x so that the empty string expected next can come just from a terminator the
    // ribbon wrote.
    std::memset(text, 'x', sizeof text);
    ASSERT_EQ(SendMessage(rib, RIBM_GETLABELTEXT, 3, LPARAM(text)), 0);
    EXPECT_STREQ(text, "");
    // Of these 30 characters the first 24, a to x, are kept, and setting the longer text still
    // answers 0: it is cut, not refused.
    ASSERT_EQ(SendMessage(rib, RIBM_SETLABELTEXT, 3, LPARAM("abcdefghijklmnopqrstuvwxyz0123")), 0);
    ASSERT_EQ(SendMessage(rib, RIBM_GETLABELTEXT, 3, LPARAM(text)), 0);
    EXPECT_STREQ(text, "abcdefghijklmnopqrstuvwx");
}

} // namespace
