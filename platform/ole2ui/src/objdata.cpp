// An object's data for the clipboard: the object itself and its descriptor.
#include <ole2ui.h>

#include <cstring>

extern "C" {

// Prepares clipboard data for an embedded object in two independent ways: one call saves the
// object into a storage that the caller supplies, the other builds a global memory block that
// describes it.
HRESULT OleStdGetOleObjectData(LPPERSISTSTORAGE lpPStg, LPFORMATETC lpformatetc,
                               LPSTGMEDIUM lpMedium, BOOL) {
    if (!lpPStg || !lpformatetc || !lpMedium) return E_INVALIDARG;
    if (!(lpformatetc->tymed & TYMED_ISTORAGE) || lpMedium->tymed != TYMED_ISTORAGE ||
        !lpMedium->pstg)
        return DV_E_TYMED;
    HRESULT hr = OleSave(lpPStg, lpMedium->pstg, FALSE);
    // Called whether or not the save succeeded; hr keeps the result of the save, and the result of
    // this call is dropped.
    lpPStg->SaveCompleted(nullptr);
    return hr;
}

HGLOBAL OleStdGetObjectDescriptorData(CLSID clsid, DWORD dwAspect, SIZEL sizel, POINTL pointl,
                                      DWORD dwStatus, LPSTR lpszFullUserTypeName,
                                      LPSTR lpszSrcOfCopy) {
    // The terminator is counted, so an empty text takes one byte, while a null one takes none and
    // gets offset 0 below.
    DWORD typeLen = lpszFullUserTypeName ? DWORD(std::strlen(lpszFullUserTypeName)) + 1 : 0;
    DWORD srcLen = lpszSrcOfCopy ? DWORD(std::strlen(lpszSrcOfCopy)) + 1 : 0;
    DWORD size = sizeof(OBJECTDESCRIPTOR) + typeLen + srcLen;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);
    if (!h) return 0;
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    OBJECTDESCRIPTOR od = {};
    od.cbSize = size;
    od.clsid = clsid;
    od.dwDrawAspect = dwAspect;
    od.sizel = sizel;
    od.pointl = pointl;
    od.dwStatus = dwStatus;
    od.dwFullUserTypeName = typeLen ? sizeof od : 0;
    // Offsets run from the start of the block: a type name "Doc" takes 4 bytes, so the source text
    // begins at sizeof od + 4.
    od.dwSrcOfCopy = srcLen ? sizeof od + typeLen : 0;
    std::memcpy(p, &od, sizeof od);
    if (typeLen) std::memcpy(p + sizeof od, lpszFullUserTypeName, typeLen);
    if (srcLen) std::memcpy(p + sizeof od + typeLen, lpszSrcOfCopy, srcLen);
    GlobalUnlock(h);
    return h;
}

} // extern "C"
