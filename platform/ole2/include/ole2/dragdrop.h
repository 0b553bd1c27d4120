/* Drag and drop, containers and the external locks of COM. */
#pragma once

#include "oleobj.h"

extern "C" const IID IID_IDropTarget, IID_IDropSource, IID_IParseDisplayName, IID_IOleContainer,
    IID_IOleItemContainer, IID_IEnumUnknown;

typedef struct tagPOINTL {
    LONG x;
    LONG y;
} POINTL;
static_assert(sizeof(POINTL) == 8);

#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000UL

interface IDropTarget : IUnknown {
    virtual HRESULT DragEnter(LPDATAOBJECT pDataObj, DWORD grfKeyState, POINTL pt,
                              DWORD FAR* pdwEffect) = 0;
    virtual HRESULT DragOver(DWORD grfKeyState, POINTL pt, DWORD FAR* pdwEffect) = 0;
    virtual HRESULT DragLeave() = 0;
    virtual HRESULT Drop(LPDATAOBJECT pDataObj, DWORD grfKeyState, POINTL pt,
                         DWORD FAR* pdwEffect) = 0;
};
typedef IDropTarget FAR* LPDROPTARGET;

interface IEnumUnknown : IUnknown {
    virtual HRESULT Next(DWORD celt, LPUNKNOWN FAR* rgelt, DWORD FAR* pceltFetched) = 0;
    virtual HRESULT Skip(DWORD celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumUnknown FAR* FAR* ppenum) = 0;
};
typedef IEnumUnknown FAR* LPENUMUNKNOWN;

interface IParseDisplayName : IUnknown {
    virtual HRESULT ParseDisplayName(LPBC pbc, LPSTR lpszDisplayName, DWORD FAR* pchEaten,
                                     LPMONIKER FAR* ppmkOut) = 0;
};

interface IOleContainer : IParseDisplayName {
    virtual HRESULT EnumObjects(DWORD grfFlags, LPENUMUNKNOWN FAR* ppenumUnknown) = 0;
    virtual HRESULT LockContainer(BOOL fLock) = 0;
};
typedef IOleContainer FAR* LPOLECONTAINER;

#define BINDSPEED_INDEFINITE 1
#define BINDSPEED_MODERATE 2
#define BINDSPEED_IMMEDIATE 3

interface IOleItemContainer : IOleContainer {
    virtual HRESULT GetObject(LPSTR lpszItem, DWORD dwSpeedNeeded, LPBC pbc, REFIID riid,
                              void FAR* FAR* ppvObject) = 0;
    virtual HRESULT GetObjectStorage(LPSTR lpszItem, LPBC pbc, REFIID riid,
                                     void FAR* FAR* ppvStorage) = 0;
    virtual HRESULT IsRunning(LPSTR lpszItem) = 0;
};
typedef IOleItemContainer FAR* LPOLEITEMCONTAINER;

extern "C" {
/* The window keeps a reference to its drop target until it is revoked. */
HRESULT RegisterDragDrop(HWND hwnd, LPDROPTARGET pDropTarget);
HRESULT RevokeDragDrop(HWND hwnd);
/* Each lock holds one reference; the last unlock may also disconnect. */
HRESULT CoLockObjectExternal(LPUNKNOWN pUnk, BOOL fLock, BOOL fLastUnlockReleases);
HRESULT CoDisconnectObject(LPUNKNOWN pUnk, DWORD dwReserved);
}

#ifdef __cplusplus
namespace ole2test {
/* The drop target registered for a window, or null (no reference given). */
LPDROPTARGET RegisteredDropTarget(HWND hwnd);
/* The external locks held on an object. */
int ExternalLocks(LPUNKNOWN pUnk);
/* How often an object was disconnected. */
int Disconnects(LPUNKNOWN pUnk);
} // namespace ole2test
#endif
