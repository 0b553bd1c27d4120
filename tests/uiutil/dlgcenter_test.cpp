// The dialog framework: centring and help, the close box, the row of
// buttons, message boxes by string identifier, the cancel box's message
// pump, and dialogs made of pages.
#include <dlgcenter.h>
#include <failloop.h>
#include <gtest/gtest.h>
#include <hostapp.h>
#include <hoststr.h>
#include <win16test.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Reads a string of the test program itself; a missing one comes back empty.
std::string Host(UINT id) {
    char buf[256] = "";
    LoadString(GetModuleHandle(nullptr), id, buf, sizeof buf);
    return buf;
}

RECT WindowRect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

class Dialogs : public testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<THostApp>("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
        ASSERT_TRUE(app->MainWindow->Create());
        // A fixed size gives the MDI client a known area for the dialogs to be centred in.
        MoveWindow(app->MainWindow->HWindow, 0, 0, 640, 480, TRUE);
    }
    void TearDown() override { app.reset(); }
    HWND Client() const { return kjutil::HostClientWindow(); }
    std::unique_ptr<THostApp> app;
};

} // namespace

// ---- help contexts and centring ----

TEST_F(Dialogs, HelpUsesTheDialogsOwnContext) {
    struct Case {
        const char* name; // null: the numbered dialog 7001
        // The four bytes are read low byte first: 0x0001002A is 65536 + 42 = 65578. A context of 0
        // goes with HELP_INDEX, so the help file opens at its index.
        uint32_t context;
        UINT command;
    } cases[] = {
        {"CENTERTEST", 65578, HELP_CONTEXT}, // bytes 2A 00 01 00
        {nullptr, 0, HELP_INDEX},            // no type-300 resource
        {"SHORTHELP", 0, HELP_INDEX},        // two bytes are no context
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "7001");
        // The recorded calls add up, and each case expects exactly one.
        win16test::ClearHelpAndBeeps();
        // The cast picks the constructor that takes a dialog number instead of a name.
        auto dlg = c.name ? std::make_unique<TDLGCenter>(app->MainWindow, c.name, 1)
                          : std::make_unique<TDLGCenter>(app->MainWindow, int16_t(7001), 1);
        EXPECT_EQ(dlg->dwHelpContext, c.context);
        // The script has to be set before Execute, which runs the dialog modally and returns after
        // the script has ended it.
        win16test::ScriptDialog([](HWND h) {
            // A notification other than a click is no request.
            SendMessage(h, WM_COMMAND, IDC_DLGHELP, MAKELPARAM(GetDlgItem(h, IDC_DLGHELP), 1));
            win16test::ClickDlgItem(h, IDC_DLGHELP);
            // The click is handled here, while the dialog still exists. One recorded call in all
            // also proves that the notification sent before it asked for nothing.
            win16test::Pump();
            EndDialog(h, IDOK);
        });
        EXPECT_EQ(dlg->Execute(), IDOK);
        const auto& calls = win16test::HelpCalls();
        ASSERT_EQ(calls.size(), 1u);
        // Help is requested for the main window, not for the dialog, which is about to close.
        EXPECT_EQ(calls[0].hwnd, app->MainWindow->HWindow);
        EXPECT_EQ(calls[0].file, "TABHOST.HLP");
        EXPECT_EQ(calls[0].command, c.command);
        EXPECT_EQ(calls[0].data, c.context);
    }
}

TEST_F(Dialogs, HelpWithoutTheHelpFileNameBeeps) {
    TDLGCenter dlg(app->MainWindow, "CENTERTEST", 0);
    HINSTANCE own = app->hInstance;
    win16test::ScriptDialog([&](HWND h) {
        // The help file name is looked up through the application's instance, so swapping it makes
        // the lookup fail. It is put back before the dialog ends.
        app->hInstance = GetModuleHandle("KJ_UTIL"); // a module without the string
        win16test::ClickDlgItem(h, IDC_DLGHELP);
        win16test::Pump();
        app->hInstance = own;
        EndDialog(h, IDOK);
    });
    dlg.Execute();
    EXPECT_TRUE(win16test::HelpCalls().empty());
    EXPECT_EQ(win16test::Beeps(), std::vector<UINT>{0});
}

TEST_F(Dialogs, CentredOverTheMdiClientUnlessAskedNot) {
    RECT client = WindowRect(Client());
    for (int16_t centre : {1, 0}) {
        SCOPED_TRACE(centre);
        TDLGCenter dlg(app->MainWindow, "CENTERTEST", centre);
        RECT got{};
        win16test::ScriptDialog([&](HWND h) {
            // Measured inside the script, because the window is gone once Execute returns.
            got = WindowRect(h);
            EndDialog(h, IDOK);
        });
        dlg.Execute();
        // Halving rounds to whole pixels, hence the tolerance of one. A window from 100 to 301 has
        // its middle at 200, not 200.5.
        int dx = (got.left + got.right) / 2 - (client.left + client.right) / 2;
        int dy = (got.top + got.bottom) / 2 - (client.top + client.bottom) / 2;
        if (centre) {
            EXPECT_LE(std::abs(dx), 1);
            EXPECT_LE(std::abs(dy), 1);
        } else {
            // A centred dialog may be off by one each way, 2 in total, so a sum above 2 cannot
            // come from centring.
            EXPECT_GT(std::abs(dx) + std::abs(dy), 2); // where the template put it
        }
    }
}

TEST_F(Dialogs, TheCloseBoxRunsCancel) {
    TDLGCenter dlg(app->MainWindow, "CENTERTEST", 1);
    // The result shows that WM_CLOSE takes the same way out as the Cancel button.
    win16test::ScriptDialog([](HWND h) { SendMessage(h, WM_CLOSE, 0, 0); });
    EXPECT_EQ(dlg.Execute(), IDCANCEL);
}

// ---- a row of buttons ----

TEST_F(Dialogs, RowOfButtonsCentresTheVisibleOnes) {
    auto* dlg = new TDLGCenter(app->MainWindow, "CENTERTEST", 0);
    TButton* b[6];
    // The button objects stand for controls 201 to 206 of the template and are made before the
    // window, whose creation gives them their handles.
    for (int i = 0; i < 6; ++i)
        b[i] = new TButton(dlg, int16_t(201 + i));
    ASSERT_NE(app->MakeWindow(dlg), nullptr);
    RECT rc;
    GetClientRect(dlg->HWindow, &rc);
    const int W = rc.right - rc.left;
    POINT origin{0, 0};
    // Window rectangles are in screen coordinates; subtracting this origin turns them into the
    // dialog's client coordinates, in which the buttons are placed.
    ClientToScreen(dlg->HWindow, &origin);
    auto place = [&](int i, int width) {
        RECT r = WindowRect(b[i]->HWindow);
        // x is set to 3 for each placed button, so a later move shows up; the height on the dialog
        // is kept.
        SetWindowPos(b[i]->HWindow, 0, 3, int(r.top - origin.y), width, 20, SWP_NOZORDER);
        ShowWindow(b[i]->HWindow, SW_SHOW);
    };
    auto left = [&](int i) { return int(WindowRect(b[i]->HWindow).left - origin.x); };
    auto top = [&](int i) { return int(WindowRect(b[i]->HWindow).top - origin.y); };

    // Buttons 2 and 5 only: three equal gaps, the remainder at the ends.
    place(1, 30);
    place(4, 50);
    ShowWindow(b[3]->HWindow, SW_HIDE);
    ShowWindow(b[5]->HWindow, SW_HIDE);
    int tops[2] = {top(1), top(4)};
    // Null arguments and hidden buttons are both left out of the count and of the total width.
    dlg->CenterRowOfButtons(nullptr, b[1], nullptr, b[3], b[4], b[5]);
    // With W = 301, d is 221, gap 73 and the remainder 2, so the first button starts at 73 + 1 =
    // 74. The second starts at 74 + 30 + 73 = 177 and ends at 227, which leaves 74 on the right.
    int d = W - 80, gap = d / 3, first = gap + (d % 3) / 2;
    EXPECT_EQ(left(1), first);
    EXPECT_EQ(left(4), first + 30 + gap);
    EXPECT_EQ(top(1), tops[0]);
    EXPECT_EQ(top(4), tops[1]);

    // Three buttons four pixels narrower than the dialog: gap 1, first x 1.
    place(0, 40);
    place(1, 40);
    // The widths add up to 40 + 40 + W - 84 = W - 4, which leaves 4 pixels for four gaps. The
    // buttons start at 1, 1 + 40 + 1 = 42 and 42 + 40 + 1 = 83, and the last ends at W - 1.
    place(2, W - 84);
    dlg->CenterRowOfButtons(b[0], b[1], b[2], nullptr, nullptr, nullptr);
    EXPECT_EQ(left(0), 1);
    EXPECT_EQ(left(1), 42);
    EXPECT_EQ(left(2), 83);

    // None visible: nothing moves.
    for (TButton* x : b)
        ShowWindow(x->HWindow, SW_HIDE);
    int before = left(0);
    // The buttons are passed as objects, yet with all of them hidden the row counts as empty.
    dlg->CenterRowOfButtons(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_EQ(left(0), before);
    dlg->CloseWindow();
}

// ---- message boxes ----

TEST_F(Dialogs, MessageBoxesByStringIdentifier) {
    HWND owner = app->MainWindow->HWindow;
    // The first case passes no owner, yet its box must belong to this window, the active one.
    SetActiveWindow(owner);
    struct Case {
        // Negative numbers are error codes that are mapped to string identifiers. -4 maps to 9004,
        // which has no string, so the mapped number is shown; -29 has no mapping and is shown as
        // it is.
        int16_t text;
        // 0 stands for the application's name. A caption that is asked for but missing suppresses
        // the box instead of falling back to that name.
        int16_t caption;
        HWND owner;
        const char* wantText; // null: no box
        std::string wantCaption;
    } cases[] = {
        {IDS_NOMEMORY, 0, 0, "There is not enough memory.", "Tabulon"},
        {-3, IDS_PRINTDLGCAPTION, owner, "There is no more data.", "Print"},
        {-28, 0, owner, "The name is too long.", "Tabulon"},
        // Unmapped and missing: the number goes into "Message %s".
        {-29, 0, owner, "Message -29", "Tabulon"},
        {-4, 0, owner, "Message 9004", "Tabulon"},
        {1, 0, owner, nullptr, ""},               // identifier 1 shows nothing
        {IDS_NOMEMORY, 7777, owner, nullptr, ""}, // missing caption
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        win16test::ClearMessageBoxes();
        // IDOK is also the result when no box appears, so a caller cannot tell the two apart by
        // it.
        EXPECT_EQ(MSGDISPLAY(c.text, 0, MB_OK | MB_ICONSTOP, c.caption, 0, c.owner), IDOK);
        const auto& shown = win16test::MessageBoxes();
        if (!c.wantText) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.wantText);
        EXPECT_EQ(shown[0].caption, c.wantCaption);
        EXPECT_EQ(shown[0].style, UINT(MB_OK | MB_ICONSTOP));
        EXPECT_EQ(shown[0].owner, owner);
    }
    // The box's answer is the result.
    win16test::ClearMessageBoxes();
    // Set before the call. IDNO differs from the default button of MB_YESNO, so the result must
    // come from the box.
    win16test::AnswerMessageBox(IDNO);
    EXPECT_EQ(MSGDISPLAY(IDS_NOMEMORY, 0, MB_YESNO, 0, 0, owner), IDNO);
}

TEST_F(Dialogs, MessageBoxWithAnInsert) {
    HWND owner = app->MainWindow->HWindow;
    struct Case {
        // The limit of 128 is inclusive: an insert of 60 characters still passes with format 7501
        // and one of 61 does not.
        size_t insert;
        int16_t format;
        bool formatted;
    } cases[] = {
        {100, 7500, false}, // 140 characters: too long
        {60, 7501, true},   // exactly 128
        {61, 7501, false},
        {0, 7500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insert);
        win16test::ClearMessageBoxes();
        std::string insert(c.insert, 'x');
        // A box shown answers its default button; the fallback answers IDOK.
        EXPECT_EQ(MSGDISPLAY1(insert.c_str(), c.format, 0, MB_YESNO, IDS_PRINTDLGCAPTION, 0, owner),
                  c.formatted ? IDYES : IDOK);
        const auto& shown = win16test::MessageBoxes();
        ASSERT_EQ(shown.size(), 1u);
        if (c.formatted) {
            // The expected text is built from the resource by plain replacement, independent of
            // the formatting under test.
            std::string want = Host(UINT(c.format));
            want.replace(want.find("%s"), 2, insert);
            EXPECT_EQ(shown[0].text, want);
            EXPECT_EQ(shown[0].caption, "Print");
            EXPECT_EQ(shown[0].style, UINT(MB_YESNO));
        } else {
            // The fallback replaces the whole box: the caller's caption and buttons are dropped
            // along with the text.
            EXPECT_EQ(shown[0].text, "The message is too long to show.");
            EXPECT_EQ(shown[0].caption, "Tabulon");
            EXPECT_EQ(shown[0].style, UINT(MB_OK));
        }
    }
    // A short format may still make a text longer than 128 characters.
    win16test::ClearMessageBoxes();
    // The length check therefore looks at the format and the insert, not at the result. Here that
    // is 6 characters of "Wide: " and a field of 150, 156 in all, and it is shown uncut.
    MSGDISPLAY1("yy", 7502, 0, MB_OK, 0, 0, owner);
    ASSERT_EQ(win16test::MessageBoxes().size(), 1u);
    EXPECT_EQ(win16test::MessageBoxes()[0].text, "Wide: yy" + std::string(148, ' '));
    // A missing format shows nothing; a null insert is an empty one.
    win16test::ClearMessageBoxes();
    // As with MSGDISPLAY, IDOK is returned although nothing was shown.
    EXPECT_EQ(MSGDISPLAY1("x", 7777, 0, MB_OK, 0, 0, owner), IDOK);
    EXPECT_TRUE(win16test::MessageBoxes().empty());
    EXPECT_EQ(MSGDISPLAY1(nullptr, 7500, 0, MB_OK, 0, 0, owner), IDOK);
    EXPECT_EQ(win16test::MessageBoxes().size(), 1u);
}

// ---- the cancel box ----

namespace {

// A timer procedure is a plain function without room for a context, so the count lives at file
// level.
int timerTicks = 0;
void CALLBACK CountTick(HWND, UINT, UINT, DWORD) { ++timerTicks; }

} // namespace

TEST_F(Dialogs, CancelBoxShowsItsTextsAndPumpsWithoutWaiting) {
    char caption[] = "Copying";
    // The box keeps a pointer to this buffer and reads it again in RefreshMsgText, so the buffer
    // has to outlive the box.
    char text[81] = "Row 1";
    // The flag is static and shared by the dialogs; constructing the box must clear a request left
    // in it, or the new operation would stop at once.
    TDLGCenter::bAbortRequested = 1; // from an earlier operation
    auto* box = new TDLGCancel(app->MainWindow, caption, text);
    EXPECT_EQ(TDLGCenter::bAbortRequested, 0);
    ASSERT_EQ(app->MakeWindow(box), box);
    HWND h = box->HWindow;
    EXPECT_EQ(TDLGCancel::hwndAbort, h);
    char got[100] = "";
    GetWindowText(h, got, sizeof got);
    EXPECT_STREQ(got, "Copying");
    GetDlgItemText(h, 100, got, sizeof got);
    EXPECT_STREQ(got, "Row 1");

    // Work goes on: the text changes, timers fire as the clock moves, and
    // the pump returns at once with nothing to do.
    timerTicks = 0;
    ASSERT_NE(SetTimer(h, 1, 100, CountTick), 0);
    // Each turn moves the clock by one timer period, so one tick falls due and the pump dispatches
    // it: three turns, three ticks. The result 0 means that nobody has asked to stop.
    for (int row = 2; row <= 4; ++row) {
        wsprintf(text, "Row %d", row);
        box->RefreshMsgText();
        win16test::AdvanceClock(100);
        EXPECT_EQ(box->SpinTheMessageLoop(), 0);
    }
    EXPECT_EQ(timerTicks, 3);
    GetDlgItemText(h, 100, got, sizeof got);
    EXPECT_STREQ(got, "Row 4");
    KillTimer(h, 1);

    // Escape asks to stop; the box stays until the operation ends it.
    SetFocus(GetDlgItem(h, IDCANCEL));
    win16test::PressKey(VK_ESCAPE);
    EXPECT_EQ(box->SpinTheMessageLoop(), 1);
    EXPECT_TRUE(IsWindow(h));
    // Cancelling merely set the flag; closing the window is the job of the code that runs the
    // operation.
    box->CloseWindow();
    EXPECT_FALSE(IsWindow(h));
    // The handle stays behind; the pump still drains the queue.
    EXPECT_EQ(TDLGCancel::hwndAbort, h);
    // Constructing this dialog also clears the flag that Escape set, which is why its pump returns
    // 0 below.
    TDLGCenter idle(app->MainWindow, "CENTERTEST", 0);
    PostMessage(app->MainWindow->HWindow, WM_NULL, 0, 0);
    EXPECT_EQ(idle.SpinTheMessageLoop(), 0);
    MSG left;
    // PM_NOREMOVE just looks; no message found means that the posted WM_NULL was taken out by the
    // pump, although hwndAbort names a destroyed window.
    EXPECT_FALSE(PeekMessage(&left, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(Dialogs, CancelButtonAndCloseBoxSetTheFlagAndANewDialogClearsIt) {
    char text[] = "Working";
    auto* box = new TDLGCancel(app->MainWindow, nullptr, text);
    ASSERT_EQ(app->MakeWindow(box), box);
    char got[100] = "";
    GetWindowText(box->HWindow, got, sizeof got);
    EXPECT_STREQ(got, "Working"); // the template's caption stays

    win16test::ClickDlgItem(box->HWindow, IDCANCEL);
    // The pump's result is the flag as it stands after the queue has been drained.
    EXPECT_EQ(box->SpinTheMessageLoop(), 1);
    EXPECT_TRUE(IsWindow(box->HWindow));

    // Cleared by hand, so that the 1 below can come from the close box alone.
    TDLGCenter::bAbortRequested = 0;
    // The message posted while WM_CLOSE is handled has to be fetched in the same call, so the pump
    // must run until the queue is empty.
    PostMessage(box->HWindow, WM_CLOSE, 0, 0); // posts IDCANCEL, drained too
    EXPECT_EQ(box->SpinTheMessageLoop(), 1);
    EXPECT_TRUE(IsWindow(box->HWindow));

    // Any request to stop must be read before another dialog is constructed, since the constructor
    // resets the shared flag even while the box is open.
    TDLGCenter other(app->MainWindow, "CENTERTEST", 0);
    EXPECT_EQ(TDLGCenter::bAbortRequested, 0);
    box->CloseWindow();
}

// ---- dialogs of pages ----

namespace {

// Pages and dialog write to one list, so the order of calls between them can be compared.
struct Log {
    std::vector<std::string> lines;
    void operator()(const std::string& s) { lines.push_back(s); }
};

// A page that records what the dialog asks of it. Ok and Cancel do nothing else, and
// ClosePermitted answers with permit, which a test can change while the dialog is running.
class TTestPage : public TSubdialog {
public:
    TTestPage(TWindowsObject* parent, const char* name, Log& log)
        : TSubdialog(parent), name(name), log(log) {}
    // Deletion is logged too, so the Log must outlive the pages.
    ~TTestPage() override { log(name + " deleted"); }
    void MoveToFirstControl() override { log(name + " first"); }
    int16_t ClosePermitted() override {
        log(name + " asked");
        return permit;
    }
    void Ok(TMessage&) override { log(name + " ok"); }
    void Cancel(TMessage&) override { log(name + " cancel"); }
    void Pressed(TMessage&) { log(name + " pressed"); }
    std::string name;
    Log& log;
    int16_t permit = 1;
    DECLARE_RESPONSE_TABLE(TTestPage);
};

DEFINE_RESPONSE_TABLE(TTestPage, TSubdialog)
RESPONSE_CHILD(301, Pressed)
END_RESPONSE_TABLE;

// The dialog answers the same control 301 as the pages, which shows whether a click still reaches
// it after they have seen it.
class TLogDialog : public TMainDialog {
public:
    TLogDialog(TWindowsObject* parent, Log& log) : TMainDialog(parent, "PAGES", 1), log(log) {}
    void Pressed(TMessage&) { log("dialog pressed"); }
    Log& log;
    DECLARE_RESPONSE_TABLE(TLogDialog);
};

DEFINE_RESPONSE_TABLE(TLogDialog, TMainDialog)
RESPONSE_CHILD(301, Pressed)
END_RESPONSE_TABLE;

// IsWindowVisible also takes the parent windows into account, so this is meaningful while the
// dialog itself is shown.
bool Visible(HWND dlg, int id) { return IsWindowVisible(GetDlgItem(dlg, id)) != 0; }

} // namespace

TEST_F(Dialogs, PagesShowHideAndSeeMessagesFirst) {
    Log log;
    auto* dlg = new TLogDialog(app->MainWindow, log);
    TTestPage* pages[3] = {new TTestPage(dlg, "A", log), new TTestPage(dlg, "B", log),
                           new TTestPage(dlg, "C", log)};
    // Both ends of a range belong to it: the third page owns the single control 321.
    int16_t ranges[3][2] = {{301, 302}, {311, 312}, {321, 321}};
    for (int i = 0; i < 3; ++i) {
        pages[i]->SetControlIdRange(ranges[i][0], ranges[i][1]);
        // The result is the page's position, counted from 0, and serves as the index for
        // GetSubdialog.
        EXPECT_EQ(dlg->RegisterSubdialog(pages[i]), i);
    }
    EXPECT_EQ(dlg->nSubdialogs, 3);
    EXPECT_EQ(dlg->GetSubdialog(1), pages[1]);
    EXPECT_EQ(dlg->GetSubdialog(3), nullptr);
    EXPECT_EQ(dlg->GetSubdialog(-1), nullptr);
    // Pages are no children of the dialog.
    for (TWindowsObject* c = dlg->GetFirstChild(); c; c = c->Next())
        EXPECT_EQ(dynamic_cast<TSubdialog*>(c), nullptr);

    win16test::ScriptDialog([&](HWND h) {
        // The pages have no window of their own; they work on the dialog's controls through its
        // handle.
        EXPECT_EQ(pages[0]->HWindow, h); // borrowed at set-up
        for (TTestPage* p : pages)
            EXPECT_EQ(p->Hide(), 1); // hidden already: nothing moves
        EXPECT_TRUE(Visible(h, 301));
        pages[1]->Show();
        // The second Show changes nothing; the log below holds "B first" once.
        pages[1]->Show();
        EXPECT_EQ(pages[1]->IsShown(), 1);
        EXPECT_TRUE(Visible(h, 311) && Visible(h, 312));
        // The template shows control 301 from the start, but Hide acts just on a page that was
        // shown before. The same call after Show does hide the controls.
        EXPECT_EQ(pages[0]->Hide(), 1); // was never shown: touches nothing
        EXPECT_TRUE(Visible(h, 301));
        pages[0]->Show();
        EXPECT_EQ(pages[0]->Hide(), 1);
        EXPECT_FALSE(Visible(h, 301) || Visible(h, 302));
        // Hiding page A leaves the controls of the other pages and the dialog's own buttons alone.
        EXPECT_TRUE(Visible(h, 311) && Visible(h, 321) && Visible(h, IDOK));

        RECT before = WindowRect(GetDlgItem(h, 312));
        // The last two arguments are offsets, not positions: 5 to the right and 3 up.
        pages[1]->MoveControls(312, 312, 5, -3);
        RECT after = WindowRect(GetDlgItem(h, 312));
        EXPECT_EQ(after.left - before.left, 5);
        EXPECT_EQ(after.top - before.top, -3);

        // Each page moved to its first control once, when it was first shown.
        EXPECT_EQ(log.lines, (std::vector<std::string>{"B first", "A first"}));
        log.lines.clear();
        // The page's own table answers WM_COMMAND with nothing, so each page
        // hears the click once.
        SendMessage(h, WM_COMMAND, 301, MAKELPARAM(GetDlgItem(h, 301), BN_CLICKED));
        EXPECT_EQ(log.lines, (std::vector<std::string>{"A pressed", "B pressed", "C pressed",
                                                       "dialog pressed"}));
        log.lines.clear();
        EndDialog(h, IDCANCEL);
    });
    EXPECT_EQ(dlg->Execute(), IDCANCEL);
    // EndDialog called directly bypasses the Cancel button, so no page is told.
    EXPECT_EQ(log.lines, std::vector<std::string>{});
    log.lines.clear();
    // The dialog owns the registered pages and deletes them in the order of registration, though
    // they are not among its children.
    delete dlg;
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A deleted", "B deleted", "C deleted"}));
}

TEST_F(Dialogs, PagesDecideOkAndHearCancel) {
    // Declared before the dialog and so destroyed after it: the pages still log when the dialog
    // deletes them.
    Log log;
    TLogDialog dlg(app->MainWindow, log);
    TTestPage* pages[3] = {new TTestPage(&dlg, "A", log), new TTestPage(&dlg, "B", log),
                           new TTestPage(&dlg, "C", log)};
    for (TTestPage* p : pages)
        dlg.RegisterSubdialog(p);
    pages[1]->permit = 0;
    win16test::ScriptDialog([&](HWND h) {
        win16test::ClickDlgItem(h, IDOK);
        win16test::Pump();
        EXPECT_TRUE(IsWindow(h)); // B refused: the dialog stays
        // The pages are asked in order and the first refusal ends the round, so C is not asked and
        // no page gets Ok.
        EXPECT_EQ(log.lines, (std::vector<std::string>{"A asked", "B asked"}));
        log.lines.clear();
        pages[1]->permit = 1;
        win16test::ClickDlgItem(h, IDOK);
    });
    EXPECT_EQ(dlg.Execute(), IDOK);
    // The second click starts the round afresh with A. Ok goes out after the last page has agreed,
    // so no page acts on an Ok that another one refuses.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"A asked", "B asked", "C asked", "A ok", "B ok", "C ok"}));
    log.lines.clear();
    // The same dialog object runs a second time with its pages still registered. Cancel reaches
    // them without their permission being asked.
    win16test::ScriptDialog([](HWND h) { win16test::ClickDlgItem(h, IDCANCEL); });
    EXPECT_EQ(dlg.Execute(), IDCANCEL);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A cancel", "B cancel", "C cancel"}));
    log.lines.clear();
}

TEST_F(Dialogs, PagesWithoutTheirCollectionAreRefused) {
    int refused = 0;
    // The body runs repeatedly with a different allocation failing; the runs that left the dialog
    // without its collection are the ones examined.
    win16test::EachAllocationFailing([&] {
        Log log;
        TMainDialog dlg(app->MainWindow, "PAGES", 0);
        if (dlg.pSubdialogs) return;
        // Comes before the page and its log lines are made, which need memory of their own.
        win16test::FailAllocation(0);
        ++refused;
        auto* page = new TTestPage(&dlg, "A", log);
        // A refused page stays with the caller, who deletes it below; the dialog neither counts
        // nor returns it.
        EXPECT_EQ(dlg.RegisterSubdialog(page), -1);
        EXPECT_EQ(dlg.nSubdialogs, 0);
        EXPECT_EQ(dlg.GetSubdialog(0), nullptr);
        delete page;
    });
    // Without this the test would pass even if no run had ever reached the refusal.
    EXPECT_GE(refused, 1);
}
