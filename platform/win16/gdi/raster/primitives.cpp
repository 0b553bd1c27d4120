/*
 * Turns ellipses, rounded rectangles, polygons and lines into regions or pixel lists, deciding
 * coverage by pixel centres. Coordinates are doubled, so that centres at half positions become
 * whole numbers. EllipseRow is the shared core of ellipses, rounded corners and discs, while
 * WideLine joins two discs with a scaled polygon. An optional limit saves work by narrowing the
 * rows first; ellipses, rounded rectangles and polygons may still reach past its left and right
 * sides. Sector tests a pixel's direction from a centre against two rays.
 */
#include "primitives.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace win16::detail {

namespace {

// Division in C++ drops the fraction towards zero, which is wrong for negative coordinates: -3 / 2
// is -1, but the floor is -2. CeilDiv(-3, 2) gives -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// The pixels of row ry (0-based) of the ellipse in a w x h box, as the
// first and last column; false when the row is empty.  A pixel is inside
// when its centre is: with doubled coordinates X = 2x + 1 - w and
// Y = 2ry + 1 - h, X^2 h^2 + Y^2 w^2 <= w^2 h^2.
bool EllipseRow(int64_t w, int64_t h, int64_t ry, int64_t& first, int64_t& last) {
    // For w = h = 4 and ry = 0, Y is -3 and limit is 16 * (16 - 9) = 112. The root of 112 / 16
    // cuts to 2, parity lowers X to 1, and the row is columns 1 to 2.
    int64_t Y = 2 * ry + 1 - h;
    int64_t X;
    if (w < 40000 && h < 40000) { // the products fit in 64 bits
        int64_t hh = h * h, limit = w * w * (hh - Y * Y);
        if (limit < 0) return false;
        X = int64_t(std::sqrt(double(limit) / double(hh)));
        // The root in double can be slightly off, so these loops settle on the largest X that
        // meets the test in exact integers.
        while (X > 0 && X * X * hh > limit)
            --X;
        while ((X + 1) * (X + 1) * hh <= limit)
            ++X;
    } else {
        using Wide = __int128;
        Wide limit = Wide(w) * w * (Wide(h) * h - Wide(Y) * Y); // >= X^2 h^2
        if (limit < 0) return false;
        Wide hh = Wide(h) * h;
        X = int64_t(std::sqrt(double(limit) / double(hh)));
        while (X > 0 && Wide(X) * X * hh > limit)
            --X;
        while (Wide(X + 1) * (X + 1) * hh <= limit)
            ++X;
    }
    // Pixel centres have only X of this parity, so X drops to the nearest one inside. With w = 2,
    // h = 100 and ry = 0, X goes from 0 to -1 and the row is empty.
    if ((X & 1) != ((w + 1) & 1)) --X; // X runs over values of the parity of w + 1
    if (X < 0) return false;
    first = (w - 1 - X) / 2;
    last = (w - 1 + X) / 2;
    return true;
}

void Order(int32_t& l, int32_t& t, int32_t& r, int32_t& b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
}

// The rows [from, to) narrowed to the limit.
void Rows(int64_t& from, int64_t& to, const Box* limit) {
    // The result may have from at or past to; the callers' loops then do nothing.
    if (!limit) return;
    from = std::max<int64_t>(from, limit->top);
    to = std::min<int64_t>(to, limit->bottom);
}

} // namespace

Region EllipseArea(int32_t l, int32_t t, int32_t r, int32_t b, const Box* limit) {
    Order(l, t, r, b);
    int64_t w = int64_t(r) - l, h = int64_t(b) - t;
    RegionBuilder out;
    if (w == 0 || h == 0) return out.Finish();
    int64_t from = t, to = b;
    Rows(from, to, limit);
    // ry counts from the true top, not from the narrowed one, so a limit picks rows without
    // changing the shape.
    for (int64_t ry = from - t; ry < to - t; ++ry) {
        int64_t first, last;
        if (EllipseRow(w, h, ry, first, last))
            out.Add(int32_t(t + ry), int32_t(l + first), int32_t(l + last + 1));
    }
    return out.Finish();
}

Region RoundRectArea(int32_t l, int32_t t, int32_t r, int32_t b, int32_t w, int32_t h,
                     const Box* limit) {
    Order(l, t, r, b);
    int64_t W = int64_t(r) - l, H = int64_t(b) - t;
    // The corner ellipse takes the size of w and h without their sign, and never exceeds the box.
    int64_t cw = std::min<int64_t>(std::abs(int64_t(w)), W);
    int64_t ch = std::min<int64_t>(std::abs(int64_t(h)), H);
    // A corner of at most one pixel rounds nothing off. This rectangle is returned whole, not
    // narrowed to limit.
    if (cw <= 1 || ch <= 1) return Region::FromRect(l, t, r, b);
    RegionBuilder out;
    int64_t half = ch / 2;
    int64_t from = t, to = b;
    Rows(from, to, limit);
    for (int64_t y = from; y < to; ++y) {
        // -1 marks a straight row. With ch = 5 in a box 20 high, rows 0 and 1 use ellipse rows 0
        // and 1, and rows 18 and 19 use 3 and 4; the rows between have no inset.
        int64_t ry = -1;
        if (y - t < half)
            ry = y - t;
        else if (b - y <= half)
            ry = ch - (b - y);
        int64_t inset = 0;
        if (ry >= 0) {
            int64_t first, last;
            if (!EllipseRow(cw, ch, ry, first, last)) continue;
            inset = first;
        }
        out.Add(int32_t(y), int32_t(l + inset), int32_t(r - inset));
    }
    return out.Finish();
}

Region PolygonArea(const Pt* pts, std::size_t n, int fillMode, const Box* limit) {
    return PolygonAreaScaled(pts, n, fillMode, 1, limit);
}

// Sweeps the pixel rows downwards with a list of active edges. Points are in units of 1/scale
// pixel, and the last point is joined to the first.
Region PolygonAreaScaled(const Pt* pts, std::size_t n, int fillMode, int32_t scale,
                         const Box* limit) {
    using Wide = __int128;
    RegionBuilder out;
    if (n < 3 || scale < 1) return out.Finish();
    const int64_t S = scale;
    struct Edge {
        int64_t top, bottom; // the pixel rows whose centre lines it crosses: [top, bottom)
        Pt a, c;
    };
    std::vector<Edge> edges;
    for (std::size_t i = 0; i < n; ++i) {
        Pt a = pts[i], c = pts[(i + 1) % n];
        // A level edge never crosses a row's centre line at a single point, and would make dy zero
        // below.
        if (a.y == c.y) continue;
        // Leaving hi out makes a vertex between two descending edges count once. At scale 1 an
        // edge from y = 2 to 5 gets CeilDiv(3, 2) = 2 and CeilDiv(9, 2) = 5, so rows 2 to 4.
        int64_t lo = std::min(a.y, c.y), hi = std::max(a.y, c.y);
        // rows y whose centre (2y + 1) S / 2 lies in [lo, hi)
        edges.push_back(Edge{CeilDiv(2 * lo - S, 2 * S), CeilDiv(2 * hi - S, 2 * S), a, c});
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& p, const Edge& q) { return p.top < q.top; });
    if (edges.empty()) return out.Finish();
    int64_t from = edges.front().top, to = from;
    for (const Edge& e : edges)
        to = std::max(to, e.bottom);
    Rows(from, to, limit);
    struct Cross {
        int64_t x;
        int dir;
    };
    std::vector<Cross> cross;
    std::vector<const Edge*> active;
    std::size_t next = 0;
    for (int64_t y = from; y < to; ++y) {
        while (next < edges.size() && edges[next].top <= y)
            active.push_back(&edges[next++]);
        // When limit moved the start down, edges that ended above it are added in the first pass
        // and must be taken out again here.
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [y](const Edge* e) { return e->bottom <= y || e->top > y; }),
                     active.end());
        cross.clear();
        for (const Edge* e : active) {
            // the first pixel whose centre lies at or right of the crossing
            // of the edge with the row's centre line
            Pt a = e->a, c = e->c;
            // The products of coordinates and differences can pass 64 bits.
            Wide dy = Wide(c.y) - a.y, dx = Wide(c.x) - a.x;
            // For the edge (0, 0) to (4, 4) at scale 1 and y = 1, num is 3 * 4 - 4 = 8 and den is
            // 8, giving pixel 1, whose centre 1.5 lies on the crossing.
            Wide num = Wide(2 * int64_t(a.x)) * dy + (Wide(2 * y + 1) * S - 2 * Wide(a.y)) * dx -
                       Wide(S) * dy;
            Wide den = 2 * Wide(S) * dy;
            if (den < 0) num = -num, den = -den;
            Wide q = num / den;
            // Truncation already rounds a negative quotient up, so only a positive one needs the
            // extra step.
            if (num % den != 0 && num > 0) ++q; // the ceiling
            cross.push_back(Cross{int64_t(q), dy > 0 ? 1 : -1});
        }
        // Crossings at the same x may come in either order: Add drops an empty span, and the
        // builder joins spans that touch.
        std::sort(cross.begin(), cross.end(),
                  [](const Cross& p, const Cross& q) { return p.x < q.x; });
        if (fillMode == WINDING) {
            // A span runs from where the count leaves zero to where it returns. Directions +1, +1,
            // -1, -1 at x = 0, 3, 6, 9 fill 0 to 9, while the alternate rule fills 0 to 3 and 6 to
            // 9.
            int wind = 0;
            int64_t start = 0;
            for (const Cross& c : cross) {
                int before = wind;
                wind += c.dir;
                if (before == 0 && wind != 0) start = c.x;
                if (before != 0 && wind == 0) out.Add(int32_t(y), int32_t(start), int32_t(c.x));
            }
        } else {
            for (std::size_t i = 0; i + 1 < cross.size(); i += 2)
                out.Add(int32_t(y), int32_t(cross[i].x), int32_t(cross[i + 1].x));
        }
    }
    return out.Finish();
}

Region WideLine(Pt a, Pt b, int32_t width, const Box* limit) {
    SpanSet ends;
    AddDisc(ends, a.x, a.y, width, limit);
    AddDisc(ends, b.x, b.y, width, limit);
    Region r = ends.Finish();
    // Equal ends need only the disc; going on would divide by a length of zero.
    if (a.x == b.x && a.y == b.y) return r;
    // the band between the two tips, through their centres, in 16ths of a pixel
    constexpr int32_t S = 16;
    // AddDisc puts width 3 on x - 1 to x + 2, centred at x + 0.5, and width 4 on x - 2 to x + 2,
    // centred at x. The band must use the same centre to meet the discs evenly.
    double half = (width & 1) ? 0.5 : 0.0;
    double ax = (a.x + half) * S, ay = (a.y + half) * S, bx = (b.x + half) * S,
           by = (b.y + half) * S;
    double len = std::hypot(bx - ax, by - ay);
    // The normal is half the width long, in 16ths: a level line of width 4 gives a vertical offset
    // of 32, or 2 pixels to each side.
    double nx = -(by - ay) / len * width * S / 2, ny = (bx - ax) / len * width * S / 2;
    auto P = [](double x, double y) {
        return Pt{int32_t(std::lround(x)), int32_t(std::lround(y))};
    };
    Pt band[4] = {P(ax + nx, ay + ny), P(bx + nx, by + ny), P(bx - nx, by - ny),
                  P(ax - nx, ay - ny)};
    return Region::Combine(r, PolygonAreaScaled(band, 4, ALTERNATE, S, limit), RGN_OR);
}

// Steps along the longer axis and leaves out the end point, so equal ends yield nothing. Pixels
// are appended to out, which is not cleared.
void LinePixels(Pt from, Pt to, std::vector<Pt>& out, const Box* limit) {
    int64_t dx = std::abs(int64_t(to.x) - from.x), dy = std::abs(int64_t(to.y) - from.y);
    int sx = to.x >= from.x ? 1 : -1, sy = to.y >= from.y ? 1 : -1;
    bool xMajor = dx >= dy;
    int64_t steps = xMajor ? dx : dy, first = 0, last = steps; // [first, last)
    if (limit) {
        // only the steps whose major coordinate lies inside the limit
        int64_t start = xMajor ? from.x : from.y, s = xMajor ? sx : sy;
        int64_t lo = xMajor ? limit->left : limit->top, hi = xMajor ? limit->right : limit->bottom;
        // Turns the limit into step numbers. Going left from 10 with columns 0 to 7 allowed, a is
        // 3 and b is 10.
        int64_t a = s > 0 ? lo - start : start - (hi - 1), b = s > 0 ? hi - 1 - start : start - lo;
        first = std::max<int64_t>(first, a);
        last = std::min<int64_t>(last, b + 1);
    }
    for (int64_t i = first; i < last; ++i) {
        // Rounds the minor offset to the nearest pixel: dx = 5 and dy = 2 give 0, 0, 1, 1, 2. It
        // is worked out from i alone, so starting late because of limit leaves the pixels
        // unchanged.
        int64_t step = xMajor ? (2 * i * dy + dx) / (2 * dx) : (2 * i * dx + dy) / (2 * dy);
        Pt p = xMajor ? Pt{int32_t(from.x + sx * i), int32_t(from.y + sy * step)}
                      : Pt{int32_t(from.x + sx * step), int32_t(from.y + sy * i)};
        if (limit &&
            (p.x < limit->left || p.x >= limit->right || p.y < limit->top || p.y >= limit->bottom))
            continue;
        out.push_back(p);
    }
}

void AddDisc(SpanSet& set, int32_t x, int32_t y, int32_t width, const Box* limit) {
    // The single point is added without looking at limit.
    if (width <= 1) {
        set.AddPoint(x, y);
        return;
    }
    int64_t l = int64_t(x) - width / 2, t = int64_t(y) - width / 2;
    int64_t from = t, to = t + width;
    Rows(from, to, limit);
    for (int64_t row = from; row < to; ++row) {
        int64_t first, last;
        if (EllipseRow(width, width, row - t, first, last)) {
            int64_t x1 = l + first, x2 = l + last + 1;
            // Discs are cut at the sides as well as by rows, so a span can vanish here.
            if (limit)
                x1 = std::max<int64_t>(x1, limit->left), x2 = std::min<int64_t>(x2, limit->right);
            if (x1 < x2) set.Add(int32_t(row), int32_t(x1), int32_t(x2));
        }
    }
}

namespace {

Pt OnEllipse(int32_t l, int32_t t, int32_t r, int32_t b, Pt toward) {
    double cx = (double(l) + r) / 2, cy = (double(t) + b) / 2;
    double a = (double(r) - l) / 2, c = (double(b) - t) / 2;
    double dx = toward.x - cx, dy = toward.y - cy;
    Pt p{int32_t(std::floor(cx)), int32_t(std::floor(cy))};
    if (a > 0 && c > 0 && (dx != 0 || dy != 0)) {
        // Stretches the ray so that it meets the ellipse: k makes the two squared ratios sum to 1.
        // A flat box or a point at the centre has no such ray and keeps the centre.
        double k = 1 / std::sqrt((dx / a) * (dx / a) + (dy / c) * (dy / c));
        p.x = int32_t(std::floor(cx + k * dx));
        p.y = int32_t(std::floor(cy + k * dy));
    }
    // The right and bottom edges lie outside the box, so a point at r moves to r - 1. The inner
    // max keeps the clamp range valid when the box is flat.
    p.x = std::clamp(p.x, l, std::max(l, r - 1));
    p.y = std::clamp(p.y, t, std::max(t, b - 1));
    return p;
}

} // namespace

Sector::Sector(int32_t l, int32_t t, int32_t r, int32_t b, Pt start, Pt end) {
    Order(l, t, r, b);
    cx2_ = int64_t(l) + r;
    cy2_ = int64_t(t) + b;
    // Both rays are kept relative to the doubled centre with y turned upwards, so a positive cross
    // product means a counterclockwise turn from start to end.
    sx_ = 2 * int64_t(start.x) - cx2_;
    sy_ = cy2_ - 2 * int64_t(start.y);
    ex_ = 2 * int64_t(end.x) - cx2_;
    ey_ = cy2_ - 2 * int64_t(end.y);
    int64_t cross = sx_ * ey_ - sy_ * ex_;
    int64_t dot = sx_ * ex_ + sy_ * ey_;
    // A ray without direction, or two rays pointing the same way, select the full turn. Opposite
    // rays give cross = 0 with a negative dot, and fall to the second test in Contains.
    whole_ = (sx_ == 0 && sy_ == 0) || (ex_ == 0 && ey_ == 0) || (cross == 0 && dot > 0);
    convex_ = cross > 0;
    startOn_ = OnEllipse(l, t, r, b, start);
    endOn_ = OnEllipse(l, t, r, b, end);
    centre_ = Pt{int32_t(FloorDiv(cx2_, 2)), int32_t(FloorDiv(cy2_, 2))};
}

// Checks direction only, not whether the pixel lies within the ellipse.
bool Sector::Contains(int32_t x, int32_t y) const {
    if (whole_) return true;
    int64_t px = 2 * int64_t(x) + 1 - cx2_, py = cy2_ - (2 * int64_t(y) + 1);
    int64_t sp = sx_ * py - sy_ * px; // > 0: p lies counterclockwise of start
    int64_t pe = px * ey_ - py * ex_; // > 0: end lies counterclockwise of p
    // Below a half turn the pixel must be past start and before end. Otherwise only the wedge
    // strictly between end and start is left out. Pixels on either ray count as inside in both
    // cases.
    if (convex_) return sp >= 0 && pe >= 0;
    return !(sp < 0 && pe < 0);
}

} // namespace win16::detail
