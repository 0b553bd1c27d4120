// Logical palettes.  The display is a true-colour device: a palette only
// decides what PALETTEINDEX colours stand for on a context.
#include <windows.h>

#include "gdistate.h"

namespace {

using namespace win16::detail;

// Creates logical palettes and lets programs select, read and change their entries. The calls that
// take a palette handle check it through PaletteOf, which refuses palettes waiting for deletion.
// Selecting counts holds as SelectObject does for other objects. Changed entries affect colours
// resolved afterwards; pixels already drawn stay as they are.
PaletteData* PaletteOf(HPALETTE h) {
    return FindObject(h) ? ObjectData<PaletteData>(h, GdiKind::Palette) : nullptr;
}

} // namespace

// Accepts version 0x300 with 1 to 1024 entries. The entries are copied, so the caller may free its
// structure afterwards.
extern "C" HPALETTE WINAPI CreatePalette(const LOGPALETTE FAR* lplgpl) {
    if (!lplgpl || lplgpl->palVersion != 0x300 || lplgpl->palNumEntries == 0 ||
        lplgpl->palNumEntries > 1024)
        return 0;
    auto d = std::make_unique<PaletteData>();
    d->entries.assign(lplgpl->palPalEntry, lplgpl->palPalEntry + lplgpl->palNumEntries);
    return AddObject(GdiKind::Palette, std::move(d));
}

extern "C" HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hpal, BOOL fPalBack) {
    Dc* dc = FindDc(hdc);
    if (!dc || !PaletteOf(hpal)) return 0;
    Journal(*dc, "SelectPalette(" + DescribeObject(hpal) + "," + std::to_string(fPalBack) + ")");
    HPALETTE old = dc->a.palette;
    // The new palette is held before the old one is released, so selecting the same one again
    // never brings its count to zero. fPalBack only reaches the journal.
    HoldObject(hpal);
    dc->a.palette = hpal;
    ReleaseObject(old);
    return old;
}

extern "C" UINT WINAPI RealizePalette(HDC hdc) {
    Dc* dc = FindDc(hdc);
    if (!dc) return 0;
    Journal(*dc, "RealizePalette()");
    // No entry is ever remapped, so the count is 0 for a valid context as well.
    return 0;
}

extern "C" void WINAPI AnimatePalette(HPALETTE hpal, UINT iStart, UINT cEntries,
                                      const PALETTEENTRY FAR* lppe) {
    PaletteData* p = PaletteOf(hpal);
    if (!p || !lppe) return;
    for (UINT i = 0; i < cEntries && size_t(iStart) + i < p->entries.size(); ++i) {
        PALETTEENTRY& e = p->entries[size_t(iStart) + i];
        // Only entries flagged PC_RESERVED change. The flags are replaced along with the colour,
        // so a new entry without PC_RESERVED cannot be animated again.
        if (e.peFlags & PC_RESERVED) e = lppe[i];
    }
}

// A null buffer asks for the number of entries. Otherwise the copy stops at the end of the
// palette: 5 entries from index 18 of 20 give 2.
extern "C" UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries,
                                         PALETTEENTRY FAR* lppe) {
    PaletteData* p = PaletteOf(hpal);
    if (!p) return 0;
    if (!lppe) return UINT(p->entries.size());
    UINT n = 0;
    for (; n < cEntries && size_t(iStart) + n < p->entries.size(); ++n)
        lppe[n] = p->entries[size_t(iStart) + n];
    return n;
}

extern "C" UINT WINAPI SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries,
                                         const PALETTEENTRY FAR* lppe) {
    PaletteData* p = PaletteOf(hpal);
    GdiObject* o = FindObject(hpal);
    // The stock palette is refused, because its changes would carry over into later tests.
    if (!p || !lppe || !o || o->stock != -1) return 0;
    UINT n = 0;
    for (; n < cEntries && size_t(iStart) + n < p->entries.size(); ++n)
        p->entries[size_t(iStart) + n] = lppe[n];
    return n;
}

extern "C" UINT WINAPI GetNearestPaletteIndex(HPALETTE hpal, COLORREF clrref) {
    PaletteData* p = PaletteOf(hpal);
    if (!p || p->entries.empty()) return UINT(CLR_INVALID);
    UINT best = 0;
    // The -1 means no entry has been compared yet. Distances are sums of squares, at most 3 * 255
    // * 255 = 195075, and an equal distance keeps the lower index.
    long bestD = -1;
    for (std::size_t i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY& e = p->entries[i];
        long dr = long(e.peRed) - long(GetRValue(clrref));
        long dg = long(e.peGreen) - long(GetGValue(clrref));
        long db = long(e.peBlue) - long(GetBValue(clrref));
        long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = UINT(i);
        }
    }
    return best;
}
