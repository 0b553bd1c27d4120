// Device-independent bitmaps: CreateDIBitmap, GetDIBits, SetDIBits,
// StretchDIBits and SetDIBitsToDevice, with 1, 4, 8, 16, 24 and 32 bits per
// pixel, uncompressed.
#include "dib.h"

#include <cstring>

#include "raster/rop.h"

namespace {

using namespace win16::detail;

// Built byte by byte, low byte first, so a header or colour table at an odd address reads
// correctly on a host of either byte order.
uint32_t Rd32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Rd16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The colours GetDIBits gives a 4-bit bitmap: the sixteen of a VGA.
constexpr uint32_t kVga[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

// An 8-bit table: the twenty static colours, a 6 x 6 x 6 cube and greys.
std::vector<uint32_t> Table8(Dc& dc) {
    // 20 + 216 + 20 entries make exactly the 256 that an 8-bit pixel can index. Cube steps of 51
    // run from 0 to 255, and the greys from 8 to 236 in steps of 12.
    std::vector<uint32_t> t;
    HPALETTE stock = GetStockObject(DEFAULT_PALETTE);
    for (int i = 0; i < 20; ++i) {
        PALETTEENTRY e;
        GetPaletteEntries(stock, UINT(i), 1, &e);
        t.push_back(RGB(e.peRed, e.peGreen, e.peBlue));
    }
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                t.push_back(RGB(r * 51, g * 51, b * 51));
    for (int i = 0; i < 20; ++i)
        t.push_back(RGB(i * 12 + 8, i * 12 + 8, i * 12 + 8));
    (void)dc;
    return t;
}

// Returns the index with the smallest squared distance over red, green and blue. A bestD of -1
// means nothing compared yet; on a tie the lower index wins, and an empty list gives 0.
int Nearest(const std::vector<uint32_t>& colors, uint32_t c) {
    int best = 0;
    long bestD = -1;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        long dr = long(colors[i] & 0xFF) - long(c & 0xFF);
        long dg = long((colors[i] >> 8) & 0xFF) - long((c >> 8) & 0xFF);
        long db = long((colors[i] >> 16) & 0xFF) - long((c >> 16) & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = int(i);
            if (d == 0) break;
        }
    }
    return best;
}

BitmapData* BitmapOf(HBITMAP h) {
    return FindObject(h) ? ObjectData<BitmapData>(h, GdiKind::Bitmap) : nullptr;
}

// Writes DIB scan lines [start, start + lines) into a surface.
int PutRows(Surface& s, const DibLayout& l, const uint8_t* bits, UINT start, UINT lines,
            const std::vector<uint32_t>& colors, bool nearestMono) {
    std::vector<uint32_t> row(size_t(std::max(l.width, 0)));
    int done = 0;
    int32_t w = std::min(l.width, s.width);
    for (UINT k = 0; k < lines; ++k) {
        // A DIB's row 0 is the bottom line, so on a surface of height 10 row 2 lands on y = 7. The
        // bits begin at row start, which is why ReadDibRow gets k and not dibRow. The 64-bit sum
        // cannot wrap round, whatever start is.
        int64_t dibRow = int64_t(start) + k;
        if (dibRow >= l.height) break;
        int64_t y = s.height - 1 - dibRow;
        ReadDibRow(l, bits, int32_t(k), colors, row.data());
        if (y >= 0 && y < s.height) {
            uint32_t* dst = s.Row(int(y));
            for (int32_t x = 0; x < w; ++x)
                dst[x] = nearestMono && s.mono ? MonoOf(row[size_t(x)]) : row[size_t(x)];
        }
        ++done;
    }
    return done;
}

} // namespace

namespace win16::detail {

bool ParseDib(const void* info, std::size_t avail, DibLayout& out) {
    if (!info) return false;
    const uint8_t* p = static_cast<const uint8_t*>(info);
    // avail is the number of bytes at hand; 0 means it is not known and skips the size tests. The
    // GDI calls below pass 0, as they are given no length.
    if (avail && avail < 12) return false;
    uint32_t size = Rd32(p);
    DibLayout l;
    uint32_t used = 0, compression = 0;
    if (size == 12) {
        l.core = true;
        l.width = Rd16(p + 4);
        l.height = Rd16(p + 6);
        l.bpp = Rd16(p + 10);
    } else if (size >= 40) {
        if (avail && avail < 40) return false;
        l.width = int32_t(Rd32(p + 4));
        l.height = int32_t(Rd32(p + 8));
        l.bpp = Rd16(p + 14);
        compression = Rd32(p + 16);
        used = Rd32(p + 32);
    } else {
        return false;
    }
    if (compression != BI_RGB) return false;
    // This also refuses a negative height, so an accepted DIB has its bottom row first, as PutRows
    // expects. The upper limit is the largest value of a 16-bit int.
    if (l.width <= 0 || l.height <= 0 || l.width > 32767 || l.height > 32767) return false;
    if (l.bpp != 1 && l.bpp != 4 && l.bpp != 8 && l.bpp != 16 && l.bpp != 24 && l.bpp != 32)
        return false;
    l.headerSize = size;
    if (l.bpp <= 8) {
        uint32_t full = 1u << l.bpp;
        // A count of 0 means the full table, and one above the maximum is cut to it, which is 256
        // for 8 bits.
        l.tableEntries = (used == 0 || used > full) ? full : used;
    }
    l.tableBytes = l.tableEntries * (l.core ? 3 : 4);
    // Rows are padded to a multiple of 4 bytes: 10 pixels of 24 bits are 240 bits, and (240 + 31)
    // / 32 * 4 gives 32 bytes, of which 30 are used.
    l.stride = uint32_t((uint64_t(l.width) * uint64_t(l.bpp) + 31) / 32 * 4);
    l.imageBytes = uint64_t(l.stride) * uint64_t(l.height);
    if (avail && avail < uint64_t(size) + l.tableBytes) return false;
    out = l;
    return true;
}

// With DIB_PAL_COLORS the table holds 16-bit palette indexes in place of 4-byte colours: a full
// 8-bit table after a 40-byte header ends at 552 and not at 1064. DibColors makes the same choice,
// so change the two together.
uint32_t DibInfoBytes(const DibLayout& l, UINT usage) {
    return l.headerSize + (usage == DIB_PAL_COLORS && !l.core ? l.tableEntries * 2 : l.tableBytes);
}

std::vector<uint32_t> DibColors(const void* info, const DibLayout& l, UINT usage, Dc* dc) {
    std::vector<uint32_t> c;
    const uint8_t* t = static_cast<const uint8_t*>(info) + l.headerSize;
    for (uint32_t i = 0; i < l.tableEntries; ++i) {
        if (usage == DIB_PAL_COLORS && !l.core) {
            WORD index = Rd16(t + 2 * i);
            // Without a context there is no palette to look in, so the index becomes black.
            c.push_back(dc ? ResolveColor(*dc, PALETTEINDEX(index)) : 0);
        } else {
            const uint8_t* e = t + i * (l.core ? 3 : 4);
            c.push_back(RGB(e[2], e[1], e[0]));
        }
    }
    return c;
}

void ReadDibRow(const DibLayout& l, const uint8_t* bits, int32_t row,
                const std::vector<uint32_t>& colors, uint32_t* out) {
    const uint8_t* r = bits + size_t(row) * l.stride;
    // Pixel indexes come from the caller's bits and a short table may not cover them, so an index
    // past its end gives black.
    auto color = [&](uint32_t i) { return i < colors.size() ? colors[i] : 0u; };
    for (int32_t x = 0; x < l.width; ++x) {
        switch (l.bpp) {
        case 1:
            // The leftmost pixel is the top bit: x = 10 reads byte 1, bit 5. With 4 bits a pixel,
            // the left one is likewise the high half of its byte.
            out[x] = color((r[x >> 3] >> (7 - (x & 7))) & 1);
            break;
        case 4:
            out[x] = color((x & 1) ? (r[x >> 1] & 0x0F) : (r[x >> 1] >> 4));
            break;
        case 8:
            out[x] = color(r[x]);
            break;
        case 16: {
            uint16_t v = Rd16(r + 2 * x); // 5-5-5
            // Scaling by 255 / 31 spreads 5 bits over the whole range, 31 to 255 and 16 to 131.
            // The shift by 3 in WriteDibRow brings back the same 5 bits.
            out[x] =
                RGB(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
            break;
        }
        case 24:
            out[x] = RGB(r[3 * x + 2], r[3 * x + 1], r[3 * x]);
            break;
        default:
            out[x] = RGB(r[4 * x + 2], r[4 * x + 1], r[4 * x]);
            break;
        }
    }
}

void WriteDibRow(const DibLayout& l, const uint32_t* pixels, const std::vector<uint32_t>& colors,
                 uint8_t* out) {
    // The 1-bit and 4-bit cases only OR bits in, so the row must start at zero; this also gives
    // the padding bytes a fixed value.
    std::memset(out, 0, l.stride);
    for (int32_t x = 0; x < l.width; ++x) {
        uint32_t c = pixels[x];
        switch (l.bpp) {
        case 1:
            if (Nearest(colors, c) & 1) out[x >> 3] |= uint8_t(0x80 >> (x & 7));
            break;
        case 4:
            out[x >> 1] |= uint8_t(Nearest(colors, c) << ((x & 1) ? 0 : 4));
            break;
        case 8:
            out[x] = uint8_t(Nearest(colors, c));
            break;
        case 16: {
            uint16_t v = uint16_t(((c & 0xFF) >> 3) << 10 | (((c >> 8) & 0xFF) >> 3) << 5 |
                                  ((c >> 16) & 0xFF) >> 3);
            out[2 * x] = uint8_t(v);
            out[2 * x + 1] = uint8_t(v >> 8);
            break;
        }
        case 24:
            out[3 * x] = uint8_t(c >> 16);
            out[3 * x + 1] = uint8_t(c >> 8);
            out[3 * x + 2] = uint8_t(c);
            break;
        default:
            out[4 * x] = uint8_t(c >> 16);
            out[4 * x + 1] = uint8_t(c >> 8);
            out[4 * x + 2] = uint8_t(c);
            out[4 * x + 3] = 0;
            break;
        }
    }
}

} // namespace win16::detail

extern "C" int WINAPI SetDIBits(HDC hdc, HBITMAP hbmp, UINT uStartScan, UINT cScanLines,
                                const void FAR* lpvBits, const BITMAPINFO FAR* lpbmi,
                                UINT fuColorUse) {
    // The context may be missing here: it serves only for the journal and for looking up palette
    // indexes, while the bitmap is found from its own handle.
    Dc* dc = FindDc(hdc);
    BitmapData* bm = BitmapOf(hbmp);
    DibLayout l;
    if (!bm || !lpvBits || !ParseDib(lpbmi, 0, l)) return 0;
    if (dc)
        Journal(*dc, "SetDIBits(" + DescribeObject(hbmp) + "," + std::to_string(uStartScan) + "," +
                         std::to_string(cScanLines) + ")");
    std::vector<uint32_t> colors = DibColors(lpbmi, l, fuColorUse, dc);
    return PutRows(*bm->surface, l, static_cast<const uint8_t*>(lpvBits), uStartScan, cScanLines,
                   colors, true);
}

extern "C" HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER FAR* lpbmih, DWORD dwInit,
                                         const void FAR* lpvBits, const BITMAPINFO FAR* lpbmi,
                                         UINT fnColorUse) {
    if (!lpbmih) return 0;
    int32_t w = lpbmih->biWidth, h = lpbmih->biHeight;
    // The older 12-byte header has 16-bit sizes at other offsets, so it must be read through its
    // own type.
    if (lpbmih->biSize == 12) {
        const auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(lpbmih);
        w = core->bcWidth;
        h = core->bcHeight;
    }
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767) return 0;
    // the bitmap takes the format of the context's: monochrome for a fresh
    // memory context
    Dc* dc = hdc ? FindDc(hdc) : nullptr;
    if (hdc && !dc) return 0;
    Surface* ds = dc ? DrawSurface(*dc) : nullptr;
    bool mono = ds && ds->mono;
    HBITMAP bmp = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(0, w, h);
    if (!bmp) return 0;
    if ((dwInit & CBM_INIT) && lpvBits && lpbmi)
        SetDIBits(hdc, bmp, 0, UINT(h), lpvBits, lpbmi, fnColorUse);
    return bmp;
}

extern "C" int WINAPI GetDIBits(HDC hdc, HBITMAP hbmp, UINT uStartScan, UINT cScanLines,
                                void FAR* lpvBits, BITMAPINFO FAR* lpbmi, UINT fuColorUse) {
    Dc* dc = FindDc(hdc);
    BitmapData* bm = BitmapOf(hbmp);
    if (!dc || !bm || !lpbmi) return 0;
    BITMAPINFOHEADER& h = lpbmi->bmiHeader;
    if (h.biSize < 40) return 0;
    const Surface& s = *bm->surface;
    // A bit count of 0 asks for the bitmap's own depth. The header is filled in first and then
    // read back by ParseDib, so the layout comes from the same numbers the caller gets.
    if (h.biBitCount == 0) h.biBitCount = WORD(bm->bitsPixel);
    h.biWidth = s.width;
    h.biHeight = s.height;
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    // A biClrUsed larger than the table can be, which above 8 bits is anything but 0, goes back to
    // 0, so ParseDib takes a full table or none.
    if (h.biClrUsed > (h.biBitCount <= 8 ? (1u << h.biBitCount) : 0u)) h.biClrUsed = 0;
    DibLayout l;
    if (!ParseDib(&h, 0, l)) return 0;
    h.biSizeImage = DWORD(l.imageBytes);
    // the colour table this bitmap is described with
    std::vector<uint32_t> colors;
    if (l.bpp == 1)
        colors = {0, 0xFFFFFF};
    else if (l.bpp == 4)
        colors.assign(kVga, kVga + 16);
    else if (l.bpp == 8)
        colors = Table8(*dc);
    // Cut to the entries the caller's table has, so WriteDibRow cannot choose an index that is not
    // in it.
    colors.resize(l.tableEntries);
    uint8_t* table = reinterpret_cast<uint8_t*>(lpbmi) + h.biSize;
    for (uint32_t i = 0; i < l.tableEntries; ++i) {
        if (fuColorUse == DIB_PAL_COLORS) {
            table[2 * i] = uint8_t(i);
            table[2 * i + 1] = uint8_t(i >> 8);
        } else {
            table[4 * i] = uint8_t(colors[i] >> 16);
            table[4 * i + 1] = uint8_t(colors[i] >> 8);
            table[4 * i + 2] = uint8_t(colors[i]);
            table[4 * i + 3] = 0;
        }
    }
    // Without a buffer the call is a query: the header and table are filled in by now, and the
    // height is returned.
    if (!lpvBits) return s.height;
    int done = 0;
    uint8_t* out = static_cast<uint8_t*>(lpvBits);
    std::vector<uint32_t> row(size_t(l.width));
    for (UINT k = 0; k < cScanLines; ++k) {
        int64_t dibRow = int64_t(uStartScan) + k;
        if (dibRow >= s.height) break;
        const uint32_t* src = s.Row(int(s.height - 1 - dibRow));
        WriteDibRow(l, src, colors, out + size_t(k) * l.stride);
        ++done;
    }
    return done;
}

extern "C" int WINAPI StretchDIBits(HDC hdc, int XDest, int YDest, int cxDest, int cyDest, int XSrc,
                                    int YSrc, int cxSrc, int cySrc, const void FAR* lpvBits,
                                    const BITMAPINFO FAR* lpbmi, UINT fuColorUse, DWORD fdwRop) {
    Dc* dc = FindDc(hdc);
    DibLayout l;
    if (!dc || !lpvBits || !ParseDib(lpbmi, 0, l)) return 0;
    if (IsMetaDC(hdc)) {
        // The record has the arguments in reverse order, with the raster operation first as low
        // and high word, followed by the header, table and bits. An odd byte count is padded with
        // a zero, so that the last pair makes a whole word.
        std::vector<uint16_t> w = {LOWORD(fdwRop),  HIWORD(fdwRop),   uint16_t(fuColorUse),
                                   uint16_t(cySrc), uint16_t(cxSrc),  uint16_t(YSrc),
                                   uint16_t(XSrc),  uint16_t(cyDest), uint16_t(cxDest),
                                   uint16_t(YDest), uint16_t(XDest)};
        const auto* info = reinterpret_cast<const uint8_t*>(lpbmi);
        std::vector<uint8_t> dib(info, info + DibInfoBytes(l, fuColorUse));
        const auto* bits = static_cast<const uint8_t*>(lpvBits);
        dib.insert(dib.end(), bits, bits + l.imageBytes);
        if (dib.size() & 1) dib.push_back(0);
        for (size_t i = 0; i < dib.size(); i += 2)
            w.push_back(uint16_t(dib[i] | dib[i + 1] << 8));
        MetaRecordWords(hdc, META_STRETCHDIB, w);
    }
    int32_t dx = ToDeviceX(*dc, XDest), dy = ToDeviceY(*dc, YDest);
    // The size is the difference of two converted corners, so scaling is applied and a mirrored
    // axis gives a negative size.
    int32_t dw = ToDeviceX(*dc, XDest + cxDest) - dx, dh = ToDeviceY(*dc, YDest + cyDest) - dy;
    Journal(*dc, "StretchDIBits(" + std::to_string(dx) + "," + std::to_string(dy) + "," +
                     std::to_string(dw) + "," + std::to_string(dh) + "," + std::to_string(XSrc) +
                     "," + std::to_string(YSrc) + "," + std::to_string(cxSrc) + "," +
                     std::to_string(cySrc) + ")");
    Surface tmp(l.width, l.height, false, 0);
    PutRows(tmp, l, static_cast<const uint8_t*>(lpvBits), 0, UINT(l.height),
            DibColors(lpbmi, l, fuColorUse, dc), false);
    // the source rectangle counts its rows from the bottom
    int32_t top = l.height - YSrc - cySrc;
    Surface* ds = DrawSurface(*dc);
    SourceColors conv;
    if (ds && ds->mono) conv.kind = SourceColors::ToMonoNearest;
    StretchInto(*dc, dx, dy, dw, dh, &tmp, XSrc, top, cxSrc, cySrc, conv, fdwRop);
    return cySrc < 0 ? -cySrc : cySrc;
}

extern "C" int WINAPI SetDIBitsToDevice(HDC hdc, int XDest, int YDest, int cx, int cy, int XSrc,
                                        int YSrc, UINT uStartScan, UINT cScanLines,
                                        const void FAR* lpvBits, const BITMAPINFO FAR* lpbmi,
                                        UINT fuColorUse) {
    Dc* dc = FindDc(hdc);
    DibLayout l;
    if (!dc || !lpvBits || !ParseDib(lpbmi, 0, l)) return 0;
    int32_t dx = ToDeviceX(*dc, XDest), dy = ToDeviceY(*dc, YDest);
    Journal(*dc, "SetDIBitsToDevice(" + std::to_string(dx) + "," + std::to_string(dy) + "," +
                     std::to_string(cx) + "," + std::to_string(cy) + "," + std::to_string(XSrc) +
                     "," + std::to_string(YSrc) + "," + std::to_string(uStartScan) + "," +
                     std::to_string(cScanLines) + ")");
    // only the scan lines given are there; the rest is not drawn
    Surface tmp(l.width, l.height, false, 0);
    int done = PutRows(tmp, l, static_cast<const uint8_t*>(lpvBits), uStartScan, cScanLines,
                       DibColors(lpbmi, l, fuColorUse, dc), false);
    // Surface rows count from the top. With height 100, uStartScan 20 and 10 lines done, PutRows
    // filled rows 79 up to 70, so rowsTop is 70 and rowsBottom, one past the last, is 80.
    int32_t rowsTop = l.height - int32_t(uStartScan) - done; // surface rows that were filled
    int32_t rowsBottom = l.height - int32_t(uStartScan);
    int32_t top = l.height - YSrc - cy;
    // Only the overlap of the wanted and the filled rows is drawn. In that example, with YSrc 0
    // and cy 50, top is 50 and y0 is 70, so the 10 rows go 20 below dy; an image sent in bands
    // thus gets each band in its place. With no overlap nothing is drawn, yet done is still
    // returned.
    int32_t y0 = std::max(top, rowsTop), y1 = std::min(top + cy, rowsBottom);
    if (y1 > y0) {
        Surface* ds = DrawSurface(*dc);
        SourceColors conv;
        if (ds && ds->mono) conv.kind = SourceColors::ToMonoNearest;
        // Source and target are given the same size, cx by y1 - y0, so the pixels are copied
        // without scaling; only the corner goes through the mapping.
        StretchInto(*dc, dx, dy + (y0 - top), cx, y1 - y0, &tmp, XSrc, y0, cx, y1 - y0, conv,
                    SRCCOPY);
    }
    return done;
}
