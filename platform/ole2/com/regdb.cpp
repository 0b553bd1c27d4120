// The registration database: keys named by paths below HKEY_CLASSES_ROOT,
// each with one text value.
#include <ole2/regdb.h>

#include <cstring>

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
