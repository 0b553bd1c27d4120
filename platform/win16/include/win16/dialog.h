/* USER: dialog boxes from dialog templates, modal and modeless, and the
 * dialog manager's keyboard interface (user/dialog.cpp).
 *
 * A template is the platform's 16-bit layout, as the resource compiler
 * writes a DIALOG statement: the header (DWORD style, BYTE item count,
 * WORD x, y, cx, cy in dialog units, menu, class, caption, and with
 * DS_SETFONT a point size and a face name), then per item WORD x, y, cx,
 * cy, WORD id, DWORD style, class (0x80 + n for the predefined classes or a
 * name), text (0xFF + WORD ordinal or a text) and a byte counting the
 * creation data that follows. */
#pragma once

#include "types.h"
#include "user.h"

typedef BOOL(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

/* Dialog styles */
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B /* high word of DM_GETDEFID's answer */

/* WM_GETDLGCODE answers */
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

/* The dialog class's window extra bytes.  DWL_DLGPROC holds the dialog
 * procedure with all its bits; DWL_MSGRESULT is what DefDlgProc answers for
 * a message the procedure took (return TRUE). */
#define DLGWINDOWEXTRA 30
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8

#ifdef __cplusplus
extern "C" {
#endif

/* Modeless: the dialog is made, WM_INITDIALOG sent, and the window shown
 * when the template has WS_VISIBLE; 0 when the template is missing or
 * bad or a window cannot be made. */
HWND WINAPI CreateDialog(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc);
HWND WINAPI CreateDialogParam(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc,
                              LPARAM lParamInit);
HWND WINAPI CreateDialogIndirect(HINSTANCE hinst, const void FAR* lpvDlgTmp, HWND hwndOwner,
                                 DLGPROC dlgprc);
HWND WINAPI CreateDialogIndirectParam(HINSTANCE hinst, const void FAR* lpvDlgTmp, HWND hwndOwner,
                                      DLGPROC dlgprc, LPARAM lParamInit);
/* Modal: the owner is disabled while the dialog runs its own message loop
 * until EndDialog; answers EndDialog's result, or -1 when the dialog could
 * not be made.  The loop never waits: with nothing to do it runs what the
 * test interface scripted, else it ends the test (win16test::ModalLoopIdle). */
int WINAPI DialogBox(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc);
int WINAPI DialogBoxParam(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc,
                          LPARAM lParamInit);
/* hglbDlgTemp: global memory holding the template. */
int WINAPI DialogBoxIndirect(HINSTANCE hinst, HGLOBAL hglbDlgTemp, HWND hwndOwner, DLGPROC dlgprc);
int WINAPI DialogBoxIndirectParam(HINSTANCE hinst, HGLOBAL hglbDlgTemp, HWND hwndOwner,
                                  DLGPROC dlgprc, LPARAM lParamInit);
void WINAPI EndDialog(HWND hwndDlg, int nResult);

LRESULT WINAPI DefDlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
BOOL WINAPI IsDialogMessage(HWND hwndDlg, MSG FAR* lpmsg);

HWND WINAPI GetDlgItem(HWND hwndDlg, int idControl);
int WINAPI GetDlgCtrlID(HWND hwnd);
LRESULT WINAPI SendDlgItemMessage(HWND hwndDlg, int idDlgItem, UINT uMsg, WPARAM wParam,
                                  LPARAM lParam);
void WINAPI SetDlgItemText(HWND hwndDlg, int idDlgItem, LPCSTR lpsz);
int WINAPI GetDlgItemText(HWND hwndDlg, int idDlgItem, LPSTR lpsz, int cbMax);
void WINAPI SetDlgItemInt(HWND hwndDlg, int idControl, UINT uValue, BOOL fSigned);
/* 0 with *lpfTranslated FALSE when the text is not a number that fits. */
UINT WINAPI GetDlgItemInt(HWND hwndDlg, int idControl, BOOL FAR* lpfTranslated, BOOL fSigned);
void WINAPI CheckDlgButton(HWND hwndDlg, int idButton, UINT uCheck);
UINT WINAPI IsDlgButtonChecked(HWND hwndDlg, int idButton);
void WINAPI CheckRadioButton(HWND hwndDlg, int idFirstButton, int idLastButton, int idCheckButton);

/* Over the visible, enabled controls: the next (or previous) one with
 * WS_TABSTOP, wrapping; within the group of hwndCtl (from a WS_GROUP control
 * to the one before the next), the next (or previous) one, wrapping. */
HWND WINAPI GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtl, BOOL fPrevious);
HWND WINAPI GetNextDlgGroupItem(HWND hwndDlg, HWND hwndCtl, BOOL fPrevious);

/* Dialog units to pixels: x * base width / 4, y * base height / 8, with the
 * base units of the dialog's font (the system font's when it has none). */
void WINAPI MapDialogRect(HWND hwndDlg, RECT FAR* lprc);
/* MAKELONG(average character width, character height) of the system font. */
DWORD WINAPI GetDialogBaseUnits(void);

#ifdef __cplusplus
}
#endif
