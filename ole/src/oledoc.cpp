// The document's members other than storage: tool windows and menus,
// renaming, zoom and scrolling, activation and the link queries.
#include "oledoc.h"

#include <vector>

#include "hresult.h"
#include "oleapp.h"
#include "olenotify.h"
#include "oleobj.h"

// Carries host events and settings to the objects of one document. Calls about the whole document
// walk m_pObjects, starting from a null cursor and ending when Next leaves null in it. Zoom and
// scroll changes are stored first and then sent through SendObjectRects, while activation and
// sizing go to the active object's own in-place interface. Failures of OLE calls are passed to
// OLECHECK with a text, and many of these methods still return S_OK.
HRESULT IntClientDoc::QueryInterface(REFIID riid, void FAR* FAR* ppv) {
    // COM identity needs the same pointer for each IUnknown request, so that one is answered here
    // and m_parts gets the rest.
    if (riid == IID_IUnknown) {
        *ppv = this;
        AddRef();
        return S_OK;
    }
    return m_parts.QueryInterface(riid, ppv);
}

HRESULT OleClientDoc::SecondaryInfo(HWND hwndDocBar1, HWND hwndDocBar2, HMENU hmenuDoc,
                                    HMENU hmenuFile, HMENU hmenuView, HMENU hmenuWindow,
                                    BOOL fAllowInPlace) {
    m_hwndDocBar1 = hwndDocBar1;
    m_hwndDocBar2 = hwndDocBar2;
    m_hmenuDoc = hmenuDoc;
    m_hmenuFile = hmenuFile;
    m_hmenuView = hmenuView;
    m_hmenuWindow = hmenuWindow;
    m_allowInPlace = fAllowInPlace;
    m_keepDocBar1 = m_keepDocBar2 = 0;
    // One of the three menus is enough to set this; hmenuDoc doesn't count.
    m_groupMenusGiven = hmenuFile || hmenuView || hmenuWindow;
    return S_OK;
}

// The old moniker and atom go before the new moniker is made, so a failure leaves the document
// with neither, and no object is told of the new name.
HRESULT OleClientDoc::Renamed(LPCSTR lpszNewName) {
    if (m_pMoniker) m_pMoniker->Release();
    m_pMoniker = nullptr;
    DeleteAtom(m_atomName);
    m_atomName = 0;
    HRESULT hr = CreateFileMoniker(lpszNewName, &m_pMoniker);
    OLECHECK(hr, "cannot CreateFileMoniker");
    if (FAILED(hr)) {
        m_pMoniker = nullptr;
        return hr;
    }
    m_atomName = AddAtom(lpszNewName);
    char appName[128] = "";
    if (m_pApp) GetAtomName(m_pApp->m_atomAppName, appName, sizeof appName);
    OleClientObj* obj = nullptr;
    for (m_pObjects->Next(&obj); obj; m_pObjects->Next(&obj)) {
        // An object that isn't loaded has no server to tell.
        if (!obj->m_pOleObject) continue;
        // Links need the container's moniker to work out relative paths. An embedded object gets
        // it only if it was assigned one before.
        if (obj->m_monikerAssigned || obj->m_type == OT_LINKED) {
            hr = obj->m_pOleObject->SetMoniker(OLEWHICHMK_CONTAINER, m_pMoniker);
            OLECHECK(hr, "cannot IOleObject::SetMoniker");
        }
        hr = obj->m_pOleObject->SetHostNames(appName, lpszNewName);
        OLECHECK(hr, "cannot IOleObject::SetHostNames");
    }
    return hr;
}

// The rectangles come from the host's virtual Where and GetClipRect, which read the zoom, scroll
// and border fields; those must be up to date before this runs. Without an active in-place object
// or a notify object nothing is sent.
void OleClientDoc::SendObjectRects() {
    if (!m_pActiveObj || !m_pActiveObj->m_pInner || !m_pActiveObj->m_pInner->m_pInPlaceObject ||
        !m_pNotify)
        return;
    RECT pos, clip;
    m_pNotify->Where(m_pActiveObj, &pos);
    m_pNotify->GetClipRect(m_pActiveObj, &clip);
    OLECHECK(m_pActiveObj->m_pInner->m_pInPlaceObject->SetObjectRects(&pos, &clip),
             "cannot IOleInPlaceObject::SetObjectRects");
}

HRESULT OleClientDoc::SetZoom(LONG lZoomX, LONG lZoomY) {
    m_zoomX = lZoomX;
    m_zoomY = lZoomY;
    SendObjectRects();
    return S_OK;
}

HRESULT OleClientDoc::NewScrollPosition(LPPOINT lppt) {
    m_scrollPos = *lppt;
    SendObjectRects();
    return S_OK;
}

HRESULT OleClientDoc::WmMdiActivate(BOOL fActive) {
    // With no active object in this document this stores null, so the application doesn't go on
    // pointing at an object of another document.
    if (fActive && m_pApp) m_pApp->m_pUIActiveObj = m_pActiveObj;
    if (m_pActiveObj) {
        IntClientObj* site = m_pActiveObj->m_pInner;
        if (site && site->m_pActiveObject)
            OLECHECK(site->m_pActiveObject->OnDocWindowActivate(fActive),
                     "cannot IOleInPlaceActiveObject::OnDocWindowActivate");
    } else if (m_pNotify && m_pApp) {
        // ToolsFrameAdd answers 1 only if it has just shown the tools; otherwise the layout is
        // left as it was.
        if (m_pNotify->ToolsFrameAdd(m_pApp)) m_pNotify->ResizeFrameChildren(m_pApp);
    }
    return S_OK;
}

HRESULT OleClientDoc::WmSize(LPPOINT lpSize) {
    if (m_pActiveObj && m_pActiveObj->m_pInner && m_pActiveObj->m_pInner->m_pActiveObject) {
        // ResizeBorder wants the outer rectangle in client coordinates, hence the origin at 0,0;
        // FALSE says that the window is the document's, not the frame's.
        RECT r = {0, 0, lpSize->x, lpSize->y};
        OLECHECK(m_pActiveObj->m_pInner->m_pActiveObject->ResizeBorder(
                     &r, m_pActiveObj->m_pInner->m_pUIWindow, FALSE),
                 "cannot IOleInPlaceActiveObject::ResizeBorder");
    }
    return S_OK;
}

HRESULT OleClientDoc::EditLinksEnable(BOOL FAR* pfEnable) {
    *pfEnable = 0;
    OleClientObj* obj = nullptr;
    for (m_pObjects->Next(&obj); obj; m_pObjects->Next(&obj))
        if (obj->m_type == OT_LINKED) *pfEnable = 1;
    return S_OK;
}

HRESULT OleClientDoc::CountOpenLinks(UINT FAR* pCount) {
    *pCount = 0;
    OleClientObj* obj = nullptr;
    for (m_pObjects->Next(&obj); obj; m_pObjects->Next(&obj))
        if (obj->m_type == OT_LINKED && obj->m_serverShown) ++*pCount;
    return S_OK;
}

HRESULT OleClientDoc::ReestablishLinks() {
    OleClientObj* obj = nullptr;
    // Objects of every type are asked, not just links, and their answers don't affect the result.
    for (m_pObjects->Next(&obj); obj; m_pObjects->Next(&obj))
        obj->ReestablishLink(1);
    return S_OK;
}

HRESULT OleClientDoc::TreatAsClass(LPSTR lpszUserType, REFCLSID rclsidOld, REFCLSID rclsidNew) {
    // The objects of the old class are unloaded, so that they load again
    // as the new one.
    std::vector<OleClientObj*> affected;
    OleClientObj* obj = nullptr;
    for (m_pObjects->Next(&obj); obj; m_pObjects->Next(&obj)) {
        CLSID clsid;
        // The class is read from the loaded object, so the match has to be made before Unload. The
        // list then remembers which objects to bring back.
        if (obj->m_pOleObject && SUCCEEDED(obj->m_pOleObject->GetUserClassID(&clsid)) &&
            clsid == rclsidOld) {
            obj->Unload();
            affected.push_back(obj);
        }
    }
    HRESULT hr = OleStdDoTreatAsClass(lpszUserType, rclsidOld, rclsidNew);
    OLECHECK(hr, "cannot OleStdDoTreatAsClass");
    // This runs even if the class change failed, so that the unloaded objects are not left that
    // way. It relies on m_pStorage staying open across Unload.
    for (OleClientObj* o : affected)
        o->CreateFromStorage(o->m_pStorage, TRUE);
    return hr;
}
