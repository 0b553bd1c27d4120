// The document's compound file: made in a memory block, framed into the
// host's file or stream as two marker bytes, a 32-bit size and the block.
#include <objstrm.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "hresult.h"
#include "oleapp.h"
#include "oledoc.h"
#include "oleobj.h"
#include "olestr.h"

namespace {

// Builds the document's OLE storage and carries it to and from the host. Two constructors lay a
// compound file over a global memory block that the document owns, either new or read from a
// frame; the third works on an IStorage handed in by the host. A framed save runs in a fixed
// order: the objects write themselves, the root storage is committed, and then the block behind it
// is framed out. HandsOff and NewStorage detach and reattach the root, and the child helpers open
// or make the elements below it.
constexpr DWORD kStgCreate = STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
// STGM_CREATE is left out because it would replace the existing contents. In transacted mode,
// changes reach the parent only when the storage is committed.
constexpr DWORD kStgOpen = STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
// Streams are direct, not transacted, since compound files offer no transacted streams.
constexpr DWORD kStmCreate = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD kStmOpen = STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
// The block must be moveable, because the byte array laid over it resizes it as the compound file
// grows.
constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;
// Bounds both a single file transfer and how far ReadFrame enlarges its buffer ahead of the data.
constexpr DWORD kPiece = 16384;

// A source of the frame's bytes: a DOS file or an object stream's buffer.
struct Source {
    HFILE hf = HFILE_ERROR;
    // Takes precedence over hf when set; borrowed from the host's stream and not deleted here.
    std::streambuf* sb = nullptr;
    // Returns the count really read. A failed _lread counts as 0, so callers see errors and end of
    // file alike, as a short count.
    DWORD Read(void* p, DWORD n) {
        if (sb) return DWORD(sb->sgetn(static_cast<char*>(p), std::streamsize(n)));
        UINT got = _lread(hf, p, UINT(n));
        return got == UINT(HFILE_ERROR) ? 0 : got;
    }
};

// The writing counterpart of Source; a short write counts as failure.
struct Sink {
    HFILE hf = HFILE_ERROR;
    std::streambuf* sb = nullptr;
    bool Write(const void* p, DWORD n) {
        if (sb)
            return sb->sputn(static_cast<const char*>(p), std::streamsize(n)) == std::streamsize(n);
        return _lwrite(hf, p, UINT(n)) == UINT(n);
    }
};

// Reads the frame: the image as a new block, or 0 when it says nothing
// follows.  A frame that promises more bytes than arrive is refused, so an
// absurd size costs no more memory than the bytes really there.
bool ReadFrame(Source& src, HGLOBAL& hBlock) {
    // A false return leaves the handle 0. The constructors ignore the return value and let
    // OpenImage test the handle instead.
    hBlock = 0;
    BYTE marker = 0;
    // The second read overwrites this byte, so the second marker alone decides whether a size
    // follows. Input that ends before it counts as marker 0.
    src.Read(&marker, 1);
    if (src.Read(&marker, 1) != 1) marker = 0;
    DWORD size = 0;
    if (marker == 1) {
        BYTE b[4] = {0, 0, 0, 0};
        if (src.Read(b, 4) != 4) return false;
        // Low byte first: 00 40 01 00 gives 0x14000, or 81920. The casts keep the shift by 24 out
        // of signed arithmetic.
        size = DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
    }
    std::vector<BYTE> image;
    while (image.size() < size) {
        // A size of 40000 is read as 16384, 16384 and 7232 bytes.
        DWORD piece = size - DWORD(image.size()) > kPiece ? kPiece : size - DWORD(image.size());
        size_t at = image.size();
        image.resize(at + piece);
        DWORD got = src.Read(image.data() + at, piece);
        if (got != piece) return false;
    }
    // Allocated only after the whole image has arrived, so the earlier failure returns have no
    // block to free.
    hBlock = GlobalAlloc(kBlockFlags, size);
    if (!hBlock) return false;
    if (size) {
        void* p = GlobalLock(hBlock);
        std::memcpy(p, image.data(), size);
        GlobalUnlock(hBlock);
    }
    return true;
}

bool WriteFrame(Sink& out, HGLOBAL hBlock) {
    // GlobalSize may report more than was once asked for, as the allocator can round up; the frame
    // carries that figure.
    DWORD size = GlobalSize(hBlock);
    BYTE head[6] = {1, 1, BYTE(size), BYTE(size >> 8), BYTE(size >> 16), BYTE(size >> 24)};
    if (!out.Write(head, 6)) return false;
    auto* p = static_cast<const BYTE*>(GlobalLock(hBlock));
    // A null pointer is acceptable only for an empty block, whose frame is just the six header
    // bytes.
    bool ok = p || !size;
    for (DWORD done = 0; ok && done < size;) {
        DWORD piece = size - done > kPiece ? kPiece : size - done;
        ok = out.Write(p + done, piece);
        done += piece;
    }
    GlobalUnlock(hBlock);
    return ok;
}

} // namespace

// Must run first in a constructor: the memset wipes the whole object, so a member set earlier
// would be lost.
void OleClientDoc::InitCommon(LPOLEDOCINFO lpInfo) {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    m_pApp = lpInfo->pApp;
    m_hwndDoc = lpInfo->hwndDoc;
    m_acceptDrops = lpInfo->fAcceptDrops;
    m_zoomX = lpInfo->lZoomX;
    m_zoomY = lpInfo->lZoomY;
    m_pNotify = lpInfo->pNotify;
    m_docToolsShown = 1;
    // The destructor gives this atom back.
    m_atomName = AddAtom(lpInfo->pszName ? lpInfo->pszName : "");
    m_pInner = new IntClientDoc(this);
    // Borrowed from the application; the destructor deletes m_pInner and m_pObjects but not this.
    m_pAppInner = m_pApp ? m_pApp->m_pInner : nullptr;
    // User settings from the [Windows] section; the last argument applies when the entry is
    // missing.
    m_scrollInset = GetProfileInt("Windows", "ScrollInset", 11);
    m_scrollDelay = GetProfileInt("Windows", "ScrollDelay", 500);
    m_pObjects = new ObjectList(this);
}

void OleClientDoc::OpenImage(HGLOBAL hBlock, bool create, LPCSTR lpszName) {
    // No block means that allocation or reading failed. The document then stays without storage,
    // and the framed saves answer E_FAIL.
    if (!hBlock) return;
    // TRUE passes ownership of the block to the byte array, which frees it on its last Release.
    // Only when this call fails must the block be freed here.
    HRESULT hr = CreateLockBytesOnHGlobal(hBlock, TRUE, &m_pLockBytes);
    OLECHECK(hr, "cannot CreateLockBytesOnHGlobal");
    if (FAILED(hr)) {
        GlobalFree(hBlock);
        return;
    }
    if (create)
        hr = StgCreateDocfileOnILockBytes(m_pLockBytes, kStgCreate, 0, &m_pStorage);
    else
        hr = StgOpenStorageOnILockBytes(m_pLockBytes, nullptr, kStgOpen, nullptr, 0, &m_pStorage);
    OLECHECK(hr,
             create ? "cannot StgCreateDocfileOnILockBytes" : "cannot StgOpenStorageOnILockBytes");
    if (FAILED(hr)) m_pStorage = nullptr;
    if (m_pStorage)
        OLECHECK(CreateFileMoniker(lpszName ? lpszName : "", &m_pMoniker),
                 "cannot CreateFileMoniker");
}

OleClientDoc::OleClientDoc(LPOLEDOCINFO lpInfo, LPSTORAGE pStorage) {
    InitCommon(lpInfo);
    // Makes both framed saves refuse, since there is no memory block behind a storage of the
    // host's.
    m_ownStorage = 0;
    m_pStorage = pStorage;
    if (!pStorage) return;
    pStorage->AddRef();
    // The two version bytes are read but not compared. A storage without this stream gives null
    // and is passed over.
    if (LPSTREAM s = OpenChildStream(pStorage, "Version-Info")) {
        BYTE b;
        DWORD got;
        s->Read(&b, 1, &got);
        s->Read(&b, 1, &got);
        s->Release();
    }
    STATSTG st;
    HRESULT hr = pStorage->Stat(&st, STATFLAG_DEFAULT);
    OLECHECK(hr, "cannot IStorage::Stat");
    if (SUCCEEDED(hr)) {
        OLECHECK(CreateFileMoniker(st.pwcsName ? st.pwcsName : "", &m_pMoniker),
                 "cannot CreateFileMoniker");
        // The name returned by Stat belongs to the caller, and is freed only after the moniker has
        // been made from it.
        if (st.pwcsName && m_pApp) m_pApp->OleStdFreeString(&st.pwcsName);
    }
}

OleClientDoc::OleClientDoc(LPOLEDOCINFO lpInfo, HFILE hFile, LPCSTR lpszName) {
    InitCommon(lpInfo);
    m_ownStorage = 1;
    HGLOBAL h = 0;
    // Both 0 and HFILE_ERROR (-1) ask for a new, empty document.
    bool create = hFile <= 0;
    if (create) {
        h = GlobalAlloc(kBlockFlags, 0);
    } else {
        Source src;
        src.hf = hFile;
        ReadFrame(src, h);
    }
    OpenImage(h, create, lpszName);
}

OleClientDoc::OleClientDoc(LPOLEDOCINFO lpInfo, ipstream FAR* pStream, LPCSTR lpszName) {
    InitCommon(lpInfo);
    m_ownStorage = 1;
    HGLOBAL h = 0;
    bool create = !pStream;
    if (create) {
        h = GlobalAlloc(kBlockFlags, 0);
    } else {
        Source src;
        // Reading through the buffer starts at the stream's current position and leaves the
        // stream's own error flags untouched.
        src.sb = pStream->rdbuf();
        if (src.sb) ReadFrame(src, h);
    }
    OpenImage(h, create, lpszName);
}

OleClientDoc::~OleClientDoc() {
    if (m_pMoniker) m_pMoniker->Release();
    // Releasing a transacted root without a commit drops the changes made since the last one. It
    // goes before the byte array it is built on.
    if (m_pStorage) m_pStorage->Release();
    if (m_ownStorage && m_pLockBytes) m_pLockBytes->Release();
    DeleteAtom(m_atomName);
    delete m_pInner;
    delete m_pObjects;
}

HRESULT OleClientDoc::SaveObjects() {
    OleClientObj* obj = nullptr;
    // Next starts from a null pointer and sets it to null again after the last object, which ends
    // the loop.
    for (m_pObjects->Next(&obj); obj; m_pObjects->Next(&obj))
        obj->Write(nullptr);
    return S_OK;
}

HRESULT OleClientDoc::Save(LPSTORAGE pStorage) {
    if (!pStorage) return E_INVALIDARG;
    OleClientObj* obj = nullptr;
    for (m_pObjects->Next(&obj); obj; m_pObjects->Next(&obj)) {
        // Saving into the document's own storage must not go through CreateChildStorage, whose
        // STGM_CREATE would replace the object's existing element.
        if (pStorage == m_pStorage) {
            obj->Write(nullptr);
            continue;
        }
        LPSTORAGE child = CreateChildStorage(pStorage, obj->m_storageName);
        obj->Write(child);
        if (child) child->Release();
    }
    if (LPSTREAM s = CreateChildStream(pStorage, "Version-Info")) {
        BYTE v[2] = {1, 1};
        DWORD put;
        OLECHECK(s->Write(v, 2, &put), "cannot IStream::Write");
        OLECHECK(s->Commit(STGC_DEFAULT), "cannot IStream::Commit");
        s->Release();
    }
    // Comes last so that the objects and the version stream are part of what is committed.
    OLECHECK(pStorage->Commit(STGC_DEFAULT), "cannot IStorage::Commit");
    return S_OK;
}

HRESULT OleClientDoc::Save(HFILE hFile) {
    if (!m_ownStorage || !m_pStorage || !m_pLockBytes) return E_FAIL;
    // The order matters: objects write into the storage, the commit brings that into the block,
    // and only then is the handle fetched. The handle still belongs to the byte array, so it is
    // not freed here.
    SaveObjects();
    OLECHECK(m_pStorage->Commit(STGC_DEFAULT), "cannot IStorage::Commit");
    HGLOBAL h = 0;
    HRESULT hr = GetHGlobalFromILockBytes(m_pLockBytes, &h);
    OLECHECK(hr, "cannot GetHGlobalFromILockBytes");
    Sink out;
    out.hf = hFile;
    if (SUCCEEDED(hr)) WriteFrame(out, h);
    return S_OK;
}

HRESULT OleClientDoc::Save(opstream FAR* pStream) {
    if (!m_ownStorage || !m_pStorage || !m_pLockBytes || !pStream) return E_FAIL;
    SaveObjects();
    OLECHECK(m_pStorage->Commit(STGC_DEFAULT), "cannot IStorage::Commit");
    HGLOBAL h = 0;
    HRESULT hr = GetHGlobalFromILockBytes(m_pLockBytes, &h);
    OLECHECK(hr, "cannot GetHGlobalFromILockBytes");
    Sink out;
    // The frame goes out at the stream's current position.
    out.sb = pStream->rdbuf();
    if (SUCCEEDED(hr) && out.sb) WriteFrame(out, h);
    return S_OK;
}

HRESULT OleClientDoc::HandsOff() {
    OleClientObj* obj = nullptr;
    // The objects let go first, because substorages become unusable once their root is released.
    for (m_pObjects->Next(&obj); obj; m_pObjects->Next(&obj))
        obj->HandsOffStorage();
    if (m_pStorage) m_pStorage->Release();
    m_pStorage = nullptr;
    return S_OK;
}

HRESULT OleClientDoc::NewStorage(LPSTORAGE pStorage) {
    // The root is set before the objects are told, in the reverse order of HandsOff.
    m_pStorage = pStorage;
    OleClientObj* obj = nullptr;
    for (m_pObjects->Next(&obj); obj; m_pObjects->Next(&obj))
        obj->SaveCompleted(pStorage);
    return S_OK;
}

HRESULT OleClientDoc::DestroyChildStorage(LPSTORAGE pStorage, LPCSTR lpszName) {
    if (!pStorage) return E_FAIL;
    HRESULT hr = pStorage->DestroyElement(lpszName);
    OLECHECK(hr, "cannot IStorage::DestroyElement");
    return hr;
}

LPSTORAGE OleClientDoc::CreateChildStorage(LPSTORAGE pStorage, LPCSTR lpszName) {
    LPSTORAGE s = nullptr;
    if (!pStorage) return nullptr;
    // An element of the same name is replaced. The caller must release the result.
    HRESULT hr = pStorage->CreateStorage(lpszName, kStgCreate, 0, 0, &s);
    OLECHECK(hr, "cannot IStorage::CreateStorage");
    return SUCCEEDED(hr) ? s : nullptr;
}

LPSTORAGE OleClientDoc::OpenChildStorage(LPSTORAGE pStorage, LPCSTR lpszName) {
    LPSTORAGE s = nullptr;
    if (!pStorage) return nullptr;
    HRESULT hr = pStorage->OpenStorage(lpszName, nullptr, kStgOpen, nullptr, 0, &s);
    OLECHECK(hr, "cannot IStorage::OpenStorage");
    return SUCCEEDED(hr) ? s : nullptr;
}

LPSTREAM OleClientDoc::CreateChildStream(LPSTORAGE pStorage, LPCSTR lpszName) {
    LPSTREAM s = nullptr;
    if (!pStorage) return nullptr;
    HRESULT hr = pStorage->CreateStream(lpszName, kStmCreate, 0, 0, &s);
    OLECHECK(hr, "cannot IStorage::CreateStream");
    return SUCCEEDED(hr) ? s : nullptr;
}

LPSTREAM OleClientDoc::OpenChildStream(LPSTORAGE pStorage, LPCSTR lpszName) {
    LPSTREAM s = nullptr;
    if (!pStorage) return nullptr;
    // A missing stream is an ordinary outcome here and gives null.
    HRESULT hr = pStorage->OpenStream(lpszName, nullptr, kStmOpen, 0, &s);
    OLECHECK(hr, "cannot IStorage::OpenStream");
    return SUCCEEDED(hr) ? s : nullptr;
}

void OleClientDoc::MakeStorageName(LPSTR lpszBuffer) {
    char format[40];
    LoadString(g_hInstOle2c, IDS_STORAGENAME, format, sizeof format);
    int64_t secs;
    uint32_t micros;
    win16::CurrentDateTime(&secs, &micros);
    time_t t = time_t(secs);
    struct tm tm;
    gmtime_r(&t, &tm); // the clock already counts local time
    char name[64];
    // The values are used raw: the month counts from 0 and the year from 1900, so 5 March 1995
    // gives 2, 5 and 95. The name only has to be distinct.
    wsprintf(name, format, tm.tm_mon, tm.tm_mday, tm.tm_year, tm.tm_hour, tm.tm_min, tm.tm_sec,
             int(GetTickCount() % 1000));
    // Names made within one second and one tick would repeat and one object
    // would take over another's storage: such a name gets a counter.
    std::string base = name, candidate = base;
    // Suffixes replace one another because each is added to the base name. At most 26 characters,
    // an underscore and three digits make 30, within the 31 a compound file allows.
    for (int n = 1; n < 1000 && NameTaken(candidate.c_str()); ++n)
        candidate = base.substr(0, 26) + "_" + std::to_string(n);
    lstrcpyn(lpszBuffer, candidate.c_str(), 32);
}

bool OleClientDoc::NameTaken(LPCSTR lpszName) {
    OleClientObj* obj = nullptr;
    // Objects are checked as well as the storage, since a name may be assigned before its element
    // exists. Case is ignored, as in compound files.
    for (m_pObjects->Next(&obj); obj; m_pObjects->Next(&obj))
        if (lstrcmpi(obj->m_storageName, lpszName) == 0) return true;
    if (!m_pStorage) return false;
    LPENUMSTATSTG e = nullptr;
    if (FAILED(m_pStorage->EnumElements(0, nullptr, 0, &e)) || !e) return false;
    bool taken = false;
    STATSTG st;
    DWORD got = 0;
    while (!taken && e->Next(1, &st, &got) == S_OK) {
        taken = st.pwcsName && lstrcmpi(st.pwcsName, lpszName) == 0;
        // The enumerator's strings belong to the caller, so the name is freed in the matching
        // round too.
        if (st.pwcsName && m_pApp) m_pApp->OleStdFreeString(&st.pwcsName);
    }
    e->Release();
    return taken;
}
