// The default window procedure: the answers every window gives to what its
// own procedure passes on.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "../kernel/state.h"
#include "userstate.h"

namespace {

using win16::detail::FindWin;
using win16::detail::Window;

// Solid brushes of the system colours that WM_CTLCOLOR hands out; the
// caller never deletes them.
std::map<COLORREF, HBRUSH>& Brushes() {
    static auto* b = new std::map<COLORREF, HBRUSH>;
    return *b;
}

// Without this, SysBrush would go on handing out handles of deleted brushes.
void ResetBrushes() { Brushes().clear(); } // the GDI's Reset deletes them

const win16::detail::ResetHook resetBrushes(ResetBrushes);

// The cache is keyed by colour value, not index: system colours of equal value share a brush, and
// a changed system colour gets a new one.
HBRUSH SysBrush(int index) {
    COLORREF c = GetSysColor(index);
    HBRUSH& b = Brushes()[c];
    // A new entry starts as 0, and a failed creation leaves it 0, so the next call tries again.
    if (!b) b = CreateSolidBrush(c);
    return b;
}

// The right and bottom edges are outside: a span from 0 to 10 holds 0 and 9 but not 10, so
// touching rectangles share no point.
bool Inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The tests run from the outside in, and each relies on the earlier ones: once the client area,
// caption and border are ruled out, what remains is menu or scroll bars.
LRESULT HitTest(const Window& w, POINT p) {
    RECT r = win16::detail::ScreenRect(w);
    if (!Inside(r, p)) return HTNOWHERE;
    RECT c = win16::detail::ScreenClientRect(w);
    if (Inside(c, p)) return HTCLIENT;
    RECT in = win16::detail::Insets(w.style, w.exStyle, false, false);
    RECT frame{int16_t(r.left + in.left), int16_t(r.top + in.top), int16_t(r.right - in.right),
               int16_t(r.bottom - in.bottom)};
    // WS_CAPTION is two bits, one of them WS_BORDER, so a plain nonzero test would find a caption
    // on a window that has just a border.
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
        int captionBottom = r.top + in.top;
        // Works back from the insets to the caption's top. With a top inset of 23, a caption
        // height of 20 and a border of 1, it lies 23 - 19 = 4 below the window's top.
        frame.top = int16_t(
            r.top + (in.top - (GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER))));
        if (p.y >= frame.top && p.y < captionBottom && p.x >= frame.left && p.x < frame.right)
            return HTCAPTION;
        // The frame now starts below the caption, which the menu test further down measures from.
        // It also makes the sizing strip beside the caption answer as a top corner.
        frame.top = int16_t(captionBottom);
    }
    if (!Inside(frame, p)) {
        if (w.style & WS_THICKFRAME) {
            bool left = p.x < frame.left, right = p.x >= frame.right;
            bool top = p.y < frame.top, bottom = p.y >= frame.bottom;
            // Top and bottom are decided first, because a corner point lies beyond two sides at
            // once.
            if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
            if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
            return left ? HTLEFT : HTRIGHT;
        }
        return HTBORDER;
    }
    // A child window is created with its control number in the menu's place, so it has no menu bar
    // to hit.
    if (!win16::detail::IsChildStyle(w) && w.menu && p.y < frame.top + GetSystemMetrics(SM_CYMENU))
        return HTMENU;
    // Where both bars would meet, the vertical one answers, being tested first.
    if ((w.style & WS_VSCROLL) && p.x >= c.right) return HTVSCROLL;
    if ((w.style & WS_HSCROLL) && p.y >= c.bottom) return HTHSCROLL;
    return HTNOWHERE;
}

// Answers 0 when nothing was filled, which tells the painter that the background still needs
// erasing.
void Erase(HWND hwnd, HDC hdc, const Window& w, LRESULT& answer) {
    HBRUSH bg = w.cls ? w.cls->background : 0;
    answer = 0;
    if (!bg || !hdc) return;
    RECT r;
    GetClientRect(hwnd, &r);
    // A background of COLOR_x + 1 stands for that system colour.
    if (bg <= COLOR_BTNHIGHLIGHT + 1) {
        // The stored value is one more than the index, which keeps colour 0 apart from "no brush".
        // This brush is made here and deleted here; a class brush is left alone.
        HBRUSH b = CreateSolidBrush(GetSysColor(bg - 1));
        FillRect(hdc, &r, b);
        DeleteObject(b);
    } else {
        FillRect(hdc, &r, bg);
    }
    answer = 1;
}

} // namespace

extern "C" LRESULT WINAPI DefWindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWin(hwnd);
    if (!w) return 0;
    switch (uMsg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // A number in the name's place is not a pointer and must not be read as text.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r) return 0;
        RECT in = win16::detail::FrameInsets(*w);
        r->left = int16_t(r->left + in.left);
        r->top = int16_t(r->top + in.top);
        // The clamp keeps the client area from turning inside out: with left at 14 and a right
        // edge of 16 - 4 = 12, right becomes 14 and the width 0.
        r->right = int16_t(std::max(int(r->left), r->right - in.right));
        r->bottom = int16_t(std::max(int(r->top), r->bottom - in.bottom));
        return 0;
    }
    case WM_NCHITTEST:
        // Screen coordinates are signed: 0xFFFF is -1, a point just left of or above the origin.
        return HitTest(*w, POINT{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))});
    case WM_NCACTIVATE:
        return TRUE;
    case WM_SETTEXT: {
        auto* text = reinterpret_cast<LPCSTR>(lParam);
        w->text = text && !IS_INTRESOURCE(text) ? text : "";
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<LPSTR>(lParam);
        if (!buf || wParam == 0) return 0;
        // wParam counts the terminator too: a buffer of 5 receives 4 characters of a longer text,
        // and the answer is 4.
        size_t n = std::min(w->text.size(), size_t(wParam - 1));
        std::memcpy(buf, w->text.data(), n);
        buf[n] = 0;
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(w->text.size());
    case WM_PAINT: {
        // The empty pair marks the window as painted; without it WM_PAINT would keep coming.
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        LRESULT answer = 0;
        Erase(hwnd, HDC(wParam), *w, answer);
        return answer;
    }
    case WM_ICONERASEBKGND:
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    case WM_ACTIVATE:
        // The high word is nonzero for a minimized window, which gets no focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(lParam)) SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        if (win16::detail::IsChildStyle(*w)) {
            // The parent decides first; a nonzero answer from it is final.
            LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR: {
        if (win16::detail::IsChildStyle(*w) && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // The parent's handler may have destroyed this window, so the pointer is looked up again
        // before use.
        w = FindWin(hwnd);
        if (!w) return FALSE;
        int hit = int16_t(LOWORD(lParam));
        if (hit == HTCLIENT) {
            if (w->cls && w->cls->cursor) {
                SetCursor(w->cls->cursor);
                return TRUE;
            }
            // With no class cursor the shape is left for the window itself to set.
            return FALSE;
        }
        SetCursor(win16::detail::SystemCursor(IDC_ARROW));
        return FALSE;
    }
    case WM_CANCELMODE:
        if (GetCapture()) ReleaseCapture();
        return 0;
    case WM_SETREDRAW:
        // Switching redrawing off hides the window from painting without
        // hiding it; switching it on leaves the invalidating to the caller.
        if (wParam)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~DWORD(WS_VISIBLE);
        return 0;
    case WM_CTLCOLOR: {
        HDC hdc = HDC(wParam);
        int kind = HIWORD(lParam);
        if (kind == CTLCOLOR_SCROLLBAR) {
            SetBkColor(hdc, RGB(255, 255, 255));
            SetTextColor(hdc, RGB(0, 0, 0));
            return LRESULT(SysBrush(COLOR_SCROLLBAR));
        }
        // The colours are set in the device context as well, so text drawn there matches the
        // returned brush.
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
        return LRESULT(SysBrush(COLOR_WINDOW));
    }
    case WM_SYSCOMMAND:
        // The low four bits are used by the system: 0xF063 must still match SC_CLOSE, 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window.
        if (wParam == VK_F4 && (lParam & (1L << 29)))
            if (Window* top = win16::detail::TopLevelOf(w))
                SendMessage(top->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!wp) return 0;
        // WM_MOVE and WM_SIZE are sent from here, so a procedure that keeps this message to itself
        // receives neither from it. The client rectangle is relative to the window's, hence the
        // sums.
        if (!(wp->flags & SWP_NOMOVE))
            SendMessage(hwnd, WM_MOVE, 0,
                        MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
        // Handling WM_MOVE may have destroyed the window, so it is looked up again.
        if ((w = FindWin(hwnd)) && !(wp->flags & SWP_NOSIZE)) {
            WORD type = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                        : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                   : SIZE_RESTORED;
            int cx = w->client.right - w->client.left, cy = w->client.bottom - w->client.top;
            if (type == SIZE_MINIMIZED) cx = cy = 0;
            SendMessage(hwnd, WM_SIZE, type, MAKELPARAM(cx, cy));
        }
        return 0;
    }
    case WM_QUERYDRAGICON:
        return w->cls ? LRESULT(w->cls->icon) : 0;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        // -1 asks the list box to take its default action for the key.
        return -1;
    default:
        return 0;
    }
}
