// The clipboard, within the process: formats in the order they were set,
// each holding a global memory block (or a bitmap or palette), or a promise
// that the owner renders on WM_RENDERFORMAT.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "../kernel/state.h"
#include "userstate.h"

namespace {

// Holds the process's one clipboard and follows the order Windows asks for: open, empty, set,
// close. EmptyClipboard makes the opener the owner, and the owner may then set data or a promise,
// which is an entry whose data is 0. A promise is made good when GetClipboardData sends
// WM_RENDERFORMAT or when the owner's window goes away; the owner answers by calling
// SetClipboardData, which the rendering count lets through. The clipboard owns the handles it is
// given and frees them when they are replaced or emptied.
struct Entry {
    UINT format;
    HANDLE data; // 0 while promised
};

struct Clipboard {
    bool open = false;
    HWND opener = 0;
    HWND owner = 0;
    int rendering = 0; // inside WM_RENDERFORMAT or WM_RENDERALLFORMATS
    std::vector<Entry> entries;
};

// Never destroyed, so it can still be used while the process exits.
Clipboard& TheClipboard() {
    static auto* c = new Clipboard;
    return *c;
}

// The memory and objects of the last test went with its Reset.
void ResetClipboard() { TheClipboard() = Clipboard{}; }

const win16::detail::ResetHook resetClipboard(ResetClipboard);

bool IsGdiFormat(UINT f) {
    return f == CF_BITMAP || f == CF_PALETTE || f == CF_DSPBITMAP ||
           (f >= CF_GDIOBJFIRST && f <= CF_GDIOBJLAST);
}

// The clipboard frees what it holds; private formats are the owner's to
// free on WM_DESTROYCLIPBOARD.
void Free(const Entry& e) {
    if (!e.data || e.format == CF_OWNERDISPLAY) return;
    if (IsGdiFormat(e.format))
        DeleteObject(e.data);
    else if (e.format < CF_PRIVATEFIRST || e.format > CF_PRIVATELAST)
        GlobalFree(e.data);
}

// The pointer leads into the vector and is good only until an entry is added or the list is
// emptied.
Entry* Find(UINT format) {
    for (Entry& e : TheClipboard().entries)
        if (e.format == format) return &e;
    return nullptr;
}

} // namespace

namespace win16::detail {

// Without the tests for a null hwnd, a clipboard opened by no window would be closed here.
void ClipboardWindowGoing(HWND hwnd) {
    Clipboard& c = TheClipboard();
    if (c.open && c.opener == hwnd && hwnd) c.open = false;
    if (!hwnd || c.owner != hwnd) return;
    bool promised =
        std::any_of(c.entries.begin(), c.entries.end(), [](const Entry& e) { return e.data == 0; });
    if (promised) {
        // A count rather than a flag, so that one rendering inside another does not end the outer
        // one's permission to set data.
        ++c.rendering;
        SendMessage(hwnd, WM_RENDERALLFORMATS, 0, 0);
        --c.rendering;
    }
    // What was never rendered can no longer be.
    std::erase_if(c.entries, [](const Entry& e) { return e.data == 0; });
    // What was rendered stays available after its owner is gone.
    c.owner = 0;
}

} // namespace win16::detail

extern "C" BOOL WINAPI OpenClipboard(HWND hwnd) {
    Clipboard& c = TheClipboard();
    if (hwnd && !IsWindow(hwnd)) return FALSE;
    // The window that has it open may open it again; a single close still ends it.
    if (c.open) return c.opener == hwnd ? TRUE : FALSE;
    c.open = true;
    c.opener = hwnd;
    return TRUE;
}

extern "C" BOOL WINAPI CloseClipboard(void) {
    Clipboard& c = TheClipboard();
    if (!c.open) return FALSE;
    c.open = false;
    c.opener = 0;
    return TRUE;
}

extern "C" BOOL WINAPI EmptyClipboard(void) {
    Clipboard& c = TheClipboard();
    if (!c.open) return FALSE;
    // Sent while the entries are still there, so the owner can free its private data.
    if (c.owner && IsWindow(c.owner)) SendMessage(c.owner, WM_DESTROYCLIPBOARD, 0, 0);
    std::vector<Entry> gone;
    // The list is emptied before the handles are freed, so no lookup can meet a freed one.
    gone.swap(c.entries);
    for (const Entry& e : gone)
        Free(e);
    // The only place an owner is set. After OpenClipboard(0) there is none, and a promise could
    // not be rendered.
    c.owner = c.opener;
    return TRUE;
}

extern "C" HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hData) {
    Clipboard& c = TheClipboard();
    // The owner renders what it promised without opening the clipboard.
    if ((!c.open && !c.rendering) || uFormat == 0) return 0;
    if (Entry* e = Find(uFormat)) {
        // Setting the same handle again must not free it. A replaced format keeps its place in the
        // order; 0 over held data turns the entry back into a promise.
        if (e->data != hData) Free(*e);
        e->data = hData;
    } else {
        c.entries.push_back(Entry{uFormat, hData});
    }
    return hData;
}

extern "C" HANDLE WINAPI GetClipboardData(UINT uFormat) {
    Clipboard& c = TheClipboard();
    if (!c.open) return 0;
    Entry* e = Find(uFormat);
    if (!e) return 0;
    if (!e->data && c.owner && IsWindow(c.owner)) {
        ++c.rendering;
        SendMessage(c.owner, WM_RENDERFORMAT, uFormat, 0);
        --c.rendering;
        // The owner's handler may have added or removed entries, so the old pointer cannot be used
        // any more.
        e = Find(uFormat);
    }
    return e ? e->data : 0;
}

// Works on a closed clipboard, and a promise counts as available.
extern "C" BOOL WINAPI IsClipboardFormatAvailable(UINT uFormat) {
    return Find(uFormat) ? TRUE : FALSE;
}

extern "C" UINT WINAPI RegisterClipboardFormat(LPCSTR lpszFormatName) {
    return win16::detail::RegisteredName(lpszFormatName);
}

extern "C" int WINAPI GetClipboardFormatName(UINT uFormat, LPSTR lpszFormatName, int cbMax) {
    const std::string* name = win16::detail::NameOfRegistered(uFormat);
    if (!name || !lpszFormatName || cbMax <= 0) return 0;
    size_t n = std::min(name->size(), size_t(cbMax - 1));
    std::memcpy(lpszFormatName, name->data(), n);
    lpszFormatName[n] = 0;
    return int(n);
}

extern "C" UINT WINAPI EnumClipboardFormats(UINT uFormat) {
    Clipboard& c = TheClipboard();
    if (!c.open || c.entries.empty()) return 0;
    if (uFormat == 0) return c.entries.front().format;
    // With CF_TEXT and then CF_BITMAP set, 0 answers CF_TEXT, CF_TEXT answers CF_BITMAP, and
    // CF_BITMAP answers 0, the end.
    for (size_t i = 0; i + 1 < c.entries.size(); ++i)
        if (c.entries[i].format == uFormat) return c.entries[i + 1].format;
    return 0;
}

extern "C" int WINAPI CountClipboardFormats(void) { return int(TheClipboard().entries.size()); }

extern "C" HWND WINAPI GetClipboardOwner(void) { return TheClipboard().owner; }

extern "C" HWND WINAPI GetOpenClipboardWindow(void) {
    return TheClipboard().open ? TheClipboard().opener : 0;
}
