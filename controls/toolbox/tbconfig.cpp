// The state block: locking, configuration, item layout, the callback and the
// destroy handling.
#include <cstring>

#include "tbstate.h"

namespace {

// Incremented for each block built, so a new block can be told from a freed one even when both had
// the same handle value.
DWORD g_serial = 0;

// Size of the block a configuration needs, counted wide: more than 0xFFFF when
// its offsets would not fit in 16 bits.
uint64_t BlockSize(const TbConfig FAR* c) {
    uint64_t size = sizeof(TbState) + 4ULL * c->nGroups;
    // Stopping as soon as the size passes 0xFFFF keeps the sum far from 64-bit overflow, since one
    // group adds at most 65535 * 65535 items and two records.
    for (WORD i = 0; i < c->nGroups && size <= 0xFFFF; ++i) {
        const TbGroup& g = c->lpGroups[i];
        // Each group gets room for one item more than rows times columns: a 2 by 3 group takes one
        // TbGroupRec and seven TbItems.
        size +=
            (uint64_t)g.wRows * g.wColumns * sizeof(TbItem) + sizeof(TbGroupRec) + sizeof(TbItem);
    }
    return size;
}

} // namespace

TbState FAR* TbLockToolbox(HWND hwnd) { return static_cast<TbState*>(CtlLockState(hwnd)); }

void TbUnlockToolbox(HWND hwnd) { CtlUnlockState(hwnd); }

// The handle is compared first, so only the block the window holds now is locked. The serial then
// catches a new block that was given the old handle value. The lock taken here is undone here,
// leaving the caller's own lock as it was.
bool TbStillValid(HWND hwnd, HGLOBAL hBlock, DWORD dwSerial) {
    if (CtlStateHandle(hwnd) != hBlock) return false;
    auto* s = static_cast<TbState*>(GlobalLock(hBlock));
    if (!s) return false;
    bool same = s->dwSerial == dwSerial;
    GlobalUnlock(hBlock);
    return same;
}

// The host's callback may replace or free the block, so a caller has to ask TbStillValid before it
// uses s again.
DWORD TbNotify(HWND hwnd, TbState FAR* s, WORD code, WORD a, WORD b, WORD c) {
    if (!s) return 0;
    return CtlNotify(s->config.lpfnNotify, hwnd, code, a, b, c);
}

// Gaps frame the group as well as separate its items, hence one gap more than there are columns or
// rows. Pixels left over by the division go to the first ones: a width of 100 with gap 2 and 3
// columns leaves 92, so the columns are 31, 31 and 30 wide and the last ends at 98.
void TbCalcItemRects(TbGroupRec FAR* g, WORD gap) {
    WORD rows = g->group.wRows, cols = g->group.wColumns;
    // Also keeps the divisions below from dividing by zero.
    if (!rows || !cols) return;
    const RECT& r = g->group.rc;
    WORD w = (WORD)((r.right - r.left) - gap * (cols + 1));
    WORD h = (WORD)((r.bottom - r.top) - gap * (rows + 1));
    auto* items = reinterpret_cast<TbItem*>(g + 1);
    int16_t y = (int16_t)(r.top + gap);
    for (WORD i = 0; i < rows; ++i) {
        int16_t rh = (int16_t)(h / rows + (i < h % rows ? 1 : 0));
        int16_t x = (int16_t)(r.left + gap);
        for (WORD j = 0; j < cols; ++j) {
            int16_t cw = (int16_t)(w / cols + (j < w % cols ? 1 : 0));
            TbItem& it = items[i * cols + j];
            it.rc = RECT{x, y, (int16_t)(x + cw), (int16_t)(y + rh)};
            x = (int16_t)(x + cw + gap);
        }
        y = (int16_t)(y + rh + gap);
    }
}

// The new block is completed before the window word changes, so every failure return leaves the
// previous configuration in force.
WORD TbProcessSetConfig(HWND hwnd, const TbConfig FAR* lpConfig) {
    if (!IsWindow(hwnd) || !lpConfig) return 1;
    if (lpConfig->nGroups && !lpConfig->lpGroups) return 1;
    uint64_t size = BlockSize(lpConfig);
    if (size > 0xFFFF) return 1;
    HDC hdc = GetDC(hwnd);
    if (!hdc) return 1;

    CtlColourSet cs{};
    WORD made = CtlMakeColourSet(hdc, &cs);
    ReleaseDC(hwnd, hdc);
    if (made != CTL_OK) return CTL_NOGDI;

    HGLOBAL hBlock = CtlAllocBlock((DWORD)size);
    auto* s = hBlock ? static_cast<TbState*>(GlobalLock(hBlock)) : nullptr;
    if (!s) {
        if (hBlock) GlobalFree(hBlock);
        CtlDeleteColourSet(&cs);
        return CTL_NOMEMORY;
    }

    // From here the block owns the brush and pens; they are deleted together with it.
    s->colours = cs;
    s->wTextFormat = DT_SINGLELINE | DT_WORDBREAK | DT_VCENTER;
    s->dwSerial = ++g_serial;
    // A shallow copy: lpGroups still points at the host's array, while the group records
    // themselves are copied into the block below.
    s->config = *lpConfig;

    WORD gap = TbCalcGap(s);
    RECT all{};
    // The records start right behind the offset table. The steps taken here must add up to what
    // BlockSize counted, or the last group would run past the block.
    DWORD offset = sizeof(TbState) + 4UL * lpConfig->nGroups;
    for (WORD i = 0; i < lpConfig->nGroups; ++i) {
        const TbGroup& src = lpConfig->lpGroups[i];
        UnionRect(&all, &all, &src.rc);
        TbGroupTable(s)[i] = offset;
        auto* g = reinterpret_cast<TbGroupRec*>(reinterpret_cast<BYTE*>(s) + offset);
        g->group = src;
        g->bEnabled = 1;
        for (WORD k = 0; k < TbItemCount(g); ++k)
            TbGetItem(g, k)->bEnabled = 1;
        TbCalcItemRects(g, gap);
        offset +=
            (DWORD)src.wRows * src.wColumns * sizeof(TbItem) + sizeof(TbGroupRec) + sizeof(TbItem);
    }
    if (lpConfig->nGroups) {
        const TbGroup& first = lpConfig->lpGroups[0];
        // The first group's left and top serve as the margin on both sides: groups spanning 4 to
        // 104 give 100 + 2 * 4 = 108.
        s->wContentWidth = (WORD)((all.right - all.left) + 2 * first.rc.left);
        s->wContentHeight = (WORD)((all.bottom - all.top) + 2 * first.rc.top);
        TbGroupRec* g = TbGetGroup(s, 0);
        if (TbItem* it = TbGetItem(g, 0)) {
            s->wHLine = (WORD)(it->rc.right - it->rc.left);
            s->wVLine = (WORD)(it->rc.bottom - it->rc.top);
        }
    }
    GlobalUnlock(hBlock);

    // The old block goes with its brush and pens, and with its timer, should
    // the host configure while an arrow is held.
    HGLOBAL hOld = SetWindowWord(hwnd, CTL_WW_STATE, hBlock);
    if (hOld) {
        if (auto* old = static_cast<TbState*>(GlobalLock(hOld))) {
            if (old->wTimer) KillTimer(hwnd, TB_TIMER);
            CtlDeleteColourSet(&old->colours);
            GlobalUnlock(hOld);
        }
        GlobalFree(hOld);
        // A press in progress refers to groups and items of the old block. Without capture, the
        // window procedure no longer passes moves, releases or timer ticks to the press handlers.
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    TbProcessSize(hwnd);
    return 0;
}

void TbProcessDestroy(HWND hwnd) {
    TbState* s = TbLockToolbox(hwnd);
    if (!s) return;
    HGLOBAL hBlock = CtlStateHandle(hwnd);
    if (s->wTimer) {
        KillTimer(hwnd, TB_TIMER);
        s->wTimer = 0;
    }
    DWORD serial = s->dwSerial;
    TbNotify(hwnd, s, TBN_DESTROY, 0, 0, 0);
    // The callback may already have detached this block, in which case it must not be freed a
    // second time.
    if (!TbStillValid(hwnd, hBlock, serial)) return;
    CtlDeleteColourSet(&s->colours);
    GlobalUnlock(hBlock);
    GlobalFree(hBlock);
    SetWindowWord(hwnd, CTL_WW_STATE, 0);
}

// The reverse of TbCalcItemRects: three button columns of 16 with gap 2 need (16 + 4) * 3 + 2 * 4
// = 68. The rectangle starts at 0,0, so placing it is left to the caller; an unknown look leaves
// it unchanged.
extern "C" WORD FAR PASCAL TbCalcGroupAreaRect(LPTBCONFIG lpConfig, LPTBGROUP lpGroup,
                                               WORD wItemWidth, WORD wItemHeight) {
    if (!lpConfig || !lpGroup) return 1;
    WORD w = wItemWidth, h = wItemHeight;
    switch (lpGroup->wLook) {
    case TBL_BUTTON:
        w += 4;
        h += 4;
        break;
    case TBL_BITMAP2:
    case TBL_BITMAP3:
    case TBL_TEXT:
        break;
    default:
        return 1;
    }
    WORD g = lpConfig->wFlags & TBF_GAPMASK;
    WORD cols = lpGroup->wColumns, rows = lpGroup->wRows;
    lpGroup->rc =
        RECT{0, 0, (int16_t)(w * cols + g * (cols + 1)), (int16_t)(h * rows + g * (rows + 1))};
    return 0;
}
