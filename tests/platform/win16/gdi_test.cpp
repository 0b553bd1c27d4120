// Display and printer contexts, their capabilities, the stock system font
// and the system colours.
#include <gtest/gtest.h>
#include <win16test.h>
#include <windows.h>

#include <cstring>

#include "../../../platform/win16/gdi/gdistate.h"

using win16test::Device;

TEST(DeviceCaps, DisplayAndPrinterAnswerTheirOwnMetrics) {
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HDC printer = CreateDC("KJLASER", "HP LaserJet III", "LPT1:", nullptr);
    ASSERT_NE(screen, 0);
    ASSERT_NE(printer, 0);
    struct Case {
        int index, display, printer;
    } cases[] = {
        {HORZRES, 640, 2550},
        {VERTRES, 480, 3300},
        {HORZSIZE, 169, 216},
        {VERTSIZE, 127, 279},
        {LOGPIXELSX, 96, 300},
        {LOGPIXELSY, 96, 300},
        {TECHNOLOGY, DT_RASDISPLAY, DT_RASPRINTER},
        {ASPECTX, 36, 300},
        {-2, 0, 0},
        {1000, 0, 0},
    };
    // The sizes in millimetres agree with pixels and resolution: 640 / 96 * 25.4 is 169 for the
    // screen and 2550 / 300 * 25.4 is 216 for the printer. The indexes -2 and 1000 name no
    // capability and answer 0.
    for (const Case& c : cases) {
        EXPECT_EQ(GetDeviceCaps(screen, c.index), c.display) << "index " << c.index;
        EXPECT_EQ(GetDeviceCaps(printer, c.index), c.printer) << "index " << c.index;
    }
    EXPECT_EQ(GetDeviceCaps(0, HORZRES), 0);
    // A value that no create call returned is treated like the null handle.
    EXPECT_EQ(GetDeviceCaps(0x1234, HORZRES), 0);
    EXPECT_TRUE(DeleteDC(screen));
    EXPECT_TRUE(DeleteDC(printer));
}

TEST(DeviceCaps, SettingsReachContextsAlreadyOpenAndResetRestoresThem) {
    HDC dc = CreateIC("display", nullptr, nullptr, nullptr); // the driver name ignores case
    // The context is opened before the change on purpose: GetDeviceCaps has to read the device's
    // present values, not a copy taken when the context was made.
    win16test::SetDeviceMetrics(Device::Display, 1024, 768, 270, 203, 120, 120);
    win16test::SetDeviceCaps(Device::Display, BITSPIXEL, 8);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 203);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 120);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 8);
    HDC printer = CreateIC("KJLASER", "PostScript Printer", "FILE:", nullptr);
    EXPECT_EQ(GetDeviceCaps(printer, HORZRES), 2550); // the other device keeps its own

    win16test::Reset();
    // Reset starts the handle values again, so the checks after it use a new context instead of
    // dc.
    HDC fresh = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(fresh, HORZRES), 640);
    EXPECT_EQ(GetDeviceCaps(fresh, BITSPIXEL), 24);
}

TEST(DeviceContext, FailuresAndDeletion) {
    EXPECT_EQ(CreateDC(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(CreateIC("", "x", "LPT1:", nullptr), 0);
    // Failed creations must not count as open contexts, or later leak checks would be off.
    EXPECT_EQ(win16test::OpenDCs(), 0);

    // Arms a single failure, which the next creation uses up; the one after it succeeds.
    win16test::FailNextDC();
    EXPECT_EQ(CreateIC("DISPLAY", nullptr, nullptr, nullptr), 0);
    HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr); // only the next one fails
    ASSERT_NE(dc, 0);
    EXPECT_EQ(win16test::OpenDCs(), 1);

    EXPECT_TRUE(DeleteDC(dc));
    // Deleting removes the handle from the table, so a second delete fails and the capability
    // query below finds nothing.
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(0));
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 0);
    EXPECT_EQ(win16test::OpenDCs(), 0);
}

TEST(DeviceContext, HandlesStayClearOfTheBrushValuesAndOfOneAnother) {
    HGDIOBJ font = GetStockObject(SYSTEM_FONT);
    HDC a = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC b = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 16);
    // Window classes may give a background brush as a system colour index plus one. A handle among
    // those small values could be taken for a colour, so handles of each kind start above 31.
    for (WORD h : {WORD(font), WORD(a), WORD(b), WORD(mem)})
        EXPECT_GT(h, 31);
    EXPECT_NE(a, b);
    EXPECT_NE(a, font);
    EXPECT_NE(b, mem);
    GlobalFree(mem);
}

TEST(DeviceContext, ValuesRepeatFromTestToTest) {
    HDC first = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    // A second context moves the next value on by one more, so the check holds only if Reset goes
    // back to the start and not just one step.
    CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    win16test::Reset();
    EXPECT_EQ(CreateIC("DISPLAY", nullptr, nullptr, nullptr), first);
}

TEST(DeviceContext, WhatIsMadeBeforeTheFirstResetOutlivesIt) {
    // The libraries' start-up runs before any test: the same table as the
    // contexts' and objects', seen from its own start.
    win16::detail::LastingTable<int> table(0xD001, 0x0801, 4);
    WORD early = table.Add(1);
    table.Reset();
    WORD late = table.Add(2);
    table.Reset();
    ASSERT_NE(table.Find(early), nullptr);
    EXPECT_EQ(*table.Find(early), 1);
    EXPECT_EQ(table.Find(late), nullptr);
    EXPECT_EQ(table.Add(3), late); // each test sees the same values
    EXPECT_TRUE(table.Remove(early));
}

TEST(SystemFont, StockFontIsSharedAndItsMetricsAreFixedAndSettable) {
    HGDIOBJ font = GetStockObject(SYSTEM_FONT);
    ASSERT_NE(font, 0);
    win16test::Reset();
    EXPECT_EQ(GetStockObject(SYSTEM_FONT), font); // stock objects outlive Reset
    // Stock indexes run from 0 to 16, so -1 and 17 lie just outside.
    EXPECT_EQ(GetStockObject(-1), 0);
    EXPECT_EQ(GetStockObject(17), 0);

    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HDC printer = CreateIC("KJLASER", "HP LaserJet III", "LPT1:", nullptr);
    TEXTMETRIC tm;
    // Filling with a pattern makes a field that GetTextMetrics leaves unwritten stand out, where
    // zeros could pass unnoticed.
    std::memset(&tm, 0xEE, sizeof tm);
    ASSERT_TRUE(GetTextMetrics(screen, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmAveCharWidth, 7);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
    // The flag means the reverse of its name: when set, the font has variable pitch.
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH); // proportional

    // Starts from the real metrics so that the other fields stay valid, and keeps ascent + descent
    // equal to the height: 16 + 4 = 20.
    TEXTMETRIC big = tm;
    big.tmHeight = 20;
    big.tmAscent = 16;
    big.tmDescent = 4;
    win16test::SetSystemFontMetrics(big);
    // Read through the printer although the values came from the screen: the settable metrics
    // belong to the font and not to one device.
    ASSERT_TRUE(GetTextMetrics(printer, &tm));
    EXPECT_EQ(tm.tmHeight, 20);
    EXPECT_EQ(tm.tmAscent, 16);

    EXPECT_FALSE(GetTextMetrics(screen, nullptr));
    EXPECT_FALSE(GetTextMetrics(0, &tm));
    win16test::Reset();
    HDC again = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_TRUE(GetTextMetrics(again, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
}

TEST(SysColor, DefaultSchemeSettableAndRestoredByReset) {
    struct Case {
        int index;
        COLORREF color;
    } cases[] = {
        {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_BTNFACE, RGB(192, 192, 192)},
        {COLOR_BTNSHADOW, RGB(128, 128, 128)},
        {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
        {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
        {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
        {-1, 0},
        {21, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSysColor(c.index), c.color) << "index " << c.index;
    // A COLORREF keeps red in the lowest byte and blue in the third, so blue 128 is 0x800000. The
    // same order makes RGB(1, 2, 3) read 0x030201 below.
    EXPECT_EQ(RGB(0, 0, 128), 0x800000u);

    win16test::SetSysColor(COLOR_BTNFACE, RGB(1, 2, 3));
    // An index past the last colour must change nothing, including the button face set just
    // before.
    win16test::SetSysColor(99, RGB(1, 2, 3)); // ignored
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0x030201u);
    EXPECT_EQ(GetRValue(GetSysColor(COLOR_BTNFACE)), 1);
    EXPECT_EQ(GetBValue(GetSysColor(COLOR_BTNFACE)), 3);
    win16test::Reset();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
}
