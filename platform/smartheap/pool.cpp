// Memory pools over the C heap.  Each block carries a header that names its
// pool and links it into the pool's list, so that a pool can be released
// whole.  The blocks in use are also known by address, so a pointer that is
// no pool's block (or whose pool is gone) is refused, never read through.
#include <smrtheap.h>
#include <win16test.h>

#include <cstddef>
#include <cstdlib>
#include <limits>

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

// The addresses of the blocks in use: open addressing with linear probing,
// at most half full.  Plain data with no destructor, so it outlives the exit
// handlers that still free blocks.
class BlockSet {
public:
    size_t Size() const { return used; }

    bool Contains(const void* mem) const {
        if (!slots) return false;
        for (size_t at = Home(mem);; at = (at + 1) & mask) {
            if (slots[at] == mem) return true;
            if (!slots[at]) return false;
        }
    }

    bool Insert(const void* mem) {
        if ((used + 1) * 2 > Capacity() && !Grow()) return false;
        size_t at = Home(mem);
        while (slots[at] && slots[at] != mem)
            at = (at + 1) & mask;
        if (!slots[at]) ++used;
        slots[at] = mem;
        return true;
    }

    void Erase(const void* mem) {
        if (!slots) return;
        size_t hole = Home(mem);
        while (slots[hole] != mem) {
            if (!slots[hole]) return;
            hole = (hole + 1) & mask;
        }
        // Close the gap: a later entry moves back unless its home lies
        // cyclically in (hole, at].
        for (size_t at = (hole + 1) & mask; slots[at]; at = (at + 1) & mask) {
            size_t home = Home(slots[at]);
            bool stays = hole < at ? (home > hole && home <= at) : (home > hole || home <= at);
            if (stays) continue;
            slots[hole] = slots[at];
            hole = at;
        }
        slots[hole] = nullptr;
        --used;
    }

private:
    size_t Capacity() const { return slots ? mask + 1 : 0; }

    size_t Home(const void* mem) const {
        uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(mem)) * 0x9E3779B97F4A7C15ull;
        return size_t(h >> 32) & mask;
    }

    bool Grow() {
        size_t count = slots ? Capacity() * 2 : 1024;
        auto* bigger = static_cast<const void**>(std::calloc(count, sizeof(const void*)));
        if (!bigger) return false;
        const void** old = slots;
        size_t oldCount = Capacity();
        slots = bigger;
        mask = count - 1;
        for (size_t i = 0; i < oldCount; ++i) {
            if (!old[i]) continue;
            size_t at = Home(old[i]);
            while (slots[at])
                at = (at + 1) & mask;
            slots[at] = old[i];
        }
        std::free(old);
        return true;
    }

    const void** slots = nullptr;
    size_t mask = 0;
    size_t used = 0;
};

constinit BlockSet liveBlocks;

// The test interface counts them among the blocks in use.
const bool counted = (win16test::CountPoolBlocks([] { return int(liveBlocks.Size()); }), true);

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
    if (!mem || !liveBlocks.Contains(mem)) return nullptr;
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
        liveBlocks.Erase(MemOf(h));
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
    if (!liveBlocks.Insert(mem)) {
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
    liveBlocks.Erase(mem);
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
