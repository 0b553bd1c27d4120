// Creating and loading objects through the class objects that servers
// registered, and embedding from data.
#include <ole2/regdb.h>

#include <cstring>
#include <string>

#include "../com/olestate.h"
#include "linkobj.h"
#include "staticobj.h"

// Makes OLE objects from a class, a storage or a data object and hands back the interface the
// caller asked for. OleCreate and OleLoad share a path: NewInstance gets an IOleObject,
// WithPersist ties it to the storage, and Finish sets the site, queries the interface and drops
// the working reference. OleCreateFromData lets the source fill the storage and then goes through
// OleLoad, while static pictures bypass class objects by way of NewStaticObject. Output pointers
// are cleared early, so a failure leaves null.
#define DEFINE_OLEGUID(name, l)                                                                    \
    extern "C" const GUID name = {l, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}}

DEFINE_OLEGUID(IID_IViewObject, 0x0000010D);
DEFINE_OLEGUID(IID_IAdviseSink, 0x0000010F);
DEFINE_OLEGUID(IID_IOleCache, 0x0000011E);
DEFINE_OLEGUID(IID_IOleClientSite, 0x00000118);
DEFINE_OLEGUID(IID_IOleInPlaceSite, 0x00000119);
DEFINE_OLEGUID(IID_IOleLink, 0x0000011D);
DEFINE_OLEGUID(IID_IPersistFile, 0x0000010B);
DEFINE_OLEGUID(IID_IViewObject2, 0x00000127);
DEFINE_OLEGUID(IID_IEnumSTATDATA, 0x00000105);

namespace {

// A new instance of the class, as IOleObject.
HRESULT NewInstance(REFCLSID rclsid, LPOLEOBJECT* out) {
    HRESULT hr = ole2::detail::NewObject(rclsid, IID_IOleObject, reinterpret_cast<void**>(out));
    if (SUCCEEDED(hr) && !*out) hr = E_FAIL;
    return hr;
}

// Hands the object its site and the caller the interface asked for.
HRESULT Finish(LPOLEOBJECT obj, REFIID riid, LPOLECLIENTSITE site, void** ppv) {
    HRESULT hr = site ? obj->SetClientSite(site) : S_OK;
    if (SUCCEEDED(hr)) hr = obj->QueryInterface(riid, ppv);
    // Finish takes over the caller's reference. On success the interface just queried keeps the
    // object alive; on failure the new object loses the reference it was created with. Either way
    // obj must not be used after the call.
    obj->Release();
    if (FAILED(hr)) *ppv = nullptr;
    return hr;
}

// Runs fn with the object's IPersistStorage.
template <class Fn> HRESULT WithPersist(LPOLEOBJECT obj, Fn fn) {
    LPPERSISTSTORAGE ps = nullptr;
    HRESULT hr = obj->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&ps));
    // Covers both a refused query and one that succeeds with a null pointer, so fn is only run
    // with a usable ps.
    if (FAILED(hr) || !ps) return FAILED(hr) ? hr : E_NOINTERFACE;
    hr = fn(ps);
    ps->Release();
    return hr;
}

} // namespace

namespace ole2::detail {

HRESULT NewObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    *ppv = nullptr;
    CLSID clsid = rclsid;
    CLSID treat;
    if (CoGetTreatAsClass(rclsid, &treat) == S_OK) clsid = treat;
    LPCLASSFACTORY cf = nullptr;
    HRESULT hr = CoGetClassObject(clsid, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, nullptr,
                                  IID_IClassFactory, reinterpret_cast<void**>(&cf));
    if (FAILED(hr)) return hr;
    if (!cf) return REGDB_E_CLASSNOTREG;
    hr = cf->CreateInstance(nullptr, riid, ppv);
    cf->Release();
    return hr;
}

HRESULT RecordFmtUserType(IUnknown* obj, LPSTORAGE stg) {
    if (!obj || !stg) return E_INVALIDARG;
    char* userType = nullptr;
    LPOLEOBJECT ole = nullptr;
    if (SUCCEEDED(obj->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole))) && ole) {
        if (FAILED(ole->GetUserType(USERCLASSTYPE_FULL, &userType))) userType = nullptr;
        ole->Release();
    }
    CLIPFORMAT cf = 0;
    LPDATAOBJECT data = nullptr;
    if (SUCCEEDED(obj->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data))) && data) {
        IEnumFORMATETC* e = nullptr;
        FORMATETC fe;
        if (SUCCEEDED(data->EnumFormatEtc(DATADIR_GET, &e)) && e) {
            if (e->Next(1, &fe, nullptr) == S_OK) cf = fe.cfFormat;
            e->Release();
        }
        data->Release();
    }
    HRESULT hr = WriteFmtUserTypeStg(stg, cf, userType);
    IMalloc* m = nullptr;
    if (userType && SUCCEEDED(CoGetMalloc(MEMCTX_TASK, &m))) {
        m->Free(userType);
        m->Release();
    }
    return hr;
}

} // namespace ole2::detail

extern "C" {

HRESULT OleCreate(REFCLSID rclsid, REFIID riid, DWORD, LPFORMATETC, LPOLECLIENTSITE pClientSite,
                  LPSTORAGE pStg, void** ppvObj) {
    if (!ppvObj) return E_INVALIDARG;
    *ppvObj = nullptr;
    if (!pStg) return E_INVALIDARG;
    LPOLEOBJECT obj = nullptr;
    HRESULT hr = NewInstance(rclsid, &obj);
    if (FAILED(hr)) return hr;
    hr = WithPersist(obj, [&](LPPERSISTSTORAGE ps) { return ps->InitNew(pStg); });
    if (SUCCEEDED(hr)) hr = WriteClassStg(pStg, rclsid);
    if (SUCCEEDED(hr)) hr = ole2::detail::RecordFmtUserType(obj, pStg);
    if (FAILED(hr)) {
        obj->Release();
        return hr;
    }
    return Finish(obj, riid, pClientSite, ppvObj);
}

HRESULT OleLoad(LPSTORAGE pStg, REFIID riid, LPOLECLIENTSITE pClientSite, void** ppvObj) {
    if (!ppvObj) return E_INVALIDARG;
    *ppvObj = nullptr;
    if (!pStg) return E_INVALIDARG;
    CLSID clsid;
    HRESULT hr = ReadClassStg(pStg, &clsid);
    if (FAILED(hr)) return hr;
    LPOLEOBJECT obj = nullptr;
    if (ole2::detail::IsLinkStorage(pStg)) {
        hr = ole2::detail::LoadLink(pStg, &obj);
        return FAILED(hr) ? hr : Finish(obj, riid, pClientSite, ppvObj);
    }
    if (clsid == CLSID_NULL) return REGDB_E_CLASSNOTREG;
    if (clsid == CLSID_StaticMetafile) {
        hr = ole2::detail::NewStaticObject(nullptr, 0, pStg, true, &obj);
        return FAILED(hr) ? hr : Finish(obj, riid, pClientSite, ppvObj);
    }
    hr = NewInstance(clsid, &obj);
    if (FAILED(hr)) return hr;
    hr = WithPersist(obj, [&](LPPERSISTSTORAGE ps) { return ps->Load(pStg); });
    if (FAILED(hr)) {
        obj->Release();
        return hr;
    }
    return Finish(obj, riid, pClientSite, ppvObj);
}

HRESULT OleCreateFromData(LPDATAOBJECT pSrcDataObj, REFIID riid, DWORD, LPFORMATETC,
                          LPOLECLIENTSITE pClientSite, LPSTORAGE pStg, void** ppvObj) {
    if (!ppvObj) return E_INVALIDARG;
    *ppvObj = nullptr;
    if (!pSrcDataObj || !pStg) return E_INVALIDARG;
    // The source writes the object into our storage; then it loads as stored.
    for (const char* name : {"Embedded Object", "Embed Source"}) {
        FORMATETC fe = {CLIPFORMAT(RegisterClipboardFormat(name)), nullptr, DVASPECT_CONTENT, -1,
                        TYMED_ISTORAGE};
        if (pSrcDataObj->QueryGetData(&fe) != S_OK) continue;
        STGMEDIUM medium = {};
        medium.tymed = TYMED_ISTORAGE;
        medium.pstg = pStg;
        // GetDataHere writes into the caller's pStg, so there is no medium to release afterwards.
        // OleLoad then relies on the class the source stored there. A failure is final: the second
        // format is tried only when the first is not offered.
        HRESULT hr = pSrcDataObj->GetDataHere(&fe, &medium);
        if (FAILED(hr)) return hr;
        return OleLoad(pStg, riid, pClientSite, ppvObj);
    }
    // Neither embedding format was offered; OLE_E_STATIC tells the caller that a picture is.
    return OleQueryCreateFromData(pSrcDataObj) == OLE_S_STATIC ? OLE_E_STATIC : DV_E_FORMATETC;
}

HRESULT OleCreateStaticFromData(LPDATAOBJECT pSrcDataObj, REFIID iid, DWORD, LPFORMATETC,
                                LPOLECLIENTSITE pClientSite, LPSTORAGE pStg, void** ppvObj) {
    if (!ppvObj) return E_INVALIDARG;
    *ppvObj = nullptr;
    if (!pSrcDataObj || !pStg) return E_INVALIDARG;
    FORMATETC fe = {CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
    STGMEDIUM m = {};
    HRESULT hr = pSrcDataObj->GetData(&fe, &m);
    if (FAILED(hr)) return hr;
    if (m.tymed != TYMED_MFPICT || !m.hGlobal) return DV_E_STGMEDIUM;
    DWORD size = GlobalSize(m.hGlobal);
    const void* p = GlobalLock(m.hGlobal);
    LPOLEOBJECT obj = nullptr;
    // NewStaticObject copies the bytes, so the block can be unlocked and given up right after. An
    // empty block may lock to null, which counts as an error only when size is not zero.
    hr = p || !size ? ole2::detail::NewStaticObject(p, size, pStg, false, &obj) : E_OUTOFMEMORY;
    GlobalUnlock(m.hGlobal);
    // The medium is ours to free unless the source keeps it.
    if (m.pUnkForRelease)
        m.pUnkForRelease->Release();
    else
        GlobalFree(m.hGlobal);
    return FAILED(hr) ? hr : Finish(obj, iid, pClientSite, ppvObj);
}

HRESULT GetClassFile(LPCSTR szFileName, CLSID* pclsid) {
    if (!szFileName || !pclsid) return E_INVALIDARG;
    *pclsid = CLSID_NULL;
    HRESULT hr = StgIsStorageFile(szFileName);
    if (hr == STG_E_FILENOTFOUND) return MK_E_CANTOPENFILE;
    if (hr == S_OK) {
        LPSTORAGE stg = nullptr;
        hr = StgOpenStorage(szFileName, nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                            &stg);
        if (FAILED(hr)) return MK_E_CANTOPENFILE;
        hr = ReadClassStg(stg, pclsid);
        stg->Release();
        return FAILED(hr) ? hr : *pclsid == CLSID_NULL ? MK_E_INVALIDEXTENSION : S_OK;
    }
    const char* dot = std::strrchr(szFileName, '.');
    const char* slash = std::strrchr(szFileName, '\\');
    if (!dot || (slash && dot < slash)) return MK_E_INVALIDEXTENSION;
    char progId[128], clsid[64];
    LONG cb = sizeof progId;
    if (RegQueryValue(HKEY_CLASSES_ROOT, dot, progId, &cb) != ERROR_SUCCESS)
        return MK_E_INVALIDEXTENSION;
    cb = sizeof clsid;
    std::string key = std::string(progId) + "\\CLSID";
    if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), clsid, &cb) != ERROR_SUCCESS ||
        FAILED(CLSIDFromString(clsid, pclsid)))
        return MK_E_INVALIDEXTENSION;
    return S_OK;
}

// An embedding of a file's content: the object of the file's class loads the
// file (IPersistFile), or the compound file's storage, and is saved into ours.
HRESULT OleCreateFromFile(REFCLSID rclsid, LPCSTR lpszFileName, REFIID riid, DWORD, LPFORMATETC,
                          LPOLECLIENTSITE pClientSite, LPSTORAGE pStg, void** ppvObj) {
    if (!ppvObj) return E_INVALIDARG;
    *ppvObj = nullptr;
    if (!lpszFileName || !pStg) return E_INVALIDARG;
    CLSID clsid = rclsid;
    HRESULT hr = clsid == CLSID_NULL ? GetClassFile(lpszFileName, &clsid) : S_OK;
    if (FAILED(hr)) return hr;
    LPOLEOBJECT obj = nullptr;
    hr = NewInstance(clsid, &obj);
    if (FAILED(hr)) return hr;
    LPPERSISTFILE pf = nullptr;
    if (SUCCEEDED(obj->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf))) && pf) {
        hr = WithPersist(obj, [&](LPPERSISTSTORAGE ps) { return ps->InitNew(pStg); });
        if (SUCCEEDED(hr)) hr = pf->Load(lpszFileName, STGM_READ | STGM_SHARE_DENY_WRITE);
        pf->Release();
    } else {
        LPSTORAGE file = nullptr;
        hr = StgOpenStorage(lpszFileName, nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                            &file);
        if (FAILED(hr)) hr = MK_E_CANTOPENFILE;
        if (SUCCEEDED(hr)) hr = file->CopyTo(0, nullptr, nullptr, pStg);
        if (file) file->Release();
        if (SUCCEEDED(hr))
            hr = WithPersist(obj, [&](LPPERSISTSTORAGE ps) { return ps->Load(pStg); });
    }
    if (SUCCEEDED(hr))
        hr = WithPersist(obj, [&](LPPERSISTSTORAGE ps) {
            HRESULT saved = OleSave(ps, pStg, TRUE);
            ps->SaveCompleted(nullptr);
            return saved;
        });
    if (FAILED(hr)) {
        obj->Release();
        return hr;
    }
    return Finish(obj, riid, pClientSite, ppvObj);
}

HRESULT OleSetContainedObject(LPUNKNOWN pUnknown, BOOL fContained) {
    if (!pUnknown) return E_INVALIDARG;
    IRunnableObject* run = nullptr;
    // An object without IRunnableObject has no use for the flag, and that counts as success.
    if (FAILED(pUnknown->QueryInterface(IID_IRunnableObject, reinterpret_cast<void**>(&run))) ||
        !run)
        return S_OK;
    HRESULT hr = run->SetContainedObject(fContained);
    run->Release();
    return hr;
}

HRESULT OleIsCurrentClipboard(LPDATAOBJECT pDataObj) {
    using ole2::detail::S;
    // Null gives S_FALSE even when the clipboard is empty, where the bare comparison would match.
    return pDataObj && S().clipboard == pDataObj ? S_OK : S_FALSE;
}

BOOL OleIsRunning(LPOLEOBJECT pObject) {
    if (!pObject) return FALSE;
    IRunnableObject* run = nullptr;
    // An object that cannot be asked is taken to be running.
    if (FAILED(pObject->QueryInterface(IID_IRunnableObject, reinterpret_cast<void**>(&run))) ||
        !run)
        return TRUE;
    BOOL running = run->IsRunning();
    run->Release();
    return running;
}

} // extern "C"
