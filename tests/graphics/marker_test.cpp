// Marker sets: their markers, bounds and update areas, drawing at zooms other
// than 100 % and their stored form.
#include <gtest/gtest.h>
#include <marker.h>
#include <port.h>
#include <space.h>

#include <memory>
#include <string>
#include <vector>

#include "graphtest.h"

using namespace graphtest;

namespace {

// Records each rectangle drawn: where it stood and the zoom it was drawn at.
class TMarkPort : public TPort {
public:
    // The edges are the rectangle's own world coordinates, not display pixels. The zoom is the
    // horizontal factor alone, which is enough because Zoom sets both axes alike.
    struct Drawn {
        int16_t left, top, right, bottom, zoom;
    };
    // Replaces the real drawing, so no device is touched. The zoom is read at the moment of the
    // call, which is how a temporary change of space inside Draw becomes visible to the tests.
    void DrawRect(TRectangle* r) override {
        drawn.push_back({r->Left(), r->Top(), r->Right(), r->Bottom(), space->zoom->x});
    }
    // The scratch space is freed on return, so this relies on SetSpace not keeping the pointer it
    // is given.
    void Zoom(int16_t z) {
        std::unique_ptr<TGraphSpace> s(space->Copy());
        s->SetZoomLevel(z, z);
        SetSpace(s.get());
    }
    std::vector<Drawn> drawn;
};

// A set of 8 x 8 markers.
struct Marks {
    // The marker must be set before the first mark, because a mark takes its size from the marker
    // in force when it is added. The square itself lives only in this constructor.
    Marks() : set(0) {
        TRectangle square(0, 0, 8, 8, 1);
        set.SetMarker(&square);
    }
    void At(int16_t x, int16_t y) {
        TPoint p(x, y);
        set.AddMark(&p);
    }
    TPolymark set;
};

} // namespace

TEST(Markers, NewSetsUseACopyOfTheStandardMarker) {
    TPoint size(6, 4);
    TPolymark::InitStdMarker(&size);
    ASSERT_TRUE(TPolymark::StdMarker);
    EXPECT_EQ(TPolymark::StdMarker->Right(), 6);
    EXPECT_EQ(TPolymark::StdMarker->pen, TGraphic::NullPen);

    // With 0 the set gets a pen and a black brush of its own; with 1, below, the pen is the shared
    // NullPen. Both forms still get a marker.
    TPolymark set(0);
    EXPECT_EQ(set.isA(), 10027);
    EXPECT_STREQ(set.nameOf(), "TPolymark");
    ASSERT_TRUE(set.marker);
    EXPECT_NE(set.marker, TPolymark::StdMarker);
    EXPECT_EQ(set.marker->Width(), 6);
    EXPECT_EQ(set.marker->Height(), 4);
    EXPECT_EQ(set.bScale, 0);
    EXPECT_EQ(set.pen->combo, 8);
    EXPECT_EQ(set.brush->color->crColor, RGB(0, 0, 0));

    TPolymark bare(1);
    EXPECT_EQ(bare.pen, TGraphic::NullPen);
    ASSERT_TRUE(bare.marker);
}

TEST(Markers, MarksAreCentredCopiesAndTheBoundsCoverThem) {
    Marks m;
    m.At(20, 30);
    m.At(100, 50);
    // A null point is ignored, so the count stays at 2.
    TPoint* none = nullptr;
    m.set.AddMark(none);
    ASSERT_EQ(m.set.count, 2);
    EXPECT_NE(m.set.At(0), m.set.marker);
    EXPECT_EQ(m.set.At(0)->Left(), 16);
    EXPECT_EQ(m.set.At(0)->Top(), 26);
    EXPECT_EQ(m.set.At(1)->Right(), 104);

    // The items' rectangle grown by 8 / 2 + 1.
    TMathRect r(0, 0, 0, 0);
    // The left edge comes from the first mark (20 - 4 = 16) and the bottom from the second (50 + 4
    // = 54), so a union that missed either would show.
    m.set.GetBoundsRect(r);
    EXPECT_EQ(r.Left(), 16 - 5);
    EXPECT_EQ(r.Bottom(), 54 + 5);
}

TEST(Markers, ANewMarkerLeavesThePlacedOnesAlone) {
    // StdMarker is static and other tests change it, so a test that depends on its size sets it
    // first.
    TPoint size(6, 6);
    TPolymark::InitStdMarker(&size);
    Marks m;
    m.At(10, 10);
    // Null goes back to a copy of the standard marker, for later marks only: the one at 40 is 6
    // wide and starts at 40 - 3 = 37.
    m.set.SetMarker(nullptr);
    m.At(40, 40);
    EXPECT_EQ(m.set.At(0)->Width(), 8);
    EXPECT_EQ(m.set.At(1)->Width(), 6);
    EXPECT_EQ(m.set.At(1)->Left(), 37);
    EXPECT_NE(m.set.marker, TPolymark::StdMarker);
}

TEST(Markers, CopiesAndTheStoredFormKeepMarkerAndScale) {
    Marks m;
    m.At(10, 10);
    m.set.bScale = 1;
    // The copy is deep: its marks and its marker are new objects, so either set can be deleted or
    // changed alone.
    std::unique_ptr<TPolymark> copy(m.set.Copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->count, 1);
    EXPECT_NE(copy->At(0), m.set.At(0));
    EXPECT_NE(copy->marker, m.set.marker);
    EXPECT_EQ(copy->marker->Width(), 8);
    EXPECT_EQ(copy->bScale, 1);

    auto back = RoundTrip(&m.set);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->count, 1);
    EXPECT_EQ(back->At(0)->Left(), 6);
    ASSERT_TRUE(back->marker);
    EXPECT_EQ(back->marker->Height(), 8);
    EXPECT_EQ(back->bScale, 1);
}

TEST(Markers, AMissingOrForeignMarkerInAStream) {
    TPoint size(6, 6);
    TPolymark::InitStdMarker(&size);
    Marks m;
    std::string full = Stored(&m.set);
    std::string marker = Stored(m.set.marker);
    // Cuts the marker's bytes out of the stored set, so that something else can be put in their
    // place while the rest of the stream stays valid.
    size_t at = full.rfind(marker);
    ASSERT_NE(at, std::string::npos);
    std::string before = full.substr(0, at), after = full.substr(at + marker.size());

    // No marker: the standard one.
    Read<TPolymark> empty(before + std::string(1, '\0') + after);
    // A single zero byte reads as no object. The width of 6 shows that the standard marker stepped
    // in, not the 8-wide one the set had.
    ASSERT_TRUE(empty.obj);
    EXPECT_TRUE(empty.is.good());
    ASSERT_TRUE(empty.obj->marker);
    EXPECT_EQ(empty.obj->marker->Width(), 6);

    // A point where the marker belongs: a stream error, never a null marker.
    TPoint p(1, 1);
    Read<TPolymark> foreign(before + Stored(&p) + after);
    EXPECT_TRUE(foreign.is.fail());
    // A failed read may or may not hand back an object; if it does, drawing code must still find a
    // marker in it.
    if (foreign.obj) {
        EXPECT_TRUE(foreign.obj->marker);
    }
}

TEST(Markers, UpdateRectanglesGrowWithTheZoom) {
    Marks m;
    m.At(100, 100); // items (96, 96) - (104, 104)
    TMarkPort port;
    struct Case {
        int16_t zoom;
        bool pen;
        int16_t grow;
    } cases[] = {
        // pen width 0: (8 + 0) / 2 + 1 = 5; no pen: (8 + 2) / 2 + 1 = 6
        {100, true, 1}, {200, true, -2}, {50, true, 6},  {100, false, 1},
        {50, false, 7}, {0, true, 1},    {-20, true, 1},
    };
    // At 200 % a marker of fixed size covers only half as many world units, so the update area is
    // smaller than the item: 98 to 102 instead of 96 to 104, hence the negative growth. Zooms of 0
    // and below count as 100.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        TPolymark& set = m.set;
        if (!c.pen) set.SetPen(TGraphic::NullPen);
        // Written straight into the space, so 0 and -20 reach GetUpdateRect as they are.
        port.space->zoom->x = c.zoom;
        port.space->zoom->y = c.zoom;
        TMathRect r(0, 0, 0, 0);
        set.GetUpdateRect(&port, r);
        EXPECT_EQ(r.Left(), 96 - c.grow);
        EXPECT_EQ(r.Bottom(), 104 + c.grow);
        // The set is shared by the rows, so the pen goes back before the next one; otherwise the
        // later rows would run without a pen.
        if (!c.pen) {
            TPen thin(nullptr);
            set.SetPen(&thin);
        }
    }
    TMathRect untouched(1, 2, 3, 4);
    m.set.GetUpdateRect(nullptr, untouched);
    EXPECT_EQ(untouched.Right(), 3);
}

TEST(Markers, ZoomedViewsDrawMarkersAtTheirOwnSize) {
    Marks m;
    m.At(20, 30);
    TMarkPort port;
    port.Zoom(200);
    TPoint shown(0, 0), at(20, 30);
    // Notes where the mark appears on the display before drawing; the expected centre is worked
    // out from this point below.
    port.space->WorldToDisplay(&at, shown);

    m.set.Draw(&port);
    ASSERT_EQ(port.drawn.size(), 1u);
    const auto& d = port.drawn[0];
    EXPECT_EQ(d.zoom, 100);
    EXPECT_EQ(d.right - d.left, 8);
    EXPECT_EQ(d.bottom - d.top, 8);
    // Where the zoomed view shows the point, in the unzoomed world.
    std::unique_ptr<TGraphSpace> flat(port.space->Copy());
    flat->SetZoomLevel(100, 100);
    TPoint centre(0, 0);
    flat->DisplayToWorld(&shown, centre);
    EXPECT_EQ((d.left + d.right) / 2, centre.x);
    EXPECT_EQ((d.top + d.bottom) / 2, centre.y);
    // Guards the two checks above: if the zoomed and unzoomed positions were equal, drawing at the
    // original place would pass as well.
    EXPECT_NE(centre.x, 20);
    // The marker stands where it stood, and the port has its zoom back.
    EXPECT_EQ(m.set.At(0)->Left(), 16);
    EXPECT_EQ(port.space->zoom->x, 200);

    port.drawn.clear();
    m.set.FastDraw(&port);
    ASSERT_EQ(port.drawn.size(), 1u);
    EXPECT_EQ(port.drawn[0].zoom, 100);

    // Scaled markers draw in the zoomed world like any graphic.
    port.drawn.clear();
    // With bScale set the port's space is left alone, so the marker keeps its world position (20 -
    // 4 = 16) and is drawn at 200.
    m.set.bScale = 1;
    m.set.Draw(&port);
    ASSERT_EQ(port.drawn.size(), 1u);
    EXPECT_EQ(port.drawn[0].zoom, 200);
    EXPECT_EQ(port.drawn[0].left, 16);

    // A null port must simply be survived; there is nothing to compare.
    m.set.Draw(nullptr);
    m.set.FastDraw(nullptr);
}

TEST(Markers, PartialPaintsAtAZoomDrawEveryMarkerThatShows) {
    Marks m;
    m.At(100, 100);
    m.At(300, 300);
    TMarkPort port;
    port.Zoom(200);
    // The area is in the zoomed world, but markers are drawn in the unzoomed one, where the mark
    // at 100 lies elsewhere. Compared without conversion, it could be skipped although it shows.
    port.updateRect = new TMathRect(90, 90, 110, 110);
    m.set.Draw(&port);
    ASSERT_EQ(port.drawn.size(), 1u);
    EXPECT_EQ(port.drawn[0].right - port.drawn[0].left, 8);
    EXPECT_EQ(port.updateRect->Left(), 90); // the port's own again
    // The test owns this rectangle. The pointer is cleared too, so the port is not destroyed while
    // it still points to freed memory.
    delete port.updateRect;
    port.updateRect = nullptr;
}

// Corners that fall together get one mark: a point gives 1, a flat or upright rectangle 2, a full
// one 4.
TEST(Markers, GraphicsMarkTheirCorners) {
    struct Case {
        int16_t x2, y2;
        size_t marks;
    } cases[] = {{0, 0, 1}, {10, 0, 2}, {0, 10, 2}, {10, 20, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marks);
        Marks m;
        TRectangle r(0, 0, c.x2, c.y2, 1);
        r.Mark(m.set);
        ASSERT_EQ(size_t(m.set.count), c.marks);
        TPoint centre(0, 0);
        // The last mark is the corner (x2, y2), for example (10, 20) in the last row.
        m.set.Last()->GetCenter(centre);
        EXPECT_EQ(centre.x, c.marks == 2 && c.x2 == 0 ? 0 : c.x2);
        EXPECT_EQ(centre.y, c.y2);
    }
    Marks m;
    TLine line(0, 0, 30, 40, 1);
    // A line marks its two ends; the second, at x = 30, starts at 30 - 4 = 26.
    line.Mark(m.set);
    ASSERT_EQ(m.set.count, 2);
    EXPECT_EQ(m.set.At(1)->Left(), 26);
}
