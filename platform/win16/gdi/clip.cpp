// The clip region of a context: selected, narrowed by rectangles, asked.
#include <windows.h>

#include "gdistate.h"

namespace {

using namespace win16::detail;

// The clip region in force, or the whole device area when none is set.
Region CurrentClip(Dc& dc) {
    if (dc.a.clip) return *dc.a.clip;
    // Clip regions are counted from the context's origin. With the origin at 10,20 on a 640 x 480
    // surface, the whole area is -10,-20 to 630,460.
    if (Surface* s = DrawSurface(dc))
        return Region::FromRect(-dc.originX, -dc.originY, s->width - dc.originX,
                                s->height - dc.originY);
    return Region::FromRect(0, 0, DeviceCap(dc.device, HORZRES), DeviceCap(dc.device, VERTRES));
}

// Stores a new region instead of changing the old one, which levels kept by SaveDC may share.
// ClipChanged must come before Drawable, or the answer would describe the cached area. The type
// returned is that of the area left to draw on, not that of r.
int SetClip(Dc& dc, Region r) {
    dc.a.clip = std::make_shared<const Region>(std::move(r));
    ClipChanged(dc);
    return Drawable(dc).Type();
}

Region DeviceRect(const Dc& dc, int l, int t, int r, int b) {
    int32_t x1 = ToDeviceX(dc, l), y1 = ToDeviceY(dc, t), x2 = ToDeviceX(dc, r),
            y2 = ToDeviceY(dc, b);
    return Region::FromRect(x1, y1, x2, y2);
}

// Only the bounding box is written, so a region of several rectangles and its box give the same
// line.
std::string Rect4(const char* name, const Region& r) {
    Box b = r.Bounds();
    return std::string(name) + "(" + std::to_string(b.left) + "," + std::to_string(b.top) + "," +
           std::to_string(b.right) + "," + std::to_string(b.bottom) + ")";
}

} // namespace

namespace win16::detail {

int SelectClip(Dc& dc, const Region* r) {
    if (!r) {
        dc.a.clip.reset();
        ClipChanged(dc);
        // With the clip removed the answer is empty or simple, even if the visible part of a
        // window is made of several rectangles.
        return Drawable(dc).Type() == NULLREGION ? NULLREGION : SIMPLEREGION;
    }
    return SetClip(dc, *r);
}

} // namespace win16::detail

extern "C" int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) {
    Dc* dc = FindDc(hdc);
    if (!dc) return ERROR;
    if (!hrgn) {
        Journal(*dc, "SelectClipRgn(0)");
        return SelectClip(*dc, nullptr);
    }
    Region* r = FindRegion(hrgn);
    // An unknown region fails before the journal line is written and leaves the clip as it was.
    if (!r) return ERROR;
    Journal(*dc, Rect4("SelectClipRgn", *r));
    return SelectClip(*dc, r);
}

extern "C" int WINAPI ExcludeClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect,
                                      int nBottomRect) {
    Dc* dc = FindDc(hdc);
    if (!dc) return ERROR;
    MetaRecord(hdc, META_EXCLUDECLIPRECT, {nBottomRect, nRightRect, nTopRect, nLeftRect});
    Region cut = DeviceRect(*dc, nLeftRect, nTopRect, nRightRect, nBottomRect);
    Journal(*dc, Rect4("ExcludeClipRect", cut));
    return SetClip(*dc, Region::Combine(CurrentClip(*dc), cut, RGN_DIFF));
}

extern "C" int WINAPI IntersectClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect,
                                        int nBottomRect) {
    Dc* dc = FindDc(hdc);
    if (!dc) return ERROR;
    MetaRecord(hdc, META_INTERSECTCLIPRECT, {nBottomRect, nRightRect, nTopRect, nLeftRect});
    Region keep = DeviceRect(*dc, nLeftRect, nTopRect, nRightRect, nBottomRect);
    Journal(*dc, Rect4("IntersectClipRect", keep));
    return SetClip(*dc, Region::Combine(CurrentClip(*dc), keep, RGN_AND));
}

extern "C" int WINAPI OffsetClipRgn(HDC hdc, int nXOffset, int nYOffset) {
    Dc* dc = FindDc(hdc);
    if (!dc) return ERROR;
    // The length is converted without its sign, which is put back here and turned again below if
    // window and viewport extents run opposite ways. At one to one, an offset of -5 on a reversed
    // axis moves the clip by +5.
    int32_t dx = LengthToDeviceX(*dc, nXOffset) * (nXOffset < 0 ? -1 : 1);
    int32_t dy = LengthToDeviceY(*dc, nYOffset) * (nYOffset < 0 ? -1 : 1);
    if ((dc->a.vpExtX < 0) != (dc->a.winExtX < 0)) dx = -dx;
    if ((dc->a.vpExtY < 0) != (dc->a.winExtY < 0)) dy = -dy;
    Journal(*dc, "OffsetClipRgn(" + std::to_string(dx) + "," + std::to_string(dy) + ")");
    // Without a clip there is nothing to move, and the current drawable area is reported.
    if (!dc->a.clip) return Drawable(*dc).Type();
    // The stored region is const and may be shared with saved levels, so a copy is moved.
    Region r = *dc->a.clip;
    r.Offset(dx, dy);
    return SetClip(*dc, std::move(r));
}

extern "C" int WINAPI GetClipBox(HDC hdc, RECT FAR* lprc) {
    Dc* dc = FindDc(hdc);
    if (!dc || !lprc) return ERROR;
    const Region& d = Drawable(*dc);
    Box b = d.Bounds();
    if (dc->kind == DcKind::Info) {
        // nothing is drawn on an information context: its whole device
        b = Box{0, 0, DeviceCap(dc->device, HORZRES), DeviceCap(dc->device, VERTRES)};
        // Drawable is always empty on an information context, so its clip is read directly.
        if (dc->a.clip) b = dc->a.clip->Bounds();
    }
    int32_t l = ToLogicalX(*dc, b.left), t = ToLogicalY(*dc, b.top);
    int32_t r = ToLogicalX(*dc, b.right), bt = ToLogicalY(*dc, b.bottom);
    // A mapping that reverses an axis swaps the edges; the caller still gets left no greater than
    // right and top no greater than bottom.
    if (l > r) std::swap(l, r);
    if (t > bt) std::swap(t, bt);
    *lprc = RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(bt)};
    if (dc->kind == DcKind::Info) return b.Empty() ? NULLREGION : SIMPLEREGION;
    return d.Type();
}

extern "C" BOOL WINAPI PtVisible(HDC hdc, int nXPos, int nYPos) {
    Dc* dc = FindDc(hdc);
    if (!dc) return FALSE;
    return Drawable(*dc).Contains(ToDeviceX(*dc, nXPos), ToDeviceY(*dc, nYPos)) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI RectVisible(HDC hdc, const RECT FAR* lprc) {
    Dc* dc = FindDc(hdc);
    if (!dc || !lprc) return FALSE;
    Region r = DeviceRect(*dc, lprc->left, lprc->top, lprc->right, lprc->bottom);
    // A partial overlap with the drawable area is enough.
    return Drawable(*dc).Intersects(r.Bounds()) ? TRUE : FALSE;
}
