// Showing a kept picture.
#include "picture.h"

namespace {

// A metafile begins with its type (in memory or on disk) and a 9-word header size.
bool MetafileAt(const std::string& b, size_t at) {
    if (b.size() < at + 18) return false;
    auto word = [&](size_t i) {
        return unsigned(uint8_t(b[at + i])) | unsigned(uint8_t(b[at + i + 1])) << 8;
    };
    return (word(0) == 1 || word(0) == 2) && word(2) == 9;
}

} // namespace

namespace ole2::detail {

bool DrawPicture(HDC hdc, const std::string& picture, SIZEL extent, LPCRECTL bounds) {
    if (!bounds || picture.empty()) return false;
    // A picture block (an icon's) keeps its 8-byte header before the metafile.
    size_t at = !MetafileAt(picture, 0) && MetafileAt(picture, 8) ? 8 : 0;
    HMETAFILE mf = SetMetaFileBitsEx(UINT(picture.size() - at),
                                     reinterpret_cast<const BYTE*>(picture.data() + at));
    if (!mf) return false;
    POINT corners[2] = {{int16_t(bounds->left), int16_t(bounds->top)},
                        {int16_t(bounds->right), int16_t(bounds->bottom)}};
    LPtoDP(hdc, corners, 2);
    int saved = SaveDC(hdc);
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowOrg(hdc, 0, 0);
    SetWindowExt(hdc, extent.cx > 0 ? int(extent.cx) : 1, extent.cy > 0 ? int(extent.cy) : 1);
    SetViewportOrg(hdc, corners[0].x, corners[0].y);
    SetViewportExt(hdc, corners[1].x - corners[0].x, corners[1].y - corners[0].y);
    BOOL played = PlayMetaFile(hdc, mf);
    if (saved) RestoreDC(hdc, saved);
    DeleteMetaFile(mf);
    return played;
}

} // namespace ole2::detail
