// The icon pictures of classes: the picture header (mapping mode, extent in
// HIMETRIC) before a metafile that draws a 32 x 32 glyph with the label
// centred under it as text, where readers of the label find it.
#include <ole2/regdb.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "../com/olestate.h"

namespace {

constexpr int kGlyph = 32;
constexpr int kGap = 2;

int Himetric(int pixels) { return std::min((pixels * 2540 + 48) / 96, 32767); }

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
    // The label's size in the default font the metafile plays with.
    HDC measure = CreateCompatibleDC(0);
    DWORD ext = measure ? GetTextExtent(measure, label.c_str(), int(label.size())) : 0;
    if (measure) DeleteDC(measure);
    int tw = LOWORD(ext), th = label.empty() ? 0 : HIWORD(ext);
    int w = std::max(kGlyph, tw), h = kGlyph + (label.empty() ? 0 : kGap + th);
    int x0 = (w - kGlyph) / 2;

    HDC mdc = CreateMetaFile(nullptr);
    if (!mdc) return 0;
    SetWindowOrg(mdc, 0, 0);
    SetWindowExt(mdc, w, h);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HBRUSH paper = CreateSolidBrush(RGB(255, 255, 255));
    HBRUSH ink = CreateSolidBrush(RGB(0, 0, 0));
    SelectObject(mdc, pen);
    SelectObject(mdc, paper);
    // A sheet: a frame with a title bar and a block of contents.
    Rectangle(mdc, x0, 0, x0 + kGlyph, kGlyph);
    SelectObject(mdc, ink);
    Rectangle(mdc, x0, 0, x0 + kGlyph, 8);
    Rectangle(mdc, x0 + 10, 14, x0 + 22, 26);
    if (!label.empty()) {
        SetBkMode(mdc, TRANSPARENT);
        SetTextColor(mdc, RGB(0, 0, 0));
        TextOut(mdc, (w - tw) / 2, kGlyph + kGap, label.c_str(), int(label.size()));
    }
    HMETAFILE mf = CloseMetaFile(mdc);
    DeleteObject(pen);
    DeleteObject(paper);
    DeleteObject(ink);
    if (!mf) return 0;
    UINT size = GetMetaFileBitsEx(mf, 0, nullptr);
    HGLOBAL hg = size ? GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(8 + size)) : 0;
    auto* p = hg ? static_cast<BYTE*>(GlobalLock(hg)) : nullptr;
    if (!p || GetMetaFileBitsEx(mf, size, p + 8) != size) {
        if (p) GlobalUnlock(hg);
        if (hg) GlobalFree(hg);
        DeleteMetaFile(mf);
        return 0;
    }
    DeleteMetaFile(mf);
    const int16_t head[4] = {MM_ANISOTROPIC, int16_t(Himetric(w)), int16_t(Himetric(h)), 0};
    for (int i = 0; i < 4; ++i) {
        p[2 * i] = BYTE(head[i] & 0xFF);
        p[2 * i + 1] = BYTE((head[i] >> 8) & 0xFF);
    }
    GlobalUnlock(hg);
    return hg;
}
