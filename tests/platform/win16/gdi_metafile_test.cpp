// Memory metafiles: what is recorded plays back to the same pixels, the
// bytes keep the public layout, and damaged bytes fail without harm.
#include "gditest.h"

#include <cstring>
#include <functional>

namespace {

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// Reads row by row from the top left, so two canvases compare with a plain ==, provided both are
// read with the same size.
std::vector<COLORREF> Pixels(const Canvas& c, int w, int h) {
    std::vector<COLORREF> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(c.At(x, y));
    return out;
}

// Runs the callback on a memory metafile context. CloseMetaFile ends that context and turns it
// into the handle returned, which the caller has to delete.
HMETAFILE Record(const std::function<void(HDC)>& draw) {
    HDC mdc = CreateMetaFile(nullptr);
    EXPECT_NE(mdc, 0);
    draw(mdc);
    return CloseMetaFile(mdc);
}

std::string Bytes(HMETAFILE h) {
    // With no buffer the call only reports the size in bytes; the second call must then copy
    // exactly that many.
    UINT n = GetMetaFileBitsEx(h, 0, nullptr);
    std::string s(n, '\0');
    EXPECT_EQ(GetMetaFileBitsEx(h, n, s.data()), n);
    return s;
}

// A metafile of the given records (words, sizes included) and object count.
HMETAFILE Made(std::vector<uint16_t> records, uint16_t objects, bool eof = true) {
    // The closing record is 3 words long: its size as low and high word, then function 0. Leaving
    // it out builds the case that has no end.
    if (eof) records.insert(records.end(), {3, 0, 0});
    // Sizes in the format count 16-bit words, and the 9 is the header itself. One 7-word record
    // with its end gives 9 + 7 + 3 = 19.
    uint32_t words = uint32_t(9 + records.size());
    // The words follow the header's layout, 32-bit values with the low word first. The 64 given as
    // the longest record is above the 34 words of the longest one passed in below.
    std::vector<uint16_t> all = {1,  9, 0x0300, uint16_t(words), uint16_t(words >> 16), objects,
                                 64, 0, 0};
    all.insert(all.end(), records.begin(), records.end());
    return SetMetaFileBitsEx(UINT(all.size() * 2), reinterpret_cast<const BYTE*>(all.data()));
}

void Shapes(HDC dc) {
    HPEN pen = CreatePen(PS_SOLID, 2, kBlue);
    HBRUSH brush = CreateSolidBrush(kRed);
    HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
    Rectangle(dc, 2, 2, 20, 14);
    Ellipse(dc, 22, 2, 38, 18);
    RoundRect(dc, 2, 18, 20, 30, 6, 6);
    // The old objects go back in before the deletes, so that no deletion is put off while the
    // context still holds a pen or brush.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void Lines(HDC dc) {
    // R2_NOT inverts what lies underneath, so the result depends on the pixels already there: a
    // line that playback drew twice would turn white again.
    SetROP2(dc, R2_NOT);
    POINT zig[] = {{1, 1}, {30, 5}, {3, 20}, {35, 28}};
    Polyline(dc, zig, 4);
    SetROP2(dc, R2_COPYPEN);
    HPEN dash = CreatePen(PS_DASH, 1, kRed);
    HGDIOBJ old = SelectObject(dc, dash);
    // Without this the gaps between the dashes would be painted in the background colour.
    SetBkMode(dc, TRANSPARENT);
    MoveTo(dc, 0, 30);
    LineTo(dc, 39, 30);
    Arc(dc, 5, 5, 35, 25, 35, 15, 5, 15);
    SelectObject(dc, old);
    DeleteObject(dash);
}

void Fills(HDC dc) {
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, kBlue);
    HGDIOBJ old = SelectObject(dc, hatch);
    // The star's edges cross, and WINDING fills its centre where the default mode would leave a
    // hole. If the mode were lost in recording, the pixels would differ.
    SetPolyFillMode(dc, WINDING);
    // The hatch brush paints this colour between its lines, so the green has to survive recording
    // as well.
    SetBkColor(dc, RGB(0, 255, 0));
    POINT star[] = {{20, 1}, {31, 30}, {2, 11}, {38, 11}, {9, 30}};
    Polygon(dc, star, 5);
    SelectObject(dc, old);
    DeleteObject(hatch);
    RECT r = {0, 0, 6, 6};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    PatBlt(dc, 30, 0, 10, 4, DSTINVERT);
    Pie(dc, 0, 20, 16, 32, 16, 26, 8, 20);
    // The bottom right pixel of the 40 x 32 canvas, where an offset of one in playback would push
    // it off the edge.
    SetPixel(dc, 39, 31, kRed);
}

void Text(HDC dc) {
    HFONT font = CreateFont(14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, kRed);
    SetBkColor(dc, kBlue);
    TextOut(dc, 1, 1, "Sum", 3);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
    TextOut(dc, 39, 31, "Tab", 3);
    // Alignment is an attribute that stays set, so it is put back before ExtTextOut places its
    // text from the top left.
    SetTextAlign(dc, TA_TOP | TA_LEFT);
    RECT box = {20, 0, 40, 12};
    int16_t dx[] = {6, 6};
    // The explicit advances of 6 replace the font's own widths, and the box is both filled and
    // used as the clip, so the record has to carry a rectangle, a string and an array together.
    ExtTextOut(dc, 21, 0, ETO_OPAQUE | ETO_CLIPPED, &box, "ab", 2, dx);
    SelectObject(dc, old);
    DeleteObject(font);
}

// Shared by the two wrappers below, which fix the format so that each fits the plain void(HDC)
// pointer of the case table.
void TextLines(HDC dc, UINT format) {
    HFONT font = CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, kBlue);
    SetBkColor(dc, RGB(255, 255, 0));
    SetTextAlign(dc, TA_BASELINE | TA_RIGHT); // DrawText places its lines itself
    RECT box = {2, 2, 38, 30};
    DrawText(dc, "Sum of all rows", -1, &box, format);
    SetTextAlign(dc, TA_TOP | TA_LEFT);
    SelectObject(dc, old);
    DeleteObject(font);
}
void WrappedText(HDC dc) { TextLines(dc, DT_WORDBREAK | DT_CENTER); }
void OneLine(HDC dc) { TextLines(dc, DT_SINGLELINE | DT_VCENTER | DT_RIGHT); }

void Dib(HDC dc) {
    // 3 x 2 pixels of 24 bits, the bottom row first, rows padded to 4 bytes
    struct {
        BITMAPINFOHEADER h;
        // A row is 3 pixels of 3 bytes, 9 in all, padded to 12, so two rows take 24. Each pixel is
        // stored blue, green, red: the leading 0, 0, 255 is red.
        uint8_t bits[24];
    } dib = {
        {40, 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0},
        {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 255, 0, 0, 0}};
    // Stretching 3 x 2 to 30 x 20 gives each source pixel a block of 10 x 10, so swapped rows or a
    // wrong row padding show clearly.
    StretchDIBits(dc, 4, 4, 30, 20, 0, 0, 3, 2, dib.bits, reinterpret_cast<BITMAPINFO*>(&dib.h),
                  DIB_RGB_COLORS, SRCCOPY);
}

// Maps 200 x 100 units with y growing upwards onto the 40 x 32 canvas. The corner (110, 110) goes
// to x = 10 * 40/200 = 2 and y = 10 * 32/-100 + 32 = 28.8, so 29.
void Mapping(HDC dc) {
    SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrg(dc, 100, 100);
    SetWindowExt(dc, 200, -100);
    SetViewportOrg(dc, 0, 32);
    SetViewportExt(dc, 40, 32);
    HBRUSH brush = CreateSolidBrush(kBlue);
    SelectObject(dc, brush);
    Rectangle(dc, 110, 110, 200, 180);
    Ellipse(dc, 150, 100, 300, 150);
    // This also selects the brush out, so it comes before DeleteObject.
    RestoreDC(dc, -1);
    DeleteObject(brush);
    Rectangle(dc, 0, 0, 8, 8); // the saved mapping and brush again
}

void Objects(HDC dc) {
    // a deleted object's place in the table goes to the next one made
    for (COLORREF c : {kRed, kBlue, RGB(0, 128, 0)}) {
        HBRUSH b = CreateSolidBrush(c);
        HGDIOBJ old = SelectObject(dc, b);
        // The colour picks the place: red lands at (15, 0), blue at (0, 15) and green at (0, 0).
        // The squares overlap, so a mixed-up table entry or a changed order shows in the pixels.
        PatBlt(dc, int(c & 0xFF) / 16, int(c >> 16) / 16, 12, 12, PATCOPY);
        SelectObject(dc, old);
        DeleteObject(b);
    }
    // Stock objects take part in the table too: a recorded stock brush becomes a create record
    // followed by a selection, as the byte layout test shows.
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    Rectangle(dc, 20, 20, 40, 32);
}

void Clipping(HDC dc) {
    SaveDC(dc);
    IntersectClipRect(dc, 4, 4, 36, 28);
    ExcludeClipRect(dc, 10, 10, 20, 20);
    // Moving the window origin by (-2, -1) shifts later drawing by (+2, +1). The clip was set
    // before and stays where it was on the device.
    OffsetWindowOrg(dc, -2, -1);
    PatBlt(dc, 0, 0, 40, 32, BLACKNESS);
    RestoreDC(dc, -1);
    // These nine pixels lie outside the clip of (4, 4) to (36, 28), so they appear only if
    // RestoreDC really removed it.
    PatBlt(dc, 0, 0, 3, 3, BLACKNESS); // the clip and origin saved come back
}

TEST(Metafile, PlayingDrawsWhatDrawingDirectlyDraws) {
    struct Case {
        const char* name;
        void (*draw)(HDC);
    } cases[] = {{"shapes", Shapes},     {"lines", Lines},
                 {"fills", Fills},       {"text", Text},
                 {"mapping", Mapping},   {"objects", Objects},
                 {"clipping", Clipping}, {"wrapped text", WrappedText},
                 {"one line", OneLine},  {"bitmap", Dib}};
    for (const Case& k : cases) {
        Canvas direct(40, 32), played(40, 32);
        k.draw(direct.dc);
        // Guards against an empty comparison: if the routine drew nothing, two blank canvases
        // would match and the case would prove nothing.
        EXPECT_LT(direct.Count(RGB(255, 255, 255), 40, 32), 40 * 32) << k.name;
        HMETAFILE mf = Record(k.draw);
        ASSERT_NE(mf, 0) << k.name;
        EXPECT_TRUE(PlayMetaFile(played.dc, mf)) << k.name;
        EXPECT_EQ(Pixels(played, 40, 32), Pixels(direct, 40, 32)) << k.name;
        // the player leaves the context as it found it
        EXPECT_EQ(GetMapMode(played.dc), MM_TEXT) << k.name;
        // SelectObject returns the brush it replaces, so getting the default white one shows that
        // no recorded brush stayed selected.
        EXPECT_EQ(SelectObject(played.dc, GetStockObject(WHITE_BRUSH)), GetStockObject(WHITE_BRUSH))
            << k.name;
        // played into a metafile, it is recorded again
        HDC mdc = CreateMetaFile(nullptr);
        EXPECT_TRUE(PlayMetaFile(mdc, mf)) << k.name;
        HMETAFILE again = CloseMetaFile(mdc);
        Canvas twice(40, 32);
        EXPECT_TRUE(PlayMetaFile(twice.dc, again)) << k.name;
        EXPECT_EQ(Pixels(twice, 40, 32), Pixels(direct, 40, 32)) << k.name;
        EXPECT_TRUE(DeleteMetaFile(again));
        // Deleted last, because the metafile is played twice: onto the canvas and into the second
        // recording.
        EXPECT_TRUE(DeleteMetaFile(mf));
    }
}

TEST(Metafile, APictureScalesIntoTheRectangleItIsPlayedIn) {
    HMETAFILE mf = Record([](HDC dc) {
        SetWindowOrg(dc, 0, 0);
        // The picture sets only its window, 8 x 4 units, and leaves the viewport to whoever plays
        // it. A viewport call in here would override the destination.
        SetWindowExt(dc, 8, 4);
        SelectObject(dc, GetStockObject(NULL_PEN));
        HBRUSH red = CreateSolidBrush(kRed);
        SelectObject(dc, red);
        Rectangle(dc, 0, 0, 5, 3); // the null pen leaves the right and bottom edges out
        // Selecting another brush releases the red one, so that it can be deleted while recording
        // goes on.
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(red);
    });
    METAFILEPICT pict = {MM_ANISOTROPIC, 0, 0, mf};
    Canvas c(20, 12);
    // as a container plays a picture: the viewport is the destination
    SaveDC(c.dc);
    // The mode is set before the extents, since a fixed mode ignores attempts to change them. With
    // 16 x 8 pixels for 8 x 4 units, each unit is 2 x 2 pixels.
    SetMapMode(c.dc, pict.mm);
    SetViewportOrg(c.dc, 2, 2);
    SetViewportExt(c.dc, 16, 8);
    EXPECT_TRUE(PlayMetaFile(c.dc, pict.hMF));
    RestoreDC(c.dc, -1);
    // 5 x 3 units of 2 x 2 pixels, less the edges the null pen leaves out
    Rows want(12, "....................");
    // The rectangle maps to columns 2 to 11 and rows 2 to 7. Taking off the last of each for the
    // null pen leaves 9 columns and 5 rows.
    for (int y = 2; y < 7; ++y)
        want[size_t(y)] = "..#########.........";
    EXPECT_EQ(c.Rows(0, 0, 20, 12, kRed), want);
    DeleteMetaFile(mf);
}

TEST(Metafile, BytesKeepThePublicLayoutAndComeBack) {
    HMETAFILE mf = Record([](HDC dc) {
        Rectangle(dc, 1, 2, 6, 5);
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
    });
    std::string b = Bytes(mf);
    // Reads a little-endian word. The inner casts to uint8_t keep a byte above 0x7F from being
    // sign-extended and spoiling the high half.
    auto word = [&b](size_t i) { return uint16_t(uint8_t(b[i * 2]) | uint8_t(b[i * 2 + 1]) << 8); };
    // 9 header words and records of 7, 7, 4 and 3 make 30 words of 2 bytes.
    ASSERT_EQ(b.size(), 2u * 30);
    // header: memory, 9 words, version 3, size in words, one object, the
    // longest record (the brush's 7 words), no parameters
    EXPECT_EQ((std::vector<uint16_t>{word(0), word(1), word(2), word(3), word(4), word(5), word(6),
                                     word(7), word(8)}),
              (std::vector<uint16_t>{1, 9, 0x0300, 30, 0, 1, 7, 0, 0}));
    std::vector<uint16_t> records;
    for (size_t i = 9; i < 30; ++i)
        records.push_back(word(i));
    // Parameters are stored last to first, so Rectangle(1, 2, 6, 5) reads 5, 6, 2, 1. The
    // selection names the brush by its place in the object table, 0, and not by a handle.
    EXPECT_EQ(records, (std::vector<uint16_t>{7, 0, META_RECTANGLE,
                                              5, 6, 2,
                                              1, //
                                              7, 0, META_CREATEBRUSHINDIRECT,
                                              0, 0, 0,
                                              0, //
                                              4, 0, META_SELECTOBJECT,
                                              0, //
                                              3, 0, META_EOF}));

    // the handle and the block hand over to each other
    HGLOBAL bits = GetMetaFileBits(mf);
    ASSERT_NE(bits, 0);
    EXPECT_EQ(GlobalSize(bits), b.size());
    // Ownership moves from mf to bits to again, so neither of the first two is freed here.
    // CopyMetaFile makes a separate metafile, and both survivors are deleted in the loop.
    HMETAFILE again = SetMetaFileBits(bits);
    HMETAFILE copy = CopyMetaFile(again, nullptr);
    ASSERT_NE(copy, 0);
    EXPECT_NE(copy, again);
    EXPECT_EQ(Bytes(copy), b);
    for (HMETAFILE h : {again, copy}) {
        Canvas c(8, 6);
        EXPECT_TRUE(PlayMetaFile(c.dc, h));
        // The interior stays white because the black brush is selected after the rectangle;
        // playing the records out of order would fill it.
        EXPECT_EQ(c.Rows(0, 0, 8, 6),
                  (Rows{"........", "........", ".#####..", ".#...#..", ".#####..", "........"}));
        EXPECT_TRUE(DeleteMetaFile(h));
    }
    // only memory metafiles are made
    EXPECT_EQ(CreateMetaFile("PICT.WMF"), 0);
}

TEST(Metafile, ContextsRecordInsteadOfDrawing) {
    HDC mdc = CreateMetaFile(nullptr);
    EXPECT_EQ(GetDeviceCaps(mdc, TECHNOLOGY), DT_METAFILE);
    HBITMAP bitmap = CreateCompatibleBitmap(mdc, 4, 4);
    // A bitmap can be selected only into a memory context, so the call returns 0. The bitmap is
    // then held by nothing and can be deleted at once.
    EXPECT_EQ(SelectObject(mdc, bitmap), 0);
    DeleteObject(bitmap);
    HMETAFILE mf = CloseMetaFile(mdc);
    // The first close ended the context, so its handle no longer names anything.
    EXPECT_EQ(CloseMetaFile(mdc), 0);
    Canvas c(4, 4);
    // A recording without drawing calls is still a valid metafile and plays successfully.
    EXPECT_TRUE(PlayMetaFile(c.dc, mf));
    DeleteMetaFile(mf);
}

TEST(Metafile, DamagedBytesFailToPlay) {
    const uint16_t R = META_RECTANGLE;
    // objects is the table size claimed in the header. Some cases set it above zero so that the
    // failure comes from an empty or missing place and not from a table of no size.
    struct Case {
        const char* what;
        std::vector<uint16_t> records;
        uint16_t objects;
        bool eof;
    } cases[] = {
        {"no end record", {7, 0, R, 5, 6, 2, 1}, 0, false},
        {"a record past the end", {70, 0, R, 5, 6, 2, 1}, 0, true},
        {"a record of no words", {0, 0, R}, 0, true},
        {"a record too short for its call", {4, 0, R, 5}, 0, true},
        {"a polygon of more points than it holds", {6, 0, META_POLYGON, 30000, 1, 1}, 0, true},
        {"a text longer than its record", {6, 0, META_TEXTOUT, 900, 0x6161, 0}, 0, true},
        {"a selection past the table", {4, 0, META_SELECTOBJECT, 3}, 1, true},
        {"a selection of nothing made", {4, 0, META_SELECTOBJECT, 0}, 1, true},
        {"more objects than the table", {7, 0, META_CREATEBRUSHINDIRECT, 0, 0, 0, 0}, 0, true},
        {"a deletion of nothing made", {4, 0, META_DELETEOBJECT, 0}, 2, true},
        {"a bitmap larger than its record",
         {34,     0,      META_STRETCHDIB,
          0x0020, 0x00CC, 0,
          1,      1,      0,
          0,      1,      1,
          0,      0, // 100 x 100 pixels:
          40,     0,      100,
          0,      100,    0,
          1,      24,     0,
          0,      0,      0,
          0,      0,      0,
          0,      0,      0,
          0,      0}, // no bits
         0,
         true},
    };
    for (const Case& k : cases) {
        HMETAFILE mf = Made(k.records, k.objects, k.eof);
        // SetMetaFileBitsEx accepts these blocks, because the header is well formed; the damage
        // has to be noticed while playing.
        ASSERT_NE(mf, 0) << k.what;
        Canvas c(8, 8);
        EXPECT_FALSE(PlayMetaFile(c.dc, mf)) << k.what;
        DeleteMetaFile(mf);
    }
    // a broken header, and a size in it larger than the block
    HMETAFILE good = Made({7, 0, R, 5, 6, 2, 1}, 0);
    std::string b = Bytes(good);
    Canvas c(8, 8);
    // The control: the undamaged block plays, so the failures below come from the changed bytes
    // alone.
    EXPECT_TRUE(PlayMetaFile(c.dc, good));
    // The positions are byte offsets into the header: 2 is the header size (9 becomes 8), 0 is the
    // type (1 becomes 7), and 6 is the low byte of the total size (19 words become 200).
    for (auto [at, value] : {std::pair{2, 8}, {0, 7}, {6, 200}}) {
        std::string d = b;
        d[size_t(at)] = char(value);
        HMETAFILE bad = SetMetaFileBitsEx(UINT(d.size()), reinterpret_cast<const BYTE*>(d.data()));
        EXPECT_FALSE(PlayMetaFile(c.dc, bad)) << at;
        DeleteMetaFile(bad);
    }
    // Cutting 4 bytes removes two of the end record's three words while the header still claims
    // all 19.
    HMETAFILE cut = SetMetaFileBitsEx(UINT(b.size() - 4), reinterpret_cast<const BYTE*>(b.data()));
    EXPECT_FALSE(PlayMetaFile(c.dc, cut));
    DeleteMetaFile(cut);
    // Four bytes cannot hold the 18-byte header, so here the block is refused when it is set and
    // not when it is played.
    EXPECT_EQ(SetMetaFileBitsEx(4, reinterpret_cast<const BYTE*>(b.data())), 0);
    EXPECT_FALSE(PlayMetaFile(c.dc, 0));
    DeleteMetaFile(good);
}

} // namespace
