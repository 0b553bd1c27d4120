// The common dialogs on the host's templates: the file dialogs' check boxes
// and lists, the font dialog's background, and the print dialog on the
// host's printer with its Setup button and its error messages.
#include <commdlgs.h>
#include <commdlgtest.h>
#include <dlgcenter.h>
#include <dlgs.h>
#include <gtest/gtest.h>
#include <hostapp.h>
#include <hoststr.h>
#include <printer.h>
#include <win16test.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The default printer names FILE: as its port, while its line under [devices] lists LPT1: first.
// The difference lets the print tests tell which of the two entries a port was taken from.
const char* const kWinIni = "[windows]\n"
                            "device=Laser,KJLASER,FILE:\n"
                            "[devices]\n"
                            "Laser=KJLASER,LPT1:,FILE:\n"
                            "Dots=KJDOT,COM1:\n";

std::string ItemText(HWND dlg, int id) {
    char buf[256] = "";
    GetDlgItemText(dlg, id, buf, sizeof buf);
    return buf;
}

// Looks at the control's own style bit. IsWindowVisible would also depend on whether the dialog
// itself is shown yet.
bool Shown(HWND dlg, int id) {
    return (GetWindowLong(GetDlgItem(dlg, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

class CommonDialogs : public testing::Test {
protected:
    void SetUp() override {
        // Written before the printer object is made, because that is when the default device is
        // read.
        win16test::WriteFile("WIN.INI", kWinIni);
        app = std::make_unique<THostApp>("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
        ASSERT_TRUE(app->MainWindow->Create());
        // Gives the main window a known place and size, against which the dialogs are centred.
        MoveWindow(app->MainWindow->HWindow, 0, 0, 640, 480, TRUE);
        host = static_cast<THostWindow*>(app->MainWindow);
        host->pPrinter = new TGPrinter(host);
    }
    void TearDown() override {
        // The printer was made by the fixture, so it is deleted here, and the pointer is cleared
        // before the window goes with the application object.
        delete host->pPrinter;
        host->pPrinter = nullptr;
        app.reset();
    }
    // The result is written into the fixture's own buffer, so a test can read the chosen name from
    // file after the call. The filter ends with the literal's own zero after the last written one,
    // and its index counts from 1.
    OPENFILENAME Ofn() {
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = host->HWindow;
        ofn.lpstrFilter = "Reports\0*.TAB\0All files\0*.*\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        return ofn;
    }
    // Pages 1 to 10 are allowed, and the dialog starts at page 1 with one copy.
    PRINTDLG Pd() {
        PRINTDLG pd{};
        pd.lStructSize = sizeof pd;
        pd.hwndOwner = host->HWindow;
        pd.nFromPage = 1;
        pd.nToPage = 1;
        pd.nMinPage = 1;
        pd.nMaxPage = 10;
        pd.nCopies = 1;
        return pd;
    }
    std::unique_ptr<THostApp> app;
    THostWindow* host = nullptr;
    char file[128] = "";
};

} // namespace

// ---- open and save ----

TEST_F(CommonDialogs, OpenWithTheFirstCheckBoxOnlyWritesItEvenOnCancel) {
    for (int answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer);
        int16_t first = 1, untouched = 7;
        OPENFILENAME ofn = Ofn();
        // The buffer is both input and output: this text appears in the name field, and the chosen
        // path replaces it.
        std::strcpy(file, "*.TAB");
        bool centred = false;
        // The script is only queued here and runs while the dialog is open. It holds references to
        // the locals, so they must live until the call below returns.
        win16test::ScriptDialog([&](HWND dlg) {
            RECT d, c;
            GetWindowRect(dlg, &d);
            GetWindowRect(kjutil::HostClientWindow(), &c);
            // Left plus right is twice the centre, so a difference of 2 allows one pixel for
            // rounding.
            centred = std::abs((d.left + d.right) - (c.left + c.right)) <= 2;
            EXPECT_EQ(ItemText(dlg, edt1), "*.TAB");
            EXPECT_FALSE(Shown(dlg, chx1)); // read only is the host's own
            EXPECT_TRUE(Shown(dlg, IDC_CDCHECK1));
            EXPECT_FALSE(Shown(dlg, IDC_CDCHECK2));
            // Checked because first came in as 1; the script then clears it so that the write-back
            // can be seen.
            EXPECT_EQ(SendDlgItemMessage(dlg, IDC_CDCHECK1, BM_GETCHECK, 0, 0), 1);
            SendDlgItemMessage(dlg, IDC_CDCHECK1, BM_SETCHECK, 0, 0);
            SetDlgItemText(dlg, edt1, "C:\\DATA\\SALES.TAB");
            win16test::ClickDlgItem(dlg, answer);
        });
        // The null in the last place means there is no second check box, which is why the script
        // finds it hidden.
        BOOL ok = CommDlg_GetOpenFileName(&ofn, 0, &first, nullptr);
        EXPECT_EQ(ok, answer == IDOK);
        EXPECT_TRUE(centred);
        // Zero after both answers: the state of the box is handed back on Cancel as well as on OK.
        EXPECT_EQ(first, 0);
        EXPECT_EQ(untouched, 7);
        // The call adds its flags to the caller's structure and leaves them there, together with
        // the instance the template is loaded from.
        EXPECT_EQ(ofn.Flags & (OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE),
                  DWORD(OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE));
        EXPECT_EQ(ofn.hInstance, app->hInstance);
        const auto& call = commdlgtest::Calls().back();
        EXPECT_EQ(call.kind, commdlgtest::Kind::Open);
        EXPECT_EQ(call.templateName, "#1536");
        EXPECT_TRUE(call.hooked);
        if (answer == IDOK) {
            EXPECT_STREQ(file, "C:\\DATA\\SALES.TAB");
            // The file name starts after the eight characters of "C:\DATA\".
            EXPECT_EQ(ofn.nFileOffset, 8u);
        }
    }
}

TEST_F(CommonDialogs, SaveHidesBothCheckBoxesAndHelpOpensTheContext) {
    // A context number opens that topic; zero means there is none, so the help index is opened
    // instead.
    struct Case {
        uint32_t context;
        UINT command;
    } cases[] = {{4711, HELP_CONTEXT}, {0, HELP_INDEX}};
    for (const Case& c : cases) {
        // Clears what the round before recorded, so that exactly one help call can be asked for
        // below.
        win16test::ClearHelpAndBeeps();
        OPENFILENAME ofn = Ofn();
        win16test::ScriptDialog([&](HWND dlg) {
            EXPECT_FALSE(Shown(dlg, IDC_CDCHECK1));
            EXPECT_FALSE(Shown(dlg, IDC_CDCHECK2));
            win16test::ClickDlgItem(dlg, IDC_CDHELP);
            // Handles the waiting messages, so the help request has been dealt with before the
            // dialog is closed.
            win16test::Pump();
            SetDlgItemText(dlg, edt1, "OUT.TAB");
            win16test::ClickDlgItem(dlg, IDOK);
        });
        EXPECT_TRUE(CommDlg_GetSaveFileName(&ofn, c.context));
        EXPECT_STREQ(file, "OUT.TAB");
        EXPECT_EQ(commdlgtest::Calls().back().kind, commdlgtest::Kind::Save);
        ASSERT_EQ(win16test::HelpCalls().size(), 1u);
        EXPECT_EQ(win16test::HelpCalls()[0].file, "TABHOST.HLP");
        EXPECT_EQ(win16test::HelpCalls()[0].command, c.command);
        EXPECT_EQ(win16test::HelpCalls()[0].data, c.context);
        // The host's window owns the help, not the dialog, which is gone soon after.
        EXPECT_EQ(win16test::HelpCalls()[0].hwnd, host->HWindow);
    }
}

TEST_F(CommonDialogs, ListsPaintTheWindowColourBelowTheirLastItem) {
    // Neither colour is a usual default, so a pixel shows plainly whether the list was painted,
    // left red or filled with plain white.
    const COLORREF window = RGB(0, 128, 255), red = RGB(255, 0, 0);
    win16test::SetSysColor(COLOR_WINDOW, window);
    OPENFILENAME ofn = Ofn();
    win16test::ScriptDialog([&](HWND dlg) {
        HWND dirs = GetDlgItem(dlg, lst2), files = GetDlgItem(dlg, lst1);
        SendMessage(dirs, LB_RESETCONTENT, 0, 0); // in place of the dialog's listing
        SendMessage(files, LB_RESETCONTENT, 0, 0);
        for (const char* d : {"[..]", "[DATA]", "[-c-]"})
            SendMessage(dirs, LB_ADDSTRING, 0, LPARAM(d));
        RECT client, third;
        GetClientRect(dirs, &client);
        SendMessage(dirs, LB_GETITEMRECT, 2, LPARAM(&third));
        // There must be free space under the third item, or no part of the list would be left to
        // test.
        ASSERT_LT(third.bottom, client.bottom);
        for (HWND list : {dirs, files}) {
            // Paint over the lists, then let them repaint without erasing.
            HDC dc = GetDC(list);
            HBRUSH b = CreateSolidBrush(red);
            FillRect(dc, &client, b);
            DeleteObject(b);
            ReleaseDC(list, dc);
            // FALSE leaves the background unerased, so only the list's own painting can cover the
            // red.
            InvalidateRect(list, nullptr, FALSE);
            UpdateWindow(list);
        }
        // One pixel under the last item, and on the next line the last row of the list: the fill
        // must start and end in the right places.
        EXPECT_EQ(win16test::WindowPixel(dirs, 2, third.bottom + 1), window);
        EXPECT_EQ(win16test::WindowPixel(dirs, 2, client.bottom - 1), window);
        EXPECT_EQ(win16test::WindowPixel(files, 2, 1), window); // empty: all of it
        win16test::ClickDlgItem(dlg, IDCANCEL);
    });
    EXPECT_FALSE(CommDlg_GetOpenFileName(&ofn, 0, nullptr, nullptr));
}

// ---- fonts ----

TEST_F(CommonDialogs, FontDialogHasAPatternedBackgroundAndAGreySample) {
    LOGFONT lf{};
    CHOOSEFONT cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = host->HWindow;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS;
    // Counted before the dialog opens, as the base for the check that nothing is left over.
    int objects = win16test::GdiObjectCount();
    win16test::ScriptDialog([&](HWND dlg) {
        // Painted from the weave: both of its colours show in its corner.
        InvalidateRect(dlg, nullptr, TRUE);
        // Paints at once instead of when the queue is empty, since the pixels are read next.
        UpdateWindow(dlg);
        std::vector<COLORREF> seen;
        // Either colour may come first, so the test only asks that both turn up within the first
        // eight pixels.
        for (int x = 0; x < 8; ++x)
            seen.push_back(win16test::WindowPixel(dlg, x, 0));
        EXPECT_NE(std::find(seen.begin(), seen.end(), RGB(0, 0, 0)), seen.end());
        EXPECT_NE(std::find(seen.begin(), seen.end(), RGB(255, 255, 255)), seen.end());
        RECT s;
        GetWindowRect(GetDlgItem(dlg, 1027), &s);
        // Three pixels in from the corner keeps clear of the control's frame. The point is turned
        // from screen to client coordinates because the pixel is read from the dialog.
        POINT p{int16_t(s.left + 3), int16_t(s.top + 3)};
        ScreenToClient(dlg, &p);
        EXPECT_EQ(win16test::WindowPixel(dlg, p.x, p.y), RGB(192, 192, 192));
        // Controls get the light grey.
        HDC dc = GetDC(dlg);
        // Asks for the colours as a control would when it is about to paint. The answer is a
        // brush, and the background colour is set in the device context as a side effect.
        LRESULT brush = SendMessage(dlg, WM_CTLCOLOR, WPARAM(dc),
                                    MAKELPARAM(GetDlgItem(dlg, 1027), CTLCOLOR_STATIC));
        EXPECT_NE(brush, 0);
        EXPECT_EQ(GetBkColor(dc), RGB(192, 192, 192));
        ReleaseDC(dlg, dc);

        // An index of -1 starts the search at the top of the list.
        SendDlgItemMessage(dlg, cmb1, CB_SELECTSTRING, WPARAM(-1), LPARAM("DejaVu Serif"));
        SendDlgItemMessage(dlg, cmb3, CB_SELECTSTRING, WPARAM(-1), LPARAM("12"));
        win16test::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_TRUE(CommDlg_ChooseFont(&cf, 0));
    EXPECT_STREQ(lf.lfFaceName, "DejaVu Serif");
    // Point sizes are given in tenths, so 12 points are 120.
    EXPECT_EQ(cf.iPointSize, 120);
    EXPECT_EQ(commdlgtest::Calls().back().templateName, "#1543");
    // The bitmap and the brush went with the dialog.
    EXPECT_EQ(win16test::GdiObjectCount(), objects);
}

// ---- printing ----

TEST_F(CommonDialogs, PrintRunsOnTheHostsPrinterAndKeepsNoHandles) {
    PRINTDLG pd = Pd();
    pd.Flags = PD_RETURNDC;
    pd.hDevNames = GlobalAlloc(GHND, 40); // the caller's old ones go
    pd.hDevMode = GlobalAlloc(GHND, sizeof(DEVMODE));
    // Kept aside because the call clears the field in the structure.
    HGLOBAL oldNames = pd.hDevNames;
    win16test::ScriptDialog([&](HWND dlg) {
        // These controls are on the template but have to be hidden when the dialog opens.
        for (int id : {1091, 1136, 1041})
            EXPECT_FALSE(Shown(dlg, id));
        EXPECT_EQ(ItemText(dlg, stc1), "Laser on LPT1:");
        // The third radio button selects a page range. Without it the two page numbers would not
        // count, and PD_PAGENUMS would not be set.
        CheckRadioButton(dlg, rad1, rad3, rad3);
        SetDlgItemInt(dlg, edt1, 2, FALSE);
        SetDlgItemInt(dlg, edt2, 5, FALSE);
        SetDlgItemInt(dlg, edt3, 3, FALSE);
        win16test::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_TRUE(CommDlg_PrintDlg(&pd, 12));
    // A size of zero for the old handle shows that the block was freed and not just dropped from
    // the structure.
    EXPECT_EQ(GlobalSize(oldNames), 0u);
    const auto& call = commdlgtest::Calls().back();
    EXPECT_EQ(call.device, "Laser");
    EXPECT_EQ(call.driver, "KJLASER");
    EXPECT_EQ(call.port, "LPT1:"); // the first port WIN.INI lists, not the printer's own
    EXPECT_EQ(call.templateName, "#1538");
    EXPECT_EQ(pd.nFromPage, 2u);
    EXPECT_EQ(pd.nToPage, 5u);
    EXPECT_EQ(pd.nCopies, 3u);
    EXPECT_TRUE(pd.Flags & PD_PAGENUMS);
    // Both handles are back to zero, so the caller has nothing to free after the call. The block
    // the dialog used has gone as well.
    EXPECT_EQ(pd.hDevNames, 0);
    EXPECT_EQ(pd.hDevMode, 0);
    // The device context was asked for with PD_RETURNDC and belongs to the caller, who deletes it
    // below.
    ASSERT_NE(pd.hDC, 0);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, TECHNOLOGY), DT_RASPRINTER);
    DeleteDC(pd.hDC);
    EXPECT_TRUE(win16test::MessageBoxes().empty());
}

TEST_F(CommonDialogs, SetupChoosesAnotherPrinterAndReopens) {
    PRINTDLG pd = Pd();
    HWND first = 0;
    // The four dialogs take their scripts in the order they are queued: print, the host's printer
    // list, the driver's setup, then print again.
    win16test::ScriptDialog([&](HWND dlg) {
        first = dlg;
        CheckRadioButton(dlg, rad1, rad3, rad3);
        SetDlgItemInt(dlg, edt1, 3, FALSE);
        SetDlgItemInt(dlg, edt2, 4, FALSE);
        SetDlgItemInt(dlg, edt3, 2, FALSE);
        win16test::ClickDlgItem(dlg, psh1);
    });
    win16test::ScriptDialog([&](HWND dlg) { // the host's printer list
        // The print dialog stays open but disabled under the list, so it cannot be used at the
        // same time.
        EXPECT_FALSE(IsWindowEnabled(first));
        // Index 2 follows from WIN.INI: Laser on LPT1:, Laser on FILE:, then Dots on COM1:.
        SendDlgItemMessage(dlg, IDC_PRN_LIST, LB_SETCURSEL, 2, 0); // Dots on COM1:
        win16test::ClickDlgItem(dlg, IDOK);
    });
    win16test::AnswerDialog(IDOK); // the driver's own setup
    win16test::ScriptDialog([&](HWND dlg) {
        EXPECT_EQ(ItemText(dlg, stc1), "Dots on COM1:");
        // The numbers typed before Setup must survive the reopening, although a new dialog shows
        // them.
        EXPECT_EQ(GetDlgItemInt(dlg, edt1, nullptr, FALSE), 3u);
        EXPECT_EQ(GetDlgItemInt(dlg, edt2, nullptr, FALSE), 4u);
        EXPECT_EQ(GetDlgItemInt(dlg, edt3, nullptr, FALSE), 2u);
        // Changed once more, to show that the last dialog's values reach the caller and not those
        // carried over.
        SetDlgItemInt(dlg, edt1, 5, FALSE);
        SetDlgItemInt(dlg, edt2, 6, FALSE);
        SetDlgItemInt(dlg, edt3, 4, FALSE);
        win16test::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_TRUE(CommDlg_PrintDlg(&pd, 0));
    const auto& calls = commdlgtest::Calls();
    // A single call by the host opens the system dialog twice, once for each printer.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].device, "Laser");
    EXPECT_EQ(calls[1].device, "Dots");
    EXPECT_EQ(calls[1].port, "COM1:");
    EXPECT_EQ(pd.nFromPage, 5u);
    EXPECT_EQ(pd.nToPage, 6u);
    EXPECT_EQ(pd.nCopies, 4u);
    EXPECT_TRUE(pd.Flags & PD_PAGENUMS);
    // The page limits come back as the caller gave them, whatever was passed to the dialog in
    // between.
    EXPECT_EQ(pd.nMinPage, 1u); // the caller's limits
    EXPECT_EQ(pd.nMaxPage, 10u);
    EXPECT_EQ(pd.lCustData, 0);
    EXPECT_EQ(pd.hDevNames, 0);
    EXPECT_EQ(pd.hDevMode, 0);
    // The choice is made on the host's printer object, so it stays in force for later printing.
    EXPECT_STREQ(host->pPrinter->device, "Dots");
}

TEST_F(CommonDialogs, PrinterMissingFromWinIniTakesItsOwnPort) {
    // Ghost is the default printer but has no line under [devices], so no port can be found for it
    // there.
    win16test::WriteFile("WIN.INI", "[windows]\ndevice=Ghost,KJLASER,COM2:\n"
                                    "[devices]\nLaser=KJLASER,LPT1:\nPlain=KJDOT\n");
    // The printer object took its device when it was made, so it must be made anew to see the
    // changed file.
    delete host->pPrinter;
    host->pPrinter = new TGPrinter(host);
    PRINTDLG pd = Pd();
    EXPECT_FALSE(CommDlg_PrintDlg(&pd, 0));
    const auto& call = commdlgtest::Calls().back();
    EXPECT_EQ(call.device, "Ghost");
    EXPECT_EQ(call.port, "COM2:");
    // The names are still passed on, and it is the system dialog that refuses them; the host then
    // turns the code into its message.
    EXPECT_EQ(call.error, DWORD(PDERR_PRINTERNOTFOUND));
    ASSERT_EQ(win16test::MessageBoxes().size(), 1u);
    EXPECT_EQ(win16test::MessageBoxes()[0].text, "The printer cannot be found.");

    // A [devices] value with no port: the printer's own port again.
    win16test::WriteFile("WIN.INI", "[windows]\ndevice=Plain,KJDOT,LPT2:\n"
                                    "[devices]\nPlain=KJDOT\n");
    delete host->pPrinter;
    host->pPrinter = new TGPrinter(host);
    win16test::AnswerDialog(IDCANCEL);
    EXPECT_FALSE(CommDlg_PrintDlg(&pd, 0));
    // Plain has a driver but no port in its line, so LPT2: from the default device is used.
    EXPECT_EQ(commdlgtest::Calls().back().port, "LPT2:");
}

TEST_F(CommonDialogs, PrintFailuresShowTheHostsMessages) {
    // Four codes have a text of their own. Others share a general one with the code in
    // hexadecimal, as 0x1009 and 0x6 show. Code 0 stands for a plain Cancel, which is not an error
    // and shows no box.
    struct Case {
        DWORD code;
        const char* text; // null: no box
    } cases[] = {
        {PDERR_PARSEFAILURE, "The printer's names cannot be read."},
        {PDERR_LOADDRVFAILURE, "The printer driver cannot be loaded."},
        {PDERR_NODEVICES, "No printers are installed."},
        {PDERR_PRINTERNOTFOUND, "The printer cannot be found."},
        {PDERR_DNDMMISMATCH, "The printer could not be used (error 0x1009)."},
        {CDERR_FINDRESFAILURE, "The printer could not be used (error 0x6)."},
        {0, nullptr}, // cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Empties the list of earlier boxes, so that a count of one belongs to this case alone.
        win16test::ClearMessageBoxes();
        // A real code makes the next dialog call fail with it; for 0 the dialog opens and is
        // cancelled.
        if (c.code)
            commdlgtest::FailNext(c.code);
        else
            win16test::AnswerDialog(IDCANCEL);
        PRINTDLG pd = Pd();
        EXPECT_FALSE(CommDlg_PrintDlg(&pd, 0));
        // The block with the printer's names is freed on failure too, not only after a successful
        // dialog.
        EXPECT_EQ(pd.hDevNames, 0);
        const auto& shown = win16test::MessageBoxes();
        if (!c.text) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_EQ(shown[0].caption, "Print");
        EXPECT_EQ(shown[0].style, UINT(MB_ICONEXCLAMATION));
        // The box belongs to the host's window, so it comes up in front of it.
        EXPECT_EQ(shown[0].owner, host->HWindow);
    }
}

TEST_F(CommonDialogs, NoDeviceNamesBlockStillOpensTheDialog) {
    PRINTDLG pd = Pd();
    win16test::AnswerDialog(IDOK);
    // The first allocation in the call, the block for the printer's names, is the one that fails.
    win16test::FailAllocation(1);
    // The call still succeeds: the lack of memory is reported, and the dialog then opens without
    // the names.
    EXPECT_TRUE(CommDlg_PrintDlg(&pd, 0));
    ASSERT_GE(win16test::MessageBoxes().size(), 1u);
    EXPECT_EQ(win16test::MessageBoxes()[0].text, "There is not enough memory.");
    EXPECT_EQ(win16test::MessageBoxes()[0].caption, "Print");
    // The system's default printer.
    EXPECT_EQ(commdlgtest::Calls().back().device, "Laser");
    // FILE: is the port in the device line of WIN.INI. With the names block it would have been
    // LPT1:, so this shows that the system chose the printer.
    EXPECT_EQ(commdlgtest::Calls().back().port, "FILE:");
}
