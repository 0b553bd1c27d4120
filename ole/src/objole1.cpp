// Objects of OLE 1 documents, read from the host's files and converted into
// the object's child storage.
#include <objstrm.h>

#include "hresult.h"
#include "oleapp.h"
#include "oledoc.h"
#include "oleobj.h"

namespace {

// The conversion's stream, with where its bytes come from.
struct Ole1Stream {
    // This must stay the first member: the Get callbacks receive only a pointer to it and cast
    // that back to the whole Ole1Stream.
    OLESTREAM stream;
    HFILE hFile;
    ipstream FAR* pStream;
};

// Pieces of this size fit even a 16-bit UINT count, whatever DWORD length is asked for.
constexpr DWORD kPiece = 16384;

} // namespace

extern "C" {

// Reads cb bytes in pieces and returns how many arrived. For cb = 40000 the pieces are 16384,
// 16384 and 7232. An error, an end of file or a short piece ends the loop, and the count so far is
// returned, so the converter sees the shortage.
DWORD FAR PASCAL OLEONEFILEGET(LPOLESTREAM lpStream, void FAR* lpBuf, DWORD cb) {
    auto* s = reinterpret_cast<Ole1Stream*>(lpStream);
    auto* p = static_cast<BYTE*>(lpBuf);
    DWORD done = 0;
    while (done < cb) {
        DWORD piece = cb - done > kPiece ? kPiece : cb - done;
        UINT got = _lread(s->hFile, p + done, UINT(piece));
        if (got == UINT(HFILE_ERROR) || got == 0) break;
        done += got;
        if (got < piece) break;
    }
    return done;
}

// The bytes really read: a stream that ends early must not pass for whole.
DWORD FAR PASCAL OLEONECSMGET(LPOLESTREAM lpStream, void FAR* lpBuf, DWORD cb) {
    auto* s = reinterpret_cast<Ole1Stream*>(lpStream);
    std::streambuf* sb = s->pStream ? s->pStream->rdbuf() : nullptr;
    if (!sb) return 0;
    auto* p = static_cast<char*>(lpBuf);
    DWORD done = 0;
    while (done < cb) {
        DWORD piece = cb - done > kPiece ? kPiece : cb - done;
        DWORD got = DWORD(sb->sgetn(p + done, std::streamsize(piece)));
        done += got;
        if (got < piece) break;
    }
    return done;
}

} // extern "C"

// Fills m_pStorage from the OLE 1 stream, then loads the object from that same storage, so the
// storage must exist before the call.
HRESULT OleClientObj::ConvertOle1(LPOLESTREAM pStream) {
    if (!m_pStorage) return E_FAIL;
    HRESULT hr = OleConvertOLESTREAMToIStorage(pStream, m_pStorage, nullptr);
    OLECHECK(hr, "cannot OleConvertOLESTREAMToIStorage");
    // This is a success code, so it has to be noted before hr is reused for the load.
    bool noPicture = hr == CONVERT10_S_NO_PRESENTATION;
    if (FAILED(hr)) return hr;
    hr = CreateFromStorage(m_pStorage, FALSE);
    // Without a presentation the object must run once to draw itself.
    if (SUCCEEDED(hr) && noPicture) RunAndUpdate(TRUE);
    return hr;
}

OleClientObj::OleClientObj(LPOLEOBJINFO lpInfo, HFILE hFile) {
    InitMembers(lpInfo, nullptr);
    BYTE head[2] = {0, 0};
    UINT got = _lread(hFile, head, 2);
    // With 2 in the second byte, four more bytes stand before the object; they are read only to
    // move the file position past them.
    if (got == 2 && head[1] == 2) {
        BYTE size[4];
        _lread(hFile, size, 4);
    }
    // The Put entry is null because the conversion only reads. The table is static, while the
    // stream record lives on the stack just for this call.
    static OLESTREAMVTBL table = {OLEONEFILEGET, nullptr};
    Ole1Stream s = {{&table}, hFile, nullptr};
    // A constructor returns nothing, so the outcome goes into m_status, which the creator has to
    // test. The mask keeps the severity bit and the low 20 bits: 0x80040001 passes unchanged.
    m_status = got == 2 ? HRESULT(DWORD(ConvertOle1(&s.stream)) & 0x800FFFFFUL)
                        : CONVERT10_E_OLESTREAM_GET;
}

OleClientObj::OleClientObj(LPOLEOBJINFO lpInfo, ipstream FAR* pStream) {
    InitMembers(lpInfo, nullptr);
    std::streambuf* sb = pStream ? pStream->rdbuf() : nullptr;
    char head[2] = {0, 0};
    bool ok = sb && sb->sgetn(head, 2) == 2;
    if (ok && head[1] == 2) {
        uint32_t size;
        *pStream >> size;
    }
    static OLESTREAMVTBL table = {OLEONECSMGET, nullptr};
    // OLEONECSMGET reads through pStream alone, so the file handle is set to the invalid value.
    Ole1Stream s = {{&table}, HFILE_ERROR, pStream};
    m_status =
        ok ? HRESULT(DWORD(ConvertOle1(&s.stream)) & 0x800FFFFFUL) : CONVERT10_E_OLESTREAM_GET;
}
