// Persistent object streams: the byte format of numbers, counted strings and
// object pointers with back-references, the registry of streamable classes,
// and the input and output streams over a stream buffer.
//
// Every value is written little-endian with nothing between values; the
// operators take fixed-width types only, so no value changes size with the
// machine.
#pragma once

#include <windows.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ios>
#include <streambuf>
#include <type_traits>
#include <typeinfo>
#include <vector>

class TStreamable;
class TStreamableClass;
class TStreamableTypes;
class ipstream;
class opstream;

typedef TStreamable* (*BUILDER)();

// The argument of the constructors that build routines use: an empty object
// whose owned pointers are all null, for read to fill.
enum StreamableInit { streamableInit };

enum StreamableError : uint16_t {
    peNotRegistered = 0x1000,
    peInvalidType = 0x2000,
    peNoMemory = 0x4000,
    peInvalidFormat = 0x8000,
};

// Second base of every storable class.
class TStreamable {
    friend class opstream;
    friend class ipstream;

public:
    virtual const char* StreamClassName() const = 0;

protected:
    // Reads the object's own data (after its storable base's) and answers the
    // whole object.
    virtual void* read(ipstream&) = 0;
    virtual void write(opstream&) = 0;

public:
    virtual ~TStreamable() = default;
};

// Distance from the start of a T to its TStreamable part.
template <class T> int16_t StreamableDelta() {
    alignas(T) static unsigned char probe[sizeof(T)];
    T* whole = reinterpret_cast<T*>(probe);
    return int16_t(reinterpret_cast<unsigned char*>(static_cast<TStreamable*>(whole)) - probe);
}

// One registration per storable class, made while its library starts.  It
// leaves the registry again when it is destroyed (its library unloads).
class TStreamableClass {
public:
    TStreamableClass(const char* n, BUILDER b, int16_t d);
    ~TStreamableClass();
    TStreamableClass(const TStreamableClass&) = delete;
    TStreamableClass& operator=(const TStreamableClass&) = delete;

    const char* name;
    BUILDER build;
    int16_t delta;
};

// A registry entry.
class TObjStrmRegRecord {
public:
    explicit TObjStrmRegRecord(TStreamableClass* cls);
    BOOL Validate() const;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    TStreamableClass* pClass;
};

// The registry: entries sorted by class name; a name may occur twice.
class TStreamableTypes {
public:
    TStreamableTypes();
    ~TStreamableTypes();
    BOOL registerType(TObjStrmRegRecord* rec);
    const TStreamableClass* lookup(const char* name);
    // Halving search; index is where name is or would be inserted.
    BOOL search(const char* name, int32_t& index);
    const char* keyOf(const TObjStrmRegRecord* rec) const;
    int16_t compare(const char* a, const char* b) const;
    // Drops (and frees) every entry of a class record.
    void unregisterClass(const TStreamableClass* cls);
    int32_t getCount() const { return int32_t(items.size()); }

private:
    // Names already found, by hash, so that a lookup costs one comparison.
    // Emptied whenever the entries change, so it answers as the search does.
    struct Known {
        uint32_t hash;
        TObjStrmRegRecord* rec; // null: free
    };
    void Remember(uint32_t hash, TObjStrmRegRecord* rec);
    void Forget();

    std::vector<TObjStrmRegRecord*> items;
    std::vector<Known> known;
    size_t knownUsed = 0;
};

// The get and put areas of a stream buffer, so that values move inline while
// their bytes fit there.
class TStreamBufAreas : public std::streambuf {
public:
    static char* PutPtr(std::streambuf* b) { return (b->*&TStreamBufAreas::pptr)(); }
    static char* PutEnd(std::streambuf* b) { return (b->*&TStreamBufAreas::epptr)(); }
    static void PutBump(std::streambuf* b, int n) { (b->*&TStreamBufAreas::pbump)(n); }
    static char* GetPtr(std::streambuf* b) { return (b->*&TStreamBufAreas::gptr)(); }
    static char* GetEnd(std::streambuf* b) { return (b->*&TStreamBufAreas::egptr)(); }
    static void GetBump(std::streambuf* b, int n) { (b->*&TStreamBufAreas::gbump)(n); }
};

class pstream {
public:
    enum : uint16_t { eofbit = 0x01, failbit = 0x02, badbit = 0x04, hardfail = 0x80 };

    explicit pstream(std::streambuf* sb) : bp(sb), state(0) {}
    virtual ~pstream() = default;
    pstream(const pstream&) = delete;
    pstream& operator=(const pstream&) = delete;

    uint16_t rdstate() const { return state; }
    BOOL eof() const { return (state & eofbit) != 0; }
    BOOL fail() const { return (state & (failbit | badbit | hardfail)) != 0; }
    BOOL bad() const { return (state & (badbit | hardfail)) != 0; }
    BOOL good() const { return state == 0; }
    explicit operator bool() const { return !fail(); }
    BOOL operator!() const { return fail(); }
    std::streambuf* rdbuf() const { return bp; }

    // Shows the error's message box, then sets fail and bad.
    void error(StreamableError code);
    void error(StreamableError code, const TStreamable&);

    static void initTypes();
    static TStreamableTypes* types;
    static int16_t cTypeRegErrors;

protected:
    void setstate(uint16_t s) { state |= s; }

    std::streambuf* bp;
    uint16_t state;
};

// The objects written to one stream, found by address in a table that is
// never more than half full.
class TPWrittenObjects {
public:
    TPWrittenObjects() : curId(1) {}
    ~TPWrittenObjects();
    TPWrittenObjects(const TPWrittenObjects&) = delete;
    TPWrittenObjects& operator=(const TPWrittenObjects&) = delete;

    // Gives adr the next index; false when the table cannot take it.
    BOOL registerObject(const void* adr);
    // The index adr was written under, or 0.
    uint32_t find(const void* adr) const;
    static int16_t compare(const void* a, const void* b);
    void removeAll();

    uint32_t curId;

private:
    struct Slot {
        const void* adr; // null: free
        uint32_t id;
    };
    uint32_t Home(const void* adr) const;
    BOOL Grow();

    Slot* slots = nullptr;
    uint32_t mask = 0; // slot count - 1
    uint32_t used = 0;
};

// The objects read from one stream, by index; entry 0 names no object.
class TPReadObjects {
public:
    TPReadObjects();
    BOOL registerObject(TStreamable* adr);
    // The object read under index, or null.
    TStreamable* find(uint32_t idx) const;
    void forget(uint32_t idx);
    void removeAll();

    uint32_t curId;

private:
    std::vector<TStreamable*> items;
};

class opstream : public pstream {
public:
    explicit opstream(std::streambuf* sb) : pstream(sb) {}

    opstream& seekp(int32_t pos);
    opstream& seekp(int32_t off, std::ios::seekdir dir);
    opstream& flush();

    void writeByte(uint8_t b) {
        char* p = bp ? TStreamBufAreas::PutPtr(bp) : nullptr;
        if (p && p < TStreamBufAreas::PutEnd(bp)) {
            *p = char(b);
            TStreamBufAreas::PutBump(bp, 1);
        } else
            putThrough(&b, 1);
    }
    void writeBytes(const void* data, size_t n) {
        char* p = bp ? TStreamBufAreas::PutPtr(bp) : nullptr;
        if (p && n <= size_t(TStreamBufAreas::PutEnd(bp) - p)) {
            if (n) std::memcpy(p, data, n);
            TStreamBufAreas::PutBump(bp, int(n));
        } else
            putThrough(data, n);
    }
    void writeWord(uint16_t w) { writeBytes(&w, 2); }
    template <class T> opstream& writeValue(T v) {
        writeBytes(&v, sizeof v);
        return *this;
    }
    void writeString(const char* s);
    void fwriteString(const char* s);
    void fwriteBytes(const void* data, UINT count);

    void writePrefix(const TStreamable& t);
    void writeData(TStreamable& t);
    void writeSuffix(const TStreamable& t);

    // The pointer and full forms (operator<< with a pointer or a reference).
    void writePointer(TStreamable* t);
    void writeObject(TStreamable& t);

private:
    // Through the stream buffer's own transfers, for bytes that do not fit
    // the put area.
    void putThrough(const void* data, size_t n);

    TPWrittenObjects objs;
    std::vector<const void*> inProgress;
};

class ipstream : public pstream {
public:
    // Full forms nest no deeper than this.
    static constexpr int kMaxDepth = 1000;

    explicit ipstream(std::streambuf* sb) : pstream(sb) {}

    ipstream& seekg(int32_t pos);
    ipstream& seekg(int32_t off, std::ios::seekdir dir);

    uint8_t readByte() {
        char* p = bp ? TStreamBufAreas::GetPtr(bp) : nullptr;
        if (p && p < TStreamBufAreas::GetEnd(bp)) {
            TStreamBufAreas::GetBump(bp, 1);
            return uint8_t(*p);
        }
        return takeByteThrough();
    }
    // Reads n bytes; a short read keeps what arrived and sets eof and fail.
    void readBytes(void* data, size_t n) {
        char* p = bp ? TStreamBufAreas::GetPtr(bp) : nullptr;
        if (p && n <= size_t(TStreamBufAreas::GetEnd(bp) - p)) {
            if (n) std::memcpy(data, p, n);
            TStreamBufAreas::GetBump(bp, int(n));
        } else
            takeThrough(data, n);
    }
    template <class T> ipstream& readValue(T& v) {
        if (!fail()) readBytes(&v, sizeof v);
        return *this;
    }
    uint16_t readWord() {
        uint8_t b[2] = {0, 0};
        if (!fail()) readBytes(b, 2);
        return uint16_t(b[0] | b[1] << 8);
    }
    char* readString();
    char* readString(char* buf, UINT size);
    char* freadString();
    char* freadString(char* buf, UINT size);
    void freadBytes(void* data, UINT count);

    const TStreamableClass* readPrefix();
    void* readData(const TStreamableClass* c, TStreamable* mem);
    void readSuffix();

    // The result of reading one object pointer.
    struct PointerRead {
        bool done;    // false: the stream was already failed, nothing read
        bool backRef; // the object was reached by a back-reference
        TStreamable* obj;
    };
    // Reads an object pointer; accepts (when given) tells whether the slot
    // takes an object of that class.  A full form of a class the slot does
    // not take is not read; its empty object is deleted.
    PointerRead readPointer(bool (*accepts)(const TStreamable*));
    // Reads a full form without a tag into an existing object.
    void readObject(TStreamable& t);

    // Reads a pointer into a slot that owns what it holds: a back-reference
    // gives the slot a copy of the object, so no two owners share it.
    template <class T> ipstream& readOwned(T*& p);

    template <class T> static bool Accepts(const TStreamable* t) {
        return typeid(*t) == typeid(T) || dynamic_cast<const T*>(t) != nullptr;
    }
    // An object that Accepts<T> took, as a T.
    template <class T> static T* Accepted(TStreamable* t) {
        if constexpr (requires { static_cast<T*>(t); })
            return static_cast<T*>(t);
        else
            return dynamic_cast<T*>(t);
    }

private:
    // Through the stream buffer's own transfers, for bytes that are not all
    // in the get area.
    uint8_t takeByteThrough();
    void takeThrough(void* data, size_t n);

    TPReadObjects objs;
    int depth = 0;
};

// Primitives.  The machine keeps numbers as the stream does (little-endian,
// IEEE 754), so a value's bytes go as they lie in memory.
static_assert(std::endian::native == std::endian::little);

inline opstream& operator<<(opstream& os, char ch) {
    os.writeByte(uint8_t(ch));
    return os;
}
inline opstream& operator<<(opstream& os, uint8_t ch) {
    os.writeByte(ch);
    return os;
}
inline opstream& operator<<(opstream& os, int16_t v) { return os.writeValue(v); }
inline opstream& operator<<(opstream& os, uint16_t v) { return os.writeValue(v); }
inline opstream& operator<<(opstream& os, int32_t v) { return os.writeValue(v); }
inline opstream& operator<<(opstream& os, uint32_t v) { return os.writeValue(v); }
inline opstream& operator<<(opstream& os, float v) { return os.writeValue(v); }
inline opstream& operator<<(opstream& os, double v) { return os.writeValue(v); }
opstream& operator<<(opstream& os, long double v);
opstream& operator<<(opstream& os, TStreamable* t);
opstream& operator<<(opstream& os, TStreamable& t);

// Values are read straight into their destination, so a short read leaves
// the bytes that did not arrive as they were.
inline ipstream& operator>>(ipstream& is, char& ch) {
    if (!is.fail()) ch = char(is.readByte());
    return is;
}
inline ipstream& operator>>(ipstream& is, uint8_t& ch) {
    if (!is.fail()) ch = is.readByte();
    return is;
}
inline ipstream& operator>>(ipstream& is, int16_t& v) { return is.readValue(v); }
inline ipstream& operator>>(ipstream& is, uint16_t& v) { return is.readValue(v); }
inline ipstream& operator>>(ipstream& is, int32_t& v) { return is.readValue(v); }
inline ipstream& operator>>(ipstream& is, uint32_t& v) { return is.readValue(v); }
inline ipstream& operator>>(ipstream& is, float& v) { return is.readValue(v); }
inline ipstream& operator>>(ipstream& is, double& v) { return is.readValue(v); }
ipstream& operator>>(ipstream& is, long double& v);
ipstream& operator>>(ipstream& is, void*& p);
ipstream& operator>>(ipstream& is, TStreamable& t);

// A pointer into a slot of class T: the stream must hold a T (or nothing);
// anything else reports peInvalidType and gives null.  The slot keeps its
// value when the stream has already failed.
template <class T>
requires std::is_polymorphic_v<T> ipstream& operator>>(ipstream& is, T*& p) {
    ipstream::PointerRead r = is.readPointer(&ipstream::Accepts<T>);
    if (r.done) p = r.obj ? ipstream::Accepted<T>(r.obj) : nullptr;
    return is;
}

template <class T> ipstream& ipstream::readOwned(T*& p) {
    PointerRead r = readPointer(&Accepts<T>);
    if (!r.done) return *this;
    T* obj = r.obj ? Accepted<T>(r.obj) : nullptr;
    if (obj && r.backRef) {
        obj = dynamic_cast<T*>(obj->Copy());
        if (!obj) error(peNoMemory);
    }
    p = obj;
    return *this;
}

// The 80-bit extended form of a long double, little-endian.
void LongDoubleToExtended(long double v, uint8_t out[10]);
long double ExtendedToLongDouble(const uint8_t in[10]);
