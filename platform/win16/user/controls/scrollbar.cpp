// Scroll bars: the "SCROLLBAR" class, and the bars a window has from its
// WS_HSCROLL and WS_VSCROLL styles.  A bar's range and position live in a
// property of its window, so they go with the window.  The control tells
// its parent what the user did with WM_HSCROLL or WM_VSCROLL: wParam the
// SB_ code, lParam MAKELONG(thumb position, control).
#include "control.h"

namespace win16::controls {

namespace {

// Keeps a range and a position per bar and turns mouse and key input on the control into messages
// to its parent. The four exported functions read the stored values through ReadBar, and the two
// setters save them with WriteBar. The window procedure hit-tests and paints from the same stored
// values through Measure, and keeps drag state in a separate per-window table. It never writes a
// position itself: the thumb moves when somebody, usually the parent answering a scroll message,
// calls SetScrollPos or SetScrollRange.
struct Bar {
    int16_t min = 0;
    int16_t max = 0;
    int16_t pos = 0;
};

const char* PropName(int bar) {
    return bar == SB_HORZ ? "SysScrollH" : bar == SB_VERT ? "SysScrollV" : "SysScrollC";
}

// Packed in one property: 16 bits each, and a flag that it was set.
constexpr uint64_t kSet = uint64_t(1) << 48;

// Compares without regard to case. A class name too long for the buffer is cut to 15 characters,
// which still cannot equal the 9-character name.
bool IsControl(HWND hwnd) {
    char name[16];
    return GetClassName(hwnd, name, sizeof name) && lstrcmpi(name, "SCROLLBAR") == 0;
}

// Meaningful for SB_HORZ and SB_VERT alone; SB_CTL would yield WS_VSCROLL, so callers rule it out
// first.
DWORD WindowBarStyle(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

// On false, b is left untouched. Success does not mean that a window has the bar's style, so the
// position functions and GetScrollRange test that themselves.
bool ReadBar(HWND hwnd, int bar, Bar& b) {
    if (!IsWindow(hwnd)) return false;
    if (bar == SB_CTL) {
        if (!IsControl(hwnd)) return false;
    } else if (bar != SB_HORZ && bar != SB_VERT) {
        return false;
    }
    // A missing property reads as 0, and so would a stored range and position of all zeros; the
    // kSet bit tells them apart.
    auto v = uint64_t(GetProp(hwnd, PropName(bar)));
    if (v & kSet) {
        // The int16_t casts bring back the sign: 0xFFFF in the low bits becomes a minimum of -1.
        b.min = int16_t(v & 0xFFFF);
        b.max = int16_t((v >> 16) & 0xFFFF);
        b.pos = int16_t((v >> 32) & 0xFFFF);
    } else {
        // A window's own bars start at 0 to 100, a control's at 0 to 0.
        b = Bar{};
        if (bar != SB_CTL) b.max = 100;
    }
    return true;
}

void WriteBar(HWND hwnd, int bar, const Bar& b) {
    // Going through uint16_t first stops a negative value from sign-extending over the other
    // fields. Min -1, max 100, pos 5 packs as 0x000100050064FFFF.
    uint64_t v = kSet | uint64_t(uint16_t(b.min)) | uint64_t(uint16_t(b.max)) << 16 |
                 uint64_t(uint16_t(b.pos)) << 32;
    SetProp(hwnd, PropName(bar), LONG_PTR(v));
}

// Takes an int so that a value beyond 16 bits is limited before it is narrowed. Expects min <=
// max, which SetScrollRange enforces.
int16_t Clamp(int pos, const Bar& b) {
    if (pos < b.min) pos = b.min;
    if (pos > b.max) pos = b.max;
    return int16_t(pos);
}

// A window's bar shows while its range is not empty.
void ShowWindowBar(HWND hwnd, int bar, bool show) {
    DWORD style = Style(hwnd);
    DWORD bit = WindowBarStyle(bar);
    // With the style already right, the frame is not recalculated, so repeated range calls cost
    // little.
    if (((style & bit) != 0) == show) return;
    SetWindowLong(hwnd, GWL_STYLE, LONG_PTR(show ? style | bit : style & ~bit));
    // Changing the style bit alone does not resize the client area; SWP_FRAMECHANGED has the
    // non-client area worked out again.
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Repaint(HWND hwnd, int bar) {
    if (bar == SB_CTL)
        InvalidateRect(hwnd, nullptr, TRUE);
    else
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_DRAWFRAME);
}

// ---- the control ----

struct Track {
    bool tracking = false;
    // True when the press landed on the thumb; code is then not updated and keeps its earlier
    // value.
    bool thumb = false;
    UINT code = 0;
    // The parent given at creation; it is not looked up again later.
    HWND target = 0;
};

// Allocated once and never deleted, so the table stays usable while other statics are being
// destroyed at exit.
StateTable<Track>& Tracks() {
    static auto* t = new StateTable<Track>;
    return *t;
}

bool Vertical(HWND hwnd) { return (Style(hwnd) & SBS_VERT) != 0; }

// The send is synchronous: the parent may move the bar or even destroy it before this returns. A
// negative position travels as its low 16 bits, so -5 arrives as 65531 unless the receiver reads
// it as signed.
void Tell(HWND hwnd, const Track& t, UINT code, int pos) {
    if (!t.target) return;
    SendMessage(t.target, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, WPARAM(code),
                MAKELPARAM(WORD(pos), hwnd));
}

// Arrows at both ends as long as the bar is thick; the thumb in between,
// as long as thick too, at its position's share of the rest.
struct Layout {
    int length;
    // Also serves as the thumb's length.
    int arrow;
    int thumbStart;
};

Layout Measure(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    bool v = Vertical(hwnd);
    Layout l;
    l.length = v ? rc.bottom : rc.right;
    int thick = v ? rc.right : rc.bottom;
    // Halving keeps the arrows from overlapping on a short bar: length 20 and thickness 16 give
    // arrows of 10, and no room for the thumb to travel.
    l.arrow = std::min(thick, l.length / 2);
    Bar b;
    ReadBar(hwnd, SB_CTL, b);
    // The thumb's travel: the length less two arrows and the thumb itself. Length 200 and arrow 16
    // leave 152, so position 50 of 0 to 100 puts the thumb at 16 + 76 = 92.
    int track = l.length - 2 * l.arrow - l.arrow;
    l.thumbStart = l.arrow;
    if (track > 0 && b.max > b.min)
        l.thumbStart = l.arrow + int(int32_t(track) * (b.pos - b.min) / (b.max - b.min));
    return l;
}

// The inverse of Measure, treating the mouse as holding the thumb's middle. With length 200, arrow
// 16 and range 0 to 100, at = 100 gives (100 - 16 - 8) * 100 / 152 = 50. Points past either end
// are clamped to the range.
int PositionAt(HWND hwnd, int at) {
    Layout l = Measure(hwnd);
    Bar b;
    ReadBar(hwnd, SB_CTL, b);
    int track = l.length - 3 * l.arrow;
    // Guards the division, and gives the minimum when the thumb cannot move.
    if (track <= 0 || b.max <= b.min) return b.min;
    int p = b.min + int(int32_t(at - l.arrow - l.arrow / 2) * (b.max - b.min) / track);
    return Clamp(p, b);
}

void PaintControl(HWND hwnd, HDC hdc, const Track& t) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(hdc, &rc, CtlColor(hwnd, t.target, hdc, CTLCOLOR_SCROLLBAR));
    FrameRect(hdc, &rc, HBRUSH(COLOR_WINDOWFRAME + 1));
    Layout l = Measure(hwnd);
    bool v = Vertical(hwnd);
    RECT thumb = rc;
    if (v) {
        thumb.top = int16_t(l.thumbStart);
        thumb.bottom = int16_t(l.thumbStart + l.arrow);
    } else {
        thumb.left = int16_t(l.thumbStart);
        thumb.right = int16_t(l.thumbStart + l.arrow);
    }
    FillRect(hdc, &thumb, HBRUSH(COLOR_BTNFACE + 1));
    FrameRect(hdc, &thumb, HBRUSH(COLOR_WINDOWFRAME + 1));
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // State is made here, before default handling; messages that arrive earlier find none and
        // go to DefWindowProc.
        auto t = Tracks().Make(hwnd);
        t->target = reinterpret_cast<CREATESTRUCT*>(lParam)->hwndParent;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // Holding the shared_ptr keeps t valid if a parent's handler destroys the control during Tell,
    // which drops the table's entry.
    std::shared_ptr<Track> keep = Tracks().Find(hwnd);
    if (!keep) return DefWindowProc(hwnd, msg, wParam, lParam);
    Track& t = *keep;
    switch (msg) {
    case WM_NCDESTROY:
        Tracks().Drop(hwnd);
        break;
    case WM_GETDLGCODE:
        // Asks the dialog manager to pass arrow keys here rather than use them to move the focus.
        return DLGC_WANTARROWS;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc) PaintControl(hwnd, hdc, t);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        if (Style(hwnd) & SBS_SIZEBOX) return 0;
        // Signed, because under capture the mouse can be left of or above the control, giving
        // negative coordinates.
        int at = Vertical(hwnd) ? int16_t(HIWORD(lParam)) : int16_t(LOWORD(lParam));
        Layout l = Measure(hwnd);
        Bar b;
        ReadBar(hwnd, SB_CTL, b);
        t.tracking = true;
        t.thumb = false;
        // The ends are tested before the thumb. With length 200, arrow 16 and the thumb at 92: 10
        // is line up, 190 line down, 50 page up, 150 page down, and 92 to 107 the thumb.
        if (at < l.arrow)
            t.code = SB_LINEUP;
        else if (at >= l.length - l.arrow)
            t.code = SB_LINEDOWN;
        else if (at < l.thumbStart)
            t.code = SB_PAGEUP;
        else if (at >= l.thumbStart + l.arrow)
            t.code = SB_PAGEDOWN;
        else
            t.thumb = true;
        // Capture comes before Tell, so the parent's handler runs with it already in place; the
        // release then arrives here even outside the control.
        SetCapture(hwnd);
        if (!t.thumb) Tell(hwnd, t, t.code, b.pos);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (t.tracking && t.thumb) {
            int at = Vertical(hwnd) ? int16_t(HIWORD(lParam)) : int16_t(LOWORD(lParam));
            Tell(hwnd, t, SB_THUMBTRACK, PositionAt(hwnd, at));
        }
        return 0;
    case WM_LBUTTONUP:
        if (!t.tracking) return 0;
        // Cleared before capture is released and the parent is told, so messages arriving during
        // those calls see the drag as finished.
        t.tracking = false;
        ReleaseCapture();
        if (t.thumb) {
            int at = Vertical(hwnd) ? int16_t(HIWORD(lParam)) : int16_t(LOWORD(lParam));
            Tell(hwnd, t, SB_THUMBPOSITION, PositionAt(hwnd, at));
        }
        // The SB_THUMBPOSITION handler may have destroyed the control; the lookup then fails and
        // no end message is sent.
        if (Tracks().Find(hwnd)) Tell(hwnd, t, SB_ENDSCROLL, 0);
        return 0;
    case WM_KEYDOWN: {
        Bar b;
        ReadBar(hwnd, SB_CTL, b);
        UINT code;
        switch (wParam) {
        case VK_UP:
        case VK_LEFT:
            code = SB_LINEUP;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            code = SB_LINEDOWN;
            break;
        case VK_PRIOR:
            code = SB_PAGEUP;
            break;
        case VK_NEXT:
            code = SB_PAGEDOWN;
            break;
        case VK_HOME:
            code = SB_TOP;
            break;
        case VK_END:
            code = SB_BOTTOM;
            break;
        default:
            return 0;
        }
        // Sends the position from before the key takes effect; working out the new one is left to
        // the parent.
        Tell(hwnd, t, code, b.pos);
        return 0;
    }
    case WM_KEYUP:
        switch (wParam) {
        case VK_UP:
        case VK_LEFT:
        case VK_DOWN:
        case VK_RIGHT:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
            // Closes the sequence begun by the key press, as the button release does for the
            // mouse.
            Tell(hwnd, t, SB_ENDSCROLL, 0);
            return 0;
        default:
            return 0;
        }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register() { RegisterSystemClass("SCROLLBAR", ScrollBarProc, CS_DBLCLKS, 0, 0); }

const SystemClass scrollBarClass(Register);

} // namespace

} // namespace win16::controls

using namespace win16::controls;

// Returns the previous position, or 0 when there is no such bar, so 0 alone does not show failure.
// A position outside the range is pulled to its nearer end.
extern "C" int WINAPI SetScrollPos(HWND hwnd, int nBar, int nPos, BOOL fRedraw) {
    Bar b;
    if (!ReadBar(hwnd, nBar, b)) return 0;
    if (nBar != SB_CTL && !(Style(hwnd) & WindowBarStyle(nBar))) return 0;
    int16_t old = b.pos;
    b.pos = Clamp(int16_t(nPos), b);
    WriteBar(hwnd, nBar, b);
    if (fRedraw && b.pos != old) Repaint(hwnd, nBar);
    return old;
}

extern "C" int WINAPI GetScrollPos(HWND hwnd, int nBar) {
    Bar b;
    if (!ReadBar(hwnd, nBar, b)) return 0;
    if (nBar != SB_CTL && !(Style(hwnd) & WindowBarStyle(nBar))) return 0;
    return b.pos;
}

// Does not require the bar's style, since setting a non-empty range is what makes a window's bar
// appear.
extern "C" void WINAPI SetScrollRange(HWND hwnd, int nBar, int nMinPos, int nMaxPos, BOOL fRedraw) {
    Bar b;
    if (!ReadBar(hwnd, nBar, b)) return;
    int16_t lo = int16_t(nMinPos), hi = int16_t(nMaxPos);
    // The platform's bars span at most 32767 units; a wider range is refused
    // rather than wrapped.
    if (hi < lo || int32_t(hi) - lo > 32767) return;
    b.min = lo;
    b.max = hi;
    // The old position may lie outside the new range: 80 becomes 50 when the range shrinks to 0 to
    // 50.
    b.pos = Clamp(b.pos, b);
    WriteBar(hwnd, nBar, b);
    if (nBar == SB_CTL) {
        if (fRedraw) Repaint(hwnd, nBar);
        return;
    }
    // Runs after WriteBar, so a repaint caused by the frame change finds the new range. An empty
    // range hides the bar but stays stored.
    ShowWindowBar(hwnd, nBar, lo != hi);
    if (fRedraw) Repaint(hwnd, nBar);
}

// Either pointer may be null. A window without the bar's style reports 0 and 0, not ReadBar's
// default of 0 to 100.
extern "C" void WINAPI GetScrollRange(HWND hwnd, int nBar, LPINT lpnMinPos, LPINT lpnMaxPos) {
    Bar b;
    bool has =
        ReadBar(hwnd, nBar, b) && (nBar == SB_CTL || (Style(hwnd) & WindowBarStyle(nBar)) != 0);
    if (lpnMinPos) *lpnMinPos = has ? b.min : 0;
    if (lpnMaxPos) *lpnMaxPos = has ? b.max : 0;
}
