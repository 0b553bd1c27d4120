// The ribbon's state block and the operations its handlers share.
#pragma once

#include "ribbon.h"

#pragma pack(push, 2)
// One button of a group.
typedef struct tagRibItem {
    RECT rc;
    WORD bEnabled;
    WORD wToggle;
    DWORD dwData;
    HBITMAP hbmNormal;
    HBITMAP hbmPressed;
    HBITMAP hbmDisabled;
} RibItem;
#pragma pack(pop)
static_assert(sizeof(RibItem) == 22);

// One group as kept in the block, followed by its wCount items.
typedef struct tagRibGroupRec {
    RibGroup group;
    WNDPROC lpfnSaved; // fields: the child's own procedure
    HWND hwndField;    // fields: the child made for the group
    WNDPROC lpfnInner; // editable combo boxes: their edit control's own procedure
    HWND hwndInner;    // editable combo boxes: that edit control
    WORD bEnabled;
    WORD wRadio;
    char szLabel[RIBLABELMAX + 2];
    DWORD dwLabelStyle;
} RibGroupRec;

typedef struct tagRibState {
    CtlColourSet colours;
    WORD wPressGroup;
    WORD wPressItem;
    WORD bInside;
    RibConfig config;
    DWORD dwLabelMargin;
    WORD wSeparator;
    DWORD dwSerial; // tells a block from a later one that took its handle
    // followed by the group offset table (32 bits per group) and the groups
} RibState;

RibState FAR* RibLockRibbon(HWND hwnd);
// The procedure of an editable combo box's own edit control.
LRESULT FAR PASCAL RibComboEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void RibUnlockRibbon(HWND hwnd);

inline DWORD FAR* RibGroupTable(RibState FAR* s) { return reinterpret_cast<DWORD*>(s + 1); }
inline RibGroupRec FAR* RibGetGroup(RibState FAR* s, WORD i) {
    if (i >= s->config.nGroups) return nullptr;
    return reinterpret_cast<RibGroupRec*>(reinterpret_cast<BYTE*>(s) + RibGroupTable(s)[i]);
}
inline bool RibIsButtonGroup(const RibGroupRec FAR* g) {
    return g->group.wKind >= RIBK_PUSH && g->group.wKind <= RIBK_TOGGLE;
}
inline bool RibIsField(const RibGroupRec FAR* g) {
    return g->group.wKind == RIBK_EDIT || g->group.wKind == RIBK_COMBO;
}
inline WORD RibItemCount(const RibGroupRec FAR* g) {
    return RibIsButtonGroup(g) ? g->group.wCount : 0;
}
inline RibItem FAR* RibGetItem(RibGroupRec FAR* g, WORD i) {
    if (i >= RibItemCount(g)) return nullptr;
    return reinterpret_cast<RibItem*>(g + 1) + i;
}
inline WORD RibCalcGap(const RibState FAR* s) { return s->config.wFlags & RIBF_GAPMASK; }

// Whether the block locked as hBlock with dwSerial is still the window's:
// a callback may have replaced or destroyed it.
bool RibStillValid(HWND hwnd, HGLOBAL hBlock, DWORD dwSerial);
DWORD RibNotify(HWND hwnd, RibState FAR* s, WORD code, WORD a, WORD b, WORD c);

WORD RibProcessSetConfig(HWND hwnd, const RibConfig FAR* lpConfig);
void RibCalcItemRects(RibGroupRec FAR* g, WORD gap);
void RibProcessDestroy(HWND hwnd);
WORD RibCalcGroupAreaRect(const RibConfig FAR* lpConfig, RibGroup FAR* lpGroup, WORD wWidth,
                          WORD wHeight);
WORD RibLayoutGroups(const RibConfig FAR* lpConfig, WORD wSpacing, WORD wMargin, WORD wButtonWidth,
                     WORD wButtonHeight, RECT FAR* lpRect);

void RibProcessPaint(HWND hwnd);
// Draws one button: state 1 by its flags, 2 pressed, 3 raised, 4 disabled.
void RibDrawItem(HWND hwnd, RibState FAR* s, HDC hdc, WORD group, WORD item, WORD state);
// The same on a context of its own, if one can be had.
void RibRedrawItem(HWND hwnd, RibState FAR* s, WORD group, WORD item, WORD state);
void RibRepaint(HWND hwnd, const RECT FAR* rc);

void RibProcessLButtonDown(HWND hwnd, POINT pt);
void RibProcessMouseMove(HWND hwnd, POINT pt);
void RibProcessLButtonUp(HWND hwnd, POINT pt, bool cancelled);

LRESULT RibProcessGroupMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT RibProcessItemMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT RibProcessColorMessage(HWND hwnd, UINT msg, LPARAM lParam);

extern HINSTANCE g_hRibInstance; // kept by the install function
