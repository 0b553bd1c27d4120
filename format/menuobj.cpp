/*
 * Turns a Windows menu into a tree of objects, a tree into a menu, and one menu directly into
 * another. All three walk the items by position and call themselves for each pop-up, so the depth
 * of the menu is the depth of the calls. Building a tree is all or nothing, while building a menu
 * leaves out what could not be added and goes on.
 */
#include "menuobj.h"

#include <cstring>

SMARTHEAP_CLASS_NEW_IMPL(TMenuObject)
SMARTHEAP_CLASS_NEW_IMPL(TMenuCollection)

namespace {

// Menu texts are read into an 80-byte buffer.
const int kMenuTextSize = 80;
// What GetMenuItemID answers for an item that opens a pop-up.
const UINT kPopupId = 0xFFFF;

// The copy comes from the library's pool, so it must go back there, as ~TMenuObject does, and not
// to delete[].
LPSTR CopyText(LPCSTR text) {
    if (!text) return nullptr;
    size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<LPSTR>(LibraryPool().New(n));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

void ItemText(HMENU hMenu, int pos, char (&text)[kMenuTextSize]) {
    if (GetMenuString(hMenu, UINT(pos), text, kMenuTextSize, MF_BYPOSITION) <= 0) text[0] = '\0';
}

// A pop-up keeps its grayed or else its disabled state.
UINT PopupFlags(UINT state) {
    // For a pop-up the high byte of the state holds its item count, so the state can't be passed
    // on whole: 8 items would read as 0x0800, which is MF_SEPARATOR.
    UINT flags = MF_POPUP | MF_BYPOSITION;
    if (state & MF_GRAYED)
        flags |= MF_GRAYED;
    else if (state & MF_DISABLED)
        flags |= MF_DISABLED;
    return flags;
}

// Appends to the menu, at the position after its last item.
BOOL Append(HMENU hMenu, UINT flags, UINT id, LPCSTR text) {
    int count = GetMenuItemCount(hMenu);
    return InsertMenu(hMenu, UINT(count < 0 ? 0 : count), flags | MF_BYPOSITION, id, text);
}

// The outermost call makes a menu bar and the nested ones pop-ups. The tree is only read and stays
// the caller's.
HMENU ToHandle(TMenuCollection* pMenu, bool popup) {
    HMENU hMenu = popup ? CreatePopupMenu() : CreateMenu();
    if (!hMenu) return 0;
    for (ccIndex i = 0; i < pMenu->getCount(); ++i) {
        auto* item = static_cast<TMenuObject*>(pMenu->at(i));
        if (!item) continue;
        if (item->wFlags & MF_SEPARATOR) {
            Append(hMenu, MF_SEPARATOR, 0, nullptr);
        } else if (item->wFlags & MF_POPUP) {
            HMENU sub = item->pSubMenu ? ToHandle(item->pSubMenu, true) : 0;
            // Once appended, the pop-up belongs to the menu and goes with it; after a failed
            // append nothing else would destroy it.
            if (sub && !Append(hMenu, item->wFlags, sub, item->lpText)) DestroyMenu(sub);
        } else {
            Append(hMenu, item->wFlags, item->wId, item->lpText);
        }
    }
    return hMenu;
}

HMENU Copy(HMENU hMenu, bool popup) {
    int count = GetMenuItemCount(hMenu);
    if (count < 0) return 0;
    HMENU copy = popup ? CreatePopupMenu() : CreateMenu();
    if (!copy) return 0;
    char text[kMenuTextSize];
    for (int pos = 0; pos < count; ++pos) {
        UINT id = GetMenuItemID(hMenu, pos);
        UINT state = GetMenuState(hMenu, UINT(pos), MF_BYPOSITION);
        if (id == 0) {
            Append(copy, MF_SEPARATOR, 0, nullptr);
        } else if (id == kPopupId) {
            HMENU sub = Copy(GetSubMenu(hMenu, pos), true);
            if (!sub) continue;
            ItemText(hMenu, pos, text);
            if (!Append(copy, PopupFlags(state), sub, text)) DestroyMenu(sub);
        } else {
            ItemText(hMenu, pos, text);
            // A plain item's state holds flags only, so checked and grayed items stay so in the
            // copy.
            Append(copy, state, id, text);
        }
    }
    return copy;
}

} // namespace

TMenuObject::TMenuObject(LPCSTR AText, WORD AnId, WORD AFlags, TMenuCollection* ASubMenu)
    : lpText(CopyText(AText)), wId(AnId), wFlags(AFlags), pSubMenu(ASubMenu) {}

TMenuObject::~TMenuObject() {
    LibraryPool().Delete(lpText);
    delete pSubMenu;
}

TMenuCollection* FAR PASCAL MenuHandelToPointer(HMENU hMenu) {
    if (!hMenu) return nullptr;
    int count = GetMenuItemCount(hMenu);
    if (count < 0) return nullptr;
    auto* pMenu = new TMenuCollection;
    if (!pMenu) return nullptr;
    char text[kMenuTextSize];
    for (int pos = 0; pos < count; ++pos) {
        UINT id = GetMenuItemID(hMenu, pos);
        UINT state = GetMenuState(hMenu, UINT(pos), MF_BYPOSITION);
        TMenuObject* item = nullptr;
        if (id == 0) {
            item = new TMenuObject(nullptr, 0, MF_SEPARATOR | MF_BYPOSITION, nullptr);
        } else if (id == kPopupId) {
            TMenuCollection* sub = MenuHandelToPointer(GetSubMenu(hMenu, pos));
            ItemText(hMenu, pos, text);
            item =
                sub ? new TMenuObject(text, WORD(kPopupId), WORD(PopupFlags(state)), sub) : nullptr;
            // Without an item nobody has taken over the sub-tree, so it is freed here.
            if (!item) delete sub;
        } else {
            ItemText(hMenu, pos, text);
            item = new TMenuObject(text, WORD(id), WORD(state | MF_BYPOSITION), nullptr);
        }
        // A tree with an item missing would be another menu.
        if (!item || (id != 0 && !item->lpText) || pMenu->insert(item) < 0) {
            // The item is not in the collection at this point and needs its own delete, which also
            // frees its text and sub-menu. In a nested call the null answer makes the caller give
            // up its level too, so the whole tree fails. A separator's null text is no failure,
            // hence the test of id above.
            delete item;
            delete pMenu;
            return nullptr;
        }
    }
    return pMenu;
}

HMENU FAR PASCAL MenuPointerToHandel(TMenuCollection* pMenu) {
    return pMenu ? ToHandle(pMenu, false) : 0;
}

HMENU FAR PASCAL CopyMenu(HMENU hMenu) { return hMenu ? Copy(hMenu, false) : 0; }
