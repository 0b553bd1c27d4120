// Arbitrary bytes as a compound file: opened over a memory block, every
// storage walked and every stream read, then changed, committed and opened
// again, which must succeed for whatever the first opening accepted.
#include <ole2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD kOpen = STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

// The enumerator allocates each name with the task allocator and leaves it to the caller, so it
// must go back through the same allocator.
void FreeName(STATSTG& st) {
    IMalloc* m = nullptr;
    if (SUCCEEDED(CoGetMalloc(MEMCTX_TASK, &m))) m->Free(st.pwcsName);
}

// Recurses through the child storages and reads the streams to their end. Storages down to depth
// 64 are listed and deeper ones return at once, which bounds the recursion for deeply nested or
// circular directories.
void Walk(IStorage* stg, int depth) {
    IEnumSTATSTG* e = nullptr;
    if (depth > 64 || FAILED(stg->EnumElements(0, nullptr, 0, &e))) return;
    STATSTG st;
    DWORD got = 0;
    while (e->Next(1, &st, &got) == S_OK) {
        if (st.type == STGTY_STREAM) {
            IStream* s = nullptr;
            if (SUCCEEDED(stg->OpenStream(st.pwcsName, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0,
                                          &s))) {
                char buf[4096];
                DWORD n = 0;
                // A short read marks the end: a stream of 10000 bytes gives 4096, 4096 and 1808,
                // while one of exactly 4096 needs a second read that gives 0.
                do
                    s->Read(buf, sizeof buf, &n);
                while (n == sizeof buf);
                s->Release();
            }
        } else {
            IStorage* child = nullptr;
            if (SUCCEEDED(stg->OpenStorage(st.pwcsName, nullptr, kOpen, nullptr, 0, &child))) {
                Walk(child, depth + 1);
                child->Release();
            }
        }
        // Freed only now because both open calls above still use the name.
        FreeName(st);
    }
    e->Release();
}

ILockBytes* OnBytes(const uint8_t* data, size_t size) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(size));
    if (!h) return nullptr;
    // A movable block of size 0 has no memory to lock, so empty input skips the copy.
    if (size) {
        std::memcpy(GlobalLock(h), data, size);
        GlobalUnlock(h);
    }
    ILockBytes* lb = nullptr;
    // TRUE hands the block to the byte array, which frees it on its last release.
    if (FAILED(CreateLockBytesOnHGlobal(h, TRUE, &lb))) return nullptr;
    return lb;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 22)) return 0;
    ILockBytes* lb = OnBytes(data, size);
    if (!lb) return 0;
    IStorage* root = nullptr;
    if (SUCCEEDED(StgOpenStorageOnILockBytes(lb, nullptr, kOpen, nullptr, 0, &root))) {
        Walk(root, 0);
        IStream* s = nullptr;
        if (SUCCEEDED(root->CreateStream(
                "Fuzz", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &s))) {
            DWORD put;
            s->Write(data, DWORD(size < 5000 ? size : 5000), &put);
            s->Release();
        }
        // The root is transacted, so the new stream reaches the bytes only through this commit;
        // releasing without it would discard the change.
        if (FAILED(root->Commit(STGC_DEFAULT))) std::abort();
        // The root was opened for exclusive use and has to be released before the same bytes are
        // opened again.
        root->Release();
        if (FAILED(StgOpenStorageOnILockBytes(lb, nullptr, kOpen, nullptr, 0, &root))) {
            std::fprintf(stderr, "a file we wrote does not open again\n");
            std::abort();
        }
        Walk(root, 0);
        root->Release();
    }
    lb->Release();
    return 0;
}
