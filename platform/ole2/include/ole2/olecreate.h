/* The client site, advise sink, view and cache interfaces, and the OLE run
 * time's creation and loading of objects. */
#pragma once

#include "dragdrop.h"

extern "C" const IID IID_IOleClientSite, IID_IAdviseSink, IID_IViewObject, IID_IOleCache,
    IID_IOleInPlaceSite, IID_IOleLink, IID_IPersistFile, IID_IViewObject2, IID_IEnumSTATDATA;

typedef struct tagRECTL {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECTL;
typedef RECTL FAR* LPRECTL;
typedef const RECTL FAR* LPCRECTL;

/* Monikers' results. */
#define MK_E_CONNECTMANUALLY ((LONG)0x800401E0L)
#define MK_E_EXCEEDEDDEADLINE ((LONG)0x800401E1L)
#define MK_E_NEEDGENERIC ((LONG)0x800401E2L)
#define MK_E_UNAVAILABLE ((LONG)0x800401E3L)
#define MK_E_SYNTAX ((LONG)0x800401E4L)
#define MK_E_NOOBJECT ((LONG)0x800401E5L)
#define MK_E_INVALIDEXTENSION ((LONG)0x800401E6L)
#define MK_E_INTERMEDIATEINTERFACENOTSUPPORTED ((LONG)0x800401E7L)
#define MK_E_NOTBINDABLE ((LONG)0x800401E8L)
#define MK_E_NOTBOUND ((LONG)0x800401E9L)
#define MK_E_CANTOPENFILE ((LONG)0x800401EAL)
#define MK_E_MUSTBOTHERUSER ((LONG)0x800401EBL)
#define MK_E_NOINVERSE ((LONG)0x800401ECL)
#define MK_E_NOSTORAGE ((LONG)0x800401EDL)
#define MK_E_NOPREFIX ((LONG)0x800401EEL)
#define MK_S_REDUCED_TO_SELF 0x000401E2L
#define MK_S_ME 0x000401E4L
#define MK_S_HIM 0x000401E5L
#define MK_S_US 0x000401E6L
#define MK_S_MONIKERALREADYREGISTERED 0x000401E7L

/* These are alternatives for the renderopt argument, not flags: OLERENDER_ASIS (3) does not mean
   DRAW plus FORMAT. */
#define OLERENDER_NONE 0
#define OLERENDER_DRAW 1
#define OLERENDER_FORMAT 2
#define OLERENDER_ASIS 3

/* Single bits that combine in the status from IOleObject::GetMiscStatus. An object that is both
   INSIDEOUT and ACTIVATEWHENVISIBLE reports 0x80 | 0x100 = 0x180. */
#define OLEMISC_RECOMPOSEONRESIZE 0x1
#define OLEMISC_ONLYICONIC 0x2
#define OLEMISC_INSERTNOTREPLACE 0x4
#define OLEMISC_STATIC 0x8
#define OLEMISC_CANTLINKINSIDE 0x10
#define OLEMISC_CANLINKBYOLE1 0x20
#define OLEMISC_ISLINKOBJECT 0x40
#define OLEMISC_INSIDEOUT 0x80
#define OLEMISC_ACTIVATEWHENVISIBLE 0x100

/* Advise flags combine by OR: PRIMEFIRST | ONLYONCE = 6 asks for one immediate notification, after
   which the connection ends. */
#define ADVF_NODATA 1
#define ADVF_PRIMEFIRST 2
#define ADVF_ONLYONCE 4
#define ADVF_DATAONSTOP 64

#define MKSYS_GENERICCOMPOSITE 1
#define MKSYS_ITEMMONIKER 4

/* Continues the values 1 and 2 from oleobj.h. They are alternatives for dwAssign, so 3 is UNASSIGN
   and not ONLYIFTHERE | FORCEASSIGN. */
#define OLEGETMONIKER_UNASSIGN 3
#define OLEGETMONIKER_TEMPFORUSER 4

/* The methods return void, so a sink cannot report failure to the object. The medium given to
   OnDataChange still belongs to the caller, and the sink must not release it. */
interface IAdviseSink : IUnknown {
    virtual void OnDataChange(FORMATETC FAR* pFormatetc, STGMEDIUM FAR* pStgmed) = 0;
    virtual void OnViewChange(DWORD dwAspect, LONG lindex) = 0;
    virtual void OnRename(LPMONIKER pmk) = 0;
    virtual void OnSave() = 0;
    virtual void OnClose() = 0;
};

/* The object calls these on its container. SaveObject asks the container to save the object now,
   typically before it closes, and GetContainer hands out a reference that the object must release. */
interface IOleClientSite : IUnknown {
    virtual HRESULT SaveObject() = 0;
    virtual HRESULT GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, LPMONIKER FAR* ppmk) = 0;
    virtual HRESULT GetContainer(LPOLECONTAINER FAR* ppContainer) = 0;
    virtual HRESULT ShowObject() = 0;
    virtual HRESULT OnShowWindow(BOOL fShow) = 0;
    virtual HRESULT RequestNewObjectLayout() = 0;
};

/* A view takes one advise sink at a time: SetAdvise replaces the previous one and returns no
   connection number, unlike IDataObject::DAdvise. A successful Freeze must be matched by Unfreeze
   with the value it stored. */
interface IViewObject : IUnknown {
    virtual HRESULT Draw(DWORD dwDrawAspect, LONG lindex, void FAR* pvAspect,
                         DVTARGETDEVICE FAR* ptd, HDC hicTargetDev, HDC hdcDraw,
                         LPCRECTL lprcBounds, LPCRECTL lprcWBounds,
                         BOOL(FAR PASCAL* pfnContinue)(DWORD), DWORD dwContinue) = 0;
    virtual HRESULT GetColorSet(DWORD dwDrawAspect, LONG lindex, void FAR* pvAspect,
                                DVTARGETDEVICE FAR* ptd, HDC hicTargetDev,
                                LOGPALETTE FAR* FAR* ppColorSet) = 0;
    virtual HRESULT Freeze(DWORD dwDrawAspect, LONG lindex, void FAR* pvAspect,
                           DWORD FAR* pdwFreeze) = 0;
    virtual HRESULT Unfreeze(DWORD dwFreeze) = 0;
    virtual HRESULT SetAdvise(DWORD aspects, DWORD advf, LPADVISESINK pAdvSink) = 0;
    virtual HRESULT GetAdvise(DWORD FAR* pAspects, DWORD FAR* pAdvf,
                              LPADVISESINK FAR* ppAdvSink) = 0;
};
typedef IViewObject FAR* LPVIEWOBJECT;

interface IViewObject2 : IViewObject {
    virtual HRESULT GetExtent(DWORD dwDrawAspect, LONG lindex, DVTARGETDEVICE FAR* ptd,
                              LPSIZEL lpsizel) = 0;
};
typedef IViewObject2 FAR* LPVIEWOBJECT2;

/* One entry of a cache or of an advise holder. */
typedef struct tagSTATDATA {
    FORMATETC formatetc;
    DWORD advf;
    IAdviseSink FAR* pAdvSink; /* AddRef'd for the receiver, or null */
    DWORD dwConnection;
} STATDATA;
typedef STATDATA FAR* LPSTATDATA;

interface IEnumSTATDATA : IUnknown {
    virtual HRESULT Next(DWORD celt, STATDATA FAR* rgelt, DWORD FAR* pceltFetched) = 0;
    virtual HRESULT Skip(DWORD celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumSTATDATA FAR* FAR* ppenum) = 0;
};
typedef IEnumSTATDATA FAR* LPENUMSTATDATA;

/* Cache returns a connection number that Uncache later takes. In SetData, a true fRelease hands
   the medium over to the cache on success; otherwise the caller still has to free it. */
interface IOleCache : IUnknown {
    virtual HRESULT Cache(LPFORMATETC pformatetc, DWORD advf, DWORD FAR* pdwConnection) = 0;
    virtual HRESULT Uncache(DWORD dwConnection) = 0;
    virtual HRESULT EnumCache(IEnumSTATDATA FAR* FAR* ppenumStatData) = 0;
    virtual HRESULT InitCache(LPDATAOBJECT pDataObject) = 0;
    virtual HRESULT SetData(LPFORMATETC pformatetc, STGMEDIUM FAR* pmedium, BOOL fRelease) = 0;
};
typedef IOleCache FAR* LPOLECACHE;

/* After Save, the object waits for SaveCompleted before it writes to its file again. The string
   from GetCurFile is task-allocated and is freed by the caller. */
interface IPersistFile : IPersist {
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(LPCSTR lpszFileName, DWORD grfMode) = 0;
    virtual HRESULT Save(LPCSTR lpszFileName, BOOL fRemember) = 0;
    virtual HRESULT SaveCompleted(LPCSTR lpszFileName) = 0;
    virtual HRESULT GetCurFile(LPSTR FAR* lplpszFileName) = 0;
};
typedef IPersistFile FAR* LPPERSISTFILE;

#define OLEUPDATE_ALWAYS 1
#define OLEUPDATE_ONCALL 3

/* The link keeps a moniker for its source and binds to it on demand. BindIfRunning connects only
   to a source that is already running, while BindToSource may start it. UnbindSource drops the
   connection but not the moniker. */
interface IOleLink : IUnknown {
    virtual HRESULT SetUpdateOptions(DWORD dwUpdateOpt) = 0;
    virtual HRESULT GetUpdateOptions(DWORD FAR* pdwUpdateOpt) = 0;
    virtual HRESULT SetSourceMoniker(LPMONIKER pmk, REFCLSID rclsid) = 0;
    virtual HRESULT GetSourceMoniker(LPMONIKER FAR* ppmk) = 0;
    virtual HRESULT SetSourceDisplayName(LPCSTR lpszDisplayName) = 0;
    virtual HRESULT GetSourceDisplayName(LPSTR FAR* lplpszDisplayName) = 0;
    virtual HRESULT BindToSource(DWORD bindflags, LPBC pbc) = 0;
    virtual HRESULT BindIfRunning() = 0;
    virtual HRESULT GetBoundSource(LPUNKNOWN FAR* ppUnk) = 0;
    virtual HRESULT UnbindSource() = 0;
    virtual HRESULT Update(LPBC pbc) = 0;
};
typedef IOleLink FAR* LPOLELINK;

/* The class of static pictures, which the run time makes itself. */
extern "C" const CLSID CLSID_StaticMetafile;

extern "C" {
/* New objects of a registered class, initialised in the given storage. */
HRESULT OleCreate(REFCLSID rclsid, REFIID riid, DWORD renderopt, LPFORMATETC pFormatEtc,
                  LPOLECLIENTSITE pClientSite, LPSTORAGE pStg, void FAR* FAR* ppvObj);
/* An object of the class written in the storage, loaded from it. */
HRESULT OleLoad(LPSTORAGE pStg, REFIID riid, LPOLECLIENTSITE pClientSite, void FAR* FAR* ppvObj);
/* An embedding from data that offers "Embed Source" or "Embedded Object". */
HRESULT OleCreateFromData(LPDATAOBJECT pSrcDataObj, REFIID riid, DWORD renderopt,
                          LPFORMATETC pFormatEtc, LPOLECLIENTSITE pClientSite, LPSTORAGE pStg,
                          void FAR* FAR* ppvObj);
HRESULT OleCreateLinkFromData(LPDATAOBJECT pSrcDataObj, REFIID riid, DWORD renderopt,
                              LPFORMATETC pFormatEtc, LPOLECLIENTSITE pClientSite, LPSTORAGE pStg,
                              void FAR* FAR* ppvObj);
HRESULT OleCreateStaticFromData(LPDATAOBJECT pSrcDataObj, REFIID iid, DWORD renderopt,
                                LPFORMATETC pFormatEtc, LPOLECLIENTSITE pClientSite, LPSTORAGE pStg,
                                void FAR* FAR* ppvObj);
HRESULT OleCreateFromFile(REFCLSID rclsid, LPCSTR lpszFileName, REFIID riid, DWORD renderopt,
                          LPFORMATETC lpFormatEtc, LPOLECLIENTSITE pClientSite, LPSTORAGE pStg,
                          void FAR* FAR* ppvObj);
HRESULT OleSetContainedObject(LPUNKNOWN pUnknown, BOOL fContained);
/* The class of a file: the class of a compound file's root, else the class
 * that the registration database gives the file's extension
 * (".ext" -> programmatic name -> its "CLSID"). */
HRESULT GetClassFile(LPCSTR szFileName, CLSID FAR* pclsid);
/* An item moniker (delimiter and item name), and a composite of two. */
HRESULT CreateItemMoniker(LPCSTR lpszDelim, LPCSTR lpszItem, LPMONIKER FAR* ppmk);
HRESULT CreateGenericComposite(LPMONIKER pmkFirst, LPMONIKER pmkRest, LPMONIKER FAR* ppmkComposite);
/* The clipboard format and user type recorded in an object's storage
 * ("\1CompObj"); the user type read is task-allocated, null when none. */
HRESULT WriteFmtUserTypeStg(LPSTORAGE pstg, CLIPFORMAT cf, LPSTR lpszUserType);
HRESULT ReadFmtUserTypeStg(LPSTORAGE pstg, CLIPFORMAT FAR* pcf, LPSTR FAR* lplpszUserType);
/* Frees a medium as its kind asks, or releases its owner. */
void ReleaseStgMedium(LPSTGMEDIUM pmedium);
/* The icon picture of a class (a global block the caller frees), labelled
 * with the label given, or with the class's user type. */
HGLOBAL OleGetIconOfClass(REFCLSID rclsid, LPSTR lpszLabel, BOOL fUseTypeAsLabel);
/* S_OK when the data object is the one on the clipboard, else S_FALSE. */
HRESULT OleIsCurrentClipboard(LPDATAOBJECT pDataObj);
/* IRunnableObject::IsRunning where the object has one; else TRUE. */
BOOL OleIsRunning(LPOLEOBJECT pObject);
}
