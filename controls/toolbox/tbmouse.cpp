// The mouse: presses of arrow buttons and items with capture, tracking of
// the pressed look, releases that act, the hover report and the arrows'
// auto-repeat.
#include "tbstate.h"

namespace {

// The block of one handler.  The host's callback may configure or destroy
// the window, so after each call into it the handler asks whether its block
// is still the window's before it touches it again.
struct Locked {
    HWND hwnd;
    TbState* s;
    HGLOBAL h;
    DWORD serial;
    explicit Locked(HWND w) : hwnd(w), s(TbLockToolbox(w)), h(0), serial(0) {
        if (s) {
            h = CtlStateHandle(w);
            serial = s->dwSerial;
        }
    }
    // Once false, it stays false, because s is cleared. Handlers keep their own copy of s, which
    // is not cleared, so they must return at once.
    bool Valid() {
        if (s && !TbStillValid(hwnd, h, serial)) s = nullptr;
        return s != nullptr;
    }
    // A block that is no longer the window's has been freed along with its lock, so only a current
    // one is unlocked.
    ~Locked() {
        if (Valid()) GlobalUnlock(h);
    }
};

// A window context prepared for drawing items in content coordinates.
struct ItemDC {
    HWND hwnd;
    HDC hdc;
    // hdc stays null when no context could be had; users test it before drawing.
    ItemDC(HWND w, TbState* s) : hwnd(w), hdc(GetDC(w)) {
        if (hdc) TbAdjustDC(w, s, hdc);
    }
    ~ItemDC() {
        if (hdc) ReleaseDC(hwnd, hdc);
    }
};

// Takes client coordinates and answers 1 to 4, one more than the index into rcArrow, so that 0 can
// mean no arrow. Rectangles are tested only for arrows the flags switch on.
WORD HitArrow(TbState* s, POINT pt) {
    WORD f = s->config.wFlags;
    if (f & TBF_HARROWS) {
        if (PtInRect(&s->rcArrow[0], pt)) return 1;
        if (PtInRect(&s->rcArrow[1], pt)) return 2;
    }
    if (f & TBF_VARROWS) {
        if (PtInRect(&s->rcArrow[2], pt)) return 3;
        if (PtInRect(&s->rcArrow[3], pt)) return 4;
    }
    return 0;
}

// The first enabled group holding the content point and its first item
// holding it; enabledItems also asks the item to be enabled.
bool HitItem(TbState* s, POINT pt, bool enabledItems, WORD* group, WORD* item) {
    for (WORD i = 0; i < TbGroupCount(s); ++i) {
        TbGroupRec* g = TbGetGroup(s, i);
        // A disabled group is passed over rather than ending the search, so a later group
        // overlapping it can still be hit.
        if (!g->bEnabled || !PtInRect(&g->group.rc, pt)) continue;
        for (WORD k = 0; k < TbItemCount(g); ++k) {
            TbItem* it = TbGetItem(g, k);
            if ((!enabledItems || it->bEnabled) && PtInRect(&it->rc, pt)) {
                *group = i;
                *item = k;
                return true;
            }
        }
    }
    return false;
}

void DrawArrow(HWND hwnd, TbState* s, WORD arrow, BOOL pressed) {
    if (HDC hdc = GetDC(hwnd)) {
        TbDrawArrowButton(s, hdc, arrow, pressed, TRUE);
        ReleaseDC(hwnd, hdc);
    }
}

} // namespace

void TbProcessLButtonDown(HWND hwnd, POINT pt) {
    Locked l(hwnd);
    TbState* s = l.s;
    if (!s) return;
    // Arrows come first and are tested with the raw point, as they do not move with the content;
    // only items need the adjusted point.
    if (WORD arrow = HitArrow(s, pt)) {
        s->wPressedArrow = arrow;
        s->wPressedGroup = 0;
        s->wPressedItem = 0;
        s->bInside = 1;
        SetCapture(hwnd);
        DrawArrow(hwnd, s, arrow, TRUE);
        TbNotify(hwnd, s, TBN_PRESS, arrow, 0, 0);
        if (!l.Valid()) return;
        TbMouseClick2Scroll(hwnd, arrow);
        if (!l.Valid()) return;
        // Started last, after both calls that can reach the host, so that a replaced block never
        // leaves a timer behind it. A nonzero wTimer tells the other handlers there is one to
        // kill.
        s->wTimer = SetTimer(hwnd, TB_TIMER, TB_REPEAT_MS, nullptr);
        return;
    }

    POINT cp = pt;
    TbGetAdjustMousePoint(hwnd, s, &cp);
    WORD group, item;
    if (!HitItem(s, cp, true, &group, &item)) return;
    TbGroupRec* g = TbGetGroup(s, group);
    TbItem* it = TbGetItem(g, item);
    bool draw = true;
    // Pressing the selected radio item does nothing: no capture is taken, so no release follows
    // either.
    if (g->group.wBehaviour == TBB_RADIO && g->wSelection == item) return;
    // A toggle that is on already looks pressed and needs no drawing.
    if (g->group.wBehaviour == TBB_TOGGLE) draw = it->wToggle == 0;

    s->wPressedArrow = 0;
    s->wPressedGroup = group;
    s->wPressedItem = item;
    s->bInside = 1;
    SetCapture(hwnd);
    if (draw) {
        // The inner scope gives the window context back before the host is called.
        ItemDC dc(hwnd, s);
        if (dc.hdc) TbDrawItem(s, dc.hdc, group, item, TB_STATE_PRESSED, TRUE);
    }
    TbNotify(hwnd, s, TBN_PRESS, 0, group, item);
}

void TbProcessMouseMove(HWND hwnd, POINT pt) {
    Locked l(hwnd);
    TbState* s = l.s;
    if (!s) return;
    WORD inside = TbIsPtInClickedRect(pt, s, hwnd) ? 1 : 0;
    // Drawing happens only when the pointer crosses the edge. bInside thus records the look now on
    // screen, which the release handler relies on.
    if (inside != s->bInside) {
        if (s->wPressedArrow) {
            DrawArrow(hwnd, s, s->wPressedArrow, inside);
        } else {
            ItemDC dc(hwnd, s);
            if (dc.hdc)
                TbDrawItem(s, dc.hdc, s->wPressedGroup, s->wPressedItem,
                           inside ? TB_STATE_PRESSED : TB_STATE_RAISED, TRUE);
        }
    }
    s->bInside = inside;
}

// Disabled items are reported too, but not those in disabled groups. Over no item, all three
// values are 0xFFFF, since 0 is a valid group and item.
void NotifyMouseMove(HWND hwnd, POINT pt) {
    Locked l(hwnd);
    TbState* s = l.s;
    if (!s) return;
    TbGetAdjustMousePoint(hwnd, s, &pt);
    WORD group, item;
    if (HitItem(s, pt, false, &group, &item))
        TbNotify(hwnd, s, TBN_HOVER, 0, group, item);
    else
        TbNotify(hwnd, s, TBN_HOVER, 0xFFFF, 0xFFFF, 0xFFFF);
}

void TbProcessLButtonUp(HWND hwnd, POINT pt, BOOL cancelled) {
    Locked l(hwnd);
    TbState* s = l.s;
    if (!s) return;
    // The timer goes before the host hears of the release, so no repeat can follow it.
    if (s->wTimer) {
        KillTimer(hwnd, TB_TIMER);
        s->wTimer = 0;
    }
    WORD arrow = s->wPressedArrow, group = s->wPressedGroup, item = s->wPressedItem;
    TbNotify(hwnd, s, TBN_RELEASE, arrow, group, item);
    if (!l.Valid()) return;
    // Judged from the release point, so it can differ from s->bInside, which holds the state of
    // the last move handled.
    bool inside = TbIsPtInClickedRect(pt, s, hwnd) && !cancelled;

    if (arrow) {
        DrawArrow(hwnd, s, arrow, FALSE);
        return;
    }
    TbGroupRec* g = TbGetGroup(s, group);
    TbItem* it = g ? TbGetItem(g, item) : nullptr;
    if (!it) return;
    WORD code = 0, state = 0;
    {
        ItemDC dc(hwnd, s);
        if (!dc.hdc) return;
        auto redraw = [&](WORD k) { TbDrawItem(s, dc.hdc, group, k, TB_STATE_BYSTATE, TRUE); };
        WORD behaviour = g->group.wBehaviour;
        if (!inside) {
            if ((behaviour == TBB_PUSH || behaviour == TBB_RADIO) && s->bInside) redraw(item);
            // Redraws only when the look on screen disagrees with the stored toggle: one that is
            // off but still drawn pressed has 1 against 0 and is raised again.
            if (behaviour == TBB_TOGGLE && (s->bInside != 0) != (it->wToggle != 0)) redraw(item);
            return;
        }
        switch (behaviour) {
        case TBB_PUSH:
            if (s->bInside) redraw(item);
            code = TBN_PUSHED;
            break;
        case TBB_RADIO: {
            WORD previous = g->wSelection;
            // Stored before the redraws, which draw by state, so the previous item comes out
            // unselected. The new item is already drawn pressed unless the pointer was last seen
            // outside.
            g->wSelection = item;
            redraw(previous);
            if (!s->bInside) redraw(item);
            code = TBN_SELECTED;
            break;
        }
        case TBB_TOGGLE:
            it->wToggle = it->wToggle ? 0 : 1;
            // Switching on under the pointer gives 1 and 1, so the pressed look can stay;
            // switching off gives 0 and 1, and the item is drawn raised.
            if ((it->wToggle != 0) != (s->bInside != 0)) redraw(item);
            code = TBN_SELECTED;
            state = it->wToggle;
            break;
        default:
            // Tracked and drawn as a push button, but no action to report.
            if (s->bInside) redraw(item);
            break;
        }
    }
    // Sent last, after the drawing context is released, because the callback may free the block
    // that s, g and it point into.
    if (code) TbNotify(hwnd, s, code, group, item, state);
}

void TbProcessTimer(HWND hwnd) {
    Locked l(hwnd);
    TbState* s = l.s;
    if (!s || !s->wPressedArrow) return;
    POINT pt;
    GetCursorPos(&pt);
    ScreenToClient(hwnd, &pt);
    // A timer tick carries no mouse position, so the cursor is asked for. Scrolling pauses while
    // it is off the arrow and resumes when it returns, as the timer keeps running.
    if (TbIsPtInClickedRect(pt, s, hwnd)) TbMouseClick2Scroll(hwnd, s->wPressedArrow);
}
