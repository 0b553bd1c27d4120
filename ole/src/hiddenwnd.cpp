// The hidden window through which the library defers what servers tell
// it: each notification is posted twice, so that it is acted on after the
// server's call has returned and the messages queued then are handled.
#include "hresult.h"
#include "oleapp.h"
#include "oledoc.h"
#include "olenotify.h"
#include "oleobj.h"

extern "C" {

LRESULT FAR PASCAL HIDDENOLEWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* obj = reinterpret_cast<OleClientObj*>(lParam);
    if (msg == WM_USER || msg == WM_USER + 1) {
        if (wParam > 1) {
            PostMessage(hwnd, msg, WPARAM(wParam - 1), lParam);
        } else if (obj && obj->m_pOleObject) {
            OleClientNotify* notify = obj->m_pDoc ? obj->m_pDoc->m_pNotify : nullptr;
            if (msg == WM_USER) {
                if (notify) notify->Happening(obj, HAPPEN_CLOSED);
                if (obj->m_pApp) obj->m_pApp->CacheClose(obj, 2);
            } else {
                obj->GetLatestSize();
                if (notify) notify->Happening(obj, HAPPEN_VIEWCHANGED);
                obj->FlushHappenings(HAPPEN_VIEWCHANGED);
            }
        }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

BOOL FAR PASCAL MESSAGEPENDINGPROC(MSG FAR* lpMsg) {
    if (lpMsg->message != WM_PAINT) return FALSE;
    DispatchMessage(lpMsg);
    return TRUE;
}

} // extern "C"
