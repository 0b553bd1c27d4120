// The MDI child's system-menu keys: Ctrl+F4 closes the active child, Ctrl+F6
// and Ctrl+Tab go to the next one (with Shift, the previous one).
#include <windows.h>

extern "C" BOOL WINAPI TranslateMDISysAccel(HWND hwndClient, MSG FAR* lpMsg) {
    if (!hwndClient || !lpMsg || !IsWindow(hwndClient)) return FALSE;
    if (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN) return FALSE;
    if (!(GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000)) return FALSE;
    UINT cmd;
    switch (lpMsg->wParam) {
    case VK_F4:
        cmd = SC_CLOSE;
        break;
    case VK_F6:
    case VK_TAB:
        cmd = (GetKeyState(VK_SHIFT) & 0x8000) ? SC_PREVWINDOW : SC_NEXTWINDOW;
        break;
    default:
        return FALSE;
    }
    HWND active = (HWND)(UINT)LOWORD(SendMessage(hwndClient, WM_MDIGETACTIVE, 0, 0));
    if (!active || !IsWindow(active) || !IsWindowEnabled(active)) return FALSE;
    SendMessage(active, WM_SYSCOMMAND, cmd, MAKELPARAM(lpMsg->wParam, 0));
    return TRUE;
}
