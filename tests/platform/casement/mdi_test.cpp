// MDI frames: the client window, document windows made through it, the
// active one, the window menu's commands, and closing them all.
#include <mdi.h>

#include "casementfixture.h"

namespace {

using Log = std::vector<std::string>;

class TDocument : public TRecorder {
public:
    // AFrame goes to the base class as the parent, which is how a document comes to belong to the
    // frame; a test below checks that it then carries WB_MDICHILD.
    TDocument(Log* ALog, TMDIFrame* AFrame) : TRecorder(ALog, AFrame) {}
};

class MDITest : public CasementTest {
protected:
    void SetUp() override {
        CasementTest::SetUp();
        // The base SetUp has to run first because app comes from it. The frame is stored as
        // MainWindow before it is made, and the ASSERT keeps a test body from running on a frame
        // without a window.
        frame = new TMDIFrame("Frame");
        app->MainWindow = frame;
        ASSERT_EQ(app->MakeWindow(frame), frame);
    }

    TMDIFrame* frame = nullptr;
    // Shared by the documents of one test, so entries from several of them land in one list.
    Log log;
};

} // namespace

TEST_F(MDITest, TheFrameMakesItsClientWindowToFillIt) {
    ASSERT_NE(frame->ClientWnd, nullptr);
    HWND client = frame->ClientWnd->HWindow;
    ASSERT_TRUE(IsWindow(client));
    EXPECT_EQ(GetParent(client), frame->HWindow);
    char cls[32];
    GetClassName(client, cls, sizeof cls);
    EXPECT_STREQ(cls, "MDICLIENT");
    RECT fr, cr;
    GetClientRect(frame->HWindow, &fr);
    GetWindowRect(client, &cr);
    // A client rectangle starts at 0,0, so its right and bottom are already a width and height.
    // The window rectangle is in screen coordinates and needs the subtraction.
    EXPECT_EQ(cr.right - cr.left, fr.right);
    EXPECT_EQ(cr.bottom - cr.top, fr.bottom);
    EXPECT_EQ(frame->GetFirstChild(), frame->ClientWnd);
}

TEST_F(MDITest, DocumentsAreChildrenOfTheClientAndTheLastOneIsActive) {
    auto* a = new TDocument(&log, frame);
    auto* b = new TDocument(&log, frame);
    ASSERT_TRUE(a->IsFlagSet(WB_MDICHILD));
    ASSERT_EQ(app->MakeWindow(a), a);
    ASSERT_EQ(app->MakeWindow(b), b);
    EXPECT_EQ(GetParent(a->HWindow), frame->ClientWnd->HWindow);
    EXPECT_EQ(a->Parent, frame);
    EXPECT_EQ(frame->GetActiveChild(), b);

    // The window menu's first child command activates the first document.
    SendMessage(frame->HWindow, WM_COMMAND, frame->ClientWnd->ClientAttr.idFirstChild, 0);
    EXPECT_EQ(frame->GetActiveChild(), a);

    // The handle is kept because it is still needed after a has been shut down.
    HWND ha = a->HWindow;
    a->ShutDownWindow();
    EXPECT_FALSE(IsWindow(ha));
    EXPECT_EQ(frame->GetActiveChild(), b);
}

TEST_F(MDITest, CloseChildrenAsksEveryDocumentFirst) {
    auto* a = new TDocument(&log, frame);
    auto* b = new TDocument(&log, frame);
    app->MakeWindow(a);
    app->MakeWindow(b);
    // b is made after a, so a surviving its refusal shows that no document is closed before the
    // others have been asked.
    b->mayClose = FALSE;
    SendMessage(frame->HWindow, WM_COMMAND, CM_CLOSECHILDREN, 0);
    EXPECT_TRUE(IsWindow(a->HWindow));
    b->mayClose = TRUE;
    // Drops what the refused attempt logged, so the count of 2 covers this closing alone.
    log.clear();
    EXPECT_TRUE(frame->CloseChildren());
    EXPECT_EQ(std::count(log.begin(), log.end(), "deleted"), 2);
    EXPECT_EQ(frame->GetActiveChild(), nullptr);
    // The client window stays in the frame's child list when the documents are gone.
    EXPECT_EQ(frame->GetFirstChild(), frame->ClientWnd);
}

TEST_F(MDITest, TilingPutsTheDocumentsSideBySide) {
    auto* a = new TDocument(&log, frame);
    auto* b = new TDocument(&log, frame);
    app->MakeWindow(a);
    app->MakeWindow(b);
    frame->TileChildren();
    RECT ra, rb;
    GetWindowRect(a->HWindow, &ra);
    GetWindowRect(b->HWindow, &rb);
    // Equal tops, and the right edge of a is the left edge of b: no gap and no overlap.
    EXPECT_EQ(ra.top, rb.top);
    EXPECT_EQ(ra.right, rb.left);
}
