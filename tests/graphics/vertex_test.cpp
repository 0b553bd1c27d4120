// Polygons and polylines: vertex lists, bounds that follow the vertices,
// geometry, ownership of the points handed in, and the stored forms.
#include <gtest/gtest.h>
#include <marker.h>
#include <space.h>
#include <vertex.h>

#include <functional>
#include <memory>

#include "graphtest.h"

using namespace graphtest;

namespace {

// Holds four edges as plain numbers, so that one comparison covers a whole rectangle and a failure
// prints all of it.
struct Box {
    int16_t l, t, r, b;
    bool operator==(const Box&) const = default;
};
// A polygon can be passed as it is, since its bounds are its TMathRect part.
Box Of(TMathRect& r) { return {r.Left(), r.Top(), r.Right(), r.Bottom()}; }
std::ostream& operator<<(std::ostream& o, const Box& b) {
    return o << "(" << b.l << "," << b.t << ")-(" << b.r << "," << b.b << ")";
}

// Gives a graphic a pen of this width, which sets the margin of its bounds. The pen is local and
// ends here, so the graphic has to keep a copy.
void WidePen(TGraphic& g, int16_t width) {
    TPen p(nullptr);
    p.width = width;
    g.SetPen(&p);
}

// A rectangle is stored as two points, its origin and its corner.
std::string Rect(int16_t l, int16_t t, int16_t r, int16_t b) { return Point(l, t) + Point(r, b); }
// The three words that stand between the rectangle and the pen in the stored shapes below.
std::string GraphicData() { return Word(2) + Word(0) + Word(0); }
// The list stores its count, limit and delta, then bare pairs of words; the points have no object
// header of their own.
std::string Points(std::initializer_list<std::pair<int16_t, int16_t>> pts) {
    std::string s = Word(int(pts.size())) + Word(10) + Word(10);
    for (auto [x, y] : pts)
        s += Word(x) + Word(y);
    return NewObject("TPointCollection", s);
}

} // namespace

TEST(Polyshapes, ClassesAndTools) {
    struct Case {
        // The constructor's argument decides the tools: 0 gives the default ones and 1 gives none.
        std::function<TPolyshape*()> make;
        classType isA;
        const char* name;
        bool pen, brush;
    } cases[] = {
        {[] { return new TPolygon(0); }, 10018, "TPolygon", true, true},
        {[] { return new TPolygon(1); }, 10018, "TPolygon", false, false},
        {[] { return new TPolyline(0); }, 10019, "TPolyline", true, false},
        {[] { return new TPolyline(1); }, 10019, "TPolyline", false, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TPolyshape> g(c.make());
        EXPECT_EQ(g->isA(), c.isA);
        EXPECT_STREQ(g->nameOf(), c.name);
        EXPECT_STREQ(g->StreamClassName(), c.name);
        // Having no tool is not a null pointer but the NullPen or NullBrush of TGraphic, so the
        // test compares with those.
        EXPECT_EQ(g->pen != TGraphic::NullPen, c.pen) << c.name;
        EXPECT_EQ(g->brush != TGraphic::NullBrush, c.brush) << c.name;
        ASSERT_NE(g->vertices, nullptr);
        EXPECT_EQ(g->Count(), 0);
        EXPECT_EQ(g->vertices->limit, 10);
        EXPECT_EQ(g->vertices->delta, 10);
        EXPECT_EQ(g->First(), nullptr);
        EXPECT_EQ(g->Physical(), nullptr);
    }
    // A polyline never takes a brush.
    TPolyline line(0);
    TBrush b(nullptr);
    line.SetBrush(&b);
    EXPECT_EQ(line.brush, TGraphic::NullBrush);
}

TEST(Polyshapes, BoundsFollowTheVertices) {
    TPolygon g(1);
    // The wide pen makes the two ways of computing bounds differ: Add grows the stored rectangle,
    // while FindBounds works from the vertices.
    WidePen(g, 2); // margin 2
    g.Add(new TPoint(10, 20));
    // The first vertex sets the rectangle to the bare point, without the margin.
    EXPECT_EQ(Of(g), (Box{10, 20, 10, 20}));
    g.Add(new TPoint(30, 5));
    // The stored rectangle grown by the margin, then taking in the point.
    EXPECT_EQ(Of(g), (Box{8, 5, 30, 22}));
    g.Add(new TPoint(15, 15));
    // The point lies inside, but the rectangle still grows by 2 on each side, so repeated adding
    // makes it looser than the vertices need.
    EXPECT_EQ(Of(g), (Box{6, 3, 32, 24}));
    g.FindBounds();
    // Computed afresh, x runs from 10 to 30 and y from 5 to 20, and the margin of 2 is added once.
    EXPECT_EQ(Of(g), (Box{8, 3, 32, 22}));
    g.AtInsert(0, new TPoint(0, 0));
    EXPECT_EQ(g.First()->x, 0);
    EXPECT_EQ(g.Last()->x, 15);
    g.AtFree(0);
    // Removing a vertex computes the bounds afresh, so they shrink back to the exact rectangle.
    EXPECT_EQ(Of(g), (Box{8, 3, 32, 22}));
    EXPECT_EQ(g.Count(), 3);

    // Only the four-integer form sets the rectangle; the vertices stay.
    TPoint p(100, 100);
    g.SetOrigin(&p);
    g.SetCorner(&p);
    g.SetBounds(&p, &p);
    g.SetTop(99);
    g.SetLeft(99);
    g.SetBottom(99);
    g.SetRight(99);
    g.SetRadial(&p);
    EXPECT_EQ(Of(g), (Box{8, 3, 32, 22}));
    // Bounds set this way need not match the vertices; they stay until a call computes them again.
    g.SetBounds(1, 2, 3, 4);
    EXPECT_EQ(Of(g), (Box{1, 2, 3, 4}));
    EXPECT_EQ(g.First()->x, 10);

    POINT* phys = g.Physical();
    ASSERT_NE(phys, nullptr);
    EXPECT_EQ(phys[1].x, 30);
    EXPECT_EQ(phys[1].y, 5);

    g.FreeAll();
    EXPECT_EQ(g.Count(), 0);
    // With no vertices left the rectangle shrinks to its own top left corner and does not go to
    // zero.
    EXPECT_EQ(Of(g), (Box{1, 2, 1, 2}));
    g.FixBounds(nullptr);
    EXPECT_EQ(Of(g), (Box{1, 2, 1, 2}));
}

TEST(Polyshapes, SetVerticesTakesACopy) {
    TPolygon g(1);
    TPointCollection list(10, 10);
    list.Add(new TPoint(1, 1));
    list.Add(new TPoint(9, 5));
    // The polygon copies list and points, so the local list still frees its own. With no pen the
    // margin is 0, and the bounds touch the points.
    g.SetVertices(&list);
    EXPECT_EQ(g.Count(), 2);
    EXPECT_NE(g.vertices, &list);
    EXPECT_EQ(Of(g), (Box{1, 1, 9, 5}));
    list.PointAt(0)->SetXY(50, 50);
    EXPECT_EQ(g.First()->x, 1);
    // Null empties the polygon but leaves the rectangle, unlike FreeAll, which shrinks it.
    g.SetVertices(nullptr);
    EXPECT_EQ(g.Count(), 0);
    EXPECT_EQ(Of(g), (Box{1, 1, 9, 5}));
}

// AtPut returns 1 if the new point equals the old, 0 if it replaced it and -1 if it refused. It
// takes over its argument in each case, so a caller must not use or delete a new point afterwards.
TEST(Polyshapes, AtPutOwnsItsArgument) {
    TPolygon g(1);
    g.Add(new TPoint(0, 0));
    g.Add(new TPoint(10, 10));
    TPoint* first = g.First();
    // Equal: nothing changes, and the argument goes (the sanitizer sees a leak
    // otherwise).
    g.SetBounds(-5, -5, 50, 50);
    EXPECT_EQ(g.AtPut(0, new TPoint(0, 0)), 1);
    EXPECT_EQ(g.First(), first);
    // The rectangle was set wider than the vertices, so it would have shrunk if the equal point
    // had caused a new computation.
    EXPECT_EQ(Of(g), (Box{-5, -5, 50, 50}));
    // Here the argument is the vertex already in the list, and deleting it as a duplicate would
    // leave the list with a dead pointer.
    EXPECT_EQ(g.AtPut(0, first), 1);
    EXPECT_EQ(g.AtPut(0, new TPoint(20, 4)), 0);
    // The vertices are now (20,4) and (10,10), and the loose rectangle gives way to their exact
    // bounds.
    EXPECT_EQ(Of(g), (Box{10, 4, 20, 10}));
    EXPECT_EQ(g.Physical()[0].x, 20);
    // Index 2 is the count, so AtPut does not append. The refused calls that follow are given new
    // points too, and these must be freed by the callee.
    EXPECT_EQ(g.AtPut(2, new TPoint(1, 1)), -1);
    EXPECT_EQ(g.AtPut(-1, new TPoint(1, 1)), -1);
    EXPECT_EQ(g.AtPut(0, nullptr), -1);
    EXPECT_EQ(g.AtInsert(5, new TPoint(1, 1)), -1);
    EXPECT_EQ(g.Add(nullptr), -1);
    g.AtFree(7);
    EXPECT_EQ(g.Count(), 2);
}

TEST(Polyshapes, Geometry) {
    TPolygon g(1);
    g.Add(new TPoint(10, 10));
    g.Add(new TPoint(20, 30));
    g.FindBounds();
    TPoint d(5, -5);
    // Vertices, bounds and the POINT block must all move together: (10,10) goes to (15,5) and
    // (20,30) to (25,25).
    g.Offset(&d);
    EXPECT_EQ(Of(g), (Box{15, 5, 25, 25}));
    EXPECT_EQ(g.Last()->y, 25);
    EXPECT_EQ(g.Physical()[1].x, 25);

    // The factors are percentages and the top left corner stays fixed, so (25,25) goes to 15 + 2 *
    // 10 = 35 and 5 + 2 * 20 = 45.
    g.Scale(200, 200);
    EXPECT_EQ(Of(g), (Box{15, 5, 35, 45}));
    EXPECT_EQ(g.First()->x, 15);
    EXPECT_EQ(g.Last()->x, 35);
    EXPECT_EQ(g.Physical()[1].y, 45);

    std::unique_ptr<TGraphSpace> s(new TGraphSpace(uNone, 1));
    TMathRect world(0, 0, 100, 100), display(0, 0, 200, 50);
    s->SetWorldRect(&world);
    s->SetMappingRect(&display);
    TPoint want(0, 0);
    // The expected point is worked out first, because the conversion overwrites the vertices.
    // Using the space's own mapping keeps its rounding out of the test.
    s->WorldToDisplay(g.Last(), want);
    g.ConvertToDisplay(s.get());
    EXPECT_TRUE(g.Last()->isEqual(want));
    EXPECT_EQ(g.Physical()[1].x, want.x);
    g.ConvertToDisplay(nullptr);
    EXPECT_TRUE(g.Last()->isEqual(want));

    std::unique_ptr<TPolygon> c(g.Copy());
    EXPECT_EQ(c->isA(), 10018);
    EXPECT_EQ(c->Count(), 2);
    EXPECT_NE(c->vertices, g.vertices);
    EXPECT_TRUE(c->Last()->isEqual(want));
    EXPECT_EQ(Of(*c), Of(g));
    // A null source must leave the copy's vertices alone.
    c->CopyFrom(nullptr);
    EXPECT_EQ(c->Count(), 2);
    // Without a port the call must return and draw nothing.
    g.DrawOn(nullptr);
}

TEST(Polyshapes, MarksEveryVertex) {
    TPolyline l(1);
    for (int16_t x : {10, 50, 90})
        l.Add(new TPoint(x, int16_t(x / 2)));
    TPolymark marks(1);
    // Marking adds one mark for each vertex, in order and centred on it.
    l.Mark(marks);
    ASSERT_EQ(marks.count, 3);
    for (int32_t i = 0; i < 3; ++i) {
        TPoint c(0, 0);
        marks.At(i)->GetCenter(c);
        EXPECT_TRUE(c.isEqual(*l.vertices->PointAt(ccIndex(i)))) << i;
    }
}

TEST(Polyshapes, StoredForms) {
    TPolygon g(1);
    g.Add(new TPoint(1, 2));
    g.Add(new TPoint(3, 4));
    // The two zero bytes are the missing pen and the missing brush.
    EXPECT_EQ(Stored(&g), NewObject("TPolygon", Rect(1, 2, 3, 4) + GraphicData() + Bytes({0, 0}) +
                                                    Points({{1, 2}, {3, 4}})));
    auto back = RoundTrip(&g);
    ASSERT_EQ(back->Count(), 2);
    // The POINT block is not part of the stored form, so it has to be built from the vertices that
    // were read.
    EXPECT_EQ(back->Physical()[1].y, 4);

    // No brush part for a polyline.
    TPolyline l(0);
    l.Add(new TPoint(5, 6));
    // The pen's own stored form can be set into the expected bytes, because an object is written
    // the same way inside another.
    std::string pen = Stored(l.pen);
    EXPECT_EQ(Stored(&l),
              NewObject("TPolyline", Rect(5, 6, 5, 6) + GraphicData() + pen + Points({{5, 6}})));
    auto lb = RoundTrip(&l);
    EXPECT_NE(lb->pen, TGraphic::NullPen);
    // The reader expects no brush either; otherwise it would take the start of the point list for
    // one.
    EXPECT_EQ(lb->brush, TGraphic::NullBrush);
    EXPECT_EQ(lb->Physical()[0].x, 5);
}

TEST(Polyshapes, DamagedStreamsFailCleanly) {
    // A null list reads as an empty one.
    Read<TPolyline> none(NewObject("TPolyline", Rect(0, 0, 5, 5) + GraphicData() + Word(0)));
    // The two zero bytes at the end are the missing pen and the null list.
    ASSERT_TRUE(none.is.good());
    ASSERT_NE(none.obj->vertices, nullptr);
    EXPECT_EQ(none.obj->Count(), 0);
    // A point where the list belongs.
    Read<TPolygon> wrong(
        NewObject("TPolygon", Rect(0, 0, 5, 5) + GraphicData() + Bytes({0, 0}) + Point(1, 1)));
    EXPECT_TRUE(wrong.is.fail());
    // A failed read may still hand back an object. If it does, its list must exist, since its
    // methods and its destructor work on it.
    if (wrong.obj) {
        EXPECT_NE(wrong.obj->vertices, nullptr);
    }
    TPolygon g(0);
    g.Add(new TPoint(1, 2));
    g.Add(new TPoint(3, 4));
    std::string whole = Stored(&g);
    // Tries each shorter length, from no bytes to all but the last, so the cut falls inside the
    // names, the tools and the points in turn. The full length is left out because it reads well.
    for (size_t n = 0; n < whole.size(); ++n) {
        Read<TPolygon> cut(whole.substr(0, n));
        EXPECT_TRUE(cut.is.fail()) << n;
        if (cut.obj) {
            ASSERT_NE(cut.obj->vertices, nullptr);
            // Building the block shows that a half-read polygon can still be used, and the end of
            // each round that it can be deleted.
            cut.obj->Physical();
        }
    }
}
