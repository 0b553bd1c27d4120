// Mapping modes: origins, extents, the fixed modes of each device, axis
// flips, the platform's rounding, and SaveDC / RestoreDC.
#include "gditest.h"

namespace {

using win16test::Device;

// Converts a single point in place and returns the copy. The casts narrow to the 16-bit fields of
// POINT, so callers keep coordinates within -32768 to 32767.
POINT ToDevice(HDC dc, int x, int y) {
    POINT p{int16_t(x), int16_t(y)};
    LPtoDP(dc, &p, 1);
    return p;
}

POINT ToLogical(HDC dc, int x, int y) {
    POINT p{int16_t(x), int16_t(y)};
    DPtoLP(dc, &p, 1);
    return p;
}

TEST(Mapping, TextModeMovesByTheOrigins) {
    HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    // The setters return the previous origin packed into a DWORD, x in the low word, so 0 here
    // means the context started at (0, 0).
    EXPECT_EQ(SetWindowOrg(dc, 5, 7), 0u);
    EXPECT_EQ(SetViewportOrg(dc, 100, 200), 0u);
    EXPECT_EQ(GetWindowOrg(dc), DWORD(MAKELONG(5, 7)));
    EXPECT_EQ(SetViewportOrg(dc, 100, -200), DWORD(MAKELONG(100, 200)));
    // Device = logical - window origin + viewport origin: x is 10 - 5 + 100 = 105 and y is 10 - 7
    // - 200 = -197.
    POINT p = ToDevice(dc, 10, 10);
    EXPECT_EQ(p.x, 105);
    EXPECT_EQ(p.y, -197);
    p = ToLogical(dc, 105, -197);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 10);
    // extents of the fixed modes stay as they are
    EXPECT_EQ(SetWindowExt(dc, 10, 10), DWORD(MAKELONG(1, 1)));
    EXPECT_EQ(GetWindowExt(dc), DWORD(MAKELONG(1, 1)));
    EXPECT_FALSE(LPtoDP(dc, nullptr, 1));
    EXPECT_FALSE(LPtoDP(0, &p, 1));
    DeleteDC(dc);
}

TEST(Mapping, FixedModesCountFractionsOfTheLogicalInch) {
    struct Case {
        int mode, perInch;
    } cases[] = {{MM_LOMETRIC, 254},
                 {MM_HIMETRIC, 2540},
                 {MM_LOENGLISH, 100},
                 {MM_HIENGLISH, 1000},
                 {MM_TWIPS, 1440}};
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HDC printer = CreateIC("KJLASER", "HP LaserJet III", "LPT1:", nullptr);
    for (const Case& c : cases)
        for (auto [dc, dpi] : {std::pair{screen, 96}, std::pair{printer, 300}}) {
            // A successful call returns the previous mode, which is nonzero; 0 is kept for a
            // refused mode, as the checks after the loop show.
            EXPECT_NE(SetMapMode(dc, c.mode), 0);
            // One logical inch in the mode's units has to come out as the device's dots per inch.
            // The viewport's y extent is negative, so y goes in negative to land on a positive
            // pixel row.
            POINT p = ToDevice(dc, c.perInch, -c.perInch); // y grows upwards
            EXPECT_EQ(p.x, dpi) << "mode " << c.mode;
            EXPECT_EQ(p.y, dpi) << "mode " << c.mode;
            EXPECT_EQ(GetWindowExt(dc), DWORD(MAKELONG(c.perInch, c.perInch)));
            EXPECT_EQ(GetViewportExt(dc), DWORD(MAKELONG(dpi, -dpi)));
        }
    // One unit is 96/254 of a pixel on the screen, about 0.38, so the next checks pin rounding to
    // the nearest pixel rather than truncation.
    SetMapMode(screen, MM_LOMETRIC);
    EXPECT_EQ(ToDevice(screen, 1, -1).x, 0); // 0.38 pixel
    EXPECT_EQ(ToDevice(screen, 2, -2).x, 1); // 0.76 pixel
    EXPECT_EQ(ToLogical(screen, 1, 1).x, 3); // 2.65 tenths of a millimetre
    EXPECT_EQ(ToLogical(screen, 1, 1).y, -3);
    // The valid modes run from 1 to 8, so 0 and 9 are the nearest values on either side.
    EXPECT_EQ(SetMapMode(screen, 0), 0);
    EXPECT_EQ(SetMapMode(screen, 9), 0);
    DeleteDC(screen);
    DeleteDC(printer);
}

TEST(Mapping, AnisotropicFlipsAxesAndRoundsHalvesAwayFromZero) {
    HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    EXPECT_EQ(SetWindowExt(dc, 4, 4), DWORD(MAKELONG(1, 1)));
    SetViewportExt(dc, 2, -2);
    // The scale is 2/4 for x and -2/4 for y, so odd inputs land on halves: 1 gives 0.5 and becomes
    // 1, -3 gives -1.5 and becomes -2, and y = 5 gives -2.5 and becomes -3. Adding a half and
    // taking the floor would turn -0.5 into 0 and fail the second case.
    struct Case {
        int lx, ly, dx, dy;
    } cases[] = {{1, 1, 1, -1}, {-1, -1, -1, 1}, {2, 2, 1, -1}, {3, 3, 2, -2}, {-3, 5, -2, -3}};
    for (const Case& c : cases) {
        POINT p = ToDevice(dc, c.lx, c.ly);
        EXPECT_EQ(p.x, c.dx) << c.lx;
        EXPECT_EQ(p.y, c.dy) << c.ly;
    }
    // The way back uses the inverse scale: 1 * 4 / 2 = 2 and -1 * 4 / -2 = 2.
    POINT back = ToLogical(dc, 1, -1);
    EXPECT_EQ(back.x, 2);
    EXPECT_EQ(back.y, 2);
    SetWindowOrg(dc, 10, 10);
    SetViewportOrg(dc, 50, 50);
    // The window origin is taken off before scaling and the viewport origin added after: (14 - 10)
    // * 2/4 + 50 = 52 and (6 - 10) * -2/4 + 50 = 52.
    POINT p = ToDevice(dc, 14, 6);
    EXPECT_EQ(p.x, 52);
    EXPECT_EQ(p.y, 52);
    // One zero refuses the whole pair: the valid 5 for y is not stored either.
    EXPECT_EQ(SetViewportExt(dc, 0, 5), 0u); // a zero extent is refused
    EXPECT_EQ(GetViewportExt(dc), DWORD(MAKELONG(2, -2)));
    DeleteDC(dc);
}

TEST(Mapping, ScalableModesStartFromTheExtentsInForce) {
    HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    // The fixed mode has to come first, since its 100 units over 96 pixels are what the scalable
    // mode inherits in place of 1 to 1.
    SetMapMode(dc, MM_LOENGLISH);
    SetMapMode(dc, MM_ANISOTROPIC);
    EXPECT_EQ(GetWindowExt(dc), DWORD(MAKELONG(100, 100)));
    EXPECT_EQ(GetViewportExt(dc), DWORD(MAKELONG(96, -96)));
    DeleteDC(dc);
}

TEST(Mapping, IsotropicKeepsUnitsEqualOnBothAxes) {
    HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    SetMapMode(dc, MM_ISOTROPIC);
    // The window extents go in before the viewport's, because the viewport is fitted to the window
    // extents already in force.
    SetWindowExt(dc, 1000, 1000);
    SetViewportExt(dc, 640, -480);
    // 640 pixels for 1000 units is more than 480 for 1000, so x shrinks to 480 while y keeps its
    // size and its sign.
    EXPECT_EQ(GetViewportExt(dc), DWORD(MAKELONG(480, -480)));
    // pixels half as tall as wide: the taller side shrinks in its own pixels
    win16test::SetDeviceCaps(Device::Display, LOGPIXELSY, 48);
    // At 96 and 48 pixels per inch the request is 6.67 by 10 inches; y shrinks to 6.67 inches,
    // which is 320 of its own pixels.
    SetViewportExt(dc, 640, -480);
    EXPECT_EQ(GetViewportExt(dc), DWORD(MAKELONG(640, -320)));
    DeleteDC(dc);
}

TEST(Mapping, FlippedAxesStillDrawRightAndBottomEdgesOut) {
    Canvas c(100, 100);
    SetMapMode(c.dc, MM_LOMETRIC);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(c.dc, 0, 0, 254, -254); // an inch square
    // The black pen's border counts together with the black interior, so a row or column too many
    // or too few changes the total.
    EXPECT_EQ(c.Count(0, 100, 100), 96 * 96);
    EXPECT_EQ(win16test::Journal(c.dc).back(), "Rectangle(0,0,96,96)");
}

TEST(SavedStates, RestoreBringsBackMappingObjectsAttributesAndClip) {
    Canvas c(20, 20);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    // SaveDC returns the depth of the stack. Level 1 holds the untouched defaults that the last
    // checks expect back.
    EXPECT_EQ(SaveDC(c.dc), 1);
    SelectObject(c.dc, red);
    SetMapMode(c.dc, MM_TWIPS);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, RGB(1, 2, 3));
    SetROP2(c.dc, R2_XORPEN);
    // 150 twips are 10 pixels at 96 per inch. GetClipBox answers in logical units, so the same
    // clip reads as 150 while the twips mode is in force.
    IntersectClipRect(c.dc, 0, 0, 150, -150);
    EXPECT_EQ(SaveDC(c.dc), 2);
    SetMapMode(c.dc, MM_TEXT);
    EXPECT_TRUE(DeleteObject(red)); // still selected, in both states

    // A negative argument counts back from the newest save, so -1 pops level 2, which was taken
    // with twips, the red pen and the clip set.
    EXPECT_TRUE(RestoreDC(c.dc, -1));
    EXPECT_EQ(GetMapMode(c.dc), MM_TWIPS);
    EXPECT_EQ(GetROP2(c.dc), R2_XORPEN);
    RECT box;
    GetClipBox(c.dc, &box);
    EXPECT_EQ(box.right, 150);
    EXPECT_FALSE(RestoreDC(c.dc, 2)); // only one level is left
    EXPECT_TRUE(RestoreDC(c.dc, 1));
    EXPECT_EQ(GetMapMode(c.dc), MM_TEXT);
    EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
    EXPECT_EQ(GetTextColor(c.dc), 0u);
    EXPECT_EQ(GetROP2(c.dc), R2_COPYPEN);
    GetClipBox(c.dc, &box);
    EXPECT_EQ(box.right, 20);
    // SelectObject returns the object it replaces, which shows that the default pen came back in
    // place of the red one.
    EXPECT_EQ(SelectObject(c.dc, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_FALSE(IsGDIObject(red)); // gone with the last state that held it
    EXPECT_FALSE(RestoreDC(c.dc, -1));
    EXPECT_FALSE(RestoreDC(c.dc, 0));
}

} // namespace
