/* USER: message boxes. */
#pragma once

#include "types.h"

/* ---- message boxes (user/msgbox.cpp) ---- */
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
/* The button set is a number in the low four bits, not a group of flags, so mask first and compare
   for equality: MB_YESNOCANCEL (3) contains the bits of both MB_OKCANCEL (1) and
   MB_ABORTRETRYIGNORE (2). */
#define MB_TYPEMASK 0x000F

#define MB_ICONHAND 0x0010
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
/* Icons are values too: MB_ICONEXCLAMATION (0x30) would pass a bare bit test for MB_ICONHAND
   (0x10). */
#define MB_ICONMASK 0x00F0

#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
/* MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x0124; this mask leaves 0x0100, the second
   button. */
#define MB_DEFMASK 0x0F00

#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_MODEMASK 0x3000

#define MB_NOFOCUS 0x8000
#define MB_MISCMASK 0xC000

/* Button answers start at 1, which leaves 0 free for MessageBox to report failure. */
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

#ifdef __cplusplus
extern "C" {
#endif

/* Answers the button chosen, or 0 when the box could not be shown. */
int WINAPI MessageBox(HWND hwndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle);

#ifdef __cplusplus
}
#endif

/* ---- system colours (user/syscolor.cpp) ---- */
#define COLOR_SCROLLBAR 0
/* Indexes run without a gap from 0 to 20. GetSysColor's 0 for an unknown index is also the value
   of black, so the result alone cannot tell the two apart. */
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20

#ifdef __cplusplus
extern "C" {
#endif

/* The colour of a display element; 0 for an unknown index. */
COLORREF WINAPI GetSysColor(int nIndex);

#ifdef __cplusplus
}
#endif
