// Presentation streams in the public layout.
#include "presstream.h"

#include "namemoniker.h"

namespace ole2::detail {

namespace {
constexpr DWORD kMaxPicture = 0x1000000;
}

HRESULT WritePresentation(LPSTORAGE stg, const char* name, DWORD aspect, SIZEL extent,
                          const std::string& picture) {
    LPSTREAM s = nullptr;
    HRESULT hr =
        stg->CreateStream(name, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &s);
    if (FAILED(hr)) return hr;
    for (DWORD v : {DWORD(0xFFFFFFFF), DWORD(CF_METAFILEPICT), DWORD(4), aspect, DWORD(0xFFFFFFFF),
                    DWORD(0), DWORD(0), DWORD(extent.cx), DWORD(extent.cy), DWORD(picture.size())})
        if (SUCCEEDED(hr)) hr = stm::PutDword(s, v);
    if (SUCCEEDED(hr) && !picture.empty()) hr = stm::Put(s, picture.data(), DWORD(picture.size()));
    s->Release();
    return hr;
}

bool ReadPresentation(LPSTORAGE stg, const char* name, std::string& picture, SIZEL* extent) {
    LPSTREAM s = nullptr;
    if (FAILED(stg->OpenStream(name, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &s)))
        return false;
    DWORD f[10] = {};
    bool ok = true;
    for (DWORD& v : f)
        ok = ok && SUCCEEDED(stm::GetDword(s, v));
    ok = ok && f[0] == 0xFFFFFFFF && f[1] == CF_METAFILEPICT && f[2] == 4 && f[9] <= kMaxPicture;
    std::string bytes(ok ? f[9] : 0, '\0');
    ok = ok && (bytes.empty() || SUCCEEDED(stm::Get(s, bytes.data(), f[9])));
    s->Release();
    if (!ok) return false;
    picture = bytes;
    if (extent) *extent = {LONG(f[7]), LONG(f[8])};
    return true;
}

} // namespace ole2::detail
