/* The OLE 2 user-interface library KJ_OLE2U: the message filter and the
 * utility routines the container calls. */
#pragma once

#include <ole2.h>

typedef BOOL(FAR PASCAL* MSGPENDINGPROC)(MSG FAR* lpMsg);
typedef UINT(FAR PASCAL* LPFNOLEUIHOOK)(HWND, UINT, WPARAM, LPARAM);

extern "C" {
/* A message filter that, while an outgoing call waits, offers each waiting
 * message to lpfnCallback; the waiting dialogs are on at first. */
LPMESSAGEFILTER OleStdMsgFilter_Create(HWND hWndParent, LPCSTR szAppName,
                                       MSGPENDINGPROC lpfnCallback, LPFNOLEUIHOOK lpfnOleUIHook);
BOOL OleStdMsgFilter_EnableBusyDialog(LPMESSAGEFILTER lpThis, BOOL fEnable);
BOOL OleStdMsgFilter_EnableNotRespondingDialog(LPMESSAGEFILTER lpThis, BOOL fEnable);
/* Makes objects of clsidOld load as clsidNew. */
HRESULT OleStdDoTreatAsClass(LPSTR lpszUserType, REFCLSID rclsid, REFCLSID rclsidNew);
void OleStdFreeString(LPSTR lpsz, LPMALLOC lpMalloc);
LPSTR OleStdCopyString(LPSTR lpszSrc, LPMALLOC lpMalloc);
}
