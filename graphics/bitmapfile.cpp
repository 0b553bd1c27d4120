// Bitmaps in .BMP files and in the application's bitmap resources.
#include <applicat.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bitmap.h"
#include "memorybuf.h"
#include "space.h"

namespace {

// The file header is handled byte by byte, as its 32-bit fields at offsets 2 and 10 do not fall on
// 4-byte boundaries.
constexpr int32_t kFileHeader = 14;
constexpr UINT kFilePiece = 16384;
// The info block of a file runs up to its pixel data; one segment at most.
constexpr DWORD kMaxInfoSize = 0xFFF0;

// Builds the value from the lowest byte up, whatever the machine's byte order or alignment: 36 04
// 00 00 in hex gives 0x436, or 1078.
uint32_t Rd32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Pixels per inch from pixels per metre, the fraction dropped, kept to the
// 16 bits of a space's subdivisions.
int16_t PerInch(LONG perMetre) {
    // 2835 per metre gives 72 and 3780 gives 96. The limits are tested on the double, since
    // converting a value outside the target's range is undefined.
    double v = std::trunc(perMetre / 39.37);
    if (v > INT16_MAX) return INT16_MAX;
    if (v < INT16_MIN) return INT16_MIN;
    return int16_t(v);
}

// A resolution the world size can be taken from: at least one pixel per
// inch on both axes, in a space of a real unit.
bool HasResolution(const BITMAPINFOHEADER& h) {
    return PerInch(h.biXPelsPerMeter) > 0 && PerInch(h.biYPelsPerMeter) > 0;
}

int16_t Clamp16(double v) {
    v = std::round(v);
    if (v > INT16_MAX) return INT16_MAX;
    if (v < INT16_MIN) return INT16_MIN;
    return int16_t(v);
}

// World units of the space per inch of the device: the standard pixel
// space's width (height) over the standard inch space's.
double DevicePixelsPerInch(bool horizontal) {
    TGraphSpace* px = TGraphSpace::StdSpaces[uPixels];
    TGraphSpace* in = TGraphSpace::StdSpaces[uInches];
    if (!px || !in || !px->world || !in->world || !px->n || !in->n) return 0;
    double pixels = horizontal ? px->world->Width() : px->world->Height();
    double inches = horizontal ? in->world->Width() : in->world->Height();
    if (inches == 0) return 0;
    return (pixels / px->n) / (inches / in->n);
}

// A length of pixels at perInch pixels per inch, in the space's world units.
// Inches and centimetres go through hundredths of an inch; the other units
// have none, so the length is taken from the inches themselves.
int16_t ResolutionLength(TGraphSpace* space, LONG pixels, int16_t perInch, bool horizontal) {
    if (!space) return 10;
    double inches = double(pixels) / perInch;
    switch (space->units) {
    case uInches:
    case uCentimeters: {
        int16_t v = 10;
        if (TGraphSpace* from = new TGraphSpace(uInches, perInch)) {
            v = SPACETOSPACE(from, space, int16_t(pixels));
            delete from;
        }
        return v;
    }
    case uPoints:
        return Clamp16(inches * 72 * space->n);
    case uPicas:
        return Clamp16(inches * 6 * space->n);
    case uPixels:
        return Clamp16(inches * DevicePixelsPerInch(horizontal) * space->n);
    default: {
        TPoint size{int16_t(pixels), int16_t(pixels)};
        space->ScreenToWorld(&size, size);
        return horizontal ? size.x : size.y;
    }
    }
}

// A header the bitmap can hold: the 40-byte form, a size GDI draws, a bit
// count it knows, and its colour table within the block.
bool UsableHeader(TBitmap& b, BITMAPINFO* info, int32_t size) {
    // Reads the header at once, so the block must hold at least 40 bytes, which NewInfo guarantees
    // for both callers.
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize != sizeof(BITMAPINFOHEADER)) return false;
    if (h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > 32767 || h.biHeight > 32767) return false;
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    return int64_t(sizeof(BITMAPINFOHEADER)) + b.ColorTableSize(info) <= size;
}

HINSTANCE AppInstance() {
    TApplication* app = GetApplicationObject();
    return app ? app->hInstance : 0;
}

} // namespace

BOOL TBitmap::LoadBitmapFile(char* path, TGraphSpace* s) {
    if (!path) return 0;
    HFILE f = _lopen(path, OF_READ);
    if (f == HFILE_ERROR) return 0;
    FreeInfo();
    FreeBits();
    FreeDDB();

    BOOL ok = 0;
    uint8_t head[kFileHeader];
    UINT got = _lread(f, head, sizeof head);
    if (got == sizeof head && head[0] == 'B' && head[1] == 'M') {
        DWORD offset = Rd32(head + 10);
        DWORD size = offset > DWORD(kFileHeader) ? offset - kFileHeader : 0;
        if (size >= sizeof(BITMAPINFOHEADER) && size <= kMaxInfoSize && NewInfo(int32_t(size))) {
            if (_lread(f, info, UINT(size)) == size && UsableHeader(*this, info, infoSize)) {
                ParseDIBInfo(&info->bmiHeader);
                int32_t n = Size();
                hBits = n > 0 ? GlobalAlloc(GMEM_MOVEABLE, DWORD(n)) : 0;
                uint8_t* bits = hBits ? static_cast<uint8_t*>(GlobalLock(hBits)) : nullptr;
                if (bits && _llseek(f, LONG(offset), 0) == LONG(offset)) {
                    // A read that brings less than asked ends the file: the
                    // bitmap then keeps no half-filled pixel data.
                    int32_t done = 0;
                    while (done < n) {
                        UINT piece = UINT(std::min<int32_t>(int32_t(kFilePiece), n - done));
                        UINT read = _lread(f, bits + done, piece);
                        if (read != piece) break;
                        done += int32_t(piece);
                    }
                    ok = done == n;
                }
                if (bits) GlobalUnlock(hBits);
            }
        }
        if (!ok) {
            FreeBits();
            FreeInfo();
        }
    }

    SetSpace(s);
    if (ok && mode == 0) SetMonoColors();
    if (ok && HasResolution(info->bmiHeader)) {
        const BITMAPINFOHEADER& h = info->bmiHeader;
        int16_t w = ResolutionLength(space, h.biWidth, PerInch(h.biXPelsPerMeter), true);
        int16_t ht = ResolutionLength(space, h.biHeight, PerInch(h.biYPelsPerMeter), false);
        if (origin && corner) corner->SetXY(int16_t(origin->x + w), int16_t(origin->y + ht));
    } else {
        CornerFromPixels();
    }
    _lclose(f);
    return ok;
}

// HasPixels is asked before the file is created, because _lcreat empties an existing file of that
// name.
BOOL TBitmap::SaveBitmapFile(char* path) {
    if (!path || !HasPixels()) return 0;
    int32_t n = Size();
    uint8_t head[kFileHeader] = {'B', 'M'};
    // A 32 by 32 monochrome bitmap with a 48-byte info block has 128 bytes of pixels: the file is
    // 14 + 48 + 128 = 190 bytes long and its pixels start at 62.
    Put32(head + 2, uint32_t(kFileHeader + infoSize + n));
    Put16(head + 6, 0);
    Put16(head + 8, 0);
    Put32(head + 10, uint32_t(kFileHeader + infoSize));
    HFILE f = _lcreat(path, 0);
    if (f == HFILE_ERROR) return 0;
    BOOL ok = _lwrite(f, head, sizeof head) == sizeof head &&
              _lwrite(f, info, UINT(infoSize)) == UINT(infoSize);
    const uint8_t* bits = ok ? static_cast<const uint8_t*>(GlobalLock(hBits)) : nullptr;
    if (ok && !bits) ok = 0;
    for (int32_t done = 0; ok && done < n;) {
        UINT piece = UINT(std::min<int32_t>(int32_t(kFilePiece), n - done));
        if (_lwrite(f, bits + done, piece) != piece) ok = 0;
        done += int32_t(piece);
    }
    if (bits) GlobalUnlock(hBits);
    _lclose(f);
    return ok;
}

// A name that is not found leaves the bitmap unchanged; after that the old pixels are dropped, and
// a failure leaves it without info and bits. Unlike a file, a resource has no file header and
// starts with the info block.
BOOL TBitmap::LoadBitmapResource(const char* name, TGraphSpace* s) {
    HINSTANCE inst = AppInstance();
    HRSRC found = FindResource(inst, name, RT_BITMAP);
    if (!found) return 0;
    FreeInfo();
    FreeBits();
    FreeDDB();
    HGLOBAL loaded = LoadResource(inst, found);
    if (!loaded) return 0;
    BOOL ok = 0;
    const uint8_t* data = static_cast<const uint8_t*>(LockResource(loaded));
    DWORD have = SizeofResource(inst, found);
    if (data && have >= sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER h;
        std::memcpy(&h, data, sizeof h);
        BITMAPINFO probe{};
        probe.bmiHeader = h;
        // The pixels follow the header and its colour table directly, so this sum is also their
        // offset. It is formed in 64 bits because biSize comes from the data and could wrap a
        // smaller type.
        int64_t size = int64_t(ColorTableSize(&probe)) + h.biSize;
        if (size <= int64_t(have) && size <= int64_t(kMaxInfoSize) && NewInfo(int32_t(size))) {
            std::memcpy(info, data, size_t(size));
            if (UsableHeader(*this, info, infoSize)) {
                ParseDIBInfo(&info->bmiHeader);
                int32_t n = Size();
                // Allocates only if the resource really contains all the pixels, so the copy below
                // cannot read past its end.
                if (n > 0 && size + n <= int64_t(have))
                    hBits = GlobalAlloc(GMEM_MOVEABLE, DWORD(n));
                if (void* bits = hBits ? GlobalLock(hBits) : nullptr) {
                    HugeMemCopy(data + size, bits, n);
                    GlobalUnlock(hBits);
                    ok = 1;
                }
            }
        }
        if (!ok) {
            FreeBits();
            FreeInfo();
        }
    }
    // The data belongs to the resource, so both copies must be finished before it is released.
    if (data) UnlockResource(loaded);
    FreeResource(loaded);
    if (!ok) return 0;
    SetSpace(s);
    if (mode == 0) SetMonoColors();
    CornerFromPixels();
    return 1;
}

BOOL TBitmap::LoadBitmapResource(int16_t id, TGraphSpace* s) {
    // Going through uint16_t keeps a negative id within 16 bits: -1 becomes 65535, still an
    // integer id and not a pointer to a name.
    return LoadBitmapResource(MAKEINTRESOURCE(uint16_t(id)), s);
}
