// The output stream: primitives, counted strings, raw bytes and objects.
#include <cstring>
#include <memory>
#include <new>

#include "objstrm.h"

// Writes values to the stream buffer and object graphs as numbered full forms with
// back-references. writePointer chooses between a null tag, a back-reference and a full form; a
// full form goes through writeObject, which brackets the class name and data, and writeData, which
// numbers the object and calls its own write. That write may come back here for nested objects.
// objs maps addresses to numbers, and inProgress holds the objects whose write has not returned
// yet.
BOOL TPWrittenObjects::registerObject(const void* adr) {
    try {
        // An address registered again takes the newer number in place of the old one.
        index[adr] = curId++;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

uint32_t TPWrittenObjects::find(const void* adr) const {
    auto it = index.find(adr);
    // 0 can mean "not written" because numbering starts at 1.
    return it == index.end() ? 0 : it->second;
}

int16_t TPWrittenObjects::compare(const void* a, const void* b) {
    auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    return int16_t(x < y ? -1 : x > y ? 1 : 0);
}

void TPWrittenObjects::removeAll() {
    index.clear();
    curId = 1;
}

opstream& opstream::seekp(int32_t pos) {
    // Numbers from before the seek are dropped, as in ipstream::seekg, so an object written again
    // gets a full form first.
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

void opstream::writeByte(uint8_t b) {
    if (!bp || bp->sputc(char(b)) == std::char_traits<char>::eof()) setstate(failbit);
}

void opstream::writeBytes(const void* data, size_t n) {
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

void opstream::writeWord(uint16_t w) {
    // Low byte first whatever the machine's order: 0x1234 is written as 34 12.
    uint8_t b[2] = {uint8_t(w), uint8_t(w >> 8)};
    writeBytes(b, 2);
}

// Counted strings keep at most 255 characters, so that the length byte
// always matches what follows it.
static uint8_t CountedLength(const char* s) {
    if (!s) return 0;
    // The scan stops at 255, so a string of 300 characters is written as the length 255 and its
    // first 255 characters.
    size_t n = strnlen(s, 255);
    return uint8_t(n);
}

void opstream::writeString(const char* s) {
    uint8_t n = CountedLength(s);
    writeByte(n);
    // A null string has length 0, and writeBytes returns before it touches the pointer.
    writeBytes(s, n);
}

void opstream::fwriteString(const char* s) {
    uint8_t n = CountedLength(s);
    writeByte(n);
    fwriteBytes(s, n);
}

void opstream::fwriteBytes(const void* data, UINT count) {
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
    // The reader finds the builder by class name, so an object whose class is not registered could
    // not be read back. The test comes before registration, so no number is used up.
    if (!types || !types->lookup(t.StreamClassName())) {
        error(peNotRegistered, t);
        return;
    }
    // Registered before write, so that a pointer inside the object that leads back to it becomes a
    // back-reference instead of endless recursion. readData registers at the same point, which
    // keeps both sides' numbers equal.
    if (!objs.registerObject(&t)) {
        error(peNoMemory, t);
        return;
    }
    try {
        inProgress.push_back(&t);
    } catch (const std::bad_alloc&) {
        error(peNoMemory, t);
        return;
    }
    t.write(*this);
    inProgress.pop_back();
}

void opstream::writeSuffix(const TStreamable&) { writeByte(']'); }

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
    // Looked up by the address of the TStreamable part, the same address writeData registers.
    uint32_t idx = objs.find(t);
    // The index is stored in one word, so 65535 is the last that a back-reference can hold.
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
    // Only the pointer form has a tag. An object written by reference starts at its bracket, so it
    // must be read back by reference too.
    writeByte(0x02);
    writeObject(*t);
}

opstream& operator<<(opstream& os, char ch) {
    os.writeByte(uint8_t(ch));
    return os;
}

opstream& operator<<(opstream& os, uint8_t ch) {
    os.writeByte(ch);
    return os;
}

opstream& operator<<(opstream& os, int16_t v) {
    // The cast keeps the bit pattern: -2 becomes 0xFFFE and is written as FE FF.
    os.writeWord(uint16_t(v));
    return os;
}

opstream& operator<<(opstream& os, uint16_t v) {
    os.writeWord(v);
    return os;
}

static void WriteLE32(opstream& os, uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    os.writeBytes(b, 4);
}

opstream& operator<<(opstream& os, int32_t v) {
    WriteLE32(os, uint32_t(v));
    return os;
}

opstream& operator<<(opstream& os, uint32_t v) {
    WriteLE32(os, v);
    return os;
}

opstream& operator<<(opstream& os, float v) {
    uint32_t bits;
    static_assert(sizeof bits == sizeof v);
    // Copies the bits without converting the value: 1.0f is 0x3F800000 and is written as 00 00 80
    // 3F.
    std::memcpy(&bits, &v, 4);
    WriteLE32(os, bits);
    return os;
}

opstream& operator<<(opstream& os, double v) {
    uint64_t bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, 8);
    uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = uint8_t(bits >> (8 * i));
    os.writeBytes(b, 8);
    return os;
}

opstream& operator<<(opstream& os, long double v) {
    uint8_t b[10];
    // Ten bytes are written whatever the size of long double on this machine.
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
