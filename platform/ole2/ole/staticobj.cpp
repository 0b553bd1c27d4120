// Static pictures: objects without a server that keep a metafile picture
// block, made from data and stored under the static class.
#include <cstring>
#include <string>

#include "../storage/stgobj.h"
#include "picture.h"
#include "presstream.h"
#include "staticobj.h"

// Keeps a picture as raw bytes and presents it as an OLE object that cannot be run, edited or
// resized. NewStaticObject is the way in: it either loads the bytes from a storage, or takes them
// from memory and writes them to the storage under the static class. Load and Save use the same
// presentation stream, and GetData hands out a fresh copy as a metafile picture. The bytes are not
// interpreted here.
extern "C" const CLSID CLSID_StaticMetafile = {0x00000315, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

constexpr char kPresentation[] = "\2OlePres000";

class StaticObject final : public IOleObject,
                           public IPersistStorage,
                           public IDataObject,
                           public IViewObject {
public:
    std::string picture;
    SIZEL extent = {0, 0};

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_INVALIDARG;
        // Each base has its own address within the object, so the cast decides which pointer goes
        // out. IUnknown is always the IOleObject one, since COM tells objects apart by that
        // pointer.
        if (riid == IID_IUnknown || riid == IID_IOleObject)
            *ppv = static_cast<IOleObject*>(this);
        else if (riid == IID_IPersistStorage || riid == IID_IPersist)
            *ppv = static_cast<IPersistStorage*>(this);
        else if (riid == IID_IDataObject)
            *ppv = static_cast<IDataObject*>(this);
        else if (riid == IID_IViewObject)
            *ppv = static_cast<IViewObject*>(this);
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
        if (!r) {
            // These references were added in SetClientSite and SetAdvise and end with the object.
            // The count is returned from r because m_refs is gone after the delete.
            if (m_site) m_site->Release();
            if (m_sink) m_sink->Release();
            delete this;
        }
        return r;
    }

    // IOleObject: a picture has no server to run, show or update.
    HRESULT SetClientSite(LPOLECLIENTSITE s) override {
        if (s) s->AddRef();
        if (m_site) m_site->Release();
        m_site = s;
        return S_OK;
    }
    HRESULT GetClientSite(LPOLECLIENTSITE* out) override {
        *out = m_site;
        if (m_site) m_site->AddRef();
        return S_OK;
    }
    HRESULT SetHostNames(LPCSTR, LPCSTR) override { return S_OK; }
    HRESULT Close(DWORD) override { return S_OK; }
    HRESULT SetMoniker(DWORD, LPMONIKER) override { return S_OK; }
    HRESULT GetMoniker(DWORD, DWORD, LPMONIKER* out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT InitFromData(LPDATAOBJECT, BOOL, DWORD) override { return OLE_E_STATIC; }
    HRESULT GetClipboardData(DWORD, LPDATAOBJECT* out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT DoVerb(LONG, MSG*, LPOLECLIENTSITE, LONG, HWND, LPCRECT) override {
        return OLE_E_STATIC;
    }
    HRESULT EnumVerbs(LPENUMOLEVERB* out) override {
        *out = nullptr;
        return OLEOBJ_E_NOVERBS;
    }
    HRESULT Update() override { return S_OK; }
    HRESULT IsUpToDate() override { return S_OK; }
    HRESULT GetUserClassID(CLSID* c) override {
        *c = CLSID_StaticMetafile;
        return S_OK;
    }
    HRESULT GetUserType(DWORD, char** out) override {
        *out = ole2::TaskString("Picture");
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT SetExtent(DWORD, LPSIZEL) override { return OLE_E_STATIC; }
    HRESULT GetExtent(DWORD, LPSIZEL s) override {
        *s = extent;
        return S_OK;
    }
    HRESULT Advise(LPADVISESINK, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT Unadvise(DWORD) override { return OLE_E_NOCONNECTION; }
    HRESULT EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT GetMiscStatus(DWORD, DWORD* misc) override {
        *misc = OLEMISC_STATIC;
        return S_OK;
    }
    HRESULT SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IPersistStorage: the picture's bytes in the presentation stream.
    HRESULT GetClassID(LPCLSID c) override {
        *c = CLSID_StaticMetafile;
        return S_OK;
    }
    HRESULT IsDirty() override { return S_FALSE; }
    HRESULT InitNew(LPSTORAGE) override { return S_OK; }
    // The public presentation layout; a bare picture as earlier stored.
    HRESULT Load(LPSTORAGE stg) override {
        if (ole2::detail::ReadPresentation(stg, kPresentation, picture, &extent)) return S_OK;
        LPSTREAM s = nullptr;
        HRESULT hr =
            stg->OpenStream(kPresentation, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &s);
        if (FAILED(hr)) return hr;
        picture.clear();
        char buf[4096];
        DWORD got = 0;
        while (SUCCEEDED(s->Read(buf, sizeof buf, &got)) && got)
            picture.append(buf, got);
        s->Release();
        return S_OK;
    }
    HRESULT Save(LPSTORAGE stg, BOOL) override {
        return ole2::detail::WritePresentation(stg, kPresentation, DVASPECT_CONTENT, extent,
                                               picture);
    }
    HRESULT SaveCompleted(LPSTORAGE) override { return S_OK; }
    HRESULT HandsOffStorage() override { return S_OK; }

    // IDataObject: the picture again.
    static bool Picture(LPFORMATETC fe) {
        // tymed is a set of flags, so a caller that accepts several media matches too:
        // TYMED_MFPICT | TYMED_HGLOBAL is 32 | 1 = 33, and 33 & 32 is not zero. The aspect and
        // index are not looked at.
        return fe && fe->cfFormat == CF_METAFILEPICT && (fe->tymed & TYMED_MFPICT);
    }
    HRESULT GetData(LPFORMATETC fe, LPSTGMEDIUM m) override {
        if (!Picture(fe) || !m) return DV_E_FORMATETC;
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(picture.size()));
        if (!h) return E_OUTOFMEMORY;
        // A block of size zero may have no memory to lock, so the copy is skipped for an empty
        // picture.
        if (!picture.empty()) {
            std::memcpy(GlobalLock(h), picture.data(), picture.size());
            GlobalUnlock(h);
        }
        m->tymed = TYMED_MFPICT;
        m->hGlobal = h;
        // Null leaves the block for the caller to free, as OleCreateStaticFromData does with
        // GlobalFree.
        m->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT GetDataHere(LPFORMATETC, LPSTGMEDIUM) override { return DV_E_FORMATETC; }
    HRESULT QueryGetData(LPFORMATETC fe) override { return Picture(fe) ? S_OK : DV_E_FORMATETC; }
    HRESULT GetCanonicalFormatEtc(LPFORMATETC, LPFORMATETC) override { return E_NOTIMPL; }
    HRESULT SetData(LPFORMATETC, LPSTGMEDIUM, BOOL) override { return OLE_E_STATIC; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT DAdvise(FORMATETC*, DWORD, LPADVISESINK, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT DUnadvise(DWORD) override { return OLE_E_NOCONNECTION; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

    // IViewObject: the picture played into the bounds.
    HRESULT Draw(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC hdc, LPCRECTL bounds, LPCRECTL,
                 BOOL(FAR PASCAL*)(DWORD), DWORD) override {
        if (!hdc || !bounds) return E_INVALIDARG;
        ole2::detail::DrawPicture(hdc, picture, extent, bounds);
        return S_OK;
    }
    HRESULT GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override {
        return E_NOTIMPL;
    }
    HRESULT Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT Unfreeze(DWORD) override { return E_NOTIMPL; }
    HRESULT SetAdvise(DWORD, DWORD, LPADVISESINK s) override {
        if (s) s->AddRef();
        if (m_sink) m_sink->Release();
        m_sink = s;
        return S_OK;
    }
    HRESULT GetAdvise(DWORD*, DWORD*, LPADVISESINK*) override { return E_NOTIMPL; }

private:
    DWORD m_refs = 1;
    LPOLECLIENTSITE m_site = nullptr;
    LPADVISESINK m_sink = nullptr;
};

} // namespace

namespace ole2::detail {

HRESULT NewStaticObject(const void* picture, DWORD size, LPSTORAGE pStg, bool load,
                        LPOLEOBJECT* out) {
    *out = nullptr;
    auto* obj = new StaticObject;
    HRESULT hr = S_OK;
    if (load) {
        hr = obj->Load(pStg);
    } else {
        obj->picture.assign(static_cast<const char*>(picture), size);
        // OleLoad recognises a static picture by this class, so it is stored along with the bytes.
        hr = WriteClassStg(pStg, CLSID_StaticMetafile);
        if (SUCCEEDED(hr)) hr = obj->Save(pStg, TRUE);
    }
    if (FAILED(hr)) {
        // The count is still 1 from construction, so this deletes the object. On success that same
        // reference passes to the caller through out.
        obj->Release();
        return hr;
    }
    *out = obj;
    return S_OK;
}

} // namespace ole2::detail
