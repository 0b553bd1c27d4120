// Memory pools over the C heap.  Each block carries a header that names its
// pool and links it into the pool's list, so that a pool can be released
// whole.  The blocks in use are also known by address, so a pointer that is
// no pool's block (or whose pool is gone) is refused, never read through.
#include <smrtheap.h>
#include <win16test.h>

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <unordered_set>

namespace {

struct BlockHeader {
    MEM_POOL pool;
    BlockHeader* prev;
    BlockHeader* next;
    MEM_SIZE size;
};

// Keeps the blocks aligned as malloc's are.
constexpr size_t kHeaderSize = (sizeof(BlockHeader) + alignof(std::max_align_t) - 1) /
                               alignof(std::max_align_t) * alignof(std::max_align_t);

constexpr uint32_t kPoolMagic = 0x4C4F4F50; // "POOL"

std::unordered_set<const void*>& LiveBlocks() {
    static auto* blocks = new std::unordered_set<const void*>; // outlives the exit handlers
    return *blocks;
}

// The test interface counts them among the blocks in use.
const bool counted = (win16test::CountPoolBlocks([] { return int(LiveBlocks().size()); }), true);

BlockHeader* HeaderOf(const void* mem) {
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(mem)) -
                                          kHeaderSize);
}

void* MemOf(BlockHeader* h) { return reinterpret_cast<char*>(h) + kHeaderSize; }

} // namespace

struct _SHI_Pool {
    uint32_t magic;
    unsigned flags;
    BlockHeader* first;
    MEM_SIZE count;
    MEM_SIZE bytes;
};

namespace {

bool ValidPool(MEM_POOL pool) { return pool && pool->magic == kPoolMagic; }

BlockHeader* BlockOf(const void* mem) {
    if (!mem || !LiveBlocks().count(mem)) return nullptr;
    return HeaderOf(mem);
}

} // namespace

extern "C" MEM_POOL WINAPI MemPoolInit(unsigned flags) {
    auto* pool = static_cast<MEM_POOL>(std::malloc(sizeof(_SHI_Pool)));
    if (!pool) return nullptr;
    *pool = _SHI_Pool{kPoolMagic, flags, nullptr, 0, 0};
    return pool;
}

extern "C" MEM_BOOL WINAPI MemPoolFree(MEM_POOL pool) {
    if (!ValidPool(pool)) return FALSE;
    for (BlockHeader* h = pool->first; h;) {
        BlockHeader* next = h->next;
        LiveBlocks().erase(MemOf(h));
        std::free(h);
        h = next;
    }
    pool->magic = 0;
    std::free(pool);
    return TRUE;
}

extern "C" MEM_SIZE WINAPI MemPoolCount(MEM_POOL pool) { return ValidPool(pool) ? pool->count : 0; }

extern "C" MEM_SIZE WINAPI MemPoolSize(MEM_POOL pool) { return ValidPool(pool) ? pool->bytes : 0; }

extern "C" void FAR* WINAPI MemAllocPtr(MEM_POOL pool, MEM_SIZE size, unsigned flags) {
    if (!ValidPool(pool)) return nullptr;
    if (size > std::numeric_limits<MEM_SIZE>::max() - kHeaderSize) return nullptr;
    if (win16test::AllocationShouldFail()) return nullptr;
    const size_t total = kHeaderSize + (size ? size : 1);
    auto* h = static_cast<BlockHeader*>((flags & MEM_ZEROINIT) ? std::calloc(1, total)
                                                               : std::malloc(total));
    if (!h) return nullptr;
    void* mem = MemOf(h);
    try {
        LiveBlocks().insert(mem);
    } catch (...) {
        std::free(h);
        return nullptr;
    }
    *h = BlockHeader{pool, nullptr, pool->first, size};
    if (pool->first) pool->first->prev = h;
    pool->first = h;
    pool->count++;
    pool->bytes += size;
    return mem;
}

extern "C" MEM_BOOL WINAPI MemFreePtr(void FAR* mem) {
    BlockHeader* h = BlockOf(mem);
    if (!h) return FALSE;
    MEM_POOL pool = h->pool;
    if (h->prev)
        h->prev->next = h->next;
    else
        pool->first = h->next;
    if (h->next) h->next->prev = h->prev;
    pool->count--;
    pool->bytes -= h->size;
    LiveBlocks().erase(mem);
    std::free(h);
    return TRUE;
}

extern "C" MEM_SIZE WINAPI MemSizePtr(void FAR* mem) {
    BlockHeader* h = BlockOf(mem);
    return h ? h->size : 0;
}

extern "C" MEM_BOOL WINAPI MemCheckPtr(MEM_POOL pool, const void FAR* mem) {
    BlockHeader* h = BlockOf(mem);
    return h && h->pool == pool;
}
