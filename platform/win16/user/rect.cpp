// Rectangles: the platform's conventions, where the right and bottom edges
// lie outside and a rectangle without width or height is empty.
#include <windows.h>

#include <algorithm>

// Computes on rectangles whose coordinates are cut to 16 bits when set, moved or inflated. A null
// destination is ignored or answered with FALSE, and a combination that comes out empty is stored
// as all zeros. IntersectRect, UnionRect and SubtractRect finish reading their sources before they
// write, so the destination may be one of the sources.
extern "C" void WINAPI SetRect(RECT FAR* lprc, int nLeft, int nTop, int nRight, int nBottom) {
    if (lprc) *lprc = RECT{int16_t(nLeft), int16_t(nTop), int16_t(nRight), int16_t(nBottom)};
}

extern "C" void WINAPI SetRectEmpty(RECT FAR* lprc) {
    if (lprc) *lprc = RECT{};
}

extern "C" void WINAPI CopyRect(RECT FAR* lprcDst, const RECT FAR* lprcSrc) {
    if (lprcDst && lprcSrc) *lprcDst = *lprcSrc;
}

// Negative amounts shrink, and edges may cross: {0,0,10,10} by -6 becomes {6,6,4,4}, which
// IsRectEmpty reports as empty.
extern "C" void WINAPI InflateRect(RECT FAR* lprc, int xAmt, int yAmt) {
    if (!lprc) return;
    lprc->left = int16_t(lprc->left - xAmt);
    lprc->top = int16_t(lprc->top - yAmt);
    lprc->right = int16_t(lprc->right + xAmt);
    lprc->bottom = int16_t(lprc->bottom + yAmt);
}

extern "C" void WINAPI OffsetRect(RECT FAR* lprc, int x, int y) {
    if (!lprc) return;
    lprc->left = int16_t(lprc->left + x);
    lprc->top = int16_t(lprc->top + y);
    lprc->right = int16_t(lprc->right + x);
    lprc->bottom = int16_t(lprc->bottom + y);
}

// A null pointer counts as empty, which UnionRect relies on before it reads a source.
extern "C" BOOL WINAPI IsRectEmpty(const RECT FAR* lprc) {
    return !lprc || lprc->left >= lprc->right || lprc->top >= lprc->bottom;
}

extern "C" BOOL WINAPI IntersectRect(RECT FAR* lprcDst, const RECT FAR* lprcSrc1,
                                     const RECT FAR* lprcSrc2) {
    if (!lprcDst) return FALSE;
    if (!lprcSrc1 || !lprcSrc2) {
        *lprcDst = RECT{};
        return FALSE;
    }
    RECT r{std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
           std::min(lprcSrc1->right, lprcSrc2->right),
           std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
    if (IsRectEmpty(&r)) {
        *lprcDst = RECT{};
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

extern "C" BOOL WINAPI UnionRect(RECT FAR* lprcDst, const RECT FAR* lprcSrc1,
                                 const RECT FAR* lprcSrc2) {
    if (!lprcDst) return FALSE;
    // An empty source is left out, not merged, as its coordinates would stretch the result:
    // {0,0,0,0} with {50,50,60,60} gives the second, not {0,0,60,60}.
    bool e1 = IsRectEmpty(lprcSrc1), e2 = IsRectEmpty(lprcSrc2);
    if (e1 && e2) {
        *lprcDst = RECT{};
        return FALSE;
    }
    if (e1) {
        *lprcDst = *lprcSrc2;
        return TRUE;
    }
    if (e2) {
        *lprcDst = *lprcSrc1;
        return TRUE;
    }
    *lprcDst = RECT{
        std::min(lprcSrc1->left, lprcSrc2->left), std::min(lprcSrc1->top, lprcSrc2->top),
        std::max(lprcSrc1->right, lprcSrc2->right), std::max(lprcSrc1->bottom, lprcSrc2->bottom)};
    return TRUE;
}

// What remains of the first rectangle when the second cuts off a whole side
// of it; the first unchanged otherwise.
extern "C" BOOL WINAPI SubtractRect(RECT FAR* lprcDest, const RECT FAR* lprcSource1,
                                    const RECT FAR* lprcSource2) {
    if (!lprcDest || !lprcSource1) return FALSE;
    RECT r = *lprcSource1;
    RECT i;
    if (lprcSource2 && IntersectRect(&i, lprcSource1, lprcSource2)) {
        // The overlap spans the full width, so a top or bottom strip can go: {0,0,10,10} less
        // {-5,0,20,4} leaves {0,4,10,10}. A band through the middle or a corner would not leave a
        // single rectangle, so r stays as it is. When all of it is covered, top meets bottom and
        // the result is empty.
        if (i.left == r.left && i.right == r.right) {
            if (i.top == r.top)
                r.top = i.bottom;
            else if (i.bottom == r.bottom)
                r.bottom = i.top;
        } else if (i.top == r.top && i.bottom == r.bottom) {
            if (i.left == r.left)
                r.left = i.right;
            else if (i.right == r.right)
                r.right = i.left;
        }
    }
    if (IsRectEmpty(&r)) {
        *lprcDest = RECT{};
        return FALSE;
    }
    *lprcDest = r;
    return TRUE;
}

// With {0,0,10,10}, x of 9 is inside and x of 10 is not, so a point on a shared edge belongs to
// just one of two neighbours.
extern "C" BOOL WINAPI PtInRect(const RECT FAR* lprc, POINT pt) {
    return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top &&
           pt.y < lprc->bottom;
}

// Compares coordinates only: two empty rectangles at different places are not equal, and a null on
// either side gives FALSE.
extern "C" BOOL WINAPI EqualRect(const RECT FAR* lprc1, const RECT FAR* lprc2) {
    return lprc1 && lprc2 && lprc1->left == lprc2->left && lprc1->top == lprc2->top &&
           lprc1->right == lprc2->right && lprc1->bottom == lprc2->bottom;
}
