// Monikers from display names, and objects (monikers above all) kept in
// streams as their class followed by their own data.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "../com/olestate.h"
#include "namemoniker.h"

namespace {

// Turns a display name into a file moniker followed by item monikers, asking the disk which
// leading part is a regular file. Saving an object writes its class identifier and then the
// object's own data; loading reads the identifier back, makes an empty object of that class and
// lets it load the rest. A Load may come back to OleLoadFromStream for nested objects, which the
// shared depth counter bounds.
bool IsFile(const std::string& dosPath) {
    struct stat st;
    return !dosPath.empty() && stat(win16::HostPath(dosPath.c_str()).c_str(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

bool Delimiter(char c) { return c == '!' || c == '\\'; }

// Composites hold composites only as far as this.
int& LoadDepth() {
    static int depth = 0;
    return depth;
}

} // namespace

extern "C" {

HRESULT MkParseDisplayName(LPBC, LPSTR szUserName, DWORD* pchEaten, LPMONIKER* ppmk) {
    if (pchEaten) *pchEaten = 0;
    if (!ppmk) return E_INVALIDARG;
    *ppmk = nullptr;
    if (!szUserName) return E_INVALIDARG;
    std::string name = szUserName;
    // The longest leading part that is a file.
    size_t end = std::string::npos;
    // Goes from the longest candidate to the shortest, cutting only at delimiters. For
    // C:\A.DOC!S1\R2 it tries the whole name, then C:\A.DOC!S1, then C:\A.DOC, so a file whose own
    // name holds a ! still wins.
    for (size_t i = name.size(); i > 0; --i)
        if ((i == name.size() || Delimiter(name[i])) && IsFile(name.substr(0, i))) {
            end = i;
            break;
        }
    if (end == std::string::npos) return MK_E_SYNTAX;
    LPMONIKER mk = ole2::NewFileMoniker(name.substr(0, end));
    // Each round takes one delimiter and the text up to the next one: !S1\R2 gives the item S1
    // with ! and then R2 with \.
    for (size_t at = end; at < name.size();) {
        size_t next = at + 1;
        while (next < name.size() && !Delimiter(name[next]))
            ++next;
        LPMONIKER item =
            ole2::NewItemMoniker(name.substr(at, 1), name.substr(at + 1, next - at - 1));
        LPMONIKER both = nullptr;
        HRESULT hr = CreateGenericComposite(mk, item, &both);
        // The composite keeps its own references, so both parts are let go here whether or not
        // composing worked.
        item->Release();
        mk->Release();
        if (FAILED(hr)) return hr;
        mk = both;
        at = next;
    }
    *ppmk = mk;
    if (pchEaten) *pchEaten = DWORD(name.size());
    return S_OK;
}

HRESULT WriteClassStm(LPSTREAM pStm, REFCLSID rclsid) {
    if (!pStm) return E_INVALIDARG;
    using namespace ole2::stm;
    HRESULT hr = PutDword(pStm, rclsid.Data1);
    if (SUCCEEDED(hr)) hr = PutWord(pStm, rclsid.Data2);
    if (SUCCEEDED(hr)) hr = PutWord(pStm, rclsid.Data3);
    if (SUCCEEDED(hr)) hr = Put(pStm, rclsid.Data4, 8);
    return hr;
}

HRESULT ReadClassStm(LPSTREAM pStm, CLSID* pclsid) {
    if (!pStm || !pclsid) return E_INVALIDARG;
    using namespace ole2::stm;
    CLSID c;
    HRESULT hr = GetDword(pStm, c.Data1);
    if (SUCCEEDED(hr)) hr = GetWord(pStm, c.Data2);
    if (SUCCEEDED(hr)) hr = GetWord(pStm, c.Data3);
    if (SUCCEEDED(hr)) hr = Get(pStm, c.Data4, 8);
    // The caller's identifier is set only after all 16 bytes were read.
    if (FAILED(hr)) return STG_E_READFAULT;
    *pclsid = c;
    return S_OK;
}

HRESULT OleSaveToStream(IPersistStream* pPStm, LPSTREAM pStm) {
    if (!pPStm || !pStm) return E_INVALIDARG;
    CLSID clsid;
    HRESULT hr = pPStm->GetClassID(&clsid);
    if (SUCCEEDED(hr)) hr = WriteClassStm(pStm, clsid);
    return FAILED(hr) ? hr : pPStm->Save(pStm, TRUE);
}

HRESULT OleLoadFromStream(LPSTREAM pStm, REFIID iidInterface, void** ppvObj) {
    if (!ppvObj) return E_INVALIDARG;
    *ppvObj = nullptr;
    if (!pStm) return E_INVALIDARG;
    // The outermost call sees depth 0, so eight loads can nest and a ninth is refused before it
    // reads anything.
    if (LoadDepth() >= 8) return STG_E_READFAULT;
    CLSID clsid;
    HRESULT hr = ReadClassStm(pStm, &clsid);
    if (FAILED(hr)) return hr;
    // The built-in moniker classes are tried first; null means another class, which is then
    // created as an ordinary object.
    IPersistStream* ps = ole2::NewEmptyMoniker(clsid);
    if (!ps) {
        hr = ole2::detail::NewObject(clsid, IID_IPersistStream, reinterpret_cast<void**>(&ps));
        if (FAILED(hr) || !ps) return FAILED(hr) ? hr : REGDB_E_CLASSNOTREG;
    }
    ++LoadDepth();
    hr = ps->Load(pStm);
    // Must run whether or not Load succeeded, or failed loads would use up the depth for good.
    --LoadDepth();
    if (SUCCEEDED(hr)) hr = ps->QueryInterface(iidInterface, ppvObj);
    ps->Release();
    return hr;
}

} // extern "C"
