// Collections and integer arrays in global blocks past 64 KB, and shared
// text blocks.
#include <charref.h>
#include <gtest/gtest.h>
#include <hugecoll.h>
#include <win16test.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Makes distinct addresses that are not null for n from 1 up. They point to nothing, so a
// collection holding them must never free or follow them.
void* Fake(uintptr_t n) { return reinterpret_cast<void*>(n * 16); }

// An item as the library's allocator would hand it out before its pool
// opens: a global block at offset 0.
void* GlobalItem() { return GlobalLock(GlobalAlloc(GMEM_MOVEABLE, 32)); }

// A test for firstThat and lastThat. The argument is itself a made-up address: with 16 * 7000 it
// picks the items 7000 and 14000.
int16_t FAR PASCAL IsMultipleOf(void* item, void* arg) {
    return reinterpret_cast<uintptr_t>(item) % reinterpret_cast<uintptr_t>(arg) == 0 ? 1 : 0;
}

void FAR PASCAL Sum(void* item, void* arg) {
    *static_cast<uintptr_t*>(arg) += reinterpret_cast<uintptr_t>(item) / 16;
}

} // namespace

TEST(LargeCollection, HoldsMoreThan64KBOfItemsInOneGlobalBlock) {
    TLargeCollection c(1000, 1000);
    // Without this the destructor would free the made-up addresses. It has to be set before the
    // collection goes out of scope.
    c.shouldDelete = 0;
    // At 4 bytes a pointer this is 80000 bytes, already past 65536; wider pointers only add to
    // that.
    const uint32_t n = 20000;
    for (uint32_t i = 0; i < n; ++i)
        ASSERT_EQ(c.insert(Fake(i + 1)), int32_t(i));
    EXPECT_EQ(c.getCount(), n);
    EXPECT_GT(GlobalSize(c.getBlock()), 65536u);
    // The block is exactly as large as the limit asks, not the count.
    EXPECT_EQ(GlobalSize(c.getBlock()), c.getLimit() * sizeof(void*));

    // Moves across the whole block keep every item in order.
    ASSERT_EQ(c.atInsert(0, Fake(99999)), 0);
    ASSERT_EQ(c.atInsert(n / 2, Fake(88888)), 0);
    // Note the different answers: insert gives the new index, atInsert gives 0 for success.
    EXPECT_EQ(c.at(0), Fake(99999));
    EXPECT_EQ(c.at(n / 2), Fake(88888));
    // Item n stood at index n - 1. Two insertions in front of it moved it to n + 1.
    EXPECT_EQ(c.indexOf(Fake(n)), int32_t(n + 1));
    ASSERT_EQ(c.remove(Fake(88888)), 0);
    ASSERT_EQ(c.atRemove(0), 0);
    for (uint32_t i = 0; i < n; ++i)
        ASSERT_EQ(c.at(i), Fake(i + 1)) << i;
    // An index equal to the count is already outside and gives null.
    EXPECT_EQ(c.at(n), nullptr);

    EXPECT_EQ(c.firstThat(IsMultipleOf, reinterpret_cast<void*>(16 * 7000)), Fake(7000));
    // The search runs from the end: of the multiples of 7000 up to 20000, 14000 is the last.
    EXPECT_EQ(c.lastThat(IsMultipleOf, reinterpret_cast<void*>(16 * 7000)), Fake(14000));
    EXPECT_EQ(c.firstThat(IsMultipleOf, reinterpret_cast<void*>(16 * 30000)), nullptr);
    uintptr_t sum = 0;
    EXPECT_EQ(c.forEach(Sum, &sum), 0);
    // The sum of 1 to n, here 200010000. A skipped or repeated item would almost certainly change
    // it.
    EXPECT_EQ(sum, uintptr_t(n) * (n + 1) / 2);
}

TEST(LargeCollection, SetLimitCases) {
    int16_t result = 99;
    TLargeCollection c(&result, 4, 2);
    // This constructor reports through its first argument. The 99 shows that success is written as
    // 0 and not merely left alone.
    EXPECT_EQ(result, 0);
    c.shouldDelete = 0;
    for (uintptr_t i = 1; i <= 3; ++i)
        c.insert(Fake(i));

    EXPECT_EQ(c.setLimit(1), 0); // below the count: the count
    EXPECT_EQ(c.getLimit(), 3u);
    EXPECT_EQ(c.setLimit(3), 0);
    EXPECT_EQ(c.setLimit(TLargeCollection::MaxLimit + 1), -1);
    EXPECT_EQ(c.getLimit(), 3u);

    // A refused block leaves the collection as it was.
    HGLOBAL before = c.getBlock();
    win16test::FailAllocation(1);
    EXPECT_EQ(c.setLimit(100), -1);
    EXPECT_EQ(c.getBlock(), before);
    EXPECT_EQ(c.getLimit(), 3u);
    EXPECT_EQ(c.at(2), Fake(3));
    // So does a growth the platform cannot grant.
    EXPECT_EQ(c.setLimit(TLargeCollection::MaxLimit), -1);
    EXPECT_EQ(c.getCount(), 3u);

    // The fourth insert grows by the delta.
    EXPECT_EQ(c.insert(Fake(4)), 3);
    // Count and limit were both 3, and a delta of 2 makes the new limit 5. The item itself goes to
    // index 3.
    EXPECT_EQ(c.getLimit(), 5u);

    // Emptying the collection comes first, since a limit below the count would be raised to the
    // count and the block would stay.
    c.removeAll();
    EXPECT_EQ(c.setLimit(0), 0);
    EXPECT_EQ(c.getBlock(), HGLOBAL(0));
    EXPECT_EQ(GlobalSize(before), 0u);

    // No block: every operation answers its failure.
    EXPECT_EQ(c.at(0), nullptr);
    EXPECT_EQ(c.indexOf(Fake(1)), -1);
    EXPECT_EQ(c.atPut(0, Fake(1)), -1);
    EXPECT_EQ(c.atRemove(0), -1);
    EXPECT_EQ(c.atFree(0), -1);
    EXPECT_EQ(c.forEach(Sum, nullptr), -1);
    EXPECT_EQ(c.firstThat(IsMultipleOf, Fake(1)), nullptr);
}

TEST(LargeCollection, BadIndexesAndAbsentItemsChangeNothing) {
    TLargeCollection c(2, 0);
    c.shouldDelete = 0;
    EXPECT_EQ(c.insert(Fake(1)), 0);
    EXPECT_EQ(c.insert(Fake(2)), 1);
    // A delta of 0 cannot grow a full collection.
    EXPECT_EQ(c.insert(Fake(3)), -1);
    EXPECT_EQ(c.atInsert(0, Fake(3)), -1);
    EXPECT_EQ(c.getCount(), 2u);

    EXPECT_EQ(c.remove(Fake(9)), -1);
    EXPECT_EQ(c.atRemove(2), -1);
    // The largest index there is. Adding 1 to it would wrap to 0, so it has to be compared with
    // the count as it stands.
    EXPECT_EQ(c.atRemove(uint32_t(-1)), -1);
    EXPECT_EQ(c.atPut(2, Fake(9)), -1);
    EXPECT_EQ(c.atInsert(5, Fake(9)), -1);
    EXPECT_EQ(c.at(0), Fake(1));
    EXPECT_EQ(c.at(1), Fake(2));
    EXPECT_EQ(c.getCount(), 2u);

    // Null is allowed as an item and counts as one. Freeing it fails and leaves it in its place.
    EXPECT_EQ(c.atPut(1, nullptr), 0);
    EXPECT_EQ(c.atFree(1), -1); // a null item is not freed
    EXPECT_EQ(c.getCount(), 2u);

    TLargeCollection d;
    EXPECT_EQ(d.getBlock(), HGLOBAL(0));
    EXPECT_EQ(d.insert(Fake(1)), -1); // delta 0 and no block
}

TEST(LargeCollection, FreesOwnedItems) {
    void* a = GlobalItem();
    void* b = GlobalItem();
    void* c = GlobalItem();
    // The handles are taken while the items are alive. After a free they are what the test can
    // still ask about, since the size of a freed block is 0.
    HGLOBAL ha = GlobalPtrHandle(a), hb = GlobalPtrHandle(b), hc = GlobalPtrHandle(c);
    {
        // The collection is left to delete its items, as shouldDelete is not cleared here.
        TLargeCollection coll(4, 4);
        coll.insert(a);
        coll.insert(b);
        coll.insert(c);
        EXPECT_EQ(coll.free(b), 0);
        EXPECT_EQ(GlobalSize(hb), 0u);
        // The first call both removed and freed the item, so the second does not find it and
        // cannot free it twice.
        EXPECT_EQ(coll.free(b), -1);
        EXPECT_EQ(coll.atFree(0), 0);
        EXPECT_EQ(GlobalSize(ha), 0u);
        // After both frees the last item has moved down to index 0. It stays allocated until the
        // scope ends.
        EXPECT_EQ(coll.at(0), c);
        EXPECT_NE(GlobalSize(hc), 0u);
    }
    EXPECT_EQ(GlobalSize(hc), 0u); // the destructor freed the rest
}

TEST(IntegerArray, KeepsItsLimitUntilFullThenGrowsByTheDelta) {
    TIntegerArray a(100, 25);
    HGLOBAL block = a.hData;
    for (int16_t i = 0; i < 100; ++i)
        ASSERT_EQ(a.Add(&i), 0);
    // The same handle and limit after 100 additions show that nothing grew while there was room.
    EXPECT_EQ(a.hData, block);
    EXPECT_EQ(a.GetLimit(), 100);
    int16_t v = 100;
    ASSERT_EQ(a.Add(&v), 0);
    // The 101st value needs room, so the limit rises by the delta: 100 + 25 = 125.
    EXPECT_EQ(a.GetLimit(), 125);
    EXPECT_EQ(a.GetCount(), 101);
    EXPECT_EQ(a.Add(nullptr), -1);
}

TEST(IntegerArray, IndexedOperationsCases) {
    TIntegerArray a(1, 2);
    int16_t seven = 7;
    // Putting a value past the end grows the array and fills the gap with zeros: index 5 in an
    // empty array gives five zeros and the 7, a count of 6.
    ASSERT_EQ(a.AtPut(5, &seven), 0);
    std::vector<int16_t> got;
    for (int32_t i = 0; i < a.GetCount(); ++i) {
        int16_t v = -1;
        ASSERT_EQ(a.At(i, &v), 0);
        got.push_back(v);
    }
    EXPECT_EQ(got, (std::vector<int16_t>{0, 0, 0, 0, 0, 7}));

    int16_t one = 1, nine = 9;
    ASSERT_EQ(a.AtInsert(-3, &one), 0);   // clamped to 0
    ASSERT_EQ(a.AtInsert(100, &nine), 0); // appended
    int16_t v = 0;
    a.At(0, &v);
    EXPECT_EQ(v, 1);
    a.At(a.GetCount() - 1, &v);
    EXPECT_EQ(v, 9);
    EXPECT_EQ(a.GetCount(), 8);

    struct Bad {
        const char* what;
        int16_t result;
    };
    int16_t out = 0;
    // The calls run while this list is built, before the loop starts. The count of 8 checked
    // afterwards shows that none of them changed the array.
    for (const Bad& b :
         {Bad{"At past the end", a.At(8, &out)}, Bad{"At negative", a.At(-1, &out)},
          Bad{"AtPut negative", a.AtPut(-1, &one)}, Bad{"AtPut null", a.AtPut(0, nullptr)},
          Bad{"AtRemove past the end", a.AtRemove(8)}, Bad{"AtRemove negative", a.AtRemove(-1)},
          Bad{"AtReplace past the end", a.AtReplace(8, &one)},
          Bad{"AtReplace null", a.AtReplace(0, nullptr)},
          Bad{"AtInsert null", a.AtInsert(0, nullptr)}, Bad{"SetLimit negative", a.SetLimit(-5)},
          Bad{"SetLimit past the bound", a.SetLimit(TIntegerArray::MaxLimit + 1)},
          Bad{"AtPut beyond the platform", a.AtPut(0x7FFFFFF0, &one)}})
        EXPECT_EQ(b.result, -1) << b.what;
    EXPECT_EQ(a.GetCount(), 8);

    EXPECT_EQ(a.SetLimit(2), 0); // below the count: the count
    EXPECT_EQ(a.GetLimit(), 8);

    TIntegerArray empty(0, 10);
    // AtPut needs a block to start from, even though it can grow an existing one. Add makes the
    // first block itself, as large as the delta.
    EXPECT_EQ(empty.AtPut(0, &one), -1); // no block yet
    EXPECT_EQ(empty.Add(&one), 0);       // grows one
    EXPECT_EQ(empty.GetLimit(), 10);

    TIntegerArray fixed(1, 0);
    EXPECT_EQ(fixed.Add(&one), 0);
    // With a delta of 0 the array can hold only its first limit, here one value.
    EXPECT_EQ(fixed.Add(&one), -1);
    EXPECT_EQ(fixed.AtInsert(0, &one), -1);
    EXPECT_EQ(fixed.GetCount(), 1);
}

// Random operations against a vector, in a block well past 64 KB.
TEST(IntegerArray, AgreesWithAVectorPast64KB) {
    TIntegerArray a(16, 1000);
    std::vector<int16_t> model;
    // A fixed seed repeats the same run each time, so a failure can be reproduced.
    std::mt19937 rng(7);
    for (int step = 0; step < 60000; ++step) {
        int16_t v = int16_t(rng());
        int32_t size = int32_t(model.size());
        // Of eight equal chances five add, one inserts, one removes and one replaces, so the array
        // gains about 5/8 of a value per step. 60000 steps give some 37500 values of 2 bytes,
        // about 75000 bytes.
        switch (rng() % 8) {
        case 0: {
            // An empty model would mean a division by 0, so the insertion goes to index 0 then.
            // Removing and replacing are skipped for the same reason.
            int32_t i = size ? int32_t(rng() % size) : 0;
            ASSERT_EQ(a.AtInsert(i, &v), 0);
            model.insert(model.begin() + i, v);
            break;
        }
        case 1:
            if (size) {
                int32_t i = int32_t(rng() % size);
                ASSERT_EQ(a.AtRemove(i), 0);
                model.erase(model.begin() + i);
            }
            break;
        case 2:
            if (size) {
                int32_t i = int32_t(rng() % size);
                ASSERT_EQ(a.AtReplace(i, &v), 0);
                model[size_t(i)] = v;
            }
            break;
        default:
            ASSERT_EQ(a.Add(&v), 0);
            model.push_back(v);
        }
    }
    EXPECT_GT(GlobalSize(a.hData), 65536u);
    ASSERT_EQ(a.GetCount(), int32_t(model.size()));
    for (size_t i = 0; i < model.size(); ++i) {
        int16_t v = 0;
        ASSERT_EQ(a.At(int32_t(i), &v), 0);
        ASSERT_EQ(v, model[i]) << i;
    }
}

TEST(CharRef, CountsItsHolders) {
    LPSTR block = nullptr;
    ASSERT_EQ(CreateCharRef("Total", &block), 0);
    ASSERT_NE(block, nullptr);
    // The count is the first 4 bytes of the block and the text follows. The lambda holds block by
    // reference, so it also reads the second block made below.
    auto count = [&] { return *reinterpret_cast<int32_t*>(block); };
    // A new block has no holders yet: whoever creates it must call UseCharRef as well to keep it.
    EXPECT_EQ(count(), 0);
    EXPECT_STREQ(GetCharPtr(block), "Total");
    EXPECT_EQ(GetCharPtr(block), block + 4);
    UseCharRef(block);
    UseCharRef(block);
    EXPECT_EQ(count(), 2);
    ReleaseCharRef(block);
    EXPECT_EQ(count(), 1);
    // This takes the count from 1 to 0 and frees the block, so it must not be read again until a
    // new one is made.
    ReleaseCharRef(block); // deleted

    // Released once more than used: the count goes below 0, the block stays.
    ASSERT_EQ(CreateCharRef("x", &block), 0);
    ReleaseCharRef(block);
    EXPECT_EQ(count(), -1);
    EXPECT_STREQ(GetCharPtr(block), "x");
    // Frees the block whatever its count, here -1, which a further release would only lower.
    EXPECT_EQ(DestroyCharRef(block), 0);

    EXPECT_EQ(UseCharRef(nullptr), 0);
    EXPECT_EQ(ReleaseCharRef(nullptr), 0);
    EXPECT_EQ(DestroyCharRef(nullptr), 0);
    EXPECT_EQ(GetCharPtr(nullptr), nullptr);
}

TEST(CharRef, NonTerminatedTextsAndNoMemory) {
    LPSTR block = nullptr;
    ASSERT_EQ(CreateCharRefNonTerm("Price list", &block, 5), 0);
    // The length of 5 cuts "Price list" to "Price", and the terminating zero is added in the copy.
    EXPECT_STREQ(GetCharPtr(block), "Price");
    DestroyCharRef(block);
    ASSERT_EQ(CreateCharRefNonTerm("", &block, 0), 0);
    EXPECT_STREQ(GetCharPtr(block), "");
    DestroyCharRef(block);

    win16test::FailAllocation(1);
    // A pointer that is not null shows that a failed call sets it to null and does not leave the
    // old value to be used.
    block = reinterpret_cast<LPSTR>(1);
    EXPECT_EQ(CreateCharRef("Total", &block), 4316);
    EXPECT_EQ(block, nullptr);
}
