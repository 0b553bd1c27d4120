// Resources: the tables that the resource-script compiler links into each
// module, found through the module handle.  LoadResource hands out a copy of
// the bytes in a moveable global block, so a loaded resource stays valid
// after its module is freed; FreeResource releases that block.
#include <win16/resources.h>
#include <windows.h>

#include <strings.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "module.h"
#include "state.h"

namespace {

// Handles run from 0x0040 to 0xFFFF, so zero is never handed out and can stand for "not found".
constexpr HRSRC kFirstHandle = 0x0040;
constexpr HRSRC kLastHandle = 0xFFFF;

// Ties a table to the object whose memory holds it; one object may have several entries.
struct Registered {
    const Win16ResourceTable* table;
    const void* object;
};

struct Located {
    const Win16ResourceTable* table;
    DWORD index;
    // std::less gives a total order even for pointers into unrelated tables, where a plain < has
    // no specified result; the byEntry map needs that.
    bool operator<(const Located& o) const {
        return table != o.table ? std::less<>()(table, o.table) : index < o.index;
    }
};

// handles and byEntry mirror each other: a change to one must be made to the other, as HandleFor
// and Win16UnregisterResources do.
struct Resources {
    std::vector<Registered> tables;
    std::map<HRSRC, Located> handles;
    std::map<Located, HRSRC> byEntry;
    HRSRC next = kFirstHandle;
    std::set<HGLOBAL> loaded; // the blocks LoadResource gave out
};

Resources& State() {
    static Resources* r = new Resources; // outlives the modules' destructors
    return *r;
}

// Only the set of blocks is cleared; tables and resource handles stay usable. FreeResource then no
// longer passes a block handle from before the reset to GlobalFree.
void ForgetLoadedBlocks() { State().loaded.clear(); } // global memory is emptied too
win16::detail::ResetHook resetResources(ForgetLoadedBlocks);

// A type or name as the caller gives it: a number (MAKEINTRESOURCE or "#123")
// or a text, compared without case.
struct Key {
    // Decides which of the next two fields counts: id when true, text when false.
    bool numeric;
    WORD id;
    const char* text;
};

Key KeyOf(LPCSTR s) {
    // This test must come first, since a number passed as a pointer can't be read through.
    if (IS_INTRESOURCE(s)) return {true, static_cast<WORD>(reinterpret_cast<uintptr_t>(s)), ""};
    if (s[0] == '#' && s[1]) {
        unsigned long v = 0;
        const char* p = s + 1;
        // Stops once the value passes 0xFFFF, so long digit strings can't overflow. "#123" gives
        // 123, while "#70000" and "#12a" fail the check below and stay texts.
        while (*p >= '0' && *p <= '9' && v <= 0xFFFF)
            v = v * 10 + static_cast<unsigned>(*p++ - '0');
        if (!*p && v <= 0xFFFF) return {true, static_cast<WORD>(v), ""};
    }
    return {false, 0, s};
}

bool Matches(const Key& k, const char* text, WORD id) {
    // An entry that has a text name is never matched by number, whatever its id holds.
    if (k.numeric) return !text && id == k.id;
    return text && strcasecmp(text, k.text) == 0;
}

// Searches the module's tables in order of registration and takes the first match; where is
// written only on success.
bool Find(HINSTANCE hinst, LPCSTR name, LPCSTR type, Located* where) {
    const void* object = win16::detail::ModuleObject(hinst);
    if (!object) return false;
    Key n = KeyOf(name), t = KeyOf(type);
    for (const Registered& r : State().tables) {
        if (r.object != object) continue;
        for (DWORD i = 0; i < r.table->count; ++i) {
            const Win16Resource& e = r.table->entries[i];
            if (Matches(t, e.typeName, e.typeId) && Matches(n, e.name, e.nameId)) {
                *where = {r.table, i};
                return true;
            }
        }
    }
    return false;
}

// An entry keeps one handle while its table is registered: the first entry found gets 0x0040, the
// next 0x0041, and finding the first again answers 0x0040.
HRSRC HandleFor(const Located& where) {
    Resources& s = State();
    auto it = s.byEntry.find(where);
    if (it != s.byEntry.end()) return it->second;
    // Tries each value of the range once, wrapping after 0xFFFF; zero comes back only when all are
    // taken.
    for (unsigned tries = 0; tries <= kLastHandle - kFirstHandle; ++tries) {
        HRSRC h = s.next;
        s.next = h >= kLastHandle ? kFirstHandle : static_cast<HRSRC>(h + 1);
        if (s.handles.count(h)) continue;
        s.handles.emplace(h, where);
        s.byEntry.emplace(where, h);
        return h;
    }
    return 0;
}

// The resource behind a handle, when it belongs to that module.
const Win16Resource* Resolve(HINSTANCE hinst, HRSRC hrsrc) {
    Resources& s = State();
    auto it = s.handles.find(hrsrc);
    if (it == s.handles.end()) return nullptr;
    // Null for an unknown module, which then matches nothing, because registration refuses a null
    // object.
    const void* object = win16::detail::ModuleObject(hinst);
    for (const Registered& r : s.tables)
        if (r.table == it->second.table && r.object == object)
            return &r.table->entries[it->second.index];
    return nullptr;
}

} // namespace

extern "C" void Win16RegisterResources(const Win16ResourceTable* table) {
    if (!table) return;
    const void* object = win16::detail::ObjectAt(table);
    if (!object) return;
    // Registering the same table twice has no effect.
    for (const Registered& r : State().tables)
        if (r.table == table) return;
    State().tables.push_back({table, object});
}

extern "C" void Win16UnregisterResources(const Win16ResourceTable* table) {
    Resources& s = State();
    for (size_t i = 0; i < s.tables.size();)
        if (s.tables[i].table == table)
            s.tables.erase(s.tables.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    // Handles go with their table, so an old one can't lead Resolve to entries that are no longer
    // loaded.
    for (auto it = s.handles.begin(); it != s.handles.end();) {
        if (it->second.table == table) {
            // Must precede the erase below, which destroys the key being read here.
            s.byEntry.erase(it->second);
            it = s.handles.erase(it);
        } else {
            ++it;
        }
    }
}

extern "C" HRSRC WINAPI FindResource(HINSTANCE hinst, LPCSTR lpszName, LPCSTR lpszType) {
    Located where;
    if (!Find(hinst, lpszName, lpszType, &where)) return 0;
    return HandleFor(where);
}

extern "C" HGLOBAL WINAPI LoadResource(HINSTANCE hinst, HRSRC hrsrc) {
    const Win16Resource* r = Resolve(hinst, hrsrc);
    if (!r) return 0;
    // An empty resource still gets a one-byte block, so success always yields a nonzero handle.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, r->size ? r->size : 1);
    if (!h) return 0;
    void* p = GlobalLock(h);
    if (!p) {
        GlobalFree(h);
        return 0;
    }
    if (r->size) std::memcpy(p, r->data, r->size);
    GlobalUnlock(h);
    State().loaded.insert(h);
    return h;
}

extern "C" void FAR* WINAPI LockResource(HGLOBAL hglb) { return hglb ? GlobalLock(hglb) : nullptr; }

extern "C" DWORD WINAPI SizeofResource(HINSTANCE hinst, HRSRC hrsrc) {
    const Win16Resource* r = Resolve(hinst, hrsrc);
    return r ? r->size : 0;
}

// Zero when the block was freed, as the platform answers.
extern "C" BOOL WINAPI FreeResource(HGLOBAL hglbResource) {
    // A block that LoadResource didn't give out, or that was freed already, is refused without
    // touching global memory.
    if (!State().loaded.erase(hglbResource)) return TRUE;
    return GlobalFree(hglbResource) != 0;
}

// The string's bytes in one block: 16 strings, each a length byte and its
// bytes; empty when absent.
static bool StringInBlock(const Win16Resource& r, unsigned index, const BYTE** text, DWORD* len) {
    DWORD pos = 0;
    // Steps over the earlier strings. With bytes 2 'H' 'i' 0 3 and index 2, pos goes 0, 3, 4; the
    // length 3 is read at 4 and the text starts at 5.
    for (unsigned i = 0; i < index; ++i) {
        if (pos >= r.size) return false;
        pos += 1u + r.data[pos];
    }
    if (pos >= r.size || r.data[pos] == 0) return false;
    *len = r.data[pos];
    // Cuts a length that runs past the block's end; pos is below size here, so the subtraction
    // can't wrap.
    if (*len > r.size - pos - 1) *len = r.size - pos - 1;
    *text = r.data + pos + 1;
    return true;
}

extern "C" int WINAPI LoadString(HINSTANCE hinst, UINT idResource, LPSTR lpszBuffer, int cbBuffer) {
    if (!lpszBuffer || cbBuffer <= 0) return 0;
    // Every failure below leaves the caller an empty string.
    lpszBuffer[0] = 0;
    const void* object = win16::detail::ModuleObject(hinst);
    if (!object) return 0;
    // A module may carry more than one table (an archive's beside its own).
    Key block = KeyOf(MAKEINTRESOURCE(idResource / 16 + 1)), type = KeyOf(RT_STRING);
    for (const Registered& r : State().tables) {
        if (r.object != object) continue;
        for (DWORD i = 0; i < r.table->count; ++i) {
            const Win16Resource& e = r.table->entries[i];
            const BYTE* text;
            DWORD len;
            // String 100 lies in block 100 / 16 + 1 = 7 at position 100 % 16 = 4. A block without
            // that string doesn't end the search, as a later table may hold it.
            if (!Matches(type, e.typeName, e.typeId) || !Matches(block, e.name, e.nameId) ||
                !StringInBlock(e, idResource % 16, &text, &len))
                continue;
            // Leaves room for the closing zero; a buffer of one byte receives just that zero.
            if (len > static_cast<DWORD>(cbBuffer - 1)) len = static_cast<DWORD>(cbBuffer - 1);
            std::memcpy(lpszBuffer, text, len);
            lpszBuffer[len] = 0;
            return static_cast<int>(len);
        }
    }
    return 0;
}
