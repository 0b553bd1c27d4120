// The registry of streamable classes: one for the whole process, created by
// the first registration.
#include <cstdlib>
#include <cstring>

#include "objstrm.h"

// Both members are constant-initialised, so they hold these values before the constructor of any
// static TStreamableClass runs, whatever the order of the files.
TStreamableTypes* pstream::types = nullptr;
int16_t pstream::cTypeRegErrors = 0;

void pstream::initTypes() {
    // One failure is final: once cTypeRegErrors is nonzero, no registry is created and later
    // constructors register nothing.
    if (types || cTypeRegErrors) return;
    types = new (std::nothrow) TStreamableTypes;
    if (!types) ++cTypeRegErrors;
}

TStreamableClass::TStreamableClass(const char* n, BUILDER b, int16_t d)
    : name(n), build(b), delta(d) {
    pstream::initTypes();
    if (pstream::cTypeRegErrors) return;
    TObjStrmRegRecord* rec = new TObjStrmRegRecord(this);
    // The record's own operator new returns null instead of throwing, hence the test. registerType
    // takes rec over only when it succeeds; otherwise it is deleted here.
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

// On a miss, index receives the place where name belongs. With A, C, E and the name D, mid 1 moves
// low to 2, mid 2 moves high to 1, and index becomes 2.
BOOL TStreamableTypes::search(const char* name, int32_t& index) {
    int32_t low = 0, high = int32_t(items.size()) - 1;
    while (low <= high) {
        int32_t mid = low + (high - low) / 2;
        if (!items[mid]->Validate()) {
            // A record that is no longer sound is dropped where it is met.
            items.erase(items.begin() + mid);
            // The later entries have moved down by one, so the range loses one at its end while
            // low stays.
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
    // A name already present is not refused: the new record goes in directly before the match.
    search(keyOf(rec), at);
    try {
        items.insert(items.begin() + at, rec);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

const TStreamableClass* TStreamableTypes::lookup(const char* name) {
    if (!name) return nullptr;
    int32_t at = 0;
    return search(name, at) ? items[at]->pClass : nullptr;
}

void TStreamableTypes::unregisterClass(const TStreamableClass* cls) {
    // Going backwards keeps the indexes still to be visited valid after an erase. Classes are
    // matched by pointer, so another one of the same name stays.
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i]->pClass == cls) {
            delete items[i];
            items.erase(items.begin() + i);
        }
    }
}
