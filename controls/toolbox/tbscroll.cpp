// Scrolling: the arrow buttons and scroll ranges that follow the window's
// size, and scroll requests that snap to item edges and that the host may
// veto.
#include <algorithm>
#include <cstdlib>

#include "tbstate.h"

namespace {

WORD BarFlag(BOOL vertical) { return vertical ? TBF_VSCROLL : TBF_HSCROLL; }

// A scroll bar appearing or vanishing changes the client area, which the
// size handling then runs again for; this bounds the rounds.
constexpr int kMaxSizeRounds = 4;

// Lays out arrows, inner area and scroll ranges for the current client size. True means that
// setting the ranges changed that size, so the layout must be done again.
bool SizeRound(HWND hwnd) {
    TbState* s = TbLockToolbox(hwnd);
    if (!s) return false;
    RECT client;
    GetClientRect(hwnd, &client);
    // How far the content exceeds the client area; zero or less means that it fits.
    int across = (int)s->wContentWidth - (client.right - client.left);
    int down = (int)s->wContentHeight - (client.bottom - client.top);
    // Old arrows are emptied first, so one that is no longer needed is neither painted nor hit.
    for (RECT& r : s->rcArrow)
        SetRectEmpty(&r);
    WORD f = s->config.wFlags;
    if (!(f & TBF_SCROLLING)) {
        TbUnlockToolbox(hwnd);
        return false;
    }
    RECT& in = s->rcInner;
    in = client;
    int cx = GetSystemMetrics(SM_CXHSCROLL), cy = GetSystemMetrics(SM_CYVSCROLL);
    bool hArrows = (f & TBF_HARROWS) && across > 0;
    if (hArrows) {
        // The two arrows take their width from the view, so the range grows by as much. Content
        // 300 wide in a client area of 200 with cx 16 gives 100 + 32 = 132, which is 300 less the
        // inner width of 168.
        across += 2 * cx;
        s->rcArrow[0] = in;
        s->rcArrow[0].right = (int16_t)(in.left + cx);
        s->rcArrow[1] = in;
        s->rcArrow[1].left = (int16_t)(in.right - cx);
        in.left = (int16_t)(in.left + cx);
        in.right = (int16_t)(in.right - cx);
    }
    if ((f & TBF_VARROWS) && down > 0) {
        down += 2 * cy;
        s->rcArrow[2] = in;
        s->rcArrow[2].bottom = (int16_t)(in.top + cy);
        s->rcArrow[3] = in;
        s->rcArrow[3].top = (int16_t)(in.bottom - cy);
        in.top = (int16_t)(in.top + cy);
        in.bottom = (int16_t)(in.bottom - cy);
        // The up and down arrows already lie between the left and right ones; shortening the
        // latter leaves the four corners to none of them.
        if (hArrows)
            for (int k = 0; k < 2; ++k) {
                s->rcArrow[k].top = (int16_t)(s->rcArrow[k].top + cy);
                s->rcArrow[k].bottom = (int16_t)(s->rcArrow[k].bottom - cy);
            }
    }
    // The clamp gives content that fits a range of 0 and keeps the value within a SHORT. Both
    // calls also pull back a position beyond the new end.
    TbSetScrollRange(hwnd, s, FALSE, (SHORT)std::clamp(across, 0, 0x7FFF), TRUE);
    TbSetScrollRange(hwnd, s, TRUE, (SHORT)std::clamp(down, 0, 0x7FFF), TRUE);
    bool again = false;
    if ((f & (TBF_HSCROLL | TBF_VSCROLL)) && (across > 0 || down > 0)) {
        RECT now;
        // Setting a range can show or hide a window scroll bar, so the client area is measured
        // again and compared with the one used above.
        GetClientRect(hwnd, &now);
        again = now.right != client.right || now.bottom != client.bottom;
    }
    TbUnlockToolbox(hwnd);
    return again;
}

// Answers TRUE only if the view moved and the host answered the closing notification with 0.
BOOL Scroll(HWND hwnd, BOOL vertical, WPARAM code, int16_t thumb) {
    TbState* s = IsWindow(hwnd) ? TbLockToolbox(hwnd) : nullptr;
    if (!s) return FALSE;
    // Handle and serial are noted before the host is called, so that TbStillValid can tell
    // afterwards whether s may still be used.
    HGLOBAL hBlock = CtlStateHandle(hwnd);
    DWORD serial = s->dwSerial;
    SHORT max;
    TbGetScrollRange(hwnd, s, vertical, &max);
    int old = TbGetScrollPos(hwnd, s, vertical);
    const RECT& in = s->rcInner;
    int page = vertical ? in.bottom - in.top : in.right - in.left;
    int line = vertical ? s->wVLine : s->wHLine;
    int target;
    switch (code) {
    case SB_LINEUP:
        target = old - line;
        break;
    case SB_LINEDOWN:
        target = old + line;
        break;
    case SB_PAGEUP:
        target = old - page;
        break;
    case SB_PAGEDOWN:
        target = old + page;
        break;
    case SB_THUMBPOSITION:
        target = thumb;
        break;
    case SB_TOP:
        target = 0;
        break;
    case SB_BOTTOM:
        target = max;
        break;
    // Other codes, such as SB_THUMBTRACK and SB_ENDSCROLL, do not scroll, so dragging the thumb
    // takes effect on release.
    default:
        TbUnlockToolbox(hwnd);
        return FALSE;
    }

    // The nearest item edge less the gap, or either end; the earliest wins a tie.
    int gap = TbCalcGap(s);
    int best = 0, bestDistance = 0x7FFF;
    // With item tops 2, 42 and 82 and a gap of 2 the candidates are 0, 40 and 80. A line step of
    // 25 from 0 aims at 25 and lands on 40, which is 15 away.
    auto consider = [&](int candidate) {
        int d = std::abs(candidate - target);
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    };
    for (WORD i = 0; i < TbGroupCount(s); ++i) {
        TbGroupRec* g = TbGetGroup(s, i);
        for (WORD k = 0; k < TbItemCount(g); ++k) {
            const RECT& r = TbGetItem(g, k)->rc;
            consider((vertical ? r.top : r.left) - gap);
        }
    }
    consider(0);
    consider(max);
    // An item edge can lie beyond the scroll range, so the winner is still clamped.
    int pos = std::clamp(best, 0, std::max<int>(max, 0));
    // A request that snaps back to the current position ends here, without any notification.
    if (pos == old) {
        TbUnlockToolbox(hwnd);
        return FALSE;
    }

    WORD before = vertical ? TBN_VSCROLLING : TBN_HSCROLLING;
    // A nonzero answer vetoes the scroll. The lock is released only if the window still names the
    // same block, because TbUnlockToolbox finds the block through the window.
    if (TbNotify(hwnd, s, before, (WORD)old, (WORD)pos, 0) != 0) {
        if (TbStillValid(hwnd, hBlock, serial)) TbUnlockToolbox(hwnd);
        return FALSE;
    }
    if (!TbStillValid(hwnd, hBlock, serial)) return FALSE;

    // Pending painting is finished at the old position, before the pixels are moved and the offset
    // changes.
    UpdateWindow(hwnd);
    TbSetScrollPos(hwnd, s, vertical, (SHORT)pos, TRUE);
    RECT inner = s->rcInner;
    // A move of more than a page leaves nothing on screen to reuse. Shorter ones shift the pixels
    // by old - pos, negative when moving towards the end, and only the uncovered strip is
    // repainted. Clipping to the inner area keeps the arrow buttons still.
    if (std::abs(pos - old) > page)
        InvalidateRect(hwnd, &inner, TRUE);
    else if (vertical)
        ScrollWindow(hwnd, 0, old - pos, &inner, &inner);
    else
        ScrollWindow(hwnd, old - pos, 0, &inner, &inner);

    DWORD answer =
        TbNotify(hwnd, s, vertical ? TBN_VSCROLLED : TBN_HSCROLLED, (WORD)old, (WORD)pos, 0);
    if (TbStillValid(hwnd, hBlock, serial)) TbUnlockToolbox(hwnd);
    return answer == 0;
}

} // namespace

// The state block keeps range and position even when a window scroll bar has them too, because
// painting and mouse handling read the position from the block.
void TbSetScrollRange(HWND hwnd, TbState FAR* s, BOOL vertical, SHORT max, BOOL redraw) {
    SHORT& stored = vertical ? s->nVMax : s->nHMax;
    SHORT& pos = vertical ? s->nVPos : s->nHPos;
    stored = max;
    if (pos > max) pos = max;
    if (s->config.wFlags & BarFlag(vertical))
        SetScrollRange(hwnd, vertical ? SB_VERT : SB_HORZ, 0, max, redraw);
}

void TbGetScrollRange(HWND hwnd, TbState FAR* s, BOOL vertical, SHORT FAR* max) {
    // A window scroll bar, where configured, is the source; otherwise the block's own field is.
    if (s->config.wFlags & BarFlag(vertical)) {
        int16_t lo, hi;
        GetScrollRange(hwnd, vertical ? SB_VERT : SB_HORZ, &lo, &hi);
        *max = hi;
    } else {
        *max = vertical ? s->nVMax : s->nHMax;
    }
}

SHORT TbGetScrollPos(HWND hwnd, TbState FAR* s, BOOL vertical) {
    if (s->config.wFlags & BarFlag(vertical))
        return (SHORT)GetScrollPos(hwnd, vertical ? SB_VERT : SB_HORZ);
    return vertical ? s->nVPos : s->nHPos;
}

// Only the upper end is enforced here; Scroll passes a position that is already at least 0.
void TbSetScrollPos(HWND hwnd, TbState FAR* s, BOOL vertical, SHORT pos, BOOL redraw) {
    SHORT max = vertical ? s->nVMax : s->nHMax;
    (vertical ? s->nVPos : s->nHPos) = std::min(pos, max);
    if (s->config.wFlags & BarFlag(vertical))
        SetScrollPos(hwnd, vertical ? SB_VERT : SB_HORZ, pos, redraw);
}

void TbProcessSize(HWND hwnd) {
    // Repeats until a round leaves the client size unchanged or the bound is reached.
    for (int round = 0; round < kMaxSizeRounds && SizeRound(hwnd); ++round) {
    }
}

BOOL TbProcessVScroll(HWND hwnd, WPARAM code, int16_t pos) { return Scroll(hwnd, TRUE, code, pos); }

BOOL TbProcessHScroll(HWND hwnd, WPARAM code, int16_t pos) {
    return Scroll(hwnd, FALSE, code, pos);
}

// Turns a client point into a content point, the reverse of TbAdjustRect when scrolling is on.
// With rcInner.left 16 and nHPos 40, client x 76 becomes 60 and then 100.
void TbGetAdjustMousePoint(HWND, TbState FAR* s, POINT FAR* pt) {
    WORD f = s->config.wFlags;
    if (f & TBF_HARROWS) pt->x = (int16_t)(pt->x - s->rcInner.left);
    if (f & TBF_VARROWS) pt->y = (int16_t)(pt->y - s->rcInner.top);
    if (f & TBF_SCROLLING) {
        pt->x = (int16_t)(pt->x + s->nHPos);
        pt->y = (int16_t)(pt->y + s->nVPos);
    }
}

BOOL TbIsPtInClickedRect(POINT pt, TbState FAR* s, HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    // Tested first because an item scrolled out of view still has a content rectangle that a point
    // outside the window could hit.
    if (!PtInRect(&client, pt)) return FALSE;
    // Arrow rectangles are in client coordinates, so they are tested before the point is converted
    // for the items.
    if (s->wPressedArrow >= 1 && s->wPressedArrow <= 4)
        return PtInRect(&s->rcArrow[s->wPressedArrow - 1], pt);
    TbGroupRec* g = TbGetGroup(s, s->wPressedGroup);
    TbItem* it = g ? TbGetItem(g, s->wPressedItem) : nullptr;
    if (!it) return FALSE;
    TbGetAdjustMousePoint(hwnd, s, &pt);
    return PtInRect(&it->rc, pt);
}

// The position argument is 0 because Scroll reads it only for SB_THUMBPOSITION.
void TbMouseClick2Scroll(HWND hwnd, WORD arrow) {
    switch (arrow) {
    case 1:
        TbProcessHScroll(hwnd, SB_LINEUP, 0);
        break;
    case 2:
        TbProcessHScroll(hwnd, SB_LINEDOWN, 0);
        break;
    case 3:
        TbProcessVScroll(hwnd, SB_LINEUP, 0);
        break;
    case 4:
        TbProcessVScroll(hwnd, SB_LINEDOWN, 0);
        break;
    }
}
