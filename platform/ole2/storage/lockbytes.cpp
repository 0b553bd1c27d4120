// Byte arrays under compound files: a global memory block or a file.  The
// memory array keeps its own length; the block grows to hold it and never
// shrinks, so GlobalSize may exceed the length.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "stgobj.h"

#include "../com/unknown.h"

namespace ole2 {
namespace {

// Supplies byte arrays, in memory or in a file, and the public calls that create, open and
// recognize compound files on them. Opening reads the whole array at once, has cfb::Parse build a
// tree from it and passes tree and array to MakeRootStorage; creating passes an empty root
// instead. The calls that take a file name wrap a descriptor in an array and then share the same
// two helpers, OpenOn and CreateOn. The base class refuses region locks for both kinds of array.
class LockBytesBase : public Unknown<ILockBytes> {
public:
    LockBytesBase() : Unknown(IID_ILockBytes) {}
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
};

// Takes the whole allocated size of the block as its initial length. It frees the block at the end
// only if told to; otherwise the block stays with whoever holds the handle.
class MemoryLockBytes final : public LockBytesBase {
public:
    MemoryLockBytes(HGLOBAL h, BOOL deleteOnRelease)
        : m_h(h), m_delete(deleteOnRelease), m_size(GlobalSize(h)) {}
    ~MemoryLockBytes() {
        if (m_delete) GlobalFree(m_h);
    }
    HRESULT ReadAt(ULARGE_INTEGER off, void* pv, DWORD cb, DWORD* pcbRead) override {
        if (pcbRead) *pcbRead = 0;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        // An offset at or past the end is no error: it gives S_OK with a count of 0. The test also
        // keeps the subtraction below from wrapping.
        if (off.QuadPart >= m_size || !cb) return S_OK;
        DWORD n = DWORD(std::min<uint64_t>(cb, m_size - off.QuadPart));
        auto* p = static_cast<uint8_t*>(GlobalLock(m_h));
        if (!p) return STG_E_READFAULT;
        std::memcpy(pv, p + off.QuadPart, n);
        GlobalUnlock(m_h);
        if (pcbRead) *pcbRead = n;
        return S_OK;
    }
    HRESULT WriteAt(ULARGE_INTEGER off, const void* pv, DWORD cb, DWORD* pcbWritten) override {
        if (pcbWritten) *pcbWritten = 0;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        // Growth happens before the lock, as it may replace the block, and before the exit for
        // empty writes. A write of no bytes at offset 100 thus extends a 50-byte array to 100.
        if (off.QuadPart + cb > m_size) {
            ULARGE_INTEGER end;
            end.QuadPart = off.QuadPart + cb;
            HRESULT hr = SetSize(end);
            if (FAILED(hr)) return hr;
        }
        if (!cb) return S_OK;
        auto* p = static_cast<uint8_t*>(GlobalLock(m_h));
        if (!p) return STG_E_WRITEFAULT;
        std::memcpy(p + off.QuadPart, pv, cb);
        GlobalUnlock(m_h);
        if (pcbWritten) *pcbWritten = cb;
        return S_OK;
    }
    HRESULT Flush() override { return S_OK; }
    HRESULT SetSize(ULARGE_INTEGER cb) override {
        if (cb.QuadPart > 0x7FFFFFFF) return STG_E_MEDIUMFULL;
        if (cb.QuadPart > GlobalSize(m_h)) {
            // The block may come back under a new handle, so a handle fetched before a growing
            // write can become stale. If this fails, the old block and length remain.
            HGLOBAL h = GlobalReAlloc(m_h, DWORD(cb.QuadPart), GMEM_MOVEABLE | GMEM_ZEROINIT);
            if (!h) return E_OUTOFMEMORY;
            m_h = h;
        }
        m_size = cb.QuadPart;
        return S_OK;
    }
    HRESULT Stat(STATSTG* st, DWORD) override {
        if (!st) return STG_E_INVALIDPOINTER;
        std::memset(st, 0, sizeof *st);
        st->type = STGTY_LOCKBYTES;
        st->cbSize.QuadPart = m_size;
        return S_OK;
    }
    // Public so that GetHGlobalFromILockBytes can read it.
    HGLOBAL m_h;

private:
    BOOL m_delete;
    uint64_t m_size;
};

// Owns the descriptor and closes it at the end. Reads and writes carry their own offset, so the
// file position plays no part. The stored name is the one the caller gave, not the host path that
// was opened.
class FileLockBytes final : public LockBytesBase {
public:
    FileLockBytes(int fd, std::string name) : m_fd(fd), m_name(std::move(name)) {}
    ~FileLockBytes() { close(m_fd); }
    HRESULT ReadAt(ULARGE_INTEGER off, void* pv, DWORD cb, DWORD* pcbRead) override {
        ssize_t n = pread(m_fd, pv, cb, off_t(off.QuadPart));
        // Fewer bytes than asked for, as at the end of the file, still count as success; the
        // caller has to look at the count.
        if (pcbRead) *pcbRead = n > 0 ? DWORD(n) : 0;
        return n < 0 ? STG_E_READFAULT : S_OK;
    }
    HRESULT WriteAt(ULARGE_INTEGER off, const void* pv, DWORD cb, DWORD* pcbWritten) override {
        ssize_t n = pwrite(m_fd, pv, cb, off_t(off.QuadPart));
        if (pcbWritten) *pcbWritten = n > 0 ? DWORD(n) : 0;
        // Unlike a read, a write that stores only part of the data fails, with the stored count
        // still reported.
        return n < 0 || DWORD(n) != cb ? STG_E_WRITEFAULT : S_OK;
    }
    HRESULT Flush() override { return S_OK; }
    HRESULT SetSize(ULARGE_INTEGER cb) override {
        return ftruncate(m_fd, off_t(cb.QuadPart)) == 0 ? S_OK : STG_E_MEDIUMFULL;
    }
    HRESULT Stat(STATSTG* st, DWORD flag) override {
        if (!st) return STG_E_INVALIDPOINTER;
        std::memset(st, 0, sizeof *st);
        struct stat sb;
        if (fstat(m_fd, &sb) != 0) return STG_E_ACCESSDENIED;
        st->type = STGTY_LOCKBYTES;
        st->cbSize.QuadPart = uint64_t(sb.st_size);
        // Without the name the field stays null from the memset above.
        if (flag != STATFLAG_NONAME) st->pwcsName = TaskString(m_name);
        return S_OK;
    }

private:
    int m_fd;
    std::string m_name;
};

// Reads the whole array; refuses what cannot be a compound file we hold.
HRESULT ReadAll(ILockBytes* lb, std::vector<uint8_t>& out) {
    STATSTG st;
    HRESULT hr = lb->Stat(&st, STATFLAG_NONAME);
    if (FAILED(hr)) return hr;
    // With this cap the size fits the DWORD passed to ReadAt below.
    if (st.cbSize.QuadPart > 0x7FFFFFFF) return STG_E_INSUFFICIENTMEMORY;
    out.resize(st.cbSize.QuadPart);
    DWORD got = 0;
    ULARGE_INTEGER zero;
    zero.QuadPart = 0;
    hr = lb->ReadAt(zero, out.data(), DWORD(out.size()), &got);
    if (FAILED(hr)) return hr;
    // Keeps just what was really read, should the array deliver less than Stat announced.
    out.resize(got);
    return S_OK;
}

// The tree is complete before a storage is made, so a damaged file fails here without anything
// having been written to the array.
HRESULT OpenOn(ILockBytes* lb, DWORD mode, const std::string& name, IStorage** out) {
    std::vector<uint8_t> bytes;
    HRESULT hr = ReadAll(lb, bytes);
    if (FAILED(hr)) return hr;
    cfb::NodePtr tree;
    hr = cfb::Parse(bytes.data(), bytes.size(), tree);
    if (FAILED(hr)) return hr;
    return MakeRootStorage(lb, tree, mode, false, name, out);
}

// Starts from a root without children and does not look at the array's old content; the callers
// decide beforehand whether it may be replaced. The flag is true here and false in OpenOn.
HRESULT CreateOn(ILockBytes* lb, DWORD mode, const std::string& name, IStorage** out) {
    auto tree = std::make_shared<cfb::Node>();
    tree->type = cfb::kRoot;
    return MakeRootStorage(lb, tree, mode, true, name, out);
}

} // namespace
} // namespace ole2

using namespace ole2;

extern "C" {

HRESULT CreateLockBytesOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPLOCKBYTES* pplkbyt) {
    if (!pplkbyt) return E_INVALIDARG;
    *pplkbyt = nullptr;
    if (!hGlobal) {
        hGlobal = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 0);
        if (!hGlobal) return E_OUTOFMEMORY;
    }
    *pplkbyt = new MemoryLockBytes(hGlobal, fDeleteOnRelease);
    return S_OK;
}

HRESULT GetHGlobalFromILockBytes(LPLOCKBYTES plkbyt, HGLOBAL* phglobal) {
    if (!phglobal) return E_INVALIDARG;
    *phglobal = 0;
    // The cast gives null both for a null pointer and for an array of another class, so one test
    // covers the two.
    auto* m = dynamic_cast<MemoryLockBytes*>(plkbyt);
    if (!m) return E_INVALIDARG;
    *phglobal = m->m_h;
    return S_OK;
}

HRESULT StgCreateDocfileOnILockBytes(ILockBytes* plkbyt, DWORD grfMode, DWORD,
                                     IStorage** ppstgOpen) {
    if (!ppstgOpen) return STG_E_INVALIDPOINTER;
    *ppstgOpen = nullptr;
    if (!plkbyt) return STG_E_INVALIDPOINTER;
    STATSTG st;
    // Without STGM_CREATE an array that already holds bytes is refused. If Stat fails, the size is
    // unknown and creation goes ahead.
    if (!(grfMode & STGM_CREATE) && SUCCEEDED(plkbyt->Stat(&st, STATFLAG_NONAME)) &&
        st.cbSize.QuadPart)
        return STG_E_FILEALREADYEXISTS;
    return CreateOn(plkbyt, grfMode, "", ppstgOpen);
}

HRESULT StgOpenStorageOnILockBytes(ILockBytes* plkbyt, IStorage*, DWORD grfMode, SNB, DWORD,
                                   IStorage** ppstgOpen) {
    if (!ppstgOpen) return STG_E_INVALIDPOINTER;
    *ppstgOpen = nullptr;
    if (!plkbyt) return STG_E_INVALIDPOINTER;
    return OpenOn(plkbyt, grfMode, "", ppstgOpen);
}

HRESULT StgIsStorageILockBytes(ILockBytes* plkbyt) {
    if (!plkbyt) return STG_E_INVALIDPOINTER;
    uint8_t sig[8];
    DWORD got = 0;
    ULARGE_INTEGER zero;
    zero.QuadPart = 0;
    HRESULT hr = plkbyt->ReadAt(zero, sig, 8, &got);
    if (FAILED(hr)) return hr;
    // An array shorter than eight bytes gives S_FALSE, not an error. Only the signature is
    // compared, so S_OK does not promise that opening will succeed.
    return cfb::HasSignature(sig, got) ? S_OK : S_FALSE;
}

HRESULT StgCreateDocfile(const char* pwcsName, DWORD grfMode, DWORD, IStorage** ppstgOpen) {
    if (!ppstgOpen) return STG_E_INVALIDPOINTER;
    *ppstgOpen = nullptr;
    if (!pwcsName) return STG_E_INVALIDNAME;
    std::string path = win16::HostPath(pwcsName);
    // STGM_CREATE empties an existing file. Without it O_EXCL makes open fail with EEXIST, so the
    // test for an existing file and its creation are one step.
    int flags = O_RDWR | O_CREAT | ((grfMode & STGM_CREATE) ? O_TRUNC : O_EXCL);
    int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) return errno == EEXIST ? STG_E_FILEALREADYEXISTS : STG_E_PATHNOTFOUND;
    auto* lb = new FileLockBytes(fd, pwcsName);
    HRESULT hr = CreateOn(lb, grfMode, pwcsName, ppstgOpen);
    // Gives up the reference held here whether or not a storage was made; a storage that goes on
    // using the array needs a reference of its own.
    lb->Release();
    return hr;
}

HRESULT StgOpenStorage(const char* pwcsName, IStorage*, DWORD grfMode, SNB, DWORD,
                       IStorage** ppstgOpen) {
    if (!ppstgOpen) return STG_E_INVALIDPOINTER;
    *ppstgOpen = nullptr;
    if (!pwcsName) return STG_E_INVALIDNAME;
    std::string path = win16::HostPath(pwcsName);
    // The low two bits of the mode hold the access. Write-only access also opens the file for
    // reading, because OpenOn has to load the existing content first.
    int fd = open(path.c_str(), (grfMode & 3) == STGM_READ ? O_RDONLY : O_RDWR);
    if (fd < 0) return errno == ENOENT ? STG_E_FILENOTFOUND : STG_E_ACCESSDENIED;
    auto* lb = new FileLockBytes(fd, pwcsName);
    HRESULT hr = OpenOn(lb, grfMode, pwcsName, ppstgOpen);
    lb->Release();
    return hr;
}

HRESULT StgIsStorageFile(const char* pwcsName) {
    if (!pwcsName) return STG_E_INVALIDNAME;
    int fd = open(win16::HostPath(pwcsName).c_str(), O_RDONLY);
    if (fd < 0) return STG_E_FILENOTFOUND;
    uint8_t sig[8];
    ssize_t n = read(fd, sig, 8);
    close(fd);
    // A file with fewer than eight bytes is simply not a storage.
    return n == 8 && cfb::HasSignature(sig, 8) ? S_OK : S_FALSE;
}

HRESULT ReadClassStg(LPSTORAGE pStg, CLSID* pclsid) {
    if (!pStg || !pclsid) return E_INVALIDARG;
    STATSTG st;
    HRESULT hr = pStg->Stat(&st, STATFLAG_NONAME);
    // On failure the caller's value is left untouched. WriteFmtUserTypeStg relies on this: it
    // presets CLSID_NULL and ignores the result.
    if (SUCCEEDED(hr)) *pclsid = st.clsid;
    return hr;
}

HRESULT WriteClassStg(LPSTORAGE pStg, REFCLSID rclsid) {
    if (!pStg) return E_INVALIDARG;
    return pStg->SetClass(rclsid);
}

} // extern "C"
