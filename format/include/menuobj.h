// Menus as object trees: each item of a Windows menu becomes a TMenuObject,
// a pop-up's items a TMenuCollection of their own, and back.
#pragma once

#include <windows.h>

#include "objcoll.h"
#include "umberobj.h"

class TMenuCollection;

class TMenuObject : public TUmberObject {
public:
    // Keeps a copy of the text (null stays null, as for a separator) and
    // takes over the sub-menu.
    TMenuObject(LPCSTR AText, WORD AnId, WORD AFlags, TMenuCollection* ASubMenu);
    // Frees the text and deletes the sub-menu with all its items.
    ~TMenuObject() override;

    LPSTR lpText;              // null for a separator
    WORD wId;                  // 0 for a separator, 0xFFFF for a pop-up
    WORD wFlags;               // InsertMenu's flags, by position
    TMenuCollection* pSubMenu; // a pop-up's items, else null

    SMARTHEAP_CLASS_NEW

private:
    TMenuObject(const TMenuObject&) = delete;
    TMenuObject& operator=(const TMenuObject&) = delete;
};

class TMenuCollection : public TObjectCollection {
public:
    TMenuCollection() : TObjectCollection(30, 10) {}

    SMARTHEAP_CLASS_NEW
};

// A new object tree of the menu, or null for no menu (or no memory).
TMenuCollection* FAR PASCAL MenuHandelToPointer(HMENU hMenu);
// A new menu made from the tree, or 0 for none.
HMENU FAR PASCAL MenuPointerToHandel(TMenuCollection* pMenu);
// A new menu with the same items and pop-ups, or 0 for none.
HMENU FAR PASCAL CopyMenu(HMENU hMenu);
