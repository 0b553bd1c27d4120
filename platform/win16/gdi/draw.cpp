// Lines and filled shapes: MoveTo, LineTo, Polyline, Polygon, Rectangle,
// RoundRect, Ellipse, Arc, Pie, Chord, SetPixel and GetPixel.
//
// Every shape is first worked out as the regions it covers in device
// units (outline and inside), then painted once with the raster mode, so
// an exclusive-or drawing touches each pixel once.
#include <windows.h>

#include <cmath>
#include <functional>

#include "gdistate.h"
#include "raster/primitives.h"

namespace {

using namespace win16::detail;

// Turns GDI drawing calls into device-unit pixel areas and paints them on the context's surface.
// Calls that draw look up the context, record themselves for a metafile, add a journal line and
// convert their coordinates before working out any area. Open lines collect into one Strokes and
// are painted together, while boxes, ellipses and curves go through DrawClosed, which fills the
// inside and then paints the outline ring. The context carries two things from call to call: the
// current position, in logical units, and styleStep, which lets dashes run on across joined lines.
// MoveTo sets both, and LineTo reads and advances them.
struct PenState {
    bool null = false;
    bool inside = false; // PS_INSIDEFRAME: the outline stays inside the box
    int style = PS_SOLID;
    int32_t width = 1;
    COLORREF color = 0;
};

// The width is scaled along x only. A width of 0, or one that scales below a pixel, becomes 1.
// PS_INSIDEFRAME is kept as a flag and otherwise drawn as a solid pen.
PenState PenOf(Dc& dc) {
    const LOGPEN& lp = CurrentPen(dc);
    PenState p;
    p.color = lp.lopnColor;
    p.null = lp.lopnStyle == PS_NULL;
    p.inside = lp.lopnStyle == PS_INSIDEFRAME;
    p.style = p.inside ? PS_SOLID : int(lp.lopnStyle);
    p.width = lp.lopnWidth.x == 0 ? 1 : std::max<int32_t>(1, LengthToDeviceX(dc, lp.lopnWidth.x));
    if (p.width > 1) p.style = PS_SOLID; // wide pens draw solid
    return p;
}

// A range test that leaves out PS_SOLID below and PS_NULL above. PenOf has already made wide pens
// solid, so a styled pen is exactly one pixel wide.
bool Styled(const PenState& p) { return p.style >= PS_DASH && p.style <= PS_DASHDOTDOT; }

// Dashes and gaps of the styles, in pixels.
bool StyleOn(int style, uint32_t step) {
    // Run lengths alternate on and off, starting with on. The periods add up to 24, 6, 24 and 24
    // pixels.
    static const uint8_t dash[] = {18, 6}, dot[] = {3, 3}, dashdot[] = {9, 6, 3, 6},
                         dashdotdot[] = {9, 3, 3, 3, 3, 3};
    const uint8_t* p;
    std::size_t n;
    switch (style) {
    case PS_DASH:
        p = dash, n = 2;
        break;
    case PS_DOT:
        p = dot, n = 2;
        break;
    case PS_DASHDOT:
        p = dashdot, n = 4;
        break;
    default:
        p = dashdotdot, n = 6;
        break;
    }
    uint32_t period = 0;
    for (std::size_t i = 0; i < n; ++i)
        period += p[i];
    // Walks the runs to find the one holding this step; even runs are on. For PS_DASHDOT, step 40
    // leaves 16, then 7 after the 9-pixel dash and 1 after the 6-pixel gap, which falls in the
    // 3-pixel dot: on.
    uint32_t at = step % period;
    for (std::size_t i = 0; i < n; ++i) {
        if (at < p[i]) return i % 2 == 0;
        at -= p[i];
    }
    // The remainder is smaller than the period, so one of the runs has already answered.
    return true;
}

// What one drawing call collects before it paints. A pen fills either the spans (one pixel wide)
// or the wide region, not both.
struct Strokes {
    SpanSet ink, gap;
    Region wide; // what wide pens cover
};

// Where drawing can show, grown by a margin: nothing beyond it is worked out.
Box Limit(Dc& dc, int32_t margin) {
    // Growing the bounds keeps shape edges that lie just outside the drawable area from being cut
    // off as if they ended there.
    Box b = Drawable(dc).Bounds();
    return Box{b.left - margin, b.top - margin, b.right + margin, b.bottom + margin};
}

// Adds the line from a to b. Callers that join segments pass withEnd as false, so that the shared
// point is not added by both; withEnd adds b itself. It has no effect on wide pens.
void AddSegment(Dc& dc, const PenState& pen, Strokes& s, Pt a, Pt b, bool withEnd) {
    if (pen.width > 1) {
        Box seen = Limit(dc, 0);
        // Joining by union means that overlapping wide segments still cover each pixel once, which
        // matters for raster modes such as R2_XORPEN.
        s.wide = Region::Combine(s.wide, WideLine(a, b, pen.width, &seen), RGN_OR);
        return;
    }
    // The buffer is kept between calls to save allocations, so it must be cleared before each use.
    static thread_local std::vector<Pt> pts;
    pts.clear();
    Box lim = Limit(dc, 2);
    LinePixels(a, b, pts, &lim);
    if (withEnd) pts.push_back(b);
    // Widened to 64 bits before subtracting, as the difference of two 32-bit coordinates may not
    // fit in 32 bits.
    int64_t dx = std::abs(int64_t(b.x) - a.x), dy = std::abs(int64_t(b.y) - a.y);
    bool xMajor = dx >= dy;
    for (const Pt& p : pts) {
        if (Styled(pen)) {
            // the dashes run on from the line's start, seen or not
            int64_t step = xMajor ? std::abs(int64_t(p.x) - a.x) : std::abs(int64_t(p.y) - a.y);
            (StyleOn(pen.style, uint32_t(dc.styleStep + step)) ? s.ink : s.gap).AddPoint(p.x, p.y);
        } else {
            s.ink.AddPoint(p.x, p.y);
        }
    }
    // Advances by the full length along the longer axis, even when part of the line was clipped.
    // After a line from (0,0) to (10,4) the next segment starts 10 steps further on, so the
    // pattern does not depend on what is visible.
    dc.styleStep += uint32_t(xMajor ? dx : dy);
}

// Gaps are painted in the background colour, with the same raster mode, only when the background
// mode is OPAQUE; otherwise their pixels stay untouched. Callers must pass ink and gap areas that
// do not overlap, or the shared pixels are painted twice.
void PaintPen(Dc& dc, const PenState& pen, const Region& ink, const Region& gap) {
    Paint p;
    p.color = ResolveColor(dc, pen.color);
    PaintArea(dc, ink, p, dc.a.rop2);
    if (!gap.Empty() && dc.a.bkMode == OPAQUE) {
        p.color = ResolveColor(dc, dc.a.bk);
        PaintArea(dc, gap, p, dc.a.rop2);
    }
}

void PaintStrokes(Dc& dc, const PenState& pen, Strokes& s) {
    Region ink = Region::Combine(s.ink.Finish(), s.wide, RGN_OR), gap = s.gap.Finish();
    PaintPen(dc, pen, ink, gap);
}

// An empty area returns before the brush is resolved, and a hollow brush paints nothing.
void PaintFill(Dc& dc, const Region& area) {
    Paint p;
    if (!area.Empty() && BrushPaint(dc, CurrentBrush(dc), p)) PaintArea(dc, area, p, dc.a.rop2);
}

Pt Dev(const Dc& dc, int x, int y) { return Pt{ToDeviceX(dc, x), ToDeviceY(dc, y)}; }

std::string Args(std::initializer_list<int32_t> v) {
    std::string s;
    for (int32_t x : v) {
        if (!s.empty()) s += ',';
        s += std::to_string(x);
    }
    return s;
}

// Points are separated by spaces and coordinates by commas: (1,2) and (3,4) give "1,2 3,4".
std::string PointsText(const std::vector<Pt>& pts) {
    std::string s;
    for (const Pt& p : pts) {
        if (!s.empty()) s += ' ';
        s += std::to_string(p.x) + "," + std::to_string(p.y);
    }
    return s;
}

// A box in device units; r and b lie just past the last column and row.
struct DevBox {
    int32_t l, t, r, b;
};

// The edges are ordered after conversion, not before, because a mapping mode may turn an axis
// round. Later code relies on l <= r and t <= b.
DevBox BoxOf(const Dc& dc, int l, int t, int r, int b) {
    DevBox d{ToDeviceX(dc, l), ToDeviceY(dc, t), ToDeviceX(dc, r), ToDeviceY(dc, b)};
    if (d.l > d.r) std::swap(d.l, d.r);
    if (d.t > d.b) std::swap(d.t, d.b);
    return d;
}

using AreaFn = std::function<Region(int32_t, int32_t, int32_t, int32_t, int32_t, const Box*)>;
using Keep = std::function<bool(int32_t, int32_t)>;

// The pixels of a styled outline that fall on dashes, by their place along
// the outline of the box.
void SplitByStyle(const Region& ring, const DevBox& box, int style, Region& ink, Region& gap) {
    double cx = (box.l + box.r) / 2.0, cy = (box.t + box.b) / 2.0;
    double a = (box.r - box.l) / 2.0, c = (box.b - box.t) / 2.0;
    // Ramanujan's approximation of an ellipse's perimeter from its half axes. With both at 10 it
    // gives 20 times pi, about 62.8 pixels.
    double perimeter = M_PI * (3 * (a + c) - std::sqrt((3 * a + c) * (a + 3 * c)));
    auto step = [&](int32_t x, int32_t y) {
        // The angle of the pixel's centre, counter-clockwise from the right-hand side, since y is
        // turned upwards. atan2 answers from -pi to pi, so the negative half is moved up to make
        // the steps run from 0 round to the full perimeter.
        double th = std::atan2(cy - (y + 0.5), (x + 0.5) - cx);
        if (th < 0) th += 2 * M_PI;
        return uint32_t(th / (2 * M_PI) * perimeter);
    };
    ink = ring.Filtered([&](int32_t x, int32_t y) { return StyleOn(style, step(x, y)); });
    // Whatever is not ink is gap, so the two parts cover the ring without overlapping.
    gap = Region::Combine(ring, ink, RGN_DIFF);
}

// Draws a closed shape of the family area (rectangle, rounded rectangle,
// ellipse): the inside with the brush, the outline with the pen.  grow is
// how much a corner size grows with the box.  keep, when given, leaves out
// pixels (arcs, pies and chords); extra adds pen lines (their radials and
// chords).
void DrawClosed(Dc& dc, DevBox box, const AreaFn& area, bool fill, const Keep& keep,
                const std::function<void(const PenState&, Strokes&)>& extra) {
    PenState pen = PenOf(dc);
    Box lim = Limit(dc, 1);
    Region seen = Region::FromBox(lim);
    // Cuts the region to the visible box before the per-pixel test, so a huge shape does not cost
    // a call for each pixel out of sight.
    auto filtered = [&](Region r) {
        return keep ? Region::Combine(r, seen, RGN_AND).Filtered(keep) : r;
    };
    if (pen.null) {
        // without a pen the figure comes out one pixel smaller
        if (fill) PaintFill(dc, filtered(area(box.l, box.t, box.r - 1, box.b - 1, 0, &lim)));
        return;
    }
    int32_t w = pen.width;
    // Splits the pen width round the box edge, the odd pixel going to the right and bottom. A
    // width of 4 gives o = 1 and e = 2: the left band runs from l - 1 to l + 3 and the right band
    // from r - 2 to r + 2, four pixels each. PS_INSIDEFRAME keeps both at 0, so the whole band
    // lies inside.
    int32_t o = pen.inside ? 0 : (w - 1) / 2;
    int32_t e = pen.inside ? 0 : w - 1 - o;
    Region outer = area(box.l - o, box.t - o, box.r + e, box.b + e, o + e, &lim);
    Region inner =
        area(box.l + w - o, box.t + w - o, box.r - w + e, box.b - w + e, -(2 * w - o - e), &lim);
    if (fill) PaintFill(dc, filtered(inner));
    // The ring excludes the filled inside, so fill and outline do not paint the same pixel. When
    // the box is too small for an inside, inner is empty and the ring is the whole outer shape.
    Region ring = filtered(Region::Combine(outer, inner, RGN_DIFF));
    Strokes s;
    if (extra) extra(pen, s);
    Region lines = Region::Combine(s.ink.Finish(), s.wide, RGN_OR);
    if (Styled(pen)) {
        Region ink, gap;
        SplitByStyle(Region::Combine(ring, seen, RGN_AND), box, pen.style, ink, gap);
        PaintPen(dc, pen, Region::Combine(ink, lines, RGN_OR), gap);
    } else {
        // Outline and added lines are joined first, so the pixels where a radial meets the curve
        // are painted once.
        PaintPen(dc, pen, Region::Combine(ring, lines, RGN_OR), Region{});
    }
}

// A rectangle needs neither the corner growth nor the limit; they are there to match AreaFn. The
// inside of a small box can turn over, as when a 1-pixel box shrinks by one on each side, and must
// count as empty.
Region RectArea(int32_t l, int32_t t, int32_t r, int32_t b, int32_t, const Box*) {
    if (l >= r || t >= b) return Region{};
    return Region::FromRect(l, t, r, b);
}

Region EllipseOf(int32_t l, int32_t t, int32_t r, int32_t b, int32_t, const Box* limit) {
    if (l >= r || t >= b) return Region{};
    return EllipseArea(l, t, r, b, limit);
}

// A count and the points, as the polygon records keep them.
std::vector<uint16_t> MetaPoints(const POINT* pts, int n) {
    // Coordinates stay logical and keep their low 16 bits, so -1 is stored as 0xFFFF. x comes
    // before y here, unlike the reversed parameters of MetaRecord. Two points make five words.
    std::vector<uint16_t> w = {uint16_t(n)};
    for (int i = 0; i < n; ++i) {
        w.push_back(uint16_t(pts[i].x));
        w.push_back(uint16_t(pts[i].y));
    }
    return w;
}

// The common body of Arc (kind 0), Pie (1) and Chord (2). The two extra points only give
// directions from the centre; the ends of the curve are worked out on the ellipse.
BOOL Curve(const char* name, HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2,
           int kind) {
    Dc* dc = FindDc(hdc);
    if (!dc) return FALSE;
    MetaRecord(hdc,
               kind == 0   ? META_ARC
               : kind == 1 ? META_PIE
                           : META_CHORD,
               {y2, x2, y1, x1, b, r, t, l});
    Pt s = Dev(*dc, x1, y1), e = Dev(*dc, x2, y2);
    DevBox box = BoxOf(*dc, l, t, r, b);
    Journal(*dc, std::string(name) + "(" +
                     Args({ToDeviceX(*dc, l), ToDeviceY(*dc, t), ToDeviceX(*dc, r),
                           ToDeviceY(*dc, b), s.x, s.y, e.x, e.y}) +
                     ")");
    // A box without width or height has nothing to draw, but the call is already recorded and
    // journalled and still succeeds.
    if (box.l == box.r || box.t == box.b) return TRUE;
    Sector sector(box.l, box.t, box.r, box.b, s, e);
    Pt from = sector.StartOnEllipse(), to = sector.EndOnEllipse(), c = sector.Centre();
    Keep keep;
    std::function<void(const PenState&, Strokes&)> extra;
    if (kind == 0 || kind == 1) { // arc, pie
        keep = [sector](int32_t x, int32_t y) { return sector.Contains(x, y); };
        if (kind == 1)
            extra = [&](const PenState& pen, Strokes& st) {
                // Both radials include their end pixel, so they reach the curve.
                AddSegment(*dc, pen, st, c, from, true);
                AddSegment(*dc, pen, st, c, to, true);
            };
    } else { // chord: the side of the line between the ends that holds the arc
        double cx = (box.l + box.r) / 2.0, cy = (box.t + box.b) / 2.0;
        double ax = s.x - cx, ay = cy - s.y, bx = e.x - cx, by = cy - e.y; // y upwards
        double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        double cross = ax * by - ay * bx, dot = ax * bx + ay * by;
        // With a point on the centre, or both in the same direction, no side can be chosen. keep
        // then stays empty and the whole ellipse is drawn.
        if (la > 0 && lb > 0 && !(cross == 0 && dot > 0)) {
            // Brought to unit length so that their sum halves the angle between them, however far
            // away the given points lie.
            ax /= la, ay /= la, bx /= lb, by /= lb;
            // The sum points to the middle of the shorter way round. The arc runs
            // counter-clockwise from start to end, so a negative cross product means it takes the
            // longer way and the direction is reversed. Start right and end top give (1,1);
            // swapped, they give (-1,-1).
            double mx = ax + bx, my = ay + by; // towards the middle of the arc
            if (std::hypot(mx, my) < 1e-9)
                mx = -ay, my = ax; // half a turn: a quarter on from the start
            else if (cross < 0)
                mx = -mx, my = -my;
            double reach = 4.0 * (box.r - box.l + box.b - box.t);
            double rx = cx + mx * reach, ry = cy - my * reach;
            double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
            // The sign tells which side of the chord a point lies on, and 0 means on the line. The
            // reference point towards the middle of the arc decides which sign to keep.
            auto side = [=](double x, double y) { return dx * (y - from.y) - dy * (x - from.x); };
            bool refPositive = side(rx, ry) > 0;
            keep = [=](int32_t x, int32_t y) {
                double v = side(x, y);
                return v == 0 || (v > 0) == refPositive;
            };
        }
        extra = [&](const PenState& pen, Strokes& st) { AddSegment(*dc, pen, st, from, to, true); };
    }
    // Only the arc is left unfilled. The callbacks may refer to locals of this function because
    // DrawClosed finishes with them before it returns.
    DrawClosed(*dc, box, EllipseOf, kind != 0, keep, extra);
    return TRUE;
}

} // namespace

extern "C" DWORD WINAPI MoveTo(HDC hdc, int nXPos, int nYPos) {
    Dc* dc = FindDc(hdc);
    if (!dc) return 0;
    MetaRecord(hdc, META_MOVETO, {nYPos, nXPos});
    Pt p = Dev(*dc, nXPos, nYPos);
    Journal(*dc, "MoveTo(" + Args({p.x, p.y}) + ")");
    // The old position must be read before it is overwritten. It is returned in logical units, x
    // in the low word, so 0 can mean either (0,0) or a bad handle.
    DWORD old = DWORD(MAKELONG(dc->a.posX, dc->a.posY));
    dc->a.posX = int16_t(nXPos);
    dc->a.posY = int16_t(nYPos);
    dc->styleStep = 0;
    return old;
}

extern "C" BOOL WINAPI LineTo(HDC hdc, int nXEnd, int nYEnd) {
    Dc* dc = FindDc(hdc);
    if (!dc) return FALSE;
    MetaRecord(hdc, META_LINETO, {nYEnd, nXEnd});
    // The start is taken before the position moves to the end. The position moves even when a null
    // pen draws nothing.
    Pt a = Dev(*dc, dc->a.posX, dc->a.posY), b = Dev(*dc, nXEnd, nYEnd);
    Journal(*dc, "LineTo(" + Args({b.x, b.y}) + ")");
    dc->a.posX = int16_t(nXEnd);
    dc->a.posY = int16_t(nYEnd);
    PenState pen = PenOf(*dc);
    if (pen.null) return TRUE;
    Strokes s;
    // The end pixel is left out, so a following LineTo starts on it without touching it twice.
    // styleStep is not reset here, so dashes continue across calls.
    AddSegment(*dc, pen, s, a, b, false);
    PaintStrokes(*dc, pen, s);
    return TRUE;
}

extern "C" BOOL WINAPI Polyline(HDC hdc, const POINT FAR* lppt, int cPoints) {
    Dc* dc = FindDc(hdc);
    if (!dc || !lppt || cPoints < 2) return FALSE;
    MetaRecordWords(hdc, META_POLYLINE, MetaPoints(lppt, cPoints));
    std::vector<Pt> pts;
    for (int i = 0; i < cPoints; ++i)
        pts.push_back(Dev(*dc, lppt[i].x, lppt[i].y));
    Journal(*dc, "Polyline(" + PointsText(pts) + ")");
    PenState pen = PenOf(*dc);
    if (pen.null) return TRUE;
    Strokes s;
    // The pattern starts afresh for this call and then runs on through its segments. The current
    // position is neither used nor changed.
    dc->styleStep = 0;
    for (int i = 0; i + 1 < cPoints; ++i)
        AddSegment(*dc, pen, s, pts[size_t(i)], pts[size_t(i + 1)], false);
    PaintStrokes(*dc, pen, s);
    return TRUE;
}

extern "C" BOOL WINAPI Polygon(HDC hdc, const POINT FAR* lppt, int cPoints) {
    Dc* dc = FindDc(hdc);
    if (!dc || !lppt || cPoints < 2) return FALSE;
    MetaRecordWords(hdc, META_POLYGON, MetaPoints(lppt, cPoints));
    std::vector<Pt> pts;
    for (int i = 0; i < cPoints; ++i)
        pts.push_back(Dev(*dc, lppt[i].x, lppt[i].y));
    Journal(*dc, "Polygon(" + PointsText(pts) + ")");
    Box lim = Limit(*dc, 1);
    PaintFill(*dc, PolygonArea(pts.data(), pts.size(), dc->a.fillMode, &lim));
    PenState pen = PenOf(*dc);
    if (pen.null) return TRUE;
    Strokes s;
    dc->styleStep = 0;
    // The modulo closes the figure: three points give the sides 0-1, 1-2 and 2-0. Each side leaves
    // out its end, which the next one draws as its start.
    for (std::size_t i = 0; i < pts.size(); ++i)
        AddSegment(*dc, pen, s, pts[i], pts[(i + 1) % pts.size()], false);
    PaintStrokes(*dc, pen, s);
    return TRUE;
}

extern "C" BOOL WINAPI Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect,
                                 int nBottomRect) {
    Dc* dc = FindDc(hdc);
    if (!dc) return FALSE;
    MetaRecord(hdc, META_RECTANGLE, {nBottomRect, nRightRect, nTopRect, nLeftRect});
    DevBox box = BoxOf(*dc, nLeftRect, nTopRect, nRightRect, nBottomRect);
    Journal(*dc, "Rectangle(" +
                     Args({ToDeviceX(*dc, nLeftRect), ToDeviceY(*dc, nTopRect),
                           ToDeviceX(*dc, nRightRect), ToDeviceY(*dc, nBottomRect)}) +
                     ")");
    PenState pen = PenOf(*dc);
    // Tracing four sides needs at least two pixels each way; thinner boxes take the general path
    // below.
    if (Styled(pen) && box.r - box.l > 1 && box.b - box.t > 1) {
        // the dashes run round the outline from the top left corner
        PaintFill(*dc, RectArea(box.l + 1, box.t + 1, box.r - 1, box.b - 1, 0, nullptr));
        Strokes s;
        dc->styleStep = 0;
        // The right and bottom edges are exclusive, so a box of (0,0,10,6) has its last corner
        // pixels at x = 9 and y = 5.
        Pt c[4] = {{box.l, box.t}, {box.r - 1, box.t}, {box.r - 1, box.b - 1}, {box.l, box.b - 1}};
        for (int i = 0; i < 4; ++i)
            AddSegment(*dc, pen, s, c[i], c[(i + 1) % 4], false);
        PaintStrokes(*dc, pen, s);
        return TRUE;
    }
    DrawClosed(*dc, box, RectArea, true, nullptr, nullptr);
    return TRUE;
}

extern "C" BOOL WINAPI RoundRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect,
                                 int nBottomRect, int nWidth, int nHeight) {
    Dc* dc = FindDc(hdc);
    if (!dc) return FALSE;
    MetaRecord(hdc, META_ROUNDRECT,
               {nHeight, nWidth, nBottomRect, nRightRect, nTopRect, nLeftRect});
    DevBox box = BoxOf(*dc, nLeftRect, nTopRect, nRightRect, nBottomRect);
    int32_t cw = LengthToDeviceX(*dc, nWidth), ch = LengthToDeviceY(*dc, nHeight);
    Journal(*dc, "RoundRect(" +
                     Args({ToDeviceX(*dc, nLeftRect), ToDeviceY(*dc, nTopRect),
                           ToDeviceX(*dc, nRightRect), ToDeviceY(*dc, nBottomRect), cw, ch}) +
                     ")");
    // The corner size changes along with the box, which keeps the outline even round the bends.
    // With a corner of 6 and a pen 4 wide, the outer corner is 9 and the inner 1; a smaller corner
    // stops at 0.
    AreaFn area = [cw, ch](int32_t l, int32_t t, int32_t r, int32_t b, int32_t grow,
                           const Box* limit) {
        if (l >= r || t >= b) return Region{};
        return RoundRectArea(l, t, r, b, std::max(0, cw + grow), std::max(0, ch + grow), limit);
    };
    DrawClosed(*dc, box, area, true, nullptr, nullptr);
    return TRUE;
}

extern "C" BOOL WINAPI Ellipse(HDC hdc, int nLeftRect, int nTopRect, int nRightRect,
                               int nBottomRect) {
    Dc* dc = FindDc(hdc);
    if (!dc) return FALSE;
    MetaRecord(hdc, META_ELLIPSE, {nBottomRect, nRightRect, nTopRect, nLeftRect});
    DevBox box = BoxOf(*dc, nLeftRect, nTopRect, nRightRect, nBottomRect);
    Journal(*dc, "Ellipse(" +
                     Args({ToDeviceX(*dc, nLeftRect), ToDeviceY(*dc, nTopRect),
                           ToDeviceX(*dc, nRightRect), ToDeviceY(*dc, nBottomRect)}) +
                     ")");
    DrawClosed(*dc, box, EllipseOf, true, nullptr, nullptr);
    return TRUE;
}

extern "C" BOOL WINAPI Arc(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                           int nXStartArc, int nYStartArc, int nXEndArc, int nYEndArc) {
    return Curve("Arc", hdc, nLeftRect, nTopRect, nRightRect, nBottomRect, nXStartArc, nYStartArc,
                 nXEndArc, nYEndArc, 0);
}

extern "C" BOOL WINAPI Pie(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                           int nxStartArc, int nyStartArc, int nxEndArc, int nyEndArc) {
    return Curve("Pie", hdc, nLeftRect, nTopRect, nRightRect, nBottomRect, nxStartArc, nyStartArc,
                 nxEndArc, nyEndArc, 1);
}

extern "C" BOOL WINAPI Chord(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                             int nXRadial1, int nYRadial1, int nXRadial2, int nYRadial2) {
    return Curve("Chord", hdc, nLeftRect, nTopRect, nRightRect, nBottomRect, nXRadial1, nYRadial1,
                 nXRadial2, nYRadial2, 2);
}

extern "C" COLORREF WINAPI SetPixel(HDC hdc, int nXPos, int nYPos, COLORREF clrref) {
    Dc* dc = FindDc(hdc);
    if (!dc) return CLR_INVALID;
    MetaRecord(hdc, META_SETPIXEL, {LOWORD(clrref), HIWORD(clrref), nYPos, nXPos});
    Pt p = Dev(*dc, nXPos, nYPos);
    Journal(*dc, "SetPixel(" + Args({p.x, p.y}) + "," + ColorText(clrref) + ")");
    Surface* s = DrawSurface(*dc);
    // The drawable check also keeps the row access below inside the surface.
    if (!s || !Drawable(*dc).Contains(p.x, p.y)) return CLR_INVALID;
    uint32_t c = ResolveColor(*dc, clrref);
    s->Row(p.y + dc->originY)[p.x + dc->originX] = c; // SetPixel ignores the raster mode
    // Returns the colour actually stored, which may differ from clrref after a palette lookup or
    // on a monochrome surface.
    return c;
}

extern "C" COLORREF WINAPI GetPixel(HDC hdc, int nXPos, int nYPos) {
    Dc* dc = FindDc(hdc);
    if (!dc) return CLR_INVALID;
    Pt p = Dev(*dc, nXPos, nYPos);
    Surface* s = DrawSurface(*dc);
    if (!s || !Drawable(*dc).Contains(p.x, p.y)) return CLR_INVALID;
    // Drawable is tested in device units; the origin is added only to reach the surface pixel.
    return s->Row(p.y + dc->originY)[p.x + dc->originX];
}
