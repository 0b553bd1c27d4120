// The window procedure, the group, item and colour messages and the field
// children's procedure.
#include <cstring>

#include "ribstate.h"

namespace {

// Receives the ribbon's window messages and sends them on to painting, mouse handling,
// configuration or the get and set handlers, which are chosen by ranges of message numbers. Those
// handlers work on the window's state block while their wrappers hold it locked; a get writes its
// value through lParam and returns a CTL_ code. Field children are served by RibEditProc, which
// reports Enter and Tab and leaves other input to the child's saved procedure. Around
// notifications the block's handle and serial are noted first and checked afterwards, because the
// host may replace the block meanwhile.
template <class T> bool Put(LPARAM lParam, T value) {
    auto* out = reinterpret_cast<T*>(lParam);
    if (!out) return false;
    std::memcpy(out, &value, sizeof value);
    return true;
}

// The words are read as signed because a captured mouse can be left of or above the window:
// 0xFFFE0005 gives x 5 and y -2.
POINT PointOf(LPARAM lParam) { return POINT{(int16_t)LOWORD(lParam), (int16_t)HIWORD(lParam)}; }

// wParam is the group index; lParam is either the new value or a pointer for the result. A message
// that does not suit the group's kind gives CTL_BADARG.
LRESULT GroupMessage(HWND hwnd, RibState FAR* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    // These name no group but still need one configured.
    bool wholeRibbon =
        msg == RIBM_GETCONFIG || (msg >= RIBM_SETLABELMARGIN && msg <= RIBM_GETSEPARATORWIDTH);
    RibGroupRec* g = RibGetGroup(s, wholeRibbon ? 0 : wParam);
    if (!g) return CTL_BADARG;
    WORD kind = g->group.wKind;
    bool buttons = RibIsButtonGroup(g), field = RibIsField(g), label = kind == RIBK_LABEL;
    switch (msg) {
    case RIBM_GETCONFIG:
        return Put(lParam, s->config) ? CTL_OK : CTL_BADARG;
    case RIBM_GETGROUP:
        return Put(lParam, g->group) ? CTL_OK : CTL_BADARG;
    case RIBM_ENABLEGROUP:
        if (buttons) {
            g->bEnabled = LOWORD(lParam) ? 1 : 0;
            // RibRepaint paints before it returns, so the new flag has to be stored by now.
            RECT rc = g->group.rc;
            RibRepaint(hwnd, &rc);
        } else if (field) {
            // A field without a child window is passed over and still reported as CTL_OK.
            if (g->hwndField) EnableWindow(g->hwndField, LOWORD(lParam) != 0);
        } else if (!label) {
            return CTL_BADARG;
        }
        return CTL_OK;
    case RIBM_ISGROUPENABLED: {
        WORD enabled;
        // Fields are asked through their child window, the place where RIBM_ENABLEGROUP sets them;
        // bEnabled counts for button groups only. Labels always report 1.
        if (buttons)
            enabled = g->bEnabled;
        else if (field)
            enabled = g->hwndField && IsWindowEnabled(g->hwndField) ? 1 : 0;
        else if (label)
            enabled = 1;
        else
            return CTL_BADARG;
        return Put(lParam, enabled) ? CTL_OK : CTL_BADARG;
    }
    case RIBM_SETLABELTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        if (!label || !text) return CTL_BADARG;
        // Longer text is cut to RIBLABELMAX characters; szLabel has two bytes more, which leaves
        // room for the terminator.
        size_t n = strnlen(text, RIBLABELMAX);
        std::memcpy(g->szLabel, text, n);
        g->szLabel[n] = 0;
        RECT rc = g->group.rc;
        RibRepaint(hwnd, &rc);
        return CTL_OK;
    }
    case RIBM_GETLABELTEXT: {
        char* out = reinterpret_cast<char*>(lParam);
        if (!label || !out) return CTL_BADARG;
        // The full RIBLABELMAX + 1 bytes are copied however short the text is, so the caller's
        // buffer must be that large.
        std::memcpy(out, g->szLabel, RIBLABELMAX + 1);
        return CTL_OK;
    }
    case RIBM_GETFIELDWINDOW:
        if (!field) return CTL_BADARG;
        // Put writes as many bytes as its value's type has. The cast makes this result a DWORD, so
        // the caller must provide four bytes, not the size of a window handle.
        return Put(lParam, (DWORD)g->hwndField) ? CTL_OK : CTL_BADARG;
    case RIBM_SETRADIO: {
        WORD item = LOWORD(lParam);
        if (kind != RIBK_RADIO || item >= g->group.wCount) return CTL_BADARG;
        // The old button is only invalidated; the update that RibRepaint forces for the new one
        // paints both. wRadio must stay below wCount, as this lookup is used without a null test.
        RECT old = RibGetItem(g, g->wRadio)->rc;
        InvalidateRect(hwnd, &old, TRUE);
        g->wRadio = item;
        RECT rc = RibGetItem(g, item)->rc;
        RibRepaint(hwnd, &rc);
        return CTL_OK;
    }
    case RIBM_GETRADIO:
        if (kind != RIBK_RADIO) return CTL_BADARG;
        return Put(lParam, g->wRadio) ? CTL_OK : CTL_BADARG;
    // Margin, separator width and label style are only stored here and show at the next paint.
    case RIBM_SETLABELMARGIN:
        s->dwLabelMargin = (DWORD)lParam;
        return CTL_OK;
    case RIBM_GETLABELMARGIN:
        return Put(lParam, s->dwLabelMargin) ? CTL_OK : CTL_BADARG;
    case RIBM_SETSEPARATORWIDTH:
        s->wSeparator = LOWORD(lParam);
        return CTL_OK;
    case RIBM_GETSEPARATORWIDTH:
        return Put(lParam, s->wSeparator) ? CTL_OK : CTL_BADARG;
    case RIBM_SETLABELSTYLE:
        g->dwLabelStyle = (DWORD)lParam;
        return CTL_OK;
    case RIBM_GETLABELSTYLE:
        return Put(lParam, g->dwLabelStyle) ? CTL_OK : CTL_BADARG;
    }
    return CTL_BADARG;
}

LRESULT ItemMessage(HWND hwnd, RibState FAR* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The low byte is the group and the high byte the item: 0x0302 means item 3 of group 2. Labels
    // and fields have no items and are refused below.
    WORD gi = LOBYTE(wParam), k = HIBYTE(wParam);
    RibGroupRec* g = RibGetGroup(s, gi);
    RibItem* it = g ? RibGetItem(g, k) : nullptr;
    if (!it) return CTL_BADARG;
    bool toggle = g->group.wKind == RIBK_TOGGLE;
    RECT rc = it->rc;
    switch (msg) {
    case RIBM_ENABLEITEM:
        it->bEnabled = LOWORD(lParam) ? 1 : 0;
        RibRepaint(hwnd, &rc);
        return CTL_OK;
    case RIBM_ISITEMENABLED:
        return Put(lParam, it->bEnabled) ? CTL_OK : CTL_BADARG;
    // lParam points to three handles in the order normal, pressed, disabled. The handles
    // themselves are kept and the previous ones are not deleted here, so the bitmaps must stay
    // alive while the button can be painted.
    case RIBM_SETBITMAPS: {
        const auto* in = reinterpret_cast<const HBITMAP*>(lParam);
        if (!in) return CTL_BADARG;
        it->hbmNormal = in[0];
        it->hbmPressed = in[1];
        it->hbmDisabled = in[2];
        RibRepaint(hwnd, &rc);
        return CTL_OK;
    }
    case RIBM_GETBITMAPS: {
        auto* out = reinterpret_cast<HBITMAP*>(lParam);
        if (!out) return CTL_BADARG;
        out[0] = it->hbmNormal;
        out[1] = it->hbmPressed;
        out[2] = it->hbmDisabled;
        return CTL_OK;
    }
    case RIBM_SETTOGGLE:
        if (!toggle) return CTL_BADARG;
        it->wToggle = LOWORD(lParam);
        RibRepaint(hwnd, &rc);
        return CTL_OK;
    case RIBM_GETTOGGLE:
        if (!toggle) return CTL_BADARG;
        return Put(lParam, it->wToggle) ? CTL_OK : CTL_BADARG;
    case RIBM_SETITEMDATA:
        it->dwData = (DWORD)lParam;
        return CTL_OK;
    case RIBM_GETITEMDATA:
        return Put(lParam, it->dwData) ? CTL_OK : CTL_BADARG;
    }
    return CTL_BADARG;
}

// The ranges depend on the numeric order of the message constants; a message added between the
// bounds is routed here as well.
bool IsGroupMessage(UINT msg) {
    return (msg >= RIBM_GETCONFIG && msg <= RIBM_GETRADIO && msg != 0x411) ||
           (msg >= RIBM_SETLABELMARGIN && msg <= RIBM_GETLABELSTYLE);
}

// An open combo list is a popup window of its own and would stay behind when the ribbon moves, so
// it is closed.
void CloseDropDowns(HWND hwnd) {
    RibState* s = RibLockRibbon(hwnd);
    if (!s) return;
    for (WORD i = 0; i < s->config.nGroups; ++i) {
        RibGroupRec* g = RibGetGroup(s, i);
        if (g->group.wKind == RIBK_COMBO && g->hwndField)
            SendMessage(g->hwndField, CB_SHOWDROPDOWN, FALSE, 0);
    }
    RibUnlockRibbon(hwnd);
}

void FieldCommand(HWND hwnd, WPARAM id, LPARAM lParam) {
    RibState* s = RibLockRibbon(hwnd);
    if (!s) return;
    HGLOBAL hBlock = CtlStateHandle(hwnd);
    DWORD serial = s->dwSerial;
    // A field's child id is its group index. Ids that name no field are ignored, but the lock is
    // still given back below.
    RibGroupRec* g = RibGetGroup(s, id);
    if (g && RibIsField(g))
        RibNotify(hwnd, s, g->group.wKind == RIBK_COMBO ? RIBN_COMBO : RIBN_EDIT, id,
                  LOWORD(lParam), HIWORD(lParam));
    if (RibStillValid(hwnd, hBlock, serial)) RibUnlockRibbon(hwnd);
}

} // namespace

// Lock and unlock sit here so that GroupMessage can return from any case without leaving the block
// locked.
LRESULT RibProcessGroupMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    RibState* s = RibLockRibbon(hwnd);
    if (!s) return CTL_BADARG;
    LRESULT r = GroupMessage(hwnd, s, msg, wParam, lParam);
    RibUnlockRibbon(hwnd);
    return r;
}

LRESULT RibProcessItemMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    RibState* s = RibLockRibbon(hwnd);
    if (!s) return CTL_BADARG;
    LRESULT r = ItemMessage(hwnd, s, msg, wParam, lParam);
    RibUnlockRibbon(hwnd);
    return r;
}

LRESULT RibProcessColorMessage(HWND hwnd, UINT msg, LPARAM lParam) {
    RibState* s = RibLockRibbon(hwnd);
    if (!s) return CTL_BADARG;
    CtlColourSet& cs = s->colours;
    COLORREF colour = (COLORREF)lParam;
    LRESULT r = CTL_OK;
    bool repaint = false;
    // The new pen or brush is made before the old one is given up: if that fails, colour and
    // object stay as they were and the result is CTL_NOGDI.
    auto replace = [&](COLORREF& stored, auto& object, HGDIOBJ made) {
        if (!made) {
            r = CTL_NOGDI;
            return;
        }
        stored = colour;
        if (object) DeleteObject(object);
        object = made;
        repaint = true;
    };
    switch (msg) {
    case RIBM_SETFACECOLOR:
        replace(cs.clrFace, cs.hbrFace, CreateSolidBrush(colour));
        break;
    case RIBM_SETHILITECOLOR:
        replace(cs.clrHighlight, cs.hpenHighlight, CreatePen(PS_SOLID, 1, colour));
        break;
    case RIBM_SETSHADOWCOLOR:
        replace(cs.clrShadow, cs.hpenShadow, CreatePen(PS_SOLID, 1, colour));
        break;
    case RIBM_GETFACECOLOR:
        r = Put(lParam, cs.clrFace) ? CTL_OK : CTL_BADARG;
        break;
    case RIBM_GETHILITECOLOR:
        r = Put(lParam, cs.clrHighlight) ? CTL_OK : CTL_BADARG;
        break;
    case RIBM_GETSHADOWCOLOR:
        r = Put(lParam, cs.clrShadow) ? CTL_OK : CTL_BADARG;
        break;
    default:
        r = CTL_BADARG;
    }
    RibUnlockRibbon(hwnd);
    // A null rectangle repaints the whole window, as these colours are not tied to one group.
    if (repaint) RibRepaint(hwnd, nullptr);
    return r;
}

extern "C" LRESULT FAR PASCAL RibbonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        // Clears the state word, so the window starts without a block.
        SetWindowWord(hwnd, CTL_WW_STATE, 0);
        return 0;
    case WM_DESTROY:
        RibProcessDestroy(hwnd);
        return 0;
    case WM_MOVE:
    case WM_SIZE:
        CloseDropDowns(hwnd);
        return 0;
    case WM_PAINT:
        RibProcessPaint(hwnd);
        return 0;
    case WM_COMMAND:
        FieldCommand(hwnd, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        RibProcessLButtonDown(hwnd, PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        RibProcessMouseMove(hwnd, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        // A release counts only if the press began here. A cancel takes the same path, but its
        // lParam is no position, which is why the flag is passed.
        if (GetCapture() == hwnd) {
            RibProcessLButtonUp(hwnd, PointOf(lParam), msg == WM_CANCELMODE);
            // The capture is held through the notifications, so a new press meanwhile is ignored.
            // It is tested again because a notification may already have moved it elsewhere.
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        return 0;
    case RIBM_SETCONFIG:
        return RibProcessSetConfig(hwnd, reinterpret_cast<const RibConfig*>(lParam));
    }
    if (IsGroupMessage(msg)) return RibProcessGroupMessage(hwnd, msg, wParam, lParam);
    if (msg >= RIBM_ENABLEITEM && msg <= RIBM_GETITEMDATA)
        return RibProcessItemMessage(hwnd, msg, wParam, lParam);
    if (msg >= RIBM_SETFACECOLOR && msg <= RIBM_GETSHADOWCOLOR)
        return RibProcessColorMessage(hwnd, msg, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

namespace {

// Return and Tab go to the host, from a field or from the edit control of
// an editable combo box (hwnd, inside the field); the rest goes to the
// procedure the window had.
LRESULT FieldMessage(HWND hwnd, HWND field, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND ribbon = GetParent(field);
    RibState* s = RibLockRibbon(ribbon);
    if (!s) return 0;
    HGLOBAL hBlock = CtlStateHandle(ribbon);
    DWORD serial = s->dwSerial;
    WORD id = GetWindowWord(field, GWW_ID);
    LRESULT r = 0;
    if ((msg == WM_KEYDOWN || msg == WM_CHAR) && (wParam == VK_RETURN || wParam == VK_TAB)) {
        if (msg == WM_KEYDOWN)
            RibNotify(ribbon, s, wParam == VK_RETURN ? RIBN_RETURN : RIBN_TAB, id, 0, 0);
    } else {
        RibGroupRec* g = RibGetGroup(s, id);
        WNDPROC saved = nullptr;
        if (g && RibIsField(g))
            saved = hwnd == field ? g->lpfnSaved : hwnd == g->hwndInner ? g->lpfnInner : nullptr;
        // A child the block does not describe gets the plain default.
        r = saved ? CallWindowProc(saved, hwnd, msg, wParam, lParam)
                  : DefWindowProc(hwnd, msg, wParam, lParam);
    }
    if (RibStillValid(ribbon, hBlock, serial)) RibUnlockRibbon(ribbon);
    return r;
}

} // namespace

extern "C" LRESULT FAR PASCAL RibEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return FieldMessage(hwnd, hwnd, msg, wParam, lParam);
}

LRESULT FAR PASCAL RibComboEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return FieldMessage(hwnd, GetParent(hwnd), msg, wParam, lParam);
}
