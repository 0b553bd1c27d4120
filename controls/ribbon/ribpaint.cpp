// Painting: the face between groups, button groups with their black gaps,
// labels with their frame and separator bar.
#include "ribstate.h"

namespace {

// Paints the ribbon, either whole through WM_PAINT or one button at a time while the mouse is
// tracked. RibProcessPaint fills the face around the button groups, then draws gaps, buttons and
// labels that meet the update rectangle. Both routes end in RibDrawItem, which turns flags and
// values into a look, so a button appears the same whichever way it is drawn. Setters store their
// new value first and then call RibRepaint.
void Fill(HDC hdc, int l, int t, int r, int b, HBRUSH hbr) {
    // Empty or inverted strips are skipped, so callers may pass gaps of zero width.
    if (l >= r || t >= b) return;
    RECT rc = {int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
    FillRect(hdc, &rc, hbr);
}

// Expects the buttons in one row from left to right, all with the first one's top and bottom. In a
// group from 0 to 54 with buttons at 2 to 26 and 28 to 52, the upright strips are 0 to 2, 26 to 28
// and 52 to 54.
void DrawGroupGaps(RibGroupRec FAR* g, HDC hdc, HBRUSH black) {
    const RECT& r = g->group.rc;
    WORD n = RibItemCount(g);
    // The face fill leaves button groups out, so one without buttons has to be covered here.
    if (!n) {
        Fill(hdc, r.left, r.top, r.right, r.bottom, black);
        return;
    }
    const RECT& first = RibGetItem(g, 0)->rc;
    const RECT& last = RibGetItem(g, n - 1)->rc;
    Fill(hdc, r.left, r.top, first.left, r.bottom, black);
    Fill(hdc, last.right, r.top, r.right, r.bottom, black);
    Fill(hdc, r.left, r.top, r.right, first.top, black);
    Fill(hdc, r.left, first.bottom, r.right, r.bottom, black);
    for (WORD i = 0; i + 1 < n; ++i)
        Fill(hdc, RibGetItem(g, i)->rc.right, r.top, RibGetItem(g, i + 1)->rc.left, r.bottom,
             black);
}

void RibDrawLabel(RibGroupRec FAR* g, RibState FAR* s, const RECT& update, HDC hdc, HWND hwnd) {
    SetBkMode(hdc, OPAQUE);
    SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(WHITE_PEN));
    HGDIOBJ oldFont = SelectObject(hdc, s->config.hFont);
    HPEN grey = CreatePen(PS_SOLID, 1, RGB(130, 130, 130));
    if (oldPen && oldFont && grey) {
        RECT r = g->group.rc, meet;
        int16_t sep = (int16_t)s->wSeparator;
        if (sep < 0) sep = 0;
        // Keeps the frame clear of the bar: with right edge 100 and separator 2, r.right becomes
        // 97, the frame's right line is at 97 and the bar covers 98 and 99.
        if (g->dwLabelStyle & RIBS_SEPARATOR) r.right = (int16_t)(r.right - (sep + 1));
        if (r.left < r.right && r.top < r.bottom && IntersectRect(&meet, &r, &update)) {
            if (g->dwLabelStyle & RIBS_SUNKEN) {
                // Grey at the left and top with white at the bottom and right makes the label look
                // sunken.
                SelectObject(hdc, grey);
                MoveTo(hdc, r.left, r.bottom);
                LineTo(hdc, r.left, r.top);
                LineTo(hdc, r.right, r.top);
                SelectObject(hdc, GetStockObject(WHITE_PEN));
                MoveTo(hdc, r.left, r.bottom);
                LineTo(hdc, r.right, r.bottom);
                LineTo(hdc, r.right, r.top);
            }
            if (g->szLabel[0]) {
                int16_t m = (int16_t)LOWORD(s->dwLabelMargin);
                r = RECT{(int16_t)(r.left + m), (int16_t)(r.top + 1), (int16_t)(r.right - m),
                         (int16_t)(r.bottom - 1)};
                // For a label, the low word of dwLook holds the DrawText flags, not one of the
                // button looks.
                DrawText(hdc, g->szLabel, -1, &r, LOWORD(g->group.dwLook));
            }
            if (g->dwLabelStyle & RIBS_SEPARATOR) {
                RECT client;
                // The bar runs the full height of the window, not just that of the label.
                GetClientRect(hwnd, &client);
                Fill(hdc, g->group.rc.right - s->wSeparator, client.top, g->group.rc.right,
                     client.bottom, (HBRUSH)GetStockObject(BLACK_BRUSH));
            }
        }
    }
    // The old pen goes back before grey is deleted, since a pen must not be deleted while
    // selected. The tests cover a setup that only partly succeeded.
    if (oldPen) SelectObject(hdc, oldPen);
    if (oldFont) SelectObject(hdc, oldFont);
    if (grey) DeleteObject(grey);
}

} // namespace

void RibDrawItem(HWND, RibState FAR* s, HDC hdc, WORD group, WORD item, WORD state) {
    RibGroupRec* g = RibGetGroup(s, group);
    RibItem* it = g ? RibGetItem(g, item) : nullptr;
    if (!it) return;
    // Disabled wins over the value, so a toggle that is on but disabled gets 4, not 2. States
    // passed in directly skip these flags, which lets tracking show a press before any value
    // changes.
    if (state == 1) {
        if (!g->bEnabled || !it->bEnabled)
            state = 4;
        else if (g->group.wKind == RIBK_RADIO)
            state = g->wRadio == item ? 2 : 3;
        else if (g->group.wKind == RIBK_TOGGLE)
            state = it->wToggle ? 2 : 3;
        else
            state = 3;
    }
    // Only RIBL_BITMAP3 has a picture of its own for state 4; the other looks treat it as not
    // pressed.
    switch (g->group.dwLook) {
    case RIBL_BUTTON:
        RibPaint3DButton(&s->colours, hdc, &it->rc, it->hbmNormal, state == 2);
        break;
    case RIBL_BITMAP2:
        RibDrawBitmap(state == 2 ? it->hbmPressed : it->hbmNormal, &it->rc, hdc,
                      s->colours.hbrFace);
        break;
    case RIBL_BITMAP3:
        RibDrawBitmap(state == 2   ? it->hbmPressed
                      : state == 4 ? it->hbmDisabled
                                   : it->hbmNormal,
                      &it->rc, hdc, s->colours.hbrFace);
        break;
    default:
        break;
    }
}

void RibRedrawItem(HWND hwnd, RibState FAR* s, WORD group, WORD item, WORD state) {
    HDC hdc = GetDC(hwnd);
    if (!hdc) return;
    RibDrawItem(hwnd, s, hdc, group, item, state);
    ReleaseDC(hwnd, hdc);
}

// UpdateWindow has WM_PAINT handled before this returns, so whatever the painting reads must be up
// to date first. A null rc means the whole client area.
void RibRepaint(HWND hwnd, const RECT FAR* rc) {
    InvalidateRect(hwnd, rc, TRUE);
    UpdateWindow(hwnd);
}

void RibProcessPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RibState* s = hdc ? RibLockRibbon(hwnd) : nullptr;
    if (!s) {
        // Even with nothing to draw, the paint must be ended, or the window would stay marked as
        // being painted.
        if (hdc) EndPaint(hwnd, &ps);
        return;
    }
    const RECT update = ps.rcPaint;
    WORD n = s->config.nGroups;

    // Button groups paint every pixel of their own.
    if (SaveDC(hdc)) {
        for (WORD i = 0; i < n; ++i) {
            RibGroupRec* g = RibGetGroup(s, i);
            if (RibIsButtonGroup(g))
                ExcludeClipRect(hdc, g->group.rc.left, g->group.rc.top, g->group.rc.right,
                                g->group.rc.bottom);
        }
        FillRect(hdc, &update, s->colours.hbrFace);
        // Brings back the clipping from before the exclusions; without it the button groups could
        // not be drawn below.
        RestoreDC(hdc, -1);
    }

    SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(hdc, s->config.hFont);
    HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
    if (oldFont) {
        for (WORD i = 0; i < n; ++i) {
            RibGroupRec* g = RibGetGroup(s, i);
            RECT meet;
            if (!IntersectRect(&meet, &g->group.rc, &update)) continue;
            // Fields match neither branch, because their child windows paint themselves.
            if (RibIsButtonGroup(g)) {
                DrawGroupGaps(g, hdc, black);
                for (WORD k = 0; k < RibItemCount(g); ++k)
                    if (IntersectRect(&meet, &RibGetItem(g, k)->rc, &update))
                        RibDrawItem(hwnd, s, hdc, i, k, 1);
            } else if (g->group.wKind == RIBK_LABEL) {
                RibDrawLabel(g, s, update, hdc, hwnd);
            }
        }
        SelectObject(hdc, oldFont);
    }
    RibUnlockRibbon(hwnd);
    EndPaint(hwnd, &ps);
}
