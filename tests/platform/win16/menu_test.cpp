// Menus: building, asking, changing and taking apart, menu bars of
// windows, and MENU resources.
#include <gtest/gtest.h>

#include <cstring>

#include "wintest.h"

namespace {

std::string Text(HMENU m, UINT item, UINT flags = MF_BYPOSITION, int size = 80) {
    char buf[80] = "?";
    int n = GetMenuString(m, item, buf, size, flags);
    EXPECT_EQ(n, int(std::strlen(buf)));
    return buf;
}

// A menu bar: "&File" (Open 101, separator, "&Recent" pop-up with 111), "&Edit" 200.
HMENU Sample(HMENU* recentOut = nullptr) {
    HMENU bar = CreateMenu(), file = CreatePopupMenu(), recent = CreatePopupMenu();
    AppendMenu(recent, MF_STRING, 111, "One");
    AppendMenu(file, MF_STRING, 101, "&Open");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_POPUP | MF_GRAYED, recent, "&Recent");
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_STRING | MF_CHECKED, 200, "&Edit");
    if (recentOut) *recentOut = recent;
    return bar;
}

} // namespace

TEST(Menu, ItemsAnswerByPositionAndByCommand) {
    HMENU recent;
    HMENU bar = Sample(&recent);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_TRUE(IsMenu(file));
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemCount(0x1234), -1);
    // Identifiers: a pop-up answers -1, a separator 0.
    EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFFu);
    EXPECT_EQ(GetMenuItemID(bar, 1), 200u);
    EXPECT_EQ(GetMenuItemID(file, 1), 0u);
    EXPECT_EQ(GetMenuItemID(file, 3), 0xFFFFu);
    EXPECT_EQ(GetSubMenu(file, 2), recent);
    EXPECT_EQ(GetSubMenu(file, 0), 0);
    // States: a pop-up has its item count in the high byte.
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), UINT((3 << 8) | MF_POPUP));
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), UINT((1 << 8) | MF_POPUP | MF_GRAYED));
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), UINT(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(bar, 200, MF_BYCOMMAND), UINT(MF_CHECKED));
    EXPECT_EQ(GetMenuState(bar, 111, MF_BYCOMMAND), 0u); // found inside the pop-ups
    EXPECT_EQ(GetMenuState(bar, 999, MF_BYCOMMAND), 0xFFFFu);
    EXPECT_EQ(GetMenuState(bar, 2, MF_BYPOSITION), 0xFFFFu);
    // Texts, cut to the buffer.
    EXPECT_EQ(Text(bar, 0), "&File");
    EXPECT_EQ(Text(bar, 111, MF_BYCOMMAND), "One");
    EXPECT_EQ(Text(bar, 101, MF_BYCOMMAND, 3), "&O");
    EXPECT_EQ(Text(file, 1), "");
    EXPECT_EQ(GetMenuString(bar, 999, nullptr, 0, MF_BYCOMMAND), 0);
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(IsMenu(recent));
    EXPECT_FALSE(DestroyMenu(bar));
}

TEST(Menu, InsertEnableCheckModify) {
    HMENU bar = Sample();
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_TRUE(InsertMenu(file, 0, MF_BYPOSITION, 100, "&New"));
    EXPECT_TRUE(InsertMenu(bar, 101, MF_BYCOMMAND, 102, "&Close")); // before 101, in its pop-up
    EXPECT_TRUE(InsertMenu(file, 0xFFFF, MF_BYPOSITION, 103, "E&xit"));
    EXPECT_FALSE(InsertMenu(bar, 555, MF_BYCOMMAND, 104, "None"));
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(file); ++i)
        ids.push_back(GetMenuItemID(file, i));
    EXPECT_EQ(ids, (std::vector<UINT>{100, 102, 101, 0, 0xFFFF, 103}));

    EXPECT_EQ(EnableMenuItem(bar, 101, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(bar, 101, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(bar, 777, MF_BYCOMMAND), -1);
    EXPECT_EQ(CheckMenuItem(bar, 1, MF_BYPOSITION | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(bar, 200, MF_BYCOMMAND), 0u);
    // A pop-up's handle names its item by command.
    EXPECT_EQ(EnableMenuItem(bar, file, MF_BYCOMMAND | MF_DISABLED), 0);
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) & 0xFF, UINT(MF_POPUP | MF_DISABLED));

    EXPECT_TRUE(ModifyMenu(bar, 200, MF_BYCOMMAND | MF_STRING, 201, "&Edit!"));
    EXPECT_EQ(GetMenuItemID(bar, 1), 201u);
    EXPECT_EQ(Text(bar, 1), "&Edit!");
    // Replacing a pop-up item destroys the pop-up it opened.
    HMENU recent = GetSubMenu(file, 4);
    EXPECT_TRUE(ModifyMenu(file, 4, MF_BYPOSITION, 300, "Plain"));
    EXPECT_FALSE(IsMenu(recent));
    DestroyMenu(bar);
}

TEST(Menu, DeleteDestroysRemoveKeepsAndCyclesAreRefused) {
    HMENU recent;
    HMENU bar = Sample(&recent);
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_TRUE(RemoveMenu(file, 2, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(recent)); // the caller's now
    EXPECT_TRUE(DeleteMenu(bar, 101, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(file), 1);
    EXPECT_FALSE(DeleteMenu(bar, 101, MF_BYCOMMAND));
    EXPECT_TRUE(AppendMenu(file, MF_POPUP, recent, "Again"));
    EXPECT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(IsMenu(recent));

    // A menu never holds itself, however deep.
    HMENU a = CreatePopupMenu(), b = CreatePopupMenu();
    EXPECT_TRUE(AppendMenu(a, MF_POPUP, b, "b"));
    EXPECT_FALSE(AppendMenu(b, MF_POPUP, a, "a"));
    EXPECT_FALSE(AppendMenu(a, MF_POPUP, a, "a"));
    EXPECT_FALSE(AppendMenu(a, MF_POPUP, 0x1234, "none"));
    EXPECT_TRUE(DestroyMenu(a));
    EXPECT_FALSE(IsMenu(b));
    DestroyMenu(bar);
}

TEST(Menu, CopiedItemByItemTheMenuComesOutTheSame) {
    // The copy walks positions with ID, state and text and inserts by
    // position, as a caller copying a menu tree does.
    struct Copier {
        static HMENU Copy(HMENU from, bool popup) {
            HMENU to = popup ? CreatePopupMenu() : CreateMenu();
            for (int i = 0; i < GetMenuItemCount(from); ++i) {
                UINT id = GetMenuItemID(from, i);
                UINT state = GetMenuState(from, i, MF_BYPOSITION);
                char text[80];
                GetMenuString(from, i, text, sizeof text, MF_BYPOSITION);
                if (id == 0)
                    InsertMenu(to, UINT(i), MF_SEPARATOR | MF_BYPOSITION, 0, nullptr);
                else if (id == 0xFFFF)
                    InsertMenu(to, UINT(i), (state & 0xFF) | MF_BYPOSITION,
                               Copy(GetSubMenu(from, i), true), text);
                else
                    InsertMenu(to, UINT(i), state | MF_BYPOSITION, id, text);
            }
            return to;
        }
        static std::string Dump(HMENU m) {
            std::string s;
            for (int i = 0; i < GetMenuItemCount(m); ++i) {
                char text[80];
                GetMenuString(m, i, text, sizeof text, MF_BYPOSITION);
                s += std::to_string(GetMenuItemID(m, i)) + ":" +
                     std::to_string(GetMenuState(m, i, MF_BYPOSITION)) + ":" + text + ";";
                if (HMENU sub = GetSubMenu(m, i)) s += "[" + Dump(sub) + "]";
            }
            return s;
        }
    };
    HMENU bar = Sample();
    HMENU copy = Copier::Copy(bar, false);
    EXPECT_EQ(Copier::Dump(copy), Copier::Dump(bar));
    EXPECT_NE(GetSubMenu(copy, 0), GetSubMenu(bar, 0));
    DestroyMenu(bar);
    DestroyMenu(copy);
}

TEST(Menu, WindowsCarryTheirMenuBar) {
    wintest::Start();
    HWND w = wintest::Make("W", WS_POPUP | WS_CAPTION, 0, 0, 200, 150);
    RECT before, after;
    GetClientRect(w, &before);
    HMENU bar = Sample();
    EXPECT_TRUE(SetMenu(w, bar));
    EXPECT_EQ(GetMenu(w), bar);
    GetClientRect(w, &after);
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
    DrawMenuBar(w);
    HWND child = wintest::Make("C", WS_CHILD, 0, 0, 10, 10, w, 9);
    EXPECT_FALSE(SetMenu(child, bar)); // children have no menu bar
    EXPECT_EQ(GetMenu(child), 0);
    EXPECT_FALSE(SetMenu(w, 0x1234));
    DestroyWindow(w);
    EXPECT_FALSE(IsMenu(bar)); // it went with its window
}

TEST(Menu, LoadedFromTheModulesMenuResource) {
    HMENU m = LoadMenu(GetModuleHandle(nullptr), "MainMenu");
    ASSERT_TRUE(m);
    ASSERT_EQ(GetMenuItemCount(m), 2);
    EXPECT_EQ(Text(m, 0), "&File");
    EXPECT_EQ(GetMenuItemID(m, 1), 900u);
    EXPECT_EQ(GetMenuState(m, 1, MF_BYPOSITION), UINT(MF_HELP | MF_DISABLED));
    HMENU file = GetSubMenu(m, 0);
    ASSERT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(Text(file, 0), "&Open...\tCtrl+O");
    EXPECT_EQ(GetMenuItemID(file, 1), 0u);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), UINT(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), UINT((1 << 8) | MF_POPUP | MF_GRAYED));
    EXPECT_EQ(GetMenuState(m, 111, MF_BYCOMMAND), UINT(MF_CHECKED));
    EXPECT_EQ(GetMenuItemID(file, 3), 24340u);
    DestroyMenu(m);
    EXPECT_EQ(LoadMenu(GetModuleHandle(nullptr), "NoSuchMenu"), 0);
}

TEST(Menu, BrokenTemplatesLoadNothing) {
    // Resources 7001 to 7006 of the test program: a text without its end, an
    // item cut in its id, no item marking the end, a pop-up without items, a
    // version other than 0, a header size past the end.
    HINSTANCE app = GetModuleHandle(nullptr);
    for (WORD id = 7001; id <= 7006; ++id) {
        ASSERT_TRUE(FindResource(app, MAKEINTRESOURCE(id), RT_MENU)) << id;
        EXPECT_EQ(LoadMenu(app, MAKEINTRESOURCE(id)), 0) << id;
    }
    // Within a segment: an item and its end, and no items at all.
    std::vector<BYTE> seg(0x10000, 0);
    const BYTE one[] = {0, 0, 0, 0, 0x80, 0, 5, 0, 'A', 0};
    std::copy(std::begin(one), std::end(one), seg.begin());
    HMENU m = LoadMenuIndirect(seg.data());
    ASSERT_TRUE(m);
    EXPECT_EQ(GetMenuItemID(m, 0), 5u);
    DestroyMenu(m);
    // Deeply nested pop-ups stop at a bounded depth instead of exhausting
    // the stack.
    std::fill(seg.begin(), seg.end(), 0);
    for (size_t i = 4; i + 4 <= 20004; i += 4) {
        seg[i] = 0x10;
        seg[i + 2] = 'P';
    }
    EXPECT_EQ(LoadMenuIndirect(seg.data()), 0);
    EXPECT_EQ(LoadMenuIndirect(nullptr), 0);
}
