// One OLE object of a document: its data, its child storage and the steps
// of the storage protocol that the document's saving drives.
#pragma once

#include <shellapi.h>

#include "clientsite.h"
#include "oletypes.h"

class IntClientApp;
class IntClientDoc;
class ipstream;

// The object's site.  The in-place interfaces are those the object was
// given while it is active in place; null otherwise.
class IntClientObj {
public:
    explicit IntClientObj(OleClientObj FAR* pObj) : m_pObj(pObj) {}
    OleClientObj FAR* m_pObj;
    IOleInPlaceUIWindow FAR* m_pUIWindow = nullptr;         // the document's UI window
    IOleInPlaceFrame FAR* m_pFrame = nullptr;               // the frame
    IOleInPlaceActiveObject FAR* m_pActiveObject = nullptr; // from SetActiveObject
    IOleInPlaceObject FAR* m_pInPlaceObject = nullptr;
    // The window of the document that shows the object.
    HWND DocWindow();

    // Client site and advise sink (made after the members above).
    ObjSite m_site{this};
    LPOLECLIENTSITE ClientSite() { return &m_site.m_clientSite; }
    LPADVISESINK AdviseSink() { return &m_site.m_adviseSink; }
};

class OleClientObj {
public:
    // The common initialisation alone: a new, empty object with a child
    // storage of its own, or one adopting the given storage.
    OleClientObj(LPOLEOBJINFO lpInfo, LPSTORAGE pStorage = nullptr);
    ~OleClientObj();

    HRESULT Write(LPSTORAGE pStorage);
    HRESULT HandsOffStorage();
    HRESULT SaveCompleted(LPSTORAGE pNewRoot);
    // Reads the object's own size from it into m_extent and m_size.
    HRESULT GetLatestSize();
    // Drops the deferred notifications of one kind still queued for this object.
    void FlushHappenings(OBJHAPPEN what);

    HRESULT m_status;
    char m_storageName[32];
    BOOL m_undoable;
    DWORD m_aspect;
    OBJECTTYPE m_type;
    POINT m_pos;
    OBJSIZE m_size;
    BOOL m_uiDeactivated;
    BOOL m_isDup;
    BOOL m_updateFailed;
    BOOL m_monikerAssigned;
    BOOL m_resizePending;
    BOOL m_serverShown;
    BOOL m_isRunning;
    DWORD m_adviseConn;
    HMENU m_savedMenu;
    LPOLEOBJECT m_pOleObject;
    LPSTORAGE m_pStorage;
    OBJSIZE m_extent;
    WORD m_persistState;
    void FAR* m_pClipData;
    IntClientApp FAR* m_pAppInner;
    IntClientDoc FAR* m_pDocInner;
    IntClientObj FAR* m_pInner;
    OleClientApp FAR* m_pApp;
    OleClientDoc FAR* m_pDoc;

private:
    void InitMembers(LPOLEOBJINFO lpInfo, LPSTORAGE pStorage);

    // ---- creation and loading ----
public:
    OleClientObj(LPOLEOBJINFO lpInfo, OBJECTTYPE type, HGLOBAL hIcon); // paste
    OleClientObj(LPOLEOBJINFO lpInfo, GUID clsid, HGLOBAL hIcon);      // insert new
    OleClientObj(LPOLEOBJINFO lpInfo, GUID clsid, LPCSTR lpszText);    // new, filled with text
    OleClientObj(LPOLEOBJINFO lpInfo, LPCSTR lpszFile, HGLOBAL hIcon, BOOL fShow); // from file
    OleClientObj(LPOLEOBJINFO lpInfo, OleClientObj FAR* pSource);                  // copy
    OleClientObj(LPOLEOBJINFO lpInfo, OleClientObj FAR* pSource, LPCSTR lpszText); // copy, refilled
    OleClientObj(LPOLEOBJINFO lpInfo, HFILE hFile);                                // OLE 1, file
    OleClientObj(LPOLEOBJINFO lpInfo, ipstream FAR* pStream);                      // OLE 1, stream
    OleClientObj(LPOLEOBJINFO lpInfo, LPDATAOBJECT pData, HGLOBAL hIcon);          // dropped
    OleClientObj(LPOLEOBJINFO lpInfo, HGLOBAL hMem);                               // compound image
    OleClientObj(LPOLEOBJINFO lpInfo, HDROP hDrop, UINT iFile); // from the file manager

    HRESULT InitObject(HGLOBAL hIcon, BOOL fRun);
    HRESULT CreateFromData(LPDATAOBJECT pData, OBJECTTYPE type, HGLOBAL hIcon);
    HRESULT CreateFromStorage(LPSTORAGE pStorage, BOOL fRun);
    HRESULT Unload();

    // ---- operations ----
    HRESULT Reposition(LPPOINT lppt);
    HRESULT Resize(LPPOINT lpSize);
    HRESULT Resized();
    HRESULT VerbExecute(LONG lVerb);
    HRESULT SetTextData(LPCSTR lpszText, BOOL fUpdate);
    HRESULT GetData(HGLOBAL FAR* phData);
    HRESULT Busy(BOOL FAR* pfBusy);
    HRESULT SetIsDup(BOOL fDup);
    HRESULT GetClassName(LPSTR lpszBuffer, UINT cbBuffer);
    HRESULT InPlaceDeactivate();
    HRESULT UndoAndReactivate();
    HRESULT RunAndUpdate(BOOL fTouch);
    HRESULT SendSize();
    HRESULT SetFormatData(CLIPFORMAT cf, const void FAR* lpData, DWORD cb, BOOL fUpdate);
    void UpdateObjectRects();
    HRESULT CopyToClip();
    HRESULT Draw(HDC hdc, LPRECT lprc, BOOL fForce);
    HRESULT QuerySetAspect(DWORD dwAspect);
    HRESULT GetFormatData(CLIPFORMAT cf, HGLOBAL FAR* phData, DWORD dwAspect);
    HRESULT GetMetafileData(HGLOBAL FAR* phData);
    HRESULT SetAspect(DWORD dwAspect, HGLOBAL hIcon);
    HRESULT CacheAspect(DWORD dwAspect, DWORD advf);
    BOOL IsAspectCached(DWORD dwAspect);
    HRESULT ConvertTo(REFCLSID rclsid);
    HRESULT ConvertTo(OBJECTTYPE type);
    HRESULT ReestablishLink(BOOL fQuiet);
    HRESULT ExportAsFile(LPCSTR lpszFileName);
    HRESULT ExportAsFile(); // the user chooses the file and the format
    HRESULT ReleaseClipData();

private:
    void ShowNew();
    bool CreateFromFile(LPCSTR lpszFile, HGLOBAL hIcon);
    void FillWithText(LPCSTR lpszText);
    HRESULT ConvertOle1(LPOLESTREAM pStream);
};
