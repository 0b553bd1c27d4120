// The state block: locking, configuration with its field children, button
// layout, the callback and the destroy handling.
#include <cstring>

#include "ribstate.h"

namespace {

DWORD g_serial = 0;

#define RIB_FIELD_STYLE 0x50810000L // WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP

// Group records hold a procedure pointer: each starts on its alignment.
constexpr uint64_t Aligned(uint64_t n) {
    return (n + alignof(RibGroupRec) - 1) & ~uint64_t(alignof(RibGroupRec) - 1);
}
uint64_t GroupSize(const RibGroup& g) {
    return Aligned((uint64_t)g.wCount * sizeof(RibItem) + sizeof(RibGroupRec));
}

// Size of the block a configuration needs, counted wide: more than 0xFFFF when
// its offsets would not fit in 16 bits.
uint64_t BlockSize(const RibConfig FAR* c) {
    uint64_t size = Aligned(sizeof(RibState) + 4ULL * c->nGroups);
    for (WORD i = 0; i < c->nGroups && size <= 0xFFFF; ++i)
        size += GroupSize(c->lpGroups[i]);
    return size;
}

// Gives a field child back its own procedure and destroys it, so that no
// message of its end reaches a block that does not describe it.
void DropField(RibGroupRec FAR* g) {
    HWND child = g->hwndField, inner = g->hwndInner;
    g->hwndField = g->hwndInner = 0;
    if (inner && IsWindow(inner) && g->lpfnInner)
        SetWindowLong(inner, GWL_WNDPROC, (LONG_PTR)g->lpfnInner);
    if (!child || !IsWindow(child)) return;
    if (g->lpfnSaved) SetWindowLong(child, GWL_WNDPROC, (LONG_PTR)g->lpfnSaved);
    DestroyWindow(child);
}

void DropFields(RibState FAR* s) {
    for (WORD i = 0; i < s->config.nGroups; ++i)
        if (RibGroupRec* g = RibGetGroup(s, i); RibIsField(g)) DropField(g);
}

// The edit control of a drop-down combo box; 0 for a drop-down list.
HWND ComboEdit(HWND combo) {
    for (HWND h = GetWindow(combo, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        char name[8] = "";
        GetClassName(h, name, sizeof name);
        if (lstrcmpi(name, "Edit") == 0) return h;
    }
    return 0;
}

// Makes the children of the edit fields and combo boxes; false when one
// cannot be made.
bool MakeFields(HWND hwnd, RibState FAR* s) {
    HINSTANCE hInst = (HINSTANCE)GetWindowWord(hwnd, GWW_HINSTANCE);
    for (WORD i = 0; i < s->config.nGroups; ++i) {
        RibGroupRec* g = RibGetGroup(s, i);
        if (!RibIsField(g)) continue;
        const RECT& r = g->group.rc;
        HWND child =
            CreateWindowEx(WS_EX_NOPARENTNOTIFY, g->group.wKind == RIBK_EDIT ? "Edit" : "Combobox",
                           "", RIB_FIELD_STYLE | g->group.dwLook, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, hwnd, (HMENU)i, hInst, nullptr);
        if (!child) return false;
        g->hwndField = child;
        SendMessage(child, WM_SETFONT, (WPARAM)s->config.hFont, MAKELPARAM(TRUE, 0));
        g->lpfnSaved = (WNDPROC)GetWindowLong(child, GWL_WNDPROC);
        SetWindowLong(child, GWL_WNDPROC, (LONG_PTR)RibEditProc);
        // An editable combo box gets the keys in its own edit control.
        if (HWND inner = g->group.wKind == RIBK_COMBO ? ComboEdit(child) : 0) {
            g->hwndInner = inner;
            g->lpfnInner = (WNDPROC)GetWindowLong(inner, GWL_WNDPROC);
            SetWindowLong(inner, GWL_WNDPROC, (LONG_PTR)RibComboEditProc);
        }
    }
    return true;
}

} // namespace

RibState FAR* RibLockRibbon(HWND hwnd) { return static_cast<RibState*>(CtlLockState(hwnd)); }

void RibUnlockRibbon(HWND hwnd) { CtlUnlockState(hwnd); }

bool RibStillValid(HWND hwnd, HGLOBAL hBlock, DWORD dwSerial) {
    if (CtlStateHandle(hwnd) != hBlock) return false;
    auto* s = static_cast<RibState*>(GlobalLock(hBlock));
    if (!s) return false;
    bool same = s->dwSerial == dwSerial;
    GlobalUnlock(hBlock);
    return same;
}

DWORD RibNotify(HWND hwnd, RibState FAR* s, WORD code, WORD a, WORD b, WORD c) {
    if (!s) return 0;
    return CtlNotify(s->config.lpfnNotify, hwnd, code, a, b, c);
}

void RibCalcItemRects(RibGroupRec FAR* g, WORD gap) {
    WORD b = RibItemCount(g);
    if (!b) return;
    const RECT& r = g->group.rc;
    WORD w = (WORD)((r.right - r.left) - gap * (b + 1));
    int16_t x = (int16_t)(r.left + gap);
    for (WORD i = 0; i < b; ++i) {
        int16_t bw = (int16_t)(w / b + (i < w % b ? 1 : 0));
        RibGetItem(g, i)->rc =
            RECT{x, (int16_t)(r.top + gap), (int16_t)(x + bw), (int16_t)(r.bottom - gap)};
        x = (int16_t)(x + bw + gap);
    }
}

WORD RibProcessSetConfig(HWND hwnd, const RibConfig FAR* lpConfig) {
    if (!IsWindow(hwnd) || !lpConfig || !lpConfig->hFont) return CTL_BADARG;
    if (lpConfig->nGroups && !lpConfig->lpGroups) return CTL_BADARG;
    uint64_t size = BlockSize(lpConfig);
    if (size > 0xFFFF) return CTL_BADARG;
    HDC hdc = GetDC(hwnd);
    if (!hdc) return CTL_BADARG;

    CtlColourSet cs{};
    WORD made = CtlMakeColourSet(hdc, &cs);
    ReleaseDC(hwnd, hdc);
    if (made != CTL_OK) return CTL_NOGDI;

    HGLOBAL hBlock = CtlAllocBlock((DWORD)size);
    auto* s = hBlock ? static_cast<RibState*>(GlobalLock(hBlock)) : nullptr;
    if (!s) {
        if (hBlock) GlobalFree(hBlock);
        CtlDeleteColourSet(&cs);
        return CTL_NOMEMORY;
    }
    s->colours = cs;
    s->config = *lpConfig;
    s->dwLabelMargin = 0;
    s->wSeparator = 1;
    s->dwSerial = ++g_serial;

    WORD gap = RibCalcGap(s);
    WORD result = CTL_OK;
    DWORD offset = (DWORD)Aligned(sizeof(RibState) + 4UL * lpConfig->nGroups);
    for (WORD i = 0; i < lpConfig->nGroups; ++i) {
        const RibGroup& src = lpConfig->lpGroups[i];
        if (src.wKind < RIBK_PUSH || src.wKind > RIBK_COMBO) {
            result = CTL_BADARG;
            break;
        }
        RibGroupTable(s)[i] = offset;
        auto* g = reinterpret_cast<RibGroupRec*>(reinterpret_cast<BYTE*>(s) + offset);
        g->group = src;
        g->bEnabled = 1;
        g->dwLabelStyle = 1;
        for (WORD k = 0; k < RibItemCount(g); ++k)
            RibGetItem(g, k)->bEnabled = 1;
        RibCalcItemRects(g, gap);
        offset += (DWORD)GroupSize(src);
    }
    // A child that cannot be made takes down the ones made before it.
    if (result == CTL_OK && !MakeFields(hwnd, s)) result = CTL_NOMEMORY;
    if (result != CTL_OK) {
        if (result == CTL_NOMEMORY) DropFields(s);
        CtlDeleteColourSet(&s->colours);
        GlobalUnlock(hBlock);
        GlobalFree(hBlock);
        return result;
    }
    GlobalUnlock(hBlock);

    // The previous block goes with its brush, pens and field children.
    HGLOBAL hOld = SetWindowWord(hwnd, CTL_WW_STATE, hBlock);
    if (hOld) {
        if (auto* old = static_cast<RibState*>(GlobalLock(hOld))) {
            DropFields(old);
            CtlDeleteColourSet(&old->colours);
            GlobalUnlock(hOld);
        }
        GlobalFree(hOld);
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    return CTL_OK;
}

void RibProcessDestroy(HWND hwnd) {
    RibState* s = RibLockRibbon(hwnd);
    if (!s) return;
    HGLOBAL hBlock = CtlStateHandle(hwnd);
    DWORD serial = s->dwSerial;
    RibNotify(hwnd, s, RIBN_DESTROY, 0, 0, 0);
    if (!RibStillValid(hwnd, hBlock, serial)) return;
    DropFields(s);
    CtlDeleteColourSet(&s->colours);
    GlobalUnlock(hBlock);
    GlobalFree(hBlock);
    SetWindowWord(hwnd, CTL_WW_STATE, 0);
}
