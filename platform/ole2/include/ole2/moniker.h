/* Binding monikers: bind contexts, the running object table, moniker
 * enumeration and persistence, display-name parsing, and links. */
#pragma once

#include "olecreate.h"

extern "C" const IID IID_IBindCtx, IID_IRunningObjectTable, IID_IEnumMoniker;
extern "C" const CLSID CLSID_FileMoniker, CLSID_ItemMoniker, CLSID_CompositeMoniker;

typedef struct tagBIND_OPTS {
    DWORD cbStruct;
    DWORD grfFlags;
    DWORD grfMode;
    DWORD dwTickCountDeadline;
} BIND_OPTS;
typedef BIND_OPTS FAR* LPBIND_OPTS;

interface IEnumMoniker : IUnknown {
    virtual HRESULT Next(DWORD celt, LPMONIKER FAR* rgelt, DWORD FAR* pceltFetched) = 0;
    virtual HRESULT Skip(DWORD celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumMoniker FAR* FAR* ppenum) = 0;
};
typedef IEnumMoniker FAR* LPENUMMONIKER;

#define ROTFLAGS_REGISTRATIONKEEPSALIVE 1

interface IRunningObjectTable : IUnknown {
    virtual HRESULT Register(DWORD grfFlags, LPUNKNOWN punkObject, LPMONIKER pmkObjectName,
                             DWORD FAR* pdwRegister) = 0;
    virtual HRESULT Revoke(DWORD dwRegister) = 0;
    virtual HRESULT IsRunning(LPMONIKER pmkObjectName) = 0;
    virtual HRESULT GetObject(LPMONIKER pmkObjectName, LPUNKNOWN FAR* ppunkObject) = 0;
    virtual HRESULT NoteChangeTime(DWORD dwRegister, FILETIME FAR* pfiletime) = 0;
    virtual HRESULT GetTimeOfLastChange(LPMONIKER pmkObjectName, FILETIME FAR* pfiletime) = 0;
    virtual HRESULT EnumRunning(LPENUMMONIKER FAR* ppenumMoniker) = 0;
};
typedef IRunningObjectTable FAR* LPRUNNINGOBJECTTABLE;

interface IBindCtx : IUnknown {
    virtual HRESULT RegisterObjectBound(LPUNKNOWN punk) = 0;
    virtual HRESULT RevokeObjectBound(LPUNKNOWN punk) = 0;
    virtual HRESULT ReleaseBoundObjects() = 0;
    virtual HRESULT SetBindOptions(LPBIND_OPTS pbindopts) = 0;
    virtual HRESULT GetBindOptions(LPBIND_OPTS pbindopts) = 0;
    virtual HRESULT GetRunningObjectTable(LPRUNNINGOBJECTTABLE FAR* pprot) = 0;
    virtual HRESULT RegisterObjectParam(LPSTR lpszKey, LPUNKNOWN punk) = 0;
    virtual HRESULT GetObjectParam(LPSTR lpszKey, LPUNKNOWN FAR* ppunk) = 0;
    virtual HRESULT EnumObjectParam(IEnumUnknown FAR* FAR* ppenum) = 0;
    virtual HRESULT RevokeObjectParam(LPSTR lpszKey) = 0;
};

#define OLELINKBIND_EVENIFCLASSDIFF 1

extern "C" {
HRESULT CreateBindCtx(DWORD reserved, LPBC FAR* ppbc);
HRESULT GetRunningObjectTable(DWORD reserved, LPRUNNINGOBJECTTABLE FAR* pprot);
/* The object that the moniker names, bound through a new bind context. */
HRESULT BindMoniker(LPMONIKER pmk, DWORD grfOpt, REFIID iidResult, void FAR* FAR* ppvResult);
/* A moniker from a display name: the longest leading part that names an
 * existing file, then one item for each "!" or "\" and the text up to the
 * next one.  *pchEaten: the characters used (0 and MK_E_SYNTAX when no
 * file leads the name). */
HRESULT MkParseDisplayName(LPBC pbc, LPSTR szUserName, DWORD FAR* pchEaten, LPMONIKER FAR* ppmk);
/* A class identifier, then the object's IPersistStream data. */
HRESULT WriteClassStm(LPSTREAM pStm, REFCLSID rclsid);
HRESULT ReadClassStm(LPSTREAM pStm, CLSID FAR* pclsid);
HRESULT OleSaveToStream(IPersistStream FAR* pPStm, LPSTREAM pStm);
HRESULT OleLoadFromStream(LPSTREAM pStm, REFIID iidInterface, void FAR* FAR* ppvObj);
/* A stream over a global memory block (a new one for 0). */
HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPSTREAM FAR* ppstm);
HRESULT GetHGlobalFromStream(LPSTREAM pstm, HGLOBAL FAR* phglobal);
/* Link objects: to what a moniker names, to a file. */
HRESULT OleCreateLink(LPMONIKER pmkLinkSrc, REFIID riid, DWORD renderopt, LPFORMATETC lpFormatEtc,
                      LPOLECLIENTSITE pClientSite, LPSTORAGE pStg, void FAR* FAR* ppvObj);
HRESULT OleCreateLinkToFile(LPCSTR lpszFileName, REFIID riid, DWORD renderopt,
                            LPFORMATETC lpFormatEtc, LPOLECLIENTSITE pClientSite, LPSTORAGE pStg,
                            void FAR* FAR* ppvObj);
}
