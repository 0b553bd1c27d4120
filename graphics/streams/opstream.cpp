// The output stream: primitives, counted strings, raw bytes and objects.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "objstrm.h"

// Writes primitives, counted strings and object graphs, replacing a pointer to an object already
// written with its number. Written addresses live in an open-addressed hash table with linear
// probing, from which writePointer chooses between a null tag, a back-reference and a full object.
// The full form runs through writePrefix, writeData and writeSuffix, and writeData registers the
// object before calling its write, so cycles end in back-references. Seeking empties the table and
// restarts the numbers at 1.
TPWrittenObjects::~TPWrittenObjects() { std::free(slots); }

// Addresses share low bits through alignment, so the index is taken from the upper half of the
// product, where those bits have been mixed with the rest.
uint32_t TPWrittenObjects::Home(const void* adr) const {
    uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(adr)) * 0x9E3779B97F4A7C15ull;
    return uint32_t(h >> 32) & mask;
}

// The slot count stays a power of two (64, 256, 1024 and so on), as masking in Home and in the
// probes requires. The old table is released only after the new one exists, so a failed allocation
// leaves everything usable.
BOOL TPWrittenObjects::Grow() {
    // Growing fourfold touches less memory on the way to a large table.
    uint64_t count = slots ? (uint64_t(mask) + 1) * 4 : 64;
    if (count > 0x80000000ull) return FALSE;
    auto* bigger = static_cast<Slot*>(std::calloc(size_t(count), sizeof(Slot)));
    if (!bigger) return FALSE;
    Slot* old = slots;
    uint32_t oldCount = slots ? mask + 1 : 0;
    slots = bigger;
    mask = uint32_t(count - 1);
    for (uint32_t i = 0; i < oldCount; ++i) {
        if (!old[i].adr) continue;
        // A changed mask changes home positions, so entries are placed afresh instead of being
        // copied across.
        uint32_t at = Home(old[i].adr);
        while (slots[at].adr)
            at = (at + 1) & mask;
        slots[at] = old[i];
    }
    std::free(old);
    return TRUE;
}

BOOL TPWrittenObjects::registerObject(const void* adr) {
    if (!adr) return FALSE;
    // At most half the slots are filled, which guarantees the empty slot that ends a probe. With
    // 64 slots, 32 addresses fit; the 33rd gives 66 > 64 and the table grows to 256.
    if ((used + 1) * 2 > (slots ? mask + 1 : 0) && !Grow()) return FALSE;
    uint32_t at = Home(adr);
    while (slots[at].adr && slots[at].adr != adr)
        at = (at + 1) & mask;
    // An object written again in full (beyond the reach of a back-reference)
    // takes its new number.
    if (!slots[at].adr) {
        slots[at].adr = adr;
        ++used;
    }
    slots[at].id = curId++;
    return TRUE;
}

// Zero means not written yet, which is unambiguous because numbering starts at 1.
uint32_t TPWrittenObjects::find(const void* adr) const {
    if (!slots || !adr) return 0;
    for (uint32_t at = Home(adr);; at = (at + 1) & mask) {
        if (slots[at].adr == adr) return slots[at].id;
        if (!slots[at].adr) return 0;
    }
}

int16_t TPWrittenObjects::compare(const void* a, const void* b) {
    // The addresses are compared as integers because < on pointers to unrelated objects has no
    // specified result.
    auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    return int16_t(x < y ? -1 : x > y ? 1 : 0);
}

void TPWrittenObjects::removeAll() {
    // With nothing used, slots may still be null, so the clearing is skipped. Otherwise the
    // storage is kept for reuse.
    if (used) std::memset(slots, 0, (size_t(mask) + 1) * sizeof(Slot));
    used = 0;
    curId = 1;
}

opstream& opstream::seekp(int32_t pos) {
    objs.removeAll();
    if (bp) bp->pubseekpos(pos, std::ios::in | std::ios::out);
    return *this;
}

opstream& opstream::seekp(int32_t off, std::ios::seekdir dir) {
    objs.removeAll();
    if (bp) bp->pubseekoff(off, dir, std::ios::in | std::ios::out);
    return *this;
}

opstream& opstream::flush() {
    if (bp && bp->pubsync() == -1) setstate(failbit);
    return *this;
}

void opstream::putThrough(const void* data, size_t n) {
    if (n == 0) return;
    if (!bp) {
        setstate(failbit);
        return;
    }
    const char* p = static_cast<const char*>(data);
    if (n <= 8) {
        for (size_t i = 0; i < n; ++i)
            if (bp->sputc(p[i]) == std::char_traits<char>::eof()) {
                setstate(failbit);
                return;
            }
        return;
    }
    if (size_t(bp->sputn(p, std::streamsize(n))) != n) setstate(failbit);
}

// Counted strings keep at most 255 characters, so that the length byte
// always matches what follows it.
static uint8_t CountedLength(const char* s) {
    if (!s) return 0;
    // The scan stops at 255, so a 300-character string is stored as length 255 and its first 255
    // characters.
    size_t n = strnlen(s, 255);
    return uint8_t(n);
}

void opstream::writeString(const char* s) {
    uint8_t n = CountedLength(s);
    writeByte(n);
    writeBytes(s, n);
}

void opstream::fwriteString(const char* s) {
    uint8_t n = CountedLength(s);
    writeByte(n);
    fwriteBytes(s, n);
}

void opstream::fwriteBytes(const void* data, UINT count) {
    // Testing count first lets fwriteString pass a null string: it becomes a lone zero length byte
    // and no failure.
    if (count == 0) return;
    if (!data) {
        setstate(failbit);
        return;
    }
    writeBytes(data, count);
}

void opstream::writePrefix(const TStreamable& t) {
    writeByte('[');
    writeString(t.StreamClassName());
}

void opstream::writeData(TStreamable& t) {
    if (!types || !types->lookup(t.StreamClassName())) {
        error(peNotRegistered, t);
        return;
    }
    if (!objs.registerObject(&t)) {
        error(peNoMemory, t);
        return;
    }
    try {
        // The stack of objects being written lets writePointer recognise one that contains itself
        // once its number exceeds 0xFFFF.
        inProgress.push_back(&t);
    } catch (const std::bad_alloc&) {
        error(peNoMemory, t);
        return;
    }
    t.write(*this);
    inProgress.pop_back();
}

void opstream::writeSuffix(const TStreamable&) { writeByte(']'); }

// This form does not look for an earlier copy. An object written twice this way is stored in full
// twice and takes a new number each time, as it does when read back.
void opstream::writeObject(TStreamable& t) {
    writePrefix(t);
    writeData(t);
    writeSuffix(t);
}

void opstream::writePointer(TStreamable* t) {
    if (!t) {
        writeByte(0x00);
        return;
    }
    uint32_t idx = objs.find(t);
    // A back-reference has 16 bits for the number: 65535 still fits, while 65536 takes the path
    // below.
    if (idx != 0 && idx <= 0xFFFF) {
        writeByte(0x01);
        writeWord(uint16_t(idx));
        return;
    }
    if (idx != 0) {
        // Beyond 0xFFFF no back-reference can name the object, so its full
        // form is written again -- unless it is still being written, which
        // would never end.
        for (const void* p : inProgress)
            if (p == t) {
                writeByte(0x00);
                setstate(failbit);
                return;
            }
    }
    writeByte(0x02);
    writeObject(*t);
}

opstream& operator<<(opstream& os, long double v) {
    uint8_t b[10];
    LongDoubleToExtended(v, b);
    os.writeBytes(b, 10);
    return os;
}

opstream& operator<<(opstream& os, TStreamable* t) {
    os.writePointer(t);
    return os;
}

opstream& operator<<(opstream& os, TStreamable& t) {
    os.writeObject(t);
    return os;
}
