/*
 * Exercises modules and the ring of window objects without creating a window on the screen.
 * Allocation failures and forced statuses are injected just before the object they are meant to
 * hit, so the order of those lines matters. The results are then read from the object's Status,
 * from the codes a recording module collects, and from a count of live objects that shows who
 * deleted what. The count is static, so tests that use it reset it first.
 */
#include <casementtest.h>
#include <gtest/gtest.h>
#include <mdi.h>
#include <module.h>
#include <win16test.h>

#include <cstring>
#include <new>
#include <vector>

namespace {

// A module that records its errors instead of printing them.
struct RecordingModule : TModule {
    RecordingModule() : TModule("TEST", 0x1234, "-x") {}
    // Keeps the codes in the order they arrive, so a test can check both which errors were
    // reported and their sequence.
    void Error(int16_t code) override { errors.push_back(code); }
    std::vector<int16_t> errors;
};

// The constructor and destructor keep the count, so a deletion done by a module or by a parent
// shows up without touching the deleted object.
struct Counted : TWindowsObject {
    explicit Counted(TWindowsObject* parent = nullptr) : TWindowsObject(parent) { ++alive; }
    ~Counted() override { --alive; }
    static int alive;
};
int Counted::alive = 0;

// An allocation that fails, as when memory runs out.
void SpendTheReserve() {
    // The failure hits the very next allocation, the module object itself, so new yields null here
    // instead of throwing. The tests then see LowMemory() turn true.
    win16test::FailAllocation(1);
    EXPECT_EQ(new TModule("SPEND", 0, nullptr), nullptr);
}

} // namespace

TEST(TModule, KeepsCopiesOfNameAndCommandLine) {
    char name[] = "KJ_TEST";
    char cmd[] = "/a b";
    TModule m(name, 0x0510, cmd);
    // Overwriting both source buffers would show in m if it had kept the caller's pointers.
    name[0] = cmd[0] = '?';
    EXPECT_STREQ(m.Name, "KJ_TEST");
    EXPECT_STREQ(m.lpCmdLine, "/a b");
    EXPECT_EQ(m.hInstance, 0x0510);
    EXPECT_EQ(m.Status, 0);
    EXPECT_STREQ(m.nameOf(), "TModule");
    EXPECT_STREQ(TLibraryPool::OwnerOf(m.Name), "KJ_CSM31");
}

TEST(TModule, ForcedStatusHitsTheNextModuleOnly) {
    casementtest::ForceNextModuleStatus(EM_INVALIDMODULE);
    TModule first("A", 0, "");
    TModule second("B", 0, "");
    EXPECT_EQ(first.Status, EM_INVALIDMODULE);
    EXPECT_EQ(second.Status, 0);
}

TEST(TModule, NoMemoryForItsNameIsAFailedStatus) {
    // The object first, then its name.
    win16test::FailAllocation(2);
    // Since only the second allocation fails, the pointer is good and Status is the sign of
    // failure. Name stays null, and the object must still be deletable.
    TModule* starved = new TModule("NAME", 0, nullptr);
    ASSERT_NE(starved, nullptr);
    EXPECT_EQ(starved->Status, EM_OUTOFMEMORY);
    EXPECT_EQ(starved->Name, nullptr);
    delete starved;
}

TEST(TModule, TheReserveIsSpentOnAFailedAllocationAndRestored) {
    RecordingModule m;
    EXPECT_FALSE(m.LowMemory());
    SpendTheReserve();
    EXPECT_TRUE(m.LowMemory());
    m.RestoreMemory();
    EXPECT_FALSE(m.LowMemory());

    // A failure that a new handler mends is no low memory.
    std::set_new_handler([] { std::set_new_handler(nullptr); });
    // The handler runs on the failure and new tries again, this time with success. It removes
    // itself when called, so it does not stay installed for later tests.
    win16test::FailAllocation(1);
    TModule* mended = new TModule("MENDED", 0, nullptr);
    EXPECT_NE(mended, nullptr);
    delete mended;
    EXPECT_FALSE(m.LowMemory());
}

TEST(TModule, MakeWindowRefusesInvalidObjects) {
    RecordingModule m;
    EXPECT_EQ(m.MakeWindow(nullptr), nullptr);

    Counted::alive = 0;
    // A valid object comes back unchanged and still belongs to the caller, who deletes it.
    Counted* ok = new Counted;
    EXPECT_EQ(m.MakeWindow(ok), ok);
    delete ok;

    Counted* bad = new Counted;
    bad->Status = EM_INVALIDWINDOW;
    EXPECT_EQ(m.MakeWindow(bad), nullptr); // reported and deleted
    EXPECT_EQ(Counted::alive, 0);

    // The object is valid this time; the spent reserve alone makes MakeWindow refuse it, report
    // EM_OUTOFMEMORY and delete it.
    SpendTheReserve();
    EXPECT_EQ(m.MakeWindow(new Counted), nullptr);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_FALSE(m.LowMemory()); // refilled after reporting
    EXPECT_EQ(m.errors, (std::vector<int16_t>{EM_INVALIDWINDOW, EM_OUTOFMEMORY}));

    EXPECT_EQ(m.ExecDialog(nullptr), IDCANCEL);
}

TEST(TWindowsObject, ChildrenFormARingInOrder) {
    Counted::alive = 0;
    TMDIFrame* frame = new TMDIFrame;
    EXPECT_EQ(frame->ClientWnd, nullptr);
    Counted* a = new Counted(frame);
    Counted* b = new Counted(frame);
    Counted* c = new Counted(frame);
    Counted* grandchild = new Counted(b);
    EXPECT_EQ(frame->GetFirstChild(), a);
    EXPECT_EQ(frame->GetLastChild(), c);
    EXPECT_EQ(a->SiblingPtr, b);
    EXPECT_EQ(c->SiblingPtr, a); // the ring closes
    EXPECT_EQ(a->Next(), b);
    // Next() stops at the last child with null although SiblingPtr wraps round to the first, so a
    // loop over Next() ends.
    EXPECT_EQ(c->Next(), nullptr);
    EXPECT_EQ(grandchild->Parent, b);

    delete b; // takes its child along and leaves the ring
    // Four objects were alive; b and its grandchild are gone, which leaves a and c.
    EXPECT_EQ(Counted::alive, 2);
    EXPECT_EQ(a->SiblingPtr, c);
    EXPECT_EQ(c->SiblingPtr, a);
    // Removing only detaches c, so it needs its own delete below. a is then alone and its ring
    // points at itself, and deleting the frame takes a with it.
    frame->RemoveChild(c);
    EXPECT_EQ(c->Parent, nullptr);
    EXPECT_EQ(frame->GetFirstChild(), a);
    EXPECT_EQ(a->SiblingPtr, a);
    delete c;
    delete frame;
    EXPECT_EQ(Counted::alive, 0);
}
