// Vertex shapes through a port: the polygon and polyline calls over the
// physical points, their regions, and clips that follow a graphic's outline.
#include <bezier.h>
#include <gregion.h>
#include <gtest/gtest.h>
#include <port.h>
#include <shapes.h>
#include <space.h>
#include <vertex.h>
#include <win16test.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "graphtest.h"

namespace {

class PolyPorts : public testing::Test {
protected:
    void SetUp() override {
        TSystemColor::InitColors();
        ASSERT_TRUE(port.AssociateScreen());
        dc = port.hdc;
        win16test::ClearJournal(dc);
    }

    // The drawing lines of the journal, without tool and mode changes.
    std::vector<std::string> Drawn() const {
        std::vector<std::string> out;
        for (const auto& l : win16test::Journal(dc))
            if (l.rfind("Select", 0) != 0 && l.rfind("Set", 0) != 0 && l.rfind("Unrealize", 0) != 0)
                out.push_back(l);
        return out;
    }
    bool Has(const std::string& line) const {
        auto j = win16test::Journal(dc);
        return std::find(j.begin(), j.end(), line) != j.end();
    }

    TPort port;
    HDC dc = 0;
};

template <class T> void Fill(T& shape, std::initializer_list<std::pair<int16_t, int16_t>> pts) {
    for (auto [x, y] : pts)
        shape.Add(new TPoint(x, y));
}

void Paint(TGraphic& g, COLORREF penColor, COLORREF brushColor) {
    TColor pc(GetRValue(penColor), GetGValue(penColor), GetBValue(penColor));
    TColor bc(GetRValue(brushColor), GetGValue(brushColor), GetBValue(brushColor));
    TPen pen(&pc);
    TBrush brush(&bc);
    brush.pattern = 1;
    g.SetPen(&pen);
    g.SetBrush(&brush);
}

} // namespace

TEST_F(PolyPorts, VertexShapesDrawTheirPhysicalPoints) {
    TPolygon triangle(1);
    Fill(triangle, {{10, 10}, {40, 10}, {25, 30}});
    TPolyline zigzag(0);
    Fill(zigzag, {{0, 50}, {10, 60}, {20, 50}, {30, 60}});
    triangle.Draw(&port);
    zigzag.Draw(&port);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Polygon(10,10 40,10 25,30)",
                                                 "Polyline(0,50 10,60 20,50 30,60)"}));

    // A vertex changed after the last drawing is drawn where it now is.
    triangle.AtPut(2, new TPoint(25, 40));
    win16test::ClearJournal(dc);
    triangle.Draw(&port);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Polygon(10,10 40,10 25,40)"}));

    // Nothing without points, without a shape or without a context.
    TPolygon empty(1);
    TPolyline none(1);
    win16test::ClearJournal(dc);
    empty.Draw(&port);
    none.Draw(&port);
    port.DrawPolygon(nullptr);
    port.DrawPolyline(nullptr);
    EXPECT_TRUE(Drawn().empty());
    TPort idle;
    triangle.Draw(&idle);
    zigzag.Draw(&idle);
}

TEST_F(PolyPorts, CurvesDrawTheirRenderedPoints) {
    TBezier curve(1);
    for (auto [x, y] : {std::pair<int16_t, int16_t>{0, 0}, {30, 90}, {60, 90}, {90, 0}})
        curve.FastAdd(new TPoint(x, y));
    curve.FindBounds();
    curve.SetStep(3);
    curve.Draw(&port);
    // Four control points at step 3: t = 0, 3333, 6666, 9999.
    auto d = Drawn();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].rfind("Polyline(0,0 ", 0), 0u) << d[0];
    EXPECT_EQ(std::count(d[0].begin(), d[0].end(), ' '), 3);

    // A curve with too few control points has no rendered points at all.
    TBezier stub(1);
    stub.Add(new TPoint(5, 5));
    win16test::ClearJournal(dc);
    stub.Draw(&port);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(PolyPorts, PolygonPixels) {
    TPolygon box(1);
    Fill(box, {{10, 10}, {20, 10}, {20, 18}, {10, 18}});
    Paint(box, RGB(255, 0, 0), RGB(0, 0, 255));
    box.Draw(&port);
    EXPECT_EQ(win16test::Pixel(dc, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(win16test::Pixel(dc, 20, 14), RGB(255, 0, 0)); // a polygon's outline is closed
    EXPECT_EQ(win16test::Pixel(dc, 15, 14), RGB(0, 0, 255));
    EXPECT_EQ(win16test::Pixel(dc, 25, 14), RGB(255, 255, 255));

    TPolyline open(0);
    Fill(open, {{30, 10}, {40, 10}, {40, 20}});
    Paint(open, RGB(0, 128, 0), RGB(0, 0, 255));
    open.Draw(&port);
    EXPECT_EQ(win16test::Pixel(dc, 35, 10), RGB(0, 128, 0));
    EXPECT_EQ(win16test::Pixel(dc, 40, 15), RGB(0, 128, 0));
    EXPECT_EQ(win16test::Pixel(dc, 35, 15), RGB(255, 255, 255)); // never filled
    EXPECT_EQ(win16test::Pixel(dc, 35, 20), RGB(255, 255, 255)); // never closed
}

TEST_F(PolyPorts, PolyRegions) {
    int objects = win16test::GdiObjectCount();
    EXPECT_EQ(TPort::AsPolyRegion(nullptr), 0);
    // Crossing edges: the middle of a bow tie is inside, its open sides not.
    TPolygon bow(1);
    Fill(bow, {{0, 0}, {40, 40}, {40, 0}, {0, 40}});
    HRGN rgn = TPort::AsPolyRegion(&bow);
    ASSERT_NE(rgn, 0);
    EXPECT_TRUE(PtInRegion(rgn, 5, 20));
    EXPECT_TRUE(PtInRegion(rgn, 35, 20));
    EXPECT_FALSE(PtInRegion(rgn, 20, 5));
    EXPECT_FALSE(PtInRegion(rgn, 20, 36));
    DeleteObject(rgn);

    // A curve's region is that of its rendered points.
    TBezier curve(1);
    for (auto [x, y] : {std::pair<int16_t, int16_t>{0, 0}, {0, 60}, {60, 60}, {60, 0}})
        curve.FastAdd(new TPoint(x, y));
    curve.FindBounds();
    curve.Physicalize();
    rgn = curve.AsPhysicalRegion();
    ASSERT_NE(rgn, 0);
    EXPECT_TRUE(PtInRegion(rgn, 30, 30));
    EXPECT_FALSE(PtInRegion(rgn, 2, 55)); // inside the control hull, outside the curve
    DeleteObject(rgn);

    // Without points there is no region, and a region of such shapes is empty.
    TBezier stub(1);
    EXPECT_EQ(stub.AsPhysicalRegion(), 0);
    TPolygon empty(1);
    EXPECT_EQ(empty.AsPhysicalRegion(), 0);
    TPoint p(0, 0);
    EXPECT_FALSE(empty.Contains(&p));
    EXPECT_EQ(win16test::GdiObjectCount(), objects);
}

TEST_F(PolyPorts, UpdateRegionFollowsTheOutline) {
    graphtest::DirectTools direct; // the tools made by the port itself
    port.Setup();
    int objects = win16test::GdiObjectCount();
    TEllipse oval(10, 10, 50, 40, 1);
    port.SetUpdateRegion(&oval);
    EXPECT_TRUE(Has("SelectClipRgn(10,10,50,40)"));
    TRectangle cover(0, 0, 60, 50, 1);
    Paint(cover, RGB(0, 0, 255), RGB(0, 0, 255));
    cover.Draw(&port);
    EXPECT_EQ(win16test::Pixel(dc, 30, 25), RGB(0, 0, 255));
    EXPECT_EQ(win16test::Pixel(dc, 11, 11), RGB(255, 255, 255)); // a corner of the bounds
    EXPECT_EQ(win16test::Pixel(dc, 5, 25), RGB(255, 255, 255));
    // The graphic itself stays in world coordinates.
    EXPECT_EQ(oval.Left(), 10);
    EXPECT_EQ(oval.Right(), 50);

    // Without a graphic the whole device is drawn on again.
    win16test::ClearJournal(dc);
    port.SetUpdateRegion(nullptr);
    EXPECT_TRUE(Has("SelectClipRgn(0,0,640,480)"));
    TPort idle;
    idle.SetUpdateRegion(&oval);
    idle.ExcludeUpdateRegion(&oval);
    EXPECT_EQ(win16test::GdiObjectCount(), objects);
}

TEST_F(PolyPorts, UpdateRegionInAScaledSpace) {
    TGraphSpace inches(uInches, 100);
    TMathRect mapping(100, 50, 500, 350);
    inches.SetMappingRect(&mapping);
    inches.Recalculate();
    port.SetSpace(&inches);
    win16test::ClearJournal(dc);
    TPolygon tri(1);
    Fill(tri, {{120, 60}, {300, 60}, {200, 300}});
    port.SetUpdateRegion(&tri);
    TPoint o(120, 60), c(300, 300), d1(0, 0), d2(0, 0);
    port.space->WorldToDisplay(&o, d1);
    port.space->WorldToDisplay(&c, d2);
    RECT box;
    ASSERT_NE(GetClipBox(dc, &box), ERROR);
    // The clip is the triangle in device units: its box spans the converted corners.
    auto j = win16test::Journal(dc);
    auto it = std::find_if(j.begin(), j.end(),
                           [](const std::string& l) { return l.rfind("SelectClipRgn(", 0) == 0; });
    ASSERT_NE(it, j.end());
    int l, t, r, b;
    ASSERT_EQ(std::sscanf(it->c_str(), "SelectClipRgn(%d,%d,%d,%d)", &l, &t, &r, &b), 4);
    EXPECT_NEAR(l, std::min(d1.x, d2.x), 1);
    EXPECT_NEAR(t, std::min(d1.y, d2.y), 1);
    EXPECT_NEAR(r, std::max(d1.x, d2.x), 1);
    EXPECT_NEAR(b, std::max(d1.y, d2.y), 1);
    EXPECT_EQ(tri.vertices->PointAt(0)->x, 120);
}

TEST_F(PolyPorts, ExcludeUpdateRegionTakesEachShape) {
    // A region of two shapes excludes each of their rectangles.
    TRegion two(1);
    two.Add(new TRectangle(0, 0, 10, 10, 1));
    two.Add(new TEllipse(20, 20, 40, 30, 1));
    port.ExcludeUpdateRegion(&two);
    EXPECT_TRUE(Has("ExcludeClipRect(0,0,10,10)"));
    EXPECT_TRUE(Has("ExcludeClipRect(20,20,40,30)"));
    port.ExcludeUpdateRegion(nullptr);
}
