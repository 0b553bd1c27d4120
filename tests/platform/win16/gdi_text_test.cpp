// Text: the stock fonts' fixed metrics, named faces through FreeType
// (checked against PIL, which draws the DejaVu fonts with FreeType too),
// alignment, tabs, DrawText and ExtTextOut, and font enumeration.
#include "gditest.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const std::string kFonts = "/usr/share/fonts/truetype/dejavu/";

// The smallest box around pixels of colour c: left, top, right, bottom.
RECT BoxOf(const Canvas& cv, COLORREF c, int w, int h) {
    // Starts turned inside out, with left and top at the far edge and right and bottom at 0, so
    // the first match sets all four sides. With no match it stays (w, h, 0, 0), and a loop over it
    // runs zero times.
    RECT b{int16_t(w), int16_t(h), 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (cv.At(x, y) == c) {
                b.left = std::min<int16_t>(b.left, int16_t(x));
                b.top = std::min<int16_t>(b.top, int16_t(y));
                // Right and bottom are one past the last pixel, so right - left is the width.
                b.right = std::max<int16_t>(b.right, int16_t(x + 1));
                b.bottom = std::max<int16_t>(b.bottom, int16_t(y + 1));
            }
    return b;
}

// The inked pixels, cropped to their box, one text row per pixel row.
std::string InkShape(const Canvas& cv, int w, int h) {
    // Colour 0 is the default black text. Cropping drops the position, so two shapes compare equal
    // wherever they were drawn; a canvas without ink gives an empty string.
    RECT b = BoxOf(cv, 0, w, h);
    std::string s;
    for (int y = b.top; y < b.bottom; ++y) {
        for (int x = b.left; x < b.right; ++x)
            s += cv.At(x, y) == 0 ? '#' : '.';
        s += '\n';
    }
    return s;
}

// A negative height asks for the em size and a positive one for the whole cell. The caller owns
// the font and deletes it once it is selected out.
HFONT Face(const char* name, int height, int weight = FW_NORMAL, int italic = 0) {
    return CreateFont(height, 0, 0, 0, weight, BYTE(italic), 0, 0, ANSI_CHARSET, 0, 0, 0, 0, name);
}

TEST(StockFonts, SystemFontCellsAndBackground) {
    Canvas c(60, 30);
    // The stock font's cells are 7 pixels wide here, so five characters take 35, by 16 high.
    EXPECT_EQ(GetTextExtent(c.dc, "Hello", 5), DWORD(MAKELONG(35, 16)));
    SetBkColor(c.dc, kRed);
    TextOut(c.dc, 5, 7, "Hello", 5);
    // the cell is filled with the background, the glyphs in the text colour
    RECT all{0, 0, 60, 30};
    RECT cell = BoxOf(c, kRed, 60, 30);
    EXPECT_EQ(cell.left, 5);
    EXPECT_EQ(cell.top, 7);
    // The cell starts at 5 and is 35 wide, so it ends at 40; from 7 down, 16 rows end at 23.
    EXPECT_EQ(cell.right, 40);
    EXPECT_EQ(cell.bottom, 23);
    RECT ink = BoxOf(c, 0, 60, 30);
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, 40);
    EXPECT_GE(ink.top, 7);
    EXPECT_LE(ink.bottom, 20); // above the descent: no descenders in "Hello"
    EXPECT_GT(c.Count(0, 60, 30), 40);
    (void)all;

    Canvas t(60, 30); // transparent text leaves the background as it is
    SetBkMode(t.dc, TRANSPARENT);
    TextOut(t.dc, 5, 7, "Hello", 5);
    EXPECT_EQ(t.Count(kRed, 60, 30), 0);
    // The glyph pixels must not depend on the background mode, which changes only what is painted
    // around them.
    EXPECT_EQ(InkShape(t, 60, 30), InkShape(c, 60, 30));
}

TEST(StockFonts, FixedFontsAndMetricsInLogicalUnits) {
    HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    // A narrow and a wide letter together take 16 pixels, two cells of 8 in the fixed font.
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "iW", 2)), 16);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetMapMode(dc, MM_TWIPS);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    // A pixel is 1440 / 96 = 15 twips, so the 16-pixel height reads 240 and the 7-pixel average
    // width 105.
    EXPECT_EQ(tm.tmHeight, 240); // 16 pixels at 96 per inch
    EXPECT_EQ(tm.tmAveCharWidth, 105);
    EXPECT_EQ(GetTextExtent(dc, "ab", 2), DWORD(MAKELONG(210, 240)));
    char face[32];
    EXPECT_EQ(GetTextFace(dc, sizeof face, face), 6);
    EXPECT_STREQ(face, "System");
    DeleteDC(dc);
}

TEST(NamedFaces, MetricsAndAdvancesMatchFreeTypeThroughPil) {
    HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    const char* text = "Hello, World";
    std::ostringstream widths;
    for (auto [face, file, weight] :
         {std::tuple{"DejaVu Sans", "DejaVuSans.ttf", FW_NORMAL},
          std::tuple{"Arial", "DejaVuSans-Bold.ttf", FW_BOLD},
          std::tuple{"Courier New", "DejaVuSansMono.ttf", FW_NORMAL},
          std::tuple{"Times New Roman", "DejaVuSerif.ttf", FW_NORMAL}}) {
        // Familiar names are answered by DejaVu faces: Arial with bold weight has to give the
        // widths of the bold sans file listed beside it.
        HFONT f = Face(face, -20, weight);
        HGDIOBJ old = SelectObject(dc, f);
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(dc, &tm));
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20) << face; // -20 asks for the em
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight) << face;
        EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
        EXPECT_EQ(HIWORD(GetTextExtent(dc, text, 12)), tm.tmHeight);
        // One line per face in the form that the Python script prints, so the order of the table
        // and of the script's list must stay the same.
        widths << file << " " << LOWORD(GetTextExtent(dc, text, 12)) << "\n";
        SelectObject(dc, old);
        DeleteObject(f);
    }
    std::string expected =
        Python("from PIL import ImageFont\n"
               "for name in ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf', 'DejaVuSansMono.ttf',"
               " 'DejaVuSerif.ttf']:\n"
               "    f = ImageFont.truetype('" +
               kFonts +
               "' + name, 20,"
               " layout_engine=ImageFont.Layout.BASIC)\n"
               "    print(name, int(sum(f.getlength(c, mode='1') for c in 'Hello, World')))\n");
    // The script's text comes back without its final line break, so one is added before comparing.
    EXPECT_EQ(widths.str(), expected + "\n");
    DeleteDC(dc);
}

TEST(NamedFaces, GlyphsAreFreeTypesMonochromeRenderings) {
    std::string mine;
    // The order must match the string in the script. The letter g goes below the baseline, so its
    // rows there are compared too.
    for (char ch : {'g', 'A', '&'}) {
        Canvas c(60, 60);
        HFONT f = Face("DejaVu Serif", -24);
        SelectObject(c.dc, f);
        SetBkMode(c.dc, TRANSPARENT);
        TextOut(c.dc, 10, 10, &ch, 1);
        // Both sides end each glyph with a dash line, so a missing row cannot be made up by the
        // next glyph.
        mine += InkShape(c, 60, 60) + "-\n";
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
    std::string pil = Python(
        "from PIL import ImageFont\n"
        "f = ImageFont.truetype('" +
        kFonts +
        "DejaVuSerif.ttf', 24,"
        " layout_engine=ImageFont.Layout.BASIC)\n"
        "for ch in 'gA&':\n"
        "    m = f.getmask(ch, mode='1')\n"
        "    w, h = m.size\n"
        "    px = [[m.getpixel((x, y)) != 0 for x in range(w)] for y in range(h)]\n"
        "    ys = [y for y in range(h) if any(px[y])]\n"
        "    xs = [x for x in range(w) if any(px[y][x] for y in range(h))]\n"
        "    for y in range(ys[0], ys[-1] + 1):\n"
        "        print(''.join('#' if px[y][x] else '.' for x in range(xs[0], xs[-1] + 1)))\n"
        "    print('-')\n");
    EXPECT_EQ(mine, pil + "\n");
}

TEST(NamedFaces, FamiliesPitchesStylesAndSizes) {
    HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    // Measures with the font selected for a moment and puts the old one back, so each width is
    // independent of the calls before it.
    auto width = [&](HFONT f, const char* s) {
        HGDIOBJ old = SelectObject(dc, f);
        int w = LOWORD(GetTextExtent(dc, s, int(std::strlen(s))));
        SelectObject(dc, old);
        return w;
    };
    HFONT mono = Face("Courier New", -16), sans = Face("Arial", -16),
          bold = Face("Arial", -16, FW_BOLD), italic = Face("Arial", -16, FW_NORMAL, 1),
          cell = Face("Arial", 30),
          family = CreateFont(-16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, FIXED_PITCH | FF_MODERN,
                              "NoSuchFace");
    // Three narrow and three wide letters are equally long only in a fixed-pitch face, which makes
    // this a test for the face chosen.
    EXPECT_EQ(width(mono, "iii"), width(mono, "WWW"));
    EXPECT_LT(width(sans, "iii"), width(sans, "WWW"));
    EXPECT_GT(width(bold, "Hello"), width(sans, "Hello"));
    EXPECT_EQ(width(italic, "Hello"), width(sans, "Hello")); // slanted, not wider
    EXPECT_EQ(width(family, "iii"), width(family, "WWW"));   // the pitch picks the face
    char face[32];
    SelectObject(dc, sans);
    GetTextFace(dc, sizeof face, face);
    // GetTextFace reports the face really in use, not the name asked for.
    EXPECT_STREQ(face, "DejaVu Sans");
    SelectObject(dc, family);
    GetTextFace(dc, sizeof face, face);
    EXPECT_STREQ(face, "DejaVu Sans Mono");
    SelectObject(dc, cell); // a positive height is the cell's
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(tm.tmHeight, 30);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, 30);
    // heights are logical units: the same on the printer's pixels, and in
    // twips a 30 twip font
    HDC printer = CreateIC("KJLASER", "PostScript Printer", "FILE:", nullptr);
    SelectObject(printer, cell);
    TEXTMETRIC ptm;
    GetTextMetrics(printer, &ptm);
    EXPECT_EQ(ptm.tmHeight, 30);
    SetMapMode(printer, MM_TWIPS);
    GetTextMetrics(printer, &ptm);
    // 30 twips are 6.25 printer pixels at 300 per inch. Rounded to 6 pixels that is 28.8 twips,
    // hence the tolerance.
    EXPECT_NEAR(ptm.tmHeight, 30, 2);
    DeleteDC(printer);
    // The screen context still holds the cell font, so the stock font goes back in before the loop
    // deletes all six.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    for (HFONT f : {mono, sans, bold, italic, cell, family})
        DeleteObject(f);
    DeleteDC(dc);
}

TEST(TextOutput, AlignmentAndTheCurrentPosition) {
    struct Case {
        UINT align;
        int left, top;
    } cases[] = {
        {TA_TOP | TA_LEFT, 30, 20},
        {TA_BASELINE | TA_LEFT, 30, 7},
        {TA_BOTTOM | TA_RIGHT, 16, 4},
        {TA_TOP | TA_CENTER, 23, 20},
    };
    // The reference point is (30, 20). Right alignment gives 30 - 14 = 16, centre 30 - 7 = 23,
    // bottom 20 - 16 = 4, and baseline 20 - 13 = 7, where 13 is the ascent.
    for (const Case& k : cases) {
        Canvas c(80, 50);
        SetBkColor(c.dc, kRed);
        SetTextAlign(c.dc, k.align);
        TextOut(c.dc, 30, 20, "ab", 2); // a cell 14 x 16
        RECT b = BoxOf(c, kRed, 80, 50);
        EXPECT_EQ(b.left, k.left) << k.align;
        EXPECT_EQ(b.top, k.top) << k.align;
    }
    Canvas c(80, 30);
    SetTextAlign(c.dc, TA_UPDATECP);
    MoveTo(c.dc, 3, 2);
    TextOut(c.dc, 50, 50, "abc", 3); // the position given is not used
    // The text starts at the current position (3, 2) and moves it on by 3 * 7 = 21; y does not
    // change. The next output continues from 24 and ends at 31.
    EXPECT_EQ(GetCurrentPosition(c.dc), DWORD(MAKELONG(24, 2)));
    TextOut(c.dc, 0, 0, "d", 1);
    EXPECT_EQ(GetCurrentPosition(c.dc), DWORD(MAKELONG(31, 2)));
}

TEST(TextOutput, TabsStandEveryEightAverageWidthsOrWhereGiven) {
    HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    // Default stops stand 8 * 7 = 56 pixels apart, so b starts at 56 and ends at 63.
    EXPECT_EQ(GetTabbedTextExtent(dc, "a\tb", 3, 0, nullptr), DWORD(MAKELONG(63, 16)));
    int16_t every20[] = {20};
    // A single value repeats as the spacing: ab ends at 14, the tab goes to 20, and c ends at 27.
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(dc, "ab\tc", 4, 1, every20)), 27);
    int16_t list[] = {10, 30};
    // Several values are the positions themselves: a ends at 7, b starts at 10 and ends at 17, and
    // c starts at 30 and ends at 37.
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(dc, "a\tb\tc", 5, 2, list)), 37);
    DeleteDC(dc);

    Canvas c(100, 20);
    SetBkColor(c.dc, kRed);
    // The last argument is where the stops are counted from. Being equal to x, it moves them along
    // with the text, so the output spans 4 to 67.
    EXPECT_EQ(TabbedTextOut(c.dc, 4, 2, "a\tb", 3, 0, nullptr, 4), LONG(MAKELONG(63, 16)));
    RECT b = BoxOf(c, kRed, 100, 20);
    EXPECT_EQ(b.left, 4);
    EXPECT_EQ(b.right, 67);
}

TEST(TextOutput, DrawTextLaysOutMeasuresAndClips) {
    HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    RECT r{10, 10, 60, 100};
    // The box is 50 wide: aaa bbb takes 49 and fits, the next word does not, so there are two
    // lines of 16.
    EXPECT_EQ(DrawText(dc, "aaa bbb ccc", -1, &r, DT_CALCRECT | DT_WORDBREAK), 32);
    EXPECT_EQ(r.right, 10 + 49); // "aaa bbb" on the first line
    EXPECT_EQ(r.bottom, 42);
    RECT p{0, 0, 100, 100};
    DrawText(dc, "&File", -1, &p, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(p.right, 28); // the prefix character takes no room
    // DT_CALCRECT overwrites the rectangle, so it is set afresh before each measurement.
    p = RECT{0, 0, 100, 100};
    DrawText(dc, "&File", -1, &p, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(p.right, 35);
    p = RECT{0, 0, 100, 100};
    // The pair \r\n counts as one break, just like a lone \n: three lines of 16 make 48.
    EXPECT_EQ(DrawText(dc, "one\r\ntwo\nthree", -1, &p, DT_CALCRECT), 48);
    DeleteDC(dc);

    Canvas c(40, 40);
    SetBkColor(c.dc, kRed);
    RECT box{0, 0, 40, 40};
    DrawText(c.dc, "ab", 2, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    RECT b = BoxOf(c, kRed, 40, 40);
    // The 14 x 16 cell is centred in 40 x 40: (40 - 14) / 2 = 13 and (40 - 16) / 2 = 12.
    EXPECT_EQ(b.left, 13);
    EXPECT_EQ(b.top, 12);
    EXPECT_EQ(b.right, 27);
    EXPECT_EQ(b.bottom, 28);

    Canvas u(40, 20); // the prefix underlines the letter after it
    SetBkMode(u.dc, TRANSPARENT);
    RECT ur{0, 0, 40, 20};
    DrawText(u.dc, "&ab", 3, &ur, DT_SINGLELINE);
    // The baseline is at 13 and the underline on row 14, where neither letter has ink. Only the 7
    // columns of the first cell may be black.
    for (int x = 0; x < 14; ++x)
        EXPECT_EQ(u.At(x, 14), x < 7 ? 0u : RGB(255, 255, 255)) << x;

    Canvas clip(20, 20); // clipped to the rectangle unless DT_NOCLIP
    SetBkColor(clip.dc, kRed);
    RECT cr{0, 0, 10, 10};
    DrawText(clip.dc, "abcdef", 6, &cr, DT_SINGLELINE);
    EXPECT_EQ(BoxOf(clip, kRed, 20, 20).right, 10);
    // Drawn over the first text. That one was cut at row 10, so a bottom of 16 can come only from
    // this unclipped call.
    DrawText(clip.dc, "abcdef", 6, &cr, DT_SINGLELINE | DT_NOCLIP | DT_RIGHT);
    EXPECT_EQ(BoxOf(clip, kRed, 20, 20).bottom, 16);
}

TEST(TextOutput, ExtTextOutFillsClipsAndSpaces) {
    Canvas c(60, 30);
    SetBkMode(c.dc, TRANSPARENT);
    SetBkColor(c.dc, kRed);
    RECT r{0, 0, 20, 30};
    ExtTextOut(c.dc, 2, 2, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWWW", 6, nullptr);
    // The filled box and the ink must add up to exactly its 600 pixels. Ink outside the box, or a
    // spot left white inside it, would break the sum.
    EXPECT_EQ(c.Count(kRed, 60, 30) + c.Count(0, 60, 30), 20 * 30);
    EXPECT_EQ(BoxOf(c, 0, 60, 30).right, 20);

    Canvas s(80, 20);
    SetBkColor(s.dc, kRed);
    int16_t dx[] = {10, 20, 5};
    // The advances replace the font's widths, the last one included: 10 + 20 + 5 = 35 instead of
    // 21.
    ExtTextOut(s.dc, 0, 0, 0, nullptr, "abc", 3, dx);
    EXPECT_EQ(BoxOf(s, kRed, 80, 20).right, 35);
}

// Collects what the callback is given, with one entry per call at the same index in each list. The
// default limit lies far above the calls expected here, so only a test that lowers it stops early.
struct Seen {
    std::vector<std::string> faces;
    std::vector<int> types;
    std::vector<DWORD> flags;
    int stopAfter = 100;
};

// The Seen object travels through the LPARAM, so it must live until the enumeration returns. The
// result is nonzero to go on and 0 to stop: with stopAfter 1 the first call already gives 0.
int CALLBACK Collect(const LOGFONT FAR* lf, const NEWTEXTMETRIC FAR* ntm, int type, LPARAM l) {
    auto* s = reinterpret_cast<Seen*>(l);
    s->faces.push_back(lf->lfFaceName);
    s->types.push_back(type);
    s->flags.push_back(DWORD(ntm->ntmFlags)); // a packed field
    return int(s->faces.size()) < s->stopAfter;
}

TEST(Fonts, EnumerationListsFamiliesAndStyles) {
    HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    Seen all;
    // Without a family name each family is reported once. The return value is that of the last
    // callback, so a complete run gives 1.
    EXPECT_EQ(EnumFontFamilies(dc, nullptr, Collect, LPARAM(&all)), 1);
    EXPECT_EQ(all.faces, (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Mono",
                                                   "DejaVu Serif", "System"}));
    EXPECT_EQ(all.types, (std::vector<int>{TRUETYPE_FONTTYPE, TRUETYPE_FONTTYPE, TRUETYPE_FONTTYPE,
                                           RASTER_FONTTYPE}));
    Seen serif;
    // With a name, matched without regard to case, the styles of that family are listed instead,
    // so the same face comes twice with different flags.
    EnumFontFamilies(dc, "dejavu serif", Collect, LPARAM(&serif));
    EXPECT_EQ(serif.faces, (std::vector<std::string>{"DejaVu Serif", "DejaVu Serif"}));
    EXPECT_EQ(serif.flags, (std::vector<DWORD>{NTM_REGULAR, NTM_BOLD}));
    Seen first;
    first.stopAfter = 1;
    EXPECT_EQ(EnumFontFamilies(dc, nullptr, Collect, LPARAM(&first)), 0);
    EXPECT_EQ(first.faces.size(), 1u);
    Seen none;
    // With no match the callback never runs and the result is 0, the same as for a stopped run;
    // only the empty list tells the two apart.
    EXPECT_EQ(EnumFontFamilies(dc, "Wingdings", Collect, LPARAM(&none)), 0);
    EXPECT_TRUE(none.faces.empty());
    DeleteDC(dc);
}

} // namespace
