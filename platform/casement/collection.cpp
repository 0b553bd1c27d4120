// The untyped collection.  Its item array lives in the window class
// library's pool.
#include "nscoll.h"

#include <cstring>

#include "casementstate.h"

namespace {

// Stores untyped pointers in an ordered array that grows by delta. Insertions pass through
// atInsert and changes of capacity through setLimit, which moves the pointers to a new pool block.
// Failures return -1 or null and leave their code in lastErr, which all collections share and
// which a later success does not clear. While shouldDelete is set, the destructor frees the items
// as well as the array.
TCollectionError lastErr = {0, 0};

void ClearCollectionError() { lastErr = {0, 0}; }

win16::detail::ResetHook resetError(ClearCollectionError);

} // namespace

SMARTHEAP_CLASS_NEW_IMPL(TNSCollection)

TNSCollection::TNSCollection() : items(nullptr), count(0), limit(0), delta(0), shouldDelete(TRUE) {}

// A negative delta becomes 0, which gives a collection of fixed size. The limit starts at 0 so
// that setLimit sees a change and allocates.
TNSCollection::TNSCollection(ccIndex aLimit, ccIndex aDelta)
    : items(nullptr), count(0), limit(0), delta(aDelta > 0 ? aDelta : 0), shouldDelete(TRUE) {
    setLimit(aLimit);
}

TNSCollection::~TNSCollection() {
    if (shouldDelete) freeAll();
    // setLimit never goes below count, so count must be 0 for the array to be released.
    count = 0;
    setLimit(0);
}

void TNSCollection::error(ccIndex code, ccIndex info) { lastErr = {code, info}; }

TCollectionError TNSCollection::lastError() { return lastErr; }

void TNSCollection::clearError() { ClearCollectionError(); }

void* TNSCollection::at(ccIndex index) const {
    if (index < 0 || index >= count) {
        error(coIndexError, index);
        return nullptr;
    }
    return items[index];
}

ccIndex TNSCollection::indexOf(void* item) {
    for (ccIndex i = 0; i < count; ++i)
        if (items[i] == item) return i;
    return -1;
}

ccIndex TNSCollection::insert(void* item) {
    ccIndex index = count;
    return atInsert(index, item) == 0 ? index : -1;
}

// An index equal to count appends; anything beyond it would leave a gap and is refused.
ccIndex TNSCollection::atInsert(ccIndex index, void* item) {
    if (index < 0 || index > count) {
        error(coIndexError, index);
        return -1;
    }
    if (count >= limit) {
        // Grow by delta, computed wide so that it cannot wrap.
        int32_t wanted = static_cast<int32_t>(count) + delta;
        // With count 10 and delta 5 the new limit is 15. If the allocation fails the limit stays
        // at 10, and the next test reports the overflow.
        if (delta > 0 && count < maxCollectionSize)
            setLimit(static_cast<ccIndex>(wanted > maxCollectionSize ? maxCollectionSize : wanted));
        if (count >= limit) {
            error(coOverflow, count);
            return -1;
        }
    }
    std::memmove(items + index + 1, items + index, sizeof(void*) * (count - index));
    items[index] = item;
    ++count;
    return 0;
}

ccIndex TNSCollection::atPut(ccIndex index, void* item) {
    if (index < 0 || index >= count) {
        error(coIndexError, index);
        return -1;
    }
    items[index] = item;
    return 0;
}

ccIndex TNSCollection::atRemove(ccIndex index) {
    if (index < 0 || index >= count) {
        error(coIndexError, index);
        return -1;
    }
    // Lowered first, so that count - index is the number of items behind the removed one: 5 items
    // and index 1 give 4 - 1 = 3 to move.
    --count;
    std::memmove(items + index, items + index + 1, sizeof(void*) * (count - index));
    return 0;
}

ccIndex TNSCollection::remove(void* item) {
    ccIndex index = indexOf(item);
    return index < 0 ? -1 : atRemove(index);
}

// Forgets the items without freeing them and keeps the array for reuse.
void TNSCollection::removeAll() { count = 0; }

// An item that is not in the collection is not freed.
ccIndex TNSCollection::free(void* item) {
    if (remove(item) != 0) return -1;
    freeItem(item);
    return 0;
}

void TNSCollection::freeAll() {
    for (ccIndex i = 0; i < count; ++i)
        freeItem(items[i]);
    count = 0;
}

// Items must come from the library pool, unless shouldDelete is off and no freeing method is
// called.
void TNSCollection::freeItem(void* item) { LibraryPool().Delete(item); }

// A request below count is raised to it: 3 with 5 items gives 5. The new block is obtained before
// the old one goes, so a failure leaves the collection as it was.
ccIndex TNSCollection::setLimit(ccIndex aLimit) {
    if (aLimit < count) aLimit = count;
    if (aLimit > maxCollectionSize) aLimit = maxCollectionSize;
    if (aLimit == limit) return 0;
    void** block = nullptr;
    if (aLimit > 0) {
        block = static_cast<void**>(LibraryPool().New(sizeof(void*) * aLimit));
        if (!block) {
            error(coOverflow, count);
            return -1;
        }
        if (count > 0) std::memcpy(block, items, sizeof(void*) * count);
    }
    LibraryPool().Delete(items);
    items = block;
    limit = aLimit;
    return 0;
}

// The action must not remove items: those behind would move down and the next would be skipped.
void TNSCollection::forEach(ccAppFunc action, void* arg) {
    if (!action) return;
    for (ccIndex i = 0; i < count; ++i)
        action(items[i], arg);
}

void* TNSCollection::firstThat(ccTestFunc test, void* arg) const {
    if (!test) return nullptr;
    for (ccIndex i = 0; i < count; ++i)
        if (test(items[i], arg)) return items[i];
    return nullptr;
}

void* TNSCollection::lastThat(ccTestFunc test, void* arg) const {
    if (!test) return nullptr;
    for (ccIndex i = count; i-- > 0;)
        if (test(items[i], arg)) return items[i];
    return nullptr;
}
