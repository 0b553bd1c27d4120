// The OLE run time: start-up, running and saving objects, the clipboard.
#include "../com/olestate.h"

using ole2::detail::S;

extern "C" {

// Counts OLE start-ups, keeps the clipboard's data object, and runs, saves and queries objects
// through their own interfaces. The count and the clipboard pointer sit in the shared state S():
// OleSetClipboard and OleGetClipboard need a non-zero count, and the OleUninitialize that brings
// it to zero drops what the clipboard holds. The query functions test what a data object offers
// without fetching the data.
HRESULT OleInitialize(LPMALLOC pMalloc) {
    HRESULT hr = CoInitialize(pMalloc);
    if (FAILED(hr)) return hr;
    return S().oleInits++ ? S_FALSE : S_OK;
}

void OleUninitialize(void) {
    if (S().oleInits > 0 && --S().oleInits == 0 && S().clipboard) {
        // The release can run the data object's own code, so it comes before CoUninitialize.
        S().clipboard->Release();
        S().clipboard = nullptr;
    }
    CoUninitialize();
}

HRESULT OleRun(LPUNKNOWN pUnknown) {
    if (!pUnknown) return E_INVALIDARG;
    IRunnableObject* run = nullptr;
    if (FAILED(pUnknown->QueryInterface(IID_IRunnableObject, reinterpret_cast<void**>(&run))) ||
        !run)
        return S_OK;
    HRESULT hr = run->Run(nullptr);
    run->Release();
    return hr;
}

HRESULT OleSave(LPPERSISTSTORAGE pPS, LPSTORAGE pStg, BOOL fSameAsLoad) {
    if (!pPS || !pStg) return E_INVALIDARG;
    CLSID clsid;
    HRESULT hr = pPS->GetClassID(&clsid);
    if (SUCCEEDED(hr)) hr = WriteClassStg(pStg, clsid);
    if (FAILED(hr)) return hr;
    hr = pPS->Save(pStg, fSameAsLoad);
    return FAILED(hr) ? hr : ole2::detail::RecordFmtUserType(pPS, pStg);
}

HRESULT OleSetClipboard(LPDATAOBJECT pDataObj) {
    if (!S().oleInits) return CO_E_NOTINITIALIZED;
    // Adding before releasing keeps an object alive when it is set again over itself. Null empties
    // the clipboard.
    if (pDataObj) pDataObj->AddRef();
    if (S().clipboard) S().clipboard->Release();
    S().clipboard = pDataObj;
    return S_OK;
}

HRESULT OleGetClipboard(LPDATAOBJECT* ppDataObj) {
    if (!ppDataObj) return E_INVALIDARG;
    *ppDataObj = nullptr;
    if (!S().oleInits) return CO_E_NOTINITIALIZED;
    if (!S().clipboard) return CLIPBRD_E_BAD_DATA;
    S().clipboard->AddRef();
    *ppDataObj = S().clipboard;
    return S_OK;
}

HRESULT OleFlushClipboard(void) { return OleSetClipboard(nullptr); }

namespace {
bool Offers(LPDATAOBJECT data, CLIPFORMAT cf, DWORD tymed) {
    FORMATETC fe = {cf, nullptr, DVASPECT_CONTENT, -1, tymed};
    // A cf of zero means the format could not be registered, so the source is not asked.
    return cf && data->QueryGetData(&fe) == S_OK;
}
} // namespace

// An object can be embedded from data that offers an embedding; data that
// offers only a picture gives a static object.
HRESULT OleQueryCreateFromData(LPDATAOBJECT pSrcDataObject) {
    if (!pSrcDataObject) return E_INVALIDARG;
    if (Offers(pSrcDataObject, CLIPFORMAT(RegisterClipboardFormat("Embedded Object")),
               TYMED_ISTORAGE) ||
        Offers(pSrcDataObject, CLIPFORMAT(RegisterClipboardFormat("Embed Source")), TYMED_ISTORAGE))
        return S_OK;
    // Reached only when no embedding is offered: data with both "Embed Source" and a metafile has
    // already answered S_OK.
    if (Offers(pSrcDataObject, CF_METAFILEPICT, TYMED_MFPICT) ||
        Offers(pSrcDataObject, CF_DIB, TYMED_HGLOBAL) ||
        Offers(pSrcDataObject, CF_BITMAP, TYMED_GDI))
        return OLE_S_STATIC;
    return S_FALSE;
}

HRESULT OleQueryLinkFromData(LPDATAOBJECT pSrcDataObject) {
    if (!pSrcDataObject) return E_INVALIDARG;
    return Offers(pSrcDataObject, CLIPFORMAT(RegisterClipboardFormat("Link Source")), TYMED_ISTREAM)
               ? S_OK
               : S_FALSE;
}

} // extern "C"
