// Global memory: fixed and moveable blocks behind 16-bit handles.
//
// Addresses are flat and stable, so a block stays where it is across
// GlobalLock and GlobalUnlock; GlobalReAlloc that changes the size moves it
// to a new address (the handle and the lock count stay), so a caller locks
// again afterwards.  Blocks begin at offset 0 of their own allocation, and
// GlobalPtrHandle finds a block from its start address, as GlobalHandle
// found it from its selector.
#include <win16test.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

#include "handles.h"
#include "state.h"

namespace {

using win16::detail::HandleTable;
using win16::detail::LastingTable;

// The largest block the platform hands out (16 MB less 64 KB).
constexpr DWORD kMaxBlock = 0xFF0000;
// Bytes that nobody asked to be zeroed get this value, so that every run sees
// the same contents and code that forgets GMEM_ZEROINIT shows it.
constexpr uint8_t kFreshByte = 0xCD;

struct Block {
    std::unique_ptr<uint8_t[]> data; // null while discarded
    DWORD size = 0;
    bool moveable = false;
    bool discardable = false;
    bool shared = false;
    WORD locks = 0; // moveable blocks only
};

struct Heap {
    // Values 2 mod 4: never a multiple of 8, as module handles are.
    // Blocks of the libraries' start-up outlive Reset (from 0xC106 on).
    LastingTable<Block> blocks{0xC106, 0x0106, 4};
    std::unordered_map<const void*, HGLOBAL> byAddress;
};

Heap& TheHeap() {
    static Heap* heap = new Heap; // exit handlers may still free blocks
    return *heap;
}

void ResetHeap() {
    Heap& heap = TheHeap();
    heap.blocks.ForEachFresh([&](WORD, Block& b) {
        if (b.data) heap.byAddress.erase(b.data.get());
    });
    heap.blocks.Reset();
}

win16::detail::ResetHook resetHeap(ResetHeap);

std::unique_ptr<uint8_t[]> NewBytes(DWORD size, bool zero) {
    std::unique_ptr<uint8_t[]> p(new (std::nothrow) uint8_t[size]);
    if (p) std::memset(p.get(), zero ? 0 : kFreshByte, size);
    return p;
}

// Puts new memory under a block, keeping min(old, new size) bytes.
void Replace(HGLOBAL h, Block& b, std::unique_ptr<uint8_t[]> data, DWORD size) {
    Heap& heap = TheHeap();
    if (b.data) {
        std::memcpy(data.get(), b.data.get(), std::min(b.size, size));
        heap.byAddress.erase(b.data.get());
    }
    b.data = std::move(data);
    b.size = size;
    heap.byAddress[b.data.get()] = h;
}

void Discard(Block& b) {
    if (b.data) TheHeap().byAddress.erase(b.data.get());
    b.data.reset();
    b.size = 0;
}

} // namespace

extern "C" {

HGLOBAL WINAPI GlobalAlloc(UINT fuAlloc, DWORD cbAlloc) {
    if (win16test::AllocationShouldFail()) return 0;
    Block b;
    b.moveable = (fuAlloc & GMEM_MOVEABLE) != 0;
    b.discardable = b.moveable && (fuAlloc & GMEM_DISCARDABLE) != 0;
    b.shared = (fuAlloc & GMEM_SHARE) != 0;
    std::unique_ptr<uint8_t[]> data;
    if (cbAlloc == 0) {
        if (!b.moveable) return 0;
        // A moveable block of size 0 starts out discarded.
    } else {
        if (cbAlloc > kMaxBlock) return 0;
        data = NewBytes(cbAlloc, (fuAlloc & GMEM_ZEROINIT) != 0);
        if (!data) return 0;
    }
    Heap& heap = TheHeap();
    HGLOBAL h = heap.blocks.Add(std::move(b));
    if (h == 0) return 0;
    if (data) Replace(h, *heap.blocks.Find(h), std::move(data), cbAlloc);
    return h;
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hglb, DWORD cbNewSize, UINT fuAlloc) {
    if (win16test::AllocationShouldFail()) return 0;
    Block* b = TheHeap().blocks.Find(hglb);
    if (!b) return 0;
    if (fuAlloc & GMEM_MODIFY) {
        if (fuAlloc & GMEM_MOVEABLE) b->moveable = true;
        if (b->moveable) b->discardable = (fuAlloc & GMEM_DISCARDABLE) != 0;
        return hglb;
    }
    if (cbNewSize == 0) {
        // Size 0 discards, which only an unlocked moveable block allows.
        if (!(fuAlloc & GMEM_MOVEABLE) || !b->moveable || b->locks != 0) return 0;
        Discard(*b);
        return hglb;
    }
    if (cbNewSize > kMaxBlock) return 0;
    if (b->data && cbNewSize == b->size) return hglb;
    auto data = NewBytes(cbNewSize, (fuAlloc & GMEM_ZEROINIT) != 0);
    if (!data) return 0;
    Replace(hglb, *b, std::move(data), cbNewSize);
    return hglb;
}

void FAR* WINAPI GlobalLock(HGLOBAL hglb) {
    Block* b = TheHeap().blocks.Find(hglb);
    if (!b || !b->data) return nullptr;
    if (b->moveable && b->locks < 0xFFFF) ++b->locks;
    return b->data.get();
}

BOOL WINAPI GlobalUnlock(HGLOBAL hglb) {
    Block* b = TheHeap().blocks.Find(hglb);
    if (!b || b->locks == 0) return FALSE;
    --b->locks;
    return b->locks != 0;
}

DWORD WINAPI GlobalSize(HGLOBAL hglb) {
    const Block* b = TheHeap().blocks.Find(hglb);
    return b ? b->size : 0;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL hglb) {
    Heap& heap = TheHeap();
    Block* b = heap.blocks.Find(hglb);
    if (!b) return hglb;
    Discard(*b);
    heap.blocks.Remove(hglb);
    return 0;
}

UINT WINAPI GlobalFlags(HGLOBAL hglb) {
    const Block* b = TheHeap().blocks.Find(hglb);
    if (!b) return 0;
    UINT flags = static_cast<UINT>(std::min<WORD>(b->locks, GMEM_LOCKCOUNT));
    if (b->discardable) flags |= GMEM_DISCARDABLE;
    if (b->moveable && !b->data) flags |= GMEM_DISCARDED;
    if (b->shared) flags |= GMEM_DDESHARE;
    return flags;
}

// Handles stand in for selectors here: the low word is the handle, the high
// word its selector.
DWORD WINAPI GlobalHandle(UINT uGlobalSel) {
    if (!TheHeap().blocks.Find(uGlobalSel)) return 0;
    return MAKELONG(uGlobalSel, uGlobalSel);
}

HGLOBAL WINAPI GlobalPtrHandle(const void FAR* lpMem) {
    if (!lpMem) return 0;
    const auto& byAddress = TheHeap().byAddress;
    auto it = byAddress.find(lpMem);
    return it == byAddress.end() ? 0 : it->second;
}

} // extern "C"

namespace win16test {

namespace {
int (*poolBlocks)() = nullptr;
}

void CountPoolBlocks(int (*count)()) { poolBlocks = count; }

int LiveBlocks() { return int(TheHeap().blocks.FreshSize()) + (poolBlocks ? poolBlocks() : 0); }

} // namespace win16test
