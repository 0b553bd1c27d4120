// Painting: the face, the arrow buttons, the black grid lines of each group
// and the items in their looks.
#include <cstring>

#include "tbstate.h"

namespace {

// Rectangles that merely touch along an edge do not meet, and an empty one meets nothing.
bool Meets(const RECT& a, const RECT& b) {
    RECT r;
    return IntersectRect(&r, &a, &b) != 0;
}

// Strips with no width or height are skipped, so callers may pass the margin of a group that has
// none.
void Fill(HDC hdc, int l, int t, int r, int b, HBRUSH hbr) {
    if (l >= r || t >= b) return;
    RECT rc{(int16_t)l, (int16_t)t, (int16_t)r, (int16_t)b};
    FillRect(hdc, &rc, hbr);
}

// Content offset: what a content point moves by to land in the client area.
POINT ContentOffset(const TbState* s) {
    WORD f = s->config.wFlags;
    int sx = (f & TBF_SCROLLING) ? s->nHPos : 0;
    int sy = (f & TBF_SCROLLING) ? s->nVPos : 0;
    // Arrow buttons push the content inwards and scrolling pulls it back. With rcInner.left 16 and
    // nHPos 40 the x offset is -24, so content x 100 lands at client x 76.
    int ox = (f & TBF_HARROWS) ? s->rcInner.left : 0;
    int oy = (f & TBF_VARROWS) ? s->rcInner.top : 0;
    return POINT{(int16_t)(ox - sx), (int16_t)(oy - sy)};
}

// The black strips of a group outside its item grid: the margins and the
// gaps between columns and rows.
void PaintGroupGrid(HDC hdc, TbGroupRec* g) {
    HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
    const RECT& gr = g->group.rc;
    WORD rows = g->group.wRows, cols = g->group.wColumns;
    // Items are numbered row by row, so the first and last ones mark the corners of the grid. The
    // group must have at least one item; TbProcessPaint checks that before it calls.
    const TbItem* first = TbGetItem(g, 0);
    const TbItem* last = TbGetItem(g, (WORD)(rows * cols - 1));
    Fill(hdc, gr.left, gr.top, first->rc.left, gr.bottom, black);
    Fill(hdc, last->rc.right, gr.top, gr.right, gr.bottom, black);
    Fill(hdc, gr.left, gr.top, gr.right, first->rc.top, black);
    Fill(hdc, gr.left, last->rc.bottom, gr.right, gr.bottom, black);
    // The first row stands for all rows when the column gaps are measured, and the first column
    // for all columns below. Three columns give two strips: between items 0 and 1, and between 1
    // and 2.
    for (WORD j = 0; j + 1 < cols; ++j)
        Fill(hdc, TbGetItem(g, j)->rc.right, gr.top, TbGetItem(g, j + 1)->rc.left, gr.bottom,
             black);
    for (WORD i = 0; i + 1 < rows; ++i)
        Fill(hdc, gr.left, TbGetItem(g, i * cols)->rc.bottom, gr.right,
             TbGetItem(g, (i + 1) * cols)->rc.top, black);
}

void DrawTextItem(TbState* s, HDC hdc, const TbItem* it, WORD state, BOOL erase) {
    RECT rc = it->rc;
    TbPaint3DFrame(&s->colours, hdc, &rc, state == TB_STATE_PRESSED, erase);
    COLORREF colour;
    // Each state uses the host's colour if one was set and the matching system colour otherwise.
    if (state == TB_STATE_DISABLED)
        colour = s->bDisabledColorSet ? s->crDisabledText : GetSysColor(COLOR_GRAYTEXT);
    else if (state == TB_STATE_PRESSED)
        colour = s->bPressedColorSet ? s->crPressedText : GetSysColor(COLOR_HIGHLIGHTTEXT);
    else
        colour = s->bNormalColorSet ? s->crNormalText : GetSysColor(COLOR_WINDOWTEXT);
    SetTextColor(hdc, colour);
    int oldMode = SetBkMode(hdc, TRANSPARENT);
    FillRect(hdc, &rc, s->colours.hbrFace);
    // The length is bounded, so a text that fills the buffer without a terminator is still read
    // within it.
    int len = (int)strnlen(it->szText, TBTEXTMAX);
    UINT format = s->wTextFormat;
    // Only text narrower than the item is centred; wider text keeps the alignment in wTextFormat.
    if ((int)LOWORD(GetTextExtent(hdc, it->szText, len)) < rc.right - rc.left) format |= DT_CENTER;
    DrawText(hdc, it->szText, len, &rc, format);
    SetBkMode(hdc, oldMode);
}

} // namespace

void TbAdjustRect(TbState FAR* s, RECT FAR* rc) {
    if (!(s->config.wFlags & TBF_SCROLLING)) return;
    POINT d = ContentOffset(s);
    OffsetRect(rc, d.x, d.y);
}

// After this call the DC takes content coordinates, as TbDrawItem and PaintGroupGrid expect.
void TbAdjustDC(HWND hwnd, TbState FAR* s, HDC hdc) {
    WORD f = s->config.wFlags;
    if (f & (TBF_HARROWS | TBF_VARROWS)) {
        RECT c;
        GetClientRect(hwnd, &c);
        const RECT& in = s->rcInner;
        // The four bands around rcInner are clipped away so that scrolled items cannot paint over
        // the arrow buttons. This has to come before the origins change, because ExcludeClipRect
        // takes logical coordinates and these are client ones.
        ExcludeClipRect(hdc, c.left, c.top, in.left, c.bottom);
        ExcludeClipRect(hdc, in.right, c.top, c.right, c.bottom);
        ExcludeClipRect(hdc, c.left, c.top, c.right, in.top);
        ExcludeClipRect(hdc, c.left, in.bottom, c.right, c.bottom);
    }
    int sx = (f & TBF_SCROLLING) ? s->nHPos : 0;
    int sy = (f & TBF_SCROLLING) ? s->nVPos : 0;
    // Together the two origins give the same shift as ContentOffset.
    SetWindowOrg(hdc, sx, sy);
    SetViewportOrg(hdc, (f & TBF_HARROWS) ? s->rcInner.left : 0,
                   (f & TBF_VARROWS) ? s->rcInner.top : 0);
}

void TbDrawItem(TbState FAR* s, HDC hdc, WORD group, WORD item, WORD state, BOOL erase) {
    TbGroupRec* g = TbGetGroup(s, group);
    TbItem* it = g ? TbGetItem(g, item) : nullptr;
    if (!it) return;
    // Only TB_STATE_BYSTATE is worked out from the records; a caller's explicit state is drawn as
    // given. Disabling the item or its whole group outranks a radio selection or a toggle.
    if (state == TB_STATE_BYSTATE) {
        if (!g->bEnabled || !it->bEnabled)
            state = TB_STATE_DISABLED;
        else if (g->group.wBehaviour == TBB_PUSH)
            state = TB_STATE_RAISED;
        else if (g->group.wBehaviour == TBB_RADIO)
            state = g->wSelection == item ? TB_STATE_PRESSED : TB_STATE_RAISED;
        else if (g->group.wBehaviour == TBB_TOGGLE)
            state = it->wToggle ? TB_STATE_PRESSED : TB_STATE_RAISED;
    }
    bool pressed = state == TB_STATE_PRESSED;
    HBRUSH face = s->colours.hbrFace;
    // Only the three-bitmap and text looks show the disabled state; the other two draw a disabled
    // item with its normal bitmap.
    switch (g->group.wLook) {
    case TBL_BUTTON:
        Paint3DButton(&s->colours, hdc, &it->rc, it->hbmNormal, pressed, erase);
        break;
    case TBL_BITMAP2:
        TbDrawBitmap(erase, pressed ? it->hbmPressed : it->hbmNormal, &it->rc, hdc, face);
        break;
    case TBL_BITMAP3:
        TbDrawBitmap(erase,
                     pressed                      ? it->hbmPressed
                     : state == TB_STATE_DISABLED ? it->hbmDisabled
                                                  : it->hbmNormal,
                     &it->rc, hdc, face);
        break;
    case TBL_TEXT:
        DrawTextItem(s, hdc, it, state, erase);
        break;
    }
}

// The rectangles are in client coordinates, so the DC must not have been through TbAdjustDC.
// Button numbers start at 1, table indexes at 0.
void TbDrawArrowButton(TbState FAR* s, HDC hdc, WORD button, BOOL pressed, BOOL erase) {
    if (button < 1 || button > 4) return;
    RECT rc = s->rcArrow[button - 1];
    HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
    InflateRect(&rc, -1, -1);
    FrameRect(hdc, &rc, black);
    InflateRect(&rc, -1, -1);
    TbPaint3DFrame(&s->colours, hdc, &rc, pressed, erase);
    if (erase) FillRect(hdc, &rc, s->colours.hbrFace);
    InflateRect(&rc, -1, -1);

    int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom, h;
    POINT p[3];
    auto P = [](int x, int y) { return POINT{(int16_t)x, (int16_t)y}; };
    // Each arrow is a triangle whose base is twice its height h. For button 1 with L 4, R 13, T 0
    // and B 40, R becomes 12, h 8 and mid 20: the tip is (4,20) and the base runs from (12,12) to
    // (12,28).
    switch (button) {
    case 1: {
        R -= 1;
        h = R - L;
        int mid = (T + B) / 2;
        p[0] = P(L, mid), p[1] = P(R, mid - h), p[2] = P(R, mid + h);
        break;
    }
    case 2: {
        L += 1;
        h = R - L;
        int mid = (T + B) / 2;
        p[0] = P(R, mid), p[1] = P(L, mid - h), p[2] = P(L, mid + h);
        break;
    }
    case 3: {
        B -= 1;
        h = B - T;
        int mid = (L + R) / 2;
        p[0] = P(mid, T), p[1] = P(mid - h, B), p[2] = P(mid + h, B);
        break;
    }
    default: {
        T += 1;
        h = B - T;
        int mid = (L + R) / 2;
        p[0] = P(mid, B), p[1] = P(mid - h, T), p[2] = P(mid + h, T);
        break;
    }
    }
    HGDIOBJ old = SelectObject(hdc, black);
    Polygon(hdc, p, 3);
    if (old) SelectObject(hdc, old);
}

void TbInvalidateItem(HWND hwnd, TbState FAR* s, const RECT FAR* rcContent) {
    // A copy is shifted, so the caller's content rectangle stays as it was.
    RECT rc = *rcContent;
    TbAdjustRect(s, &rc);
    InvalidateRect(hwnd, &rc, TRUE);
}

void TbProcessPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    // BeginPaint comes before the state check because it validates the update region; without it
    // Windows would keep sending WM_PAINT to a window that has no state.
    HDC hdc = BeginPaint(hwnd, &ps);
    TbState* s = TbLockToolbox(hwnd);
    if (!s) {
        EndPaint(hwnd, &ps);
        return;
    }
    int saved = SaveDC(hdc);
    // The whole update area gets the face colour here, which is why the arrows and items below are
    // drawn with erase FALSE.
    FillRect(hdc, &ps.rcPaint, s->colours.hbrFace);
    RestoreDC(hdc, saved);

    WORD f = s->config.wFlags;
    for (WORD b = 1; b <= 4; ++b) {
        if (!(f & (b <= 2 ? TBF_HARROWS : TBF_VARROWS))) continue;
        // Arrows go first, while the DC still has client coordinates and no clipping. Those that
        // the size handling left empty fail the test.
        if (Meets(s->rcArrow[b - 1], ps.rcPaint)) TbDrawArrowButton(s, hdc, b, FALSE, FALSE);
    }

    TbAdjustDC(hwnd, s, hdc);
    RECT update = ps.rcPaint;
    POINT d = ContentOffset(s);
    // The update rectangle is moved from client to content coordinates to compare with group and
    // item rectangles. With an x offset of -24, client 0 to 50 becomes 24 to 74.
    OffsetRect(&update, -d.x, -d.y);
    for (WORD i = 0; i < TbGroupCount(s); ++i) {
        TbGroupRec* g = TbGetGroup(s, i);
        // Groups without items are skipped, since PaintGroupGrid reads the first and last item.
        if (!TbGetItem(g, 0) || !Meets(g->group.rc, update)) continue;
        PaintGroupGrid(hdc, g);
        for (WORD k = 0; k < TbItemCount(g); ++k)
            if (Meets(TbGetItem(g, k)->rc, update))
                TbDrawItem(s, hdc, i, k, TB_STATE_BYSTATE, FALSE);
    }
    TbUnlockToolbox(hwnd);
    EndPaint(hwnd, &ps);
}
