// The colour set and the bevelled 3D drawing of the tool palette and the
// ribbon.  Lines leave out their end point, fills their right and bottom
// edges, as the device does.
#include "widgetry.h"

namespace {

// RECT holds 16-bit coordinates, so the int arithmetic of the callers is narrowed here.
void Fill(HDC hdc, int l, int t, int r, int b, HBRUSH hbr) {
    RECT rc = {int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
    FillRect(hdc, &rc, hbr);
}

void Line(HDC hdc, int x1, int y1, int x2, int y2) {
    MoveTo(hdc, x1, y1);
    LineTo(hdc, x2, y2);
}

// Where one axis of a bitmap goes in a span of the target.
struct Placement {
    // dest is a target coordinate and source an offset into the bitmap; length holds for both,
    // since nothing is stretched.
    int dest, source, length;
    bool margins;
};

// With start 10 and span 20, a size of 16 goes to 12 and leaves margins of 2 on both sides; a size
// of 30 is cropped to 20 pixels from source 5. Each half is rounded down by itself, so a size of
// 15 goes to 13, with 3 pixels before it and 2 after.
Placement Place(int start, int span, int size) {
    if (size == span) return {start, 0, size, false};
    if (size < span) return {start + span / 2 - size / 2, 0, size, true};
    return {start, size / 2 - span / 2, span, false};
}

// Draws hbm centred in rc; answers false when anything it needed failed.
bool Centre(HBITMAP hbm, const RECT& rc, HDC hdc, HBRUSH hbrFace, bool erase,
            bool skipWithoutBitmap) {
    if (skipWithoutBitmap && !hbm) return false;
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = mem ? SelectObject(mem, hbm) : 0;
    BITMAP bm = {};
    bool measured = mem && GetObject(hbm, sizeof bm, &bm) != 0;
    // Nothing is drawn until every step has succeeded, so on false the caller still has the whole
    // area to fill.
    bool ok = hbm && mem && old && measured;
    if (ok) {
        Placement px = Place(rc.left, rc.right - rc.left, bm.bmWidth);
        Placement py = Place(rc.top, rc.bottom - rc.top, bm.bmHeight);
        // The side strips take the full height and the strips above and below the full width; an
        // axis that fits exactly or is cropped has none.
        if (erase && px.margins) {
            Fill(hdc, rc.left, rc.top, px.dest, rc.bottom, hbrFace);
            Fill(hdc, px.dest + px.length, rc.top, rc.right, rc.bottom, hbrFace);
        }
        if (erase && py.margins) {
            Fill(hdc, rc.left, rc.top, rc.right, py.dest, hbrFace);
            Fill(hdc, rc.left, py.dest + py.length, rc.right, rc.bottom, hbrFace);
        }
        BitBlt(hdc, px.dest, py.dest, px.length, py.length, mem, px.source, py.source, SRCCOPY);
    }
    // The bitmap belongs to the caller and must leave the memory DC before that is deleted; old is
    // 0 when the selection failed.
    if (old) SelectObject(mem, old);
    if (mem) DeleteDC(mem);
    return ok;
}

} // namespace

WORD CtlMakeColourSet(HDC hdc, CtlColourSet* set) {
    if (!set) return CTL_BADARG;
    *set = {};
    // Colours are matched to the device first, so that the brush and pens are made from colours it
    // can show.
    set->clrFace = GetNearestColor(hdc, GetSysColor(COLOR_BTNFACE));
    set->clrHighlight = GetNearestColor(hdc, RGB(255, 255, 255));
    set->clrShadow = GetNearestColor(hdc, GetSysColor(COLOR_BTNSHADOW));
    set->hbrFace = CreateSolidBrush(set->clrFace);
    if (!set->hbrFace) return CTL_NOGDI;
    set->hpenHighlight = CreatePen(PS_SOLID, 1, set->clrHighlight);
    set->hpenShadow = CreatePen(PS_SOLID, 1, set->clrShadow);
    return CTL_OK;
}

// Clearing the handles makes a second call harmless. No DC may still have one of these objects
// selected.
void CtlDeleteColourSet(CtlColourSet* set) {
    if (!set) return;
    if (set->hbrFace) DeleteObject(set->hbrFace);
    if (set->hpenHighlight) DeleteObject(set->hpenHighlight);
    if (set->hpenShadow) DeleteObject(set->hpenShadow);
    set->hbrFace = 0;
    set->hpenHighlight = 0;
    set->hpenShadow = 0;
}

BOOL TbPaint3DFrame(const CtlColourSet* set, HDC hdc, RECT FAR* rect, BOOL pressed, BOOL erase) {
    if (!set || !rect) return FALSE;
    // Selecting the first pen doubles as the test for it: a pen handle of 0 gives no old pen, and
    // the frame is given up before any drawing.
    HGDIOBJ oldPen = SelectObject(hdc, pressed ? set->hpenShadow : set->hpenHighlight);
    if (!oldPen) return FALSE;
    int L = rect->left, T = rect->top, R = rect->right, B = rect->bottom;
    RECT inner;
    if (pressed) {
        // The face fills must come before the lines: the strip from L + 1 to L + 3 also covers the
        // column at L + 1, which the shadow then redraws. What stays visible is the gap inside the
        // shadow and the outer right and bottom edges.
        if (erase) {
            Fill(hdc, L, T + 2, R, T + 3, set->hbrFace);
            Fill(hdc, R - 2, T + 1, R, T + 2, set->hbrFace);
            Fill(hdc, L, B - 1, R, B, set->hbrFace);
            Fill(hdc, L + 1, T, L + 3, B, set->hbrFace);
            Fill(hdc, R - 1, T, R, B, set->hbrFace);
        }
        Line(hdc, L, T, R, T);
        Line(hdc, L, T + 1, R, T + 1);
        Line(hdc, L, T, L, B);
        Line(hdc, L + 1, T, L + 1, B);
        // A 24 by 24 rect gives 3,3,23,23 here and 2,2,22,22 when raised: the content keeps its
        // size of 20 by 20 and only moves.
        inner = {int16_t(L + 3), int16_t(T + 3), int16_t(R - 1), int16_t(B - 1)};
    } else {
        // These are the two corners where highlight and shadow meet. With both pens selected the
        // lines below cover them in full; the fill shows when the shadow pen is missing.
        if (erase) {
            Fill(hdc, R - 2, T, R, T + 2, set->hbrFace);
            Fill(hdc, L, B - 2, L + 2, B, set->hbrFace);
        }
        // The highlight stops one pixel earlier on the second line, so the corners are cut
        // diagonally. With R at 24 the top row ends at x 22 and the next at 21, and the shadow
        // columns take the rest.
        Line(hdc, L, T, R - 1, T);
        Line(hdc, L, T + 1, R - 2, T + 1);
        Line(hdc, L, T, L, B - 1);
        Line(hdc, L + 1, T, L + 1, B - 2);
        if (SelectObject(hdc, set->hpenShadow)) {
            Line(hdc, R - 1, T, R - 1, B);
            Line(hdc, R - 2, T + 1, R - 2, B);
            Line(hdc, L, B - 1, R, B - 1);
            Line(hdc, L + 1, B - 2, R, B - 2);
        }
        inner = {int16_t(L + 2), int16_t(T + 2), int16_t(R - 2), int16_t(B - 2)};
    }
    // The old pen goes back so that the set's pens can be deleted later.
    SelectObject(hdc, oldPen);
    *rect = inner;
    return TRUE;
}

void Paint3DButton(const CtlColourSet* set, HDC hdc, const RECT FAR* rect, HBITMAP hbm,
                   BOOL pressed, BOOL erase) {
    if (!set || !rect) return;
    // The frame overwrites its rect with the inside of the bevel, so it gets a copy; the bitmap is
    // then centred in that.
    RECT inner = *rect;
    if (!TbPaint3DFrame(set, hdc, &inner, pressed, erase)) return;
    TbDrawBitmap(erase, hbm, &inner, hdc, set->hbrFace);
}

void RibPaint3DButton(const CtlColourSet* set, HDC hdc, const RECT FAR* rect, HBITMAP hbm,
                      BOOL pressed) {
    if (!set || !rect) return;
    RECT inner = *rect;
    if (!TbPaint3DFrame(set, hdc, &inner, pressed, TRUE)) return;
    RibDrawBitmap(hbm, &inner, hdc, set->hbrFace);
}

void TbDrawBitmap(BOOL erase, HBITMAP hbm, const RECT FAR* rect, HDC hdc, HBRUSH hbrFace) {
    if (!rect) return;
    // The fallback fill ignores erase: without a usable bitmap the area is painted even when
    // margins would be left alone.
    if (!Centre(hbm, *rect, hdc, hbrFace, erase != 0, false)) FillRect(hdc, rect, hbrFace);
}

void RibDrawBitmap(HBITMAP hbm, const RECT FAR* rect, HDC hdc, HBRUSH hbrFace) {
    if (!rect) return;
    // For a raised button the inner rect 2,2,22,22 grows back to 0,0,24,24, so the bevel just
    // drawn disappears as well.
    if (!Centre(hbm, *rect, hdc, hbrFace, true, true))
        Fill(hdc, rect->left - 2, rect->top - 2, rect->right + 2, rect->bottom + 2, hbrFace);
}
