// The growable string.
#include <dstring.h>

#include <cstring>

#include "sifutmem.h"

// Keeps a zero-terminated text in a pool buffer that grows as pieces are appended. The
// constructors fill the first buffer through CopyFrom; both append forms measure their input and
// pass it to Append, which writes in place or moves the text to a larger buffer. The 16-bit length
// and capacity cannot overflow because AllocBuffer refuses any size above 32767.
SMARTHEAP_CLASS_NEW_IMPL(TDString)

namespace {

constexpr size_t kMaxSize = 0x7FFF; // capacities are 16-bit signed

// The spare room a buffer gets: never less than the terminating zero, so a
// delta below 1 cannot make a buffer smaller than its text.
size_t Room(int16_t delta) { return delta > 1 ? static_cast<size_t>(delta) : 1; }

char* AllocBuffer(size_t size) {
    if (size > kMaxSize) return nullptr;
    return static_cast<char*>(SifutAlloc(size));
}

} // namespace

TDString::TDString() : lpszText(nullptr), nLength(0), nCapacity(0), nDelta(20) {}

TDString::TDString(int16_t FAR& status, int16_t delta)
    : lpszText(nullptr), nLength(0), nCapacity(0), nDelta(delta) {
    status = 0;
}

TDString::TDString(int16_t FAR& status, LPCSTR text, int16_t delta)
    : lpszText(nullptr), nLength(0), nCapacity(0), nDelta(delta == 0 ? 2 : delta) {
    status = 0;
    if (!text) return;
    size_t n = std::strlen(text);
    // A delta of 0 has become 2 here, so "SELECT" gets 6 + 2 = 8 bytes.
    if (!CopyFrom(text, n, n + Room(nDelta))) status = 1;
}

TDString::TDString(int16_t FAR& status, TDString FAR& source, int16_t delta)
    : lpszText(nullptr), nLength(0), nCapacity(0), nDelta(delta) {
    status = 0;
    if (!source.lpszText) return;
    size_t n = static_cast<size_t>(source.nLength);
    // Takes the larger of the source's capacity and delta; the next line raises it, if need be, to
    // hold the text and its zero.
    size_t capacity = source.nCapacity > delta ? source.nCapacity : (delta > 0 ? delta : 0);
    if (capacity < n + 1) capacity = n + 1;
    if (!CopyFrom(source.lpszText, n, capacity)) status = 1;
}

TDString::~TDString() { SifutFree(lpszText); }

// A buffer of the given capacity, or failing that one of exactly
// length + 1 bytes, holding the text.
bool TDString::CopyFrom(LPCSTR text, size_t length, size_t capacity) {
    // Called from constructors, where lpszText is still null: the pointer is overwritten without
    // freeing an earlier buffer.
    char* buf = AllocBuffer(capacity);
    if (!buf) {
        capacity = length + 1;
        buf = AllocBuffer(capacity);
        if (!buf) return false;
    }
    std::memcpy(buf, text, length);
    buf[length] = '\0';
    lpszText = buf;
    nLength = static_cast<int16_t>(length);
    nCapacity = static_cast<int16_t>(capacity);
    return true;
}

// nDelta survives, so a cleared string grows by the same step as before.
void TDString::clear() {
    SifutFree(lpszText);
    lpszText = nullptr;
    nLength = 0;
    nCapacity = 0;
}

int16_t TDString::append(LPCSTR text) {
    if (!text) return 0;
    return Append(text, std::strlen(text));
}

int16_t TDString::append(TDString FAR& source) {
    if (!source.lpszText) return 0;
    return Append(source.lpszText, static_cast<size_t>(source.nLength));
}

int16_t TDString::Append(LPCSTR text, size_t n) {
    if (n > kMaxSize) return 1;
    const size_t length = static_cast<size_t>(nLength);
    // Two bytes must remain, the zero and one spare. With capacity 25 and length 5, 18 more
    // characters go in place (25 - 5 - 18 = 2), while 19 need a new buffer.
    if (lpszText &&
        static_cast<long>(nCapacity) - static_cast<long>(length) - static_cast<long>(n) >= 2) {
        std::memmove(lpszText + length, text, n);
        lpszText[length + n] = '\0';
        nLength = static_cast<int16_t>(length + n);
        return 0;
    }
    if (lpszText) {
        size_t capacity = length + n + Room(nDelta);
        char* buf = AllocBuffer(capacity);
        if (!buf) {
            // The text may still fit without spare room: 32000 + 700 characters with a delta of
            // 100 ask for 32800 bytes and are refused, but 32701 is within the limit.
            capacity = length + n + 1;
            buf = AllocBuffer(capacity);
            if (!buf) return 1;
        }
        std::memcpy(buf, lpszText, length);
        std::memcpy(buf + length, text, n); // text may be our own old buffer
        buf[length + n] = '\0';
        SifutFree(lpszText);
        lpszText = buf;
        nLength = static_cast<int16_t>(length + n);
        nCapacity = static_cast<int16_t>(capacity);
        return 0;
    }
    size_t capacity = n + Room(nDelta);
    char* buf = AllocBuffer(capacity);
    if (!buf) return 1;
    std::memcpy(buf, text, n);
    buf[n] = '\0';
    lpszText = buf;
    nLength = static_cast<int16_t>(n);
    nCapacity = static_cast<int16_t>(capacity);
    return 0;
}

int16_t TDString::setdelta(int16_t delta) {
    // Takes effect at the next allocation; the present buffer keeps its size.
    nDelta = delta < 1 ? 1 : delta;
    return 0;
}
