// A library's pool and its fallback to global memory.
#include <libpool.h>

#include <limits>

namespace {

// Serves a library's allocations from its own pool, or from global memory while no pool is open.
// Open puts the object on a list of open pools, which OwnerOf searches, and Close takes it off and
// frees the pool whole. Delete goes by the block's address and not by the pool's state, so a block
// made before Open can still be deleted after it.
constexpr HINSTANCE kLoadFailed = 32; // LoadLibrary answers an error code below this

TLibraryPool* openPools = nullptr;
void (*lowMemoryNotify)() = nullptr;

} // namespace

BOOL TLibraryPool::Open(LPCSTR managerName) {
    if (pool) return TRUE;
    HINSTANCE h = LoadLibrary(managerName);
    if (h < kLoadFailed) return FALSE;
    MEM_POOL p = MemPoolInit(MEM_POOL_SHARED);
    if (!p) {
        // Gives the manager back, so that a failed Open holds nothing and can be tried again.
        FreeLibrary(h);
        return FALSE;
    }
    pool = p;
    manager = h;
    nextOpen = openPools;
    openPools = this;
    return TRUE;
}

void TLibraryPool::Close() {
    if (!pool) return;
    // Walks the links rather than the objects, so removing the first pool needs no case of its
    // own.
    for (TLibraryPool** link = &openPools; *link; link = &(*link)->nextOpen) {
        if (*link == this) {
            *link = nextOpen;
            break;
        }
    }
    nextOpen = nullptr;
    // The pool goes while the manager is still loaded; pool is then cleared, which makes a second
    // Close, such as the destructor's, do nothing.
    MemPoolFree(pool);
    pool = nullptr;
    FreeLibrary(manager);
    manager = 0;
}

void* TLibraryPool::TryNew(size_t size) noexcept {
    if (size == 0) size = 1;
    if (size > std::numeric_limits<DWORD>::max()) return nullptr;
    // An open pool that is full answers null; there is no second try in global memory.
    if (pool) return MemAllocPtr(pool, static_cast<MEM_SIZE>(size), MEM_FIXED);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, static_cast<DWORD>(size));
    if (!h) return nullptr;
    void* p = GlobalLock(h);
    if (!p) GlobalFree(h);
    return p;
}

void* TLibraryPool::New(size_t size) noexcept {
    for (;;) {
        // The loop ends with a block, with no handler installed, or with a handler that throws.
        if (void* p = TryNew(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) break;
        try {
            handler();
        } catch (...) {
            break; // no exception leaves a library
        }
    }
    if (lowMemoryNotify) lowMemoryNotify();
    return nullptr;
}

void TLibraryPool::Free(void* p) noexcept {
    if (!p) return;
    // A pool's block is known to the pool; a block of a pool that is closed
    // went with its pool, and what begins a global block is global memory.
    if (MemFreePtr(p)) return;
    if (HGLOBAL h = GlobalPtrHandle(p)) {
        GlobalUnlock(h);
        GlobalFree(h);
    }
}

const char* TLibraryPool::OwnerOf(const void* p) {
    for (TLibraryPool* lp = openPools; lp; lp = lp->nextOpen)
        if (MemCheckPtr(lp->pool, p)) return lp->owner;
    return nullptr;
}

void TLibraryPool::SetLowMemoryNotify(void (*notify)()) { lowMemoryNotify = notify; }

void (*TLibraryPool::GetLowMemoryNotify())() { return lowMemoryNotify; }
