// Layout of the groups from a configuration, before the host sends it: one
// strip from left to right, every group centred on the middle line.
#include "ribstate.h"

// Computes where the groups of a ribbon go without needing a ribbon window. A first pass sizes
// each group and finds the tallest; a second places them left to right around a common middle
// line. Button groups are sized by RibCalcGroupAreaRect at the origin and moved later, while
// labels and fields are sized from the font. The results go into the caller's own group array, and
// lpRect receives the whole strip.
WORD RibCalcGroupAreaRect(const RibConfig FAR* lpConfig, RibGroup FAR* lpGroup, WORD wWidth,
                          WORD wHeight) {
    if (!lpConfig || !lpGroup) return CTL_BADARG;
    if (lpGroup->wKind < RIBK_PUSH || lpGroup->wKind > RIBK_TOGGLE) return CTL_BADARG;
    WORD w = wWidth, h = wHeight;
    switch (lpGroup->dwLook) {
    case RIBL_BUTTON:
        w += 4;
        h += 4;
        break;
    case RIBL_BITMAP2:
    case RIBL_BITMAP3:
        break;
    default:
        return CTL_BADARG;
    }
    WORD g = lpConfig->wFlags & RIBF_GAPMASK;
    WORD b = lpGroup->wCount;
    // There is one gap more than there are buttons, as both ends have one. RIBL_BUTTON with 24 by
    // 22, three buttons and gap 1 gives w 28 and h 26, so 28 * 3 + 1 * 4 = 88 wide and 26 + 2 = 28
    // high.
    lpGroup->rc = RECT{0, 0, (int16_t)(w * b + g * (b + 1)), (int16_t)(h + 2 * g)};
    return CTL_OK;
}

WORD RibLayoutGroups(const RibConfig FAR* lpConfig, WORD wSpacing, WORD wMargin, WORD wButtonWidth,
                     WORD wButtonHeight, RECT FAR* lpRect) {
    if (!lpConfig || !lpRect || !lpConfig->hFont) return CTL_BADARG;
    if (lpConfig->nGroups && !lpConfig->lpGroups) return CTL_BADARG;
    HDC hdc = GetDC(0);
    if (!hdc) return CTL_BADARG;
    HGDIOBJ oldFont = SelectObject(hdc, lpConfig->hFont);
    TEXTMETRIC tm{};
    bool measured = oldFont && GetTextMetrics(hdc, &tm);
    // The font must leave the context before the release, and both happen before the failure
    // return so that neither is skipped.
    if (oldFont) SelectObject(hdc, oldFont);
    ReleaseDC(0, hdc);
    if (!measured) return CTL_BADARG;
    int16_t A = tm.tmAveCharWidth, F = tm.tmHeight;
    int16_t fieldHeight = (int16_t)(F * 3 / 2);

    RibGroup FAR* groups = lpConfig->lpGroups;
    int16_t H = 0;
    for (WORD i = 0; i < lpConfig->nGroups; ++i) {
        RibGroup& g = groups[i];
        int16_t h;
        if (g.wKind >= RIBK_PUSH && g.wKind <= RIBK_TOGGLE) {
            RibCalcGroupAreaRect(lpConfig, &g, wButtonWidth, wButtonHeight);
            h = (int16_t)(g.rc.bottom - g.rc.top);
        } else if (g.wKind >= RIBK_LABEL && g.wKind <= RIBK_COMBO) {
            h = fieldHeight;
        } else {
            return CTL_BADARG;
        }
        if (h > H) H = h;
    }

    // With H 28 and margin 3 the strip is 34 high and its middle is 17: a group 28 high starts at
    // 3, a field 24 high at 5.
    int16_t height = (int16_t)(H + 2 * wMargin);
    int16_t middle = (int16_t)(height / 2);
    int16_t x = (int16_t)wSpacing;
    for (WORD i = 0; i < lpConfig->nGroups; ++i) {
        RibGroup& g = groups[i];
        int16_t w;
        // The upper bound is enough here because the first pass has already refused kinds outside
        // the known ranges.
        if (g.wKind <= RIBK_TOGGLE) {
            w = (int16_t)(g.rc.right - g.rc.left);
            int16_t h = (int16_t)(g.rc.bottom - g.rc.top);
            int16_t top = (int16_t)(middle - h / 2);
            g.rc = RECT{x, top, (int16_t)(x + w), (int16_t)(top + h)};
        } else {
            // Edit and combo fields get two characters more than wCount: at average width 8, a
            // count of 10 gives a label 80 and a field 96.
            w = (int16_t)(A * (g.wKind == RIBK_LABEL ? g.wCount : g.wCount + 2));
            // Only the closed height is centred; a combo's list is added below afterwards and does
            // not count towards the strip's height.
            int16_t top = (int16_t)(middle - fieldHeight / 2);
            g.rc = RECT{x, top, (int16_t)(x + w), (int16_t)(top + fieldHeight)};
            // room for the drop-down list
            if (g.wKind == RIBK_COMBO) g.rc.bottom = (int16_t)(g.rc.bottom + 8 * F);
        }
        // Spacing follows the last group too, so x ends as the strip's full width: spacing 6 with
        // widths 88 and 96 goes 6, 100, 202.
        x = (int16_t)(x + w + wSpacing);
    }
    *lpRect = RECT{0, 0, x, height};
    return CTL_OK;
}

extern "C" WORD FAR PASCAL RibCalcAllGroupAreaRect(LPRIBCONFIG lpConfig, WORD wSpacing,
                                                   WORD wMargin, WORD wButtonWidth,
                                                   WORD wButtonHeight, RECT FAR* lpRect) {
    return RibLayoutGroups(lpConfig, wSpacing, wMargin, wButtonWidth, wButtonHeight, lpRect);
}
