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

extern "C" {
/* Shows the object in another aspect: the new aspect replaces the current
 * one (and its cache entry, where the object has a cache); *lpfMustUpdate
 * says whether the object must be run to draw in it. */
HRESULT OleStdSwitchDisplayAspect(LPOLEOBJECT lpOleObj, DWORD FAR* lpdwCurAspect, DWORD dwNewAspect,
                                  HGLOBAL hMetaPict, BOOL fDeleteOldAspect, BOOL fSetupViewAdvise,
                                  LPADVISESINK lpAdviseSink, BOOL FAR* lpfMustUpdate);
/* The label an icon picture draws, lines joined, into lpszLabel; its length,
 * 0 when the block holds no picture.  *lpWrapIndex: where the second line
 * starts, 0 when one. */
UINT OleUIMetafilePictExtractLabel(HGLOBAL hMetaPict, LPSTR lpszLabel, UINT cchLabel,
                                   LPDWORD lpWrapIndex);
}

/* The "Object Descriptor" block: its fixed part, then the two names. */
typedef struct tagOBJECTDESCRIPTOR {
    DWORD cbSize;
    CLSID clsid;
    DWORD dwDrawAspect;
    SIZEL sizel;
    POINTL pointl;
    DWORD dwStatus;
    DWORD dwFullUserTypeName; /* offsets from the block's start, 0: none */
    DWORD dwSrcOfCopy;
} OBJECTDESCRIPTOR;
static_assert(sizeof(OBJECTDESCRIPTOR) == 52);

extern "C" {
/* Writes the object into the caller's storage medium. */
HRESULT OleStdGetOleObjectData(LPPERSISTSTORAGE lpPStg, LPFORMATETC lpformatetc,
                               LPSTGMEDIUM lpMedium, BOOL fUseMemory);
HGLOBAL OleStdGetObjectDescriptorData(CLSID clsid, DWORD dwAspect, SIZEL sizel, POINTL pointl,
                                      DWORD dwStatus, LPSTR lpszFullUserTypeName,
                                      LPSTR lpszSrcOfCopy);
}

extern "C" {
/* The length of the file part of the moniker's display name (0: none). */
DWORD OleStdGetLenFilePrefixOfMoniker(LPMONIKER lpmk);
/* Makes the object stored in the storage one of the class clsidNew. */
HRESULT OleStdDoConvert(LPSTORAGE lpStg, REFCLSID rClsidNew);
}
