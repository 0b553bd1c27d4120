// Hit tests of shapes against the platform's own regions over a grid of
// points, and of random simple polygons against an independent geometry
// library where Debian's Python has one.
#include <gtest/gtest.h>
#include <require.h>
#include <shapes.h>
#include <vertex.h>
#include <win16test.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

struct Pt {
    int16_t x, y;
};

// Every point of a grid around the graphic's bounds: Contains answers what
// the region says.
void AgreeOverGrid(TGraphic& g, const std::function<HRGN(TMathRect&)>& make) {
    TMathRect b(0, 0, 0, 0);
    g.GetBoundsRect(b);
    HRGN rgn = make(b);
    ASSERT_NE(rgn, 0);
    int inside = 0;
    for (int y = b.Top() - 3; y <= b.Bottom() + 3; ++y)
        for (int x = b.Left() - 3; x <= b.Right() + 3; ++x) {
            TPoint p{int16_t(x), int16_t(y)};
            BOOL want = PtInRegion(rgn, x, y);
            inside += want != 0;
            ASSERT_EQ(g.Contains(&p) != 0, want != 0) << g.nameOf() << " at " << x << "," << y;
        }
    EXPECT_GT(inside, 0) << g.nameOf();
    DeleteObject(rgn);
}

void Fill(TPolygon& poly, const std::vector<Pt>& pts) {
    for (const Pt& p : pts)
        poly.Add(new TPoint(p.x, p.y));
}

HRGN PolygonRegion(const std::vector<Pt>& pts) {
    std::vector<POINT> v;
    for (const Pt& p : pts)
        v.push_back(POINT{p.x, p.y});
    return CreatePolygonRgn(v.data(), int(v.size()), ALTERNATE);
}

// A star with k points: every second corner of a regular k-gon, joined in
// one closed path that crosses itself.
std::vector<Pt> Star(int k, int cx, int cy, int radius) {
    std::vector<Pt> pts;
    for (int i = 0; i < k; ++i) {
        double a = 2 * M_PI * ((2 * i) % k) / k - M_PI / 2;
        pts.push_back({int16_t(std::lround(cx + radius * std::cos(a))),
                       int16_t(std::lround(cy + radius * std::sin(a)))});
    }
    return pts;
}

// A simple polygon: corners at random radii around a centre, in order of
// their angle.
std::vector<Pt> RandomSimplePolygon(std::mt19937& rng, int n) {
    std::uniform_real_distribution<double> radius(8, 60);
    std::vector<Pt> pts;
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n;
        double r = radius(rng);
        pts.push_back({int16_t(std::lround(80 + r * std::cos(a))),
                       int16_t(std::lround(80 + r * std::sin(a)))});
    }
    return pts;
}

bool HaveShapely() {
    return std::system("/usr/bin/python3 -c 'import shapely' >/dev/null 2>&1") == 0;
}

} // namespace

TEST(HitTests, ShapesAgreeWithTheirRegions) {
    TEllipse oval(10, 20, 70, 55, 1);
    AgreeOverGrid(oval, [](TMathRect& b) {
        return CreateEllipticRgn(b.Left(), b.Top(), b.Right(), b.Bottom());
    });
    TEllipse flipped(70, 55, 10, 20, 1); // corner before origin
    AgreeOverGrid(flipped, [](TMathRect& b) {
        return CreateEllipticRgn(b.Left(), b.Top(), b.Right(), b.Bottom());
    });
    TRoundRect round(5, 5, 95, 50, 1);
    AgreeOverGrid(round, [](TMathRect& b) {
        int d = std::max(b.Width(), b.Height()) / 6;
        return CreateRoundRectRgn(b.Left(), b.Top(), b.Right(), b.Bottom(), d, d);
    });
    // A thick pen widens the bounds the hit test starts from.
    TEllipse thick(10, 10, 50, 50, 1);
    TPen pen(nullptr);
    pen.width = 6;
    thick.SetPen(&pen);
    AgreeOverGrid(thick, [](TMathRect& b) {
        return CreateEllipticRgn(b.Left(), b.Top(), b.Right(), b.Bottom());
    });
}

TEST(HitTests, PolygonsAndStarsAgreeWithTheirRegions) {
    const std::vector<std::vector<Pt>> shapes = {
        {{10, 10}, {60, 15}, {35, 50}},                 // triangle
        {{0, 0}, {40, 0}, {40, 40}, {20, 15}, {0, 40}}, // concave
        Star(5, 50, 50, 40),                            // pentagram
        Star(7, 60, 60, 45),                            // seven points
        {{0, 0}, {40, 40}, {40, 0}, {0, 40}},           // bow tie
    };
    for (const auto& pts : shapes) {
        TPolygon poly(1);
        Fill(poly, pts);
        AgreeOverGrid(poly, [&](TMathRect&) { return PolygonRegion(pts); });
    }
    // Under the alternate rule a pentagram's middle is a hole.
    TPolygon star(1);
    Fill(star, Star(5, 50, 50, 40));
    TPoint middle(50, 50), tip(50, 15);
    EXPECT_FALSE(star.Contains(&middle));
    EXPECT_TRUE(star.Contains(&tip));
    EXPECT_FALSE(star.Contains(nullptr));
}

TEST(HitTests, RandomPolygonsAgreeWithShapely) {
    if (!HaveShapely())
        KJ_MISSING("Debian's python3 has no shapely module (python3-shapely not installed)");
    std::mt19937 rng(1994);
    std::string script = win16test::WindowsDir() + "/hits.py";
    std::string data = win16test::WindowsDir() + "/hits.txt";
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // One polygon per line; answers, per grid point, 1 inside, 0 outside
        // and 2 within a unit and a half of the outline, where pixel rules
        // and exact geometry may differ.
        std::fputs("import sys\n"
                   "from shapely.geometry import Polygon, Point\n"
                   "for line in open(sys.argv[1]):\n"
                   "    v = list(map(int, line.split()))\n"
                   "    poly = Polygon(list(zip(v[0::2], v[1::2])))\n"
                   "    out = []\n"
                   "    for y in range(0, 161, 4):\n"
                   "        for x in range(0, 161, 4):\n"
                   "            p = Point(x, y)\n"
                   "            if poly.exterior.distance(p) < 1.5: out.append('2')\n"
                   "            else: out.append('1' if poly.contains(p) else '0')\n"
                   "    print(''.join(out))\n",
                   f);
        std::fclose(f);
    }
    std::vector<std::vector<Pt>> polys;
    for (int i = 0; i < 20; ++i)
        polys.push_back(RandomSimplePolygon(rng, 5 + i % 12));
    {
        FILE* f = std::fopen(data.c_str(), "w");
        ASSERT_NE(f, nullptr);
        for (const auto& pts : polys) {
            for (const Pt& p : pts)
                std::fprintf(f, "%d %d ", p.x, p.y);
            std::fputs("\n", f);
        }
        std::fclose(f);
    }
    FILE* py = popen(("/usr/bin/python3 " + script + " " + data).c_str(), "r");
    ASSERT_NE(py, nullptr);
    char line[4096];
    int compared = 0;
    for (const auto& pts : polys) {
        ASSERT_NE(std::fgets(line, sizeof line, py), nullptr);
        TPolygon poly(1);
        Fill(poly, pts);
        int k = 0;
        for (int y = 0; y <= 160; y += 4)
            for (int x = 0; x <= 160; x += 4, ++k) {
                if (line[k] == '2') continue;
                TPoint p{int16_t(x), int16_t(y)};
                EXPECT_EQ(poly.Contains(&p) != 0, line[k] == '1') << x << "," << y;
                ++compared;
            }
    }
    EXPECT_EQ(pclose(py), 0);
    EXPECT_GT(compared, 1000);
}
