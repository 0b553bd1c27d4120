// Atoms: the task's local table and the system's global table.
//
// Names are compared without regard to ANSI case; each string atom counts
// its additions and lives until as many deletions.  Integer atoms (a value
// below 0xC000 in place of the pointer, or "#123") are their own value and
// live in no table; string atoms take the values from 0xC000 up.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "state.h"

namespace {

constexpr ATOM kFirstStringAtom = 0xC000;
constexpr size_t kMaxAtomName = 255;

struct AtomTable {
    struct Entry {
        std::string name; // as first added
        WORD refs = 0;    // 0: free slot
    };
    std::vector<Entry> entries; // entries[i] is atom 0xC000 + i
    std::unordered_map<std::string, ATOM> byKey;
    size_t used = 0;

    void Clear() {
        entries.clear();
        byKey.clear();
        used = 0;
    }
};

AtomTable& LocalTable() {
    static AtomTable* table = new AtomTable;
    return *table;
}
AtomTable& GlobalTable() {
    static AtomTable* table = new AtomTable;
    return *table;
}

void ResetAtoms() {
    LocalTable().Clear();
    GlobalTable().Clear();
}

win16::detail::ResetHook resetAtoms(ResetAtoms);

// What a name argument stands for.
struct Name {
    bool integer = false;
    ATOM value = 0;  // the integer atom, 0 when invalid
    std::string key; // a string name, folded
    const char* text = nullptr;
};

Name Parse(LPCSTR lpszName) {
    Name n;
    if (IS_INTRESOURCE(lpszName)) {
        n.integer = true;
        WORD v = LOWORD(lpszName);
        n.value = v < kFirstStringAtom ? v : 0;
        return n;
    }
    size_t len = strnlen(lpszName, kMaxAtomName + 1);
    if (len > 1 && lpszName[0] == '#' && std::strspn(lpszName + 1, "0123456789") == len - 1) {
        n.integer = true;
        unsigned long v = 0;
        for (size_t i = 1; i < len && v < kFirstStringAtom; ++i)
            v = v * 10 + (lpszName[i] - '0');
        n.value = v < kFirstStringAtom ? static_cast<ATOM>(v) : 0;
        return n;
    }
    if (len == 0 || len > kMaxAtomName) return n; // neither: fails
    n.text = lpszName;
    n.key.assign(lpszName, len);
    AnsiLowerBuff(n.key.data(), static_cast<UINT>(len));
    return n;
}

ATOM Add(AtomTable& t, LPCSTR lpszName) {
    Name n = Parse(lpszName);
    if (n.integer) return n.value;
    if (!n.text) return 0;
    auto it = t.byKey.find(n.key);
    if (it != t.byKey.end()) {
        AtomTable::Entry& e = t.entries[it->second - kFirstStringAtom];
        if (e.refs < 0xFFFF) ++e.refs;
        return it->second;
    }
    size_t slot = t.entries.size();
    if (t.used < slot) { // reuse the lowest free value
        slot = 0;
        while (t.entries[slot].refs != 0)
            ++slot;
    }
    if (slot >= 0x10000u - kFirstStringAtom) return 0;
    if (slot == t.entries.size()) t.entries.emplace_back();
    t.entries[slot].name = n.text;
    t.entries[slot].refs = 1;
    ++t.used;
    ATOM atom = static_cast<ATOM>(kFirstStringAtom + slot);
    t.byKey.emplace(std::move(n.key), atom);
    return atom;
}

AtomTable::Entry* Entry(AtomTable& t, ATOM atm) {
    if (atm < kFirstStringAtom) return nullptr;
    size_t slot = atm - kFirstStringAtom;
    if (slot >= t.entries.size() || t.entries[slot].refs == 0) return nullptr;
    return &t.entries[slot];
}

ATOM Delete(AtomTable& t, ATOM atm) {
    if (atm != 0 && atm < kFirstStringAtom) return 0;
    AtomTable::Entry* e = Entry(t, atm);
    if (!e) return atm;
    if (--e->refs == 0) {
        std::string key = e->name;
        AnsiLowerBuff(key.data(), static_cast<UINT>(key.size()));
        t.byKey.erase(key);
        e->name.clear();
        --t.used;
    }
    return 0;
}

ATOM Find(AtomTable& t, LPCSTR lpszName) {
    Name n = Parse(lpszName);
    if (n.integer) return n.value;
    if (!n.text) return 0;
    auto it = t.byKey.find(n.key);
    return it == t.byKey.end() ? 0 : it->second;
}

UINT GetName(AtomTable& t, ATOM atm, LPSTR lpszBuffer, int cbBuffer) {
    if (!lpszBuffer || cbBuffer <= 0) return 0;
    std::string name;
    if (atm != 0 && atm < kFirstStringAtom) {
        name = "#" + std::to_string(atm);
    } else if (const AtomTable::Entry* e = Entry(t, atm)) {
        name = e->name;
    } else {
        lpszBuffer[0] = '\0';
        return 0;
    }
    size_t n = std::min(name.size(), static_cast<size_t>(cbBuffer - 1));
    std::memcpy(lpszBuffer, name.data(), n);
    lpszBuffer[n] = '\0';
    return static_cast<UINT>(n);
}

} // namespace

extern "C" {

ATOM WINAPI AddAtom(LPCSTR lpszName) { return Add(LocalTable(), lpszName); }
ATOM WINAPI DeleteAtom(ATOM atm) { return Delete(LocalTable(), atm); }
ATOM WINAPI FindAtom(LPCSTR lpszName) { return Find(LocalTable(), lpszName); }
UINT WINAPI GetAtomName(ATOM atm, LPSTR lpszBuffer, int cbBuffer) {
    return GetName(LocalTable(), atm, lpszBuffer, cbBuffer);
}

ATOM WINAPI GlobalAddAtom(LPCSTR lpszName) { return Add(GlobalTable(), lpszName); }
ATOM WINAPI GlobalDeleteAtom(ATOM atm) { return Delete(GlobalTable(), atm); }
ATOM WINAPI GlobalFindAtom(LPCSTR lpszName) { return Find(GlobalTable(), lpszName); }
UINT WINAPI GlobalGetAtomName(ATOM atm, LPSTR lpszBuffer, int cbBuffer) {
    return GetName(GlobalTable(), atm, lpszBuffer, cbBuffer);
}

} // extern "C"
