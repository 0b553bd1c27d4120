// Utility routines: task-allocated texts and treat-as conversion.
#include <ole2/regdb.h>
#include <ole2ui.h>

#include <cstdio>
#include <cstring>

extern "C" {

// Copies and frees texts through a COM allocator, and redirects one class to another in the
// registry. The text routines use the caller's allocator when there is one and otherwise fetch the
// task allocator for the length of the call. A text must therefore be freed with the same choice
// of allocator that copied it.
void OleStdFreeString(LPSTR lpsz, LPMALLOC lpMalloc) {
    if (!lpsz) return;
    LPMALLOC m = lpMalloc;
    if (!m && FAILED(CoGetMalloc(MEMCTX_TASK, &m))) return;
    m->Free(lpsz);
    if (!lpMalloc) m->Release();
}

LPSTR OleStdCopyString(LPSTR lpszSrc, LPMALLOC lpMalloc) {
    if (!lpszSrc) return nullptr;
    LPMALLOC m = lpMalloc;
    if (!m && FAILED(CoGetMalloc(MEMCTX_TASK, &m))) return nullptr;
    size_t n = std::strlen(lpszSrc) + 1;
    auto* p = static_cast<LPSTR>(m->Alloc(DWORD(n)));
    if (p) std::memcpy(p, lpszSrc, n);
    // Only the reference fetched here is released; the caller's allocator keeps its count.
    if (!lpMalloc) m->Release();
    return p;
}

HRESULT OleStdDoTreatAsClass(LPSTR lpszUserType, REFCLSID rclsid, REFCLSID rclsidNew) {
    HRESULT hr = CoTreatAsClass(rclsid, rclsidNew);
    // A class unknown here gets an entry, so that its user type can be shown.
    if (SUCCEEDED(hr) && lpszUserType) {
        // The key needs 45 bytes: 6 for the CLSID prefix, 38 for the braced id and one for the
        // terminator.
        char key[64];
        std::snprintf(key, sizeof key, "CLSID\\{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                      rclsid.Data1, rclsid.Data2, rclsid.Data3, rclsid.Data4[0], rclsid.Data4[1],
                      rclsid.Data4[2], rclsid.Data4[3], rclsid.Data4[4], rclsid.Data4[5],
                      rclsid.Data4[6], rclsid.Data4[7]);
        char value[128];
        LONG cb = sizeof value;
        // A failed write does not change hr, which reports the redirection alone.
        if (RegQueryValue(HKEY_CLASSES_ROOT, key, value, &cb) != ERROR_SUCCESS)
            RegSetValue(HKEY_CLASSES_ROOT, key, REG_SZ, lpszUserType,
                        DWORD(std::strlen(lpszUserType)));
    }
    return hr;
}

} // extern "C"
