// The user-interface library's message filter and text routines.
#include <gtest/gtest.h>
#include <ole2ui.h>

namespace {

// Drives the message filter directly and records which queued messages it offers to its callback.
// The list is a function's static because the callback receives only the message, so a test has to
// clear it before use. The remaining tests check who owns copied text and how one class is made to
// stand for another.
std::vector<UINT>& Offered() {
    static std::vector<UINT> v;
    return v;
}

// Accepts only WM_PAINT, so the timer message posted below is offered and then refused.
BOOL FAR PASCAL TakePaint(MSG FAR* msg) {
    Offered().push_back(msg->message);
    return msg->message == WM_PAINT;
}

TEST(MessageFilter, OffersWaitingMessagesAndSwitchesItsDialogs) {
    Offered().clear();
    LPMESSAGEFILTER f = OleStdMsgFilter_Create(0, "Tabulon", TakePaint, nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->HandleInComingCall(CALLTYPE_TOPLEVEL, 0, 0, 0), DWORD(SERVERCALL_ISHANDLED));
    EXPECT_EQ(f->MessagePending(0, 0, PENDINGTYPE_TOPLEVEL), DWORD(PENDINGMSG_WAITDEFPROCESS));
    EXPECT_TRUE(Offered().empty()); // nothing waiting
    PostMessage(0, WM_TIMER, 1, 0);
    f->MessagePending(0, 0, PENDINGTYPE_TOPLEVEL);
    ASSERT_EQ(Offered(), std::vector<UINT>{WM_TIMER});
    MSG m;
    EXPECT_TRUE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE)); // refused: still queued
    // The call returns the previous setting: TRUE shows that the dialog starts enabled, and the
    // FALSE after it shows that the change was kept.
    EXPECT_EQ(OleStdMsgFilter_EnableBusyDialog(f, FALSE), TRUE);
    EXPECT_EQ(OleStdMsgFilter_EnableBusyDialog(f, TRUE), FALSE);
    EXPECT_EQ(OleStdMsgFilter_EnableNotRespondingDialog(f, FALSE), TRUE);
    EXPECT_EQ(f->Release(), 0u);
}

TEST(OleStd, CopiesAndFreesTaskTexts) {
    LPSTR copy = OleStdCopyString(const_cast<LPSTR>("Chart"), nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "Chart");
    LPMALLOC m = nullptr;
    CoGetMalloc(MEMCTX_TASK, &m);
    // With a null allocator the copy comes from the task allocator, which therefore recognises it
    // until it is freed.
    EXPECT_EQ(m->DidAlloc(copy), 1);
    OleStdFreeString(copy, nullptr);
    EXPECT_EQ(m->DidAlloc(copy), 0);
    EXPECT_EQ(OleStdCopyString(nullptr, nullptr), nullptr);
}

TEST(OleStd, TreatAsClass) {
    const CLSID oldC = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}},
                newC = {9, 9, 9, {9, 9, 9, 9, 9, 9, 9, 9}};
    CLSID got;
    // No replacement is registered yet, which is reported as S_FALSE and not as an error.
    EXPECT_EQ(CoGetTreatAsClass(oldC, &got), S_FALSE);
    ASSERT_EQ(OleStdDoTreatAsClass(const_cast<LPSTR>("Old Chart"), oldC, newC), S_OK);
    EXPECT_EQ(CoGetTreatAsClass(oldC, &got), S_OK);
    EXPECT_TRUE(got == newC);
}

} // namespace
