// Window classes: registration, lookup by name and the class's words,
// longs and extra bytes.
#include <windows.h>

#include <strings.h>

#include <cstring>
#include <list>

#include "../kernel/state.h"
#include "userstate.h"

namespace {

using win16::detail::WndClass;

// Keeps one record per registered class and answers the class functions from it. RegisterClass
// copies the caller's WNDCLASS into a record at the end of a list. Lookup finds records by name or
// atom for FindClass and GetClassInfo, while the word and long functions reach theirs through the
// window's class pointer, so a change made through one window shows in the others of its class.
// Records leave through UnregisterClass, through a Reset, or once their module is unloaded and no
// window uses them.
struct Classes {
    std::list<WndClass> list; // stable addresses: windows point at their class
    ATOM nextAtom = 0xC000;
    bool started = false; // the first Reset has run
};

Classes& TheClasses() {
    static Classes* c = new Classes; // exit handlers may still create windows
    return *c;
}

HINSTANCE Application() { return GetModuleHandle(nullptr); }

// A class of a module that has been freed went with it, as the system
// unregisters a module's classes when it unloads.
bool Stale(const WndClass& c) { return c.moduleOwned && GetModuleUsage(c.hinst) <= 0; }

// A stale class that still has windows keeps its record, because those windows point at it; Lookup
// already passes over it, and a later registration removes it once the count is 0.
void DropStale() {
    auto& l = TheClasses().list;
    for (auto it = l.begin(); it != l.end();)
        it = (Stale(*it) && it->windows == 0) ? l.erase(it) : std::next(it);
}

// Classes of the test go; those of the libraries' start-up, and those of a
// library that is still loaded (it would not register them again), stay.
void ResetClasses() {
    Classes& c = TheClasses();
    // Registrations from here on get lasting = false and so can go with a later Reset. nextAtom is
    // not set back, so an atom from before a Reset does not come to mean another class.
    c.started = true;
    HINSTANCE app = Application();
    for (auto it = c.list.begin(); it != c.list.end();) {
        // The application's own classes are moduleOwned too, yet they belong to the test and are
        // dropped unless they were registered before the first Reset.
        bool keep = it->lasting || (it->moduleOwned && it->hinst != app && !Stale(*it));
        if (keep) {
            ++it; // the window reset takes the test's windows off its count
        } else {
            it = c.list.erase(it);
        }
    }
}

const win16::detail::ResetHook resetClasses(ResetClasses);

bool NameIs(const WndClass& c, LPCSTR name) {
    // A name whose high part is zero is an atom, not a pointer, and must not be read as text. A
    // null name ends here too and matches nothing, as atoms start at 0xC000.
    if (IS_INTRESOURCE(name)) return c.atom == (ATOM)(uintptr_t)name;
    return strcasecmp(c.name.c_str(), name) == 0;
}

// The module's own class wins wherever it stands in the list; the first CS_GLOBALCLASS match is
// only remembered and answered when the whole list held no local one. A class of another module
// without that style is not found.
WndClass* Lookup(LPCSTR name, HINSTANCE hinst, bool globalToo) {
    if (!name) return nullptr;
    WndClass* global = nullptr;
    for (WndClass& c : TheClasses().list) {
        if (Stale(c) || !NameIs(c, name)) continue;
        if (c.hinst == hinst && !(c.style & CS_GLOBALCLASS)) return &c;
        if (globalToo && (c.style & CS_GLOBALCLASS) && !global) global = &c;
    }
    return global;
}

WndClass* ClassOf(HWND hwnd) {
    win16::detail::Window* w = win16::detail::FindWin(hwnd);
    return w ? w->cls : nullptr;
}

// The whole value must lie inside the extra bytes. With 4 of them a word fits at index 0, 1 or 2
// and a long only at 0.
bool ExtraFits(const WndClass& c, int index, int size) {
    return index >= 0 && index + size <= int(c.extra.size());
}

} // namespace

namespace win16::detail {

WndClass* FindClass(LPCSTR name, HINSTANCE hinst) { return Lookup(name, hinst, true); }

// Compares addresses and never reads through cls, so the pointer may belong to a record that has
// already been erased.
bool ClassAlive(const WndClass* cls) {
    for (const WndClass& c : TheClasses().list)
        if (&c == cls) return true;
    return false;
}

} // namespace win16::detail

extern "C" ATOM WINAPI RegisterClass(const WNDCLASS FAR* lpwc) {
    // The name must be real text, since NameIs would take an integer name for an atom. 0 is the
    // answer for every refusal.
    if (!lpwc || !lpwc->lpszClassName || IS_INTRESOURCE(lpwc->lpszClassName) ||
        !*lpwc->lpszClassName || !lpwc->lpfnWndProc || lpwc->cbClsExtra < 0 || lpwc->cbWndExtra < 0)
        return 0;
    // Has to come before the search for duplicates, or a library that was freed and loaded again
    // could be refused because of its own old class.
    DropStale();
    Classes& cs = TheClasses();
    for (const WndClass& c : cs.list) {
        if (!NameIs(c, lpwc->lpszClassName)) continue;
        // Two modules may each have a local "Grid", but one module may not have it twice, and a
        // global class shares its name with no other, whichever was registered first. NameIs
        // ignores case, so "GRID" clashes as well.
        if (c.hinst == lpwc->hInstance || ((c.style | lpwc->style) & CS_GLOBALCLASS)) return 0;
    }
    WndClass c;
    c.atom = cs.nextAtom;
    // The last atom handed out is 0xFFFE. Stopping here keeps the counter from wrapping to 0,
    // which means failure, and on into the range of small integers.
    if (cs.nextAtom == 0xFFFF) return 0;
    ++cs.nextAtom;
    c.name = lpwc->lpszClassName;
    c.style = lpwc->style;
    c.proc = lpwc->lpfnWndProc;
    c.cbClsExtra = lpwc->cbClsExtra;
    c.cbWndExtra = lpwc->cbWndExtra;
    c.hinst = lpwc->hInstance;
    // An instance value that is no loaded module leaves this false, so such a class never counts
    // as stale.
    c.moduleOwned = lpwc->hInstance != 0 && GetModuleUsage(lpwc->hInstance) > 0;
    c.icon = lpwc->hIcon;
    c.cursor = lpwc->hCursor;
    c.background = lpwc->hbrBackground;
    if (lpwc->lpszMenuName && !IS_INTRESOURCE(lpwc->lpszMenuName)) {
        // The text is copied, so the caller's buffer may go after the call.
        c.menuText = lpwc->lpszMenuName;
        c.menuName = nullptr; // set once the record has its place
    } else {
        c.menuName = lpwc->lpszMenuName;
    }
    c.extra.assign(size_t(lpwc->cbClsExtra), 0);
    // Only registrations made before the first Reset, during start-up, are lasting.
    c.lasting = !cs.started;
    cs.list.push_back(std::move(c));
    WndClass& placed = cs.list.back();
    // menuName must point into the string of the record in the list: moving a short string moves
    // its characters too, so a pointer taken from the local record would dangle.
    if (!placed.menuText.empty()) placed.menuName = placed.menuText.c_str();
    return placed.atom;
}

extern "C" BOOL WINAPI UnregisterClass(LPCSTR lpszClassName, HINSTANCE hinst) {
    auto& l = TheClasses().list;
    for (auto it = l.begin(); it != l.end(); ++it) {
        if (it->hinst != hinst || !NameIs(*it, lpszClassName)) continue;
        // A class in use stays, as its windows hold pointers to the record.
        if (it->windows > 0) return FALSE;
        l.erase(it);
        return TRUE;
    }
    return FALSE;
}

extern "C" BOOL WINAPI GetClassInfo(HINSTANCE hinst, LPCSTR lpszClassName, WNDCLASS FAR* lpwc) {
    WndClass* c = Lookup(lpszClassName, hinst, true);
    if (!c || !lpwc) return FALSE;
    lpwc->style = c->style;
    lpwc->lpfnWndProc = c->proc;
    lpwc->cbClsExtra = c->cbClsExtra;
    lpwc->cbWndExtra = c->cbWndExtra;
    lpwc->hInstance = c->hinst;
    lpwc->hIcon = c->icon;
    lpwc->hCursor = c->cursor;
    lpwc->hbrBackground = c->background;
    // Both names point into the record, not into copies: they hold until the class is erased, and
    // the menu name only until SetClassLong replaces it.
    lpwc->lpszMenuName = c->menuName;
    lpwc->lpszClassName = c->name.c_str();
    return TRUE;
}

extern "C" int WINAPI GetClassName(HWND hwnd, LPSTR lpszClassName, int cchClassName) {
    WndClass* c = ClassOf(hwnd);
    if (!c || !lpszClassName || cchClassName <= 0) return 0;
    // Leaves room for the terminator: "BUTTON" into a buffer of 4 gives "BUT" and answers 3.
    size_t n = std::min(c->name.size(), size_t(cchClassName - 1));
    std::memcpy(lpszClassName, c->name.data(), n);
    lpszClassName[n] = 0;
    return int(n);
}

extern "C" WORD WINAPI GetClassWord(HWND hwnd, int nIndex) {
    WndClass* c = ClassOf(hwnd);
    if (!c) return 0;
    if (nIndex >= 0) {
        if (!ExtraFits(*c, nIndex, 2)) return 0;
        // Low byte first, as SetClassWord stores it: 0x1234 at index 0 is 0x34 in byte 0 and 0x12
        // in byte 1.
        return WORD(c->extra[nIndex] | (c->extra[nIndex + 1] << 8));
    }
    switch (nIndex) {
    case GCW_HBRBACKGROUND:
        return c->background;
    case GCW_HCURSOR:
        return c->cursor;
    case GCW_HICON:
        return c->icon;
    case GCW_HMODULE:
        return c->hinst;
    case GCW_CBWNDEXTRA:
        return WORD(c->cbWndExtra);
    case GCW_CBCLSEXTRA:
        return WORD(c->cbClsExtra);
    case GCW_STYLE:
        return c->style;
    case GCW_ATOM:
        return c->atom;
    default:
        return 0;
    }
}

extern "C" WORD WINAPI SetClassWord(HWND hwnd, int nIndex, WORD wNewWord) {
    WndClass* c = ClassOf(hwnd);
    if (!c) return 0;
    // Read before the write, since the old value is the answer. A 0 can therefore mean either a
    // refusal or an old value of 0.
    WORD old = GetClassWord(hwnd, nIndex);
    if (nIndex >= 0) {
        if (!ExtraFits(*c, nIndex, 2)) return 0;
        c->extra[nIndex] = BYTE(wNewWord);
        c->extra[nIndex + 1] = BYTE(wNewWord >> 8);
        return old;
    }
    switch (nIndex) {
    case GCW_HBRBACKGROUND:
        c->background = wNewWord;
        break;
    case GCW_HCURSOR:
        c->cursor = wNewWord;
        break;
    case GCW_HICON:
        c->icon = wNewWord;
        break;
    case GCW_STYLE:
        c->style = wNewWord;
        break;
    // The module, the atom and both extra sizes can be read but not set; the class size has to go
    // on matching the bytes allocated at registration.
    default:
        return 0;
    }
    return old;
}

namespace win16::detail {

// A long in extra bytes keeps its low 32 bits in the bytes, so words read
// over it see them, and all its bits beside them while the bytes are
// unchanged.
LONG_PTR ReadLong(const std::vector<BYTE>& extra, const std::map<int, LONG_PTR>& longs, int index) {
    // The caller has checked that four bytes fit at index.
    uint32_t low = uint32_t(extra[index]) | uint32_t(extra[index + 1]) << 8 |
                   uint32_t(extra[index + 2]) << 16 | uint32_t(extra[index + 3]) << 24;
    auto it = longs.find(index);
    // After 0x100000005 is written, the bytes hold 5 and the map the full value, which is
    // answered. If a word write then turns the bytes into 6, the map entry no longer matches and 6
    // is answered.
    if (it != longs.end() && uint32_t(uintptr_t(it->second)) == low) return it->second;
    return LONG_PTR(int32_t(low));
}

void WriteLong(std::vector<BYTE>& extra, std::map<int, LONG_PTR>& longs, int index,
               LONG_PTR value) {
    uint32_t low = uint32_t(uintptr_t(value));
    for (int i = 0; i < 4; ++i)
        extra[index + i] = BYTE(low >> (8 * i));
    // A long written across another one's bytes ends that one's full value.
    for (auto it = longs.begin(); it != longs.end();)
        it = (it->first > index - 4 && it->first < index + 4) ? longs.erase(it) : std::next(it);
    // A value that sign extension restores needs no entry: -1 comes back from four 0xFF bytes. A
    // 64-bit 0x80000000 would come back negative, so it is kept whole.
    if (LONG_PTR(int32_t(low)) != value) longs[index] = value;
}

} // namespace win16::detail

extern "C" LONG_PTR WINAPI GetClassLong(HWND hwnd, int nIndex) {
    WndClass* c = ClassOf(hwnd);
    if (!c) return 0;
    if (nIndex >= 0)
        return ExtraFits(*c, nIndex, 4) ? win16::detail::ReadLong(c->extra, c->longs, nIndex) : 0;
    switch (nIndex) {
    case GCL_WNDPROC:
        return LONG_PTR(c->proc);
    case GCL_MENUNAME:
        return LONG_PTR(c->menuName);
    default:
        return 0;
    }
}

extern "C" LONG_PTR WINAPI SetClassLong(HWND hwnd, int nIndex, LONG_PTR nVal) {
    WndClass* c = ClassOf(hwnd);
    if (!c) return 0;
    LONG_PTR old = GetClassLong(hwnd, nIndex);
    if (nIndex >= 0) {
        if (!ExtraFits(*c, nIndex, 4)) return 0;
        win16::detail::WriteLong(c->extra, c->longs, nIndex, nVal);
        return old;
    }
    switch (nIndex) {
    case GCL_WNDPROC:
        // A class must keep a window procedure, so null is refused and the old one stays.
        if (!nVal) return 0;
        c->proc = reinterpret_cast<WNDPROC>(nVal);
        return old;
    case GCL_MENUNAME: {
        LPCSTR name = reinterpret_cast<LPCSTR>(nVal);
        if (name && !IS_INTRESOURCE(name)) {
            c->menuText = name;
            c->menuName = c->menuText.c_str();
        } else {
            c->menuText.clear();
            c->menuName = name;
        }
        return old;
    }
    default:
        return 0;
    }
}
