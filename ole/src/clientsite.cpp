// The object's client site and advise sink.
#include "clientsite.h"

#include "hresult.h"
#include "oleapp.h"
#include "oledoc.h"
#include "olenotify.h"
#include "oleobj.h"
#include "olestr.h"

// Answers the calls an OLE object makes back to its container. One ObjSite holds the client site,
// the advise sink and the in-place interfaces as members, and the client site and the sink pass
// QueryInterface and counting back to it, so they share one identity and one count. Site calls act
// at once on the client object found through Obj(). Changes the sink hears of are turned into
// messages for the application's hidden window instead.
ObjSite::ObjSite(IntClientObj FAR* pInner)
    : m_refs(0), m_pInner(pInner), m_clientSite(this), m_adviseSink(this), m_inPlaceSite(this),
      m_inPlaceFrame(this), m_inPlaceUIWindow(this), m_pFrameActive(nullptr) {}

ObjSite::~ObjSite() {
    // What an in-place object left with us when it went away unannounced.
    if (m_pFrameActive) m_pFrameActive->Release();
    // These two references are kept in the inner object, so it must still be intact when the site
    // is destroyed. The pointers are nulled afterwards so that they are not released twice.
    if (m_pInner->m_pActiveObject) m_pInner->m_pActiveObject->Release();
    if (m_pInner->m_pInPlaceObject) m_pInner->m_pInPlaceObject->Release();
    m_pFrameActive = nullptr;
    m_pInner->m_pActiveObject = nullptr;
    m_pInner->m_pInPlaceObject = nullptr;
}

OleClientObj FAR* ObjSite::Obj() { return m_pInner->m_pObj; }

// Each interface is a separate member with its own address. IUnknown always yields the ObjSite
// itself, because COM compares that pointer to tell whether two interfaces belong to one object.
HRESULT ObjSite::QueryInterface(REFIID riid, void FAR* FAR* ppv) {
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    if (riid == IID_IUnknown)
        *ppv = static_cast<IUnknown*>(this);
    else if (riid == IID_IOleClientSite)
        *ppv = static_cast<IOleClientSite*>(&m_clientSite);
    else if (riid == IID_IAdviseSink)
        *ppv = static_cast<IAdviseSink*>(&m_adviseSink);
    else if (riid == IID_IOleInPlaceSite)
        *ppv = static_cast<IOleInPlaceSite*>(&m_inPlaceSite);
    else if (riid == IID_IOleInPlaceFrame)
        *ppv = static_cast<IOleInPlaceFrame*>(&m_inPlaceFrame);
    else if (riid == IID_IOleInPlaceUIWindow)
        *ppv = static_cast<IOleInPlaceUIWindow*>(&m_inPlaceUIWindow);
    if (!*ppv) return E_NOINTERFACE;
    static_cast<IUnknown*>(*ppv)->AddRef();
    return S_OK;
}

// ---- client site ----

HRESULT MOleClientSite::QueryInterface(REFIID riid, void FAR* FAR* ppv) {
    return m_pSite->QueryInterface(riid, ppv);
}
DWORD MOleClientSite::AddRef() { return m_pSite->AddRef(); }
DWORD MOleClientSite::Release() { return m_pSite->Release(); }

HRESULT MOleClientSite::SaveObject() {
    OleClientObj* obj = m_pSite->Obj();
    if (!obj->m_pOleObject) return S_OK;
    LPPERSISTSTORAGE ps = nullptr;
    HRESULT hr =
        obj->m_pOleObject->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&ps));
    OLECHECK(hr, "cannot IOleObject::QueryInterface");
    if (ps) {
        OLECHECK(OleSave(ps, obj->m_pStorage, TRUE), "cannot OleSave");
        ps->Release();
    }
    return S_OK;
}

// The answer rests on *ppmk alone: a path that leaves it null ends in E_FAIL. ONLYIFTHERE does so
// for the relative moniker while m_monikerAssigned is clear.
HRESULT MOleClientSite::GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, LPMONIKER FAR* ppmk) {
    if (!ppmk) return E_INVALIDARG;
    *ppmk = nullptr;
    OleClientObj* obj = m_pSite->Obj();
    OleClientDoc* doc = obj->m_pDoc;
    char delim[4] = "";
    LoadString(g_hInstOle2c, IDS_ITEMDELIMITER, delim, sizeof delim);
    // Names the object by the delimiter resource and its storage name. A failed call forces the
    // pointer back to null, because the code below tests only the pointer.
    auto item = [&](LPMONIKER* out) {
        HRESULT hr = CreateItemMoniker(delim, obj->m_storageName, out);
        OLECHECK(hr, "cannot CreateItemMoniker");
        if (FAILED(hr)) *out = nullptr;
    };
    switch (dwWhichMoniker) {
    case OLEWHICHMK_CONTAINER:
        if (doc && doc->m_pMoniker) {
            doc->m_pMoniker->AddRef();
            *ppmk = doc->m_pMoniker;
        }
        break;
    case OLEWHICHMK_OBJREL:
        switch (dwAssign) {
        case OLEGETMONIKER_ONLYIFTHERE:
            if (obj->m_monikerAssigned) item(ppmk);
            break;
        case OLEGETMONIKER_FORCEASSIGN:
            item(ppmk);
            obj->m_monikerAssigned = 1;
            if (*ppmk && obj->m_pOleObject)
                OLECHECK(obj->m_pOleObject->SetMoniker(OLEWHICHMK_OBJREL, *ppmk),
                         "cannot IOleObject::SetMoniker");
            break;
        case OLEGETMONIKER_UNASSIGN:
            obj->m_monikerAssigned = 0;
            break;
        // Builds the same moniker as FORCEASSIGN but touches neither the flag nor the object, so a
        // temporary name does not count as assigned.
        case OLEGETMONIKER_TEMPFORUSER:
            item(ppmk);
            break;
        }
        break;
    case OLEWHICHMK_OBJFULL: {
        LPMONIKER container = nullptr, rel = nullptr;
        // The container part comes with its own reference, which is released below like that of
        // the relative part. Without a container moniker nothing is composed and the call fails.
        GetMoniker(dwAssign, OLEWHICHMK_CONTAINER, &container);
        item(&rel);
        if (container && rel)
            OLECHECK(CreateGenericComposite(container, rel, ppmk), "cannot CreateGenericComposite");
        if (container) container->Release();
        if (rel) rel->Release();
        break;
    }
    }
    return *ppmk ? S_OK : E_FAIL;
}

HRESULT MOleClientSite::GetContainer(LPOLECONTAINER FAR* ppContainer) {
    if (!ppContainer) return E_INVALIDARG;
    *ppContainer = nullptr;
    OleClientObj* obj = m_pSite->Obj();
    if (!obj->m_pDocInner) return E_NOINTERFACE;
    return obj->m_pDocInner->QueryInterface(IID_IOleContainer,
                                            reinterpret_cast<void**>(ppContainer));
}

HRESULT MOleClientSite::ShowObject() {
    OleClientObj* obj = m_pSite->Obj();
    if (obj->m_pApp && !IsWindowVisible(obj->m_pApp->m_hwndFrame))
        ShowWindow(obj->m_pApp->m_hwndFrame, SW_SHOW);
    return S_OK;
}

HRESULT MOleClientSite::OnShowWindow(BOOL fShow) {
    OleClientObj* obj = m_pSite->Obj();
    obj->m_serverShown = fShow;
    // The OR can set the flag but not clear it. After fShow 1 and then 0, m_serverShown is 0 while
    // m_isRunning stays 1; OnClose clears it.
    obj->m_isRunning |= fShow;
    // The host hatches an object that is open in its server.
    if (obj->m_pDoc && obj->m_pDoc->m_pNotify) obj->m_pDoc->m_pNotify->Invalidate(obj);
    return S_OK;
}

HRESULT MOleClientSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// ---- advise sink ----

HRESULT MAdviseSink::QueryInterface(REFIID riid, void FAR* FAR* ppv) {
    return m_pSite->QueryInterface(riid, ppv);
}
DWORD MAdviseSink::AddRef() { return m_pSite->AddRef(); }
DWORD MAdviseSink::Release() { return m_pSite->Release(); }

void MAdviseSink::Post(OBJHAPPEN what) {
    OleClientObj* obj = m_pSite->Obj();
    // One pending notice of a kind per object is enough.
    obj->FlushHappenings(what);
    // A close goes out as WM_USER, other notices as WM_USER + 1. The message carries the bare
    // object pointer without a reference, so the object must still exist when the hidden window
    // handles it.
    if (obj->m_pApp && IsWindow(obj->m_pApp->m_hwndHidden))
        PostMessage(obj->m_pApp->m_hwndHidden, what == HAPPEN_CLOSED ? WM_USER : WM_USER + 1, 2,
                    reinterpret_cast<LPARAM>(obj));
}

void MAdviseSink::OnDataChange(FORMATETC FAR*, STGMEDIUM FAR*) {}
void MAdviseSink::OnRename(LPMONIKER) {}

void MAdviseSink::OnViewChange(DWORD dwAspect, LONG) {
    if (dwAspect == m_pSite->Obj()->m_aspect) Post(HAPPEN_VIEWCHANGED);
}

void MAdviseSink::OnSave() { Post(HAPPEN_VIEWCHANGED); }

void MAdviseSink::OnClose() {
    // Cleared inside the server's call, so the object already counts as stopped before the posted
    // notice is handled.
    m_pSite->Obj()->m_isRunning = 0;
    Post(HAPPEN_CLOSED);
}
