// BitBlt and StretchBlt with every ternary raster operation.
#include <windows.h>

#include <cstdio>

#include "gdistate.h"
#include "raster/rop.h"

namespace {

using namespace win16::detail;

// Pads with zeros to the given digits but never cuts: 0xCC0020 with 8 digits gives 0x00CC0020. The
// buffer holds the prefix and all 8 digits of a 32-bit value.
std::string Hex(uint32_t v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*X", digits, unsigned(v));
    return buf;
}

// The source pixel for a destination column or row: the centre of the
// destination pixel mapped into the source.
int32_t SourceIndex(int64_t i, int64_t dn, int64_t sn) {
    // With equal sizes this is i itself. Shrinking 4 to 2 picks pixels 1 and 3; growing 2 to 4
    // picks 0, 0, 1, 1. The product is taken in 64 bits.
    return int32_t((2 * i + 1) * sn / (2 * dn));
}

} // namespace

namespace win16::detail {

// Decides how source pixels are recoloured when exactly one of the two surfaces is monochrome.
// Equal kinds, or a missing surface, keep the default SourceColors, which leaves the pixels as
// they are.
SourceColors ConversionBetween(Dc& dst, Dc* src, const Surface* srcSurface) {
    SourceColors c;
    Surface* d = DrawSurface(dst);
    if (!srcSurface || !d) return c;
    if (srcSurface->mono && !d->mono) {
        c.kind = SourceColors::MonoToColor;
        // The colours come from the destination: zero bits take its text colour and one bits its
        // background colour.
        c.zero = ResolveColor(dst, dst.a.text);
        c.one = ResolveColor(dst, dst.a.bk);
    } else if (!srcSurface->mono && d->mono) {
        c.kind = SourceColors::ColorToMono;
        // Here the source's background colour decides which pixels become white. Without a source
        // context, white stands in for it.
        c.bk = src ? ResolveColor(*src, src->a.bk) : 0xFFFFFF;
    }
    return c;
}

// All sizes and positions are in device units. The source position must already include its
// context's origin, while the destination's origin is added here, when the row is addressed.
void StretchInto(Dc& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const Surface* src,
                 int32_t sx, int32_t sy, int32_t sw, int32_t sh, const SourceColors& conv,
                 uint32_t rop) {
    Surface* d = DrawSurface(dst);
    uint8_t op = Rop3Index(rop);
    if (!d || dw == 0 || dh == 0) return;
    bool useSrc = Rop3UsesSource(op);
    // A missing or empty source matters only to operations that read it; a pattern fill goes on
    // with src null.
    if (useSrc && (!src || sw == 0 || sh == 0)) return;
    // a negative size runs back from the origin, the origin pixel included
    bool flipX = (dw < 0) != (sw < 0), flipY = (dh < 0) != (sh < 0);
    // A destination at dx = 10 with dw = -4 starts at 7 and covers 7 to 10.
    int32_t x0 = dw < 0 ? dx + dw + 1 : dx, y0 = dh < 0 ? dy + dh + 1 : dy;
    // Widened before abs, because the most negative 32-bit value has no positive counterpart.
    int64_t adw = std::abs(int64_t(dw)), adh = std::abs(int64_t(dh));
    int32_t sx0 = sw < 0 ? sx + sw + 1 : sx, sy0 = sh < 0 ? sy + sh + 1 : sy;
    int64_t asw = std::abs(int64_t(sw)), ash = std::abs(int64_t(sh));

    Paint pat;
    bool havePattern = true;
    if (Rop3UsesPattern(op)) havePattern = BrushPaint(dst, CurrentBrush(dst), pat);
    if (!havePattern) {
        pat = Paint{}; // a hollow brush: the pattern reads as black
    }

    // a source that is also the destination is read before it is written
    std::vector<uint32_t> copy;
    const uint32_t* srcPixels = src ? src->pixels.data() : nullptr;
    int32_t srcWidth = src ? src->width : 0, srcHeight = src ? src->height : 0;
    if (useSrc && src == d) {
        // The whole surface is copied, not just the rectangle. Without it, an overlapping move
        // such as a scroll would read pixels this same call had already replaced.
        copy = src->pixels;
        srcPixels = copy.data();
    }
    bool shrinkX = asw > adw, shrinkY = ash > adh;
    int mode = dst.a.stretchMode;

    // Takes a column and row counted from the destination's top left corner and answers the
    // finished source colour. The result is 64-bit so that -1 cannot be mistaken for a colour.
    auto sample = [&](int32_t i, int32_t j) -> int64_t { // -1: outside the source
        int32_t cx = SourceIndex(i, adw, asw), cy = SourceIndex(j, adh, ash);
        int32_t cx1 = cx + 1, cy1 = cy + 1;
        // The ranges meet without gap or overlap: shrinking 5 columns to 2 combines 0 and 1, then
        // 2, 3 and 4. A direction that does not shrink keeps its single centre pixel.
        if (mode != COLORONCOLOR && (shrinkX || shrinkY)) {
            // every source pixel that falls on this one is combined
            if (shrinkX) cx = int32_t(i * asw / adw), cx1 = int32_t((i + 1) * asw / adw);
            if (shrinkY) cy = int32_t(j * ash / adh), cy1 = int32_t((j + 1) * ash / adh);
        }
        // only what lies on the source surface
        int64_t ulo = flipX ? int64_t(sx0) + asw - srcWidth : -int64_t(sx0);
        int64_t vlo = flipY ? int64_t(sy0) + ash - srcHeight : -int64_t(sy0);
        // ulo is the first u that lands on the surface: with sx0 = -3 and no flip it is 3, and the
        // valid range is srcWidth long. Clamping before the loops spares them a walk over a source
        // far larger than its surface.
        cx = int32_t(std::max<int64_t>(cx, ulo));
        cx1 = int32_t(std::min<int64_t>(cx1, ulo + srcWidth));
        cy = int32_t(std::max<int64_t>(cy, vlo));
        cy1 = int32_t(std::min<int64_t>(cy1, vlo + srcHeight));
        uint32_t acc = mode == WHITEONBLACK ? 0 : kRgbMask;
        bool any = false;
        for (int32_t v = cy; v < cy1; ++v)
            for (int32_t u = cx; u < cx1; ++u) {
                int32_t px = flipX ? sx0 + int32_t(asw) - 1 - u : sx0 + u;
                int32_t py = flipY ? sy0 + int32_t(ash) - 1 - v : sy0 + v;
                if (px < 0 || py < 0 || px >= srcWidth || py >= srcHeight) continue;
                uint32_t p = srcPixels[size_t(py) * size_t(srcWidth) + size_t(px)];
                if (!any) acc = p;
                // OR lets set bits survive and AND lets clear bits survive. Red 0x0000FF with blue
                // 0xFF0000 gives 0xFF00FF under WHITEONBLACK and black otherwise. With a single
                // pixel in range the choice makes no difference.
                acc = mode == WHITEONBLACK ? (acc | p) : (acc & p);
                any = true;
            }
        if (!any) return -1;
        switch (conv.kind) {
        case SourceColors::MonoToColor:
            return acc ? conv.one : conv.zero;
        case SourceColors::ColorToMono:
            // The test comes after combining and needs an exact match, so a blend of background
            // and another colour does not count as background.
            return acc == conv.bk ? kRgbMask : 0;
        case SourceColors::ToMonoNearest:
            return MonoOf(acc);
        default:
            return acc;
        }
    };

    Region area = Region::FromRect(x0, y0, x0 + int32_t(adw), y0 + int32_t(adh));
    int32_t ox = dst.originX, oy = dst.originY;
    // Drawable limits the spans to the surface and the clip, so the row access below needs no
    // bounds test of its own.
    area.ForEachSpanIn(Drawable(dst), [&](int32_t top, int32_t bottom, int32_t l, int32_t r) {
        for (int32_t y = top; y < bottom; ++y) {
            // Spans are counted from the context's origin and the surface from its own corner, so
            // the origin is added to both the row and the pointer.
            uint32_t* row = d->Row(y + oy) + ox;
            // The mask also wraps positions before the pattern's origin: a distance of -1 gives 7.
            int py = (y - pat.orgY) & 7;
            for (int32_t x = l; x < r; ++x) {
                uint32_t s = 0;
                if (useSrc) {
                    int64_t v = sample(x - x0, y - y0);
                    if (v < 0) continue; // nothing to copy from there
                    s = uint32_t(v);
                }
                uint32_t p = pat.color;
                if (pat.pattern) {
                    int k = py * 8 + ((x - pat.orgX) & 7);
                    // A set bit in skip leaves the destination pixel untouched, whatever the
                    // operation.
                    if (pat.skip >> k & 1) continue;
                    p = pat.pixels[size_t(k)];
                }
                row[x] = Rop3(op, p, s, row[x]);
            }
        }
    });
}

} // namespace win16::detail

extern "C" BOOL WINAPI StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest,
                                  int nHeightDest, HDC hdcSrc, int nXOriginSrc, int nYOriginSrc,
                                  int nWidthSrc, int nHeightSrc, DWORD dwRop) {
    Dc* dst = FindDc(hdcDest);
    if (!dst) return FALSE;
    uint8_t op = Rop3Index(dwRop);
    Dc* src = hdcSrc ? FindDc(hdcSrc) : nullptr;
    // A bad source handle fails the call only when the operation reads a source.
    if (Rop3UsesSource(op) && !src) return FALSE;
    int32_t dx = ToDeviceX(*dst, nXOriginDest), dy = ToDeviceY(*dst, nYOriginDest);
    // The size is the difference of two mapped edges, not a scaled length, so it turns negative
    // when the mapping reverses the axis. StretchInto then mirrors only if the source does not run
    // backwards too.
    int32_t dw = ToDeviceX(*dst, nXOriginDest + nWidthDest) - dx;
    int32_t dh = ToDeviceY(*dst, nYOriginDest + nHeightDest) - dy;
    int32_t sx = 0, sy = 0, sw = 0, sh = 0;
    if (src) {
        sx = ToDeviceX(*src, nXOriginSrc);
        sy = ToDeviceY(*src, nYOriginSrc);
        sw = ToDeviceX(*src, nXOriginSrc + nWidthSrc) - sx;
        sh = ToDeviceY(*src, nYOriginSrc + nHeightSrc) - sy;
    }
    // The line is written before the surface is tested, so calls that end up drawing nothing are
    // recorded as well.
    Journal(*dst, "StretchBlt(" + std::to_string(dx) + "," + std::to_string(dy) + "," +
                      std::to_string(dw) + "," + std::to_string(dh) + "," + Hex(hdcSrc, 4) + "," +
                      std::to_string(sx) + "," + std::to_string(sy) + "," + std::to_string(sw) +
                      "," + std::to_string(sh) + "," + Hex(dwRop, 8) + ")");
    Surface* s = src ? DrawSurface(*src) : nullptr;
    // An information context as source fails; another source without a surface succeeds and draws
    // nothing.
    if (Rop3UsesSource(op) && !s) return src && src->kind == DcKind::Info ? FALSE : TRUE;
    // the source context's own clip does not limit what is read
    SourceColors conv = ConversionBetween(*dst, src, s);
    StretchInto(*dst, dx, dy, dw, dh, s, sx + (src ? src->originX : 0),
                sy + (src ? src->originY : 0), sw, sh, conv, dwRop);
    return TRUE;
}

// One logical size is mapped through both contexts separately, so contexts with different mappings
// stretch the picture even here.
extern "C" BOOL WINAPI BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight,
                              HDC hdcSrc, int nXSrc, int nYSrc, DWORD dwRop) {
    Dc* dst = FindDc(hdcDest);
    if (!dst) return FALSE;
    uint8_t op = Rop3Index(dwRop);
    Dc* src = hdcSrc ? FindDc(hdcSrc) : nullptr;
    if (Rop3UsesSource(op) && !src) return FALSE;
    int32_t dx = ToDeviceX(*dst, nXDest), dy = ToDeviceY(*dst, nYDest);
    int32_t dw = ToDeviceX(*dst, nXDest + nWidth) - dx;
    int32_t dh = ToDeviceY(*dst, nYDest + nHeight) - dy;
    // Without a source the destination size stands in, and StretchInto then sees no shrinking.
    int32_t sx = 0, sy = 0, sw = dw, sh = dh;
    if (src) {
        sx = ToDeviceX(*src, nXSrc);
        sy = ToDeviceY(*src, nYSrc);
        sw = ToDeviceX(*src, nXSrc + nWidth) - sx;
        sh = ToDeviceY(*src, nYSrc + nHeight) - sy;
    }
    Journal(*dst, "BitBlt(" + std::to_string(dx) + "," + std::to_string(dy) + "," +
                      std::to_string(dw) + "," + std::to_string(dh) + "," + Hex(hdcSrc, 4) + "," +
                      std::to_string(sx) + "," + std::to_string(sy) + "," + Hex(dwRop, 8) + ")");
    Surface* s = src ? DrawSurface(*src) : nullptr;
    if (Rop3UsesSource(op) && !s) return src && src->kind == DcKind::Info ? FALSE : TRUE;
    SourceColors conv = ConversionBetween(*dst, src, s);
    StretchInto(*dst, dx, dy, dw, dh, s, sx + (src ? src->originX : 0),
                sy + (src ? src->originY : 0), sw, sh, conv, dwRop);
    return TRUE;
}
