// A scripted OLE object: verbs, a user type, an extent, running and saving
// into its storage, with a record of what the library asked of it.
#pragma once

#include <ole2.h>
#include <ole2ui.h>

#include <string>
#include <vector>

namespace oletest {

// Stands in for an embedded OLE object, so that tests can run the library without a real server.
// FakeServer offers three interfaces over one reference count, adds a line to calls for some of
// its methods and answers with results the test sets in its public fields. EnumVerbs copies the
// verb list into a FakeVerbs enumerator, which deletes itself on its last Release; FakeServer only
// counts, and its creator keeps ownership. Verb names and the user type go out as allocated copies
// for the caller to free.
struct VerbSpec {
    LONG verb;
    std::string name;
    DWORD attribs;
};

// Holds its own copy of the verbs, so changing the server's list does not disturb an enumeration
// under way. It has to be created with new, since Release deletes it.
class FakeVerbs final : public IEnumOLEVERB {
public:
    explicit FakeVerbs(std::vector<VerbSpec> verbs) : m_verbs(std::move(verbs)) {}
    // Refuses even IUnknown, so the enumerator can be used only through the pointer that EnumVerbs
    // gave out.
    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    DWORD AddRef() override { return ++m_refs; }
    DWORD Release() override {
        // The new count is kept in a local because m_refs no longer exists after the delete.
        DWORD r = --m_refs;
        if (!r) delete this;
        return r;
    }
    // Continues at m_at, which moves on with each verb handed out. With three verbs, a first call
    // for two gives two and S_OK, and a second call for two gives one and S_FALSE.
    HRESULT Next(DWORD celt, LPOLEVERB rgelt, DWORD* fetched) override {
        DWORD n = 0;
        while (n < celt && m_at < m_verbs.size()) {
            const VerbSpec& v = m_verbs[m_at++];
            rgelt[n].lVerb = v.verb;
            rgelt[n].lpszVerbName = OleStdCopyString(const_cast<LPSTR>(v.name.c_str()), nullptr);
            rgelt[n].fuFlags = 0;
            rgelt[n].grfAttribs = v.attribs;
            ++n;
        }
        // The caller may pass null when it does not need the count.
        if (fetched) *fetched = n;
        return n == celt ? S_OK : S_FALSE;
    }
    HRESULT Skip(DWORD) override { return E_NOTIMPL; }
    HRESULT Reset() override {
        m_at = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumOLEVERB**) override { return E_NOTIMPL; }

private:
    // The initial 1 is the reference that EnumVerbs passes to its caller.
    DWORD m_refs = 1;
    std::vector<VerbSpec> m_verbs;
    size_t m_at = 0;
};

class FakeServer : public IOleObject, public IPersistStorage, public IRunnableObject {
public:
    // What the library did, one line per call, e.g. "Run", "Close 0", "Save 1".
    std::vector<std::string> calls;
    std::string userType = "Chart";
    std::vector<VerbSpec> verbs;
    // Set one of these to a failure code to make Run, EnumVerbs or GetUserType fail; the last two
    // then also set their out pointer to null.
    HRESULT runResult = S_OK, enumResult = S_OK, userTypeResult = S_OK;
    SIZEL extent = {2540, 1270};
    int refs = 1;

    // Each base carries its own IUnknown, so the casts pick the right one. IUnknown is answered
    // through IOleObject every time, which keeps the object's identity pointer the same.
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IOleObject)
            *ppv = static_cast<IOleObject*>(this);
        else if (riid == IID_IPersistStorage)
            *ppv = static_cast<IPersistStorage*>(this);
        else if (riid == IID_IRunnableObject)
            *ppv = static_cast<IRunnableObject*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        ++refs;
        return S_OK;
    }
    DWORD AddRef() override { return DWORD(++refs); }
    // Never deletes, since tests hold the fake in a unique_ptr or on the stack. Balanced calls
    // bring refs back to 1.
    DWORD Release() override { return DWORD(--refs); }

    // IOleObject
    HRESULT SetClientSite(LPOLECLIENTSITE) override { return S_OK; }
    HRESULT GetClientSite(LPOLECLIENTSITE*) override { return E_NOTIMPL; }
    HRESULT SetHostNames(LPCSTR app, LPCSTR obj) override {
        calls.push_back(std::string("SetHostNames ") + app + " " + obj);
        return S_OK;
    }
    HRESULT Close(DWORD opt) override {
        calls.push_back("Close " + std::to_string(opt));
        return S_OK;
    }
    HRESULT SetMoniker(DWORD which, LPMONIKER) override {
        calls.push_back("SetMoniker " + std::to_string(which));
        return S_OK;
    }
    HRESULT GetMoniker(DWORD, DWORD, LPMONIKER*) override { return E_NOTIMPL; }
    HRESULT InitFromData(LPDATAOBJECT, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT GetClipboardData(DWORD, LPDATAOBJECT*) override { return E_NOTIMPL; }
    HRESULT DoVerb(LONG, MSG*, LPOLECLIENTSITE, LONG, HWND, LPCRECT) override { return S_OK; }
    HRESULT EnumVerbs(LPENUMOLEVERB* out) override {
        *out = SUCCEEDED(enumResult) ? new FakeVerbs(verbs) : nullptr;
        return enumResult;
    }
    HRESULT Update() override { return S_OK; }
    HRESULT IsUpToDate() override { return S_OK; }
    HRESULT GetUserClassID(CLSID* c) override {
        *c = CLSID_NULL;
        return S_OK;
    }
    HRESULT GetUserType(DWORD, char** out) override {
        *out = SUCCEEDED(userTypeResult)
                   ? OleStdCopyString(const_cast<LPSTR>(userType.c_str()), nullptr)
                   : nullptr;
        return userTypeResult;
    }
    // Only records the size: GetExtent goes on answering with the extent field.
    HRESULT SetExtent(DWORD, LPSIZEL s) override {
        calls.push_back("SetExtent " + std::to_string(s->cx) + " " + std::to_string(s->cy));
        return S_OK;
    }
    HRESULT GetExtent(DWORD, LPSIZEL s) override {
        *s = extent;
        return S_OK;
    }
    HRESULT Advise(LPADVISESINK, DWORD*) override { return E_NOTIMPL; }
    HRESULT Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT GetMiscStatus(DWORD, DWORD*) override { return E_NOTIMPL; }
    HRESULT SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IPersistStorage: saves one stream "Contents".
    HRESULT GetClassID(LPCLSID c) override {
        *c = {0xABCDEF01, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
        return S_OK;
    }
    HRESULT IsDirty() override { return S_OK; }
    HRESULT InitNew(LPSTORAGE) override { return S_OK; }
    HRESULT Load(LPSTORAGE) override { return S_OK; }
    // Writes the bytes of userType without a terminating null, so "Chart" makes a stream of 5
    // bytes. The call is recorded first and therefore shows up even if the stream can't be
    // created.
    HRESULT Save(LPSTORAGE stg, BOOL same) override {
        calls.push_back("Save " + std::to_string(same));
        IStream* s = nullptr;
        // STGM_CREATE replaces an existing stream, so saving twice into the same storage works.
        HRESULT hr = stg->CreateStream(
            "Contents", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &s);
        if (FAILED(hr)) return hr;
        DWORD put;
        s->Write(userType.data(), DWORD(userType.size()), &put);
        s->Release();
        return S_OK;
    }
    HRESULT SaveCompleted(LPSTORAGE stg) override {
        calls.push_back(stg ? "SaveCompleted" : "SaveCompleted null");
        return S_OK;
    }
    HRESULT HandsOffStorage() override {
        calls.push_back("HandsOffStorage");
        return S_OK;
    }

    // IRunnableObject
    HRESULT GetRunningClass(LPCLSID) override { return E_NOTIMPL; }
    // Recorded before the result is returned, so failed runs are listed too. IsRunning stays FALSE
    // even after a successful run.
    HRESULT Run(LPBC) override {
        calls.push_back("Run");
        return runResult;
    }
    BOOL IsRunning() override { return FALSE; }
    HRESULT LockRunning(BOOL, BOOL) override { return S_OK; }
    HRESULT SetContainedObject(BOOL) override { return S_OK; }
};

} // namespace oletest
