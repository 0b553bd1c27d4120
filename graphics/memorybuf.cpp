// TMemoryBuf moves bytes between the block and its staging area; the get and
// the put area take turns in that area.
#include "memorybuf.h"

#include <algorithm>
#include <cstring>

// Both areas start empty, so the first read goes to underflow and the first write to overflow. The
// kPutBack bytes before the get pointer are room for put-back.
TMemoryBuf::TMemoryBuf(char* block, int32_t size)
    : lpBlock(block), lGetPos(0), lPutPos(0), lSize(size > 0 ? size : 0), staging{} {
    setg(staging, staging + kPutBack, staging + kPutBack);
    setp(nullptr, nullptr);
}

TMemoryBuf::~TMemoryBuf() { overflow(traits_type::eof()); }

// A null block stays null at every position, so the copies are skipped while the positions still
// advance; that is the counting mode.
char* TMemoryBuf::BuffPtr(int32_t pos) { return lpBlock ? lpBlock + pos : nullptr; }

void TMemoryBuf::CopyToMem(void* dst, void* src, int32_t n) {
    if (dst && src && n > 0) std::memcpy(dst, src, size_t(n));
}

void TMemoryBuf::CopyFromMem(void* dst, void* src, int32_t n) {
    if (dst && src && n > 0) std::memcpy(dst, src, size_t(n));
}

// Bytes staged for reading but not yet read go back to the block.
void TMemoryBuf::DropGetArea() {
    // With 508 bytes staged and 100 read, lGetPos falls from 508 to 100.
    if (gptr() && egptr() > gptr()) lGetPos -= int32_t(egptr() - gptr());
    setg(staging, staging + kPutBack, staging + kPutBack);
}

TMemoryBuf::int_type TMemoryBuf::overflow(int_type c) {
    DropGetArea();
    int32_t pending = pbase() ? int32_t(pptr() - pbase()) : 0;
    if (pending > 0) {
        int32_t room = lSize - lPutPos;
        if (pending > room) {
            CopyToMem(BuffPtr(lPutPos), pbase(), room);
            lPutPos += room;
            return traits_type::eof();
        }
        CopyToMem(BuffPtr(lPutPos), pbase(), pending);
        lPutPos += pending;
    }
    // The put area never reaches beyond the block, so a full block shows at
    // once as a failed write.
    int32_t len = std::min(kStaging - kPutBack, lSize - lPutPos);
    // For a block of 600 bytes the first put area holds 508 and the second 92; after that len is 0
    // and a further byte fails.
    setp(staging + kPutBack, staging + kPutBack + len);
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        if (len == 0) return traits_type::eof();
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return 1;
}

TMemoryBuf::int_type TMemoryBuf::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // Pending output must reach the block first, since the bytes read next overwrite it in the
    // shared staging area.
    if (pbase() && pptr() > pbase()) overflow(traits_type::eof());
    // Without a put area the next write has to pass through overflow, which gives unread bytes
    // back.
    setp(nullptr, nullptr);
    int32_t n = std::min(kStaging - kPutBack, lSize - lGetPos);
    if (n <= 0) {
        setg(staging, staging + kPutBack, staging + kPutBack);
        return traits_type::eof();
    }
    CopyFromMem(staging + kPutBack, BuffPtr(lGetPos), n);
    lGetPos += n;
    setg(staging, staging + kPutBack, staging + kPutBack + n);
    return traits_type::to_int_type(*gptr());
}

int TMemoryBuf::sync() {
    if (pbase() && pptr() > pbase() &&
        traits_type::eq_int_type(overflow(traits_type::eof()), traits_type::eof()))
        return -1;
    return 0;
}

int32_t StreamedSize(TStreamable* object) {
    TMemoryBuf counter(nullptr, 0x7FFFFFFF);
    opstream os(&counter);
    os << object;
    // PutPos counts only flushed bytes, so the last partial staging load is pushed out before
    // asking.
    counter.overflow(std::char_traits<char>::eof());
    return counter.PutPos();
}

void HugeMemCopy(const void* src, void* dst, int32_t n) {
    if (!src || !dst || n <= 0) return;
    // The two ranges may overlap, which memcpy would not allow.
    std::memmove(dst, src, size_t(n));
}
