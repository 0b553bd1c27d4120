// The printing escapes of printer contexts: documents and pages as the
// spooler keeps them, the abort procedure, the page's geometry, device modes
// that turn the page, and the port environments.
#include <gtest/gtest.h>
#include <print.h>
#include <win16test.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

using win16test::Device;

namespace {

// The abort procedure gets no pointer to test data, so its count and its answer are globals; SetUp
// resets both, or one test would leak into the next.
int calls = 0;
BOOL answer = TRUE;
BOOL CALLBACK Counting(HDC, int) {
    ++calls;
    return answer;
}

// Passes no output buffer, so it suits the escapes that answer through their return value alone.
// The length n is passed as given and never worked out from the text.
int Esc(HDC dc, int escape, const char* in = nullptr, int n = 0) {
    return Escape(dc, escape, n, in, nullptr);
}

class Printing : public testing::Test {
protected:
    // The page is 85 by 110 pixels at 10 pixels an inch, that is 8.5 by 11 inches or 216 by 279
    // mm. The metrics are set before the context is created from them.
    void SetUp() override {
        win16test::SetDeviceMetrics(Device::Printer, 85, 110, 216, 279, 10, 10);
        calls = 0;
        answer = TRUE;
        dc = CreateDC("KJLASER", "Laser", "LPT1:", nullptr);
        ASSERT_NE(dc, 0);
    }
    void TearDown() override {
        // A test that deletes the context itself sets dc to 0, which keeps it from being deleted
        // twice.
        if (dc) DeleteDC(dc);
    }
    HDC dc = 0;
};

} // namespace

TEST_F(Printing, DocumentsKeepTheirPages) {
    ASSERT_EQ(Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(&Counting), nullptr), 1);
    EXPECT_EQ(Esc(dc, NEWFRAME), SP_ERROR); // no document yet
    // The length rules, not the closing zero: 6 bytes of the text give the title "Report".
    ASSERT_EQ(Esc(dc, STARTDOC, "Report and more", 6), 1);
    // A second STARTDOC fails while a document is open and must leave the first as it was; the
    // single document counted below confirms it.
    EXPECT_EQ(Esc(dc, STARTDOC, "Again", 5), SP_ERROR);
    // Covers 10 to 29 both ways, so pixel 15,15 marks the first page; the square at 50 to 59 marks
    // the second through pixel 55,55.
    PatBlt(dc, 10, 10, 20, 20, BLACKNESS);
    EXPECT_EQ(Esc(dc, NEWFRAME), 1);
    EXPECT_EQ(win16test::Pixel(dc, 15, 15), RGB(255, 255, 255)); // a blank page follows
    PatBlt(dc, 50, 50, 10, 10, BLACKNESS);
    EXPECT_EQ(Esc(dc, NEWFRAME), 1);
    EXPECT_EQ(Esc(dc, NEWFRAME), 1); // an empty page
    EXPECT_EQ(Esc(dc, ENDDOC), 1);
    EXPECT_EQ(Esc(dc, ENDDOC), SP_ERROR);
    // The NEWFRAME refused before STARTDOC does not count, nor do STARTDOC and ENDDOC.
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
    // Pages count from 0, so 3 is past the last of three; in the same way x = 85 is just outside a
    // page 85 pixels wide.
    EXPECT_EQ(win16test::PrintedPixel(0, 3, 0, 0), CLR_INVALID);
    EXPECT_EQ(win16test::PrintedPixel(0, 0, 85, 0), CLR_INVALID);
    EXPECT_TRUE(win16test::SavePrintedPage(0, 1, "p.png"));
    EXPECT_FALSE(win16test::SavePrintedPage(1, 0, "q.png"));
}

TEST_F(Printing, AbortProcedureAnsweringFalseEndsTheDocument) {
    Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(&Counting), nullptr);
    ASSERT_EQ(Esc(dc, STARTDOC, "Doc", 3), 1);
    EXPECT_EQ(Esc(dc, NEWFRAME), 1);
    answer = FALSE;
    // The page at which the procedure answers FALSE is not kept: two NEWFRAMEs inside the document
    // leave one page below.
    EXPECT_EQ(Esc(dc, NEWFRAME), SP_APPABORT);
    EXPECT_EQ(Esc(dc, NEWFRAME), SP_ERROR);
    // The first ENDDOC after such an abort answers 0 and clears the state; only the next one is an
    // error.
    EXPECT_EQ(Esc(dc, ENDDOC), 0); // GDI had ended it
    EXPECT_EQ(Esc(dc, ENDDOC), SP_ERROR);
    auto docs = win16test::PrintedDocuments();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_TRUE(docs[0].aborted);
    EXPECT_FALSE(docs[0].ended);
    EXPECT_EQ(docs[0].error, SP_APPABORT);
    EXPECT_EQ(docs[0].pages.size(), 1u);
}

// Three ways to an aborted document: a failed page, ABORTDOC, and deleting the context while the
// document is open.
TEST_F(Printing, InjectedFailuresAndAbandonedDocuments) {
    ASSERT_EQ(Esc(dc, STARTDOC, "Full", 4), 1);
    win16test::FailNextEscape(NEWFRAME, SP_OUTOFDISK);
    EXPECT_EQ(Esc(dc, NEWFRAME), SP_OUTOFDISK);
    // The failed page had already ended the document, so ABORTDOC answers 0 here, against 1 for
    // the open document below.
    EXPECT_EQ(Esc(dc, ABORTDOC), 0);
    ASSERT_EQ(Esc(dc, STARTDOC, "Second", 6), 1);
    EXPECT_EQ(Esc(dc, ABORTDOC), 1);
    ASSERT_EQ(Esc(dc, STARTDOC, "Left", 4), 1);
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
    // The escape number is passed by address with a length of 2, so the field must be exactly 16
    // bits wide.
    struct Case {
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
    // The context made in SetUp must report the new page without being created again.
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

// Compares two contexts made from the same DEVMODE, where only the DM_ORIENTATION bit in dmFields
// differs.
TEST_F(Printing, LandscapeDeviceModeTurnsThePage) {
    DEVMODE dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_ORIENTATION;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    // The resolutions differ, 10 across and 12 down, so that a turn which forgot to swap them
    // would show.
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
    // The offset turns with the page: 2,5 upright becomes 5,2.
    EXPECT_EQ(pt.x, 5);
    EXPECT_EQ(pt.y, 2);
    ASSERT_EQ(Esc(turned, STARTDOC, "Wide", 4), 1);
    // x = 100 lies on the turned page, 110 wide, but would be off the upright one, 85 wide.
    PatBlt(turned, 100, 5, 5, 5, BLACKNESS);
    Esc(turned, ENDDOC);
    auto docs = win16test::PrintedDocuments();
    ASSERT_EQ(docs.size(), 1u);
    // ENDDOC without NEWFRAME keeps no page.
    EXPECT_TRUE(docs[0].pages.empty());
    DeleteDC(turned);
    DeleteDC(upright);
}

// An environment is found by its port whatever the case and with or without the colon: what
// "lpt1:" stores, "LPT1" reads.
TEST_F(Printing, EnvironmentsByPort) {
    const char data[] = "abc";
    // The size counts the closing zero, so "abc" is stored as 4 bytes.
    EXPECT_EQ(SetEnvironment("lpt1:", data, sizeof data), int(sizeof data));
    char out[8] = "";
    EXPECT_EQ(GetEnvironment("LPT1", out, sizeof out), int(sizeof data));
    EXPECT_STREQ(out, "abc");
    // The answer is capped by the buffer: 2 of the 4 stored bytes.
    EXPECT_EQ(GetEnvironment("LPT1:", out, 2), 2);
    EXPECT_EQ(GetEnvironment("COM1:", out, sizeof out), 0);
    // Null data deletes the environment: -1 says that one was removed, 0 that there was none left
    // to remove.
    EXPECT_EQ(SetEnvironment("LPT1:", nullptr, 0), -1);
    EXPECT_EQ(SetEnvironment("LPT1:", nullptr, 0), 0);
    EXPECT_EQ(GetEnvironment("LPT1:", nullptr, 0), 0);
}
