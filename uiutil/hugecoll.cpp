// The items of both containers sit in one moveable global block, kept locked
// while it exists; growing makes a new block and copies the items over, so a
// failed allocation leaves the container as it was.
#include "hugecoll.h"

#include <cstring>

SMARTHEAP_CLASS_NEW_IMPL(TLargeCollection)
SMARTHEAP_CLASS_NEW_IMPL(TIntegerArray)

namespace {

// A locked block of count items of size bytes, or 0 when the platform
// refuses it.
HGLOBAL NewBlock(uint64_t count, size_t size, void FAR** data) {
    // The product is taken in 64 bits so that it cannot wrap before the test. With 4-byte pointers
    // the collection's highest limit gives 1073741819 * 4 = 4294967276, which still fits a DWORD.
    uint64_t bytes = count * size;
    if (bytes == 0 || bytes > 0xFFFFFFFFULL) return 0;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes));
    if (!h) return 0;
    void FAR* p = GlobalLock(h);
    if (!p) {
        GlobalFree(h);
        return 0;
    }
    *data = p;
    return h;
}

void FreeBlock(HGLOBAL h) {
    if (!h) return;
    GlobalUnlock(h);
    GlobalFree(h);
}

// Replaces the block by one of newLimit items holding the first count items.
template <class T>
bool Reallocate(HGLOBAL& handle, T FAR*& data, uint64_t newLimit, uint64_t count) {
    // Handle and data change only once the new block is filled; until then the old block is
    // untouched. The caller must pass a count no greater than newLimit, which both limit setters
    // ensure by raising the limit to count.
    void FAR* fresh = nullptr;
    HGLOBAL h = NewBlock(newLimit, sizeof(T), &fresh);
    if (!h) return false;
    if (data && count) std::memcpy(fresh, data, size_t(count) * sizeof(T));
    FreeBlock(handle);
    handle = h;
    data = static_cast<T FAR*>(fresh);
    return true;
}

} // namespace

// ---- TLargeCollection ----

TLargeCollection::TLargeCollection(int16_t FAR* result, uint32_t aLimit, uint32_t aDelta)
    : delta(aDelta) {
    int16_t r = setLimit(aLimit);
    if (result) *result = r;
}

TLargeCollection::TLargeCollection(uint32_t aLimit, uint32_t aDelta) : delta(aDelta) {
    setLimit(aLimit);
}

// Starts with no block and a delta of 0, so insertions fail until setLimit has been given a limit
// above 0: atInsert asks for 0 + 0 items, gets no block and returns -1.
TLargeCollection::TLargeCollection() {}

TLargeCollection::~TLargeCollection() {
    // Owned items go first, because their pointers are read from the block that is freed next. A
    // caller that keeps the items must clear shouldDelete, which starts as 1.
    if (shouldDelete) freeAll();
    FreeBlock(hItems);
    hItems = 0;
    items = nullptr;
}

void FAR* TLargeCollection::at(uint32_t index) const {
    if (!hItems || index >= count) return nullptr;
    return items[index];
}

int32_t TLargeCollection::indexOf(const void FAR* item) const {
    if (!hItems) return -1;
    for (uint32_t i = 0; i < count; ++i)
        if (items[i] == item) return int32_t(i);
    return -1;
}

int32_t TLargeCollection::insert(void FAR* item) {
    uint32_t index = count;
    if (atInsert(index, item) != 0) return -1;
    return int32_t(index);
}

int16_t TLargeCollection::atInsert(uint32_t index, void FAR* item) {
    if (index > count) return -1;
    if (count == limit) {
        // Added in 64 bits, so a large delta fails the MaxLimit test instead of wrapping to a
        // small limit.
        uint64_t wanted = uint64_t(count) + delta;
        if (wanted > MaxLimit) return -1;
        if (int16_t r = setLimit(uint32_t(wanted))) return r;
    }
    // A delta of 0 cannot make room.
    if (!hItems || count >= limit) return -1;
    // The ranges overlap, hence memmove. With count 5 and index 2, items 2 to 4 move to 3 to 5; at
    // index == count nothing moves and the item is appended.
    std::memmove(&items[index + 1], &items[index], size_t(count - index) * sizeof(void FAR*));
    items[index] = item;
    ++count;
    return 0;
}

int16_t TLargeCollection::atPut(uint32_t index, void FAR* item) {
    if (!hItems || index >= count) return -1;
    items[index] = item;
    return 0;
}

int16_t TLargeCollection::atRemove(uint32_t index) {
    if (!hItems || index >= count) return -1;
    std::memmove(&items[index], &items[index + 1], size_t(count - index - 1) * sizeof(void FAR*));
    --count;
    return 0;
}

int16_t TLargeCollection::remove(void FAR* item) {
    int32_t index = indexOf(item);
    if (index < 0) return -1;
    return atRemove(uint32_t(index));
}

int16_t TLargeCollection::atFree(uint32_t index) {
    void FAR* item = at(index);
    if (!item) return -1;
    // The slot goes before the memory does, so the collection does not hold the pointer while it
    // is freed. A stored null is refused above and keeps its slot.
    int16_t r = atRemove(index);
    if (r == 0) freeItem(item);
    return r;
}

int16_t TLargeCollection::free(void FAR* item) {
    int16_t r = remove(item);
    if (r != 0) return r;
    return freeItem(item);
}

// The block and limit stay, ready for new items; count drops to 0 only after the whole loop.
int16_t TLargeCollection::freeAll() {
    if (hItems)
        for (uint32_t i = 0; i < count; ++i)
            if (int16_t r = freeItem(items[i])) return r;
    count = 0;
    return 0;
}

int16_t TLargeCollection::freeItem(void FAR* item) {
    LibraryPool().Delete(item);
    return 0;
}

// Only an answer of exactly 1 is a match; with other non-zero values the search goes on.
void FAR* TLargeCollection::firstThat(TLargeTestFunc test, void FAR* arg) const {
    if (!hItems || !test) return nullptr;
    for (uint32_t i = 0; i < count; ++i)
        if (test(items[i], arg) == 1) return items[i];
    return nullptr;
}

void FAR* TLargeCollection::lastThat(TLargeTestFunc test, void FAR* arg) const {
    if (!hItems || !test) return nullptr;
    // The test comes before the decrement, so with count 3 the loop visits 2, 1, 0 and ends
    // without using a wrapped unsigned index.
    for (uint32_t i = count; i-- > 0;)
        if (test(items[i], arg) == 1) return items[i];
    return nullptr;
}

int16_t TLargeCollection::forEach(TLargeActionFunc action, void FAR* arg) const {
    if (!hItems) return -1;
    if (action)
        for (uint32_t i = 0; i < count; ++i)
            action(items[i], arg);
    return 0;
}

int16_t TLargeCollection::setLimit(uint32_t aLimit) {
    // Items are not cut off: with 5 items, a limit of 0 becomes 5. The block is therefore freed
    // below only when the collection is empty.
    if (aLimit < count) aLimit = count;
    if (aLimit > MaxLimit) return -1;
    if (aLimit == limit) return 0;
    if (aLimit == 0) {
        FreeBlock(hItems);
        hItems = 0;
        items = nullptr;
        count = limit = 0;
        return 0;
    }
    if (!Reallocate(hItems, items, aLimit, count)) return -1;
    limit = aLimit;
    return 0;
}

// ---- TIntegerArray ----

TIntegerArray::TIntegerArray(int32_t aLimit, int32_t aDelta) : delta(aDelta) { SetLimit(aLimit); }

TIntegerArray::~TIntegerArray() {
    FreeBlock(hData);
    hData = 0;
    data = nullptr;
}

int16_t TIntegerArray::Grow() {
    if (count < limit) return 0;
    // With a delta of 0 at count 10 and limit 10, SetLimit(10) succeeds without changing anything;
    // the last test turns that into -1.
    int64_t wanted = int64_t(count) + delta;
    if (wanted < 0 || wanted > MaxLimit) return -1;
    if (int16_t r = SetLimit(int32_t(wanted))) return r;
    return count < limit ? 0 : -1;
}

int16_t TIntegerArray::Add(const int16_t FAR* value) {
    if (!value) return -1;
    if (int16_t r = Grow()) return r;
    if (!hData) return -1;
    data[count++] = *value;
    return 0;
}

int16_t TIntegerArray::At(int32_t index, int16_t FAR* value) const {
    if (!hData || index < 0 || index >= count || !value) return -1;
    *value = data[index];
    return 0;
}

// With count 3, limit 4 and delta 2, storing at index 10 finds 5 too small and sets the limit to
// 11; zeros fill 3 to 10 and the value then replaces the last. An array with no block is refused,
// whereas Add can create one.
int16_t TIntegerArray::AtPut(int32_t index, const int16_t FAR* value) {
    if (!hData || !value || index < 0) return -1;
    if (index >= limit) {
        // One step to the size needed, not one delta at a time.
        int64_t wanted = int64_t(count) + delta;
        if (wanted <= index) wanted = int64_t(index) + 1;
        if (wanted > MaxLimit || SetLimit(int32_t(wanted)) != 0) return -1;
    }
    static const int16_t zero = 0;
    while (index >= count)
        if (Add(&zero) != 0) return -1;
    data[index] = *value;
    return 0;
}

int16_t TIntegerArray::AtRemove(int32_t index) {
    if (!hData || index < 0 || index >= count) return -1;
    std::memmove(&data[index], &data[index + 1], size_t(count - index - 1) * sizeof(int16_t));
    --count;
    return 0;
}

int16_t TIntegerArray::AtInsert(int32_t index, const int16_t FAR* value) {
    if (!value) return -1;
    if (int16_t r = Grow()) return r;
    if (index < 0) index = 0;
    if (index > count) index = count;
    if (!hData) return -1;
    std::memmove(&data[index + 1], &data[index], size_t(count - index) * sizeof(int16_t));
    ++count;
    data[index] = *value;
    return 0;
}

int16_t TIntegerArray::AtReplace(int32_t index, const int16_t FAR* value) {
    if (!hData || !value || index < 0 || index >= count) return -1;
    data[index] = *value;
    return 0;
}

int16_t TIntegerArray::SetLimit(int32_t aLimit) {
    if (aLimit < count && aLimit >= 0) aLimit = count;
    // A negative limit skips the clamp above and fails here, since -1 cast to unsigned is
    // 4294967295.
    if (uint32_t(aLimit) > uint32_t(MaxLimit)) return -1;
    if (aLimit == limit) return 0;
    if (aLimit == 0) {
        FreeBlock(hData);
        hData = 0;
        data = nullptr;
        count = limit = 0;
        return 0;
    }
    if (!Reallocate(hData, data, uint64_t(aLimit), uint64_t(count))) return -1;
    limit = aLimit;
    return 0;
}
