// The input stream.  Once the state is failed every read does nothing and
// leaves its destination as it was.
#include <cstdlib>
#include <cstring>
#include <new>

#include "objstrm.h"

// Reads primitives, counted strings and whole object graphs from a stream buffer, numbering
// objects as they arrive so that a pointer met again resolves to the one already built.
// readPointer decodes a tag byte, then looks up a number or builds an object and passes it to
// readData, whose call to read may lead back here for nested objects. Full objects carry no number
// in the stream; it follows from the order of registration, which must match the writer's. Numbers
// start at 1, entry 0 being a null filler, so curId equals items.size() between registrations.
TPReadObjects::TPReadObjects() : curId(1) { items.push_back(nullptr); }

BOOL TPReadObjects::registerObject(TStreamable* adr) {
    try {
        items.push_back(adr);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    ++curId;
    return TRUE;
}

TStreamable* TPReadObjects::find(uint32_t idx) const {
    return idx < items.size() ? items[idx] : nullptr;
}

// The entry is cleared, not erased, because erasing would shift the numbers of later objects. A
// back-reference to it then finds null, which readPointer reports as an invalid format.
void TPReadObjects::forget(uint32_t idx) {
    if (idx < items.size()) items[idx] = nullptr;
}

void TPReadObjects::removeAll() {
    items.clear();
    items.push_back(nullptr);
    curId = 1;
}

// Numbers count from the last seek, so the table is emptied here just as opstream::seekp empties
// its own.
ipstream& ipstream::seekg(int32_t pos) {
    objs.removeAll();
    if (bp) bp->pubseekpos(pos, std::ios::in | std::ios::out);
    return *this;
}

ipstream& ipstream::seekg(int32_t off, std::ios::seekdir dir) {
    objs.removeAll();
    if (bp) bp->pubseekoff(off, dir, std::ios::in | std::ios::out);
    return *this;
}

// At the end of input the result is 0xFF, which as a signed tag is -1 and matches no case in
// readPointer.
uint8_t ipstream::takeByteThrough() {
    int c = bp ? bp->sbumpc() : std::char_traits<char>::eof();
    if (c == std::char_traits<char>::eof()) {
        setstate(eofbit | failbit);
        return 0xFF;
    }
    return uint8_t(c);
}

// A short read keeps the bytes that arrived before the end and sets both eofbit and failbit.
void ipstream::takeThrough(void* data, size_t n) {
    if (n == 0) return;
    char* p = static_cast<char*>(data);
    if (!bp) {
        setstate(eofbit | failbit);
        return;
    }
    if (n <= 8) {
        for (size_t i = 0; i < n; ++i) {
            int c = bp->sbumpc();
            if (c == std::char_traits<char>::eof()) {
                setstate(eofbit | failbit);
                return;
            }
            p[i] = char(c);
        }
        return;
    }
    if (size_t(bp->sgetn(p, std::streamsize(n))) != n) setstate(eofbit | failbit);
}

// The caller owns the result and releases it with delete[], whereas freadString returns calloc
// memory that needs free. The zeroed extra byte terminates the text even if fewer than n bytes
// arrive.
char* ipstream::readString() {
    if (fail()) return nullptr;
    uint8_t n = readByte();
    char* s = new (std::nothrow) char[size_t(n) + 1];
    if (!s) {
        setstate(failbit);
        return nullptr;
    }
    std::memset(s, 0, size_t(n) + 1);
    readBytes(s, n);
    return s;
}

char* ipstream::freadString() {
    if (fail()) return nullptr;
    uint8_t n = readByte();
    char* s = static_cast<char*>(std::calloc(size_t(n) + 1, 1));
    if (!s) {
        setstate(failbit);
        return nullptr;
    }
    readBytes(s, n);
    return s;
}

char* ipstream::readString(char* buf, UINT size) {
    if (fail() || !buf || size == 0) return nullptr;
    uint8_t n = readByte();
    size_t keep = n < size ? n : size - 1u;
    std::memset(buf, 0, keep + 1);
    readBytes(buf, keep);
    return buf;
}

char* ipstream::freadString(char* buf, UINT size) { return readString(buf, size); }

void ipstream::freadBytes(void* data, UINT count) {
    if (fail() || count == 0) return;
    if (!data) {
        setstate(failbit);
        return;
    }
    readBytes(data, count);
}

const TStreamableClass* ipstream::readPrefix() {
    if (readByte() != '[') {
        error(peInvalidFormat);
        return nullptr;
    }
    char name[125];
    if (!readString(name, sizeof name)) return nullptr;
    return types ? types->lookup(name) : nullptr;
}

void* ipstream::readData(const TStreamableClass* c, TStreamable* mem) {
    if (!mem) {
        if (!c || !c->build) return nullptr;
        mem = c->build();
        if (!mem) return nullptr;
    }
    // Registration comes before read so that a member pointing back to this object, directly or
    // through a cycle, already finds its number.
    if (!objs.registerObject(mem)) error(peNoMemory, *mem);
    ++depth;
    void* r = mem->read(*this);
    --depth;
    return r;
}

void ipstream::readSuffix() {
    if (readByte() != ']') error(peInvalidFormat);
}

// A false done means the stream had failed on entry and the caller's pointer must stay untouched.
// Once the tag read is attempted done is true, and a null obj then stands for a stored null or an
// error.
ipstream::PointerRead ipstream::readPointer(bool (*accepts)(const TStreamable*)) {
    PointerRead r = {false, false, nullptr};
    if (fail()) return r;
    r.done = true;
    int8_t tag = int8_t(readByte());
    switch (tag) {
    case 0x00:
        return r;
    case 0x01: {
        uint16_t idx = readWord();
        if (fail()) return r;
        TStreamable* obj = objs.find(idx);
        if (!obj) {
            error(peInvalidFormat);
            return r;
        }
        if (accepts && !accepts(obj)) {
            error(peInvalidType);
            return r;
        }
        r.backRef = true;
        r.obj = obj;
        return r;
    }
    case 0x02: {
        // depth counts the read calls now active in readData, so this bounds the recursion that
        // nested input can cause.
        if (depth >= kMaxDepth) {
            error(peInvalidFormat);
            return r;
        }
        const TStreamableClass* c = readPrefix();
        if (!c) {
            error(peInvalidType);
            return r;
        }
        if (fail()) return r;
        TStreamable* obj = c->build ? c->build() : nullptr;
        if (!obj) {
            error(peNoMemory);
            return r;
        }
        // The check runs before readData, so a rejected object can be deleted without leaving a
        // number that refers to it.
        if (accepts && !accepts(obj)) {
            delete obj;
            error(peInvalidType);
            return r;
        }
        // The number is taken now because readData registers obj under it, and nested objects then
        // move curId on.
        uint32_t idx = objs.curId;
        void* result = readData(c, obj);
        if (!result) {
            // The object is of no use to anyone: nothing else can reach it.
            objs.forget(idx);
            delete obj;
            if (!fail()) error(peNoMemory);
            return r;
        }
        r.obj = obj;
        if (!fail()) readSuffix();
        return r;
    }
    default:
        error(peInvalidType);
        return r;
    }
}

void ipstream::readObject(TStreamable& t) {
    if (fail()) return;
    if (depth >= kMaxDepth) {
        error(peInvalidFormat);
        return;
    }
    if (!readPrefix()) {
        error(peInvalidType);
        return;
    }
    if (fail()) return;
    if (!readData(nullptr, &t)) {
        if (!fail()) error(peNoMemory);
        return;
    }
    if (!fail()) readSuffix();
}

ipstream& operator>>(ipstream& is, long double& v) {
    if (is.fail()) return is;
    uint8_t b[10];
    // Encoding v first gives b defined contents, so a read that brings nothing still decodes bytes
    // that came from v.
    LongDoubleToExtended(v, b);
    is.readBytes(b, 10);
    v = ExtendedToLongDouble(b);
    return is;
}

ipstream& operator>>(ipstream& is, void*& p) {
    ipstream::PointerRead r = is.readPointer(nullptr);
    // The cast yields the start of the complete object, which can differ from the TStreamable
    // address under multiple inheritance.
    if (r.done) p = r.obj ? dynamic_cast<void*>(r.obj) : nullptr;
    return is;
}

ipstream& operator>>(ipstream& is, TStreamable& t) {
    is.readObject(t);
    return is;
}
