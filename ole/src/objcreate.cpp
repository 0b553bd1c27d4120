// The object's constructors: insert, paste, drop, copy, load from a storage
// or a compound file image, convert from OLE 1; and connecting a new or
// loaded object to its site, advise sink and the running cache.
#include <objstrm.h>

#include <cstring>

#include "hresult.h"
#include "oleapp.h"
#include "oledoc.h"
#include "olenotify.h"
#include "oleobj.h"
#include "olestr.h"

namespace {

// Keeps the sign bit, which SUCCEEDED and FAILED test, and the low 20 bits, and clears bits 20 to
// 30. 0x80040154 passes unchanged, while 0x80130154 would become 0x80030154.
HRESULT StatusOf(HRESULT hr) { return HRESULT(DWORD(hr) & 0x800FFFFFUL); }

// An object to be shown as an icon needs no content picture cached at creation; InitObject
// switches its aspect afterwards.
DWORD RenderFor(HGLOBAL hIcon) { return hIcon ? OLERENDER_NONE : OLERENDER_DRAW; }

} // namespace

// Runs the server and asks it to show itself at the place the host reports. A failure here leaves
// m_status as the constructor set it.
void OleClientObj::ShowNew() {
    if (!m_pOleObject || !m_pApp || !m_pDoc) return;
    OLECHECK(m_pApp->CacheRun(this), "cannot CacheRun");
    RECT r = {0, 0, 0, 0};
    if (m_pDoc->m_pNotify) m_pDoc->m_pNotify->Where(this, &r);
    OLECHECK(m_pOleObject->DoVerb(OLEIVERB_SHOW, nullptr, m_pInner->ClientSite(), -1,
                                  m_pDoc->m_hwndDoc, &r),
             "cannot IOleObject::DoVerb");
}

OleClientObj::OleClientObj(LPOLEOBJINFO lpInfo, OBJECTTYPE type, HGLOBAL hIcon) {
    InitMembers(lpInfo, nullptr);
    m_status = E_FAIL;
    LPDATAOBJECT data = nullptr;
    HRESULT hr = OleGetClipboard(&data);
    OLECHECK(hr, "cannot OleGetClipboard");
    if (SUCCEEDED(hr) && data) {
        m_status = StatusOf(CreateFromData(data, type, hIcon));
        data->Release();
    }
}

OleClientObj::OleClientObj(LPOLEOBJINFO lpInfo, GUID clsid, HGLOBAL hIcon) {
    InitMembers(lpInfo, nullptr);
    m_status = E_FAIL;
    HRESULT hr = OleCreate(clsid, IID_IOleObject, RenderFor(hIcon), nullptr, m_pInner->ClientSite(),
                           m_pStorage, reinterpret_cast<void**>(&m_pOleObject));
    OLECHECK(hr, "cannot OleCreate");
    if (FAILED(hr)) {
        // The other methods take a non-null m_pOleObject for a usable object, so a failed creation
        // must not leave anything in it.
        m_pOleObject = nullptr;
        return;
    }
    if (SUCCEEDED(InitObject(hIcon, FALSE))) m_status = S_OK;
    ShowNew();
}

OleClientObj::OleClientObj(LPOLEOBJINFO lpInfo, GUID clsid, LPCSTR lpszText) {
    InitMembers(lpInfo, nullptr);
    m_status = E_FAIL;
    HRESULT hr = OleCreate(clsid, IID_IOleObject, OLERENDER_DRAW, nullptr, m_pInner->ClientSite(),
                           m_pStorage, reinterpret_cast<void**>(&m_pOleObject));
    OLECHECK(hr, "cannot OleCreate");
    if (FAILED(hr)) {
        m_pOleObject = nullptr;
        return;
    }
    if (SUCCEEDED(InitObject(0, FALSE))) m_status = S_OK;
    FillWithText(lpszText);
}

// Works on an object that already exists: the server is started, given the text, asked to update
// and closed again. Only S_OK counts as updated; S_FALSE from Update, though a success code, sets
// m_updateFailed. m_status is not touched.
void OleClientObj::FillWithText(LPCSTR lpszText) {
    if (!m_pApp || FAILED(m_pApp->CacheRun(this))) return;
    SetTextData(lpszText ? lpszText : "", FALSE);
    HRESULT hr = m_pOleObject->Update();
    OLECHECK(hr, "cannot IOleObject::Update");
    m_isRunning = hr == S_OK;
    m_updateFailed = hr != S_OK;
    m_pApp->CacheClose(this, 1);
}

// Copies through storage: the source writes itself into this object's own storage, and the copy is
// loaded from there like a saved object. The text is filled in only after a load that succeeded.
OleClientObj::OleClientObj(LPOLEOBJINFO lpInfo, OleClientObj FAR* pSource, LPCSTR lpszText) {
    InitMembers(lpInfo, nullptr);
    if (pSource && m_pStorage) pSource->Write(m_pStorage);
    m_status = StatusOf(CreateFromStorage(m_pStorage, FALSE));
    if (SUCCEEDED(m_status)) FillWithText(lpszText);
}

// The result says whether an object was created and can be shown, m_status whether it was also set
// up; the two differ when InitObject fails after a successful creation.
bool OleClientObj::CreateFromFile(LPCSTR lpszFile, HGLOBAL hIcon) {
    m_status = E_FAIL;
    HRESULT hr = OleCreateFromFile(CLSID_NULL, lpszFile, IID_IOleObject, RenderFor(hIcon), nullptr,
                                   m_pInner->ClientSite(), m_pStorage,
                                   reinterpret_cast<void**>(&m_pOleObject));
    OLECHECK(hr, "cannot OleCreateFromFile");
    if (FAILED(hr)) {
        m_pOleObject = nullptr;
        return false;
    }
    if (SUCCEEDED(InitObject(hIcon, FALSE))) m_status = S_OK;
    return true;
}

OleClientObj::OleClientObj(LPOLEOBJINFO lpInfo, LPCSTR lpszFile, HGLOBAL hIcon, BOOL fShow) {
    InitMembers(lpInfo, nullptr);
    if (CreateFromFile(lpszFile, hIcon) && fShow) ShowNew();
}

OleClientObj::OleClientObj(LPOLEOBJINFO lpInfo, HDROP hDrop, UINT iFile) {
    InitMembers(lpInfo, nullptr);
    char name[144] = "";
    DragQueryFile(hDrop, iFile, name, sizeof name);
    CreateFromFile(name, 0);
}

OleClientObj::OleClientObj(LPOLEOBJINFO lpInfo, OleClientObj FAR* pSource) {
    InitMembers(lpInfo, nullptr);
    if (pSource && m_pStorage) pSource->Write(m_pStorage);
    m_status = StatusOf(CreateFromStorage(m_pStorage, FALSE));
}

OleClientObj::OleClientObj(LPOLEOBJINFO lpInfo, LPDATAOBJECT pData, HGLOBAL hIcon) {
    InitMembers(lpInfo, nullptr);
    // A drop in the scrolling band carries the scroll bit beside the effect.
    DWORD effect = m_pDoc ? m_pDoc->m_dropEffect & ~DWORD(DROPEFFECT_SCROLL) : 0;
    // Only an exact DROPEFFECT_LINK makes a link. An effect of 0x80000004, link with scrolling, is
    // masked to 4 and still counts; copy, move or no document gives an embedded object.
    m_status =
        StatusOf(CreateFromData(pData, effect == DROPEFFECT_LINK ? OT_LINKED : OT_EMBEDDED, hIcon));
}

OleClientObj::OleClientObj(LPOLEOBJINFO lpInfo, HGLOBAL hMem) {
    InitMembers(lpInfo, nullptr);
    LPLOCKBYTES lb = nullptr;
    // TRUE hands hMem to the lock bytes, whose last release frees it. The caller must therefore
    // not use or free the block after this constructor, whether it succeeded or not.
    HRESULT hr = CreateLockBytesOnHGlobal(hMem, TRUE, &lb);
    OLECHECK(hr, "cannot CreateLockBytesOnHGlobal");
    if (FAILED(hr) || !lb) {
        // The block is ours either way.
        if (hMem) GlobalFree(hMem);
        m_status = StatusOf(FAILED(hr) ? hr : E_FAIL);
        return;
    }
    LPSTORAGE tmp = nullptr;
    hr = StgOpenStorageOnILockBytes(
        lb, nullptr, STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, nullptr, 0, &tmp);
    OLECHECK(hr, "cannot StgOpenStorageOnILockBytes");
    if (SUCCEEDED(hr) && tmp && m_pStorage) {
        // The image is copied into the object's own storage without exclusions, so the temporary
        // storage and the memory under it can go before the object is loaded.
        hr = tmp->CopyTo(0, nullptr, nullptr, m_pStorage);
        OLECHECK(hr, "cannot IStorage::CopyTo");
        OLECHECK(m_pStorage->Commit(STGC_OVERWRITE), "cannot IStorage::Commit");
    }
    if (tmp) tmp->Release();
    lb->Release();
    // An image that is no compound file fails as such, not as a load.
    m_status = StatusOf(FAILED(hr) ? hr : CreateFromStorage(m_pStorage, FALSE));
}

// Connects a created or loaded object to its host: type, advise sinks, host names, contained
// state, then the optional icon and the optional run that fills the cache. hr carries a failure
// forward and makes later steps skip, except for the icon switch and the final flushing.
HRESULT OleClientObj::InitObject(HGLOBAL hIcon, BOOL fRun) {
    if (!m_pOleObject) return E_FAIL;
    DWORD misc = 0;
    HRESULT hr = m_pOleObject->GetMiscStatus(m_aspect, &misc);
    OLECHECK(hr, "cannot IOleObject::GetMiscStatus");
    if (SUCCEEDED(hr))
        m_type = (misc & OLEMISC_STATIC)         ? OT_STATIC
                 : (misc & OLEMISC_ISLINKOBJECT) ? OT_LINKED
                                                 : OT_EMBEDDED;
    LPVIEWOBJECT view = nullptr;
    hr = m_pOleObject->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view));
    OLECHECK(hr, "cannot IOleObject::QueryInterface");
    if (SUCCEEDED(hr) && view) {
        hr = view->SetAdvise(m_aspect, 0, m_pInner->AdviseSink());
        OLECHECK(hr, "cannot IViewObject::SetAdvise");
        view->Release();
    }
    if (SUCCEEDED(hr) && m_type != OT_STATIC) {
        hr = m_pOleObject->Advise(m_pInner->AdviseSink(), &m_adviseConn);
        OLECHECK(hr, "cannot IOleObject::Advise");
    }
    if (SUCCEEDED(hr) && m_type != OT_STATIC) {
        char appName[128] = "", docName[128] = "";
        if (m_pApp) GetAtomName(m_pApp->m_atomAppName, appName, sizeof appName);
        if (m_pDoc) GetAtomName(m_pDoc->m_atomName, docName, sizeof docName);
        hr = m_pOleObject->SetHostNames(appName, docName);
        OLECHECK(hr, "cannot IOleObject::SetHostNames");
    }
    if (SUCCEEDED(hr))
        OLECHECK(OleSetContainedObject(m_pOleObject, TRUE), "cannot OleSetContainedObject");
    if (hIcon) {
        m_aspect = DVASPECT_ICON;
        BOOL mustUpdate = FALSE;
        OLECHECK(OleStdSwitchDisplayAspect(m_pOleObject, &m_aspect, DVASPECT_ICON, hIcon, FALSE,
                                           FALSE, m_pInner->AdviseSink(), &mustUpdate),
                 "cannot OleStdSwitchDisplayAspect");
    }
    if (SUCCEEDED(hr) && fRun && m_pApp) {
        hr = m_pApp->CacheRun(this);
        OLECHECK(hr, "cannot CacheRun");
        if (SUCCEEDED(hr) && m_aspect == DVASPECT_CONTENT) {
            LPOLECACHE cache = nullptr;
            if (m_pOleObject->QueryInterface(IID_IOleCache, reinterpret_cast<void**>(&cache)) ==
                    S_OK &&
                cache) {
                // Clipboard format 0 leaves the choice of format to the object, and
                // ADVF_PRIMEFIRST asks for the data at once rather than at the next change, while
                // the server is still running.
                FORMATETC fe = {0, nullptr, m_aspect, -1, TYMED_NULL};
                DWORD conn = 0;
                hr = cache->Cache(&fe, ADVF_PRIMEFIRST, &conn);
                OLECHECK(hr, "cannot IOleCache::Cache");
                cache->Release();
            }
        }
    }
    if (SUCCEEDED(hr) && fRun && m_pApp)
        OLECHECK(hr = m_pApp->CacheClose(this, 1), "cannot CacheClose");
    if (SUCCEEDED(hr)) hr = GetLatestSize();
    // The steps above can make the server report changes. Notifications queued for them are
    // dropped, on failure as well, so the host is not told of the setup itself.
    FlushHappenings(HAPPEN_VIEWCHANGED);
    FlushHappenings(HAPPEN_CLOSED);
    return hr;
}

HRESULT OleClientObj::CreateFromData(LPDATAOBJECT pData, OBJECTTYPE type, HGLOBAL hIcon) {
    HRESULT hr;
    void** out = reinterpret_cast<void**>(&m_pOleObject);
    LPOLECLIENTSITE site = m_pInner->ClientSite();
    switch (type) {
    case OT_LINKED:
        hr = OleCreateLinkFromData(pData, IID_IOleObject, RenderFor(hIcon), nullptr, site,
                                   m_pStorage, out);
        OLECHECK(hr, "cannot OleCreateLinkFromData");
        break;
    case OT_EMBEDDED:
        hr = OleCreateFromData(pData, IID_IOleObject, RenderFor(hIcon), nullptr, site, m_pStorage,
                               out);
        OLECHECK(hr, "cannot OleCreateFromData");
        break;
    case OT_STATIC:
        hr = OleCreateStaticFromData(pData, IID_IOleObject, RenderFor(hIcon), nullptr, site,
                                     m_pStorage, out);
        OLECHECK(hr, "cannot OleCreateStaticFromData");
        break;
    default:
        return E_FAIL;
    }
    if (FAILED(hr)) {
        m_pOleObject = nullptr;
        return hr;
    }
    return InitObject(hIcon, FALSE);
}

// The Version-Info stream is read before OleLoad, because InitObject uses m_aspect for the misc
// status and the view advise.
HRESULT OleClientObj::CreateFromStorage(LPSTORAGE pStorage, BOOL fRun) {
    if (!m_pDoc) return E_FAIL;
    BYTE version = 1;
    BYTE rec[10] = {};
    DWORD got = 0;
    if (LPSTREAM s = m_pDoc->OpenChildStream(pStorage, "Version-Info")) {
        DWORD one = 0;
        s->Read(&version, 1, &one);
        // The second byte overwrites the first, so it alone is the version. A stream with fewer
        // than two bytes counts as version 1, like a missing one.
        if (one == 1) s->Read(&version, 1, &one);
        if (one != 1) version = 1;
        s->Read(rec, sizeof rec, &got);
        s->Release();
    }
    if (version == 1) {
        m_extent = {0, 0};
        m_resizePending = 0;
        m_aspect = DVASPECT_CONTENT;
    } else if (version == 2) {
        m_aspect = DVASPECT_CONTENT;
    } else if (version == 3 && got == sizeof rec) {
        // A record cut short changes nothing.
        m_extent.cx = int16_t(rec[0] | rec[1] << 8);
        // Low byte first, as in the other fields: 0x2C 0x01 gives 300, and 0x9C 0xFF gives -100
        // through the int16_t cast.
        m_extent.cy = int16_t(rec[2] | rec[3] << 8);
        m_resizePending = BOOL(rec[4] | rec[5] << 8);
        m_aspect = DWORD(rec[6]) | DWORD(rec[7]) << 8 | DWORD(rec[8]) << 16 | DWORD(rec[9]) << 24;
    }
    if (!pStorage) return E_FAIL;
    HRESULT hr = OleLoad(pStorage, IID_IOleObject, m_pInner->ClientSite(),
                         reinterpret_cast<void**>(&m_pOleObject));
    OLECHECK(hr, "cannot OleLoad");
    if (FAILED(hr)) {
        m_pOleObject = nullptr;
        return hr;
    }
    return InitObject(0, fRun);
}

// The server is closed first, then the connections made in InitObject are cut, and the object is
// released last, since cutting them needs the pointer. The return value is that of CacheClose
// alone. A second call finds m_pOleObject null and ends early.
HRESULT OleClientObj::Unload() {
    HRESULT hr = m_pApp ? m_pApp->CacheClose(this, 3) : S_OK;
    if (!m_pOleObject) return hr;
    if (m_adviseConn) {
        OLECHECK(m_pOleObject->Unadvise(m_adviseConn), "cannot IOleObject::Unadvise");
        m_adviseConn = 0;
    }
    LPVIEWOBJECT view = nullptr;
    if (SUCCEEDED(m_pOleObject->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view))) &&
        view) {
        // A null sink replaces the one InitObject set, so an object that others still hold no
        // longer reports view changes to this site.
        OLECHECK(view->SetAdvise(m_aspect, 0, nullptr), "cannot IViewObject::SetAdvise");
        view->Release();
    }
    m_pOleObject->Release();
    m_pOleObject = nullptr;
    return hr;
}
