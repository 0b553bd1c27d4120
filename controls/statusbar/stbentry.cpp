// The status bar library: its class, install function, entry and window
// procedure.
#include <windows.h>

#include "statusbar.h"

// Registers the status bar's window class and routes the window's messages to the functions that
// do the work. When the library is loaded, Declare announces its entry record; LibMain then passes
// Install to CtlLibMain, and StatusWndProc becomes the class's window procedure. The globals here
// are shared with the text code, which loads strings through their instance handle.
CtlLibraryGlobals stbGlobals = {};

extern "C" WORD FAR PASCAL StbStatusBarInstall(HINSTANCE hInstance, WORD flag) {
    // A system colour index plus one stands for a brush in a window class; this brush fills the
    // background wherever the bar is invalidated with erasing on.
    const CtlClassSpec spec = {"StatusBar", StatusWndProc, HBRUSH(COLOR_BTNFACE + 1)};
    return CtlInstallClass(stbGlobals, spec, hInstance, flag, false) ? STB_OK : STB_NOCLASS;
}

StbState FAR* StbLockStatusBar(HWND hwnd) { return static_cast<StbState*>(CtlLockState(hwnd)); }

void StbUnlockStatusBar(HWND hwnd) { CtlUnlockState(hwnd); }

extern "C" LRESULT CALLBACK StatusWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        // A zero word marks a window without a configuration, and StbProcessSetConfig accepts only
        // such a window.
        SetWindowWord(hwnd, CTL_WW_STATE, 0);
        return 0;
    case WM_DESTROY:
        StbProcessDestroy(hwnd);
        return 0;
    case WM_SIZE:
        StbProcessSize(hwnd);
        return 0;
    case WM_PAINT:
        StbProcessPaint(hwnd);
        return 0;
    case WM_TIMER:
    // A refresh message does the same as a timer tick, so a bar configured with bNoTimer can be
    // driven by its owner.
    case STBM_REFRESH:
        return StbProcessTimer(hwnd);
    case STBM_SETCONFIG:
        return StbProcessSetConfig(hwnd, reinterpret_cast<const StbConfig*>(lParam));
    case STBM_SETPANE:
        return StbSetPane(hwnd, wParam, reinterpret_cast<const StbPane*>(lParam));
    case STBM_SETTEXT:
        return StbSetPaneText(hwnd, wParam, reinterpret_cast<LPCSTR>(lParam));
    case STBM_GETCONFIG:
    case STBM_GETPANE:
    case STBM_GETTEXT:
    case STBM_GETTEXTLENGTH:
    case STBM_ISSCROLLING:
        return StbProcessGetMessage(hwnd, msg, wParam, lParam);
    case STBM_BEGINGAUGE:
        return StbBeginGauge(hwnd, wParam);
    case STBM_SETGAUGE:
        return StbSetGauge(hwnd, wParam, reinterpret_cast<const StbGauge*>(lParam));
    case STBM_ENDGAUGE:
        return StbEndGauge(hwnd, wParam);
    case STBM_SETSCROLLMODE:
        return StbSetScrollMode(hwnd, wParam, LOWORD(lParam));
    case STBM_STOPSCROLL:
        return StbStopScroll(hwnd, wParam);
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

namespace {

WORD Install(HINSTANCE hInstance, WORD flag) { return StbStatusBarInstall(hInstance, flag); }

int FAR PASCAL LibMain(HINSTANCE hInstance, WORD, WORD, LPSTR) {
    return CtlLibMain(stbGlobals, hInstance, Install);
}

int FAR PASCAL Wep(int) { return 1; }

const Win16LibraryEntry entry = {"KJ_WGSTB", nullptr, LibMain, Wep, nullptr};

// Runs as the module is loaded, before any call into it. It passes the record's address, which
// stays valid because entry has static storage.
__attribute__((constructor)) void Declare() { Win16DeclareLibrary(&entry); }

} // namespace
