// What the stand-in's monikers share: they are named by a display text,
// compare and hash by it without regard to case, and find what runs in the
// running object table.  And the byte helpers of their stream formats.
#pragma once

#include <string>
#include <vector>

#include "../storage/stgobj.h"

namespace ole2 {

class NameMoniker : public IMoniker {
public:
    // classId is the first word of the moniker class's identifier.
    NameMoniker(DWORD classId, DWORD system) : m_classId(classId), m_system(system) {}
    // Release deletes through this class, so the destructor must be virtual for the strings and
    // held monikers of derived classes to go too.
    virtual ~NameMoniker() = default;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    DWORD AddRef() override { return ++m_refs; }
    DWORD Release() override {
        DWORD r = --m_refs;
        if (!r) delete this;
        return r;
    }
    HRESULT GetClassID(LPCLSID id) override;
    HRESULT IsDirty() override { return S_FALSE; }
    HRESULT GetSizeMax(ULARGE_INTEGER* size) override;
    HRESULT BindToObject(LPBC, IMoniker*, REFIID, void** ppv) override { return Fail(ppv); }
    HRESULT BindToStorage(LPBC, IMoniker*, REFIID, void** ppv) override { return Fail(ppv); }
    HRESULT Reduce(LPBC, DWORD, IMoniker**, IMoniker** out) override;
    HRESULT ComposeWith(IMoniker* right, BOOL onlyIfNotGeneric, IMoniker** out) override;
    HRESULT Enum(BOOL, IEnumMoniker** out) override {
        if (out) *out = nullptr;
        return S_OK;
    }
    HRESULT IsEqual(IMoniker* other) override;
    HRESULT Hash(DWORD* h) override;
    HRESULT IsRunning(LPBC pbc, IMoniker* left, IMoniker* newly) override;
    HRESULT GetTimeOfLastChange(LPBC, IMoniker*, FILETIME*) override { return MK_E_UNAVAILABLE; }
    HRESULT Inverse(IMoniker** out) override { return Fail(out); }
    HRESULT CommonPrefixWith(IMoniker*, IMoniker** out) override { return Fail(out); }
    HRESULT RelativePathTo(IMoniker*, IMoniker** out) override { return Fail(out); }
    HRESULT GetDisplayName(LPBC, IMoniker*, char** out) override;
    HRESULT ParseDisplayName(LPBC, IMoniker*, char*, DWORD*, IMoniker** out) override {
        return Fail(out);
    }
    HRESULT IsSystemMoniker(DWORD* sys) override {
        if (sys) *sys = m_system;
        return S_OK;
    }

    // The display name.
    virtual std::string Text() = 0;

protected:
    // What the running object table has under this moniker, as riid.
    HRESULT FromTable(REFIID riid, void** ppv);
    template <class T> static HRESULT Fail(T** out) {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    static void Free(char* p);

private:
    DWORD m_refs = 1;
    DWORD m_classId, m_system;
};

// Monikers of the system's classes; an empty one of a class to Load.
IMoniker* NewFileMoniker(const std::string& path);
IMoniker* NewItemMoniker(const std::string& delim, const std::string& item);
IPersistStream* NewEmptyMoniker(REFCLSID clsid);

// Little-endian fields and counted texts (length with the NUL) on streams.
namespace stm {
HRESULT Put(LPSTREAM s, const void* p, DWORD n);
HRESULT Get(LPSTREAM s, void* p, DWORD n);
HRESULT PutWord(LPSTREAM s, WORD v);
HRESULT PutDword(LPSTREAM s, DWORD v);
HRESULT GetWord(LPSTREAM s, WORD& v);
HRESULT GetDword(LPSTREAM s, DWORD& v);
HRESULT PutText(LPSTREAM s, const std::string& t);
// A counted text of at most max bytes.
HRESULT GetText(LPSTREAM s, std::string& t, DWORD max = 0x8000);
HRESULT Skip(LPSTREAM s, DWORD n);
} // namespace stm

} // namespace ole2
