// The printing escapes of printer contexts: documents and pages as the
// spooler keeps them, the abort procedure, the page's geometry, device modes
// that turn the page, and the port environments.
#include <gtest/gtest.h>
#include <print.h>
#include <require.h>
#include <win16test.h>
#include <windows.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using win16test::Device;

namespace {

// Counting gets no pointer to its caller's data, so the count and the answer it gives live at
// namespace scope. Printing::SetUp puts both back before each test, because a FALSE left over
// would abort the next test's document.
int calls = 0;
BOOL answer = TRUE;
BOOL CALLBACK Counting(HDC, int) {
    ++calls;
    return answer;
}

// The text goes in as Escape's input with n as its byte count, so n and not a terminating zero
// sets how much of it is used. Escapes that need an output structure call Escape directly.
int Esc(HDC dc, int escape, const char* in = nullptr, int n = 0) {
    return Escape(dc, escape, n, in, nullptr);
}

// Gives each test a fresh context on a small printer page whose numbers agree: 85 by 110 pixels at
// 10 per inch is 8.5 by 11 inches, or about 216 by 279 mm. The metrics are set before the context
// is created.
class Printing : public testing::Test {
protected:
    void SetUp() override {
        win16test::SetDeviceMetrics(Device::Printer, 85, 110, 216, 279, 10, 10);
        calls = 0;
        answer = TRUE;
        dc = CreateDC("KJLASER", "Laser", "LPT1:", nullptr);
        ASSERT_NE(dc, 0);
    }
    void TearDown() override {
        // A test that deletes the context itself sets dc to 0, which keeps it from being deleted
        // twice here.
        if (dc) DeleteDC(dc);
    }
    HDC dc = 0;
};

} // namespace

TEST_F(Printing, DocumentsKeepTheirPages) {
    // SETABORTPROC takes the procedure itself as the input pointer, hence the cast of a function
    // address to LPCSTR.
    ASSERT_EQ(Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(&Counting), nullptr), 1);
    EXPECT_EQ(Esc(dc, NEWFRAME), SP_ERROR); // no document yet
    // The count of 6 cuts the title: of "Report and more" the document keeps "Report", as checked
    // below.
    ASSERT_EQ(Esc(dc, STARTDOC, "Report and more", 6), 1);
    EXPECT_EQ(Esc(dc, STARTDOC, "Again", 5), SP_ERROR);
    // Each page gets its own mark. This block covers 10 to 29 both ways, so pixel 15,15 is black
    // on page 0; the next covers 50 to 59 and puts 55,55 on page 1. A page that leaked into its
    // neighbour would show up in the PrintedPixel checks.
    PatBlt(dc, 10, 10, 20, 20, BLACKNESS);
    EXPECT_EQ(Esc(dc, NEWFRAME), 1);
    EXPECT_EQ(win16test::Pixel(dc, 15, 15), RGB(255, 255, 255)); // a blank page follows
    PatBlt(dc, 50, 50, 10, 10, BLACKNESS);
    EXPECT_EQ(Esc(dc, NEWFRAME), 1);
    EXPECT_EQ(Esc(dc, NEWFRAME), 1); // an empty page
    EXPECT_EQ(Esc(dc, ENDDOC), 1);
    EXPECT_EQ(Esc(dc, ENDDOC), SP_ERROR);
    // Three NEWFRAMEs were accepted. The one refused before STARTDOC and the two ENDDOCs did not
    // reach the procedure.
    EXPECT_EQ(calls, 3); // once for every page

    auto docs = win16test::PrintedDocuments();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].title, "Report");
    EXPECT_EQ(docs[0].driver, "KJLASER");
    EXPECT_EQ(docs[0].device, "Laser");
    EXPECT_EQ(docs[0].port, "LPT1:");
    EXPECT_TRUE(docs[0].ended);
    EXPECT_FALSE(docs[0].aborted);
    ASSERT_EQ(docs[0].pages.size(), 3u);
    EXPECT_EQ(docs[0].pages[0].width, 85);
    EXPECT_EQ(docs[0].pages[0].height, 110);
    EXPECT_EQ(win16test::PrintedPixel(0, 0, 15, 15), RGB(0, 0, 0));
    EXPECT_EQ(win16test::PrintedPixel(0, 0, 55, 55), RGB(255, 255, 255));
    EXPECT_EQ(win16test::PrintedPixel(0, 1, 55, 55), RGB(0, 0, 0));
    EXPECT_EQ(win16test::PrintedPixel(0, 2, 55, 55), RGB(255, 255, 255));
    // Pages and pixels count from 0, so page 3 of three and column 85 of a page 85 wide are each
    // one past the end and answer CLR_INVALID.
    EXPECT_EQ(win16test::PrintedPixel(0, 3, 0, 0), CLR_INVALID);
    EXPECT_EQ(win16test::PrintedPixel(0, 0, 85, 0), CLR_INVALID);
    EXPECT_TRUE(win16test::SavePrintedPage(0, 1, "p.png"));
    EXPECT_FALSE(win16test::SavePrintedPage(1, 0, "q.png"));
}

TEST_F(Printing, AbortProcedureAnsweringFalseEndsTheDocument) {
    Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(&Counting), nullptr);
    ASSERT_EQ(Esc(dc, STARTDOC, "Doc", 3), 1);
    EXPECT_EQ(Esc(dc, NEWFRAME), 1);
    // The first page went through while the procedure still answered TRUE, so one page is kept.
    // The page being ended when it answers FALSE is dropped, which leaves pages.size() at 1.
    answer = FALSE;
    EXPECT_EQ(Esc(dc, NEWFRAME), SP_APPABORT);
    EXPECT_EQ(Esc(dc, NEWFRAME), SP_ERROR);
    // The first ENDDOC after an abort answers 0 and clears the ended document from the context;
    // the second then finds nothing and answers SP_ERROR, as it would with no STARTDOC at all.
    EXPECT_EQ(Esc(dc, ENDDOC), 0); // GDI had ended it
    EXPECT_EQ(Esc(dc, ENDDOC), SP_ERROR);
    auto docs = win16test::PrintedDocuments();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_TRUE(docs[0].aborted);
    EXPECT_FALSE(docs[0].ended);
    EXPECT_EQ(docs[0].error, SP_APPABORT);
    EXPECT_EQ(docs[0].pages.size(), 1u);
}

TEST_F(Printing, InjectedFailuresAndAbandonedDocuments) {
    ASSERT_EQ(Esc(dc, STARTDOC, "Full", 4), 1);
    // The injected failure ends the document just as a real one would: the ABORTDOC after it
    // answers 0, while the same call on the still open "Second" answers 1. Either way a new
    // STARTDOC is accepted afterwards.
    win16test::FailNextEscape(NEWFRAME, SP_OUTOFDISK);
    EXPECT_EQ(Esc(dc, NEWFRAME), SP_OUTOFDISK);
    EXPECT_EQ(Esc(dc, ABORTDOC), 0);
    ASSERT_EQ(Esc(dc, STARTDOC, "Second", 6), 1);
    EXPECT_EQ(Esc(dc, ABORTDOC), 1);
    ASSERT_EQ(Esc(dc, STARTDOC, "Left", 4), 1);
    // Deleting the context with a document still open must abort that document, so it appears in
    // the list as the third one, aborted and not ended.
    EXPECT_TRUE(DeleteDC(dc));
    dc = 0;
    auto docs = win16test::PrintedDocuments();
    ASSERT_EQ(docs.size(), 3u);
    EXPECT_EQ(docs[0].error, SP_OUTOFDISK);
    for (const auto& d : docs) {
        EXPECT_TRUE(d.aborted) << d.title;
        EXPECT_FALSE(d.ended) << d.title;
    }
}

TEST_F(Printing, QueriesAndGeometry) {
    struct Case {
        // QUERYESCSUPPORT reads the escape's number through the input pointer as a 16-bit value,
        // so the field is int16_t and the count passed is 2.
        int16_t escape;
        int supported;
    } cases[] = {{NEWFRAME, 1},     {STARTDOC, 1}, {GETPHYSPAGESIZE, 1}, {GETPRINTINGOFFSET, 1},
                 {SETABORTPROC, 1}, {NEXTBAND, 0}, {SETCOLORTABLE, 0},   {999, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&c.escape), nullptr),
                  c.supported)
            << c.escape;
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 0, nullptr, nullptr), 0);

    POINT pt{};
    ASSERT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &pt), 1);
    EXPECT_EQ(pt.x, 85);
    EXPECT_EQ(pt.y, 110);
    // The context already exists, so these checks show that a new physical page size and offset
    // are seen by open contexts too.
    win16test::SetPrinterPage(90, 120, 2, 5);
    Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &pt);
    EXPECT_EQ(pt.x, 90);
    EXPECT_EQ(pt.y, 120);
    Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &pt);
    EXPECT_EQ(pt.x, 2);
    EXPECT_EQ(pt.y, 5);
    EXPECT_EQ(Escape(dc, GETSCALINGFACTOR, 0, nullptr, nullptr), SP_ERROR);

    // An information context answers the questions but prints nothing.
    HDC ic = CreateIC("KJLASER", "Laser", "LPT1:", nullptr);
    EXPECT_EQ(Escape(ic, GETPRINTINGOFFSET, 0, nullptr, &pt), 1);
    EXPECT_EQ(Esc(ic, STARTDOC, "No", 2), SP_ERROR);
    DeleteDC(ic);
    // The display knows none of them; an unknown context fails.
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(Esc(screen, STARTDOC, "No", 2), 0);
    DeleteDC(screen);
    EXPECT_EQ(Esc(0x1234, NEWFRAME), SP_ERROR);
}

TEST_F(Printing, LandscapeDeviceModeTurnsThePage) {
    DEVMODE dm{};
    dm.dmSize = sizeof dm;
    // dmFields says which members count. The orientation is ignored unless DM_ORIENTATION is set,
    // which the second context shows by reusing the same structure with the field mask cleared.
    dm.dmFields = DM_ORIENTATION;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    // Width and height already differ; the resolutions 10 and 12 and the offsets 2 and 5 differ
    // too, so a pair that was not swapped on the turned page can't pass unnoticed.
    win16test::SetDeviceMetrics(Device::Printer, 85, 110, 216, 279, 10, 12);
    win16test::SetPrinterPage(0, 0, 2, 5);
    HDC turned = CreateDC("KJLASER", "Laser", "LPT1:", &dm);
    dm.dmFields = 0; // the orientation is not among the fields given
    HDC upright = CreateDC("KJLASER", "Laser", "LPT1:", &dm);
    struct Case {
        int index, turned, upright;
    } cases[] = {{HORZRES, 110, 85},   {VERTRES, 85, 110},   {HORZSIZE, 279, 216},
                 {VERTSIZE, 216, 279}, {LOGPIXELSX, 12, 10}, {LOGPIXELSY, 10, 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetDeviceCaps(turned, c.index), c.turned) << c.index;
        EXPECT_EQ(GetDeviceCaps(upright, c.index), c.upright) << c.index;
    }
    POINT pt{};
    Escape(turned, GETPRINTINGOFFSET, 0, nullptr, &pt);
    EXPECT_EQ(pt.x, 5);
    EXPECT_EQ(pt.y, 2);
    ASSERT_EQ(Esc(turned, STARTDOC, "Wide", 4), 1);
    // Column 100 exists only on the turned page, which is 110 wide; the upright one ends at 84.
    PatBlt(turned, 100, 5, 5, 5, BLACKNESS);
    Esc(turned, ENDDOC);
    auto docs = win16test::PrintedDocuments();
    ASSERT_EQ(docs.size(), 1u);
    // ENDDOC without NEWFRAME keeps no page.
    EXPECT_TRUE(docs[0].pages.empty());
    DeleteDC(turned);
    DeleteDC(upright);
}

TEST_F(Printing, EnvironmentsByPort) {
    const char data[] = "abc";
    // The port's name matches without regard to case or to its final colon: what is stored under
    // "lpt1:" is read back as "LPT1" and "LPT1:". The size is 4, as sizeof counts the terminating
    // zero.
    EXPECT_EQ(SetEnvironment("lpt1:", data, sizeof data), int(sizeof data));
    char out[8] = "";
    EXPECT_EQ(GetEnvironment("LPT1", out, sizeof out), int(sizeof data));
    EXPECT_STREQ(out, "abc");
    // A buffer too small gets what fits, and the answer is the number of bytes copied, 2 here, not
    // the 4 stored.
    EXPECT_EQ(GetEnvironment("LPT1:", out, 2), 2);
    EXPECT_EQ(GetEnvironment("COM1:", out, sizeof out), 0);
    // A null environment removes the stored one. The answer is -1 when there was one to remove and
    // 0 when there was none.
    EXPECT_EQ(SetEnvironment("LPT1:", nullptr, 0), -1);
    EXPECT_EQ(SetEnvironment("LPT1:", nullptr, 0), 0);
    EXPECT_EQ(GetEnvironment("LPT1:", nullptr, 0), 0);
}

// ---- jobs as files ----

namespace {

// Under scripts/test a missing checking tool fails; a hand run skips.
#define REQUIRE_TOOL(path)                                                                         \
    do {                                                                                           \
        if (access(path, X_OK) != 0) KJ_MISSING(std::string(path) + " (poppler-utils)");           \
    } while (0)
// Importing the module is the test, since python3 can be present and executable without PIL.
#define REQUIRE_PIL()                                                                              \
    do {                                                                                           \
        if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0)                      \
            KJ_MISSING("Debian's python3 with python3-pil");                                       \
    } while (0)

// Runs a command and returns its standard output. The exit status is dropped, and a popen failure
// gives an empty string, so callers notice trouble through the text alone; those that compare it
// add 2>&1 to have the error message in the failed expectation.
std::string Shell(const std::string& command) {
    std::string out;
    FILE* f = popen(command.c_str(), "r");
    if (!f) return out;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, f))
        out.append(buf, n);
    pclose(f);
    return out;
}

// The value of "Key:" in pdfinfo's answer.
std::string Info(const std::string& pdf, const std::string& key) {
    std::string out = Shell("/usr/bin/pdfinfo '" + pdf + "' 2>&1");
    size_t at = out.find(key + ":");
    // The whole output follows "(none)", so a failed comparison shows what pdfinfo said, including
    // its errors.
    if (at == std::string::npos) return "(none) " + out;
    // For the key "Pages" and a line "Pages:  2", the search starts after the colon, skips the
    // blanks and returns "2". On a last line without a newline, find gives npos and substr stops
    // at the end of the text.
    size_t start = out.find_first_not_of(' ', at + key.size() + 1);
    return out.substr(start, out.find('\n', start) - start);
}

// Two images as PIL sees them: their sizes and the number of pixels that
// differ; with edges, only pixels away from an edge of the second count (a
// renderer blends an image's pixels a little where they change); box crops
// the first (left, top, right, bottom).
std::string Compare(const std::string& a, const std::string& b, const std::string& box = "",
                    bool edges = false) {
    // The script is handed to the shell inside double quotes, so it must contain no double quote,
    // dollar sign, backquote or backslash; its own strings use single quotes. It prints both sizes
    // and then the count, as in "(480, 792) (480, 792) 0", but the sizes alone when they differ. A
    // pixel's difference is the largest of its three channels', so a change in one colour is
    // enough to count it.
    std::string script = R"(
import sys
from PIL import Image, ImageChops, ImageFilter
def most(im):
    r, g, b = im.split()
    return ImageChops.lighter(ImageChops.lighter(r, g), b)
a = Image.open(sys.argv[1]).convert('RGB')
if sys.argv[3]:
    a = a.crop(tuple(int(v) for v in sys.argv[3].split(',')))
b = Image.open(sys.argv[2]).convert('RGB')
if a.size != b.size:
    print(a.size, b.size)
    sys.exit()
d = most(ImageChops.difference(a, b)).getdata()
if sys.argv[4] == '1':
    e = most(ImageChops.difference(b.filter(ImageFilter.MaxFilter(3)),
                                   b.filter(ImageFilter.MinFilter(3)))).getdata()
else:
    e = [0] * len(d)
print(a.size, b.size, sum(1 for x, y in zip(d, e) if x and not y))
)";
    // The box is quoted even when empty, so that it still fills argv[3] and the edges flag stays
    // argv[4]. The paths stand in single quotes and must not contain one.
    return Shell("/usr/bin/python3 -c \"" + script + "\" '" + a + "' '" + b + "' '" + box + "' " +
                 (edges ? "1" : "0") + " 2>&1");
}

// Drive C: stands for the root of the host's file system here: "/tmp/a.pdf" becomes
// "C:\tmp\a.pdf".
std::string DosPath(const std::string& host) {
    std::string d = "C:" + host;
    for (char& c : d)
        if (c == '/') c = '\\';
    return d;
}

// Builds a device mode that sets orientation, paper and quality. The length is in tenths of a
// millimetre and is announced in dmFields only when it isn't 0: 1778 is 177.8 mm, or 7 inches.
DEVMODE Mode(int16_t orientation, int16_t paper, int16_t quality, int16_t length = 0) {
    DEVMODE dm{};
    dm.dmSize = sizeof dm;
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY | (length ? DM_PAPERLENGTH : 0);
    dm.dmOrientation = orientation;
    dm.dmPaperSize = paper;
    dm.dmPrintQuality = quality;
    dm.dmPaperLength = length;
    return dm;
}

// A page with a red block and a black bar in it.
void DrawPage(HDC dc, int n) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, red);
    // The page number moves both shapes, so that pages can be told apart. Page 1 has its red block
    // at columns 41 to 240 and its bar at rows 301 to 308.
    PatBlt(dc, 40 + n % 50, 60, 200, 120, PATCOPY);
    // The brush must be out of the context before it is deleted, since GDI objects may not be
    // deleted while selected.
    SelectObject(dc, old);
    DeleteObject(red);
    PatBlt(dc, 10, 300 + n % 100, 400, 8, BLACKNESS);
}

// Works with the KJLASER and KJDOT drivers and the files they write, where the fixture above looks
// at the escapes on a page of set metrics. SetUp turns on PngPages, which puts a PNG of each page
// beside the PDF for the pixel comparisons.
class Spooling : public testing::Test {
protected:
    void SetUp() override {
        win16test::WriteFile("WIN.INI", "[devices]\nLaser=KJLASER,LPT1:\nDots=KJDOT,COM1:\n"
                                        "[spooler]\nPngPages=yes\n");
    }
    // A job of pages pages on a new context; the document printed.
    win16test::PrintedDocument Print(const char* driver, const char* port, const DEVMODE* dm,
                                     int pages, const void* docInfo = nullptr) {
        HDC dc = CreateDC(driver, driver, port, dm);
        EXPECT_NE(dc, 0);
        // The input count 3 is the length of "Job". A DOCINFO, when given, travels in the
        // parameter Escape otherwise uses for output, which is why the const is cast away.
        int started = Escape(dc, STARTDOC, 3, "Job", const_cast<void*>(docInfo));
        EXPECT_GT(started, 0);
        // EXPECT is used because the ASSERT macros return without a value and can't stand in a
        // function that returns one. The check of started stops the loop and the ENDDOC after a
        // refused STARTDOC.
        for (int i = 0; started > 0 && i < pages; ++i) {
            DrawPage(dc, i);
            EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
        }
        if (started > 0) {
            EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
        }
        DeleteDC(dc);
        auto docs = win16test::PrintedDocuments();
        // The newest document is last. With none on record, an empty one is returned, so a
        // caller's comparisons fail instead of reading past the list.
        return docs.empty() ? win16test::PrintedDocument{} : docs.back();
    }
};

// The second number in statm is the resident set in pages, so it is multiplied by the page size.
// An unreadable file gives 0.
long ResidentBytes() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    long size = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

} // namespace

TEST_F(Spooling, LaserJobIsAPdfThatPopplerRendersAsItWasDrawn) {
    REQUIRE_TOOL("/usr/bin/pdfinfo");
    REQUIRE_TOOL("/usr/bin/pdftoppm");
    REQUIRE_PIL();
    // Letter paper at 150 dots per inch gives 8.5 * 150 = 1275 by 11 * 150 = 1650 pixels;
    // pdfinfo's 612 by 792 points are the same inches times 72.
    DEVMODE dm = Mode(DMORIENT_PORTRAIT, DMPAPER_LETTER, 150);
    auto doc = Print("KJLASER", "LPT1:", &dm, 2);
    // A printer port spools into the spool folder of the Windows directory.
    EXPECT_EQ(doc.file, win16test::WindowsDir() + "/SPOOL/JOB00001.PDF");
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(doc.pages[0].width, 1275);
    EXPECT_EQ(doc.pages[0].height, 1650);
    EXPECT_EQ(Info(doc.file, "Pages"), "2");
    EXPECT_EQ(Info(doc.file, "Page size"), "612 x 792 pts (letter)");
    ASSERT_EQ(doc.pngs.size(), 2u);
    EXPECT_EQ(doc.pngs[1], win16test::WindowsDir() + "/SPOOL/JOB00001-002.PNG");

    // The PDF's second page at the device's resolution is the PNG page (but
    // for poppler's blending at the edges), and that is what the test
    // interface reads, pixel for pixel.
    std::string rendered = win16test::WindowsDir() + "/rendered";
    // Rendering at 150 gives one pixel for each device dot, and smoothing is off, so the result
    // can be compared with the PNG pixel by pixel.
    Shell("/usr/bin/pdftoppm -r 150 -f 2 -l 2 -aa no -aaVector no -singlefile -png '" + doc.file +
          "' '" + rendered + "'");
    EXPECT_EQ(Compare(rendered + ".png", doc.pngs[1], "", true), "(1275, 1650) (1275, 1650) 0\n");
    EXPECT_EQ(win16test::PrintedPixel(0, 1, 100, 100), RGB(255, 0, 0));
    EXPECT_EQ(win16test::PrintedPixel(0, 1, 20, 301), RGB(0, 0, 0));
    EXPECT_EQ(win16test::PrintedPixel(0, 1, 20, 299), RGB(255, 255, 255));
    ASSERT_TRUE(win16test::SavePrintedPage(0, 1, "back.png"));
    // SavePrintedPage has no renderer in between, so this comparison leaves edges off and demands
    // an exact match.
    EXPECT_EQ(Compare(win16test::WindowsDir() + "/back.png", doc.pngs[1]),
              "(1275, 1650) (1275, 1650) 0\n");

    // The next job takes the next number; a job without pages leaves no file.
    EXPECT_EQ(Print("KJLASER", "LPT1:", &dm, 1).file,
              win16test::WindowsDir() + "/SPOOL/JOB00002.PDF");
    EXPECT_EQ(Print("KJLASER", "LPT1:", &dm, 0).file, "");
}

TEST_F(Spooling, DeviceModesGiveThePaperAndResolution) {
    REQUIRE_TOOL("/usr/bin/pdfinfo");
    struct Case {
        const char* driver;
        DEVMODE dm;
        // The printable area and the paper are separate columns. The dot printer's head covers 8
        // of 8.5 inches, so at 120 dots it prints 960 of 1020 and starts at (1020 - 960) / 2 = 30;
        // at 60 dots the figures are 480, 510 and 15. Landscape swaps both axes, resolutions
        // included. A4 is rounded to whole dots: 210 mm at 150 is 1240, which makes the page 1240
        // / 150 * 72 = 595.2 points wide.
        int horzRes, vertRes, horzSize, vertSize, dpiX, dpiY;
        int physX, physY, offX, offY;
        const char* pageSize; // as pdfinfo gives it
    } cases[] = {
        {"KJLASER", Mode(DMORIENT_PORTRAIT, DMPAPER_LETTER, 300), 2550, 3300, 216, 279, 300, 300,
         2550, 3300, 0, 0, "612 x 792 pts (letter)"},
        {"KJLASER", Mode(DMORIENT_PORTRAIT, DMPAPER_A4, 150), 1240, 1754, 210, 297, 150, 150, 1240,
         1754, 0, 0, "595.2 x 841.92 pts (A4)"},
        {"KJLASER", Mode(DMORIENT_LANDSCAPE, DMPAPER_A4, DMRES_DRAFT), 1754, 1240, 297, 210, 150,
         150, 1754, 1240, 0, 0, "841.92 x 595.2 pts (A4)"},
        // continuous paper 8.5 inches wide, of which the head reaches 8
        {"KJDOT", Mode(DMORIENT_PORTRAIT, DMPAPER_LETTER, DMRES_HIGH), 960, 792, 203, 279, 120, 72,
         1020, 792, 30, 0, "612 x 792 pts (letter)"},
        {"KJDOT", Mode(DMORIENT_PORTRAIT, DMPAPER_FANFOLD_STD_GERMAN, 60), 480, 864, 203, 305, 60,
         72, 510, 864, 15, 0, "612 x 864 pts"},
        {"KJDOT", Mode(DMORIENT_PORTRAIT, DMPAPER_LETTER, 120, 1778), 960, 504, 203, 178, 120, 72,
         1020, 504, 30, 0, "612 x 504 pts"},
        {"KJDOT", Mode(DMORIENT_LANDSCAPE, DMPAPER_LETTER, 120), 792, 960, 279, 203, 72, 120, 792,
         1020, 0, 30, "792 x 612 pts (letter)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " " + c.pageSize);
        HDC dc = CreateDC(c.driver, c.driver, "LPT1:", &c.dm);
        ASSERT_NE(dc, 0);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.horzRes);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.vertRes);
        EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), c.horzSize);
        EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), c.vertSize);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.dpiX);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.dpiY);
        POINT pt{};
        Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &pt);
        EXPECT_EQ(pt.x, c.physX);
        EXPECT_EQ(pt.y, c.physY);
        Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &pt);
        EXPECT_EQ(pt.x, c.offX);
        EXPECT_EQ(pt.y, c.offY);
        // MM_LOENGLISH counts hundredths of the device's own inch.
        SetMapMode(dc, MM_LOENGLISH);
        // The y axis points up in this mapping mode, so -100 is one inch down the page and comes
        // out as a positive device coordinate.
        POINT inch{100, -100};
        LPtoDP(dc, &inch, 1);
        EXPECT_EQ(inch.x, c.dpiX);
        EXPECT_EQ(inch.y, c.dpiY);
        DeleteDC(dc);
        auto doc = Print(c.driver, "LPT1:", &c.dm, 1);
        ASSERT_EQ(doc.pages.size(), 1u);
        // The kept page is as large as the printable area, while the PDF's page is the whole
        // paper: 960 dots at 120 are 8 inches, yet pdfinfo reports 612 points, or 8.5.
        EXPECT_EQ(doc.pages[0].width, c.horzRes);
        EXPECT_EQ(doc.pages[0].height, c.vertRes);
        EXPECT_EQ(Info(doc.file, "Page size"), c.pageSize);
    }
}

TEST_F(Spooling, DotMatrixPageSitsOnItsPaperWithItsOwnDots) {
    REQUIRE_TOOL("/usr/bin/pdftoppm");
    REQUIRE_PIL();
    // The driver's own settings (WIN.INI [Dots,COM1:]) without a device mode.
    win16test::WriteFile("WIN.INI", "[spooler]\nPngPages=yes\n[KJDOT,COM1:]\nResolution=60\n");
    auto doc = Print("KJDOT", "COM1:", nullptr, 1);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].width, 480);
    ASSERT_EQ(doc.pngs.size(), 1u);
    std::string rendered = win16test::WindowsDir() + "/dots";
    // The dots are not square, so each axis is rendered at its own resolution. The paper comes out
    // 8.5 * 60 = 510 wide, and the box cuts away the 15 columns on either side that the head does
    // not reach, leaving 495 - 15 = 480.
    Shell("/usr/bin/pdftoppm -rx 60 -ry 72 -aa no -aaVector no -singlefile -png '" + doc.file +
          "' '" + rendered + "'");
    EXPECT_EQ(Compare(rendered + ".png", doc.pngs[0], "15,0,495,792", true),
              "(480, 792) (480, 792) 0\n");
}

TEST_F(Spooling, PortsNamingFilesReceiveTheJob) {
    const std::string dir = win16test::WindowsDir();
    DEVMODE dm = Mode(DMORIENT_PORTRAIT, DMPAPER_LETTER, 150);
    std::filesystem::create_directories(dir + "/Out");
    // A port that is a DOS path; the folder's case does not matter.
    auto doc = Print("KJLASER", DosPath(dir + "/OUT/REPORT.PDF").c_str(), &dm, 1);
    EXPECT_EQ(doc.file, dir + "/Out/REPORT.PDF");
    EXPECT_TRUE(std::filesystem::exists(doc.file));
    ASSERT_EQ(doc.pngs.size(), 1u);
    EXPECT_EQ(doc.pngs[0], dir + "/Out/REPORT-001.PNG");

    // FILE: asks for the name; no answer (or an empty one) cancels the job.
    win16test::AnswerPrintToFile(DosPath(dir + "/asked.pdf"));
    EXPECT_EQ(Print("KJLASER", "FILE:", &dm, 1).file, dir + "/asked.pdf");
    HDC dc = CreateDC("KJLASER", "Laser", "FILE:", &dm);
    EXPECT_EQ(Escape(dc, STARTDOC, 3, "Job", nullptr), SP_USERABORT);
    win16test::AnswerPrintToFile("");
    EXPECT_EQ(Escape(dc, STARTDOC, 3, "Job", nullptr), SP_USERABORT);
    // STARTDOC's DOCINFO names the output in place of the port.
    DOCINFO info{sizeof(DOCINFO), nullptr, nullptr};
    // The structure holds a bare pointer into this string, so the string must outlive the STARTDOC
    // call.
    std::string named = DosPath(dir + "/named.pdf");
    info.lpszOutput = named.data();
    // This context is still on FILE: with no answer waiting, so success here shows that the name
    // in the structure was used without asking.
    ASSERT_GT(Escape(dc, STARTDOC, 3, "Job", &info), 0);
    Escape(dc, NEWFRAME, 0, nullptr, nullptr);
    Escape(dc, ENDDOC, 0, nullptr, nullptr);
    DeleteDC(dc);
    EXPECT_EQ(win16test::PrintedDocuments().back().file, dir + "/named.pdf");

    // The spool folder is WIN.INI's; a file that cannot be made fails the job.
    win16test::WriteFile("WIN.INI", "[spooler]\nDirectory=" + DosPath(dir + "/Queue") + "\n");
    EXPECT_EQ(Print("KJLASER", "LPT2:", &dm, 1).file, dir + "/Queue/JOB00001.PDF");
    // LPT1.DOS has a dot like a file name but counts as a printer port, so its job goes to the
    // spool folder.
    EXPECT_TRUE(Print("KJLASER", "LPT1.DOS", &dm, 1).file.starts_with(dir + "/Queue/"));
    dc = CreateDC("KJLASER", "Laser", DosPath(dir + "/NOSUCH/X.PDF").c_str(), &dm);
    EXPECT_EQ(Escape(dc, STARTDOC, 3, "Job", nullptr), SP_ERROR);
    DeleteDC(dc);
    // A full disk gives the job up at the page that does not fit.
    dc = CreateDC("KJLASER", "Laser", DosPath(dir + "/full.pdf").c_str(), &dm);
    ASSERT_GT(Escape(dc, STARTDOC, 3, "Job", nullptr), 0);
    DrawPage(dc, 0);
    {
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        // Only the soft limit drops, to 4096 bytes. The hard limit stays as it was, since an
        // unprivileged process could not raise it again afterwards.
        rlimit small{4096, old.rlim_max};
        // Writing past the limit raises SIGXFSZ, which by default kills the process. Ignored, it
        // lets the write fail with an error that the driver can report.
        auto sigxfsz = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        int result = Escape(dc, NEWFRAME, 0, nullptr, nullptr);
        // The limit and the handler are restored before the expectation, so that the test
        // program's own output is not held to 4096 bytes.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, sigxfsz);
        EXPECT_EQ(result, SP_OUTOFDISK);
    }
    // The failed page has already ended the document, so a further NEWFRAME finds none, and ENDDOC
    // answers 0 as it does after an abort by the procedure.
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_ERROR);
    EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(dc);
    auto full = win16test::PrintedDocuments().back();
    EXPECT_TRUE(full.aborted);
    EXPECT_EQ(full.error, SP_OUTOFDISK);
    EXPECT_TRUE(full.pages.empty());
}

TEST_F(Spooling, UnknownDriversGiveNoContext) {
    // The count of open contexts is compared at the end to show that a refused creation leaves
    // none behind.
    int before = win16test::OpenDCs();
    EXPECT_EQ(CreateDC("NOSUCH", "Gone", "LPT1:", nullptr), 0);
    EXPECT_EQ(CreateIC("NOSUCH", "Gone", "LPT1:", nullptr), 0);
    EXPECT_EQ(CreateDC("TESTPLUG", "Not a printer", "LPT1:", nullptr), 0); // no Enable entry
    EXPECT_EQ(win16test::OpenDCs(), before);
}

TEST_F(Spooling, LongJobKeepsOnePageInMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer keeps freed memory: resident size says nothing here";
#endif
    DEVMODE dm = Mode(DMORIENT_PORTRAIT, DMPAPER_LETTER, 150);
    // Replaces the fixture's WIN.INI to leave PngPages out, so this job runs without the page
    // PNGs.
    win16test::WriteFile("WIN.INI", "[devices]\nLaser=KJLASER,LPT1:\n");
    HDC dc = CreateDC("KJLASER", "Laser", "LPT1:", &dm);
    ASSERT_NE(dc, 0);
    // The size of one page at 4 bytes a pixel: 1275 * 1650 * 4, about 8.4 MB.
    const long page = long(GetDeviceCaps(dc, HORZRES)) * GetDeviceCaps(dc, VERTRES) * 4;
    ASSERT_GT(Escape(dc, STARTDOC, 4, "Long", nullptr), 0);
    // The first pages set up what every page uses.
    for (int i = 0; i < 3; ++i) {
        DrawPage(dc, i);
        ASSERT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    }
    long before = ResidentBytes();
    for (int i = 3; i < 300; ++i) {
        DrawPage(dc, i);
        ASSERT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    }
    long after = ResidentBytes();
    ASSERT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
    DeleteDC(dc);
    // If the 297 pages drawn between the two readings stayed in memory, the growth would be near
    // 2.5 GB. The bound of three pages, about 25 MB, leaves room for the allocator's ordinary
    // variation.
    EXPECT_LT(after - before, 3 * page) << "before " << before << ", after " << after;
    auto docs = win16test::PrintedDocuments();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].pages.size(), 300u);
    // The last page has index 299, where DrawPage puts the block's left edge at 40 + 49 = 89 and
    // its top at 60, so this reads the block's corner pixel.
    EXPECT_EQ(win16test::PrintedPixel(0, 299, 40 + 299 % 50, 60), RGB(255, 0, 0));
}
