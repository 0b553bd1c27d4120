// The default operations of the host's call-back object.  Border widths
// are RECTs whose four fields are widths, not coordinates.
#include "olenotify.h"

#include "hresult.h"
#include "oleapp.h"
#include "oledoc.h"
#include "oleobj.h"

namespace {

// Supplies working answers for a host that overrides nothing, using ordinary window calls. Where
// and Place convert between object positions and window coordinates, and redrawing and clipping
// build on the same fields. ActionDoc and ActionFrame either show and hide tool windows or measure
// the room they take; the Add and Remove operations call them behind a shown flag, so that a
// repeated call does nothing. ResizeFrameChildren turns the measured borders into the place of the
// MDI client. All state lives in the document and the application, none in the notify object.
bool AllZero(const RECT& r) { return !r.left && !r.top && !r.right && !r.bottom; }

// The product is formed in 32 bits, as 16 would overflow: 30 * 15000 / 10000 gives 45. The
// division truncates, so 33 gives 49. A zero den leaves the value unchanged.
int16_t Scale(int16_t v, LONG num, LONG den) { return den ? int16_t(int32_t(v) * num / den) : v; }

// The screen rectangle of a tool window with its bottom (or top) moved in by
// one border, so that neighbouring borders overlap.
void AddBar(RECT& all, HWND hwnd, bool top) {
    RECT r;
    GetWindowRect(hwnd, &r);
    // A bar from 100 to 130 with a border of 1 counts as 100 to 129, so the measured height is 29
    // and the next window's border lies on the bar's last line.
    int cy = GetSystemMetrics(SM_CYBORDER);
    if (top)
        r.bottom = int16_t(r.bottom - cy);
    else
        r.top = int16_t(r.top + cy);
    if (IsRectEmpty(&all))
        all = r;
    else
        UnionRect(&all, &all, &r);
}

// Splits the bars into two sets with none in both: ADORN_MEASUREKEPT takes the kept ones, other
// actions the rest. Visibility isn't tested, only that the window exists.
bool Qualifies(HWND hwnd, BOOL keep, ADORNACTION action) {
    return IsWindow(hwnd) && (action == ADORN_MEASUREKEPT ? keep != 0 : keep == 0);
}

void Show(HWND hwnd, BOOL keep, ADORNACTION action) {
    if (IsWindow(hwnd) && !keep) ShowWindow(hwnd, action == ADORN_SHOW ? SW_SHOW : SW_HIDE);
}

} // namespace

void OleClientNotify::SetStatusText(OleClientObj FAR* pObj, LPCSTR lpszText) {
    if (pObj && pObj->m_pApp && IsWindow(pObj->m_pApp->m_hwndStatusBar))
        SetWindowText(pObj->m_pApp->m_hwndStatusBar, lpszText);
}

// Marks the rectangle the object has now. When its size changes, call this before and after, as
// GetLatestSize does, so that both the old and the new area are redrawn.
void OleClientNotify::Invalidate(OleClientObj FAR* pObj) {
    if (!pObj) return;
    HWND hwnd = pObj->m_pInner ? pObj->m_pInner->DocWindow()
                : pObj->m_pDoc ? pObj->m_pDoc->m_hwndDoc
                               : 0;
    RECT r;
    Where(pObj, &r);
    if (IsWindow(hwnd)) InvalidateRect(hwnd, &r, TRUE);
}

void OleClientNotify::Where(OleClientObj FAR* pObj, LPRECT lprc) {
    OleClientDoc* doc = pObj->m_pDoc;
    RECT r = {pObj->m_pos.x, pObj->m_pos.y, int16_t(pObj->m_pos.x + pObj->m_size.cx),
              int16_t(pObj->m_pos.y + pObj->m_size.cy)};
    // Edges are scaled, not widths, so objects that touch still touch after rounding. At zoom
    // 15000 with a left border of 8 and a scroll of 20, an object from 100 to 150 becomes 150 to
    // 225 and ends up at 138 to 213.
    r.left = Scale(r.left, doc->m_zoomX, 10000);
    r.right = Scale(r.right, doc->m_zoomX, 10000);
    r.top = Scale(r.top, doc->m_zoomY, 10000);
    r.bottom = Scale(r.bottom, doc->m_zoomY, 10000);
    OffsetRect(&r, doc->m_docBorder.left, doc->m_docBorder.top);
    OffsetRect(&r, -doc->m_scrollPos.x, -doc->m_scrollPos.y);
    *lprc = r;
}

void OleClientNotify::Place(OleClientObj FAR* pObj, LPCRECT lprc) {
    OleClientDoc* doc = pObj->m_pDoc;
    RECT r = *lprc;
    // Undoes Where in reverse order: scroll and border are in window units, so they have to come
    // off before the zoom does. 138 to 213 goes back to 150 to 225 and then to 100 to 150.
    OffsetRect(&r, doc->m_scrollPos.x, doc->m_scrollPos.y);
    OffsetRect(&r, -doc->m_docBorder.left, -doc->m_docBorder.top);
    r.left = Scale(r.left, 10000, doc->m_zoomX);
    r.right = Scale(r.right, 10000, doc->m_zoomX);
    r.top = Scale(r.top, 10000, doc->m_zoomY);
    r.bottom = Scale(r.bottom, 10000, doc->m_zoomY);
    pObj->m_pos.x = r.left;
    pObj->m_pos.y = r.top;
    pObj->m_size.cx = int16_t(r.right - r.left);
    pObj->m_size.cy = int16_t(r.bottom - r.top);
}

void OleClientNotify::Happening(OleClientObj FAR* pObj, OBJHAPPEN what) {
    if (what == HAPPEN_CLOSED || what == HAPPEN_VIEWCHANGED) Invalidate(pObj);
}

void OleClientNotify::ActionDoc(OleClientDoc FAR* pDoc, ADORNACTION action, LPRECT lprc) {
    // Callers pass a null lprc to show or hide, so this branch must return before lprc is touched.
    if (action == ADORN_SHOW || action == ADORN_HIDE) {
        Show(pDoc->m_hwndDocBar1, pDoc->m_keepDocBar1, action);
        Show(pDoc->m_hwndDocBar2, pDoc->m_keepDocBar2, action);
        return;
    }
    if (action != ADORN_MEASURE && action != ADORN_MEASUREKEPT) return;
    SetRectEmpty(lprc);
    RECT all;
    SetRectEmpty(&all);
    if (Qualifies(pDoc->m_hwndDocBar1, pDoc->m_keepDocBar1, action))
        AddBar(all, pDoc->m_hwndDocBar1, true);
    if (Qualifies(pDoc->m_hwndDocBar2, pDoc->m_keepDocBar2, action))
        AddBar(all, pDoc->m_hwndDocBar2, true);
    // Only the height of the joined bars counts; the other three widths stay 0, as document bars
    // take room at the top alone.
    lprc->top = int16_t(all.bottom - all.top);
}

void OleClientNotify::ResizeDocChildren(OleClientDoc FAR* pDoc) {
    RECT border;
    if (pDoc->m_pActiveObj && !AllZero(pDoc->m_docBorder))
        border = pDoc->m_docBorder;
    else
        ActionDoc(pDoc, ADORN_MEASURE, &border);
}

void OleClientNotify::ToolsDocAdd(OleClientDoc FAR* pDoc) {
    if (pDoc->m_docToolsShown) return;
    pDoc->m_docToolsShown = 1;
    if (pDoc->m_pActiveObj && pDoc->m_pActiveObj->m_pInner &&
        pDoc->m_pActiveObj->m_pInner->m_pUIWindow) {
        // Zero widths take back the border space of the active object's own tools before the
        // host's bars appear in it.
        RECT empty = {0, 0, 0, 0};
        OLECHECK(pDoc->m_pActiveObj->m_pInner->m_pUIWindow->SetBorderSpace(&empty),
                 "cannot IOleInPlaceUIWindow::SetBorderSpace");
    }
    ActionDoc(pDoc, ADORN_SHOW, nullptr);
}

void OleClientNotify::ToolsDocRemove(OleClientDoc FAR* pDoc) {
    if (!pDoc->m_docToolsShown) return;
    pDoc->m_docToolsShown = 0;
    ActionDoc(pDoc, ADORN_HIDE, nullptr);
}

void OleClientNotify::GetClipRect(OleClientObj FAR* pObj, LPRECT lprc) {
    OleClientDoc* doc = pObj->m_pDoc;
    HWND hwnd = pObj->m_pInner ? pObj->m_pInner->DocWindow() : doc->m_hwndDoc;
    SetRectEmpty(lprc);
    if (IsWindow(hwnd)) GetClientRect(hwnd, lprc);
    // Each side moves inward by its border: a 400 by 300 client area with a top border of 24 gives
    // 0, 24, 400, 300.
    lprc->left = int16_t(lprc->left + doc->m_docBorder.left);
    lprc->top = int16_t(lprc->top + doc->m_docBorder.top);
    lprc->right = int16_t(lprc->right - doc->m_docBorder.right);
    lprc->bottom = int16_t(lprc->bottom - doc->m_docBorder.bottom);
}

BOOL OleClientNotify::DropQuery(OleClientDoc FAR*, DWORD, LPPOINT) { return TRUE; }

void OleClientNotify::Drop(OleClientDoc FAR*, LPDATAOBJECT, LPPOINT) {}

void OleClientNotify::ScrollRequest(OleClientDoc FAR* pDoc, SCROLLREQ kind, LONG) {
    switch (kind) {
    case SCROLL_DOWN:
        // SendMessage returns after the window has handled the scroll, so a new position it
        // reports is in place by then.
        SendMessage(pDoc->m_hwndDoc, WM_VSCROLL, SB_PAGEDOWN, 0);
        break;
    case SCROLL_UP:
        SendMessage(pDoc->m_hwndDoc, WM_VSCROLL, SB_PAGEUP, 0);
        break;
    case SCROLL_RIGHT:
        // SB_PAGEDOWN and SB_PAGEUP have the same values as SB_PAGERIGHT and SB_PAGELEFT, so they
        // work for horizontal scrolling too.
        SendMessage(pDoc->m_hwndDoc, WM_HSCROLL, SB_PAGEDOWN, 0);
        break;
    case SCROLL_LEFT:
        SendMessage(pDoc->m_hwndDoc, WM_HSCROLL, SB_PAGEUP, 0);
        break;
    default:
        break;
    }
}

void OleClientNotify::ActionFrame(OleClientApp FAR* pApp, ADORNACTION action, LPRECT lprc) {
    if (action == ADORN_SHOW || action == ADORN_HIDE) {
        Show(pApp->m_hwndFrameBar1, pApp->m_keepFrameBar1, action);
        Show(pApp->m_hwndFrameBar2, pApp->m_keepFrameBar2, action);
        Show(pApp->m_hwndStatusBar, pApp->m_keepStatusBar, action);
        return;
    }
    if (action != ADORN_MEASURE && action != ADORN_MEASUREKEPT) return;
    SetRectEmpty(lprc);
    // Top and bottom are joined separately: one rectangle around both frame bars and the status
    // bar would span everything between them.
    RECT top, bottom;
    SetRectEmpty(&top);
    SetRectEmpty(&bottom);
    if (Qualifies(pApp->m_hwndFrameBar1, pApp->m_keepFrameBar1, action))
        AddBar(top, pApp->m_hwndFrameBar1, true);
    if (Qualifies(pApp->m_hwndFrameBar2, pApp->m_keepFrameBar2, action))
        AddBar(top, pApp->m_hwndFrameBar2, true);
    if (Qualifies(pApp->m_hwndStatusBar, pApp->m_keepStatusBar, action))
        AddBar(bottom, pApp->m_hwndStatusBar, false);
    lprc->top = int16_t(top.bottom - top.top);
    lprc->bottom = int16_t(bottom.bottom - bottom.top);
}

void OleClientNotify::ResizeFrameChildren(OleClientApp FAR* pApp) {
    RECT border, kept;
    // An active object's border replaces the host's measured one unless it is all zero. The kept
    // bars are added in either case, since they stay visible next to the object's tools.
    if (pApp->m_pUIActiveObj && !AllZero(pApp->m_frameBorder))
        border = pApp->m_frameBorder;
    else
        ActionFrame(pApp, ADORN_MEASURE, &border);
    ActionFrame(pApp, ADORN_MEASUREKEPT, &kept);
    if (!IsWindow(pApp->m_hwndMdiClient)) return;
    RECT c;
    GetClientRect(pApp->m_hwndFrame, &c);
    // With a 480 high frame, a top border of 29 and a kept status bar of 19, y is 29 and cy is 480
    // - 29 - 19 = 432.
    int x = c.left + border.left + kept.left, y = c.top + border.top + kept.top;
    int cx = c.right - x - border.right - kept.right,
        cy = c.bottom - y - border.bottom - kept.bottom;

    RECT cur;
    GetWindowRect(pApp->m_hwndMdiClient, &cur);
    POINT tl = {cur.left, cur.top}, br = {cur.right, cur.bottom};
    HWND parent = GetParent(pApp->m_hwndMdiClient);
    // GetWindowRect answers in screen coordinates, but MoveWindow and the comparison below need
    // those of the parent.
    ScreenToClient(parent, &tl);
    ScreenToClient(parent, &br);
    if (tl.x != x || tl.y != y) {
        LRESULT active = SendMessage(pApp->m_hwndMdiClient, WM_MDIGETACTIVE, 0, 0);
        // In 16-bit Windows the high word tells whether the active child is maximised; if it is,
        // the children are left where they are.
        if (HIWORD(active) == 0) {
            // Old origin minus new, so the children stay still on the screen: if the client moves
            // down from 0 to 29, dy is -29, and a child at 40 goes to 11, which is again 40 in the
            // parent.
            int dx = tl.x - x, dy = tl.y - y;
            for (HWND child = GetWindow(pApp->m_hwndMdiClient, GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                if (IsIconic(child) || GetWindowWord(child, GWW_ID) == 0) continue;
                RECT r;
                GetWindowRect(child, &r);
                POINT p = {r.left, r.top};
                ScreenToClient(pApp->m_hwndMdiClient, &p);
                MoveWindow(child, p.x + dx, p.y + dy, r.right - r.left, r.bottom - r.top, TRUE);
            }
        }
    }
    // An unchanged place is not set again, which saves a needless repaint.
    if (tl.x != x || tl.y != y || br.x - tl.x != cx || br.y - tl.y != cy)
        MoveWindow(pApp->m_hwndMdiClient, x, y, cx, cy, TRUE);
}

// Answers 1 only when this call showed the tools, which tells the caller whether a new layout is
// needed.
UINT OleClientNotify::ToolsFrameAdd(OleClientApp FAR* pApp) {
    if (pApp->m_frameToolsShown) return 0;
    pApp->m_frameToolsShown = 1;
    if (pApp->m_pActiveFrame) {
        RECT empty = {0, 0, 0, 0};
        OLECHECK(pApp->m_pActiveFrame->SetBorderSpace(&empty),
                 "cannot IOleInPlaceFrame::SetBorderSpace");
    }
    ActionFrame(pApp, ADORN_SHOW, nullptr);
    return 1;
}

UINT OleClientNotify::ToolsFrameRemove(OleClientApp FAR* pApp) {
    UINT was = pApp->m_frameToolsShown;
    if (was) {
        pApp->m_frameToolsShown = 0;
        ActionFrame(pApp, ADORN_HIDE, nullptr);
    }
    return was;
}

void OleClientNotify::MenuFrameAdd(OleClientApp FAR* pApp) {
    // A null menu has the frame put back the host's own menu; this matters only while an object is
    // UI active.
    if (pApp->m_pUIActiveObj && pApp->m_pActiveFrame)
        OLECHECK(pApp->m_pActiveFrame->SetMenu(0, 0, 0), "cannot IOleInPlaceFrame::SetMenu");
    ToolsFrameAdd(pApp);
}

void OleClientNotify::MenuFrameRemove(OleClientApp FAR*) {}

void OleClientNotify::EnableModeless(OleClientApp FAR*, BOOL) {}
