// What the stand-in's monikers share: they name something by a text, bind
// to nothing, and compare and hash by that text without regard to case.
#pragma once

#include <string>

#include "../storage/stgobj.h"

namespace ole2 {

// Implements the moniker interface for classes that supply just a text: GetDisplayName, IsEqual
// and Hash all go through the virtual Text(), so a derived class overrides that and passes its
// class word and system number to the constructor. Binding, composing, parsing and streaming
// report E_NOTIMPL. A new object starts with one reference, owned by its creator, and Release
// deletes it at zero. Display names are handed out in task memory, which the receiver frees.
class NameMoniker : public IMoniker {
public:
    // classId is the first word of the moniker class's identifier.
    NameMoniker(DWORD classId, DWORD system) : m_classId(classId), m_system(system) {}
    // Release deletes through this class, so the destructor must be virtual for the strings and
    // held monikers of derived classes to go too.
    virtual ~NameMoniker() = default;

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
        *id = {m_classId, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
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
        // There is nothing simpler to reduce to, so the result is this same moniker, with a
        // reference added for the caller.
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
        // Display names are compared, not classes, so a file moniker and an item moniker with the
        // same text are equal. A null or nameless other gives S_FALSE, not an error.
        if (!other || FAILED(other->GetDisplayName(nullptr, nullptr, &name))) return S_FALSE;
        bool same = lstrcmpi(name, Text().c_str()) == 0;
        Free(name);
        return same ? S_OK : S_FALSE;
    }
    HRESULT Hash(DWORD* h) override {
        if (!h) return E_INVALIDARG;
        DWORD v = 0;
        // Letters a to z count as capitals, so names that differ only in ASCII case hash alike:
        // "ab" and "AB" both give 65 * 31 + 66 = 2081.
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
        if (sys) *sys = m_system;
        return S_OK;
    }

protected:
    // The display name.
    virtual std::string Text() = 0;
    template <class T> static HRESULT Fail(T** out) {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    // Gives a name from GetDisplayName back to the task allocator. Null is allowed, so callers
    // need no test of their own.
    static void Free(char* p) {
        IMalloc* m = nullptr;
        if (p && SUCCEEDED(CoGetMalloc(MEMCTX_TASK, &m))) {
            m->Free(p);
            m->Release();
        }
    }

private:
    DWORD m_refs = 1;
    DWORD m_classId, m_system;
};

} // namespace ole2
