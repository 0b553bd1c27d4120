// File monikers: a moniker that names a file by its path.
#include <cstring>
#include <string>

#include "namemoniker.h"

namespace {

class FileMoniker final : public ole2::NameMoniker {
public:
    explicit FileMoniker(std::string path)
        : NameMoniker(0x00000303, MKSYS_FILEMONIKER), m_path(std::move(path)) {}

protected:
    std::string Text() override { return m_path; }

private:
    std::string m_path;
};

} // namespace

extern "C" HRESULT CreateFileMoniker(LPCSTR lpszPathName, LPMONIKER* ppmk) {
    if (!ppmk) return E_INVALIDARG;
    *ppmk = nullptr;
    if (!lpszPathName) return E_INVALIDARG;
    *ppmk = new FileMoniker(lpszPathName);
    return S_OK;
}
