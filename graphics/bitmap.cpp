/*
 * Moves pictures between three forms: pixel data held in memory, device bitmaps that GDI can
 * select and draw, and object streams. The pixel data is a pair, info and hBits, and the header in
 * info decides how many bytes hBits must hold. AsDDB builds hDDB from the pair; AttachPort selects
 * it into a memory context, and DetachPort has to be given that same context afterwards to read
 * the drawing back into the pair. The fields width, height, bitsPerPixel and mode mirror the
 * header and are refreshed by the Parse methods, while the world corner is derived from them
 * through the space.
 */
#include "bitmap.h"

#include <algorithm>
#include <cstring>

#include "gregion.h"
#include "memorybuf.h"
#include "port.h"
#include "shapes.h"
#include "space.h"

SMARTHEAP_CLASS_NEW_IMPL(TLogBitmap)
SMARTHEAP_CLASS_NEW_IMPL(TBitmap)

static TStreamableClass RegTBitmap("TBitmap", TBitmap::build, StreamableDelta<TBitmap>());

namespace {

// Pixel data and info blocks pass through the stream's buffer in pieces of
// this size.
constexpr int32_t kStreamPiece = 32768;
// An info block is a header and at most a few thousand bytes of colours;
// a stored count beyond one segment is not an info block.
constexpr int32_t kMaxInfoSize = 0xFFFF;

// Replaces a pen or brush under the sharing flags. With gsShareWithCopies set, a held tool is
// overwritten in place, so everything pointing at it sees the change; otherwise the graphic gets a
// copy of its own.
template <class Tool>
void SetTool(TGraphic& g, Tool*& held, Tool* given, Tool* none, uint16_t sharedBit, bool owned) {
    bool isNone = !given || given == none;
    if (g.wShare & gsShareWithCopies) {
        if (held != none) {
            held->CopyFrom(given);
        } else if (!isNone) {
            if (Tool* copy = given->Copy()) held = copy;
        }
        return;
    }
    Tool* next = none;
    if (!isNone) {
        next = given->Copy();
        // A failed copy leaves both the held tool and the sharing flag as they were.
        if (!next) return;
    }
    // The copy was taken before this delete, so given may be the very tool that is held.
    if (owned) delete held;
    held = next;
    // The fresh copy belongs to this graphic alone; leaving the bit set would mark it as shared.
    if (!isNone) g.wShare &= uint16_t(~sharedBit);
}

// Bytes the stream's buffer gives; what it cannot deliver reads as 0xFF,
// and the stream then stands at its end.
void ReadRaw(ipstream& is, uint8_t* dst, int32_t n) {
    std::streambuf* sb = is.rdbuf();
    int32_t done = 0;
    while (done < n) {
        int32_t piece = std::min(kStreamPiece, n - done);
        // A missing buffer counts as a read of nothing and takes the same path as a short read. A
        // request for 70000 bytes is made as 32768, 32768 and 4464.
        std::streamsize got = sb ? sb->sgetn(reinterpret_cast<char*>(dst + done), piece) : 0;
        done += int32_t(got);
        if (got < piece) {
            std::memset(dst + done, 0xFF, size_t(n - done));
            is.readByte(); // marks the end
            return;
        }
    }
}

// Reads past data that found no memory, so that the next field is still taken from its right place
// in the stream.
void SkipRaw(ipstream& is, int32_t n) {
    std::streambuf* sb = is.rdbuf();
    char scratch[4096];
    while (n > 0) {
        int32_t piece = std::min<int32_t>(int32_t(sizeof scratch), n);
        std::streamsize got = sb ? sb->sgetn(scratch, piece) : 0;
        n -= int32_t(got);
        if (got < piece) {
            is.readByte();
            return;
        }
    }
}

void WriteRaw(opstream& os, const uint8_t* src, int32_t n) {
    std::streambuf* sb = os.rdbuf();
    if (!sb) return;
    for (int32_t done = 0; done < n;) {
        int32_t piece = std::min(kStreamPiece, n - done);
        std::streamsize put = sb->sputn(reinterpret_cast<const char*>(src + done), piece);
        if (put < piece) return;
        done += piece;
    }
}

bool ValidBitCount(uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Bytes of pixel data GDI reads for a header.
int64_t HeaderImageBytes(const BITMAPINFOHEADER& h) {
    if (h.biCompression != BI_RGB) return int64_t(h.biSizeImage);
    // Rows are padded to 32 bits: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 gives 8,
    // times 4 is 32 bytes. The 64-bit arithmetic matters, as 32767 by 32767 pixels of 32 bits
    // exceed an int32_t.
    int64_t stride = (int64_t(h.biBitCount) * h.biWidth + 31) / 32 * 4;
    return stride * h.biHeight;
}

} // namespace

// ---- TLogBitmap ----

TLogBitmap::TLogBitmap(int16_t x1, int16_t y1, int16_t x2, int16_t y2, TToolConstruct tc)
    : TGraphic(x1, y1, x2, y2), mode(0), space(new TGraphSpace(uPixels, 1)), width(0), height(0),
      clipRect(nullptr) {
    if (tc == 0) {
        TPen* p = new TPen(nullptr);
        TBrush* b = new TBrush(nullptr);
        pen = p ? p : NullPen;
        brush = b ? b : NullBrush;
    }
}

// The space stays null only until read has run, which makes a pixel space if the stream brings
// none.
TLogBitmap::TLogBitmap(StreamableInit)
    : TGraphic(streamableInit), mode(0), space(nullptr), width(0), height(0), clipRect(nullptr) {}

TLogBitmap::~TLogBitmap() {
    delete space;
    delete clipRect;
}

void TLogBitmap::CopyFrom(TLogBitmap* source) {
    if (!source || source == this) return;
    TGraphic::CopyFrom(source);
    SetClipRect(source->clipRect);
    SetSpace(source->space);
    mode = source->mode;
    width = source->width;
    height = source->height;
}

void TLogBitmap::CalcDimensions() {
    TPoint size(Width(), Height());
    if (space) space->WorldToScreen(&size, size);
    width = size.x;
    height = size.y;
}

// The copy comes first, so when it cannot be made the bitmap keeps its old space.
void TLogBitmap::SetSpace(TGraphSpace* s) {
    if (!s || s == space) return;
    TGraphSpace* copy = s->Copy();
    if (!copy) return;
    delete space;
    space = copy;
}

// Null is a valid argument here, unlike in SetSpace, so a failed copy has to be told apart from a
// request to remove the rectangle.
void TLogBitmap::SetClipRect(TMathRect* r) {
    if (r && r == clipRect) return;
    TMathRect* copy = r ? r->Copy() : nullptr;
    if (r && !copy) return;
    delete clipRect;
    clipRect = copy;
}

void TLogBitmap::SetPen(TPen* p) { SetTool(*this, pen, p, NullPen, gsSharedPen, OwnsPen()); }

void TLogBitmap::SetBrush(TBrush* b) {
    SetTool(*this, brush, b, NullBrush, gsSharedBrush, OwnsBrush());
}

void TLogBitmap::GetBoundsRect(TMathRect& r) {
    TMathRect::GetBoundsRect(r);
    if (clipRect) {
        TMathRect cut(0, 0, 0, 0);
        if (r.Intersect(clipRect, cut)) r.CopyFrom(&cut);
    }
}

void TLogBitmap::GetBoundsRegion(TRegion& region) {
    TRectangle* r = new TRectangle(0, 0, 0, 0, 1);
    if (!r) return;
    GetBoundsRect(*r);
    // A result of 0 means the region has taken the rectangle over; otherwise it is still ours to
    // delete.
    if (region.Add(r) != 0) delete r;
}

void TLogBitmap::GetDisplayRect(TMathRect& r) {
    GetBoundsRect(r);
    r.ConvertToDisplay(space);
}

void TLogBitmap::GetPhysicalOffset(TPoint& p) { p.SetXY(0, 0); }

void TLogBitmap::Offset(TPoint* d) {
    if (!d) return;
    TMathRect::Offset(d);
    if (clipRect) clipRect->Offset(d);
}

// The clip rectangle scales with the bitmap; PositionAt moves both back.
void TLogBitmap::Scale(int16_t sx, int16_t sy) {
    // Scaling the points also shifts the bitmap, so its old corner is remembered. If everything
    // doubles, a bitmap at 10 with its clip rectangle at 14 goes to 20 and 28; moving back by 10
    // leaves the clip rectangle at 18, its distance from the edge doubled from 4 to 8.
    TPoint before(Left(), Top());
    if (origin) origin->Scale(sx, sy);
    if (corner) corner->Scale(sx, sy);
    if (clipRect) {
        TPoint at(clipRect->Left(), clipRect->Top());
        at.Scale(sx, sy);
        clipRect->PositionAt(&at);
        clipRect->Scale(sx, sy);
    }
    PositionAt(&before);
}

void TLogBitmap::Draw(TPort* port) {
    if (!port) return;
    port->SetPen(pen);
    port->SetBrush(brush);
    port->DrawBitmap(dynamic_cast<TBitmap*>(this));
}

// The order of the fields is the stream format, and read must take them in the same sequence.
// NullBrush is written as a null pointer, and on reading a null leaves the brush as it is.
void TLogBitmap::write(opstream& os) {
    TGraphic::write(os);
    WritePen(os);
    MakeBrushPrivate();
    os << static_cast<TStreamable*>(brush == NullBrush ? nullptr : brush);
    os << width << height;
    os << static_cast<TStreamable*>(clipRect);
    os << mode;
    os << static_cast<TStreamable*>(space);
}

void* TLogBitmap::read(ipstream& is) {
    TGraphic::read(is);
    ReadPen(is);
    TBrush* b = nullptr;
    is.readOwned(b);
    if (b) brush = b;
    is >> width >> height;
    TMathRect* clip = nullptr;
    is.readOwned(clip);
    delete clipRect;
    clipRect = clip;
    is >> mode;
    TGraphSpace* s = nullptr;
    is.readOwned(s);
    if (s) {
        delete space;
        space = s;
    }
    if (!space) space = new TGraphSpace(uPixels, 1);
    return this;
}

// ---- TBitmap ----

TBitmap::TBitmap(int16_t x1, int16_t y1, int16_t x2, int16_t y2, TToolConstruct tc)
    : TLogBitmap(x1, y1, x2, y2, tc), bitsPerPixel(1), info(nullptr), infoSize(0), bTempDDB(1),
      hDDB(0), hBits(0), hOldBitmap(0) {
    mode = 1;
}

TBitmap::TBitmap(StreamableInit)
    : TLogBitmap(streamableInit), bitsPerPixel(1), info(nullptr), infoSize(0), bTempDDB(1), hDDB(0),
      hBits(0), hOldBitmap(0) {}

TStreamable* TBitmap::build() { return new TBitmap(streamableInit); }

TBitmap::~TBitmap() {
    FreeInfo();
    FreeBits();
    FreeDDB();
}

TBitmap* TBitmap::Copy() {
    TBitmap* b = new TBitmap(0, 0, 0, 0, 1);
    if (b) b->CopyFrom(this);
    return b;
}

// Copies the bits before the info block, and the block only if the bits arrived. When the block
// then fails, Size answers 0 and HasPixels refuses the bits.
void TBitmap::CopyFrom(TBitmap* source) {
    if (!source || source == this) return;
    TLogBitmap::CopyFrom(source);
    bitsPerPixel = source->bitsPerPixel;
    FreeBits();
    if (source->hBits) {
        // Size needs the source's info block, so bits without a header count as 0 bytes and are
        // not copied.
        int32_t n = source->Size();
        if (n > 0) hBits = GlobalAlloc(GMEM_MOVEABLE, DWORD(n));
        uint8_t* to = hBits ? static_cast<uint8_t*>(GlobalLock(hBits)) : nullptr;
        const uint8_t* from = to ? static_cast<uint8_t*>(GlobalLock(source->hBits)) : nullptr;
        if (to && from) {
            // never more than the source holds; the rest stays zero
            int32_t have = int32_t(std::min<DWORD>(GlobalSize(source->hBits), DWORD(n)));
            HugeMemCopy(from, to, have);
            if (have < n) std::memset(to + have, 0, size_t(n - have));
        }
        if (from) GlobalUnlock(source->hBits);
        if (to) GlobalUnlock(hBits);
        if (!to || !from) FreeBits();
    }
    FreeInfo();
    if (source->info && hBits && NewInfo(source->infoSize))
        std::memcpy(info, source->info, size_t(infoSize));
}

// Replaces the info block with a zeroed one of size bytes. The old block is freed only after the
// new one exists, so a failure changes nothing; sizes below a bare header are refused because
// other methods read the header straight away.
BOOL TBitmap::NewInfo(int32_t size) {
    if (size < int32_t(sizeof(BITMAPINFOHEADER))) return 0;
    void* block = LibraryPool().New(size_t(size));
    if (!block) return 0;
    std::memset(block, 0, size_t(size));
    FreeInfo();
    info = static_cast<BITMAPINFO*>(block);
    infoSize = size;
    return 1;
}

void TBitmap::FreeInfo() {
    if (info) LibraryPool().Delete(info);
    info = nullptr;
    infoSize = 0;
}

void TBitmap::FreeBits() {
    if (hBits) GlobalFree(hBits);
    hBits = 0;
}

void TBitmap::FreeDDB() {
    if (hDDB) DeleteObject(hDDB);
    hDDB = 0;
}

HGLOBAL TBitmap::GetHBits() { return hBits; }

int32_t TBitmap::ColorTableSize(BITMAPINFO* bi) {
    if (!bi) return 0;
    const BITMAPINFOHEADER& h = bi->bmiHeader;
    // Only palette formats have a table; from 16 bits on there is none.
    if (h.biBitCount > 8) return 0;
    // A biClrUsed of 0 stands for the full table: 8 bits give 256 entries, 1024 bytes. The product
    // is formed in 64 bits because a large biClrUsed times 4 would wrap.
    int64_t entries = h.biClrUsed ? int64_t(h.biClrUsed) : int64_t(1) << h.biBitCount;
    return int32_t(std::min<int64_t>(entries * 4, INT32_MAX));
}

// For uncompressed data the result comes from the fields width, height and bitsPerPixel, not from
// the header, so these must be set before the call. A size beyond INT32_MAX answers 0, the same as
// no pixels.
int32_t TBitmap::Size() {
    if (!info || infoSize < int32_t(sizeof(BITMAPINFOHEADER))) return 0;
    if (info->bmiHeader.biCompression != BI_RGB)
        return int32_t(std::min<DWORD>(info->bmiHeader.biSizeImage, INT32_MAX));
    if (width < 0 || height < 0) return 0;
    int64_t n = (int64_t(bitsPerPixel) * width + 31) / 32 * 4 * height;
    return n > INT32_MAX ? 0 : int32_t(n);
}

// The checks build on each other: the block must hold a header before it is read, and the width,
// height and bit count must be in range before they enter the size computation.
BOOL TBitmap::HasPixels() {
    if (!info || infoSize < int32_t(sizeof(BITMAPINFOHEADER)) || !hBits) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize != sizeof(BITMAPINFOHEADER)) return 0;
    if (h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > 32767 || h.biHeight > 32767) return 0;
    if (!ValidBitCount(h.biBitCount)) return 0;
    if (int64_t(sizeof(BITMAPINFOHEADER)) + ColorTableSize(info) > infoSize) return 0;
    return HeaderImageBytes(h) <= int64_t(GlobalSize(hBits));
}

int16_t TBitmap::ParseDIBInfo(BITMAPINFOHEADER* h) {
    if (!h) return mode;
    width = h->biWidth;
    height = h->biHeight;
    bitsPerPixel = h->biBitCount;
    mode = bitsPerPixel > 1 ? 1 : 0;
    return mode;
}

int16_t TBitmap::ParseDDBInfo(BITMAP* bm) {
    if (!bm) return mode;
    width = bm->bmWidth;
    height = bm->bmHeight;
    // Planar devices report 1 bit per pixel and several planes, so 4 planes of 1 bit give 4; other
    // devices carry the depth in bmBitsPixel.
    bitsPerPixel = bm->bmBitsPixel == 1 ? bm->bmPlanes : bm->bmBitsPixel;
    mode = bitsPerPixel > 1 ? 1 : 0;
    return mode;
}

void TBitmap::SetDIBInfo() {
    if (!info) return;
    BITMAPINFOHEADER& h = info->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bitsPerPixel;
    h.biCompression = BI_RGB;
    // Size looks at biCompression, which is why that field is set first; in a zeroed block it is
    // BI_RGB already, in a reused one it may not be.
    h.biSizeImage = DWORD(Size());
    h.biXPelsPerMeter = 0;
    h.biYPelsPerMeter = 0;
    // Two colours for monochrome; 0 leaves the table at the full length for the bit count.
    h.biClrUsed = mode ? 0 : 2;
    h.biClrImportant = 0;
}

// Puts the pen's colour in entry 0, for pixels of value 0, and the brush's in entry 1. It needs 40
// + 8 = 48 bytes of block, and a missing or null tool leaves its entry untouched.
void TBitmap::SetMonoColors() {
    if (!info || infoSize < int32_t(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD))) return;
    auto put = [](RGBQUAD& q, COLORREF c) {
        q.rgbRed = GetRValue(c);
        q.rgbGreen = GetGValue(c);
        q.rgbBlue = GetBValue(c);
    };
    if (pen && pen != NullPen && pen->color) put(info->bmiColors[0], pen->color->crColor);
    if (brush && brush != NullBrush && brush->color) put(info->bmiColors[1], brush->color->crColor);
}

void TBitmap::SetPen(TPen* p) {
    TLogBitmap::SetPen(p);
    if (mode == 0) SetMonoColors();
}

void TBitmap::SetBrush(TBrush* b) {
    TLogBitmap::SetBrush(b);
    if (mode == 0) SetMonoColors();
}

void TBitmap::GetPalette(TPalette& palette) {
    if (!info) return;
    // The header may describe more colours than the block holds, so the loop stops at whichever
    // ends first.
    int32_t bytes =
        std::min<int32_t>(ColorTableSize(info), infoSize - int32_t(sizeof(BITMAPINFOHEADER)));
    for (int32_t i = 0; i < bytes / 4; ++i) {
        const RGBQUAD& q = info->bmiColors[i];
        TColor* c = new TColor(q.rgbRed, q.rgbGreen, q.rgbBlue);
        // A negative answer means the palette did not take the colour, which then has to be
        // deleted here.
        if (c && palette.Add(c) < 0) delete c;
    }
}

BOOL TBitmap::AsBitmap(TPort* port, int16_t m, TBitmap& result) {
    if ((m != 0) == (mode != 0)) {
        result.CopyFrom(this);
        return 1;
    }
    return TGraphic::AsBitmap(port, m, result);
}

// With bTempDDB set the device bitmap is rebuilt on every call, so changed bits or colours show at
// once. With it 0 an existing one is reused, and whoever changes the pixel data must call FreeDDB.
HBITMAP TBitmap::AsDDB(HDC dc) {
    if (!HasPixels()) {
        FreeDDB();
        return 0;
    }
    if (bTempDDB || !hDDB) {
        FreeDDB();
        if (void* bits = GlobalLock(hBits)) {
            hDDB = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS);
            GlobalUnlock(hBits);
        }
    }
    return hDDB;
}

// Returns a context with hDDB selected, or 0 with nothing left to release. Existing pixel data
// becomes the starting picture.
HDC TBitmap::AttachPort() {
    CalcDimensions();
    HDC mem = CreateCompatibleDC(0);
    if (!mem) return 0;
    if (info) {
        FreeDDB();
        // The reference context decides the device format: a new memory context holds a monochrome
        // bitmap and so yields monochrome ones, while colour needs a display context.
        HDC ref = mode ? CreateDC("DISPLAY", nullptr, nullptr, nullptr) : mem;
        AsDDB(ref);
        if (mode && ref) DeleteDC(ref);
    }
    if (hDDB) {
        hOldBitmap = HBITMAP(SelectObject(mem, hDDB));
        return mem;
    }
    // Nothing to start from: a white bitmap of the bitmap's size.
    HDC ref = mode ? CreateDC("DISPLAY", nullptr, nullptr, nullptr) : mem;
    hDDB = ref ? CreateCompatibleBitmap(ref, int(width), int(height)) : 0;
    if (mode && ref) DeleteDC(ref);
    if (!hDDB) {
        DeleteDC(mem);
        return 0;
    }
    BITMAP bm{};
    GetObject(hDDB, sizeof bm, &bm);
    // Takes over the depth and mode the device really gave, since they may differ from those asked
    // for.
    ParseDDBInfo(&bm);
    hOldBitmap = HBITMAP(SelectObject(mem, hDDB));
    PatBlt(mem, 0, 0, int(width), int(height), WHITENESS);
    return mem;
}

void TBitmap::DetachPort(HDC dc) {
    if (!dc) return;
    // The device bitmap must leave the context before GetDIB, because GetDIBits requires that it
    // is not selected, and before FreeDDB, because a selected bitmap cannot be deleted.
    if (hOldBitmap) SelectObject(dc, hOldBitmap);
    hOldBitmap = 0;
    GetDIB(dc);
    DeleteDC(dc);
    FreeDDB();
}

// The pixel data takes the device bitmap's own size, so that GDI never
// writes more rows or longer rows than the bits were made for.
void TBitmap::GetDIB(HDC dc) {
    if (hDDB) {
        BITMAP bm{};
        if (GetObject(hDDB, sizeof bm, &bm)) {
            width = bm.bmWidth;
            height = bm.bmHeight;
            // A usable depth is kept and GDI converts the pixels to it; the device's own depth is
            // taken only if there is none.
            if (!ValidBitCount(bitsPerPixel))
                bitsPerPixel = bm.bmBitsPixel == 1 ? bm.bmPlanes : bm.bmBitsPixel;
        }
    }
    // The table's size is computed in 16 bits: from 16 bits per pixel on
    // there is only the header.
    uint16_t entries = bitsPerPixel < 16 ? uint16_t(1u << bitsPerPixel) : 0;
    // At 4 bits this is 40 + 4 * 16 = 104 bytes, at 24 bits just the 40 of the header.
    if (!NewInfo(int32_t(sizeof(BITMAPINFOHEADER)) + 4 * int32_t(entries))) return;
    SetDIBInfo();
    FreeBits();
    int32_t n = Size();
    hBits = n > 0 ? GlobalAlloc(GMEM_MOVEABLE, DWORD(n)) : 0;
    void* bits = hBits ? GlobalLock(hBits) : nullptr;
    if (!bits) {
        FreeBits();
        FreeInfo();
        return;
    }
    GetDIBits(dc, hDDB, 0, UINT(height), bits, info, DIB_RGB_COLORS);
    GlobalUnlock(hBits);
    ParseDIBInfo(&info->bmiHeader);
    // GetDIBits fills in the colour table, so the pen's and brush's colours have to be written
    // after it.
    if (mode == 0) SetMonoColors();
}

// Borrows bmp as hDDB just long enough for GetDIB to read its pixels. The bitmap must not be
// selected into a context during the call.
void TBitmap::ConvertClipDDB(HBITMAP bmp, TGraphSpace* s) {
    if (!bmp) return;
    FreeDDB();
    hDDB = bmp;
    BITMAP bm{};
    if (GetObject(bmp, sizeof bm, &bm)) ParseDDBInfo(&bm);
    if (HDC dc = GetDC(0)) {
        GetDIB(dc);
        ReleaseDC(0, dc);
    }
    SetSpace(s);
    CornerFromPixels();
    // Without this the next FreeDDB, or the destructor, would delete a bitmap that is not ours.
    hDDB = 0; // the bitmap stays with its owner
}

// The inverse of CalcDimensions: it needs width, height and space to be final, and moves only the
// corner, leaving the origin in place.
void TBitmap::CornerFromPixels() {
    TPoint size(static_cast<int16_t>(width), static_cast<int16_t>(height));
    if (space) space->ScreenToWorld(&size, size);
    if (origin && corner) corner->SetXY(int16_t(origin->x + size.x), int16_t(origin->y + size.y));
}

void TBitmap::Draw(TPort* port) {
    if (!port || !port->ShouldDraw(this)) return;
    TMathRect saved(0, 0, 0, 0);
    if (clipRect) {
        port->GetUpdateRect(saved);
        port->SetUpdateRect(clipRect);
    }
    if (mode == 0 && (pen == NullPen || brush == NullBrush)) {
        // A monochrome bitmap without its own colours takes the port's.
        TPen* ownPen = pen;
        TBrush* ownBrush = brush;
        if (pen == NullPen && port->pen) pen = port->pen;
        if (brush == NullBrush && port->brush) brush = port->brush;
        // The port's tools are lent to the pen and brush fields only for this call and are never
        // owned. The colours stay in the table afterwards, and a device bitmap kept from earlier
        // is dropped because it shows the old ones.
        SetMonoColors();
        FreeDDB();
        pen = ownPen;
        brush = ownBrush;
    }
    TLogBitmap::Draw(port);
    if (clipRect) port->SetUpdateRect(&saved);
}

void TBitmap::FastDraw(TPort* port) {
    if (!port) return;
    TMathRect saved(0, 0, 0, 0);
    if (clipRect) {
        port->GetUpdateRect(saved);
        port->SetUpdateRect(clipRect);
    }
    port->DrawBitmap(this);
    if (clipRect) port->SetUpdateRect(&saved);
}

void TBitmap::write(opstream& os) {
    TLogBitmap::write(os);
    os << bitsPerPixel;
    int32_t n = 0;
    uint8_t* bits = hBits ? static_cast<uint8_t*>(GlobalLock(hBits)) : nullptr;
    // The count never exceeds the memory block, whatever the header claims. Bits that are absent
    // or cannot be locked are written as a count of 0, which read accepts.
    if (bits) n = int32_t(std::min<DWORD>(DWORD(Size()), GlobalSize(hBits)));
    os << n;
    if (bits) {
        WriteRaw(os, bits, n);
        GlobalUnlock(hBits);
    }
    int32_t m = info ? infoSize : 0;
    os << m;
    if (info) WriteRaw(os, reinterpret_cast<uint8_t*>(info), m);
}

void* TBitmap::read(ipstream& is) {
    TLogBitmap::read(is);
    FreeInfo();
    FreeBits();
    hDDB = 0;
    hOldBitmap = 0;
    bTempDDB = 1;
    int32_t n = 0;
    is >> bitsPerPixel >> n;
    if (n < 0) is.error(peInvalidFormat);
    if (!is.fail() && n > 0) {
        hBits = GlobalAlloc(GMEM_MOVEABLE, DWORD(n));
        uint8_t* bits = hBits ? static_cast<uint8_t*>(GlobalLock(hBits)) : nullptr;
        if (bits) {
            ReadRaw(is, bits, n);
            GlobalUnlock(hBits);
        } else {
            FreeBits();
            SkipRaw(is, n);
        }
    }
    int32_t m = 0;
    if (!is.fail()) is >> m;
    // A block is either absent or at least a full header, so later code can read the header once
    // info is set.
    if (m < 0 || m > kMaxInfoSize || (m > 0 && m < int32_t(sizeof(BITMAPINFOHEADER))))
        is.error(peInvalidFormat);
    if (!is.fail() && m > 0) {
        if (NewInfo(m))
            ReadRaw(is, reinterpret_cast<uint8_t*>(info), m);
        else
            SkipRaw(is, m);
    }
    // Only raises the mode: at 1 bit per pixel the mode from the stream stands.
    if (bitsPerPixel > 1) mode = 1;
    return this;
}
