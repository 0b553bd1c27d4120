/* Monikers, persistence, data transfer, the OLE object and in-place
 * interfaces, and the OLE run time's entry points. */
#pragma once

#include "storage.h"

/* Defines how OLE objects are named, saved, transferred, activated and shown inside a container's
   window. A moniker binds to an object, the persistence interfaces restore its state, and
   IOleObject runs its verbs, while IDataObject hands out its data as a FORMATETC and STGMEDIUM
   pair. In-place activation joins the object's IOleInPlaceObject and IOleInPlaceActiveObject to
   the container's frame and document windows. OleInitialize comes before the other run-time calls
   and is balanced by OleUninitialize. */
typedef struct tagSIZEL {
    LONG cx;
    LONG cy;
} SIZEL;
typedef SIZEL FAR* LPSIZEL;

/* The declarations below use these types through pointers, so incomplete types are enough. This
   lets the client site and advise sink be defined in olecreate.h, which itself depends on this
   header. */
interface IBindCtx;
interface IEnumMoniker;
interface IOleClientSite;
interface IAdviseSink;
interface IEnumSTATDATA;
interface IDataObject;
typedef IBindCtx FAR* LPBC;
typedef IOleClientSite FAR* LPOLECLIENTSITE;
typedef IAdviseSink FAR* LPADVISESINK;

interface IPersist : IUnknown {
    virtual HRESULT GetClassID(LPCLSID lpClassID) = 0;
};

/* IsDirty answers S_OK for changed and S_FALSE for unchanged. Both count as success, so compare
   the result with S_OK instead of using SUCCEEDED(). GetSizeMax gives an upper bound for reserving
   space before Save. */
interface IPersistStream : IPersist {
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(LPSTREAM pStm) = 0;
    virtual HRESULT Save(LPSTREAM pStm, BOOL fClearDirty) = 0;
    virtual HRESULT GetSizeMax(ULARGE_INTEGER FAR* pcbSize) = 0;
};

/* A moniker is itself persistent, so a link can store it and load it again. pmkToLeft is the part
   of a composite before this one: an item moniker needs it to find the container that knows its
   name, while a file moniker can stand without it. */
interface IMoniker : IPersistStream {
    virtual HRESULT BindToObject(LPBC pbc, IMoniker FAR* pmkToLeft, REFIID riidResult,
                                 void FAR* FAR* ppvResult) = 0;
    virtual HRESULT BindToStorage(LPBC pbc, IMoniker FAR* pmkToLeft, REFIID riid,
                                  void FAR* FAR* ppvObj) = 0;
    virtual HRESULT Reduce(LPBC pbc, DWORD dwReduceHowFar, IMoniker FAR* FAR* ppmkToLeft,
                           IMoniker FAR* FAR* ppmkReduced) = 0;
    virtual HRESULT ComposeWith(IMoniker FAR* pmkRight, BOOL fOnlyIfNotGeneric,
                                IMoniker FAR* FAR* ppmkComposite) = 0;
    virtual HRESULT Enum(BOOL fForward, IEnumMoniker FAR* FAR* ppenumMoniker) = 0;
    virtual HRESULT IsEqual(IMoniker FAR* pmkOtherMoniker) = 0;
    virtual HRESULT Hash(DWORD FAR* pdwHash) = 0;
    virtual HRESULT IsRunning(LPBC pbc, IMoniker FAR* pmkToLeft, IMoniker FAR* pmkNewlyRunning) = 0;
    virtual HRESULT GetTimeOfLastChange(LPBC pbc, IMoniker FAR* pmkToLeft,
                                        FILETIME FAR* pfiletime) = 0;
    virtual HRESULT Inverse(IMoniker FAR* FAR* ppmk) = 0;
    virtual HRESULT CommonPrefixWith(IMoniker FAR* pmkOther, IMoniker FAR* FAR* ppmkPrefix) = 0;
    virtual HRESULT RelativePathTo(IMoniker FAR* pmkOther, IMoniker FAR* FAR* ppmkRelPath) = 0;
    virtual HRESULT GetDisplayName(LPBC pbc, IMoniker FAR* pmkToLeft,
                                   char FAR* FAR* lplpszDisplayName) = 0;
    virtual HRESULT ParseDisplayName(LPBC pbc, IMoniker FAR* pmkToLeft, char FAR* lpszDisplayName,
                                     DWORD FAR* pchEaten, IMoniker FAR* FAR* ppmkOut) = 0;
    virtual HRESULT IsSystemMoniker(DWORD FAR* pdwMksys) = 0;
};
typedef IMoniker FAR* LPMONIKER;
#define MKSYS_FILEMONIKER 2

/* The object may hold its storage between calls, so the order matters. InitNew or Load comes once,
   before the other uses. After Save the object must not write to the storage until SaveCompleted,
   and after HandsOffStorage it must have released it, until SaveCompleted supplies one again. */
interface IPersistStorage : IPersist {
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT InitNew(LPSTORAGE pStg) = 0;
    virtual HRESULT Load(LPSTORAGE pStg) = 0;
    virtual HRESULT Save(LPSTORAGE pStgSave, BOOL fSameAsLoad) = 0;
    virtual HRESULT SaveCompleted(LPSTORAGE pStgNew) = 0;
    virtual HRESULT HandsOffStorage() = 0;
};
typedef IPersistStorage FAR* LPPERSISTSTORAGE;

/* ---- data transfer ---- */
typedef WORD CLIPFORMAT;
/* The aspects are bits, so an advise request can name several: CONTENT | ICON = 5. A single
   rendering request names one. */
#define DVASPECT_CONTENT 1
#define DVASPECT_THUMBNAIL 2
#define DVASPECT_ICON 4
#define DVASPECT_DOCPRINT 8
/* Bits, so a FORMATETC can offer several media: HGLOBAL | ISTREAM = 5. The tymed of a filled
   STGMEDIUM names exactly one. */
#define TYMED_HGLOBAL 1
#define TYMED_FILE 2
#define TYMED_ISTREAM 4
#define TYMED_ISTORAGE 8
#define TYMED_GDI 16
#define TYMED_MFPICT 32
#define TYMED_NULL 0

typedef struct tagDVTARGETDEVICE DVTARGETDEVICE;
/* Describes a rendering without holding any data. By convention a null ptd means no particular
   device, and an lindex of -1 means the whole object. */
typedef struct tagFORMATETC {
    CLIPFORMAT cfFormat;
    DVTARGETDEVICE FAR* ptd;
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
} FORMATETC;
typedef FORMATETC FAR* LPFORMATETC;

/* Carries the data itself. Set tymed together with the union member, since nothing else tells a
   reader which member is valid. */
typedef struct tagSTGMEDIUM {
    DWORD tymed;
    union {
        /* Also holds the handle for TYMED_GDI and TYMED_MFPICT, which have no member of their own. */
        HANDLE hGlobal;
        char FAR* lpszFileName;
        IStream FAR* pstm;
        IStorage FAR* pstg;
    };
    /* When not null, the receiver releases the medium through this object instead of freeing the
       data itself. ReleaseStgMedium is the OLE call that follows this rule. */
    IUnknown FAR* pUnkForRelease;
} STGMEDIUM;
typedef STGMEDIUM FAR* LPSTGMEDIUM;

interface IEnumFORMATETC : IUnknown {
    virtual HRESULT Next(DWORD celt, FORMATETC FAR* rgelt, DWORD FAR* pceltFetched) = 0;
    virtual HRESULT Skip(DWORD celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumFORMATETC FAR* FAR* ppenum) = 0;
};

#define DATADIR_GET 1
#define DATADIR_SET 2

/* With GetData the object allocates the medium and the caller frees it; with GetDataHere the
   caller supplies the medium to be filled. In SetData a true fRelease passes ownership to the
   object on success. DAdvise yields the connection number that DUnadvise takes. */
interface IDataObject : IUnknown {
    virtual HRESULT GetData(LPFORMATETC pformatetcIn, LPSTGMEDIUM pmedium) = 0;
    virtual HRESULT GetDataHere(LPFORMATETC pformatetc, LPSTGMEDIUM pmedium) = 0;
    virtual HRESULT QueryGetData(LPFORMATETC pformatetc) = 0;
    virtual HRESULT GetCanonicalFormatEtc(LPFORMATETC pformatetc, LPFORMATETC pformatetcOut) = 0;
    virtual HRESULT SetData(LPFORMATETC pformatetc, LPSTGMEDIUM pmedium, BOOL fRelease) = 0;
    virtual HRESULT EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC FAR* FAR* ppenumFormatEtc) = 0;
    virtual HRESULT DAdvise(FORMATETC FAR* pFormatetc, DWORD advf, LPADVISESINK pAdvSink,
                            DWORD FAR* pdwConnection) = 0;
    virtual HRESULT DUnadvise(DWORD dwConnection) = 0;
    virtual HRESULT EnumDAdvise(IEnumSTATDATA FAR* FAR* ppenumAdvise) = 0;
};
typedef IDataObject FAR* LPDATAOBJECT;

/* ---- the OLE object ---- */
#define OLEIVERB_PRIMARY 0L
/* Negative numbers are verbs predefined by OLE. Verbs from 0 upwards are the object's own, so a
   class's registered verbs do not collide with these. */
#define OLEIVERB_SHOW (-1L)
#define OLEIVERB_OPEN (-2L)
#define OLEIVERB_HIDE (-3L)
#define OLEIVERB_UIACTIVATE (-4L)
#define OLEIVERB_INPLACEACTIVATE (-5L)
#define OLEIVERB_DISCARDUNDOSTATE (-6L)

#define OLEVERBATTRIB_NEVERDIRTIES 1
#define OLEVERBATTRIB_ONCONTAINERMENU 2

typedef struct tagOLEVERB {
    LONG lVerb;
    char FAR* lpszVerbName; /* task-allocated */
    DWORD fuFlags;
    DWORD grfAttribs;
} OLEVERB;
typedef OLEVERB FAR* LPOLEVERB;

/* Next may return fewer entries than asked for, with S_FALSE, so go by *pceltFetched. The caller
   frees each name it receives. */
interface IEnumOLEVERB : IUnknown {
    virtual HRESULT Next(DWORD celt, LPOLEVERB rgelt, DWORD FAR* pceltFetched) = 0;
    virtual HRESULT Skip(DWORD celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumOLEVERB FAR* FAR* ppenum) = 0;
};
typedef IEnumOLEVERB FAR* LPENUMOLEVERB;

#define USERCLASSTYPE_FULL 1
#define USERCLASSTYPE_SHORT 2
#define USERCLASSTYPE_APPNAME 3

/* SAVEIFDIRTY is 0, so these are compared as whole values and not tested as bits. */
#define OLECLOSE_SAVEIFDIRTY 0
#define OLECLOSE_NOSAVE 1
#define OLECLOSE_PROMPTSAVE 2

#define OLEWHICHMK_CONTAINER 1
#define OLEWHICHMK_OBJREL 2
#define OLEWHICHMK_OBJFULL 3
#define OLEGETMONIKER_ONLYIFTHERE 1
#define OLEGETMONIKER_FORCEASSIGN 2

typedef struct tagLOGPALETTE LOGPALETTE;

/* The container's main handle on an embedded object. It gives the object its client site, runs
   verbs, and calls Close to end the running state, which is separate from releasing references.
   Advise and Unadvise pair through the connection number, and the string from GetUserType is
   task-allocated. Extents are in units of 0.01 mm, so a width of 2540 is one inch. */
interface IOleObject : IUnknown {
    virtual HRESULT SetClientSite(LPOLECLIENTSITE pClientSite) = 0;
    virtual HRESULT GetClientSite(LPOLECLIENTSITE FAR* ppClientSite) = 0;
    virtual HRESULT SetHostNames(LPCSTR szContainerApp, LPCSTR szContainerObj) = 0;
    virtual HRESULT Close(DWORD dwSaveOption) = 0;
    virtual HRESULT SetMoniker(DWORD dwWhichMoniker, LPMONIKER pmk) = 0;
    virtual HRESULT GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, LPMONIKER FAR* ppmk) = 0;
    virtual HRESULT InitFromData(LPDATAOBJECT pDataObject, BOOL fCreation, DWORD dwReserved) = 0;
    virtual HRESULT GetClipboardData(DWORD dwReserved, LPDATAOBJECT FAR* ppDataObject) = 0;
    virtual HRESULT DoVerb(LONG iVerb, MSG FAR* lpmsg, LPOLECLIENTSITE pActiveSite, LONG lindex,
                           HWND hwndParent, LPCRECT lprcPosRect) = 0;
    virtual HRESULT EnumVerbs(LPENUMOLEVERB FAR* ppenumOleVerb) = 0;
    virtual HRESULT Update() = 0;
    virtual HRESULT IsUpToDate() = 0;
    virtual HRESULT GetUserClassID(CLSID FAR* pClsid) = 0;
    virtual HRESULT GetUserType(DWORD dwFormOfType, char FAR* FAR* pszUserType) = 0;
    virtual HRESULT SetExtent(DWORD dwDrawAspect, LPSIZEL lpsizel) = 0;
    virtual HRESULT GetExtent(DWORD dwDrawAspect, LPSIZEL lpsizel) = 0;
    virtual HRESULT Advise(LPADVISESINK pAdvSink, DWORD FAR* pdwConnection) = 0;
    virtual HRESULT Unadvise(DWORD dwConnection) = 0;
    virtual HRESULT EnumAdvise(IEnumSTATDATA FAR* FAR* ppenumAdvise) = 0;
    virtual HRESULT GetMiscStatus(DWORD dwAspect, DWORD FAR* pdwStatus) = 0;
    virtual HRESULT SetColorScheme(LOGPALETTE FAR* lpLogpal) = 0;
};
typedef IOleObject FAR* LPOLEOBJECT;

interface IRunnableObject : IUnknown {
    virtual HRESULT GetRunningClass(LPCLSID lpClsid) = 0;
    virtual HRESULT Run(LPBC lpbc) = 0;
    virtual BOOL IsRunning() = 0;
    virtual HRESULT LockRunning(BOOL fLock, BOOL fLastUnlockCloses) = 0;
    virtual HRESULT SetContainedObject(BOOL fContained) = 0;
};

/* ---- in-place activation ---- */
typedef RECT BORDERWIDTHS;
typedef const RECT FAR* LPCBORDERWIDTHS;
typedef HGLOBAL HOLEMENU;
typedef struct tagOleMenuGroupWidths {
    /* Counts of popup menus per group. The container fills entries 0, 2 and 4, and the object 1, 3
       and 5. With widths 1, 2, 1, 3, 1, 1 the object's second group starts at position 1 + 2 + 1 =
       4. */
    LONG width[6];
} OLEMENUGROUPWIDTHS;

interface IOleWindow : IUnknown {
    virtual HRESULT GetWindow(HWND FAR* lphwnd) = 0;
    virtual HRESULT ContextSensitiveHelp(BOOL fEnterMode) = 0;
};

interface IOleInPlaceActiveObject;

/* Border space is negotiated: the object reads GetBorder, asks with RequestBorderSpace, and claims
   the space with SetBorderSpace before placing its tools there. */
interface IOleInPlaceUIWindow : IOleWindow {
    virtual HRESULT GetBorder(LPRECT lprectBorder) = 0;
    virtual HRESULT RequestBorderSpace(LPCBORDERWIDTHS lpborderwidths) = 0;
    virtual HRESULT SetBorderSpace(LPCBORDERWIDTHS lpborderwidths) = 0;
    virtual HRESULT SetActiveObject(IOleInPlaceActiveObject FAR* lpActiveObject,
                                    LPCSTR lpszObjName) = 0;
};

/* The shared menu is built in steps: InsertMenus adds the container's groups, the object adds its
   own, and SetMenu installs the result. On deactivation the object takes its groups out and
   RemoveMenus takes out the container's, before the menu is destroyed. */
interface IOleInPlaceFrame : IOleInPlaceUIWindow {
    virtual HRESULT InsertMenus(HMENU hmenuShared, OLEMENUGROUPWIDTHS FAR* lpMenuWidths) = 0;
    virtual HRESULT SetMenu(HMENU hmenuShared, HOLEMENU holemenu, HWND hwndActiveObject) = 0;
    virtual HRESULT RemoveMenus(HMENU hmenuShared) = 0;
    virtual HRESULT SetStatusText(LPCSTR lpszStatusText) = 0;
    virtual HRESULT EnableModeless(BOOL fEnable) = 0;
    virtual HRESULT TranslateAccelerator(MSG FAR* lpmsg, WORD wID) = 0;
};

interface IOleInPlaceActiveObject : IOleWindow {
    virtual HRESULT TranslateAccelerator(MSG FAR* lpmsg) = 0;
    virtual HRESULT OnFrameWindowActivate(BOOL fActivate) = 0;
    virtual HRESULT OnDocWindowActivate(BOOL fActivate) = 0;
    virtual HRESULT ResizeBorder(LPCRECT lprectBorder, IOleInPlaceUIWindow FAR* lpUIWindow,
                                 BOOL fFrameWindow) = 0;
    virtual HRESULT EnableModeless(BOOL fEnable) = 0;
};

/* UIDeactivate removes menus and tools but can leave the object active in place, while
   InPlaceDeactivate ends both. SetObjectRects gives the full position and the visible part
   separately, so clipping does not change the object's scale. */
interface IOleInPlaceObject : IOleWindow {
    virtual HRESULT InPlaceDeactivate() = 0;
    virtual HRESULT UIDeactivate() = 0;
    virtual HRESULT SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) = 0;
    virtual HRESULT ReactivateAndUndo() = 0;
};

extern "C" {
HRESULT OleInitialize(LPMALLOC pMalloc);
void OleUninitialize(void);
/* Runs an object: IRunnableObject::Run when it has one; else it is running. */
HRESULT OleRun(LPUNKNOWN pUnknown);
/* Saving is not finished here: the caller still has to call SaveCompleted on pPS, or the object
   stays barred from writing to its storage. */
HRESULT OleSave(LPPERSISTSTORAGE pPS, LPSTORAGE pStg, BOOL fSameAsLoad);
/* The clipboard keeps a reference to the data object and renders on request. OleFlushClipboard
   turns this into rendered data, so that it outlasts the application. */
HRESULT OleSetClipboard(LPDATAOBJECT pDataObj);
HRESULT OleGetClipboard(LPDATAOBJECT FAR* ppDataObj);
HRESULT OleFlushClipboard(void);
/* Answers S_OK or S_FALSE, and S_FALSE also passes SUCCEEDED(), so compare the result with the
   exact code. */
HRESULT OleQueryCreateFromData(LPDATAOBJECT pSrcDataObject);
HRESULT OleQueryLinkFromData(LPDATAOBJECT pSrcDataObject);
HRESULT CreateFileMoniker(LPCSTR lpszPathName, LPMONIKER FAR* ppmk);
}
