// Combo boxes: the three kinds, their list messages, the selection field
// and its edit control, the drop-down list by message, mouse and keys, the
// notifications, and owner-drawn items.
#include <gtest/gtest.h>

#include "ctltest.h"

using ctltest::Control;
using ctltest::R;
using ctltest::Text;

namespace {

constexpr WORD kId = 41;

// The four items are deliberately out of order: with CBS_SORT they become apple, Banana, Cherry,
// date, without it they stay as added. The height of 100 covers the dropped list as well. Commands
// are cleared last, so a test sees only notifications it causes itself.
HWND Combo(HWND parent, DWORD style) {
    HWND c = Control(parent, "COMBOBOX", "", style | WS_VSCROLL, 10, 10, 120, 100, kId);
    for (const char* s : {"Cherry", "apple", "Banana", "date"})
        SendMessage(c, CB_ADDSTRING, 0, LPARAM(s));
    R().commands.clear();
    return c;
}

// An invalid index yields a marker, so that it cannot be mistaken for an empty item.
std::string LbText(HWND c, int i) {
    char buf[32] = "?";
    return SendMessage(c, CB_GETLBTEXT, WPARAM(i), LPARAM(buf)) == CB_ERR ? "<err>" : buf;
}

// The drop-down list: a window of its own, not a child.
HWND DroppedList() { return FindWindow("ComboLBox", nullptr); }

// Takes screen coordinates and goes through mouse input, so the click reaches whichever window
// lies there or has captured the mouse. Pump then lets the windows handle it.
void ClickScreen(int x, int y) {
    win16test::MoveMouse(x, y);
    win16test::MouseDown();
    win16test::MouseUp();
    win16test::Pump();
}

} // namespace

TEST(ComboBox, ADropDownListShowsTheSelectedItem) {
    HWND c = Combo(ctltest::Parent(), CBS_DROPDOWNLIST | CBS_SORT);
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(LbText(c, 0), "apple");
    EXPECT_EQ(LbText(c, 3), "date");
    // Four items have indexes 0 to 3, so 4 is the first invalid one.
    EXPECT_EQ(LbText(c, 4), "<err>");
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXTLEN, 2, 0), 6);
    // Filling the list selects nothing.
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(Text(c), "");
    EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(Text(c), "Cherry");
    // -1 starts the search at the first item. FINDSTRING and SELECTSTRING match a beginning,
    // FINDSTRINGEXACT the whole text, and all three ignore case.
    EXPECT_EQ(SendMessage(c, CB_FINDSTRING, WPARAM(-1), LPARAM("b")), 1);
    EXPECT_EQ(SendMessage(c, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("DATE")), 3);
    EXPECT_EQ(SendMessage(c, CB_SELECTSTRING, WPARAM(-1), LPARAM("ban")), 1);
    EXPECT_EQ(Text(c), "Banana");
    EXPECT_EQ(SendMessage(c, CB_SETITEMDATA, 1, 77), CB_OKAY);
    EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 1, 0), 77);
    // Its text can only name an item; there is no edit to limit.
    EXPECT_EQ(SendMessage(c, WM_SETTEXT, 0, LPARAM("apple")), TRUE);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessage(c, WM_SETTEXT, 0, LPARAM("fig")), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_LIMITTEXT, 5, 0), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_GETEDITSEL, 0, 0), CB_ERR);
    // Changes made by message are not reported to the parent; only the user's are.
    EXPECT_TRUE(R().commands.empty());

    SetFocus(c);
    // "apple" is still selected, as the refused "fig" changed nothing. Two steps down reach index
    // 2, then typing "a" jumps back to 0, which makes three selection changes.
    win16test::PressKey(VK_DOWN);
    win16test::PressKey(VK_DOWN);
    win16test::TypeText("a");
    win16test::Pump();
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(R().Codes(kId),
              (std::vector<int>{CBN_SETFOCUS, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}));
    SendMessage(c, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Text(c), "");
}

TEST(ComboBox, TheListDropsDownBelowAndAClickPicksOrCancels) {
    HWND parent = ctltest::Parent();
    HWND c = Combo(parent, CBS_DROPDOWNLIST);
    RECT box;
    GetWindowRect(c, &box);
    // The height given at creation belongs to the dropped state; the closed window shrinks to its
    // field.
    EXPECT_LT(box.bottom - box.top, 100); // the field only
    RECT dropped;
    SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
    EXPECT_EQ(dropped.bottom - dropped.top, 100);
    // The list window exists from the start and is merely hidden, so its handle stays good through
    // all the dropping and closing below.
    HWND list = DroppedList();
    ASSERT_TRUE(list);
    EXPECT_FALSE(IsWindowVisible(list));

    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_TRUE(IsWindowVisible(list));
    RECT lr;
    GetWindowRect(list, &lr);
    EXPECT_EQ(lr.top, box.bottom);
    EXPECT_EQ(lr.left, box.left);
    EXPECT_EQ(R().Codes(kId), std::vector<int>{CBN_DROPDOWN});
    // The third item, 16 pixels each.
    R().commands.clear();
    // Row 2 covers 32 to 47, so 40 is its middle. Without CBS_SORT that row is "Banana".
    POINT p{20, 2 * 16 + 8};
    ClientToScreen(list, &p);
    ClickScreen(p.x, p.y);
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Text(c), "Banana");
    // The order matters to a parent: the selection changes first, then the list closes, and last
    // comes the word that the choice was accepted.
    EXPECT_EQ(R().Codes(kId), (std::vector<int>{CBN_SELCHANGE, CBN_CLOSEUP, CBN_SELENDOK}));

    // A click on the box drops it down, one outside the list takes it up.
    R().commands.clear();
    win16test::Click(c, 5, 5);
    win16test::Pump();
    EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    // Enough time passes that the next click cannot count as the second half of a double click.
    win16test::AdvanceClock(1000);
    // A point outside both list and box: the list closes, the selection stays at 2, and the parent
    // hears a cancel instead of an acceptance.
    ClickScreen(390, 290);
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(R().Codes(kId),
              (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELENDCANCEL}));

    // F4 toggles; keys move the list's selection while it is down.
    R().commands.clear();
    // From index 2, Down moves to 3, and closing with F4 accepts the choice just as a click on an
    // item does.
    win16test::PressKey(VK_F4);
    win16test::PressKey(VK_DOWN);
    win16test::PressKey(VK_F4);
    win16test::Pump();
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(Text(c), "date");
    EXPECT_EQ(R().Codes(kId),
              (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP, CBN_SELENDOK}));
    // The list goes with its box.
    DestroyWindow(c);
    EXPECT_FALSE(IsWindow(list));
}

TEST(ComboBox, ADropDownHasAnEditThatTheListFills) {
    HWND parent = ctltest::Parent();
    HWND c = Combo(parent, CBS_DROPDOWN | CBS_SORT);
    // The edit control is a child of the box with the fixed identifier 1001.
    HWND edit = GetDlgItem(c, 1001);
    ASSERT_TRUE(edit);
    SetFocus(c);
    // The box passes the focus on to its edit, and the parent hears of it only once.
    EXPECT_EQ(GetFocus(), edit);
    win16test::TypeText("ki");
    win16test::Pump();
    EXPECT_EQ(Text(c), "ki");
    // Each typed letter gives an update and then a change, so two letters give four codes after
    // the focus.
    EXPECT_EQ(R().Codes(kId), (std::vector<int>{CBN_SETFOCUS, CBN_EDITUPDATE, CBN_EDITCHANGE,
                                                CBN_EDITUPDATE, CBN_EDITCHANGE}));
    R().commands.clear();
    // A selection sets the edit's text and selects it, changing no edit.
    SendMessage(c, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(Text(edit), "Banana");
    // The start is in the low word and the end in the high word: 0 and 6 span all of "Banana".
    EXPECT_EQ(DWORD(SendMessage(c, CB_GETEDITSEL, 0, 0)), DWORD(MAKELONG(0, 6)));
    SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(2, 4));
    EXPECT_EQ(DWORD(SendMessage(c, CB_GETEDITSEL, 0, 0)), DWORD(MAKELONG(2, 4)));
    EXPECT_TRUE(R().commands.empty());
    // Up and down in the edit step through the list.
    win16test::PressKey(VK_DOWN);
    win16test::Pump();
    EXPECT_EQ(Text(c), "Cherry");
    EXPECT_EQ(R().Codes(kId), std::vector<int>{CBN_SELCHANGE});

    SendMessage(c, CB_LIMITTEXT, 3, 0);
    // The text is emptied so that the limit of 3 applies to typing alone: of six letters the first
    // three get in.
    SetWindowText(c, "");
    win16test::TypeText("abcdef");
    win16test::Pump();
    EXPECT_EQ(Text(c), "abc");

    R().commands.clear();
    HWND other = Control(parent, "BUTTON", "x", BS_PUSHBUTTON, 200, 10, 40, 20, 2);
    SetFocus(other);
    EXPECT_EQ(R().Codes(kId), std::vector<int>{CBN_KILLFOCUS});
}

TEST(ComboBox, ASimpleBoxShowsItsListAlways) {
    HWND c = Combo(ctltest::Parent(), CBS_SIMPLE);
    // Here the list is a child with the identifier 1000, unlike the separate window of the
    // dropping kinds.
    HWND list = GetDlgItem(c, 1000);
    ASSERT_TRUE(list);
    EXPECT_TRUE(IsWindowVisible(list));
    // The request is answered with TRUE, yet the box never counts as dropped.
    EXPECT_EQ(SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0), TRUE);
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    RECT lr;
    GetClientRect(list, &lr);
    // 24 is the middle of the second row, 16 to 31, which is "apple" in the unsorted list.
    win16test::Click(list, 20, 16 + 8);
    win16test::Pump();
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Text(c), "apple");
    auto codes = R().Codes(kId);
    // Only the presence of the code is checked, so other notifications may surround it.
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELCHANGE), codes.end());
}

TEST(ComboBox, OwnerDrawnItemsAreTheParentsAsTheBoxs) {
    HWND parent = ctltest::Parent();
    // Must be set before the box is created, since the parent is asked for the height during
    // creation.
    R().measureHeight = 20;
    HWND c = Control(parent, "COMBOBOX", "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 10, 10, 120,
                     100, kId);
    ASSERT_FALSE(R().measures.empty());
    EXPECT_EQ(R().measures[0].CtlType, ODT_COMBOBOX);
    EXPECT_EQ(R().measures[0].CtlID, kId);
    EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, 0, 0), 20);
    // Without CBS_HASSTRINGS the value passed is not read as text but kept as the item's data,
    // which comes back in itemData.
    SendMessage(c, CB_ADDSTRING, 0, 0xAB);
    SendMessage(c, CB_ADDSTRING, 0, 0xCD);
    R().draws.clear();
    InvalidateRect(c, nullptr, TRUE);
    UpdateWindow(c);
    // The closed box draws just its selection field. The item number 0xFFFF is -1 in 16 bits.
    ASSERT_EQ(R().draws.size(), 1u);
    EXPECT_EQ(R().draws[0].CtlType, ODT_COMBOBOX);
    EXPECT_EQ(R().draws[0].itemID, 0xFFFFu); // nothing selected
    EXPECT_EQ(R().draws[0].hwndItem, c);

    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    // Cleared between showing and updating, so that the two draws are the list's rows and nothing
    // from the box.
    R().draws.clear();
    UpdateWindow(DroppedList());
    ASSERT_EQ(R().draws.size(), 2u);
    EXPECT_EQ(R().draws[1].CtlType, ODT_COMBOBOX);
    EXPECT_EQ(R().draws[1].CtlID, kId);
    EXPECT_EQ(DWORD(R().draws[1].itemData), 0xCDu);
    // The parent is given the combo box as the item's window, not the list that does the painting.
    EXPECT_EQ(R().draws[1].hwndItem, c);
    SendMessage(c, CB_DELETESTRING, 0, 0);
    ASSERT_EQ(R().deletes.size(), 1u);
    // Deletion reports the item's own data, which lets the parent release whatever it stands for.
    EXPECT_EQ(R().deletes[0].CtlType, ODT_COMBOBOX);
    EXPECT_EQ(DWORD(R().deletes[0].itemData), 0xABu);
}
