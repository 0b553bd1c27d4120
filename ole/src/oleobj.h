// One OLE object of a document: its data, its child storage and the steps
// of the storage protocol that the document's saving drives.
#pragma once

#include "oletypes.h"

class IntClientApp;
class IntClientDoc;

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
};
