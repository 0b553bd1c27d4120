/* COM basics of OLE 2: result codes, GUIDs, IUnknown, the task allocator,
 * class objects and the message filter. */
#pragma once

#include <windows.h>

#include "scode.h"

/* Declares the base that the other OLE headers build on: 32-bit result codes, GUIDs used as
   interface and class identifiers, and the abstract interfaces derived from IUnknown. A caller
   names an interface by its IID, receives a pointer through an out parameter and tests the HRESULT
   before using it. References are counted by AddRef and Release, and registrations are undone with
   the number they handed out. */
typedef LONG HRESULT;
typedef LONG SCODE;

/* Only the sign bit decides, so informational codes pass as success: 0x000401E7 is positive and
   SUCCEEDED, 0x800401E9 is negative and FAILED. Code that must tell S_OK from S_FALSE has to
   compare the value itself. */
#define SUCCEEDED(hr) ((HRESULT)(hr) >= 0)
#define FAILED(hr) ((HRESULT)(hr) < 0)
#define GetScode(hr) ((SCODE)(hr))
#define ResultFromScode(sc) ((HRESULT)(sc))
/* These three split a code by bit position. For 0x800401E9 the code is 0x01E9, the facility is
   0x8004 & 0x1FFF = 4 and the severity is 1. The masks also drop the sign bits that a right shift
   of a negative LONG brings in. */
#define SCODE_CODE(sc) ((sc)&0xFFFF)
#define SCODE_FACILITY(sc) (((sc) >> 16) & 0x1FFF)
#define SCODE_SEVERITY(sc) (((sc) >> 31) & 0x1)

typedef struct _GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID;
/* 4 + 2 + 2 + 8 bytes: the fields must pack without padding. */
static_assert(sizeof(GUID) == 16);
typedef GUID IID;
typedef GUID CLSID;
typedef IID* LPIID;
typedef CLSID* LPCLSID;
#ifdef __cplusplus
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
inline bool operator==(const GUID& a, const GUID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           __builtin_memcmp(a.Data4, b.Data4, 8) == 0;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
#endif
#define IsEqualGUID(a, b) ((a) == (b))
#define IsEqualIID(a, b) ((a) == (b))
#define IsEqualCLSID(a, b) ((a) == (b))

extern "C" const IID IID_IUnknown, IID_IClassFactory, IID_IMalloc, IID_IMessageFilter,
    IID_ILockBytes, IID_IStream, IID_IStorage, IID_IEnumSTATSTG, IID_IMoniker, IID_IPersist,
    IID_IPersistStream, IID_IPersistStorage, IID_IOleObject, IID_IDataObject, IID_IEnumOLEVERB,
    IID_IRunnableObject, IID_IOleWindow, IID_IOleInPlaceUIWindow, IID_IOleInPlaceFrame,
    IID_IOleInPlaceObject, IID_IOleInPlaceActiveObject, IID_IEnumFORMATETC;
extern "C" const CLSID CLSID_NULL;
#define GUID_NULL CLSID_NULL

/* As a struct, an interface has public members and public inheritance by default, so the
   declarations below need no access keywords. */
#define interface struct

/* These three methods come first in the method table of each derived interface. Callers reach
   methods by position, so reordering or inserting one breaks code already built against the old
   order. */
interface IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void FAR* FAR* ppvObj) = 0;
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
};
typedef IUnknown FAR* LPUNKNOWN;

/* ---- the task allocator ---- */
#define MEMCTX_TASK 1
#define MEMCTX_SHARED 2

interface IMalloc : IUnknown {
    virtual void FAR* Alloc(DWORD cb) = 0;
    virtual void FAR* Realloc(void FAR* pv, DWORD cb) = 0;
    virtual void Free(void FAR* pv) = 0;
    virtual DWORD GetSize(void FAR* pv) = 0;
    virtual int16_t DidAlloc(void FAR* pv) = 0;
    virtual void HeapMinimize() = 0;
};
typedef IMalloc FAR* LPMALLOC;

/* ---- class objects ---- */
#define CLSCTX_INPROC_SERVER 1
/* The CLSCTX values are separate bits (1, 2, 4) and can be combined in one DWORD. */
#define CLSCTX_INPROC_HANDLER 2
#define CLSCTX_LOCAL_SERVER 4
#define REGCLS_SINGLEUSE 0
#define REGCLS_MULTIPLEUSE 1

interface IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(LPUNKNOWN pUnkOuter, REFIID riid, void FAR* FAR* ppvObject) = 0;
    virtual HRESULT LockServer(BOOL fLock) = 0;
};
typedef IClassFactory FAR* LPCLASSFACTORY;

/* ---- the message filter ---- */
#define CALLTYPE_TOPLEVEL 1
#define CALLTYPE_NESTED 2
#define CALLTYPE_ASYNC 3
#define CALLTYPE_TOPLEVEL_CALLPENDING 4
#define CALLTYPE_ASYNC_CALLPENDING 5
#define SERVERCALL_ISHANDLED 0
#define SERVERCALL_REJECTED 1
#define SERVERCALL_RETRYLATER 2
#define PENDINGTYPE_TOPLEVEL 1
#define PENDINGTYPE_NESTED 2
#define PENDINGMSG_CANCELCALL 0
#define PENDINGMSG_WAITNOPROCESS 1
#define PENDINGMSG_WAITDEFPROCESS 2

interface IMessageFilter : IUnknown {
    virtual DWORD HandleInComingCall(DWORD dwCallType, HTASK htaskCaller, DWORD dwTickCount,
                                     DWORD dwReserved) = 0;
    virtual DWORD RetryRejectedCall(HTASK htaskCallee, DWORD dwTickCount, DWORD dwRejectType) = 0;
    virtual DWORD MessagePending(HTASK htaskCallee, DWORD dwTickCount, DWORD dwPendingType) = 0;
};
typedef IMessageFilter FAR* LPMESSAGEFILTER;

extern "C" {
HRESULT CoInitialize(LPMALLOC pMalloc);
void CoUninitialize(void);
HRESULT CoGetMalloc(DWORD dwMemContext, LPMALLOC FAR* ppMalloc);
/* The number stored through lpdwRegister is what CoRevokeClassObject takes to end the
   registration. */
HRESULT CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD dwClsContext, DWORD flags,
                              DWORD FAR* lpdwRegister);
HRESULT CoRevokeClassObject(DWORD dwRegister);
/* The class object registered for a class (AddRef'd), for local activation. */
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void FAR* pvReserved, REFIID riid,
                         void FAR* FAR* ppv);
HRESULT CoRegisterMessageFilter(LPMESSAGEFILTER lpMessageFilter,
                                LPMESSAGEFILTER FAR* lplpMessageFilter);
HRESULT CoTreatAsClass(REFCLSID clsidOld, REFCLSID clsidNew);
/* "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}": task-allocated, and read back. */
HRESULT StringFromCLSID(REFCLSID rclsid, LPSTR FAR* lplpsz);
HRESULT CLSIDFromString(LPCSTR lpsz, LPCLSID pclsid);
HRESULT CoGetTreatAsClass(REFCLSID clsidOld, LPCLSID pclsidNew);
}
