// List boxes: strings and item data, sorting, searches, the three kinds of
// selection by message, mouse and keys, scrolling and item geometry, and
// owner-drawn items.
#include <gtest/gtest.h>

#include "ctltest.h"

using ctltest::Control;
using ctltest::R;

namespace {

// The control's identifier picks this list's notifications out of those the parent records, and
// comes back as CtlID in the owner-draw structures.
constexpr WORD kId = 21;

// 100 x 80: five items of the system font's 16 pixels.
HWND List(HWND parent, DWORD style) {
    return Control(parent, "LISTBOX", "", style, 10, 10, 100, 80, kId);
}

// Returns the index at which the string landed, which in a sorted list need not be the end, or a
// negative error code.
LRESULT Add(HWND lb, const char* s) { return SendMessage(lb, LB_ADDSTRING, 0, LPARAM(s)); }

std::string Item(HWND lb, int i) {
    char buf[64] = "?";
    LRESULT n = SendMessage(lb, LB_GETTEXT, WPARAM(i), LPARAM(buf));
    // A failed read gives a marker of its own, so it can't be taken for an empty string or for
    // stale buffer contents.
    return n == LB_ERR ? "<err>" : buf;
}

std::vector<std::string> Items(HWND lb) {
    std::vector<std::string> out;
    for (int i = 0; i < SendMessage(lb, LB_GETCOUNT, 0, 0); ++i)
        out.push_back(Item(lb, i));
    return out;
}

// Clicks the middle of item i (items of 16 pixels from the top one).
void ClickItem(HWND lb, int i, WPARAM keys = 0) {
    int top = int(SendMessage(lb, LB_GETTOPINDEX, 0, 0));
    POINT p{50, int16_t((i - top) * 16 + 8)};
    ClientToScreen(lb, &p);
    win16test::MoveMouse(p.x, p.y);
    // The modifier keys go down before the button and come up after it, so both button messages
    // are handled with them held.
    if (keys & MK_SHIFT) win16test::KeyDown(VK_SHIFT);
    if (keys & MK_CONTROL) win16test::KeyDown(VK_CONTROL);
    win16test::MouseDown();
    win16test::MouseUp();
    if (keys & MK_SHIFT) win16test::KeyUp(VK_SHIFT);
    if (keys & MK_CONTROL) win16test::KeyUp(VK_CONTROL);
    win16test::Pump();
    win16test::AdvanceClock(1000); // the next click is no double click
}

std::vector<int16_t> Selected(HWND lb) {
    int16_t buf[64];
    LRESULT n = SendMessage(lb, LB_GETSELITEMS, 64, LPARAM(buf));
    // A list without multiple selection answers with an error, returned here as {-1}. An empty
    // vector thus means a multiple-selection list with nothing selected.
    if (n < 0) return {-1};
    return std::vector<int16_t>(buf, buf + n);
}

} // namespace

TEST(ListBox, StringsSortWithoutRegardToCaseAndKeepTheirData) {
    HWND lb = List(ctltest::Parent(), LBS_SORT | LBS_NOTIFY);
    EXPECT_EQ(Add(lb, "pear"), 0);
    // Apple goes in front of pear, which moves to 1; banana then lands between the two.
    EXPECT_EQ(Add(lb, "Apple"), 0);
    EXPECT_EQ(Add(lb, "banana"), 1);
    EXPECT_EQ(Add(lb, "apple"), 1); // after the equal one already there
    EXPECT_EQ(Items(lb), (std::vector<std::string>{"Apple", "apple", "banana", "pear"}));
    // Inserting ignores the order; -1 appends; past the end is refused.
    EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, 0, LPARAM("zebra")), 0);
    // The list now holds five strings, so the appended one gets index 5. Index 6 is from here on
    // the first one past the end.
    EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, WPARAM(-1), LPARAM("end")), 5);
    EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, 9, LPARAM("far")), LB_ERR);
    // With zebra in front, index 2 is "apple", five characters long.
    EXPECT_EQ(SendMessage(lb, LB_GETTEXTLEN, 2, 0), 5);
    EXPECT_EQ(SendMessage(lb, LB_GETTEXTLEN, 6, 0), LB_ERR);
    EXPECT_EQ(Item(lb, 6), "<err>");

    // Index 3 is banana. Deleting item 0 below moves it to 2, and the value has to be found there.
    EXPECT_EQ(SendMessage(lb, LB_SETITEMDATA, 3, 0xDEADBEEF), LB_OKAY);
    EXPECT_EQ(DWORD(SendMessage(lb, LB_GETITEMDATA, 3, 0)), 0xDEADBEEFu);
    EXPECT_EQ(SendMessage(lb, LB_SETITEMDATA, 6, 1), LB_ERR);
    // Here -1 is an error, although inserting takes it to mean the end.
    EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, WPARAM(-1), 0), LB_ERR);
    // The data goes with its item.
    EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 0, 0), 5);
    EXPECT_EQ(DWORD(SendMessage(lb, LB_GETITEMDATA, 2, 0)), 0xDEADBEEFu);
    EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 5, 0), LB_ERR);
    SendMessage(lb, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 0);
    // The list has LBS_NOTIFY, so the silence comes from the messages and not from a missing
    // style.
    EXPECT_TRUE(R().commands.empty()); // messages notify nothing
}

TEST(ListBox, SearchesStartAfterTheItemGivenAndComeRound) {
    // The list is unsorted, so the indexes follow the order of adding: Alpha 0, beta 1, alphabet
    // 2, Gamma 3, al 4.
    HWND lb = List(ctltest::Parent(), 0);
    for (const char* s : {"Alpha", "beta", "alphabet", "Gamma", "al"})
        Add(lb, s);
    // A search looks at start + 1 first and at start itself last, so the exact search for "alpha"
    // from 0 comes round to 0. Start -1 begins at the top, as does 77, which is past the end. An
    // empty text matches the very next item, and LB_SELECTSTRING compares beginnings, like
    // LB_FINDSTRING.
    struct Case {
        UINT msg;
        int start;
        const char* text;
        LRESULT found;
    } cases[] = {
        {LB_FINDSTRING, -1, "al", 0},        {LB_FINDSTRING, 0, "AL", 2},
        {LB_FINDSTRING, 2, "al", 4},         {LB_FINDSTRING, 4, "al", 0},
        {LB_FINDSTRING, -1, "gam", 3},       {LB_FINDSTRING, -1, "delta", LB_ERR},
        {LB_FINDSTRING, 3, "", 4},           {LB_FINDSTRING, 77, "beta", 1},
        {LB_FINDSTRINGEXACT, -1, "AL", 4},   {LB_FINDSTRINGEXACT, -1, "alph", LB_ERR},
        {LB_FINDSTRINGEXACT, 0, "alpha", 0}, {LB_SELECTSTRING, 0, "alpha", 2},
        {LB_SELECTSTRING, -1, "zz", LB_ERR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(lb, c.msg, WPARAM(c.start), LPARAM(c.text)), c.found)
            << c.text << " from " << c.start;
    // The last case finds nothing and must leave the selection made by the case before it.
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);
}

TEST(ListBox, SingleSelectionByMessageMouseAndKeys) {
    HWND parent = ctltest::Parent();
    HWND lb = List(parent, LBS_NOTIFY);
    for (const char* s : {"one", "two", "three", "four", "five", "six", "seven"})
        Add(lb, s);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(lb, LB_GETSEL, 1, 0), 1);
    // LB_ERR is the normal answer here: -1 clears the selection, and the result reports that none
    // is left.
    EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, WPARAM(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
    // Counting and listing selected items is for multiple-selection lists, so a single-selection
    // one refuses both.
    EXPECT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), LB_ERR);
    EXPECT_EQ(Selected(lb), std::vector<int16_t>{-1});
    EXPECT_TRUE(R().commands.empty());

    ClickItem(lb, 2);
    EXPECT_EQ(GetFocus(), lb);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);
    // The click first brings the focus, then the selection, and the parent hears of them in that
    // order.
    EXPECT_EQ(R().Codes(kId), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE}));
    R().commands.clear();
    ClickItem(lb, 2); // the same item: no change
    EXPECT_TRUE(R().Codes(kId).empty());

    // Each key starts from where the one before it left the selection, so the order of the table
    // matters. Page Down goes from 0 to 4, a page of five items less one.
    struct Key {
        int vk;
        LRESULT sel;
    } keys[] = {{VK_DOWN, 3}, {VK_UP, 2}, {VK_END, 6}, {VK_HOME, 0}, {VK_NEXT, 4}};
    for (const Key& k : keys) {
        win16test::PressKey(k.vk);
        win16test::Pump();
        EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), k.sel) << k.vk;
    }
    // The selection at the end of the list scrolled it into view.
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 0);
    // The search begins after the current item 4, so the first s finds "six" at 5 and the second
    // "seven" at 6.
    win16test::TypeText("s"); // the next item that starts with s
    win16test::Pump();
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 5);
    win16test::TypeText("s");
    win16test::Pump();
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 6);
    // Five keys and two letters changed the selection once each. The click on the item already
    // selected added nothing.
    EXPECT_EQ(R().Codes(kId).size(), 7u);

    // The selection follows insertions before it and goes with its item.
    SendMessage(lb, LB_INSERTSTRING, 0, LPARAM("zero"));
    // "seven" was selected at 6 and moves to 7 with the new first item. Deleting it clears the
    // selection instead of passing it to a neighbour.
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 7);
    SendMessage(lb, LB_DELETESTRING, 7, 0);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);

    R().commands.clear();
    // ClickItem would move the clock on by a second and spoil the double click, so the two clicks
    // are made directly. The list already has the focus, hence no LBN_SETFOCUS.
    win16test::Click(lb, 50, 8);
    win16test::Click(lb, 50, 8);
    win16test::Pump();
    EXPECT_EQ(R().Codes(kId), (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
}

TEST(ListBox, WithoutNotifyTheParentHearsOnlyTheFocus) {
    HWND lb = List(ctltest::Parent(), 0);
    Add(lb, "a");
    Add(lb, "b");
    // The click selects as usual; without the style just the report of the change is missing.
    ClickItem(lb, 1);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(R().Codes(kId), std::vector<int>{LBN_SETFOCUS});
}

TEST(ListBox, MultipleSelectionTogglesAndListsItsItems) {
    HWND lb = List(ctltest::Parent(), LBS_MULTIPLESEL | LBS_NOTIFY);
    for (const char* s : {"a", "b", "c", "d", "e"})
        Add(lb, s);
    // Setting the one current selection makes no sense with several, so the list refuses.
    EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, 1, 0), LB_ERR);
    ClickItem(lb, 1);
    ClickItem(lb, 3);
    EXPECT_EQ(Selected(lb), (std::vector<int16_t>{1, 3}));
    ClickItem(lb, 1);
    EXPECT_EQ(Selected(lb), std::vector<int16_t>{3});
    // The click that deselected item 1 still moved the caret there.
    EXPECT_EQ(SendMessage(lb, LB_GETCARETINDEX, 0, 0), 1);
    // Space toggles the caret's item; arrows only move the caret.
    win16test::PressKey(VK_DOWN);
    win16test::PressKey(VK_SPACE);
    win16test::Pump();
    EXPECT_EQ(Selected(lb), (std::vector<int16_t>{2, 3}));

    // The low word of lParam is the index, and -1 there stands for all items.
    EXPECT_EQ(SendMessage(lb, LB_SETSEL, TRUE, MAKELPARAM(-1, 0)), LB_OKAY);
    EXPECT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessage(lb, LB_SETSEL, FALSE, 0), LB_OKAY);
    EXPECT_EQ(SendMessage(lb, LB_GETSEL, 0, 0), 0);
    EXPECT_EQ(SendMessage(lb, LB_SETSEL, TRUE, 9), LB_ERR);
    int16_t two[2];
    // Items 1 to 4 are still selected, but the buffer takes two. The result counts what was
    // copied, lowest index first.
    EXPECT_EQ(SendMessage(lb, LB_GETSELITEMS, 2, LPARAM(two)), 2); // at most as many as asked
    EXPECT_EQ(two[0], 1);
    EXPECT_EQ(two[1], 2);
    // The ends of the range are given high to low, yet items 1 to 4 are all cleared. Item 0 was
    // already off.
    SendMessage(lb, LB_SELITEMRANGE, FALSE, MAKELPARAM(4, 1));
    EXPECT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), 0);
}

TEST(ListBox, ExtendedSelectionByShiftAndControl) {
    HWND lb = List(ctltest::Parent(), LBS_EXTENDEDSEL | LBS_NOTIFY);
    for (const char* s : {"a", "b", "c", "d", "e"})
        Add(lb, s);
    // A plain click selects one item and sets the anchor from which the Shift click then extends,
    // here from 1 to 3.
    ClickItem(lb, 1);
    ClickItem(lb, 3, MK_SHIFT);
    EXPECT_EQ(Selected(lb), (std::vector<int16_t>{1, 2, 3}));
    // Control switches the one item and leaves the others as they are.
    ClickItem(lb, 0, MK_CONTROL);
    EXPECT_EQ(Selected(lb), (std::vector<int16_t>{0, 1, 2, 3}));
    // A plain click drops the old selection and moves the anchor to 4, so two Shift+Up steps reach
    // back to 2.
    ClickItem(lb, 4);
    EXPECT_EQ(Selected(lb), std::vector<int16_t>{4});
    win16test::KeyDown(VK_SHIFT);
    win16test::PressKey(VK_UP);
    win16test::PressKey(VK_UP);
    win16test::KeyUp(VK_SHIFT);
    win16test::Pump();
    EXPECT_EQ(Selected(lb), (std::vector<int16_t>{2, 3, 4}));
}

TEST(ListBox, TopIndexItemRectsHeightsAndExtent) {
    HWND lb = List(ctltest::Parent(), WS_VSCROLL);
    for (int i = 0; i < 10; ++i)
        Add(lb, std::to_string(i).c_str());
    EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0), 16);
    int16_t lo, hi;
    GetScrollRange(lb, SB_VERT, &lo, &hi);
    // The range ends at the highest top index and not at the last item: 10 - 5 = 5.
    EXPECT_EQ(hi, 5); // ten items, five in view
    EXPECT_EQ(SendMessage(lb, LB_SETTOPINDEX, 3, 0), LB_OKAY);
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 3);
    EXPECT_EQ(GetScrollPos(lb, SB_VERT), 3);
    RECT r;
    EXPECT_EQ(SendMessage(lb, LB_GETITEMRECT, 4, LPARAM(&r)), LB_OKAY);
    // Rectangles are relative to the view: with item 3 on top, item 4 spans (4 - 3) * 16 = 16 to
    // 32.
    EXPECT_EQ(r.top, 16);
    EXPECT_EQ(r.bottom, 32);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMRECT, 1, LPARAM(&r)), LB_OKAY);
    EXPECT_EQ(r.top, -32); // above the view
    EXPECT_EQ(SendMessage(lb, LB_GETITEMRECT, 10, LPARAM(&r)), LB_ERR);
    // The last page is as far as it goes.
    EXPECT_EQ(SendMessage(lb, LB_SETTOPINDEX, 9, 0), LB_OKAY);
    // Item 9 exists, so the message succeeds, but the top is held to 10 - 5 = 5. Index 10 names no
    // item and is an error.
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 5);
    EXPECT_EQ(SendMessage(lb, LB_SETTOPINDEX, 10, 0), LB_ERR);
    SendMessage(lb, LB_SETCURSEL, 0, 0); // brings its item into view
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 0);
    SendMessage(lb, WM_VSCROLL, SB_PAGEDOWN, 0);
    // A page is one item less than fits, so the last item in view becomes the first: 0 + 5 - 1 =
    // 4.
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 4);
    // The thumb's position travels in the low word of lParam, as 16-bit scroll messages carry it.
    SendMessage(lb, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(2, 0));
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 2);

    EXPECT_EQ(SendMessage(lb, LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 0)), LB_OKAY);
    // All items share one height here, so setting it through item 0 changes item 7 as well.
    EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 7, 0), 20);
    // 256 is one more than a byte can hold, and the height of 20 stays in force for the range
    // below.
    EXPECT_EQ(SendMessage(lb, LB_SETITEMHEIGHT, 0, MAKELPARAM(256, 0)), LB_ERR);
    GetScrollRange(lb, SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 6); // four items of 20 in view

    EXPECT_EQ(SendMessage(lb, LB_GETHORIZONTALEXTENT, 0, 0), 0);
    SendMessage(lb, LB_SETHORIZONTALEXTENT, 300, 0);
    EXPECT_EQ(SendMessage(lb, LB_GETHORIZONTALEXTENT, 0, 0), 300);
    HWND wide = List(ctltest::Parent(), WS_HSCROLL);
    Add(wide, "x");
    SendMessage(wide, LB_SETHORIZONTALEXTENT, 300, 0);
    RECT client;
    GetClientRect(wide, &client);
    GetScrollRange(wide, SB_HORZ, &lo, &hi);
    // The scroll range is the part of the extent that doesn't fit. The width is read from the
    // client area instead of being taken as 100.
    EXPECT_EQ(hi, 300 - client.right);
}

TEST(ListBox, TheListHoldsAtMost32767Items) {
    // LBS_NOREDRAW spares the list from repainting through thousands of additions.
    HWND lb = List(ctltest::Parent(), LBS_NOREDRAW);
    for (int i = 0; i < 32767; ++i)
        ASSERT_EQ(Add(lb, "x"), i);
    // A full list answers LB_ERRSPACE, a code apart from the LB_ERR given for a bad index. 32767
    // is the largest signed 16-bit number.
    EXPECT_EQ(Add(lb, "x"), LB_ERRSPACE);
    EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, 0, LPARAM("y")), LB_ERRSPACE);
    EXPECT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 32767);
    // The last index still reads as a 16-bit one.
    EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, 32766, 0), 32766);
}

TEST(ListBox, OwnerDrawnFixedItemsAreMeasuredOnceDrawnAndDeletedByTheParent) {
    HWND parent = ctltest::Parent();
    // This must be set before the list exists, because a fixed-height list asks for the
    // measurement while it is being created.
    R().measureHeight = 24;
    HWND lb = List(parent, LBS_OWNERDRAWFIXED | LBS_NOTIFY);
    ASSERT_EQ(R().measures.size(), 1u);
    EXPECT_EQ(R().measures[0].CtlType, ODT_LISTBOX);
    EXPECT_EQ(R().measures[0].CtlID, kId);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0), 24);
    // Without LBS_HASSTRINGS an item is its data.
    EXPECT_EQ(SendMessage(lb, LB_ADDSTRING, 0, 0x10001), 0);
    EXPECT_EQ(SendMessage(lb, LB_ADDSTRING, 0, 0x20002), 1);
    EXPECT_EQ(SendMessage(lb, LB_ADDSTRING, 0, 0x30003), 2);
    // The three additions asked for no further measurement.
    EXPECT_EQ(R().measures.size(), 1u);
    DWORD data = 0;
    // The text of such an item is its 32-bit value, so four bytes are copied and 4 is the length
    // returned.
    EXPECT_EQ(SendMessage(lb, LB_GETTEXT, 1, LPARAM(&data)), 4);
    EXPECT_EQ(data, 0x20002u);
    // With no strings to compare, the search matches the value passed in place of the text.
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, WPARAM(-1), 0x30003), 2);

    SendMessage(lb, LB_SETCURSEL, 1, 0);
    // Selecting an item may have drawn already. Clearing here leaves just the draws of the full
    // repaint.
    R().draws.clear();
    InvalidateRect(lb, nullptr, TRUE);
    UpdateWindow(lb);
    ASSERT_EQ(R().draws.size(), 3u); // 80 pixels show three items and a bit
    for (UINT i = 0; i < 3; ++i) {
        const DRAWITEMSTRUCT& d = R().draws[i];
        EXPECT_EQ(d.CtlType, ODT_LISTBOX);
        EXPECT_EQ(d.itemID, i);
        EXPECT_EQ(d.itemAction, ODA_DRAWENTIRE);
        EXPECT_EQ(DWORD(d.itemData), 0x10001u * (i + 1));
        // Rows are 24 pixels high and start at 0, 24 and 48.
        EXPECT_EQ(d.rcItem.top, int16_t(24 * i));
        EXPECT_EQ(d.itemState, i == 1 ? UINT(ODS_SELECTED) : 0u);
        EXPECT_EQ(d.hwndItem, lb);
    }
    // A new selection redraws the old item and the new one.
    R().draws.clear();
    SendMessage(lb, LB_SETCURSEL, 2, 0);
    // Nothing calls UpdateWindow here, so both items are drawn at once. The old one comes first
    // and already without its selected state.
    ASSERT_EQ(R().draws.size(), 2u);
    EXPECT_EQ(R().draws[0].itemID, 1u);
    EXPECT_EQ(R().draws[0].itemAction, ODA_SELECT);
    EXPECT_EQ(R().draws[0].itemState, 0u);
    EXPECT_EQ(R().draws[1].itemID, 2u);
    EXPECT_EQ(R().draws[1].itemState, UINT(ODS_SELECTED));
    R().draws.clear();
    SetFocus(lb);
    // Gaining the focus redraws one item, the selected one, with the focus state added.
    ASSERT_EQ(R().draws.size(), 1u);
    EXPECT_EQ(R().draws[0].itemAction, ODA_FOCUS);
    EXPECT_EQ(R().draws[0].itemState, UINT(ODS_SELECTED | ODS_FOCUS));

    SendMessage(lb, LB_DELETESTRING, 0, 0);
    ASSERT_EQ(R().deletes.size(), 1u);
    EXPECT_EQ(R().deletes[0].itemID, 0u);
    EXPECT_EQ(DWORD(R().deletes[0].itemData), 0x10001u);
    EXPECT_EQ(R().deletes[0].CtlType, ODT_LISTBOX);
    DestroyWindow(lb);
    // Destroying the list reports the two remaining items from the last to the first, so 0x30003
    // comes before 0x20002.
    ASSERT_EQ(R().deletes.size(), 3u);
    EXPECT_EQ(DWORD(R().deletes[1].itemData), 0x30003u);
    EXPECT_EQ(DWORD(R().deletes[2].itemData), 0x20002u);
}

TEST(ListBox, OwnerDrawnVariableItemsAreMeasuredEachAndSortedByTheParent) {
    HWND parent = ctltest::Parent();
    int next = 10;
    // The parent decides the order through a three-way result: negative, zero or positive, as the
    // first value is below, equal to or above the second.
    R().compare = [](const COMPAREITEMSTRUCT& c) {
        return c.itemData1 < c.itemData2 ? -1 : c.itemData1 > c.itemData2 ? 1 : 0;
    };
    HWND lb = List(parent, LBS_OWNERDRAWVARIABLE | LBS_SORT);
    // Heights belong to the single items here, so there is nothing to measure until one is added.
    EXPECT_TRUE(R().measures.empty());
    for (DWORD d : {30u, 10u, 20u}) {
        // Set before each addition, since the item is measured while it is being added: 30 gets
        // height 10, 10 gets 15 and 20 gets 20.
        R().measureHeight = UINT(next);
        next += 5;
        SendMessage(lb, LB_ADDSTRING, 0, LPARAM(d));
    }
    ASSERT_EQ(R().measures.size(), 3u);
    EXPECT_EQ(DWORD(R().measures[1].itemData), 10u);
    // The value 10 sorts in front of 30, and its measurement already names index 0, so the place
    // is found before the height is asked for.
    EXPECT_EQ(R().measures[1].itemID, 0u); // where it goes
    // Sorted 10 (15 high), 20 (20), 30 (10).
    EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 0, 0), 10);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 2, 0), 30);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 1, 0), 20);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 3, 0), LB_ERR);
    RECT r;
    SendMessage(lb, LB_GETITEMRECT, 2, LPARAM(&r));
    // The two items above are 15 and 20 high, which puts the top at 35; the item's own 10 ends it
    // at 45.
    EXPECT_EQ(r.top, 35);
    EXPECT_EQ(r.bottom, 45);
}
