// The window procedure and the get and set messages of groups, items,
// colours and the text format.
#include <cstring>

#include "tbstate.h"

namespace {

// UpdateWindow paints at once, so the change is visible before the message returns. A null rc
// means the whole client area.
void Repaint(HWND hwnd, const RECT* rc) {
    InvalidateRect(hwnd, rc, TRUE);
    UpdateWindow(hwnd);
}

// The rectangle is taken by value, so the shift from content to window coordinates does not alter
// the stored one.
void RepaintContent(HWND hwnd, TbState* s, RECT rc) {
    TbAdjustRect(s, &rc);
    Repaint(hwnd, &rc);
}

// Copies exactly the size of the stored type, so the host's buffer must match it: 2 bytes for a
// WORD, 16 for a TbGroup. A null pointer is refused.
template <class T> bool Put(LPARAM lParam, const T& value) {
    if (!lParam) return false;
    std::memcpy(reinterpret_cast<void*>(lParam), &value, sizeof value);
    return true;
}

LRESULT GroupMessage(HWND hwnd, TbState* s, UINT msg, WORD group, LPARAM lParam) {
    TbGroupRec* g = TbGetGroup(s, group);
    // Group messages stand on the group's first item.
    if (!g || !TbGetItem(g, 0)) return CTL_BADARG;
    switch (msg) {
    case TBM_GETCONFIG:
        // The copy includes lpGroups as the host passed it, not a pointer to the records in the
        // block.
        return Put(lParam, s->config) ? CTL_OK : CTL_BADARG;
    case TBM_GETGROUP:
        return Put(lParam, g->group) ? CTL_OK : CTL_BADARG;
    case TBM_ENABLEGROUP:
        g->bEnabled = LOWORD(lParam);
        RepaintContent(hwnd, s, g->group.rc);
        return CTL_OK;
    case TBM_ISGROUPENABLED:
        return Put(lParam, g->bEnabled) ? CTL_OK : CTL_BADARG;
    case TBM_SETRADIO: {
        if (g->group.wBehaviour != TBB_RADIO) return CTL_BADARG;
        TbItem* it = TbGetItem(g, LOWORD(lParam));
        // The new index is checked before anything changes, so a bad one leaves the selection
        // alone.
        if (!it) return CTL_BADARG;
        RECT old = TbGetItem(g, g->wSelection)->rc;
        TbAdjustRect(s, &old);
        // The old item is only marked here; the update in RepaintContent then paints both items in
        // one go, after wSelection has changed.
        InvalidateRect(hwnd, &old, TRUE);
        g->wSelection = LOWORD(lParam);
        RepaintContent(hwnd, s, it->rc);
        return CTL_OK;
    }
    case TBM_GETRADIO:
        if (g->group.wBehaviour != TBB_RADIO) return CTL_BADARG;
        return Put(lParam, g->wSelection) ? CTL_OK : CTL_BADARG;
    }
    return CTL_BADARG;
}

LRESULT ItemMessage(HWND hwnd, TbState* s, UINT msg, WORD group, WORD item, LPARAM lParam) {
    TbGroupRec* g = TbGetGroup(s, group);
    TbItem* it = g ? TbGetItem(g, item) : nullptr;
    if (!it) return CTL_BADARG;
    switch (msg) {
    case TBM_ENABLEITEM:
        it->bEnabled = LOWORD(lParam);
        RepaintContent(hwnd, s, it->rc);
        return CTL_OK;
    case TBM_ISITEMENABLED:
        return Put(lParam, it->bEnabled) ? CTL_OK : CTL_BADARG;
    case TBM_SETBITMAPS: {
        if (!lParam) return CTL_BADARG;
        const auto* bm = reinterpret_cast<const HBITMAP*>(lParam);
        // The handles are stored in the order normal, pressed, disabled. Those they replace are
        // not deleted here.
        it->hbmNormal = bm[0];
        it->hbmPressed = bm[1];
        it->hbmDisabled = bm[2];
        RepaintContent(hwnd, s, it->rc);
        return CTL_OK;
    }
    case TBM_GETBITMAPS: {
        if (!lParam) return CTL_BADARG;
        auto* bm = reinterpret_cast<HBITMAP*>(lParam);
        bm[0] = it->hbmNormal;
        bm[1] = it->hbmPressed;
        bm[2] = it->hbmDisabled;
        return CTL_OK;
    }
    case TBM_SETITEMDATA:
        // The value has no effect on the item's look, hence no repaint.
        it->dwData = (DWORD)lParam;
        return CTL_OK;
    case TBM_GETITEMDATA:
        return Put(lParam, it->dwData) ? CTL_OK : CTL_BADARG;
    case TBM_SETTOGGLE:
        if (g->group.wBehaviour != TBB_TOGGLE) return CTL_BADARG;
        it->wToggle = LOWORD(lParam);
        RepaintContent(hwnd, s, it->rc);
        return CTL_OK;
    case TBM_GETTOGGLE:
        if (g->group.wBehaviour != TBB_TOGGLE) return CTL_BADARG;
        return Put(lParam, it->wToggle) ? CTL_OK : CTL_BADARG;
    case TBM_SETITEMTEXT: {
        if (!lParam) {
            it->szText[0] = 0;
            return CTL_OK;
        }
        const char* text = reinterpret_cast<const char*>(lParam);
        // Longer text is cut without an error. At most 17 characters are copied and the zero goes
        // to index 17 at the furthest, so szText has to hold 18 bytes.
        size_t n = strnlen(text, TBTEXTMAX);
        std::memcpy(it->szText, text, n);
        it->szText[n] = 0;
        RepaintContent(hwnd, s, it->rc);
        return CTL_OK;
    }
    case TBM_GETITEMTEXT:
        if (!lParam) return CTL_BADARG;
        // The whole array is copied however short the text is, so the host's buffer must be as
        // large as szText.
        std::memcpy(reinterpret_cast<char*>(lParam), it->szText, sizeof it->szText);
        return CTL_OK;
    }
    return CTL_BADARG;
}

} // namespace

LRESULT TbProcessItemMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TbState* s = TbLockToolbox(hwnd);
    if (!s) return CTL_BADARG;
    LRESULT r;
    // TBM_GETCONFIG ignores wParam and goes through group 0, so it fails when there are no groups.
    // Codes below TBM_ENABLEITEM take all of wParam as the group; the rest split it, so 0x0302
    // means group 2, item 3.
    if (msg == TBM_GETCONFIG)
        r = GroupMessage(hwnd, s, msg, 0, lParam);
    else if (msg < TBM_ENABLEITEM)
        r = GroupMessage(hwnd, s, msg, wParam, lParam);
    else
        r = ItemMessage(hwnd, s, msg, LOBYTE(wParam), HIBYTE(wParam), lParam);
    TbUnlockToolbox(hwnd);
    return r;
}

LRESULT TbProcessColorMessage(HWND hwnd, UINT msg, WPARAM, LPARAM lParam) {
    TbState* s = TbLockToolbox(hwnd);
    if (!s) return CTL_BADARG;
    CtlColourSet& cs = s->colours;
    COLORREF colour = (COLORREF)lParam;
    LRESULT r = CTL_OK;
    bool repaint = true;
    // The new brush or pen is made before this is called. If that failed, the old colour and
    // object both stay in use; otherwise the old object is deleted once its successor exists.
    auto replace = [&](COLORREF& stored, auto& object, HGDIOBJ made) {
        if (!made) {
            r = CTL_NOGDI;
            repaint = false;
            return;
        }
        stored = colour;
        if (object) DeleteObject(object);
        object = made;
    };
    // Reading changes nothing on screen, so the repaint is switched off even when the pointer is
    // bad.
    auto get = [&](auto value) {
        repaint = false;
        if (!Put(lParam, value)) r = CTL_BADARG;
    };
    switch (msg) {
    case TBM_SETFACECOLOR:
        replace(cs.clrFace, cs.hbrFace, CreateSolidBrush(colour));
        break;
    case TBM_SETHILITECOLOR:
        replace(cs.clrHighlight, cs.hpenHighlight, CreatePen(PS_SOLID, 1, colour));
        break;
    case TBM_SETSHADOWCOLOR:
        replace(cs.clrShadow, cs.hpenShadow, CreatePen(PS_SOLID, 1, colour));
        break;
    case TBM_GETFACECOLOR:
        get(cs.clrFace);
        break;
    case TBM_GETHILITECOLOR:
        get(cs.clrHighlight);
        break;
    case TBM_GETSHADOWCOLOR:
        get(cs.clrShadow);
        break;
    case TBM_SETTEXTFORMAT:
        s->wTextFormat = LOWORD(lParam);
        break;
    case TBM_GETTEXTFORMAT:
        get(s->wTextFormat);
        break;
    case TBM_SETTEXTCOLOR:
        s->crNormalText = colour;
        // A separate flag is needed because every COLORREF value, black's 0 included, is one the
        // host may choose.
        s->bNormalColorSet = 1;
        break;
    // Until the host sets a colour, the answer is the current system colour, asked for afresh each
    // time. The disabled and pressed colours work alike.
    case TBM_GETTEXTCOLOR:
        get(s->bNormalColorSet ? s->crNormalText : GetSysColor(COLOR_WINDOWTEXT));
        break;
    case TBM_SETDISABLEDCOLOR:
        s->crDisabledText = colour;
        s->bDisabledColorSet = 1;
        break;
    case TBM_GETDISABLEDCOLOR:
        get(s->bDisabledColorSet ? s->crDisabledText : GetSysColor(COLOR_GRAYTEXT));
        break;
    case TBM_SETPRESSEDCOLOR:
        s->crPressedText = colour;
        s->bPressedColorSet = 1;
        break;
    case TBM_GETPRESSEDCOLOR:
        get(s->bPressedColorSet ? s->crPressedText : GetSysColor(COLOR_HIGHLIGHTTEXT));
        break;
    default:
        r = CTL_BADARG;
        repaint = false;
    }
    // Unlocked before the repaint, as that sends WM_PAINT back into the window procedure.
    TbUnlockToolbox(hwnd);
    if (repaint) Repaint(hwnd, nullptr);
    return r;
}

extern "C" LRESULT FAR PASCAL ToolboxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The casts keep the sign: with capture held the pointer can be left of or above the window,
    // and 0xFFFB must read as -5.
    POINT pt{(int16_t)LOWORD(lParam), (int16_t)HIWORD(lParam)};
    switch (msg) {
    case WM_CREATE:
        // No block exists until TBM_SETCONFIG arrives, and the handlers return early without one.
        SetWindowWord(hwnd, CTL_WW_STATE, 0);
        SetScrollRange(hwnd, SB_HORZ, 0, 0, FALSE);
        SetScrollRange(hwnd, SB_VERT, 0, 0, FALSE);
        return 0;
    case WM_DESTROY:
        TbProcessDestroy(hwnd);
        return 0;
    case WM_PAINT:
        TbProcessPaint(hwnd);
        return 0;
    case WM_SIZE:
        TbProcessSize(hwnd);
        return 0;
    case WM_VSCROLL:
        TbProcessVScroll(hwnd, wParam, (int16_t)LOWORD(lParam));
        return 0;
    case WM_HSCROLL:
        TbProcessHScroll(hwnd, wParam, (int16_t)LOWORD(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        TbProcessLButtonDown(hwnd, pt);
        return 0;
    case WM_MOUSEMOVE:
        // Capture marks a press in progress, so tracking depends on it; the hover report goes out
        // for every move, pressed or not.
        if (GetCapture() == hwnd) TbProcessMouseMove(hwnd, pt);
        NotifyMouseMove(hwnd, pt);
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        if (GetCapture() == hwnd) {
            // WM_CANCELMODE carries no position, so the flag makes the handler treat the release
            // as outside whatever pt holds.
            TbProcessLButtonUp(hwnd, pt, msg == WM_CANCELMODE);
            ReleaseCapture();
        }
        return 0;
    case WM_TIMER:
        // Drops a tick that was already queued when the press ended.
        if (GetCapture() == hwnd) TbProcessTimer(hwnd);
        return 0;
    case TBM_SETCONFIG:
        return TbProcessSetConfig(hwnd, reinterpret_cast<const TbConfig*>(lParam));
    }
    // The codes have gaps: 0x41A to 0x41D and 0x424 to 0x431 belong to neither handler and go to
    // DefWindowProc.
    if (msg >= TBM_GETCONFIG && msg <= TBM_GETITEMTEXT)
        return TbProcessItemMessage(hwnd, msg, wParam, lParam);
    if ((msg >= TBM_SETFACECOLOR && msg <= TBM_GETSHADOWCOLOR) ||
        (msg >= TBM_SETTEXTFORMAT && msg <= TBM_GETPRESSEDCOLOR))
        return TbProcessColorMessage(hwnd, msg, wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
