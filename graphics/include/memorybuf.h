// A stream buffer over a block of memory that its creator supplies, with a
// counting mode (no block) that measures what is written.
#pragma once

#include <cstdint>
#include <streambuf>

#include <objstrm.h>

class TMemoryBuf : public std::streambuf {
public:
    // A buffer over size bytes at block; a null block only counts.
    TMemoryBuf(char* block, int32_t size);
    // Writes out what is still in the put area.
    ~TMemoryBuf() override;
    TMemoryBuf(const TMemoryBuf&) = delete;
    TMemoryBuf& operator=(const TMemoryBuf&) = delete;

    virtual char* BuffPtr(int32_t pos);
    virtual void CopyToMem(void* dst, void* src, int32_t n);
    virtual void CopyFromMem(void* dst, void* src, int32_t n);

    int_type overflow(int_type c = traits_type::eof()) override;
    int_type underflow() override;

    char* Block() const { return lpBlock; }
    int32_t GetPos() const { return lGetPos; }
    int32_t PutPos() const { return lPutPos; }
    int32_t Size() const { return lSize; }

protected:
    int sync() override;

private:
    static constexpr int32_t kStaging = 4096;
    static constexpr int32_t kPutBack = kStaging > 8 ? 4 : 1;

    void DropGetArea();

    char* lpBlock;
    int32_t lGetPos;
    int32_t lPutPos;
    int32_t lSize;
    char staging[kStaging];
};

// The bytes that writing the object pointer produces in a new stream.
int32_t StreamedSize(TStreamable* object);
// Copies n bytes; nothing when a pointer is null or n is not positive.
void HugeMemCopy(const void* src, void* dst, int32_t n);
