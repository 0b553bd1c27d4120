// The ribbon's interface to its host: the class, the configuration and group
// records, the messages and the notification codes.
#pragma once

#include <windows.h>

#include "widgetry.h"

#define RIBBON_CLASS "Widgetry-Ribbon"

// Configuration flags.
#define RIBF_GAPMASK 0x0003

// Group kinds.
#define RIBK_PUSH 1
#define RIBK_RADIO 2
#define RIBK_TOGGLE 3
#define RIBK_LABEL 4
#define RIBK_EDIT 5
#define RIBK_COMBO 6

// Looks of button groups.
#define RIBL_BUTTON 2
#define RIBL_BITMAP2 3
#define RIBL_BITMAP3 4

// Label styles.
#define RIBS_SUNKEN 0x0010L
#define RIBS_SEPARATOR 0x0100L

// Messages.  Item messages take the group in the low byte of wParam and the
// button in the high byte.
#define RIBM_SETCONFIG 0x40A
#define RIBM_GETCONFIG 0x40B
#define RIBM_GETGROUP 0x40C
#define RIBM_ENABLEGROUP 0x40D
#define RIBM_ISGROUPENABLED 0x40E
#define RIBM_SETLABELTEXT 0x40F
#define RIBM_GETLABELTEXT 0x410
#define RIBM_GETFIELDWINDOW 0x412
#define RIBM_SETRADIO 0x413
#define RIBM_GETRADIO 0x414
#define RIBM_ENABLEITEM 0x41E
#define RIBM_ISITEMENABLED 0x41F
#define RIBM_SETBITMAPS 0x420
#define RIBM_GETBITMAPS 0x421
#define RIBM_SETTOGGLE 0x422
#define RIBM_GETTOGGLE 0x423
#define RIBM_SETITEMDATA 0x424
#define RIBM_GETITEMDATA 0x425
#define RIBM_SETFACECOLOR 0x428
#define RIBM_GETFACECOLOR 0x429
#define RIBM_SETHILITECOLOR 0x42A
#define RIBM_GETHILITECOLOR 0x42B
#define RIBM_SETSHADOWCOLOR 0x42C
#define RIBM_GETSHADOWCOLOR 0x42D
#define RIBM_SETLABELMARGIN 0x42E
#define RIBM_GETLABELMARGIN 0x42F
#define RIBM_SETSEPARATORWIDTH 0x430
#define RIBM_GETSEPARATORWIDTH 0x431
#define RIBM_SETLABELSTYLE 0x432
#define RIBM_GETLABELSTYLE 0x433

#define RIBITEM(group, item) ((WPARAM)(((item) << 8) | ((group)&0xFF)))

// Notification codes.
#define RIBN_PUSHED 1
#define RIBN_SELECTED 2
#define RIBN_DESTROY 3
#define RIBN_RETURN 4
#define RIBN_COMBO 5
#define RIBN_EDIT 6
#define RIBN_PRESS 7
#define RIBN_RELEASE 8
#define RIBN_TAB 9
#define RIBN_HOVER 10

#define RIBLABELMAX 24

#pragma pack(push, 2)
// The group record: passed in the configuration's array, answered by 0x40C.
typedef struct tagRibGroup {
    RECT rc; // client coordinates
    WORD wKind;
    DWORD dwLook; // button look, label text format or field style bits
    WORD wCount;  // buttons, or width in average characters
} RibGroup;
#pragma pack(pop)
static_assert(sizeof(RibGroup) == 16);
typedef RibGroup FAR* LPRIBGROUP;

// The configuration record, kept as passed and answered by 0x40B.
typedef struct tagRibConfig {
    WORD wFlags;
    WORD wReserved;
    HFONT hFont;                  // must be nonzero
    ControlNotifyProc lpfnNotify; // 0 for none
    WORD nGroups;
    RibGroup FAR* lpGroups;
} RibConfig;
typedef RibConfig FAR* LPRIBCONFIG;

#define RIB_EXPORT __attribute__((visibility("default")))
extern "C" {
RIB_EXPORT WORD FAR PASCAL RibRibbonInstall(HINSTANCE hInstance, WORD wFlag);
RIB_EXPORT LRESULT FAR PASCAL RibEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
RIB_EXPORT LRESULT FAR PASCAL RibbonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
RIB_EXPORT WORD FAR PASCAL RibCalcAllGroupAreaRect(LPRIBCONFIG lpConfig, WORD wSpacing,
                                                   WORD wMargin, WORD wButtonWidth,
                                                   WORD wButtonHeight, RECT FAR* lpRect);
}
