// The cache of running objects, least recently used first.  Running more
// objects than the maximum closes the one unused longest.
#include "hresult.h"
#include "oleapp.h"
#include "oleobj.h"

// Keeps an array of object pointers in order of use, the least recent at index 0. CacheRun starts
// an object and hands it to Touch, which moves it to the end or appends it. When the array is
// full, Touch first calls CacheClose with mode 3 on entry 0, and Forget then frees a slot. With a
// maximum of zero, new objects are not recorded.
void OleClientApp::Touch(OleClientObj FAR* pObj) {
    for (UINT i = 0; i < m_runningCount; ++i) {
        if (m_running[i] != pObj) continue;
        // With A, B, C and A touched, the shift gives B, C, C and the store after it B, C, A.
        for (UINT k = i; k + 1 < m_runningCount; ++k)
            m_running[k] = m_running[k + 1];
        m_running[m_runningCount - 1] = pObj;
        return;
    }
    if (m_maxRunning && m_runningCount >= m_maxRunning) CacheClose(m_running[0], 3);
    if (m_runningCount < m_maxRunning) m_running[m_runningCount++] = pObj;
}

void OleClientApp::Forget(OleClientObj FAR* pObj) {
    for (UINT i = 0; i < m_runningCount; ++i) {
        if (m_running[i] != pObj) continue;
        for (UINT k = i; k + 1 < m_runningCount; ++k)
            m_running[k] = m_running[k + 1];
        m_running[--m_runningCount] = nullptr;
        return;
    }
}

HRESULT OleClientApp::CacheRun(OleClientObj FAR* pObj) {
    if (!pObj || !pObj->m_pOleObject) return E_FAIL;
    HRESULT hr = S_OK;
    if (!pObj->m_isRunning) {
        LPUNKNOWN unk = nullptr;
        OLECHECK(pObj->m_pOleObject->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk)),
                 "cannot IOleObject::QueryInterface");
        hr = OleRun(unk ? unk : pObj->m_pOleObject);
        OLECHECK(hr, "cannot OleRun");
        if (hr == S_OK) pObj->m_isRunning = 1;
        if (unk) unk->Release();
        if (FAILED(hr)) return hr;
        if (pObj->m_resizePending && pObj->m_pOleObject) {
            POINT p = {pObj->m_size.cx, pObj->m_size.cy};
            MapPoint(0, &p, MM_HIMETRIC, MM_TEXT);
            // In MM_HIMETRIC y grows upward, so a converted height can be negative, while
            // SetExtent needs a positive one.
            SIZEL sz = {p.x, p.y < 0 ? -p.y : p.y};
            hr = pObj->m_pOleObject->SetExtent(pObj->m_aspect, &sz);
            OLECHECK(hr, "cannot IOleObject::SetExtent");
            // A refused size stays pending for the next start; the run itself still counts as a
            // success.
            if (SUCCEEDED(hr)) pObj->m_resizePending = 0;
            hr = S_OK;
        }
    }
    Touch(pObj);
    return hr;
}

HRESULT OleClientApp::CacheClose(OleClientObj FAR* pObj, UINT mode) {
    switch (mode) {
    case 1:
        if (pObj && pObj->m_pOleObject && pObj->m_isRunning) Touch(pObj);
        return S_OK;
    case 2:
        Forget(pObj);
        return S_OK;
    case 3: {
        // The entry goes before Close is called, so the loop of mode 4 shrinks the array even when
        // Close fails.
        Forget(pObj);
        HRESULT hr = S_OK;
        if (pObj && pObj->m_pOleObject) {
            hr = pObj->m_pOleObject->Close(OLECLOSE_SAVEIFDIRTY);
            OLECHECK(hr, "cannot IOleObject::Close");
        }
        return hr;
    }
    case 4:
        while (m_runningCount)
            CacheClose(m_running[0], 3);
        return S_OK;
    }
    return S_OK;
}
