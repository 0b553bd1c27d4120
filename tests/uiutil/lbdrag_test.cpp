// Dragging list-box items with injected mouse input in a real dialog: the
// owner's queries, the cursors and the notifications it is posted.
#include <dialog.h>
#include <gtest/gtest.h>
#include <hostapp.h>
#include <lbdrag.h>
#include <listbox.h>
#include <static.h>
#include <win16test.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives a TDBDragDrop between the controls of a real dialog by injected mouse input and checks
// what its owner window receives. The message numbers fall into two runs that TOwner tells apart
// by range, so their order matters: up to kDropWithinTest they carry a query to be answered, from
// kDestDrop on they are notifications to be recorded. A test calls Make, sets the messages it is
// interested in, then presses, moves and releases through the fixture. Those helpers pump the
// queue after their input, so cursor, capture and recorded messages can be read straight
// afterwards.
enum : UINT {
    kDragTest = WM_USER + 1,
    kDropTest,
    kDropWithinTest,
    kDestDrop,
    kSourceDrop,
    kCancel,
};

// One message as the owner saw it, used for queries and notifications alike. The defaulted
// equality lets whole vectors be compared, so a missing, extra or misplaced message fails a test.
struct Heard {
    UINT msg;
    int item;
    int x, y;
    bool operator==(const Heard&) const = default;
};

class TOwner : public TDialog {
public:
    TOwner() : TDialog(nullptr, "DRAGLISTS") {}
    void DefWndProc(TMessage& Msg) override {
        if (Msg.Message >= kDragTest && Msg.Message <= kDropWithinTest) {
            auto* q = reinterpret_cast<TDragQuery*>(Msg.LParam);
            queries.push_back({Msg.Message, q->Item, q->X, q->Y});
            // A query with no entry in answers is accepted with 1, so a test sets an entry to
            // refuse, or to accept again after refusing.
            auto a = answers.find(Msg.Message);
            q->Answer = a == answers.end() ? 1 : a->second;
            Msg.Result = 0;
            return;
        }
        if (Msg.Message >= kDestDrop && Msg.Message <= kCancel) {
            // The words go through int16_t to keep their sign: a word of 0xFFFF is recorded as -1,
            // not 65535.
            heard.push_back({Msg.Message, int(int16_t(Msg.WParam)), int16_t(LOWORD(Msg.LParam)),
                             int16_t(HIWORD(Msg.LParam))});
            // Kept whole because IsDropOnUpperHalf takes the TMessage itself.
            last = Msg;
            return;
        }
        TDialog::DefWndProc(Msg);
    }
    std::map<UINT, int16_t> answers;
    std::vector<Heard> queries, heard;
    TMessage last{};
};

class Drag : public testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<THostApp>("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
        owner = new TOwner;
        // The control objects are made before Create, so that they can be tied to the template's
        // items 401 to 403 when the dialog comes up.
        source = new TListBox(owner, 401);
        dest = new TListBox(owner, 402);
        bin = new TStatic(owner, 403, 0);
        ASSERT_TRUE(owner->Create());
        // The names are already in alphabetical order, so they get the indexes 0 to 3 whether or
        // not the list box sorts.
        for (const char* s : {"Amount", "Customer", "Date", "Region"})
            SendMessage(source->HWindow, LB_ADDSTRING, 0, LPARAM(s));
        win16test::Pump();
    }
    void TearDown() override {
        // The drag object goes first, while the source window still exists, because its
        // destruction puts that window's procedure back.
        drag.reset();
        delete owner;
        app.reset();
    }
    // Leaves the messages unset, so a test hears only what it asks for. The three states get three
    // different system cursors, which lets GetCursor tell them apart.
    void Make(BOOL sourceDrops = FALSE, TWindowsObject* destination = nullptr) {
        // Without this the old object would still exist while make_unique builds the new one.
        drag.reset();
        drag = std::make_unique<TDBDragDrop>(owner);
        drag->SetSource(source, sourceDrops);
        drag->SetDestination(destination ? destination : dest);
        drag->SetCursorNoDrop(LoadCursor(0, IDC_UPARROW));
        drag->SetCursorDrop(LoadCursor(0, IDC_CROSS));
        drag->SetCursorDropWithin(LoadCursor(0, IDC_IBEAM));
    }
    // The screen point inside item i of a list, or at a client point.
    static POINT ItemPoint(HWND list, int i) {
        RECT r;
        SendMessage(list, LB_GETITEMRECT, i, LPARAM(&r));
        // Near the top of the item, which the check for the upper half relies on. The casts are
        // there because braces refuse to narrow an int to a 16-bit coordinate.
        POINT p = {int16_t(r.left + 5), int16_t(r.top + 2)};
        ClientToScreen(list, &p);
        return p;
    }
    static POINT ClientPoint(HWND w, int x, int y) {
        POINT p = {int16_t(x), int16_t(y)};
        ClientToScreen(w, &p);
        return p;
    }
    // Leaves the button down; a Release or MouseUp has to follow before the next press.
    void Press(POINT p) {
        win16test::AdvanceClock(1000); // no double click
        win16test::MoveMouse(p.x, p.y);
        win16test::MouseDown();
        win16test::Pump();
    }
    void MoveTo(POINT p) {
        win16test::MoveMouse(p.x, p.y);
        win16test::Pump();
    }
    void Release(POINT p) {
        MoveTo(p);
        win16test::MouseUp();
        win16test::Pump();
    }
    // The target gets a move before the button goes up there, so both the hovering and the drop
    // are exercised.
    void DragAndDrop(POINT from, POINT to) {
        Press(from);
        MoveTo(to);
        Release(to);
    }
    std::unique_ptr<THostApp> app;
    TOwner* owner = nullptr;
    TListBox *source = nullptr, *dest = nullptr;
    TStatic* bin = nullptr;
    std::unique_ptr<TDBDragDrop> drag;
};

} // namespace

// Follows one drag from press to release, with the owner's answer changing on the way, and then
// asks which half of the item was hit.
TEST_F(Drag, DropOnADestinationItemIsReportedWithItsHalf) {
    Make();
    drag->SetDragTestMessage(kDragTest);
    drag->SetDropTestMessage(kDropTest);
    drag->SetNotifyMessageDestDrop(kDestDrop);
    drag->SetNotifyMessageSourceDrop(kSourceDrop);
    drag->SetDropCancelMessage(kCancel);
    // Two items make the expected index 1, which cannot be mistaken for the 0 that an empty list
    // reports.
    for (const char* s : {"Total", "Count"})
        SendMessage(dest->HWindow, LB_ADDSTRING, 0, LPARAM(s));

    POINT from = ItemPoint(source->HWindow, 1);
    Press(from);
    EXPECT_TRUE(drag->IsDragging());
    // With the capture, the source gets the moves and the release even when the mouse is over the
    // other list.
    EXPECT_EQ(GetCapture(), source->HWindow);
    EXPECT_EQ(SendMessage(source->HWindow, LB_GETCURSEL, 0, 0), 1); // the click went on
    ASSERT_EQ(owner->queries.size(), 1u);
    // The query carries the item pressed and the point in screen coordinates, as ItemPoint returns
    // it.
    EXPECT_EQ(owner->queries[0], (Heard{kDragTest, 1, from.x, from.y}));
    EXPECT_TRUE(win16test::IsSystemCursor(GetCursor(), IDC_UPARROW));

    POINT to = ItemPoint(dest->HWindow, 1);
    MoveTo(to);
    EXPECT_TRUE(win16test::IsSystemCursor(GetCursor(), IDC_CROSS));
    owner->answers[kDropTest] = 0; // the owner refuses: no drop shown
    // The one-pixel step produces a new mouse move, at which the changed answer shows; the earlier
    // acceptance is not remembered.
    MoveTo(POINT{to.x, int16_t(to.y + 1)});
    EXPECT_TRUE(win16test::IsSystemCursor(GetCursor(), IDC_UPARROW));
    owner->answers[kDropTest] = 1;
    Release(to);
    EXPECT_FALSE(drag->IsDragging());
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_TRUE(win16test::IsSystemCursor(GetCursor(), IDC_ARROW));
    // Accepted by the destination, so never a source drop as well.
    ASSERT_EQ(owner->heard, (std::vector<Heard>{{kDestDrop, 1, to.x, to.y}}));
    EXPECT_TRUE(drag->IsDropOnUpperHalf(owner->last, dest));
    RECT r;
    SendMessage(dest->HWindow, LB_GETITEMRECT, 1, LPARAM(&r));
    // The bottom of a rectangle is the first row past it, so bottom - 1 is the item's last row and
    // lies in its lower half.
    POINT lower = ClientPoint(dest->HWindow, 5, r.bottom - 1);
    // Just the point is replaced; the item number in WParam stays 1, so the different result comes
    // from the position alone.
    owner->last.LParam = MAKELPARAM(lower.x, lower.y);
    EXPECT_FALSE(drag->IsDropOnUpperHalf(owner->last, dest));
}

TEST_F(Drag, ShiftOrControlClickAndRefusedOrDisabledDragsAreOrdinaryClicks) {
    Make();
    drag->SetDragTestMessage(kDragTest);
    for (int key : {VK_SHIFT, VK_CONTROL}) {
        win16test::KeyDown(key);
        Press(ItemPoint(source->HWindow, 2));
        EXPECT_FALSE(drag->IsDragging()) << key;
        // The button goes up before the key, so the whole click is made with the key held.
        win16test::MouseUp();
        win16test::KeyUp(key);
        win16test::Pump();
    }
    // Shift and Control are looked at before the owner is asked, hence no query at all.
    EXPECT_TRUE(owner->queries.empty());

    owner->answers[kDragTest] = 0;
    Press(ItemPoint(source->HWindow, 2));
    EXPECT_FALSE(drag->IsDragging());
    EXPECT_EQ(owner->queries.size(), 1u);
    win16test::MouseUp();
    win16test::Pump();

    // Accepting again leaves Disable as the one thing that can stop the next press from dragging.
    owner->answers[kDragTest] = 1;
    drag->Disable();
    Press(ItemPoint(source->HWindow, 2));
    EXPECT_FALSE(drag->Dragging);
    win16test::MouseUp();
    win16test::Pump();
}

TEST_F(Drag, WithoutTestsBelowTheLastItemMeansTheLastAndEmptyMeansZero) {
    Make();
    drag->SetNotifyMessageDestDrop(kDestDrop);
    RECT client;
    GetClientRect(dest->HWindow, &client);
    // Three pixels above the bottom edge. The list box must be taller than three items, or this
    // point would hit one of them.
    POINT below = ClientPoint(dest->HWindow, 10, client.bottom - 3);
    DragAndDrop(ItemPoint(source->HWindow, 0), below);
    EXPECT_EQ(owner->heard, (std::vector<Heard>{{kDestDrop, 0, below.x, below.y}}));

    for (const char* s : {"Total", "Count", "Sum"})
        SendMessage(dest->HWindow, LB_ADDSTRING, 0, LPARAM(s));
    owner->heard.clear();
    DragAndDrop(ItemPoint(source->HWindow, 0), below);
    // The same point that gave 0 for the empty list now gives 2, the last of three items.
    EXPECT_EQ(owner->heard, (std::vector<Heard>{{kDestDrop, 2, below.x, below.y}}));
}

// Without source drops the failed destination step posts one cancel; with them the source step
// fails as well and posts a second.
TEST_F(Drag, ReleaseOutsideBothCancelsFromEachStep) {
    struct Case {
        BOOL sourceDrops;
        UINT sourceDropMsg;
        size_t cancels;
    } cases[] = {{FALSE, 0, 1}, {TRUE, kSourceDrop, 2}};
    for (const Case& c : cases) {
        Make(c.sourceDrops);
        drag->SetNotifyMessageDestDrop(kDestDrop);
        drag->SetNotifyMessageSourceDrop(c.sourceDropMsg);
        drag->SetDropCancelMessage(kCancel);
        owner->heard.clear();
        RECT dlg;
        GetClientRect(owner->HWindow, &dlg);
        // The dialog's bottom right corner, which has to stay clear of both list boxes in the
        // template.
        POINT outside = ClientPoint(owner->HWindow, dlg.right - 2, dlg.bottom - 2);
        DragAndDrop(ItemPoint(source->HWindow, 1), outside);
        // A cancel carries no item and no point, so the expected entries are zeros, repeated
        // c.cancels times.
        EXPECT_EQ(owner->heard, std::vector<Heard>(c.cancels, Heard{kCancel, 0, 0, 0}))
            << c.sourceDrops;
    }
}

TEST_F(Drag, DropsBackOntoTheSource) {
    Make(TRUE);
    drag->SetDropWithinTestMessage(kDropWithinTest);
    drag->SetNotifyMessageDestDrop(kDestDrop);
    drag->SetNotifyMessageSourceDrop(kSourceDrop);
    Press(ItemPoint(source->HWindow, 0));
    EXPECT_TRUE(win16test::IsSystemCursor(GetCursor(), IDC_IBEAM)); // within accepted
    POINT to = ItemPoint(source->HWindow, 3);
    MoveTo(to);
    EXPECT_TRUE(win16test::IsSystemCursor(GetCursor(), IDC_IBEAM));
    Release(to);
    // Both drop messages are set, yet the source drop alone arrives.
    EXPECT_EQ(owner->heard, (std::vector<Heard>{{kSourceDrop, 3, to.x, to.y}}));

    // Refused within the source: nothing at all without a cancel message.
    owner->heard.clear();
    owner->answers[kDropWithinTest] = 0;
    DragAndDrop(ItemPoint(source->HWindow, 0), to);
    EXPECT_TRUE(owner->heard.empty());
}

TEST_F(Drag, AStaticDestinationCountsAsOneItem) {
    Make(FALSE, bin);
    drag->SetNotifyMessageDestDrop(kDestDrop);
    POINT to = ClientPoint(bin->HWindow, 3, 3);
    DragAndDrop(ItemPoint(source->HWindow, 0), to);
    EXPECT_EQ(owner->heard, (std::vector<Heard>{{kDestDrop, 0, to.x, to.y}}));
    owner->heard.clear();
    // Twenty pixels left of the control is a miss, and with neither a cancel message nor source
    // drops nothing is posted.
    DragAndDrop(ItemPoint(source->HWindow, 0), ClientPoint(bin->HWindow, -20, 3));
    EXPECT_TRUE(owner->heard.empty());
}

TEST_F(Drag, CancelDragEndsTheDrag) {
    Make();
    drag->SetDropCancelMessage(kCancel);
    Press(ItemPoint(source->HWindow, 0));
    ASSERT_TRUE(drag->IsDragging());
    drag->CancelDrag();
    // The cancel is posted, not sent, so it reaches the owner during this pump.
    win16test::Pump();
    EXPECT_FALSE(drag->IsDragging());
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_TRUE(win16test::IsSystemCursor(GetCursor(), IDC_ARROW));
    EXPECT_EQ(owner->heard, (std::vector<Heard>{{kCancel, 0, 0, 0}}));
    // The button was still down after CancelDrag. Its release belongs to no drag and must not
    // bring a second cancel.
    win16test::MouseUp();
    win16test::Pump();
    EXPECT_EQ(owner->heard.size(), 1u);
}

TEST_F(Drag, TheSourcesProcedureComesBackAndItemsAreFoundByPoint) {
    // The procedure before any drag object has touched the window, to compare with after each
    // removal.
    LONG_PTR own = GetWindowLong(source->HWindow, GWL_WNDPROC);
    auto first = std::make_unique<TDBDragDrop>(owner);
    auto second = std::make_unique<TDBDragDrop>(owner);
    first->SetSource(source, FALSE);
    EXPECT_EQ(GetWindowLong(source->HWindow, GWL_WNDPROC), LONG_PTR(DBDDROPSUBPROC));
    first->SetSource(dest, FALSE); // moves the subclass
    EXPECT_EQ(GetWindowLong(source->HWindow, GWL_WNDPROC), own);
    first->SetSource(source, FALSE);
    // The results tell three situations apart: -2 here, where dest has no items, the index for a
    // hit, and -1 for a point outside the list.
    EXPECT_EQ(first->FindItemWithinListBox(dest, ItemPoint(dest->HWindow, 0)), -2);
    EXPECT_EQ(first->FindItemWithinListBox(source, ItemPoint(source->HWindow, 2)), 2);
    EXPECT_EQ(first->FindItemWithinListBox(source, ClientPoint(source->HWindow, -5, -5)), -1);
    first.reset();
    EXPECT_EQ(GetWindowLong(source->HWindow, GWL_WNDPROC), own);

    // Two objects on one window share its subclass, whichever goes first.
    first = std::make_unique<TDBDragDrop>(owner);
    first->SetSource(source, FALSE);
    second->SetSource(source, FALSE);
    second->SetDestination(dest);
    second->SetNotifyMessageDestDrop(kDestDrop);
    first.reset();
    EXPECT_EQ(GetWindowLong(source->HWindow, GWL_WNDPROC), LONG_PTR(DBDDROPSUBPROC));
    POINT to = ItemPoint(dest->HWindow, 0);
    // A full drag shows that second still works after first is gone, not merely that the
    // procedure's address stayed in place.
    DragAndDrop(ItemPoint(source->HWindow, 1), to);
    EXPECT_EQ(owner->heard, (std::vector<Heard>{{kDestDrop, 0, to.x, to.y}}));
    second.reset();
    EXPECT_EQ(GetWindowLong(source->HWindow, GWL_WNDPROC), own);
    // No object left: the procedure answers nothing.
    EXPECT_EQ(DBDDROPSUBPROC(source->HWindow, WM_USER, 0, 0), 0);
}
