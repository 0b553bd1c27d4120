// The icon pictures of classes.  The stand-in's pictures are blocks of bytes
// that nothing here plays: an icon picture is the 8-byte picture header
// (mapping mode, extent in HIMETRIC, no metafile) and "ICON" with its label.
#include <ole2/regdb.h>

#include <cstring>
#include <string>

#include "../com/olestate.h"

namespace {

// 32 pixels at 96 an inch, in HIMETRIC.
constexpr int16_t kIconExtent = 847;

} // namespace

extern "C" HGLOBAL OleGetIconOfClass(REFCLSID rclsid, LPSTR lpszLabel, BOOL fUseTypeAsLabel) {
    std::string label;
    if (lpszLabel) {
        label = lpszLabel;
    } else if (fUseTypeAsLabel) {
        char type[128] = "";
        LONG cb = sizeof type;
        std::string key = ole2::detail::ClassKey(rclsid);
        if (!key.empty() && RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), type, &cb) == 0)
            label = type;
    }
    std::string body = "ICON" + label;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(8 + body.size() + 1));
    if (!h) return 0;
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    const int16_t head[4] = {MM_ANISOTROPIC, kIconExtent, kIconExtent, 0};
    for (int i = 0; i < 4; ++i) {
        p[2 * i] = BYTE(head[i] & 0xFF);
        p[2 * i + 1] = BYTE((head[i] >> 8) & 0xFF);
    }
    std::memcpy(p + 8, body.c_str(), body.size() + 1);
    GlobalUnlock(h);
    return h;
}
