// Streams over global memory blocks, as "Link Source" data travels.
#include "../com/unknown.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// The streams made here, so that only they are asked for their block.
std::set<IStream*>& Made() {
    // Created on first use, so it exists before the first stream enters itself.
    static std::set<IStream*> made;
    return made;
}

// A stream over one memory block that keeps its own length and position. The length may be smaller
// than the block, and the position may lie past the length. The block is locked only during a
// single copy, so no pointer into it outlives a call.
class HGlobalStream final : public ole2::Unknown<IStream> {
public:
    HGlobalStream(HGLOBAL h, BOOL del, DWORD size)
        : Unknown(IID_IStream), m_h(h), m_delete(del), m_size(size) {
        Made().insert(this);
    }
    ~HGlobalStream() override {
        // Without this, a later object at the same address would be taken for one of these
        // streams.
        Made().erase(this);
        if (m_delete && m_h) GlobalFree(m_h);
    }
    HRESULT Read(void* pv, DWORD cb, DWORD* pcbRead) override {
        // The position is compared first because m_size - m_pos is unsigned and would wrap when
        // the position lies past the end. Reading there gives S_OK with a count of 0.
        DWORD n = m_pos < m_size ? std::min(cb, m_size - m_pos) : 0;
        if (n) {
            const BYTE* p = static_cast<const BYTE*>(GlobalLock(m_h));
            if (!p) return STG_E_READFAULT;
            std::memcpy(pv, p + m_pos, n);
            GlobalUnlock(m_h);
            m_pos += n;
        }
        if (pcbRead) *pcbRead = n;
        return S_OK;
    }
    HRESULT Write(const void* pv, DWORD cb, DWORD* pcbWritten) override {
        if (pcbWritten) *pcbWritten = 0;
        if (!cb) return S_OK;
        // Catches wrap-around in 32 bits: 0xFFFFFFF0 + 0x20 gives 0x10, which is below the
        // position.
        if (DWORD(m_pos + cb) < m_pos) return STG_E_MEDIUMFULL;
        if (m_pos + cb > m_size) {
            ULARGE_INTEGER sz;
            sz.QuadPart = m_pos + cb;
            // Growing comes before the lock, since it may replace the block.
            HRESULT hr = SetSize(sz);
            if (FAILED(hr)) return hr;
        }
        BYTE* p = static_cast<BYTE*>(GlobalLock(m_h));
        if (!p) return STG_E_WRITEFAULT;
        std::memcpy(p + m_pos, pv, cb);
        GlobalUnlock(m_h);
        m_pos += cb;
        if (pcbWritten) *pcbWritten = cb;
        return S_OK;
    }
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPos) override {
        int64_t base = origin == STREAM_SEEK_SET   ? 0
                       : origin == STREAM_SEEK_CUR ? int64_t(m_pos)
                       : origin == STREAM_SEEK_END ? int64_t(m_size)
                                                   : -1;
        // A base of -1 stands for an unknown origin. Positions past the end are allowed up to 32
        // bits; the stream grows only when something is written there.
        if (base < 0) return STG_E_INVALIDFUNCTION;
        int64_t to = base + move.QuadPart;
        if (to < 0 || to > 0xFFFFFFFFLL) return STG_E_INVALIDFUNCTION;
        m_pos = DWORD(to);
        if (newPos) newPos->QuadPart = m_pos;
        return S_OK;
    }
    HRESULT SetSize(ULARGE_INTEGER size) override {
        if (size.QuadPart > 0x7FFFFFFF) return STG_E_MEDIUMFULL;
        DWORD want = DWORD(size.QuadPart);
        if (want > GlobalSize(m_h)) {
            // The new handle may differ from the old one, so a handle fetched earlier through
            // GetHGlobalFromStream can become stale. On failure the old block and length stay in
            // force. A smaller size only lowers m_size and leaves the block as it is.
            HGLOBAL h = GlobalReAlloc(m_h, want, GMEM_MOVEABLE | GMEM_ZEROINIT);
            if (!h) return STG_E_MEDIUMFULL;
            m_h = h;
        }
        m_size = want;
        return S_OK;
    }
    HRESULT CopyTo(IStream* to, ULARGE_INTEGER cb, ULARGE_INTEGER* pRead,
                   ULARGE_INTEGER* pWritten) override {
        if (!to) return STG_E_INVALIDPOINTER;
        uint64_t left = cb.QuadPart, read = 0, written = 0;
        BYTE buf[4096];
        // Ends at cb bytes or at the end of this stream, whichever comes first, so a very large cb
        // copies all that remains.
        while (left) {
            DWORD got = 0, put = 0;
            Read(buf, DWORD(std::min<uint64_t>(left, sizeof buf)), &got);
            if (!got) break;
            read += got;
            HRESULT hr = to->Write(buf, got, &put);
            written += put;
            if (FAILED(hr)) return hr;
            left -= got;
        }
        if (pRead) pRead->QuadPart = read;
        if (pWritten) pWritten->QuadPart = written;
        return S_OK;
    }
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT Stat(STATSTG* st, DWORD) override {
        if (!st) return STG_E_INVALIDPOINTER;
        std::memset(st, 0, sizeof *st);
        st->type = STGTY_STREAM;
        st->cbSize.QuadPart = m_size;
        return S_OK;
    }
    HRESULT Clone(IStream** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HGLOBAL Handle() const { return m_h; }

private:
    HGLOBAL m_h;
    BOOL m_delete;
    DWORD m_size, m_pos = 0;
};

} // namespace

extern "C" {

HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPSTREAM* ppstm) {
    if (!ppstm) return E_INVALIDARG;
    *ppstm = nullptr;
    // An existing block counts as full of data over its whole allocated size; a new one starts
    // empty. With fDeleteOnRelease false, even a block made here outlives the stream, and the
    // caller has to fetch its handle and free it.
    DWORD size = hGlobal ? GlobalSize(hGlobal) : 0;
    if (!hGlobal) {
        hGlobal = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 0);
        if (!hGlobal) return E_OUTOFMEMORY;
    }
    *ppstm = new HGlobalStream(hGlobal, fDeleteOnRelease, size);
    return S_OK;
}

HRESULT GetHGlobalFromStream(LPSTREAM pstm, HGLOBAL* phglobal) {
    if (!phglobal) return E_INVALIDARG;
    *phglobal = 0;
    // The set is searched by address alone, so a foreign stream is turned away without a call on
    // it, and the cast below is only reached for objects of this class.
    if (!pstm || !Made().count(pstm)) return E_INVALIDARG;
    *phglobal = static_cast<HGlobalStream*>(pstm)->Handle();
    return S_OK;
}

} // extern "C"
