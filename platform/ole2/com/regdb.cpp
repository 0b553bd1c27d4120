// The registration database: keys named by paths below HKEY_CLASSES_ROOT,
// each with one text value.
#include <ole2/regdb.h>

#include <cstdio>
#include <cstring>

#include "../storage/stgobj.h"
#include "olestate.h"

using ole2::detail::S;

namespace {

// Makes key names case-insensitive; only the ASCII letters change.
std::string Upper(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// Turns a handle and a subkey into the full path used in regdb: an open key "CLSID" with "abc"
// gives "CLSID\ABC". A null or empty subkey names the key itself, and the root gives the empty
// path. False means the handle is not open.
bool Path(HKEY hkey, LPCSTR sub, std::string& out) {
    std::string base;
    if (hkey != HKEY_CLASSES_ROOT) {
        auto it = S().keys.find(hkey);
        if (it == S().keys.end()) return false;
        base = it->second;
    }
    std::string rest = sub ? Upper(sub) : std::string();
    out = base.empty() ? rest : rest.empty() ? base : base + "\\" + rest;
    return true;
}

bool Exists(const std::string& path) {
    // The root exists even in an empty database.
    if (path.empty()) return true;
    auto it = S().regdb.lower_bound(path);
    return it != S().regdb.end() &&
           (it->first == path || it->first.compare(0, path.size() + 1, path + "\\") == 0);
}

LONG Open(const std::string& path, HKEY* out) {
    // Every open gets a handle of its own, even for the same path, and each must be closed by
    // RegCloseKey.
    DWORD k = S().nextKey++;
    S().keys[k] = path;
    *out = k;
    return ERROR_SUCCESS;
}

} // namespace

extern "C" {

LONG RegOpenKey(HKEY hkey, LPCSTR lpszSubKey, HKEY* lphkResult) {
    if (!lphkResult) return ERROR_INVALID_PARAMETER;
    *lphkResult = 0;
    std::string path;
    if (!Path(hkey, lpszSubKey, path)) return ERROR_BADKEY;
    if (!Exists(path)) return ERROR_BADKEY;
    return Open(path, lphkResult);
}

LONG RegCreateKey(HKEY hkey, LPCSTR lpszSubKey, HKEY* lphkResult) {
    if (!lphkResult) return ERROR_INVALID_PARAMETER;
    *lphkResult = 0;
    std::string path;
    if (!Path(hkey, lpszSubKey, path)) return ERROR_BADKEY;
    // An existing value is kept; only a missing key gets an empty one. Parent keys get no entries
    // of their own.
    if (!path.empty() && !S().regdb.count(path)) S().regdb[path] = "";
    return Open(path, lphkResult);
}

LONG RegCloseKey(HKEY hkey) {
    if (hkey == HKEY_CLASSES_ROOT) return ERROR_SUCCESS;
    return S().keys.erase(hkey) ? ERROR_SUCCESS : ERROR_BADKEY;
}

LONG RegDeleteKey(HKEY hkey, LPCSTR lpszSubKey) {
    std::string path;
    // The root cannot be deleted. Handles already open on a deleted key stay in keys until they
    // are closed.
    if (!Path(hkey, lpszSubKey, path) || path.empty() || !Exists(path)) return ERROR_BADKEY;
    auto& db = S().regdb;
    for (auto it = db.lower_bound(path); it != db.end();) {
        if (it->first == path || it->first.compare(0, path.size() + 1, path + "\\") == 0)
            it = db.erase(it);
        else
            break;
    }
    return ERROR_SUCCESS;
}

// Creates the key if it is missing. The length argument is ignored; the value is read up to its
// terminator.
LONG RegSetValue(HKEY hkey, LPCSTR lpszSubKey, DWORD fdwType, LPCSTR lpszValue, DWORD) {
    if (fdwType != REG_SZ || !lpszValue) return ERROR_INVALID_PARAMETER;
    std::string path;
    if (!Path(hkey, lpszSubKey, path) || path.empty()) return ERROR_BADKEY;
    S().regdb[path] = lpszValue;
    return ERROR_SUCCESS;
}

LONG RegQueryValue(HKEY hkey, LPCSTR lpszSubKey, LPSTR lpszValue, LONG* lpcb) {
    std::string path;
    if (!Path(hkey, lpszSubKey, path)) return ERROR_BADKEY;
    auto it = S().regdb.find(path);
    // A key known only through its subkeys has no entry here and so no value to give.
    if (it == S().regdb.end()) return ERROR_BADKEY;
    LONG need = LONG(it->second.size() + 1);
    // A short buffer gets a cut but terminated text and still ERROR_SUCCESS. With "abc" and a size
    // of 3, "ab" is stored and the size becomes 4, so the caller detects the cut by comparing
    // sizes. A null buffer just asks for the size.
    if (lpszValue && lpcb && *lpcb > 0) {
        size_t n = std::min<size_t>(size_t(*lpcb) - 1, it->second.size());
        std::memcpy(lpszValue, it->second.data(), n);
        lpszValue[n] = 0;
    }
    if (lpcb) *lpcb = need;
    return ERROR_SUCCESS;
}

} // extern "C"

// Class identifiers as the registration database writes them.
extern "C" HRESULT StringFromCLSID(REFCLSID rclsid, LPSTR* lplpsz) {
    if (!lplpsz) return E_INVALIDARG;
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  unsigned(rclsid.Data1), rclsid.Data2, rclsid.Data3, rclsid.Data4[0],
                  rclsid.Data4[1], rclsid.Data4[2], rclsid.Data4[3], rclsid.Data4[4],
                  rclsid.Data4[5], rclsid.Data4[6], rclsid.Data4[7]);
    *lplpsz = ole2::TaskString(buf);
    return *lplpsz ? S_OK : E_OUTOFMEMORY;
}

extern "C" HRESULT CLSIDFromString(LPCSTR lpsz, LPCLSID pclsid) {
    if (!lpsz || !pclsid) return E_INVALIDARG;
    *pclsid = CLSID_NULL;
    // {8-4-4-4-12} hexadecimal digits, nothing else.
    static const char shape[] = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    if (std::strlen(lpsz) != sizeof shape - 1) return CO_E_CLASSSTRING;
    BYTE digits[16];
    int n = 0;
    for (size_t i = 0; shape[i]; ++i) {
        char c = lpsz[i];
        if (shape[i] != 'x') {
            if (c != shape[i]) return CO_E_CLASSSTRING;
            continue;
        }
        int v = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (v < 0) return CO_E_CLASSSTRING;
        digits[n / 2] = BYTE(n % 2 ? digits[n / 2] << 4 | v : v);
        ++n;
    }
    CLSID c;
    c.Data1 = DWORD(digits[0]) << 24 | DWORD(digits[1]) << 16 | DWORD(digits[2]) << 8 | digits[3];
    c.Data2 = WORD(digits[4] << 8 | digits[5]);
    c.Data3 = WORD(digits[6] << 8 | digits[7]);
    std::memcpy(c.Data4, digits + 8, 8);
    *pclsid = c;
    return S_OK;
}

namespace ole2::detail {

std::string ClassKey(REFCLSID rclsid) {
    char* s = nullptr;
    if (FAILED(StringFromCLSID(rclsid, &s))) return {};
    std::string key = std::string("CLSID\\") + s;
    IMalloc* m = nullptr;
    if (SUCCEEDED(CoGetMalloc(MEMCTX_TASK, &m))) {
        m->Free(s);
        m->Release();
    }
    return key;
}

} // namespace ole2::detail
