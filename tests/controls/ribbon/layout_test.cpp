// The layout function: group sizes by look, the strip from left to right
// centred on the middle line, and its refusals.
#include <cstring>

#include "ribtest.h"

namespace {

using namespace ribtest;

using RibLayout = Ribbon;

// The system font made 8 pixels wide on average and 16 high.
void UseFont8x16() {
    // Starts from the real metrics and replaces just the two values the layout figures rest on.
    // The old font goes back into the DC before it is released.
    HDC dc = GetDC(0);
    TEXTMETRIC tm{};
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    tm.tmAveCharWidth = 8;
    tm.tmHeight = 16;
    win16test::SetSystemFontMetrics(tm);
}

// Comparing bytes works because RECT is four integers with no padding between them.
bool Same(const RECT& a, const RECT& b) { return std::memcmp(&a, &b, sizeof(RECT)) == 0; }
std::string Str(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

TEST_F(RibLayout, GroupsLineUpLeftToRightOnTheMiddleLine) {
    UseFont8x16();
    RibGroup groups[] = {Group(0, 0, 0, 0, RIBK_RADIO, RIBL_BUTTON, 3),
                         Group(0, 0, 0, 0, RIBK_LABEL, DT_LEFT, 10),
                         Group(0, 0, 0, 0, RIBK_COMBO, CBS_DROPDOWNLIST, 8)};
    RibConfig config{1, 0, font, nullptr, 3, groups};
    RECT all{};
    ASSERT_EQ(RibCalcAllGroupAreaRect(&config, 4, 2, 16, 15, &all), 0);
    // With a gap of 1, three 20-pixel buttons and four gaps make 64, so the first group spans 4 to
    // 68, and each next group starts 4 further on. The middle line is 14: the label, 24 high, runs
    // from 2 to 26, and the buttons, 21 high, start at 14 - 10 = 4. The total height is 26 + 2 =
    // 28, which leaves out the room for the dropped list down to 154.
    RECT want[] = {{4, 4, 68, 25}, {72, 2, 152, 26}, {156, 2, 236, 154}};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Same(groups[i].rc, want[i])) << i << ": " << Str(groups[i].rc);
    EXPECT_TRUE(Same(all, RECT{0, 0, 240, 28})) << Str(all);

    // The layout configures as it stands: the combo box gets its room.
    HWND rib = Make(all.right, all.bottom);
    config.lpfnNotify = Recorder;
    ASSERT_EQ(SendMessage(rib, RIBM_SETCONFIG, 0, LPARAM(&config)), 0);
    RECT wr{};
    SendMessage(Field(rib, 2), CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&wr));
    // The dropped rectangle comes in screen coordinates, so the expected one is the group's
    // rectangle moved by the ribbon's client origin.
    POINT origin = Screen(rib, 0, 0);
    EXPECT_TRUE(Same(wr, RECT{int16_t(origin.x + 156), int16_t(origin.y + 2),
                              int16_t(origin.x + 236), int16_t(origin.y + 154)}))
        << Str(wr);
}

TEST_F(RibLayout, ButtonGroupSizeFollowsLookAndGap) {
    // A group is count buttons plus count + 1 gaps wide, and one button plus two gaps high.
    // RIBL_BUTTON adds 4 to each side of the 16 x 15 bitmap, giving 2 * 20 = 40 by 19, while
    // RIBL_BITMAP2 adds nothing: 2 * 16 + 3 * 3 = 41 by 15 + 6 = 21.
    struct Case {
        WORD kind;
        DWORD look;
        WORD gap, count;
        int w, h; // 0 x 0: refused, the group keeps its rectangle
    } cases[] = {
        {RIBK_PUSH, RIBL_BUTTON, 0, 2, 40, 19},
        {RIBK_TOGGLE, RIBL_BITMAP2, 3, 2, 41, 21},
        {RIBK_RADIO, RIBL_BITMAP3, 1, 1, 18, 17},
        {RIBK_PUSH, 0x10002, 1, 2, 0, 0},
        {RIBK_PUSH, 5, 1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        RibGroup g[] = {Group(0, 0, 30, 30, c.kind, c.look, c.count)};
        RibConfig config{c.gap, 0, font, nullptr, 1, g};
        RECT all{};
        // An unknown look is no failure of the call: it still answers 0, and the group's 30 x 30
        // rectangle counts towards the total.
        ASSERT_EQ(RibCalcAllGroupAreaRect(&config, 0, 0, 16, 15, &all), 0);
        int w = c.w ? c.w : 30, h = c.h ? c.h : 30;
        EXPECT_EQ(g[0].rc.right - g[0].rc.left, w) << c.look;
        EXPECT_EQ(g[0].rc.bottom - g[0].rc.top, h) << c.look;
        EXPECT_EQ(all.bottom, h) << c.look;
    }
}

TEST_F(RibLayout, BadRecordsAreRefused) {
    RibGroup fine[] = {Group(0, 0, 0, 0, RIBK_EDIT, 0, 4)};
    // The bad group stands second, so the check has to reach past a good one.
    RibGroup badKind[] = {Group(0, 0, 0, 0, RIBK_EDIT, 0, 4), Group(0, 0, 0, 0, 7, 0, 4)};
    RibConfig noFont{0, 0, 0, nullptr, 1, fine};
    RibConfig bogusFont{0, 0, HFONT(0x7777), nullptr, 1, fine};
    RibConfig kind{0, 0, font, nullptr, 2, badKind};
    RibConfig noArray{0, 0, font, nullptr, 5, nullptr};
    RibConfig good{0, 0, font, nullptr, 1, fine};
    RECT all{};
    struct Case {
        const char* what;
        RibConfig* config;
        RECT* out;
    } cases[] = {{"null record", nullptr, &all},
                 {"no font", &noFont, &all},
                 {"not a font", &bogusFont, &all},
                 {"kind 7", &kind, &all},
                 {"groups without an array", &noArray, &all},
                 {"no rectangle", &good, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(RibCalcAllGroupAreaRect(c.config, 4, 2, 16, 15, c.out), 1) << c.what;
    // The same record passes once it has a rectangle to fill, so the last refusal above was about
    // the missing pointer only.
    EXPECT_EQ(RibCalcAllGroupAreaRect(&good, 4, 2, 16, 15, &all), 0);
}

} // namespace
