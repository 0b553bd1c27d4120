// The printer: the choice from WIN.INI, the driver's setup, print jobs that
// land as pages of the stand-in's spooler, the abort dialog, the printing
// errors in the host's texts, and ports drawing on the printer with the
// standard spaces describing it.
#include <applicat.h>
#include <gtest/gtest.h>
#include <ic.h>
#include <label.h>
#include <mathrect.h>
#include <picture.h>
#include <point.h>
#include <port.h>
#include <printer.h>
#include <shapes.h>
#include <space.h>
#include <tools.h>
#include <win16test.h>
#include <window.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using win16test::Device;

// Gives the list of printers three rows in a fixed order, which the choosing tests address by
// index: 0 is Laser on LPT1:, 1 is Laser on FILE:, 2 is Dots on COM1:. The device= line matches
// row 0, so that row is the current printer.
const char* const kWinIni = "[windows]\n"
                            "device=Laser,KJLASER,LPT1:\n"
                            "[devices]\n"
                            "Laser=KJLASER,LPT1:,FILE:\n"
                            "Dots=KJDOT,COM1:\n";

// An application whose window creation can be made to fail on demand. The refused window is
// deleted before null is returned, so a caller that gets null must not touch its pointer again.
struct PrintApp : TApplication {
    PrintApp() : TApplication("Print", GetModuleHandle(nullptr), 0, "", 0) {}
    TWindowsObject* MakeWindow(TWindowsObject* w) override {
        if (refuseWindows) {
            delete w;
            return nullptr;
        }
        return TApplication::MakeWindow(w);
    }
    // Must stay false until the fixture's host window exists, or SetUp itself fails.
    bool refuseWindows = false;
};

// Fetches an expected text from the module's string table, so the tests compare with the resource
// rather than with a copy of its wording. An id that can't be loaded gives an empty string.
std::string Text(int id) {
    char buf[128] = "";
    LoadString(GetModuleHandle(nullptr), UINT(id), buf, sizeof buf);
    return buf;
}

// A text or "(null)", so that a missing text compares too.
std::string Str(const char* s) { return s ? s : "(null)"; }

// A rectangle as four plain numbers with memberwise equality, so one EXPECT_EQ checks all four
// sides.
struct Box {
    int16_t l, t, r, b;
    bool operator==(const Box&) const = default;
};

Box Of(const TMathRect& r) { return {r.origin->x, r.origin->y, r.corner->x, r.corner->y}; }

// Looks the standard space up at the moment of the call, so the same unit can give one answer
// before a port is associated with the printer and another after. A unit without a space gives a
// box of zeros.
Box WorldOf(TUnits u) {
    TGraphSpace* s = TGraphSpace::StdSpaces[u];
    return s ? Of(*s->world) : Box{};
}

// Sets up one printer, one application and one host window for each test. The printer classes keep
// part of their state in statics (OkToPrint, AbortDlg, PrinterIC, the standard spaces), so
// TearDown resets these to keep a failed test from disturbing the next.
class Printing : public testing::Test {
protected:
    void SetUp() override {
        TSystemColor::InitColors();
        win16test::WriteFile("WIN.INI", kWinIni);
        // Letter at 100 dpi keeps the pages small.
        win16test::SetDeviceMetrics(Device::Printer, 850, 1100, 216, 279, 100, 100);
        app = std::make_unique<PrintApp>();
        host = new TWindow(nullptr, "Host", app.get());
        ASSERT_TRUE(app->MakeWindow(host));
    }
    void TearDown() override {
        // The printer goes first because destroying it may finish a running job, which enables the
        // host window again. The host in turn goes before the application it was made with.
        printer.reset();
        delete host;
        app.reset();
        TLabel::ReleasePrinterIC();
        TGPrinter::OkToPrint = 0;
        TGPrinter::AbortDlg = nullptr;
        // Measures the display and rebuilds the standard spaces from it, in case a test stopped
        // while they still described the printer.
        TPoint px(0, 0), mm(0, 0);
        TPort::GetDisplayMetrics(px, mm);
        TGraphSpace::InitStdSpaces(&px, &mm);
    }

    // Creates the printer on first use, not in SetUp, so a test can rewrite WIN.INI or the device
    // metrics before it is built. After the first call tests may also use the printer member
    // directly.
    TGPrinter& Printer() {
        if (!printer) printer = std::make_unique<TGPrinter>(host);
        return *printer;
    }
    // The texts of the message boxes recorded since the last clear, in order, so a comparison also
    // catches a box too many.
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> t;
        for (const auto& b : win16test::MessageBoxes())
            t.push_back(b.text);
        return t;
    }

    std::unique_ptr<PrintApp> app;
    TWindow* host = nullptr;
    std::unique_ptr<TGPrinter> printer;
};

// A picture of one red rectangle.
std::unique_ptr<TPicture> RedBox(int16_t l, int16_t t, int16_t r, int16_t b) {
    // The coordinates are in units of the space of the port that later draws the picture, so the
    // same numbers can cover different pixels: 100 to 200 is 100 pixels wide at 100 dpi but 300 at
    // 300 dpi, in hundredths of an inch.
    auto p = std::make_unique<TPicture>(0, 10, 10);
    auto* rect = new TRectangle(l, t, r, b, 0);
    TColor red(255, 0, 0);
    TBrush brush(&red);
    rect->SetBrush(&brush);
    p->Add(rect);
    return p;
}

// ---- the printer of WIN.INI ----

TEST_F(Printing, DeviceLineGivesDeviceDriverAndPort) {
    // The answer is 1 only when all three fields are present. Only the first two commas split the
    // line, so "FILE:,extra" stays whole as the port. Fields that are missing stay null, except
    // that without any device= line the device becomes "None".
    struct Case {
        const char* line; // null: no device= line
        int16_t answer;
        const char *device, *driver, *port;
    } cases[] = {
        {"Laser,KJLASER,LPT1:", 1, "Laser", "KJLASER", "LPT1:"},
        {"PostScript Printer,PSCRIPT,FILE:,extra", 1, "PostScript Printer", "PSCRIPT",
         "FILE:,extra"},
        {"Laser,KJLASER", 0, "Laser", "KJLASER", nullptr},
        {"Laser", 0, "Laser", nullptr, nullptr},
        {nullptr, 0, "None", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(none)");
        // The file is written before the printer is constructed, so the constructor and the
        // explicit GetProfileStr call below see the same line.
        win16test::WriteFile("WIN.INI", c.line ? std::string("[windows]\ndevice=") + c.line + "\n"
                                               : std::string("[windows]\n"));
        TGPrinter p(host);
        EXPECT_EQ(p.GetProfileStr("windows", "device"), c.answer);
        EXPECT_STREQ(p.device, c.device);
        EXPECT_EQ(Str(p.driver), Str(c.driver));
        EXPECT_EQ(Str(p.port), Str(c.port));
    }
}

TEST_F(Printing, ObjectFactsAndSpooler) {
    // Spooler=yes must give 1, and the fixture's WIN.INI, which has no such key, must give 0. The
    // second printer is first created after the file is restored, so it reads the restored text.
    win16test::WriteFile("WIN.INI", "[windows]\ndevice=Laser,KJLASER,LPT1:\nSpooler=yes\n");
    TGPrinter spooled(host);
    EXPECT_EQ(spooled.bSpooler, 1);
    EXPECT_EQ(spooled.isA(), 10101);
    EXPECT_STREQ(spooled.nameOf(), "TGPrinter");
    EXPECT_EQ(spooled.hdc, 0);
    ASSERT_NE(spooled.space, nullptr);
    // Until SetSpace is called, a printer measures in pixels.
    EXPECT_EQ(spooled.space->units, uPixels);
    win16test::WriteFile("WIN.INI", kWinIni);
    EXPECT_EQ(Printer().bSpooler, 0);
}

// ---- choosing a printer ----

TEST_F(Printing, ChooseListsEveryPortAndTakesTheChoice) {
    std::vector<std::string> listed;
    int selected = -2;
    // Scripts are used up in the order they are queued: this one serves the list of printers, the
    // AnswerDialog after it serves the driver's dialog that Choose opens next. Swapping them would
    // send the list script to the wrong dialog.
    win16test::ScriptDialog([&](HWND dlg) {
        HWND list = GetDlgItem(dlg, IDC_PRN_LIST);
        int n = int(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char buf[128] = "";
            SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(buf));
            listed.push_back(buf);
        }
        // Read before the selection is changed, so it shows what the dialog preselected: row 0,
        // the printer named by the device= line.
        selected = int(SendMessage(list, LB_GETCURSEL, 0, 0));
        SendMessage(list, LB_SETCURSEL, 2, 0);
        win16test::ClickDlgItem(dlg, IDOK);
    });
    win16test::AnswerDialog(IDOK); // the driver's own dialog
    Printer().Choose();
    // WIN.INI order, one entry per port, the host's separator between.
    EXPECT_EQ(listed,
              (std::vector<std::string>{"Laser at LPT1:", "Laser at FILE:", "Dots at COM1:"}));
    // Row 2 was chosen in the script, so device, driver and port must all change together to those
    // of Dots.
    EXPECT_EQ(selected, 0);
    EXPECT_STREQ(printer->device, "Dots");
    EXPECT_STREQ(printer->driver, "KJDOT");
    EXPECT_STREQ(printer->port, "COM1:");
    // Configure ran the driver's DeviceMode dialog.
    const auto& shown = win16test::DialogsShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].name, "PRINTSETUP");
    EXPECT_EQ(shown[1].name, "SETUP");
    EXPECT_TRUE(win16test::MessageBoxes().empty());
}

TEST_F(Printing, ChooseCancelledKeepsThePrinter) {
    // Only one answer is queued, because a cancelled list must end Choose before the driver's
    // dialog is opened. The count of one dialog at the end checks this.
    win16test::AnswerDialog(IDCANCEL);
    Printer().Choose();
    EXPECT_STREQ(printer->device, "Laser");
    EXPECT_STREQ(printer->driver, "KJLASER");
    EXPECT_STREQ(printer->port, "LPT1:");
    EXPECT_EQ(win16test::DialogsShown().size(), 1u);
}

TEST_F(Printing, ChoiceOfAnotherPrinterLeavesThisOnesPort) {
    // Two printers live side by side and choose different rows, 1 and then 2. If the port were
    // kept in storage common to both, the second choice would overwrite "FILE:" with "COM1:" in
    // the first.
    TGPrinter other(host);
    win16test::ScriptDialog([](HWND dlg) {
        SendDlgItemMessage(dlg, IDC_PRN_LIST, LB_SETCURSEL, 1, 0);
        win16test::ClickDlgItem(dlg, IDOK);
    });
    // Cancels the driver's dialog only. The printer picked in the list before it is still taken,
    // as the port checked below shows.
    win16test::AnswerDialog(IDCANCEL);
    other.Choose();
    EXPECT_STREQ(other.port, "FILE:");
    win16test::ScriptDialog([](HWND dlg) {
        SendDlgItemMessage(dlg, IDC_PRN_LIST, LB_SETCURSEL, 2, 0);
        win16test::ClickDlgItem(dlg, IDOK);
    });
    win16test::AnswerDialog(IDCANCEL);
    Printer().Choose();
    EXPECT_STREQ(printer->port, "COM1:");
    EXPECT_STREQ(other.port, "FILE:");
    EXPECT_STREQ(other.device, "Laser");
}

// ---- the driver's setup ----

TEST_F(Printing, ConfigureRunsTheDriversDialogAndKeepsItsSettings) {
    // Picks the second of the two radio buttons, which the driver stores as Orientation=2
    // (landscape) in the section named after device and port.
    win16test::ScriptDialog([](HWND dlg) {
        CheckRadioButton(dlg, 101, 102, 102);
        win16test::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_EQ(Printer().Configure(), IDOK);
    EXPECT_EQ(GetProfileInt("Laser,LPT1:", "Orientation", 0), 2);
    // The driver's default is now landscape; a portrait job still asks for
    // portrait.
    ASSERT_GT(printer->Start(const_cast<char*>("Portrait"), 0), 0);
    // The width would be 1100 if the job took the stored landscape default, so 850 shows that the
    // orientation passed to Start wins.
    EXPECT_EQ(GetDeviceCaps(printer->hdc, HORZRES), 850);
    printer->Finish();
}

// A driver that can't be loaded gives 2 and text 3737, whether its file is missing or its name is
// too long. A driver that loads but reports failure has its own code, here -1, passed through with
// text 3738.
TEST_F(Printing, DriverFailuresShowTheHostsTexts) {
    struct Case {
        const char* winIni;
        int16_t answer;
        int text;
    } cases[] = {
        {"[windows]\ndevice=Gone,NOSUCH,LPT1:\n", 2, 3737},
        {"[windows]\ndevice=Long,AVERYLONGNAME,LPT1:\n", 2, 3737},
        {"[windows]\ndevice=Laser,KJLASER,LPT1:\n[Laser,LPT1:]\nFail=-1\n", -1, 3738},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winIni);
        win16test::ClearMessageBoxes();
        win16test::WriteFile("WIN.INI", c.winIni);
        TGPrinter p(host);
        EXPECT_EQ(p.Configure(), c.answer);
        ASSERT_EQ(win16test::MessageBoxes().size(), 1u);
        const auto& box = win16test::MessageBoxes()[0];
        EXPECT_EQ(box.text, Text(c.text));
        EXPECT_EQ(box.caption, Text(3736));
        EXPECT_EQ(box.owner, host->HWindow);
        // The low four bits of a message box style hold the button set; the mask drops the icon
        // and other flags, which aren't checked.
        EXPECT_EQ(box.style & 0x0F, UINT(MB_OKCANCEL));
    }
}

// ---- jobs ----

TEST_F(Printing, PictureThroughAPortGivesPagesThatShowIt) {
    // Follows one job from Start to the printed pixels: associate a port, draw, NextFrame, draw
    // again, Finish. Start must come before Associate, since the port takes its context from the
    // running job.
    TGPrinter& p = Printer();
    ASSERT_GT(p.Start(const_cast<char*>("Quarterly report"), 0), 0);
    EXPECT_TRUE(TGPrinter::OkToPrint);
    ASSERT_NE(p.hdc, 0);
    // While the job runs: the parent is disabled, the abort dialog is up,
    // and labels and ports measure on the job's context.
    EXPECT_FALSE(IsWindowEnabled(host->HWindow));
    ASSERT_NE(TGPrinter::AbortDlg, nullptr);
    EXPECT_TRUE(IsWindow(TGPrinter::AbortDlg->HWindow));
    ASSERT_NE(TLabel::PrinterIC, nullptr);
    EXPECT_EQ(TLabel::PrinterIC->hdc, p.hdc);

    TPort port;
    ASSERT_TRUE(port.Associate(&p));
    EXPECT_EQ(port.kind, pkPrinter);
    EXPECT_EQ(port.hdc, p.hdc);
    // The port's space is in hundredths of an inch: one unit is one printer
    // pixel at 100 dpi.
    TGraphSpace inches(uInches, 100);
    port.SetSpace(&inches);
    // In pixels this covers x 100 to 300 and y 100 to 200 on the first page, so the probe at (200,
    // 150) below falls inside it and the one at (50, 150) to its left.
    auto first = RedBox(100, 100, 300, 200);
    first->Draw(&port);
    // Ends the first page; what is drawn from here on lands on the second. A result of 1 means
    // success, negative values are spooler errors.
    EXPECT_EQ(p.NextFrame(), 1);
    // Covers x 400 to 600 and y 500 to 800, well apart from the first box, so each page can be
    // probed where the other one is red.
    auto second = RedBox(400, 500, 600, 800);
    second->Add(new TLabel(100, 900, "Total 42", 0));
    second->Draw(&port);
    // Finish ends the last page itself, which is why a single explicit NextFrame yields two pages.
    EXPECT_EQ(p.Finish(), 1);
    port.DissociatePrinter();

    EXPECT_EQ(p.hdc, 0);
    EXPECT_FALSE(TGPrinter::OkToPrint);
    EXPECT_EQ(TGPrinter::AbortDlg, nullptr);
    EXPECT_EQ(TLabel::PrinterIC, nullptr);
    EXPECT_TRUE(IsWindowEnabled(host->HWindow));
    // Counts the device contexts still open, so a context leaked by the printer, the port or the
    // label shows up here.
    EXPECT_EQ(win16test::OpenDCs(), 0);

    auto docs = win16test::PrintedDocuments();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].title, "Quarterly report");
    EXPECT_EQ(docs[0].driver, "KJLASER");
    EXPECT_EQ(docs[0].device, "Laser");
    EXPECT_EQ(docs[0].port, "LPT1:");
    EXPECT_TRUE(docs[0].ended);
    ASSERT_EQ(docs[0].pages.size(), 2u);
    EXPECT_EQ(docs[0].pages[0].width, 850);
    EXPECT_EQ(docs[0].pages[0].height, 1100);
    const COLORREF red = RGB(255, 0, 0), white = RGB(255, 255, 255);
    EXPECT_EQ(win16test::PrintedPixel(0, 0, 200, 150), red);
    // Each probe point is red on one page and white on the other. Ink carried over from page 0 to
    // page 1, or drawn on the wrong page, would fail one of these checks.
    EXPECT_EQ(win16test::PrintedPixel(0, 0, 500, 650), white);
    EXPECT_EQ(win16test::PrintedPixel(0, 1, 500, 650), red);
    EXPECT_EQ(win16test::PrintedPixel(0, 1, 200, 150), white);
    EXPECT_EQ(win16test::PrintedPixel(0, 0, 50, 150), white);
    // The label's text is inked right of and below its origin.
    int ink = 0;
    // The scan starts 10 pixels left of and above the label's origin at (100, 900), so text that
    // spills over to either side is found and fails the two checks inside.
    for (int y = 890; y < 960; ++y)
        for (int x = 90; x < 300; ++x)
            if (win16test::PrintedPixel(0, 1, x, y) != white) {
                ++ink;
                EXPECT_GE(x, 100);
                EXPECT_GE(y, 900);
            }
    // Without a minimum amount of ink, a label that printed nothing would pass the loop above.
    EXPECT_GT(ink, 20);

    // The page as an image another program reads.
    ASSERT_TRUE(win16test::SavePrintedPage(0, 1, "page2.png"));
    std::string path = win16test::WindowsDir() + "/page2.png";
    // Reads three points of page 2 back through Pillow: (500, 650) inside the red box, (350, 650)
    // left of its edge at 400 and (500, 850) below its edge at 800.
    std::string cmd = "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path +
                      "').convert('RGB'); print(im.size, im.getpixel((500, 650)), "
                      "im.getpixel((350, 650)), im.getpixel((500, 850)))\"";
    FILE* f = popen(cmd.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char out[256] = "";
    // With no output from the command the buffer is made empty, so the comparison below fails
    // cleanly.
    if (!std::fgets(out, sizeof out, f)) out[0] = '\0';
    pclose(f);
    EXPECT_STREQ(out, "(850, 1100) (255, 0, 0) (255, 255, 255) (255, 255, 255)\n");
}

TEST_F(Printing, SpacesDescribeThePrinterWhileAttached) {
    // A 300 dpi Letter page.
    win16test::SetDeviceMetrics(Device::Printer, 2550, 3300, 216, 279, 300, 300);
    // Before any association the pixel space is that of the display, which gives the later checks
    // a value to return to.
    EXPECT_EQ(WorldOf(uPixels), (Box{0, 0, 640, 480}));
    TGPrinter& p = Printer();
    ASSERT_GT(p.Start(const_cast<char*>("Spaces"), 0), 0);
    TPort port;
    ASSERT_TRUE(port.Associate(&p));
    EXPECT_EQ(WorldOf(uPixels), (Box{0, 0, 2550, 3300}));
    // The inch world comes from the size in millimetres, not from the pixels: 216 / 25.4 is 8.50
    // inches, or 850 hundredths, and 279 / 25.4 is 10.98, or 1098. Dividing 3300 pixels by 300 dpi
    // would give 1100 instead.
    EXPECT_EQ(WorldOf(uInches), (Box{0, 0, 850, 1098}));
    EXPECT_EQ(WorldOf(uCentimeters), (Box{0, 0, 216, 279}));
    // An inch space made now reaches the printer's pixels: three per unit.
    TGraphSpace inches(uInches, 100);
    port.SetSpace(&inches);
    auto pic = RedBox(100, 100, 200, 150);
    pic->Draw(&port);
    p.Finish();
    port.DissociatePrinter();
    // Dissociating the port must bring back the display's spaces, or later drawing on the screen
    // would be scaled for the printer.
    EXPECT_EQ(WorldOf(uPixels), (Box{0, 0, 640, 480}));
    EXPECT_EQ(WorldOf(uInches), (Box{0, 0, 665, 500}));
    // Three pixels per unit turn the box into x 300 to 600 and y 300 to 450. The probes at x 450,
    // 250 and 650 therefore lie inside, left and right of it.
    EXPECT_EQ(win16test::PrintedPixel(0, 0, 450, 375), RGB(255, 0, 0));
    EXPECT_EQ(win16test::PrintedPixel(0, 0, 250, 375), RGB(255, 255, 255));
    EXPECT_EQ(win16test::PrintedPixel(0, 0, 650, 375), RGB(255, 255, 255));
}

TEST_F(Printing, JobContextServesEveryPort) {
    TGPrinter& p = Printer();
    ASSERT_GT(p.Start(const_cast<char*>("Shared"), 0), 0);
    ASSERT_NE(TLabel::PrinterIC, nullptr);
    // Borrowed means that the label's context wraps the job's hdc, so it may be used only while
    // the job runs.
    EXPECT_EQ(TLabel::PrinterIC->bBorrowed, 1);
    ccIndex before = TLabel::PrinterIC->pens->getCount();
    // A port on the screen takes its pens from the printer's cache.
    TPort screen;
    TColor green(0, 128, 0);
    TPen pen(&green);
    // The pen is set before the port has a context. It is looked up on association, which adds
    // exactly one entry to the printer's pen cache even though the port is on the screen.
    screen.SetPen(&pen);
    ASSERT_TRUE(screen.AssociateScreen());
    EXPECT_EQ(TLabel::PrinterIC->pens->getCount(), before + 1);
    screen.DissociateScreen();
    // Finish sets p.hdc to 0, so the handle is kept here to ask about the context afterwards.
    HDC job = p.hdc;
    EXPECT_EQ(p.Finish(), 1);
    // The job's context was borrowed and is gone with the job.
    EXPECT_EQ(TLabel::PrinterIC, nullptr);
    // GetDeviceCaps gives 0 for a handle that is no longer valid, which shows that the context was
    // really deleted.
    EXPECT_EQ(GetDeviceCaps(job, HORZRES), 0);
}

TEST_F(Printing, AssociationNeedsAJob) {
    TPort port;
    // A null printer and a printer without a running job are both refused, and the port stays
    // unassociated.
    EXPECT_FALSE(port.Associate(static_cast<TGPrinter*>(nullptr)));
    EXPECT_FALSE(port.Associate(&Printer()));
    EXPECT_EQ(port.kind, pkNone);
    EXPECT_FALSE(port.IsAssociated());
    // Associating again on a running job lets the first association go.
    ASSERT_GT(printer->Start(const_cast<char*>("Twice"), 0), 0);
    ASSERT_TRUE(port.Associate(printer.get()));
    // The port is associated twice but dissociated once. That one call must be enough to clear its
    // hdc, so associations don't nest.
    ASSERT_TRUE(port.Associate(printer.get()));
    EXPECT_EQ(port.hdc, printer->hdc);
    port.DissociatePrinter();
    EXPECT_EQ(port.hdc, 0);
    printer->Finish();
}

TEST_F(Printing, LandscapeComesFromTheDriversDeviceMode) {
    // Asking for landscape swaps the page to 1100 by 850 only if the driver offers a device mode.
    // For Dots the request is ignored without an error: the job starts and keeps 850 by 1100.
    struct Case {
        const char* device;
        int16_t landscape;
        int width, height;
    } cases[] = {
        {"Laser,KJLASER,LPT1:", 1, 1100, 850},
        {"Laser,KJLASER,LPT1:", 0, 850, 1100},
        {"Dots,KJDOT,COM1:", 1, 850, 1100}, // no ExtDeviceMode: no device mode
    };
    // The spooler keeps the documents of earlier rounds, so this counts them and also serves as
    // the index of the newest one.
    size_t doc = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + (c.landscape ? " landscape" : " portrait"));
        win16test::WriteFile("WIN.INI", std::string("[windows]\ndevice=") + c.device + "\n");
        TGPrinter p(host);
        ASSERT_GT(p.Start(const_cast<char*>("Turned"), c.landscape), 0);
        EXPECT_EQ(GetDeviceCaps(p.hdc, HORZRES), c.width);
        EXPECT_EQ(GetDeviceCaps(p.hdc, VERTRES), c.height);
        EXPECT_EQ(p.Finish(), 1);
        auto docs = win16test::PrintedDocuments();
        ASSERT_EQ(docs.size(), doc + 1);
        // A job in which nothing was drawn still gives one page, because Finish ends the page that
        // Start opened.
        ASSERT_EQ(docs[doc].pages.size(), 1u);
        EXPECT_EQ(docs[doc].pages[0].width, c.width);
        ++doc;
    }
    EXPECT_TRUE(win16test::MessageBoxes().empty());
}

TEST_F(Printing, CancelInTheAbortDialogStopsTheJob) {
    // Cancel is pressed while a page spools: in NextFrame, or in the
    // NextFrame that Finish runs for the last page.
    for (bool inFinish : {false, true}) {
        SCOPED_TRACE(inFinish ? "in Finish" : "in NextFrame");
        win16test::ClearMessageBoxes();
        TGPrinter p(host);
        ASSERT_GT(p.Start(const_cast<char*>("Cancelled"), 0), 0);
        ASSERT_NE(TGPrinter::AbortDlg, nullptr);
        // The click comes before any page is ended, so the job notices it only in the next
        // NextFrame, called by the test or by Finish.
        win16test::ClickDlgItem(TGPrinter::AbortDlg->HWindow, IDCANCEL);
        if (!inFinish) {
            EXPECT_EQ(p.NextFrame(), SP_APPABORT);
            // The failed NextFrame already takes down the dialog and enables the parent again; the
            // context is checked only after Finish.
            EXPECT_FALSE(TGPrinter::OkToPrint);
            EXPECT_EQ(TGPrinter::AbortDlg, nullptr);
            EXPECT_TRUE(IsWindowEnabled(host->HWindow));
        }
        EXPECT_EQ(p.Finish(), 0);
        // Exactly one box in both rounds: when NextFrame has reported the cancel, Finish must not
        // report it again.
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Text(3741)}));
        EXPECT_EQ(p.hdc, 0);
        EXPECT_EQ(TLabel::PrinterIC, nullptr);
        EXPECT_EQ(win16test::OpenDCs(), 0);
        auto docs = win16test::PrintedDocuments();
        ASSERT_FALSE(docs.empty());
        EXPECT_TRUE(docs.back().aborted);
        EXPECT_FALSE(docs.back().ended);
        // The page being spooled is thrown away with the job, so an aborted document holds no
        // pages.
        EXPECT_TRUE(docs.back().pages.empty());
    }
}

TEST_F(Printing, AbortStopsTheJobAtTheNextPage) {
    TGPrinter& p = Printer();
    ASSERT_GT(p.Start(const_cast<char*>("Stopped"), 0), 0);
    // Abort shows nothing by itself; the message box appears only when the next page fails.
    p.Abort();
    // The abort procedure tells GDI to give the page up.
    EXPECT_EQ(p.NextFrame(), SP_APPABORT);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Text(3741)}));
    // A job already stopped ends no page and sends no ENDDOC.
    EXPECT_EQ(p.Finish(), 0);
    EXPECT_EQ(BoxTexts().size(), 1u);
    auto docs = win16test::PrintedDocuments();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_TRUE(docs[0].pages.empty());
    EXPECT_FALSE(docs[0].ended);
    EXPECT_TRUE(docs[0].aborted);
    EXPECT_EQ(docs[0].error, SP_APPABORT);
    EXPECT_EQ(win16test::OpenDCs(), 0);
}

TEST_F(Printing, EscapeErrorsShowTheirTextsAndStopTheJob) {
    // A code without a text of its own, such as -7, falls back to the general one, 3742. Both
    // kinds of abort share 3741.
    struct Case {
        int code;
        int text; // 0: no box
    } cases[] = {
        {SP_OUTOFDISK, 3739},
        {SP_OUTOFMEMORY, 3740},
        {SP_USERABORT, 3741},
        {SP_APPABORT, 3741},
        {SP_ERROR, 3742},
        {-7, 3742},
        {SP_OUTOFDISK & ~SP_NOTREPORTED, 0}, // GDI reported it already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        win16test::ClearMessageBoxes();
        TGPrinter p(host);
        ASSERT_GT(p.Start(const_cast<char*>("Errors"), 0), 0);
        win16test::FailNextEscape(NEWFRAME, int16_t(c.code));
        // NextFrame hands back the code unchanged, including the cleared bit, so a caller can tell
        // the errors apart.
        EXPECT_EQ(p.NextFrame(), int16_t(c.code));
        EXPECT_FALSE(TGPrinter::OkToPrint);
        EXPECT_EQ(p.Finish(), 0);
        EXPECT_EQ(BoxTexts(),
                  c.text ? std::vector<std::string>{Text(c.text)} : std::vector<std::string>{});
        EXPECT_EQ(p.hdc, 0);
        EXPECT_EQ(TGPrinter::AbortDlg, nullptr);
        EXPECT_TRUE(IsWindowEnabled(host->HWindow));
    }
    EXPECT_EQ(win16test::OpenDCs(), 0);
}

TEST_F(Printing, FailedStartLeavesNothingBehind) {
    // Each case breaks one of the things Start needs, and each must undo whatever had been set up
    // by then. Only the failed escapes show a box; a missing context or a refused dialog is
    // silent.
    struct Case {
        const char* what;
        std::function<void(PrintApp&)> arrange;
        int boxes;
    } cases[] = {
        {"no context", [](PrintApp&) { win16test::FailNextDC(); }, 0},
        {"no abort procedure", [](PrintApp&) { win16test::FailNextEscape(SETABORTPROC, SP_ERROR); },
         1},
        {"no abort dialog", [](PrintApp& a) { a.refuseWindows = true; }, 0},
        {"no document", [](PrintApp&) { win16test::FailNextEscape(STARTDOC, SP_OUTOFDISK); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        win16test::ClearMessageBoxes();
        // The flag isn't used up like the injected failures, so it has to be cleared or one case
        // would spoil the next.
        app->refuseWindows = false;
        TGPrinter p(host);
        // Arranged after the printer is constructed, so the failure is there for Start to meet.
        c.arrange(*app);
        // A failed Start may give 0 or a negative code, so callers must test for a value above 0.
        EXPECT_LE(p.Start(const_cast<char*>("Never"), 0), 0);
        EXPECT_EQ(p.hdc, 0);
        EXPECT_EQ(p.document, nullptr);
        EXPECT_FALSE(TGPrinter::OkToPrint);
        EXPECT_EQ(TGPrinter::AbortDlg, nullptr);
        EXPECT_EQ(TLabel::PrinterIC, nullptr);
        EXPECT_TRUE(IsWindowEnabled(host->HWindow));
        EXPECT_EQ(win16test::OpenDCs(), 0);
        EXPECT_EQ(int(win16test::MessageBoxes().size()), c.boxes);
    }
    app->refuseWindows = false;
}

TEST_F(Printing, NoPrinterConfigured) {
    win16test::WriteFile("WIN.INI", "[windows]\n");
    TGPrinter& p = Printer();
    // A missing printer gives 0 without a message box, so telling the user is left to the caller.
    EXPECT_EQ(p.Start(const_cast<char*>("Nowhere"), 0), 0);
    EXPECT_EQ(p.hdc, 0);
    // Filled with other numbers first, to show that GetPrintArea writes zeros. Its result is 0
    // here as it is on success, so only the rectangle tells the two apart.
    TMathRect area(1, 2, 3, 4);
    EXPECT_EQ(p.GetPrintArea(0, &area), 0);
    EXPECT_EQ(Of(area), (Box{0, 0, 0, 0}));
    EXPECT_TRUE(win16test::PrintedDocuments().empty());
    EXPECT_TRUE(win16test::MessageBoxes().empty());
}

TEST_F(Printing, DestroyingAPrinterMidJobFinishesIt) {
    ASSERT_GT(Printer().Start(const_cast<char*>("Dropped"), 0), 0);
    // The destructor finishes a running job normally: the open page is kept and the document
    // counts as ended, not aborted.
    printer.reset();
    auto docs = win16test::PrintedDocuments();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_TRUE(docs[0].ended);
    EXPECT_EQ(docs[0].pages.size(), 1u);
    EXPECT_EQ(TGPrinter::AbortDlg, nullptr);
    EXPECT_EQ(TLabel::PrinterIC, nullptr);
    EXPECT_EQ(win16test::OpenDCs(), 0);
}

// ---- escapes and the page's geometry ----

TEST_F(Printing, EscapesWithoutAJobReportAnUnreportedError) {
    // With no context the escape gives -1, a value with the SP_NOTREPORTED bit set, so the general
    // error text is shown.
    EXPECT_EQ(Printer().IsEscapeSupported(GETPHYSPAGESIZE), -1);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Text(3742)}));
    win16test::ClearMessageBoxes();
    ASSERT_GT(printer->Start(const_cast<char*>("Asking"), 0), 0);
    EXPECT_EQ(printer->IsEscapeSupported(GETPHYSPAGESIZE), 1);
    // An escape that the driver doesn't support gives 0, which isn't an error and brings up no
    // box.
    EXPECT_EQ(printer->IsEscapeSupported(NEXTBAND), 0);
    EXPECT_EQ(printer->Flush(), 1);
    printer->Finish();
    EXPECT_TRUE(win16test::MessageBoxes().empty());
}

TEST_F(Printing, PageGeometryFromTheEscapes) {
    // The sheet is larger than the 850 by 1100 pixels that can be printed, and printing starts 25
    // pixels in and 30 down. The display rectangle must give the whole sheet, starting at 0, 0.
    win16test::SetPrinterPage(900, 1150, 25, 30);
    TGPrinter& p = Printer();
    ASSERT_GT(p.Start(const_cast<char*>("Geometry"), 0), 0);
    TMathRect page(9, 9, 9, 9);
    p.GetDisplayRect(page);
    EXPECT_EQ(Of(page), (Box{0, 0, 900, 1150}));
    TPoint offset(0, 0), scale(7, 7);
    EXPECT_EQ(p.GetPhysicalOffset(offset), 1);
    EXPECT_EQ(offset.x, 25);
    EXPECT_EQ(offset.y, 30);
    EXPECT_EQ(p.GetScaleFactor(scale), 1);
    // The scaling factors are exponents of two, so 0 means no scaling. Starting from 7 shows that
    // they were written.
    EXPECT_EQ(scale.x, 0);
    EXPECT_EQ(scale.y, 0);
    p.Finish();
}

TEST_F(Printing, PrintAreaInThePrintersSpace) {
    win16test::SetDeviceMetrics(Device::Printer, 2400, 3150, 216, 279, 300, 300);
    TGraphSpace inches(uInches, 100);
    // Three printer pixels make one unit, so 2400 by 3150 becomes 800 by 1050. The offset 75, 150
    // becomes 25, 50 and moves the far corner to 825, 1100. Landscape swaps the axes of both size
    // and offset: the area starts at 50, 25 and ends at 1100, 825.
    struct Case {
        int offX, offY;
        int16_t landscape;
        Box area;
    } cases[] = {
        {0, 0, 0, {0, 0, 800, 1050}},
        {75, 150, 0, {25, 50, 825, 1100}},
        {0, 0, 1, {0, 0, 1050, 800}},
        {75, 150, 1, {50, 25, 1100, 825}},
    };
    TGPrinter& p = Printer();
    p.SetSpace(&inches);
    p.SetSpace(nullptr); // ignored
    EXPECT_EQ(p.space->n, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landscape ? "landscape" : "portrait");
        win16test::SetPrinterPage(0, 0, c.offX, c.offY);
        TMathRect area(0, 0, 0, 0);
        // Called without Start: the area is found without a job, and the check after the loop
        // makes sure that no context is left open.
        EXPECT_EQ(p.GetPrintArea(c.landscape, &area), 0);
        EXPECT_EQ(Of(area), c.area);
    }
    EXPECT_EQ(win16test::OpenDCs(), 0);
    EXPECT_TRUE(win16test::MessageBoxes().empty());
}

TEST_F(Printing, ClearEnvironmentDropsThePortsEnvironment) {
    const char env[] = "settings";
    ASSERT_GT(SetEnvironment("LPT1:", env, sizeof env), 0);
    // With a null buffer GetEnvironment only reports the stored size, here 9 bytes: the eight
    // letters and the terminating zero.
    EXPECT_EQ(GetEnvironment("LPT1:", nullptr, 0), int(sizeof env));
    // The environment is stored by port name, so this clears the entry of the printer's own port,
    // LPT1: in the fixture's WIN.INI.
    Printer().ClearEnvironment();
    EXPECT_EQ(GetEnvironment("LPT1:", nullptr, 0), 0);
}

} // namespace
