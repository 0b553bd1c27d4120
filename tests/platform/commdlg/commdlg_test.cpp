// The common dialogs: what they refuse and the codes they leave, and what
// the file, font and print dialogs take from their controls and give back.
#include <commdlg.h>
#include <commdlgtest.h>
#include <dlgs.h>
#include <gtest/gtest.h>
#include <win16test.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const char* const kWinIni = "[windows]\ndevice=Laser,KJLASER,LPT1:\n"
                            "[devices]\nLaser=KJLASER,LPT1:,FILE:\nDots=KJDOT,COM1:\n"
                            "Broken=NOSUCH,LPT3:\n";

HINSTANCE Self() { return GetModuleHandle(nullptr); }

OPENFILENAME Ofn(char* file, DWORD size) {
    OPENFILENAME o{};
    o.lStructSize = sizeof o;
    o.hInstance = Self();
    o.lpTemplateName = "FILEDLG";
    o.Flags = OFN_ENABLETEMPLATE;
    o.lpstrFile = file;
    o.nMaxFile = size;
    return o;
}

PRINTDLG Pd() {
    PRINTDLG p{};
    p.lStructSize = sizeof p;
    p.hInstance = Self();
    p.lpPrintTemplateName = "PRINTDLG";
    p.Flags = PD_ENABLEPRINTTEMPLATE;
    p.nFromPage = p.nToPage = p.nMinPage = 1;
    p.nMaxPage = 9;
    p.nCopies = 1;
    return p;
}

HGLOBAL DevNames(const char* driver, const char* device, const char* port, UINT badOffset = 0) {
    size_t a = std::strlen(driver) + 1, b = std::strlen(device) + 1, c = std::strlen(port) + 1;
    HGLOBAL h = GlobalAlloc(GHND, DWORD(8 + a + b + c));
    auto* p = static_cast<char*>(GlobalLock(h));
    DEVNAMES dn{8, UINT(8 + a), UINT(8 + a + b), 0};
    if (badOffset) dn.wOutputOffset = badOffset;
    std::memcpy(p, &dn, 8);
    std::memcpy(p + 8, driver, a);
    std::memcpy(p + 8 + a, device, b);
    std::memcpy(p + 8 + a + b, port, c);
    GlobalUnlock(h);
    return h;
}

std::vector<std::string> Names(HGLOBAL h) {
    auto* p = static_cast<const char*>(GlobalLock(h));
    DEVNAMES dn;
    std::memcpy(&dn, p, 8);
    std::vector<std::string> v = {p + dn.wDriverOffset, p + dn.wDeviceOffset, p + dn.wOutputOffset};
    GlobalUnlock(h);
    return v;
}

UINT CALLBACK RefuseOk(HWND, UINT msg, WPARAM wParam, LPARAM) {
    return msg == WM_COMMAND && wParam == IDOK;
}

LPARAM initParam = 0;
UINT CALLBACK SeeInit(HWND, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) initParam = lParam;
    return 0;
}

class CommDlg : public testing::Test {
protected:
    void SetUp() override { win16test::WriteFile("WIN.INI", kWinIni); }
    DWORD LastError() const { return commdlgtest::Calls().back().error; }
};

} // namespace

TEST_F(CommDlg, RefusedRecordsLeaveTheirCodes) {
    char file[64] = "";
    struct Case {
        const char* what;
        std::function<BOOL()> call;
        DWORD error;
    } cases[] = {
        {"size",
         [&] {
             OPENFILENAME o = Ofn(file, 64);
             o.lStructSize = 10;
             return GetOpenFileName(&o);
         },
         CDERR_STRUCTSIZE},
        {"no template",
         [&] {
             CHOOSEFONT cf{};
             cf.lStructSize = sizeof cf;
             return ChooseFont(&cf);
         },
         CDERR_NOTEMPLATE},
        {"missing template",
         [&] {
             OPENFILENAME o = Ofn(file, 64);
             o.lpTemplateName = "NOSUCH";
             return GetOpenFileName(&o);
         },
         CDERR_FINDRESFAILURE},
        {"no hook",
         [&] {
             CHOOSEFONT cf{};
             cf.lStructSize = sizeof cf;
             cf.Flags = CF_ENABLETEMPLATE | CF_ENABLEHOOK;
             return ChooseFont(&cf);
         },
         CDERR_NOHOOK},
        {"injected",
         [&] {
             commdlgtest::FailNext(CDERR_MEMALLOCFAILURE);
             PRINTDLG p = Pd();
             return PrintDlg(&p);
         },
         CDERR_MEMALLOCFAILURE},
        {"no devices",
         [&] {
             win16test::WriteFile("WIN.INI", "[windows]\ndevice=Laser,KJLASER,LPT1:\n");
             PRINTDLG p = Pd();
             return PrintDlg(&p);
         },
         PDERR_NODEVICES},
        {"no default",
         [&] {
             win16test::WriteFile("WIN.INI", "[devices]\nLaser=KJLASER,LPT1:\n");
             PRINTDLG p = Pd();
             return PrintDlg(&p);
         },
         PDERR_NODEFAULTPRN},
        {"bad names",
         [&] {
             PRINTDLG p = Pd();
             p.hDevNames = DevNames("KJLASER", "Laser", "LPT1:", 400);
             return PrintDlg(&p);
         },
         PDERR_PARSEFAILURE},
        {"not installed",
         [&] {
             PRINTDLG p = Pd();
             p.hDevNames = DevNames("KJLASER", "Gone", "LPT1:");
             return PrintDlg(&p);
         },
         PDERR_PRINTERNOTFOUND},
        {"other device mode",
         [&] {
             PRINTDLG p = Pd();
             p.hDevMode = GlobalAlloc(GHND, sizeof(DEVMODE));
             auto* dm = static_cast<DEVMODE*>(GlobalLock(p.hDevMode));
             std::strcpy(dm->dmDeviceName, "Dots");
             GlobalUnlock(p.hDevMode);
             return PrintDlg(&p);
         },
         PDERR_DNDMMISMATCH},
        {"no driver",
         [&] {
             PRINTDLG p = Pd();
             p.hDevNames = DevNames("NOSUCH", "Broken", "LPT3:");
             return PrintDlg(&p);
         },
         PDERR_LOADDRVFAILURE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        win16test::WriteFile("WIN.INI", kWinIni);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(CommDlgExtendedError(), c.error);
        EXPECT_EQ(LastError(), c.error);
    }
    EXPECT_TRUE(win16test::DialogsShown().empty());
}

TEST_F(CommDlg, FileDialogTakesTheNameAndTheReadOnlyBox) {
    char file[64] = "*.TAB", title[16] = "";
    OPENFILENAME o = Ofn(file, sizeof file);
    o.lpstrFilter = "Reports\0*.TAB\0All\0*.*\0";
    o.nFilterIndex = 2;
    o.lpstrFileTitle = title;
    o.nMaxFileTitle = sizeof title;
    o.Flags |= OFN_ENABLEHOOK;
    o.lpfnHook = SeeInit;
    win16test::ScriptDialog([](HWND dlg) {
        char text[64] = "";
        GetDlgItemText(dlg, edt1, text, sizeof text);
        EXPECT_STREQ(text, "*.TAB");
        EXPECT_EQ(SendDlgItemMessage(dlg, cmb1, CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(SendDlgItemMessage(dlg, cmb1, CB_GETCURSEL, 0, 0), 1);
        SetDlgItemText(dlg, edt1, "C:\\REPORTS\\JUNE.TAB");
        CheckDlgButton(dlg, chx1, 1);
        win16test::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_TRUE(GetOpenFileName(&o));
    EXPECT_EQ(initParam, LPARAM(&o));
    EXPECT_STREQ(file, "C:\\REPORTS\\JUNE.TAB");
    EXPECT_STREQ(title, "JUNE.TAB");
    EXPECT_EQ(o.nFileOffset, 11u);
    EXPECT_EQ(o.nFileExtension, 16u);
    EXPECT_TRUE(o.Flags & OFN_READONLY);
    EXPECT_EQ(commdlgtest::Calls().back().templateName, "FILEDLG");

    // Too small a buffer: the size it needs in its first two bytes.
    char tiny[8] = "";
    OPENFILENAME t = Ofn(tiny, sizeof tiny);
    win16test::ScriptDialog([](HWND dlg) {
        SetDlgItemText(dlg, edt1, "C:\\A\\LONGNAME.TAB");
        win16test::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_FALSE(GetSaveFileName(&t));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
    EXPECT_EQ(uint8_t(tiny[0]) | uint8_t(tiny[1]) << 8, 18);

    // A hook that answers IDOK itself keeps the dialog from taking it.
    OPENFILENAME h = Ofn(file, sizeof file);
    h.Flags |= OFN_ENABLEHOOK;
    h.lpfnHook = RefuseOk;
    win16test::ScriptDialog([](HWND dlg) {
        win16test::ClickDlgItem(dlg, IDOK);
        win16test::Pump();
        EXPECT_TRUE(IsWindow(dlg));
        win16test::ClickDlgItem(dlg, IDCANCEL);
    });
    EXPECT_FALSE(GetOpenFileName(&h));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(CommDlg, PrintDialogTakesTheRangeAndGivesThePrinter) {
    PRINTDLG p = Pd();
    p.Flags |= PD_RETURNDC;
    p.hDevNames = DevNames("KJDOT", "Dots", "COM1:");
    win16test::ScriptDialog([](HWND dlg) {
        char text[64] = "";
        GetDlgItemText(dlg, stc1, text, sizeof text);
        EXPECT_STREQ(text, "Dots on COM1:");
        EXPECT_TRUE(IsDlgButtonChecked(dlg, rad1));
        CheckRadioButton(dlg, rad1, rad3, rad3);
        SetDlgItemInt(dlg, edt1, 4, FALSE);
        SetDlgItemInt(dlg, edt2, 12, FALSE); // beyond the last page
        win16test::ClickDlgItem(dlg, IDOK);
        win16test::Pump();
        EXPECT_TRUE(IsWindow(dlg));
        SetDlgItemInt(dlg, edt2, 9, FALSE);
        SetDlgItemInt(dlg, edt3, 2, FALSE);
        win16test::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_TRUE(PrintDlg(&p));
    ASSERT_EQ(win16test::MessageBoxes().size(), 1u); // the range was refused once
    EXPECT_EQ(p.nFromPage, 4u);
    EXPECT_EQ(p.nToPage, 9u);
    EXPECT_EQ(p.nCopies, 2u);
    EXPECT_EQ(p.Flags & (PD_PAGENUMS | PD_SELECTION), DWORD(PD_PAGENUMS));
    EXPECT_EQ(Names(p.hDevNames), (std::vector<std::string>{"KJDOT", "Dots", "COM1:"}));
    auto* dm = static_cast<const DEVMODE*>(GlobalLock(p.hDevMode));
    EXPECT_STREQ(dm->dmDeviceName, "Dots");
    EXPECT_EQ(dm->dmCopies, 2);
    GlobalUnlock(p.hDevMode);
    ASSERT_NE(p.hDC, 0);
    EXPECT_EQ(GetDeviceCaps(p.hDC, TECHNOLOGY), DT_RASPRINTER);
    DeleteDC(p.hDC);
    GlobalFree(p.hDevNames);
    GlobalFree(p.hDevMode);

    // The default printer without a dialog.
    PRINTDLG d = Pd();
    d.Flags = PD_RETURNDEFAULT;
    EXPECT_TRUE(PrintDlg(&d));
    EXPECT_EQ(Names(d.hDevNames), (std::vector<std::string>{"KJLASER", "Laser", "LPT1:"}));
    GlobalFree(d.hDevNames);
    GlobalFree(d.hDevMode);
    EXPECT_TRUE(win16test::DialogsShown().size() == 1);
}

TEST_F(CommDlg, FontDialogGivesTheFaceAndSize) {
    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, "DejaVu Sans Mono");
    CHOOSEFONT cf{};
    cf.lStructSize = sizeof cf;
    cf.hInstance = Self();
    cf.lpTemplateName = "FONTDLG";
    cf.lpLogFont = &lf;
    cf.iPointSize = 100;
    cf.Flags = CF_ENABLETEMPLATE | CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    win16test::ScriptDialog([](HWND dlg) {
        char face[64] = "";
        HWND faces = GetDlgItem(dlg, cmb1);
        SendMessage(faces, CB_GETLBTEXT, WPARAM(SendMessage(faces, CB_GETCURSEL, 0, 0)),
                    LPARAM(face));
        EXPECT_STREQ(face, "DejaVu Sans Mono");
        EXPECT_GE(SendMessage(faces, CB_GETCOUNT, 0, 0), 3);
        SendDlgItemMessage(dlg, cmb3, CB_SELECTSTRING, WPARAM(-1), LPARAM("12"));
        CheckDlgButton(dlg, chx2, 1);
        win16test::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_TRUE(ChooseFont(&cf));
    EXPECT_STREQ(lf.lfFaceName, "DejaVu Sans Mono");
    EXPECT_EQ(cf.iPointSize, 120);
    EXPECT_EQ(lf.lfHeight, -16); // 12 points at 96 pixels an inch
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 0);
}

TEST_F(CommDlg, FileDialogWithoutTemplateRunsOnItsOwn) {
    char file[64] = "";
    OPENFILENAME o{};
    o.lStructSize = sizeof o;
    o.lpstrFilter = "Text (*.*)\0*.*\0Data (*.*)\0*.*\0";
    o.nFilterIndex = 1;
    o.lpstrFile = file;
    o.nMaxFile = sizeof file;
    o.lpstrTitle = "Export File...";
    o.Flags = OFN_PATHMUSTEXIST;
    win16test::ScriptDialog([](HWND dlg) {
        char caption[32] = "";
        GetWindowText(dlg, caption, sizeof caption);
        EXPECT_STREQ(caption, "Export File...");
        EXPECT_EQ(SendDlgItemMessage(dlg, cmb1, CB_GETCOUNT, 0, 0), 2);
        SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, 1, 0);
        SetDlgItemText(dlg, edt1, "C:\\OUT.TXT");
        win16test::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_TRUE(GetSaveFileName(&o));
    EXPECT_STREQ(file, "C:\\OUT.TXT");
    EXPECT_EQ(o.nFilterIndex, 2u); // the type chosen
    EXPECT_EQ(commdlgtest::Calls().back().templateName, "#1536");
}
