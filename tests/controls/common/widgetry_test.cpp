/*
 * Tests the support routines that controls share, from class registration, library loading and the
 * locked state block to notifications, colour sets, bevels and centred bitmaps. The drawing tests
 * paint into a memory Canvas that starts black, so an untouched pixel reads back as a dot once
 * Letters has turned the picture into rows of characters. Striped supplies source bitmaps whose
 * red value tells the column, which shows what part of a bitmap reached the canvas. A ColourSet is
 * made from its canvas's DC and declared after it, so it is destroyed first, while that DC still
 * exists.
 */
#include <gtest/gtest.h>
#include <widgetry.h>
#include <win16test.h>

#include <string>
#include <vector>

namespace {

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProc(hwnd, msg, wp, lp);
}

const CtlClassSpec kSpec = {"Widgetry-Probe", PlainProc, 0};

HINSTANCE App() { return GetModuleHandle(nullptr); }

// A memory context over a w x h bitmap, painted black first.
struct Canvas {
    // Member initialisers run in declaration order, so screen must stay ahead of dc, which is made
    // from it.
    HDC screen = GetDC(0);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bm;
    HGDIOBJ old;
    Canvas(int w, int h) {
        // The bitmap is made compatible with the screen, not with dc: a new memory DC holds a
        // monochrome bitmap, and one made to match it would lose the colours the tests compare.
        bm = CreateCompatibleBitmap(screen, w, h);
        old = SelectObject(dc, bm);
        RECT all = {0, 0, int16_t(w), int16_t(h)};
        FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    }
    // The original bitmap is selected back first because a bitmap still selected into a DC cannot
    // be deleted; the screen DC is released last.
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
        ReleaseDC(0, screen);
    }
};

// A bitmap whose column i is colour RGB(10 + i, 0, 200).
HBITMAP Striped(int w, int h) {
    Canvas c(w, h);
    // The red component is one byte, so columns stay distinct up to x = 245; the widest bitmap
    // used here, 40 columns, ends at red 49.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            SetPixel(c.dc, x, y, RGB(10 + x, 0, 200));
    HBITMAP keep = c.bm;
    // The striped bitmap leaves the canvas in exchange for a 1 x 1 substitute. Selecting c.old
    // first frees it, so that the caller can select it into another DC, and the second
    // SelectObject returns the original bitmap again, which keeps c.old right for the destructor.
    c.bm = CreateCompatibleBitmap(c.screen, 1, 1); // the canvas deletes this one
    SelectObject(c.dc, c.old);
    c.old = SelectObject(c.dc, c.bm);
    return keep;
}

// One letter per pixel: W highlight, S shadow, F face, . black, B the
// striped bitmap (any column), ? anything else.
std::vector<std::string> Letters(HDC dc, const CtlColourSet& set, int w, int h) {
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            // The colours of the set are tested first, in the order highlight, shadow, face. Where
            // two of them are equal on some display, the earlier letter is given.
            COLORREF c = win16test::Pixel(dc, x, y);
            if (c == set.clrHighlight)
                row += 'W';
            else if (c == set.clrShadow)
                row += 'S';
            else if (c == set.clrFace)
                row += 'F';
            else if (c == 0)
                row += '.';
            else if (GetBValue(c) == 200 && GetGValue(c) == 0)
                row += 'B';
            else
                row += '?';
        }
        rows.push_back(row);
    }
    return rows;
}

struct ColourSet : CtlColourSet {
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    explicit ColourSet(HDC dc) { EXPECT_EQ(CtlMakeColourSet(dc, this), CTL_OK); }
    ~ColourSet() { CtlDeleteColourSet(this); }
};

} // namespace

// Whether a call registers depends on the globals passed in: the second call with flag 0 succeeds
// without registering, while fresh globals would try again and fail on the existing class, as the
// failed registration test expects.
TEST(Install, RegistersOnceAndCountsEveryCall) {
    CtlLibraryGlobals g = {};
    bool registered = false;
    EXPECT_TRUE(CtlInstallClass(g, kSpec, App(), 0, true, &registered));
    EXPECT_TRUE(registered);
    WNDCLASS wc = {};
    ASSERT_TRUE(GetClassInfo(App(), "Widgetry-Probe", &wc));
    // 0x4003 is CS_GLOBALCLASS (0x4000) with CS_HREDRAW (2) and CS_VREDRAW (1). The two extra
    // window bytes below hold one word, the handle of the state block.
    EXPECT_EQ(wc.style, 0x4003);
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 2);
    EXPECT_EQ(wc.hbrBackground, 0);
    EXPECT_TRUE(win16test::IsSystemCursor(wc.hCursor, IDC_ARROW));

    // Again with flag 0, and with a flag: nothing registered, both counted.
    EXPECT_TRUE(CtlInstallClass(g, kSpec, App(), 0, true, &registered));
    EXPECT_FALSE(registered);
    EXPECT_TRUE(CtlInstallClass(g, kSpec, App(), 1, true, &registered));
    EXPECT_FALSE(registered);
    EXPECT_EQ(g.useCount, 3);
}

TEST(Install, AFlagOrAMissingInstanceOnlyCounts) {
    struct Case {
        HINSTANCE hinst;
        WORD flag;
        bool requireInstance;
    } cases[] = {{App(), 1, true}, {0, 0, true}};
    for (const Case& c : cases) {
        CtlLibraryGlobals g = {};
        // Starts as true so that the check below proves the call wrote false and did not merely
        // leave the variable alone.
        bool registered = true;
        EXPECT_TRUE(CtlInstallClass(g, kSpec, c.hinst, c.flag, c.requireInstance, &registered));
        EXPECT_FALSE(registered);
        EXPECT_EQ(g.useCount, 1);
        WNDCLASS wc;
        EXPECT_FALSE(GetClassInfo(App(), "Widgetry-Probe", &wc));
    }
    // The status bar's rule does not look at the instance.
    CtlLibraryGlobals g = {};
    bool registered = false;
    EXPECT_TRUE(CtlInstallClass(g, kSpec, 0, 0, false, &registered));
    EXPECT_TRUE(registered);
}

TEST(Install, AFailedRegistrationIsReportedAndStillCounted) {
    WNDCLASS wc = {};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "Widgetry-Probe";
    wc.hInstance = App();
    // The class is taken by hand beforehand, so the library's own RegisterClass for the same name
    // and instance is refused.
    ASSERT_TRUE(RegisterClass(&wc));
    CtlLibraryGlobals g = {};
    EXPECT_FALSE(CtlInstallClass(g, kSpec, App(), 0, true));
    EXPECT_EQ(g.useCount, 1);
}

namespace {
int installCalls;
WORD installAnswer;
WORD ProbeInstall(HINSTANCE, WORD) {
    ++installCalls;
    return installAnswer;
}
} // namespace

// An answer of 0 from the install function means success, and the entry then returns 1. The second
// call returns 1 without installing and keeps instance 40, although it is handed 41.
TEST(LibraryEntry, InstallsOnceAndFailsTheLoadWhenInstallFails) {
    installCalls = 0;
    installAnswer = 0;
    CtlLibraryGlobals g = {};
    EXPECT_EQ(CtlLibMain(g, HINSTANCE(40), ProbeInstall), 1);
    EXPECT_EQ(g.hInstance, 40);
    EXPECT_EQ(CtlLibMain(g, HINSTANCE(41), ProbeInstall), 1);
    EXPECT_EQ(installCalls, 1);
    EXPECT_EQ(g.hInstance, 40);

    // Fresh globals are needed here: with g, already installed, the entry would answer 1 without
    // calling ProbeInstall.
    CtlLibraryGlobals h = {};
    installAnswer = 3;
    EXPECT_EQ(CtlLibMain(h, HINSTANCE(40), ProbeInstall), 0);
}

TEST(StateBlock, LockFollowsWindowWordZeroAndNests) {
    CtlLibraryGlobals g = {};
    ASSERT_TRUE(CtlInstallClass(g, kSpec, App(), 0, true));
    HWND hwnd = CreateWindow("Widgetry-Probe", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 50, 0, 0, App(),
                             nullptr);
    ASSERT_NE(hwnd, 0);
    EXPECT_EQ(CtlLockState(hwnd), nullptr); // not configured
    CtlUnlockState(hwnd);                   // harmless
    EXPECT_EQ(CtlLockState(HWND(0x7777)), nullptr);

    HGLOBAL h = CtlAllocBlock(64);
    ASSERT_NE(h, 0);
    SetWindowWord(hwnd, CTL_WW_STATE, h);
    auto* p = static_cast<BYTE*>(CtlLockState(hwnd));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0); // zero-filled
    // A second lock gives the same address and raises the count to 2, so each CtlLockState needs
    // its own CtlUnlockState before the block is movable again.
    EXPECT_EQ(CtlLockState(hwnd), p);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2);
    CtlUnlockState(hwnd);
    CtlUnlockState(hwnd);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0);
    EXPECT_EQ(CtlStateHandle(hwnd), h);
    GlobalFree(h);

    // Both a size of zero and one of 65536, which no longer fits 16 bits, are answered with 0, as
    // is a request that memory cannot meet.
    EXPECT_EQ(CtlAllocBlock(0), 0);
    EXPECT_EQ(CtlAllocBlock(0x10000), 0);
    win16test::FailAllocation(1);
    EXPECT_EQ(CtlAllocBlock(16), 0);
}

namespace {
struct NotifyCall {
    HWND hwnd;
    WORD code;
    DWORD a, b, c;
};
std::vector<NotifyCall> notified;
DWORD FAR PASCAL Recorder(HWND hwnd, WORD code, DWORD a, DWORD b, DWORD c) {
    notified.push_back({hwnd, code, a, b, c});
    // The answer has bits in both words, so a result cut to 16 bits on its way back would be
    // noticed.
    return 0x12345678;
}
} // namespace

TEST(Notify, WidensEachValueWithAZeroHighWord) {
    notified.clear();
    // WORD(-1) has to arrive as 0x0000FFFF and 0x8000 as 0x00008000; sign extension would turn
    // them into 0xFFFFFFFF and 0xFFFF8000.
    EXPECT_EQ(CtlNotify(Recorder, HWND(5), 3, WORD(-1), 2, 0x8000), 0x12345678u);
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified[0].hwnd, 5);
    EXPECT_EQ(notified[0].code, 3);
    EXPECT_EQ(notified[0].a, 0x0000FFFFu);
    EXPECT_EQ(notified[0].b, 2u);
    EXPECT_EQ(notified[0].c, 0x00008000u);
    EXPECT_EQ(CtlNotify(nullptr, HWND(5), 3, 1, 2, 3), 0u);
    EXPECT_EQ(notified.size(), 1u);
}

TEST(ColourSet, TakesTheNearestSystemColoursAndOwnsItsObjects) {
    Canvas c(4, 4);
    // Counted after the canvas exists, so the difference is the set's own objects: the face brush
    // and the highlight and shadow pens.
    int before = win16test::GdiObjectCount();
    CtlColourSet set;
    ASSERT_EQ(CtlMakeColourSet(c.dc, &set), CTL_OK);
    EXPECT_EQ(set.clrFace, GetNearestColor(c.dc, GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(set.clrHighlight, RGB(255, 255, 255));
    EXPECT_EQ(set.clrShadow, GetNearestColor(c.dc, GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(win16test::GdiObjectCount(), before + 3);
    CtlDeleteColourSet(&set);
    EXPECT_EQ(win16test::GdiObjectCount(), before);
    EXPECT_EQ(set.hbrFace, 0);

    win16test::FailNextGdiObject();
    EXPECT_EQ(CtlMakeColourSet(c.dc, &set), CTL_NOGDI);
    EXPECT_EQ(win16test::GdiObjectCount(), before);
}

// On an 8 x 6 button the raised look takes 2 pixels from each side and leaves (2,2) to (6,4). The
// pressed look takes 2 of shadow and 1 of face at the left and top but 1 of face at the right and
// bottom, leaving (3,3) to (7,5). Both interiors are 4 x 2, so pressing moves the bitmap one pixel
// right and down.
TEST(Bevel, RaisedAndPressedLooksPixelByPixel) {
    struct Case {
        BOOL pressed;
        RECT inner;
        std::vector<std::string> rows;
    } cases[] = {
        {FALSE,
         {2, 2, 6, 4},
         {"WWWWWWWS", "WWWWWWSS", "WWBBBBSS", "WWBBBBSS", "WSSSSSSS", "SSSSSSSS"}},
        {TRUE,
         {3, 3, 7, 5},
         {"SSSSSSSS", "SSSSSSSS", "SSFFFFFF", "SSFBBBBF", "SSFBBBBF", "SSFFFFFF"}},
    };
    HBITMAP hbm = Striped(4, 2);
    for (const Case& k : cases) {
        Canvas c(8, 6);
        ColourSet set(c.dc);
        RECT r = {0, 0, 8, 6};
        // The frame routine shrinks r in place to the interior, where the bitmap goes.
        ASSERT_TRUE(TbPaint3DFrame(&set, c.dc, &r, k.pressed, TRUE));
        EXPECT_EQ(r.left, k.inner.left);
        EXPECT_EQ(r.top, k.inner.top);
        EXPECT_EQ(r.right, k.inner.right);
        EXPECT_EQ(r.bottom, k.inner.bottom);

        Canvas d(8, 6);
        RECT whole = {0, 0, 8, 6};
        Paint3DButton(&set, d.dc, &whole, hbm, k.pressed, TRUE);
        EXPECT_EQ(Letters(d.dc, set, 8, 6), k.rows) << "pressed " << k.pressed;
    }
    DeleteObject(hbm);
}

TEST(Bevel, A20By20ButtonKeepsItsBitmapInsideTheBevel) {
    HBITMAP hbm = Striped(40, 40);
    for (BOOL pressed : {FALSE, TRUE}) {
        Canvas c(20, 20);
        ColourSet set(c.dc);
        RECT r = {0, 0, 20, 20};
        Paint3DButton(&set, c.dc, &r, hbm, pressed, TRUE);
        auto rows = Letters(c.dc, set, 20, 20);
        // Both ranges are 16 pixels long, 2 to 17 and 3 to 18, so the same part of the bitmap
        // shows in either state, one pixel further on when pressed.
        int lo = pressed ? 3 : 2, hi = pressed ? 19 : 18;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                bool inside = x >= lo && x < hi && y >= lo && y < hi;
                EXPECT_EQ(rows[y][x] == 'B', inside) << x << "," << y << " pressed " << pressed;
            }
        // The middle of the bitmap shows: 40 wide in 16 gives source column 12 first.
        EXPECT_EQ(win16test::Pixel(c.dc, lo, lo), RGB(10 + 12, 0, 200));
    }
    DeleteObject(hbm);
}

TEST(Bevel, AMissingPenDrawsOnlyWhatItCan) {
    Canvas c(8, 6);
    ColourSet set(c.dc);
    // The copy is a plain CtlColourSet, so ColourSet's deleting destructor does not run for it and
    // the shared handles are deleted once, by set.
    CtlColourSet noHighlight = set;
    noHighlight.hpenHighlight = 0;
    RECT r = {0, 0, 8, 6};
    EXPECT_FALSE(TbPaint3DFrame(&noHighlight, c.dc, &r, FALSE, TRUE));
    EXPECT_EQ(r.right, 8); // unchanged
    EXPECT_EQ(Letters(c.dc, set, 8, 6), std::vector<std::string>(6, "........"));

    CtlColourSet noShadow = set;
    noShadow.hpenShadow = 0;
    // The failed call left canvas and rectangle untouched, so both are used again. Compared with
    // the raised rows of the bevel test each S is now a dot: WSSSSSSS has become W.......
    EXPECT_TRUE(TbPaint3DFrame(&noShadow, c.dc, &r, FALSE, FALSE));
    EXPECT_EQ(Letters(c.dc, set, 8, 6),
              (std::vector<std::string>{"WWWWWWW.", "WWWWWW..", "WW......", "WW......", "W.......",
                                        "........"}));
}

// Per axis, half the difference in size, rounded down, is cropped or left as margin: 16 in 10
// starts at source column 3, 8 in 13 has margins of 2 and 3, and 2 high in 5 has margins of 1 and
// 2. Without the erase flag the margins stay black.
TEST(CentredBitmap, PlacesCropsAndErasesPerAxis) {
    struct Case {
        int bw, bh, w, h;
        BOOL erase;
        std::string row;    // the middle row, letters for B are the column index
        std::string column; // the middle column
    } cases[] = {
        // 16 wide in 10: columns 3..12 of the bitmap.
        {16, 4, 10, 4, TRUE, "3456789:;<", "BBBB"},
        // 8 wide in 13: starts at 2, margins of 2 and 3.
        {8, 4, 13, 4, TRUE, "FF01234567FFF", "BBBB"},
        {8, 4, 13, 4, FALSE, "..01234567...", "BBBB"},
        // Vertical margins span the whole width.
        {4, 2, 4, 5, TRUE, "0123", "FBBFF"},
    };
    for (const Case& k : cases) {
        HBITMAP hbm = Striped(k.bw, k.bh);
        Canvas c(k.w, k.h);
        ColourSet set(c.dc);
        RECT r = {0, 0, int16_t(k.w), int16_t(k.h)};
        TbDrawBitmap(k.erase, hbm, &r, c.dc, set.hbrFace);
        auto rows = Letters(c.dc, set, k.w, k.h);
        // The middle row and column cross the bitmap in each of the cases, even where it is
        // smaller than the rectangle.
        int my = k.h / 2;
        std::string row;
        for (int x = 0; x < k.w; ++x) {
            COLORREF p = win16test::Pixel(c.dc, x, my);
            // Column numbers above 9 run on through the ASCII table: 10 is a colon, 11 a semicolon
            // and 12 a less-than sign.
            row += rows[my][x] == 'B' ? char('0' + GetRValue(p) - 10) : rows[my][x];
        }
        EXPECT_EQ(row, k.row) << k.bw << " in " << k.w;
        std::string col;
        int mx = k.w / 2;
        for (int y = 0; y < k.h; ++y)
            col += rows[y][mx];
        EXPECT_EQ(col, k.column) << k.bw << " in " << k.w;
        DeleteObject(hbm);
    }
}

TEST(CentredBitmap, WithoutABitmapTheFaceFillsTheRectangle) {
    Canvas c(12, 12);
    ColourSet set(c.dc);
    RECT r = {4, 4, 8, 8};
    TbDrawBitmap(FALSE, 0, &r, c.dc, set.hbrFace); // whatever the erase flag
    auto rows = Letters(c.dc, set, 12, 12);
    EXPECT_EQ(rows[3], "............");
    EXPECT_EQ(rows[4], "....FFFF....");
    EXPECT_EQ(rows[8], "............");

    // The ribbon's variant covers the bevel too.
    Canvas d(12, 12);
    // The same rectangle, 4 to 8, is widened by 2 pixels on each side, so 2 to 10 is filled.
    RibDrawBitmap(0, &r, d.dc, set.hbrFace);
    rows = Letters(d.dc, set, 12, 12);
    EXPECT_EQ(rows[1], "............");
    EXPECT_EQ(rows[2], "..FFFFFFFF..");
    EXPECT_EQ(rows[9], "..FFFFFFFF..");
    EXPECT_EQ(rows[10], "............");

    // A ribbon button without a bitmap is one face-coloured square.
    Canvas e(8, 8);
    RECT whole = {0, 0, 8, 8};
    RibPaint3DButton(&set, e.dc, &whole, 0, FALSE);
    EXPECT_EQ(Letters(e.dc, set, 8, 8), std::vector<std::string>(8, "FFFFFFFF"));
}
