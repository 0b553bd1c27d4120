// Windows: creation and destruction, the parent, owner and child links and
// the Z order, visibility and enabling, positions and sizes, texts, window
// words and properties.
#include <windows.h>

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "../gdi/raster/surface.h"
#include "../kernel/handles.h"
#include "../kernel/state.h"
#include "userstate.h"

namespace {

using win16::detail::FindWin;
using win16::detail::Send;
using win16::detail::Window;
using win16::detail::WndClass;

// Keeps the windows in one handle table and implements the calls that create, place, show, link,
// query and destroy them. A parent's children vector is both the tree and the Z order, front
// element on top, and top-level windows are the desktop's children. Messages go straight to the
// window procedure through Send, and a procedure may destroy windows, so a Window pointer found
// before a Send may be stale after it while the handle can be looked up again. ShowWindow and
// MoveWindow end in SetWindowPos, which does the placing and redrawing. Creation enters the window
// in the table before its first message, and destruction removes it after its last.
struct Windows {
    // Values 4 mod 16: apart from the GDI's odd values, global memory
    // (2 mod 4), modules (multiples of 8) and menus (12 mod 16).
    win16::detail::LastingTable<Window> table{0xD004, 0x1004, 16};
    HWND desktop = 0;
    // The desktop's cls points at this member, so the struct has to stay at one address for as
    // long as the desktop exists.
    WndClass desktopClass;
    // Used modulo 8 for the cascade and set back to 0 by each reset, so default positions start
    // again from the corner.
    int defaultPlaces = 0; // CW_USEDEFAULT positions handed out
    // While false, CreateWindowEx marks new windows as lasting; ResetWindows sets it at its end.
    bool started = false;  // the first Reset has run
};

LRESULT CALLBACK DesktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The lambda runs once, on the first call, and enters the desktop before the pointer is handed
// out, so callers can count on a desktop being there.
Windows& TheWindows() {
    static Windows* w = [] {
        auto* ws = new Windows; // exit handlers may still destroy windows
        ws->desktopClass.name = "#32769";
        ws->desktopClass.proc = DesktopProc;
        ws->desktopClass.lasting = true;
        Window d;
        d.cls = &ws->desktopClass;
        d.proc = DesktopProc;
        d.style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        d.created = true;
        d.lasting = true;
        ws->desktop = ws->table.AddLasting(std::move(d));
        // The handle is known only after the window is in the table. The lookup goes to the table
        // directly, because FindWin would call TheWindows again while its static is still being
        // initialised.
        ws->table.Find(ws->desktop)->hwnd = ws->desktop;
        return ws;
    }();
    return *w;
}

RECT ScreenBounds() {
    return RECT{0, 0, int16_t(GetSystemMetrics(SM_CXSCREEN)),
                int16_t(GetSystemMetrics(SM_CYSCREEN))};
}

// Takes the handle out of the parent's list only. w.parent keeps its old value, so the caller has
// to set a new parent or drop the window. Without a live parent nothing happens.
void Unlink(Window& w) {
    if (Window* p = FindWin(w.parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), w.hwnd), c.end());
    }
}

// The test's windows go without a message: their procedures may belong to
// objects of the test that ended.  Those of the start-up stay, without the
// test's children.
void ResetWindows() {
    Windows& ws = TheWindows();
    std::vector<HWND> fresh;
    // First pass, with the windows still in the table: gives back what they hold outside it. A
    // class that is no longer alive must not have its count touched. No messages are sent.
    ws.table.ForEachFresh([&](WORD h, Window& w) {
        fresh.push_back(h);
        win16::detail::DropWindowViews(h);
        if (w.cls && win16::detail::ClassAlive(w.cls)) --w.cls->windows;
        if (w.menu && !win16::detail::IsChildStyle(w)) win16::detail::DestroyMenuTree(w.menu);
    });
    for (HWND h : fresh)
        if (Window* w = FindWin(h)) {
            // Only lists of lasting parents need cleaning; a fresh parent goes away together with
            // its list. This has to run before the table is reset, while the fresh windows can
            // still be found.
            if (Window* p = FindWin(w->parent); p && p->lasting) Unlink(*w);
        }
    // From here on FindWin fails for the dropped handles, which is how tidy below recognises
    // leftovers.
    ws.table.Reset();
    ws.defaultPlaces = 0;
    ws.started = true;
    // Lasting windows forget what the test left in them.
    std::function<void(HWND)> tidy = [&](HWND h) {
        Window* w = FindWin(h);
        if (!w) return;
        auto& c = w->children;
        // Drops the handles of children that no longer exist; the order of the others, and so
        // their Z order, stays.
        c.erase(std::remove_if(c.begin(), c.end(), [](HWND k) { return !FindWin(k); }), c.end());
        // A dead owner handle would otherwise stay behind and could later stand for a different
        // window.
        if (w->owner && !FindWin(w->owner)) w->owner = 0;
        w->update.Clear();
        w->erase = false;
        w->painting = false;
        for (HWND k : std::vector<HWND>(c))
            tidy(k);
    };
    tidy(ws.desktop);
}

const win16::detail::ResetHook resetWindows(ResetWindows);

// ---- frames ----

int Metric(int i) { return GetSystemMetrics(i); }

// A child window has an id where a top-level window has a menu, so the style is checked before the
// menu counts.
bool HasMenuBar(const Window& w) { return !win16::detail::IsChildStyle(w) && w.menu != 0; }

} // namespace

namespace win16::detail {

// What the frame, caption, menu bar and scroll bars take from each side.
RECT Insets(DWORD style, DWORD exStyle, bool menu, bool scrollBars) {
    // The result holds four widths, not a rectangle. With a frame of 4, a caption metric of 20 and
    // a border of 1, a captioned thick-framed window gets left 4, right 4, bottom 4 and top 4 + 20
    // - 1 = 23; a menu adds its height to the top.
    RECT in{};
    int cx = 0, cy = 0;
    if (style & WS_THICKFRAME) {
        cx = Metric(SM_CXFRAME);
        cy = Metric(SM_CYFRAME);
    } else if ((style & WS_CAPTION) == WS_DLGFRAME || (exStyle & WS_EX_DLGMODALFRAME)) {
        // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the masked test holds only for a
        // dialog frame without the border bit. A captioned window without a thick or modal frame
        // therefore falls through to the thin border below.
        cx = Metric(SM_CXDLGFRAME);
        cy = Metric(SM_CYDLGFRAME);
    } else if (style & WS_BORDER) {
        cx = Metric(SM_CXBORDER);
        cy = Metric(SM_CYBORDER);
    }
    in.left = in.right = int16_t(cx);
    in.top = in.bottom = int16_t(cy);
    // The caption's lower edge is the border's line.
    if ((style & WS_CAPTION) == WS_CAPTION)
        in.top += int16_t(Metric(SM_CYCAPTION) - Metric(SM_CYBORDER));
    if (menu) in.top += int16_t(Metric(SM_CYMENU));
    // The bars stand at the right and the bottom, so the left and top widths do not change.
    // Callers that work from a wanted client size pass false.
    if (scrollBars) {
        if (style & WS_VSCROLL) in.right += int16_t(Metric(SM_CXVSCROLL));
        if (style & WS_HSCROLL) in.bottom += int16_t(Metric(SM_CYHSCROLL));
    }
    return in;
}

// The insets of an existing window, scroll bars included, unlike the ones AdjustWindowRectEx works
// with.
RECT FrameInsets(const Window& w) {
    return Insets(w.style, w.exStyle, !IsChildStyle(w) && w.menu != 0, true);
}

} // namespace win16::detail

namespace {

using win16::detail::Insets;

// WM_NCCALCSIZE: the window rectangle becomes the client rectangle.
void RecalcClient(Window& w) {
    // The window procedure shrinks a copy of the window rectangle, and the result is stored
    // relative to the window's own corner. A window at {100,50,400,250} answered with
    // {104,73,396,246} gets the client {4,23,296,196}. A plain move therefore leaves client valid.
    RECT r = w.rect;
    Send(w.hwnd, WM_NCCALCSIZE, FALSE, LPARAM(&r));
    Window* again = FindWin(w.hwnd);
    if (!again) return;
    // A window smaller than its frame comes back inverted; it is turned into an empty client area
    // so that widths and heights do not go negative.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    again->client = RECT{int16_t(r.left - again->rect.left), int16_t(r.top - again->rect.top),
                         int16_t(r.right - again->rect.left), int16_t(r.bottom - again->rect.top)};
}

// Points into the parent's own vector, so it holds only while the parent exists. Null when there
// is no live parent.
std::vector<HWND>* Siblings(Window& w) {
    Window* p = FindWin(w.parent);
    return p ? &p->children : nullptr;
}

void PlaceInZOrder(Window& w, HWND after) {
    std::vector<HWND>* sib = Siblings(w);
    if (!sib) return;
    // The window leaves the list first, so that the place looked up below is counted without it
    // and it cannot appear twice.
    sib->erase(std::remove(sib->begin(), sib->end(), w.hwnd), sib->end());
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        sib->insert(sib->begin(), w.hwnd);
    } else if (after == HWND_BOTTOM) {
        sib->push_back(w.hwnd);
    } else {
        auto it = std::find(sib->begin(), sib->end(), after);
        // With A, B, C from top to bottom, putting A after B gives B, C and then B, A, C. A handle
        // that is not a sibling, or the window itself, is not found, and the window goes to the
        // top.
        sib->insert(it == sib->end() ? sib->begin() : it + 1, w.hwnd);
    }
}

// With both bits set, minimised wins.
WORD SizeType(const Window& w) {
    if (w.style & WS_MINIMIZE) return SIZE_MINIMIZED;
    if (w.style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

// WM_SIZE carries the client size. WM_MOVE carries the corner of the client area in the parent's
// client coordinates, hence the sum of rect and client. The size handler may destroy or move the
// window, so it is looked up again in between.
void SendSizeAndMove(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w) return;
    int cx = w->client.right - w->client.left, cy = w->client.bottom - w->client.top;
    Send(hwnd, WM_SIZE, SizeType(*w), MAKELPARAM(cx, cy));
    w = FindWin(hwnd);
    if (!w) return;
    Send(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
}

void NotifyParents(HWND hwnd, UINT event) {
    Window* w = FindWin(hwnd);
    if (!w || !win16::detail::IsChildStyle(*w)) return;
    // Built once from the window the event is about; it stays the same while c climbs, so a
    // grandparent also gets the handle and id of the original child.
    LPARAM lp = MAKELPARAM(hwnd, w->id);
    // Each ancestor hears of it, up to the first that does not want to.
    for (Window* c = w;
         c && win16::detail::IsChildStyle(*c) && !(c->exStyle & WS_EX_NOPARENTNOTIFY);) {
        // The handle is kept because c may be gone when the message returns; the climb goes on
        // only if the parent still exists.
        HWND parent = c->parent;
        Send(parent, WM_PARENTNOTIFY, event, lp);
        c = FindWin(parent);
    }
}

// Follows the parent links whatever the styles are, while IsChild stops at the first window that
// is not a child. SetParent needs the full chain to keep the tree free of loops.
bool IsDescendant(HWND ancestor, HWND hwnd) {
    for (Window* w = FindWin(hwnd); w; w = FindWin(w->parent))
        if (w->parent == ancestor) return true;
    return false;
}

} // namespace

namespace win16::detail {

// Null for handle 0 and for handles not in the table, so callers test the result and not the
// handle.
Window* FindWin(HWND hwnd) { return hwnd ? TheWindows().table.Find(hwnd) : nullptr; }

HWND DesktopWindow() { return TheWindows().desktop; }

// WS_POPUP overrules WS_CHILD: with both bits set the window counts as top-level, and its menu and
// owner fields apply instead of its id.
bool IsChildStyle(const Window& w) { return (w.style & (WS_CHILD | WS_POPUP)) == WS_CHILD; }

// rect is relative to the parent's client area, so each ancestor adds its own corner and its
// client offset. A child at {10,5} in a window at {100,50} with client offset {4,23} lies at
// {114,78} on the screen. The desktop adds nothing and ends the climb.
POINT WindowOrigin(const Window& w) {
    POINT p{w.rect.left, w.rect.top};
    for (Window* a = FindWin(w.parent); a && a->hwnd != DesktopWindow(); a = FindWin(a->parent)) {
        p.x = int16_t(p.x + a->rect.left + a->client.left);
        p.y = int16_t(p.y + a->rect.top + a->client.top);
    }
    return p;
}

POINT ClientOrigin(const Window& w) {
    POINT p = WindowOrigin(w);
    return POINT{int16_t(p.x + w.client.left), int16_t(p.y + w.client.top)};
}

RECT ScreenRect(const Window& w) {
    POINT p = WindowOrigin(w);
    return RECT{p.x, p.y, int16_t(p.x + w.rect.right - w.rect.left),
                int16_t(p.y + w.rect.bottom - w.rect.top)};
}

RECT ScreenClientRect(const Window& w) {
    POINT p = ClientOrigin(w);
    return RECT{p.x, p.y, int16_t(p.x + w.client.right - w.client.left),
                int16_t(p.y + w.client.bottom - w.client.top)};
}

// Climbs while the window is a child. A child-style window that sits directly on the desktop, or
// whose parent is gone, counts as its own top-level window. Null in gives null out.
Window* TopLevelOf(Window* w) {
    while (w && IsChildStyle(*w)) {
        Window* p = FindWin(w->parent);
        if (!p || p->hwnd == DesktopWindow()) break;
        w = p;
    }
    return w;
}

// A child is visible only if the ancestors up to its top-level window are too. The climb ends at
// the first window without child style, so for a popup its own bit decides and the owner plays no
// part.
bool ReallyVisible(const Window& w) {
    for (const Window* a = &w; a; a = FindWin(a->parent)) {
        if (!(a->style & WS_VISIBLE)) return false;
        if (a->hwnd == DesktopWindow()) return true;
        if (!IsChildStyle(*a)) return true;
    }
    return true;
}

// The cutting is done in screen coordinates. Pixels belong to the top-level window's surface, so
// the last step moves the result to that window's corner: with the window at {100,50}, a screen
// point {114,78} becomes {14,28}.
RECT VisibleClientInSurface(const Window& w, bool wholeWindow) {
    Window* top = TopLevelOf(const_cast<Window*>(&w));
    POINT base = WindowOrigin(*top);
    RECT r = wholeWindow ? ScreenRect(w) : ScreenClientRect(w);
    RECT cut = ScreenRect(*top);
    IntersectRect(&r, &r, &cut);
    for (Window* a = FindWin(w.parent); a && a != top && a->hwnd != DesktopWindow();
         a = FindWin(a->parent)) {
        RECT c = ScreenClientRect(*a);
        IntersectRect(&r, &r, &c);
    }
    // The loop stops before the top-level window, so its client area is applied here. The
    // top-level window itself is left out, because its frame is part of its surface.
    if (&w != top && IsChildStyle(w)) {
        RECT c = ScreenClientRect(*top);
        IntersectRect(&r, &r, &c);
    }
    OffsetRect(&r, -base.x, -base.y);
    return r;
}

// Only top-level windows own pixels; children and the desktop return at once. Has to follow each
// change of rect, as SetWindowPos does.
void FitSurface(Window& w) {
    if (w.hwnd == DesktopWindow() || TopLevelOf(&w) != &w) return;
    // Beyond the screen nothing is seen; the pixels stop at a size that is
    // cheap to keep whatever size a window claims.
    int limitX = std::max(2048, GetSystemMetrics(SM_CXSCREEN));
    int limitY = std::max(2048, GetSystemMetrics(SM_CYSCREEN));
    // A window 5000 wide on a screen of 640 keeps 2048 columns, and an inverted rectangle gives 0.
    // rect itself keeps the claimed size.
    int cx = std::clamp(w.rect.right - w.rect.left, 0, limitX);
    int cy = std::clamp(w.rect.bottom - w.rect.top, 0, limitY);
    if (!w.surface)
        w.surface = NewSurface(cx, cy);
    else if (w.surface->width != cx || w.surface->height != cy)
        w.surface->Resize(cx, cy, 0xFFFFFF);
}

// Calls the procedure at once, without a queue. A missing window or procedure gives 0, which a
// caller cannot tell from a procedure's own answer of 0.
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWin(hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, msg, wParam, lParam);
}

int FreshWindowCount() { return int(TheWindows().table.FreshSize()); }

} // namespace win16::detail

using win16::detail::DesktopWindow;
using win16::detail::IsChildStyle;

namespace {
void FreeWindow(HWND hwnd);
} // namespace

// ---- creation ----

extern "C" HWND WINAPI CreateWindowEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName,
                                      DWORD dwStyle, int x, int y, int nWidth, int nHeight,
                                      HWND hwndParent, HMENU hmenu, HINSTANCE hinst,
                                      void FAR* lpvParam) {
    Windows& ws = TheWindows();
    WndClass* cls = win16::detail::FindClass(lpszClassName, hinst);
    if (!cls) return 0;
    bool child = (dwStyle & (WS_CHILD | WS_POPUP)) == WS_CHILD;
    Window* parent = FindWin(hwndParent);
    if (hwndParent && !parent) return 0;
    if (child && !parent) return 0; // a child needs a parent

    Window w;
    w.cls = cls;
    w.proc = cls->proc;
    // The window starts hidden even if the caller asked for a visible one. ShowWindow at the end
    // sets the bit, so that showing, drawing and activation go through the usual path.
    w.style = dwStyle & ~DWORD(WS_VISIBLE);
    w.exStyle = dwExStyle;
    w.hinst = hinst;
    w.extra.assign(size_t(cls->cbWndExtra), 0);
    if (child) {
        w.parent = hwndParent;
        // For a child the menu argument is its number, which later travels in WM_PARENTNOTIFY.
        w.id = hmenu;
    } else {
        w.parent = ws.desktop;
        // The owner is always a top-level window.
        Window* o = win16::detail::TopLevelOf(parent);
        // A parent handle that names a child is replaced by that child's top-level window, and the
        // desktop as parent means no owner.
        w.owner = (o && o->hwnd != ws.desktop) ? o->hwnd : 0;
        w.menu = hmenu;
        // The class menu is loaded only when the caller gave no menu of its own.
        if (!w.menu && cls->menuName) w.menu = LoadMenu(cls->hinst, cls->menuName);
    }
    // A default position and size only for overlapped windows.
    bool overlapped = !(dwStyle & (WS_CHILD | WS_POPUP));
    // The second test also accepts the value when only its low 16 bits came through. A default x
    // makes the given y count for nothing.
    if (x == CW_USEDEFAULT || int16_t(x) == int16_t(CW_USEDEFAULT)) {
        if (overlapped) {
            int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
            // Eight places in a diagonal row: with a step of 24 they are 0, 24, 48 and so on up to
            // 168, and the ninth window starts at 0 again.
            int n = ws.defaultPlaces++ % 8;
            x = y = n * step;
        } else {
            x = y = 0;
        }
    }
    if (nWidth == CW_USEDEFAULT || int16_t(nWidth) == int16_t(CW_USEDEFAULT)) {
        if (overlapped) {
            RECT s = ScreenBounds();
            // Three quarters of the screen, so 480 by 360 on 640 by 480. The caller's height is
            // ignored once the width is the default.
            nWidth = s.right * 3 / 4;
            nHeight = s.bottom * 3 / 4;
        } else {
            nWidth = nHeight = 0;
        }
    }
    if (nWidth < 0) nWidth = 0;
    if (nHeight < 0) nHeight = 0;

    MINMAXINFO mmi{};
    bool sized = overlapped || (dwStyle & WS_THICKFRAME);
    w.rect = RECT{int16_t(x), int16_t(y), int16_t(x + nWidth), int16_t(y + nHeight)};
    w.lasting = false;
    // w is moved from here on; the code below works on the copy in the table, which learns its own
    // handle only now.
    HWND hwnd = ws.table.Add(std::move(w));
    if (!hwnd) return 0;
    Window* pw = FindWin(hwnd);
    pw->hwnd = hwnd;
    pw->lasting = !ws.started;
    // Counted back down in FreeWindow or, for windows dropped without messages, in ResetWindows.
    ++cls->windows;
    // A top-level window comes on top; a child goes below its siblings, so
    // children run from the first made to the last (a dialog's tab order).
    if (Window* p = FindWin(pw->parent)) {
        if (child)
            p->children.push_back(hwnd);
        else
            p->children.insert(p->children.begin(), hwnd);
    }
    // Done before the first message, so the surface is already there when the procedure runs.
    win16::detail::FitSurface(*pw);

    // Carries the settled position and size, not the default marks, but the style as the caller
    // gave it, with WS_VISIBLE. The title goes out only in this structure; nothing here copies it
    // into the window.
    CREATESTRUCT cs{};
    cs.lpCreateParams = lpvParam;
    cs.hInstance = hinst;
    cs.hMenu = hmenu;
    cs.hwndParent = hwndParent;
    cs.x = int16_t(x);
    cs.y = int16_t(y);
    cs.cx = int16_t(nWidth);
    cs.cy = int16_t(nHeight);
    cs.style = LONG(dwStyle);
    cs.lpszName = lpszWindowName;
    cs.lpszClass = lpszClassName;
    cs.dwExStyle = dwExStyle;

    if (sized) {
        RECT s = ScreenBounds();
        mmi.ptMaxSize = POINT{s.right, s.bottom};
        mmi.ptMaxPosition = POINT{0, 0};
        mmi.ptMinTrackSize = POINT{int16_t(GetSystemMetrics(SM_CXMINTRACK)),
                                   int16_t(GetSystemMetrics(SM_CYMINTRACK))};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        Send(hwnd, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
    }
    // The handler of the message before may already have destroyed the window, so it is looked up
    // first. An answer of 0 refuses the window.
    if (!FindWin(hwnd) || !Send(hwnd, WM_NCCREATE, 0, LPARAM(&cs))) {
        if (Window* gone = FindWin(hwnd)) {
            // Blocks DestroyWindow calls from the handler of WM_NCDESTROY. This path goes straight
            // to FreeWindow, so a refused window gets WM_NCDESTROY but no WM_DESTROY.
            gone->destroying = true;
            FreeWindow(hwnd);
        }
        return 0;
    }
    if (Window* again = FindWin(hwnd)) {
        // The client area is worked out only after WM_NCCREATE was accepted and before WM_CREATE,
        // so the create handler can already ask for it.
        again->created = true;
        RecalcClient(*again);
        win16::detail::UpdateWindowViews(hwnd);
    }
    // Only -1 refuses here, unlike the 0 above. The refused window goes through the full
    // DestroyWindow, including WM_DESTROY.
    if (!FindWin(hwnd) || Send(hwnd, WM_CREATE, 0, LPARAM(&cs)) == -1) {
        if (FindWin(hwnd)) DestroyWindow(hwnd);
        return 0;
    }
    SendSizeAndMove(hwnd);
    NotifyParents(hwnd, WM_CREATE);
    if (!FindWin(hwnd)) return 0;
    if (dwStyle & WS_VISIBLE) {
        // The minimise test comes last, so it wins when both bits are set.
        int cmd = SW_SHOW;
        if (dwStyle & WS_MAXIMIZE) cmd = SW_SHOWMAXIMIZED;
        if (dwStyle & WS_MINIMIZE) cmd = SW_SHOWMINIMIZED;
        ShowWindow(hwnd, cmd);
    }
    // Showing runs handlers too, so the handle is given out only if the window lived through them.
    return FindWin(hwnd) ? hwnd : 0;
}

extern "C" HWND WINAPI CreateWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                                    int x, int y, int nWidth, int nHeight, HWND hwndParent,
                                    HMENU hmenu, HINSTANCE hinst, void FAR* lpvParam) {
    return CreateWindowEx(0, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                          hwndParent, hmenu, hinst, lpvParam);
}

// ---- destruction ----

namespace {

// Parents hear WM_DESTROY before their children, and all handles are still valid meanwhile. The
// child list is copied because handlers may change it, and it is read after the message so that
// children already destroyed there are left out.
void SendDestroy(HWND hwnd) {
    Send(hwnd, WM_DESTROY, 0, 0);
    Window* w = FindWin(hwnd);
    if (!w) return;
    for (HWND c : std::vector<HWND>(w->children))
        if (Window* cw = FindWin(c); cw && !cw->destroying) {
            // Set before the child's handler runs, so that a DestroyWindow call on it from inside
            // returns FALSE instead of starting a second round.
            cw->destroying = true;
            SendDestroy(c);
        }
}

// Works from the bottom up: the children are gone before the window gets WM_NCDESTROY. The window
// is looked up again after each step that can run a handler.
void FreeWindow(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w) return;
    for (HWND c : std::vector<HWND>(w->children))
        FreeWindow(c);
    w = FindWin(hwnd);
    if (!w) return;
    Send(hwnd, WM_NCDESTROY, 0, 0);
    w = FindWin(hwnd);
    if (!w) return;
    // WM_NCDESTROY was the last message for this window. What follows removes what still refers to
    // the handle: timers, queued messages, views, the menu, the class count and the link in the
    // parent.
    win16::detail::KillTimersOf(hwnd);
    win16::detail::DropMessagesOf(hwnd);
    win16::detail::ForgetWindow(hwnd, true);
    win16::detail::DropWindowViews(hwnd);
    if (w->menu && !IsChildStyle(*w)) win16::detail::DestroyMenuTree(w->menu);
    if (w->cls) --w->cls->windows;
    Unlink(*w);
    // Children still linked here, such as ones a handler made in the meantime, lose their parent
    // link, so that they do not point at a handle that is going away.
    for (HWND c : std::vector<HWND>(w->children))
        if (Window* cw = FindWin(c)) cw->parent = 0;
    // Has to be last, since the steps above still read the window through w.
    TheWindows().table.Remove(hwnd);
}

} // namespace

extern "C" BOOL WINAPI DestroyWindow(HWND hwnd) {
    Window* w = FindWin(hwnd);
    // The flag makes a nested call for a window already on its way out return FALSE. The desktop
    // cannot be destroyed.
    if (!w || hwnd == DesktopWindow() || w->destroying) return FALSE;
    w->destroying = true;
    NotifyParents(hwnd, WM_DESTROY);
    // Owned windows go first.
    if (!IsChildStyle(*w)) {
        // The handles are gathered first because destroying a window changes the desktop's list.
        // Owned windows are top-level, so this one list holds them all.
        std::vector<HWND> owned;
        if (Window* d = FindWin(DesktopWindow()))
            for (HWND h : d->children)
                if (Window* o = FindWin(h); o && o->owner == hwnd) owned.push_back(h);
        for (HWND h : owned)
            DestroyWindow(h);
    }
    w = FindWin(hwnd);
    // The window may have gone while its owned windows were destroyed; that still counts as
    // success.
    if (!w) return TRUE;
    if (w->style & WS_VISIBLE) {
        RECT r = w->rect;
        // The bit goes before the area is invalidated, so the window already counts as hidden. The
        // rectangle was copied for the call.
        w->style &= ~DWORD(WS_VISIBLE);
        win16::detail::InvalidateParentArea(*w, r);
    }
    win16::detail::ForgetWindow(hwnd);
    win16::detail::ClipboardWindowGoing(hwnd);
    // Two passes: WM_DESTROY goes down the tree while everything still exists, then FreeWindow
    // takes the tree apart from the leaves up.
    SendDestroy(hwnd);
    FreeWindow(hwnd);
    return TRUE;
}

extern "C" BOOL WINAPI IsWindow(HWND hwnd) { return FindWin(hwnd) ? TRUE : FALSE; }

// ---- visibility, enabling, position ----

extern "C" BOOL WINAPI IsWindowVisible(HWND hwnd) {
    Window* w = FindWin(hwnd);
    return w && win16::detail::ReallyVisible(*w) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI IsIconic(HWND hwnd) {
    Window* w = FindWin(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI IsZoomed(HWND hwnd) {
    Window* w = FindWin(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

// Returns whether the window's own visible bit was set before the call, whatever its ancestors
// are. It settles state and rectangle, then leaves placing, drawing and the bit itself to
// SetWindowPos.
extern "C" BOOL WINAPI ShowWindow(HWND hwnd, int nCmdShow) {
    Window* w = FindWin(hwnd);
    if (!w || hwnd == DesktopWindow()) return FALSE;
    bool was = (w->style & WS_VISIBLE) != 0;
    if (nCmdShow == SW_HIDE) {
        if (!was) return FALSE;
        Send(hwnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    // Minimised and maximised states keep the restored rectangle in a prop.
    DWORD state = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
    // Commands that name no state, such as SW_SHOW, leave this equal to the present one, so a
    // minimised or maximised window stays so.
    DWORD want = state;
    switch (nCmdShow) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        want = WS_MINIMIZE;
        break;
    case SW_SHOWMAXIMIZED:
        want = WS_MAXIMIZE;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        want = 0;
        break;
    default:
        break;
    }
    bool activate = nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE &&
                    nCmdShow != SW_SHOWMINNOACTIVE && nCmdShow != SW_MINIMIZE;
    if (!was) Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = FindWin(hwnd))) return was;
    UINT flags = SWP_SHOWWINDOW | SWP_NOZORDER | (activate ? 0 : SWP_NOACTIVATE);
    if (want != state) {
        RECT r = w->rect;
        // Saved only when leaving the normal state. Going from minimised to maximised keeps the
        // earlier rectangle, so a restore still finds the normal place.
        if (state == 0) {
            // The restored rectangle, to come back to.
            uint64_t packed = uint64_t(uint16_t(r.left)) | uint64_t(uint16_t(r.top)) << 16 |
                              uint64_t(uint16_t(r.right)) << 32 |
                              uint64_t(uint16_t(r.bottom)) << 48;
            // Left sits in the lowest 16 bits, bottom in the highest: {10,20,310,220} becomes
            // 0x00DC01360014000A. The casts to uint16_t keep a negative coordinate from spilling
            // its sign into the other fields.
            SetProp(hwnd, "#restore", LONG_PTR(packed));
        }
        // Changed before the rectangle is set, so that handlers run by SetWindowPos already see
        // the new state.
        w->style = (w->style & ~DWORD(WS_MINIMIZE | WS_MAXIMIZE)) | want;
        if (want == WS_MAXIMIZE) {
            RECT area = ScreenBounds();
            if (IsChildStyle(*w))
                if (Window* p = FindWin(w->parent))
                    area = RECT{0, 0, int16_t(p->client.right - p->client.left),
                                int16_t(p->client.bottom - p->client.top)};
            // The frame goes beyond the area, the client area fills it.
            RECT in = Insets(w->style, w->exStyle, HasMenuBar(*w), false);
            // With a screen of 640 by 480 and insets of 4, 23, 4 and 4 this gives
            // {-4,-23,644,484}: the frame and caption lie outside and the client area covers the
            // screen.
            r = RECT{int16_t(area.left - in.left), int16_t(area.top - in.top),
                     int16_t(area.right + in.right), int16_t(area.bottom + in.bottom)};
        } else if (want == 0 || want == WS_MINIMIZE) {
            // Minimising leaves the rectangle as it is; only the return to normal unpacks the
            // saved one and removes the prop. Without a saved rectangle the window keeps its
            // present place.
            uint64_t packed = uint64_t(GetProp(hwnd, "#restore"));
            if (packed && want == 0) {
                r = RECT{int16_t(packed), int16_t(packed >> 16), int16_t(packed >> 32),
                         int16_t(packed >> 48)};
                RemoveProp(hwnd, "#restore");
            }
        }
        // SWP_FRAMECHANGED forces a new client area and a redraw even if the rectangle happens to
        // be the same.
        SetWindowPos(hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     flags | SWP_FRAMECHANGED);
    } else {
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE);
    }
    // Showing a window that was already visible still activates it.
    if (was && activate && (w = FindWin(hwnd)) && !IsChildStyle(*w) && GetActiveWindow() != hwnd)
        win16::detail::Activate(hwnd, false);
    return was;
}

// Runs in a fixed order: ask the window, store the rectangle, work out client area and surface,
// reorder, change visibility, invalidate, activate, and report. Where a step runs handlers, the
// window is looked up again and FALSE returned if it has gone.
extern "C" BOOL WINAPI SetWindowPos(HWND hwnd, HWND hwndInsertAfter, int x, int y, int cx, int cy,
                                    UINT fuFlags) {
    Window* w = FindWin(hwnd);
    if (!w || hwnd == DesktopWindow()) return FALSE;
    WINDOWPOS wp{hwnd,        hwndInsertAfter, int16_t(x),   int16_t(y),
                 int16_t(cx), int16_t(cy),     UINT(fuFlags)};
    // The present values are filled in, so the code below can use wp without asking the flags
    // again, and the window sees real numbers in WM_WINDOWPOSCHANGING. What it changes in wp is
    // what counts from then on.
    if (fuFlags & SWP_NOMOVE) {
        wp.x = w->rect.left;
        wp.y = w->rect.top;
    }
    if (fuFlags & SWP_NOSIZE) {
        wp.cx = int16_t(w->rect.right - w->rect.left);
        wp.cy = int16_t(w->rect.bottom - w->rect.top);
    }
    Send(hwnd, WM_WINDOWPOSCHANGING, 0, LPARAM(&wp));
    if (!(w = FindWin(hwnd))) return FALSE;
    if (wp.cx < 0) wp.cx = 0;
    if (wp.cy < 0) wp.cy = 0;

    // The old rectangles and the visibility are taken before anything changes; the redraw choices
    // below compare against them.
    RECT old = w->rect;
    RECT oldClient = w->client;
    bool wasVisible = win16::detail::ReallyVisible(*w);
    bool redraw = !(wp.flags & SWP_NOREDRAW);
    w->rect = RECT{wp.x, wp.y, int16_t(wp.x + wp.cx), int16_t(wp.y + wp.cy)};
    bool moved = old.left != w->rect.left || old.top != w->rect.top;
    bool sized = old.right - old.left != wp.cx || old.bottom - old.top != wp.cy;
    // A plain move skips this, since client is relative to the window's corner.
    if (sized || (wp.flags & SWP_FRAMECHANGED)) RecalcClient(*w);
    if (!(w = FindWin(hwnd))) return FALSE;
    win16::detail::FitSurface(*w);
    if (moved || sized || (wp.flags & SWP_FRAMECHANGED)) win16::detail::UpdateWindowViews(hwnd);
    if (!(wp.flags & SWP_NOZORDER)) PlaceInZOrder(*w, wp.hwndInsertAfter);
    if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (wp.flags & SWP_HIDEWINDOW) w->style &= ~DWORD(WS_VISIBLE);
    bool nowVisible = win16::detail::ReallyVisible(*w);

    if (wasVisible && !nowVisible) {
        // A hidden window has nothing left to paint, and the area it covered is handed to what
        // lies below.
        w->update.Clear();
        if (redraw) win16::detail::InvalidateParentArea(*w, old);
        // Hidden windows keep neither focus nor activation.
        HWND f = GetFocus();
        // Focus inside the hidden window moves to the parent for a child and to no window for a
        // top-level one.
        if (f && (f == hwnd || IsChild(hwnd, f))) SetFocus(IsChildStyle(*w) ? w->parent : 0);
        if (GetActiveWindow() == hwnd) win16::detail::ForgetWindow(hwnd);
    } else if (!wasVisible && nowVisible) {
        if (redraw) win16::detail::InvalidateTree(*w, true);
    } else if (nowVisible && redraw && (moved || sized || (wp.flags & SWP_FRAMECHANGED))) {
        // Invalidates the old place first, then the window itself either whole or in part.
        win16::detail::InvalidateParentArea(*w, old);
        int ocx = oldClient.right - oldClient.left, ocy = oldClient.bottom - oldClient.top;
        int ncx = w->client.right - w->client.left, ncy = w->client.bottom - w->client.top;
        UINT cs = w->cls ? w->cls->style : 0;
        // The whole window is redrawn when it moved, its frame changed, it is a child, or its
        // class asks for it on a change of that dimension. Otherwise a resize keeps the old
        // pixels.
        if (moved || (wp.flags & SWP_FRAMECHANGED) || (ocx != ncx && (cs & CS_HREDRAW)) ||
            (ocy != ncy && (cs & CS_VREDRAW)) || IsChildStyle(*w)) {
            win16::detail::InvalidateTree(*w, true);
        } else {
            // Only what the new size uncovers.
            RECT right{int16_t(ocx), 0, int16_t(ncx), int16_t(ncy)};
            // From a client of 200 by 100 to 260 by 120 the two strips are {200,0,260,120} and
            // {0,100,260,120}.
            RECT bottom{0, int16_t(ocy), int16_t(ncx), int16_t(ncy)};
            InvalidateRect(hwnd, &right, TRUE);
            InvalidateRect(hwnd, &bottom, TRUE);
        }
    }
    if (!(w = FindWin(hwnd))) return FALSE;
    // Activates only on the step from hidden to shown. ShowWindow takes care of windows that were
    // already visible.
    if ((wp.flags & SWP_SHOWWINDOW) && !(wp.flags & SWP_NOACTIVATE) && !IsChildStyle(*w) &&
        !wasVisible)
        win16::detail::Activate(hwnd, false);
    if (!(w = FindWin(hwnd))) return FALSE;
    // Reports the final position and size, with SWP_NOMOVE and SWP_NOSIZE added where nothing
    // changed, so the receiver can skip work.
    WINDOWPOS done{hwnd,
                   wp.hwndInsertAfter,
                   w->rect.left,
                   w->rect.top,
                   int16_t(w->rect.right - w->rect.left),
                   int16_t(w->rect.bottom - w->rect.top),
                   UINT(wp.flags | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE))};
    Send(hwnd, WM_WINDOWPOSCHANGED, 0, LPARAM(&done));
    return TRUE;
}

extern "C" BOOL WINAPI MoveWindow(HWND hwnd, int nLeft, int nTop, int nWidth, int nHeight,
                                  BOOL fRepaint) {
    return SetWindowPos(hwnd, 0, nLeft, nTop, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (fRepaint ? 0 : SWP_NOREDRAW));
}

// Changes only the order among the siblings; without SWP_SHOWWINDOW nothing is activated.
extern "C" void WINAPI BringWindowToTop(HWND hwnd) {
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns whether the window was disabled before, not whether the call worked. If the state is
// already the wanted one, no message is sent.
extern "C" BOOL WINAPI EnableWindow(HWND hwnd, BOOL fEnable) {
    Window* w = FindWin(hwnd);
    if (!w) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (!fEnable && !wasDisabled) {
        // Sent while the window is still enabled, so that it can end a capture or a tracking mode
        // first. The handler may destroy the window, hence the new lookup.
        Send(hwnd, WM_CANCELMODE, 0, 0);
        if (!(w = FindWin(hwnd))) return wasDisabled;
        w->style |= WS_DISABLED;
        HWND f = GetFocus();
        // A disabled window cannot take keys, so focus on it or on a child is given up before
        // WM_ENABLE arrives.
        if (f && (f == hwnd || IsChild(hwnd, f))) SetFocus(0);
        Send(hwnd, WM_ENABLE, FALSE, 0);
    } else if (fEnable && wasDisabled) {
        w->style &= ~DWORD(WS_DISABLED);
        Send(hwnd, WM_ENABLE, TRUE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

extern "C" BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    Window* w = FindWin(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// ---- rectangles and coordinates ----

extern "C" void WINAPI GetWindowRect(HWND hwnd, RECT FAR* lprc) {
    if (!lprc) return;
    Window* w = FindWin(hwnd);
    if (!w) return;
    *lprc = hwnd == DesktopWindow() ? ScreenBounds() : win16::detail::ScreenRect(*w);
}

// The result always starts at {0,0}; an unknown window leaves the caller's rectangle untouched.
extern "C" void WINAPI GetClientRect(HWND hwnd, RECT FAR* lprc) {
    if (!lprc) return;
    Window* w = FindWin(hwnd);
    if (!w) return;
    if (hwnd == DesktopWindow()) {
        *lprc = ScreenBounds();
        return;
    }
    *lprc = RECT{0, 0, int16_t(w->client.right - w->client.left),
                 int16_t(w->client.bottom - w->client.top)};
}

// Turns a wanted client rectangle into a window rectangle. With insets of 4, 23, 4 and 4,
// {0,0,300,200} becomes {-4,-23,304,204}. Scroll bar styles are not counted, and a menu counts as
// one row.
extern "C" void WINAPI AdjustWindowRectEx(RECT FAR* lprc, DWORD dwStyle, BOOL fMenu,
                                          DWORD dwExStyle) {
    if (!lprc) return;
    RECT in = Insets(dwStyle, dwExStyle, fMenu != 0, false);
    lprc->left = int16_t(lprc->left - in.left);
    lprc->top = int16_t(lprc->top - in.top);
    lprc->right = int16_t(lprc->right + in.right);
    lprc->bottom = int16_t(lprc->bottom + in.bottom);
}

extern "C" void WINAPI AdjustWindowRect(RECT FAR* lprc, DWORD dwStyle, BOOL fMenu) {
    AdjustWindowRectEx(lprc, dwStyle, fMenu, 0);
}

namespace {
// Handle 0 and the desktop give the screen's origin, which lets MapWindowPoints use 0 for screen
// coordinates.
POINT ClientOriginOf(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w || hwnd == DesktopWindow()) return POINT{0, 0};
    return win16::detail::ClientOrigin(*w);
}
} // namespace

extern "C" void WINAPI ClientToScreen(HWND hwnd, POINT FAR* lppt) {
    if (!lppt || !FindWin(hwnd)) return;
    POINT o = ClientOriginOf(hwnd);
    lppt->x = int16_t(lppt->x + o.x);
    lppt->y = int16_t(lppt->y + o.y);
}

extern "C" void WINAPI ScreenToClient(HWND hwnd, POINT FAR* lppt) {
    if (!lppt || !FindWin(hwnd)) return;
    POINT o = ClientOriginOf(hwnd);
    lppt->x = int16_t(lppt->x - o.x);
    lppt->y = int16_t(lppt->y - o.y);
}

extern "C" void WINAPI MapWindowPoints(HWND hwndFrom, HWND hwndTo, POINT FAR* lppt, UINT cPoints) {
    if (!lppt) return;
    // Handle 0 means the screen, but an unknown handle leaves all points unchanged.
    if ((hwndFrom && !FindWin(hwndFrom)) || (hwndTo && !FindWin(hwndTo))) return;
    POINT a = ClientOriginOf(hwndFrom), b = ClientOriginOf(hwndTo);
    for (UINT i = 0; i < cPoints; ++i) {
        // Goes through the screen: with origins {114,78} and {104,73} the point {1,2} becomes
        // {11,7}. The sum is made in int and narrowed once at the end.
        lppt[i].x = int16_t(lppt[i].x + a.x - b.x);
        lppt[i].y = int16_t(lppt[i].y + a.y - b.y);
    }
}

// ---- text ----

extern "C" void WINAPI SetWindowText(HWND hwnd, LPCSTR lpsz) {
    // Text goes through messages, so a window procedure can keep and answer it in its own way.
    Send(hwnd, WM_SETTEXT, 0, LPARAM(lpsz));
}

extern "C" int WINAPI GetWindowText(HWND hwnd, LPSTR lpsz, int cbMax) {
    if (!lpsz || cbMax <= 0 || !FindWin(hwnd)) return 0;
    *lpsz = 0;
    // The buffer already holds an empty string in case the procedure writes nothing. The size is
    // capped to what 16 bits can hold.
    return int(Send(hwnd, WM_GETTEXT, WPARAM(std::min(cbMax, 0xFFFF)), LPARAM(lpsz)));
}

extern "C" int WINAPI GetWindowTextLength(HWND hwnd) {
    return int(Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---- words, longs and properties ----

extern "C" WORD WINAPI GetWindowWord(HWND hwnd, int nIndex) {
    Window* w = FindWin(hwnd);
    if (!w) return 0;
    // Indexes from 0 up address the extra bytes of the window, low byte first: 0x34, 0x12 reads as
    // 0x1234. A word that does not fit wholly inside reads as 0.
    if (nIndex >= 0) {
        if (nIndex + 2 > int(w->extra.size())) return 0;
        return WORD(w->extra[nIndex] | (w->extra[nIndex + 1] << 8));
    }
    switch (nIndex) {
    case GWW_HINSTANCE:
        return w->hinst;
    case GWW_HWNDPARENT:
        // The same index means the parent for a child and the owner for a top-level window; GWW_ID
        // below is split in the same way between id and menu.
        return IsChildStyle(*w) ? w->parent : w->owner;
    case GWW_ID:
        return IsChildStyle(*w) ? w->id : w->menu;
    default:
        return 0;
    }
}

extern "C" WORD WINAPI SetWindowWord(HWND hwnd, int nIndex, WORD wNewWord) {
    Window* w = FindWin(hwnd);
    if (!w) return 0;
    WORD old = GetWindowWord(hwnd, nIndex);
    if (nIndex >= 0) {
        if (nIndex + 2 > int(w->extra.size())) return 0;
        w->extra[nIndex] = BYTE(wNewWord);
        w->extra[nIndex + 1] = BYTE(wNewWord >> 8);
        // longs is keyed by byte offset. A word written at 6 lies inside a long starting at 6 and
        // one starting at 4, so both entries are dropped and cannot give back an outdated value.
        w->longs.erase(nIndex);
        w->longs.erase(nIndex - 2);
        return old;
    }
    switch (nIndex) {
    case GWW_HINSTANCE:
        w->hinst = wNewWord;
        break;
    case GWW_HWNDPARENT:
        // A child's parent is not changed here, since that needs the lists of both parents;
        // SetParent does it.
        if (IsChildStyle(*w)) return 0;
        // An unknown handle clears the owner.
        w->owner = FindWin(wNewWord) ? wNewWord : 0;
        break;
    case GWW_ID:
        if (IsChildStyle(*w))
            w->id = wNewWord;
        else
            w->menu = wNewWord;
        break;
    default:
        return 0;
    }
    return old;
}

extern "C" LONG_PTR WINAPI GetWindowLong(HWND hwnd, int nIndex) {
    Window* w = FindWin(hwnd);
    if (!w) return 0;
    if (nIndex >= 0) {
        // A long takes four bytes of the extra area when the range is checked, whatever the width
        // of LONG_PTR.
        if (nIndex + 4 > int(w->extra.size())) return 0;
        return win16::detail::ReadLong(w->extra, w->longs, nIndex);
    }
    switch (nIndex) {
    case GWL_WNDPROC:
        return LONG_PTR(w->proc);
    case GWL_STYLE:
        // Passing through LONG keeps the 32-bit sign: a style with WS_POPUP comes out negative.
        return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE:
        return LONG_PTR(LONG(w->exStyle));
    default:
        return 0;
    }
}

extern "C" LONG_PTR WINAPI SetWindowLong(HWND hwnd, int nIndex, LONG_PTR nVal) {
    Window* w = FindWin(hwnd);
    if (!w) return 0;
    LONG_PTR old = GetWindowLong(hwnd, nIndex);
    if (nIndex >= 0) {
        if (nIndex + 4 > int(w->extra.size())) return 0;
        win16::detail::WriteLong(w->extra, w->longs, nIndex, nVal);
        return old;
    }
    switch (nIndex) {
    case GWL_WNDPROC:
        // A null procedure is refused. Otherwise the former one is returned, so that the caller
        // can pass messages on to it with CallWindowProc.
        if (!nVal) return 0;
        w->proc = reinterpret_cast<WNDPROC>(nVal);
        break;
    case GWL_STYLE:
        // Only stored: nothing is moved, redrawn or measured. A change to the frame takes effect
        // on the client area with the next SetWindowPos that has SWP_FRAMECHANGED.
        w->style = DWORD(nVal);
        break;
    case GWL_EXSTYLE:
        w->exStyle = DWORD(nVal);
        break;
    default:
        return 0;
    }
    return old;
}

namespace {
// Number names become text, so 123 and the string "#123" name the same property.
std::string PropName(LPCSTR lpsz) {
    if (IS_INTRESOURCE(lpsz)) return "#" + std::to_string(unsigned((uintptr_t)lpsz));
    return lpsz;
}
// Compares without regard to case and gives the end iterator when there is no such property.
auto FindProp(Window& w, const std::string& name) {
    return std::find_if(w.props.begin(), w.props.end(), [&](const auto& p) {
        return strcasecmp(p.first.c_str(), name.c_str()) == 0;
    });
}
} // namespace

// An existing property gets the new value in place, so a name occurs once per window.
extern "C" BOOL WINAPI SetProp(HWND hwnd, LPCSTR lpsz, LONG_PTR hData) {
    Window* w = FindWin(hwnd);
    if (!w || !lpsz) return FALSE;
    std::string name = PropName(lpsz);
    auto it = FindProp(*w, name);
    if (it != w->props.end())
        it->second = hData;
    else
        w->props.emplace_back(name, hData);
    return TRUE;
}

// 0 means either a missing property or a stored 0; callers cannot tell them apart.
extern "C" LONG_PTR WINAPI GetProp(HWND hwnd, LPCSTR lpsz) {
    Window* w = FindWin(hwnd);
    if (!w || !lpsz) return 0;
    auto it = FindProp(*w, PropName(lpsz));
    return it == w->props.end() ? 0 : it->second;
}

// Hands the value back, so the caller can release whatever it refers to.
extern "C" LONG_PTR WINAPI RemoveProp(HWND hwnd, LPCSTR lpsz) {
    Window* w = FindWin(hwnd);
    if (!w || !lpsz) return 0;
    auto it = FindProp(*w, PropName(lpsz));
    if (it == w->props.end()) return 0;
    LONG_PTR v = it->second;
    w->props.erase(it);
    return v;
}

// Calls the given procedure and not the window's own, which is what lets a replaced procedure be
// chained.
extern "C" LRESULT WINAPI CallWindowProc(WNDPROC wndprcPrev, HWND hwnd, UINT uMsg, WPARAM wParam,
                                         LPARAM lParam) {
    return wndprcPrev ? wndprcPrev(hwnd, uMsg, wParam, lParam) : 0;
}

// ---- the window tree ----

extern "C" HWND WINAPI GetWindow(HWND hwnd, UINT fuRel) {
    Window* w = FindWin(hwnd);
    if (!w) return 0;
    // The front of the list is the topmost child.
    if (fuRel == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (fuRel == GW_OWNER) return IsChildStyle(*w) ? 0 : w->owner;
    std::vector<HWND>* sib = Siblings(*w);
    if (!sib || sib->empty()) return 0;
    auto it = std::find(sib->begin(), sib->end(), hwnd);
    switch (fuRel) {
    case GW_HWNDFIRST:
        return sib->front();
    case GW_HWNDLAST:
        return sib->back();
    case GW_HWNDNEXT:
        // The ends of the list give 0; there is no wrap-around.
        return (it == sib->end() || it + 1 == sib->end()) ? 0 : *(it + 1);
    case GW_HWNDPREV:
        return (it == sib->end() || it == sib->begin()) ? 0 : *(it - 1);
    default:
        return 0;
    }
}

extern "C" HWND WINAPI GetTopWindow(HWND hwnd) {
    return GetWindow(hwnd ? hwnd : DesktopWindow(), GW_CHILD);
}

extern "C" HWND WINAPI GetNextWindow(HWND hwnd, UINT uFlag) {
    return (uFlag == GW_HWNDNEXT || uFlag == GW_HWNDPREV) ? GetWindow(hwnd, uFlag) : 0;
}

extern "C" HWND WINAPI GetParent(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w) return 0;
    return IsChildStyle(*w) ? w->parent : w->owner;
}

// The style does not change, and rect keeps its numbers, which from now on count from the new
// parent's client area. The window goes on top of its new siblings.
extern "C" HWND WINAPI SetParent(HWND hwndChild, HWND hwndNewParent) {
    Window* w = FindWin(hwndChild);
    if (!w || hwndChild == DesktopWindow()) return 0;
    if (!hwndNewParent) hwndNewParent = DesktopWindow();
    Window* np = FindWin(hwndNewParent);
    // A window cannot become its own ancestor.
    if (!np || hwndNewParent == hwndChild || IsDescendant(hwndChild, hwndNewParent)) return 0;
    HWND old = w->parent;
    bool visible = win16::detail::ReallyVisible(*w);
    // Has to come before the unlinking, while the window still has its old parent and place.
    if (visible) win16::detail::InvalidateParentArea(*w, w->rect);
    Unlink(*w);
    w->parent = hwndNewParent;
    np->children.insert(np->children.begin(), hwndChild);
    win16::detail::UpdateWindowViews(hwndChild);
    if (win16::detail::ReallyVisible(*w)) win16::detail::InvalidateTree(*w, true);
    // 0 also stands for a window that was on the desktop, so it does not prove failure.
    return old == DesktopWindow() ? 0 : old;
}

// Holds for any depth, but the climb ends at the first window without child style: a popup and
// what is inside it are not children of anything above the popup.
extern "C" BOOL WINAPI IsChild(HWND hwndParent, HWND hwnd) {
    if (!FindWin(hwndParent)) return FALSE;
    for (Window* w = FindWin(hwnd); w && IsChildStyle(*w); w = FindWin(w->parent))
        if (w->parent == hwndParent) return TRUE;
    return FALSE;
}

namespace {
// Lists each child directly before its own descendants, topmost first: A with child A1, then B
// gives A, A1, B.
void Collect(HWND hwnd, std::vector<HWND>& out) {
    Window* w = FindWin(hwnd);
    if (!w) return;
    for (HWND c : w->children) {
        out.push_back(c);
        Collect(c, out);
    }
}
} // namespace

extern "C" BOOL WINAPI EnumChildWindows(HWND hwndParent, WNDENUMPROC wndenmprc, LPARAM lParam) {
    if (!wndenmprc || !FindWin(hwndParent)) return FALSE;
    // The list is complete before the first callback. Windows destroyed by a callback are skipped,
    // and ones created meanwhile are not visited.
    std::vector<HWND> all;
    Collect(hwndParent, all);
    for (HWND h : all)
        if (FindWin(h) && !wndenmprc(h, lParam)) return FALSE;
    return TRUE;
}

extern "C" BOOL WINAPI EnumWindows(WNDENUMPROC wndenmprc, LPARAM lParam) {
    Window* d = FindWin(DesktopWindow());
    if (!wndenmprc || !d) return FALSE;
    // Works on a copy, because a callback may create, destroy or reorder top-level windows.
    for (HWND h : std::vector<HWND>(d->children))
        if (FindWin(h) && !wndenmprc(h, lParam)) return FALSE;
    return TRUE;
}

// Looks only at top-level windows, from the top down, so the topmost match wins. A null class or
// title matches anything.
extern "C" HWND WINAPI FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindow) {
    Window* d = FindWin(DesktopWindow());
    if (!d) return 0;
    for (HWND h : d->children) {
        Window* w = FindWin(h);
        if (!w || !w->cls) continue;
        if (lpszClassName) {
            if (IS_INTRESOURCE(lpszClassName) ? w->cls->atom != (ATOM)(uintptr_t)lpszClassName
                                              : strcasecmp(w->cls->name.c_str(), lpszClassName))
                continue;
        }
        // Compares with the stored text, without regard to case; no WM_GETTEXT is sent.
        if (lpszWindow && strcasecmp(w->text.c_str(), lpszWindow)) continue;
        return h;
    }
    return 0;
}

extern "C" HWND WINAPI GetDesktopWindow(void) { return DesktopWindow(); }

namespace {
// The right and bottom edges lie outside: {0,0,10,10} holds 9 but not 10, so windows side by side
// do not share a point.
bool Contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
} // namespace

extern "C" HWND WINAPI WindowFromPoint(POINT pt) {
    Window* d = FindWin(DesktopWindow());
    if (!d) return 0;
    Window* found = nullptr;
    for (HWND h : d->children) {
        Window* w = FindWin(h);
        if (w && (w->style & WS_VISIBLE) && Contains(win16::detail::ScreenRect(*w), pt)) {
            found = w;
            break;
        }
    }
    if (!found) return DesktopWindow();
    for (;;) {
        // A point on the frame or caption belongs to this window itself, and its children are not
        // tried.
        if (!Contains(win16::detail::ScreenClientRect(*found), pt)) break;
        Window* next = nullptr;
        for (HWND h : found->children) {
            Window* c = FindWin(h);
            if (c && (c->style & WS_VISIBLE) && Contains(win16::detail::ScreenRect(*c), pt)) {
                next = c;
                break;
            }
        }
        // The topmost visible child at the point decides. If it is disabled, its parent gets the
        // point, and siblings beneath it are not considered.
        if (!next || (next->style & WS_DISABLED)) break;
        found = next;
    }
    return found->hwnd;
}

// Takes client coordinates, which is why the children's rect can be compared directly. Only direct
// children are searched, hidden and disabled ones included. A point outside gives 0, a point on no
// child gives the parent.
extern "C" HWND WINAPI ChildWindowFromPoint(HWND hwndParent, POINT pt) {
    Window* p = FindWin(hwndParent);
    if (!p) return 0;
    RECT client = {0, 0, int16_t(p->client.right - p->client.left),
                   int16_t(p->client.bottom - p->client.top)};
    if (hwndParent == DesktopWindow()) client = ScreenBounds();
    if (!Contains(client, pt)) return 0;
    for (HWND h : p->children) {
        Window* c = FindWin(h);
        if (c && Contains(c->rect, pt)) return h;
    }
    return hwndParent;
}
