// Control objects: made with their parent and subclassed, owner drawing
// through the parent's WM_DRAWITEM, the list and combo box operations, and
// the transfer of a window's data through its controls.
#include <button.h>
#include <combobox.h>
#include <edit.h>
#include <listbox.h>
#include <static.h>

#include "casementfixture.h"

namespace {

using Log = std::vector<std::string>;

// An owner-drawn button that logs how it was asked to draw.
class TDrawnButton : public TButton {
public:
    TDrawnButton(TWindowsObject* AParent, int16_t AnId, Log* ALog)
        : TButton(AParent, AnId, "Drawn", 10, 10, 60, 20, FALSE), log(ALog) {
        // The low four bits of a button's style hold its type, so they are cleared before the
        // owner-drawn type is set; or-ing it onto the old type could give a different one.
        Attr.Style = (Attr.Style & ~0x0FL) | BS_OWNERDRAW;
    }
    TDrawnButton(TWindowsObject* AParent, int16_t ResourceId, Log* ALog, int)
        : TButton(AParent, ResourceId), log(ALog) {}
    // These three replace the drawing itself, so the log shows just which action was asked for and
    // for which control.
    void ODADrawEntire(DRAWITEMSTRUCT& d) override { Note("entire", d); }
    void ODAFocus(DRAWITEMSTRUCT& d) override { Note("focus", d); }
    void ODASelect(DRAWITEMSTRUCT& d) override { Note("select", d); }
    void Note(const char* what, DRAWITEMSTRUCT& d) {
        log->push_back(std::string(what) + " " + std::to_string(d.CtlID));
    }
    Log* log;
};

std::string Text(HWND h) {
    char buf[64];
    GetWindowText(h, buf, sizeof buf);
    return buf;
}

// Plays the platform's part in owner drawing. The message is sent, not posted, so the structure on
// the stack is still there while the parent handles it. No device context is filled in, so the
// receiver must not draw.
void SendDrawItem(HWND parent, HWND control, UINT id, UINT action) {
    DRAWITEMSTRUCT d = {};
    d.CtlType = ODT_BUTTON;
    d.CtlID = id;
    d.itemAction = action;
    d.hwndItem = control;
    SendMessage(parent, WM_DRAWITEM, id, LPARAM(&d));
}

} // namespace

TEST_F(CasementTest, ControlsAreMadeWithTheirParentAndSubclassed) {
    Log log;
    auto* parent = new TRecorder(&log);
    auto* drawn = new TDrawnButton(parent, 5, &log);
    auto* edit = new TEdit(parent, 6, "abc", 10, 40, 80, 20, 5, FALSE);
    // Making the parent makes its control objects' windows as well; until then their HWindow
    // cannot be used.
    ASSERT_EQ(app->MakeWindow(parent), parent);
    HWND hb = drawn->HWindow;
    ASSERT_TRUE(hb);
    EXPECT_TRUE(IsChild(parent->HWindow, hb));
    EXPECT_EQ(GetDlgCtrlID(hb), 5);
    EXPECT_EQ(GetObjectPtr(hb), drawn);
    // The platform's button class has its own window procedure; finding the library's here shows
    // that the control was subclassed.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLong(hb, GWL_WNDPROC)), StdWndProc);
    char cls[32];
    GetClassName(edit->HWindow, cls, sizeof cls);
    EXPECT_STREQ(cls, "EDIT");
    EXPECT_EQ(Text(edit->HWindow), "abc");

    // The button's own table answers before the platform's button does.
    EXPECT_EQ(SendMessage(hb, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    // The platform's own handling would write the new type over the owner-drawn bits. The object
    // keeps the default state in IsCurrentDefPB instead, leaves the style alone, and answers
    // WM_GETDLGCODE from that flag.
    SendMessage(hb, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_TRUE(drawn->IsCurrentDefPB);
    EXPECT_EQ(GetWindowLong(hb, GWL_STYLE) & 0x0F, BS_OWNERDRAW);
    EXPECT_EQ(SendMessage(hb, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);

    // The edit keeps to its text length with the terminator.
    edit->SetSelection(0, 3);
    // The text "abc" is selected, so the insertion replaces it. The length of 5 given at
    // construction includes the terminator, which leaves room for 4 characters.
    edit->Insert("0123456789");
    EXPECT_EQ(edit->GetTextLen(), 4);

    // The platform's click reaches the parent as the button's notification.
    log.clear();
    ShowWindow(parent->HWindow, SW_SHOW);
    win16test::Click(hb, 5, 5);
    win16test::Pump();
    // The log is searched, not compared whole, because showing and clicking an owner-drawn button
    // also logs drawing. Code 0 is BN_CLICKED.
    EXPECT_NE(std::find(log.begin(), log.end(), "child 5 code 0"), log.end());

    HWND he = edit->HWindow;
    // Deleting the parent deletes both control objects, which is why the handles were copied out
    // first.
    delete parent;
    EXPECT_FALSE(IsWindow(hb));
    EXPECT_FALSE(IsWindow(he));
}

TEST_F(CasementTest, OwnerDrawingGoesToTheControlsObject) {
    Log log;
    auto* parent = new TRecorder(&log);
    auto* drawn = new TDrawnButton(parent, 5, &log);
    ASSERT_EQ(app->MakeWindow(parent), parent);
    // Making the window may already have caused drawing, so the log starts afresh.
    log.clear();
    SendDrawItem(parent->HWindow, drawn->HWindow, 5, ODA_DRAWENTIRE);
    SendDrawItem(parent->HWindow, drawn->HWindow, 5, ODA_SELECT);
    SendDrawItem(parent->HWindow, drawn->HWindow, 5, ODA_FOCUS);
    SendDrawItem(parent->HWindow, 0, 9, ODA_DRAWENTIRE); // no object: the default
    EXPECT_EQ(log, (Log{"entire 5", "select 5", "focus 5"}));
    delete parent;
}

TEST_F(CasementTest, ListAndComboBoxesAnswerTheSameOperations) {
    Log log;
    auto* parent = new TRecorder(&log);
    auto* list = new TListBox(parent, 7, 0, 0, 100, 100);
    auto* combo = new TComboBox(parent, 8, 0, 100, 100, 100, CBS_DROPDOWNLIST, 20);
    ASSERT_EQ(app->MakeWindow(parent), parent);
    // A combo box is used here through TListBox pointers, so each operation has to send the
    // message that suits the real kind of box.
    for (TListBox* box : {list, static_cast<TListBox*>(combo)}) {
        SCOPED_TRACE(box->nameOf());
        box->AddString("pear");
        box->AddString("apple");
        box->AddString("plum");
        EXPECT_EQ(box->GetCount(), 3);
        // The order is apple, pear, plum, so the prefix "pl" matches at index 2. Starting from -1
        // searches the whole list.
        EXPECT_EQ(box->FindString("pl", -1), 2); // sorted
        char text[8];
        // Answers the length without the terminator; the caller's buffer must hold one character
        // more.
        EXPECT_EQ(box->GetString(text, 0), 5);
        EXPECT_STREQ(text, "apple");
        EXPECT_EQ(box->GetSelIndex(), -1);
        EXPECT_EQ(box->GetSelString(text, sizeof text), -1);
        box->SetSelIndex(1);
        // Item 1 is "pear"; a size of 4 leaves three characters and the terminator.
        EXPECT_EQ(box->GetSelString(text, 4), 3); // cut to fit
        EXPECT_STREQ(text, "pea");
        // Both halves of the value are nonzero, so losing the upper word would show.
        box->SetItemData(1, 0x00030007);
        EXPECT_EQ(box->GetItemData(1), 0x00030007u);
        // Answers how many strings are left, not the index deleted.
        EXPECT_EQ(box->DeleteString(0), 2);
        box->ClearList();
        EXPECT_EQ(box->GetCount(), 0);
    }
    EXPECT_FALSE(combo->IsMultipleSel());
    delete parent;

    TListBox orphan(nullptr, 9, 0, 0, 10, 10); // no window: every answer fails
    EXPECT_EQ(orphan.AddString("x"), LB_ERR);
    EXPECT_EQ(orphan.GetCount(), LB_ERR);
}

TEST_F(CasementTest, TheTransferBufferFillsAndEmptiesThroughTheControls) {
#pragma pack(push, 1)
    // Controls read and write this buffer one after another in the order they are made, with no
    // gaps. It is packed because alignment could put padding between the 10-byte name and the
    // pointer and shift what follows.
    struct {
        char name[10];
        TListBoxData* list;
        char note[6];
    } buffer = {"Ada", nullptr, "memo"};
#pragma pack(pop)
    TListBoxData listData;
    listData.AddString("b");
    // TRUE marks this string as selected, so the list box must come up with "a" chosen.
    listData.AddString("a", TRUE);
    listData.AddString("c");
    buffer.list = &listData;

    Log log;
    auto* parent = new TRecorder(&log);
    // Set before the window is made, since set-up copies the buffer into the controls.
    parent->TransferBuffer = &buffer;
    // The text length is also the number of bytes the control takes up in the buffer, so it must
    // match the member's size.
    auto* name = new TEdit(parent, 6, "", 0, 0, 80, 20, sizeof buffer.name, FALSE);
    new TStatic(parent, 9, "label", 0, 30, 80, 20, 6); // takes no part
    auto* list = new TListBox(parent, 7, 0, 60, 80, 80);
    auto* note = new TEdit(parent, 8, "", 0, 150, 80, 20, sizeof buffer.note, FALSE);
    ASSERT_EQ(app->MakeWindow(parent), parent);
    EXPECT_EQ(Text(name->HWindow), "Ada");
    EXPECT_EQ(Text(note->HWindow), "memo");
    EXPECT_EQ(list->GetCount(), 3);
    char sel[4];
    list->GetSelString(sel, sizeof sel);
    EXPECT_STREQ(sel, "a");

    name->SetText("Bob");
    // Sorted, the list is a, b, c, so this selects index 2; the index is looked up, not assumed.
    list->SetSelIndex(list->FindString("c", -1));
    note->SetText("pad");
    parent->TransferData(TF_GETDATA);
    EXPECT_STREQ(buffer.name, "Bob");
    EXPECT_STREQ(buffer.note, "pad");
    // The selection read back replaces the old one; had "a" been kept, the count would be 2.
    ASSERT_EQ(listData.SelCount, 1);
    EXPECT_TRUE(listData.GetSelString(sel, sizeof sel));
    EXPECT_STREQ(sel, "c");

    // A control without its window keeps its place in the buffer.
    list->Destroy();
    note->SetText("tail");
    parent->TransferData(TF_GETDATA);
    EXPECT_STREQ(buffer.note, "tail");
    delete parent;
}
