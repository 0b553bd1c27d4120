// The tool palette's state block: a header, a table of group offsets and the
// groups with their items, all in one moveable global block that window word
// 0 names.  Everything past the header is reached by 16-bit offsets, so the
// block may move between messages.
#pragma once

#include <windows.h>

#include "tbox.h"

struct TbItem {
    RECT rc; // content coordinates
    WORD bEnabled;
    WORD wToggle;
    DWORD dwData;
    HBITMAP hbmNormal;
    HBITMAP hbmPressed;
    HBITMAP hbmDisabled;
    char szText[TBTEXTMAX + 1];
};
static_assert(sizeof(TbItem) == 40);

struct TbGroupRec {
    TbGroup group; // as passed
    WORD bEnabled;
    WORD wSelection; // radio groups
    // rows x columns TbItem records follow, then one spare record.
};
static_assert(sizeof(TbGroupRec) == 20);

struct TbState {
    WORD wTextFormat;
    WORD bPressedColorSet;
    WORD bNormalColorSet;
    WORD bDisabledColorSet;
    COLORREF crPressedText;
    COLORREF crNormalText;
    COLORREF crDisabledText;
    CtlColourSet colours;
    WORD wPressedArrow; // 0 none, 1 left, 2 right, 3 up, 4 down
    WORD wPressedGroup;
    WORD wPressedItem;
    WORD bInside;
    SHORT nHPos;
    SHORT nVPos;
    SHORT nHMax;
    SHORT nVMax;
    RECT rcInner;
    WORD wContentWidth;
    WORD wContentHeight;
    WORD wHLine;
    WORD wVLine;
    RECT rcArrow[4]; // left, right, up, down
    WORD wTimer;
    // Tells this block from a later one that reuses its handle, for handlers
    // that call back into the host, which may configure or destroy the window.
    DWORD dwSerial;
    TbConfig config; // as passed
    // nGroups DWORDs follow, each holding a group's 16-bit offset.
};

#define TB_TIMER 1
#define TB_REPEAT_MS 100
#define TB_STATE_NONE 0
#define TB_STATE_BYSTATE 1
#define TB_STATE_PRESSED 2
#define TB_STATE_RAISED 3
#define TB_STATE_DISABLED 4

inline DWORD FAR* TbGroupTable(TbState FAR* s) { return reinterpret_cast<DWORD*>(s + 1); }
inline WORD TbGroupCount(const TbState FAR* s) { return s->config.nGroups; }
// The group record, or null for a number not below the group count.
inline TbGroupRec FAR* TbGetGroup(TbState FAR* s, WORD group) {
    if (group >= s->config.nGroups) return nullptr;
    return reinterpret_cast<TbGroupRec*>(reinterpret_cast<BYTE*>(s) + (WORD)TbGroupTable(s)[group]);
}
inline WORD TbItemCount(const TbGroupRec FAR* g) {
    return (WORD)(g->group.wRows * g->group.wColumns);
}
inline TbItem FAR* TbGetItem(TbGroupRec FAR* g, WORD item) {
    if (item >= TbItemCount(g)) return nullptr;
    return reinterpret_cast<TbItem*>(g + 1) + item;
}
inline WORD TbCalcGap(const TbState FAR* s) { return s->config.wFlags & TBF_GAPMASK; }

// Window word 0.
TbState FAR* TbLockToolbox(HWND hwnd);
void TbUnlockToolbox(HWND hwnd);
// Whether window word 0 still names this block after a call into the host.
bool TbStillValid(HWND hwnd, HGLOBAL hBlock, DWORD dwSerial);

// Notification: the callback's answer, or 0 without a callback.
DWORD TbNotify(HWND hwnd, TbState FAR* s, WORD code, WORD a, WORD b, WORD c);

// Configuration, layout and destroy.
WORD TbProcessSetConfig(HWND hwnd, const TbConfig FAR* lpConfig);
void TbCalcItemRects(TbGroupRec FAR* g, WORD gap);
void TbProcessDestroy(HWND hwnd);

// Painting.
void TbProcessPaint(HWND hwnd);
void TbAdjustDC(HWND hwnd, TbState FAR* s, HDC hdc);
void TbAdjustRect(TbState FAR* s, RECT FAR* rc);
void TbDrawItem(TbState FAR* s, HDC hdc, WORD group, WORD item, WORD state, BOOL erase);
void TbDrawArrowButton(TbState FAR* s, HDC hdc, WORD button, BOOL pressed, BOOL erase);
void TbInvalidateItem(HWND hwnd, TbState FAR* s, const RECT FAR* rcContent);

// Messages.
LRESULT TbProcessItemMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT TbProcessColorMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Scrolling.
void TbProcessSize(HWND hwnd);
BOOL TbProcessVScroll(HWND hwnd, WPARAM code, int16_t pos);
BOOL TbProcessHScroll(HWND hwnd, WPARAM code, int16_t pos);
void TbSetScrollRange(HWND hwnd, TbState FAR* s, BOOL vertical, SHORT max, BOOL redraw);
void TbGetScrollRange(HWND hwnd, TbState FAR* s, BOOL vertical, SHORT FAR* max);
SHORT TbGetScrollPos(HWND hwnd, TbState FAR* s, BOOL vertical);
void TbSetScrollPos(HWND hwnd, TbState FAR* s, BOOL vertical, SHORT pos, BOOL redraw);
void TbGetAdjustMousePoint(HWND hwnd, TbState FAR* s, POINT FAR* pt);
BOOL TbIsPtInClickedRect(POINT pt, TbState FAR* s, HWND hwnd);
void TbMouseClick2Scroll(HWND hwnd, WORD arrow);

// Mouse.
void TbProcessLButtonDown(HWND hwnd, POINT pt);
void TbProcessMouseMove(HWND hwnd, POINT pt);
void NotifyMouseMove(HWND hwnd, POINT pt);
void TbProcessLButtonUp(HWND hwnd, POINT pt, BOOL cancelled);
void TbProcessTimer(HWND hwnd);
