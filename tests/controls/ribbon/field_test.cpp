// Edit fields and combo boxes: the keys the ribbon takes, the notifications
// it passes on, and drop-down lists closed on moving.
#include "ribtest.h"

namespace {

using namespace ribtest;

// Checks how the ribbon treats its edit and combo box children: which keys and notifications reach
// the host, and what moving, sizing and enabling do to the fields. SetUp configures a push button,
// an edit field and a combo box as groups 0, 1 and 2; a field's group number is also its window id
// and the first value of its notes. Heard is emptied at the end of SetUp and again before several
// steps, so that the comparisons see only what the step under test caused.
class RibFields : public Ribbon {
protected:
    HWND rib = 0, edit = 0, combo = 0;
    void SetUp() override {
        Ribbon::SetUp();
        rib = Make(300, 30);
        // The combo's bottom of 154 lies far below the 30-pixel ribbon because a combo box's
        // height includes its dropped list.
        ASSERT_EQ(Configure(rib, 0,
                            {Group(0, 0, 20, 20, RIBK_PUSH, RIBL_BUTTON, 1),
                             Group(30, 2, 130, 26, RIBK_EDIT, ES_AUTOHSCROLL, 10),
                             Group(140, 2, 240, 154, RIBK_COMBO, CBS_DROPDOWNLIST, 10)}),
                  0);
        edit = Field(rib, 1);
        combo = Field(rib, 2);
        ASSERT_TRUE(IsWindow(edit) && IsWindow(combo));
        Heard().clear();
    }
    // Types "ab" into the focus, then presses Return and Tab; answers what
    // the host heard of the two keys.
    static Notes TypeThenReturnAndTab() {
        win16test::TypeText("ab");
        win16test::Pump();
        // Typing causes notifications of its own; they are pumped through and forgotten here so
        // that the result covers the two keys alone.
        Heard().clear();
        for (int key : {VK_RETURN, VK_TAB}) {
            win16test::PressKey(key);
            win16test::Pump();
        }
        return Actions();
    }
    std::string Text(HWND hwnd) {
        char buf[64] = {};
        GetWindowText(hwnd, buf, sizeof buf);
        return buf;
    }
};

TEST_F(RibFields, FieldsAreChildrenWithTheRibbonsFontAndStyle) {
    EXPECT_EQ(GetParent(edit), rib);
    EXPECT_EQ(GetDlgItem(rib, 1), edit);
    EXPECT_EQ(GetWindowWord(combo, GWW_ID), 2);
    DWORD style = GetWindowLong(edit, GWL_STYLE);
    // Comparing the masked value with the mask demands all of these bits and leaves the others
    // open.
    EXPECT_EQ(style & 0x50810000L, 0x50810000L);
    EXPECT_TRUE(style & ES_AUTOHSCROLL);
    EXPECT_EQ(GetWindowLong(edit, GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY, WS_EX_NOPARENTNOTIFY);
    EXPECT_EQ(HFONT(SendMessage(edit, WM_GETFONT, 0, 0)), font);
    // With this procedure in place of the Edit class's own, keys can be taken before the field
    // acts on them.
    EXPECT_EQ(WNDPROC(GetWindowLong(edit, GWL_WNDPROC)), RibEditProc);
}

TEST_F(RibFields, ReturnAndTabGoToTheHostNotTheField) {
    SetFocus(edit);
    EXPECT_EQ(TypeThenReturnAndTab(), (Notes{{RIBN_RETURN, 1, 0, 0}, {RIBN_TAB, 1, 0, 0}}));
    // Text and focus stay as they were: Return adds nothing to the field and Tab does not move on
    // to the combo.
    EXPECT_EQ(Text(edit), "ab");
    EXPECT_EQ(GetFocus(), edit);
}

// A drop-down combo box types into an edit control of its own; the keys
// typed there go to the host just the same.
TEST_F(RibFields, ReturnAndTabInAnEditableComboGoToTheHost) {
    HWND other = Make(300, 30);
    ASSERT_EQ(Configure(other, 0,
                        {Group(0, 2, 100, 154, RIBK_COMBO, CBS_DROPDOWN, 10),
                         Group(110, 2, 210, 26, RIBK_EDIT, 0, 10)}),
              0);
    HWND dropDown = Field(other, 0);
    SetFocus(dropDown);
    // Windows hands the focus of a CBS_DROPDOWN box on to its inner edit, so GetFocus yields the
    // window that really gets the keys. The notes must still carry 0, the combo's group.
    HWND inner = GetFocus();
    ASSERT_NE(inner, dropDown);
    ASSERT_EQ(GetParent(inner), dropDown);
    EXPECT_EQ(TypeThenReturnAndTab(), (Notes{{RIBN_RETURN, 0, 0, 0}, {RIBN_TAB, 0, 0, 0}}));
    EXPECT_EQ(Text(dropDown), "ab");
    EXPECT_EQ(GetFocus(), inner);
    // Configured again, the new combo's edit reports too.
    ASSERT_EQ(Configure(other, 0, {Group(0, 2, 100, 154, RIBK_COMBO, CBS_DROPDOWN, 10)}), 0);
    // The new combo has a handle of its own, so Field is asked again; dropDown and inner belong to
    // the former configuration.
    SetFocus(Field(other, 0));
    Heard().clear();
    win16test::PressKey(VK_RETURN);
    win16test::Pump();
    EXPECT_EQ(Actions(), (Notes{{RIBN_RETURN, 0, 0, 0}}));
    DestroyWindow(other);
}

TEST_F(RibFields, TypingAndChoosingAreReportedWithTheFieldsCodes) {
    SetFocus(edit);
    win16test::TypeText("x");
    win16test::Pump();
    Notes edits = Only(RIBN_EDIT);
    // The note is searched for, not compared as a whole list, since one keystroke also raises
    // other edit notifications such as EN_UPDATE. Its values are the group, the field's window and
    // the edit's own code.
    EXPECT_NE(std::find(edits.begin(), edits.end(), Note{RIBN_EDIT, 1, DWORD(edit), EN_CHANGE}),
              edits.end());
    EXPECT_EQ(Text(edit), "x");

    for (const char* s : {"one", "two", "three"})
        SendMessage(combo, CB_ADDSTRING, 0, LPARAM(s));
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the one found below comes from the Down key, which
    // moves the selection from 0 to 1.
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    Heard().clear();
    SetFocus(combo);
    win16test::PressKey(VK_DOWN);
    win16test::Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    Notes combos = Only(RIBN_COMBO);
    EXPECT_NE(
        std::find(combos.begin(), combos.end(), Note{RIBN_COMBO, 2, DWORD(combo), CBN_SELCHANGE}),
        combos.end());
}

TEST_F(RibFields, CommandsFromOtherIdsOrGroupsAreIgnored) {
    // 0 is the push button's group, 3 is one past the last group and 0xFFFF lies far beyond. The
    // handle is the real edit's each time, so the id alone decides.
    for (WPARAM id : {WPARAM(0), WPARAM(3), WPARAM(0xFFFF)})
        EXPECT_EQ(SendMessage(rib, WM_COMMAND, id, MAKELPARAM(edit, EN_CHANGE)), 0);
    EXPECT_EQ(Heard(), Notes{});
    // The same kind of message with the edit's own id is passed on, its notification code
    // unchanged.
    SendMessage(rib, WM_COMMAND, 1, MAKELPARAM(edit, EN_UPDATE));
    EXPECT_EQ(Heard(), (Notes{{RIBN_EDIT, 1, DWORD(edit), EN_UPDATE}}));
}

TEST_F(RibFields, MovingOrSizingTheRibbonClosesTheDropDown) {
    for (int step = 0; step < 2; ++step) {
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
        // Step 0 keeps the size of 300 x 30 and step 1 keeps the position while widening to 310,
        // so a move and a resize must each close the list alone.
        if (step == 0)
            MoveWindow(rib, 20, 20, 300, 30, TRUE);
        else
            MoveWindow(rib, 20, 20, 310, 30, TRUE);
        EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << step;
    }
}

TEST_F(RibFields, EnablingTheGroupEnablesTheChild) {
    ASSERT_EQ(SendMessage(rib, RIBM_ENABLEGROUP, 2, 0), 0);
    EXPECT_FALSE(IsWindowEnabled(combo));
    // 9 is neither state, so the check fails if the ribbon leaves v untouched; the 0 from
    // SendMessage is only the success code.
    WORD v = 9;
    ASSERT_EQ(SendMessage(rib, RIBM_ISGROUPENABLED, 2, LPARAM(&v)), 0);
    EXPECT_EQ(v, 0);
    ASSERT_EQ(SendMessage(rib, RIBM_ENABLEGROUP, 2, 1), 0);
    EXPECT_TRUE(IsWindowEnabled(combo));
}

TEST_F(RibFields, AFieldOfARibbonWithoutABlockSwallowsEverything) {
    // A field made by hand under an unconfigured ribbon, given the procedure.
    HWND bare = Make(100, 30);
    HWND orphan = CreateWindow("Edit", "keep", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, bare, HMENU(0),
                               GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(orphan, 0);
    // The edit received "keep" under its own procedure first, so the length of 0 below means the
    // query was swallowed, not that the field is empty.
    SetWindowLong(orphan, GWL_WNDPROC, LONG_PTR(RibEditProc));
    EXPECT_EQ(SendMessage(orphan, WM_SETTEXT, 0, LPARAM("lost")), 0);
    EXPECT_EQ(SendMessage(orphan, WM_GETTEXTLENGTH, 0, 0), 0);
    // Under a configured ribbon, an id that names no field gets the default.
    HWND stray = CreateWindow("Edit", "", WS_CHILD, 0, 0, 50, 20, rib, HMENU(0),
                              GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(stray, 0);
    SetWindowLong(stray, GWL_WNDPROC, LONG_PTR(RibEditProc));
    // Id 0 is a group of rib, but a push button; the TRUE, unlike the 0 above, shows that the text
    // message was carried out.
    EXPECT_EQ(SendMessage(stray, WM_SETTEXT, 0, LPARAM("abc")), TRUE);
    DestroyWindow(stray);
}

} // namespace
