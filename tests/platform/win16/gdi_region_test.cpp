// Regions as band lists: rectangles, ellipses, rounded rectangles and
// polygons, combining and testing them, drawing them, and clipping.
#include "gditest.h"

namespace {

// The pixels of a region within a w x h area, as rows.
Rows RegionRows(HRGN r, int x0, int y0, int w, int h) {
    Rows rows;
    // Membership is asked pixel by pixel through PtInRegion, so the rows show the region itself,
    // independent of drawing, mapping or clipping. The first character stands for (x0, y0).
    for (int y = y0; y < y0 + h; ++y) {
        std::string row;
        for (int x = x0; x < x0 + w; ++x)
            row += PtInRegion(r, x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Returns the bounding box and, when asked, the region type, which is how the tests tell empty,
// single-rectangle and complex regions apart.
RECT Box(HRGN r, int* type = nullptr) {
    RECT b{};
    int t = GetRgnBox(r, &b);
    if (type) *type = t;
    return b;
}

TEST(Regions, RectanglesLeaveOutRightAndBottomAndPutCornersInOrder) {
    HRGN r = CreateRectRgn(30, 40, 10, 20); // corners swapped
    struct Case {
        int x, y;
        bool in;
    } cases[] = {{10, 20, true},  {29, 39, true}, {30, 39, false},
                 {29, 40, false}, {9, 20, false}, {10, 19, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PtInRegion(r, c.x, c.y), c.in) << c.x << "," << c.y;
    int type;
    RECT b = Box(r, &type);
    EXPECT_EQ(type, SIMPLEREGION);
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.bottom, 40);

    // Equal left and right edges still yield a usable handle, but the region holds no pixels.
    HRGN flat = CreateRectRgn(5, 5, 5, 50);
    Box(flat, &type);
    EXPECT_EQ(type, NULLREGION);
    EXPECT_FALSE(PtInRegion(flat, 5, 10));

    // world coordinates, far from any device
    HRGN world = CreateRectRgn(-32767, -32767, 32767, 32767);
    // The region is 65534 units wide, more than a signed 16-bit value holds, so the point test
    // must not depend on a 16-bit width.
    EXPECT_TRUE(PtInRegion(world, -32767, 32766));
    EXPECT_FALSE(PtInRegion(world, 32767, 0));
    for (HRGN h : {r, flat, world})
        DeleteObject(h);
}

TEST(Regions, CombineInEveryModeGivesExactBands) {
    // a and b overlap in the 2 x 2 square at (2, 2). d starts empty but has to exist, since
    // CombineRgn writes into an existing region instead of creating one.
    HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6),
         d = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode, type;
        Rows rows;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {"......", "......", "..##..", "..##..", "......", "......"}},
        {RGN_OR, COMPLEXREGION, {"####..", "####..", "######", "######", "..####", "..####"}},
        {RGN_XOR, COMPLEXREGION, {"####..", "####..", "##..##", "##..##", "..####", "..####"}},
        {RGN_DIFF, COMPLEXREGION, {"####..", "####..", "##....", "##....", "......", "......"}},
        {RGN_COPY, SIMPLEREGION, {"####..", "####..", "####..", "####..", "......", "......"}},
    };
    // d is reused for each mode, so a result also has to replace whatever the previous mode left
    // behind.
    for (const Case& c : cases) {
        EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.type) << "mode " << c.mode;
        EXPECT_EQ(RegionRows(d, 0, 0, 6, 6), c.rows) << "mode " << c.mode;
    }
    // the same area built another way is the same band list
    HRGN left = CreateRectRgn(0, 0, 4, 2), rest = CreateRectRgn(0, 2, 6, 4),
         bottom = CreateRectRgn(2, 4, 6, 6), u = CreateRectRgn(0, 0, 0, 0);
    // The pieces follow the rows of the union: rows 0-1 span x 0 to 3, rows 2-3 span 0 to 5, and
    // rows 4-5 span 2 to 5. EqualRgn can then match them with the union of a and b.
    CombineRgn(u, left, rest, RGN_OR);
    CombineRgn(u, u, bottom, RGN_OR); // the destination may be a source
    CombineRgn(d, a, b, RGN_OR);
    EXPECT_TRUE(EqualRgn(u, d));
    // Subtracting a region from itself, with one handle in all three places, leaves it empty but
    // still valid.
    CombineRgn(d, d, d, RGN_DIFF);
    // A missing rectangle is an ERROR, which is distinct from NULLREGION for an empty region.
    EXPECT_EQ(GetRgnBox(d, nullptr), ERROR);
    RECT e;
    EXPECT_EQ(GetRgnBox(d, &e), NULLREGION);

    // Three refusals: a missing second source, a mode beyond RGN_COPY (5), and a destination
    // handle that belongs to a pen.
    EXPECT_EQ(CombineRgn(d, a, 0, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(d, a, b, 9), ERROR);
    EXPECT_EQ(CombineRgn(HRGN(GetStockObject(BLACK_PEN)), a, b, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(d, a, 0, RGN_COPY), SIMPLEREGION); // copy needs one source
    for (HRGN h : {a, b, d, left, rest, bottom, u})
        DeleteObject(h);
}

TEST(Regions, EllipsesRoundedRectanglesAndPolygons) {
    // Only the corners drop out: the centre of pixel (0, 0) lies 2.83 from the middle, beyond the
    // radius of 2.5, while that of (1, 0) lies 2.24 away.
    HRGN e = CreateEllipticRgn(0, 0, 5, 5);
    EXPECT_EQ(RegionRows(e, 0, 0, 5, 5), (Rows{".###.", "#####", "#####", "#####", ".###."}));
    // The last two arguments are the full width and height of the corner ellipse, so the radius is
    // 2 and each corner loses one pixel.
    HRGN rr = CreateRoundRectRgn(0, 0, 8, 6, 4, 4);
    EXPECT_EQ(RegionRows(rr, 0, 0, 8, 6),
              (Rows{".######.", "########", "########", "########", "########", ".######."}));
    POINT tri[] = {{0, 0}, {6, 0}, {0, 6}};
    HRGN t = CreatePolygonRgn(tri, 3, ALTERNATE); // pixels whose centres lie inside
    // The slanted edge is x + y = 6. In row 0 the centre of pixel 4 sums to 5 and is in; that of
    // pixel 5 sums to exactly 6, lies on the edge and is out. Row 5 is empty for the same reason.
    EXPECT_EQ(RegionRows(t, 0, 0, 6, 6),
              (Rows{"#####.", "####..", "###...", "##....", "#.....", "......"}));
    // a square wound twice is a square with WINDING and nothing with ALTERNATE
    POINT twice[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // Inside the square the winding number is 2, which WINDING accepts as nonzero, while ALTERNATE
    // counts an even number of crossings and leaves the area out.
    HRGN w = CreatePolygonRgn(twice, 8, WINDING), alt = CreatePolygonRgn(twice, 8, ALTERNATE);
    int type;
    Box(alt, &type);
    EXPECT_EQ(type, NULLREGION);
    RECT b = Box(w, &type);
    EXPECT_EQ(type, SIMPLEREGION);
    EXPECT_EQ(b.right, 4);
    // An unknown fill mode or missing points give no handle at all, unlike the flat ellipse below,
    // which gives a handle to an empty region.
    EXPECT_EQ(CreatePolygonRgn(tri, 3, 7), 0);
    EXPECT_EQ(CreatePolygonRgn(nullptr, 3, ALTERNATE), 0);
    HRGN flat = CreateEllipticRgn(0, 3, 10, 3);
    Box(flat, &type);
    EXPECT_EQ(type, NULLREGION);
    for (HRGN h : {e, rr, t, w, alt, flat})
        DeleteObject(h);
}

TEST(Regions, EllipticRegionCoversWhatEllipseDraws) {
    Canvas drawn(23, 17), filled(23, 17);
    // The brush matches the default black pen, so outline and interior form one black shape that
    // can be compared with a plain fill.
    SelectObject(drawn.dc, GetStockObject(BLACK_BRUSH));
    Ellipse(drawn.dc, 1, 2, 22, 15);
    HRGN e = CreateEllipticRgn(1, 2, 22, 15);
    FillRgn(filled.dc, e, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(drawn.Rows(0, 0, 23, 17), filled.Rows(0, 0, 23, 17));
    DeleteObject(e);
}

TEST(Regions, OffsetBoxAndRectangleTests) {
    HRGN r = CreateEllipticRgn(0, 0, 10, 10);
    EXPECT_EQ(OffsetRgn(r, -100, 5), COMPLEXREGION);
    RECT b = Box(r);
    EXPECT_EQ(b.left, -100);
    EXPECT_EQ(b.top, 5);
    EXPECT_EQ(b.right, -90);
    // Both rectangles lie within the bounding box (-100, 5) to (-90, 15), so a test against the
    // box alone would wrongly accept the corner.
    RECT in{-96, 8, -94, 10}, corner{-100, 5, -99, 6};
    EXPECT_TRUE(RectInRegion(r, &in));
    EXPECT_FALSE(RectInRegion(r, &corner)); // the ellipse leaves the corner out
    // SetRectRgn replaces the contents behind the same handle, so the ellipse is gone and r still
    // needs just one DeleteObject.
    SetRectRgn(r, 1, 1, 3, 3);
    EXPECT_EQ(RegionRows(r, 0, 0, 4, 4), (Rows{"....", ".##.", ".##.", "...."}));
    EXPECT_EQ(OffsetRgn(0, 1, 1), ERROR);
    DeleteObject(r);
}

TEST(Regions, FillFramePaintAndInvert) {
    Canvas c(10, 8);
    HRGN r = CreateRectRgn(1, 1, 9, 7);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRgn(c.dc, r, red);
    // The frame is 2 pixels wide at the left and right and 1 pixel high at the top and bottom,
    // drawn inside the region. The red left in the middle shows as '?' in the rows.
    FrameRgn(c.dc, r, HBRUSH(GetStockObject(BLACK_BRUSH)), 2, 1);
    EXPECT_EQ(c.Rows(0, 0, 10, 8), (Rows{"..........", ".########.", ".##????##.", ".##????##.",
                                         ".##????##.", ".##????##.", ".########.", ".........."}));
    // Inverting flips each colour channel, so the black frame turns white and the red middle turns
    // cyan.
    InvertRgn(c.dc, r);
    EXPECT_EQ(c.At(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(c.At(3, 3), RGB(0, 255, 255));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    // R2_NOTCOPYPEN writes the inverse of the brush and ignores the destination, so a black brush
    // paints white over the cyan.
    SetROP2(c.dc, R2_NOTCOPYPEN);
    PaintRgn(c.dc, r); // the current brush with the raster mode
    EXPECT_EQ(c.At(3, 3), RGB(255, 255, 255));
    EXPECT_EQ(c.At(0, 0), RGB(255, 255, 255));
    EXPECT_FALSE(FillRgn(c.dc, 0, red));
    DeleteObject(r);
    DeleteObject(red);
}

TEST(Clipping, RegionsRectanglesAndTheClipBox) {
    Canvas c(20, 20);
    SetWindowOrg(c.dc, 100, 100);            // logical (100, 100) is device (0, 0)
    HRGN clip = CreateRectRgn(2, 2, 12, 12); // device units
    EXPECT_EQ(SelectClipRgn(c.dc, clip), SIMPLEREGION);
    DeleteObject(clip); // the context keeps its own copy
    // Takes device (4, 4) to (6, 6) out of the clip, a 2 x 2 hole that turns the simple region
    // into a complex one.
    EXPECT_EQ(ExcludeClipRect(c.dc, 104, 104, 106, 106), COMPLEXREGION); // logical
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
    // GetClipBox answers in logical units: device 2 and 12 plus the window origin of 100.
    EXPECT_EQ(box.left, 102);
    EXPECT_EQ(box.right, 112);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    // The rectangle spans the whole canvas, so the clip alone decides what is painted: 10 x 10
    // pixels less the 4 in the hole.
    Rectangle(c.dc, 100, 100, 121, 121);
    EXPECT_EQ(c.Count(0, 20, 20), 100 - 4);
    EXPECT_EQ(c.At(4, 4), RGB(255, 255, 255));
    // Logical (104, 105) is device (4, 5), inside the hole; one pixel to the left is still
    // visible.
    EXPECT_FALSE(PtVisible(c.dc, 104, 105));
    EXPECT_TRUE(PtVisible(c.dc, 103, 105));
    RECT outside{113, 113, 119, 119};
    EXPECT_FALSE(RectVisible(c.dc, &outside));

    // Only the corner from 110 to 112 survives on both axes, and since the hole lies elsewhere the
    // clip is a single rectangle again.
    EXPECT_EQ(IntersectClipRect(c.dc, 110, 110, 130, 130), SIMPLEREGION);
    GetClipBox(c.dc, &box);
    EXPECT_EQ(box.left, 110);
    EXPECT_EQ(box.bottom, 112);
    // Logical (0, 0) is device (-100, -100), off the canvas, so nothing remains.
    EXPECT_EQ(IntersectClipRect(c.dc, 0, 0, 1, 1), NULLREGION);
    // A null region removes the clip, and the box grows back to the full canvas, 100 to 120 in
    // logical units.
    EXPECT_EQ(SelectClipRgn(c.dc, 0), SIMPLEREGION);
    GetClipBox(c.dc, &box);
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.right, 120);
    EXPECT_EQ(SelectClipRgn(c.dc, HRGN(0x1234)), ERROR);
}

TEST(Clipping, SelectObjectWithARegionSetsTheClip) {
    Canvas c(10, 10);
    HRGN r = CreateEllipticRgn(0, 0, 10, 10);
    // For a region, SelectObject returns the type of the resulting clip cast to a handle, not a
    // previous object to be selected back later.
    EXPECT_EQ(SelectObject(c.dc, r), HGDIOBJ(COMPLEXREGION));
    // The blit covers the full canvas, so the white corner and the black middle can differ only
    // through the elliptic clip.
    PatBlt(c.dc, 0, 0, 10, 10, BLACKNESS);
    EXPECT_EQ(c.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(c.At(5, 5), 0u);
    DeleteObject(r);
}

} // namespace
