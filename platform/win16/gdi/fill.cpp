// Rectangle fills: FillRect, FrameRect, InvertRect, DrawFocusRect, PatBlt.
#include <windows.h>

#include <cstdio>

#include "gdistate.h"
#include "raster/rop.h"

namespace {

using namespace win16::detail;

// Fills, frames and inverts rectangles by turning logical corners into an ordered device box and
// painting it as a region. Each call picks its paint and raster operation: the two brush calls
// always copy, the inverting calls work on what is already there, and PatBlt takes a ternary
// operation from its caller. Frame supplies the border region for FrameRect and DrawFocusRect.
Box DeviceBox(const Dc& dc, int l, int t, int r, int b) {
    Box d{ToDeviceX(dc, l), ToDeviceY(dc, t), ToDeviceX(dc, r), ToDeviceY(dc, b)};
    if (d.left > d.right) std::swap(d.left, d.right);
    if (d.top > d.bottom) std::swap(d.top, d.bottom);
    return d;
}

std::string BoxArgs(const char* name, const Box& b) {
    return std::string(name) + "(" + std::to_string(b.left) + "," + std::to_string(b.top) + "," +
           std::to_string(b.right) + "," + std::to_string(b.bottom) + ")";
}

Region Frame(const Box& b, int32_t w, int32_t h) {
    Region outer = Region::FromBox(b);
    Region inner = Region::FromRect(b.left + w, b.top + h, b.right - w, b.bottom - h);
    // A box no wider or higher than its two borders has no inside, so all of it is frame. Without
    // this the inner edges could cross.
    if (b.right - b.left <= 2 * w || b.bottom - b.top <= 2 * h) inner = Region{};
    return Region::Combine(outer, inner, RGN_DIFF);
}

} // namespace

extern "C" int WINAPI FillRect(HDC hdc, const RECT FAR* lprc, HBRUSH hbr) {
    Dc* dc = FindDc(hdc);
    if (!dc || !lprc) return 0;
    // Handed over before anything is journalled or painted here.
    if (IsMetaDC(hdc)) return MetaFillRect(hdc, lprc, hbr);
    Box b = DeviceBox(*dc, lprc->left, lprc->top, lprc->right, lprc->bottom);
    Journal(*dc, BoxArgs("FillRect", b));
    Paint p;
    if (!BrushHandlePaint(*dc, hbr, p)) return 0;
    PaintArea(*dc, Region::FromBox(b), p, R2_COPYPEN); // the raster mode does not apply
    return 1;
}

extern "C" int WINAPI FrameRect(HDC hdc, const RECT FAR* lprc, HBRUSH hbr) {
    Dc* dc = FindDc(hdc);
    if (!dc || !lprc) return 0;
    Box b = DeviceBox(*dc, lprc->left, lprc->top, lprc->right, lprc->bottom);
    Journal(*dc, BoxArgs("FrameRect", b));
    if (b.Empty()) return 1;
    Paint p;
    if (!BrushHandlePaint(*dc, hbr, p)) return 0;
    // One logical unit may scale to less than a pixel; the border is still at least one pixel
    // thick.
    int32_t w = std::max(1, LengthToDeviceX(*dc, 1)), h = std::max(1, LengthToDeviceY(*dc, 1));
    PaintArea(*dc, Frame(b, w, h), p, R2_COPYPEN);
    return 1;
}

extern "C" void WINAPI InvertRect(HDC hdc, const RECT FAR* lprc) {
    Dc* dc = FindDc(hdc);
    if (!dc || !lprc) return;
    Box b = DeviceBox(*dc, lprc->left, lprc->top, lprc->right, lprc->bottom);
    Journal(*dc, BoxArgs("InvertRect", b));
    // R2_NOT ignores the pen colour, so an empty Paint will do, and a second call restores the
    // pixels.
    PaintArea(*dc, Region::FromBox(b), Paint{}, R2_NOT);
}

extern "C" void WINAPI DrawFocusRect(HDC hdc, const RECT FAR* lprc) {
    Dc* dc = FindDc(hdc);
    if (!dc || !lprc) return;
    Box b = DeviceBox(*dc, lprc->left, lprc->top, lprc->right, lprc->bottom);
    Journal(*dc, BoxArgs("DrawFocusRect", b));
    if (b.Empty()) return;
    // every other pixel of the frame inverted, so a second call takes it away
    Paint p;
    p.pattern = true;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            p.pixels[size_t(y * 8 + x)] = kRgbMask;
            // Skips the pixels where x + y is odd, such as bit 1 for (1,0) and bit 8 for (0,1),
            // which leaves a chequered pattern.
            if ((x + y) & 1) p.skip |= uint64_t(1) << (y * 8 + x);
        }
    // The border is one device pixel whatever the mapping mode.
    PaintArea(*dc, Frame(b, 1, 1), p, R2_XORPEN);
}

extern "C" BOOL WINAPI PatBlt(HDC hdc, int nLeftRect, int nTopRect, int nWidth, int nHeight,
                              DWORD fdwRop) {
    Dc* dc = FindDc(hdc);
    if (!dc) return FALSE;
    uint8_t op = Rop3Index(fdwRop);
    // Refused before recording, since there is no source to read.
    if (Rop3UsesSource(op)) return FALSE;
    MetaRecord(hdc, META_PATBLT,
               {LOWORD(fdwRop), HIWORD(fdwRop), nHeight, nWidth, nTopRect, nLeftRect});
    // Both corners are converted rather than the size, so a negative width or height ends up as an
    // ordered box.
    Box b = DeviceBox(*dc, nLeftRect, nTopRect, nLeftRect + nWidth, nTopRect + nHeight);
    char rop[16];
    std::snprintf(rop, sizeof rop, "0x%08X", unsigned(fdwRop));
    Journal(*dc, "PatBlt(" + std::to_string(b.left) + "," + std::to_string(b.top) + "," +
                     std::to_string(b.right - b.left) + "," + std::to_string(b.bottom - b.top) +
                     "," + rop + ")");
    Paint p;
    // The brush matters only to operations that read the pattern; DSTINVERT still paints with a
    // hollow brush selected.
    if (Rop3UsesPattern(op) && !BrushPaint(*dc, CurrentBrush(*dc), p))
        return TRUE; // a hollow brush paints nothing
    PaintAreaRop3(*dc, Region::FromBox(b), p, op);
    return TRUE;
}
