// Item monikers (an item inside what the moniker on its left names) and
// generic composites (a moniker followed by another).
#include <cstring>
#include <string>

#include "../storage/stgobj.h"

namespace {

class TextMoniker final : public IMoniker {
public:
    // An item moniker, or a composite of the two (which it holds).
    TextMoniker(std::string delim, std::string item) : m_delim(delim), m_item(item) {}
    TextMoniker(LPMONIKER left, LPMONIKER right) : m_left(left), m_right(right) {
        m_left->AddRef();
        m_right->AddRef();
    }
    ~TextMoniker() {
        if (m_left) m_left->Release();
        if (m_right) m_right->Release();
    }
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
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
    DWORD AddRef() override { return ++m_refs; }
    DWORD Release() override {
        DWORD r = --m_refs;
        if (!r) delete this;
        return r;
    }
    HRESULT GetClassID(LPCLSID id) override {
        if (!id) return E_INVALIDARG;
        *id = {DWORD(m_left ? 0x00000309 : 0x00000304), 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
        return S_OK;
    }
    HRESULT IsDirty() override { return S_FALSE; }
    HRESULT Load(LPSTREAM) override { return E_NOTIMPL; }
    HRESULT Save(LPSTREAM, BOOL) override { return E_NOTIMPL; }
    HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT BindToObject(LPBC, IMoniker*, REFIID, void** ppv) override { return Fail(ppv); }
    HRESULT BindToStorage(LPBC, IMoniker*, REFIID, void** ppv) override { return Fail(ppv); }
    HRESULT Reduce(LPBC, DWORD, IMoniker**, IMoniker** out) override {
        if (!out) return E_INVALIDARG;
        AddRef();
        *out = this;
        return S_OK;
    }
    HRESULT ComposeWith(IMoniker*, BOOL, IMoniker** out) override { return Fail(out); }
    HRESULT Enum(BOOL, IEnumMoniker** out) override {
        if (out) *out = nullptr;
        return S_OK;
    }
    HRESULT IsEqual(IMoniker* other) override {
        char* name = nullptr;
        if (!other || FAILED(other->GetDisplayName(nullptr, nullptr, &name))) return S_FALSE;
        bool same = lstrcmpi(name, Text().c_str()) == 0;
        Free(name);
        return same ? S_OK : S_FALSE;
    }
    HRESULT Hash(DWORD* h) override {
        if (!h) return E_INVALIDARG;
        DWORD v = 0;
        for (char c : Text())
            v = v * 31 + DWORD(c >= 'a' && c <= 'z' ? c - 32 : c);
        *h = v;
        return S_OK;
    }
    HRESULT IsRunning(LPBC, IMoniker*, IMoniker*) override { return S_FALSE; }
    HRESULT GetTimeOfLastChange(LPBC, IMoniker*, FILETIME*) override { return E_NOTIMPL; }
    HRESULT Inverse(IMoniker** out) override { return Fail(out); }
    HRESULT CommonPrefixWith(IMoniker*, IMoniker** out) override { return Fail(out); }
    HRESULT RelativePathTo(IMoniker*, IMoniker** out) override { return Fail(out); }
    HRESULT GetDisplayName(LPBC, IMoniker*, char** out) override {
        if (!out) return E_INVALIDARG;
        *out = ole2::TaskString(Text());
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT ParseDisplayName(LPBC, IMoniker*, char*, DWORD*, IMoniker** out) override {
        return Fail(out);
    }
    HRESULT IsSystemMoniker(DWORD* sys) override {
        if (sys) *sys = m_left ? MKSYS_GENERICCOMPOSITE : MKSYS_ITEMMONIKER;
        return S_OK;
    }

private:
    std::string Text() {
        if (!m_left) return m_delim + m_item;
        std::string s;
        for (LPMONIKER m : {m_left, m_right}) {
            char* name = nullptr;
            if (SUCCEEDED(m->GetDisplayName(nullptr, nullptr, &name)) && name) s += name;
            Free(name);
        }
        return s;
    }
    template <class T> static HRESULT Fail(T** out) {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    static void Free(char* p) {
        IMalloc* m = nullptr;
        if (p && SUCCEEDED(CoGetMalloc(MEMCTX_TASK, &m))) {
            m->Free(p);
            m->Release();
        }
    }
    DWORD m_refs = 1;
    std::string m_delim, m_item;
    LPMONIKER m_left = nullptr, m_right = nullptr;
};

} // namespace

extern "C" {

HRESULT CreateItemMoniker(LPCSTR lpszDelim, LPCSTR lpszItem, LPMONIKER* ppmk) {
    if (!ppmk) return E_INVALIDARG;
    *ppmk = nullptr;
    if (!lpszItem) return E_INVALIDARG;
    *ppmk = new TextMoniker(lpszDelim ? lpszDelim : "", lpszItem);
    return S_OK;
}

HRESULT CreateGenericComposite(LPMONIKER pmkFirst, LPMONIKER pmkRest, LPMONIKER* ppmkComposite) {
    if (!ppmkComposite) return E_INVALIDARG;
    *ppmkComposite = nullptr;
    // Either part alone is the composite.
    if (!pmkFirst || !pmkRest) {
        LPMONIKER one = pmkFirst ? pmkFirst : pmkRest;
        if (!one) return E_INVALIDARG;
        one->AddRef();
        *ppmkComposite = one;
        return S_OK;
    }
    *ppmkComposite = new TextMoniker(pmkFirst, pmkRest);
    return S_OK;
}

} // extern "C"
