// Brushes: solid, hatched, hollow and 8 x 8 pattern brushes.
#include <windows.h>

#include "gdistate.h"

using namespace win16::detail;

namespace {

// A field that does not apply to the style is stored as 0: the colour of a hollow brush, and the
// hatch of all but hatched ones.
HBRUSH Make(UINT style, COLORREF color, int hatch) {
    auto d = std::make_unique<BrushData>();
    d->log.lbStyle = style;
    d->log.lbColor = style == BS_NULL ? 0 : color;
    d->log.lbHatch = int16_t(style == BS_HATCHED ? hatch : 0);
    return AddObject(GdiKind::Brush, std::move(d));
}

} // namespace

extern "C" HBRUSH WINAPI CreateSolidBrush(COLORREF clrref) { return Make(BS_SOLID, clrref, 0); }

extern "C" HBRUSH WINAPI CreateHatchBrush(int fnStyle, COLORREF clrref) {
    // The hatch styles are consecutive numbers, so testing both ends is enough;
    // CreateBrushIndirect relies on this test too.
    if (fnStyle < HS_HORIZONTAL || fnStyle > HS_DIAGCROSS) return 0;
    return Make(BS_HATCHED, clrref, fnStyle);
}

// The pixels are copied into the brush at creation. The bitmap's handle is kept only as a number
// in lbHatch, and no hold is taken on it.
extern "C" HBRUSH WINAPI CreatePatternBrush(HBITMAP hbmp) {
    auto* bm = ObjectData<BitmapData>(hbmp, GdiKind::Bitmap);
    if (!bm || !FindObject(hbmp)) return 0;
    auto d = std::make_unique<BrushData>();
    d->log.lbStyle = BS_PATTERN;
    d->log.lbHatch = int16_t(hbmp);
    d->monoPattern = bm->surface->mono;
    const Surface& s = *bm->surface;
    // a smaller bitmap repeats within the 8 x 8 cell
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Column 5 of a bitmap 2 pixels wide reads its column 1. Of a larger bitmap only the
            // top left 8 x 8 pixels are used.
            uint32_t p = s.width && s.height ? s.Row(y % s.height)[x % s.width] : 0xFFFFFF;
            // A monochrome pattern stores 0 or 1 instead of colours; monoPattern tells readers
            // which of the two the cells hold.
            d->pattern[size_t(y * 8 + x)] = d->monoPattern ? (p ? 1 : 0) : p;
        }
    return AddObject(GdiKind::Brush, std::move(d));
}

extern "C" HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH FAR* lplb) {
    if (!lplb) return 0;
    switch (lplb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lplb->lbColor);
    case BS_NULL:
        return Make(BS_NULL, 0, 0);
    case BS_HATCHED:
        return CreateHatchBrush(lplb->lbHatch, lplb->lbColor);
    case BS_PATTERN:
        // lbHatch is signed. Going through WORD turns a stored -24573 back into the handle 0xA003
        // without extending the sign.
        return CreatePatternBrush(HBITMAP(WORD(lplb->lbHatch)));
    default:
        return 0;
    }
}
