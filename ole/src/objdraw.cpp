// Drawing the object into any device context, and its data in host formats.
#include <ole2ui.h>
#include <ole2uidlg.h>

#include "hresult.h"
#include "oleapp.h"
#include "oledoc.h"
#include "olenotify.h"
#include "oleobj.h"

// Draws the object through its IViewObject, hands out its data as handles and switches, caches or
// converts how it is presented. Draw works from the cached presentation and puts the device
// context's mapping back before it returns. GetFormatData instead runs the server through the
// application's cache, takes the data, updates the object and closes it again. SetAspect changes
// m_aspect only after the switch has succeeded, and later drawing and metafile requests then
// follow it. ConvertTo goes through the storage, so the object is unloaded and loaded again around
// it.
HRESULT OleClientObj::Draw(HDC hdc, LPRECT lprc, BOOL fForce) {
    // An object active in place draws itself.
    if (m_pInner->m_pInPlaceObject && !fForce) return S_OK;
    if (!m_pOleObject || !m_pApp) return E_FAIL;
    HCURSOR oldCursor = SetCursor(LoadCursor(0, IDC_WAIT));
    int oldMode = GetMapMode(hdc);
    RECT r = {0, 0, 0, 0};
    if (lprc)
        r = *lprc;
    else if (m_pDoc && m_pDoc->m_pNotify)
        m_pDoc->m_pNotify->Where(this, &r);
    POINT p1 = {r.left, r.top}, p2 = {r.right, r.bottom};
    m_pApp->MapPoint(hdc, &p1, MM_HIMETRIC, MM_TEXT);
    m_pApp->MapPoint(hdc, &p2, MM_HIMETRIC, MM_TEXT);

    // Origins and extents are saved under MM_TEXT, a known mode, because the calls below overwrite
    // them.
    SetMapMode(hdc, MM_TEXT);
    DWORD wo = GetWindowOrg(hdc), we = GetWindowExt(hdc);
    DWORD vo = GetViewportOrg(hdc), ve = GetViewportExt(hdc);
    // The HIMETRIC y axis points up.
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowOrg(hdc, p1.x, p1.y);
    // The vertical factor is (top - bottom) / (p1.y - p2.y), which puts p2.y on r.bottom. With
    // p1.y 0, p2.y -1000 and r from 0 to 50, -1000 * -50 / 1000 gives 50.
    SetWindowExt(hdc, p2.x - p1.x, p1.y - p2.y);
    SetViewportOrg(hdc, r.left, r.top);
    SetViewportExt(hdc, r.right - r.left, r.top - r.bottom);
    LPVIEWOBJECT view = nullptr;
    HRESULT hr = m_pOleObject->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view));
    OLECHECK(hr, "cannot IOleObject::QueryInterface");
    if (SUCCEEDED(hr) && view) {
        RECTL bounds = {p1.x, p1.y, p2.x, p2.y};
        // A failed draw is not returned: control goes on so that the mapping and cursor are
        // restored, and the method still ends with S_OK.
        OLECHECK(view->Draw(m_aspect, -1, nullptr, nullptr, 0, hdc, &bounds, nullptr, nullptr, 0),
                 "cannot IViewObject::Draw");
        view->Release();
    }
    // Each saved pair is packed with x in the low word and y in the high word, both signed:
    // 0xFFF60005 is x 5, y -10. This must happen before leaving MM_ANISOTROPIC, as MM_TEXT ignores
    // extent changes.
    SetWindowOrg(hdc, int16_t(LOWORD(wo)), int16_t(HIWORD(wo)));
    SetWindowExt(hdc, int16_t(LOWORD(we)), int16_t(HIWORD(we)));
    SetViewportOrg(hdc, int16_t(LOWORD(vo)), int16_t(HIWORD(vo)));
    SetViewportExt(hdc, int16_t(LOWORD(ve)), int16_t(HIWORD(ve)));
    SetMapMode(hdc, MM_TEXT);

    // An object open in its server is hatched on the screen.
    if (m_serverShown && GetDeviceCaps(hdc, TECHNOLOGY) == DT_RASDISPLAY) {
        HBRUSH brush = CreateHatchBrush(HS_BDIAGONAL, GetSysColor(COLOR_HIGHLIGHT));
        HGDIOBJ old = SelectObject(hdc, brush);
        PatBlt(hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0x00A000C9L);
        // GDI cannot delete a brush that is still selected, so the old one goes back first.
        SelectObject(hdc, old);
        DeleteObject(brush);
    }
    SetMapMode(hdc, oldMode);
    SetCursor(oldCursor);
    return S_OK;
}

HRESULT OleClientObj::QuerySetAspect(DWORD dwAspect) {
    if (!m_pOleObject) return E_FAIL;
    LPDATAOBJECT data = nullptr;
    HRESULT hr = m_pOleObject->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data));
    OLECHECK(hr, "cannot IOleObject::QueryInterface");
    if (FAILED(hr) || !data) return FAILED(hr) ? hr : E_FAIL;
    // An icon needs no support from the object, while any other aspect must be available as a
    // metafile picture. Nothing is changed by asking.
    if (dwAspect != DVASPECT_ICON) {
        FORMATETC fe = {CF_METAFILEPICT, nullptr, dwAspect, -1, TYMED_MFPICT};
        hr = data->QueryGetData(&fe);
    } else {
        hr = S_OK;
    }
    data->Release();
    return hr;
}

// S_OK does not prove that data came: a failed GetData leaves *phData at 0, so callers test the
// handle. A static object is read without being run.
HRESULT OleClientObj::GetFormatData(CLIPFORMAT cf, HGLOBAL FAR* phData, DWORD dwAspect) {
    if (!m_pOleObject || !m_pApp) return E_FAIL;
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    bool ran = m_type != OT_STATIC && SUCCEEDED(m_pApp->CacheRun(this));
    LPDATAOBJECT data = nullptr;
    m_pOleObject->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data));
    if (data) {
        *phData = 0;
        DWORD tymed = cf == CF_BITMAP         ? TYMED_GDI
                      : cf == CF_METAFILEPICT ? TYMED_MFPICT
                                              : TYMED_HGLOBAL;
        FORMATETC fe = {cf, nullptr, dwAspect, -1, tymed};
        STGMEDIUM m = {};
        HRESULT hr = data->GetData(&fe, &m);
        OLECHECK(hr, "cannot IDataObject::GetData");
        // The handles in STGMEDIUM share a union, so hGlobal also carries the bitmap or metafile
        // handle. The medium is not released here; the handle passes to the caller.
        if (SUCCEEDED(hr)) *phData = m.hGlobal;
        data->Release();
    }
    if (ran) {
        HRESULT hr = m_pOleObject->Update();
        OLECHECK(hr, "cannot IOleObject::Update");
        m_isRunning = hr == S_OK;
        m_updateFailed = hr != S_OK;
        m_pApp->CacheClose(this, 1);
    }
    SetCursor(old);
    return S_OK;
}

HRESULT OleClientObj::GetMetafileData(HGLOBAL FAR* phData) {
    *phData = 0;
    return GetFormatData(CF_METAFILEPICT, phData, m_aspect);
}

HRESULT OleClientObj::SetAspect(DWORD dwAspect, HGLOBAL hIcon) {
    if (dwAspect == m_aspect && !hIcon) return S_OK;
    if (!m_pOleObject) return E_FAIL;
    BOOL cached = IsAspectCached(dwAspect);
    // The class's own icon when the caller gave none; ours to free.
    HGLOBAL madeIcon = 0;
    if (dwAspect == DVASPECT_ICON && !hIcon) {
        CLSID clsid = CLSID_NULL;
        OLECHECK(m_pOleObject->GetUserClassID(&clsid), "cannot IOleObject::GetUserClassID");
        hIcon = madeIcon = OleGetIconOfClass(clsid, nullptr, TRUE);
    }
    OleClientNotify* notify = m_pDoc ? m_pDoc->m_pNotify : nullptr;
    if (notify) notify->Invalidate(this);
    DWORD scratch = dwAspect;
    BOOL mustUpdate = FALSE;
    HRESULT hr = OleStdSwitchDisplayAspect(m_pOleObject, &scratch, dwAspect, hIcon, FALSE, TRUE,
                                           m_pInner->AdviseSink(), &mustUpdate);
    OLECHECK(hr, "cannot OleStdSwitchDisplayAspect");
    if (madeIcon) OleUIMetafilePictIconFree(madeIcon);
    if (SUCCEEDED(hr) && !cached && mustUpdate) {
        hr = m_pOleObject->Update();
        OLECHECK(hr, "cannot IOleObject::Update");
        m_isRunning = hr == S_OK;
        m_updateFailed = hr != S_OK;
    }
    if (SUCCEEDED(hr)) {
        m_aspect = dwAspect;
        hr = GetLatestSize();
    }
    if (notify) notify->Invalidate(this);
    return hr;
}

HRESULT OleClientObj::CacheAspect(DWORD dwAspect, DWORD advf) {
    if (!m_pOleObject) return E_FAIL;
    LPOLECACHE cache = nullptr;
    HRESULT hr = m_pOleObject->QueryInterface(IID_IOleCache, reinterpret_cast<void**>(&cache));
    OLECHECK(hr, "cannot IOleObject::QueryInterface");
    if (FAILED(hr) || !cache) return FAILED(hr) ? hr : E_FAIL;
    if (IsAspectCached(dwAspect)) {
        cache->Release();
        return S_OK;
    }
    FORMATETC fe = {CF_METAFILEPICT, nullptr, dwAspect, -1, TYMED_MFPICT};
    DWORD conn = 0;
    hr = cache->Cache(&fe, advf, &conn);
    OLECHECK(hr, "cannot IOleCache::Cache");
    cache->Release();
    if (SUCCEEDED(hr) && dwAspect != DVASPECT_ICON) RunAndUpdate(TRUE);
    return hr;
}

BOOL OleClientObj::IsAspectCached(DWORD dwAspect) {
    if (!m_pOleObject) return FALSE;
    LPOLECACHE cache = nullptr;
    if (FAILED(m_pOleObject->QueryInterface(IID_IOleCache, reinterpret_cast<void**>(&cache))) ||
        !cache)
        return FALSE;
    LPENUMSTATDATA e = nullptr;
    HRESULT hr = cache->EnumCache(&e);
    OLECHECK(hr, "cannot IOleCache::EnumCache");
    BOOL found = FALSE;
    if (SUCCEEDED(hr) && e) {
        STATDATA sd;
        while (!found && e->Next(1, &sd, nullptr) == S_OK) {
            if (sd.pAdvSink) sd.pAdvSink->Release();
            found = sd.formatetc.dwAspect == dwAspect;
        }
        e->Release();
    }
    cache->Release();
    return found;
}

HRESULT OleClientObj::ConvertTo(REFCLSID rclsid) {
    if (!m_pOleObject) return S_OK;
    // The object must let go of its storage before the conversion rewrites it. A conversion error
    // is returned ahead of the load result, even if the reload worked.
    Unload();
    HRESULT hr = OleStdDoConvert(m_pStorage, rclsid);
    OLECHECK(hr, "cannot OleStdDoConvert");
    // Converted or not, the object is loaded again from its storage.
    HRESULT load = CreateFromStorage(m_pStorage, TRUE);
    return FAILED(hr) ? hr : load;
}
