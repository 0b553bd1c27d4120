// The tool palette's interface to its host: the class, the configuration
// and group records, the messages and the notification codes.
#pragma once

#include <windows.h>

#include "widgetry.h"

#define TOOLBOX_CLASS "Widgetry-Toolbox"

// Configuration flags.
#define TBF_GAPMASK 0x0003
#define TBF_HARROWS 0x0010
#define TBF_VARROWS 0x0020
#define TBF_HSCROLL 0x0040
#define TBF_VSCROLL 0x0080
#define TBF_SCROLLING (TBF_HARROWS | TBF_VARROWS | TBF_HSCROLL | TBF_VSCROLL)

// Group behaviours and looks.
#define TBB_PUSH 1
#define TBB_RADIO 2
#define TBB_TOGGLE 3
#define TBL_BUTTON 2
#define TBL_BITMAP2 3
#define TBL_BITMAP3 4
#define TBL_TEXT 10

// Messages.  Item messages take the group in the low byte of wParam and the
// item in the high byte.
#define TBM_SETCONFIG 0x409
#define TBM_GETCONFIG 0x40A
#define TBM_GETGROUP 0x40B
#define TBM_ENABLEGROUP 0x40C
#define TBM_ISGROUPENABLED 0x40D
#define TBM_SETRADIO 0x40E
#define TBM_GETRADIO 0x40F
#define TBM_ENABLEITEM 0x410
#define TBM_ISITEMENABLED 0x411
#define TBM_SETBITMAPS 0x412
#define TBM_GETBITMAPS 0x413
#define TBM_SETITEMDATA 0x414
#define TBM_GETITEMDATA 0x415
#define TBM_SETTOGGLE 0x416
#define TBM_GETTOGGLE 0x417
#define TBM_SETITEMTEXT 0x418
#define TBM_GETITEMTEXT 0x419
#define TBM_SETFACECOLOR 0x41E
#define TBM_GETFACECOLOR 0x41F
#define TBM_SETHILITECOLOR 0x420
#define TBM_GETHILITECOLOR 0x421
#define TBM_SETSHADOWCOLOR 0x422
#define TBM_GETSHADOWCOLOR 0x423
#define TBM_SETTEXTFORMAT 0x432
#define TBM_GETTEXTFORMAT 0x433
#define TBM_SETTEXTCOLOR 0x434
#define TBM_GETTEXTCOLOR 0x435
#define TBM_SETDISABLEDCOLOR 0x436
#define TBM_GETDISABLEDCOLOR 0x437
#define TBM_SETPRESSEDCOLOR 0x438
#define TBM_GETPRESSEDCOLOR 0x439

#define TBITEM(group, item) ((WPARAM)(((item) << 8) | ((group)&0xFF)))

// Notification codes.
#define TBN_PUSHED 1
#define TBN_SELECTED 2
#define TBN_DESTROY 3
#define TBN_VSCROLLING 4
#define TBN_VSCROLLED 5
#define TBN_HSCROLLING 6
#define TBN_HSCROLLED 7
#define TBN_PRESS 8
#define TBN_RELEASE 9
#define TBN_HOVER 10

#define TBTEXTMAX 17

// The group record: passed in the configuration's array, answered by 0x40B.
typedef struct tagTbGroup {
    RECT rc; // content coordinates
    WORD wBehaviour;
    WORD wLook;
    WORD wRows;
    WORD wColumns;
} TbGroup;
static_assert(sizeof(TbGroup) == 16);
typedef TbGroup FAR* LPTBGROUP;

// The configuration record, kept as passed and answered by 0x40A.
typedef struct tagTbConfig {
    WORD wFlags;
    WORD wReserved;
    ControlNotifyProc lpfnNotify; // 0 for none
    WORD nGroups;
    TbGroup FAR* lpGroups;
} TbConfig;
typedef TbConfig FAR* LPTBCONFIG;

#define TB_EXPORT __attribute__((visibility("default")))
extern "C" {
TB_EXPORT WORD FAR PASCAL TbToolboxInstall(HINSTANCE hInstance, WORD wFlag);
TB_EXPORT LRESULT FAR PASCAL ToolboxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
TB_EXPORT WORD FAR PASCAL TbCalcGroupAreaRect(LPTBCONFIG lpConfig, LPTBGROUP lpGroup,
                                              WORD wItemWidth, WORD wItemHeight);
}
