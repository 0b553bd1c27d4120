/*
 * Checks the pool functions directly: blocks are allocated from a MEM_POOL, asked for their size
 * and owner, and freed by pointer alone, without naming the pool. Pointers that are foreign, stale
 * or null must be refused with FALSE or 0 and not crash. Count and size follow the blocks in use,
 * and freeing a pool takes its remaining blocks with it.
 */
#include <gtest/gtest.h>
#include <smrtheap.h>
#include <win16test.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Frees the pool at the end of the test, with any blocks the test left in it.
struct Pool {
    MEM_POOL p = MemPoolInit(MEM_POOL_SHARED);
    ~Pool() {
        if (p) MemPoolFree(p);
    }
};

} // namespace

TEST(MemPool, BlocksKnowTheirPoolAndSize) {
    Pool a, b;
    ASSERT_TRUE(a.p && b.p);
    void* x = MemAllocPtr(a.p, 100, MEM_FIXED);
    // A block of size 0 is still a real block with its own pointer, and must be freed like others.
    void* y = MemAllocPtr(b.p, 0, MEM_ZEROINIT);
    ASSERT_TRUE(x && y);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(x) % alignof(std::max_align_t), 0u);
    std::memset(x, 0xAB, 100);
    EXPECT_EQ(MemSizePtr(x), 100u);
    EXPECT_EQ(MemSizePtr(y), 0u);
    EXPECT_TRUE(MemCheckPtr(a.p, x));
    EXPECT_FALSE(MemCheckPtr(b.p, x));
    EXPECT_EQ(MemPoolCount(a.p), 1u);
    EXPECT_EQ(MemPoolSize(a.p), 100u);

    EXPECT_TRUE(MemFreePtr(x));
    EXPECT_FALSE(MemCheckPtr(a.p, x));
    EXPECT_EQ(MemPoolCount(a.p), 0u);
    EXPECT_EQ(MemPoolSize(a.p), 0u);
    EXPECT_TRUE(MemFreePtr(y));
}

TEST(MemPool, ZeroInitClearsTheBlock) {
    Pool a;
    auto* z = static_cast<unsigned char*>(MemAllocPtr(a.p, 64, MEM_ZEROINIT));
    ASSERT_NE(z, nullptr);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(z[i], 0) << i;
}

TEST(MemPool, ForeignAndStalePointersAreRefused) {
    Pool a;
    char local[64] = {};
    // Points into the middle of the array, so the bytes on either side of it are the test's own
    // zeros.
    EXPECT_FALSE(MemFreePtr(local + 32));
    EXPECT_FALSE(MemFreePtr(nullptr));
    EXPECT_EQ(MemSizePtr(local + 32), 0u);
    void* x = MemAllocPtr(a.p, 8, MEM_FIXED);
    ASSERT_TRUE(MemFreePtr(x));
    EXPECT_FALSE(MemFreePtr(x)); // twice
    EXPECT_EQ(MemAllocPtr(nullptr, 8, MEM_FIXED), nullptr);
}

TEST(MemPool, FreeingThePoolReleasesItsBlocks) {
    MEM_POOL p = MemPoolInit(0);
    void* blocks[5];
    for (void*& b : blocks)
        b = MemAllocPtr(p, 32, MEM_FIXED);
    MemFreePtr(blocks[2]);
    EXPECT_EQ(MemPoolCount(p), 4u);
    EXPECT_TRUE(MemPoolFree(p));
    // The blocks went with the pool; freeing one now is refused, not a double free.
    EXPECT_FALSE(MemFreePtr(blocks[0]));
}

TEST(MemPool, InjectedFailureAndHugeSizesGiveNull) {
    Pool a;
    // Only the second allocation fails; the first and third succeed. The huge request then fails
    // by its size, which leaves two blocks in the count.
    win16test::FailAllocation(2);
    EXPECT_NE(MemAllocPtr(a.p, 8, MEM_FIXED), nullptr);
    EXPECT_EQ(MemAllocPtr(a.p, 8, MEM_FIXED), nullptr);
    EXPECT_NE(MemAllocPtr(a.p, 8, MEM_FIXED), nullptr);
    EXPECT_EQ(MemAllocPtr(a.p, 0xFFFFFFFFu, MEM_FIXED), nullptr);
    EXPECT_EQ(MemPoolCount(a.p), 2u);
}

// Many blocks freed in a scrambled order: the pool still knows each block in
// use, with its size, and refuses each one already freed.
TEST(MemPool, ManyBlocksFreedInAnyOrderStayKnown) {
    Pool a;
    const size_t n = 20000;
    std::vector<void*> blocks(n);
    // Sizes run from 0 to 96 and repeat, so a block's expected size can be worked out again from
    // its index.
    for (size_t i = 0; i < n; ++i)
        ASSERT_NE(blocks[i] = MemAllocPtr(a.p, MEM_SIZE(i % 97), MEM_FIXED), nullptr);
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    // The fixed seed gives the same order on every run, so a failure can be repeated.
    std::shuffle(order.begin(), order.end(), std::mt19937(17));
    std::vector<bool> freed(n);
    for (size_t k = 0; k < n; ++k) {
        ASSERT_TRUE(MemFreePtr(blocks[order[k]]));
        freed[order[k]] = true;
        // Checking all 20000 blocks after each free would be slow, so it is done every 2500 frees
        // and once more just past the middle, at 10001: nine passes.
        if (k % 2500 != 0 && k != n / 2 + 1) continue;
        for (size_t i = 0; i < n; ++i) {
            ASSERT_EQ(bool(MemCheckPtr(a.p, blocks[i])), !freed[i]) << i;
            ASSERT_EQ(MemSizePtr(blocks[i]), freed[i] ? 0u : MEM_SIZE(i % 97)) << i;
        }
    }
    EXPECT_EQ(MemPoolCount(a.p), 0u);
    EXPECT_EQ(MemPoolSize(a.p), 0u);
}
