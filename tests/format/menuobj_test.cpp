// Menus to object trees and back.
#include <failloop.h>
#include <gtest/gtest.h>
#include <menuobj.h>
#include <win16test.h>

#include <string>

namespace {

// File (Open, a separator, a checked Exit), a grayed Edit pop-up and a
// disabled command.
HMENU Sample() {
    // The pop-ups are filled first and then attached by passing their handles where a command
    // would have its id. From then on they belong to the bar, and destroying the bar destroys
    // them, which is why the tests never free them separately.
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 101, "&Open");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING | MF_CHECKED, 102, "E&xit");
    HMENU edit = CreatePopupMenu();
    AppendMenu(edit, MF_STRING | MF_GRAYED, 201, "&Undo");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_POPUP | MF_GRAYED, edit, "&Edit");
    AppendMenu(bar, MF_STRING | MF_DISABLED, 301, "&Help");
    return bar;
}

std::string ItemText(HMENU m, int pos) {
    char text[100];
    GetMenuString(m, UINT(pos), text, sizeof text, MF_BYPOSITION);
    return text;
}

// The states that InsertMenu sets.
UINT State(HMENU m, int pos) {
    // The mask is needed because GetMenuState also returns other bits, such as the number of items
    // of a pop-up in the high byte.
    return GetMenuState(m, UINT(pos), MF_BYPOSITION) &
           (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
}

// Compares position by position and descends into pop-ups. The equal counts are asserted first so
// that each position exists in both menus. A failed ASSERT leaves just this call: an outer level
// goes on with its next item, and so does the test that called it.
void ExpectSameMenu(HMENU a, HMENU b) {
    ASSERT_NE(b, 0);
    ASSERT_EQ(GetMenuItemCount(a), GetMenuItemCount(b));
    for (int pos = 0; pos < GetMenuItemCount(a); ++pos) {
        SCOPED_TRACE(pos);
        EXPECT_EQ(GetMenuItemID(a, pos), GetMenuItemID(b, pos));
        EXPECT_EQ(State(a, pos), State(b, pos));
        EXPECT_EQ(ItemText(a, pos), ItemText(b, pos));
        // GetMenuItemID gives 0xFFFF, a 16-bit -1, for an item that opens a pop-up.
        if (GetMenuItemID(a, pos) == 0xFFFF) {
            // Equal handles would mean that the two menus share one pop-up, and destroying both
            // would then free it twice.
            EXPECT_NE(GetSubMenu(a, pos), GetSubMenu(b, pos));
            ExpectSameMenu(GetSubMenu(a, pos), GetSubMenu(b, pos));
        }
    }
}

TMenuObject* Item(TMenuCollection* c, int i) {
    return static_cast<TMenuObject*>(c->at(int16_t(i)));
}

} // namespace

TEST(MenuHandelToPointer, GivesOneObjectPerItemInPositionOrder) {
    HMENU menu = Sample();
    TMenuCollection* tree = MenuHandelToPointer(menu);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->getCount(), 3);

    TMenuObject* file = Item(tree, 0);
    EXPECT_STREQ(file->lpText, "&File");
    EXPECT_EQ(file->wId, 0xFFFF);
    // MF_BYPOSITION is part of the flags kept in each object, on commands and separators as well
    // as pop-ups.
    EXPECT_EQ(file->wFlags, MF_POPUP | MF_BYPOSITION);
    ASSERT_NE(file->pSubMenu, nullptr);
    ASSERT_EQ(file->pSubMenu->getCount(), 3);
    TMenuObject* sep = Item(file->pSubMenu, 1);
    EXPECT_EQ(sep->lpText, nullptr);
    EXPECT_EQ(sep->wId, 0);
    EXPECT_EQ(sep->wFlags, MF_SEPARATOR | MF_BYPOSITION);
    TMenuObject* exit = Item(file->pSubMenu, 2);
    EXPECT_STREQ(exit->lpText, "E&xit");
    EXPECT_EQ(exit->wId, 102);
    EXPECT_EQ(exit->wFlags & ~MF_BYPOSITION, MF_CHECKED);

    EXPECT_EQ(Item(tree, 1)->wFlags, MF_POPUP | MF_BYPOSITION | MF_GRAYED);
    EXPECT_EQ(Item(tree, 2)->wFlags, MF_DISABLED | MF_BYPOSITION);
    EXPECT_EQ(Item(tree, 2)->pSubMenu, nullptr);

    // Turning the tree back into a menu checks that it carries enough to rebuild ids, states,
    // texts and nesting.
    HMENU back = MenuPointerToHandel(tree);
    ExpectSameMenu(menu, back);
    delete tree;
    DestroyMenu(back);
    DestroyMenu(menu);
}

// With both states set, the object keeps MF_GRAYED alone; MF_DISABLED is kept when it stands by
// itself.
TEST(MenuHandelToPointer, APopupKeepsGrayedBeforeDisabled) {
    HMENU sub1 = CreatePopupMenu(), sub2 = CreatePopupMenu();
    AppendMenu(sub1, MF_STRING, 1, "a");
    AppendMenu(sub2, MF_STRING, 2, "b");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP | MF_GRAYED | MF_DISABLED, sub1, "both");
    AppendMenu(bar, MF_POPUP | MF_DISABLED, sub2, "disabled");
    TMenuCollection* tree = MenuHandelToPointer(bar);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Item(tree, 0)->wFlags, MF_POPUP | MF_BYPOSITION | MF_GRAYED);
    EXPECT_EQ(Item(tree, 1)->wFlags, MF_POPUP | MF_BYPOSITION | MF_DISABLED);
    delete tree;
    DestroyMenu(bar);
}

// A text of 120 characters comes back as its first 79, with no error and the item still present.
TEST(MenuHandelToPointer, TextsAreCutAt79Characters) {
    std::string longText(120, 'w');
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, 7, longText.c_str());
    TMenuCollection* tree = MenuHandelToPointer(bar);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(std::string(Item(tree, 0)->lpText), std::string(79, 'w'));
    delete tree;
    DestroyMenu(bar);
}

TEST(CopyMenu, MakesAnIndependentDeepCopy) {
    HMENU menu = Sample();
    HMENU copy = CopyMenu(menu);
    ExpectSameMenu(menu, copy);
    // Removes the File item together with its pop-up from the copy. If the copy had shared that
    // pop-up, "&Open" would be gone from the original as well.
    DeleteMenu(copy, 0, MF_BYPOSITION);
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_EQ(ItemText(GetSubMenu(menu, 0), 0), "&Open");
    DestroyMenu(copy);
    DestroyMenu(menu);
}

TEST(MenuConversions, NullGivesNull) {
    EXPECT_EQ(MenuHandelToPointer(0), nullptr);
    EXPECT_EQ(MenuPointerToHandel(nullptr), 0);
    EXPECT_EQ(CopyMenu(0), 0);
    // An empty collection is not the same as none: it gives a real menu with 0 items, where an
    // invalid handle would make GetMenuItemCount return -1.
    TMenuCollection empty;
    HMENU none = MenuPointerToHandel(&empty);
    EXPECT_EQ(GetMenuItemCount(none), 0);
    DestroyMenu(none);
}

TEST(MenuHandelToPointer, NoMemoryGivesNoTree) {
    HMENU menu = Sample();
    // The body is run repeatedly with a different allocation failing, so it has to free whatever
    // it got on every path.
    int failed = win16test::EachAllocationFailing([&] {
        TMenuCollection* tree = MenuHandelToPointer(menu);
        // No tree, or the whole menu: never a tree with an item missing.
        if (win16test::InjectedFailures() == 0) {
            // In a run where no failure was injected there is no excuse for a missing tree. The
            // ASSERT leaves the lambda, not the test.
            ASSERT_NE(tree, nullptr);
        }
        // A tree that did come back is rebuilt into a menu and compared with the source, which
        // reveals an item or text lost on the way.
        if (tree) {
            HMENU back = MenuPointerToHandel(tree);
            ExpectSameMenu(menu, back);
            DestroyMenu(back);
        }
        delete tree;
    });
    EXPECT_GE(failed, 8); // the collection, items and texts, the pop-up's too
    DestroyMenu(menu);
}
