// COM: initialisation counts, the task allocator, registered class objects,
// the message filter and treat-as entries of the registration database.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "../../win16/kernel/state.h"
#include "olestate.h"

// These identifiers differ only in their first field. The extern "C" also gives the constants
// external linkage, which a const at namespace scope would otherwise lack.
#define DEFINE_OLEGUID(name, l)                                                                    \
    extern "C" const GUID name = {l, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}}

DEFINE_OLEGUID(IID_IUnknown, 0x00000000);
DEFINE_OLEGUID(IID_IClassFactory, 0x00000001);
DEFINE_OLEGUID(IID_IMalloc, 0x00000002);
DEFINE_OLEGUID(IID_IMarshal, 0x00000003);
DEFINE_OLEGUID(IID_ILockBytes, 0x0000000A);
DEFINE_OLEGUID(IID_IStorage, 0x0000000B);
DEFINE_OLEGUID(IID_IStream, 0x0000000C);
DEFINE_OLEGUID(IID_IEnumSTATSTG, 0x0000000D);
DEFINE_OLEGUID(IID_IMoniker, 0x0000000F);
DEFINE_OLEGUID(IID_IMessageFilter, 0x00000016);
DEFINE_OLEGUID(IID_IPersistStream, 0x00000109);
DEFINE_OLEGUID(IID_IPersistStorage, 0x0000010A);
DEFINE_OLEGUID(IID_IPersist, 0x0000010C);
DEFINE_OLEGUID(IID_IDataObject, 0x0000010E);
DEFINE_OLEGUID(IID_IOleObject, 0x00000112);
DEFINE_OLEGUID(IID_IOleInPlaceObject, 0x00000113);
DEFINE_OLEGUID(IID_IOleWindow, 0x00000114);
DEFINE_OLEGUID(IID_IOleInPlaceUIWindow, 0x00000115);
DEFINE_OLEGUID(IID_IOleInPlaceFrame, 0x00000116);
DEFINE_OLEGUID(IID_IOleInPlaceActiveObject, 0x00000117);
DEFINE_OLEGUID(IID_IEnumOLEVERB, 0x00000104);
DEFINE_OLEGUID(IID_IEnumFORMATETC, 0x00000103);
DEFINE_OLEGUID(IID_IRunnableObject, 0x00000126);
extern "C" const CLSID CLSID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace ole2::detail {

namespace {
State* g_state = new State;

// Swaps in a fresh State, so cookies start at 1 again and a reference obtained from S() must not
// be kept across a reset. The blocks of g_malloc are not part of State and survive.
void ResetState() {
    // Objects a test left registered are not ours to release.
    delete g_state;
    g_state = new State;
}
win16::detail::ResetHook g_hook(ResetState);

// The task allocator: blocks carry their size before them.
class TaskMalloc final : public IMalloc {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_INVALIDARG;
        if (riid == IID_IUnknown || riid == IID_IMalloc) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are fixed because the allocator is a static object that no Release may destroy.
    DWORD AddRef() override { return 2; }
    DWORD Release() override { return 1; }
    void* Alloc(DWORD cb) override {
        // The header takes 16 bytes although the size needs 8, so the caller's pointer, two
        // uint64_t further on, keeps the 16-byte alignment malloc may have given. Free and GetSize
        // step back by the same two.
        auto* p = static_cast<uint64_t*>(std::malloc(size_t(cb) + 16));
        if (!p) return nullptr;
        p[0] = cb;
        m_blocks.insert(p + 2);
        return p + 2;
    }
    // A null block makes this a plain Alloc, and a pointer not from this allocator gives null. The
    // old block is freed only after the copy, so it stays valid when Alloc fails. Shrinking 10
    // bytes to 4 copies 4; growing 4 to 10 copies 4 and leaves the rest unset.
    void* Realloc(void* pv, DWORD cb) override {
        if (!pv) return Alloc(cb);
        if (!DidAlloc(pv)) return nullptr;
        void* q = Alloc(cb);
        if (!q) return nullptr;
        std::memcpy(q, pv, std::min<uint64_t>(cb, GetSize(pv)));
        Free(pv);
        return q;
    }
    void Free(void* pv) override {
        // Erasing doubles as the ownership test: a foreign or already freed pointer is not in the
        // set and is ignored.
        if (!pv || !m_blocks.erase(pv)) return;
        std::free(static_cast<uint64_t*>(pv) - 2);
    }
    DWORD GetSize(void* pv) override {
        return DidAlloc(pv) == 1 ? DWORD(static_cast<uint64_t*>(pv)[-2]) : DWORD(-1);
    }
    int16_t DidAlloc(void* pv) override { return pv && m_blocks.count(pv) ? 1 : 0; }
    void HeapMinimize() override {}

private:
    std::set<void*> m_blocks;
};
TaskMalloc g_malloc;

} // namespace

State& S() { return *g_state; }

} // namespace ole2::detail

using ole2::detail::S;

namespace {
// Upper case throughout, because regdb.cpp looks keys up by upper-cased path and both share one
// map. The text is 7 + 36 + 9 = 52 characters, which fits the buffer.
std::string ClsidKey(REFCLSID c) {
    char buf[64];
    std::snprintf(buf, sizeof buf,
                  "CLSID\\{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}\\TREATAS", c.Data1,
                  c.Data2, c.Data3, c.Data4[0], c.Data4[1], c.Data4[2], c.Data4[3], c.Data4[4],
                  c.Data4[5], c.Data4[6], c.Data4[7]);
    return buf;
}
} // namespace

extern "C" {

// Only the first call answers S_OK, but the later ones count too and each needs its own
// CoUninitialize.
HRESULT CoInitialize(LPMALLOC) { return S().coInits++ ? S_FALSE : S_OK; }

// Surplus calls are ignored. Reaching 0 revokes nothing: registered class objects and the filter
// stay.
void CoUninitialize(void) {
    if (S().coInits > 0) S().coInits--;
}

HRESULT CoGetMalloc(DWORD dwMemContext, LPMALLOC* ppMalloc) {
    if (!ppMalloc) return E_INVALIDARG;
    *ppMalloc = nullptr;
    if (dwMemContext != MEMCTX_TASK) return E_INVALIDARG;
    *ppMalloc = &ole2::detail::g_malloc;
    return S_OK;
}

HRESULT CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD dwClsContext, DWORD flags,
                              DWORD* lpdwRegister) {
    if (lpdwRegister) *lpdwRegister = 0;
    if (!S().coInits) return CO_E_NOTINITIALIZED;
    if (!pUnk || !lpdwRegister) return E_INVALIDARG;
    // The table holds this reference until CoRevokeClassObject gives it back.
    pUnk->AddRef();
    DWORD cookie = S().nextCookie++;
    S().classes[cookie] = {rclsid, pUnk, dwClsContext, flags};
    *lpdwRegister = cookie;
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD dwRegister) {
    auto it = S().classes.find(dwRegister);
    if (it == S().classes.end()) return CO_E_OBJNOTREG;
    IUnknown* unk = it->second.unk;
    // The entry goes before the Release, which may destroy the object and run code that comes back
    // to this table.
    S().classes.erase(it);
    unk->Release();
    return S_OK;
}

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void*, REFIID riid, void** ppv) {
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    // Entries are tried in cookie order, so the earliest registration wins; one shared context bit
    // is enough. The first match decides: if it lacks riid, its error is returned and no later
    // entry is asked.
    for (auto& [cookie, e] : S().classes)
        if (e.clsid == rclsid && (e.context & dwClsContext))
            return e.unk->QueryInterface(riid, ppv);
    return REGDB_E_CLASSNOTREG;
}

HRESULT CoRegisterMessageFilter(LPMESSAGEFILTER lpMessageFilter,
                                LPMESSAGEFILTER* lplpMessageFilter) {
    if (!S().coInits) return CO_E_NOTINITIALIZED;
    IMessageFilter* old = S().filter;
    // The new filter is referenced before the old one is released, so registering the same filter
    // twice cannot destroy it. A null filter just removes the current one.
    if (lpMessageFilter) lpMessageFilter->AddRef();
    S().filter = lpMessageFilter;
    // The table's reference to the old filter passes to the caller, who must release it; without
    // an out pointer it is released here.
    if (lplpMessageFilter)
        *lplpMessageFilter = old;
    else if (old)
        old->Release();
    return S_OK;
}

HRESULT CoTreatAsClass(REFCLSID clsidOld, REFCLSID clsidNew) {
    std::string key = ClsidKey(clsidOld);
    // Mapping a class to CLSID_NULL or to itself removes the entry.
    if (clsidNew == CLSID_NULL || clsidNew == clsidOld) {
        S().regdb.erase(key);
        return S_OK;
    }
    // The value is the raw bytes of the CLSID, not its text form.
    S().regdb[key] = std::string(reinterpret_cast<const char*>(&clsidNew), sizeof(CLSID));
    return S_OK;
}

// Follows one step only: with A treated as B and B as C, asking for A gives B. Without an entry
// the answer is S_FALSE and the class itself, so the output is usable either way.
HRESULT CoGetTreatAsClass(REFCLSID clsidOld, LPCLSID pclsidNew) {
    if (!pclsidNew) return E_INVALIDARG;
    *pclsidNew = clsidOld;
    auto it = S().regdb.find(ClsidKey(clsidOld));
    // RegSetValue can put a text under the same key; one of another size is not taken for a CLSID.
    if (it == S().regdb.end() || it->second.size() != sizeof(CLSID)) return S_FALSE;
    std::memcpy(pclsidNew, it->second.data(), sizeof(CLSID));
    return S_OK;
}

} // extern "C"
