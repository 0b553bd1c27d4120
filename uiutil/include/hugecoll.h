// Containers whose items live in one moveable global block that may pass
// 64 KB: a collection of far pointers and a growable array of 16-bit
// integers, both counted in 32 bits.
#pragma once

#include <windows.h>

#include <libpool.h>

#include <cstdint>

typedef int16_t(FAR PASCAL* TLargeTestFunc)(void FAR* item, void FAR* arg);
typedef void(FAR PASCAL* TLargeActionFunc)(void FAR* item, void FAR* arg);

class TLargeCollection {
public:
    // The highest limit the collection accepts.
    static constexpr uint32_t MaxLimit = 1073741819UL;

    TLargeCollection(int16_t FAR* result, uint32_t aLimit, uint32_t aDelta);
    TLargeCollection(uint32_t aLimit, uint32_t aDelta);
    TLargeCollection();
    // Frees every item when the collection owns them.
    ~TLargeCollection();
    TLargeCollection(const TLargeCollection&) = delete;
    TLargeCollection& operator=(const TLargeCollection&) = delete;

    void FAR* at(uint32_t index) const;
    // -1 (as a 32-bit value) when absent.
    virtual int32_t indexOf(const void FAR* item) const;
    // The new item's index, or -1.
    virtual int32_t insert(void FAR* item);
    int16_t atInsert(uint32_t index, void FAR* item);
    int16_t atPut(uint32_t index, void FAR* item);
    // The item itself is not freed.
    int16_t atRemove(uint32_t index);
    int16_t remove(void FAR* item);
    void removeAll() { count = 0; }
    int16_t atFree(uint32_t index);
    int16_t free(void FAR* item);
    int16_t freeAll();
    // Items are plain memory blocks of the library's allocator.
    int16_t freeItem(void FAR* item);
    void FAR* firstThat(TLargeTestFunc test, void FAR* arg) const;
    void FAR* lastThat(TLargeTestFunc test, void FAR* arg) const;
    int16_t forEach(TLargeActionFunc action, void FAR* arg) const;
    virtual int16_t setLimit(uint32_t aLimit);

    uint32_t getCount() const { return count; }
    uint32_t getLimit() const { return limit; }
    uint32_t getDelta() const { return delta; }
    HGLOBAL getBlock() const { return hItems; }

    HGLOBAL hItems = 0;
    void FAR* FAR* items = nullptr;
    uint32_t count = 0;
    uint32_t limit = 0;
    uint32_t delta = 0;
    int16_t shouldDelete = 1;

    SMARTHEAP_CLASS_NEW
};

class TIntegerArray {
public:
    static constexpr int32_t MaxLimit = 2147483639L;

    TIntegerArray(int32_t aLimit, int32_t aDelta);
    virtual ~TIntegerArray();
    TIntegerArray(const TIntegerArray&) = delete;
    TIntegerArray& operator=(const TIntegerArray&) = delete;

    virtual int16_t Add(const int16_t FAR* value);
    virtual int16_t At(int32_t index, int16_t FAR* value) const;
    // Pads with zeros up to the index.
    virtual int16_t AtPut(int32_t index, const int16_t FAR* value);
    virtual int16_t AtRemove(int32_t index);
    // The index is clamped to 0 .. count.
    virtual int16_t AtInsert(int32_t index, const int16_t FAR* value);
    virtual int16_t AtReplace(int32_t index, const int16_t FAR* value);
    virtual int16_t SetLimit(int32_t aLimit);

    int32_t GetCount() const { return count; }
    int32_t GetLimit() const { return limit; }
    // Emptied for reuse; the block stays.
    void SetCount0() { count = 0; }

    int32_t count = 0;
    int32_t limit = 0;
    int32_t delta = 0;
    HGLOBAL hData = 0;
    int16_t FAR* data = nullptr;

    SMARTHEAP_CLASS_NEW

private:
    // Makes room for one more value, growing by the delta.
    int16_t Grow();
};
