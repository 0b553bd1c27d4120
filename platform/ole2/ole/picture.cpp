// Showing a kept picture.
#include "picture.h"

namespace ole2::detail {

bool DrawPicture(HDC hdc, const std::string& picture, SIZEL extent, LPCRECTL bounds) {
    if (!bounds || picture.empty()) return false;
    HMETAFILE mf =
        SetMetaFileBitsEx(UINT(picture.size()), reinterpret_cast<const BYTE*>(picture.data()));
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
