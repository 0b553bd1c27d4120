// Messages through the response tables: keys, chaining, the default
// responses, the virtual DispatchAMessage, and the order of a window's
// messages from set-up to its end.
#include <button.h>

#include "casementfixture.h"

namespace {

// Answers WM_USER itself and inherits the rest.
class TDerived : public TRecorder {
public:
    using TRecorder::TRecorder;
    // Has a name of its own, so the base class's WMUser is not hidden; the table alone decides
    // which of them answers WM_USER.
    void WMUserAgain(TMessage& Msg) {
        log->push_back("derived user");
        Msg.Result = 7;
    }
    DECLARE_RESPONSE_TABLE(TDerived);
};

// The second name is the table searched when a key is not found here, which is how TDerived still
// answers CM_OPEN and child 5.
DEFINE_RESPONSE_TABLE(TDerived, TRecorder)
RESPONSE(WM_USER, WMUserAgain)
END_RESPONSE_TABLE;

// Sees every key before the tables do, as a dialog with pages does.
class TSpy : public TRecorder {
public:
    using TRecorder::TRecorder;
    void DispatchAMessage(WORD AMsg, TMessage& AMessage, TActionFunc DefaultProc) override {
        keys.push_back(AMsg);
        TRecorder::DispatchAMessage(AMsg, AMessage, DefaultProc);
    }
    std::vector<WORD> keys;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(CasementTest, TablesChainToTheBaseClassesTables) {
    Log log;
    // These objects never get a window; dispatching by key needs just the object and its tables.
    TDerived derived(&log);
    TRecorder base(&log);
    // The third value is WParam, which gives "user 3" in the log; the last is Result, zero until a
    // response sets it.
    TMessage m = {0, WM_USER, 3, 0, 0};
    // The default may be null here because a table answers the key.
    derived.DispatchAMessage(WM_USER, m, nullptr);
    EXPECT_EQ(m.Result, 7);
    base.DispatchAMessage(WM_USER, m, nullptr);
    EXPECT_EQ(m.Result, 42);

    // The high word is 9, which ChildFive logs as the notification code.
    TMessage c = {0, WM_COMMAND, CM_OPEN, MAKELPARAM(0, 9), 0};
    derived.DispatchAMessage(CM_FIRST + CM_OPEN, c, nullptr);
    derived.DispatchAMessage(ID_FIRST + 5, c, nullptr);
    // No table has this key, so the default given is called. It logs 101 and not 999 because it
    // reads WParam from the message, not the key.
    derived.DispatchAMessage(CM_FIRST + 999, c, &TWindowsObject::DefCommandProc);
    EXPECT_EQ(log,
              (Log{"derived user", "user 3", "open", "child 5 code 9", "default command 101"}));

    // Every window object answers the exit command under its key.
    EXPECT_NE(TWindowsObject::ResponseTable_.Find(65300), nullptr);
    // Looked up in the root class's own table, where the child response of TRecorder is not found:
    // a search goes towards the base, never towards derived classes.
    EXPECT_EQ(TWindowsObject::ResponseTable_.Find(ID_FIRST + 5), nullptr);
}

TEST_F(CasementTest, AWindowsMessagesGoThroughItsObjectsTables) {
    Log log;
    // TSpy declares no response table, so it answers with the one it inherits from TRecorder.
    auto* w = new TSpy(&log);
    ASSERT_EQ(app->MakeWindow(w), w);
    HWND h = w->HWindow;
    ASSERT_TRUE(IsWindow(h));
    EXPECT_EQ(GetObjectPtr(h), w);
    char cls[32];
    GetClassName(h, cls, sizeof cls);
    EXPECT_STREQ(cls, "CSMWindow31");
    EXPECT_EQ(log, (Log{"setup"}));

    log.clear();
    w->keys.clear();
    EXPECT_EQ(SendMessage(h, WM_USER, 9, 0), 42);
    // With no control handle in the last argument the command gets a key from CM_FIRST; one that
    // names a control gets a key from ID_FIRST.
    PostMessage(h, WM_COMMAND, CM_OPEN, 0); // a menu command
    PostMessage(h, WM_COMMAND, 77, 0);      // one no table answers
    win16test::Pump();
    // A plain platform button with no object of its own; for a child window the menu argument
    // carries its identifier, 5.
    HWND button = CreateWindow("BUTTON", "Five", WS_CHILD | BS_PUSHBUTTON, 0, 0, 20, 10, h,
                               HMENU(5), GetModuleHandle(nullptr), nullptr);
    ASSERT_TRUE(button);
    // BN_DOUBLECLICKED is 5, so the log reads "child 5 code 5".
    SendMessage(h, WM_COMMAND, 5, MAKELPARAM(button, BN_DOUBLECLICKED));
    // Registered messages have no key.
    UINT registered = RegisterWindowMessage("casement test");
    w->keys.clear();
    SendMessage(h, registered, 5, 0);
    EXPECT_TRUE(w->keys.empty());
    EXPECT_EQ(log, (Log{"user 9", "open", "default command 77", "child 5 code 5"}));

    log.clear();
    // The window is destroyed from outside, so the object lives on: it only loses its handle and
    // its link to the window, and the test still has to delete it.
    DestroyWindow(h);
    EXPECT_EQ(log, (Log{"destroy", "ncdestroy"}));
    EXPECT_EQ(w->HWindow, 0);
    EXPECT_EQ(GetObjectPtr(h), nullptr);
    delete w;
    EXPECT_EQ(log.back(), "deleted");
}

TEST_F(CasementTest, TheVirtualDispatchSeesTheGeneratedKeys) {
    Log log;
    auto* w = new TSpy(&log);
    ASSERT_EQ(app->MakeWindow(w), w);
    HWND button = CreateWindow("BUTTON", "Five", WS_CHILD | BS_PUSHBUTTON, 0, 0, 20, 10, w->HWindow,
                               HMENU(5), GetModuleHandle(nullptr), nullptr);
    w->keys.clear();
    SendMessage(w->HWindow, WM_COMMAND, CM_OPEN, 0);
    SendMessage(w->HWindow, WM_COMMAND, 5, MAKELPARAM(button, BN_CLICKED));
    // Each command is dispatched twice, first under WM_COMMAND itself and then under the key
    // worked out from its identifier and sender. An override of DispatchAMessage must expect both.
    EXPECT_EQ(w->keys,
              (std::vector<WORD>{WM_COMMAND, CM_FIRST + CM_OPEN, WM_COMMAND, ID_FIRST + 5}));
    delete w;
}

TEST_F(CasementTest, TheExitCommandClosesOnlyTheMainWindow) {
    Log log;
    auto* other = new TRecorder(&log);
    ASSERT_EQ(app->MakeWindow(other), other);
    SendMessage(other->HWindow, WM_COMMAND, CM_EXIT, 0);
    // The command's key of 65300 is CM_FIRST plus 24340, so the default response reports the plain
    // identifier.
    EXPECT_EQ(log, (Log{"setup", "default command 24340"}));
    delete other;

    log.clear();
    auto* w = new TRecorder(&log);
    // Set before the window is made; being the MainWindow is what makes the exit command close it.
    app->MainWindow = w;
    ASSERT_EQ(app->MakeWindow(w), w);
    HWND h = w->HWindow;
    // CanClose is asked first, and while it refuses, the command changes nothing.
    w->mayClose = FALSE;
    SendMessage(h, WM_COMMAND, CM_EXIT, 0);
    EXPECT_TRUE(IsWindow(h));
    w->mayClose = TRUE;
    SendMessage(h, WM_COMMAND, CM_EXIT, 0);
    // Closing also deletes the object, so w must not be used from here on; the checks go by the
    // saved handle.
    EXPECT_EQ(log, (Log{"setup", "destroy", "ncdestroy", "deleted"}));
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(app->MainWindow, nullptr);
    MSG msg;
    // Closing the main window asks the message loop to end. Taking the quit message out here keeps
    // it from a later test's loop.
    EXPECT_TRUE(PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(CasementTest, DeletingTheObjectDestroysItsWindowAndItsChildren) {
    Log log, childLog;
    auto* w = new TRecorder(&log);
    auto* child = new TRecorder(&childLog, w);
    child->Attr.Style = WS_CHILD | WS_VISIBLE;
    // A child that is itself a window object is made with its parent because of this call; its
    // style has to be set before then too.
    child->EnableAutoCreate();
    ASSERT_EQ(app->MakeWindow(w), w);
    ASSERT_TRUE(child->HWindow);
    EXPECT_EQ(GetParent(child->HWindow), w->HWindow);
    // Both objects are gone after the delete, so the handles are copied now. The logs are locals
    // and outlast them.
    HWND h = w->HWindow, hc = child->HWindow;
    delete w;
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(IsWindow(hc));
    EXPECT_EQ(childLog.back(), "deleted");
    EXPECT_EQ(win16test::WindowCount(), 0);
}

TEST_F(CasementTest, AnObjectThatOnlyBorrowsAHandleLeavesTheWindowAlone) {
    Log log;
    auto* w = new TRecorder(&log);
    ASSERT_EQ(app->MakeWindow(w), w);
    auto* page = new TWindowsObject(nullptr); // as a dialog's page holds its dialog's handle
    // The page never made this window, so neither Destroy nor its destructor may end it or cut its
    // link to w.
    page->HWindow = w->HWindow;
    page->Destroy();
    delete page;
    EXPECT_TRUE(IsWindow(w->HWindow));
    // The window must still lead to w; had the page cleared the link, messages would no longer
    // reach the real owner.
    EXPECT_EQ(GetObjectPtr(w->HWindow), w);
    delete w;
}
