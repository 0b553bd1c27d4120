// The moniker base and the stream helpers.
#include "namemoniker.h"

#include <cstring>

namespace ole2 {

// Builds the shared behaviour of monikers on the Text() that a derived class supplies: display
// names, equality and hashing come from it, while running objects are looked up in the running
// object table with the moniker itself. The stream helpers write integers low byte first and turn
// a short read or write into an error, so callers can chain them by testing one HRESULT.
HRESULT NameMoniker::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_INVALIDARG;
    if (riid == IID_IUnknown || riid == IID_IMoniker || riid == IID_IPersist ||
        riid == IID_IPersistStream) {
        *ppv = this;
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT NameMoniker::GetClassID(LPCLSID id) {
    // Only the first word differs between these classes: 0x00000303 gives the file moniker's
    // identifier.
    if (!id) return E_INVALIDARG;
    *id = {m_classId, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    return S_OK;
}

HRESULT NameMoniker::GetSizeMax(ULARGE_INTEGER* size) {
    if (!size) return E_INVALIDARG;
    // An upper estimate, not the exact size: a path of 20 characters gives 104, while a file
    // moniker saves 55 bytes.
    size->QuadPart = 64 + 2 * Text().size();
    return S_OK;
}

HRESULT NameMoniker::Reduce(LPBC, DWORD, IMoniker**, IMoniker** out) {
    if (!out) return E_INVALIDARG;
    // The result is a new reference to this same moniker, which the caller must release.
    AddRef();
    *out = this;
    return MK_S_REDUCED_TO_SELF;
}

HRESULT NameMoniker::ComposeWith(IMoniker* right, BOOL onlyIfNotGeneric, IMoniker** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    // There is no special way to join here, so a caller that refuses a generic composite gets an
    // error.
    if (onlyIfNotGeneric) return MK_E_NEEDGENERIC;
    return CreateGenericComposite(this, right, out);
}

HRESULT NameMoniker::IsEqual(IMoniker* other) {
    char* name = nullptr;
    DWORD sys = 0;
    // The kind is compared before the text, so a file and an item of the same name stay different.
    // A moniker that cannot give its name counts as unequal.
    if (!other || FAILED(other->IsSystemMoniker(&sys)) || sys != m_system ||
        FAILED(other->GetDisplayName(nullptr, nullptr, &name)))
        return S_FALSE;
    bool same = name && lstrcmpi(name, Text().c_str()) == 0;
    Free(name);
    return same ? S_OK : S_FALSE;
}

HRESULT NameMoniker::Hash(DWORD* h) {
    if (!h) return E_INVALIDARG;
    DWORD v = 0;
    // Letters a to z are folded to capitals so that names differing only in their case hash alike:
    // ab and AB both give 65 * 31 + 66 = 2081.
    for (char c : Text())
        v = v * 31 + DWORD(c >= 'a' && c <= 'z' ? c - 32 : c);
    *h = v;
    return S_OK;
}

HRESULT NameMoniker::IsRunning(LPBC, IMoniker*, IMoniker* newly) {
    // A moniker that has just been registered answers the question without the table.
    if (newly && IsEqual(newly) == S_OK) return S_OK;
    LPRUNNINGOBJECTTABLE rot = nullptr;
    if (FAILED(GetRunningObjectTable(0, &rot))) return S_FALSE;
    HRESULT hr = rot->IsRunning(this);
    rot->Release();
    return hr;
}

HRESULT NameMoniker::GetDisplayName(LPBC, IMoniker*, char** out) {
    if (!out) return E_INVALIDARG;
    *out = TaskString(Text());
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT NameMoniker::FromTable(REFIID riid, void** ppv) {
    *ppv = nullptr;
    LPRUNNINGOBJECTTABLE rot = nullptr;
    if (FAILED(GetRunningObjectTable(0, &rot))) return MK_E_UNAVAILABLE;
    LPUNKNOWN unk = nullptr;
    HRESULT hr = rot->GetObject(this, &unk);
    rot->Release();
    // Not running is reported as MK_E_UNAVAILABLE; a running object that lacks riid returns its
    // own error instead.
    if (hr != S_OK || !unk) return MK_E_UNAVAILABLE;
    hr = unk->QueryInterface(riid, ppv);
    unk->Release();
    return hr;
}

void NameMoniker::Free(char* p) {
    IMalloc* m = nullptr;
    if (p && SUCCEEDED(CoGetMalloc(MEMCTX_TASK, &m))) {
        m->Free(p);
        m->Release();
    }
}

namespace stm {

HRESULT Put(LPSTREAM s, const void* p, DWORD n) {
    DWORD put = 0;
    HRESULT hr = s->Write(p, n, &put);
    return FAILED(hr) ? hr : put == n ? S_OK : STG_E_MEDIUMFULL;
}
HRESULT Get(LPSTREAM s, void* p, DWORD n) {
    DWORD got = 0;
    HRESULT hr = s->Read(p, n, &got);
    return FAILED(hr) ? hr : got == n ? S_OK : STG_E_READFAULT;
}
HRESULT PutWord(LPSTREAM s, WORD v) {
    BYTE b[2] = {BYTE(v & 0xFF), BYTE(v >> 8)};
    return Put(s, b, 2);
}
HRESULT PutDword(LPSTREAM s, DWORD v) {
    BYTE b[4] = {BYTE(v & 0xFF), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
    return Put(s, b, 4);
}
HRESULT GetWord(LPSTREAM s, WORD& v) {
    BYTE b[2];
    HRESULT hr = Get(s, b, 2);
    v = WORD(b[0] | b[1] << 8);
    return hr;
}
HRESULT GetDword(LPSTREAM s, DWORD& v) {
    BYTE b[4] = {};
    HRESULT hr = Get(s, b, 4);
    v = DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
    return hr;
}
HRESULT PutText(LPSTREAM s, const std::string& t) {
    // The count includes the closing NUL, so AB is stored as the length 3 and three bytes.
    HRESULT hr = PutDword(s, DWORD(t.size() + 1));
    return FAILED(hr) ? hr : Put(s, t.c_str(), DWORD(t.size() + 1));
}
HRESULT GetText(LPSTREAM s, std::string& t, DWORD max) {
    DWORD n = 0;
    HRESULT hr = GetDword(s, n);
    if (FAILED(hr)) return hr;
    // Checked before the buffer is sized, so a damaged count cannot ask for a huge allocation.
    if (n > max) return STG_E_READFAULT;
    t.assign(n, '\0');
    if (n && FAILED(hr = Get(s, t.data(), n))) return hr;
    // Cuts at the first NUL, which drops the counted terminator; a text stored without one keeps
    // all n bytes.
    t.resize(strnlen(t.data(), n));
    return S_OK;
}
HRESULT Skip(LPSTREAM s, DWORD n) {
    BYTE buf[64];
    while (n) {
        // Reads through a small buffer instead of seeking, so a stream that ends early is noticed:
        // 100 bytes go as 64 and 36.
        DWORD k = n < sizeof buf ? n : DWORD(sizeof buf);
        HRESULT hr = Get(s, buf, k);
        if (FAILED(hr)) return hr;
        n -= k;
    }
    return S_OK;
}

} // namespace stm

} // namespace ole2
