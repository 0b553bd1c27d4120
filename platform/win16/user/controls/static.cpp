// The "STATIC" class: texts aligned left, centred or right, filled and
// framed rectangles, and icons.  An icon static's text names the icon
// resource of its instance ("\xFF" and a 16-bit number for a numbered one)
// and the static takes the icon's size.
#include "control.h"

namespace win16::controls {

namespace {

// State kept beside the window, made at WM_NCCREATE and dropped at WM_NCDESTROY. The font and icon
// are held, not destroyed, by this class.
struct Static {
    HFONT font = 0;
    HICON icon = 0;
    // The parent given at creation, whose colours Paint asks for; a later change of parent does
    // not update it.
    HWND target = 0;
};

StateTable<Static>& Statics() {
    static auto* t = new StateTable<Static>;
    return *t;
}

// The low five bits are one number, not flags, so compare them whole: SS_ICON is 3, which bit
// tests would take for SS_CENTER (1) and SS_RIGHT (2) together.
UINT Kind(HWND hwnd) { return UINT(Style(hwnd) & 0x1F); }

// The bytes FF 05 01 give 5 | (1 << 8) = 261. A number below 256 has a zero byte inside, so that
// form cannot be treated as a plain string.
HICON IconNamed(HINSTANCE hinst, const char* text) {
    if (!text || !*text) return 0;
    // Read as unsigned, because a signed char holding FF would be -1 and fail the comparison
    // below.
    auto* u = reinterpret_cast<const unsigned char*>(text);
    if (u[0] == 0xFF) return LoadIcon(hinst, MAKEINTRESOURCE(u[1] | (u[2] << 8)));
    return LoadIcon(hinst, text);
}

void Paint(HWND hwnd, Static& s, HDC hdc) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    UINT kind = Kind(hwnd);
    // Icons, rectangles and frames return from here, so neither the parent's colours nor the
    // window text is fetched for them.
    switch (kind) {
    case SS_ICON:
        if (s.icon) DrawIcon(hdc, 0, 0, s.icon);
        return;
    case SS_BLACKRECT:
        FillRect(hdc, &rc, HBRUSH(COLOR_WINDOWFRAME + 1));
        return;
    case SS_GRAYRECT:
        FillRect(hdc, &rc, HBRUSH(COLOR_BACKGROUND + 1));
        return;
    case SS_WHITERECT:
        FillRect(hdc, &rc, HBRUSH(COLOR_WINDOW + 1));
        return;
    case SS_BLACKFRAME:
        FrameRect(hdc, &rc, HBRUSH(COLOR_WINDOWFRAME + 1));
        return;
    case SS_GRAYFRAME:
        FrameRect(hdc, &rc, HBRUSH(COLOR_BACKGROUND + 1));
        return;
    case SS_WHITEFRAME:
        FrameRect(hdc, &rc, HBRUSH(COLOR_WINDOW + 1));
        return;
    default:
        break;
    }
    HBRUSH bg = CtlColor(hwnd, s.target, hdc, CTLCOLOR_STATIC);
    FillRect(hdc, &rc, bg);
    HGDIOBJ oldFont = s.font ? SelectObject(hdc, s.font) : 0;
    SetBkMode(hdc, TRANSPARENT);
    // This comes after CtlColor so that grey replaces whatever text colour the parent chose.
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    int length = GetWindowTextLength(hwnd);
    std::string text(size_t(length) + 1, '\0');
    GetWindowText(hwnd, text.data(), length + 1);
    // Kinds not named here fall through to left-aligned, wrapping text.
    UINT format = kind == SS_CENTER                                ? DT_CENTER | DT_WORDBREAK
                  : kind == SS_RIGHT                               ? DT_RIGHT | DT_WORDBREAK
                  : kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP ? DT_LEFT | DT_SINGLELINE
                                                                   : DT_LEFT | DT_WORDBREAK;
    format |= DT_EXPANDTABS;
    if (Style(hwnd) & SS_NOPREFIX) format |= DT_NOPREFIX;
    DrawControlText(hdc, text.c_str(), rc, format);
    if (oldFont) SelectObject(hdc, oldFont);
}

// Without an icon the window keeps its size. The previous handle is overwritten, so a caller that
// needs it must read it first, as STM_SETICON does.
void SetIcon(HWND hwnd, Static& s, HICON icon) {
    s.icon = icon;
    if (icon)
        SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Handled before the lookup below, since the state does not exist until Make runs here.
    if (msg == WM_NCCREATE) {
        auto s = Statics().Make(hwnd);
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        s->target = cs->hwndParent;
        if ((DWORD(cs->style) & 0x1F) == SS_ICON) {
            s->icon = IconNamed(cs->hInstance, cs->lpszName);
            // The window keeps no text: the name was the icon's.
            CREATESTRUCT copy = *cs;
            // The change is made in a local copy to leave the caller's structure alone;
            // DefWindowProc copies the text before it returns.
            copy.lpszName = "";
            return DefWindowProc(hwnd, msg, wParam, LPARAM(&copy));
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // The shared pointer keeps the state alive until this call returns, even if the window is
    // destroyed meanwhile.
    std::shared_ptr<Static> keep = Statics().Find(hwnd);
    if (!keep) return DefWindowProc(hwnd, msg, wParam, lParam);
    Static& s = *keep;
    switch (msg) {
    case WM_CREATE:
        // The icon was loaded at WM_NCCREATE; the window takes its size now.
        if (Kind(hwnd) == SS_ICON && s.icon) SetIcon(hwnd, s, s.icon);
        return 0;
    case WM_NCDESTROY:
        Statics().Drop(hwnd);
        break;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        // Mouse input passes through to the window beneath, so clicks on a label reach the dialog.
        return HTTRANSPARENT;
    case STM_GETICON:
        return s.icon;
    case STM_SETICON: {
        if (Kind(hwnd) != SS_ICON) return 0;
        HICON old = s.icon;
        SetIcon(hwnd, s, HICON(wParam));
        return old;
    }
    case WM_SETTEXT: {
        // The text is a new icon name, looked up in the window's own instance. It is not stored,
        // and a name that finds nothing leaves the static without an icon.
        if (Kind(hwnd) == SS_ICON) {
            SetIcon(hwnd, s,
                    IconNamed(HINSTANCE(GetWindowWord(hwnd, GWW_HINSTANCE)),
                              reinterpret_cast<const char*>(lParam)));
            return TRUE;
        }
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_SETFONT:
        s.font = HFONT(wParam);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return s.font;
    case WM_ENABLE:
        // Paint picks grey by the enabled state, so a change of state needs a repaint.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        return 1; // painting fills it
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc) Paint(hwnd, s, hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register() { RegisterSystemClass("STATIC", StaticProc, CS_PARENTDC, 0, 0); }

const SystemClass staticClass(Register);

} // namespace

} // namespace win16::controls
