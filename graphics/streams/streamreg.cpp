// The registry of streamable classes: one for the whole process, created by
// the first registration.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "objstrm.h"

// Keeps the class records sorted by name, so that a name read from a stream leads to the class
// that can build the object. Constructing a TStreamableClass creates the registry if needed and
// adds a record; destroying it removes its records. lookup tries a hash table of earlier hits
// first and falls back to a binary search. That table holds bare pointers to records owned by
// items, so code that changes items must call Forget. Both statics here are constant-initialized,
// so static class objects in other units may register before main.
TStreamableTypes* pstream::types = nullptr;
int16_t pstream::cTypeRegErrors = 0;

void pstream::initTypes() {
    if (types || cTypeRegErrors) return;
    types = new (std::nothrow) TStreamableTypes;
    if (!types) ++cTypeRegErrors;
}

TStreamableClass::TStreamableClass(const char* n, BUILDER b, int16_t d)
    : name(n), build(b), delta(d) {
    pstream::initTypes();
    // While the error count is nonzero, further constructions register nothing.
    if (pstream::cTypeRegErrors) return;
    TObjStrmRegRecord* rec = new TObjStrmRegRecord(this);
    // The record's operator new is noexcept and returns null when malloc fails, hence the test. On
    // FALSE the record still belongs to this constructor; on TRUE the registry owns it.
    if (!rec || !pstream::types->registerType(rec)) {
        delete rec;
        ++pstream::cTypeRegErrors;
    }
}

TStreamableClass::~TStreamableClass() {
    if (pstream::types) pstream::types->unregisterClass(this);
}

TObjStrmRegRecord::TObjStrmRegRecord(TStreamableClass* cls) : pClass(cls) {}

BOOL TObjStrmRegRecord::Validate() const { return pClass && pClass->name && pClass->build; }

// Entries live apart from the pools of the libraries that register classes.
void* TObjStrmRegRecord::operator new(size_t size) noexcept { return std::malloc(size); }
void TObjStrmRegRecord::operator delete(void* p) noexcept { std::free(p); }

TStreamableTypes::TStreamableTypes() { items.reserve(5); }

TStreamableTypes::~TStreamableTypes() {
    for (TObjStrmRegRecord* rec : items)
        delete rec;
}

const char* TStreamableTypes::keyOf(const TObjStrmRegRecord* rec) const {
    return rec->pClass->name;
}

int16_t TStreamableTypes::compare(const char* a, const char* b) const {
    int c = std::strcmp(a, b);
    return int16_t(c < 0 ? -1 : c > 0 ? 1 : 0);
}

// When the name is absent, index receives the place that keeps the order. With A, C, E and a
// search for D, mid goes 1, then 2, and index ends as 2.
BOOL TStreamableTypes::search(const char* name, int32_t& index) {
    int32_t low = 0, high = int32_t(items.size()) - 1;
    while (low <= high) {
        int32_t mid = low + (high - low) / 2;
        if (!items[mid]->Validate()) {
            // A record that is no longer sound is dropped where it is met;
            // its entry is the registry's own, so it goes too.
            delete items[mid];
            items.erase(items.begin() + mid);
            Forget();
            // The later entries have moved down by one, so the range shrinks by one and mid is
            // computed again.
            --high;
            continue;
        }
        int16_t c = compare(name, keyOf(items[mid]));
        if (c == 0) {
            index = mid;
            return TRUE;
        }
        if (c > 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    index = low;
    return FALSE;
}

BOOL TStreamableTypes::registerType(TObjStrmRegRecord* rec) {
    if (!rec || !rec->Validate()) return FALSE;
    int32_t at = 0;
    // The result is ignored: a name already present keeps its record, and the new one goes in
    // ahead of the match.
    search(keyOf(rec), at);
    try {
        items.insert(items.begin() + at, rec);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    Forget();
    return TRUE;
}

static uint32_t NameHash(const char* name) {
    uint32_t h = 2166136261u;
    // Reading the bytes as unsigned gives the same hash whether plain char is signed or not.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p)
        h = (h ^ *p) * 16777619u;
    return h;
}

void TStreamableTypes::Remember(uint32_t hash, TObjStrmRegRecord* rec) {
    if ((knownUsed + 1) * 2 > known.size()) {
        std::vector<Known> bigger;
        try {
            bigger.resize(known.empty() ? 64 : known.size() * 2, Known{0, nullptr});
        } catch (const std::bad_alloc&) {
            return; // found by the search alone
        }
        known.swap(bigger);
        // The count restarts because the calls below add the old entries again. They cannot
        // trigger another growth, since the doubled table has ample room for them.
        knownUsed = 0;
        for (const Known& k : bigger)
            if (k.rec) Remember(k.hash, k.rec);
    }
    size_t mask = known.size() - 1;
    size_t at = hash & mask;
    while (known[at].rec)
        at = (at + 1) & mask;
    known[at] = Known{hash, rec};
    ++knownUsed;
}

void TStreamableTypes::Forget() {
    if (!knownUsed) return;
    std::fill(known.begin(), known.end(), Known{0, nullptr});
    knownUsed = 0;
}

const TStreamableClass* TStreamableTypes::lookup(const char* name) {
    if (!name) return nullptr;
    uint32_t hash = NameHash(name);
    if (!known.empty()) {
        size_t mask = known.size() - 1;
        for (size_t at = hash & mask; known[at].rec; at = (at + 1) & mask) {
            TObjStrmRegRecord* rec = known[at].rec;
            // Equal hashes can belong to different names, so the text decides; the hash comparison
            // merely avoids most string compares.
            if (known[at].hash == hash && rec->Validate() && compare(name, keyOf(rec)) == 0)
                return rec->pClass;
        }
    }
    int32_t at = 0;
    if (!search(name, at)) return nullptr;
    // Only hits are remembered, so an unknown name is searched for each time.
    Remember(hash, items[at]);
    return items[at]->pClass;
}

void TStreamableTypes::unregisterClass(const TStreamableClass* cls) {
    // Going backwards, an erase moves only entries already visited, so none is skipped.
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i]->pClass == cls) {
            delete items[i];
            items.erase(items.begin() + i);
            Forget();
        }
    }
}
