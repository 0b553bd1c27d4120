// Item monikers (an item inside what the moniker on its left names) and
// generic composites (a moniker followed by another).
#include <cstring>
#include <string>

#include "namemoniker.h"

namespace {

class TextMoniker final : public ole2::NameMoniker {
public:
    // An item moniker, or a composite of the two (which it holds).
    TextMoniker(std::string delim, std::string item)
        : NameMoniker(0x00000304, MKSYS_ITEMMONIKER), m_delim(delim), m_item(item) {}
    TextMoniker(LPMONIKER left, LPMONIKER right)
        : NameMoniker(0x00000309, MKSYS_GENERICCOMPOSITE), m_left(left), m_right(right) {
        m_left->AddRef();
        m_right->AddRef();
    }
    ~TextMoniker() override {
        if (m_left) m_left->Release();
        if (m_right) m_right->Release();
    }

protected:
    std::string Text() override {
        if (!m_left) return m_delim + m_item;
        std::string s;
        for (LPMONIKER m : {m_left, m_right}) {
            char* name = nullptr;
            if (SUCCEEDED(m->GetDisplayName(nullptr, nullptr, &name)) && name) s += name;
            Free(name);
        }
        return s;
    }

private:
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
