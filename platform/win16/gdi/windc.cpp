// Window device contexts: GetDC, GetWindowDC, ReleaseDC and the context
// BeginPaint hands out.
//
// A top-level window owns a pixel surface the size of the window; its child
// windows draw into it at their place, so the surface shows the window as
// the screen would.  A window context may touch only what of its window can
// be seen: inside every ancestor's client area, without the children of a
// WS_CLIPCHILDREN window and the siblings above a WS_CLIPSIBLINGS one.
#include <windows.h>

#include <map>

#include "../kernel/state.h"
#include "../user/userstate.h"
#include "gdistate.h"

namespace {

using win16::detail::FindWin;
using win16::detail::Region;
using win16::detail::Window;

// The contexts handed out for windows, with their window (0 for the screen).
std::map<HDC, HWND>& WindowDCs() {
    static auto* m = new std::map<HDC, HWND>;
    return *m;
}

void ResetWindowDCs() { WindowDCs().clear(); } // the GDI's Reset deletes them

const win16::detail::ResetHook resetWindowDCs(ResetWindowDCs);

Region RectRegion(const RECT& r) { return Region::FromRect(r.left, r.top, r.right, r.bottom); }

Region Minus(const Region& a, const RECT& r) { return Region::Combine(a, RectRegion(r), RGN_DIFF); }

// What of the window (its client area, or the whole window) can be drawn
// on, in screen coordinates.
Region VisibleArea(const Window& w, bool whole) {
    if (!win16::detail::ReallyVisible(w)) return Region();
    RECT r = whole ? win16::detail::ScreenRect(w) : win16::detail::ScreenClientRect(w);
    Region area = RectRegion(r);
    const Window* top = win16::detail::TopLevelOf(const_cast<Window*>(&w));
    for (const Window* a = FindWin(w.parent);
         a && a != top && a->hwnd != win16::detail::DesktopWindow(); a = FindWin(a->parent))
        area = Region::Combine(area, RectRegion(win16::detail::ScreenClientRect(*a)), RGN_AND);
    if (top && top != &w)
        area = Region::Combine(area, RectRegion(win16::detail::ScreenClientRect(*top)), RGN_AND);
    if (!whole && (w.style & WS_CLIPCHILDREN))
        for (HWND h : w.children)
            if (const Window* c = FindWin(h); c && (c->style & WS_VISIBLE))
                area = Minus(area, win16::detail::ScreenRect(*c));
    if ((w.style & WS_CLIPSIBLINGS) && win16::detail::IsChildStyle(w))
        if (const Window* p = FindWin(w.parent))
            for (HWND h : p->children) {
                if (h == w.hwnd) break;
                if (const Window* s = FindWin(h); s && (s->style & WS_VISIBLE))
                    area = Minus(area, win16::detail::ScreenRect(*s));
            }
    return area;
}

// A context over the window's part of its top-level surface; device (0, 0)
// at the client area's (or the window's) top left.
HDC Open(Window& w, bool whole, const win16::detail::RectSet* only) {
    Window* top = win16::detail::TopLevelOf(&w);
    if (!top) return 0;
    win16::detail::FitSurface(*top);
    if (!top->surface) return 0;
    POINT base = win16::detail::WindowOrigin(*top);
    POINT org = whole ? win16::detail::WindowOrigin(w) : win16::detail::ClientOrigin(w);
    Region area = VisibleArea(w, whole);
    area.Offset(-org.x, -org.y);
    if (only) {
        Region part;
        for (const RECT& r : only->Rects())
            part = Region::Combine(part, RectRegion(r), RGN_OR);
        area = Region::Combine(area, part, RGN_AND);
    }
    HDC hdc = win16::detail::OpenSurfaceDC(top->surface, org.x - base.x, org.y - base.y,
                                           std::make_shared<const Region>(std::move(area)), w.hwnd);
    if (hdc) WindowDCs()[hdc] = w.hwnd;
    return hdc;
}

} // namespace

namespace win16::detail {

HDC PaintDC(Window& w, const RectSet& area) { return Open(w, false, &area); }

bool RegionRects(HRGN hrgn, std::vector<RECT>& out) {
    Region* r = FindRegion(hrgn);
    if (!r) return false;
    r->ForEachSpan([&](int32_t top, int32_t bottom, int32_t x1, int32_t x2) {
        out.push_back(RECT{int16_t(x1), int16_t(top), int16_t(x2), int16_t(bottom)});
    });
    return true;
}

void UpdateWindowViews(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w || hwnd == DesktopWindow()) return;
    Window* top = TopLevelOf(w);
    if (top && top->surface) {
        // The test interface reads the client area, in client coordinates.
        POINT base = WindowOrigin(*top), org = ClientOrigin(*w);
        SetWindowView(hwnd, top->surface, org.x - base.x, org.y - base.y,
                      w->client.right - w->client.left, w->client.bottom - w->client.top);
    }
    for (HWND c : w->children)
        UpdateWindowViews(c);
}

void DropWindowViews(HWND hwnd) { DropWindowView(hwnd); }

} // namespace win16::detail

extern "C" HDC WINAPI GetDC(HWND hwnd) {
    if (!hwnd || hwnd == win16::detail::DesktopWindow()) {
        HDC hdc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        if (hdc) WindowDCs()[hdc] = 0;
        return hdc;
    }
    Window* w = FindWin(hwnd);
    return w ? Open(*w, false, nullptr) : 0;
}

extern "C" HDC WINAPI GetWindowDC(HWND hwnd) {
    if (!hwnd || hwnd == win16::detail::DesktopWindow()) return GetDC(0);
    Window* w = FindWin(hwnd);
    return w ? Open(*w, true, nullptr) : 0;
}

extern "C" int WINAPI ReleaseDC(HWND hwnd, HDC hdc) {
    auto& dcs = WindowDCs();
    auto it = dcs.find(hdc);
    if (it == dcs.end()) return 0;
    // A context goes back whichever window the caller names, as the
    // platform's cache of common contexts takes it.
    (void)hwnd;
    dcs.erase(it);
    DeleteDC(hdc);
    return 1;
}
