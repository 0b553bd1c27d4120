// Drop handles: what the file manager hands a window that accepts files.
// The block is the platform's: a 16-bit offset of the names (8), the point
// (two 16-bit values), a 16-bit non-client flag, then the names, each with
// its NUL, and one more NUL.
#include <shellapi.h>
#include <win16test.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr WORD kNames = 8;

WORD Word(const BYTE* p) { return WORD(p[0] | p[1] << 8); }

// The names of a drop, each found within the block.
std::vector<std::string> Names(HDROP h) {
    std::vector<std::string> out;
    DWORD size = GlobalSize(h);
    auto* p = static_cast<const BYTE*>(GlobalLock(h));
    if (!p) return out;
    DWORD at = size >= 8 ? Word(p) : size;
    while (at < size && p[at]) {
        const char* s = reinterpret_cast<const char*>(p + at);
        size_t n = strnlen(s, size - at);
        if (at + n >= size) break; // a name without its NUL
        out.emplace_back(s, n);
        at += DWORD(n) + 1;
    }
    GlobalUnlock(h);
    return out;
}

} // namespace

extern "C" {

void WINAPI DragAcceptFiles(HWND hwnd, BOOL fAccept) {
    if (!IsWindow(hwnd)) return;
    LONG_PTR ex = GetWindowLong(hwnd, GWL_EXSTYLE);
    SetWindowLong(hwnd, GWL_EXSTYLE, fAccept ? ex | WS_EX_ACCEPTFILES : ex & ~WS_EX_ACCEPTFILES);
}

UINT WINAPI DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cb) {
    std::vector<std::string> names = Names(hDrop);
    if (iFile == 0xFFFF) return UINT(names.size());
    if (iFile >= names.size()) return 0;
    const std::string& name = names[iFile];
    if (!lpszFile) return UINT(name.size());
    if (!cb) return 0;
    UINT n = UINT(std::min<size_t>(name.size(), cb - 1));
    std::memcpy(lpszFile, name.data(), n);
    lpszFile[n] = 0;
    return n;
}

BOOL WINAPI DragQueryPoint(HDROP hDrop, LPPOINT lppt) {
    if (!lppt) return FALSE;
    *lppt = {0, 0};
    if (GlobalSize(hDrop) < 8) return FALSE;
    auto* p = static_cast<const BYTE*>(GlobalLock(hDrop));
    if (!p) return FALSE;
    lppt->x = int16_t(Word(p + 2));
    lppt->y = int16_t(Word(p + 4));
    BOOL client = !Word(p + 6);
    GlobalUnlock(hDrop);
    return client;
}

void WINAPI DragFinish(HDROP hDrop) {
    if (hDrop) GlobalFree(hDrop);
}

} // extern "C"

namespace win16test {

bool DropFiles(HWND hwnd, POINT pt, const std::vector<std::string>& files) {
    if (!IsWindow(hwnd) || !(GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) return false;
    std::string block(kNames, '\0');
    const WORD head[4] = {kNames, WORD(pt.x), WORD(pt.y), 0};
    for (int i = 0; i < 4; ++i) {
        block[2 * i] = char(head[i] & 0xFF);
        block[2 * i + 1] = char(head[i] >> 8);
    }
    for (const std::string& f : files)
        block.append(f.c_str(), f.size() + 1);
    block += '\0';
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, DWORD(block.size()));
    if (!h) return false;
    std::memcpy(GlobalLock(h), block.data(), block.size());
    GlobalUnlock(h);
    PostMessage(hwnd, WM_DROPFILES, WPARAM(h), 0);
    return true;
}

} // namespace win16test
