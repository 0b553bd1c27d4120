/*
 * Checks TLibraryPool through its whole life: before Open, or after a failed one, New takes global
 * memory; once open, it takes blocks from the pool, and Delete and Free tell the kinds apart by
 * the block itself. Classes using the SMARTHEAP_CLASS_NEW macros draw on the one pool that
 * LibraryPool() returns for this program. FailAllocation(n) makes the nth allocation from then on
 * fail, which drives the tests of null results, new handlers and leak counts. The pool, the
 * handler and the injection are shared by all tests, so each must put back what it changes.
 */
#include <failloop.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <libpool.h>
#include <win16test.h>

#include <new>
#include <vector>

// This program's own pool, as a library defines its one.
SMARTHEAP_LIBRARY_POOL("TESTPROG")

namespace {

// GlobalPtrHandle finds no handle for a pointer that is not a global block, so 0 means the block
// came from elsewhere.
bool IsGlobalBlock(const void* p) { return GlobalPtrHandle(p) != 0; }

// Counts its constructions and destructions, so a test can tell whether a constructor ran at all.
// The counters are static and carry over between tests, so a test resets those it reads.
struct Pooled {
    explicit Pooled(int v) : value(v) { ++made; }
    ~Pooled() { ++gone; }
    int value;
    static int made, gone;
    SMARTHEAP_CLASS_NEW
};
int Pooled::made = 0;
int Pooled::gone = 0;

// Closes the pool in its destructor, so it is closed even when a failed ASSERT leaves the test
// early.
struct OpenPool {
    OpenPool() { EXPECT_TRUE(LibraryPool().Open()); }
    ~OpenPool() { LibraryPool().Close(); }
};

int handlerCalls = 0;
void CountingHandler() { ++handlerCalls; }
void ThrowingHandler() { throw std::bad_alloc(); }

// Uninstalls itself after three calls, so that the allocation then fails.
void TiringHandler() {
    if (++handlerCalls == 3) std::set_new_handler(nullptr);
}

// Leaves no handler installed for later tests, however the test ends.
struct HandlerGuard {
    ~HandlerGuard() { std::set_new_handler(nullptr); }
};

} // namespace

SMARTHEAP_CLASS_NEW_IMPL(Pooled)

TEST(LibraryPool, BeforeOpeningBlocksComeFromGlobalMemory) {
    TLibraryPool pool("EARLY");
    void* early = pool.New(40);
    ASSERT_NE(early, nullptr);
    HGLOBAL h = GlobalPtrHandle(early);
    ASSERT_NE(h, 0);
    EXPECT_GE(GlobalSize(h), 40u);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_SHARE);
    EXPECT_EQ(TLibraryPool::OwnerOf(early), nullptr);

    ASSERT_TRUE(pool.Open());
    void* late = pool.New(40);
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(IsGlobalBlock(late));
    EXPECT_STREQ(TLibraryPool::OwnerOf(late), "EARLY");
    // Only the late block counts; the early one was never the pool's.
    EXPECT_EQ(MemPoolCount(pool.Pool()), 1u);

    // Delete tells the two kinds apart.
    pool.Delete(early);
    EXPECT_EQ(GlobalPtrHandle(early), 0);
    pool.Delete(late);
    EXPECT_EQ(MemPoolCount(pool.Pool()), 0u);
    pool.Close();
    EXPECT_FALSE(pool.IsOpen());
}

TEST(LibraryPool, WithoutTheManagerItStaysOnGlobalMemory) {
    TLibraryPool pool("NOMANAGER");
    EXPECT_FALSE(pool.Open("nosuchhp.dll"));
    EXPECT_FALSE(pool.IsOpen());
    void* p = pool.New(16);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(IsGlobalBlock(p));
    pool.Delete(p);
    EXPECT_EQ(GlobalPtrHandle(p), 0);
}

TEST(LibraryPool, OpeningHoldsTheManagerUntilClosed) {
    // Something else may already have the manager loaded, so the test compares usage counts before
    // and after instead of expecting fixed ones.
    HINSTANCE before = GetModuleHandle("SMRTHEAP");
    int usage = before ? GetModuleUsage(before) : 0;
    TLibraryPool pool("HOLDER");
    ASSERT_TRUE(pool.Open());
    HINSTANCE h = GetModuleHandle("SMRTHEAP");
    ASSERT_NE(h, 0);
    EXPECT_EQ(GetModuleUsage(h), usage + 1);
    pool.Close();
    EXPECT_EQ(before ? GetModuleUsage(before) : 0, usage);
}

TEST(LibraryPool, BlocksLeftAtCloseGoWithThePool) {
    TLibraryPool pool("CLOSING");
    ASSERT_TRUE(pool.Open());
    void* p = pool.New(24);
    ASSERT_NE(p, nullptr);
    pool.Close();
    EXPECT_EQ(TLibraryPool::OwnerOf(p), nullptr);
    pool.Delete(p); // late delete of an object the pool took with it: harmless
}

TEST(LibraryPool, ClassObjectsLiveInTheDefiningLibrarysPool) {
    OpenPool open;
    Pooled::made = Pooled::gone = 0;
    Pooled* a = new Pooled(7);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(TLibraryPool::OwnerOf(a), "TESTPROG");
    delete a;
    EXPECT_EQ(Pooled::gone, 1);
    EXPECT_EQ(MemPoolCount(LibraryPool().Pool()), 0u);

    Pooled* arr = new Pooled[3]{Pooled(1), Pooled(2), Pooled(3)};
    ASSERT_NE(arr, nullptr);
    EXPECT_EQ(arr[2].value, 3);
    delete[] arr;
    EXPECT_EQ(MemPoolCount(LibraryPool().Pool()), 0u);

    // A class's own operator new hides the global forms, so placement here depends on the macro
    // supplying one. The storage is on the stack: the destructor is called by hand and nothing is
    // deleted.
    alignas(Pooled) unsigned char place[sizeof(Pooled)];
    Pooled* inPlace = new (place) Pooled(9);
    EXPECT_EQ(static_cast<void*>(inPlace), static_cast<void*>(place));
    inPlace->~Pooled();
}

TEST(LibraryPool, FailedAllocationGivesNullWithoutConstructing) {
    OpenPool open;
    Pooled::made = 0;
    win16test::FailAllocation(1);
    Pooled* p = new Pooled(1);
    // A new expression skips the constructor on null only if its operator new is declared not to
    // throw. Otherwise the constructor would run on a null pointer.
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(Pooled::made, 0);
    Pooled* q = new (std::nothrow) Pooled(2);
    ASSERT_NE(q, nullptr);
    delete q;
}

TEST(LibraryPool, NewHandlerLoopRetriesWhileAHandlerIsInstalled) {
    OpenPool open;
    HandlerGuard guard;

    handlerCalls = 0;
    std::set_new_handler(CountingHandler);
    // The first try fails, the handler runs once, and the second try succeeds because only one
    // failure was asked for.
    win16test::FailAllocation(1);
    void* p = LibraryPool().New(10);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(handlerCalls, 1);
    LibraryPool().Delete(p);

    // Failing for good: the loop ends when the handler gives up.
    handlerCalls = 0;
    std::set_new_handler(TiringHandler);
    // 4 GB is refused at every try. The handler runs after each refusal and removes itself on the
    // third call; with none left the loop stops and gives null.
    EXPECT_EQ(LibraryPool().New(0x100000000ull), nullptr);
    EXPECT_EQ(handlerCalls, 3);

    // A handler that throws does not carry the exception out of the library.
    std::set_new_handler(ThrowingHandler);
    win16test::FailAllocation(1);
    EXPECT_EQ(LibraryPool().New(10), nullptr);
}

TEST(LibraryPool, GlobalMemoryFallbackFailsCleanly) {
    TLibraryPool pool("FAILING");
    win16test::FailAllocation(1);
    EXPECT_EQ(pool.New(8), nullptr);
    pool.Delete(nullptr);
}

// What one library allocates, another frees: a block of any pool, or of
// global memory before a pool opened.
TEST(LibraryPool, AnyBlockIsFreedWithoutItsPool) {
    TLibraryPool early("EARLY"), other("OTHER");
    int before = win16test::LiveBlocks();
    void* global = early.New(16);
    ASSERT_TRUE(other.Open());
    void* pooled = other.New(16);
    ASSERT_NE(global, nullptr);
    ASSERT_NE(pooled, nullptr);
    // LiveBlocks counts both kinds together: one global block and one from a pool.
    EXPECT_EQ(win16test::LiveBlocks(), before + 2);
    TLibraryPool::Free(global);
    TLibraryPool::Free(pooled);
    TLibraryPool::Free(nullptr);
    EXPECT_EQ(win16test::LiveBlocks(), before);
    int local = 0;
    TLibraryPool::Free(&local); // no block of anyone's: left alone
    other.Close();
}

TEST(FailureInjection, CountsWhatItRefusedAndTheBlocksInUse) {
    OpenPool open;
    int before = win16test::LiveBlocks();
    // The second allocation is the one refused: the pool's block succeeds and GlobalAlloc fails,
    // so one count runs across both allocators.
    win16test::FailAllocation(2);
    void* a = LibraryPool().New(8);
    HGLOBAL g = GlobalAlloc(GHND, 8);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(g, 0);
    // Zero turns injection off but keeps the count of refusals. Arming it again, as with 5 below,
    // starts that count from 0.
    win16test::FailAllocation(0);
    EXPECT_EQ(win16test::InjectedFailures(), 1); // still there to be read
    EXPECT_EQ(win16test::LiveBlocks(), before + 1);
    g = GlobalAlloc(GHND, 8);
    EXPECT_EQ(win16test::LiveBlocks(), before + 2);
    GlobalFree(g);
    LibraryPool().Delete(a);
    EXPECT_EQ(win16test::LiveBlocks(), before);
    win16test::FailAllocation(5);
    EXPECT_EQ(win16test::InjectedFailures(), 0);
    win16test::FailAllocation(0);
}

TEST(FailureInjection, TheLoopRunsAsFarAsTheCodeAllocatesAndSeesWhatItKeeps) {
    OpenPool open;
    for (int made : {0, 1, 7, 300}) {
        // Repeats the code with its first allocation failing, then its second, and so on, and
        // returns how many runs met a failure. With 7 blocks that is 7. The code must cope with
        // null blocks, and the vector's own memory is not counted.
        int runs = win16test::EachAllocationFailing([&] {
            std::vector<void*> blocks;
            for (int i = 0; i < made; ++i)
                blocks.push_back(LibraryPool().New(4));
            for (void* b : blocks)
                LibraryPool().Delete(b);
        });
        EXPECT_EQ(runs, made);
    }
    // Lives outside the lambda so that the blocks stay allocated after each run, which must be
    // reported. They are deleted below, once the report has been seen.
    std::vector<void*> kept;
    EXPECT_NONFATAL_FAILURE(
        win16test::EachAllocationFailing([&] { kept.push_back(LibraryPool().New(4)); }),
        "blocks left behind");
    for (void* b : kept)
        LibraryPool().Delete(b);
    EXPECT_NONFATAL_FAILURE(win16test::EachAllocationFailing([] { CreateCompatibleDC(0); }),
                            "device contexts left open");
}
