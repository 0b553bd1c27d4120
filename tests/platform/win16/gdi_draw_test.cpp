// Lines, shapes, pens, brushes and raster modes, pixel by pixel; objects,
// the journal, printer pages and PNG output.
#include "gditest.h"

#include <cstring>

namespace {

// Draws on small canvases, then compares the surface with rows of characters, colour counts or
// single pixels; in the rows '#' is black, '.' white and '?' another colour. The usual path is to
// create a pen or brush, select it, draw, put a stock object back and only then delete, because a
// selected object lives on until it is deselected. Later tests read the journal of calls, save PNG
// pictures, and draw through window contexts that share one surface. The last one scales shapes
// far beyond the canvas.
const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

TEST(Lines, LeaveOutTheirEndPoint) {
    Canvas c(8, 6);
    MoveTo(c.dc, 1, 1);
    LineTo(c.dc, 6, 1);
    // The point (6, 1), left out by the line before, is drawn as the start of this one, so joined
    // lines have no gap. (6, 4) stays white.
    LineTo(c.dc, 6, 4);
    MoveTo(c.dc, 0, 5);
    LineTo(c.dc, 3, 2);
    EXPECT_EQ(c.Rows(0, 0, 8, 6),
              (Rows{"........", ".######.", "......#.", "..#...#.", ".#......", "#......."}));
    // The position moves to the end point although that pixel was not drawn; x is in the low word
    // and y in the high word.
    EXPECT_EQ(GetCurrentPosition(c.dc), DWORD(MAKELONG(3, 2)));
}

TEST(Lines, PolylineInvertsEachPixelOnce) {
    Canvas c(6, 5);
    // Inverting shows up double drawing: if each side also drew its end point, the corners would
    // be inverted twice and come out white.
    SetROP2(c.dc, R2_NOT);
    POINT box[] = {{0, 0}, {5, 0}, {5, 4}, {0, 4}, {0, 0}};
    Polyline(c.dc, box, 5);
    EXPECT_EQ(c.Rows(0, 0, 6, 5), (Rows{"######", "#....#", "#....#", "#....#", "######"}));
    Polyline(c.dc, box, 5); // inverting again takes it all away
    EXPECT_EQ(c.Count(RGB(255, 255, 255), 6, 5), 30);
}

TEST(Lines, StyledPensAndTheBackground) {
    struct Case {
        int style, width, mode;
        const char* row;
    } cases[] = {
        {PS_DOT, 1, OPAQUE, "###???###???"},      // gaps in the background colour
        {PS_DOT, 1, TRANSPARENT, "###...###..."}, // gaps left alone
        {PS_DASH, 1, OPAQUE, "############"},     // 18 on, 6 off: the line is shorter
        {PS_DOT, 2, OPAQUE, "############"},      // wider than a pixel draws solid
        {PS_NULL, 1, OPAQUE, "............"},
    };
    for (const Case& k : cases) {
        Canvas c(12, 3);
        HPEN pen = CreatePen(k.style, k.width, 0);
        SelectObject(c.dc, pen);
        SetBkMode(c.dc, k.mode);
        SetBkColor(c.dc, kRed);
        MoveTo(c.dc, 0, 1);
        // Covers x 0 to 11, which is two full periods of the dotted pen, 3 on and 3 off.
        LineTo(c.dc, 12, 1);
        EXPECT_EQ(c.Rows(0, 1, 12, 1)[0], k.row) << "style " << k.style << " width " << k.width;
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

TEST(Lines, WidePensAreBandsWithRoundEnds) {
    Canvas c(13, 7);
    // Five pixels reach two to each side of y 3, so rows 1 to 5 are inked. The round ends reach
    // from 3 - 2 = 1 to 9 + 2 = 11.
    HPEN pen = CreatePen(PS_SOLID, 5, 0);
    SelectObject(c.dc, pen);
    MoveTo(c.dc, 3, 3);
    LineTo(c.dc, 9, 3); // a wide line keeps its end
    EXPECT_EQ(c.Rows(0, 0, 13, 7),
              (Rows{".............", "..#########..", ".###########.", ".###########.",
                    ".###########.", "..#########..", "............."}));
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(Shapes, RectangleFramesWithThePenAndFillsWithTheBrush) {
    Canvas c(8, 6);
    HBRUSH gray = CreateSolidBrush(RGB(128, 128, 128));
    SelectObject(c.dc, gray);
    // The right and bottom edges are not part of the figure: the frame runs over x 1 to 5 and y 1
    // to 4.
    Rectangle(c.dc, 1, 1, 6, 5);
    EXPECT_EQ(c.Rows(0, 0, 8, 6),
              (Rows{"........", ".#####..", ".#???#..", ".#???#..", ".#####..", "........"}));
    EXPECT_EQ(c.At(3, 2), RGB(128, 128, 128));
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(gray);

    Canvas n(8, 6); // without a pen the figure is a pixel smaller; corners in any order
    SelectObject(n.dc, GetStockObject(NULL_PEN));
    SelectObject(n.dc, GetStockObject(BLACK_BRUSH));
    // Sorted, the corners are 1, 1, 6, 5. Without a pen the last column and row go too, which
    // leaves x 1 to 4 and y 1 to 3.
    Rectangle(n.dc, 6, 5, 1, 1);
    EXPECT_EQ(n.Rows(0, 0, 8, 6),
              (Rows{"........", ".####...", ".####...", ".####...", "........", "........"}));
}

TEST(Shapes, WidePenIsCentredOnTheOutline) {
    Canvas c(10, 9);
    HPEN pen = CreatePen(PS_SOLID, 3, 0);
    SelectObject(c.dc, pen);
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    // The outline runs along x 2 and 7 and y 2 and 6. A pen of 3 adds a pixel on both sides,
    // giving x 1 to 8 and y 1 to 7, and only x 4 and 5 of row 4 stay open.
    Rectangle(c.dc, 2, 2, 8, 7);
    EXPECT_EQ(c.Rows(0, 0, 10, 9),
              (Rows{"..........", ".########.", ".########.", ".########.", ".###..###.",
                    ".########.", ".########.", ".########.", ".........."}));
    // PS_INSIDEFRAME keeps it inside the box
    Canvas in(10, 9);
    HPEN frame = CreatePen(PS_INSIDEFRAME, 2, 0);
    SelectObject(in.dc, frame);
    SelectObject(in.dc, GetStockObject(NULL_BRUSH));
    // The same box, but the outermost ink is at x 2 and 7 and y 2 and 6, and the second pixel of
    // width grows inwards.
    Rectangle(in.dc, 2, 2, 8, 7);
    EXPECT_EQ(in.Rows(0, 0, 10, 9),
              (Rows{"..........", "..........", "..######..", "..######..", "..##..##..",
                    "..######..", "..######..", "..........", ".........."}));
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    SelectObject(in.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    DeleteObject(frame);
}

TEST(Shapes, EllipsesAndRoundedRectangles) {
    Canvas c(12, 6);
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    Ellipse(c.dc, 0, 0, 5, 5);
    // The last two numbers are the size of the corner ellipse; 4 x 4 takes just one pixel off each
    // corner here.
    RoundRect(c.dc, 6, 0, 12, 6, 4, 4);
    EXPECT_EQ(c.Rows(0, 0, 12, 6), (Rows{".###...####.", "#...#.#....#", "#...#.#....#",
                                         "#...#.#....#", ".###..#....#", ".......####."}));
    Canvas f(5, 5); // filled, no pen: the 4 x 4 ellipse
    SelectObject(f.dc, GetStockObject(NULL_PEN));
    SelectObject(f.dc, GetStockObject(BLACK_BRUSH));
    Ellipse(f.dc, 0, 0, 5, 5);
    EXPECT_EQ(f.Rows(0, 0, 5, 5), (Rows{".##..", "####.", "####.", ".##..", "....."}));
}

TEST(Shapes, PolygonFillModes) {
    // Both squares run the same way round. The edge from (0, 0) to (2, 2) and the closing edge
    // back lie on each other and enclose nothing.
    POINT twice[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0},
                     {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas c(8, 8);
        SelectObject(c.dc, GetStockObject(NULL_PEN));
        SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(c.dc, mode);
        Polygon(c.dc, twice, 10);
        // The outline winds twice round the inner square. Two is even, so ALTERNATE leaves out its
        // 4 x 4 pixels, 64 - 16 = 48; two is not zero, so WINDING fills them.
        EXPECT_EQ(c.Count(0, 8, 8), mode == ALTERNATE ? 48 : 64);
        EXPECT_EQ(c.At(4, 4), mode == ALTERNATE ? RGB(255, 255, 255) : 0u);
    }
    Canvas t(6, 6); // a triangle with its outline, the closing edge included
    POINT tri[] = {{0, 0}, {5, 0}, {0, 5}};
    SelectObject(t.dc, GetStockObject(NULL_BRUSH));
    Polygon(t.dc, tri, 3);
    EXPECT_EQ(t.Rows(0, 0, 6, 6),
              (Rows{"######", "#...#.", "#..#..", "#.#...", "##....", "#....."}));
}

TEST(Shapes, PiesChordsAndArcsTakeTheirPartOfTheEllipse) {
    // counterclockwise from three o'clock to twelve: the top right quarter
    Canvas pie(10, 10);
    SelectObject(pie.dc, GetStockObject(NULL_PEN));
    SelectObject(pie.dc, GetStockObject(BLACK_BRUSH));
    // After the box come two points that give directions from the centre (5, 5): the start through
    // (10, 5) and the end through (5, 0).
    Pie(pie.dc, 0, 0, 10, 10, 10, 5, 5, 0);
    int inked = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (pie.At(x, y) == 0) {
                ++inked;
                // Column 4 is allowed as well as 5 to 9, since the straight edge runs along the
                // centre line between them.
                EXPECT_TRUE(x >= 4 && y <= 4) << x << "," << y;
            }
    EXPECT_GT(inked, 8);

    Canvas chord(10, 10);
    SelectObject(chord.dc, GetStockObject(BLACK_BRUSH));
    // Closes the same quarter with a straight line between the arc's ends instead of two lines
    // through the centre, so only the sliver beyond that line is filled.
    Chord(chord.dc, 0, 0, 10, 10, 10, 5, 5, 0);
    EXPECT_EQ(chord.At(8, 1), 0u);
    EXPECT_EQ(chord.At(3, 3), RGB(255, 255, 255)); // the centre's side stays clear

    Canvas whole(10, 10), arc(10, 10);
    SelectObject(whole.dc, GetStockObject(NULL_BRUSH));
    Ellipse(whole.dc, 0, 0, 10, 10);
    Arc(arc.dc, 0, 0, 10, 10, 10, 5, 0, 5); // the upper half
    int arcPixels = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (arc.At(x, y) == 0) {
                ++arcPixels;
                // An arc may only use pixels of the full outline; one that traced its own path
                // would not lie exactly on the ellipse with the same box.
                EXPECT_EQ(whole.At(x, y), 0u) << x << "," << y;
                EXPECT_LE(y, 5);
            }
    EXPECT_GT(arcPixels, 8);
    EXPECT_LT(arcPixels, whole.Count(0, 10, 10));
}

TEST(Brushes, HatchesFollowTheBrushOriginAndTheBackground) {
    Canvas c(16, 2);
    HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, kBlue);
    RECT r{0, 0, 16, 1};
    SetBkColor(c.dc, kGreen);
    // The background mode is still OPAQUE here, so the gaps between the hatch lines turn green.
    FillRect(c.dc, &r, hatch);
    // Shifts the pattern for the second fill only: lines at x 0 and 8 in the first row stand at 3
    // and 11 in the next.
    SetBrushOrg(c.dc, 3, 0);
    SetBkMode(c.dc, TRANSPARENT);
    r = RECT{0, 1, 16, 2};
    FillRect(c.dc, &r, hatch);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(c.At(x, 0), x % 8 == 0 ? kBlue : kGreen) << x;
        EXPECT_EQ(c.At(x, 1), x % 8 == 3 ? kBlue : RGB(255, 255, 255)) << x;
    }
    DeleteObject(hatch);
}

TEST(Brushes, MonochromePatternTakesTheTextAndBackgroundColours) {
    // Eight rows of two bytes: a row of 8 one-bit pixels needs one byte but is padded to a word.
    BYTE bits[16];
    for (int y = 0; y < 8; ++y) {
        // The high bit is the leftmost pixel, so 0xF0 sets x 0 to 3 in even rows and 0x0F sets x 4
        // to 7 in odd ones.
        bits[2 * y] = y % 2 ? 0x0F : 0xF0; // rows of words
        bits[2 * y + 1] = 0;
    }
    HBITMAP bm = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH brush = CreatePatternBrush(bm);
    DeleteObject(bm); // the brush keeps its own copy
    Canvas c(8, 2);
    SetTextColor(c.dc, kRed); // for 0 bits
    SetBkColor(c.dc, kGreen); // for 1 bits
    SelectObject(c.dc, brush);
    // The colours were set after the brush was made, so they must be taken from the context at the
    // time of painting.
    PatBlt(c.dc, 0, 0, 8, 2, PATCOPY);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(c.At(x, 0), x < 4 ? kGreen : kRed) << x;
        EXPECT_EQ(c.At(x, 1), x < 4 ? kRed : kGreen) << x;
    }
    LOGBRUSH lb;
    ASSERT_EQ(GetObject(brush, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbStyle, BS_PATTERN);
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST(RasterModes, ApplyToOutlinesAndFills) {
    // With channels of 0 or 255 the results can be worked out by hand. R2_MASKPEN ands (255, 0,
    // 255) with (255, 255, 0) and leaves red; R2_NOTXORPEN xors 0 with blue and inverts that to
    // (255, 255, 0).
    struct Case {
        int rop;
        COLORREF pen, before, after;
    } cases[] = {
        {R2_COPYPEN, kRed, kBlue, kRed},
        {R2_XORPEN, RGB(255, 255, 255), kBlue, RGB(255, 255, 0)},
        {R2_NOT, kRed, kBlue, RGB(255, 255, 0)},
        {R2_MASKPEN, RGB(255, 0, 255), RGB(255, 255, 0), kRed},
        {R2_MERGEPEN, kRed, kBlue, RGB(255, 0, 255)},
        {R2_NOTXORPEN, 0, kBlue, RGB(255, 255, 0)},
        {R2_NOP, kRed, kBlue, kBlue},
        {R2_BLACK, kRed, kBlue, 0},
        {R2_WHITE, kRed, kBlue, RGB(255, 255, 255)},
    };
    for (const Case& k : cases) {
        Canvas c(6, 6);
        HBRUSH bg = CreateSolidBrush(k.before);
        RECT all{0, 0, 6, 6};
        FillRect(c.dc, &all, bg);
        HPEN pen = CreatePen(PS_SOLID, 1, k.pen);
        // Pen and brush share a colour, so one expected value serves for both the outline and the
        // inside.
        HBRUSH br = CreateSolidBrush(k.pen);
        SelectObject(c.dc, pen);
        SelectObject(c.dc, br);
        SetROP2(c.dc, k.rop);
        Rectangle(c.dc, 1, 1, 5, 5);
        EXPECT_EQ(c.At(1, 1), k.after) << "outline, mode " << k.rop;
        EXPECT_EQ(c.At(2, 2), k.after) << "inside, mode " << k.rop;
        EXPECT_EQ(c.At(0, 0), k.before);
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(pen);
        DeleteObject(br);
        DeleteObject(bg);
    }
}

TEST(Areas, FillFrameInvertAndFocusRectangles) {
    Canvas c(8, 6);
    RECT r{1, 1, 7, 5};
    // The added 1 keeps system colour 0 from looking like a null brush.
    FillRect(c.dc, &r, HBRUSH(COLOR_HIGHLIGHT + 1)); // a system colour stands for its brush
    EXPECT_EQ(c.At(1, 1), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(c.At(7, 1), RGB(255, 255, 255));
    // The frame is one pixel thick and lies inside the rectangle, so its bottom row is 5 - 1 = 4.
    FrameRect(c.dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.At(1, 4), 0u);
    EXPECT_EQ(c.At(2, 2), GetSysColor(COLOR_HIGHLIGHT));
    InvertRect(c.dc, &r);
    EXPECT_EQ(c.At(1, 4), RGB(255, 255, 255));
    // Only the 24 colour bits flip; the top byte of the COLORREF stays zero.
    EXPECT_EQ(c.At(2, 2), GetSysColor(COLOR_HIGHLIGHT) ^ 0xFFFFFFu);

    Canvas f(6, 4);
    RECT fr{0, 0, 6, 4};
    // The border is inked where x + y is even, as at (0, 0), (5, 1) and (1, 3), so the dots carry
    // on round the corners.
    DrawFocusRect(f.dc, &fr);
    EXPECT_EQ(f.Rows(0, 0, 6, 4), (Rows{"#.#.#.", ".....#", "#.....", ".#.#.#"}));
    DrawFocusRect(f.dc, &fr); // the second call takes it away
    EXPECT_EQ(f.Count(RGB(255, 255, 255), 6, 4), 24);
}

TEST(Pixels, SetAndGetStayInsideTheClipArea) {
    Canvas c(8, 8);
    EXPECT_EQ(SetPixel(c.dc, 2, 3, kRed), kRed);
    EXPECT_EQ(GetPixel(c.dc, 2, 3), kRed);
    SetROP2(c.dc, R2_XORPEN); // SetPixel ignores the raster mode
    SetPixel(c.dc, 2, 3, kBlue);
    EXPECT_EQ(GetPixel(c.dc, 2, 3), kBlue);
    IntersectClipRect(c.dc, 0, 0, 4, 4);
    EXPECT_EQ(SetPixel(c.dc, 5, 5, kRed), CLR_INVALID);
    EXPECT_EQ(GetPixel(c.dc, 5, 5), CLR_INVALID);
    // At still reads this pixel outside the clip area, where GetPixel only answers CLR_INVALID,
    // and so shows that the refused call changed nothing.
    EXPECT_EQ(c.At(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(c.dc, 100, 100), CLR_INVALID);
    EXPECT_EQ(SetPixel(0, 1, 1, kRed), CLR_INVALID);
}

TEST(Objects, StockObjectsAndDeferredDeletion) {
    Canvas c(4, 4);
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))); // harmless
    EXPECT_TRUE(IsGDIObject(GetStockObject(BLACK_PEN)));
    // The stock numbers have a gap here, between NULL_PEN at 8 and OEM_FIXED_FONT at 10.
    EXPECT_EQ(GetStockObject(9), 0);

    // Counts are compared with this value, not with zero, as other objects may exist already.
    int before = win16test::GdiObjectCount();
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    EXPECT_EQ(SelectObject(c.dc, red), GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(red)); // still selected: it goes once deselected
    EXPECT_EQ(win16test::GdiObjectCount(), before + 1);
    // The handle counts as gone for queries at once, even though the context can still draw with
    // the pen, as the red line below shows.
    EXPECT_EQ(GetObject(red, 0, nullptr), 0);
    MoveTo(c.dc, 0, 0);
    LineTo(c.dc, 4, 0);
    EXPECT_EQ(c.At(1, 0), kRed);
    EXPECT_EQ(SelectObject(c.dc, red), 0); // a deleted pen cannot be chosen again
    // Taking the pen out completes the deletion that was put off, and the count drops back.
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    EXPECT_EQ(win16test::GdiObjectCount(), before);

    // Affects one creation only: the next brush fails with 0 and the one after it succeeds.
    win16test::FailNextGdiObject();
    EXPECT_EQ(CreateSolidBrush(kRed), 0);
    HBRUSH b = CreateSolidBrush(kRed);
    EXPECT_NE(b, 0);
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_FALSE(DeleteObject(b));
    EXPECT_FALSE(DeleteObject(0));
}

// Made while the program starts, before the first Reset, as a library's
// screen context is.
const HDC g_early = CreateIC("DISPLAY", nullptr, nullptr, nullptr);

TEST(Objects, ContextsThatOutliveAResetLetGoOfItsObjects) {
    ASSERT_NE(g_early, 0);
    HPEN before = CreatePen(PS_SOLID, 1, kBlue);
    // The pen stays selected while Reset frees it, which could leave the context holding a handle
    // that no longer belongs to it.
    SelectObject(g_early, before);
    win16test::Reset();
    EXPECT_TRUE(win16test::Journal(g_early).empty());
    HPEN now = CreatePen(PS_SOLID, 1, kRed); // the same value comes round again
    // This equality is what gives the test its point: a stale reference to the old pen would now
    // name the new one.
    EXPECT_EQ(now, before);
    Canvas c(4, 1);
    SelectObject(c.dc, now);
    // The pen is still selected in c, so it is only marked and goes when c lets go of it.
    DeleteObject(now);
    // the early context does not hold the old pen any longer, so giving it
    // up does not take the new one away
    EXPECT_EQ(SelectObject(g_early, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
    MoveTo(c.dc, 0, 0);
    LineTo(c.dc, 4, 0);
    // Red shows that the pen survived the change made in the early context.
    EXPECT_EQ(c.At(2, 0), kRed);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    EXPECT_FALSE(IsGDIObject(now));
}

TEST(Objects, RecordsComeBackAsCreated) {
    HPEN pen = CreatePen(PS_DASH, 3, kBlue);
    LOGPEN lp;
    // The Win16 record is 10 bytes: a 2-byte style, a point of two 2-byte numbers and a 4-byte
    // colour.
    ASSERT_EQ(GetObject(pen, sizeof lp, &lp), 10);
    EXPECT_EQ(lp.lopnStyle, PS_DASH);
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(COLORREF(lp.lopnColor), kBlue); // a packed field: compared as a copy
    // A null buffer asks only for the size of the record.
    EXPECT_EQ(GetObject(pen, 0, nullptr), 10);
    EXPECT_EQ(CreatePen(7, 1, 0), 0);

    LOGBRUSH in{BS_HATCHED, kGreen, HS_CROSS}, out;
    HBRUSH br = CreateBrushIndirect(&in);
    // Style 2, colour 4 and hatch 2 bytes make 8. With no padding in between, the records can be
    // compared as raw memory.
    ASSERT_EQ(GetObject(br, sizeof out, &out), 8);
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);

    HFONT font = CreateFont(-12, 0, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    LOGFONT lf;
    // Five 2-byte numbers, eight single bytes and a face name of 32 make 50.
    ASSERT_EQ(GetObject(font, sizeof lf, &lf), 50);
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(GetObject(font, 4, &lf), 4); // a short buffer takes what fits

    HBITMAP bm = CreateBitmap(10, 3, 1, 1, nullptr);
    BITMAP b;
    ASSERT_EQ(GetObject(bm, sizeof b, &b), int(sizeof b));
    EXPECT_EQ(b.bmWidth, 10);
    EXPECT_EQ(b.bmHeight, 3);
    // Ten one-bit pixels need two bytes, which is already a whole word.
    EXPECT_EQ(b.bmWidthBytes, 2);
    EXPECT_EQ(b.bmBitsPixel, 1);
    for (HGDIOBJ h : {HGDIOBJ(pen), HGDIOBJ(br), HGDIOBJ(font), HGDIOBJ(bm)})
        EXPECT_TRUE(DeleteObject(h));
}

TEST(Journal, RecordsCallsInDeviceUnits) {
    Canvas c(40, 40);
    SetViewportOrg(c.dc, 10, 20);
    HPEN pen = CreatePen(PS_DASH, 1, kRed);
    SelectObject(c.dc, pen);
    Rectangle(c.dc, 0, 0, 5, 5);
    MoveTo(c.dc, 1, 2);
    LineTo(c.dc, 3, 4);
    // The extents that follow only take effect in a mode that lets them be set, so this call has
    // to come first.
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExt(c.dc, 2, 2);
    SetViewportExt(c.dc, 1, 1);
    // Window extent 2 over viewport extent 1 halves lengths: 10 becomes 5, and with the origin at
    // (10, 20) the box ends at (15, 25).
    Ellipse(c.dc, 0, 0, 10, 10);
    TextOut(c.dc, 0, 0, "Total", 5);
    // Calls that set state are recorded with their own arguments, drawing calls with coordinates
    // already converted to device units.
    EXPECT_EQ(win16test::Journal(c.dc),
              (Rows{"SetViewportOrg(10,20)", "SelectObject(Pen(PS_DASH,1,RGB(255,0,0)))",
                    "Rectangle(10,20,15,25)", "MoveTo(11,22)", "LineTo(13,24)", "SetMapMode(8)",
                    "SetWindowExt(2,2)", "SetViewportExt(1,1)", "Ellipse(10,20,15,25)",
                    "TextOut(10,20,\"Total\")"}));
    win16test::ClearJournal(c.dc);
    EXPECT_TRUE(win16test::Journal(c.dc).empty());
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(Devices, PrinterPagesAndInformationContexts) {
    HDC printer = CreateDC("KJLASER", "HP LaserJet III", "LPT1:", nullptr);
    SelectObject(printer, GetStockObject(BLACK_BRUSH));
    // The box ends at the page's far corner, and as its end is left out the last inked pixel is
    // (2549, 3299).
    Rectangle(printer, 2500, 3200, 2550, 3300);
    EXPECT_EQ(win16test::Pixel(printer, 2549, 3299), 0u);
    EXPECT_EQ(win16test::Pixel(printer, 2550, 0), CLR_INVALID); // the page is 2550 x 3300
    DeleteDC(printer);

    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_TRUE(Rectangle(ic, 0, 0, 10, 10)); // asked, never drawn on
    EXPECT_EQ(win16test::Pixel(ic, 1, 1), CLR_INVALID);
    EXPECT_EQ(GetPixel(ic, 1, 1), CLR_INVALID);
    RECT box;
    EXPECT_EQ(GetClipBox(ic, &box), SIMPLEREGION);
    // With no surface to draw on, the context still reports the width of the screen.
    EXPECT_EQ(box.right, 640);
    DeleteDC(ic);

    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    SetPixel(screen, 639, 479, kRed);
    EXPECT_EQ(win16test::Pixel(screen, 639, 479), kRed);
    DeleteDC(screen);
}

TEST(Png, SavedSurfacesReadBackWithPil) {
    Canvas c(20, 10);
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(c.dc, red);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    Rectangle(c.dc, 5, 2, 16, 9); // 10 x 6 filled without a pen
    ASSERT_TRUE(win16test::SavePng(c.dc, "shape.png"));
    // A separate decoder reads the file, so an error in the writer cannot be hidden by a matching
    // one in a reader of its own.
    std::string out = Python("from PIL import Image\n"
                             "im = Image.open('" +
                             win16test::WindowsDir() +
                             "/shape.png')\n"
                             "px = im.convert('RGB').load()\n"
                             "n = sum(1 for y in range(im.size[1]) for x in range(im.size[0])"
                             " if px[x, y] == (255, 0, 0))\n"
                             "print(im.format, im.mode, im.size, px[5, 2], px[15, 8], n)\n");
    // Pixel (15, 8) would be the corner of the frame; without a pen that column and row are not
    // filled, so it is white. The fill covers x 5 to 14 and y 2 to 7, 10 x 6 = 60 pixels.
    EXPECT_EQ(out, "PNG RGB (20, 10) (255, 0, 0) (255, 255, 255) 60");
    // Without a context there is nothing to save, and the call reports failure.
    EXPECT_FALSE(win16test::SavePng(0, "none.png"));
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

} // namespace

#include "../../../platform/win16/gdi/gdistate.h"

namespace {

TEST(WindowContexts, DrawAtTheirOriginInsideTheirVisibleArea) {
    using namespace win16::detail;
    HWND hwnd = 0x7777; // a window as the window manager names it
    SurfacePtr surface = NewSurface(30, 20);
    // The window is a part of the surface, 12 x 10 pixels with its corner at (10, 5).
    SetWindowView(hwnd, surface, 10, 5, 12, 10);
    // The region is in the window's own coordinates and smaller than the window: 6 x 4 out of 12 x
    // 10.
    auto visible = std::make_shared<const Region>(Region::FromRect(0, 0, 6, 4));
    HDC dc = OpenSurfaceDC(surface, 10, 5, visible, hwnd);
    ASSERT_NE(dc, 0);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // Far larger than the visible region on all sides, so only clipping decides which pixels turn
    // black.
    Rectangle(dc, -5, -5, 50, 50);
    EXPECT_EQ(surface->Row(5)[10], 0u);                // device (0, 0)
    EXPECT_EQ(surface->Row(8)[15], 0u);                // device (5, 3)
    EXPECT_EQ(surface->Row(9)[16], 0xFFFFFFu);         // outside what may be drawn
    EXPECT_EQ(win16test::WindowPixel(hwnd, 5, 3), 0u); // the window's own coordinates
    // The window is 12 wide, so x 12 is the first column outside it, although the surface goes on.
    EXPECT_EQ(win16test::WindowPixel(hwnd, 12, 0), CLR_INVALID);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 6);
    EXPECT_EQ(box.bottom, 4);
    SetSurfaceDCArea(dc, 0, 0, nullptr); // moved: the whole surface from its corner
    SetPixel(dc, 29, 19, RGB(255, 0, 0));
    EXPECT_EQ(surface->Row(19)[29], RGB(255, 0, 0));
    DeleteDC(dc);
    // The journal belongs to the window, so it can be read after the context is deleted. It holds
    // the rectangle as asked for, not as clipped.
    EXPECT_EQ(win16test::WindowJournal(hwnd),
              (Rows{"SelectObject(BLACK_BRUSH)", "Rectangle(-5,-5,50,50)",
                    "SetPixel(29,19,RGB(255,0,0))"}));
    ASSERT_TRUE(win16test::SaveWindowPng(hwnd, "window.png"));
    // The picture is cut to the window, not the surface. (0, 0) was painted, while (6, 0) is just
    // past the visible region and stays white.
    EXPECT_EQ(Python("from PIL import Image\n"
                     "im = Image.open('" +
                     win16test::WindowsDir() +
                     "/window.png')\n"
                     "print(im.size, im.getpixel((0, 0)), im.getpixel((6, 0)))\n"),
              "(12, 10) (0, 0, 0) (255, 255, 255)");
    win16test::ClearWindowJournal(hwnd);
    EXPECT_TRUE(win16test::WindowJournal(hwnd).empty());
    DropWindowView(hwnd);
    EXPECT_EQ(win16test::WindowPixel(hwnd, 0, 0), CLR_INVALID);
}

TEST(Limits, ShapesFarBeyondTheSurfaceCostNoMoreThanIt) {
    // a scale of 30 000 puts device coordinates in the hundreds of millions
    Canvas c(20, 20);
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExt(c.dc, 1, 1);
    // The corner -30000 becomes -900,000,000, and a shape 60000 units wide spans 1,800,000,000
    // pixels. That still fits in 32 signed bits, but products of such numbers do not.
    SetViewportExt(c.dc, 30000, 30000);
    HPEN wide = CreatePen(PS_SOLID, 30000, RGB(255, 0, 0));
    // Width 0 means one pixel at any scale, so this pen keeps its dots while the wide one grows
    // with the mapping.
    HPEN dotted = CreatePen(PS_DOT, 0, 0);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    Ellipse(c.dc, -30000, -30000, 30000, 30000);
    Pie(c.dc, -30000, -30000, 30000, 30000, 30000, 0, 0, -30000);
    Chord(c.dc, -30000, -30000, 30000, 30000, 30000, 0, 0, -30000);
    POINT star[] = {{-30000, -30000}, {30000, -20000}, {-20000, 30000}, {30000, 30000}};
    Polygon(c.dc, star, 4);
    SelectObject(c.dc, dotted);
    Ellipse(c.dc, -30000, -30000, 30000, 30000);
    MoveTo(c.dc, -30000, -29000);
    // Stepping along this line dot by dot would take 1.8 billion steps for a canvas of 20 x 20, so
    // the pattern must be cut to the surface first.
    LineTo(c.dc, 30000, 30000);
    SelectObject(c.dc, wide);
    LineTo(c.dc, -30000, 30000);
    RoundRect(c.dc, -30000, -30000, 30000, 30000, 20000, 20000);
    // At this scale the letters would be 900 million pixels high, far too large to build as
    // bitmaps, and the string has 2000 of them.
    HFONT big = CreateFont(-30000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    SelectObject(c.dc, big);
    std::string text(2000, 'W');
    TextOut(c.dc, -30000, -30000, text.data(), int(text.size()));
    EXPECT_EQ(c.At(10, 10), 0u); // inside the rounded rectangle's wide outline
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    for (HGDIOBJ h : {HGDIOBJ(wide), HGDIOBJ(dotted), HGDIOBJ(big)})
        DeleteObject(h);
}

} // namespace
