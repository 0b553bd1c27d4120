// The window class library's collection of untyped items: a growable array
// of pointers with 16-bit counts, limits and indexes.
//
// A bad index or a collection that cannot grow is refused: the operation
// answers null or -1 and the error is kept for lastError(), where the
// platform raised a run-time error.
#pragma once

#include <windows.h>

#include <libpool.h>

typedef int16_t ccIndex;
typedef int (*ccTestFunc)(void* item, void* arg);
typedef void (*ccAppFunc)(void* item, void* arg);

// Item arrays are at most one 64 KB segment of far pointers.
const ccIndex maxCollectionSize = 16380;

enum : ccIndex {
    coIndexError = 1, // index out of range; info = the index
    coOverflow = 2    // no room to grow; info = the count
};

struct TCollectionError {
    ccIndex code; // 0 when none
    ccIndex info;
};

class TNSCollection {
public:
    TNSCollection(ccIndex aLimit, ccIndex aDelta);

    // Index of the first slot holding that same pointer, or -1.
    virtual ccIndex indexOf(void* item);
    // Appends; answers the item's index, or -1 when it cannot be stored.
    virtual ccIndex insert(void* item);
    // Capacity, raised to the count and held to maxCollectionSize; 0 frees the
    // array of an empty collection.  Answers 0, or -1 when no memory.
    virtual ccIndex setLimit(ccIndex aLimit);
    // Releases an owned item's memory; no destructor runs (items are
    // untyped).  Items of an owning collection are blocks from a library's
    // pool or the global memory behind it (objects of the system's classes
    // are); a block from anywhere else is left alone.
    virtual void freeItem(void* item);
    // Frees the items when shouldDelete is set, then the array.
    virtual ~TNSCollection();

    void* at(ccIndex index) const;
    // Each answers 0, or -1 when refused.
    ccIndex atInsert(ccIndex index, void* item);
    ccIndex atPut(ccIndex index, void* item);
    ccIndex atRemove(ccIndex index);
    ccIndex remove(void* item);
    void removeAll();
    // Removes the item and frees it (freeItem).
    ccIndex free(void* item);
    // Frees every item in order, then empties the collection.
    void freeAll();

    void forEach(ccAppFunc action, void* arg);
    // First (last) item for which the test answers non-zero, or null.
    void* firstThat(ccTestFunc test, void* arg) const;
    void* lastThat(ccTestFunc test, void* arg) const;

    ccIndex getCount() const { return count; }

    static TCollectionError lastError();
    static void clearError();

    void** items;
    ccIndex count;
    ccIndex limit;
    ccIndex delta;
    BOOL shouldDelete;

    SMARTHEAP_CLASS_NEW

protected:
    TNSCollection();
    static void error(ccIndex code, ccIndex info);

private:
    TNSCollection(const TNSCollection&) = delete;
    TNSCollection& operator=(const TNSCollection&) = delete;
};
