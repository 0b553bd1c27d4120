// The clipboard's data object for one OLE object, and its enumerator.
#include "clipdata.h"

#include <ole2ui.h>

#include "clientsite.h"
#include "hresult.h"
#include "oleapp.h"
#include "oledoc.h"
#include "oleobj.h"

// Offers one OLE object to the clipboard and renders it on request. CopyToClip wraps the object's
// site in a DDataObject and hands that to OLE; later requests go through Match, and the index it
// finds in m_formats decides who renders: the object's own data object for the picture,
// GetDataHere for the embedding, BuildObjectDescriptor for the description. DEnumFORMATETC lists
// the same table. References to either class are counted on the site too, and ReleaseClipData ends
// the arrangement.
DDataObject::DDataObject(ObjSite FAR* pSite) : m_refs(0), m_pObjData(nullptr), m_pSite(pSite) {
    OleClientObj* obj = pSite->Obj();
    if (obj->m_pOleObject && FAILED(obj->m_pOleObject->QueryInterface(
                                 IID_IDataObject, reinterpret_cast<void**>(&m_pObjData))))
        m_pObjData = nullptr;
    OleClientApp* app = obj->m_pApp;
    // The order is fixed, since GetData and GetDataHere test for the indexes 0, 1 and 2.
    m_formats[0] = {CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
    m_formats[1] = {CLIPFORMAT(app ? app->m_cfEmbedSource : 0), nullptr, DVASPECT_CONTENT, -1,
                    TYMED_ISTORAGE};
    m_formats[2] = {CLIPFORMAT(app ? app->m_cfObjectDescriptor : 0), nullptr, DVASPECT_CONTENT, -1,
                    TYMED_HGLOBAL};
}

DDataObject::~DDataObject() {
    if (m_pObjData) m_pObjData->Release();
}

HRESULT DDataObject::QueryInterface(REFIID riid, void FAR* FAR* ppv) {
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDataObject) {
        *ppv = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    if (riid == IID_IEnumFORMATETC) {
        // Each request makes a new enumerator with its own position. Its count starts at 0, so the
        // AddRef below is the caller's reference.
        auto* e = new DEnumFORMATETC(this);
        e->AddRef();
        *ppv = static_cast<IEnumFORMATETC*>(e);
        return S_OK;
    }
    return E_NOINTERFACE;
}

DWORD DDataObject::AddRef() {
    m_pSite->AddRef();
    return ++m_refs;
}

DWORD DDataObject::Release() {
    // m_pSite is used before the count drops, and the result is kept in r, because no member may
    // be read after the delete.
    m_pSite->Release();
    DWORD r = --m_refs;
    if (!r) delete this;
    return r;
}

// The target device and lindex are ignored, and one shared medium is enough: with format and
// aspect equal, a request for TYMED_HGLOBAL | TYMED_ISTORAGE (1 | 8 = 9) matches entry 1, as 9 & 8
// is not zero.
int DDataObject::Match(LPFORMATETC fe) {
    if (!fe) return -1;
    for (int i = 0; i < 3; ++i)
        if (fe->cfFormat == m_formats[i].cfFormat && (fe->tymed & m_formats[i].tymed) &&
            fe->dwAspect == m_formats[i].dwAspect)
            return i;
    return -1;
}

// Entry 1 is not rendered here but only by GetDataHere, so a request for it ends in
// DV_E_FORMATETC.
HRESULT DDataObject::GetData(LPFORMATETC pformatetcIn, LPSTGMEDIUM pmedium) {
    int i = Match(pformatetcIn);
    OleClientObj* obj = m_pSite->Obj();
    if (i == 0) return m_pObjData ? m_pObjData->GetData(pformatetcIn, pmedium) : E_FAIL;
    if (i == 2 && obj->m_pOleObject) {
        char source[20] = "";
        if (obj->m_pDoc) GetAtomName(obj->m_pDoc->m_atomName, source, sizeof source);
        HGLOBAL h = BuildObjectDescriptor(obj->m_pOleObject, source, DVASPECT_CONTENT);
        if (!h) return E_OUTOFMEMORY;
        pmedium->tymed = TYMED_HGLOBAL;
        pmedium->hGlobal = h;
        // A null pUnkForRelease leaves the receiver to free the memory block itself.
        pmedium->pUnkForRelease = nullptr;
        return S_OK;
    }
    return DV_E_FORMATETC;
}

HRESULT DDataObject::GetDataHere(LPFORMATETC pformatetc, LPSTGMEDIUM pmedium) {
    OleClientObj* obj = m_pSite->Obj();
    if (Match(pformatetc) != 1 || !obj->m_pOleObject) return DV_E_FORMATETC;
    LPPERSISTSTORAGE ps = nullptr;
    HRESULT hr =
        obj->m_pOleObject->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&ps));
    OLECHECK(hr, "cannot IOleObject::QueryInterface");
    if (FAILED(hr) || !ps) return FAILED(hr) ? hr : E_FAIL;
    hr = OleStdGetOleObjectData(ps, pformatetc, pmedium, FALSE);
    OLECHECK(hr, "cannot OleStdGetOleObjectData");
    ps->Release();
    return hr;
}

// Looks only at the table; the object is not asked, so rendering can still fail later.
HRESULT DDataObject::QueryGetData(LPFORMATETC pformatetc) {
    return Match(pformatetc) >= 0 ? S_OK : DV_E_FORMATETC;
}

HRESULT DDataObject::GetCanonicalFormatEtc(LPFORMATETC a, LPFORMATETC b) {
    return m_pObjData ? m_pObjData->GetCanonicalFormatEtc(a, b) : E_FAIL;
}
HRESULT DDataObject::SetData(LPFORMATETC a, LPSTGMEDIUM b, BOOL c) {
    return m_pObjData ? m_pObjData->SetData(a, b, c) : E_FAIL;
}
HRESULT DDataObject::DAdvise(FORMATETC FAR* a, DWORD b, LPADVISESINK c, DWORD FAR* d) {
    return m_pObjData ? m_pObjData->DAdvise(a, b, c, d) : E_FAIL;
}
HRESULT DDataObject::DUnadvise(DWORD a) { return m_pObjData ? m_pObjData->DUnadvise(a) : E_FAIL; }
HRESULT DDataObject::EnumDAdvise(IEnumSTATDATA FAR* FAR* a) {
    return m_pObjData ? m_pObjData->EnumDAdvise(a) : E_FAIL;
}

HRESULT DDataObject::EnumFormatEtc(DWORD, IEnumFORMATETC FAR* FAR* ppenum) {
    return QueryInterface(IID_IEnumFORMATETC, reinterpret_cast<void**>(ppenum));
}

// ---- the enumerator; it holds its data object, whose table it reads ----

DEnumFORMATETC::DEnumFORMATETC(DDataObject FAR* pData) : m_refs(0), m_pos(0), m_pData(pData) {
    m_pData->AddRef();
}

DEnumFORMATETC::~DEnumFORMATETC() { m_pData->Release(); }

HRESULT DEnumFORMATETC::QueryInterface(REFIID riid, void FAR* FAR* ppv) {
    if (!ppv) return E_INVALIDARG;
    if (riid == IID_IUnknown || riid == IID_IEnumFORMATETC) {
        *ppv = static_cast<IEnumFORMATETC*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// The enumerator's own references go to the site directly; the data object gets a single one, from
// the constructor. With two references to the enumerator the site counts three for it: two from
// here and one through the data object.
DWORD DEnumFORMATETC::AddRef() {
    m_pData->m_pSite->AddRef();
    return ++m_refs;
}

DWORD DEnumFORMATETC::Release() {
    m_pData->m_pSite->Release();
    DWORD r = --m_refs;
    if (!r) delete this;
    return r;
}

HRESULT DEnumFORMATETC::Next(DWORD celt, FORMATETC FAR* rgelt, DWORD FAR* pceltFetched) {
    if (pceltFetched) *pceltFetched = 0;
    if (m_pos >= 3) return E_FAIL;
    DWORD n = 0;
    // Stops at the end of the table: from position 2 a request for 5 copies one entry, and n ends
    // at 1.
    while (n < celt && m_pos < 3)
        rgelt[n++] = m_pData->m_formats[m_pos++];
    if (pceltFetched) *pceltFetched = n;
    return S_OK;
}

HRESULT DEnumFORMATETC::Skip(DWORD celt) {
    // The first test keeps the unsigned sum from wrapping: with m_pos 2 and celt 0xFFFFFFFF it
    // would be 1 and pass.
    if (celt > 3 || m_pos + celt > 3) return E_FAIL;
    m_pos += celt;
    return S_OK;
}

HRESULT DEnumFORMATETC::Reset() {
    m_pos = 0;
    return S_OK;
}

HRESULT DEnumFORMATETC::Clone(IEnumFORMATETC FAR* FAR* ppenum) {
    if (ppenum) *ppenum = nullptr;
    return E_NOTIMPL;
}

HGLOBAL BuildObjectDescriptor(LPOLEOBJECT pObj, LPSTR lpszSource, DWORD dwAspect) {
    CLSID clsid = CLSID_NULL;
    OLECHECK(pObj->GetUserClassID(&clsid), "cannot IOleObject::GetUserClassID");
    char* type = nullptr;
    OLECHECK(pObj->GetUserType(USERCLASSTYPE_FULL, &type), "cannot IOleObject::GetUserType");
    SIZEL extent = {0, 0};
    // A failed call may have written part of the extent, so it is set back to zero.
    if (FAILED(pObj->GetExtent(dwAspect, &extent))) extent = {0, 0};
    DWORD status = 0;
    pObj->GetMiscStatus(dwAspect, &status);
    HGLOBAL h = OleStdGetObjectDescriptorData(clsid, dwAspect, extent, POINTL{0, 0}, status, type,
                                              lpszSource);
    if (type) OleStdFreeString(type, nullptr);
    return h;
}

// ---- the object on the clipboard ----

HRESULT OleClientObj::ReleaseClipData() {
    if (!m_pClipData) return S_OK;
    auto* data = static_cast<DDataObject*>(m_pClipData);
    // The clipboard keeps rendered copies of what is still on it.
    if (OleIsCurrentClipboard(data) == S_OK) {
        OLECHECK(CoDisconnectObject(data, 0), "cannot CoDisconnectObject");
        OLECHECK(OleFlushClipboard(), "cannot OleFlushClipboard");
    }
    data->Release();
    m_pClipData = nullptr;
    return S_OK;
}

HRESULT OleClientObj::CopyToClip() {
    ReleaseClipData();
    auto* data = new DDataObject(&m_pInner->m_site);
    // Taken before OLE sees the object: its count starts at 0, and a balanced AddRef and Release
    // inside the call would otherwise delete it. ReleaseClipData gives this reference back.
    data->AddRef();
    m_pClipData = data;
    HRESULT hr = OleSetClipboard(data);
    OLECHECK(hr, "cannot OleSetClipboard");
    return hr;
}
