// Regions (their tools, stored form and drawing) and the rubber band that
// chooses the items of a picture.
#include <chooser.h>
#include <gregion.h>
#include <gtest/gtest.h>
#include <port.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "graphtest.h"

using namespace graphtest;

namespace {

// Records the regions it is asked to draw.
class TRegionPort : public TPort {
public:
    // Keeps the bare pointer and paints nothing, so the tests can compare identity; the regions
    // must outlive the port's use of the list.
    void DrawRegion(TRegion* r) override { drawn.push_back(r); }
    std::vector<TRegion*> drawn;
};

// The last argument 1 leaves the pen and brush null, so the bounds equal the coordinates given.
TRectangle* Rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return new TRectangle(x1, y1, x2, y2, 1);
}

// Low byte first: 1000000 is 0xF4240 and gives 40 42 0F 00, while -5 gives FB FF FF FF.
std::string Long(int32_t v) {
    return Bytes({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF});
}

// The data of a shape with null tools at (0, 0) - (0, 0), as a region holds it.
std::string EmptyShapeData() {
    TShape s(0, 0, 0, 0, 1);
    std::string full = Stored(&s);
    std::string head = NewObject("TShape", "");
    // An object with no data is its opening plus one closing byte. The data therefore starts at
    // head.size() - 1, and what full has beyond head is its length.
    return full.substr(head.size() - 1, full.size() - head.size());
}

// Counted is what follows the shape's data: the count in either form, then the items.
std::string RegionBytes(const std::string& counted) {
    return NewObject("TRegion", EmptyShapeData() + counted);
}

} // namespace

TEST(Regions, DefaultToolsAreAGreySolidBrushAndAThinPen) {
    TRegion r(0);
    EXPECT_EQ(r.isA(), 10029);
    EXPECT_STREQ(r.nameOf(), "TRegion");
    EXPECT_STREQ(r.StreamClassName(), "TRegion");
    // A missing tool is the shared NullBrush or NullPen object, not a null pointer, so the
    // comparison is with those.
    ASSERT_NE(r.brush, TGraphic::NullBrush);
    EXPECT_EQ(r.brush->color->crColor, RGB(96, 96, 96));
    EXPECT_EQ(r.brush->pattern, 1);
    ASSERT_NE(r.pen, TGraphic::NullPen);
    EXPECT_EQ(r.pen->width, 1);
    EXPECT_EQ(r.count, 0);

    TRegion bare(1);
    EXPECT_EQ(bare.pen, TGraphic::NullPen);
    EXPECT_EQ(bare.brush, TGraphic::NullBrush);
}

TEST(Regions, StoredFormHasNoTextPen) {
    TRegion r(1);
    // The word -1 announces that a 32-bit count follows. A first word that is not negative is
    // itself the count, as in the older form.
    EXPECT_EQ(Stored(&r), RegionBytes(Word(-1) + Long(0)));

    r.Add(Rect(1, 2, 3, 4));
    r.Add(Rect(5, 6, 7, 8));
    auto back = RoundTrip(&r);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->isA(), 10029);
    EXPECT_EQ(back->textPen, TGraphic::NullTextPen);
    ASSERT_EQ(back->count, 2);
    // 10013 is TRectangle: items come back as their own class, in the order they were added.
    EXPECT_EQ(back->At(0)->isA(), 10013);
    EXPECT_EQ(back->At(1)->Left(), 5);
    EXPECT_EQ(back->At(1)->Bottom(), 8);

    // The tools come from the shape's data.
    TRegion grey(0);
    auto tools = RoundTrip(&grey);
    ASSERT_TRUE(tools);
    ASSERT_NE(tools->brush, TGraphic::NullBrush);
    EXPECT_EQ(tools->brush->color->crColor, RGB(96, 96, 96));
    EXPECT_EQ(tools->pen->width, 1);
    EXPECT_EQ(tools->textPen, TGraphic::NullTextPen);
}

TEST(Regions, ReadsTheOldSixteenBitCount) {
    TRectangle item(1, 1, 2, 2, 1);
    // Here the first word is 1, so it is the count and the item follows at once.
    Read<TRegion> r(RegionBytes(Word(1) + Stored(&item)));
    ASSERT_TRUE(r.obj);
    EXPECT_TRUE(r.is.good());
    ASSERT_EQ(r.obj->count, 1);
    EXPECT_EQ(r.obj->At(0)->Right(), 2);
}

TEST(Regions, BadCountsAndItemsKeepWhatWasRead) {
    TRectangle item(1, 1, 2, 2, 1);
    TPoint notAGraphic(3, 3);
    {
        // A negative 32-bit count gives an empty region rather than a loop or a huge allocation.
        Read<TRegion> r(RegionBytes(Word(-1) + Long(-5)));
        ASSERT_TRUE(r.obj);
        EXPECT_EQ(r.obj->count, 0);
    }
    {
        // The second item is a point: reading stops there, the first stays.
        std::stringbuf sb(std::ios::out);
        opstream os(&sb);
        os << static_cast<TStreamable*>(&item) << static_cast<TStreamable*>(&notAGraphic);
        std::string items = sb.str();
        // The count promises three items, but the second has the wrong class, so the stream must
        // fail with one item kept.
        Read<TRegion> r(RegionBytes(Word(-1) + Long(3) + items));
        EXPECT_TRUE(r.is.fail());
        // Whether a failed read still hands out the region is left open; the count matters if it
        // does.
        if (r.obj) {
            EXPECT_EQ(r.obj->count, 1);
        }
    }
    {
        // A count larger than what the stream holds, and an item cut short.
        std::string bytes = RegionBytes(Word(-1) + Long(1000000) + Stored(&item) + Stored(&item));
        // The six bytes dropped are the region's closing byte and the last five of the second
        // item: its closing byte, two null tools and the flags word. The count of 1000000 must not
        // be trusted for storage either.
        Read<TRegion> r(bytes.substr(0, bytes.size() - 6));
        EXPECT_TRUE(r.is.fail());
    }
}

TEST(Regions, MoreThan32767ItemsReadBack) {
    TRegion r(1);
    // 40000 does not fit a signed 16-bit count, so this passes only if both the container and the
    // stored form use 32 bits. The coordinates repeat every 100 items to stay small; the last item
    // has 39999 % 100 = 99 as its left edge.
    const int32_t n = 40000;
    for (int32_t i = 0; i < n; ++i)
        ASSERT_EQ(r.FastAdd(Rect(int16_t(i % 100), 0, int16_t(i % 100 + 1), 1)), 0);
    auto back = RoundTrip(&r);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->count, n);
    EXPECT_EQ(back->At(n - 1)->Left(), (n - 1) % 100);
}

TEST(Regions, CopiesAndBoundsRegionsAreDeep) {
    TRegion r(0);
    r.Add(Rect(0, 0, 10, 10));
    r.Add(Rect(20, 20, 30, 30));

    std::unique_ptr<TRegion> copy(r.Copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->isA(), 10029);
    ASSERT_EQ(copy->count, 2);
    // Different pointers with equal coordinates show that the items were duplicated, so either
    // region can be deleted by itself.
    EXPECT_NE(copy->At(0), r.At(0));
    EXPECT_EQ(copy->At(1)->Left(), 20);

    // The target's former items go; it holds copies of this region's.
    TRegion target(1);
    target.Add(Rect(100, 100, 200, 200));
    target.Add(Rect(300, 300, 400, 400));
    target.Add(Rect(500, 500, 600, 600));
    r.GetBoundsRegion(target);
    // The target had three items and now has two, so its old items were replaced and not added to.
    ASSERT_EQ(target.count, 2);
    EXPECT_NE(target.At(0), r.At(0));
    EXPECT_EQ(target.At(1)->Right(), 30);
    // The target takes over the region's own rectangle as well as its items.
    EXPECT_EQ(target.Right(), r.Right());

    // Source and target are one object here, so emptying the target before copying would destroy
    // the items to be copied.
    r.GetBoundsRegion(r); // into itself: unchanged
    EXPECT_EQ(r.count, 2);
}

TEST(Regions, DrawThroughThePortsRegionDrawing) {
    TRegionPort port;
    TRegion r(0);
    r.Add(Rect(0, 0, 10, 10));
    // The three drawing calls each end in one DrawRegion with the region itself, which is why
    // three entries are expected.
    r.Draw(&port);
    r.FastDraw(&port);
    r.DrawOn(&port);
    ASSERT_EQ(port.drawn.size(), 3u);
    EXPECT_EQ(port.drawn[0], &r);
    EXPECT_EQ(port.pen->width, 1); // Draw gave the port the region's pen
    // A null port must be ignored; nothing is recorded because no port is there.
    r.Draw(nullptr);
    r.FastDraw(nullptr);
}

// ---- the chooser ----

namespace {

// Three items overlap at (5, 5); a fourth stands apart.
struct Scene {
    Scene() : picture(1, 1, 10) {
        // Items are added from bottom to top, and this order decides which one a click takes. The
        // picture holds these very pointers, so the tests can compare a selection with a to d.
        picture.Add(a = Rect(0, 0, 10, 10));
        picture.Add(b = Rect(2, 2, 12, 12));
        picture.Add(c = Rect(4, 4, 8, 8));
        picture.Add(d = Rect(50, 0, 60, 4));
    }
    TPicture picture;
    TGraphic *a, *b, *c, *d;
};

} // namespace

TEST(Chooser, IsADottedInvertingHollowBand) {
    TChooser band(7, 9);
    EXPECT_EQ(band.isA(), 10024);
    EXPECT_STREQ(band.nameOf(), "TChooser");
    EXPECT_EQ(band.Left(), 7);
    EXPECT_EQ(band.Bottom(), 9);
    // Built from one point, the band starts with both corners there and gets its size from
    // SetCorner.
    EXPECT_EQ(band.Width(), 0);
    EXPECT_EQ(band.pen->combo, 8);
    EXPECT_EQ(band.pen->style, 3);
    EXPECT_EQ(band.brush->pattern, 2);

    TPoint to(40, 50);
    band.SetCorner(&to);
    std::unique_ptr<TChooser> copy(band.Copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->isA(), 10024);
    EXPECT_EQ(copy->Right(), 40);
    EXPECT_EQ(copy->pen->style, 3);

    auto back = RoundTrip(&band);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Bottom(), 50);
    EXPECT_EQ(back->brush->pattern, 2);
}

TEST(Chooser, NarrowBandsAreClicks) {
    Scene s;
    // 9 wide and 200 high: the bottom-most item under the origin.
    TChooser band(5, 5);
    TPoint to(14, 205);
    // 14 - 5 = 9 is under the 10 at which a band starts to count as wide. The height of 200 plays
    // no part, so this is still a click at (5, 5).
    band.SetCorner(&to);
    TSubpicture sel(1, 1, 10);
    band.Choose(&s.picture, sel);
    ASSERT_EQ(sel.count, 1);
    // The items a, b and c all cover (5, 5); a was added first and so lies at the bottom.
    EXPECT_EQ(sel.At(0), s.a);

    // A click on nothing chooses nothing.
    TChooser miss(30, 30);
    TSubpicture none(1, 1, 10);
    // (30, 30) lies right of and below a, b and c and left of d, which starts at 50.
    miss.Choose(&s.picture, none);
    EXPECT_EQ(none.count, 0);
    miss.Choose(nullptr, none);
    EXPECT_EQ(none.count, 0);
}

TEST(Chooser, WideBandsChooseWhatTheyContain) {
    Scene s;
    // 10 wide, no height: the pen widens the band by one on each side.
    TChooser flat(50, 2);
    TPoint to(60, 2);
    // With the pen the flat band covers (49, 1) to (61, 3). The item d runs from 0 to 4 in height
    // and sticks out on both sides.
    flat.SetCorner(&to);
    TSubpicture sel(1, 1, 10);
    flat.Choose(&s.picture, sel);
    EXPECT_EQ(sel.count, 0); // d is 4 high

    TPicture strip(1, 1, 10);
    TGraphic* line = Rect(50, 2, 60, 2);
    // This item has the band's own coordinates, so it fits inside the widened band. The next one
    // is 4 high and does not.
    strip.Add(line);
    strip.Add(Rect(50, 0, 61, 4));
    flat.Choose(&strip, sel);
    ASSERT_EQ(sel.count, 1);
    EXPECT_EQ(sel.At(0), line);

    TChooser big(-1, -1);
    TPoint endPt(13, 13);
    // (-1, -1) to (13, 13) holds a, b and c but not d at 50. The selection keeps the picture's
    // order, bottom first.
    big.SetCorner(&endPt);
    TSubpicture three(1, 1, 10);
    big.Choose(&s.picture, three);
    ASSERT_EQ(three.count, 3);
    EXPECT_EQ(three.At(0), s.a);
    EXPECT_EQ(three.At(2), s.c);
}

TEST(Chooser, RepeatedClicksCycleThroughTheItemsUnderThePoint) {
    Scene s;
    TChooser click(5, 5);
    TSubpicture first(1, 1, 10);
    click.Choose(&s.picture, first);
    ASSERT_EQ(first.count, 1);
    // The first click gives a, the bottom item, and each later step starts from what the step
    // before chose.
    TGraphic* current = first.At(0);
    std::vector<TGraphic*> seen;
    for (int i = 0; i < 4; ++i) {
        TSubpicture sel(1, 1, 10);
        click.ChooseNext(&s.picture, current, sel);
        ASSERT_EQ(sel.count, 1);
        current = sel.At(0);
        seen.push_back(current);
    }
    // Below a there is nothing, so the search wraps to the top, passes d, which misses the point,
    // and takes c. It then goes down through b and a and wraps again.
    EXPECT_EQ(seen, (std::vector<TGraphic*>{s.c, s.b, s.a, s.c}));

    TSubpicture none(1, 1, 10);
    click.ChooseNext(nullptr, current, none);
    EXPECT_EQ(none.count, 0);
}

TEST(Chooser, NextInABandGoesDownThroughTheContainedItems) {
    Scene s;
    TChooser band(-1, -1);
    TPoint endPt(13, 13);
    band.SetCorner(&endPt);
    TSubpicture sel(1, 1, 10);
    // The same selection is passed twice and grows: ChooseNext adds its find and does not clear
    // what is there. From c the next item down is b.
    band.ChooseNext(&s.picture, s.c, sel);
    band.ChooseNext(&s.picture, s.a, sel);
    ASSERT_EQ(sel.count, 2);
    EXPECT_EQ(sel.At(0), s.b);
    EXPECT_EQ(sel.At(1), s.c); // wrapped past d, which is outside
}

TEST(Regions, HitTestsFollowThePlatformsRegions) {
    TRegion r(1);
    r.Add(new TEllipse(0, 0, 100, 60, 1));
    r.Add(Rect(80, 40, 140, 90));
    // The platform's own regions serve as the reference. They are created here and so must be
    // deleted here.
    HRGN ellipse = CreateEllipticRgn(0, 0, 100, 60);
    HRGN rect = CreateRectRgn(80, 40, 140, 90);
    int inside = 0;
    // Steps of 3 from -5 give 35 rows of 52 points, including points outside both shapes on every
    // side.
    for (int16_t y = -5; y < 100; y += 3)
        for (int16_t x = -5; x < 150; x += 3) {
            TPoint p(x, y);
            // A point hits the region when any item holds it, also where the ellipse and the
            // rectangle overlap.
            BOOL want = PtInRegion(ellipse, x, y) || PtInRegion(rect, x, y);
            ASSERT_EQ(TPort::PointInRegion(&r, &p), want) << x << ", " << y;
            inside += want;
        }
    // Guards against a comparison in which both sides simply answered false everywhere.
    EXPECT_GT(inside, 100);
    TPoint corner(2, 2); // in the ellipse's bounds, outside the ellipse
    EXPECT_FALSE(TPort::PointInRegion(&r, &corner));
    TRegion empty(1);
    TPoint origin(0, 0);
    // With no items nothing is hit, not even the point where the region's own rectangle lies.
    EXPECT_FALSE(TPort::PointInRegion(&empty, &origin));
    DeleteObject(ellipse);
    DeleteObject(rect);
}

TEST(Regions, GraphicsAreHitByTheirShapeNotTheirBounds) {
    TEllipse e(0, 0, 100, 60, 1);
    // For (2, 2) the ellipse sum is (48/50)^2 + (28/30)^2, about 1.8 and so above 1: outside the
    // curve, though inside the 100 by 60 box.
    TPoint centre(50, 30), corner(2, 2), outside(200, 200);
    EXPECT_TRUE(e.Contains(&centre));
    EXPECT_FALSE(e.Contains(&corner));
    EXPECT_FALSE(e.Contains(&outside));
    TRectangle r(0, 0, 100, 60, 1);
    // A rectangle fills its bounds, so the same corner that misses the ellipse hits here.
    EXPECT_TRUE(r.Contains(&corner));

    // A picture's hit is its items' shapes.
    TPicture pic(1, 1, 10);
    pic.Add(new TEllipse(0, 0, 100, 60, 1));
    // The picture asks its items, so a point in an item's bounds but off its shape finds none and
    // the answer is null.
    EXPECT_EQ(pic.ThatContains(&corner), nullptr);
    EXPECT_NE(pic.ThatContains(&centre), nullptr);
}
