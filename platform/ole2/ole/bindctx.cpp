// Bind contexts, which keep what a bind made until they go, and the running
// object table, where running objects are found by their monikers.
#include <map>
#include <string>
#include <vector>

#include "../com/olestate.h"
#include "../com/unknown.h"
#include "namemoniker.h"

// Implements bind contexts and the process's running object table, and binds a moniker through a
// fresh context. A context owns a reference to each object registered with it and gives them up on
// request or when it is destroyed. The table pairs objects with monikers in the shared state
// reached through S(), where a cookie identifies an entry for changes and a moniker comparison
// finds it for lookups. BindMoniker ties the parts together: it creates a context, lets the
// moniker bind through it, then releases it.
#define DEFINE_OLEGUID(name, l)                                                                    \
    extern "C" const GUID name = {l, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}}

// The macro fills in just the first field; this one becomes
// {0000000E-0000-0000-C000-000000000046}.
DEFINE_OLEGUID(IID_IBindCtx, 0x0000000E);
DEFINE_OLEGUID(IID_IRunningObjectTable, 0x00000010);
DEFINE_OLEGUID(IID_IEnumMoniker, 0x00000102);

using ole2::detail::S;

namespace {

class BindCtx final : public ole2::Unknown<IBindCtx> {
public:
    BindCtx() : Unknown(IID_IBindCtx) {}
    ~BindCtx() override {
        ReleaseBoundObjects();
        for (auto& [key, unk] : m_params)
            unk->Release();
    }
    HRESULT RegisterObjectBound(LPUNKNOWN punk) override {
        if (!punk) return E_INVALIDARG;
        punk->AddRef();
        // Duplicates are kept: an object registered twice holds two references here and needs two
        // revokes.
        m_bound.push_back(punk);
        return S_OK;
    }
    HRESULT RevokeObjectBound(LPUNKNOWN punk) override {
        for (auto it = m_bound.begin(); it != m_bound.end(); ++it)
            if (*it == punk) {
                // The entry goes before the Release, because Release may run the object's own
                // cleanup, which could call back into this context.
                m_bound.erase(it);
                punk->Release();
                return S_OK;
            }
        return MK_E_NOTBOUND;
    }
    HRESULT ReleaseBoundObjects() override {
        std::vector<LPUNKNOWN> bound;
        // The list is emptied before anything is released, so a call back into the context during
        // a Release does not disturb this loop.
        bound.swap(m_bound);
        for (LPUNKNOWN u : bound)
            u->Release();
        return S_OK;
    }
    HRESULT SetBindOptions(LPBIND_OPTS opts) override {
        if (!opts || opts->cbStruct < sizeof(BIND_OPTS)) return E_INVALIDARG;
        m_opts = *opts;
        // A caller may pass a larger structure, but just the known fields are kept, so the stored
        // size is set to match them.
        m_opts.cbStruct = sizeof(BIND_OPTS);
        return S_OK;
    }
    HRESULT GetBindOptions(LPBIND_OPTS opts) override {
        if (!opts || opts->cbStruct < sizeof(BIND_OPTS)) return E_INVALIDARG;
        *opts = m_opts;
        return S_OK;
    }
    HRESULT GetRunningObjectTable(LPRUNNINGOBJECTTABLE* out) override {
        // The leading :: is needed: inside the class the plain name finds this method, not the
        // free function.
        return ::GetRunningObjectTable(0, out);
    }
    HRESULT RegisterObjectParam(LPSTR key, LPUNKNOWN punk) override {
        if (!key || !punk) return E_INVALIDARG;
        // AddRef comes before the old value's Release, so registering the same object again under
        // its key cannot drop its last reference. A new key yields a null slot, hence the test.
        punk->AddRef();
        LPUNKNOWN& slot = m_params[key];
        if (slot) slot->Release();
        slot = punk;
        return S_OK;
    }
    HRESULT GetObjectParam(LPSTR key, LPUNKNOWN* out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        auto it = key ? m_params.find(key) : m_params.end();
        if (it == m_params.end()) return E_FAIL;
        *out = it->second;
        (*out)->AddRef();
        return S_OK;
    }
    HRESULT EnumObjectParam(IEnumUnknown** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT RevokeObjectParam(LPSTR key) override {
        auto it = key ? m_params.find(key) : m_params.end();
        // An unknown or null key gives S_FALSE, which still passes SUCCEEDED.
        if (it == m_params.end()) return S_FALSE;
        it->second->Release();
        m_params.erase(it);
        return S_OK;
    }

private:
    std::vector<LPUNKNOWN> m_bound;
    std::map<std::string, LPUNKNOWN> m_params;
    BIND_OPTS m_opts = {sizeof(BIND_OPTS), 0, STGM_READWRITE, 0};
};

// One table for the process; its entries live in the stand-in's state.
class RunningTable final : public IRunningObjectTable {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_INVALIDARG;
        if (riid == IID_IUnknown || riid == IID_IRunningObjectTable) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The table is a static object that is never deleted, so the counts are fixed values and
    // references have no effect on its lifetime.
    DWORD AddRef() override { return 2; }
    DWORD Release() override { return 1; }
    HRESULT Register(DWORD, LPUNKNOWN obj, LPMONIKER mk, DWORD* cookie) override {
        if (!obj || !mk || !cookie) return E_INVALIDARG;
        *cookie = 0;
        // Looked up before the push; afterwards the search would find the new entry itself.
        bool already = Find(mk) != nullptr;
        obj->AddRef();
        mk->AddRef();
        *cookie = S().nextRot++;
        // A moniker already present still gets its own entry and cookie. Find returns the first
        // match, so the earlier entry answers lookups until it is revoked. The {0, 0} time means
        // that no change has been noted.
        S().rot.push_back({*cookie, obj, mk, {0, 0}});
        return already ? MK_S_MONIKERALREADYREGISTERED : S_OK;
    }
    HRESULT Revoke(DWORD cookie) override {
        auto& rot = S().rot;
        for (auto it = rot.begin(); it != rot.end(); ++it)
            if (it->cookie == cookie) {
                // Copied out and erased first: the iterator is invalid after the erase, and the
                // releases may run code that uses the table again.
                ole2::detail::RotEntry e = *it;
                rot.erase(it);
                e.mk->Release();
                e.obj->Release();
                return S_OK;
            }
        return E_INVALIDARG;
    }
    HRESULT IsRunning(LPMONIKER mk) override { return Find(mk) ? S_OK : S_FALSE; }
    HRESULT GetObject(LPMONIKER mk, LPUNKNOWN* out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        // Find points into the table itself, so use the entry at once and do not keep it past a
        // Revoke.
        ole2::detail::RotEntry* e = Find(mk);
        if (!e) return MK_E_UNAVAILABLE;
        *out = e->obj;
        e->obj->AddRef();
        return S_OK;
    }
    HRESULT NoteChangeTime(DWORD cookie, FILETIME* ft) override {
        if (!ft) return E_INVALIDARG;
        for (auto& e : S().rot)
            if (e.cookie == cookie) {
                e.changed = *ft;
                return S_OK;
            }
        return E_INVALIDARG;
    }
    HRESULT GetTimeOfLastChange(LPMONIKER mk, FILETIME* ft) override {
        if (!ft) return E_INVALIDARG;
        ole2::detail::RotEntry* e = Find(mk);
        // A zero time in both halves counts as never noted and gives the same result as a moniker
        // that is not in the table.
        if (!e || (!e->changed.dwLowDateTime && !e->changed.dwHighDateTime))
            return MK_E_UNAVAILABLE;
        *ft = e->changed;
        return S_OK;
    }
    HRESULT EnumRunning(LPENUMMONIKER* out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }

private:
    static ole2::detail::RotEntry* Find(LPMONIKER mk) {
        if (!mk) return nullptr;
        // A linear search that asks each stored moniker. The test is against S_OK because a "not
        // equal" answer of S_FALSE would also pass SUCCEEDED.
        for (auto& e : S().rot)
            if (e.mk->IsEqual(mk) == S_OK) return &e;
        return nullptr;
    }
};

RunningTable g_table;

} // namespace

extern "C" {

HRESULT CreateBindCtx(DWORD, LPBC* ppbc) {
    if (!ppbc) return E_INVALIDARG;
    *ppbc = new BindCtx;
    return S_OK;
}

HRESULT GetRunningObjectTable(DWORD, LPRUNNINGOBJECTTABLE* pprot) {
    // No AddRef is needed here, as the table's counts are constant.
    if (!pprot) return E_INVALIDARG;
    *pprot = &g_table;
    return S_OK;
}

HRESULT BindMoniker(LPMONIKER pmk, DWORD, REFIID iidResult, void** ppvResult) {
    if (!ppvResult) return E_INVALIDARG;
    *ppvResult = nullptr;
    if (!pmk) return E_INVALIDARG;
    LPBC pbc = nullptr;
    HRESULT hr = CreateBindCtx(0, &pbc);
    if (FAILED(hr)) return hr;
    // The context must outlive this call, since it holds what the bind registers with it. It is
    // released whether the bind succeeds or fails, so a result has to carry its own reference.
    hr = pmk->BindToObject(pbc, nullptr, iidResult, ppvResult);
    pbc->Release();
    return hr;
}

} // extern "C"
