// Link objects, the default link handler's part: they keep the moniker of
// their source and a copy of its picture, bind to the source when run, and
// update from it automatically (while bound) or when asked.  Stored in the
// public layouts: "\1Ole" (version, link flag, update option, the absolute
// source moniker with its class, the source's class) and "\2OlePres000"
// (format, aspect, extent and the picture).
#include <ole2/regdb.h>

#include <cstring>
#include <string>
#include <vector>

#include "../com/olestate.h"
#include "../com/unknown.h"
#include "linkobj.h"
#include "namemoniker.h"
#include "picture.h"
#include "presstream.h"

namespace {

constexpr char kOle[] = "\1Ole";
constexpr char kPres[] = "\2OlePres000";
constexpr char kIconPres[] = "\2OlePres001";
constexpr DWORD kOleVersion = 0x02000001;
constexpr DWORD kLinkFlag = 1;
constexpr LONG kIconExtent = 847;

using namespace ole2::stm;

// Bytes of a picture block, and a new block of them.
std::string Bytes(HGLOBAL h) {
    std::string out;
    DWORD n = h ? GlobalSize(h) : 0;
    const char* p = n ? static_cast<const char*>(GlobalLock(h)) : nullptr;
    if (p) out.assign(p, n);
    if (p) GlobalUnlock(h);
    return out;
}
HGLOBAL Block(const std::string& bytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(bytes.size()));
    if (!h) return 0;
    if (!bytes.empty()) {
        std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
        GlobalUnlock(h);
    }
    return h;
}

HRESULT CreateIn(LPSTORAGE stg, const char* name, LPSTREAM* out) {
    return stg->CreateStream(name, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, out);
}
HRESULT OpenIn(LPSTORAGE stg, const char* name, LPSTREAM* out) {
    return stg->OpenStream(name, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0, out);
}

class LinkObject final : public IOleObject,
                         public IOleLink,
                         public IPersistStorage,
                         public IDataObject,
                         public IViewObject2,
                         public IRunnableObject {
public:
    LinkObject() {
        m_cache.push_back({{0, nullptr, DVASPECT_CONTENT, -1, TYMED_NULL}, 0, nullptr, 1});
    }
    ~LinkObject() {
        UnbindSource();
        if (m_mk) m_mk->Release();
        if (m_site) m_site->Release();
        if (m_viewSink) m_viewSink->Release();
        for (LPADVISESINK s : m_sinks)
            if (s) s->Release();
    }
    LPMONIKER m_mk = nullptr;
    CLSID m_class = CLSID_NULL;
    void SetPicture(const std::string& picture, SIZEL extent) {
        m_picture = picture;
        m_extent = extent;
        m_hasPicture = true;
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_INVALIDARG;
        if (riid == IID_IUnknown || riid == IID_IOleObject)
            *ppv = static_cast<IOleObject*>(this);
        else if (riid == IID_IOleLink)
            *ppv = static_cast<IOleLink*>(this);
        else if (riid == IID_IPersistStorage || riid == IID_IPersist)
            *ppv = static_cast<IPersistStorage*>(this);
        else if (riid == IID_IDataObject)
            *ppv = static_cast<IDataObject*>(this);
        else if (riid == IID_IViewObject || riid == IID_IViewObject2)
            *ppv = static_cast<IViewObject2*>(this);
        else if (riid == IID_IRunnableObject)
            *ppv = static_cast<IRunnableObject*>(this);
        else if (riid == IID_IOleCache)
            *ppv = static_cast<IOleCache*>(&m_cachePart);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    DWORD AddRef() override { return ++m_refs; }
    DWORD Release() override {
        DWORD r = --m_refs;
        if (!r) delete this;
        return r;
    }

    // ---- IOleObject ----
    HRESULT SetClientSite(LPOLECLIENTSITE s) override {
        if (s) s->AddRef();
        if (m_site) m_site->Release();
        m_site = s;
        return S_OK;
    }
    HRESULT GetClientSite(LPOLECLIENTSITE* out) override {
        if (!out) return E_INVALIDARG;
        *out = m_site;
        if (m_site) m_site->AddRef();
        return S_OK;
    }
    HRESULT SetHostNames(LPCSTR, LPCSTR) override { return S_OK; }
    HRESULT Close(DWORD) override {
        bool was = m_source != nullptr;
        UnbindSource();
        if (was)
            for (LPADVISESINK s : Sinks())
                s->OnClose();
        return S_OK;
    }
    HRESULT SetMoniker(DWORD, LPMONIKER) override { return S_OK; }
    HRESULT GetMoniker(DWORD, DWORD, LPMONIKER* out) override {
        if (out) *out = nullptr;
        return E_FAIL;
    }
    HRESULT InitFromData(LPDATAOBJECT, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT GetClipboardData(DWORD, LPDATAOBJECT* out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT DoVerb(LONG verb, MSG* msg, LPOLECLIENTSITE site, LONG lindex, HWND hwnd,
                   LPCRECT rect) override {
        HRESULT hr = BindToSource(0, nullptr);
        if (FAILED(hr)) return hr;
        return m_source->DoVerb(verb, msg, site, lindex, hwnd, rect);
    }
    HRESULT EnumVerbs(LPENUMOLEVERB* out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        return m_source ? m_source->EnumVerbs(out) : OLEOBJ_E_NOVERBS;
    }
    HRESULT Update() override { return Update(nullptr); }
    // Up to date while the source has not changed since the last update; a
    // source whose time cannot be had is not.
    HRESULT IsUpToDate() override {
        if (!m_mk) return OLE_E_CANT_BINDTOSOURCE;
        FILETIME t;
        LPBC pbc = nullptr;
        CreateBindCtx(0, &pbc);
        HRESULT hr = m_mk->GetTimeOfLastChange(pbc, nullptr, &t);
        if (pbc) pbc->Release();
        if (FAILED(hr)) return S_FALSE;
        return t.dwLowDateTime == m_updated.dwLowDateTime &&
                       t.dwHighDateTime == m_updated.dwHighDateTime
                   ? S_OK
                   : S_FALSE;
    }
    HRESULT GetUserClassID(CLSID* c) override {
        if (!c) return E_INVALIDARG;
        *c = m_class;
        return S_OK;
    }
    HRESULT GetUserType(DWORD form, char** out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        if (m_source && SUCCEEDED(m_source->GetUserType(form, out)) && *out) return S_OK;
        std::string type = m_userType;
        if (type.empty()) {
            char buf[128] = "";
            LONG cb = sizeof buf;
            std::string key = ole2::detail::ClassKey(m_class);
            if (!key.empty() && RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), buf, &cb) == 0)
                type = buf;
        }
        if (type.empty()) type = "Object";
        *out = ole2::TaskString(type);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT SetExtent(DWORD aspect, LPSIZEL s) override {
        return m_source ? m_source->SetExtent(aspect, s) : OLE_E_NOTRUNNING;
    }
    HRESULT GetExtent(DWORD aspect, LPSIZEL s) override {
        if (!s) return E_INVALIDARG;
        if (aspect == DVASPECT_ICON) {
            *s = {kIconExtent, kIconExtent};
            return S_OK;
        }
        // A link not yet updated has no size of its own.
        *s = m_hasPicture ? m_extent : SIZEL{0, 0};
        return S_OK;
    }
    HRESULT Advise(LPADVISESINK s, DWORD* conn) override {
        if (!s || !conn) return E_INVALIDARG;
        s->AddRef();
        m_sinks.push_back(s);
        *conn = DWORD(m_sinks.size());
        return S_OK;
    }
    HRESULT Unadvise(DWORD conn) override {
        if (!conn || conn > m_sinks.size() || !m_sinks[conn - 1]) return OLE_E_NOCONNECTION;
        m_sinks[conn - 1]->Release();
        m_sinks[conn - 1] = nullptr;
        return S_OK;
    }
    HRESULT EnumAdvise(IEnumSTATDATA** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetMiscStatus(DWORD, DWORD* misc) override {
        if (!misc) return E_INVALIDARG;
        *misc = OLEMISC_ISLINKOBJECT | OLEMISC_CANTLINKINSIDE;
        return S_OK;
    }
    HRESULT SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // ---- IOleLink ----
    HRESULT SetUpdateOptions(DWORD opt) override {
        if (opt != OLEUPDATE_ALWAYS && opt != OLEUPDATE_ONCALL) return E_INVALIDARG;
        m_updateOpt = opt;
        if (m_source && opt == OLEUPDATE_ALWAYS && !m_sourceConn)
            m_source->Advise(&m_sourceSink, &m_sourceConn);
        if (m_source && opt == OLEUPDATE_ONCALL && m_sourceConn) {
            m_source->Unadvise(m_sourceConn);
            m_sourceConn = 0;
        }
        return S_OK;
    }
    HRESULT GetUpdateOptions(DWORD* opt) override {
        if (!opt) return E_INVALIDARG;
        *opt = m_updateOpt;
        return S_OK;
    }
    HRESULT SetSourceMoniker(LPMONIKER mk, REFCLSID clsid) override {
        UnbindSource();
        if (mk) mk->AddRef();
        if (m_mk) m_mk->Release();
        m_mk = mk;
        m_class = clsid;
        m_displayName.clear();
        m_updated = {0, 0};
        return S_OK;
    }
    HRESULT GetSourceMoniker(LPMONIKER* out) override {
        if (!out) return E_INVALIDARG;
        *out = m_mk;
        if (!m_mk) return MK_E_UNAVAILABLE;
        m_mk->AddRef();
        return S_OK;
    }
    // A name that parses becomes the moniker; another is only kept.
    HRESULT SetSourceDisplayName(LPCSTR name) override {
        if (!name) return E_INVALIDARG;
        LPMONIKER mk = nullptr;
        DWORD eaten = 0;
        LPBC pbc = nullptr;
        CreateBindCtx(0, &pbc);
        HRESULT hr = MkParseDisplayName(pbc, const_cast<LPSTR>(name), &eaten, &mk);
        if (pbc) pbc->Release();
        SetSourceMoniker(SUCCEEDED(hr) ? mk : nullptr, m_class);
        if (mk) mk->Release();
        if (FAILED(hr)) m_displayName = name;
        return S_OK;
    }
    HRESULT GetSourceDisplayName(LPSTR* out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        if (m_mk) return m_mk->GetDisplayName(nullptr, nullptr, out);
        if (m_displayName.empty()) return MK_E_UNAVAILABLE;
        *out = ole2::TaskString(m_displayName);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT BindToSource(DWORD, LPBC pbc) override {
        if (m_source) return S_OK;
        if (!m_mk) return OLE_E_CANT_BINDTOSOURCE;
        LPBC own = nullptr;
        if (!pbc && SUCCEEDED(CreateBindCtx(0, &own))) pbc = own;
        LPOLEOBJECT src = nullptr;
        HRESULT hr =
            m_mk->BindToObject(pbc, nullptr, IID_IOleObject, reinterpret_cast<void**>(&src));
        if (own) own->Release();
        if (FAILED(hr) || !src) return OLE_E_CANT_BINDTOSOURCE;
        CLSID c;
        if (SUCCEEDED(src->GetUserClassID(&c))) m_class = c;
        m_source = src;
        if (m_updateOpt == OLEUPDATE_ALWAYS) m_source->Advise(&m_sourceSink, &m_sourceConn);
        return S_OK;
    }
    HRESULT BindIfRunning() override {
        if (m_source) return S_OK;
        if (!m_mk) return S_FALSE;
        LPBC pbc = nullptr;
        CreateBindCtx(0, &pbc);
        HRESULT hr =
            m_mk->IsRunning(pbc, nullptr, nullptr) == S_OK ? BindToSource(0, pbc) : S_FALSE;
        if (pbc) pbc->Release();
        return hr;
    }
    HRESULT GetBoundSource(LPUNKNOWN* out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        if (!m_source) return E_FAIL;
        return m_source->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(out));
    }
    HRESULT UnbindSource() override {
        if (!m_source) return S_OK;
        LPOLEOBJECT src = m_source;
        m_source = nullptr;
        if (m_sourceConn) src->Unadvise(m_sourceConn);
        m_sourceConn = 0;
        src->Release();
        return S_OK;
    }
    // Binds, copies the source's picture and size, and tells the sinks.
    HRESULT Update(LPBC pbc) override {
        bool wasBound = m_source != nullptr;
        HRESULT hr = BindToSource(0, pbc);
        if (FAILED(hr)) return OLE_E_CANT_BINDTOSOURCE;
        LPDATAOBJECT data = nullptr;
        hr = m_source->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data));
        if (SUCCEEDED(hr) && data) {
            FORMATETC fe = {CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
            STGMEDIUM m = {};
            hr = data->GetData(&fe, &m);
            if (SUCCEEDED(hr)) {
                m_picture = Bytes(m.hGlobal);
                ReleaseStgMedium(&m);
            }
            data->Release();
        }
        SIZEL sz;
        if (SUCCEEDED(hr) && SUCCEEDED(m_source->GetExtent(DVASPECT_CONTENT, &sz))) m_extent = sz;
        if (SUCCEEDED(hr)) {
            m_hasPicture = true;
            FILETIME t;
            if (SUCCEEDED(m_mk->GetTimeOfLastChange(pbc, nullptr, &t))) m_updated = t;
        }
        if (!wasBound && m_updateOpt == OLEUPDATE_ONCALL) UnbindSource();
        if (FAILED(hr)) return hr;
        if (m_viewSink && (m_viewAspects & DVASPECT_CONTENT))
            m_viewSink->OnViewChange(DVASPECT_CONTENT, -1);
        return S_OK;
    }

    // ---- IPersistStorage ----
    HRESULT GetClassID(LPCLSID c) override { return GetUserClassID(c); }
    HRESULT IsDirty() override { return S_OK; }
    HRESULT InitNew(LPSTORAGE) override { return S_OK; }
    HRESULT Load(LPSTORAGE stg) override {
        if (!stg) return E_INVALIDARG;
        HRESULT hr = LoadOle(stg);
        if (FAILED(hr)) return hr;
        m_hasPicture = ole2::detail::ReadPresentation(stg, kPres, m_picture, &m_extent);
        if (ole2::detail::ReadPresentation(stg, kIconPres, m_icon, nullptr))
            m_cachePart.Add(DVASPECT_ICON);
        LPSTR type = nullptr;
        CLIPFORMAT cf;
        if (SUCCEEDED(ReadFmtUserTypeStg(stg, &cf, &type)) && type) {
            m_userType = type;
            FreeTask(type);
        }
        return S_OK;
    }
    HRESULT Save(LPSTORAGE stg, BOOL) override {
        if (!stg) return E_INVALIDARG;
        HRESULT hr = SaveOle(stg);
        if (SUCCEEDED(hr) && m_hasPicture)
            hr = ole2::detail::WritePresentation(stg, kPres, DVASPECT_CONTENT, m_extent, m_picture);
        if (SUCCEEDED(hr) && !m_icon.empty())
            hr = ole2::detail::WritePresentation(stg, kIconPres, DVASPECT_ICON,
                                                 {kIconExtent, kIconExtent}, m_icon);
        return hr;
    }
    HRESULT SaveCompleted(LPSTORAGE) override { return S_OK; }
    HRESULT HandsOffStorage() override { return S_OK; }

    // ---- IDataObject: the copies of the pictures ----
    const std::string* PictureFor(LPFORMATETC fe) {
        if (!fe || fe->cfFormat != CF_METAFILEPICT || !(fe->tymed & TYMED_MFPICT)) return nullptr;
        if (fe->dwAspect == DVASPECT_ICON) return m_icon.empty() ? nullptr : &m_icon;
        return m_hasPicture && fe->dwAspect == DVASPECT_CONTENT ? &m_picture : nullptr;
    }
    HRESULT GetData(LPFORMATETC fe, LPSTGMEDIUM m) override {
        if (!m) return E_INVALIDARG;
        const std::string* pic = PictureFor(fe);
        if (!pic) return fe && fe->cfFormat == CF_METAFILEPICT ? OLE_E_BLANK : DV_E_FORMATETC;
        m->tymed = TYMED_MFPICT;
        m->hGlobal = Block(*pic);
        m->pUnkForRelease = nullptr;
        return m->hGlobal ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT GetDataHere(LPFORMATETC, LPSTGMEDIUM) override { return DV_E_FORMATETC; }
    HRESULT QueryGetData(LPFORMATETC fe) override { return PictureFor(fe) ? S_OK : DV_E_FORMATETC; }
    HRESULT GetCanonicalFormatEtc(LPFORMATETC, LPFORMATETC) override { return E_NOTIMPL; }
    HRESULT SetData(LPFORMATETC, LPSTGMEDIUM, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT DAdvise(FORMATETC*, DWORD, LPADVISESINK, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT DUnadvise(DWORD) override { return OLE_E_NOCONNECTION; }
    HRESULT EnumDAdvise(IEnumSTATDATA** out) override {
        if (out) *out = nullptr;
        return OLE_E_ADVISENOTSUPPORTED;
    }

    // ---- IViewObject2: a bound source draws its content itself; else the
    // copy is played, and a blank link says so ----
    HRESULT Draw(DWORD aspect, LONG lindex, void* aspectInfo, DVTARGETDEVICE* ptd, HDC target,
                 HDC hdc, LPCRECTL bounds, LPCRECTL wbounds, BOOL(FAR PASCAL* cont)(DWORD),
                 DWORD arg) override {
        LPVIEWOBJECT view = nullptr;
        if (m_source && aspect == DVASPECT_CONTENT &&
            SUCCEEDED(m_source->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view))) &&
            view) {
            HRESULT hr = view->Draw(aspect, lindex, aspectInfo, ptd, target, hdc, bounds, wbounds,
                                    cont, arg);
            view->Release();
            if (SUCCEEDED(hr)) return hr;
        }
        FORMATETC fe = {CF_METAFILEPICT, nullptr, aspect, -1, TYMED_MFPICT};
        const std::string* pic = PictureFor(&fe);
        if (!pic) return OLE_E_BLANK;
        SIZEL extent = aspect == DVASPECT_ICON ? SIZEL{kIconExtent, kIconExtent} : m_extent;
        if (hdc && bounds) ole2::detail::DrawPicture(hdc, *pic, extent, bounds);
        return S_OK;
    }
    HRESULT GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override {
        return E_NOTIMPL;
    }
    HRESULT Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT Unfreeze(DWORD) override { return E_NOTIMPL; }
    HRESULT SetAdvise(DWORD aspects, DWORD, LPADVISESINK s) override {
        if (s) s->AddRef();
        if (m_viewSink) m_viewSink->Release();
        m_viewSink = s;
        m_viewAspects = aspects;
        return S_OK;
    }
    HRESULT GetAdvise(DWORD* aspects, DWORD* advf, LPADVISESINK* out) override {
        if (aspects) *aspects = m_viewAspects;
        if (advf) *advf = 0;
        if (out) {
            *out = m_viewSink;
            if (m_viewSink) m_viewSink->AddRef();
        }
        return S_OK;
    }
    HRESULT GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL s) override {
        return GetExtent(aspect, s);
    }

    // ---- IRunnableObject: running is being bound ----
    HRESULT GetRunningClass(LPCLSID c) override { return GetUserClassID(c); }
    HRESULT Run(LPBC pbc) override { return BindToSource(0, pbc); }
    BOOL IsRunning() override { return m_source != nullptr; }
    HRESULT LockRunning(BOOL, BOOL) override { return S_OK; }
    HRESULT SetContainedObject(BOOL) override { return S_OK; }

private:
    // Its SetData is not the data object's: a part of its own.
    struct CachePart final : IOleCache {
        LinkObject* o;
        std::vector<STATDATA> entries;
        DWORD next = 2;
        explicit CachePart(LinkObject* owner) : o(owner) {}
        HRESULT QueryInterface(REFIID riid, void** ppv) override {
            return o->QueryInterface(riid, ppv);
        }
        DWORD AddRef() override { return o->AddRef(); }
        DWORD Release() override { return o->Release(); }
        void Add(DWORD aspect) {
            FORMATETC fe = {0, nullptr, aspect, -1, TYMED_NULL};
            DWORD c;
            Cache(&fe, 0, &c);
        }
        HRESULT Cache(LPFORMATETC fe, DWORD advf, DWORD* conn) override {
            if (!fe || !conn) return E_INVALIDARG;
            if (fe->dwAspect != DVASPECT_CONTENT && fe->dwAspect != DVASPECT_ICON)
                return DV_E_DVASPECT;
            for (const STATDATA& sd : o->m_cache)
                if (sd.formatetc.dwAspect == fe->dwAspect) {
                    *conn = sd.dwConnection;
                    return CACHE_S_SAMECACHE;
                }
            *conn = next++;
            o->m_cache.push_back({*fe, advf, nullptr, *conn});
            return S_OK;
        }
        HRESULT Uncache(DWORD conn) override {
            for (auto it = o->m_cache.begin(); it != o->m_cache.end(); ++it)
                if (it->dwConnection == conn) {
                    if (it->formatetc.dwAspect == DVASPECT_ICON) o->m_icon.clear();
                    o->m_cache.erase(it);
                    return S_OK;
                }
            return OLE_E_NOCONNECTION;
        }
        HRESULT EnumCache(IEnumSTATDATA** out) override {
            if (!out) return E_INVALIDARG;
            *out = new ole2::ListEnum<IEnumSTATDATA, STATDATA>(IID_IEnumSTATDATA, o->m_cache);
            return S_OK;
        }
        HRESULT InitCache(LPDATAOBJECT) override { return E_NOTIMPL; }
        // The icon picture given is copied; the caller keeps its block.
        HRESULT SetData(LPFORMATETC fe, STGMEDIUM* m, BOOL release) override {
            if (!fe || !m || fe->dwAspect != DVASPECT_ICON || fe->cfFormat != CF_METAFILEPICT ||
                m->tymed != TYMED_MFPICT)
                return DV_E_FORMATETC;
            o->m_icon = Bytes(m->hGlobal);
            if (release) ReleaseStgMedium(m);
            return S_OK;
        }
    };

    // The source's notifications; it lives as long as the link.
    struct SourceSink final : IAdviseSink {
        LinkObject* o;
        explicit SourceSink(LinkObject* owner) : o(owner) {}
        HRESULT QueryInterface(REFIID riid, void** ppv) override {
            if (!ppv) return E_INVALIDARG;
            if (riid == IID_IUnknown || riid == IID_IAdviseSink) {
                *ppv = this;
                return S_OK;
            }
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        DWORD AddRef() override { return 1; }
        DWORD Release() override { return 1; }
        void OnDataChange(FORMATETC*, STGMEDIUM*) override {}
        void OnViewChange(DWORD, LONG) override { Changed(); }
        void OnRename(LPMONIKER) override {}
        void OnSave() override { Changed(); }
        void OnClose() override { o->UnbindSource(); }
        void Changed() {
            if (o->m_updateOpt != OLEUPDATE_ALWAYS) return;
            o->AddRef();
            o->Update(nullptr);
            o->Release();
        }
    };

    std::vector<LPADVISESINK> Sinks() {
        std::vector<LPADVISESINK> out;
        for (LPADVISESINK s : m_sinks)
            if (s) out.push_back(s);
        return out;
    }
    static void FreeTask(char* p) {
        IMalloc* m = nullptr;
        if (p && SUCCEEDED(CoGetMalloc(MEMCTX_TASK, &m))) {
            m->Free(p);
            m->Release();
        }
    }

    HRESULT SaveOle(LPSTORAGE stg) {
        // The moniker apart first, for its size.
        LPSTREAM mkData = nullptr;
        HRESULT hr = CreateStreamOnHGlobal(0, TRUE, &mkData);
        if (FAILED(hr)) return hr;
        if (m_mk) {
            IPersistStream* ps = nullptr;
            hr = m_mk->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&ps));
            if (SUCCEEDED(hr)) {
                hr = OleSaveToStream(ps, mkData);
                ps->Release();
            }
        }
        HGLOBAL h = 0;
        std::string mkBytes;
        if (SUCCEEDED(hr) && SUCCEEDED(GetHGlobalFromStream(mkData, &h))) {
            STATSTG st;
            mkData->Stat(&st, STATFLAG_NONAME);
            mkBytes = Bytes(h).substr(0, size_t(st.cbSize.QuadPart));
        }
        mkData->Release();
        if (FAILED(hr)) return hr;
        LPSTREAM s = nullptr;
        hr = CreateIn(stg, kOle, &s);
        if (FAILED(hr)) return hr;
        for (DWORD v : {kOleVersion, kLinkFlag, m_updateOpt, DWORD(0), DWORD(0), DWORD(0)})
            if (SUCCEEDED(hr)) hr = PutDword(s, v);
        if (SUCCEEDED(hr)) hr = PutDword(s, DWORD(mkBytes.size()));
        if (SUCCEEDED(hr) && !mkBytes.empty()) hr = Put(s, mkBytes.data(), DWORD(mkBytes.size()));
        if (SUCCEEDED(hr)) hr = PutDword(s, 0xFFFFFFFF);
        if (SUCCEEDED(hr)) hr = WriteClassStm(s, m_class);
        if (SUCCEEDED(hr)) hr = PutDword(s, 0); // no display name of its own
        if (SUCCEEDED(hr)) hr = PutDword(s, 0);
        for (int i = 0; i < 3 && SUCCEEDED(hr); ++i) {
            hr = PutDword(s, i ? 0 : m_updated.dwLowDateTime);
            if (SUCCEEDED(hr)) hr = PutDword(s, i ? 0 : m_updated.dwHighDateTime);
        }
        s->Release();
        return hr;
    }
    HRESULT LoadOle(LPSTORAGE stg) {
        LPSTREAM s = nullptr;
        HRESULT hr = OpenIn(stg, kOle, &s);
        if (FAILED(hr)) return hr;
        DWORD version = 0, flags = 0, opt = 0, reserved = 0, size = 0, indicator = 0;
        hr = GetDword(s, version);
        if (SUCCEEDED(hr)) hr = GetDword(s, flags);
        if (SUCCEEDED(hr) && (version != kOleVersion || !(flags & kLinkFlag))) hr = STG_E_READFAULT;
        if (SUCCEEDED(hr)) hr = GetDword(s, opt);
        if (SUCCEEDED(hr)) hr = GetDword(s, reserved);
        // The reserved and relative monikers are passed over.
        for (int i = 0; i < 2 && SUCCEEDED(hr); ++i) {
            hr = GetDword(s, size);
            if (SUCCEEDED(hr) && size > 0x10000) hr = STG_E_READFAULT;
            if (SUCCEEDED(hr)) hr = Skip(s, size);
        }
        if (SUCCEEDED(hr)) hr = GetDword(s, size);
        if (SUCCEEDED(hr) && size > 0x10000) hr = STG_E_READFAULT;
        LPMONIKER mk = nullptr;
        if (SUCCEEDED(hr) && size) {
            // Read from a copy of exactly its bytes, so that it cannot run on.
            std::string bytes(size, '\0');
            hr = Get(s, bytes.data(), size);
            LPSTREAM part = nullptr;
            if (SUCCEEDED(hr)) hr = CreateStreamOnHGlobal(0, TRUE, &part);
            if (SUCCEEDED(hr)) {
                hr = Put(part, bytes.data(), size);
                LARGE_INTEGER zero;
                zero.QuadPart = 0;
                if (SUCCEEDED(hr)) hr = part->Seek(zero, STREAM_SEEK_SET, nullptr);
                if (SUCCEEDED(hr))
                    hr = OleLoadFromStream(part, IID_IMoniker, reinterpret_cast<void**>(&mk));
                part->Release();
            }
        }
        CLSID clsid = CLSID_NULL;
        if (SUCCEEDED(hr)) hr = GetDword(s, indicator);
        if (SUCCEEDED(hr) && indicator == 0xFFFFFFFF) hr = ReadClassStm(s, &clsid);
        FILETIME updated = {0, 0};
        DWORD nameLength = 0;
        if (SUCCEEDED(hr) && SUCCEEDED(GetDword(s, nameLength)) && nameLength <= 0x1000 &&
            SUCCEEDED(Skip(s, 2 * nameLength)) && SUCCEEDED(GetDword(s, reserved))) {
            GetDword(s, updated.dwLowDateTime);
            GetDword(s, updated.dwHighDateTime);
        }
        s->Release();
        if (FAILED(hr)) {
            if (mk) mk->Release();
            return STG_E_READFAULT;
        }
        if (opt != OLEUPDATE_ONCALL) opt = OLEUPDATE_ALWAYS;
        m_updateOpt = opt;
        SetSourceMoniker(mk, clsid);
        if (mk) mk->Release();
        m_updated = updated;
        return S_OK;
    }
    DWORD m_refs = 1;
    LPOLECLIENTSITE m_site = nullptr;
    std::vector<LPADVISESINK> m_sinks;
    LPADVISESINK m_viewSink = nullptr;
    DWORD m_viewAspects = 0;
    DWORD m_updateOpt = OLEUPDATE_ALWAYS;
    std::string m_displayName, m_userType, m_picture, m_icon;
    SIZEL m_extent = {0, 0};
    bool m_hasPicture = false;
    FILETIME m_updated = {0, 0};
    LPOLEOBJECT m_source = nullptr;
    DWORD m_sourceConn = 0;
    std::vector<STATDATA> m_cache;
    CachePart m_cachePart{this};
    SourceSink m_sourceSink{this};
};

} // namespace

namespace ole2::detail {

HRESULT WriteConvertedLink(LPSTORAGE stg, LPMONIKER mk, REFCLSID clsid, DWORD updateOpt,
                           const std::string* picture, SIZEL extent) {
    auto* link = new LinkObject;
    link->SetSourceMoniker(mk, clsid);
    link->SetUpdateOptions(updateOpt);
    if (picture) link->SetPicture(*picture, extent);
    HRESULT hr = WriteClassStg(stg, clsid);
    if (SUCCEEDED(hr)) hr = link->Save(stg, TRUE);
    link->Release();
    return hr;
}

bool IsLinkStorage(LPSTORAGE stg) {
    LPSTREAM s = nullptr;
    if (!stg || FAILED(OpenIn(stg, kOle, &s))) return false;
    DWORD version = 0, flags = 0;
    bool link =
        SUCCEEDED(GetDword(s, version)) && SUCCEEDED(GetDword(s, flags)) && (flags & kLinkFlag);
    s->Release();
    return link;
}

HRESULT LoadLink(LPSTORAGE stg, LPOLEOBJECT* out) {
    *out = nullptr;
    auto* link = new LinkObject;
    HRESULT hr = link->Load(stg);
    if (FAILED(hr)) {
        link->Release();
        return hr;
    }
    *out = link;
    return S_OK;
}

} // namespace ole2::detail

extern "C" {

HRESULT OleCreateLink(LPMONIKER pmkLinkSrc, REFIID riid, DWORD renderopt, LPFORMATETC,
                      LPOLECLIENTSITE pClientSite, LPSTORAGE pStg, void** ppvObj) {
    return ole2::detail::CreateLink(pmkLinkSrc, CLSID_NULL, riid, renderopt, pClientSite, pStg,
                                    ppvObj);
}

HRESULT OleCreateLinkToFile(LPCSTR lpszFileName, REFIID riid, DWORD renderopt,
                            LPFORMATETC lpFormatEtc, LPOLECLIENTSITE pClientSite, LPSTORAGE pStg,
                            void** ppvObj) {
    if (!ppvObj) return E_INVALIDARG;
    *ppvObj = nullptr;
    if (!lpszFileName) return E_INVALIDARG;
    LPMONIKER mk = nullptr;
    HRESULT hr = CreateFileMoniker(lpszFileName, &mk);
    if (FAILED(hr)) return hr;
    hr = OleCreateLink(mk, riid, renderopt, lpFormatEtc, pClientSite, pStg, ppvObj);
    mk->Release();
    return hr;
}

// The "Link Source" data: the source's moniker and then its class.
HRESULT OleCreateLinkFromData(LPDATAOBJECT pSrcDataObj, REFIID riid, DWORD renderopt, LPFORMATETC,
                              LPOLECLIENTSITE pClientSite, LPSTORAGE pStg, void** ppvObj) {
    if (!ppvObj) return E_INVALIDARG;
    *ppvObj = nullptr;
    if (!pSrcDataObj || !pStg) return E_INVALIDARG;
    FORMATETC fe = {CLIPFORMAT(RegisterClipboardFormat("Link Source")), nullptr, DVASPECT_CONTENT,
                    -1, TYMED_ISTREAM};
    STGMEDIUM m = {};
    HRESULT hr = pSrcDataObj->GetData(&fe, &m);
    if (FAILED(hr)) return hr;
    if (m.tymed != TYMED_ISTREAM || !m.pstm) {
        ReleaseStgMedium(&m);
        return DV_E_STGMEDIUM;
    }
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    m.pstm->Seek(zero, STREAM_SEEK_SET, nullptr);
    LPMONIKER mk = nullptr;
    hr = OleLoadFromStream(m.pstm, IID_IMoniker, reinterpret_cast<void**>(&mk));
    CLSID clsid = CLSID_NULL;
    if (SUCCEEDED(hr) && FAILED(ReadClassStm(m.pstm, &clsid))) clsid = CLSID_NULL;
    ReleaseStgMedium(&m);
    if (FAILED(hr)) return hr;
    hr = ole2::detail::CreateLink(mk, clsid, riid, renderopt, pClientSite, pStg, ppvObj);
    mk->Release();
    return hr;
}

} // extern "C"

namespace ole2::detail {

HRESULT CreateLink(LPMONIKER mk, REFCLSID clsid, REFIID riid, DWORD renderopt, LPOLECLIENTSITE site,
                   LPSTORAGE stg, void** ppv) {
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    if (!mk || !stg) return E_INVALIDARG;
    auto* link = new LinkObject;
    link->SetSourceMoniker(mk, clsid);
    // A link starts from its source's picture, so the source must be there.
    HRESULT hr = renderopt == OLERENDER_NONE ? link->BindToSource(0, nullptr) : link->Update();
    if (renderopt == OLERENDER_NONE) link->UnbindSource();
    if (SUCCEEDED(hr)) hr = WriteClassStg(stg, link->m_class);
    if (SUCCEEDED(hr)) hr = link->Save(stg, TRUE);
    if (SUCCEEDED(hr)) hr = RecordFmtUserType(static_cast<IOleObject*>(link), stg);
    if (SUCCEEDED(hr) && site) hr = link->SetClientSite(site);
    if (SUCCEEDED(hr)) hr = link->QueryInterface(riid, ppv);
    link->Release();
    return hr;
}

} // namespace ole2::detail
