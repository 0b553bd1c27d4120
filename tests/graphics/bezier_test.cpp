// Bezier curves: the rendered points against an exact evaluation, partial
// re-rendering, steps, moves and the stored form.
#include <bezier.h>
#include <gtest/gtest.h>
#include <space.h>

#include <cmath>
#include <memory>
#include <vector>

#include "graphtest.h"

using namespace graphtest;

namespace {

using Pts = std::vector<std::pair<int16_t, int16_t>>;

// The curve takes over the points made here. Bounds and rendered points are brought up once, after
// the last vertex, so both calls have to follow the loop.
void SetControls(TBezier& b, const Pts& pts) {
    for (auto [x, y] : pts)
        b.FastAdd(new TPoint(x, y));
    b.FindBounds();
    b.Physicalize();
}

// Copies the rendered points, not the control vertices, so that a result can be compared after the
// curve has changed.
Pts Rendered(TCurve& c) {
    Pts out;
    POINT* p = c.Physical();
    for (int i = 0; i < c.Count(); ++i)
        out.push_back({p[i].x, p[i].y});
    return out;
}

// Two cubic segments share vertex 3: vertices 0 to 3 arch to one side of the axis, 3 to 6 to the
// other.
const Pts kSeven = {{0, 0}, {100, 300}, {400, 300}, {500, 0}, {600, -300}, {900, -300}, {1000, 0}};

} // namespace

TEST(Bezier, Classes) {
    TBezier b(0);
    EXPECT_EQ(b.isA(), 10031);
    EXPECT_STREQ(b.nameOf(), "TBezier");
    EXPECT_STREQ(b.StreamClassName(), "TBezier");
    EXPECT_EQ(b.step, 30);
    EXPECT_EQ(b.rendered, nullptr);
    EXPECT_EQ(b.kept, nullptr);
    EXPECT_EQ(b.Count(), 0);
    EXPECT_EQ(b.Physical(), nullptr);
    EXPECT_NE(b.pen, TGraphic::NullPen);
    TBrush br(nullptr);
    // A curve has no area to fill, so setting a brush must leave the null brush in place.
    b.SetBrush(&br);
    EXPECT_EQ(b.brush, TGraphic::NullBrush);
    // Rows stand for t cubed, t squared, t and 1, columns for the four control vertices, with each
    // weight multiplied by 10000.
    const int32_t basis[4][4] = {{-10000, 30000, -30000, 10000},
                                 {30000, -60000, 30000, 0},
                                 {-30000, 30000, 0, 0},
                                 {10000, 0, 0, 0}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(TBezier::Coeff[i][j], basis[i][j]);
}

TEST(Bezier, PointCounts) {
    struct Case {
        int vertices;
        int16_t step;
        int points;
    } cases[] = {
        {3, 30, 0},  {4, 30, 31}, {6, 30, 31}, {7, 30, 62},    {4, 1, 2},
        {4, 10, 11}, {4, 72, 73}, {4, 73, 74}, {10, 100, 303},
    };
    // A segment gives 10000 / (10000 / step) + 1 points in integer arithmetic. Step 30 advances t
    // by 333, which makes 31 points, and seven vertices make 62. Vertices that do not complete a
    // segment add nothing, so six still give 31.
    for (const Case& c : cases) {
        TBezier b(1);
        b.step = c.step;
        SetControls(b, Pts(kSeven.begin(), kSeven.begin() + std::min(c.vertices, 7)));
        // kSeven ends at seven vertices. The ten-vertex case adds three more through Add, which
        // must render without a further Physicalize.
        for (int i = 7; i < c.vertices; ++i)
            b.Add(new TPoint(int16_t(i * 100), 0));
        EXPECT_EQ(b.Count(), c.points) << c.vertices << " " << c.step;
    }
}

// Close to B(t) at every t the renderer visits: the final truncation costs
// up to one unit, the truncated powers and weights a little more.
TEST(Bezier, AgreesWithBernstein) {
    for (int16_t step : {1, 7, 30, 100, 333}) {
        TBezier b(1);
        b.step = step;
        SetControls(b, kSeven);
        Pts got = Rendered(b);
        // The division drops its remainder, so t may stop before 10000: with step 7 it advances by
        // 1428 and ends at 9996. The next segment starts at 0 again, which puts the shared vertex
        // in as a point of its own.
        int dt = 10000 / step;
        size_t k = 0;
        for (int s = 0; s + 3 < 7; s += 3)
            for (int t = 0; t <= 10000; t += dt, ++k) {
                ASSERT_LT(k, got.size());
                double u = t / 10000.0, v = 1 - u;
                double w[4] = {v * v * v, 3 * u * v * v, 3 * u * u * v, u * u * u};
                double x = 0, y = 0;
                for (int i = 0; i < 4; ++i) {
                    x += w[i] * kSeven[s + i].first;
                    y += w[i] * kSeven[s + i].second;
                }
                EXPECT_NEAR(got[k].first, x, 1.5) << step << " " << t;
                EXPECT_NEAR(got[k].second, y, 1.5) << step << " " << t;
            }
        EXPECT_EQ(k, got.size());
    }
    TBezier b(1);
    SetControls(b, Pts(kSeven.begin(), kSeven.begin() + 4));
    Pts got = Rendered(b);
    EXPECT_EQ(got.front(), kSeven[0]);
    // At the default step the last t is 9990, so the curve ends just short of its last vertex.
    EXPECT_NE(got.back(), kSeven[3]);
    EXPECT_NEAR(got.back().first, 500, 2);
    // The curve's rectangle follows the control vertices.
    EXPECT_EQ(b.Top(), 0);
    // The curve itself rises to 225, at t = 1/2, so 300 can only come from the control vertices.
    EXPECT_EQ(b.Bottom(), 300);
    EXPECT_EQ(b.Right(), 500);
}

TEST(Bezier, OnlyMovedSegmentsRenderAgain) {
    struct Case {
        int16_t vertex;
        bool first, second;
    } cases[] = {{1, true, false}, {3, true, true}, {5, false, true}};
    // Points 0 to 30 belong to the first segment and 31 to 61 to the second. Vertex 3 ends one and
    // starts the other, so moving it renders both.
    for (const Case& c : cases) {
        TBezier b(1);
        SetControls(b, kSeven);
        // Marks in both segments show which were evaluated again.
        b.rendered->vertices->PointAt(10)->SetXY(-1, -1);
        b.rendered->vertices->PointAt(40)->SetXY(-1, -1);
        b.AtPut(c.vertex, new TPoint(int16_t(kSeven[c.vertex].first + 50), 50));
        Pts got = Rendered(b);
        ASSERT_EQ(got.size(), 62u);
        const std::pair<int16_t, int16_t> mark(-1, -1);
        EXPECT_EQ(got[10] != mark, c.first) << c.vertex;
        EXPECT_EQ(got[40] != mark, c.second) << c.vertex;
    }
}

TEST(Bezier, ShrinkingLeavesNoStaleTail) {
    TBezier b(1);
    SetControls(b, kSeven);
    ASSERT_EQ(b.Count(), 62);
    // Six vertices hold one whole segment, so the 31 points of the second must go.
    b.AtFree(6);
    EXPECT_EQ(b.Count(), 31);
    b.SetVertices(nullptr);
    EXPECT_EQ(b.Count(), 0);
    b.Add(new TPoint(0, 0));
    EXPECT_EQ(b.Count(), 0);
    // The vertex added above is still there and completes these six to seven.
    SetControls(b, Pts(kSeven.begin() + 1, kSeven.end()));
    EXPECT_EQ(b.Count(), 62);
    b.FreeAll();
    EXPECT_EQ(b.Count(), 0);
}

TEST(Bezier, Steps) {
    TBezier b(1);
    SetControls(b, kSeven);
    TPointCollection* kept = b.kept;
    // Setting the step it already has must not rebuild anything, hence the same kept object.
    b.SetStep(30);
    EXPECT_EQ(b.kept, kept);
    b.SetStep(10);
    EXPECT_EQ(b.Count(), 22);
    // Zero would divide 10000 by zero. Held to 1, each segment gives its two ends, four points in
    // all.
    b.SetStep(0);
    EXPECT_EQ(b.step, 1);
    EXPECT_EQ(b.Count(), 4);
    b.SetStep(-5);
    EXPECT_EQ(b.step, 1);
    // Above the largest step the parameter would not advance.
    TBezier big(1);
    SetControls(big, Pts(kSeven.begin(), kSeven.begin() + 4));
    big.SetStep(20000);
    EXPECT_EQ(big.step, 10000);
    EXPECT_EQ(big.Count(), 10001);
    Pts got = Rendered(big);
    // At step 10000 t advances by 1 and reaches 10000 exactly, so here the end vertex is met.
    EXPECT_EQ(got.back(), kSeven[3]);
    // Two segments at the largest step pass what a point list holds: the
    // curve keeps what fits, and renders the same again.
    TBezier full(1);
    full.step = 10000;
    SetControls(full, kSeven);
    EXPECT_EQ(full.Count(), maxCollectionSize);
    // Vertex 6 belongs to the segment that was cut off, so rendering it again meets the limit a
    // second time.
    full.AtPut(6, new TPoint(990, 10));
    EXPECT_EQ(full.Count(), maxCollectionSize);
}

TEST(Bezier, MovesAndConversions) {
    TBezier b(1);
    SetControls(b, kSeven);
    Pts before = Rendered(b);
    TPoint d(10, -20);
    b.Offset(&d);
    Pts after = Rendered(b);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].first, before[i].first + 10);
        EXPECT_EQ(after[i].second, before[i].second - 20);
    }
    // The kept vertices must move along with the curve's own.
    EXPECT_EQ(b.kept->PointAt(0)->x, 10);
    EXPECT_EQ(b.First()->y, -20);

    std::unique_ptr<TGraphSpace> s(new TGraphSpace(uNone, 1));
    TMathRect world(0, -500, 2000, 500), display(0, 0, 1000, 1000);
    s->SetWorldRect(&world);
    s->SetMappingRect(&display);
    TPoint want(0, 0), wantVertex(0, 0);
    TPoint last(after.back().first, after.back().second);
    // The expected positions are worked out first, because ConvertToDisplay changes the curve in
    // place.
    s->WorldToDisplay(&last, want);
    s->WorldToDisplay(b.Last(), wantVertex);
    b.ConvertToDisplay(s.get());
    EXPECT_EQ(Rendered(b).back(), std::make_pair(want.x, want.y));
    EXPECT_TRUE(b.Last()->isEqual(wantVertex));
    EXPECT_TRUE(b.kept->Last()->isEqual(wantVertex));

    std::unique_ptr<TBezier> c(b.Copy());
    EXPECT_EQ(c->isA(), 10031);
    EXPECT_EQ(Rendered(*c), Rendered(b));
    EXPECT_NE(c->rendered, b.rendered);
    EXPECT_NE(c->kept, b.kept);
    b.SetStep(5);
    c->CopyFrom(&b);
    // CopyFrom takes the points rendered at step 5 but leaves the target's own step.
    EXPECT_EQ(c->step, 30);
    EXPECT_EQ(Rendered(*c), Rendered(b));
    c->CopyFrom(nullptr);
    b.DrawOn(nullptr);
}

TEST(Bezier, StoredForm) {
    TBezier b(1);
    b.step = 12;
    SetControls(b, Pts(kSeven.begin(), kSeven.begin() + 4));
    std::string s = Stored(&b);
    ASSERT_GE(s.size(), 3u);
    // The step follows the polyline data, before the closing bracket.
    EXPECT_EQ(s.substr(s.size() - 3), Word(12) + "]");
    auto back = RoundTrip(&b);
    EXPECT_EQ(back->step, 12);
    EXPECT_EQ(Rendered(*back), Rendered(b));
    EXPECT_NE(back->kept, nullptr);

    // Steps from a stream are held to the usable range.
    for (auto [stored, want] : {std::pair<int16_t, int16_t>{0, 1}, {-7, 1}, {32000, 10000}}) {
        std::string bytes = s;
        bytes.replace(bytes.size() - 3, 2, Word(stored));
        Read<TBezier> r(bytes);
        ASSERT_TRUE(r.is.good());
        EXPECT_EQ(r.obj->step, want);
    }
    // Every shorter prefix must fail, even the one that lacks just the closing bracket.
    for (size_t n = 0; n < s.size(); ++n) {
        Read<TBezier> cut(s.substr(0, n));
        EXPECT_TRUE(cut.is.fail()) << n;
    }
}
