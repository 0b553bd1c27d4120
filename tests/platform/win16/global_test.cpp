/*
 * These tests check the handle table and the global memory calls whose handles share one space of
 * values with it. The table tests add, find and remove entries, up to a full range. The memory
 * tests take blocks through allocation, locking, resizing, change of flags and freeing, and follow
 * the size, lock count and contents on the way. A refused call has to leave the block as it was,
 * and a lock must be given back before a block can be discarded, though not before it is resized
 * or freed.
 */
#include <gtest/gtest.h>
#include <win16test.h>
#include <windows.h>

#include <cstring>
#include <set>
#include <vector>

#include "../../../platform/win16/kernel/handles.h"

using win16::detail::HandleTable;

namespace {

// Stops at the first byte that differs. A length of 0 answers true without touching the pointer.
bool AllBytes(const void* p, DWORD n, uint8_t value) {
    auto b = static_cast<const uint8_t*>(p);
    for (DWORD i = 0; i < n; ++i)
        if (b[i] != value) return false;
    return true;
}

} // namespace

TEST(HandleTable, ValuesAreAboveTheBrushValuesAndDistinctAcrossKinds) {
    HandleTable<int> a;
    HandleTable<int> b; // same range as a: the shared space keeps them apart
    std::set<WORD> seen;
    for (int i = 0; i < 200; ++i) {
        WORD ha = a.Add(i);
        WORD hb = b.Add(-i);
        HGLOBAL hg = GlobalAlloc(GMEM_MOVEABLE, 1);
        // Three handles per round over 200 rounds must give 600 different values, although they
        // come from two tables and the global heap.
        for (WORD h : {ha, hb, static_cast<WORD>(hg)}) {
            EXPECT_GT(h, 0x20);
            EXPECT_TRUE(seen.insert(h).second) << h;
        }
        // A handle of another kind is not found, even by a table of the same type and range, so a
        // mix-up gives null and not somebody else's entry.
        EXPECT_EQ(a.Find(hb), nullptr);
        EXPECT_EQ(b.Find(ha), nullptr);
        EXPECT_EQ(a.Find(hg), nullptr);
        ASSERT_NE(a.Find(ha), nullptr);
        EXPECT_EQ(*a.Find(ha), i);
        EXPECT_EQ(*b.Find(hb), -i);
    }
}

TEST(HandleTable, FreedValuesAreNotReusedAtOnceAndClearRewinds) {
    // The first argument is the lowest value handed out and the second the step between values,
    // hence 0x40 and then 0x44.
    HandleTable<int> t(0x40, 4);
    WORD first = t.Add(1);
    WORD second = t.Add(2);
    EXPECT_EQ(first, 0x40);
    EXPECT_EQ(second, 0x44);
    EXPECT_TRUE(t.Remove(first));
    EXPECT_FALSE(t.Remove(first));
    EXPECT_EQ(t.Find(first), nullptr);
    // The search goes on from the last value and not back to the gap, so a stale copy of first
    // does not at once refer to the new entry. Only Clear goes back to 0x40.
    WORD third = t.Add(3);
    EXPECT_NE(third, first);
    EXPECT_EQ(t.Size(), 2u);
    t.Clear();
    EXPECT_EQ(t.Size(), 0u);
    EXPECT_EQ(t.Find(second), nullptr);
    EXPECT_EQ(t.Add(4), 0x40);
}

TEST(HandleTable, AFullTableAnswersZeroAndWrapsAround) {
    // From 0xFFF0 to 0xFFFF there are 16 values, so the loop fills the table and the seventeenth
    // Add answers 0.
    HandleTable<int> t(0xFFF0);
    std::vector<WORD> hs;
    for (int i = 0; i < 16; ++i)
        hs.push_back(t.Add(i));
    EXPECT_EQ(hs.front(), 0xFFF0);
    EXPECT_EQ(hs.back(), 0xFFFF);
    EXPECT_EQ(t.Add(99), 0);
    EXPECT_TRUE(t.Remove(0xFFF3));
    // The search wraps round to the start of the range, 0xFFF0, and takes the only free value.
    // Here the freed handle is reused, since there is no other left.
    EXPECT_EQ(t.Add(7), 0xFFF3);
    EXPECT_EQ(*t.Find(0xFFF3), 7);
}

struct AllocCase {
    UINT flags;
    DWORD size;
    // Tells whether locks are counted: a fixed block stays at a count of 0 however often it is
    // locked.
    bool moveable;
};

TEST(GlobalAlloc, SizesAreExactAndLocksCountForMoveableBlocks) {
    const AllocCase cases[] = {
        {GMEM_FIXED, 1, false},           {GPTR, 37, false},
        {GMEM_MOVEABLE, 10, true},        {GHND, 65535, true},
        {GHND | GMEM_SHARE, 65536, true}, {GMEM_MOVEABLE, 300000, true},
    };
    // The sizes 65535 and 65536 stand on either side of the 64K limit of a segment, and 300000
    // spans several segments.
    for (const AllocCase& c : cases) {
        SCOPED_TRACE(c.size);
        HGLOBAL h = GlobalAlloc(c.flags, c.size);
        ASSERT_NE(h, 0);
        EXPECT_EQ(GlobalSize(h), c.size);
        auto* p = static_cast<uint8_t*>(GlobalLock(h));
        ASSERT_NE(p, nullptr);
        // Only a block allocated with GMEM_ZEROINIT has defined contents, so the others are not
        // looked at before they are written.
        if (c.flags & GMEM_ZEROINIT) {
            EXPECT_TRUE(AllBytes(p, c.size, 0));
        }
        std::memset(p, 0x5A, c.size); // the whole block is writable
        EXPECT_EQ(GlobalLock(h), p);  // and stays where it is
        if (c.moveable) {
            EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
            // The answer tells whether the block is still locked: going from 2 to 1 gives true,
            // from 1 to 0 false. A false is therefore no sign of failure.
            EXPECT_TRUE(GlobalUnlock(h));
            EXPECT_FALSE(GlobalUnlock(h));
        } else {
            EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
            EXPECT_FALSE(GlobalUnlock(h));
        }
        EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
        EXPECT_FALSE(GlobalUnlock(h)); // never below 0
        EXPECT_EQ(GlobalFlags(h) & GMEM_DDESHARE, c.flags & GMEM_SHARE);
        EXPECT_EQ(GlobalFree(h), 0);
    }
}

TEST(GlobalAlloc, ZeroSizeAndOversizedRequests) {
    // A moveable block of size 0 is a real handle without memory. It counts as discarded and
    // cannot be locked until it is given a size. A fixed block has no such state, so the same
    // request further down answers 0.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(h, 0);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDED);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalLock(h), nullptr);

    // Revived by GlobalReAlloc.
    EXPECT_EQ(GlobalReAlloc(h, 8, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_FALSE(GlobalFlags(h) & GMEM_DISCARDED);
    EXPECT_EQ(GlobalSize(h), 8u);
    void* p = GlobalLock(h);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AllBytes(p, 8, 0));

    // Discarding needs the block unlocked.
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(h), 8u);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDED);
    EXPECT_EQ(GlobalFree(h), 0);

    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0), 0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0xFFFFFFFFu), 0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0x1000000u), 0);
    HGLOBAL f = GlobalAlloc(GMEM_FIXED, 4);
    EXPECT_EQ(GlobalReAlloc(f, 0, GMEM_MOVEABLE), 0); // a fixed block is not discarded
    // A resize that is refused, here to 16 MB, leaves the block at its old size of 4.
    EXPECT_EQ(GlobalReAlloc(f, 0x1000000u, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(f), 4u);
}

TEST(GlobalReAlloc, KeepsTheBytesOfALargeBlock) {
    const DWORD size = 100 * 1024;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    ASSERT_NE(h, 0);
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    // The term i * 7 alone repeats every 256 bytes, so bytes 64K apart would look alike. Adding i
    // >> 16 tells them apart: byte 0 holds 0 and byte 65536 holds 1, so a copy that wrapped at 64K
    // would show.
    for (DWORD i = 0; i < size; ++i)
        p[i] = static_cast<uint8_t>(i * 7 + (i >> 16));

    // Growing while locked keeps the lock count and the bytes; the block may move.
    ASSERT_EQ(GlobalReAlloc(h, 3 * size, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 3 * size);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u);
    GlobalUnlock(h);
    // The block is locked again to get its present address, as the pointer from before the resize
    // may be out of date.
    p = static_cast<uint8_t*>(GlobalLock(h));
    for (DWORD i = 0; i < size; ++i)
        ASSERT_EQ(p[i], static_cast<uint8_t>(i * 7 + (i >> 16))) << i;
    EXPECT_TRUE(AllBytes(p + size, 2 * size, 0));
    GlobalUnlock(h);

    ASSERT_EQ(GlobalReAlloc(h, 1000, 0), h);
    EXPECT_EQ(GlobalSize(h), 1000u);
    p = static_cast<uint8_t*>(GlobalLock(h));
    // Below 65536 the second term of the pattern is 0, so i * 7 is enough here.
    for (DWORD i = 0; i < 1000; ++i)
        ASSERT_EQ(p[i], static_cast<uint8_t>(i * 7)) << i;
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST(GlobalReAlloc, ModifyChangesTheFlagsOnly) {
    HGLOBAL h = GlobalAlloc(GMEM_FIXED, 16);
    // Fifteen characters and the terminating zero fill the 16 bytes exactly. The block is still
    // fixed, so this lock is not counted, which is why the count below is 1 and not 2.
    std::memcpy(GlobalLock(h), "fifteen bytes..", 16);
    // With GMEM_MODIFY the size is ignored, so the 99 does not resize the block, and the contents
    // stay. The call succeeds although the discardable flag is not taken up.
    EXPECT_EQ(GlobalReAlloc(h, 99, GMEM_MODIFY | GMEM_DISCARDABLE), h);
    EXPECT_FALSE(GlobalFlags(h) & GMEM_DISCARDABLE); // fixed blocks stay put

    EXPECT_EQ(GlobalReAlloc(h, 99, GMEM_MODIFY | GMEM_MOVEABLE | GMEM_DISCARDABLE), h);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDABLE);
    EXPECT_EQ(GlobalSize(h), 16u);
    auto* p = static_cast<char*>(GlobalLock(h));
    EXPECT_STREQ(p, "fifteen bytes.."); // now moveable: the lock counts
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u);

    // A size of 0 does not discard the block here, again because GMEM_MODIFY ignores it. Leaving
    // the discardable flag out of the call clears it.
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY), h);
    EXPECT_EQ(GlobalFlags(h), 1u); // not discardable, locked once
    EXPECT_EQ(GlobalSize(h), 16u);
}

TEST(GlobalFree, AnswersZeroOrTheHandleAndFreedHandlesFailSafely) {
    HGLOBAL h = GlobalAlloc(GHND, 32);
    void* p = GlobalLock(h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GlobalFree(h), 0); // locked blocks may be freed
    // A successful free answers 0 and a failed one gives the handle back, so the second call shows
    // that h is no longer known.
    EXPECT_EQ(GlobalFree(h), h);

    // The bad handles are zero, one already freed, one below the values handed out and one that
    // was not allocated here. Each call has to answer its own failure value for all four.
    for (HGLOBAL bad :
         {static_cast<HGLOBAL>(0), h, static_cast<HGLOBAL>(0x1F), static_cast<HGLOBAL>(0xFFFF)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_FALSE(GlobalUnlock(bad));
        EXPECT_EQ(GlobalSize(bad), 0u);
        EXPECT_EQ(GlobalFlags(bad), 0u);
        EXPECT_EQ(GlobalReAlloc(bad, 10, GMEM_MOVEABLE), 0);
        EXPECT_EQ(GlobalReAlloc(bad, 0, GMEM_MODIFY), 0);
        EXPECT_EQ(GlobalHandle(bad), 0u);
    }
    // Only the value of p is looked up. Its address no longer belongs to a block, so there is no
    // handle for it.
    EXPECT_EQ(GlobalPtrHandle(p), 0);
}

TEST(GlobalAlloc, InjectedFailuresFailOneCallAndLoseNothing) {
    win16test::FailAllocation(1);
    EXPECT_EQ(GlobalAlloc(GHND, 10), 0);
    HGLOBAL h = GlobalAlloc(GHND, 10);
    ASSERT_NE(h, 0);
    std::memcpy(GlobalLock(h), "123456789", 10);
    GlobalUnlock(h);

    // The number says which allocation from now on fails. With 2 the resize to 20 succeeds and the
    // one to 40 fails, leaving the block at 20 bytes with its text. The failure is used up by
    // then, so the same resize works at the end.
    win16test::FailAllocation(2);
    EXPECT_EQ(GlobalReAlloc(h, 20, GMEM_MOVEABLE), h);
    EXPECT_EQ(GlobalReAlloc(h, 40, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(h), 20u);
    EXPECT_STREQ(static_cast<char*>(GlobalLock(h)), "123456789");
    EXPECT_EQ(GlobalReAlloc(h, 40, GMEM_MOVEABLE), h);
}

TEST(GlobalPtrHandle, FindsABlockOnlyFromItsStart) {
    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 64);
    HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, 64);
    auto* pf = static_cast<char*>(GlobalLock(fixed));
    auto* pm = static_cast<char*>(GlobalLock(moveable));
    EXPECT_EQ(GlobalPtrHandle(pf), fixed);
    EXPECT_EQ(GlobalPtrHandle(pm), moveable);
    // Only the exact start of a block is matched, so the next byte and the last one, 63, find
    // nothing.
    EXPECT_EQ(GlobalPtrHandle(pm + 1), 0);
    EXPECT_EQ(GlobalPtrHandle(pm + 63), 0);
    EXPECT_EQ(GlobalPtrHandle(nullptr), 0);
    int local = 0;
    EXPECT_EQ(GlobalPtrHandle(&local), 0);
    // The answer packs two words, and here both the low and the high one are the handle itself.
    EXPECT_EQ(GlobalHandle(moveable), MAKELONG(moveable, moveable));

    ASSERT_EQ(GlobalReAlloc(moveable, 5000, GMEM_MOVEABLE), moveable);
    auto* moved = static_cast<char*>(GlobalLock(moveable));
    EXPECT_EQ(GlobalPtrHandle(moved), moveable);
    // Growing need not move the block. If it stayed, the old pointer is still its start and would
    // rightly be found, so the check applies only after a move.
    if (moved != pm) {
        EXPECT_EQ(GlobalPtrHandle(pm), 0);
    }

    GlobalFree(fixed);
    EXPECT_EQ(GlobalPtrHandle(pf), 0);
}
