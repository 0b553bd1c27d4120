// Menus: menu bars and pop-ups as trees of items, found by position or by
// command, and menus loaded from MENU resources.
#include <windows.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../kernel/handles.h"
#include "../kernel/state.h"
#include "userstate.h"

namespace {

// Keeps menus in one handle table; an item opens another menu by storing its handle, so a tree is
// walked by repeated look-ups. Locate turns an id and flags into the menu and index that hold the
// item, and the calls that change, remove or query such an item work from that. MakeItem builds
// new items and refuses one that would close a loop. Templates are read recursively and built
// through the same public calls a program uses. Deleting or replacing an item destroys the pop-up
// it opened, while RemoveMenu leaves it alive.
struct Item {
    UINT flags = 0; // state and kind: MF_GRAYED ... MF_POPUP, MF_SEPARATOR
    UINT id = 0;
    HMENU sub = 0;
    std::string text;
    LPARAM data = 0; // a bitmap handle or an owner-drawn item's data
};

// An item's index in the vector is its position. Pop-ups are named by handle only, so one may be
// destroyed while an item still names it; code that follows sub must allow for a failed look-up.
struct Menu {
    bool popup = false;
    std::vector<Item> items;
};

// The flags an item keeps; the others say how to find or what to do.
constexpr UINT kItemFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_OWNERDRAW |
                            MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK | MF_SEPARATOR | MF_HILITE |
                            MF_HELP | MF_USECHECKBITMAPS;

struct Menus {
    // Values 12 mod 32, apart from windows (4 mod 16) and cursors (28 mod 32).
    win16::detail::LastingTable<Menu> table{0xD00C, 0x100C, 32};
};

Menus& TheMenus() {
    static auto* m = new Menus;
    return *m;
}

void ResetMenus() { TheMenus().table.Reset(); }

const win16::detail::ResetHook resetMenus(ResetMenus);

Menu* Find(HMENU h) { return h ? TheMenus().table.Find(h) : nullptr; }

HMENU New(bool popup) {
    Menu m;
    m.popup = popup;
    return TheMenus().table.Add(std::move(m));
}

struct Place {
    HMENU menu = 0;
    size_t pos = 0;
};

// The item by position in hmenu, or by command anywhere in its tree; the
// seen set keeps a menu that holds itself from looping.
bool Locate(HMENU hmenu, UINT idItem, UINT flags, Place& out, std::set<HMENU>& seen) {
    Menu* m = Find(hmenu);
    if (!m || !seen.insert(hmenu).second) return false;
    // A position counts only in hmenu itself: pop-ups are not entered, and an index equal to the
    // item count already fails.
    if (flags & MF_BYPOSITION) {
        if (idItem >= m->items.size()) return false;
        out = Place{hmenu, idItem};
        return true;
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        const Item& it = m->items[i];
        bool popup = (it.flags & MF_POPUP) != 0;
        // A plain item matches by id, a pop-up by its menu handle. Separators are left out because
        // they carry id 0 and would otherwise answer a search for command 0.
        if ((!popup && it.id == idItem && !(it.flags & MF_SEPARATOR)) ||
            (popup && it.sub == idItem)) {
            out = Place{hmenu, i};
            return true;
        }
        // The search goes depth first in item order, so a match inside the pop-up at position 0 is
        // found before one at position 1.
        if (popup && Locate(it.sub, idItem, flags, out, seen)) return true;
    }
    return false;
}

// The pointer leads into the menu's vector, so it lasts only until items are added or removed
// there. Locate has just found p.menu, so Find needs no check.
Item* ItemAt(HMENU hmenu, UINT idItem, UINT flags) {
    Place p;
    std::set<HMENU> seen;
    if (!Locate(hmenu, idItem, flags, p, seen)) return nullptr;
    return &Find(p.menu)->items[p.pos];
}

// Whether target lies in the tree of root (root included).
bool InTree(HMENU root, HMENU target, std::set<HMENU>& seen) {
    if (root == target) return true;
    Menu* m = Find(root);
    if (!m || !seen.insert(root).second) return false;
    for (const Item& it : m->items)
        if ((it.flags & MF_POPUP) && InTree(it.sub, target, seen)) return true;
    return false;
}

// The item InsertMenu, AppendMenu or ModifyMenu describe; false when a
// pop-up is no menu or would hold the menu it goes into.
bool MakeItem(HMENU into, UINT fuFlags, UINT idNewItem, LPCSTR lpNewItem, Item& out) {
    out = Item{};
    out.flags = fuFlags & kItemFlags;
    if (out.flags & MF_POPUP) {
        HMENU sub = HMENU(idNewItem);
        std::set<HMENU> seen;
        // If A holds B, putting A into B asks InTree(A, B); the walk from A reaches B, and the
        // item is refused before a loop exists.
        if (!Find(sub) || InTree(sub, into, seen)) return false;
        out.sub = sub;
        out.id = 0xFFFF;
        Find(sub)->popup = true;
    } else if (out.flags & MF_SEPARATOR) {
        out.id = 0;
        return true;
    } else {
        out.id = idNewItem;
    }
    // The string argument has three meanings: a bitmap handle in its low word, a value kept whole
    // for an owner-drawn item, or text that is copied. Only the last case reads it as a string.
    if (out.flags & MF_BITMAP)
        out.data = LPARAM(LOWORD(uintptr_t(lpNewItem)));
    else if (out.flags & MF_OWNERDRAW)
        out.data = LPARAM(lpNewItem);
    else if (lpNewItem)
        out.text = lpNewItem;
    return true;
}

void Destroy(HMENU hmenu, std::set<HMENU>& seen) {
    Menu* m = Find(hmenu);
    if (!m || !seen.insert(hmenu).second) return;
    // The handles are copied out first, because m must not be used once its menu has left the
    // table. The seen set makes a pop-up that is reached twice be destroyed once.
    std::vector<HMENU> subs;
    for (const Item& it : m->items)
        if (it.flags & MF_POPUP) subs.push_back(it.sub);
    TheMenus().table.Remove(hmenu);
    for (HMENU s : subs)
        Destroy(s, seen);
}

// ---- menu templates ----

// A reader of a MENU resource's bytes that never reads past their end.
struct Reader {
    const BYTE* p;
    size_t left;
    bool Word(WORD& w) {
        if (left < 2) return false;
        w = WORD(p[0] | (p[1] << 8));
        p += 2;
        left -= 2;
        return true;
    }
    bool Text(std::string& s) {
        const void* end = std::memchr(p, 0, left);
        if (!end) return false;
        size_t n = size_t(static_cast<const BYTE*>(end) - p);
        s.assign(reinterpret_cast<const char*>(p), n);
        p += n + 1;
        left -= n + 1;
        return true;
    }
};

constexpr int kMaxDepth = 32;

// Items up to the one marked MF_END; false for bytes that are no menu.
bool ReadItems(Reader& r, HMENU into, int depth) {
    // The top menu is read at depth 0, so 32 levels of pop-ups below it are allowed and a 33rd is
    // refused, which bounds the recursion.
    if (depth > kMaxDepth) return false;
    for (;;) {
        WORD flags;
        if (!r.Word(flags)) return false;
        WORD id = 0;
        if (!(flags & MF_POPUP) && !r.Word(id)) return false;
        std::string text;
        if (!r.Text(text)) return false;
        // MF_END has the same value as MF_HILITE, which kItemFlags keeps, so leaving it in would
        // store the last item as highlighted.
        UINT itemFlags = flags & ~UINT(MF_END);
        if (flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            if (!sub) return false;
            // The pop-up joins its parent only after its own items are read. Until then no menu
            // refers to it, so a failure must destroy it here; pop-ups already attached go when
            // the caller destroys the parent.
            if (!ReadItems(r, sub, depth + 1) ||
                !AppendMenu(into, itemFlags | MF_POPUP, sub, text.c_str())) {
                DestroyMenu(sub);
                return false;
            }
        } else if (id == 0 && text.empty() && !(flags & (MF_BITMAP | MF_OWNERDRAW))) {
            AppendMenu(into, MF_SEPARATOR, 0, nullptr);
        } else {
            // With MF_BITMAP or MF_OWNERDRAW left in, MakeItem would keep the address of the local
            // text, or its low word, as data instead of copying the characters.
            AppendMenu(into, itemFlags & ~UINT(MF_BITMAP | MF_OWNERDRAW), id, text.c_str());
        }
        if (flags & MF_END) return true;
    }
}

HMENU ParseTemplate(const BYTE* bytes, size_t size) {
    Reader r{bytes, size};
    WORD version, offset;
    if (!r.Word(version) || !r.Word(offset) || version != 0 || offset > r.left) return 0;
    r.p += offset;
    r.left -= offset;
    HMENU m = CreateMenu();
    if (!m) return 0;
    if (r.left == 0) return m; // a menu without items
    if (!ReadItems(r, m, 0)) {
        DestroyMenu(m);
        return 0;
    }
    return m;
}

} // namespace

namespace win16::detail {

void DestroyMenuTree(HMENU hmenu) {
    std::set<HMENU> seen;
    Destroy(hmenu, seen);
}

} // namespace win16::detail

extern "C" HMENU WINAPI CreateMenu(void) { return New(false); }

extern "C" HMENU WINAPI CreatePopupMenu(void) { return New(true); }

extern "C" BOOL WINAPI DestroyMenu(HMENU hmenu) {
    if (!Find(hmenu)) return FALSE;
    win16::detail::DestroyMenuTree(hmenu);
    return TRUE;
}

extern "C" BOOL WINAPI IsMenu(HMENU hmenu) { return Find(hmenu) ? TRUE : FALSE; }

// By position, an index past the end appends: position 9 in a menu of 3 items gives index 3. By
// command, a missing id fails, and the item found may sit in a pop-up, in which case the new one
// goes in before it there, not in hmenu.
extern "C" BOOL WINAPI InsertMenu(HMENU hmenu, UINT idItem, UINT fuFlags, UINT idNewItem,
                                  LPCSTR lpNewItem) {
    Menu* m = Find(hmenu);
    if (!m) return FALSE;
    Place at{hmenu, m->items.size()};
    if (fuFlags & MF_BYPOSITION) {
        if (idItem < m->items.size()) at.pos = idItem;
    } else {
        std::set<HMENU> seen;
        if (!Locate(hmenu, idItem, fuFlags, at, seen)) return FALSE;
    }
    Item item;
    if (!MakeItem(at.menu, fuFlags, idNewItem, lpNewItem, item)) return FALSE;
    auto& items = Find(at.menu)->items;
    items.insert(items.begin() + long(at.pos), std::move(item));
    return TRUE;
}

extern "C" BOOL WINAPI AppendMenu(HMENU hmenu, UINT fuFlags, UINT idNewItem, LPCSTR lpNewItem) {
    return InsertMenu(hmenu, 0xFFFF, (fuFlags & ~UINT(MF_BYCOMMAND)) | MF_BYPOSITION, idNewItem,
                      lpNewItem);
}

extern "C" BOOL WINAPI ModifyMenu(HMENU hmenu, UINT idItem, UINT fuFlags, UINT idNewItem,
                                  LPCSTR lpNewItem) {
    Place at;
    std::set<HMENU> seen;
    if (!Locate(hmenu, idItem, fuFlags, at, seen)) return FALSE;
    Item item;
    Item& old = Find(at.menu)->items[at.pos];
    HMENU oldSub = (old.flags & MF_POPUP) ? old.sub : 0;
    // The pop-up being replaced may be the new one itself.
    if (oldSub) old.flags &= ~UINT(MF_POPUP);
    bool ok = MakeItem(at.menu, fuFlags, idNewItem, lpNewItem, item);
    Item& again = Find(at.menu)->items[at.pos];
    // The pop-up flag was taken off before the check, so a refused change has to put it back to
    // leave the item as it was.
    if (!ok) {
        if (oldSub) again.flags |= MF_POPUP;
        return FALSE;
    }
    again = std::move(item);
    // A pop-up that the item no longer opens goes with it.
    if (oldSub && !((again.flags & MF_POPUP) && again.sub == oldSub))
        win16::detail::DestroyMenuTree(oldSub);
    return TRUE;
}

namespace {
BOOL TakeOut(HMENU hmenu, UINT idItem, UINT fuFlags, bool destroy) {
    Place at;
    std::set<HMENU> seen;
    if (!Locate(hmenu, idItem, fuFlags, at, seen)) return FALSE;
    auto& items = Find(at.menu)->items;
    // Moved out before the erase, so that its flags and pop-up handle can still be read once the
    // slot is gone.
    Item gone = std::move(items[at.pos]);
    items.erase(items.begin() + long(at.pos));
    if (destroy && (gone.flags & MF_POPUP)) win16::detail::DestroyMenuTree(gone.sub);
    return TRUE;
}
} // namespace

extern "C" BOOL WINAPI DeleteMenu(HMENU hmenu, UINT idItem, UINT fuFlags) {
    return TakeOut(hmenu, idItem, fuFlags, true);
}

// The pop-up of a removed item keeps its handle, so the caller must attach it again or destroy it.
extern "C" BOOL WINAPI RemoveMenu(HMENU hmenu, UINT idItem, UINT fuFlags) {
    return TakeOut(hmenu, idItem, fuFlags, false);
}

extern "C" int WINAPI GetMenuItemCount(HMENU hmenu) {
    Menu* m = Find(hmenu);
    return m ? int(m->items.size()) : -1;
}

extern "C" UINT WINAPI GetMenuItemID(HMENU hmenu, int pos) {
    Menu* m = Find(hmenu);
    if (!m || pos < 0 || size_t(pos) >= m->items.size()) return 0xFFFF;
    const Item& it = m->items[size_t(pos)];
    return (it.flags & MF_POPUP) ? 0xFFFF : it.id;
}

extern "C" UINT WINAPI GetMenuState(HMENU hmenu, UINT idItem, UINT fuFlags) {
    Item* it = ItemAt(hmenu, idItem, fuFlags);
    if (!it) return 0xFFFF;
    if (it->flags & MF_POPUP) {
        // A pop-up's state has its item count in the high byte, capped at 255 to fit. A grayed
        // pop-up with 3 items gives 0x0300 | 0x11 = 0x0311.
        Menu* sub = Find(it->sub);
        UINT count = sub ? UINT(std::min<size_t>(sub->items.size(), 0xFF)) : 0;
        return (count << 8) | (it->flags & 0xFF);
    }
    return it->flags;
}

extern "C" int WINAPI GetMenuString(HMENU hmenu, UINT idItem, LPSTR lpsz, int cchMax,
                                    UINT fuFlags) {
    Item* it = ItemAt(hmenu, idItem, fuFlags);
    if (!it || !lpsz || cchMax <= 0) return 0;
    const std::string& t = (it->flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR)) ? "" : it->text;
    // cchMax includes the terminator: with 5, "Options" is cut to "Opti" and 4 is returned.
    size_t n = std::min(t.size(), size_t(cchMax - 1));
    std::memcpy(lpsz, t.data(), n);
    lpsz[n] = 0;
    return int(n);
}

extern "C" HMENU WINAPI GetSubMenu(HMENU hmenu, int nPos) {
    Menu* m = Find(hmenu);
    if (!m || nPos < 0 || size_t(nPos) >= m->items.size()) return 0;
    const Item& it = m->items[size_t(nPos)];
    return (it.flags & MF_POPUP) && Find(it.sub) ? it.sub : 0;
}

// uEnable says both how to find the item and its new state. The two bits are replaced together: a
// grayed item set to MF_DISABLED loses MF_GRAYED, and the call returns 1. A missing item gives -1,
// since 0 means it was enabled.
extern "C" BOOL WINAPI EnableMenuItem(HMENU hmenu, UINT idEnableItem, UINT uEnable) {
    Item* it = ItemAt(hmenu, idEnableItem, uEnable);
    if (!it) return -1;
    UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags =
        (it->flags & ~UINT(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return BOOL(old);
}

extern "C" BOOL WINAPI CheckMenuItem(HMENU hmenu, UINT idCheckItem, UINT uCheck) {
    Item* it = ItemAt(hmenu, idCheckItem, uCheck);
    if (!it) return -1;
    UINT old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~UINT(MF_CHECKED)) | (uCheck & MF_CHECKED);
    return BOOL(old);
}

extern "C" HMENU WINAPI GetMenu(HWND hwnd) {
    win16::detail::Window* w = win16::detail::FindWin(hwnd);
    return w && !win16::detail::IsChildStyle(*w) ? w->menu : 0;
}

// A zero hmenu takes the menu off. The former menu is not destroyed, so whoever holds its handle
// has to do that.
extern "C" BOOL WINAPI SetMenu(HWND hwnd, HMENU hmenu) {
    win16::detail::Window* w = win16::detail::FindWin(hwnd);
    if (!w || win16::detail::IsChildStyle(*w) || (hmenu && !Find(hmenu))) return FALSE;
    w->menu = hmenu;
    // The menu bar takes its height from the client area, or gives it back.
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

extern "C" void WINAPI DrawMenuBar(HWND hwnd) {
    (void)hwnd; // the menu bar is not drawn on the window's surface
}

extern "C" HMENU WINAPI LoadMenuIndirect(const void FAR* lpmith) {
    if (!lpmith) return 0;
    // A template lies within one segment.
    return ParseTemplate(static_cast<const BYTE*>(lpmith), 0x10000);
}

extern "C" HMENU WINAPI LoadMenu(HINSTANCE hinst, LPCSTR lpszMenuName) {
    if (!lpszMenuName) return 0;
    HRSRC res = FindResource(hinst, lpszMenuName, RT_MENU);
    if (!res) return 0;
    HGLOBAL data = LoadResource(hinst, res);
    if (!data) return 0;
    HMENU m = 0;
    // Items copy their text, so the resource can be unlocked and freed once parsing ends. If the
    // lock fails, m stays 0 and the resource is still freed.
    if (const void* bytes = LockResource(data)) {
        m = ParseTemplate(static_cast<const BYTE*>(bytes), SizeofResource(hinst, res));
        GlobalUnlock(data);
    }
    FreeResource(data);
    return m;
}
