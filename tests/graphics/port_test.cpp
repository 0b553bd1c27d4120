// Drawing ports on the stand-in's screen and memory contexts: the tools
// realised as device objects, the mapping, the drawing calls, paints and
// what the port gives back when an association ends.
#include <gtest/gtest.h>
#include <port.h>
#include <shapes.h>
#include <space.h>
#include <win16test.h>
#include <windobj.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "graphtest.h"

using namespace graphtest;

namespace {

// The port with its paint steps and frame measure in reach.
class TTestPort : public TPort {
public:
    using TPort::AssociatedDisplayRect;
    using TPort::PaintBegin;
    using TPort::PaintEnd;
    using TPort::PaintOn;
    using TPort::RegionFrame;
    using TPort::TPaintSave;
};

// Holds no port, because many tests set tools or a space before the association and others need
// several ports in turn. The journal helpers take the context as an argument, so the same checks
// serve the screen and the memory context that is painted on.
class Ports : public testing::Test {
protected:
    // System colours are loaded before a test constructs a port, since a new port's default pen,
    // brush and text pen are expected to carry them.
    void SetUp() override { TSystemColor::InitColors(); }
    // Face names are registered through a static call, so they belong to no port and would outlast
    // the test that added them. Clearing them here keeps a symbol such as 11 from still having a
    // face in the next test.
    void TearDown() override { ClearUserFonts(); }

    static std::vector<std::string> Lines(HDC dc) { return win16test::Journal(dc); }
    static bool Has(HDC dc, const std::string& line) {
        auto j = Lines(dc);
        return std::find(j.begin(), j.end(), line) != j.end();
    }
    static int Count(HDC dc, const std::string& prefix) {
        int n = 0;
        // Searching backwards from position 0 can match only at position 0, so this is a plain
        // starts-with test that adds 1 for each matching line.
        for (const auto& l : Lines(dc))
            n += l.rfind(prefix, 0) == 0;
        return n;
    }
    // Where the first line with that prefix stands, or -1.
    static int Index(HDC dc, const std::string& prefix) {
        // Callers compare the returned positions to check the order of calls. A missing line gives
        // -1, so a chain of greater-than checks needs its first position tested against 0; after
        // that, each later line must exist to pass.
        auto j = Lines(dc);
        for (size_t i = 0; i < j.size(); ++i)
            if (j[i].rfind(prefix, 0) == 0) return int(i);
        return -1;
    }
};

// The colour is a local that ends with this function, so the helper depends on the pen not holding
// on to the address it is given. The caller owns the pen and must keep it alive for as long as a
// shape or port refers to it.
std::unique_ptr<TPen> MakePen(COLORREF rgb, int16_t width, TLineStyle style) {
    TColor c(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    auto p = std::make_unique<TPen>(&c);
    p->width = width;
    p->style = style;
    return p;
}

std::unique_ptr<TBrush> MakeBrush(COLORREF rgb, TBrushPattern pattern = 1) {
    TColor c(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    auto b = std::make_unique<TBrush>(&c);
    b->pattern = pattern;
    return b;
}

} // namespace

// Compares pointers, not contents: the tools found at the start must be the very same objects
// after each kind of null has been passed, both the shared null tools of TGraphic and a plain
// nullptr.
TEST_F(Ports, NullToolsAreIgnored) {
    TPort port;
    TPen* pen = port.pen;
    TBrush* brush = port.brush;
    TTextPen* text = port.textPen;
    port.SetPen(TGraphic::NullPen);
    port.SetBrush(TGraphic::NullBrush);
    port.SetTextPen(TGraphic::NullTextPen);
    port.SetPen(nullptr);
    port.SetSpace(nullptr);
    EXPECT_EQ(port.pen, pen);
    EXPECT_EQ(port.brush, brush);
    EXPECT_EQ(port.textPen, text);
    // The defaults are the system's window colours.
    EXPECT_EQ(pen->color->crColor, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(brush->color->crColor, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(text->backColor->crColor, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(port.space->units, uPixels);
    EXPECT_EQ(port.isA(), 10022);
    EXPECT_EQ(port.kind, pkNone);
}

TEST_F(Ports, ToolsAreRealisedWhenAssociated) {
    DirectTools direct; // the tools made by the port itself
    TPort port;
    // Set before there is a context, the pen is just stored: the port holds an object of its own
    // with the same width, and no device pen can be selected until the association below.
    auto pen = MakePen(RGB(255, 0, 0), 3, 2);
    port.SetPen(pen.get());
    EXPECT_NE(port.pen, pen.get());
    EXPECT_EQ(port.pen->width, 3);
    EXPECT_EQ(port.hdc, 0);

    ASSERT_TRUE(port.AssociateScreen());
    EXPECT_EQ(port.kind, pkScreen);
    HDC dc = port.hdc;
    // Space, palette, pen, brush and text pen, in that order.
    int map = Index(dc, "SetMapMode(8)");
    int penAt = Index(dc, "SelectObject(Pen(PS_DASH,3,RGB(255,0,0)))");
    int brushAt = Index(dc, "SelectObject(Brush(BS_SOLID,");
    int textAt = Index(dc, "SetTextColor(");
    EXPECT_GE(map, 0);
    EXPECT_GT(penAt, map);
    EXPECT_GT(brushAt, penAt);
    EXPECT_GT(textAt, brushAt);
    EXPECT_TRUE(Has(dc, "SetROP2(13)"));
    EXPECT_TRUE(Has(dc, "SetBkMode(1)"));
    // A zero flag means the slot holds an object the port made and must delete, while 1 means a
    // stock object that has to be left alone.
    EXPECT_EQ(port.bStockPen, 0);
    EXPECT_EQ(port.bStockBrush, 0);

    // Changes while associated are realised at once, and the objects they
    // replace are deleted.
    int objects = win16test::GdiObjectCount();
    // The count is taken with the first pen and brush already realised. Two new objects replace
    // two old ones, so an equal count at the end shows that both old ones were deleted.
    win16test::ClearJournal(dc);
    auto thin = MakePen(RGB(0, 0, 255), 1, 1);
    thin->combo = 4;
    thin->trans = 0;
    port.SetPen(thin.get());
    // The brush is a temporary that is destroyed at the end of this statement. The port must
    // therefore not keep the pointer, as it later draws with the tool and tests read it back.
    port.SetBrush(MakeBrush(RGB(0, 255, 0)).get());
    EXPECT_TRUE(Has(dc, "SelectObject(Pen(PS_SOLID,1,RGB(0,0,255)))"));
    EXPECT_TRUE(Has(dc, "SetROP2(7)"));
    EXPECT_TRUE(Has(dc, "SetBkMode(2)"));
    EXPECT_TRUE(Has(dc, "SelectObject(Brush(BS_SOLID,RGB(0,255,0)))"));
    EXPECT_EQ(win16test::GdiObjectCount(), objects);
}

TEST_F(Ports, EndingAnAssociationGivesEverythingBack) {
    DirectTools direct; // the tools made by the port itself
    // Both baselines are read before the port exists. The inner block ends the port's life before
    // they are compared again, which puts the destructor under test as well as Dissociate.
    int dcs = win16test::OpenDCs();
    int objects = win16test::GdiObjectCount();
    {
        TPort port;
        TTextPen text(nullptr, nullptr);
        text.SetFont(8);
        port.SetTextPen(&text);
        TPalette palette(4, 4);
        palette.Add(new TColor(10, 20, 30));
        port.SetPalette(&palette);
        ASSERT_TRUE(port.AssociateScreen());
        EXPECT_EQ(port.bStockFont, 0);
        EXPECT_EQ(port.bStockPalette, 0);
        EXPECT_NE(port.hPhysPalette, 0);
        EXPECT_GT(win16test::GdiObjectCount(), objects);
        port.Dissociate();
        EXPECT_EQ(port.kind, pkNone);
        EXPECT_FALSE(port.IsAssociated());
        EXPECT_EQ(port.hdc, 0);
        EXPECT_EQ(win16test::OpenDCs(), dcs);
        EXPECT_EQ(win16test::GdiObjectCount(), objects);

        // A port destroyed while associated lets its context go first.
        ASSERT_TRUE(port.AssociateScreen());
    }
    EXPECT_EQ(win16test::OpenDCs(), dcs);
    EXPECT_EQ(win16test::GdiObjectCount(), objects);
}

// The refused context must leave the port as it was, without a kind or a handle. Calling
// Dissociate on a port that has no association has to be harmless.
TEST_F(Ports, ScreenThatCannotBeHad) {
    TPort port;
    win16test::FailNextDC();
    EXPECT_FALSE(port.AssociateScreen());
    EXPECT_FALSE(port.IsAssociated());
    EXPECT_EQ(port.kind, pkNone);
    port.Dissociate();
}

// Each symbol lies outside its lookup table: style 99, combination -4, pattern 300 and font 500.
// The fallback is applied when the tool is realised, to PS_SOLID, mode 13, BS_SOLID and
// SYSTEM_FONT, and the stored symbol itself is not corrected.
TEST_F(Ports, SymbolsBeyondTheTablesDrawAsDefaults) {
    TPort port;
    auto pen = MakePen(RGB(1, 2, 3), 1, 99);
    pen->combo = -4;
    port.SetPen(pen.get());
    port.SetBrush(MakeBrush(RGB(4, 5, 6), 300).get());
    TTextPen text(nullptr, nullptr);
    text.SetFont(500);
    port.SetTextPen(&text);
    ASSERT_TRUE(port.AssociateScreen());
    HDC dc = port.hdc;
    EXPECT_TRUE(Has(dc, "SelectObject(Pen(PS_SOLID,1,RGB(1,2,3)))"));
    EXPECT_TRUE(Has(dc, "SetROP2(13)"));
    EXPECT_TRUE(Has(dc, "SelectObject(Brush(BS_SOLID,RGB(4,5,6)))"));
    EXPECT_TRUE(Has(dc, "SelectObject(SYSTEM_FONT)"));
    EXPECT_EQ(port.pen->style, 99); // kept for writing back
    EXPECT_EQ(port.brush->pattern, 300);
}

TEST_F(Ports, TextPensAndFonts) {
    TPort port;
    ASSERT_TRUE(port.AssociateScreen());
    HDC dc = port.hdc;
    TTextPen text(nullptr, nullptr);
    text.SetFont(6);
    // Counted after the association, so the port's first tools are already included. Selecting a
    // stock font creates nothing, and the count must not move.
    int objects = win16test::GdiObjectCount();
    port.SetTextPen(&text);
    EXPECT_TRUE(Has(dc, "SelectObject(SYSTEM_FIXED_FONT)"));
    EXPECT_EQ(port.bStockFont, 1);
    EXPECT_EQ(win16test::GdiObjectCount(), objects);
    // A stock font is never deleted: the font slot is left alone.
    win16test::ClearJournal(dc);
    port.Cleanup();
    EXPECT_EQ(Count(dc, "SelectObject(SYSTEM_FONT)"), 0);
    EXPECT_TRUE(IsGDIObject(GetStockObject(SYSTEM_FIXED_FONT)));
    // Cleanup has taken the tools out of the context while the port stays associated, so they are
    // set up again before the next text pen is tried.
    port.Setup();

    // Opaque text on its background colour.
    TColor red(TPrimaryColor(2));
    text.SetBackColor(&red);
    text.trans = 0;
    win16test::ClearJournal(dc);
    port.SetTextPen(&text);
    EXPECT_TRUE(Has(dc, "SetBkMode(2)"));
    EXPECT_TRUE(Has(dc, "SetBkColor(RGB(255,0,0))"));
}

// Each case goes from a font symbol and style bits to a device font, then reads the result back
// with GetObject. In the expected pitch and family byte the low bits are the pitch and the high
// four bits the family, so 0x31 is FIXED_PITCH with FF_MODERN.
TEST_F(Ports, LogicalFonts) {
    struct Case {
        TSymFont font;
        uint16_t style;
        BYTE charset;
        BYTE pitchFamily;
        const char* face;
    } cases[] = {
        {3, 0, SYMBOL_CHARSET, 0x31, ""},
        {9, 0, OEM_CHARSET, 0x42, ""},
        {8, tsBold, OEM_CHARSET, 0x32, ""},
        {10, tsItalic | tsUnderline | tsStrikeOut, OEM_CHARSET, 0, "Script"},
        {0, 0, ANSI_CHARSET, 0, "system"},
        {11, 0, ANSI_CHARSET, 0, "DejaVu Sans"},
        {40, 0, ANSI_CHARSET, 0, "system"}, // a user symbol with no face yet
    };
    TSymFont s = 11;
    TPort::AddSymFont(&s, "DejaVu Sans");
    for (const Case& c : cases) {
        TTextPen t(nullptr, nullptr);
        t.height = 24;
        t.font = c.font;
        t.style = c.style;
        HFONT f = TPort::AsPhysicalFont(&t);
        ASSERT_NE(f, 0) << c.font;
        LOGFONT lf = {};
        ASSERT_EQ(GetObject(f, sizeof lf, &lf), int(sizeof lf));
        // A negative height asks GDI for a character height instead of a cell height, so a text
        // pen of height 24 must become -24.
        EXPECT_EQ(lf.lfHeight, -24);
        EXPECT_EQ(lf.lfCharSet, c.charset) << c.font;
        EXPECT_EQ(lf.lfPitchAndFamily, c.pitchFamily) << c.font;
        EXPECT_STREQ(lf.lfFaceName, c.face) << c.font;
        EXPECT_EQ(lf.lfWeight, (c.style & tsBold) ? 700 : 400);
        // Both sides are reduced to true or false, because the style bit and the byte in LOGFONT
        // may be set with different nonzero values.
        EXPECT_EQ(lf.lfItalic != 0, (c.style & tsItalic) != 0);
        EXPECT_EQ(lf.lfUnderline != 0, (c.style & tsUnderline) != 0);
        EXPECT_EQ(lf.lfStrikeOut != 0, (c.style & tsStrikeOut) != 0);
        // The font returned by AsPhysicalFont belongs to the caller, so each pass has to delete
        // its own.
        DeleteObject(f);
    }
    EXPECT_EQ(TPort::AsPhysicalFont(nullptr), 0);
}

// Six shapes give seven lines, since a line is a MoveTo followed by a LineTo. The ellipse has its
// corners the wrong way round, and the coordinates are expected to reach GDI unsorted.
TEST_F(Ports, ShapesDrawThroughTheirOperations) {
    TPort port;
    ASSERT_TRUE(port.AssociateScreen());
    HDC dc = port.hdc;
    win16test::ClearJournal(dc);
    TRoundRect round(10, 10, 70, 40, 1);
    TLine line(5, 6, 50, 60, 1);
    TRectangle rect(1, 2, 3, 4, 1);
    TEllipse ellipse(30, 20, 10, 0, 1);
    TPie pie(0, 0, 40, 40, 40, 20, 20, 0, 1);
    TEllipticalArc arc(0, 0, 40, 40, 20, 40, 40, 20, 1);
    for (TGraphic* g : std::initializer_list<TGraphic*>{&round, &line, &rect, &ellipse, &pie, &arc})
        g->Draw(&port);
    auto j = Lines(dc);
    std::vector<std::string> drawn;
    // Every Draw may select tools in between, so those lines are dropped before the comparison.
    // The prefix Set also removes SetPixel lines, which is why this filter would not do for the
    // grid.
    for (const auto& l : j)
        if (l.rfind("Select", 0) != 0 && l.rfind("Set", 0) != 0 && l.rfind("Unrealize", 0) != 0)
            drawn.push_back(l);
    EXPECT_EQ(drawn, (std::vector<std::string>{"RoundRect(10,10,70,40,10,10)", "MoveTo(5,6)",
                                               "LineTo(50,60)", "Rectangle(1,2,3,4)",
                                               "Ellipse(30,20,10,0)", "Pie(0,0,40,40,40,20,20,0)",
                                               "Arc(0,0,40,40,20,40,40,20)"}));
    // Without a context nothing is drawn (a rectangle leaves that to GDI).
    TPort idle;
    round.Draw(&idle);
    rect.FastDraw(&idle);
    idle.DrawLine(nullptr);
}

TEST_F(Ports, PixelsOfAShape) {
    TPort port;
    ASSERT_TRUE(port.AssociateScreen());
    TRectangle r(10, 10, 20, 16, 1);
    auto pen = MakePen(RGB(255, 0, 0), 1, 1);
    auto brush = MakeBrush(RGB(0, 0, 255));
    r.SetPen(pen.get());
    r.SetBrush(brush.get());
    r.Draw(&port);
    HDC dc = port.hdc;
    EXPECT_EQ(win16test::Pixel(dc, 10, 10), RGB(255, 0, 0));
    // The rectangle ends at 20 and 16, but GDI leaves out the right and bottom edges, so the last
    // pixels of the outline are at 19 and 15.
    EXPECT_EQ(win16test::Pixel(dc, 19, 15), RGB(255, 0, 0));
    EXPECT_EQ(win16test::Pixel(dc, 15, 12), RGB(0, 0, 255));
    EXPECT_NE(win16test::Pixel(dc, 20, 16), RGB(255, 0, 0)); // right and bottom left out
}

// Converts each point twice, once with the space's own arithmetic and once with the mapping set on
// the context, and expects both to agree. Two of the points lie outside the mapping rectangle, so
// the scale must hold beyond it. One unit of difference is allowed for rounding.
TEST_F(Ports, SpacesMapWorldOntoTheDevice) {
    TPort port;
    TGraphSpace inches(uInches, 100);
    TMathRect mapping(100, 50, 500, 350);
    inches.SetMappingRect(&mapping);
    inches.Recalculate();
    port.SetSpace(&inches);
    ASSERT_TRUE(port.AssociateScreen());
    for (TPoint w : {TPoint(100, 50), TPoint(300, 200), TPoint(0, 0), TPoint(-40, 420)}) {
        TPoint d(0, 0);
        port.space->WorldToDisplay(&w, d);
        POINT p = {w.x, w.y};
        LPtoDP(port.hdc, &p, 1);
        EXPECT_NEAR(p.x, d.x, 1) << w.x;
        EXPECT_NEAR(p.y, d.y, 1) << w.y;
    }
}

TEST_F(Ports, Grid) {
    TTestPort port;
    TGraphSpace space(uPixels, 1);
    TMathRect world(0, 0, 30, 20);
    space.SetWorldRect(&world);
    // A step of 2 in one direction is enough to suppress the whole grid, even though the other
    // step is 10.
    TPoint tooFine(2, 10);
    space.SetGrid(&tooFine);
    port.SetSpace(&space);
    ASSERT_TRUE(port.AssociateScreen());
    HDC dc = port.hdc;
    win16test::ClearJournal(dc);
    port.DrawGrid();
    EXPECT_EQ(Count(dc, "SetPixel("), 0);

    TPoint grid(10, 10);
    // The grid is changed on the port's own space, the one that DrawGrid reads, and not on the
    // local one handed over earlier.
    port.space->SetGrid(&grid);
    port.DrawGrid();
    EXPECT_EQ(Count(dc, "SetPixel("), 12); // x 0, 10, 20, 30 on rows 0, 10, 20
    EXPECT_TRUE(Has(dc, "SetPixel(30,20,RGB(0,0,0))"));
    EXPECT_TRUE(Has(dc, "SetROP2(10)"));

    // A grid whose last step passes the end of the 16-bit range comes to an
    // end.
    TMathRect edge(32700, 32700, 32750, 32750);
    port.space->SetWorldRect(&edge);
    TPoint big(30, 30);
    port.space->SetGrid(&big);
    win16test::ClearJournal(dc);
    port.DrawGrid();
    // The steps are 32700, 32730 and 32760 in both directions, three by three. The next would be
    // 32790, past the 16-bit limit of 32767; a 16-bit counter would wrap to a negative value there
    // and stay below the end for ever.
    EXPECT_EQ(Count(dc, "SetPixel("), 9);
    EXPECT_TRUE(Has(dc, "SetPixel(32760,32760,RGB(0,0,0))"));
}

// The frame is measured from the space alone, so the port needs no context. The cases fit n / 50,
// rounded and no smaller than 2: 125 gives 2.5 and so 3, 1000 gives 20, and 100 stays at 2.
TEST_F(Ports, RegionOutlinesGrowWithFineSpaces) {
    struct Case {
        int16_t n;
        int16_t frame;
    } cases[] = {{1, 2}, {100, 2}, {125, 3}, {1000, 20}};
    for (const Case& c : cases) {
        TTestPort port;
        TGraphSpace s(uNone, c.n);
        TMathRect rect(0, 0, 640, 480);
        s.SetWorldRect(&rect);
        s.SetMappingRect(&rect);
        s.FitToRectangle(&rect);
        port.SetSpace(&s);
        int16_t w = 0, h = 0;
        port.RegionFrame(w, h);
        EXPECT_EQ(w, c.frame) << c.n;
        EXPECT_EQ(h, c.frame) << c.n;
    }
}

TEST_F(Ports, RegionsOfShapes) {
    // A width of 2 pushes each side of the rectangle out by 2, so 10 to 20 becomes 8 to 22. Right
    // and bottom are outside a region, which puts 21,21 inside and 22,22 outside.
    auto pen = MakePen(0, 2, 1);
    TRectangle rect(10, 10, 20, 20, 1);
    rect.SetPen(pen.get());
    TEllipse ellipse(0, 0, 40, 20, 1);
    TRoundRect round(0, 0, 60, 30, 1);
    struct Case {
        TGraphic* g;
        RECT box;
        POINT in, out;
    } cases[] = {
        {&rect, {8, 8, 22, 22}, {21, 21}, {22, 22}}, // grown by the pen
        {&ellipse, {0, 0, 40, 20}, {20, 10}, {1, 1}},
        {&round, {0, 0, 60, 30}, {5, 15}, {0, 0}},
    };
    for (const Case& c : cases) {
        HRGN rgn = c.g->AsPhysicalRegion();
        ASSERT_NE(rgn, 0) << c.g->nameOf();
        RECT box;
        GetRgnBox(rgn, &box);
        EXPECT_EQ(box.left, c.box.left) << c.g->nameOf();
        EXPECT_EQ(box.top, c.box.top) << c.g->nameOf();
        EXPECT_EQ(box.right, c.box.right) << c.g->nameOf();
        EXPECT_EQ(box.bottom, c.box.bottom) << c.g->nameOf();
        EXPECT_TRUE(PtInRegion(rgn, c.in.x, c.in.y)) << c.g->nameOf();
        // For the ellipse and the rounded rectangle this point lies within the bounding box but
        // beyond the curved corner, so a region that was merely the box would fail here.
        EXPECT_FALSE(PtInRegion(rgn, c.out.x, c.out.y)) << c.g->nameOf();
        DeleteObject(rgn);
    }
    EXPECT_EQ(TPort::AsRectRegion(nullptr), 0);
    EXPECT_EQ(TPort::AsEllipticalRegion(nullptr), 0);
    EXPECT_EQ(TPort::AsRoundRectRegion(nullptr), 0);
    EXPECT_FALSE(TPort::PointInRegion(nullptr, nullptr));
}

TEST_F(Ports, Cursors) {
    EXPECT_TRUE(win16test::IsSystemCursor(TPort::AsPhysicalCursor(0), IDC_ARROW));
    EXPECT_TRUE(win16test::IsSystemCursor(TPort::AsPhysicalCursor(4), IDC_IBEAM));
    EXPECT_TRUE(win16test::IsSystemCursor(TPort::AsPhysicalCursor(11), IDC_SIZE));
    // A symbol beyond the table is the arrow.
    EXPECT_TRUE(win16test::IsSystemCursor(TPort::AsPhysicalCursor(500), IDC_ARROW));
    // The lookup has to check both ends of the table, as a symbol is signed and may be negative.
    EXPECT_TRUE(win16test::IsSystemCursor(TPort::AsPhysicalCursor(-2), IDC_ARROW));
}

TEST_F(Ports, ClipAndUpdateAreas) {
    TTestPort port;
    TRectangle r(5, 5, 10, 10, 1);
    port.SetUpdateRect(&r); // not associated: nothing
    ASSERT_TRUE(port.AssociateScreen());
    HDC dc = port.hdc;
    win16test::ClearJournal(dc);
    port.SetUpdateRect(&r);
    EXPECT_TRUE(Has(dc, "SelectClipRgn(5,5,10,10)"));
    TMathRect got(0, 0, 0, 0);
    port.GetUpdateRect(got);
    EXPECT_EQ(got.Left(), 5);
    EXPECT_EQ(got.Bottom(), 10);
    port.SetUpdateRect(nullptr);
    EXPECT_TRUE(Has(dc, "SelectClipRgn(0,0,640,480)"));
    port.ExcludeUpdateRect(&r);
    EXPECT_TRUE(Has(dc, "ExcludeClipRect(5,5,10,10)"));
    // Left and right are swapped on purpose: 20 and 10 must be sorted into 10 and 20 before the
    // rectangle reaches InvertRect.
    TRectangle inv(20, 30, 10, 40, 1);
    port.InvertRectangle(&inv);
    EXPECT_TRUE(Has(dc, "InvertRect(10,30,20,40)"));

    // Invalidating is for ports on windows only.
    size_t before = Lines(dc).size();
    port.InvalidateRectangle(&r, 1);
    port.InvalidateRegion(nullptr, 1);
    r.Invalidate(&port);
    r.Redraw(&port);
    EXPECT_EQ(Lines(dc).size(), before);
}

// Inverting a shape's rectangle turns exactly the pixels it covers, in any
// space: a black rectangle inverted over itself leaves white paper only.
TEST_F(Ports, InvertingCoversWhatTheShapeCovers) {
    struct Case {
        const char* name;
        TUnits units;
        int16_t n, zoom;
        TMathRect world;
        TRectangle shape;
    } cases[] = {
        {"pixels", uPixels, 1, 100, {0, 0, 640, 480}, {10, 20, 50, 45, 1}},
        {"inches at 200%", uInches, 100, 200, {0, 0, 665, 500}, {50, 40, 100, 90, 1}},
        {"inches at 50%", uInches, 100, 50, {0, 0, 665, 500}, {100, 80, 300, 240, 1}},
        {"pixels upwards", uPixels, 1, 100, {0, 480, 640, 0}, {10, 400, 50, 440, 1}},
    };
    auto black = MakePen(RGB(0, 0, 0), 0, 1); // one pixel wide at every zoom
    auto fill = MakeBrush(RGB(0, 0, 0));
    // The reference is not const because the space takes the address of the rectangle and the
    // shape is given its pen and brush in the loop.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGraphSpace space(c.units, c.n);
        space.SetWorldRect(&c.world);
        space.SetMappingRect(&c.world);
        space.SetZoomLevel(c.zoom, c.zoom);
        TPort port;
        port.SetSpace(&space);
        ASSERT_TRUE(port.AssociateScreen());
        HDC dc = port.hdc;
        PatBlt(dc, 0, 0, 640, 480, WHITENESS); // device units: the whole screen
        c.shape.SetPen(black.get());
        c.shape.SetBrush(fill.get());
        c.shape.Draw(&port);
        RECT shown = {c.shape.Left(), c.shape.Top(), c.shape.Right(), c.shape.Bottom()};
        // A RECT is laid out as two consecutive points, left with top and right with bottom, so
        // both corners can be converted in one call.
        LPtoDP(dc, reinterpret_cast<POINT*>(&shown), 2);
        int16_t left = int16_t(std::min(shown.left, shown.right));
        // In the upward space y grows towards the top of the screen, so 440 lands above 400 and
        // the converted top is greater than the bottom. The minimum and the absolute difference
        // give a usable origin and size in either direction.
        int16_t top = int16_t(std::min(shown.top, shown.bottom));
        int16_t w = int16_t(std::abs(shown.right - shown.left));
        int16_t h = int16_t(std::abs(shown.bottom - shown.top));
        ASSERT_GT(w, 4);
        // Confirms that the shape was really drawn black. Without this, a shape that was neither
        // drawn nor inverted would also leave white paper and pass.
        EXPECT_EQ(win16test::Pixel(dc, left + w / 2, top + h / 2), RGB(0, 0, 0));
        port.InvertRectangle(&c.shape);
        // The area compared is 10 pixels larger on every side. An inversion that is too small
        // leaves black inside the shape, and one that is too large turns paper black in this
        // margin.
        std::vector<std::string> paper(size_t(h + 20), std::string(size_t(w + 20), '.'));
        EXPECT_EQ(win16test::PixelRows(dc, left - 10, top - 10, w + 20, h + 20), paper);
        port.DissociateScreen();
    }
}

TEST_F(Ports, InvalidatingAWindow) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "PortTestWindow";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND hwnd = CreateWindow("PortTestWindow", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                             0, 0, 0, nullptr);
    ASSERT_NE(hwnd, 0);
    TWindowsObject window(nullptr);
    window.HWindow = hwnd;
    TTestPort port;
    TTestPort::TPaintSave save;
    port.PaintBegin(&window, save); // a port on that window
    // The new window may already have an area waiting to be painted. Emptying it first means that
    // the rectangle read back below comes from InvalidateRectangle alone.
    ValidateRect(hwnd, nullptr);
    TRectangle r(30, 20, 10, 40, 1);
    port.InvalidateRectangle(&r, 0);
    RECT u = {};
    EXPECT_TRUE(GetUpdateRect(hwnd, &u, FALSE));
    // The swapped sides 30 and 10 are sorted first, then the area grows by one unit all round:
    // 10,20,30,40 becomes 9,19,31,41.
    EXPECT_EQ(u.left, 9);
    EXPECT_EQ(u.top, 19);
    EXPECT_EQ(u.right, 31);
    EXPECT_EQ(u.bottom, 41);
    port.PaintEnd(save);
    // The window object lives until the end of the test, longer than the handle, so it is made to
    // forget the handle before the window is destroyed.
    window.HWindow = 0;
    DestroyWindow(hwnd);
}

// Follows a paint nested in a screen association: PaintBegin stores the outer state in the save
// record, PaintOn takes the paint context and its update rectangle, and PaintEnd puts the outer
// state back. The outer handles are noted first, as they must come back as the same objects and
// not as newly made ones.
TEST_F(Ports, PaintKeepsTheOuterAssociation) {
    DirectTools direct; // the tools made by the port itself
    TTestPort port;
    int objects = win16test::GdiObjectCount();
    ASSERT_TRUE(port.AssociateScreen());
    TPalette palette(2, 2);
    palette.Add(new TColor(1, 2, 3));
    port.SetPalette(&palette);
    HDC outer = port.hdc;
    HBRUSH brush = port.hPhysBrush;
    HPALETTE pal = port.hPhysPalette;
    ASSERT_NE(brush, 0);
    ASSERT_EQ(port.bStockPen, 0);

    HDC paint = CreateCompatibleDC(0);
    // Made compatible with the screen context, because a new memory context starts with a
    // monochrome bitmap of one pixel and would yield a monochrome one.
    HBITMAP bits = CreateCompatibleBitmap(outer, 100, 100);
    HGDIOBJ oldBits = SelectObject(paint, bits);
    TRectangle window(0, 0, 0, 0, 1); // stands in for the window painted
    TTestPort::TPaintSave save;
    port.PaintBegin(&window, save);
    EXPECT_EQ(port.kind, pkWindow);
    RECT rc = {10, 10, 50, 40};
    port.PaintOn(paint, rc);
    ASSERT_NE(port.updateRect, nullptr);
    EXPECT_EQ(port.updateRect->Left(), 10);
    EXPECT_EQ(port.updateRect->Bottom(), 40);
    // The update rectangle is 10,10 to 50,40. The first shape lies within it and the second begins
    // at 60,60, so just one Rectangle line may appear.
    TRectangle inside(20, 20, 30, 30, 1), outside(60, 60, 70, 70, 1);
    EXPECT_TRUE(port.ShouldDraw(&inside));
    EXPECT_FALSE(port.ShouldDraw(&outside));
    win16test::ClearJournal(paint);
    inside.Draw(&port);
    outside.Draw(&port);
    EXPECT_EQ(Count(paint, "Rectangle("), 1);
    // Must come before PaintEnd, while the port still holds the paint context and the tools
    // realised for it. Afterwards its handles are those of the outer association, which have to
    // survive.
    port.Cleanup();
    port.PaintEnd(save);

    EXPECT_EQ(port.hdc, outer);
    EXPECT_EQ(port.kind, pkScreen);
    EXPECT_EQ(port.hPhysBrush, brush);
    EXPECT_EQ(port.hPhysPalette, pal);
    EXPECT_EQ(port.bStockPen, 0);
    EXPECT_EQ(port.bStockBrush, 0);
    EXPECT_EQ(port.bStockPalette, 0);
    EXPECT_EQ(port.updateRect, nullptr);
    EXPECT_TRUE(port.ShouldDraw(&outside));

    // A bitmap cannot be deleted while it is selected, so the old one goes back in first.
    SelectObject(paint, oldBits);
    DeleteObject(bits);
    DeleteDC(paint);
    port.Dissociate();
    EXPECT_EQ(win16test::GdiObjectCount(), objects);
}

TEST_F(Ports, CleanupAfterTheContextWentAway) {
    TPort port;
    TPalette palette(2, 2);
    palette.Add(new TColor(1, 2, 3));
    port.SetPalette(&palette);
    ASSERT_TRUE(port.AssociateScreen());
    // The handles are noted because they are examined after Dissociate. Deleting a context does
    // not delete the brush or palette made for it, so the port still has to do that although its
    // context is no longer valid.
    HBRUSH brush = port.hPhysBrush;
    HPALETTE pal = port.hPhysPalette;
    ASSERT_TRUE(IsGDIObject(brush));
    ASSERT_TRUE(IsGDIObject(pal));
    DeleteDC(port.hdc); // behind the port's back
    port.Dissociate();
    EXPECT_FALSE(IsGDIObject(brush));
    EXPECT_FALSE(IsGDIObject(pal));
}

TEST_F(Ports, BrushesThatCannotBeMade) {
    TPort port;
    ASSERT_TRUE(port.AssociateScreen());
    HBRUSH before = port.hPhysBrush;
    // No pattern bitmap "Brick" in the module: the brush stays.
    port.SetBrush(MakeBrush(RGB(9, 9, 9), 19).get());
    EXPECT_EQ(port.hPhysBrush, before);
    // Makes the creation of the next object fail. The port must try the new brush before letting
    // go of the old one, or it would be left with a deleted handle.
    win16test::FailNextGdiObject();
    port.SetBrush(MakeBrush(RGB(9, 9, 9)).get());
    EXPECT_EQ(port.hPhysBrush, before);
    EXPECT_TRUE(IsGDIObject(before));
    EXPECT_EQ(TPort::AsPhysicalBrush(port.hdc, nullptr), 0);
    HBRUSH hollow = TPort::AsPhysicalBrush(port.hdc, MakeBrush(0, 2).get());
    LOGBRUSH lb = {};
    GetObject(hollow, sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, BS_NULL);
    DeleteObject(hollow);
}

TEST_F(Ports, Palettes) {
    TPort port;
    TPalette palette(4, 4);
    palette.Add(new TColor(1, 2, 3));
    palette.Add(new TColor(4, 5, 6));
    port.SetPalette(&palette);
    ASSERT_NE(port.palette, nullptr);
    EXPECT_NE(port.palette, &palette);
    EXPECT_EQ(port.palette->getCount(), 2);
    // The copy is deep: the port shares neither the palette nor the colours in it, so the caller
    // may change or destroy its own.
    EXPECT_NE(port.palette->ColorAt(0), palette.ColorAt(0));
    ASSERT_TRUE(port.AssociateScreen());
    EXPECT_NE(port.hPhysPalette, 0);
    port.AnimateGPalette(&palette, 0, 0, 2);
    // The palette has two entries, so a start of 5 or -1 and a missing palette must all return
    // quietly.
    port.AnimateGPalette(&palette, 5, 0, 2); // beyond the palette: nothing
    port.AnimateGPalette(&palette, -1, 0, 2);
    port.AnimateGPalette(nullptr, 0, 0, 2);

    // No palette: the default one goes back in.
    int objects = win16test::GdiObjectCount();
    port.SetPalette(nullptr);
    EXPECT_EQ(port.palette, nullptr);
    EXPECT_EQ(port.bStockPalette, 1);
    // One object fewer, as the port's own palette is deleted and the default palette that replaces
    // it is a stock object.
    EXPECT_EQ(win16test::GdiObjectCount(), objects - 1);
}

TEST_F(Ports, CopiesAndStoredForm) {
    TPort port;
    auto pen = MakePen(RGB(9, 8, 7), 4, 3);
    port.SetPen(pen.get());
    port.SetBrush(MakeBrush(RGB(1, 1, 1), 2).get());
    TPalette palette(3, 3);
    palette.Add(new TColor(5, 5, 5));
    port.SetPalette(&palette);
    TGraphSpace inches(uInches, 100);
    port.SetSpace(&inches);
    ASSERT_TRUE(port.AssociateScreen());

    // A copy takes the tools, space and palette but not the association, as two ports giving back
    // the same context would release it twice.
    std::unique_ptr<TPort> copy(port.Copy());
    EXPECT_FALSE(copy->IsAssociated());
    EXPECT_EQ(copy->hdc, 0);
    EXPECT_EQ(copy->pen->width, 4);
    EXPECT_NE(copy->pen, port.pen);
    EXPECT_EQ(copy->space->units, uInches);
    EXPECT_EQ(copy->palette->getCount(), 1);

    auto back = RoundTrip(&port);
    EXPECT_FALSE(back->IsAssociated());
    EXPECT_EQ(back->kind, pkNone);
    // The device handles are not part of the stored form, so the port read back starts with its
    // stock flag set and has nothing to delete.
    EXPECT_EQ(back->bStockPen, 1);
    EXPECT_EQ(back->pen->width, 4);
    EXPECT_EQ(back->pen->style, 3);
    EXPECT_EQ(back->brush->pattern, 2);
    EXPECT_EQ(back->space->units, uInches);
    ASSERT_NE(back->palette, nullptr);
    EXPECT_EQ(back->palette->ColorAt(0)->crColor, RGB(5, 5, 5));
    EXPECT_EQ(back->updateRect, nullptr);

    // Tools missing from the stream keep the port's own.
    Read<TPort> bare(NewObject("TPort", Bytes({0, 0, 0, 0, 0})));
    ASSERT_TRUE(bare.is.good());
    EXPECT_NE(bare.obj->pen, nullptr);
    EXPECT_NE(bare.obj->space, nullptr);
    // Unlike the pen and the space, a palette has no default in a new port, so it remains null.
    EXPECT_EQ(bare.obj->palette, nullptr);
}

TEST_F(Ports, SystemColoursAndDisplayMetrics) {
    TPort port;
    ASSERT_TRUE(port.AssociateScreen());
    auto pen = MakePen(RGB(1, 2, 3), 1, 1);
    port.SetPen(pen.get());
    win16test::SetSysColor(COLOR_WINDOWTEXT, RGB(0, 0, 128));
    // The changed system colour must be loaded again before SetSystemColors can hand it to the
    // tools. The pen then loses its own 1,2,3 for the window text colour but keeps its width and
    // style.
    TSystemColor::InitColors();
    win16test::ClearJournal(port.hdc);
    port.SetSystemColors();
    EXPECT_EQ(port.pen->color->crColor, RGB(0, 0, 128));
    EXPECT_TRUE(Has(port.hdc, "SelectObject(Pen(PS_SOLID,1,RGB(0,0,128)))"));
    EXPECT_TRUE(Has(port.hdc, "SetTextColor(RGB(0,0,128))"));

    TPoint pixels(0, 0), mm(0, 0);
    TPort::GetDisplayMetrics(pixels, mm);
    EXPECT_EQ(pixels.x, 640);
    EXPECT_EQ(pixels.y, 480);
    EXPECT_EQ(mm.x, 169);
    EXPECT_EQ(mm.y, 127);
    EXPECT_EQ(TTextPen::StdHeight, 16);
}
