// Switching an object's display aspect.
#include <ole2ui.h>

extern "C" {

HRESULT OleStdSwitchDisplayAspect(LPOLEOBJECT lpOleObj, DWORD FAR* lpdwCurAspect, DWORD dwNewAspect,
                                  HGLOBAL, BOOL, BOOL fSetupViewAdvise, LPADVISESINK lpAdviseSink,
                                  BOOL FAR* lpfMustUpdate) {
    // Set first, so that failures and objects without a cache answer FALSE.
    if (lpfMustUpdate) *lpfMustUpdate = FALSE;
    if (!lpOleObj || !lpdwCurAspect) return E_INVALIDARG;
    LPOLECACHE cache = nullptr;
    HRESULT hr = lpOleObj->QueryInterface(IID_IOleCache, reinterpret_cast<void**>(&cache));
    if (SUCCEEDED(hr) && cache) {
        // Asks for the whole content (-1) in the new aspect, naming no format or medium.
        FORMATETC fe = {0, nullptr, dwNewAspect, -1, TYMED_NULL};
        DWORD conn = 0;
        hr = cache->Cache(&fe, ADVF_PRIMEFIRST, &conn);
        cache->Release();
        // Leaves before *lpdwCurAspect is changed, so after a failure the caller still has the old
        // aspect.
        if (FAILED(hr)) return hr;
        // A new cache entry is filled only when the object runs.
        if (lpfMustUpdate) *lpfMustUpdate = TRUE;
    }
    *lpdwCurAspect = dwNewAspect;
    // The sink is registered for the new aspect only where the object has a view interface;
    // without one the switch still succeeds.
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
