// Dialogs from the test program's templates: what the resource compiler
// writes, modal and modeless dialogs, the dialog procedure's default, the
// keyboard interface, the helpers for controls of a dialog and dialog
// units; and the test interface that scripts modal dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "ctltest.h"
#include "dialog_ids.h"

using ctltest::Text;

namespace {

HINSTANCE App() { return GetModuleHandle(nullptr); }

// A dialog procedure that records what it hears and ends the dialog on OK
// and Cancel with their ids.
struct Seen {
    std::vector<UINT> messages;
    std::vector<std::pair<WPARAM, int>> commands; // id, notification
    WPARAM initFocus = 0;
    LPARAM initParam = 0;
    std::string nameOnOk;
    bool initReturnsTrue = true;
    std::function<void(HWND)> onInit;
};
Seen g_seen;

BOOL CALLBACK RecordingProc(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    g_seen.messages.push_back(msg);
    switch (msg) {
    case WM_INITDIALOG:
        g_seen.initFocus = wParam;
        g_seen.initParam = lParam;
        if (g_seen.onInit) g_seen.onInit(hdlg);
        return g_seen.initReturnsTrue;
    case WM_COMMAND:
        g_seen.commands.push_back({wParam, int16_t(HIWORD(lParam))});
        if (wParam == IDOK || wParam == IDCANCEL) {
            char buf[64];
            GetDlgItemText(hdlg, IDC_NAME, buf, sizeof buf);
            if (wParam == IDOK) g_seen.nameOnOk = buf;
            EndDialog(hdlg, int(wParam));
        }
        return TRUE;
    case WM_USER + 5:
        SetWindowLong(hdlg, DWL_MSGRESULT, 1234);
        return TRUE;
    default:
        return FALSE;
    }
}

HWND Owner() {
    g_seen = Seen();
    return ctltest::Parent();
}

std::vector<BYTE> Resource(const char* name) {
    HRSRC r = FindResource(App(), name, MAKEINTRESOURCE(5));
    if (!r) return {};
    HGLOBAL h = LoadResource(App(), r);
    const BYTE* p = static_cast<const BYTE*>(LockResource(h));
    std::vector<BYTE> out(p, p + SizeofResource(App(), r));
    FreeResource(h);
    return out;
}

HGLOBAL Global(const std::vector<BYTE>& bytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

int Count(const std::vector<UINT>& v, UINT m) { return int(std::count(v.begin(), v.end(), m)); }

// The buttons the procedure heard clicked.
std::vector<WPARAM> Clicks() {
    std::vector<WPARAM> out;
    for (auto [id, code] : g_seen.commands)
        if (code == BN_CLICKED && id != IDC_RED && id != IDC_GREEN && id != IDC_BLUE &&
            id != IDC_BOLD)
            out.push_back(id);
    return out;
}

} // namespace

TEST(DialogTemplate, TheCompilerWritesThePlatformsLayout) {
    // SMALL: no STYLE, so WS_POPUP | WS_BORDER | WS_SYSMENU, and CAPTION
    // adds WS_CAPTION; every control WS_CHILD | WS_VISIBLE.
    const std::vector<BYTE> expect = {
        0x00, 0x00, 0xC8, 0x80, 2, 1, 0, 2, 0, 30, 0,    40,   0, // style, count, rectangle
        0,    0,    'H',  'i',  0,                                // no menu, no class, caption
        3,    0,    4,    0,    5, 0, 6, 0, 7, 0,  0x00, 0x00, 0x01, 0x50, 0x80, 'G',  'o', 0, 0,
        1,    0,    1,    0,    0, 0, 0, 0, 8, 0,  0x03, 0x00, 0x00, 0x50, 0x82, 0xFF, 9,   0, 0,
    };
    EXPECT_EQ(Resource("SMALL"), expect);
    // FONT sets DS_SETFONT and writes the size and face.
    std::vector<BYTE> font = Resource("FONTDLG");
    ASSERT_GT(font.size(), 40u);
    DWORD style = DWORD(font[0] | font[1] << 8 | font[2] << 16 | font[3] << 24);
    EXPECT_EQ(style, DWORD(WS_POPUP | WS_VISIBLE | DS_ABSALIGN | DS_SETFONT));
    EXPECT_EQ(font[16], 8);
    EXPECT_EQ(font[17], 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(&font[18]), "DejaVu Sans");
}

TEST(DialogBox, RunsModallyOverADisabledOwnerAndAnswersEndDialogsResult) {
    HWND owner = Owner();
    int windows = win16test::WindowCount();
    bool ownerEnabledInside = true;
    win16test::ScriptDialog([&](HWND dlg) {
        ownerEnabledInside = IsWindowEnabled(owner);
        EXPECT_TRUE(IsWindowVisible(dlg));
        EXPECT_EQ(GetParent(dlg), owner);
        EndDialog(dlg, 42);
    });
    EXPECT_EQ(DialogBoxParam(App(), "testdlg", owner, RecordingProc, 99), 42);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(win16test::WindowCount(), windows); // the dialog is gone
    EXPECT_EQ(g_seen.initParam, 99);

    ASSERT_EQ(win16test::DialogsShown().size(), 1u);
    const win16test::DialogShown& d = win16test::DialogsShown()[0];
    EXPECT_EQ(d.name, "TESTDLG");
    EXPECT_EQ(d.caption, "Test Dialog");
    EXPECT_EQ(d.owner, owner);
    EXPECT_TRUE(d.modal);
    EXPECT_TRUE(d.ended);
    EXPECT_EQ(d.result, 42);

    win16test::AnswerDialog(IDCANCEL);
    EXPECT_EQ(DialogBox(App(), "TESTDLG", owner, RecordingProc), IDCANCEL);
    // A template that is not there.
    EXPECT_EQ(DialogBox(App(), "NOSUCH", owner, RecordingProc), -1);
    EXPECT_EQ(DialogBox(App(), MAKEINTRESOURCE(77), owner, RecordingProc), -1);
    EXPECT_EQ(win16test::DialogsShown().size(), 2u);
}

TEST(DialogBox, TheInitialFocusIsTheFirstTabStopUnlessTheProcedureSetsIt) {
    HWND owner = Owner();
    int focus = 0;
    win16test::ScriptDialog([&](HWND dlg) {
        focus = GetDlgCtrlID(GetFocus());
        EXPECT_EQ(HWND(g_seen.initFocus), GetDlgItem(dlg, IDC_NAME));
        EndDialog(dlg, 1);
    });
    g_seen.onInit = [](HWND dlg) { SetDlgItemText(dlg, IDC_NAME, "preset"); };
    DialogBox(App(), "TESTDLG", owner, RecordingProc);
    EXPECT_EQ(focus, IDC_NAME);
    // WM_SETFONT comes only with a font; WM_INITDIALOG before the dialog shows.
    EXPECT_EQ(Count(g_seen.messages, WM_SETFONT), 0);
    auto init = std::find(g_seen.messages.begin(), g_seen.messages.end(), WM_INITDIALOG);
    auto shown = std::find(g_seen.messages.begin(), g_seen.messages.end(), WM_SHOWWINDOW);
    EXPECT_LT(init, shown);

    g_seen = Seen();
    g_seen.initReturnsTrue = false;
    g_seen.onInit = [](HWND dlg) { SetFocus(GetDlgItem(dlg, IDC_COUNT)); };
    win16test::ScriptDialog([&](HWND dlg) {
        focus = GetDlgCtrlID(GetFocus());
        EndDialog(dlg, 1);
    });
    DialogBox(App(), "TESTDLG", owner, RecordingProc);
    EXPECT_EQ(focus, IDC_COUNT);
}

TEST(DialogBox, AScriptTypesAndClicksThroughTheDialogsOwnLoop) {
    HWND owner = Owner();
    win16test::ScriptDialog([](HWND dlg) {
        win16test::TypeText("Ada");
        win16test::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_EQ(DialogBox(App(), "TESTDLG", owner, RecordingProc), IDOK);
    EXPECT_EQ(g_seen.nameOnOk, "Ada");
    ASSERT_FALSE(g_seen.commands.empty());
    EXPECT_EQ(g_seen.commands.back(), std::make_pair(WPARAM(IDOK), int(BN_CLICKED)));
}

TEST(DialogBox, TheKeyboardInterface) {
    HWND owner = Owner();
    using Keys = std::function<void()>;
    auto key = [](int vk) -> Keys { return [vk] { win16test::PressKey(vk); }; };
    auto with = [](int modifier, int vk) -> Keys {
        return [modifier, vk] {
            win16test::KeyDown(modifier);
            win16test::PressKey(vk);
            win16test::KeyUp(modifier);
        };
    };
    struct Step {
        Keys keys;
        int focusId;
        UINT greenChecked;
    };
    // Each key goes in when the dialog's loop finds its queue empty.
    std::vector<Step> steps = {
        {key(VK_TAB), IDC_COUNT, 0},
        {key(VK_TAB), IDC_RED, 0},    // the group's tab stop
        {key(VK_DOWN), IDC_GREEN, 1}, // arrows move within the group, checking
        {key(VK_DOWN), IDC_BLUE, 0},
        {key(VK_DOWN), IDC_RED, 0}, // and come round
        {key(VK_TAB), IDC_BOLD, 0},
        {key(VK_TAB), IDC_LIST, 0},
        {key(VK_TAB), IDOK, 0},
        {key(VK_TAB), IDCANCEL, 0},
        {key(VK_TAB), IDC_NAME, 0}, // round, past the disabled Help
        {with(VK_SHIFT, VK_TAB), IDCANCEL, 0},
        {with(VK_MENU, 'G'), IDC_GREEN, 1}, // a mnemonic clicks its button
        {with(VK_MENU, 'C'), IDC_COUNT, 1}, // a label's gives the next control the focus
        {key(VK_UP), IDC_COUNT, 1},         // an edit keeps its arrows
    };
    std::vector<int> focusIds, wantIds;
    std::vector<UINT> checks, wantChecks;
    std::vector<bool> cancelDefault;
    HWND dialog = 0;
    win16test::ScriptDialog([&](HWND dlg) { dialog = dlg; });
    for (const Step& s : steps) {
        win16test::WhenIdle(s.keys);
        win16test::WhenIdle([&] {
            focusIds.push_back(GetDlgCtrlID(GetFocus()));
            checks.push_back(IsDlgButtonChecked(dialog, IDC_GREEN));
            auto kind = [&](int id) {
                return GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE) & 0x0F;
            };
            cancelDefault.push_back(kind(IDCANCEL) == BS_DEFPUSHBUTTON &&
                                    kind(IDOK) == BS_PUSHBUTTON);
        });
        wantIds.push_back(s.focusId);
        wantChecks.push_back(s.greenChecked);
    }
    // Enter on a push button with the focus presses that button: from the
    // count, Red, Bold, the list, OK and Cancel.
    for (int i = 0; i < 5; ++i)
        win16test::WhenIdle(key(VK_TAB));
    win16test::WhenIdle(key(VK_RETURN));
    EXPECT_EQ(DialogBox(App(), "TESTDLG", owner, RecordingProc), IDCANCEL);
    EXPECT_EQ(focusIds, wantIds);
    EXPECT_EQ(checks, wantChecks);
    // The push button with the focus looks the default one; elsewhere OK does.
    std::vector<bool> wantDefault(steps.size(), false);
    wantDefault[8] = wantDefault[10] = true;
    EXPECT_EQ(cancelDefault, wantDefault);
}

TEST(DialogBox, EnterAndEscapeSendTheDefaultButtonAndCancel) {
    HWND owner = Owner();
    win16test::ScriptDialog([](HWND dlg) {
        EXPECT_EQ(DWORD(SendMessage(dlg, DM_GETDEFID, 0, 0)), DWORD(MAKELONG(IDOK, DC_HASDEFID)));
        win16test::PressKey(VK_RETURN); // in the edit: the default button
    });
    EXPECT_EQ(DialogBox(App(), "TESTDLG", owner, RecordingProc), IDOK);
    EXPECT_EQ(Clicks(), std::vector<WPARAM>{IDOK});

    g_seen.commands.clear();
    win16test::ScriptDialog([](HWND) { win16test::PressKey(VK_ESCAPE); });
    EXPECT_EQ(DialogBox(App(), "TESTDLG", owner, RecordingProc), IDCANCEL);

    // DM_SETDEFID moves the default; a disabled default beeps and sends nothing.
    g_seen.commands.clear();
    win16test::ClearHelpAndBeeps();
    win16test::ScriptDialog([](HWND dlg) {
        SendMessage(dlg, DM_SETDEFID, IDC_HELPBTN, 0);
        EXPECT_EQ(GetWindowLong(GetDlgItem(dlg, IDOK), GWL_STYLE) & 0x0F, BS_PUSHBUTTON);
        win16test::PressKey(VK_RETURN);
        win16test::WhenIdle([dlg] { EndDialog(dlg, 5); });
    });
    EXPECT_EQ(DialogBox(App(), "TESTDLG", owner, RecordingProc), 5);
    EXPECT_TRUE(Clicks().empty());
    EXPECT_EQ(win16test::Beeps().size(), 1u);

    // The close box is the Cancel button.
    win16test::ScriptDialog([](HWND dlg) { SendMessage(dlg, WM_CLOSE, 0, 0); });
    EXPECT_EQ(DialogBox(App(), "TESTDLG", owner, RecordingProc), IDCANCEL);
}

TEST(DialogBox, ALoopWithNothingToDoEndsTheTestInsteadOfHanging) {
    HWND owner = Owner();
    int windows = win16test::WindowCount();
    EXPECT_THROW(DialogBox(App(), "TESTDLG", owner, RecordingProc), win16test::QueueStuck);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(win16test::WindowCount(), windows);
    // The owner's WM_ENTERIDLE came before the loop gave up; idle actions run
    // one per empty queue.
    int idle = 0;
    win16test::WhenIdle([&] { ++idle; });
    win16test::WhenIdle([&] {
        ++idle;
        EndDialog(GetActiveWindow(), 3);
    });
    EXPECT_EQ(DialogBox(App(), "TESTDLG", owner, RecordingProc), 3);
    EXPECT_EQ(idle, 2);
}

TEST(DialogBox, IndirectTemplatesAreReadNoFurtherThanTheyGo) {
    HWND owner = Owner();
    std::vector<BYTE> bytes = Resource("TESTDLG");
    HGLOBAL whole = Global(bytes);
    win16test::AnswerDialog(7);
    EXPECT_EQ(DialogBoxIndirect(App(), whole, owner, RecordingProc), 7);
    EXPECT_EQ(win16test::DialogsShown().back().name, "");
    // Cut anywhere, a template makes no dialog.
    for (size_t cut : {size_t(3), size_t(20), bytes.size() / 2, bytes.size() - 1}) {
        HGLOBAL part = Global(std::vector<BYTE>(bytes.begin(), bytes.begin() + long(cut)));
        EXPECT_EQ(DialogBoxIndirect(App(), part, owner, RecordingProc), -1) << cut;
        void* p = GlobalLock(part);
        EXPECT_EQ(CreateDialogIndirect(App(), p, owner, RecordingProc), 0) << cut;
        GlobalUnlock(part);
        GlobalFree(part);
    }
    // An unknown class of control fails the dialog.
    std::vector<BYTE> bad = bytes;
    const BYTE editItemEnd[] = {0x81, 0, 0}; // the first edit's class, text and data
    auto at = std::search(bad.begin(), bad.end(), std::begin(editItemEnd), std::end(editItemEnd));
    ASSERT_NE(at, bad.end());
    *at = 0x87;
    HGLOBAL odd = Global(bad);
    EXPECT_EQ(DialogBoxIndirect(App(), odd, owner, RecordingProc), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    GlobalFree(odd);
    GlobalFree(whole);
    EXPECT_EQ(DialogBoxIndirect(App(), 0, owner, RecordingProc), -1);
}

TEST(Dialog, AModelessDialogRunsInTheCallersLoop) {
    HWND owner = Owner();
    HWND dlg = CreateDialogParam(App(), "TESTDLG", owner, RecordingProc, 5);
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(IsWindowVisible(dlg)); // its template has no WS_VISIBLE
    EXPECT_FALSE(win16test::DialogsShown().back().modal);
    EXPECT_TRUE(IsWindowEnabled(owner));
    ShowWindow(dlg, SW_SHOW);
    SetFocus(GetDlgItem(dlg, IDC_NAME));
    win16test::TypeText("Bo");
    win16test::PressKey(VK_TAB);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    EXPECT_EQ(Text(GetDlgItem(dlg, IDC_NAME)), "Bo");
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_COUNT);
    // A message of another window, or a dialog that is gone, is declined.
    MSG other{owner, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessage(dlg, &other));
    DestroyWindow(dlg);
    other.hwnd = dlg;
    EXPECT_FALSE(IsDialogMessage(dlg, &other));

    // A template with WS_VISIBLE shows, with its font given to the controls.
    HWND f = CreateDialog(App(), "FONTDLG", owner, nullptr);
    ASSERT_TRUE(f);
    EXPECT_TRUE(IsWindowVisible(f));
    HFONT font = HFONT(SendMessage(f, WM_GETFONT, 0, 0));
    EXPECT_TRUE(font);
    EXPECT_EQ(HFONT(SendDlgItemMessage(f, IDC_COMBO, WM_GETFONT, 0, 0)), font);
    EXPECT_FALSE(GetWindowLong(GetDlgItem(f, IDC_COMBO), GWL_STYLE) & WS_TABSTOP);
    // Without a procedure DefDlgProc answers alone.
    EXPECT_EQ(SendMessage(f, WM_USER + 5, 0, 0), 0);
    DestroyWindow(f);
}

TEST(Dialog, TheProceduresResultComesFromDwlMsgResult) {
    HWND owner = Owner();
    HWND dlg = CreateDialog(App(), "TESTDLG", owner, RecordingProc);
    EXPECT_EQ(SendMessage(dlg, WM_USER + 5, 0, 0), 1234);
    EXPECT_EQ(GetWindowLong(dlg, DWL_DLGPROC), LONG_PTR(RecordingProc));
    DestroyWindow(dlg);
}

TEST(Dialog, ItemHelpers) {
    HWND owner = Owner();
    HWND dlg = CreateDialog(App(), "TESTDLG", owner, RecordingProc);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(GetDlgItem(dlg, 999), 0);
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dlg, IDC_BOLD)), IDC_BOLD);
    char buf[16] = "junk";
    EXPECT_EQ(GetDlgItemText(dlg, 999, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    SetDlgItemText(dlg, IDC_NAME, "hello");
    EXPECT_EQ(GetDlgItemText(dlg, IDC_NAME, buf, 4), 3);
    EXPECT_STREQ(buf, "hel");
    EXPECT_EQ(SendDlgItemMessage(dlg, IDC_NAME, WM_GETTEXTLENGTH, 0, 0), 5);
    EXPECT_EQ(SendDlgItemMessage(dlg, 999, WM_GETTEXTLENGTH, 0, 0), 0);

    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL ok;
    } ints[] = {
        {"123", FALSE, 123, TRUE}, {"  42  ", TRUE, 42, TRUE},       {"-5", TRUE, 0xFFFB, TRUE},
        {"-5", FALSE, 0, FALSE},   {"65535", FALSE, 65535, TRUE},    {"65536", FALSE, 0, FALSE},
        {"32768", TRUE, 0, FALSE}, {"-32768", TRUE, 0x8000, TRUE},   {"12a", FALSE, 0, FALSE},
        {"", FALSE, 0, FALSE},     {"99999999999", FALSE, 0, FALSE},
    };
    for (const Case& c : ints) {
        SetDlgItemText(dlg, IDC_COUNT, c.text);
        BOOL ok = 2;
        EXPECT_EQ(GetDlgItemInt(dlg, IDC_COUNT, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    SetDlgItemInt(dlg, IDC_COUNT, UINT(-7), TRUE);
    EXPECT_EQ(Text(GetDlgItem(dlg, IDC_COUNT)), "-7");
    SetDlgItemInt(dlg, IDC_COUNT, 65535, FALSE);
    EXPECT_EQ(Text(GetDlgItem(dlg, IDC_COUNT)), "65535");

    CheckDlgButton(dlg, IDC_BOLD, 1);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_BOLD), 1u);
    CheckRadioButton(dlg, IDC_RED, IDC_BLUE, IDC_BLUE);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_BLUE), 1u);
    CheckRadioButton(dlg, IDC_RED, IDC_BLUE, IDC_RED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_RED), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_BLUE), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_BOLD), 1u); // outside the range

    // Group walking skips what is disabled and comes round.
    HWND red = GetDlgItem(dlg, IDC_RED), blue = GetDlgItem(dlg, IDC_BLUE);
    EXPECT_EQ(GetNextDlgGroupItem(dlg, blue, FALSE), red);
    EXPECT_EQ(GetNextDlgGroupItem(dlg, red, TRUE), blue);
    EnableWindow(GetDlgItem(dlg, IDC_GREEN), FALSE);
    EXPECT_EQ(GetNextDlgGroupItem(dlg, red, FALSE), blue);
    EXPECT_EQ(GetNextDlgTabItem(dlg, 0, FALSE), GetDlgItem(dlg, IDC_NAME));
    EXPECT_EQ(GetNextDlgTabItem(dlg, 0, TRUE), GetDlgItem(dlg, IDCANCEL));
    DestroyWindow(dlg);
}

TEST(Dialog, DialogUnitsComeFromTheSystemFontOrTheDialogsOwn) {
    HWND owner = Owner();
    // The system font averages 7 pixels wide and is 16 high.
    EXPECT_EQ(GetDialogBaseUnits(), DWORD(MAKELONG(7, 16)));
    RECT r{4, 8, 40, 20};
    MapDialogRect(0, &r);
    EXPECT_EQ(r.left, 7);
    EXPECT_EQ(r.top, 16);
    EXPECT_EQ(r.right, 70);
    EXPECT_EQ(r.bottom, 40);

    // The controls stand where the template puts them, in pixels of the
    // dialog's units; the client area is the template's size.
    HWND dlg = CreateDialog(App(), "TESTDLG", owner, RecordingProc);
    RECT client;
    GetClientRect(dlg, &client);
    EXPECT_EQ(client.right, 180 * 7 / 4);
    EXPECT_EQ(client.bottom, 100 * 16 / 8);
    RECT ok;
    GetWindowRect(GetDlgItem(dlg, IDOK), &ok);
    POINT origin{0, 0};
    ClientToScreen(dlg, &origin);
    EXPECT_EQ(ok.left - origin.x, 20 * 7 / 4);
    EXPECT_EQ(ok.top - origin.y, 80 * 16 / 8);
    EXPECT_EQ(ok.right - ok.left, 60 * 7 / 4 - 20 * 7 / 4);
    // Its client area starts at the template's place in the owner's.
    POINT ownerOrigin{0, 0};
    ClientToScreen(owner, &ownerOrigin);
    EXPECT_EQ(origin.x - ownerOrigin.x, 10 * 7 / 4);
    DestroyWindow(dlg);

    HWND f = CreateDialog(App(), "FONTDLG", owner, nullptr);
    HDC dc = GetDC(f);
    SelectObject(dc, HFONT(SendMessage(f, WM_GETFONT, 0, 0)));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(f, dc);
    RECT u{0, 0, 100, 50};
    MapDialogRect(f, &u);
    EXPECT_EQ(u.right, 100 * tm.tmAveCharWidth / 4);
    EXPECT_EQ(u.bottom, 50 * tm.tmHeight / 8);
    GetClientRect(f, &client);
    EXPECT_EQ(client.right, u.right);
    DestroyWindow(f);
}

TEST(Dialog, ControlsAndDialogsGiveBackTheContextsAndFontsTheyTake) {
    HWND owner = Owner();
    // The second round takes nothing more than the first (which may leave
    // the system colours' brushes that WM_CTLCOLOR hands out).
    std::vector<int> counts;
    for (int round = 0; round < 2; ++round) {
        HWND f = CreateDialog(App(), "FONTDLG", owner, nullptr);
        HWND d = CreateDialog(App(), "TESTDLG", owner, RecordingProc);
        ShowWindow(d, SW_SHOW);
        SendDlgItemMessage(f, IDC_COMBO, CB_ADDSTRING, 0, LPARAM("item"));
        SendDlgItemMessage(f, IDC_COMBO, CB_SHOWDROPDOWN, TRUE, 0);
        SetDlgItemText(d, IDC_NAME, "text");
        win16test::Pump(); // everything paints
        EXPECT_EQ(win16test::OpenDCs(), 0);
        DestroyWindow(f);
        DestroyWindow(d);
        counts.push_back(win16test::GdiObjectCount());
    }
    EXPECT_EQ(counts[0], counts[1]);
}
