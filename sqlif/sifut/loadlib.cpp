// Plug-ins come from the application's directory only: a driver of the
// same name elsewhere on the library path is never picked up instead.
#include <loadlib.h>

#include <cstring>

namespace {

constexpr HINSTANCE kFileNotFound = 2;
// Room for a host path; a name the buffer cut is no path to load from.
constexpr int kPathSize = 1024;

} // namespace

extern "C" HINSTANCE FAR PASCAL LOADTABULONLIB(LPCSTR lpszLibName, UINT hInstance) {
    if (!lpszLibName || !*lpszLibName || std::strpbrk(lpszLibName, "\\/:")) return kFileNotFound;
    char path[kPathSize];
    int n = GetModuleFileName(static_cast<HINSTANCE>(hInstance), path, kPathSize);
    if (n <= 0 || n >= kPathSize - 1) return kFileNotFound;
    char* sep = nullptr;
    for (char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') sep = p;
    if (!sep) return kFileNotFound;
    size_t dirLength = static_cast<size_t>(sep - path) + 1;
    size_t nameLength = std::strlen(lpszLibName);
    if (dirLength + nameLength >= sizeof path) return kFileNotFound;
    std::memcpy(path + dirLength, lpszLibName, nameLength + 1);
    return LoadLibrary(path);
}
