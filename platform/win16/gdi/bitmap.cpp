// Device bitmaps: created, read and written in the device's layout, and
// loaded from a module's bitmap resources.
#include <windows.h>

#include <cstring>

#include "dib.h"

namespace {

using namespace win16::detail;

// Surfaces are 32-bit: a bitmap of more pixels than this is refused.
constexpr int64_t kMaxPixels = int64_t(1) << 26;

// A handle that FindObject does not know ends here as nullptr, before ObjectData is asked, so
// callers need a single null test.
BitmapData* BitmapOf(HBITMAP h) {
    return FindObject(h) ? ObjectData<BitmapData>(h, GdiKind::Bitmap) : nullptr;
}

// Answers 0 for a negative side, a side over 32767 or too many pixels. The limit itself passes:
// 8192 x 8192 is exactly 67108864 pixels, and one more row is refused.
HBITMAP Make(int w, int h, bool mono, int bitsPixel, int planes) {
    if (w < 0 || h < 0 || w > 32767 || h > 32767 || int64_t(w) * h > kMaxPixels) return 0;
    if (w == 0 || h == 0) {
        // an empty size gives the 1 x 1 monochrome bitmap
        w = h = 1;
        mono = true;
        bitsPixel = planes = 1;
    }
    auto d = std::make_unique<BitmapData>();
    d->surface = NewSurface(w, h, mono, 0);
    // A monochrome bitmap has depth 1 whatever was asked for, because RowBytes, ReadPixel and
    // WritePixel choose the row layout by bitsPixel alone.
    d->bitsPixel = mono ? 1 : bitsPixel;
    d->planes = mono ? 1 : planes;
    return AddObject(GdiKind::Bitmap, std::move(d));
}

// Row bytes in the device layout, padded to words.
int32_t RowBytes(const BitmapData& b) { return (b.surface->width * b.bitsPixel + 15) / 16 * 2; }

// The position in this table is the 4-bit pixel value: ReadPixel indexes it and WritePixel
// searches it, so changing the order changes the meaning of stored bits.
const uint32_t kVga[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

// Turns one device pixel into a surface colour with red in the low byte. The caller must keep x
// within the row, which is not checked here.
uint32_t ReadPixel(const BitmapData& b, const uint8_t* row, int x) {
    switch (b.bitsPixel) {
    case 1:
        // The leftmost pixel is the high bit of its byte: x = 10 reads bit 5 of row[1].
        return (row[x >> 3] >> (7 - (x & 7)) & 1) ? 0xFFFFFF : 0;
    case 4:
        return kVga[(x & 1) ? (row[x >> 1] & 15) : (row[x >> 1] >> 4)];
    case 8: {
        PALETTEENTRY e{};
        // Only indexes 0 to 19 are looked up as they stand; from 20 up, entry 0 is read instead.
        GetPaletteEntries(GetStockObject(DEFAULT_PALETTE), row[x] < 20 ? row[x] : 0, 1, &e);
        return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    case 32:
        // The bytes lie blue, green, red, the reverse of the order RGB takes, and the fourth byte
        // is ignored.
        return RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    default:
        return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
}

// The 1-bit and 4-bit cases only OR bits in, since several pixels share a byte. The row must
// therefore be zeroed before its first pixel, as GetBitmapBits does.
void WritePixel(const BitmapData& b, uint8_t* row, int x, uint32_t c) {
    switch (b.bitsPixel) {
    case 1:
        if (MonoOf(c)) row[x >> 3] |= uint8_t(0x80 >> (x & 7));
        break;
    case 4: {
        int best = 0;
        // Only an exact match sets the index; a colour that is not in the table is written as 0.
        for (int i = 0; i < 16; ++i)
            if (kVga[i] == c) best = i;
        row[x >> 1] |= uint8_t(best << ((x & 1) ? 0 : 4));
        break;
    }
    case 8: {
        UINT i = GetNearestPaletteIndex(GetStockObject(DEFAULT_PALETTE), c);
        row[x] = uint8_t(i);
        break;
    }
    case 32:
        row[4 * x] = uint8_t(c >> 16), row[4 * x + 1] = uint8_t(c >> 8),
                row[4 * x + 2] = uint8_t(c);
        row[4 * x + 3] = 0;
        break;
    default:
        row[3 * x] = uint8_t(c >> 16), row[3 * x + 1] = uint8_t(c >> 8),
                row[3 * x + 2] = uint8_t(c);
    }
}

} // namespace

extern "C" HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT cbPlanes, UINT cbBits,
                                       const void FAR* lpvBits) {
    if (cbPlanes == 0 || cbBits == 0 || cbPlanes * cbBits > 32) return 0;
    // Planes and bits per pixel are folded into one packed depth: 3 planes of 8 bits become 24
    // bits in 1 plane, and 4 planes of 1 bit become 4 bits.
    int bits = int(cbPlanes * cbBits);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return 0;
    HBITMAP h = Make(nWidth, nHeight, bits == 1, bits, 1);
    if (h && lpvBits) {
        BitmapData* b = BitmapOf(h);
        // The caller gives no length, so the buffer must hold every row with its padding. At 4
        // bits, 10 x 2 pixels take (40 + 15) / 16 * 2 = 6 bytes a row, 12 in all.
        SetBitmapBits(h, DWORD(RowBytes(*b)) * DWORD(b->surface->height), lpvBits);
    }
    return h;
}

extern "C" HBITMAP WINAPI CreateBitmapIndirect(const BITMAP FAR* lpbm) {
    if (!lpbm) return 0;
    return CreateBitmap(lpbm->bmWidth, lpbm->bmHeight, lpbm->bmPlanes, lpbm->bmBitsPixel,
                        lpbm->bmBits);
}

extern "C" HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight) {
    bool mono = false;
    if (hdc) {
        Dc* dc = FindDc(hdc);
        if (!dc) return 0;
        Surface* s = DrawSurface(*dc);
        // A context without a surface, such as an information context, counts as colour, just as a
        // null hdc does.
        mono = s && s->mono;
    }
    return Make(nWidth, nHeight, mono, DeviceCap(Device::Display, BITSPIXEL), 1);
}

extern "C" LONG WINAPI GetBitmapBits(HBITMAP hbm, LONG cbBuffer, void FAR* lpvBits) {
    BitmapData* b = BitmapOf(hbm);
    if (!b || !lpvBits || cbBuffer <= 0) return 0;
    int32_t rb = RowBytes(*b);
    std::vector<uint8_t> row(static_cast<size_t>(rb));
    LONG done = 0;
    uint8_t* out = static_cast<uint8_t*>(lpvBits);
    for (int y = 0; y < b->surface->height && done < cbBuffer; ++y) {
        // This clears the last row's bits, which WritePixel would otherwise OR into, and makes the
        // padding bytes come out as 0.
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < b->surface->width; ++x)
            WritePixel(*b, row.data(), x, b->surface->Row(y)[x]);
        // The last row may be cut short: with 6-byte rows and a buffer of 8, the second pass
        // copies 2 bytes and the answer is 8.
        LONG n = std::min<LONG>(rb, cbBuffer - done);
        std::memcpy(out + done, row.data(), size_t(n));
        done += n;
    }
    return done;
}

extern "C" LONG WINAPI SetBitmapBits(HBITMAP hbm, DWORD cBits, const void FAR* lpvBits) {
    BitmapData* b = BitmapOf(hbm);
    if (!b || !lpvBits) return 0;
    int32_t rb = RowBytes(*b);
    const uint8_t* in = static_cast<const uint8_t*>(lpvBits);
    LONG done = 0;
    // Unlike GetBitmapBits, this takes whole rows only: with 6-byte rows and cBits = 8, one row is
    // set, the rest keep their pixels and the answer is 6.
    for (int y = 0; y < b->surface->height && DWORD(done) + DWORD(rb) <= cBits; ++y) {
        for (int x = 0; x < b->surface->width; ++x)
            b->surface->Row(y)[x] = ReadPixel(*b, in + done, x);
        done += rb;
    }
    return done;
}

extern "C" HBITMAP WINAPI LoadBitmap(HINSTANCE hinst, LPCSTR lpszBitmap) {
    if (!hinst) return 0; // the system's own bitmaps are not there
    HRSRC r = FindResource(hinst, lpszBitmap, RT_BITMAP);
    if (!r) return 0;
    DWORD size = SizeofResource(hinst, r);
    HGLOBAL g = LoadResource(hinst, r);
    const void* data = g ? LockResource(g) : nullptr;
    HBITMAP bmp = 0;
    DibLayout l;
    // The three sizes are added in 64 bits so that the sum cannot wrap, and they must fit the
    // resource before any pixel is read from it.
    if (data && ParseDib(data, size, l) &&
        uint64_t(l.headerSize) + l.tableBytes + l.imageBytes <= size) {
        std::vector<uint32_t> colors = DibColors(data, l, DIB_RGB_COLORS, nullptr);
        // a black and white bitmap stays monochrome
        bool mono = l.bpp == 1 && colors.size() == 2 &&
                    ((colors[0] == 0 && colors[1] == 0xFFFFFF) ||
                     (colors[0] == 0xFFFFFF && colors[1] == 0));
        bmp = Make(l.width, l.height, mono, DeviceCap(Device::Display, BITSPIXEL), 1);
        if (BitmapData* b = BitmapOf(bmp)) {
            const uint8_t* bits = static_cast<const uint8_t*>(data) + l.headerSize + l.tableBytes;
            std::vector<uint32_t> row(size_t(l.width));
            for (int32_t k = 0; k < l.height; ++k) {
                ReadDibRow(l, bits, k, colors, row.data());
                // ReadDibRow's k counts from the bottom of the picture: with a height of 10, k = 0
                // fills surface row 9.
                std::copy(row.begin(), row.end(), b->surface->Row(l.height - 1 - k));
            }
        }
    }
    // The resource is given back whether or not it could be parsed. The pixels have been copied to
    // the surface by now, so the bitmap does not depend on it.
    if (g) {
        GlobalUnlock(g);
        FreeResource(g);
    }
    return bmp;
}
