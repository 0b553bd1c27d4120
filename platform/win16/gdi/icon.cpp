// Icons: the system's (drawn here), those of a module's resources and those
// made with CreateIcon; DrawIcon puts one on a context through its mask.
#include <windows.h>

#include <cstring>

#include "../kernel/state.h"
#include "dib.h"
#include "raster/primitives.h"

namespace {

using namespace win16::detail;

// Brings icons from three sources (drawn in code, a module's resources, CreateIcon bits) to one
// form: a mask flag and a colour for each pixel, rows from the top, pixel (x, y) at y * width + x.
// The loaders fill such an image and put it in a shared handle table, which a reset hook clears
// between tests. DrawIcon looks the handle up there and combines mask and colours with the pixels
// already on the surface. The system icons are drawn when first asked for, and their handles are
// then shared by later callers.
struct Icon {
    int width = 0, height = 0;
    std::vector<uint8_t> mask;    // 1: the screen shows through (AND)
    std::vector<uint32_t> colors; // XORed onto what the mask leaves
};

struct Icons {
    // Values 4 mod 8, apart from modules (0 mod 8) and the GDI tables.
    LastingTable<Icon> table{0xF804, 0x3804, 8};
    // Indexed 0 to 4 as SystemIcon numbers them; 0 until LoadIcon first needs that icon.
    HICON system[5] = {};
};

// Built on first use and never deleted, so it can be used during static start-up and shutdown
// whatever the order.
Icons& TheIcons() {
    static Icons* icons = new Icons;
    return *icons;
}

// Leaves the handles in `system` as they are; LoadIcon looks each one up again before reusing it.
void ResetIcons() { TheIcons().table.Reset(); }

const ResetHook resetIcons(ResetIcons);

// The five system icons, 32 x 32: a window, a red stop sign, and a
// question mark, an exclamation mark and an "i" in their circles.
Icon SystemIcon(int which) {
    Icon ic;
    ic.width = ic.height = 32;
    // Starts wholly transparent: mask 1 with colour 0 leaves the screen pixel unchanged when
    // drawn.
    ic.mask.assign(32 * 32, 1);
    ic.colors.assign(32 * 32, 0);
    // Makes the pixels of r opaque in colour c. Later calls overwrite earlier ones, so shapes must
    // be put from back to front.
    auto put = [&](const Region& r, uint32_t c) {
        r.ForEachSpan([&](int32_t t, int32_t b, int32_t l, int32_t rr) {
            for (int32_t y = std::max(0, t); y < std::min(32, b); ++y)
                for (int32_t x = std::max(0, l); x < std::min(32, rr); ++x) {
                    ic.mask[size_t(y * 32 + x)] = 0;
                    ic.colors[size_t(y * 32 + x)] = c;
                }
        });
    };
    if (which == 0) {
        // A black frame, a white inside one pixel smaller, then the top four rows of that inside
        // in blue as a title bar.
        put(Region::FromRect(2, 4, 30, 28), 0);
        put(Region::FromRect(3, 5, 29, 27), RGB(255, 255, 255));
        put(Region::FromRect(3, 5, 29, 9), RGB(0, 0, 128));
        return ic;
    }
    // Indexed by which; entry 0 is only a filler, since the window icon has returned by now.
    static const uint32_t kFill[] = {0, RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 255, 0),
                                     RGB(0, 0, 255)};
    // The black disc reaches one pixel further than the coloured one put over it, which leaves a
    // black outline.
    put(EllipseArea(1, 1, 31, 31), 0);
    put(EllipseArea(2, 2, 30, 30), kFill[which]);
    uint32_t ink = which == 3 ? 0 : RGB(255, 255, 255);
    if (which == 1) put(Region::FromRect(8, 14, 24, 18), ink);
    if (which == 3 || which == 4) put(Region::FromRect(14, which == 3 ? 7 : 13, 18, 21), ink);
    if (which == 3) put(Region::FromRect(14, 23, 18, 26), ink);
    if (which == 4) put(Region::FromRect(14, 7, 18, 11), ink);
    if (which == 2) {
        // The loop of the question mark is a ring: the larger ellipse with the smaller one cut
        // out. The stem and the dot follow.
        put(Region::Combine(EllipseArea(9, 6, 23, 18), EllipseArea(13, 10, 19, 15), RGN_DIFF), ink);
        put(Region::FromRect(14, 17, 18, 21), ink);
        put(Region::FromRect(14, 23, 18, 26), ink);
    }
    return ic;
}

// An icon file in a resource: the image nearest 32 x 32 of those it holds.
bool FromIconFile(const uint8_t* p, std::size_t size, Icon& out) {
    if (size < 6 || p[0] || p[1] || p[2] != 1 || p[3]) return false;
    unsigned count = unsigned(p[4] | p[5] << 8);
    // The 16-byte directory entries must all lie inside the resource before the loop reads them.
    if (count == 0 || size < 6 + 16 * std::size_t(count)) return false;
    const uint8_t* best = nullptr;
    // Above any possible score (at most 224 + 224), so the first entry is always taken and best is
    // never null after the loop.
    int bestScore = 1 << 30;
    for (unsigned i = 0; i < count; ++i) {
        const uint8_t* e = p + 6 + 16 * i;
        // A size of 256 does not fit in a byte and is stored as 0.
        int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
        int score = std::abs(w - 32) + std::abs(h - 32);
        // The strict comparison keeps the first of equals: 16 x 16 and 48 x 48 both score 32, so
        // whichever is listed first wins.
        if (score < bestScore) bestScore = score, best = e;
    }
    uint32_t bytes = uint32_t(best[8] | best[9] << 8 | best[10] << 16 | uint32_t(best[11]) << 24);
    uint32_t offset =
        uint32_t(best[12] | best[13] << 8 | best[14] << 16 | uint32_t(best[15]) << 24);
    // Compared by subtraction, because offset + bytes could wrap around in 32 bits and pass.
    if (offset > size || bytes > size - offset) return false;
    const uint8_t* img = p + offset;
    if (bytes < 40) return false;
    // the header counts the colour image and the mask together
    std::vector<uint8_t> header(img, img + 40);
    int32_t fullHeight =
        int32_t(header[8] | header[9] << 8 | header[10] << 16 | uint32_t(header[11]) << 24);
    // A 32 x 32 icon states a height of 64. The halved value goes back into the header so that
    // ParseDib measures the colour image alone.
    int32_t h = fullHeight / 2;
    header[8] = uint8_t(h), header[9] = uint8_t(h >> 8), header[10] = uint8_t(h >> 16),
    header[11] = uint8_t(h >> 24);
    // The resource is read-only here, so the corrected header is laid over a private copy of the
    // image.
    std::vector<uint8_t> info(img, img + bytes);
    std::memcpy(info.data(), header.data(), 40);
    DibLayout l;
    if (!ParseDib(info.data(), info.size(), l)) return false;
    // Mask rows hold one bit per pixel, padded to four bytes: width 32 takes 4 bytes, width 48
    // takes 8.
    uint32_t maskStride = uint32_t((l.width + 31) / 32 * 4);
    uint64_t need = uint64_t(l.headerSize) + l.tableBytes + l.imageBytes +
                    uint64_t(maskStride) * uint64_t(l.height);
    if (need > bytes) return false;
    std::vector<uint32_t> colors = DibColors(info.data(), l, DIB_RGB_COLORS, nullptr);
    const uint8_t* bits = info.data() + l.headerSize + l.tableBytes;
    // The mask starts right behind the colour image, which is why imageBytes must come from the
    // halved height.
    const uint8_t* mask = bits + l.imageBytes;
    out.width = l.width;
    out.height = l.height;
    out.mask.assign(size_t(l.width) * size_t(l.height), 0);
    out.colors.assign(size_t(l.width) * size_t(l.height), 0);
    std::vector<uint32_t> row(size_t(l.width));
    for (int32_t k = 0; k < l.height; ++k) {
        // Rows are stored from the bottom: in a 32-high image stored row 0 becomes y = 31.
        int32_t y = l.height - 1 - k;
        ReadDibRow(l, bits, k, colors, row.data());
        for (int32_t x = 0; x < l.width; ++x) {
            out.colors[size_t(y * l.width + x)] = row[size_t(x)];
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
            out.mask[size_t(y * l.width + x)] =
                (mask[size_t(k) * maskStride + size_t(x >> 3)] >> (7 - (x & 7))) & 1;
        }
    }
    return true;
}

} // namespace

extern "C" HICON WINAPI LoadIcon(HINSTANCE hinst, LPCSTR lpszIcon) {
    Icons& icons = TheIcons();
    if (!hinst) {
        if (!IS_INTRESOURCE(lpszIcon)) return 0;
        // The system icons are numbered from 32512, so 32515 gives 3, the exclamation mark.
        int which = int(uintptr_t(lpszIcon)) - 32512;
        if (which < 0 || which > 4) return 0;
        if (!icons.system[which] || !icons.table.Find(icons.system[which]))
            icons.system[which] = icons.table.AddLasting(SystemIcon(which));
        return icons.system[which];
    }
    HRSRC r = FindResource(hinst, lpszIcon, RT_ICON);
    if (!r) return 0;
    DWORD size = SizeofResource(hinst, r);
    HGLOBAL g = LoadResource(hinst, r);
    const void* data = g ? LockResource(g) : nullptr;
    Icon ic;
    HICON h = 0;
    // FromIconFile copies the pixels out, so the resource can be released below. Each successful
    // call adds a new icon, even for a resource loaded before.
    if (data && FromIconFile(static_cast<const uint8_t*>(data), size, ic))
        h = icons.table.Add(std::move(ic));
    if (g) {
        GlobalUnlock(g);
        FreeResource(g);
    }
    return h;
}

extern "C" HICON WINAPI CreateIcon(HINSTANCE, int nWidth, int nHeight, BYTE cPlanes,
                                   BYTE cBitsPixel, const void FAR* lpvANDbits,
                                   const void FAR* lpvXORbits) {
    if (nWidth <= 0 || nHeight <= 0 || nWidth > 256 || nHeight > 256 || !lpvANDbits || !lpvXORbits)
        return 0;
    // A temporary bitmap decodes the colour bits for the given planes and depth; its surface then
    // yields ready colours.
    HBITMAP colors = CreateBitmap(nWidth, nHeight, cPlanes, cBitsPixel, lpvXORbits);
    if (!colors) return 0;
    Icon ic;
    ic.width = nWidth;
    ic.height = nHeight;
    ic.mask.resize(size_t(nWidth) * size_t(nHeight));
    ic.colors.resize(ic.mask.size());
    const uint8_t* m = static_cast<const uint8_t*>(lpvANDbits);
    // These mask rows are padded to two bytes, not four as in a resource: width 16 takes 2 bytes,
    // width 17 takes 4.
    int stride = (nWidth + 15) / 16 * 2;
    auto* bm = ObjectData<BitmapData>(colors, GdiKind::Bitmap);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            ic.mask[size_t(y * nWidth + x)] = (m[y * stride + (x >> 3)] >> (7 - (x & 7))) & 1;
            ic.colors[size_t(y * nWidth + x)] = bm->surface->Row(y)[x];
        }
    // Only after the loop, as bm points into this object.
    DeleteObject(colors);
    return TheIcons().table.Add(std::move(ic));
}

extern "C" BOOL WINAPI DestroyIcon(HICON hicon) {
    Icons& icons = TheIcons();
    // System handles are shared between callers, so destroying one succeeds without removing it.
    for (HICON s : icons.system)
        if (s && s == hicon) return TRUE; // the system's stay
    return icons.table.Remove(hicon) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON hicon) {
    Dc* dc = FindDc(hdc);
    Icon* ic = TheIcons().table.Find(hicon);
    if (!dc || !ic) return FALSE;
    // Only the position goes through the mapping mode; the icon keeps its own size in device
    // pixels.
    int32_t dx = ToDeviceX(*dc, x), dy = ToDeviceY(*dc, y);
    Journal(*dc, "DrawIcon(" + std::to_string(dx) + "," + std::to_string(dy) + ")");
    Surface* s = DrawSurface(*dc);
    // With no surface to draw on, the call is still journalled and succeeds.
    if (!s) return TRUE;
    bool mono = s->mono;
    Region area = Region::FromRect(dx, dy, dx + ic->width, dy + ic->height);
    area.ForEachSpanIn(Drawable(*dc), [&](int32_t t, int32_t b, int32_t l, int32_t r) {
        for (int32_t py = t; py < b; ++py) {
            // Shifted by the origin so that px, a device coordinate, indexes the row directly.
            uint32_t* row = s->Row(py + dc->originY) + dc->originX;
            for (int32_t px = l; px < r; ++px) {
                size_t i = size_t(py - dy) * size_t(ic->width) + size_t(px - dx);
                uint32_t c = mono ? MonoOf(ic->colors[i]) : ic->colors[i];
                // Mask 0 replaces the pixel with c; mask 1 XORs c onto it, so white there inverts:
                // 0x0000FF becomes 0xFFFF00.
                row[px] = ((ic->mask[i] ? row[px] : 0) ^ c) & 0xFFFFFF;
            }
        }
    });
    return TRUE;
}
