// The per-window state block in window word 0, and the notification call.
#include "widgetry.h"

HGLOBAL CtlStateHandle(HWND hwnd) {
    if (!IsWindow(hwnd)) return 0;
    return static_cast<HGLOBAL>(GetWindowWord(hwnd, CTL_WW_STATE));
}

void FAR* CtlLockState(HWND hwnd) {
    HGLOBAL h = CtlStateHandle(hwnd);
    if (!h) return nullptr;
    return GlobalLock(h);
}

void CtlUnlockState(HWND hwnd) {
    // The handle is looked up afresh, so a caller that may replace or clear the block between lock
    // and unlock must keep the handle and unlock that.
    HGLOBAL h = CtlStateHandle(hwnd);
    if (h) GlobalUnlock(h);
}

HGLOBAL CtlAllocBlock(DWORD size) {
    if (size == 0 || size > 0xFFFF) return 0;
    // Callers rely on the zero fill for fields they never set.
    return GlobalAlloc(GHND, size);
}

DWORD CtlNotify(ControlNotifyProc proc, HWND hwnd, WORD code, WORD a, WORD b, WORD c) {
    if (!proc) return 0;
    return proc(hwnd, code, DWORD(a), DWORD(b), DWORD(c));
}
