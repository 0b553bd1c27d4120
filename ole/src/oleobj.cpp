// The object's common initialisation, its "Version-Info" record and the
// steps of OLE's storage protocol: Write, HandsOffStorage, SaveCompleted.
#include "oleobj.h"

#include <cstring>
#include <vector>

#include "hresult.h"
#include "oleapp.h"
#include "oledoc.h"
#include "olenotify.h"
#include "olestr.h"

// Ties an object to the child storage it is saved in and to its document's list, from creation to
// deletion. InitMembers takes or creates the storage, and the destructor commits and releases it.
// For a save, Write stores the object, HandsOffStorage gives the storage up, and SaveCompleted
// opens it again by m_storageName under the new root. m_persistState follows along: 1 when
// settled, 2 after a save, 3 with no storage held. GetLatestSize keeps the extent in pixels and
// has changed areas redrawn.
HWND IntClientObj::DocWindow() {
    HWND hwnd = 0;
    if (m_pUIWindow)
        OLECHECK(m_pUIWindow->GetWindow(&hwnd), "cannot IOleInPlaceUIWindow::GetWindow");
    // Without an in-place window the object is shown in its document's window.
    if (!hwnd && m_pObj && m_pObj->m_pDoc) hwnd = m_pObj->m_pDoc->m_hwndDoc;
    return hwnd;
}

OleClientObj::OleClientObj(LPOLEOBJINFO lpInfo, LPSTORAGE pStorage) {
    InitMembers(lpInfo, pStorage);
    // The mask keeps the failure bit and the low 20 bits and clears those between. 0x80040005
    // passes through unchanged, and a failure stays a failure.
    if (pStorage)
        m_status = HRESULT(DWORD(CreateFromStorage(m_pStorage, FALSE)) & 0x800FFFFFUL);
    else
        m_status = m_pStorage ? S_OK : E_FAIL;
}

void OleClientObj::InitMembers(LPOLEOBJINFO lpInfo, LPSTORAGE pStorage) {
    // Must come first, as it would wipe whatever was set before it.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    m_pDoc = lpInfo->pDoc;
    m_pApp = m_pDoc ? m_pDoc->m_pApp : nullptr;
    m_aspect = DVASPECT_CONTENT;
    m_persistState = 1;
    if (pStorage) {
        // The caller keeps its own reference; this one is released when the storage is handed off,
        // replaced or the object deleted.
        pStorage->AddRef();
        m_pStorage = pStorage;
        STATSTG st;
        HRESULT hr = pStorage->Stat(&st, STATFLAG_DEFAULT);
        OLECHECK(hr, "cannot IStorage::Stat");
        if (SUCCEEDED(hr) && st.pwcsName) {
            // The name is cut to fit the member. Stat allocated the string, so it is freed through
            // the application object.
            lstrcpyn(m_storageName, st.pwcsName, sizeof m_storageName);
            if (m_pApp) m_pApp->OleStdFreeString(&st.pwcsName);
        }
    } else if (m_pDoc) {
        m_pDoc->MakeStorageName(m_storageName);
        m_pStorage = m_pDoc->CreateChildStorage(m_pDoc->m_pStorage, m_storageName);
    }
    if (lpInfo->pPosition) m_pos = *lpInfo->pPosition;
    m_pInner = new IntClientObj(this);
    m_pDocInner = m_pDoc ? m_pDoc->m_pInner : nullptr;
    m_pAppInner = m_pApp ? m_pApp->m_pInner : nullptr;
    // Added last, so the document's list doesn't hold an object without its storage and inner
    // object.
    if (m_pDoc) m_pDoc->m_pObjects->Add(this);
}

OleClientObj::~OleClientObj() {
    ReleaseClipData();
    Unload();
    // Waiting messages carry this object's address. They are removed after Unload and before the
    // memory goes, or they would arrive for an object that no longer exists.
    FlushHappenings(HAPPEN_CLOSED);
    FlushHappenings(HAPPEN_VIEWCHANGED);
    if (m_pDoc) m_pDoc->m_pObjects->Remove(this);
    delete m_pInner;
    if (m_pStorage) {
        m_pStorage->Commit(STGC_OVERWRITE);
        m_pStorage->Release();
    }
    if (m_pDoc && m_pDoc->m_pStorage)
        m_pDoc->DestroyChildStorage(m_pDoc->m_pStorage, m_storageName);
}

HRESULT OleClientObj::Write(LPSTORAGE pStorage) {
    // Null stands for the object's own storage. The flag also tells OleSave whether it writes to
    // the storage the object was loaded from.
    bool same = !pStorage || pStorage == m_pStorage;
    LPSTORAGE target = same ? m_pStorage : pStorage;
    if (!target || !m_pDoc) return E_FAIL;
    if (LPSTREAM s = m_pDoc->CreateChildStream(target, "Version-Info")) {
        // Twelve bytes, low byte first whatever the machine's order: width in 2 and 3, height in 4
        // and 5, m_resizePending in 6 and 7, the aspect in 8 to 11. A width of 300, 0x012C, is
        // stored as 2C 01.
        BYTE rec[12] = {3, 3};
        rec[2] = BYTE(m_extent.cx);
        rec[3] = BYTE(uint16_t(m_extent.cx) >> 8);
        rec[4] = BYTE(m_extent.cy);
        rec[5] = BYTE(uint16_t(m_extent.cy) >> 8);
        rec[6] = BYTE(m_resizePending);
        rec[7] = BYTE(uint16_t(m_resizePending) >> 8);
        for (int i = 0; i < 4; ++i)
            rec[8 + i] = BYTE(m_aspect >> (8 * i));
        DWORD put;
        OLECHECK(s->Write(rec, sizeof rec, &put), "cannot IStream::Write");
        OLECHECK(s->Commit(STGC_DEFAULT), "cannot IStream::Commit");
        s->Release();
    }
    HRESULT hr = S_OK;
    LPPERSISTSTORAGE ps = nullptr;
    if (m_pOleObject) {
        hr = m_pOleObject->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&ps));
        OLECHECK(hr, "cannot IOleObject::QueryInterface");
    }
    if (ps) {
        hr = OleSave(ps, target, same);
        OLECHECK(hr, "cannot OleSave");
        // OleSave does not call SaveCompleted, so the object stays in this state until our
        // SaveCompleted sets it back to 1.
        if (SUCCEEDED(hr)) m_persistState = 2;
        ps->Release();
    }
    OLECHECK(target->Commit(STGC_DEFAULT), "cannot IStorage::Commit");
    return hr;
}

HRESULT OleClientObj::HandsOffStorage() {
    HRESULT hr = S_OK;
    LPPERSISTSTORAGE ps = nullptr;
    if (m_pOleObject &&
        SUCCEEDED(
            m_pOleObject->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&ps))) &&
        ps) {
        hr = ps->HandsOffStorage();
        OLECHECK(hr, "cannot IPersistStorage::HandsOffStorage");
        ps->Release();
    }
    // Our reference goes after the object has let go of the storage. If it refuses, the storage
    // and the state stay as they were.
    if (SUCCEEDED(hr)) {
        if (m_pStorage) m_pStorage->Release();
        m_pStorage = nullptr;
        m_persistState = 3;
    }
    return hr;
}

HRESULT OleClientObj::SaveCompleted(LPSTORAGE pNewRoot) {
    if (!m_pDoc) return S_OK;
    LPPERSISTSTORAGE ps = nullptr;
    if (m_pOleObject)
        m_pOleObject->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&ps));
    if (m_pStorage) m_pStorage->Release();
    m_pStorage = m_pDoc->OpenChildStorage(pNewRoot, m_storageName);
    if (m_pStorage) {
        // The object is given the reopened storage, which lets it write again after the save.
        HRESULT hr = ps ? ps->SaveCompleted(m_pStorage) : S_OK;
        OLECHECK(hr, "cannot IPersistStorage::SaveCompleted");
        if (SUCCEEDED(hr)) m_persistState = 1;
    }
    if (ps) ps->Release();
    return S_OK;
}

HRESULT OleClientObj::GetLatestSize() {
    if (!m_pOleObject) return E_FAIL;
    SIZEL sz;
    HRESULT hr = m_pOleObject->GetExtent(m_aspect, &sz);
    OLECHECK(hr, "cannot IOleObject::GetExtent");
    // The object's view knows its extent best.
    LPVIEWOBJECT2 view = nullptr;
    if (SUCCEEDED(
            m_pOleObject->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view))) &&
        view) {
        // Replaces both the size and the result of the first call, so the view's answer decides
        // when there is a view.
        hr = view->GetExtent(m_aspect, -1, nullptr, &sz);
        OLECHECK(hr, "cannot IViewObject2::GetExtent");
        view->Release();
    }
    if (FAILED(hr) || !m_pApp) return hr;
    // In MM_HIMETRIC y grows upwards, so the height is negated to come out positive in pixels. At
    // 96 dots per inch, 2540 by 1270 becomes 96 by 48.
    POINT p = {int16_t(sz.cx), int16_t(-sz.cy)};
    m_pApp->MapPoint(0, &p, MM_TEXT, MM_HIMETRIC);
    OBJSIZE now = {p.x, p.y};
    OleClientNotify* notify = m_pDoc ? m_pDoc->m_pNotify : nullptr;
    bool changed = !m_extent.cx || !m_extent.cy || m_extent.cx != now.cx || m_extent.cy != now.cy;
    // Called once with the old extent and again after the change, so that both the area left and
    // the area now covered are redrawn.
    if (changed && notify) notify->Invalidate(this);
    m_extent = now;
    m_size = m_extent;
    if (changed && notify) notify->Invalidate(this);
    return S_OK;
}

void OleClientObj::FlushHappenings(OBJHAPPEN what) {
    if (!m_pApp || !IsWindow(m_pApp->m_hwndHidden)) return;
    HWND hwnd = m_pApp->m_hwndHidden;
    UINT msg = what == HAPPEN_CLOSED ? WM_USER : WM_USER + 1;
    // Messages of the kind for other objects go back into the queue.
    MSG m;
    std::vector<MSG> keep;
    // Others' messages are set aside until the queue has none of this kind left. Posting them back
    // inside the loop would make PeekMessage find them again without end.
    while (PeekMessage(&m, hwnd, msg, msg, PM_REMOVE | PM_NOYIELD))
        if (m.lParam != reinterpret_cast<LPARAM>(this)) keep.push_back(m);
    for (const MSG& k : keep)
        PostMessage(hwnd, k.message, k.wParam, k.lParam);
}
