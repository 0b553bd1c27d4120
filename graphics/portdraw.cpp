// What a port draws: the shapes, the grid and region outlines; the clip and
// update areas; and the GDI regions made from graphics.
#include <windobj.h>

#include <algorithm>
#include <cstdlib>

#include "gregion.h"
#include "port.h"
#include "shapes.h"
#include "space.h"
#include "vertex.h"

namespace {

// The corner size of rounded rectangles: a sixth of the longer side.
int16_t CornerSize(TMathRect& r) {
    return int16_t(std::max(uint16_t(r.Width()), uint16_t(r.Height())) / 6u);
}

// A world rectangle in device coordinates, normalised.
void ToDisplay(TGraphSpace* space, TMathRect* r, RECT& out) {
    TPoint o(r->Left(), r->Top()), c(r->Right(), r->Bottom());
    if (space) {
        space->WorldToDisplay(&o, o);
        space->WorldToDisplay(&c, c);
    }
    SetRect(&out, std::min(o.x, c.x), std::min(o.y, c.y), std::max(o.x, c.x), std::max(o.y, c.y));
}

HWND WindowOf(Object* associated) {
    TWindowsObject* w = dynamic_cast<TWindowsObject*>(associated);
    return w ? w->HWindow : 0;
}

} // namespace

// ---- shapes ----

void TPort::DrawLine(TLine* l) {
    if (!hdc || !l) return;
    MoveTo(hdc, l->Left(), l->Top());
    LineTo(hdc, l->Right(), l->Bottom());
}

void TPort::DrawRect(TRectangle* r) {
    if (r) Rectangle(hdc, r->Left(), r->Top(), r->Right(), r->Bottom());
}

void TPort::DrawRoundRect(TRoundRect* r) {
    if (!hdc || !r) return;
    int16_t d = CornerSize(*r);
    RoundRect(hdc, r->Left(), r->Top(), r->Right(), r->Bottom(), d, d);
}

void TPort::DrawEllipse(TEllipse* e) {
    if (hdc && e) Ellipse(hdc, e->Left(), e->Top(), e->Right(), e->Bottom());
}

void TPort::DrawArc(TEllipticalArc* a) {
    if (!hdc || !a || !a->start || !a->end) return;
    Arc(hdc, a->Left(), a->Top(), a->Right(), a->Bottom(), a->start->x, a->start->y, a->end->x,
        a->end->y);
}

void TPort::DrawPie(TPie* p) {
    if (!hdc || !p || !p->start || !p->end) return;
    Pie(hdc, p->Left(), p->Top(), p->Right(), p->Bottom(), p->start->x, p->start->y, p->end->x,
        p->end->y);
}

// Grid points fall on every multiple of the grid inside the area, both
// edges included; the area's far edge may lie at the end of the 16-bit
// range, so the steps are counted wider.
void TPort::DrawGrid() {
    if (!hdc || !space || !space->world || !space->grid) return;
    TMathRect area(0, 0, 0, 0);
    if (updateRect) {
        if (!space->world->Intersect(updateRect, area)) return;
    } else {
        space->world->GetBoundsRect(area);
    }
    int16_t gx = space->grid->x, gy = space->grid->y;
    if (gx <= 2 || gy <= 2) return;
    int mode = GetROP2(hdc);
    SetROP2(hdc, R2_NOTXORPEN);
    TPoint o(area.Left(), area.Top()), c(area.Right(), area.Bottom());
    space->SnapToGrid(o);
    space->SnapToGrid(c);
    area.SetBounds(&o, &c);
    area.Normalize();
    for (int32_t y = area.Top(); y <= area.Bottom(); y += gy)
        for (int32_t x = area.Left(); x <= area.Right(); x += gx)
            SetPixel(hdc, int16_t(x), int16_t(y), RGB(0, 0, 0));
    SetROP2(hdc, mode);
}

// Two display units, and more in finely divided spaces, so that the outline
// stays visible.
void TPort::RegionFrame(int16_t& width, int16_t& height) {
    width = height = 0;
    if (!space) return;
    int16_t d = 2;
    if (space->n > 100) d = int16_t(d + int32_t((space->n - 100) / 50.0 + 0.5));
    TPoint p(d, d), w(0, 0);
    space->DisplayToWorld(&p, w);
    int16_t mx = space->mapping ? space->mapping->Left() : 0;
    int16_t my = space->mapping ? space->mapping->Top() : 0;
    width = int16_t(std::abs(w.x - mx));
    height = int16_t(std::abs(w.y - my));
}

void TPort::DrawRegion(TRegion* r) {
    if (!r) return;
    int16_t w, h;
    RegionFrame(w, h);
    HRGN rgn = AsPhysicalRegion(r);
    if (hdc && rgn) FrameRgn(hdc, rgn, hPhysBrush, w, h);
    if (rgn) DeleteObject(rgn);
}

// ---- clip and update areas ----

void TPort::GetUpdateRect(TMathRect& r) {
    if (!hdc) return;
    RECT box;
    GetClipBox(hdc, &box);
    r.SetBounds(box.left, box.top, box.right, box.bottom);
}

// Without a rectangle the whole of the device is drawn on again.
void TPort::SetUpdateRect(TMathRect* r) {
    if (!IsAssociated() || !hdc) return;
    RECT rc;
    if (r) {
        TMathRect b(0, 0, 0, 0);
        r->GetBoundsRect(b);
        b.ConvertToDisplay(space);
        b.AsPhysicalRect(rc);
    } else if (!AssociatedDisplayRect(rc)) {
        SelectClipRgn(hdc, 0);
        return;
    }
    HRGN rgn = CreateRectRgnIndirect(&rc);
    SelectClipRgn(hdc, rgn);
    if (rgn) DeleteObject(rgn);
}

// The clip follows the graphic's own outline, not only its bounds.
void TPort::SetUpdateRegion(TGraphic* g) {
    if (!IsAssociated() || !hdc) return;
    if (!g) {
        SetUpdateRect(nullptr);
        return;
    }
    TRegion region(1);
    g->GetBoundsRegion(region);
    for (int32_t i = 0; i < region.count; ++i)
        if (TGraphic* s = region.At(i)) s->ConvertToDisplay(space);
    HRGN rgn = AsPhysicalRegion(&region);
    if (!rgn) return;
    SelectClipRgn(hdc, rgn);
    DeleteObject(rgn);
}

void TPort::ExcludeUpdateRegion(TGraphic* g) {
    if (!hdc || !g) return;
    TRegion region(1);
    g->GetBoundsRegion(region);
    for (int32_t i = 0; i < region.count; ++i)
        if (TGraphic* s = region.At(i))
            ExcludeClipRect(hdc, s->Left(), s->Top(), s->Right(), s->Bottom());
}

void TPort::ExcludeUpdateRect(TMathRect* r) {
    if (hdc && r) ExcludeClipRect(hdc, r->Left(), r->Top(), r->Right(), r->Bottom());
}

void TPort::InvalidateRectangle(TMathRect* r, int16_t erase) {
    if (kind != pkWindow || !r) return;
    RECT rc;
    ToDisplay(space, r, rc);
    InflateRect(&rc, 1, 1);
    InvalidateRect(WindowOf(pAssociated), &rc, erase);
}

void TPort::InvalidateRegion(TRegion* r, int16_t erase) {
    if (kind != pkWindow || !r) return;
    HRGN rgn = AsPhysicalRegion(r);
    InvalidateRgn(WindowOf(pAssociated), rgn, erase);
    if (rgn) DeleteObject(rgn);
}

// InvertRect maps the rectangle itself, as the shapes' drawing calls do.
void TPort::InvertRectangle(TMathRect* r) {
    if (!hdc || !r) return;
    RECT rc = {std::min(r->Left(), r->Right()), std::min(r->Top(), r->Bottom()),
               std::max(r->Left(), r->Right()), std::max(r->Top(), r->Bottom())};
    InvertRect(hdc, &rc);
}

void TPort::InvertRegion(TRegion* r) {
    if (!hdc || !r) return;
    HRGN rgn = AsPhysicalRegion(r);
    if (rgn) {
        InvertRgn(hdc, rgn);
        DeleteObject(rgn);
    }
}

// ---- GDI regions from graphics (world coordinates) ----

HRGN TPort::AsRectRegion(TMathRect* r) {
    if (!r) return 0;
    TMathRect b(0, 0, 0, 0);
    r->GetBoundsRect(b);
    RECT rc;
    b.AsPhysicalRect(rc);
    return CreateRectRgnIndirect(&rc);
}

HRGN TPort::AsEllipticalRegion(TGraphic* g) {
    if (!g) return 0;
    TMathRect b(0, 0, 0, 0);
    g->GetBoundsRect(b);
    RECT rc;
    b.AsPhysicalRect(rc);
    return CreateEllipticRgnIndirect(&rc);
}

HRGN TPort::AsRoundRectRegion(TGraphic* g) {
    if (!g) return 0;
    TMathRect b(0, 0, 0, 0);
    g->GetBoundsRect(b);
    int16_t d = CornerSize(b);
    return CreateRoundRectRgn(b.Left(), b.Top(), b.Right(), b.Bottom(), d, d);
}

// The union of the items' own regions.
HRGN TPort::AsPhysicalRegion(TRegion* r) {
    if (!r) return 0;
    HRGN all = CreateRectRgn(0, 0, 0, 0);
    if (!all) return 0;
    for (int32_t i = 0; i < r->count; ++i) {
        TGraphic* g = r->At(i);
        HRGN part = g ? g->AsPhysicalRegion() : 0;
        if (!part) continue;
        CombineRgn(all, all, part, RGN_OR);
        DeleteObject(part);
    }
    return all;
}

// A curve that was never rendered has no points: it gives no region and
// draws nothing.
HRGN TPort::AsPolyRegion(TPolyshape* p) {
    if (!p) return 0;
    int16_t n = p->Count();
    POINT* pts = p->Physical();
    return pts && n >= 0 ? CreatePolygonRgn(pts, n, ALTERNATE) : 0;
}

void TPort::DrawPolygon(TPolygon* p) {
    if (!hdc || !p) return;
    int16_t n = p->Count();
    POINT* pts = p->Physical();
    if (pts && n > 0) Polygon(hdc, pts, n);
}

void TPort::DrawPolyline(TPolyline* p) {
    if (!hdc || !p) return;
    int16_t n = p->Count();
    POINT* pts = p->Physical();
    if (pts && n > 0) Polyline(hdc, pts, n);
}

BOOL TPort::PointInRegion(TRegion* r, TPoint* p) {
    if (!r || !p) return 0;
    HRGN rgn = AsPhysicalRegion(r);
    if (!rgn) return 0;
    BOOL in = PtInRegion(rgn, p->x, p->y);
    DeleteObject(rgn);
    return in;
}
