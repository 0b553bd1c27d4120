// Points and rectangles in world units.
#include <gtest/gtest.h>
#include <mathrect.h>
#include <point.h>

#include <memory>

namespace {
// Holds the edges in the order left, top, right, bottom, exactly as given. It never swaps them, so
// an expected value can also describe a rectangle whose corners are reversed.
struct R {
    int16_t l, t, r, b;
};

// Reads through the accessors without ordering the corners, so tests can tell a normalized
// rectangle from an unordered one.
R Of(TMathRect& rc) { return {rc.Left(), rc.Top(), rc.Right(), rc.Bottom()}; }

bool operator==(const R& a, const R& b) {
    return a.l == b.l && a.t == b.t && a.r == b.r && a.b == b.b;
}

std::ostream& operator<<(std::ostream& o, const R& r) {
    return o << "(" << r.l << ", " << r.t << ")-(" << r.r << ", " << r.b << ")";
}
} // namespace

TEST(TPoint, Arithmetic) {
    TPoint p(3, -3);
    // The percentage division drops the fraction towards zero: 3 * 50 / 100 gives 1, and -3 gives
    // -1, not -2.
    p.Scale(50, 50);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, -1);

    TPoint big(30000, -30000);
    big.Scale(200, 200); // 32-bit product, truncated to 16 bits
    EXPECT_EQ(big.x, int16_t(60000));
    EXPECT_EQ(big.y, int16_t(-60000));

    TPoint a(32767, 5);
    TPoint one(1, 1);
    // The sum wraps in 16 bits, 32767 + 1 giving -32768. A null point then adds nothing.
    a.Add(&one);
    a.Add(nullptr);
    EXPECT_EQ(a.x, -32768);
    EXPECT_EQ(a.y, 6);

    TPoint from(10, 20), to(4, 30), step(99, 99);
    // The step leads from this point to the argument: 4 - 10 = -6 and 30 - 20 = 10. A null
    // argument leaves the earlier result in place.
    from.OffsetFrom(&to, step);
    EXPECT_EQ(step.x, -6);
    EXPECT_EQ(step.y, 10);
    from.OffsetFrom(nullptr, step);
    EXPECT_EQ(step.x, -6);

    EXPECT_EQ(from.MinX(&to), 4);
    EXPECT_EQ(from.MaxY(&to), 30);
    // With no other point to compare, the point's own coordinate is the answer.
    EXPECT_EQ(from.MinY(nullptr), 20);
    EXPECT_EQ(from.MaxX(nullptr), 10);
}

TEST(TPoint, CopiesAndEquality) {
    TPoint p(7, 8);
    std::unique_ptr<TPoint> c(p.Copy());
    EXPECT_TRUE(c->isEqual(p));
    c->SetXY(7, 9);
    EXPECT_FALSE(c->isEqual(p));
    c->CopyFrom(&p);
    c->CopyFrom(nullptr);
    EXPECT_TRUE(*c == p);
    POINT out;
    p.AsPhysicalPoint(out);
    EXPECT_EQ(out.x, 7);
    EXPECT_EQ(out.y, 8);
    POINT in = {-1, -2};
    p.FromPhysicalPoint(&in);
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, -2);
    TMathRect r(7, 8, 7, 8);
    EXPECT_FALSE(p.isEqual(r));
    EXPECT_EQ(p.isA(), 10008);
    EXPECT_STREQ(p.StreamClassName(), "TPoint");
}

TEST(TMathRect, UnorderedRectangle) {
    // The corners stay as given, so Left() is the larger x here, while the sizes, the hit test and
    // the centre work as if they were ordered.
    TMathRect r(10, 10, 0, 0);
    EXPECT_EQ(r.Left(), 10);
    EXPECT_EQ(r.Width(), 10);
    EXPECT_EQ(r.Height(), 10);
    TPoint p(5, 5);
    EXPECT_TRUE(r.Contains(&p));
    TPoint c(0, 0);
    r.GetCenter(c);
    EXPECT_EQ(c.x, 5);
    EXPECT_EQ(c.y, 5);
    TMathRect b(0, 0, 0, 0);
    // Writes the ordered edges to the argument and leaves the source unordered; only Normalize()
    // changes the rectangle itself.
    r.GetBoundsRect(b);
    EXPECT_EQ(Of(b), (R{0, 0, 10, 10}));
    EXPECT_EQ(Of(r), (R{10, 10, 0, 0}));
    r.Normalize();
    EXPECT_EQ(Of(r), (R{0, 0, 10, 10}));
    EXPECT_EQ(r.isA(), 10023);
}

TEST(TMathRect, WhatSide) {
    TMathRect r(0, 0, 10, 10);
    struct Case {
        // The code adds 1 for left, 2 for right, 4 for above and 8 for below, so (-1, 20) gives 1
        // + 8 = 9. Points on an edge count as inside and give 0, as does a null point.
        int16_t x, y, code;
    } cases[] = {{-1, 20, 9}, {10, 10, 0}, {0, 0, 0},    {11, 5, 2},
                 {5, -1, 4},  {-1, -1, 5}, {11, 11, 10}, {5, 11, 8}};
    for (const Case& c : cases) {
        TPoint p(c.x, c.y);
        EXPECT_EQ(r.WhatSide(&p), c.code) << c.x << "," << c.y;
    }
    EXPECT_EQ(r.WhatSide(nullptr), 0);
}

TEST(TMathRect, VisibilityIntersectionAndUnion) {
    TMathRect a(0, 0, 10, 10), b(10, 10, 20, 20), apart(11, 0, 20, 5), out(0, 0, 0, 0);
    // Edges are inclusive: the two share the single point (10, 10), so they meet in a rectangle of
    // zero size. One starting at x = 11 misses.
    EXPECT_TRUE(a.VisibleInRect(&b));
    EXPECT_FALSE(a.VisibleInRect(&apart));
    EXPECT_FALSE(a.VisibleInRect(nullptr));
    EXPECT_TRUE(a.Intersect(&b, out));
    EXPECT_EQ(Of(out), (R{10, 10, 10, 10}));
    EXPECT_FALSE(a.Intersect(&apart, out));
    EXPECT_FALSE(a.Intersect(nullptr, out));

    TMathRect flipped(20, 20, 5, 5);
    EXPECT_TRUE(a.Intersect(&flipped, out));
    EXPECT_EQ(Of(out), (R{5, 5, 10, 10}));
    EXPECT_EQ(Of(flipped), (R{5, 5, 20, 20})); // normalized in place

    struct Case {
        R other, expected;
    } unions[] = {
        {{2, 2, 3, 3}, {0, 0, 10, 10}},
        {{20, -5, 30, 5}, {0, -5, 30, 10}},
        {{30, 5, 20, -5}, {0, -5, 30, 10}},
    };
    for (const Case& c : unions) {
        TMathRect o(c.other.l, c.other.t, c.other.r, c.other.b);
        a.Union(&o, out);
        EXPECT_EQ(Of(out), c.expected) << c.other;
    }
    // The result may be the rectangle itself.
    TMathRect self(0, 0, 10, 10), wide(-5, 2, 3, 30);
    // Each edge takes the outermost value: left -5 and bottom 30 come from the argument, top 0 and
    // right 10 from the rectangle itself.
    self.Union(&wide, self);
    EXPECT_EQ(Of(self), (R{-5, 0, 10, 30}));
    TMathRect inner(2, 2, 3, 3);
    EXPECT_TRUE(inner.ContainedInRect(&a));
    EXPECT_FALSE(a.ContainedInRect(&inner));
    EXPECT_FALSE(a.ContainedInRect(nullptr));
}

TEST(TMathRect, MovingAndSizing) {
    TMathRect r(10, 10, 20, 20);
    // Scaling keeps the origin and stretches the size: 10 wide at 200 percent is 20, so the right
    // edge lands at 10 + 20 = 30.
    r.Scale(200, 200);
    EXPECT_EQ(Of(r), (R{10, 10, 30, 30}));

    TPoint at(0, 5);
    r.PositionAt(&at);
    EXPECT_EQ(Of(r), (R{0, 5, 20, 25}));
    TPoint centre(100, 100);
    // The size of 20 is kept, so the edges lie 10 to either side of the centre.
    r.CenterAt(&centre);
    EXPECT_EQ(Of(r), (R{90, 90, 110, 110}));
    TPoint d(-90, 1);
    r.Offset(&d);
    r.Offset(nullptr);
    EXPECT_EQ(Of(r), (R{0, 91, 20, 111}));

    TMathRect f(10, 10, 0, 0);
    // Reversed corners still grow outwards and come out ordered: 0 - 2 and 10 + 2 across, 0 - 3
    // and 10 + 3 down.
    f.Inflate(2, 3);
    EXPECT_EQ(Of(f), (R{-2, -3, 12, 13}));

    f.SetTop(1);
    f.SetLeft(2);
    f.SetBottom(3);
    f.SetRight(4);
    EXPECT_EQ(Of(f), (R{2, 1, 4, 3}));
    TPoint o(5, 6), c(7, 8);
    f.SetBounds(&o, &c);
    f.SetOrigin(nullptr);
    EXPECT_EQ(Of(f), (R{5, 6, 7, 8}));
    RECT phys;
    f.AsPhysicalRect(phys);
    EXPECT_EQ(phys.left, 5);
    EXPECT_EQ(phys.bottom, 8);
    RECT in = {1, 2, -3, -4};
    // Negative and reversed edges are taken over unchanged, without normalizing.
    f.FromPhysicalRect(&in);
    EXPECT_EQ(Of(f), (R{1, 2, -3, -4}));
}

TEST(TMathRect, CopiesOwnTheirPoints) {
    TMathRect r(1, 2, 3, 4);
    std::unique_ptr<TMathRect> c(r.Copy());
    EXPECT_TRUE(c->isEqual(r));
    // Equal values must sit in separate point objects, or moving one rectangle would move the
    // other.
    EXPECT_NE(c->origin, r.origin);
    TMathRect other(9, 9, 9, 9);
    other.CopyFrom(&r);
    other.CopyFrom(nullptr);
    other.CopyFrom(&other);
    EXPECT_EQ(Of(other), (R{1, 2, 3, 4}));
}

// The graphics library's objects live in its own pool.
TEST(TPoint, LivesInTheGraphicsPool) {
    std::unique_ptr<TPoint> p(new TPoint(1, 2));
    std::unique_ptr<TMathRect> r(new TMathRect(1, 2, 3, 4));
    // The origin is a separate allocation, so its pool is checked apart from that of the objects
    // made here.
    EXPECT_STREQ(TLibraryPool::OwnerOf(p.get()), "KJ_VGLWL");
    EXPECT_STREQ(TLibraryPool::OwnerOf(r->origin), "KJ_VGLWL");
}
