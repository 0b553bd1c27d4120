/*
 * Exercises TNSCollection, a growing array of untyped pointers, through insertion, removal,
 * iteration, resizing and failure. Most tests use Plain, which does not own its items, and compare
 * Contents with the expected order, so a failed call must also leave the array as it was. Errors
 * are read from a record shared by the whole class, so tests clear it before they provoke one. The
 * last test uses an owning collection and counts the blocks left in a memory pool.
 */
#include <gtest/gtest.h>
#include <nscoll.h>
#include <win16test.h>

#include <vector>

namespace {

// Each value equals its index, so V(3) is both a distinct address to look up and an item that
// reads as 3.
int vals[8] = {0, 1, 2, 3, 4, 5, 6, 7};
void* V(int i) { return &vals[i]; }

std::vector<int> Contents(const TNSCollection& c) {
    std::vector<int> out;
    for (ccIndex i = 0; i < c.getCount(); ++i)
        out.push_back(*static_cast<int*>(c.items[i]));
    return out;
}

// A collection of plain items that it does not own.
struct Plain : TNSCollection {
    // The items are addresses inside a static array, not allocated blocks, so the collection must
    // not treat them as its own to free.
    Plain(ccIndex limit, ccIndex delta) : TNSCollection(limit, delta) { shouldDelete = FALSE; }
};

// Any nonzero answer counts as a match for firstThat and lastThat.
int IsOdd(void* item, void*) { return *static_cast<int*>(item) % 2; }
int Equals(void* item, void* arg) { return *static_cast<int*>(item) == *static_cast<int*>(arg); }
void Sum(void* item, void* arg) { *static_cast<int*>(arg) += *static_cast<int*>(item); }

} // namespace

TEST(TNSCollection, InsertAtAndIndexOf) {
    Plain c(2, 2);
    EXPECT_EQ(c.limit, 2);
    EXPECT_EQ(c.delta, 2);
    EXPECT_TRUE(TNSCollection(1, 1).shouldDelete); // owns its items unless told otherwise
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(c.insert(V(i)), i - 1);
    EXPECT_EQ(c.getCount(), 5);
    // The limit goes from 2 to 4 at the third insertion and from 4 to 6 at the fifth.
    EXPECT_EQ(c.limit, 6); // grew by the delta each time it was full
    EXPECT_EQ(c.at(0), V(1));
    EXPECT_EQ(c.at(4), V(5));
    EXPECT_EQ(c.indexOf(V(3)), 2);
    EXPECT_EQ(c.indexOf(V(7)), -1);
}

TEST(TNSCollection, InsertPutRemoveKeepOrder) {
    Plain c(10, 5);
    c.insert(V(1));
    c.insert(V(3));
    EXPECT_EQ(c.atInsert(1, V(2)), 0);
    EXPECT_EQ(c.atInsert(0, V(0)), 0);
    EXPECT_EQ(c.atInsert(4, V(4)), 0); // at the count: appends
    EXPECT_EQ(Contents(c), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(c.atPut(2, V(7)), 0);
    EXPECT_EQ(c.atRemove(0), 0);
    EXPECT_EQ(Contents(c), (std::vector<int>{1, 7, 3, 4}));
    // Removes by pointer, where atRemove takes an index; 3 stood at index 2 of {1, 7, 3, 4}.
    EXPECT_EQ(c.remove(V(3)), 0);
    EXPECT_EQ(c.remove(V(3)), -1); // no longer there
    EXPECT_EQ(Contents(c), (std::vector<int>{1, 7, 4}));
    c.removeAll();
    EXPECT_EQ(c.getCount(), 0);
    // Emptying the collection keeps its array, so the limit stays where it was.
    EXPECT_EQ(c.limit, 10);
}

TEST(TNSCollection, IteratorsVisitInOrder) {
    Plain c(8, 0);
    for (int i = 1; i <= 6; ++i)
        c.insert(V(i));
    int sum = 0;
    c.forEach(Sum, &sum);
    EXPECT_EQ(sum, 21);
    EXPECT_EQ(c.firstThat(IsOdd, nullptr), V(1));
    // The search runs from the end: 6 is even, so 5 is the first match met.
    EXPECT_EQ(c.lastThat(IsOdd, nullptr), V(5));
    int four = 4, nine = 9;
    EXPECT_EQ(c.firstThat(Equals, &four), V(4));
    EXPECT_EQ(c.firstThat(Equals, &nine), nullptr);
    EXPECT_EQ(c.lastThat(Equals, &nine), nullptr);
}

TEST(TNSCollection, BadIndexesAnswerNullAndRecordTheError) {
    Plain c(4, 4);
    c.insert(V(1));
    struct Case {
        const char* what;
        ccIndex result;
        ccIndex index;
    };
    // The error record outlives a collection, so an error from an earlier test could otherwise
    // pass for this one.
    TNSCollection::clearError();
    EXPECT_EQ(c.at(1), nullptr);
    EXPECT_EQ(TNSCollection::lastError().code, coIndexError);
    EXPECT_EQ(TNSCollection::lastError().info, 1);
    // A braced list is evaluated from left to right, so the calls run in the order written and
    // atRemove(1) is the last to record its index. That is why the info checked below is 1.
    const Case cases[] = {
        {"atInsert past the count", c.atInsert(2, V(2)), 2},
        {"atInsert negative", c.atInsert(-1, V(2)), -1},
        {"atPut at the count", c.atPut(1, V(2)), 1},
        {"atRemove negative", c.atRemove(-3), -3},
        {"atRemove at the count", c.atRemove(1), 1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.result, -1) << k.what;
    EXPECT_EQ(TNSCollection::lastError().code, coIndexError);
    EXPECT_EQ(TNSCollection::lastError().info, 1);
    EXPECT_EQ(c.at(-1), nullptr);
    EXPECT_EQ(Contents(c), (std::vector<int>{1}));
}

TEST(TNSCollection, AFullCollectionThatCannotGrowRefusesTheItem) {
    // A delta of 0 forbids growth, so the third item finds no room.
    Plain c(2, 0);
    EXPECT_EQ(c.insert(V(1)), 0);
    EXPECT_EQ(c.insert(V(2)), 1);
    TNSCollection::clearError();
    EXPECT_EQ(c.insert(V(3)), -1);
    EXPECT_EQ(c.atInsert(0, V(3)), -1);
    EXPECT_EQ(TNSCollection::lastError().code, coOverflow);
    EXPECT_EQ(Contents(c), (std::vector<int>{1, 2}));
    EXPECT_EQ(c.limit, 2);
}

TEST(TNSCollection, StopsAtThePlatformsLargestSize) {
    // Starts one short of the maximum, so the last insertion of the loop must grow the array, and
    // a full step of 100 would pass the maximum.
    Plain c(maxCollectionSize - 1, 100);
    EXPECT_EQ(TNSCollection(30000, 1).limit, maxCollectionSize);
    // The eight addresses come round again and again; the collection accepts duplicates.
    for (ccIndex i = 0; i < maxCollectionSize; ++i)
        ASSERT_EQ(c.insert(V(i % 8)), i);
    EXPECT_EQ(c.limit, maxCollectionSize); // the last growth was cut to the maximum
    TNSCollection::clearError();
    EXPECT_EQ(c.insert(V(0)), -1);
    EXPECT_EQ(TNSCollection::lastError().code, coOverflow);
    EXPECT_EQ(c.getCount(), maxCollectionSize);
    EXPECT_EQ(c.at(maxCollectionSize - 1), V((maxCollectionSize - 1) % 8));
}

TEST(TNSCollection, SetLimit) {
    Plain c(4, 4);
    for (int i = 0; i < 3; ++i)
        c.insert(V(i));
    // A limit below the count would drop items, so asking for 1 with three items held gives 3.
    EXPECT_EQ(c.setLimit(1), 0);
    EXPECT_EQ(c.limit, 3); // raised to the count
    EXPECT_EQ(c.setLimit(50), 0);
    EXPECT_EQ(c.limit, 50);
    EXPECT_EQ(Contents(c), (std::vector<int>{0, 1, 2}));

    // No memory for a new array: nothing changes.
    win16test::FailAllocation(1);
    // The old array has to stay in use until the new one is obtained, or this failure would lose
    // the three items.
    EXPECT_EQ(c.setLimit(100), -1);
    EXPECT_EQ(c.limit, 50);
    EXPECT_EQ(Contents(c), (std::vector<int>{0, 1, 2}));

    c.removeAll();
    // With no items a limit of 0 is allowed, and it gives up the array itself.
    EXPECT_EQ(c.setLimit(0), 0);
    EXPECT_EQ(c.items, nullptr);
    EXPECT_EQ(c.limit, 0);
    EXPECT_EQ(c.insert(V(1)), 0); // grows again from nothing
    // From a limit of 0, one growth step adds the delta of 4.
    EXPECT_EQ(c.limit, 4);
}

TEST(TNSCollection, GrowthWithoutMemoryRefusesTheItem) {
    Plain c(1, 1);
    c.insert(V(1));
    win16test::FailAllocation(1);
    // The single slot is taken, so this insertion needs a new array and meets the failed
    // allocation.
    EXPECT_EQ(c.insert(V(2)), -1);
    EXPECT_EQ(Contents(c), (std::vector<int>{1}));
}

TEST(TNSCollection, AnOwningCollectionFreesItsBlocks) {
    TLibraryPool& pool = *new TLibraryPool("ITEMS"); // the items' library
    ASSERT_TRUE(pool.Open());
    {
        TNSCollection c(4, 4);
        void* kept = pool.New(16);
        c.insert(kept);
        c.insert(pool.New(16));
        c.insert(pool.New(16));
        EXPECT_EQ(MemPoolCount(pool.Pool()), 3u);
        // Removes the item and frees its block too, so both the pool's count and the collection's
        // count drop from 3 to 2.
        EXPECT_EQ(c.free(c.at(1)), 0);
        EXPECT_EQ(MemPoolCount(pool.Pool()), 2u);
        EXPECT_EQ(c.getCount(), 2);
        EXPECT_EQ(c.free(V(1)), -1); // not an item: nothing is freed
        // The block must leave the collection before the pool frees it, or the destructor would
        // free it a second time.
        c.remove(kept);
        pool.Delete(kept);
        c.insert(V(1)); // no block of any pool: left alone at destruction
    }
    // Of the three blocks, one went through free and one through the pool's Delete; the
    // collection's destructor freed the last.
    EXPECT_EQ(MemPoolCount(pool.Pool()), 0u);
    pool.Close();
    delete &pool;
}
