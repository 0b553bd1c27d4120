// Arbitrary bytes as a compound file: opened over a memory block, every
// storage walked and every stream read, then changed, committed and opened
// again, which must succeed for whatever the first opening accepted and
// give back the same tree.  Every name enumeration answers must open its
// element, unless the API refuses such a name.
#include <ole2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The root, both times it is opened, and the storages below it use this mode. Being transacted, it
// holds changes back until Commit.
constexpr DWORD kOpen = STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

// The enumerator allocates each name with the task allocator and leaves it to the caller, so Walk
// frees it only after its last use of pwcsName.
void FreeName(STATSTG& st) {
    IMalloc* m = nullptr;
    if (SUCCEEDED(CoGetMalloc(MEMCTX_TASK, &m))) m->Free(st.pwcsName);
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void Opened(HRESULT hr) {
    if (FAILED(hr) && hr != STG_E_INVALIDNAME) Fail("an enumerated name does not open");
}

// Takes the running hash and returns the next, so a stream hashed piece by piece gives the same
// result as in one go.
uint64_t Hash(uint64_t h, const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        h = (h ^ static_cast<const uint8_t*>(p)[i]) * 0x100000001B3ULL;
    return h;
}

// What the tree holds, as one text: names, types, classes and contents.
void Walk(IStorage* stg, int depth, std::string& seen) {
    IEnumSTATSTG* e = nullptr;
    // Bounds the recursion: the root is depth 0, and a storage at depth 65 adds no elements to the
    // text.
    if (depth > 64 || FAILED(stg->EnumElements(0, nullptr, 0, &e))) return;
    STATSTG st;
    DWORD got = 0;
    while (e->Next(1, &st, &got) == S_OK) {
        seen += std::to_string(depth) + (st.type == STGTY_STREAM ? " - " : " + ") + st.pwcsName;
        if (st.type == STGTY_STREAM) {
            IStream* s = nullptr;
            HRESULT hr =
                stg->OpenStream(st.pwcsName, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &s);
            Opened(hr);
            if (SUCCEEDED(hr)) {
                char buf[4096];
                DWORD n = 0;
                uint64_t h = 0xCBF29CE484222325ULL;
                // A short read ends the stream: 5000 bytes come as 4096 and 904, while 8192 take a
                // third, empty read that leaves the hash as it was.
                do {
                    s->Read(buf, sizeof buf, &n);
                    h = Hash(h, buf, n);
                } while (n == sizeof buf);
                s->Release();
                seen += " " + std::to_string(st.cbSize.QuadPart) + " " + std::to_string(h);
            }
        } else {
            seen += " " + std::to_string(Hash(0, &st.clsid, sizeof st.clsid));
            IStorage* child = nullptr;
            HRESULT hr = stg->OpenStorage(st.pwcsName, nullptr, kOpen, nullptr, 0, &child);
            Opened(hr);
            if (SUCCEEDED(hr)) {
                seen += "\n";
                Walk(child, depth + 1, seen);
                child->Release();
            }
        }
        seen += "\n";
        FreeName(st);
    }
    e->Release();
}

ILockBytes* OnBytes(const uint8_t* data, size_t size) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(size));
    if (!h) return nullptr;
    if (size) {
        std::memcpy(GlobalLock(h), data, size);
        GlobalUnlock(h);
    }
    ILockBytes* lb = nullptr;
    // TRUE hands the block over to the lock bytes object, which frees it on its last release.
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
        IStream* s = nullptr;
        // STGM_CREATE replaces an element already called Fuzz. If the stream can't be created, the
        // tree is still compared and committed without it.
        if (SUCCEEDED(root->CreateStream(
                "Fuzz", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &s))) {
            DWORD put;
            s->Write(data, DWORD(size < 5000 ? size : 5000), &put);
            s->Release();
        }
        std::string before, after;
        // Walked before the commit, through the same root, so the text already includes the new
        // stream.
        Walk(root, 0, before);
        if (FAILED(root->Commit(STGC_DEFAULT))) Fail("a commit failed");
        // The opening is exclusive, so the root goes before the second one; lb keeps the committed
        // bytes alive between them.
        root->Release();
        if (FAILED(StgOpenStorageOnILockBytes(lb, nullptr, kOpen, nullptr, 0, &root)))
            Fail("a file we wrote does not open again");
        Walk(root, 0, after);
        root->Release();
        if (before != after) Fail("a file we wrote reads back otherwise");
    }
    lb->Release();
    return 0;
}
