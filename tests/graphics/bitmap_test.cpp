// Bitmaps: drawing into them through a port, drawing them in each mode,
// snapshots, the clipboard, .BMP files checked against Python's PIL,
// resources, and stored forms, with the bad input each reader meets.
#include <applicat.h>
#include <bitmap.h>
#include <failloop.h>
#include <gtest/gtest.h>
#include <memorybuf.h>
#include <options.h>
#include <port.h>
#include <require.h>
#include <shapes.h>
#include <space.h>
#include <win16test.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graphtest.h"

using namespace graphtest;

namespace {

// The pixels of an image, row by row from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    // Pixels are stored by row, so (5, 4) in an image 20 wide is pixels[4 * 20 + 5], entry 85.
    // There is no range check: the caller must stay inside width and height, and the vector must
    // have been filled.
    COLORREF At(int x, int y) const { return pixels[size_t(y * width + x)]; }
    // Compares the width and height as well as the pixels, so a 20 x 10 and a 10 x 20 image differ
    // even if their pixel lists are equal.
    bool operator==(const Image&) const = default;
};

std::string Dir() { return win16test::WindowsDir(); }

// Runs a script with Debian's own Python and answers what it printed.
std::string Python(const std::string& script) {
    // The script has one fixed name, so each call replaces the script of the call before. Error
    // output is merged into the answer, so a Python traceback turns up in the text that the tests
    // compare or print.
    std::string path = Dir() + "/script.py";
    win16test::WriteFile(path, script);
    std::string out;
    // If the process cannot be started, the answer is an empty string, which fails the comparisons
    // with "ok" and "made".
    if (FILE* p = popen(("/usr/bin/python3 " + path + " 2>&1").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        // The exit status is dropped. Callers judge a script by its printed text alone.
        pclose(p);
    }
    return out;
}

// The match is exact: a failed import prints a traceback instead, and even an extra warning line
// counts as not having PIL.
bool HavePil() { return Python("import PIL.Image\nprint('ok')\n") == "ok\n"; }

// Expands to an if without a closing semicolon, so it has to stand as a statement of its own; an
// else written after it would attach to this if.
#define REQUIRE_PIL()                                                                              \
    if (!HavePil()) KJ_MISSING("Debian's python3-pil cannot be imported")

// The image PIL reads from a .BMP file, with the number of bits it names.
Image PilRead(const std::string& file, int* bits = nullptr) {
    // The script prints four numbers, then one number for each pixel from the top row down. A
    // pixel is packed as r | g << 8 | b << 16, which is the layout of a COLORREF: pure red comes
    // out as 255, pure blue as 16711680. Bits are derived from PIL's image mode, so a palette file
    // reports 8 even if it stores 4 bits per pixel.
    std::string out = Python("from PIL import Image\n"
                             "im = Image.open(r'" +
                             file +
                             "')\n"
                             "print(im.size[0], im.size[1], im.info.get('compression', 0),\n"
                             "      {'1': 1, 'P': 8, 'L': 8, 'RGB': 24}.get(im.mode, 0))\n"
                             "rgb = im.convert('RGB')\n"
                             "print(' '.join(str(r | g << 8 | b << 16) for r, g, b in "
                             "rgb.getdata()))\n");
    std::istringstream in(out);
    Image im;
    int compression = 0, b = 0;
    in >> im.width >> im.height >> compression >> b;
    if (bits) *bits = b;
    // Reads numbers until the text ends or something that is no number stops the stream. The size
    // check that follows catches a list cut short and shows the raw output.
    for (unsigned long v; in >> v;)
        im.pixels.push_back(COLORREF(v));
    EXPECT_EQ(im.pixels.size(), size_t(im.width * im.height)) << out;
    return im;
}

// What the bitmap shows when a port on the screen draws it at (0, 0) at
// its own size.
Image Shown(TBitmap& b) {
    // The port takes part in the bitmap's normal drawing path, so the display mode in TOptionsFile
    // affects the result. The fixture sets that mode back to 0 after each test.
    TPort port;
    EXPECT_TRUE(port.AssociateScreen());
    Image im;
    im.width = int(b.width);
    im.height = int(b.height);
    // This replaces the bitmap's own bounds for good. A test that checks the bounds after a load
    // must do so before it calls this function. With bounds equal to the pixel size, nothing is
    // stretched.
    b.SetBounds(0, 0, int16_t(b.width), int16_t(b.height));
    // The screen area starts black, so a pixel that the bitmap fails to cover reads as black and
    // not as whatever was drawn there earlier.
    PatBlt(port.hdc, 0, 0, im.width, im.height, BLACKNESS);
    port.DrawBitmap(&b);
    // Rows go on the outside because Image::At expects the pixels row by row. They are read while
    // the port still has its device context.
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            im.pixels.push_back(win16test::Pixel(port.hdc, x, y));
    port.DissociateScreen();
    return im;
}

// The caller owns the pen and passes a plain pointer to the port, so the returned object has to be
// kept in a variable while the port draws with it.
std::unique_ptr<TPen> Pen(COLORREF c) {
    TColor colour(GetRValue(c), GetGValue(c), GetBValue(c));
    return std::make_unique<TPen>(&colour);
}

std::unique_ptr<TBrush> Brush(COLORREF c) {
    TColor colour(GetRValue(c), GetGValue(c), GetBValue(c));
    return std::make_unique<TBrush>(&colour);
}

// Low word first, then the high word, as .BMP headers and the stored form hold 32-bit values.
// Masking keeps negative values intact: -5 gives the words 0xFFFB and 0xFFFF.
std::string Int32(int32_t v) { return Word(v & 0xFFFF) + Word((v >> 16) & 0xFFFF); }

// Copies the pixel bytes out while the memory is locked, so the result outlives the bitmap. A
// bitmap without pixels gives an empty string.
std::string Bits(TBitmap& b) {
    std::string s;
    if (!b.hBits) return s;
    const char* p = static_cast<const char*>(GlobalLock(b.hBits));
    s.assign(p, size_t(b.Size()));
    GlobalUnlock(b.hBits);
    return s;
}

// The header together with any colour table behind it, infoSize bytes in all; empty if there is no
// info block.
std::string Info(TBitmap& b) {
    return b.info ? std::string(reinterpret_cast<char*>(b.info), size_t(b.infoSize)) : "";
}

class Bitmaps : public testing::Test {
protected:
    void SetUp() override { TSystemColor::InitColors(); }
    // The modes are static and would carry over into the next test. DrawingModes, for one, ends
    // with display mode 3 and print mode 7.
    void TearDown() override {
        TOptionsFile::nBitmapDisplayMode = 0;
        TOptionsFile::nBitmapPrintMode = 0;
    }

    // A colour bitmap of 20 x 10 pixels drawn through a port: white, a red
    // top row, a blue block at (4, 3)-(8, 7) with a black frame.
    static std::unique_ptr<TBitmap> Drawn() {
        auto b = std::make_unique<TBitmap>(0, 0, 20, 10, 0);
        TPort port;
        EXPECT_TRUE(port.Associate(b.get()));
        EXPECT_EQ(port.kind, pkBitmap);
        auto red = Pen(RGB(255, 0, 0));
        auto black = Pen(RGB(0, 0, 0));
        auto blue = Brush(RGB(0, 0, 255));
        port.SetPen(red.get());
        // The end point is not drawn: the line from x = 0 to 20 covers the pixels 0 to 19, the
        // whole top row.
        TLine top(0, 0, 20, 0, 1);
        port.DrawLine(&top);
        port.SetPen(black.get());
        port.SetBrush(blue.get());
        TRectangle r(4, 3, 8, 7, 1);
        port.DrawRect(&r);
        // The drawing reaches hBits and info when the port lets go of the bitmap. It is done here,
        // while the pens and the brush still exist: they were declared after the port and are
        // destroyed before it.
        port.DissociateBitmap();
        return b;
    }

    // Picks the journal entries that begin with the prefix, in the order they were recorded.
    // Callers include the opening bracket so that the whole function name has to match.
    static std::vector<std::string> Lines(HDC dc, const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& l : win16test::Journal(dc))
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

} // namespace

TEST_F(Bitmaps, DrawingIntoABitmapLeavesItsPixelsOnly) {
    auto b = Drawn();
    // Once the port has let go, the picture lives in hBits and info alone, and no device bitmap
    // remains selected or held.
    EXPECT_EQ(b->hDDB, 0);
    EXPECT_EQ(b->hOldBitmap, 0);
    ASSERT_NE(b->hBits, 0);
    ASSERT_NE(b->info, nullptr);
    EXPECT_EQ(b->bitsPerPixel, 24);
    EXPECT_EQ(b->mode, 1);
    EXPECT_EQ(b->width, 20);
    EXPECT_EQ(b->height, 10);
    // A row of 20 pixels at 3 bytes is 60 bytes, already a multiple of 4, so no padding is added.
    EXPECT_EQ(b->Size(), 60 * 10);
    EXPECT_EQ(win16test::OpenDCs(), 0);

    Image im = Shown(*b);
    EXPECT_EQ(im.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(im.At(19, 0), RGB(255, 0, 0));
    EXPECT_EQ(im.At(0, 1), RGB(255, 255, 255)); // started white
    EXPECT_EQ(im.At(4, 3), RGB(0, 0, 0));       // frame
    EXPECT_EQ(im.At(5, 4), RGB(0, 0, 255));     // fill
    EXPECT_EQ(im.At(8, 7), RGB(255, 255, 255)); // right and bottom left out

    // The cycle itself keeps no device object.
    int objects = win16test::GdiObjectCount();
    // Attaching makes a device bitmap from the pixels, and detaching turns it back. Both the
    // object count and the picture have to be the same afterwards.
    HDC dc = b->AttachPort();
    ASSERT_NE(dc, 0);
    EXPECT_NE(b->hDDB, 0);
    b->DetachPort(dc);
    EXPECT_EQ(win16test::GdiObjectCount(), objects);
    EXPECT_EQ(Shown(*b), im);
}

TEST_F(Bitmaps, SizesAndColourTables) {
    auto mono = std::make_unique<TBitmap>(0, 0, 10, 10, 0);
    // The mode has to be set before the port is associated, since it decides whether the bitmap
    // gets 1 or 24 bits per pixel.
    mono->mode = 0;
    TPort port;
    ASSERT_TRUE(port.Associate(mono.get()));
    port.DissociateBitmap();
    EXPECT_EQ(mono->bitsPerPixel, 1);
    // Ten pixels at 1 bit need 2 bytes, and rows are padded to 4: 4 * 10 = 40.
    EXPECT_EQ(mono->Size(), 40);
    // The 40-byte header and two colours of 4 bytes each.
    EXPECT_EQ(mono->infoSize, 48);
    EXPECT_EQ(mono->info->bmiHeader.biClrUsed, 2u);

    auto colour = std::make_unique<TBitmap>(0, 0, 10, 10, 0);
    ASSERT_TRUE(port.Associate(colour.get()));
    port.DissociateBitmap();
    // Ten pixels at 3 bytes are 30, padded to 32 per row: 32 * 10 = 320.
    EXPECT_EQ(colour->Size(), 320);
    EXPECT_EQ(colour->infoSize, 40);

    // Up to 8 bits, a used count of 0 stands for the full table, so 4 bits give 16 colours of 4
    // bytes, 64 in all. A count that is given wins: 16 colours at 8 bits are 64 bytes too, not
    // 1024. Deeper formats have no table here.
    struct Case {
        WORD bits;
        DWORD used;
        int32_t bytes;
    } cases[] = {{1, 0, 8}, {4, 0, 64}, {8, 0, 1024}, {8, 16, 64}, {24, 0, 0}, {32, 0, 0}};
    for (const Case& c : cases) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = 40;
        bi.bmiHeader.biBitCount = c.bits;
        bi.bmiHeader.biClrUsed = c.used;
        EXPECT_EQ(colour->ColorTableSize(&bi), c.bytes) << c.bits << " bits, " << c.used;
    }
    EXPECT_EQ(colour->ColorTableSize(nullptr), 0);
}

TEST_F(Bitmaps, MonochromeBitmapsTakeTheirToolsColours) {
    auto b = std::make_unique<TBitmap>(0, 0, 8, 4, 1);
    b->mode = 0;
    {
        TPort port;
        ASSERT_TRUE(port.Associate(b.get()));
        auto black = Brush(RGB(0, 0, 0));
        port.SetBrush(black.get());
        // Blackens the left four of the eight columns over the full height, which gives the
        // "####...." rows below.
        TRectangle r(0, 0, 4, 4, 1);
        port.DrawRect(&r);
        port.DissociateBitmap();
    }
    ASSERT_EQ(b->bitsPerPixel, 1);
    EXPECT_EQ(b->mode, 0);

    // Null tools: the drawing port's pen and brush colour the bitmap.
    TPort port;
    ASSERT_TRUE(port.AssociateScreen());
    // Red and white differ from the black and white the bitmap was drawn with, so the check tells
    // whether the colours come from the port's tools. Dark pixels take the pen's colour and light
    // ones the brush's.
    auto red = Pen(RGB(255, 0, 0));
    auto white = Brush(RGB(255, 255, 255));
    port.SetPen(red.get());
    port.SetBrush(white.get());
    b->SetBounds(20, 20, 28, 24);
    b->Draw(&port);
    EXPECT_EQ(win16test::PixelRows(port.hdc, 20, 20, 8, 4, RGB(255, 255, 255), RGB(255, 0, 0)),
              (std::vector<std::string>{"####....", "####....", "####....", "####...."}));
    EXPECT_EQ(b->pen, TGraphic::NullPen); // the null tools are back
    EXPECT_EQ(b->brush, TGraphic::NullBrush);

    // Its own tools change the colour table at once.
    auto green = Pen(RGB(0, 128, 0));
    b->SetPen(green.get());
    // Entry 0 of the table belongs to the pen. It is read before any drawing, so SetPen itself
    // must have written it.
    EXPECT_EQ(b->info->bmiColors[0].rgbGreen, 128);
    EXPECT_EQ(b->info->bmiColors[0].rgbRed, 0);
    b->Draw(&port);
    EXPECT_EQ(win16test::Pixel(port.hdc, 20, 20), RGB(0, 128, 0));
    port.DissociateScreen();
}

TEST_F(Bitmaps, DrawingModes) {
    auto b = Drawn();
    TPort port;
    ASSERT_TRUE(port.AssociateScreen());
    struct Case {
        int16_t mode;
        // The first four numbers are the target's position and size, the last four the source's.
        // Modes 1 and 3 take 9 of the 10 source rows, and mode 4 makes the target one pixel wider
        // and higher.
        const char* dib; // the StretchDIBits line, or null for none
        int blts;        // StretchBlt lines
    } cases[] = {
        {0, "StretchDIBits(10,10,20,10,0,0,20,10)", 0},
        {1, "StretchDIBits(10,10,20,10,0,0,20,9)", 0},
        {2, nullptr, 1},
        {3, "StretchDIBits(10,10,20,10,0,0,20,9)", 0}, // drawn at its own size
        {4, "StretchDIBits(10,10,21,11,0,0,20,10)", 0},
        {5, nullptr, 0},
        {7, nullptr, 0},
        {-1, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TOptionsFile::nBitmapDisplayMode = c.mode;
        PatBlt(port.hdc, 0, 0, 60, 40, BLACKNESS);
        // The journal still holds the lines of the mode before, which would be counted again.
        win16test::ClearJournal(port.hdc);
        b->SetBounds(10, 10, 30, 20);
        b->Draw(&port);
        auto dib = Lines(port.hdc, "StretchDIBits(");
        if (c.dib)
            EXPECT_EQ(dib, (std::vector<std::string>{c.dib}));
        else
            EXPECT_TRUE(dib.empty());
        EXPECT_EQ(int(Lines(port.hdc, "StretchBlt(").size()), c.blts);

        // Counts the red top row as it arrives on the screen: 20 pixels, or 21 if mode 4 widens
        // it. The pixel rows are stored from the bottom up and the source starts at 0, so taking 9
        // rows leaves out the top one.
        int red = 0;
        for (int x = 0; x < 60; ++x)
            for (int y = 0; y < 40; ++y)
                red += win16test::Pixel(port.hdc, x, y) == RGB(255, 0, 0);
        // one source row fewer stretched over the height: the top row goes
        EXPECT_EQ(red, c.mode == 0 || c.mode == 2 ? 20 : c.mode == 4 ? 21 : 0);
        // The bounds end before (30, 20); the last pixel inside is (29, 19). A target of 21 x 11
        // reaches one further and covers this corner.
        COLORREF corner = win16test::Pixel(port.hdc, 30, 20);
        EXPECT_EQ(corner != RGB(0, 0, 0), c.mode == 4);
    }
    EXPECT_EQ(b->hDDB, 0); // the device bitmap of mode 2 went after the blit

    // A port on a printer follows the print mode alone.
    port.kind = pkPrinter;
    TOptionsFile::nBitmapDisplayMode = 7;
    TOptionsFile::nBitmapPrintMode = 1;
    win16test::ClearJournal(port.hdc);
    b->Draw(&port);
    TOptionsFile::nBitmapPrintMode = 7;
    TOptionsFile::nBitmapDisplayMode = 0;
    b->Draw(&port);
    // Set back so that the port is a screen port again when it is dissociated.
    port.kind = pkScreen;
    EXPECT_EQ(Lines(port.hdc, "StretchDIBits("),
              (std::vector<std::string>{"StretchDIBits(10,10,20,10,0,0,20,9)"}));

    // Zoomed, the bitmap is not drawn at its own size: as mode 0.
    TOptionsFile::nBitmapDisplayMode = 3;
    TGraphSpace zoomed(uPixels, 1);
    // At 200 percent the bounds 10..30 by 10..20 become 20..60 by 20..40 in device pixels, hence a
    // target of 40 x 20 at (20, 20) with all 10 source rows.
    zoomed.SetZoomLevel(200, 200);
    port.SetSpace(&zoomed);
    win16test::ClearJournal(port.hdc);
    b->Draw(&port);
    EXPECT_EQ(Lines(port.hdc, "StretchDIBits("),
              (std::vector<std::string>{"StretchDIBits(20,20,40,20,0,0,20,10)"}));
    port.DissociateScreen();
}

TEST_F(Bitmaps, ClipRectangleLimitsTheDrawing) {
    auto b = Drawn();
    TMathRect clip(0, 0, 5, 5);
    b->SetClipRect(&clip);
    TMathRect bounds(0, 0, 0, 0);
    // The bounds that are reported are those of the visible part: 20 x 10 cut down to the 5 x 5
    // clip.
    b->GetBoundsRect(bounds);
    EXPECT_EQ(bounds.Right(), 5);
    EXPECT_EQ(bounds.Bottom(), 5);
    TPoint inside(2, 2), outside(12, 2);
    EXPECT_TRUE(b->Contains(&inside));
    EXPECT_FALSE(b->Contains(&outside)); // in the bitmap, not in its clip

    TPort port;
    ASSERT_TRUE(port.AssociateScreen());
    PatBlt(port.hdc, 0, 0, 30, 20, BLACKNESS);
    b->Draw(&port);
    EXPECT_EQ(win16test::Pixel(port.hdc, 0, 0), RGB(255, 0, 0));
    // The red top row would cover x = 10 without the clip, so black here means that the drawing
    // was cut off.
    EXPECT_EQ(win16test::Pixel(port.hdc, 10, 0), RGB(0, 0, 0)); // outside the clip
    // the port's clip is given back
    PatBlt(port.hdc, 0, 0, 30, 20, WHITENESS);
    EXPECT_EQ(win16test::Pixel(port.hdc, 10, 0), RGB(255, 255, 255));
    port.DissociateScreen();

    // Moving and scaling take the clip rectangle along.
    TPoint d(10, 20);
    b->Offset(&d);
    EXPECT_EQ(b->clipRect->Left(), 10);
    EXPECT_EQ(b->clipRect->Top(), 20);
    // Scaling keeps the top left corner in place: the width of 20 becomes 40, from 10 to 50, and
    // the clip's width of 5 becomes 10.
    b->Scale(200, 200);
    EXPECT_EQ(b->Left(), 10);
    EXPECT_EQ(b->Right(), 50);
    EXPECT_EQ(b->clipRect->Left(), 10); // still at the bitmap's origin
    EXPECT_EQ(b->clipRect->Width(), 10);
}

TEST_F(Bitmaps, SnapShot) {
    TPort port;
    TBitmap none(0, 0, 0, 0, 1);
    TMathRect area(10, 10, 50, 30);
    port.SnapShot(&area, none); // not associated: nothing
    EXPECT_EQ(none.hBits, 0);

    ASSERT_TRUE(port.AssociateScreen());
    PatBlt(port.hdc, 0, 0, 100, 100, WHITENESS);
    // A slanted line that goes down one row every two columns, from (10, 10) to (49, 29). It
    // touches the first and the last pixel of the area, so a shot that is shifted or one pixel
    // short loses part of it.
    for (int i = 0; i < 40; ++i)
        SetPixel(port.hdc, 10 + i, 10 + i / 2, RGB(0, 0, 255));
    SetPixel(port.hdc, 9, 9, RGB(255, 0, 0)); // just outside
    TBitmap shot(0, 0, 0, 0, 1);
    port.SnapShot(&area, shot);
    // The shot starts at the origin and not at the area's position; it keeps just the area's size,
    // 50 - 10 by 30 - 10.
    EXPECT_EQ(shot.Left(), 0);
    EXPECT_EQ(shot.Top(), 0);
    EXPECT_EQ(shot.Right(), 40);
    EXPECT_EQ(shot.Bottom(), 20);
    EXPECT_EQ(shot.width, 40);
    EXPECT_EQ(shot.height, 20);
    EXPECT_EQ(shot.hDDB, 0);
    port.DissociateScreen();

    Image im = Shown(shot);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(im.At(i, i / 2), RGB(0, 0, 255)) << i;
    // The exact count shows that the 40 pixels are all the blue there is, with nothing doubled or
    // smeared.
    EXPECT_EQ(std::count(im.pixels.begin(), im.pixels.end(), RGB(0, 0, 255)), 40);
    EXPECT_EQ(std::count(im.pixels.begin(), im.pixels.end(), RGB(255, 0, 0)), 0);
}

TEST_F(Bitmaps, AsBitmapCopiesOrRenders) {
    auto b = Drawn();
    TPort port;
    TBitmap same(0, 0, 0, 0, 1);
    // Asked for the mode it already has, the bitmap is copied byte for byte into memory of its
    // own, and a port that is associated with nothing will do.
    EXPECT_TRUE(b->AsBitmap(&port, 1, same));
    EXPECT_NE(same.hBits, b->hBits);
    EXPECT_EQ(Bits(same), Bits(*b));
    EXPECT_EQ(Info(same), Info(*b));

    TBitmap mono(0, 0, 0, 0, 1);
    // The change to monochrome has to be rendered, and without a port it is refused.
    EXPECT_FALSE(b->AsBitmap(nullptr, 0, mono));
    ASSERT_TRUE(b->AsBitmap(&port, 0, mono));
    EXPECT_EQ(mono.mode, 0);
    EXPECT_EQ(mono.bitsPerPixel, 1);
    EXPECT_EQ(mono.width, 20);
    Image im = Shown(mono);
    EXPECT_EQ(im.At(0, 0), RGB(0, 0, 0));       // red is dark
    EXPECT_EQ(im.At(1, 1), RGB(255, 255, 255)); // white stays white

    // A shape rendered in colour, its bounds' origin at the first pixel.
    TRectangle r(30, 30, 40, 36, 0);
    auto green = Brush(RGB(0, 255, 0));
    r.SetBrush(green.get());
    TBitmap shape(0, 0, 0, 0, 1);
    ASSERT_TRUE(r.AsBitmap(&port, 1, shape));
    // The shape is 10 wide, with 1 pixel added on each side. World x = 30 therefore lands on pixel
    // 1, which is why the frame is looked for at (1, 1) and the fill at (5, 3).
    EXPECT_EQ(shape.width, 12); // the pen's margin on each side
    Image s = Shown(shape);
    EXPECT_EQ(s.At(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(s.At(5, 3), RGB(0, 255, 0));
}

TEST_F(Bitmaps, CopyKeepsItsOwnPixels) {
    auto b = Drawn();
    std::unique_ptr<TBitmap> c(b->Copy());
    ASSERT_TRUE(c);
    EXPECT_NE(c->hBits, b->hBits);
    EXPECT_NE(c->info, b->info);
    EXPECT_EQ(Bits(*c), Bits(*b));
    EXPECT_EQ(Info(*c), Info(*b));
    // The original goes first, so a copy that still shared its memory would not draw correctly
    // here.
    b.reset();
    EXPECT_EQ(Shown(*c).At(0, 0), RGB(255, 0, 0));

    // A bitmap without pixels can be copied as well and gives another one without pixels.
    TBitmap empty(0, 0, 5, 5, 1);
    std::unique_ptr<TBitmap> e(empty.Copy());
    EXPECT_EQ(e->hBits, 0);
    EXPECT_EQ(e->info, nullptr);
}

TEST_F(Bitmaps, ClipboardBitmaps) {
    TPort port;
    TBitmap b(0, 0, 0, 0, 0);
    EXPECT_FALSE(port.FromClipboard(b)); // not associated
    ASSERT_TRUE(port.AssociateScreen());
    EXPECT_FALSE(port.FromClipboard(b)); // nothing there

    HDC screen = GetDC(0);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP ddb = CreateCompatibleBitmap(screen, 16, 8);
    HGDIOBJ old = SelectObject(mem, ddb);
    PatBlt(mem, 0, 0, 16, 8, WHITENESS);
    SetPixel(mem, 3, 2, RGB(0, 128, 255));
    // The bitmap has to be out of the memory context before that context is deleted and before the
    // handle goes to the clipboard.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(0, screen);
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    // From here on the clipboard owns the handle, so the test does not delete it.
    SetClipboardData(CF_BITMAP, ddb);
    CloseClipboard();

    ASSERT_TRUE(port.FromClipboard(b));
    EXPECT_EQ(b.hDDB, 0);
    BITMAP bm{};
    // The handle still answers after the paste, so FromClipboard took a copy of the pixels and
    // left the clipboard's object alone.
    EXPECT_NE(GetObject(ddb, sizeof bm, &bm), 0); // the clipboard keeps its bitmap
    EXPECT_EQ(b.width, 16);
    EXPECT_EQ(b.height, 8);
    EXPECT_EQ(b.bitsPerPixel, 24);
    EXPECT_EQ(b.Right(), 16); // world units of the port's pixel space
    EXPECT_EQ(b.Bottom(), 8);
    port.DissociateScreen();
    Image im = Shown(b);
    EXPECT_EQ(im.At(3, 2), RGB(0, 128, 255));
    EXPECT_EQ(im.At(4, 2), RGB(255, 255, 255));
}

TEST_F(Bitmaps, SavedFilesReadByPil) {
    REQUIRE_PIL();
    auto colour = Drawn();
    std::string path = Dir() + "/colour.bmp";
    ASSERT_TRUE(colour->SaveBitmapFile(path.data()));
    int bits = 0;
    Image pil = PilRead(path, &bits);
    EXPECT_EQ(bits, 24);
    // Compares the whole picture as two readers see it: PIL from the file, and the screen port
    // from the bitmap in memory.
    EXPECT_EQ(pil, Shown(*colour));
    EXPECT_EQ(pil.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(pil.At(5, 4), RGB(0, 0, 255));

    auto mono = std::make_unique<TBitmap>(0, 0, 10, 10, 0);
    mono->mode = 0;
    TPort port;
    ASSERT_TRUE(port.Associate(mono.get()));
    TLine diagonal(0, 0, 10, 10, 0);
    diagonal.Draw(&port);
    port.DissociateBitmap();
    path = Dir() + "/mono.bmp";
    ASSERT_TRUE(mono->SaveBitmapFile(path.data()));
    std::string file = win16test::ReadFile(path);
    // 14 bytes of file header, 40 of info header, 8 for two colours and 40 of pixels. The pixels
    // begin after the first three, at 62, which is the offset checked below.
    ASSERT_EQ(file.size(), 102u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(file.substr(2, 4), Int32(102));
    EXPECT_EQ(file.substr(10, 4), Int32(62));
    pil = PilRead(path, &bits);
    EXPECT_EQ(bits, 1);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(pil.At(x, y), x == y ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x << "," << y;

    TBitmap empty(0, 0, 5, 5, 1);
    // Saving is refused without pixels, without a name and for a folder that does not exist.
    EXPECT_FALSE(empty.SaveBitmapFile(path.data()));
    EXPECT_FALSE(colour->SaveBitmapFile(nullptr));
    std::string nowhere = Dir() + "/no/such/folder/x.bmp";
    EXPECT_FALSE(colour->SaveBitmapFile(nowhere.data()));
}

TEST_F(Bitmaps, FilesMadeByPilLoad) {
    REQUIRE_PIL();
    // 1, 8 (palette and grey) and 24 bits from PIL; PIL writes no 4-bit
    // files, so that one is put together by hand and read back by PIL.
    std::string made = Python(R"(
from PIL import Image
import struct
d = r')" + Dir() + R"('
w, h = 13, 7
one = Image.new('1', (w, h))
grey = Image.new('L', (w, h))
pal = Image.new('P', (w, h))
pal.putpalette([(i * 37) % 256 for i in range(768)])
rgb = Image.new('RGB', (w, h))
for y in range(h):
    for x in range(w):
        one.putpixel((x, y), 255 if (x * 3 + y) % 4 == 0 else 0)
        grey.putpixel((x, y), (x * 19 + y * 7) % 256)
        pal.putpixel((x, y), (x * 11 + y * 5) % 256)
        rgb.putpixel((x, y), (x * 20, y * 35, (x + y) * 9))
one.save(d + '/one.bmp', dpi=(0, 0))
grey.save(d + '/grey.bmp', dpi=(0, 0))
pal.save(d + '/pal.bmp', dpi=(0, 0))
rgb.save(d + '/rgb.bmp', dpi=(0, 0))
colours = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (0, 0, 128), (255, 255, 0), (0, 255, 255),
           (255, 0, 255), (192, 192, 192), (10, 20, 30), (200, 100, 50), (1, 2, 3),
           (250, 240, 230), (90, 80, 70), (60, 160, 60), (33, 66, 99), (255, 255, 255)]
stride = ((w * 4 + 31) // 32) * 4
rows = b''
for y in reversed(range(h)):
    row = bytearray(stride)
    for x in range(w):
        v = (x + 2 * y) % 16
        row[x // 2] |= v << (0 if x % 2 else 4)
    rows += bytes(row)
table = b''.join(bytes((b, g, r, 0)) for r, g, b in colours)
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 4, 0, len(rows), 0, 0, 16, 0) + table
head = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(rows), 0, 0, 14 + len(info))
open(d + '/four.bmp', 'wb').write(head + info + rows)
print('made')
)");
    ASSERT_EQ(made, "made\n");
    // Images 13 pixels wide need padding at every depth here: at 24 bits a row is 39 bytes padded
    // to 40, at 4 bits 7 padded to 8. A wrong row length would shear the picture and fail the
    // comparison.
    struct Case {
        const char* name;
        int bits;
    } cases[] = {{"one", 1}, {"four", 4}, {"grey", 8}, {"pal", 8}, {"rgb", 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Dir() + "/" + c.name + ".bmp";
        TBitmap b(0, 0, 0, 0, 0);
        ASSERT_TRUE(b.LoadBitmapFile(path.data(), nullptr));
        EXPECT_EQ(b.bitsPerPixel, c.bits);
        // A 1-bit file makes a monochrome bitmap; the deeper ones count as colour.
        EXPECT_EQ(b.mode, c.bits > 1 ? 1 : 0);
        EXPECT_EQ(b.width, 13);
        EXPECT_EQ(b.height, 7);
        EXPECT_EQ(b.Right(), 13); // the pixel space, no resolution in the file
        EXPECT_EQ(b.Bottom(), 7);
        Image pil = PilRead(path);
        if (c.bits == 1) {
            // a monochrome bitmap shows in its pen's and brush's colours:
            // the default black pen and white brush
            EXPECT_EQ(b.info->bmiColors[1].rgbRed, 255);
        }
        EXPECT_EQ(Shown(b), pil);

        // Saved again, PIL reads the same pixels.
        std::string again = Dir() + "/again.bmp";
        ASSERT_TRUE(b.SaveBitmapFile(again.data()));
        // Loading and saving must keep the picture, though the second file need not match the
        // first byte for byte.
        EXPECT_EQ(PilRead(again), pil);
    }

    // The file's resolution gives the world size: 96 dots per inch are 13
    // and 7 pixels of 1/100 inch.
    Python("from PIL import Image\nImage.new('RGB', (48, 24)).save(r'" + Dir() +
           "/dpi.bmp', dpi=(96, 96))\n");
    TBitmap b(5, 5, 5, 5, 1);
    TGraphSpace inches(uInches, 100);
    std::string path = Dir() + "/dpi.bmp";
    ASSERT_TRUE(b.LoadBitmapFile(path.data(), &inches));
    EXPECT_EQ(b.space->units, uInches);
    // 48 pixels at 96 per inch are half an inch, 50 units of 1/100 inch, and 24 pixels are 25. The
    // top left corner stays at (5, 5).
    EXPECT_EQ(b.Right(), 5 + 50);
    EXPECT_EQ(b.Bottom(), 5 + 25);

    // Made with 10 and 10, the palette still has to end up with all 16 colours of the file.
    TPalette palette(10, 10);
    TBitmap four(0, 0, 0, 0, 1);
    path = Dir() + "/four.bmp";
    ASSERT_TRUE(four.LoadBitmapFile(path.data(), nullptr));
    four.GetPalette(palette);
    // Stops the test if colours are missing, because the next line takes the entry at index 9.
    // That entry also shows that the file's blue, green, red order was turned round.
    ASSERT_EQ(palette.getCount(), 16);
    EXPECT_EQ(palette.ColorAt(9)->crColor, RGB(200, 100, 50));
}

// Files that record their resolution, as most writers do, take their world
// size from it in every unit.
TEST_F(Bitmaps, TheFilesResolutionGivesItsSizeInEveryUnit) {
    REQUIRE_PIL();
    ASSERT_EQ(Python("from PIL import Image\n"
                     "for dpi in (72, 96, 192):\n"
                     "    Image.new('RGB', (60, 40)).save(r'" +
                     Dir() +
                     "/d%d.bmp' % dpi, dpi=(dpi, dpi))\n"
                     "print('made')\n"),
              "made\n");
    // The size is pixels * units per inch * n / dpi, with fractions cut off: 60 pixels at 96 dpi
    // in 1/100 inch are 62.5, so 62, and 40 pixels at 72 dpi in picas are 3.3, so 3. The file
    // stores whole pixels per metre, and 96 dpi is about 3779.5 of them, so the resolution read is
    // slightly off, yet 60 pixels must still come to 60 and not 59.
    struct Case {
        int dpi;
        TUnits units;
        int16_t n;
        int16_t width, height;
    } cases[] = {
        {96, uPixels, 1, 60, 40}, // the display's 96 pixels per inch
        {192, uPixels, 1, 30, 20}, {96, uPixels, 2, 120, 80},   {72, uPoints, 1, 60, 40},
        {96, uPoints, 1, 45, 30},  {96, uPoints, 10, 450, 300}, {72, uPicas, 1, 5, 3},
        {96, uPicas, 4, 15, 10},   {96, uInches, 100, 62, 41},  {96, uCentimeters, 10, 15, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, units " << c.units << " n " << c.n);
        std::string path = Dir() + "/d" + std::to_string(c.dpi) + ".bmp";
        TGraphSpace space(c.units, c.n);
        // Starts away from the origin, so the differences checked below show the size apart from
        // the position.
        TBitmap b(2, 3, 2, 3, 1);
        ASSERT_TRUE(b.LoadBitmapFile(path.data(), &space));
        EXPECT_EQ(b.width, 60);
        EXPECT_EQ(b.Right() - b.Left(), c.width);
        EXPECT_EQ(b.Bottom() - b.Top(), c.height);
    }
    // Without a space given, the bitmap's own pixel space.
    TBitmap own(0, 0, 0, 0, 1);
    std::string path = Dir() + "/d96.bmp";
    ASSERT_TRUE(own.LoadBitmapFile(path.data(), nullptr));
    EXPECT_EQ(own.Right(), 60);
    EXPECT_EQ(own.Bottom(), 40);
}

TEST_F(Bitmaps, BadFilesAreRefused) {
    // A valid 24-bit 2 x 2 file to break in each way.
    auto file = [](int32_t w, int32_t h, int bits, uint32_t used, uint32_t offset,
                   size_t pixelBytes, uint32_t headerSize = 40) {
        // The 40-byte info header field by field. headerSize changes only the number written in
        // the first field; the block itself keeps its 40 bytes.
        std::string info = Int32(int32_t(headerSize)) + Int32(w) + Int32(h) + Word(1) + Word(bits) +
                           Int32(0) + Int32(0) + Int32(0) + Int32(0) + Int32(int32_t(used)) +
                           Int32(0);
        // Four bytes for each colour the depth allows, whatever the used count says: 1024 at 8
        // bits. The invalid depths get one too, 32 bytes for 3 bits and 4 for 0, so their offsets
        // fit and the depth is what gets refused.
        std::string table(bits <= 8 ? 4u << bits : 0u, '\x40');
        // The 14 bytes of file header: mark, file size, reserved fields and pixel offset. The size
        // is left 0 in the valid files as well, so loading must not depend on it.
        return "BM" + Int32(0) + Int32(0) + Int32(int32_t(offset)) + info + table +
               std::string(pixelBytes, '\x7F');
    };
    // A 24-bit row of 2 pixels is 6 bytes padded to 8, so 16 bytes are the least that is valid and
    // 15 are one too few. At 8 bits a row is 4 bytes, 8 in all.
    struct Case {
        const char* what;
        std::string bytes;
        BOOL ok;
    } cases[] = {
        {"valid", file(2, 2, 24, 0, 54, 16), 1},
        {"valid 8 bits", file(2, 2, 8, 0, 54 + 1024, 8), 1},
        {"empty", "", 0},
        {"short header", "BM\x10\0", 0},
        {"not a bitmap", "XY" + file(2, 2, 24, 0, 54, 16).substr(2), 0},
        {"offset inside the file header", file(2, 2, 24, 0, 10, 16), 0},
        {"offset before the info header's end", file(2, 2, 24, 0, 40, 16), 0},
        {"offset beyond the file", file(2, 2, 24, 0, 0x7FFFFFF0, 16), 0},
        {"offset of 4 GB", file(2, 2, 24, 0, 0xFFFFFFFF, 16), 0},
        {"core header", file(2, 2, 24, 0, 54, 16, 12), 0},
        {"large header", file(2, 2, 24, 0, 54, 16, 124), 0},
        {"bit count 3", file(2, 2, 3, 0, 54 + 32, 16), 0},
        {"bit count 0", file(2, 2, 0, 0, 54 + 4, 16), 0},
        {"zero width", file(0, 2, 24, 0, 54, 16), 0},
        {"negative width", file(-2, 2, 24, 0, 54, 16), 0},
        {"negative height", file(2, -2, 24, 0, 54, 16), 0},
        {"huge size", file(30000, 30000, 24, 0, 54, 16), 0},
        {"size beyond 32 bits", file(0x7FFFFFFF, 0x7FFFFFFF, 32, 0, 54, 16), 0},
        {"colours beyond the info block", file(2, 2, 8, 4096, 54 + 1024, 8), 0},
        {"colour count of 2^30", file(2, 2, 8, 0x40000000, 54 + 1024, 8), 0},
        {"truncated pixels", file(2, 2, 24, 0, 54, 15), 0},
        {"no pixels", file(2, 2, 24, 0, 54, 0), 0},
    };
    // Some sizes are chosen to upset 32-bit sums. 2^30 colours of 4 bytes are 2^32, which wraps to
    // 0 and would look like an empty table; 30000 x 30000 at 24 bits is 2.7 billion bytes, beyond
    // a signed 32-bit count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = Dir() + "/bad.bmp";
        win16test::WriteFile(path, c.bytes);
        // A refused file must also clear the old picture. Starting with pixels makes that visible,
        // where an empty bitmap would pass either way.
        auto b = Drawn(); // holds pixels before
        EXPECT_EQ(b->LoadBitmapFile(path.data(), nullptr), c.ok);
        EXPECT_EQ(b->HasPixels(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(b->info, nullptr);
            EXPECT_EQ(b->hBits, 0);
        }
        TPort port;
        ASSERT_TRUE(port.AssociateScreen());
        b->Draw(&port);
        // A refused load leaves a bitmap that can still be drawn without harm: it makes no blit
        // call.
        EXPECT_EQ(Lines(port.hdc, "StretchDIBits(").size(), c.ok ? 1u : 0u);
        port.DissociateScreen();
    }
    TBitmap b(0, 0, 0, 0, 1);
    EXPECT_FALSE(b.LoadBitmapFile(nullptr, nullptr));
    std::string missing = Dir() + "/missing.bmp";
    EXPECT_FALSE(b.LoadBitmapFile(missing.data(), nullptr));
}

TEST_F(Bitmaps, Resources) {
    TApplication app("Test", GetModuleHandle(nullptr), 0, "", 0);
    TBitmap b(2, 3, 2, 3, 1);
    TGraphSpace inches(uInches, 100);
    ASSERT_TRUE(b.LoadBitmapResource("stripes", &inches));
    EXPECT_EQ(b.bitsPerPixel, 8);
    EXPECT_EQ(b.width, 5);
    EXPECT_EQ(b.height, 4);
    // The header and a full table of 256 colours, although the picture uses five.
    EXPECT_EQ(b.infoSize, 40 + 1024);
    EXPECT_EQ(b.space->units, uInches);
    // 5 x 4 pixels of the 96 dots per inch display in 1/100 inch
    EXPECT_EQ(b.Right(), 2 + 5);
    EXPECT_EQ(b.Bottom(), 3 + 4);
    Image im = Shown(b);
    // The picture runs in diagonal stripes, with the colour at (x + y) % 5: pixel (4, 3) is 7 % 5
    // = 2, the green one.
    const COLORREF colours[] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255),
                                RGB(255, 255, 255)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(im.At(x, y), colours[(x + y) % 5]) << x << "," << y;

    TBitmap byId(0, 0, 0, 0, 1);
    ASSERT_TRUE(byId.LoadBitmapResource(int16_t(7), nullptr));
    // The resource with this number holds the same pixels as the named one, so both ways of
    // loading can be compared directly.
    EXPECT_EQ(Bits(byId), Bits(b));
    EXPECT_FALSE(byId.LoadBitmapResource("nosuch", nullptr));
    EXPECT_NE(byId.hBits, 0); // a missing resource changes nothing
}

TEST_F(Bitmaps, StoredForm) {
    auto b = Drawn();
    std::string stored = Stored(b.get());
    std::string bits = Bits(*b), info = Info(*b);
    // The stored object ends with the depth, the pixel count and bytes, the info count and bytes,
    // and a closing bracket. Comparing from the end avoids spelling out the fields in front.
    std::string tail =
        Word(24) + Int32(int32_t(bits.size())) + bits + Int32(b->infoSize) + info + "]";
    // Without this, the subtraction in the next line could wrap and substr would throw.
    ASSERT_GT(stored.size(), tail.size());
    EXPECT_EQ(stored.substr(stored.size() - tail.size()), tail);
    EXPECT_EQ(stored.substr(0, 10), NewObject("TBitmap", "").substr(0, 10));

    auto back = RoundTrip(b.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->isA(), 10033);
    EXPECT_EQ(Bits(*back), bits);
    EXPECT_EQ(Info(*back), info);
    EXPECT_EQ(back->width, 20);
    EXPECT_EQ(back->height, 10);
    EXPECT_EQ(back->mode, 1);
    EXPECT_EQ(back->bTempDDB, 1);
    EXPECT_EQ(back->hDDB, 0);
    ASSERT_TRUE(back->space);
    EXPECT_EQ(back->space->units, uPixels);
    EXPECT_EQ(Shown(*back), Shown(*b));

    // The null tools come back as themselves.
    TBitmap bare(0, 0, 4, 4, 1);
    auto again = RoundTrip(&bare);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pen, TGraphic::NullPen);
    EXPECT_EQ(again->brush, TGraphic::NullBrush);
    EXPECT_EQ(again->hBits, 0);
    EXPECT_EQ(again->info, nullptr);
}

TEST_F(Bitmaps, BadStoredCountsFailCleanly) {
    auto b = Drawn();
    std::string stored = Stored(b.get());
    std::string bits = Bits(*b), info = Info(*b);
    // Steps back over the tail to where the depth word starts: 2 for the depth, 4 and the pixels,
    // 4 and the info block, 1 for the bracket. For this bitmap that is 2 + 4 + 600 + 4 + 40 + 1 =
    // 651 bytes from the end.
    size_t at = stored.size() - (2 + 4 + bits.size() + 4 + info.size() + 1);
    std::string head = stored.substr(0, at) + Word(24);
    std::string big = info;
    // Width and height stand at offsets 4 and 8 of the header. At 1000 x 1000 it asks for
    // 3,000,000 bytes where 600 are stored.
    big.replace(4, 8, Int32(1000) + Int32(1000)); // the header claims 1000 x 1000
    std::string used = info;
    // The used colour count stands at offset 32 of the header.
    used.replace(32, 4, Int32(0x40000000));
    struct Case {
        const char* what;
        std::string bytes;
        // Independent of the next field: a stream can be read to its end and still give a header
        // that does not fit its pixels, and one cut short in the info block can still leave a
        // picture to draw.
        bool fails;  // the stream ends failed
        bool pixels; // what was read can be drawn
    } cases[] = {
        {"as stored", stored, false, true},
        {"cut inside the pixels", head + Int32(int32_t(bits.size())) + bits.substr(0, 100), true,
         false},
        {"cut before the info", head + Int32(int32_t(bits.size())) + bits, true, false},
        // what GDI reads of a 24-bit header stands in its first 20 bytes
        {"cut inside the info",
         head + Int32(int32_t(bits.size())) + bits + Int32(40) + info.substr(0, 20), true, true},
        {"negative pixel count", head + Int32(-5) + bits + Int32(40) + info + "]", true, false},
        {"pixel count of 2 GB", head + Int32(0x7FFFFFFF) + bits + Int32(40) + info + "]", true,
         false},
        {"negative info count", head + Int32(int32_t(bits.size())) + bits + Int32(-1) + info + "]",
         true, false},
        {"info count below a header",
         head + Int32(int32_t(bits.size())) + bits + Int32(12) + info.substr(0, 12) + "]", true,
         false},
        {"info count of 2 GB",
         head + Int32(int32_t(bits.size())) + bits + Int32(0x7FFFFFFF) + info + "]", true, false},
        {"header larger than the pixels",
         head + Int32(int32_t(bits.size())) + bits + Int32(40) + big + "]", false, false},
        {"colour count beyond the block",
         head + Int32(int32_t(bits.size())) + bits + Int32(40) + used + "]", false, true},
        {"fewer pixels than the header",
         head + Int32(100) + bits.substr(0, 100) + Int32(40) + info + "]", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Read<TBitmap> r(c.bytes);
        EXPECT_EQ(bool(r.is.fail()), c.fails);
        win16test::ClearMessageBoxes();
        // No object at all is accepted, but only if the stream reports the failure.
        if (!r.obj) {
            EXPECT_TRUE(c.fails);
            continue;
        }
        TBitmap& got = *r.obj;
        // 24 bits have no colour table: the count is not looked at
        EXPECT_EQ(bool(got.HasPixels()), c.pixels);
        TPort port;
        ASSERT_TRUE(port.AssociateScreen());
        got.Draw(&port);
        EXPECT_EQ(Lines(port.hdc, "StretchDIBits(").size(), c.pixels ? 1u : 0u);
        port.DissociateScreen();
        // The copy is not looked at. Making and freeing it runs Copy over each damaged state, just
        // as the lines below do for saving and storing.
        std::unique_ptr<TBitmap> copy(got.Copy());
        std::string path = Dir() + "/read.bmp";
        EXPECT_EQ(bool(got.SaveBitmapFile(path.data())), c.pixels);
        EXPECT_EQ(Stored(&got).empty(), false);
        if (!c.pixels) {
            EXPECT_EQ(got.AsDDB(port.hdc), 0);
        }
    }
}

TEST_F(Bitmaps, FailedAllocations) {
    auto b = Drawn();
    std::string stored = Stored(b.get());
    std::string bits = Bits(*b);
    // Each allocation of a read fails in turn: what is read is whole or
    // without pixel data, and the pixel bytes passed over leave the info
    // block to be read.
    bool passedOver = false;
    win16test::EachAllocationFailing([&] {
        Read<TBitmap> r(stored);
        // Turns the injected failure off, so that the checks and the drawing below run with memory
        // available and test just what the read left behind.
        win16test::FailAllocation(0);
        win16test::ClearMessageBoxes();
        if (!r.obj) return;
        // Info without pixels on a stream that has not failed: the memory for the pixels was
        // refused, yet the reader skipped their bytes and found the info block in its place.
        if (!r.obj->hBits && r.obj->info && !r.is.fail()) passedOver = true;
        if (r.obj->HasPixels()) {
            EXPECT_EQ(Bits(*r.obj), bits);
        }
        TPort port;
        ASSERT_TRUE(port.AssociateScreen());
        r.obj->Draw(&port);
        port.DissociateScreen();
    });
    // Makes sure that at least one of the runs took that path; otherwise the loop above would
    // prove nothing about it.
    EXPECT_TRUE(passedOver);

    // Drawing into a bitmap when memory runs out on the way back.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        TPort port;
        TBitmap d(0, 0, 10, 10, 1);
        // Counted before the port takes the bitmap, so what remains later can be set against this
        // state.
        int blocks = win16test::LiveBlocks(), objects = win16test::GdiObjectCount();
        ASSERT_TRUE(port.Associate(&d));
        // Armed after Associate, so the n-th allocation that fails is one made while the bitmap is
        // handed back.
        win16test::FailAllocation(n);
        port.DissociateBitmap();
        bool injected = win16test::InjectedFailures() > 0;
        win16test::FailAllocation(0);
        // Pixels and info go together: if either is left, the two must form a bitmap that can be
        // drawn.
        EXPECT_EQ(bool(d.info) || bool(d.hBits), bool(d.HasPixels()));
        EXPECT_EQ(win16test::OpenDCs(), 0);
        // Nothing more than the pixel data it kept.
        EXPECT_EQ(win16test::LiveBlocks(), blocks + bool(d.info) + bool(d.hBits));
        EXPECT_EQ(win16test::GdiObjectCount(), objects);
        // No failure was injected, so n is past the last allocation. This final run has checked
        // the normal path as well.
        if (!injected) break;
    }
}
