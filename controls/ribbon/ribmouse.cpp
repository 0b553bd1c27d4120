// Press, tracking, hover and release of the buttons.
#include "ribstate.h"

namespace {

// The first button of g that holds pt, enabled only if asked; 0xFFFF for none.
WORD ItemAt(RibGroupRec FAR* g, POINT pt, bool enabledOnly) {
    // PtInRect leaves out the right and bottom edges, so buttons that touch do not both claim the
    // shared edge. Groups without buttons have a count of 0 and give 0xFFFF.
    for (WORD k = 0; k < RibItemCount(g); ++k) {
        RibItem* it = RibGetItem(g, k);
        if ((!enabledOnly || it->bEnabled) && PtInRect(&it->rc, pt)) return k;
    }
    return 0xFFFF;
}

// Captured mouse messages also arrive from outside the window, where a button rectangle that runs
// past the client area could still match; hence both tests.
bool InsideButton(HWND hwnd, RibItem FAR* it, POINT pt) {
    RECT client;
    GetClientRect(hwnd, &client);
    return PtInRect(&client, pt) && PtInRect(&it->rc, pt);
}

// Reports the button under the pointer, disabled ones included, or 0xFFFF three times when there
// is none. The host may replace the block during the call, so callers must check it before using s
// again.
void NotifyMouseMove(HWND hwnd, RibState FAR* s, POINT pt) {
    for (WORD i = 0; i < s->config.nGroups; ++i) {
        RibGroupRec* g = RibGetGroup(s, i);
        if (!RibIsButtonGroup(g) || !PtInRect(&g->group.rc, pt)) continue;
        WORD k = ItemAt(g, pt, false);
        if (k != 0xFFFF) {
            RibNotify(hwnd, s, RIBN_HOVER, 0, i, k);
            return;
        }
    }
    RibNotify(hwnd, s, RIBN_HOVER, 0xFFFF, 0xFFFF, 0xFFFF);
}

} // namespace

void RibProcessLButtonDown(HWND hwnd, POINT pt) {
    RibState* s = RibLockRibbon(hwnd);
    if (!s) return;
    if (GetCapture() == hwnd) { // a press is already being tracked
        RibUnlockRibbon(hwnd);
        return;
    }
    // Noted before the notification, because afterwards s itself can no longer be trusted to
    // answer.
    HGLOBAL hBlock = CtlStateHandle(hwnd);
    DWORD serial = s->dwSerial;
    for (WORD i = 0; i < s->config.nGroups; ++i) {
        RibGroupRec* g = RibGetGroup(s, i);
        if (!RibIsButtonGroup(g) || !g->bEnabled || !PtInRect(&g->group.rc, pt)) continue;
        WORD k = ItemAt(g, pt, true);
        // The pointer is in a gap or on a disabled button, so no press starts.
        if (k == 0xFFFF) break;
        bool draw = true;
        if (g->group.wKind == RIBK_RADIO) {
            // Pressing the radio button that is already selected does nothing, not even a
            // notification.
            if (g->wRadio == k) break;
        } else if (g->group.wKind == RIBK_TOGGLE) {
            // A toggle that is on already looks pressed and needs no drawing.
            draw = RibGetItem(g, k)->wToggle == 0;
        }
        // Moves and the release find the pressed button through these fields, so they are set
        // before the capture and the notification.
        s->wPressGroup = i;
        s->wPressItem = k;
        s->bInside = 1;
        SetCapture(hwnd);
        if (draw) RibRedrawItem(hwnd, s, i, k, 2);
        RibNotify(hwnd, s, RIBN_PRESS, 0, i, k);
        // If the block is no longer the window's, it must not be unlocked here either.
        if (!RibStillValid(hwnd, hBlock, serial)) return;
        break;
    }
    RibUnlockRibbon(hwnd);
}

void RibProcessMouseMove(HWND hwnd, POINT pt) {
    RibState* s = RibLockRibbon(hwnd);
    if (!s) return;
    if (GetCapture() == hwnd) {
        RibGroupRec* g = RibGetGroup(s, s->wPressGroup);
        RibItem* it = g ? RibGetItem(g, s->wPressItem) : nullptr;
        if (it) {
            WORD inside = InsideButton(hwnd, it, pt) ? 1 : 0;
            // bInside records the look last drawn, 1 for pressed, so the button is redrawn only
            // when the pointer crosses its edge.
            if (inside != s->bInside) {
                RibRedrawItem(hwnd, s, s->wPressGroup, s->wPressItem, inside ? 2 : 3);
                s->bInside = inside;
            }
        }
    }
    HGLOBAL hBlock = CtlStateHandle(hwnd);
    DWORD serial = s->dwSerial;
    NotifyMouseMove(hwnd, s, pt);
    if (RibStillValid(hwnd, hBlock, serial)) RibUnlockRibbon(hwnd);
}

void RibProcessLButtonUp(HWND hwnd, POINT pt, bool cancelled) {
    RibState* s = RibLockRibbon(hwnd);
    if (!s) return;
    HGLOBAL hBlock = CtlStateHandle(hwnd);
    DWORD serial = s->dwSerial;
    WORD gi = s->wPressGroup, k = s->wPressItem;
    // RIBN_RELEASE goes out for cancelled presses too, and before any value changes. Like the
    // other tracking codes it carries group and item in the last two arguments; RIBN_PUSHED and
    // RIBN_SELECTED carry them in the first two.
    RibNotify(hwnd, s, RIBN_RELEASE, 0, gi, k);
    if (!RibStillValid(hwnd, hBlock, serial)) return;
    // Looked up only after the notification, since the host may have changed the block during it.
    RibGroupRec* g = RibGetGroup(s, gi);
    RibItem* it = g ? RibGetItem(g, k) : nullptr;
    HDC hdc = it ? GetDC(hwnd) : 0;
    if (hdc) {
        bool inside = !cancelled && InsideButton(hwnd, it, pt);
        WORD kind = g->group.wKind;
        if (!inside) {
            // Put back the look the press changed.
            if (kind == RIBK_TOGGLE ? s->bInside != it->wToggle : s->bInside != 0)
                RibDrawItem(hwnd, s, hdc, gi, k, 1);
            ReleaseDC(hwnd, hdc);
        } else if (kind == RIBK_PUSH) {
            if (s->bInside) RibDrawItem(hwnd, s, hdc, gi, k, 1);
            ReleaseDC(hwnd, hdc);
            RibNotify(hwnd, s, RIBN_PUSHED, gi, k, 0);
        } else if (kind == RIBK_RADIO) {
            WORD previous = g->wRadio;
            g->wRadio = k;
            RibDrawItem(hwnd, s, hdc, gi, previous, 1);
            // The press has normally drawn the new choice as pressed; it is drawn here only if the
            // last move had left it raised.
            if (!s->bInside) RibDrawItem(hwnd, s, hdc, gi, k, 1);
            ReleaseDC(hwnd, hdc);
            RibNotify(hwnd, s, RIBN_SELECTED, gi, k, 0);
        } else {
            it->wToggle = it->wToggle ? 0 : 1;
            // Switching on from 0 while bInside is 1 needs no drawing, as the press already shows
            // it. Switching off leaves 0 against 1, so the button is drawn raised.
            if (it->wToggle != s->bInside) RibDrawItem(hwnd, s, hdc, gi, k, 1);
            WORD state = it->wToggle;
            ReleaseDC(hwnd, hdc);
            RibNotify(hwnd, s, RIBN_SELECTED, gi, k, state);
        }
        if (!RibStillValid(hwnd, hBlock, serial)) return;
    }
    RibUnlockRibbon(hwnd);
}
