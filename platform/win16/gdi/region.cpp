// Regions: rectangles, ellipses, rounded rectangles and polygons as exact
// band lists, combined, tested and drawn.
#include <windows.h>

#include "gdistate.h"
#include "raster/primitives.h"

namespace {

using namespace win16::detail;

HRGN Make(Region r) { return NewRegionHandle(std::move(r)); }

// Swaps corners given in the wrong order, so the shape functions get left <= right and top <=
// bottom.
void Order(int& l, int& t, int& r, int& b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
}

std::string BoxText(const char* name, const Region& r) {
    Box b = r.Bounds();
    return std::string(name) + "(" + std::to_string(b.left) + "," + std::to_string(b.top) + "," +
           std::to_string(b.right) + "," + std::to_string(b.bottom) + ")";
}

} // namespace

namespace win16::detail {

// The pointer leads into the object's own data: the handle keeps ownership, and changes made
// through it are seen by every user of the handle. Null unless both lookups accept the handle.
Region* FindRegion(HRGN h) {
    auto* d = ObjectData<RegionData>(h, GdiKind::Region);
    return d && FindObject(h) ? &d->region : nullptr;
}

// The region moves into a record on the heap, whose ownership passes to the object table.
HRGN NewRegionHandle(Region r) {
    auto d = std::make_unique<RegionData>();
    d->region = std::move(r);
    return AddObject(GdiKind::Region, std::move(d));
}

} // namespace win16::detail

extern "C" HRGN WINAPI CreateRectRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
    return Make(Region::FromRect(nLeftRect, nTopRect, nRightRect, nBottomRect));
}

extern "C" HRGN WINAPI CreateRectRgnIndirect(const RECT FAR* lprc) {
    if (!lprc) return 0;
    return CreateRectRgn(lprc->left, lprc->top, lprc->right, lprc->bottom);
}

extern "C" HRGN WINAPI CreateEllipticRgn(int nLeftRect, int nTopRect, int nRightRect,
                                         int nBottomRect) {
    Order(nLeftRect, nTopRect, nRightRect, nBottomRect);
    return Make(EllipseArea(nLeftRect, nTopRect, nRightRect, nBottomRect));
}

extern "C" HRGN WINAPI CreateEllipticRgnIndirect(const RECT FAR* lprc) {
    if (!lprc) return 0;
    return CreateEllipticRgn(lprc->left, lprc->top, lprc->right, lprc->bottom);
}

extern "C" HRGN WINAPI CreateRoundRectRgn(int nLeftRect, int nTopRect, int nRightRect,
                                          int nBottomRect, int nWidthEllipse, int nHeightEllipse) {
    Order(nLeftRect, nTopRect, nRightRect, nBottomRect);
    return Make(
        RoundRectArea(nLeftRect, nTopRect, nRightRect, nBottomRect, nWidthEllipse, nHeightEllipse));
}

extern "C" HRGN WINAPI CreatePolygonRgn(const POINT FAR* lppt, int cPoints, int fnPolyFillMode) {
    // A count of zero is let through and hands the shape function an empty list.
    if (!lppt || cPoints < 0) return 0;
    if (fnPolyFillMode != ALTERNATE && fnPolyFillMode != WINDING) return 0;
    std::vector<Pt> pts;
    for (int i = 0; i < cPoints; ++i)
        pts.push_back(Pt{lppt[i].x, lppt[i].y});
    return Make(PolygonArea(pts.data(), pts.size(), fnPolyFillMode));
}

extern "C" void WINAPI SetRectRgn(HRGN hrgn, int nLeftRect, int nTopRect, int nRightRect,
                                  int nBottomRect) {
    // The contents are replaced in place, so the handle stays the same; one that is not a region
    // is ignored.
    if (Region* r = FindRegion(hrgn))
        *r = Region::FromRect(nLeftRect, nTopRect, nRightRect, nBottomRect);
}

extern "C" int WINAPI CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int fnCombineMode) {
    Region* dest = FindRegion(hrgnDest);
    Region* a = FindRegion(hrgnSrc1);
    // The destination must already be a region, since its contents are replaced and no handle is
    // made here.
    if (!dest || !a || fnCombineMode < RGN_AND || fnCombineMode > RGN_COPY) return ERROR;
    // Copying comes before the second source is looked up, so that handle may be anything, 0
    // included.
    if (fnCombineMode == RGN_COPY) {
        *dest = *a;
        return dest->Type();
    }
    Region* b = FindRegion(hrgnSrc2);
    if (!b) return ERROR;
    *dest = Region::Combine(*a, *b, fnCombineMode); // dest may be one of the sources
    return dest->Type();
}

extern "C" int WINAPI OffsetRgn(HRGN hrgn, int nXOffset, int nYOffset) {
    Region* r = FindRegion(hrgn);
    if (!r) return ERROR;
    r->Offset(nXOffset, nYOffset);
    return r->Type();
}

extern "C" int WINAPI GetRgnBox(HRGN hrgn, RECT FAR* lprc) {
    Region* r = FindRegion(hrgn);
    if (!r || !lprc) return ERROR;
    Box b = r->Bounds();
    *lprc = RECT{int16_t(b.left), int16_t(b.top), int16_t(b.right), int16_t(b.bottom)};
    return r->Type();
}

extern "C" BOOL WINAPI EqualRgn(HRGN hrgnSrc1, HRGN hrgnSrc2) {
    Region *a = FindRegion(hrgnSrc1), *b = FindRegion(hrgnSrc2);
    // Two bad handles do not count as equal.
    return a && b && *a == *b ? TRUE : FALSE;
}

extern "C" BOOL WINAPI PtInRegion(HRGN hrgn, int nXPos, int nYPos) {
    Region* r = FindRegion(hrgn);
    return r && r->Contains(nXPos, nYPos) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI RectInRegion(HRGN hrgn, const RECT FAR* lprc) {
    Region* r = FindRegion(hrgn);
    if (!r || !lprc) return FALSE;
    Box b{lprc->left, lprc->top, lprc->right, lprc->bottom};
    // The corners may come in either order; they are sorted in the local box and the caller's
    // rectangle stays as it was.
    if (b.left > b.right) std::swap(b.left, b.right);
    if (b.top > b.bottom) std::swap(b.top, b.bottom);
    return r->Intersects(b) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
    Dc* dc = FindDc(hdc);
    Region* r = FindRegion(hrgn);
    if (!dc || !r) return FALSE;
    // The converted region is a separate value, so the caller's region keeps its own coordinates.
    Region area = RegionToDevice(*dc, *r);
    // Journalled before the brush is looked at, so the call is on record even when nothing gets
    // painted.
    Journal(*dc, BoxText("FillRgn", area));
    Paint p;
    // A brush that yields no paint still counts as success.
    if (!BrushHandlePaint(*dc, hbr, p)) return TRUE;
    PaintArea(*dc, area, p, R2_COPYPEN);
    return TRUE;
}

extern "C" BOOL WINAPI PaintRgn(HDC hdc, HRGN hrgn) {
    Dc* dc = FindDc(hdc);
    Region* r = FindRegion(hrgn);
    if (!dc || !r) return FALSE;
    Region area = RegionToDevice(*dc, *r);
    Journal(*dc, BoxText("PaintRgn", area));
    Paint p;
    // Here the raster mode of the context applies, whereas FillRgn and FrameRgn always copy.
    if (BrushPaint(*dc, CurrentBrush(*dc), p)) PaintArea(*dc, area, p, dc->a.rop2);
    return TRUE;
}

extern "C" BOOL WINAPI InvertRgn(HDC hdc, HRGN hrgn) {
    Dc* dc = FindDc(hdc);
    Region* r = FindRegion(hrgn);
    if (!dc || !r) return FALSE;
    Region area = RegionToDevice(*dc, *r);
    Journal(*dc, BoxText("InvertRgn", area));
    // An empty Paint is enough, since R2_NOT takes no account of the pen: its truth table comes
    // down to ~dst.
    PaintArea(*dc, area, Paint{}, R2_NOT);
    return TRUE;
}

extern "C" BOOL WINAPI FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int nWidth, int nHeight) {
    Dc* dc = FindDc(hdc);
    Region* r = FindRegion(hrgn);
    if (!dc || !r) return FALSE;
    Region area = RegionToDevice(*dc, *r);
    int32_t w = LengthToDeviceX(*dc, nWidth), h = LengthToDeviceY(*dc, nHeight);
    Journal(*dc, BoxText("FrameRgn", area) + "," + std::to_string(w) + "," + std::to_string(h));
    // the frame is what is left when the region shrinks by w and h
    Region inner = area;
    // Each pass keeps only pixels whose neighbours k to the left and right are also in the area. A
    // row covering 0 to 10 with w = 2 shrinks to 1..9, then 2..8, which leaves 0..2 and 8..10 as
    // the frame. Every k is tried, not just w, so that a gap narrower than w is noticed too. Once
    // inner is empty it stays empty, so the loop can stop.
    for (int32_t k = 1; k <= w && !inner.Empty(); ++k)
        for (int32_t d : {k, -k}) {
            Region moved = area;
            moved.Offset(d, 0);
            inner = Region::Combine(inner, moved, RGN_AND);
        }
    // The rows shrink what the columns left, so an inner pixel has passed both tests. Shifts run
    // along one axis at a time; diagonal neighbours are not looked at.
    for (int32_t k = 1; k <= h && !inner.Empty(); ++k)
        for (int32_t d : {k, -k}) {
            Region moved = area;
            moved.Offset(0, d);
            inner = Region::Combine(inner, moved, RGN_AND);
        }
    Paint p;
    if (!BrushHandlePaint(*dc, hbr, p)) return TRUE;
    // If the shrinking used up the whole region, nothing is taken away and all of it is painted.
    PaintArea(*dc, Region::Combine(area, inner, RGN_DIFF), p, R2_COPYPEN);
    return TRUE;
}
