// Switching an object's display aspect.
#include <ole2ui.h>

namespace {

// Drops the cache entries of one aspect.
void Uncache(LPOLECACHE cache, DWORD aspect) {
    LPENUMSTATDATA e = nullptr;
    if (FAILED(cache->EnumCache(&e)) || !e) return;
    STATDATA sd;
    while (e->Next(1, &sd, nullptr) == S_OK) {
        if (sd.pAdvSink) sd.pAdvSink->Release();
        if (sd.formatetc.dwAspect == aspect) cache->Uncache(sd.dwConnection);
    }
    e->Release();
}

} // namespace

extern "C" {

HRESULT OleStdSwitchDisplayAspect(LPOLEOBJECT lpOleObj, DWORD FAR* lpdwCurAspect, DWORD dwNewAspect,
                                  HGLOBAL hMetaPict, BOOL fDeleteOldAspect, BOOL fSetupViewAdvise,
                                  LPADVISESINK lpAdviseSink, BOOL FAR* lpfMustUpdate) {
    if (lpfMustUpdate) *lpfMustUpdate = FALSE;
    if (!lpOleObj || !lpdwCurAspect) return E_INVALIDARG;
    DWORD oldAspect = *lpdwCurAspect;
    LPOLECACHE cache = nullptr;
    HRESULT hr = lpOleObj->QueryInterface(IID_IOleCache, reinterpret_cast<void**>(&cache));
    if (SUCCEEDED(hr) && cache) {
        FORMATETC fe = {0, nullptr, dwNewAspect, -1, TYMED_NULL};
        DWORD conn = 0;
        hr = cache->Cache(&fe, ADVF_PRIMEFIRST, &conn);
        // A new cache entry is filled only when the object runs; the icon
        // given fills it now.
        if (hr == S_OK && lpfMustUpdate) *lpfMustUpdate = TRUE;
        if (SUCCEEDED(hr) && hMetaPict && dwNewAspect == DVASPECT_ICON) {
            FORMATETC pict = {CF_METAFILEPICT, nullptr, DVASPECT_ICON, -1, TYMED_MFPICT};
            STGMEDIUM m = {};
            m.tymed = TYMED_MFPICT;
            m.hGlobal = hMetaPict;
            if (SUCCEEDED(cache->SetData(&pict, &m, FALSE)) && lpfMustUpdate)
                *lpfMustUpdate = FALSE;
        }
        if (SUCCEEDED(hr) && fDeleteOldAspect && oldAspect != dwNewAspect)
            Uncache(cache, oldAspect);
        cache->Release();
        if (FAILED(hr)) return hr;
    }
    *lpdwCurAspect = dwNewAspect;
    if (fSetupViewAdvise && lpAdviseSink) {
        LPVIEWOBJECT view = nullptr;
        if (SUCCEEDED(lpOleObj->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view))) &&
            view) {
            view->SetAdvise(dwNewAspect, 0, lpAdviseSink);
            view->Release();
        }
    }
    return S_OK;
}

} // extern "C"

// Writes the new class id into the storage and commits it, since a transacted storage would
// otherwise lose the change on release. The commit is skipped when the write fails.
extern "C" HRESULT OleStdDoConvert(LPSTORAGE lpStg, REFCLSID rClsidNew) {
    if (!lpStg) return E_INVALIDARG;
    HRESULT hr = WriteClassStg(lpStg, rClsidNew);
    if (SUCCEEDED(hr)) hr = lpStg->Commit(STGC_DEFAULT);
    return hr;
}
