// The host's operations on an existing object: running and updating it,
// its position and size, verbs, data exchange and in-place deactivation.
#include <cstring>

#include "hresult.h"
#include "oleapp.h"
#include "oledoc.h"
#include "olenotify.h"
#include "oleobj.h"

HRESULT OleClientObj::RunAndUpdate(BOOL fTouch) {
    if (!m_pOleObject || !m_pApp) return E_FAIL;
    HRESULT hr = m_pApp->CacheRun(this);
    OLECHECK(hr, "cannot CacheRun");
    if (SUCCEEDED(hr)) {
        hr = m_pOleObject->Update();
        OLECHECK(hr, "cannot IOleObject::Update");
        m_isRunning = hr == S_OK;
        m_updateFailed = hr != S_OK;
    } else {
        // An object that cannot run (a link whose source is gone) was not
        // updated either.
        m_updateFailed = 1;
    }
    if (fTouch) m_pApp->CacheClose(this, 1);
    return hr;
}

// Passes the object's position and clipping to its in-place server. Both rectangles are asked of
// the host and not taken from m_pos, so nothing happens without an in-place session or a notify
// object.
void OleClientObj::UpdateObjectRects() {
    if (!m_pInner->m_pInPlaceObject || !m_pDoc || !m_pDoc->m_pNotify) return;
    RECT pos, clip;
    m_pDoc->m_pNotify->Where(this, &pos);
    m_pDoc->m_pNotify->GetClipRect(this, &clip);
    OLECHECK(m_pInner->m_pInPlaceObject->SetObjectRects(&pos, &clip),
             "cannot IOleInPlaceObject::SetObjectRects");
}

HRESULT OleClientObj::Reposition(LPPOINT lppt) {
    if (lppt->x != m_pos.x || lppt->y != m_pos.y) {
        // The new position is stored before the rectangles are sent, because the host is called
        // back from there and may look at it.
        m_pos = *lppt;
        UpdateObjectRects();
    }
    return S_OK;
}

// Takes the size in the host's units and leaves the sending or postponing to Resized. An unchanged
// size costs no server call.
HRESULT OleClientObj::Resize(LPPOINT lpSize) {
    if (lpSize->x == m_size.cx && lpSize->y == m_size.cy) return S_OK;
    OBJSIZE old = m_size;
    m_size = {lpSize->x, lpSize->y};
    HRESULT hr = Resized();
    // Without putting the old size back, a second request for the refused size would look
    // unchanged and return S_OK without trying.
    if (FAILED(hr)) m_size = old;
    return hr;
}

// Tells the server the current m_size and has it redraw. A server that was not running is started
// for this and handed to CacheClose afterwards; one that was already running is left as it was.
HRESULT OleClientObj::SendSize() {
    // Cleared before anything can fail, so an attempt that fails is not left pending.
    m_resizePending = 0;
    if (!m_pOleObject || !m_pApp) return E_FAIL;
    bool started = false;
    HRESULT hr = S_OK;
    if (!OleIsRunning(m_pOleObject)) {
        hr = m_pApp->CacheRun(this);
        OLECHECK(hr, "cannot CacheRun");
        started = SUCCEEDED(hr);
    }
    // Asked again because the object may have been running from the start or may have just been
    // started. If it still is not running, the result of CacheRun is returned.
    if (OleIsRunning(m_pOleObject)) {
        POINT p = {m_size.cx, m_size.cy};
        m_pApp->MapPoint(0, &p, MM_HIMETRIC, MM_TEXT);
        // In MM_HIMETRIC y grows upwards, so a height comes out of MapPoint negative. Where 96
        // pixels make an inch, a size of 96 by 48 maps to about 2540 and -1270, and the extent
        // sent is 2540 by 1270.
        SIZEL sz = {p.x, -LONG(p.y)};
        hr = m_pOleObject->SetExtent(m_aspect, &sz);
        OLECHECK(hr, "cannot IOleObject::SetExtent");
        if (hr == S_OK) {
            hr = m_pOleObject->Update();
            OLECHECK(hr, "cannot IOleObject::Update");
            m_isRunning = hr == S_OK;
            m_updateFailed = hr != S_OK;
        }
    }
    if (started) m_pApp->CacheClose(this, 1);
    return hr;
}

// Sends the size at once when the object is running or its class asks to recompose on resize.
// Otherwise it only sets m_resizePending, which avoids starting a server merely to stretch a
// picture. The status bits are not fetched for a running object, since the first test already
// decides.
HRESULT OleClientObj::Resized() {
    HRESULT hr = S_OK;
    DWORD misc = 0;
    if (m_pOleObject &&
        (OleIsRunning(m_pOleObject) || (SUCCEEDED(m_pOleObject->GetMiscStatus(m_aspect, &misc)) &&
                                        (misc & OLEMISC_RECOMPOSEONRESIZE))))
        hr = SendSize();
    else
        m_resizePending = 1;
    UpdateObjectRects();
    return hr;
}

// Runs the object and carries out a verb with the document window as parent. A static object has
// no server to call, so any verb on it succeeds without effect. The two state flags are set after
// the run and again after the verb, so they reflect the last step reached.
HRESULT OleClientObj::VerbExecute(LONG lVerb) {
    if (!m_pOleObject || !m_pApp) return E_FAIL;
    if (m_type == OT_STATIC) return S_OK;
    HRESULT hr = m_pApp->CacheRun(this);
    OLECHECK(hr, "cannot CacheRun");
    m_isRunning = SUCCEEDED(hr);
    m_updateFailed = FAILED(hr);
    if (FAILED(hr)) return hr;
    // The rectangle stays empty when there is no notify object to give the position.
    RECT r = {0, 0, 0, 0};
    OleClientNotify* notify = m_pDoc ? m_pDoc->m_pNotify : nullptr;
    if (notify) notify->Where(this, &r);
    hr = m_pOleObject->DoVerb(lVerb, nullptr, m_pInner->ClientSite(), -1,
                              m_pDoc ? m_pDoc->m_hwndDoc : 0, &r);
    OLECHECK(hr, "cannot IOleObject::DoVerb");
    m_isRunning = SUCCEEDED(hr);
    m_updateFailed = FAILED(hr);
    // A verb that left the object without UI activation gives the host's
    // tools and menu back.
    if (SUCCEEDED(hr) && (lVerb == OLEIVERB_PRIMARY || lVerb == OLEIVERB_INPLACEACTIVATE) &&
        m_uiDeactivated && notify) {
        notify->ToolsDocAdd(m_pDoc);
        notify->MenuFrameAdd(m_pApp);
    }
    return hr;
}

// Copies cb bytes from lpData into a global block and offers it to the object in the given format.
// lpData must be readable for all cb bytes and stays the caller's.
HRESULT OleClientObj::SetFormatData(CLIPFORMAT cf, const void FAR* lpData, DWORD cb, BOOL fUpdate) {
    if (!m_pOleObject || !m_pApp) return E_FAIL;
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    // From here fUpdate means that an update was wanted and the server runs; otherwise the Update
    // and CacheClose at the end are skipped.
    if (fUpdate) fUpdate = SUCCEEDED(m_pApp->CacheRun(this));
    LPDATAOBJECT data = nullptr;
    m_pOleObject->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data));
    HGLOBAL h = data ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, cb) : 0;
    if (h) {
        if (void* p = GlobalLock(h)) {
            std::memcpy(p, lpData, cb);
            GlobalUnlock(h);
        }
        FORMATETC fe = {cf, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium = {};
        medium.tymed = TYMED_HGLOBAL;
        medium.hGlobal = h;
        // TRUE passes ownership of the block on success, so it must not be touched or freed here
        // afterwards.
        HRESULT hr = data->SetData(&fe, &medium, TRUE);
        OLECHECK(hr, "cannot IDataObject::SetData");
        // A refused block stays ours.
        if (FAILED(hr)) GlobalFree(h);
    }
    if (data) data->Release();
    if (fUpdate) {
        HRESULT hr = m_pOleObject->Update();
        OLECHECK(hr, "cannot IOleObject::Update");
        m_isRunning = hr == S_OK;
        m_updateFailed = hr != S_OK;
        m_pApp->CacheClose(this, 1);
    }
    SetCursor(old);
    return S_OK;
}

HRESULT OleClientObj::SetTextData(LPCSTR lpszText, BOOL fUpdate) {
    // Servers are handed the length and two bytes; the text is copied first
    // so that nothing past its NUL is read.
    DWORD cb = DWORD(lstrlen(lpszText)) + 2;
    HGLOBAL tmp = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, cb);
    if (!tmp) return E_OUTOFMEMORY;
    char* p = static_cast<char*>(GlobalLock(tmp));
    // For "abc" cb is 5: four bytes are copied, the NUL included, and the fifth is already zero
    // from the allocation.
    std::memcpy(p, lpszText, cb - 1);
    HRESULT hr = SetFormatData(CF_TEXT, p, cb, fUpdate);
    GlobalUnlock(tmp);
    GlobalFree(tmp);
    return hr;
}

// Writes the object into a compound file held in memory and returns a copy of that memory. On
// success the caller owns the block in phData and must free it; on failure it is 0.
HRESULT OleClientObj::GetData(HGLOBAL FAR* phData) {
    *phData = 0;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 1);
    LPLOCKBYTES lb = nullptr;
    // TRUE makes the lock bytes own the block and free it on their last release. Only when this
    // call fails is it still ours to free.
    HRESULT hr = CreateLockBytesOnHGlobal(h, TRUE, &lb);
    OLECHECK(hr, "cannot CreateLockBytesOnHGlobal");
    if (FAILED(hr)) {
        if (h) GlobalFree(h);
        return hr;
    }
    LPSTORAGE stg = nullptr;
    hr = StgCreateDocfileOnILockBytes(lb, 0x11012, 0, &stg);
    OLECHECK(hr, "cannot StgCreateDocfileOnILockBytes");
    if (SUCCEEDED(hr)) hr = Write(stg);
    if (SUCCEEDED(hr)) {
        HGLOBAL image = 0;
        hr = GetHGlobalFromILockBytes(lb, &image);
        OLECHECK(hr, "cannot GetHGlobalFromILockBytes");
        DWORD size = SUCCEEDED(hr) ? GlobalSize(image) : 0;
        // The image belongs to the lock bytes and goes with them, so the caller needs a block of
        // its own.
        HGLOBAL copy = size ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size) : 0;
        if (copy) {
            std::memcpy(GlobalLock(copy), GlobalLock(image), size);
            GlobalUnlock(image);
            GlobalUnlock(copy);
            *phData = copy;
        } else if (SUCCEEDED(hr)) {
            hr = E_OUTOFMEMORY;
        }
    }
    if (stg) stg->Release();
    lb->Release();
    return hr;
}

HRESULT OleClientObj::Busy(BOOL FAR* pfBusy) {
    *pfBusy = m_pInner->m_pInPlaceObject != nullptr || m_serverShown;
    return S_OK;
}

HRESULT OleClientObj::SetIsDup(BOOL fDup) {
    m_isDup = fDup;
    return S_OK;
}

// Fetches the short type name, and the application name instead when the short one has more than
// 15 characters: 15 are kept, 16 are not. The copy is cut to cbBuffer with its NUL, and a zero
// cbBuffer writes nothing.
HRESULT OleClientObj::GetClassName(LPSTR lpszBuffer, UINT cbBuffer) {
    if (!m_pOleObject) return E_FAIL;
    char* name = nullptr;
    HRESULT hr = m_pOleObject->GetUserType(USERCLASSTYPE_SHORT, &name);
    OLECHECK(hr, "cannot IOleObject::GetUserType");
    if (SUCCEEDED(hr) && name && lstrlen(name) > 15) {
        OleStdFreeString(name, nullptr);
        name = nullptr;
        hr = m_pOleObject->GetUserType(USERCLASSTYPE_APPNAME, &name);
        OLECHECK(hr, "cannot IOleObject::GetUserType");
    }
    if (SUCCEEDED(hr) && name && cbBuffer) lstrcpyn(lpszBuffer, name, int(cbBuffer));
    if (name) OleStdFreeString(name, nullptr);
    return hr;
}

HRESULT OleClientObj::InPlaceDeactivate() {
    IOleInPlaceObject* ip = m_pInner->m_pInPlaceObject;
    if (!ip) return S_OK;
    HRESULT hr = ip->UIDeactivate();
    OLECHECK(hr, "cannot IOleInPlaceObject::UIDeactivate");
    // The pointer is read again because UIDeactivate can call back into the site and end the
    // in-place session, leaving nothing more to deactivate.
    if (SUCCEEDED(hr) && m_pInner->m_pInPlaceObject) {
        hr = m_pInner->m_pInPlaceObject->InPlaceDeactivate();
        OLECHECK(hr, "cannot IOleInPlaceObject::InPlaceDeactivate");
    }
    if (m_pApp) m_pApp->CacheClose(this, 1);
    return hr;
}

// Works only while the object is still active in place and m_undoable is set; otherwise there is
// nothing to return to and the call is refused.
HRESULT OleClientObj::UndoAndReactivate() {
    if (!m_undoable || !m_pInner->m_pInPlaceObject) return E_UNEXPECTED;
    HRESULT hr = m_pInner->m_pInPlaceObject->ReactivateAndUndo();
    OLECHECK(hr, "cannot IOleInPlaceObject::ReactivateAndUndo");
    return hr;
}

// Reconnects a link to its source only if that source is already running; BindIfRunning does not
// start one. Objects that are not links succeed untouched.
HRESULT OleClientObj::ReestablishLink(BOOL fQuiet) {
    if (m_type != OT_LINKED || !m_pOleObject) return S_OK;
    LPOLELINK link = nullptr;
    HRESULT hr = m_pOleObject->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(&link));
    OLECHECK(hr, "cannot IOleObject::QueryInterface");
    if (FAILED(hr) || !link) return FAILED(hr) ? hr : E_FAIL;
    // Unless quiet was asked for, no busy dialogs while the source is sought.
    LPMESSAGEFILTER filter = m_pApp ? m_pApp->m_pMsgFilter : nullptr;
    BOOL busy = FALSE, notResponding = FALSE;
    bool changed = !fQuiet && filter;
    if (changed) {
        busy = OleStdMsgFilter_EnableBusyDialog(filter, FALSE);
        notResponding = OleStdMsgFilter_EnableNotRespondingDialog(filter, FALSE);
    }
    hr = link->BindIfRunning();
    OLECHECK(hr, "cannot IOleLink::BindIfRunning");
    // The two Enable calls returned the previous settings, and these are put back whether or not
    // the binding worked.
    if (changed) {
        OleStdMsgFilter_EnableBusyDialog(filter, busy);
        OleStdMsgFilter_EnableNotRespondingDialog(filter, notResponding);
    }
    link->Release();
    return hr;
}

// Turns an object into a plain picture while keeping its address. Only OT_STATIC is handled; any
// other target, or an object that is static already, gives S_OK without a change.
HRESULT OleClientObj::ConvertTo(OBJECTTYPE type) {
    if (type != OT_STATIC || m_type == OT_STATIC || !m_pOleObject || !m_pDoc) return S_OK;
    LPDATAOBJECT data = nullptr;
    HRESULT hr = m_pOleObject->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data));
    OLECHECK(hr, "cannot IOleObject::QueryInterface");
    if (FAILED(hr) || !data) return FAILED(hr) ? hr : E_FAIL;
    // The picture is made beside the object first: when that fails, the
    // object stays as it was instead of being lost.
    POINT pos = m_pos;
    OLEOBJINFO info = {m_pDoc, &pos};
    auto* fresh = new OleClientObj(&info);
    hr = fresh->CreateFromData(data, OT_STATIC, 0);
    data->Release();
    if (FAILED(hr)) {
        delete fresh;
        return hr;
    }
    // This address is the host's: the picture takes it over, and the old
    // object, now in the other, goes with it.
    if (m_pApp) m_pApp->CacheClose(this, 2);
    FlushHappenings(HAPPEN_CLOSED);
    FlushHappenings(HAPPEN_VIEWCHANGED);
    // The two objects are exchanged byte by byte, without constructors or assignment. That works
    // only as long as nothing else keeps a pointer that has to follow the contents.
    alignas(OleClientObj) unsigned char tmp[sizeof(OleClientObj)];
    std::memcpy(tmp, static_cast<void*>(this), sizeof *this);
    std::memcpy(static_cast<void*>(this), static_cast<void*>(fresh), sizeof *this);
    std::memcpy(static_cast<void*>(fresh), tmp, sizeof *this);
    // The inner objects changed places with the rest, so their back pointers have to be turned
    // round as well.
    m_pInner->m_pObj = this;
    fresh->m_pInner->m_pObj = fresh;
    // This destroys the old object's contents, which now sit at the other address.
    delete fresh;
    return hr;
}
