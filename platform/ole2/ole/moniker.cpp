// File monikers: a moniker that names a file by its path.  They bind to the
// object the running object table has for the file, else to a new object of
// the file's class that loads the file (IPersistFile).  Stored in the public
// layout: the count of leading "..\", the path as a counted text, 0xFFFF,
// 0xDEAD, 20 reserved bytes, and the size of a Unicode form (none written).
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "../com/olestate.h"
#include "namemoniker.h"

// The path is the state this moniker adds to its base, and saving, binding and the time of change
// work from it. Binding to an object asks the running object table first; on a miss it finds the
// file's class, creates an object, has it load the path and asks it for the wanted interface. Save
// and Load follow the same order of fields, so a change to one needs its match in the other.
extern "C" const CLSID CLSID_FileMoniker = {0x00000303, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

class FileMoniker final : public ole2::NameMoniker {
public:
    explicit FileMoniker(std::string path)
        : NameMoniker(0x00000303, MKSYS_FILEMONIKER), m_path(std::move(path)) {}

    std::string Text() override { return m_path; }

    HRESULT Save(LPSTREAM s, BOOL) override {
        using namespace ole2::stm;
        if (!s) return E_INVALIDARG;
        HRESULT hr = PutWord(s, 0);
        if (SUCCEEDED(hr)) hr = PutText(s, m_path);
        if (SUCCEEDED(hr)) hr = PutWord(s, 0xFFFF);
        if (SUCCEEDED(hr)) hr = PutWord(s, 0xDEAD);
        BYTE reserved[20] = {};
        if (SUCCEEDED(hr)) hr = Put(s, reserved, sizeof reserved);
        if (SUCCEEDED(hr)) hr = PutDword(s, 0);
        return hr;
    }
    HRESULT Load(LPSTREAM s) override {
        using namespace ole2::stm;
        if (!s) return E_INVALIDARG;
        WORD anti = 0, end = 0, version = 0;
        std::string path;
        DWORD unicode = 0;
        HRESULT hr = GetWord(s, anti);
        // Bounds the prefix that the loop below builds from stream data.
        if (SUCCEEDED(hr) && anti > 127) hr = STG_E_READFAULT;
        if (SUCCEEDED(hr)) hr = GetText(s, path, 0x1000);
        if (SUCCEEDED(hr)) hr = GetWord(s, end);
        if (SUCCEEDED(hr)) hr = GetWord(s, version);
        if (SUCCEEDED(hr) && version != 0xDEAD) hr = STG_E_READFAULT;
        if (SUCCEEDED(hr)) hr = Skip(s, 20);
        if (SUCCEEDED(hr)) hr = GetDword(s, unicode);
        // The size comes from the stream, so it is limited before that many bytes are passed over.
        if (SUCCEEDED(hr) && unicode > 0x2000) hr = STG_E_READFAULT;
        if (SUCCEEDED(hr)) hr = Skip(s, unicode);
        if (FAILED(hr)) return hr;
        // Reached only when every field was read, so a failed Load leaves the old path. A count of
        // 2 with A\B.DOC gives ..\..\A\B.DOC.
        m_path.clear();
        for (WORD i = 0; i < anti; ++i)
            m_path += "..\\";
        m_path += path;
        return S_OK;
    }

    HRESULT BindToObject(LPBC pbc, IMoniker*, REFIID riid, void** ppv) override {
        if (!ppv) return E_INVALIDARG;
        // A miss also leaves *ppv null, which the early returns below rely on.
        if (SUCCEEDED(FromTable(riid, ppv))) return S_OK;
        CLSID clsid;
        HRESULT hr = GetClassFile(m_path.c_str(), &clsid);
        if (FAILED(hr)) return hr;
        LPUNKNOWN obj = nullptr;
        // Created as IUnknown, since the object must first load the file through IPersistFile and
        // is asked for riid only afterwards.
        hr = ole2::detail::NewObject(clsid, IID_IUnknown, reinterpret_cast<void**>(&obj));
        if (FAILED(hr)) return hr;
        LPPERSISTFILE pf = nullptr;
        hr = obj->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf));
        if (SUCCEEDED(hr) && pf) {
            hr = pf->Load(m_path.c_str(), STGM_READWRITE | STGM_SHARE_DENY_WRITE);
            pf->Release();
        }
        // A missing IPersistFile and a failed load are reported alike; a failure to supply riid
        // below keeps its own code.
        if (FAILED(hr)) hr = MK_E_CANTOPENFILE;
        if (SUCCEEDED(hr)) hr = obj->QueryInterface(riid, ppv);
        // The bind context holds the object from here on, so it outlives the release below for as
        // long as the context keeps it.
        if (SUCCEEDED(hr) && pbc) pbc->RegisterObjectBound(obj);
        obj->Release();
        return hr;
    }
    HRESULT BindToStorage(LPBC, IMoniker*, REFIID riid, void** ppv) override {
        if (!ppv) return E_INVALIDARG;
        *ppv = nullptr;
        if (riid != IID_IStorage) return MK_E_NOSTORAGE;
        return StgOpenStorage(m_path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr,
                              0, reinterpret_cast<LPSTORAGE*>(ppv));
    }
    // The running object table's time, else the file's.
    HRESULT GetTimeOfLastChange(LPBC, IMoniker*, FILETIME* ft) override {
        if (!ft) return E_INVALIDARG;
        LPRUNNINGOBJECTTABLE rot = nullptr;
        if (SUCCEEDED(GetRunningObjectTable(0, &rot))) {
            HRESULT hr = rot->GetTimeOfLastChange(this, ft);
            rot->Release();
            if (hr == S_OK) return S_OK;
        }
        struct stat st;
        if (stat(win16::HostPath(m_path.c_str()).c_str(), &st) != 0) return MK_E_NOOBJECT;
        // 100-nanosecond ticks; only their order matters here.
        uint64_t t = uint64_t(st.st_mtim.tv_sec) * 10000000u + uint64_t(st.st_mtim.tv_nsec) / 100;
        // One second and 500 nanoseconds make 10000005 ticks; the low half takes the bottom 32
        // bits and the high half the rest.
        ft->dwLowDateTime = DWORD(t);
        ft->dwHighDateTime = DWORD(t >> 32);
        return S_OK;
    }

private:
    std::string m_path;
};

} // namespace

namespace ole2 {
// The new moniker starts with one reference, which belongs to the caller.
IMoniker* NewFileMoniker(const std::string& path) { return new FileMoniker(path); }
} // namespace ole2

extern "C" HRESULT CreateFileMoniker(LPCSTR lpszPathName, LPMONIKER* ppmk) {
    if (!ppmk) return E_INVALIDARG;
    *ppmk = nullptr;
    if (!lpszPathName) return E_INVALIDARG;
    *ppmk = new FileMoniker(lpszPathName);
    return S_OK;
}
