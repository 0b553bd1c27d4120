// Painting: each window's update area, invalidation and validation,
// BeginPaint and EndPaint with WM_ERASEBKGND, UpdateWindow, ScrollWindow.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "../gdi/gdistate.h"
#include "../gdi/raster/surface.h"
#include "userstate.h"

namespace {

using win16::detail::FindWin;
using win16::detail::RectSet;
using win16::detail::Window;

// Keeps for each window the set of client rectangles that still need painting, together with a
// flag for a pending background erase. Invalidation cuts an area to the client area, adds it and
// passes it down to children; validation takes areas out again. WindowNeedingPaint finds a window
// with something left to paint and UpdateTree sends WM_PAINT directly; BeginPaint then takes the
// area over, empties it and erases the background. ScrollWindow moves pixels and pending areas
// together and invalidates what it uncovers. Messages sent from here can destroy the window, so a
// Window pointer has to be looked up again after one.
bool EmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Rectangles that only touch have no common pixel: right edge 10 against left edge 10 gives no
// width, and the result becomes all zeros.
RECT Cut(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (EmptyRect(r)) r = RECT{};
    return r;
}

// a without b, as up to four rectangles.
void Difference(const RECT& a, const RECT& b, std::vector<RECT>& out) {
    RECT i = Cut(a, b);
    if (EmptyRect(i)) {
        out.push_back(a);
        return;
    }
    // The top and bottom strips take the full width of a, the side strips only the height of the
    // overlap, so the pieces never overlap. Taking {3,3,6,6} from {0,0,10,10} leaves {0,0,10,3},
    // {0,6,10,10}, {0,3,3,6} and {6,3,10,6}.
    if (a.top < i.top) out.push_back(RECT{a.left, a.top, a.right, i.top});
    if (i.bottom < a.bottom) out.push_back(RECT{a.left, i.bottom, a.right, a.bottom});
    if (a.left < i.left) out.push_back(RECT{a.left, i.top, i.left, i.bottom});
    if (i.right < a.right) out.push_back(RECT{i.right, i.top, a.right, i.bottom});
}

// More pieces than this and the area becomes its bounding rectangle: painting
// a little more than needed is harmless.
constexpr size_t kMaxPieces = 256;

RECT ClientSize(const Window& w) {
    return RECT{0, 0, int16_t(w.client.right - w.client.left),
                int16_t(w.client.bottom - w.client.top)};
}

bool Paintable(const Window& w) {
    return w.hwnd != win16::detail::DesktopWindow() && win16::detail::ReallyVisible(w);
}

// Adds r, in client coordinates, to the window and, unless it clips its children, to the visible
// children it touches. A call without erase leaves an erase asked for earlier in force.
void InvalidateArea(Window& w, RECT r, bool erase) {
    if (!Paintable(w)) return;
    r = Cut(r, ClientSize(w));
    if (EmptyRect(r)) return;
    w.update.Add(r);
    if (erase) w.erase = true;
    // Without WS_CLIPCHILDREN the parent paints over its children, so they
    // paint again.
    if (w.style & WS_CLIPCHILDREN) return;
    for (HWND h : w.children) {
        Window* c = FindWin(h);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        RECT cr = r;
        // The child's rect is relative to this client area and its client to its own corner, so
        // the sum is its client origin here. With rect.left 20 and client.left 1, an x of 50
        // becomes 29.
        OffsetRect(&cr, -(c->rect.left + c->client.left), -(c->rect.top + c->client.top));
        InvalidateArea(*c, cr, erase);
    }
}

// Searches depth first. A hidden window ends the search of its whole subtree, while one that
// merely fails the filter is still searched for matching descendants.
HWND FindNeedingPaint(HWND hwnd, HWND filter) {
    Window* w = FindWin(hwnd);
    if (!w || !(w->style & WS_VISIBLE)) return 0;
    if (!w->update.Empty() && (!filter || filter == hwnd) && hwnd != win16::detail::DesktopWindow())
        return hwnd;
    for (HWND c : w->children)
        if (HWND found = FindNeedingPaint(c, filter)) return found;
    return 0;
}

void UpdateTree(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w) return;
    if (!w->update.Empty() && Paintable(*w)) SendMessage(hwnd, WM_PAINT, 0, 0);
    // The WM_PAINT handler may have destroyed the window or changed its children, hence the second
    // lookup and the loop over a copy of the list.
    if (!(w = FindWin(hwnd))) return;
    for (HWND c : std::vector<HWND>(w->children))
        UpdateTree(c);
}

} // namespace

namespace win16::detail {

void RectSet::Add(const RECT& r) {
    if (EmptyRect(r)) return;
    // Cutting r out of the pieces already held keeps shared pixels from being listed twice.
    Subtract(r);
    rects_.push_back(r);
    if (rects_.size() > kMaxPieces) {
        RECT b = Bounds();
        rects_.assign(1, b);
    }
}

void RectSet::Subtract(const RECT& r) {
    if (EmptyRect(r)) return;
    std::vector<RECT> out;
    for (const RECT& e : rects_)
        Difference(e, r, out);
    rects_.swap(out);
    if (rects_.size() > kMaxPieces) {
        RECT b = Bounds();
        rects_.assign(1, b);
    }
}

// Cutting each piece separately cannot create new overlaps or more pieces, so no limit is checked
// here. An empty r empties the set.
void RectSet::Intersect(const RECT& r) {
    std::vector<RECT> out;
    for (const RECT& e : rects_) {
        RECT i = Cut(e, r);
        if (!EmptyRect(i)) out.push_back(i);
    }
    rects_.swap(out);
}

void RectSet::Offset(int dx, int dy) {
    for (RECT& e : rects_)
        OffsetRect(&e, dx, dy);
}

RECT RectSet::Bounds() const {
    if (rects_.empty()) return RECT{};
    RECT b = rects_[0];
    for (const RECT& e : rects_) {
        b.left = std::min(b.left, e.left);
        b.top = std::min(b.top, e.top);
        b.right = std::max(b.right, e.right);
        b.bottom = std::max(b.bottom, e.bottom);
    }
    return b;
}

HWND WindowNeedingPaint(HWND filter) { return FindNeedingPaint(DesktopWindow(), filter); }

// Unlike InvalidateArea, this goes down to the children even when the window has WS_CLIPCHILDREN.
void InvalidateTree(Window& w, bool erase) {
    if (!Paintable(w)) return;
    w.update.Add(ClientSize(w));
    if (erase) w.erase = true;
    for (HWND h : w.children)
        if (Window* c = FindWin(h)) InvalidateTree(*c, erase);
}

// When the parent is the desktop, area is in screen coordinates and is shifted by each other
// window's client origin before use.
void InvalidateParentArea(Window& w, const RECT& area) {
    Window* p = FindWin(w.parent);
    if (!p) return;
    if (p->hwnd == DesktopWindow()) {
        // What lay under a top-level window: the other top-level windows.
        for (HWND h : p->children) {
            Window* o = FindWin(h);
            if (!o || o == &w || !(o->style & WS_VISIBLE)) continue;
            POINT c = ClientOrigin(*o);
            RECT r = area;
            OffsetRect(&r, -c.x, -c.y);
            InvalidateArea(*o, r, true);
        }
        return;
    }
    InvalidateArea(*p, area, true);
    // InvalidateArea stops at a parent that clips its children, so the siblings under the area are
    // reached here instead.
    if (p->style & WS_CLIPCHILDREN) {
        for (HWND h : p->children) {
            Window* s = FindWin(h);
            if (!s || s == &w || !(s->style & WS_VISIBLE)) continue;
            RECT r = area;
            OffsetRect(&r, -(s->rect.left + s->client.left), -(s->rect.top + s->client.top));
            InvalidateArea(*s, r, true);
        }
    }
}

} // namespace win16::detail

extern "C" void WINAPI InvalidateRect(HWND hwnd, const RECT FAR* lprc, BOOL fErase) {
    // Without a window, all top-level windows and their visible descendants are invalidated whole
    // and with erasing, whatever lprc and fErase say.
    if (!hwnd) {
        if (Window* d = FindWin(win16::detail::DesktopWindow()))
            for (HWND h : d->children)
                if (Window* w = FindWin(h)) win16::detail::InvalidateTree(*w, true);
        return;
    }
    Window* w = FindWin(hwnd);
    if (!w) return;
    InvalidateArea(*w, lprc ? *lprc : ClientSize(*w), fErase != 0);
}

extern "C" void WINAPI InvalidateRgn(HWND hwnd, HRGN hrgn, BOOL fErase) {
    Window* w = FindWin(hwnd);
    if (!w) return;
    if (!hrgn) {
        InvalidateArea(*w, ClientSize(*w), fErase != 0);
        return;
    }
    std::vector<RECT> parts;
    if (!win16::detail::RegionRects(hrgn, parts)) return;
    for (const RECT& r : parts)
        InvalidateArea(*w, r, fErase != 0);
}

extern "C" void WINAPI ValidateRect(HWND hwnd, const RECT FAR* lprc) {
    Window* w = FindWin(hwnd);
    if (!w) return;
    if (!lprc) {
        w->update.Clear();
        w->erase = false;
        return;
    }
    w->update.Subtract(*lprc);
    // A pending erase still applies to whatever is left, so the flag goes only with the last
    // piece.
    if (w->update.Empty()) w->erase = false;
}

extern "C" void WINAPI ValidateRgn(HWND hwnd, HRGN hrgn) {
    Window* w = FindWin(hwnd);
    if (!w) return;
    if (!hrgn) {
        ValidateRect(hwnd, nullptr);
        return;
    }
    std::vector<RECT> parts;
    if (!win16::detail::RegionRects(hrgn, parts)) return;
    for (const RECT& r : parts)
        w->update.Subtract(r);
    if (w->update.Empty()) w->erase = false;
}

namespace {
void EraseNow(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w || !w->erase || w->update.Empty()) return;
    // Cleared before the message is sent, so that a handler asking for the update area with fErase
    // does not start another erase. The update area itself stays, as erasing does not validate.
    w->erase = false;
    HDC hdc = win16::detail::PaintDC(*w, w->update);
    if (!hdc) return;
    SendMessage(hwnd, WM_ERASEBKGND, WPARAM(hdc), 0);
    ReleaseDC(hwnd, hdc);
}
} // namespace

extern "C" BOOL WINAPI GetUpdateRect(HWND hwnd, RECT FAR* lprc, BOOL fErase) {
    Window* w = FindWin(hwnd);
    if (!w) {
        if (lprc) *lprc = RECT{};
        return FALSE;
    }
    if (lprc) *lprc = w->update.Bounds();
    // The bounds and this answer are taken before EraseNow, whose message may change or destroy
    // the window.
    bool any = !w->update.Empty();
    if (any && fErase) EraseNow(hwnd);
    return any ? TRUE : FALSE;
}

extern "C" int WINAPI GetUpdateRgn(HWND hwnd, HRGN hrgn, BOOL fErase) {
    Window* w = FindWin(hwnd);
    if (!w || !hrgn) return ERROR;
    SetRectRgn(hrgn, 0, 0, 0, 0);
    for (const RECT& r : w->update.Rects()) {
        HRGN part = CreateRectRgnIndirect(&r);
        if (!part) return ERROR;
        CombineRgn(hrgn, hrgn, part, RGN_OR);
        DeleteObject(part);
    }
    // The kind is worked out before erasing, since w may no longer be valid afterwards.
    int kind = w->update.Empty()               ? NULLREGION
               : w->update.Rects().size() == 1 ? SIMPLEREGION
                                               : COMPLEXREGION;
    if (fErase) EraseNow(hwnd);
    return kind;
}

extern "C" HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT FAR* lpps) {
    Window* w = FindWin(hwnd);
    if (!w || !lpps) return 0;
    std::memset(lpps, 0, sizeof *lpps);
    // A copy, because the window's own area is cleared before the context is made. It is cut to
    // the client area again in case the window has shrunk since it was invalidated.
    RectSet area = w->update;
    area.Intersect(ClientSize(*w));
    bool erase = w->erase;
    // The window is valid again before the background goes.
    w->update.Clear();
    w->erase = false;
    HDC hdc = win16::detail::PaintDC(*w, area);
    lpps->hdc = hdc;
    lpps->rcPaint = area.Bounds();
    if (!hdc) return 0;
    // A nonzero answer means the handler erased the background, so fErase is true only when the
    // program must still do it. With no erase pending it keeps the 0 from the memset.
    if (erase) lpps->fErase = SendMessage(hwnd, WM_ERASEBKGND, WPARAM(hdc), 0) ? FALSE : TRUE;
    if ((w = FindWin(hwnd))) w->painting = true;
    return hdc;
}

extern "C" void WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT FAR* lpps) {
    Window* w = FindWin(hwnd);
    if (w) w->painting = false;
    if (lpps && lpps->hdc) ReleaseDC(hwnd, lpps->hdc);
}

extern "C" void WINAPI UpdateWindow(HWND hwnd) {
    if (FindWin(hwnd)) UpdateTree(hwnd);
}

// Scrolls in four steps: pixels, pending update area, uncovered area, then children. With a 100 by
// 100 client and dy of -10, dest is {0,0,100,90} and the strip {0,90,100,100} is uncovered.
extern "C" void WINAPI ScrollWindow(HWND hwnd, int dx, int dy, const RECT FAR* lprcScroll,
                                    const RECT FAR* lprcClip) {
    Window* w = FindWin(hwnd);
    if (!w || (dx == 0 && dy == 0)) return;
    RECT client = ClientSize(*w);
    RECT scroll = lprcScroll ? Cut(*lprcScroll, client) : client;
    RECT clip = lprcClip ? Cut(*lprcClip, client) : client;
    RECT area = Cut(scroll, clip);
    RECT moved = scroll;
    OffsetRect(&moved, dx, dy);
    RECT dest = Cut(moved, clip);

    // The pixels move inside the window's part of its top-level surface.
    Window* top = win16::detail::TopLevelOf(w);
    if (top && top->surface && !EmptyRect(dest)) {
        win16::detail::Surface& s = *top->surface;
        RECT vis = win16::detail::VisibleClientInSurface(*w, false);
        // Surface coordinates start at the top-level window's corner, not at its client area, so
        // the offset is measured from there.
        POINT org{int16_t(win16::detail::ClientOrigin(*w).x - win16::detail::WindowOrigin(*top).x),
                  int16_t(win16::detail::ClientOrigin(*w).y - win16::detail::WindowOrigin(*top).y)};
        RECT d = dest;
        OffsetRect(&d, org.x, org.y);
        d = Cut(d, vis);
        // Source and target usually overlap; reading from a copy keeps pixels already written from
        // being moved a second time.
        std::vector<uint32_t> copy = s.pixels;
        for (int y = d.top; y < d.bottom; ++y)
            for (int x = d.left; x < d.right; ++x) {
                int sx = x - dx, sy = y - dy;
                if (s.Inside(x, y) && s.Inside(sx, sy))
                    s.pixels[size_t(y) * s.width + x] = copy[size_t(sy) * s.width + sx];
            }
    }
    // What was waiting to be painted moves along; what the move uncovers
    // needs painting.
    RectSet inside = w->update;
    // The pending part must be copied out before it is subtracted, then shifted and cut to the
    // clip. With dy of -10, a pending {0,50,100,60} comes back as {0,40,100,50}.
    inside.Intersect(area);
    w->update.Subtract(area);
    inside.Offset(dx, dy);
    inside.Intersect(clip);
    for (const RECT& r : inside.Rects())
        w->update.Add(r);
    RectSet uncovered;
    uncovered.Add(area);
    uncovered.Subtract(dest);
    for (const RECT& r : uncovered.Rects())
        InvalidateArea(*w, r, true);
    // Children move only when the whole client area scrolls. Their pixels were shifted above, so
    // SWP_NOREDRAW is enough, and the list is copied because SetWindowPos can run window
    // procedures.
    if (!lprcScroll) {
        for (HWND h : std::vector<HWND>(w->children)) {
            Window* c = FindWin(h);
            if (!c) continue;
            SetWindowPos(h, 0, c->rect.left + dx, c->rect.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
}
