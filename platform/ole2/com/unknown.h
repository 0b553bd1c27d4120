// What the stand-in's small objects share: the IUnknown of an object with
// one interface that deletes itself, and enumerators over a list.
#pragma once

#include <ole2.h>

#include <utility>
#include <vector>

namespace ole2 {

template <class I> class Unknown : public I {
public:
    virtual ~Unknown() = default;
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_INVALIDARG;
        if (riid == IID_IUnknown || riid == m_iid) {
            *ppv = static_cast<I*>(this);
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

protected:
    explicit Unknown(REFIID iid) : m_iid(iid) {}

private:
    DWORD m_refs = 1;
    const IID& m_iid;
};

// How an enumerator holds its items: plain values by default.
template <class Item> struct Held {
    static void Keep(Item&) {}
    static void Drop(Item&) {}
};
template <> struct Held<LPMONIKER> {
    static void Keep(LPMONIKER& m) { m->AddRef(); }
    static void Drop(LPMONIKER& m) { m->Release(); }
};
template <> struct Held<STATDATA> {
    static void Keep(STATDATA& s) {
        if (s.pAdvSink) s.pAdvSink->AddRef();
    }
    static void Drop(STATDATA& s) {
        if (s.pAdvSink) s.pAdvSink->Release();
    }
};

// Hands out copies of its items, each as Held keeps it.
template <class Enum, class Item> class ListEnum final : public Unknown<Enum> {
public:
    ListEnum(REFIID iid, std::vector<Item> list) : Unknown<Enum>(iid), m_iid(iid) {
        m_list = std::move(list);
        for (Item& i : m_list)
            Held<Item>::Keep(i);
    }
    ~ListEnum() override {
        for (Item& i : m_list)
            Held<Item>::Drop(i);
    }
    HRESULT Next(DWORD celt, Item* out, DWORD* fetched) override {
        DWORD n = 0;
        for (; out && n < celt && m_at < m_list.size(); ++n) {
            out[n] = m_list[m_at++];
            Held<Item>::Keep(out[n]);
        }
        if (fetched) *fetched = n;
        return n == celt ? S_OK : S_FALSE;
    }
    HRESULT Skip(DWORD n) override {
        bool all = n <= m_list.size() - m_at;
        m_at = all ? m_at + n : m_list.size();
        return all ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        m_at = 0;
        return S_OK;
    }
    HRESULT Clone(Enum** out) override {
        if (!out) return E_INVALIDARG;
        auto* e = new ListEnum(m_iid, m_list);
        e->m_at = m_at;
        *out = e;
        return S_OK;
    }

private:
    const IID& m_iid;
    std::vector<Item> m_list;
    size_t m_at = 0;
};

} // namespace ole2
