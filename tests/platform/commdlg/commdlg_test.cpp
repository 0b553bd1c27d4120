// The common dialogs: what they refuse and the codes they leave, and what
// the file, font and print dialogs take from their controls and give back.
#include <commdlg.h>
#include <commdlgtest.h>
#include <dlgs.h>
#include <gtest/gtest.h>
#include <win16test.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Laser is the default printer, Dots a second one on another port. Broken is listed under a
// driver, NOSUCH, that cannot be loaded, so a lookup by device name succeeds and only the later
// driver step fails.
const char* const kWinIni = "[windows]\ndevice=Laser,KJLASER,LPT1:\n"
                            "[devices]\nLaser=KJLASER,LPT1:,FILE:\nDots=KJDOT,COM1:\n"
                            "Broken=NOSUCH,LPT3:\n";

HINSTANCE Self() { return GetModuleHandle(nullptr); }

// A record that is valid as it stands, so that a test can break or add one field and know what
// caused the result. OFN_ENABLETEMPLATE makes hInstance and lpTemplateName count. The record only
// points at the caller's buffer, which must outlive the call.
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

// A valid print record for a document of pages 1 to 9 with the range starting as 1 to 1. The upper
// limit of 9 is what the range test runs into when it types 12.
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

// Builds the movable block that hDevNames expects: an 8-byte header of offsets, then driver,
// device and port as terminated strings. For "KJLASER", "Laser", "LPT1:" the sizes are 8, 6 and 6,
// so the offsets are 8, 16 and 22 and the block has 28 bytes. A nonzero badOffset replaces the
// port's offset only. The caller gets the handle.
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

// Reads the block through its own offsets, not by assuming the order DevNames wrote, and returns
// driver, device, port. The strings are copied before the unlock, since the pointer holds only
// while the block is locked. The handle stays the caller's to free.
std::vector<std::string> Names(HGLOBAL h) {
    auto* p = static_cast<const char*>(GlobalLock(h));
    DEVNAMES dn;
    std::memcpy(&dn, p, 8);
    std::vector<std::string> v = {p + dn.wDriverOffset, p + dn.wDeviceOffset, p + dn.wOutputOffset};
    GlobalUnlock(h);
    return v;
}

// A nonzero answer tells the dialog that the hook has dealt with the message. Only the OK command
// gets one, so Cancel and everything else still reach the dialog's own handling.
UINT CALLBACK RefuseOk(HWND, UINT msg, WPARAM wParam, LPARAM) {
    return msg == WM_COMMAND && wParam == IDOK;
}

// A hook is a plain function without a context argument, so what it saw is passed to the test
// through this global.
LPARAM initParam = 0;
// Answers 0 even for WM_INITDIALOG, so the dialog goes on with its own initialisation and the test
// sees normal behaviour.
UINT CALLBACK SeeInit(HWND, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) initParam = lParam;
    return 0;
}

class CommDlg : public testing::Test {
protected:
    // Written anew for every test, because the refusal test replaces WIN.INI with incomplete
    // versions.
    void SetUp() override { win16test::WriteFile("WIN.INI", kWinIni); }
    // The code recorded for the latest dialog call. At least one call must have been made, since
    // back() has no meaning on an empty record.
    DWORD LastError() const { return commdlgtest::Calls().back().error; }
};

} // namespace

// Each case builds its record inside a lambda, so changes to WIN.INI or an injected failure take
// effect just before the call they are meant for. The code is checked both through the public
// CommDlgExtendedError and in the test record of calls.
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
             // Any value other than the structure's real size will do; the rest of the record is
             // valid, so only the size can be the cause.
             o.lStructSize = 10;
             return GetOpenFileName(&o);
         },
         CDERR_STRUCTSIZE},
        {"no template",
         [&] {
             // The font dialog is refused when no template is given. The file dialog differs: it
             // runs on a template of its own, as FileDialogWithoutTemplateRunsOnItsOwn shows.
             CHOOSEFONT cf{};
             cf.lStructSize = sizeof cf;
             return ChooseFont(&cf);
         },
         CDERR_NOTEMPLATE},
        {"missing template",
         [&] {
             OPENFILENAME o = Ofn(file, 64);
             // The flag and module are right but the module has no such resource, which gives a
             // different code from giving no template at all.
             o.lpTemplateName = "NOSUCH";
             return GetOpenFileName(&o);
         },
         CDERR_FINDRESFAILURE},
        {"no hook",
         [&] {
             CHOOSEFONT cf{};
             cf.lStructSize = sizeof cf;
             // Both a hook and a template are announced and neither is supplied. The code for the
             // hook comes back, so the hook is checked before the template is looked up.
             cf.Flags = CF_ENABLETEMPLATE | CF_ENABLEHOOK;
             return ChooseFont(&cf);
         },
         CDERR_NOHOOK},
        {"injected",
         [&] {
             // Must come before the call it is to fail. The record itself is valid, so the code
             // can only come from the injection.
             commdlgtest::FailNext(CDERR_MEMALLOCFAILURE);
             PRINTDLG p = Pd();
             return PrintDlg(&p);
         },
         CDERR_MEMALLOCFAILURE},
        {"no devices",
         [&] {
             // A default printer is named, but there is no [devices] section to find it in.
             win16test::WriteFile("WIN.INI", "[windows]\ndevice=Laser,KJLASER,LPT1:\n");
             PRINTDLG p = Pd();
             return PrintDlg(&p);
         },
         PDERR_NODEVICES},
        {"no default",
         [&] {
             // The reverse of the case before: a printer is installed, but no device line names a
             // default.
             win16test::WriteFile("WIN.INI", "[devices]\nLaser=KJLASER,LPT1:\n");
             PRINTDLG p = Pd();
             return PrintDlg(&p);
         },
         PDERR_NODEFAULTPRN},
        {"bad names",
         [&] {
             PRINTDLG p = Pd();
             // The block is 28 bytes long, so a port offset of 400 points far outside it and must
             // be caught before the string is read.
             p.hDevNames = DevNames("KJLASER", "Laser", "LPT1:", 400);
             return PrintDlg(&p);
         },
         PDERR_PARSEFAILURE},
        {"not installed",
         [&] {
             PRINTDLG p = Pd();
             // The block is well formed, but WIN.INI lists no device called Gone.
             p.hDevNames = DevNames("KJLASER", "Gone", "LPT1:");
             return PrintDlg(&p);
         },
         PDERR_PRINTERNOTFOUND},
        {"other device mode",
         [&] {
             PRINTDLG p = Pd();
             p.hDevMode = GlobalAlloc(GHND, sizeof(DEVMODE));
             auto* dm = static_cast<DEVMODE*>(GlobalLock(p.hDevMode));
             // The mode block names Dots while the record carries no device names, and the default
             // printer is Laser; the two do not agree.
             std::strcpy(dm->dmDeviceName, "Dots");
             GlobalUnlock(p.hDevMode);
             return PrintDlg(&p);
         },
         PDERR_DNDMMISMATCH},
        {"no driver",
         [&] {
             PRINTDLG p = Pd();
             // Names exactly what WIN.INI lists for Broken, so parsing and lookup pass and the
             // failure is left to loading the driver.
             p.hDevNames = DevNames("NOSUCH", "Broken", "LPT3:");
             return PrintDlg(&p);
         },
         PDERR_LOADDRVFAILURE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two of the cases overwrite WIN.INI, so each case starts from the full one again.
        win16test::WriteFile("WIN.INI", kWinIni);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(CommDlgExtendedError(), c.error);
        EXPECT_EQ(LastError(), c.error);
    }
    // Refusal comes before anything is displayed: after all the cases no dialog has been shown.
    EXPECT_TRUE(win16test::DialogsShown().empty());
}

TEST_F(CommDlg, FileDialogTakesTheNameAndTheReadOnlyBox) {
    // What the buffer holds on entry becomes the first text of the name field, here a pattern.
    char file[64] = "*.TAB", title[16] = "";
    OPENFILENAME o = Ofn(file, sizeof file);
    // Pairs of description and pattern, each string terminated, with one more terminator at the
    // end; the literal's own terminator supplies that last one. Four strings make the two entries
    // counted below.
    o.lpstrFilter = "Reports\0*.TAB\0All\0*.*\0";
    // Filter indexes count from 1, list selections from 0, so 2 here is selection 1 in the combo
    // box.
    o.nFilterIndex = 2;
    o.lpstrFileTitle = title;
    o.nMaxFileTitle = sizeof title;
    o.Flags |= OFN_ENABLEHOOK;
    o.lpfnHook = SeeInit;
    // The script has to be in place before the call, because GetOpenFileName is modal and returns
    // only once the dialog has ended.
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
    // The hook receives the address of the caller's own record with WM_INITDIALOG.
    EXPECT_EQ(initParam, LPARAM(&o));
    EXPECT_STREQ(file, "C:\\REPORTS\\JUNE.TAB");
    EXPECT_STREQ(title, "JUNE.TAB");
    // "C:\REPORTS\" is 3 + 7 + 1 = 11 characters, so the name starts at 11. "JUNE." takes five
    // more, so the extension starts at 16, behind the dot.
    EXPECT_EQ(o.nFileOffset, 11u);
    EXPECT_EQ(o.nFileExtension, 16u);
    // The read-only box is reported in the same Flags field that carried the options in.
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
    // "C:\A\LONGNAME.TAB" has 17 characters, 18 with the terminator. The size is stored low byte
    // first, so it is put together from two unsigned bytes.
    EXPECT_EQ(uint8_t(tiny[0]) | uint8_t(tiny[1]) << 8, 18);

    // A hook that answers IDOK itself keeps the dialog from taking it.
    OPENFILENAME h = Ofn(file, sizeof file);
    h.Flags |= OFN_ENABLEHOOK;
    h.lpfnHook = RefuseOk;
    win16test::ScriptDialog([](HWND dlg) {
        win16test::ClickDlgItem(dlg, IDOK);
        // Lets pending messages run, so a dialog that was about to close would be gone before
        // IsWindow looks.
        win16test::Pump();
        EXPECT_TRUE(IsWindow(dlg));
        win16test::ClickDlgItem(dlg, IDCANCEL);
    });
    EXPECT_FALSE(GetOpenFileName(&h));
    // Cancelling also returns FALSE; only the zero code tells it from a failure.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(CommDlg, PrintDialogTakesTheRangeAndGivesThePrinter) {
    PRINTDLG p = Pd();
    p.Flags |= PD_RETURNDC;
    // Chooses the printer that is not the default, so a dialog that ignored the block would show
    // Laser.
    p.hDevNames = DevNames("KJDOT", "Dots", "COM1:");
    win16test::ScriptDialog([](HWND dlg) {
        char text[64] = "";
        GetDlgItemText(dlg, stc1, text, sizeof text);
        EXPECT_STREQ(text, "Dots on COM1:");
        EXPECT_TRUE(IsDlgButtonChecked(dlg, rad1));
        // The third button selects a page range. The two page fields then count, and the range is
        // checked when OK is clicked.
        CheckRadioButton(dlg, rad1, rad3, rad3);
        SetDlgItemInt(dlg, edt1, 4, FALSE);
        SetDlgItemInt(dlg, edt2, 12, FALSE); // beyond the last page
        win16test::ClickDlgItem(dlg, IDOK);
        win16test::Pump();
        // The refused range brings up a message box and leaves the dialog open, so the same script
        // can correct the last page to 9, the highest allowed, and click OK again.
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
    // Masks both range flags, so the test also fails if the selection flag were set along with the
    // page flag.
    EXPECT_EQ(p.Flags & (PD_PAGENUMS | PD_SELECTION), DWORD(PD_PAGENUMS));
    EXPECT_EQ(Names(p.hDevNames), (std::vector<std::string>{"KJDOT", "Dots", "COM1:"}));
    auto* dm = static_cast<const DEVMODE*>(GlobalLock(p.hDevMode));
    EXPECT_STREQ(dm->dmDeviceName, "Dots");
    // The copies come back in the record and in the device mode as well.
    EXPECT_EQ(dm->dmCopies, 2);
    GlobalUnlock(p.hDevMode);
    ASSERT_NE(p.hDC, 0);
    // PD_RETURNDC made the call hand back a device context for the chosen printer; it is the
    // caller's to delete.
    EXPECT_EQ(GetDeviceCaps(p.hDC, TECHNOLOGY), DT_RASPRINTER);
    DeleteDC(p.hDC);
    // The call leaves both blocks to the caller.
    GlobalFree(p.hDevNames);
    GlobalFree(p.hDevMode);

    // The default printer without a dialog.
    PRINTDLG d = Pd();
    // Assigned, not added, so the template flag is gone as well: no dialog is wanted. Both handles
    // are still zero, and the call fills them with the default printer.
    d.Flags = PD_RETURNDEFAULT;
    EXPECT_TRUE(PrintDlg(&d));
    EXPECT_EQ(Names(d.hDevNames), (std::vector<std::string>{"KJLASER", "Laser", "LPT1:"}));
    GlobalFree(d.hDevNames);
    GlobalFree(d.hDevMode);
    // Only the first call displayed a dialog; the default was answered without one.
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
    // Sizes here are in tenths of a point: 100 is 10 points going in, and choosing 12 gives 120
    // coming back.
    cf.iPointSize = 100;
    // CF_INITTOLOGFONTSTRUCT makes the dialog start from the face in lf, which the script finds
    // selected. CF_EFFECTS brings in the underline and strikeout boxes.
    cf.Flags = CF_ENABLETEMPLATE | CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    win16test::ScriptDialog([](HWND dlg) {
        char face[64] = "";
        HWND faces = GetDlgItem(dlg, cmb1);
        SendMessage(faces, CB_GETLBTEXT, WPARAM(SendMessage(faces, CB_GETCURSEL, 0, 0)),
                    LPARAM(face));
        EXPECT_STREQ(face, "DejaVu Sans Mono");
        EXPECT_GE(SendMessage(faces, CB_GETCOUNT, 0, 0), 3);
        // A start index of -1 searches the list from its beginning.
        SendDlgItemMessage(dlg, cmb3, CB_SELECTSTRING, WPARAM(-1), LPARAM("12"));
        CheckDlgButton(dlg, chx2, 1);
        win16test::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_TRUE(ChooseFont(&cf));
    EXPECT_STREQ(lf.lfFaceName, "DejaVu Sans Mono");
    EXPECT_EQ(cf.iPointSize, 120);
    // 12 * 96 / 72 = 16; the negative sign marks a character height rather than a cell height.
    EXPECT_EQ(lf.lfHeight, -16); // 12 points at 96 pixels an inch
    EXPECT_EQ(lf.lfUnderline, 1);
    // Its box was never ticked, so underline and strikeout are told apart.
    EXPECT_EQ(lf.lfStrikeOut, 0);
}

// ---- the file dialogs' lists ----

namespace {

// The path as the dialogs show it: the host's root is drive c:, and the whole is lower case.
// "/tmp/Win" becomes "c:\tmp\win". The cast to unsigned char is needed because tolower is
// undefined for negative values.
std::string DosPath(const std::string& host) {
    std::string d = "c:" + host;
    for (char& c : d)
        c = c == '/' ? '\\' : char(std::tolower(static_cast<unsigned char>(c)));
    return d;
}

// A folder of reports in the Windows directory, listed from there.
class FileLists : public CommDlg {
protected:
    // The base must run first for WIN.INI. The files mix upper and lower case, a leading dot, two
    // extensions and two subdirectories, so that each listing rule has something to accept and
    // something to leave out.
    void SetUp() override {
        CommDlg::SetUp();
        dir = win16test::WindowsDir();
        for (const char* f : {"REPORT.TAB", "june.tab", "notes.txt", ".hidden.tab",
                              "DATA/inner.tab", "DATA/inner.txt", "Archive/old.tab"}) {
            // The parent directories are made first because two of the names lie in
            // subdirectories.
            std::filesystem::create_directories(std::filesystem::path(dir + "/" + f).parent_path());
            win16test::WriteFile(f, "x");
        }
        initial = DosPath(dir);
    }
    // Hides the free function of the same name, hence the :: in the call. The second filter entry
    // holds two patterns separated by a semicolon. The record points into this fixture's file and
    // initial, so neither may be replaced while it is in use.
    OPENFILENAME Ofn(DWORD flags = 0) {
        OPENFILENAME o = ::Ofn(file, sizeof file);
        o.lpstrFilter = "Reports\0*.TAB\0Texts\0*.TXT;*.TAB\0All\0*.*\0";
        o.nFilterIndex = 1;
        o.lpstrInitialDir = initial.c_str();
        o.Flags |= flags;
        return o;
    }
    // The texts of the message boxes shown since the last clearing, in their order.
    std::vector<std::string> Texts() {
        std::vector<std::string> t;
        for (const auto& b : win16test::MessageBoxes())
            t.push_back(b.text);
        return t;
    }
    std::string dir, initial;
    char file[260] = "";
};

// Enters a name as a user would and lets the dialog act on it. If the name is taken, the dialog
// may have ended when this returns.
void Type(HWND dlg, const char* text) {
    SetDlgItemText(dlg, edt1, text);
    win16test::ClickDlgItem(dlg, IDOK);
    win16test::Pump();
}

} // namespace

TEST_F(FileLists, ListFilesThroughTheFilterWithTheDirectoriesAndDrive) {
    OPENFILENAME o = Ofn();
    std::vector<std::string> path = {"c:\\"};
    // Builds the levels the directory list should show, one per path component below the root.
    // relative_path drops the leading slash; DosPath puts "c:" before each part, which substr(2)
    // takes off again.
    for (const auto& part : std::filesystem::path(dir).relative_path())
        path.push_back(DosPath(part.string()).substr(2));
    win16test::ScriptDialog([&](HWND dlg) {
        using commdlgtest::ListItems;
        // The .hidden.tab file is left out in spite of its extension, notes.txt does not match,
        // and REPORT.TAB is shown in lower case.
        EXPECT_EQ(ListItems(dlg, lst1), (std::vector<std::string>{"june.tab", "report.tab"}));
        std::vector<std::string> dirs = path;
        dirs.insert(dirs.end(), {"archive", "data"});
        EXPECT_EQ(ListItems(dlg, lst2), dirs);
        // The current directory is the last level of the path and is the one selected; its
        // subdirectories follow it.
        EXPECT_EQ(SendDlgItemMessage(dlg, lst2, LB_GETCURSEL, 0, 0), LRESULT(path.size() - 1));
        char text[260] = "";
        GetDlgItemText(dlg, stc1, text, sizeof text);
        EXPECT_EQ(text, initial);
        GetDlgItemText(dlg, cmb2, text, sizeof text);
        EXPECT_STREQ(text, "c:");
        GetDlgItemText(dlg, edt1, text, sizeof text);
        EXPECT_STREQ(text, "*.TAB");

        // Another file type lists through its patterns.
        SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, 1, 0);
        // CB_SETCURSEL sends no notification, so the test sends the one that a user's choice would
        // cause, with the window and the code packed into lParam.
        SendMessage(dlg, WM_COMMAND, cmb1, MAKELPARAM(GetDlgItem(dlg, cmb1), CBN_SELCHANGE));
        EXPECT_EQ(ListItems(dlg, lst1),
                  (std::vector<std::string>{"june.tab", "notes.txt", "report.tab"}));
        // A typed pattern, then a typed directory, change the listing only.
        Type(dlg, "*.txt");
        EXPECT_EQ(ListItems(dlg, lst1), (std::vector<std::string>{"notes.txt"}));
        Type(dlg, "ARCHIVE");
        // Archive holds only old.tab and the pattern is still *.txt: the typed directory changed
        // the place and kept the pattern.
        EXPECT_TRUE(ListItems(dlg, lst1).empty());
        GetDlgItemText(dlg, stc1, text, sizeof text);
        EXPECT_EQ(text, initial + "\\archive");
        // A double click on a level of the path goes up to it, on a
        // subdirectory into it.
        SendDlgItemMessage(dlg, lst2, LB_SETCURSEL, WPARAM(path.size() - 1), 0);
        SendMessage(dlg, WM_COMMAND, lst2, MAKELPARAM(GetDlgItem(dlg, lst2), LBN_DBLCLK));
        // The list was filled again on the way up, so the position of data is looked up now rather
        // than reckoned from the first listing.
        int data =
            int(SendDlgItemMessage(dlg, lst2, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("data")));
        ASSERT_GE(data, 0);
        SendDlgItemMessage(dlg, lst2, LB_SETCURSEL, WPARAM(data), 0);
        SendMessage(dlg, WM_COMMAND, lst2, MAKELPARAM(GetDlgItem(dlg, lst2), LBN_DBLCLK));
        // DATA has a .tab and a .txt file; only the latter appears, so *.txt has outlived both
        // double clicks.
        EXPECT_EQ(ListItems(dlg, lst1), (std::vector<std::string>{"inner.txt"}));
        // Only put into the field, without OK, so the listing is not changed by it and inner.txt
        // can still be picked.
        SetDlgItemText(dlg, edt1, "*.TAB");
        EXPECT_FALSE(commdlgtest::PickFile(dlg, "missing.tab"));
        EXPECT_TRUE(commdlgtest::PickFile(dlg, "INNER.TXT")) << "found as the list finds it";
    });
    ASSERT_TRUE(GetOpenFileName(&o));
    EXPECT_EQ(file, initial + "\\data\\inner.txt");
    // The lower-case result still leads to the host's DATA directory, whose real spelling differs.
    EXPECT_EQ(win16::HostPath(file), dir + "/DATA/inner.txt");
    // The file type chosen in the combo box is reported, even though a typed pattern replaced its
    // patterns later.
    EXPECT_EQ(o.nFilterIndex, 2u);
    EXPECT_STREQ(file + o.nFileOffset, "inner.txt");
    EXPECT_TRUE(win16test::MessageBoxes().empty());
}

TEST_F(FileLists, WhatMustExistIsRefusedAsThePlatformRefusesIt) {
    const std::string notFound = "\nFile not found.\nPlease verify the correct filename was given.";
    const std::string noPath = "\nPath does not exist.\nPlease verify the correct path was given.";
    struct Case {
        const char* what;
        bool save;
        DWORD flags;
        const char* typed;
        std::vector<int> answers; // the boxes' buttons
        // Texts without the directory in front, which the loop adds, since it differs from run to
        // run.
        std::vector<std::string> boxes;
        const char* result; // behind the directory; null: the dialog stays
    } cases[] = {
        {"no check", false, 0, "gone.tab", {}, {}, "\\gone.tab"},
        {"file must exist",
         false,
         OFN_FILEMUSTEXIST,
         "gone.tab",
         {},
         {"\\gone.tab" + notFound},
         nullptr},
        {"existing file", false, OFN_FILEMUSTEXIST, "june.tab", {}, {}, "\\june.tab"},
        {"path must exist",
         false,
         OFN_PATHMUSTEXIST,
         "NOSUCH\\x.tab",
         {},
         {"\\NOSUCH\\x.tab" + noPath},
         nullptr},
        {"default extension", false, OFN_FILEMUSTEXIST, "june", {}, {}, "\\june.TAB"},
        {"replace: no",
         true,
         OFN_OVERWRITEPROMPT,
         "REPORT.TAB",
         {IDNO},
         {"\\REPORT.TAB\nThis file already exists.\n\nReplace existing file?"},
         nullptr},
        {"replace: yes",
         true,
         OFN_OVERWRITEPROMPT,
         "REPORT.TAB",
         {IDYES},
         {"\\REPORT.TAB\nThis file already exists.\n\nReplace existing file?"},
         "\\REPORT.TAB"},
        {"create: yes",
         false,
         OFN_CREATEPROMPT,
         "new.tab",
         {IDYES},
         {"\\new.tab\nThis file does not exist.\n\nCreate the file?"},
         "\\new.tab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes and name buffer are shared by all cases. Old boxes would be counted again, and an
        // old name would be the dialog's first text.
        win16test::ClearMessageBoxes();
        file[0] = '\0';
        OPENFILENAME o = Ofn(c.flags);
        // Added only to a name without an extension: "june" becomes "june.TAB" and passes the
        // existence check against june.tab, while "gone.tab" stays as typed.
        o.lpstrDefExt = "TAB";
        for (int a : c.answers)
            win16test::AnswerMessageBox(a);
        // A dialog that stays is cancelled; one that took the name has ended.
        win16test::ScriptDialog([&](HWND dlg) {
            Type(dlg, c.typed);
            if (!c.result) win16test::ClickDlgItem(dlg, IDCANCEL);
        });
        BOOL ok = c.save ? GetSaveFileName(&o) : GetOpenFileName(&o);
        std::vector<std::string> boxes;
        for (const std::string& b : c.boxes)
            boxes.push_back(initial + b);
        // Compares the whole list, so a box too many fails as much as one missing.
        EXPECT_EQ(Texts(), boxes);
        for (const auto& b : win16test::MessageBoxes()) {
            EXPECT_EQ(b.caption, "Open");
            // The icon value has more than one bit, so the masked style is compared with the full
            // value; another icon could share one of its bits.
            EXPECT_EQ(b.style & MB_ICONEXCLAMATION, UINT(MB_ICONEXCLAMATION));
        }
        EXPECT_EQ(ok, c.result != nullptr);
        // A cancelled dialog must leave the buffer empty, even though a name had been typed and
        // refused.
        EXPECT_EQ(file, c.result ? initial + c.result : std::string());
    }
}

TEST_F(CommDlg, FileDialogWithoutTemplateRunsOnItsOwn) {
    char file[64] = "";
    OPENFILENAME o{};
    o.lStructSize = sizeof o;
    // With neither template nor hook, the filter must still fill the type list of the built-in
    // dialog.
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
        // No CBN_SELCHANGE is sent here, so the index reported below is taken from the selection
        // when the dialog ends.
        SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, 1, 0);
        SetDlgItemText(dlg, edt1, "C:\\OUT.TXT");
        win16test::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_TRUE(GetSaveFileName(&o));
    EXPECT_STREQ(file, "C:\\OUT.TXT");
    EXPECT_EQ(o.nFilterIndex, 2u); // the type chosen
    EXPECT_EQ(commdlgtest::Calls().back().templateName, "#1536");
}
