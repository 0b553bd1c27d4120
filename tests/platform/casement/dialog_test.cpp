// Dialogs from the test program's templates, run by script: modal through
// ExecDialog, modeless through MakeWindow, with their control objects bound
// on WM_INITDIALOG and their data moved in and out.
#include <button.h>
#include <dialog.h>
#include <edit.h>
#include <listbox.h>

#include <cstring>

#include "casementfixture.h"

namespace {

using Log = std::vector<std::string>;

#pragma pack(push, 1)
// Packed and laid out in the order TFieldsDialog makes its control objects: 20 bytes for the edit,
// then the list's pointer. Changing one order means changing the other.
struct TFieldsData {
    char name[20];
    TListBoxData* list;
};
#pragma pack(pop)

class TFieldsDialog : public TDialog {
public:
    TFieldsDialog(TWindowsObject* AParent, Log* ALog, TFieldsData* AData)
        : TDialog(AParent, IDD_FIELDS), log(ALog) {
        // These constructors take just a resource identifier: the template makes the controls, and
        // the objects attach to them later. The dialog, as parent, deletes the objects.
        name = new TEdit(this, IDC_NAME, sizeof AData->name);
        list = new TListBox(this, IDC_LIST);
        drawn = new TButton(this, IDC_DRAWN);
        // The dialog borrows the buffer, which must outlive it.
        TransferBuffer = AData;
    }
    ~TFieldsDialog() override { log->push_back("deleted"); }

    void SetupWindow() override {
        // The base class has to run first, because the control objects get their handles in it;
        // checked earlier, bound would be false.
        TDialog::SetupWindow();
        bound = name->HWindow == GetDlgItem(HWindow, IDC_NAME) &&
                list->HWindow == GetDlgItem(HWindow, IDC_LIST) &&
                GetObjectPtr(drawn->HWindow) == drawn;
        log->push_back(bound ? "setup, bound" : "setup, not bound");
    }
    BOOL CanClose() override { return mayClose; }
    // Child keys other than the edit's own notifications.
    void DispatchAMessage(WORD AMsg, TMessage& AMessage, TActionFunc DefaultProc) override {
        // Setting the edit's text makes it send notifications of its own, which would mix with the
        // button keys a test wants to compare.
        if (keys && AMsg >= ID_FIRST && AMsg != ID_FIRST + IDC_NAME) keys->push_back(AMsg);
        TDialog::DispatchAMessage(AMsg, AMessage, DefaultProc);
    }

    Log* log;
    TEdit* name;
    TListBox* list;
    TButton* drawn;
    BOOL mayClose = TRUE;
    BOOL bound = FALSE;
    std::vector<WORD>* keys = nullptr;
};

class TOkOnlyDialog : public TDialog {
public:
    explicit TOkOnlyDialog(Log* ALog) : TDialog(nullptr, "OKONLY"), log(ALog) {}
    void Cancel(TMessage& Msg) override {
        // Logged before the base call, which ends the dialog.
        log->push_back("cancel");
        TDialog::Cancel(Msg);
    }
    Log* log;
};

std::string ItemText(HWND dlg, int id) {
    char buf[32];
    GetDlgItemText(dlg, id, buf, sizeof buf);
    return buf;
}

void Press(HWND dlg, int id) {
    // Posted, so the idle callback returns before the dialog acts on the press and perhaps deletes
    // itself. The control's handle goes in the low word and the notification code in the high
    // word, as a real button's message has them.
    PostMessage(dlg, WM_COMMAND, WPARAM(id), MAKELPARAM(GetDlgItem(dlg, id), BN_CLICKED));
}

class DialogTest : public CasementTest {
protected:
    void SetUp() override {
        // The application object must exist before a test makes any dialog.
        CasementTest::SetUp();
        listData.AddString("x");
        listData.AddString("y", TRUE);
        listData.AddString("z");
        data.list = &listData;
        std::strcpy(data.name, "Ada");
    }

    // Dialogs write to the log from their destructors and keep pointers to the data, so these
    // members have to outlive them.
    Log log;
    TListBoxData listData;
    TFieldsData data = {};
};

} // namespace

TEST_F(DialogTest, AModalDialogBindsItsControlsAndMovesTheDataInAndOut) {
    auto* dlg = new TFieldsDialog(nullptr, &log, &data);
    HWND shown = 0;
    // Queued before ExecDialog because that call does not return until the dialog closes; the
    // callback runs from inside the dialog's own message loop.
    win16test::WhenIdle([&] {
        // The object is gone once ExecDialog returns, so its handle is kept for the check that
        // follows.
        shown = dlg->HWindow;
        EXPECT_TRUE(dlg->IsModal);
        EXPECT_EQ(ItemText(shown, IDC_NAME), "Ada");
        char sel[4];
        dlg->list->GetSelString(sel, sizeof sel);
        EXPECT_STREQ(sel, "y");
        SetDlgItemText(shown, IDC_NAME, "Grace");
        dlg->list->SetSelIndex(dlg->list->FindString("z", -1));
        Press(shown, IDOK);
    });
    EXPECT_EQ(app->ExecDialog(dlg), IDOK); // and the dialog is deleted
    EXPECT_EQ(log, (Log{"setup, bound", "deleted"}));
    EXPECT_FALSE(IsWindow(shown));
    // Accepting the dialog copied the edit's text back into the buffer.
    EXPECT_STREQ(data.name, "Grace");
    char sel[4];
    ASSERT_TRUE(listData.GetSelString(sel, sizeof sel));
    EXPECT_STREQ(sel, "z");
}

TEST_F(DialogTest, OkWaitsForCanCloseAndCancelLeavesTheDataAlone) {
    auto* dlg = new TFieldsDialog(nullptr, &log, &data);
    std::vector<WORD> keys;
    dlg->keys = &keys;
    win16test::WhenIdle([&] {
        dlg->mayClose = FALSE;
        SetDlgItemText(dlg->HWindow, IDC_NAME, "Grace");
        Press(dlg->HWindow, IDOK);
    });
    // A second idle callback runs after the first press has been handled, so it sees the result of
    // the refused OK.
    win16test::WhenIdle([&] {
        EXPECT_TRUE(IsWindow(dlg->HWindow)); // still open
        Press(dlg->HWindow, IDCANCEL);
    });
    EXPECT_EQ(app->ExecDialog(dlg), IDCANCEL);
    // The edit already held "Grace", but cancelling does not copy it to the buffer.
    EXPECT_STREQ(data.name, "Ada");
    // Both buttons went through the virtual dispatch under their keys.
    EXPECT_EQ(keys, (std::vector<WORD>{ID_FIRST + IDOK, ID_FIRST + IDCANCEL}));
}

TEST_F(DialogTest, EscapeAndThePostedCancelOfADialogWithoutCancelButton) {
    auto* dlg = new TOkOnlyDialog(&log);
    // There is no Cancel button to name, so the low word of the last argument is 0; the command
    // must still reach Cancel.
    win16test::WhenIdle([&] { PostMessage(dlg->HWindow, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(app->ExecDialog(dlg), IDCANCEL);
    EXPECT_EQ(log, (Log{"cancel"}));

    log.clear();
    // The earlier object was deleted by ExecDialog, so each run needs a new one. The callback
    // captures the variable by reference and sees the new pointer.
    dlg = new TOkOnlyDialog(&log);
    win16test::WhenIdle([&] { // Escape on the OK button
        // The key goes to the focused window, so the focus must be inside the dialog for its loop
        // to turn Escape into a cancel.
        SetFocus(GetDlgItem(dlg->HWindow, IDOK));
        win16test::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(app->ExecDialog(dlg), IDCANCEL);
    EXPECT_EQ(log, (Log{"cancel"}));

    log.clear();
    dlg = new TOkOnlyDialog(&log);
    win16test::WhenIdle([&] { SendMessage(dlg->HWindow, WM_CLOSE, 0, 0); });
    EXPECT_EQ(app->ExecDialog(dlg), IDCANCEL);
    EXPECT_TRUE(log.empty()); // the close box is no Cancel button
}

TEST_F(DialogTest, AMissingTemplateIsReportedAndTheDialogDeleted) {
    struct TGone : TDialog {
        explicit TGone(Log* l) : TDialog(nullptr, "NOSUCHDIALOG"), log(l) {}
        ~TGone() override { log->push_back("deleted"); }
        Log* log;
    };
    // The object is handed over even when no window can be made, so the caller must not delete it
    // or touch it again.
    EXPECT_EQ(app->ExecDialog(new TGone(&log)), -1);
    EXPECT_EQ(log, (Log{"deleted"}));
    EXPECT_EQ(app->errors, (std::vector<int16_t>{EM_INVALIDWINDOW}));
    log.clear();
    // The modeless way fails alike, but answers null where ExecDialog answers -1.
    EXPECT_EQ(app->MakeWindow(new TGone(&log)), nullptr);
    EXPECT_EQ(log, (Log{"deleted"}));
}

TEST_F(DialogTest, AModelessDialogLivesUntilItIsCancelled) {
    auto* owner = new TRecorder(&log);
    ASSERT_EQ(app->MakeWindow(owner), owner);
    auto* dlg = new TFieldsDialog(owner, &log, &data);
    ASSERT_EQ(app->MakeWindow(dlg), dlg);
    HWND h = dlg->HWindow;
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_FALSE(dlg->IsModal);
    EXPECT_TRUE(dlg->bound);
    EXPECT_EQ(ItemText(h, IDC_NAME), "Ada");

    // The press is posted, so nothing happens until the queue is pumped.
    Press(h, IDCANCEL);
    win16test::Pump();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(log.back(), "deleted");
    // The deleted dialog must have left its owner's child list, or deleting the owner would delete
    // it again.
    EXPECT_EQ(owner->GetFirstChild(), nullptr);
    delete owner;
}

// The dialog procedure answers that it took the message.
TEST_F(DialogTest, OwnerDrawnTemplateControlsDrawThroughTheirObjects) {
    struct TDrawnDialog : TDialog {
        struct TDrawn : TButton {
            TDrawn(TWindowsObject* p, int* n) : TButton(p, IDC_DRAWN), count(n) {}
            void ODADrawEntire(DRAWITEMSTRUCT&) override { ++*count; }
            int* count;
        };
        // The pointer need not be kept: the new control object joins the dialog's children and is
        // deleted with them.
        explicit TDrawnDialog(int* n) : TDialog(nullptr, IDD_FIELDS) { new TDrawn(this, n); }
    };
    int count = 0;
    auto* dlg = new TDrawnDialog(&count);
    ASSERT_EQ(app->MakeWindow(dlg), dlg);
    int before = count; // the platform may have drawn it already
    DRAWITEMSTRUCT d = {};
    d.CtlType = ODT_BUTTON;
    d.CtlID = IDC_DRAWN;
    d.itemAction = ODA_DRAWENTIRE;
    d.hwndItem = GetDlgItem(dlg->HWindow, IDC_DRAWN);
    SendMessage(dlg->HWindow, WM_DRAWITEM, IDC_DRAWN, LPARAM(&d));
    EXPECT_EQ(count, before + 1);
    // A dialog procedure's return value says whether it handled the message; the message's own
    // result is kept in this window slot.
    EXPECT_EQ(GetWindowLong(dlg->HWindow, DWL_MSGRESULT), TRUE);
    delete dlg;
}

TEST_F(DialogTest, AnActiveModelessDialogTakesItsKeysFromTheApplicationsLoop) {
    auto* other = new TRecorder(&log);
    ASSERT_EQ(app->MakeWindow(other), other);
    auto* dlg = new TFieldsDialog(nullptr, &log, &data);
    // Keyboard handling is asked for by the dialog; its activation then makes it the application's
    // KBHandlerWnd.
    dlg->EnableKBHandler();
    ASSERT_EQ(app->MakeWindow(dlg), dlg);
    SetActiveWindow(dlg->HWindow);
    EXPECT_EQ(app->KBHandlerWnd, dlg);

    HWND name = GetDlgItem(dlg->HWindow, IDC_NAME);
    SetFocus(name);
    // Built by hand and given straight to ProcessAppMsg, so the queue plays no part. TRUE means
    // the dialog used the Tab, here to move the focus.
    MSG tab = {name, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_TRUE(app->ProcessAppMsg(tab));
    EXPECT_NE(GetFocus(), name);

    SetActiveWindow(other->HWindow);
    EXPECT_EQ(app->KBHandlerWnd, nullptr);
    // With no handler set, the same message is left for ordinary dispatch.
    EXPECT_FALSE(app->ProcessAppMsg(tab));
    delete dlg;
    delete other;
}
