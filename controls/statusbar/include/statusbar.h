// The status bar's records, its state block and its exports.
#pragma once

#include <widgetry.h>

#include <ctime>

// Messages.
#define STBM_SETCONFIG 0x40A
#define STBM_GETCONFIG 0x40B
#define STBM_SETPANE 0x40C
#define STBM_GETPANE 0x40D
#define STBM_SETTEXT 0x40E
#define STBM_GETTEXT 0x40F
#define STBM_GETTEXTLENGTH 0x410
#define STBM_BEGINGAUGE 0x414
#define STBM_SETGAUGE 0x415
#define STBM_ENDGAUGE 0x416
#define STBM_REFRESH 0x419
#define STBM_SETSCROLLMODE 0x41E
#define STBM_STOPSCROLL 0x41F
#define STBM_ISSCROLLING 0x420

// Pane flags.
#define STBP_VISIBLE 0x1L
#define STBP_DATE 0x10L
#define STBP_TIME 0x20L
#define STBP_NUMLOCK 0x100L
#define STBP_CAPSLOCK 0x200L
#define STBP_SCROLLLOCK 0x400L
#define STBP_SEPARATOR 0x1000L
#define STBP_SUNKEN 0x2000L
#define STBP_LOCKKEYS (STBP_NUMLOCK | STBP_CAPSLOCK | STBP_SCROLLLOCK)

#define STB_TIMER_ID 1
#define STB_TIMER_PERIOD 500

struct StbPane {
    DWORD dwFlags;
    COLORREF clrGauge;
    WORD wWidth;  // in average characters of the bar's font
    UINT uFormat; // DrawText flags of the static text
};
static_assert(sizeof(StbPane) == 12);

struct StbConfig {
    HFONT hFont;
    WORD bStretchFirst;
    WORD bNoTimer;
    WORD wHBorder;
    WORD wVBorder;
    WORD wSeparator;
    int16_t nPanes;
    StbPane FAR* lpPanes; // the caller's array; only read while configuring
};

struct StbGauge {
    int16_t nPercent;
    LPCSTR lpszLabel;
};

// One pane inside the state block.
struct StbPaneEntry {
    StbPane pane;
    RECT rc;
    HGLOBAL hText;
    WORD bGauge;
    int16_t nPercent; // -1: none
    HGLOBAL hLabel;
    int16_t nScroll;
    int16_t nScrollPos;
};
static_assert(sizeof(StbPaneEntry) == 32);

struct StbState {
    char tag[4]; // "TA10"
    UINT idTimer;
    StbConfig config;
    BYTE spare[4];
    StbPaneEntry panes[1]; // config.nPanes of them
};

inline size_t StbHeaderSize() { return offsetof(StbState, panes); }

extern "C" {
WORD FAR PASCAL StbStatusBarInstall(HINSTANCE hInstance, WORD flag);
LRESULT CALLBACK StatusWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
WORD FAR PASCAL StbCalcClientHeight(const StbConfig FAR* config, WORD FAR* height);
// International date and time texts after WIN.INI [intl].
void FAR PASCAL StbGetIntlSetting(void);
void FAR PASCAL StbIntlFormatDateShort(LPSTR buffer, const struct tm FAR* time);
void FAR PASCAL StbIntlFormatTime(LPSTR buffer, const struct tm FAR* time);
void FAR PASCAL StbIntlGetCurDateShort(LPSTR buffer);
void FAR PASCAL StbIntlGetCurTime(LPSTR buffer);
}

// Inside the library.
StbState FAR* StbLockStatusBar(HWND hwnd);
void StbUnlockStatusBar(HWND hwnd);
extern CtlLibraryGlobals stbGlobals;

WORD StbProcessSetConfig(HWND hwnd, const StbConfig FAR* config);
BOOL StbCalcPaneRects(HWND hwnd, StbState FAR* state);
void StbProcessSize(HWND hwnd);
void StbProcessPaint(HWND hwnd);
WORD StbSetPane(HWND hwnd, WPARAM pane, const StbPane FAR* record);
WORD StbBeginGauge(HWND hwnd, WPARAM pane);
WORD StbSetGauge(HWND hwnd, WPARAM pane, const StbGauge FAR* gauge);
WORD StbEndGauge(HWND hwnd, WPARAM pane);
WORD StbProcessGetMessage(HWND hwnd, UINT msg, WPARAM pane, LPARAM lParam);
void StbProcessDestroy(HWND hwnd);
WORD StbSetPaneText(HWND hwnd, WPARAM pane, LPCSTR text);
WORD StbSetScrollMode(HWND hwnd, WPARAM pane, WORD mode);
WORD StbStopScroll(HWND hwnd, WPARAM pane);
WORD StbProcessTimer(HWND hwnd);

// The text rectangle: the pane shrunk by h across and 1 up and down.
RECT StbTextRect(const StbState FAR* state, const StbPaneEntry& entry);
// Draws the current frame of a scrolling pane; the refresh step also
// erases behind it and advances it.  hdc has the bar's font selected.
void StbScrollFrame(HWND hwnd, HDC hdc, StbState FAR* state, WPARAM pane, bool refresh);
// Switches between the wide and the fitting variant of the entry and running
// states after a text or size change.  hdc has the bar's font selected.
void StbFitScroll(HDC hdc, StbPaneEntry& entry, LPCSTR text, int width, bool textChanged);
// Width of the first n characters on one line.
int StbTextWidth(HDC hdc, LPCSTR text, int n);
// Largest count of leading characters of text (length n) at most width wide.
int StbFitCount(HDC hdc, LPCSTR text, int n, int width);
