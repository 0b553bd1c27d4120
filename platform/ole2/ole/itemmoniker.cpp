// Item monikers (an item inside what the moniker on their left names) and
// generic composites (monikers in a row, each item inside the ones before).
// Stored in the public layouts: an item as its delimiter and its name, each
// a counted text; a composite as the count of its parts, then each part as
// its class and its own data.
#include <cstring>
#include <string>
#include <vector>

#include "../com/unknown.h"
#include "namemoniker.h"

extern "C" const CLSID CLSID_ItemMoniker = {0x00000304, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
extern "C" const CLSID CLSID_CompositeMoniker = {0x00000309, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

class ItemMoniker final : public ole2::NameMoniker {
public:
    ItemMoniker(std::string delim, std::string item)
        : NameMoniker(0x00000304, MKSYS_ITEMMONIKER), m_delim(std::move(delim)),
          m_item(std::move(item)) {}

    std::string Text() override { return m_delim + m_item; }

    HRESULT Save(LPSTREAM s, BOOL) override {
        if (!s) return E_INVALIDARG;
        HRESULT hr = ole2::stm::PutText(s, m_delim);
        return FAILED(hr) ? hr : ole2::stm::PutText(s, m_item);
    }
    HRESULT Load(LPSTREAM s) override {
        if (!s) return E_INVALIDARG;
        std::string delim, item;
        HRESULT hr = ole2::stm::GetText(s, delim, 64);
        if (SUCCEEDED(hr)) hr = ole2::stm::GetText(s, item, 0x1000);
        if (FAILED(hr)) return hr;
        m_delim = delim;
        m_item = item;
        return S_OK;
    }

    HRESULT BindToObject(LPBC pbc, IMoniker* left, REFIID riid, void** ppv) override {
        if (!ppv) return E_INVALIDARG;
        *ppv = nullptr;
        if (!left) return MK_E_SYNTAX;
        LPOLEITEMCONTAINER cont = nullptr;
        HRESULT hr = left->BindToObject(pbc, nullptr, IID_IOleItemContainer,
                                        reinterpret_cast<void**>(&cont));
        if (FAILED(hr) || !cont) return FAILED(hr) ? hr : MK_E_NOOBJECT;
        hr = cont->GetObject(m_item.data(), BINDSPEED_INDEFINITE, pbc, riid, ppv);
        cont->Release();
        return hr;
    }
    HRESULT IsRunning(LPBC pbc, IMoniker* left, IMoniker* newly) override {
        if (!left) return NameMoniker::IsRunning(pbc, left, newly);
        if (left->IsRunning(pbc, nullptr, nullptr) != S_OK) return S_FALSE;
        LPOLEITEMCONTAINER cont = nullptr;
        if (FAILED(left->BindToObject(pbc, nullptr, IID_IOleItemContainer,
                                      reinterpret_cast<void**>(&cont))) ||
            !cont)
            return S_FALSE;
        HRESULT hr = cont->IsRunning(m_item.data());
        cont->Release();
        return hr;
    }
    HRESULT GetTimeOfLastChange(LPBC pbc, IMoniker* left, FILETIME* ft) override {
        return left ? left->GetTimeOfLastChange(pbc, nullptr, ft) : MK_E_NOTBINDABLE;
    }

private:
    std::string m_delim, m_item;
};

constexpr DWORD kMaxParts = 64;

class CompositeMoniker final : public ole2::NameMoniker {
public:
    // The parts of each side, a composite's own parts in its place.
    CompositeMoniker() : NameMoniker(0x00000309, MKSYS_GENERICCOMPOSITE) {}
    void Append(LPMONIKER m, int depth = 0) {
        DWORD sys = 0;
        IEnumMoniker* e = nullptr;
        if (depth < 8 && SUCCEEDED(m->IsSystemMoniker(&sys)) && sys == MKSYS_GENERICCOMPOSITE &&
            SUCCEEDED(m->Enum(TRUE, &e)) && e) {
            LPMONIKER part = nullptr;
            while (m_parts.size() <= kMaxParts && e->Next(1, &part, nullptr) == S_OK) {
                Append(part, depth + 1);
                part->Release();
            }
            e->Release();
            return;
        }
        m->AddRef();
        m_parts.push_back(m);
    }
    ~CompositeMoniker() override { Clear(); }

    std::string Text() override {
        std::string s;
        for (LPMONIKER m : m_parts) {
            char* name = nullptr;
            if (SUCCEEDED(m->GetDisplayName(nullptr, nullptr, &name)) && name) s += name;
            Free(name);
        }
        return s;
    }

    HRESULT Save(LPSTREAM s, BOOL) override {
        if (!s) return E_INVALIDARG;
        HRESULT hr = ole2::stm::PutDword(s, DWORD(m_parts.size()));
        for (LPMONIKER m : m_parts)
            if (SUCCEEDED(hr)) hr = OleSaveToStream(m, s);
        return hr;
    }
    HRESULT Load(LPSTREAM s) override {
        if (!s) return E_INVALIDARG;
        DWORD n = 0;
        HRESULT hr = ole2::stm::GetDword(s, n);
        if (SUCCEEDED(hr) && (n < 2 || n > kMaxParts)) hr = STG_E_READFAULT;
        std::vector<LPMONIKER> parts;
        for (DWORD i = 0; SUCCEEDED(hr) && i < n; ++i) {
            LPMONIKER m = nullptr;
            hr = OleLoadFromStream(s, IID_IMoniker, reinterpret_cast<void**>(&m));
            if (SUCCEEDED(hr)) parts.push_back(m);
        }
        if (SUCCEEDED(hr)) {
            Clear();
            for (LPMONIKER m : parts)
                Append(m);
            if (m_parts.size() > kMaxParts) hr = STG_E_READFAULT;
        }
        for (LPMONIKER m : parts)
            m->Release();
        return hr;
    }
    HRESULT Enum(BOOL forward, IEnumMoniker** out) override {
        if (!out) return E_INVALIDARG;
        std::vector<LPMONIKER> parts = m_parts;
        if (!forward) parts.assign(m_parts.rbegin(), m_parts.rend());
        *out = new ole2::ListEnum<IEnumMoniker, LPMONIKER>(IID_IEnumMoniker, parts);
        return S_OK;
    }

    // The last part binds inside what all the others name.
    HRESULT BindToObject(LPBC pbc, IMoniker* left, REFIID riid, void** ppv) override {
        if (!ppv) return E_INVALIDARG;
        if (!left && SUCCEEDED(FromTable(riid, ppv))) return S_OK;
        if (m_parts.empty()) return MK_E_SYNTAX;
        LPMONIKER before = Before(left);
        HRESULT hr = m_parts.back()->BindToObject(pbc, before, riid, ppv);
        if (before) before->Release();
        return hr;
    }
    HRESULT IsRunning(LPBC pbc, IMoniker* left, IMoniker* newly) override {
        if (!left && NameMoniker::IsRunning(pbc, nullptr, newly) == S_OK) return S_OK;
        if (m_parts.empty()) return S_FALSE;
        LPMONIKER before = Before(left);
        HRESULT hr = m_parts.back()->IsRunning(pbc, before, newly);
        if (before) before->Release();
        return hr;
    }
    HRESULT GetTimeOfLastChange(LPBC pbc, IMoniker* left, FILETIME* ft) override {
        if (m_parts.empty()) return MK_E_UNAVAILABLE;
        LPMONIKER before = Before(left);
        HRESULT hr = m_parts.back()->GetTimeOfLastChange(pbc, before, ft);
        if (before) before->Release();
        return hr;
    }

private:
    void Clear() {
        for (LPMONIKER m : m_parts)
            m->Release();
        m_parts.clear();
    }
    // The monikers before the last part (after left), as one.
    LPMONIKER Before(IMoniker* left) {
        auto* c = new CompositeMoniker;
        if (left) c->Append(left);
        for (size_t i = 0; i + 1 < m_parts.size(); ++i)
            c->Append(m_parts[i]);
        if (c->m_parts.size() != 1) return c;
        LPMONIKER one = c->m_parts[0];
        one->AddRef();
        c->Release();
        return one;
    }
    std::vector<LPMONIKER> m_parts;
};

} // namespace

namespace ole2 {

IMoniker* NewItemMoniker(const std::string& delim, const std::string& item) {
    return new ItemMoniker(delim, item);
}

IPersistStream* NewEmptyMoniker(REFCLSID clsid) {
    if (clsid == CLSID_FileMoniker) return NewFileMoniker("");
    if (clsid == CLSID_ItemMoniker) return new ItemMoniker("", "");
    if (clsid == CLSID_CompositeMoniker) return new CompositeMoniker;
    return nullptr;
}

} // namespace ole2

extern "C" {

HRESULT CreateItemMoniker(LPCSTR lpszDelim, LPCSTR lpszItem, LPMONIKER* ppmk) {
    if (!ppmk) return E_INVALIDARG;
    *ppmk = nullptr;
    if (!lpszItem) return E_INVALIDARG;
    *ppmk = new ItemMoniker(lpszDelim ? lpszDelim : "", lpszItem);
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
    auto* c = new CompositeMoniker;
    c->Append(pmkFirst);
    c->Append(pmkRest);
    *ppmkComposite = c;
    return S_OK;
}

} // extern "C"
