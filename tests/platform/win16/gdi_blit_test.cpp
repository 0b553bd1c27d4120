// Blits with every ternary raster operation, colour conversions between
// monochrome and colour surfaces, stretching, memory contexts and device
// bitmaps, device-independent bitmaps (checked against PIL), palettes and
// icons.
#include "gditest.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Checks blits, bitmaps, palettes and icons by drawing known pixels on small surfaces and reading
// single pixels back. Tests draw on a Canvas, whose pixels they expect to start white, while Fill
// and Header prepare coloured areas and bitmap headers. Where a bitmap is written as a file or
// loaded from a resource, a Python script reads the same picture with PIL, so the comparison does
// not rest on this library's own reading. Objects are generally taken out of a context, or the
// context is deleted, before they are deleted themselves, since a selected object would stay
// alive.
const COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0),
               kBlue = RGB(0, 0, 255);

// RECT holds 16-bit values and leaves out its right and bottom edges, so x + w and y + h give
// exactly w by h pixels. The brush was never selected into the context, so it can be deleted at
// once.
void Fill(HDC dc, int x, int y, int w, int h, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    RECT r{int16_t(x), int16_t(y), int16_t(x + w), int16_t(y + h)};
    FillRect(dc, &r, b);
    DeleteObject(b);
}

TEST(Blits, EveryTernaryOperationFollowsItsTruthTable) {
    // column c holds pattern bit c >> 2, source bit c >> 1 and destination
    // bit c & 1 (white for 1), so the result in column c is bit c of the
    // operation's index
    Canvas src(8, 1), pat(8, 8);
    // Eight columns cover the eight combinations of three bits. Column 5 is binary 101: white
    // pattern, black source, white destination. The pattern columns are eight rows high because
    // the brush tile is 8 x 8.
    for (int c = 0; c < 8; ++c) {
        Fill(src.dc, c, 0, 1, 1, (c >> 1) & 1 ? kWhite : 0);
        Fill(pat.dc, c, 0, 1, 8, (c >> 2) & 1 ? kWhite : 0);
    }
    HBRUSH brush = CreatePatternBrush(pat.bitmap);
    Canvas dst(8, 1);
    SelectObject(dst.dc, brush);
    for (int op = 0; op < 256; ++op) {
        // The destination is an input too and the previous operation overwrote it, so it is set up
        // anew for each operation.
        for (int c = 0; c < 8; ++c)
            SetPixel(dst.dc, c, 0, c & 1 ? kWhite : 0);
        // The operation's index sits in bits 16 to 23 of the code, and the low word is left 0
        // here. Index 0xCC has bits 2, 3, 6 and 7 set, which are the columns with a white source:
        // a plain copy.
        ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 8, 1, src.dc, 0, 0, DWORD(op) << 16));
        for (int c = 0; c < 8; ++c)
            ASSERT_EQ(dst.At(c, 0), (op >> c) & 1 ? kWhite : 0u)
                << "operation " << op << ", column " << c;
    }
    // The pattern brush is replaced before it is deleted, because deletion of a selected object
    // waits until it is let go.
    SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 8, 1, 0, 0, 0, SRCCOPY)); // a source is needed
    // BLACKNESS uses neither source nor pattern, so the missing source context does not matter.
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 8, 1, 0, 0, 0, BLACKNESS));
    EXPECT_EQ(dst.At(7, 0), 0u);
}

TEST(Blits, MonochromeAndColourConvertThroughTheContextColours) {
    // 0xA0 is binary 1010 0000, and its top four bits are the pixels. Rows of a device bitmap fill
    // whole words, hence the second byte.
    BYTE bits[2] = {0xA0, 0}; // white, black, white, black
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HDC mdc = CreateCompatibleDC(0);
    SelectObject(mdc, mono);
    Canvas c(4, 1);
    SetTextColor(c.dc, kRed); // black becomes the text colour
    SetBkColor(c.dc, kBlue);  // white the background colour
    BitBlt(c.dc, 0, 0, 4, 1, mdc, 0, 0, SRCCOPY);
    EXPECT_EQ(c.At(0, 0), kBlue);
    EXPECT_EQ(c.At(1, 0), kRed);

    // Pixel 2 alone is green. With green as the source's background colour it turns white in the
    // monochrome bitmap, and the red pixels turn black.
    Fill(c.dc, 0, 0, 4, 1, kRed);
    Fill(c.dc, 2, 0, 1, 1, kGreen);
    SetBkColor(c.dc, kGreen); // on the way to monochrome the source's background is white
    BitBlt(mdc, 0, 0, 4, 1, c.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(win16test::Pixel(mdc, 1, 0), 0u);
    EXPECT_EQ(win16test::Pixel(mdc, 2, 0), kWhite);
    SetPixel(mdc, 0, 0, RGB(200, 200, 200)); // colours drawn on it become black or white
    EXPECT_EQ(GetPixel(mdc, 0, 0), kWhite);
    SetPixel(mdc, 0, 0, RGB(100, 100, 100));
    EXPECT_EQ(GetPixel(mdc, 0, 0), 0u);
    // Deleting the context first lets go of the bitmap, so the deletion after it takes effect
    // immediately.
    DeleteDC(mdc);
    DeleteObject(mono);
}

TEST(Blits, StretchingMirroringAndShrinkingByTheStretchMode) {
    // The fourth pixel, (1, 1), is left untouched and serves as the white one.
    Canvas src(2, 2);
    SetPixel(src.dc, 0, 0, kRed);
    SetPixel(src.dc, 1, 0, kGreen);
    SetPixel(src.dc, 0, 1, kBlue);
    Canvas big(4, 4);
    // Each source pixel becomes a block of 2 x 2, so destination column 2 is the first to show
    // source column 1.
    StretchBlt(big.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(big.At(1, 1), kRed);
    EXPECT_EQ(big.At(2, 1), kGreen);
    EXPECT_EQ(big.At(1, 2), kBlue);
    EXPECT_EQ(big.At(3, 3), kWhite);
    // A negative width runs leftward from x = 3 to x = 0. Source column 0 then fills columns 3 and
    // 2, and green ends up on the left.
    StretchBlt(big.dc, 3, 0, -4, 4, src.dc, 0, 0, 2, 2, SRCCOPY); // mirrored
    EXPECT_EQ(big.At(0, 0), kGreen);
    EXPECT_EQ(big.At(3, 0), kRed);

    // Four pixels shrink to one. BLACKONWHITE combines them with AND, so the single black pixel
    // wins; WHITEONBLACK uses OR, so white wins. COLORONCOLOR drops pixels instead, and its white
    // result shows that the one kept is not the first.
    BYTE bits[2] = {0x70, 0}; // black, white, white, white
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HDC mdc = CreateCompatibleDC(0);
    SelectObject(mdc, mono);
    struct Case {
        int mode;
        COLORREF pixel;
    } cases[] = {{BLACKONWHITE, 0}, {WHITEONBLACK, kWhite}, {COLORONCOLOR, kWhite}};
    for (const Case& k : cases) {
        Canvas one(1, 1);
        SetStretchBltMode(one.dc, k.mode);
        StretchBlt(one.dc, 0, 0, 1, 1, mdc, 0, 0, 4, 1, SRCCOPY);
        EXPECT_EQ(one.At(0, 0), k.pixel) << "mode " << k.mode;
    }
    EXPECT_EQ(SetStretchBltMode(big.dc, 0), 0);
    DeleteDC(mdc);
    DeleteObject(mono);
}

TEST(Blits, OverlappingCopiesWithinOneSurface) {
    Canvas c(6, 1);
    for (int x = 0; x < 6; ++x)
        SetPixel(c.dc, x, 0, RGB(x * 10, 0, 0));
    // Source and destination overlap by four pixels. Copying from left to right without a buffer
    // would spread pixel 0 along the whole row, whereas pixel 5 must get the 40 that pixel 4 held.
    BitBlt(c.dc, 1, 0, 5, 1, c.dc, 0, 0, SRCCOPY);
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(c.At(x, 0), RGB((x - 1) * 10, 0, 0)) << x;
    // Pixel 0 lay outside the copy and is still black, so inverting gives white.
    PatBlt(c.dc, 0, 0, 6, 1, DSTINVERT);
    EXPECT_EQ(c.At(0, 0), kWhite);
    EXPECT_FALSE(PatBlt(c.dc, 0, 0, 6, 1, SRCCOPY)); // PatBlt has no source
}

TEST(MemoryContexts, BitmapsSelectedOneContextAtATime) {
    HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
    HBITMAP colour = CreateCompatibleBitmap(a, 10, 10); // a fresh memory context is monochrome
    BITMAP bm;
    // GetObject fills in the record of the bitmap, which is how the depth chosen by
    // CreateCompatibleBitmap is seen.
    GetObject(colour, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(colour);
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    colour = CreateCompatibleBitmap(screen, 10, 10);
    GetObject(colour, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    // Ten pixels of three bytes make 30, already a whole number of words.
    EXPECT_EQ(bm.bmWidthBytes, 30);

    // SelectObject returns the bitmap it replaces. It has to be kept, as selecting it again is how
    // the colour bitmap is freed from this context.
    HBITMAP first = SelectObject(a, colour);
    GetObject(first, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 1); // the 1 x 1 monochrome bitmap every memory context starts with
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(SelectObject(b, colour), 0);      // already in a
    EXPECT_EQ(SelectObject(screen, colour), 0); // only memory contexts hold bitmaps
    // Context b refused the bitmap while a held it, and accepts it once a has its first bitmap
    // back.
    SelectObject(a, first);
    EXPECT_NE(SelectObject(b, colour), 0);
    EXPECT_TRUE(DeleteObject(colour)); // selected: goes when b lets go of it
    EXPECT_TRUE(IsGDIObject(first));
    EXPECT_TRUE(DeleteDC(b));
    EXPECT_FALSE(IsGDIObject(colour));
    // A negative width and a width above 32767 both yield no bitmap.
    EXPECT_EQ(CreateCompatibleBitmap(screen, -1, 5), 0);
    EXPECT_EQ(CreateBitmap(40000, 10, 1, 1, nullptr), 0);
    DeleteDC(a);
    DeleteDC(screen);
}

TEST(DeviceBitmaps, BitsInTheDeviceLayout) {
    // Four pixels need half a byte, but each row takes a word, so four rows make 8 bytes.
    BYTE in[8] = {0x80, 0, 0x40, 0, 0x20, 0, 0x10, 0}; // a 4 x 4 diagonal, rows of words
    HBITMAP h = CreateBitmap(4, 4, 1, 1, in);
    BYTE out[8] = {};
    EXPECT_EQ(GetBitmapBits(h, sizeof out, out), 8);
    EXPECT_EQ(std::memcmp(in, out, 8), 0);
    // Three pixels take 9 bytes and the row is padded to 10, which the array covers with two to
    // spare.
    BYTE rgb[12] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}; // blue, green, red of B, G, R
    HBITMAP c = CreateBitmap(3, 1, 1, 24, rgb);
    HDC mdc = CreateCompatibleDC(0);
    SelectObject(mdc, c);
    EXPECT_EQ(GetPixel(mdc, 0, 0), kRed);
    EXPECT_EQ(GetPixel(mdc, 2, 0), kBlue);
    DeleteDC(mdc);
    DeleteObject(h);
    DeleteObject(c);
}

// The colour table follows the header directly, so a pointer to this struct can be cast to
// BITMAPINFO, whose own table is declared with a single entry. 256 entries are enough for 8 bits a
// pixel. The zero initialisation also means no compression and a black table.
struct Dib {
    BITMAPINFOHEADER h{};
    RGBQUAD colors[256]{};
};

// Leaves biSizeImage at 0 for GetDIBits to fill in. biSize must be 40, the size of this header
// form, since it tells the reader which form it has.
Dib Header(int w, int hgt, int bpp) {
    Dib d;
    d.h.biSize = 40;
    d.h.biWidth = w;
    d.h.biHeight = hgt;
    d.h.biPlanes = 1;
    d.h.biBitCount = WORD(bpp);
    return d;
}

TEST(Dibs, RowsRunFromTheBottomAndComeBackByteForByte) {
    // 3 x 2 at 24 bits: rows of 9 bytes padded to 12, the bottom row first
    BYTE bits[24] = {0,   0,   255, 0, 255, 0, 255, 0,   0,   0, 0, 0,  // red green blue
                     255, 255, 255, 0, 0,   0, 128, 128, 128, 0, 0, 0}; // white black grey
    Dib d = Header(3, 2, 24);
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP bmp = CreateDIBitmap(screen, &d.h, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&d),
                                 DIB_RGB_COLORS);
    HDC mdc = CreateCompatibleDC(0);
    SelectObject(mdc, bmp);
    EXPECT_EQ(GetPixel(mdc, 0, 1), kRed); // the first row is the bottom one
    EXPECT_EQ(GetPixel(mdc, 2, 1), kBlue);
    EXPECT_EQ(GetPixel(mdc, 0, 0), kWhite);
    SelectObject(mdc, HBITMAP(0)); // a bitmap given to GetDIBits should be free, but need not be
    // Width and height start at 0 and the first call passes no buffer, so that call just describes
    // the bitmap in the header: 3 pixels wide, and 2 rows of 12 bytes, 24 in all.
    Dib q = Header(0, 0, 24);
    EXPECT_EQ(
        GetDIBits(screen, bmp, 0, 2, nullptr, reinterpret_cast<BITMAPINFO*>(&q), DIB_RGB_COLORS),
        2);
    EXPECT_EQ(LONG(q.h.biWidth), 3); // packed fields: compared as copies
    EXPECT_EQ(DWORD(q.h.biSizeImage), 24u);
    BYTE back[24];
    // Filling the buffer with 0xEE makes the comparison cover the padding: the bytes at the end of
    // each row must be written as 0.
    std::memset(back, 0xEE, sizeof back);
    EXPECT_EQ(GetDIBits(screen, bmp, 0, 2, back, reinterpret_cast<BITMAPINFO*>(&q), DIB_RGB_COLORS),
              2);
    EXPECT_EQ(std::memcmp(bits, back, 24), 0);

    // monochrome: a two-colour table, black then white
    BYTE mono[8] = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
    // Rows in this format are padded to four bytes, so two rows of two pixels take 8 bytes. Entry
    // 0 of the table stays black from the initialisation.
    Dib m = Header(2, 2, 1);
    m.colors[1] = RGBQUAD{255, 255, 255, 0};
    HDC mem = CreateCompatibleDC(0); // holding a monochrome bitmap: so is what it makes
    HBITMAP mb = CreateDIBitmap(mem, &m.h, CBM_INIT, mono, reinterpret_cast<BITMAPINFO*>(&m),
                                DIB_RGB_COLORS);
    BITMAP info;
    GetObject(mb, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    Dib mq = Header(2, 2, 1);
    BYTE mback[8] = {};
    GetDIBits(mem, mb, 0, 2, mback, reinterpret_cast<BITMAPINFO*>(&mq), DIB_RGB_COLORS);
    EXPECT_EQ(std::memcmp(mono, mback, 8), 0);
    // The returned header gets its colour table filled in as well, in the order black, white.
    EXPECT_EQ(mq.colors[0].rgbRed, 0);
    EXPECT_EQ(mq.colors[1].rgbRed, 255);

    // Seven is not a bit depth of this format, so no rows are set and the result is 0.
    Dib bad = Header(2, 2, 7);
    EXPECT_EQ(
        SetDIBits(screen, bmp, 0, 2, bits, reinterpret_cast<BITMAPINFO*>(&bad), DIB_RGB_COLORS), 0);
    Dib rle = Header(2, 2, 8);
    rle.h.biCompression = BI_RLE8; // not read
    EXPECT_EQ(
        SetDIBits(screen, bmp, 0, 2, bits, reinterpret_cast<BITMAPINFO*>(&rle), DIB_RGB_COLORS), 0);
    DeleteDC(mem);
    DeleteDC(mdc);
    DeleteDC(screen);
    DeleteObject(bmp);
    DeleteObject(mb);
}

TEST(Dibs, BmpFilesReadBackWithPil) {
    Canvas c(5, 3);
    SetPixel(c.dc, 0, 0, kRed);
    SetPixel(c.dc, 4, 2, kBlue);
    SetPixel(c.dc, 2, 1, RGB(10, 20, 30));
    for (int bpp : {24, 8, 4, 1}) {
        Dib d = Header(5, 3, bpp);
        // The largest case is 24 bits: 15 bytes a row, padded to 16, times 3 rows is 48, which
        // fits in 64.
        std::vector<BYTE> bits(64);
        // GetDIBits is documented for a bitmap that is not selected, so the canvas gets its old
        // one for the call. The bitmap goes back in afterwards for the next round.
        SelectObject(c.dc, c.old);
        int lines = GetDIBits(c.dc, c.bitmap, 0, 3, bits.data(), reinterpret_cast<BITMAPINFO*>(&d),
                              DIB_RGB_COLORS);
        SelectObject(c.dc, c.bitmap);
        ASSERT_EQ(lines, 3);
        // The table takes 4 bytes for each of 2 to the power bpp colours: 1024 bytes at 8 bits, 64
        // at 4 and 8 at 1. At 24 bits there is none.
        DWORD table = bpp <= 8 ? (4u << bpp) : 0;
        BITMAPFILEHEADER f{0x4D42, DWORD(14 + 40 + table + d.h.biSizeImage), 0, 0,
                           DWORD(14 + 40 + table)};
        // The file is the two headers, the table and the rows written as they lie in memory. At 24
        // bits that makes 14 + 40 + 48 = 102 bytes.
        std::string file(reinterpret_cast<char*>(&f), 14);
        file.append(reinterpret_cast<char*>(&d), 40 + table);
        file.append(reinterpret_cast<char*>(bits.data()), d.h.biSizeImage);
        win16test::WriteFile("out.bmp", file);
        std::string out = Python("from PIL import Image\n"
                                 "im = Image.open('" +
                                 win16test::WindowsDir() +
                                 "/out.bmp')\n"
                                 "px = im.convert('RGB').load()\n"
                                 "print(im.size, px[0, 0], px[4, 2], px[2, 1], px[1, 1])\n");
        // The strings differ in how well each depth can hold the colours. RGB(10, 20, 30) survives
        // at 24 bits alone, and at 1 bit red and blue become black too.
        const char* expected[] = {
            "(5, 3) (255, 0, 0) (0, 0, 255) (10, 20, 30) (255, 255, 255)", // 24
            "(5, 3) (255, 0, 0) (0, 0, 255) (20, 20, 20) (255, 255, 255)", // 8: the nearest
            "(5, 3) (255, 0, 0) (0, 0, 255) (0, 0, 0) (255, 255, 255)",    // 4: the VGA's
            "(5, 3) (0, 0, 0) (0, 0, 0) (0, 0, 0) (255, 255, 255)",        // 1
        };
        EXPECT_EQ(out, expected[bpp == 24 ? 0 : bpp == 8 ? 1 : bpp == 4 ? 2 : 3]) << bpp;
    }
}

TEST(Dibs, StretchDIBitsAndSetDIBitsToDevice) {
    // Two pixels take 6 bytes, padded to 8. The first row in memory is the bottom one, so red
    // appears at y = 3 of the stretched picture.
    BYTE bits[16] = {0,   0, 255, 0, 255, 0, 0, 0,  // bottom row: red green
                     255, 0, 0,   0, 0,   0, 0, 0}; // top row: blue black
    Dib d = Header(2, 2, 24);
    auto* bmi = reinterpret_cast<BITMAPINFO*>(&d);
    Canvas c(4, 4);
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 4, 4, 0, 0, 2, 2, bits, bmi, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(c.At(0, 0), kBlue);
    EXPECT_EQ(c.At(3, 0), 0u);
    EXPECT_EQ(c.At(0, 3), kRed);
    EXPECT_EQ(c.At(3, 3), kGreen);
    // the source rectangle counts rows from the bottom: (0, 0) 1 x 1 is red
    Canvas one(2, 2);
    StretchDIBits(one.dc, 0, 0, 2, 2, 0, 0, 1, 1, bits, bmi, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(one.At(1, 1), kRed);

    Canvas dev(3, 3); // only the bottom scan line is given
    EXPECT_EQ(SetDIBitsToDevice(dev.dc, 1, 1, 2, 2, 0, 0, 0, 1, bits, bmi, DIB_RGB_COLORS), 1);
    EXPECT_EQ(dev.At(1, 2), kRed);
    EXPECT_EQ(dev.At(2, 2), kGreen);
    EXPECT_EQ(dev.At(1, 1), kWhite);
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 4, 4, 0, 0, 2, 2, nullptr, bmi, 0, SRCCOPY), 0);
}

TEST(Dibs, LoadBitmapReadsTheModulesBitmapResource) {
    HBITMAP h = LoadBitmap(GetModuleHandle(nullptr), "WEFTON");
    ASSERT_NE(h, 0);
    BITMAP bm;
    GetObject(h, sizeof bm, &bm);
    HDC mdc = CreateCompatibleDC(0);
    SelectObject(mdc, h);
    std::ostringstream mine;
    // The text is built to match what the script prints, size first and then red, green and blue
    // row by row from the top, so that one string comparison covers the whole picture.
    mine << "(" << bm.bmWidth << ", " << bm.bmHeight << ")";
    for (int y = 0; y < bm.bmHeight; ++y)
        for (int x = 0; x < bm.bmWidth; ++x) {
            COLORREF c = GetPixel(mdc, x, y);
            mine << " " << int(GetRValue(c)) << "," << int(GetGValue(c)) << ","
                 << int(GetBValue(c));
        }
    std::string path = std::string(KJ_TEST_SOURCE_DIR) + "/tiny.bmp";
    std::string pil = Python("from PIL import Image\n"
                             "im = Image.open('" +
                             path +
                             "').convert('RGB')\n"
                             "px = im.load()\n"
                             "print(str(im.size) + ''.join(' %d,%d,%d' % px[x, y]"
                             " for y in range(im.size[1]) for x in range(im.size[0])))\n");
    EXPECT_EQ(mine.str(), pil);
    // An unknown name gives 0, and so does a name that exists when no module is given.
    EXPECT_EQ(LoadBitmap(GetModuleHandle(nullptr), "NOSUCH"), 0);
    EXPECT_EQ(LoadBitmap(0, "WEFTON"), 0);
    DeleteDC(mdc);
    DeleteObject(h);
}

TEST(Palettes, IndexesResolveThroughTheSelectedPalette) {
    Canvas c(4, 1);
    SetPixel(c.dc, 0, 0, PALETTEINDEX(13)); // the default palette's bright red
    EXPECT_EQ(c.At(0, 0), kRed);
    // LOGPALETTE declares a single entry, so the second follows it in the struct. Its count field
    // says 2, and CreatePalette reads that far.
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[1];
    } lp = {{0x300, 2, {{1, 2, 3, 0}}}, {{40, 50, 60, PC_RESERVED}}};
    HPALETTE pal = CreatePalette(&lp.head);
    ASSERT_NE(pal, 0);
    EXPECT_EQ(SelectPalette(c.dc, pal, FALSE), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(c.dc), 0u);
    SetPixel(c.dc, 1, 0, PALETTEINDEX(1));
    EXPECT_EQ(c.At(1, 0), RGB(40, 50, 60));
    // Entry 0 was created without PC_RESERVED and keeps 1, 2, 3. Entry 1 carries the flag and
    // takes 7, 7, 7.
    PALETTEENTRY anim[2] = {{9, 9, 9, 0}, {7, 7, 7, PC_RESERVED}};
    AnimatePalette(pal, 0, 2, anim); // only entries kept for animation change
    PALETTEENTRY now[2];
    // Five entries are asked for and two exist. The buffer of two is enough because the count is
    // cut to the palette's size.
    EXPECT_EQ(GetPaletteEntries(pal, 0, 5, now), 2u);
    EXPECT_EQ(now[0].peRed, 1);
    EXPECT_EQ(now[1].peRed, 7);
    // Squared distances decide it clearly: 3 to the animated entry 1 against 49 + 36 + 25 = 110 to
    // entry 0.
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(8, 8, 8)), 1u);
    WORD count = 0;
    // For a palette GetObject gives the number of entries as a word, not the entries.
    EXPECT_EQ(GetObject(pal, sizeof count, &count), 2);
    EXPECT_EQ(count, 2);
    SetPixel(c.dc, 2, 0, PALETTERGB(9, 8, 7));
    EXPECT_EQ(c.At(2, 0), RGB(9, 8, 7));
    // The default palette goes back in before the deletion, so that the context does not hold a
    // deleted one.
    SelectPalette(c.dc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
    lp.head.palVersion = 0x200;
    EXPECT_EQ(CreatePalette(&lp.head), 0);
}

TEST(Icons, DrawnThroughTheirMasks) {
    Canvas c(40, 40);
    // The green ground differs from black, white and the icon's red, so a pixel the mask leaves
    // alone can be recognised.
    Fill(c.dc, 0, 0, 40, 40, kGreen);
    HICON stop = LoadIcon(0, IDI_HAND);
    ASSERT_NE(stop, 0);
    // A second load gives the same handle: the system's icons are shared, not copied.
    EXPECT_EQ(LoadIcon(0, IDI_HAND), stop);
    EXPECT_TRUE(DrawIcon(c.dc, 4, 4, stop));
    EXPECT_EQ(c.At(4, 4), kGreen); // outside the circle the screen shows
    EXPECT_EQ(c.At(10, 12), kRed);
    // Drawn at 4, an icon of 32 pixels ends at 35, so 36 is the first pixel beyond it.
    EXPECT_EQ(c.At(36, 36), kGreen);

    // AND 1, XOR 1 inverts; AND 0, XOR 0 is black; AND 1, XOR 0 leaves it
    BYTE andBits[4] = {0xC0, 0, 0x00, 0}, xorBits[4] = {0x80, 0, 0x00, 0};
    // The bits are 2 x 2 with each row in a word: the AND mask has its top row set, the XOR mask
    // just its top left pixel. The lower row therefore comes out black.
    HICON ic = CreateIcon(0, 2, 2, 1, 1, andBits, xorBits);
    ASSERT_NE(ic, 0);
    DrawIcon(c.dc, 0, 0, ic);
    EXPECT_EQ(c.At(0, 0), kGreen ^ 0xFFFFFFu);
    EXPECT_EQ(c.At(1, 0), kGreen);
    EXPECT_EQ(c.At(0, 1), 0u);
    EXPECT_TRUE(DestroyIcon(ic));
    EXPECT_FALSE(DrawIcon(c.dc, 0, 0, ic));
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(1)), 0);
    EXPECT_EQ(LoadIcon(GetModuleHandle(nullptr), "NOSUCH"), 0);
}

} // namespace
