// Colours as the surface takes them, brushes as paints, and painting an
// area with a raster operation.
#include <windows.h>

#include <algorithm>

#include "gdistate.h"
#include "raster/rop.h"

namespace {

using namespace win16::detail;

// The hatch pixels of each hatch style, rows from the top.
constexpr uint8_t kHatches[6][8] = {
    {0xFF, 0, 0, 0, 0, 0, 0, 0},                      // HS_HORIZONTAL
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // HS_BDIAGONAL
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // HS_DIAGCROSS
};

// A context whose palette handle yields no palette data falls back to the stock palette.
const std::vector<PALETTEENTRY>* Entries(Dc& dc) {
    auto* p = ObjectData<PaletteData>(dc.a.palette, GdiKind::Palette);
    if (!p) p = ObjectData<PaletteData>(GetStockObject(DEFAULT_PALETTE), GdiKind::Palette);
    return p ? &p->entries : nullptr;
}

} // namespace

namespace win16::detail {

// A high byte of 1 marks a palette index in the low word; any other high byte is dropped and the
// low 24 bits are used as RGB. With the default palette, 0x01000003 picks entry 3 (128, 128, 0)
// and gives 0x008080. An index past the end uses entry 0. The result suits only the surface the
// context draws on now, because a mono surface reduces it further.
uint32_t ResolveColor(Dc& dc, COLORREF c) {
    uint32_t rgb = c & 0xFFFFFF;
    if ((c >> 24) == 1) {
        const auto* e = Entries(dc);
        WORD i = WORD(c & 0xFFFF);
        if (e && !e->empty()) {
            const PALETTEENTRY& p = (*e)[i < e->size() ? i : 0];
            rgb = RGB(p.peRed, p.peGreen, p.peBlue);
        } else {
            rgb = 0;
        }
    }
    Surface* s = DrawSurface(dc);
    return s && s->mono ? MonoOf(rgb) : rgb;
}

// False means there is nothing to paint with, as for a null pointer or BS_NULL, and the caller
// must not use out as a brush. Colours are resolved here, once, so the painting loops work on
// finished pixel values.
bool BrushPaint(Dc& dc, const BrushData* brush, Paint& out) {
    if (!brush) return false;
    out = Paint{};
    out.orgX = dc.a.brushOrgX;
    out.orgY = dc.a.brushOrgY;
    switch (brush->log.lbStyle) {
    case BS_SOLID:
        out.color = ResolveColor(dc, brush->log.lbColor);
        return true;
    case BS_HATCHED: {
        int hatch = brush->log.lbHatch;
        // An unknown hatch is drawn as horizontal lines, which also keeps the index inside
        // kHatches.
        if (hatch < 0 || hatch > 5) hatch = HS_HORIZONTAL;
        uint32_t ink = ResolveColor(dc, brush->log.lbColor);
        uint32_t paper = ResolveColor(dc, dc.a.bk);
        out.pattern = true;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // The highest bit is the leftmost pixel. In row 1 of HS_FDIAGONAL, 0x40 shifted
                // right by 6 leaves a set bit at x = 1.
                bool on = kHatches[hatch][y] >> (7 - x) & 1;
                out.pixels[size_t(y * 8 + x)] = on ? ink : paper;
                // In transparent mode the gaps between hatch lines leave the surface alone. Pixel
                // x = 3, y = 2 sets bit 19; bits run up to 63, so the shifted 1 must be 64 bits
                // wide.
                if (!on && dc.a.bkMode == TRANSPARENT) out.skip |= uint64_t(1) << (y * 8 + x);
            }
        return true;
    }
    case BS_PATTERN: {
        out.pattern = true;
        // In a mono pattern the 0 bits take the context's text colour and the 1 bits its
        // background colour, so one brush can look different on two contexts. A coloured pattern
        // keeps its pixels unless the surface is mono.
        uint32_t zero = ResolveColor(dc, dc.a.text), one = ResolveColor(dc, dc.a.bk);
        Surface* s = DrawSurface(dc);
        for (int i = 0; i < 64; ++i) {
            uint32_t p = brush->pattern[size_t(i)];
            if (brush->monoPattern)
                p = p ? one : zero;
            else if (s && s->mono)
                p = MonoOf(p);
            out.pixels[size_t(i)] = p;
        }
        return true;
    }
    default:
        return false; // BS_NULL and kinds the stand-in does not make
    }
}

bool BrushHandlePaint(Dc& dc, HBRUSH h, Paint& out) {
    if (h >= 1 && h <= COLOR_BTNHIGHLIGHT + 1) { // COLOR_x + 1 stands for a system colour
        out = Paint{};
        out.color = ResolveColor(dc, GetSysColor(h - 1));
        return true;
    }
    return BrushPaint(dc, ObjectData<BrushData>(h, GdiKind::Brush), out);
}

// The area is in the context's own coordinates; originX and originY shift it to the surface. Spans
// come clipped to Drawable, so the loops do no bounds checks of their own.
void PaintArea(Dc& dc, const Region& area, const Paint& paint, int rop2) {
    Surface* s = DrawSurface(dc);
    if (!s || rop2 == R2_NOP) return;
    int32_t ox = dc.originX, oy = dc.originY;
    area.ForEachSpanIn(Drawable(dc), [&](int32_t top, int32_t bottom, int32_t x1, int32_t x2) {
        for (int32_t y = top; y < bottom; ++y) {
            uint32_t* row = s->Row(y + oy) + ox;
            if (!paint.pattern) {
                // Plain copying does not need the old pixel, so the span can be filled in one go.
                if (rop2 == R2_COPYPEN)
                    std::fill(row + x1, row + x2, paint.color);
                else
                    for (int32_t x = x1; x < x2; ++x)
                        row[x] = Rop2(rop2, paint.color, row[x]);
                continue;
            }
            // The mask wraps to 0 to 7 for negative distances too: a row one above the brush
            // origin gives -1 & 7 = 7, the last pattern row, so the tiling runs on without a seam.
            int py = (y - paint.orgY) & 7;
            for (int32_t x = x1; x < x2; ++x) {
                int i = py * 8 + ((x - paint.orgX) & 7);
                if (paint.skip >> i & 1) continue;
                row[x] = Rop2(rop2, paint.pixels[size_t(i)], row[x]);
            }
        }
    });
}

void PaintAreaRop3(Dc& dc, const Region& area, const Paint& paint, uint8_t rop) {
    Surface* s = DrawSurface(dc);
    // 0xAA is the operation that leaves the destination as it is.
    if (!s || rop == 0xAA) return;
    int32_t ox = dc.originX, oy = dc.originY;
    area.ForEachSpanIn(Drawable(dc), [&](int32_t top, int32_t bottom, int32_t x1, int32_t x2) {
        for (int32_t y = top; y < bottom; ++y) {
            uint32_t* row = s->Row(y + oy) + ox;
            int py = (y - paint.orgY) & 7;
            for (int32_t x = x1; x < x2; ++x) {
                uint32_t p = paint.color;
                if (paint.pattern) {
                    int i = py * 8 + ((x - paint.orgX) & 7);
                    if (paint.skip >> i & 1) continue;
                    p = paint.pixels[size_t(i)];
                }
                // There is no source bitmap here, so an operation that uses one sees 0 for each
                // source pixel.
                row[x] = Rop3(rop, p, 0, row[x]);
            }
        }
    });
}

} // namespace win16::detail
