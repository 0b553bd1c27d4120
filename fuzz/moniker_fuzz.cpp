// Arbitrary bytes as what links keep: the first byte picks a display name
// to parse (0), a stored moniker (1), a link's "\1Ole" record (2) or a
// "\1CompObj" record (3).  Whatever is accepted must store and read back
// to the same thing.
#include <ole2.h>
#include <ole2ui.h>

#include <cstring>
#include <string>

namespace {

constexpr DWORD kCreate = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

// Gives back a stream already rewound, which the caller releases; the TRUE makes the memory go
// with the last reference. Without the seek a reader would start behind the bytes just written and
// find nothing.
LPSTREAM StreamOf(const uint8_t* data, size_t size) {
    LPSTREAM s = nullptr;
    if (FAILED(CreateStreamOnHGlobal(0, TRUE, &s))) return nullptr;
    DWORD put;
    s->Write(data, DWORD(size), &put);
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    s->Seek(zero, STREAM_SEEK_SET, nullptr);
    return s;
}

// Copies the display name out, so the string the moniker allocated is freed here. A moniker that
// was accepted but has no name stops the run.
std::string Name(LPMONIKER mk) {
    LPSTR s = nullptr;
    if (FAILED(mk->GetDisplayName(nullptr, nullptr, &s)) || !s) __builtin_trap();
    std::string out = s;
    OleStdFreeString(s, nullptr);
    return out;
}

// Saved and loaded again, the moniker is the same one.
void RoundTrip(LPMONIKER mk) {
    std::string name = Name(mk);
    // The file prefix is a leading part of the display name, so it can't be longer than the whole.
    if (OleStdGetLenFilePrefixOfMoniker(mk) > name.size()) __builtin_trap();
    LPENUMMONIKER e = nullptr;
    // A moniker without parts may succeed and still give no enumerator, hence both tests. The
    // parts themselves aren't checked; the walk only has to end and leave no reference behind.
    if (SUCCEEDED(mk->Enum(TRUE, &e)) && e) {
        LPMONIKER part = nullptr;
        while (e->Next(1, &part, nullptr) == S_OK)
            part->Release();
        e->Release();
    }
    LPSTREAM s = nullptr;
    if (FAILED(CreateStreamOnHGlobal(0, TRUE, &s))) return;
    IPersistStream* ps = nullptr;
    mk->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&ps));
    if (FAILED(OleSaveToStream(ps, s))) __builtin_trap();
    ps->Release();
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    // Saving leaves the position at the end of the stream, so loading needs it back at the start.
    s->Seek(zero, STREAM_SEEK_SET, nullptr);
    LPMONIKER back = nullptr;
    if (FAILED(OleLoadFromStream(s, IID_IMoniker, reinterpret_cast<void**>(&back))))
        __builtin_trap();
    // Both tests are needed: IsEqual is the moniker's own view, while the names compare what a
    // user would see.
    if (back->IsEqual(mk) != S_OK || Name(back) != name) __builtin_trap();
    back->Release();
    s->Release();
}

// On success the caller owns two references, the storage and its lock bytes, and releases both. On
// null there is nothing to release. The storage is transacted, but a reader going through the same
// open storage sees what was written without a commit.
LPSTORAGE NewStorage(LPLOCKBYTES* lb) {
    LPSTORAGE stg = nullptr;
    if (FAILED(CreateLockBytesOnHGlobal(0, TRUE, lb))) return nullptr;
    if (FAILED(StgCreateDocfileOnILockBytes(*lb, kCreate | STGM_TRANSACTED, 0, &stg))) {
        (*lb)->Release();
        return nullptr;
    }
    return stg;
}

// If the stream can't be created, the storage simply stays without it and the load that follows
// has to cope.
void PutStream(LPSTORAGE stg, const char* name, const uint8_t* data, size_t size) {
    LPSTREAM s = nullptr;
    if (FAILED(stg->CreateStream(name, kCreate, 0, 0, &s))) return;
    DWORD put;
    s->Write(data, DWORD(size), &put);
    s->Release();
}

void LinkRecord(const uint8_t* data, size_t size) {
    LPLOCKBYTES lb = nullptr, lb2 = nullptr;
    LPSTORAGE stg = NewStorage(&lb);
    if (!stg) return;
    PutStream(stg, "\1Ole", data, size);
    LPOLEOBJECT obj = nullptr;
    if (SUCCEEDED(OleLoad(stg, IID_IOleObject, nullptr, reinterpret_cast<void**>(&obj)))) {
        LPOLELINK link = nullptr;
        // Whatever loads from a storage holding just this record must be a link; any other kind of
        // object is an error.
        if (FAILED(obj->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(&link))))
            __builtin_trap();
        LPSTR name = nullptr;
        link->GetSourceDisplayName(&name);
        OleStdFreeString(name, nullptr);
        link->Release();
        LPSTORAGE again = NewStorage(&lb2);
        LPPERSISTSTORAGE ps = nullptr;
        obj->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&ps));
        // FALSE says that the target isn't the storage the object was loaded from, so the object
        // has to write itself out in full.
        if (again && FAILED(OleSave(ps, again, FALSE))) __builtin_trap();
        ps->Release();
        obj->Release();
        if (again) {
            // The first object was released above, so its variable is free to take the reloaded
            // one.
            if (FAILED(OleLoad(again, IID_IOleObject, nullptr, reinterpret_cast<void**>(&obj))))
                __builtin_trap();
            obj->Release();
            again->Release();
            // lb2 holds a reference only when NewStorage succeeded, so it is released under the
            // same test as the storage.
            lb2->Release();
        }
    }
    stg->Release();
    lb->Release();
}

void CompObj(const uint8_t* data, size_t size) {
    LPLOCKBYTES lb = nullptr;
    LPSTORAGE stg = NewStorage(&lb);
    if (!stg) return;
    PutStream(stg, "\1CompObj", data, size);
    CLIPFORMAT cf = 0, cf2 = 0;
    LPSTR type = nullptr, type2 = nullptr;
    if (SUCCEEDED(ReadFmtUserTypeStg(stg, &cf, &type))) {
        // The record is written over the one just read and then read again. The tests run left to
        // right, so the values are compared only after both calls succeeded. A missing type name
        // must come back missing, and a present one must match letter for letter.
        if (FAILED(WriteFmtUserTypeStg(stg, cf, type)) ||
            FAILED(ReadFmtUserTypeStg(stg, &cf2, &type2)) || cf2 != cf ||
            (type ? !type2 || std::strcmp(type, type2) : type2 != nullptr))
            __builtin_trap();
    }
    OleStdFreeString(type, nullptr);
    OleStdFreeString(type2, nullptr);
    stg->Release();
    lb->Release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // OLE is initialised once for the whole process, on the first input, and stays so for the
    // later ones.
    static bool ready = SUCCEEDED(OleInitialize(nullptr));
    if (!ready || !size || size > 65536) return 0;
    const uint8_t* body = data + 1;
    size_t n = size - 1;
    // Only the two low bits count: a first byte of 6 gives 2 and goes to LinkRecord, 7 gives 3 and
    // goes to CompObj.
    switch (data[0] & 3) {
    case 0: {
        std::string text(reinterpret_cast<const char*>(body), n);
        // The parser stops at a zero byte, so the text is cut there: the five bytes "ab\0cd"
        // become "ab" with size 2. Otherwise the comparison with eaten below would fail on good
        // input.
        text.resize(strnlen(text.c_str(), text.size()));
        LPBC pbc = nullptr;
        CreateBindCtx(0, &pbc);
        LPMONIKER mk = nullptr;
        DWORD eaten = 0;
        if (SUCCEEDED(MkParseDisplayName(pbc, text.data(), &eaten, &mk))) {
            // A parse that succeeds must have used up the whole name.
            if (eaten != text.size()) __builtin_trap();
            RoundTrip(mk);
            mk->Release();
        }
        pbc->Release();
        break;
    }
    case 1: {
        LPSTREAM s = StreamOf(body, n);
        LPMONIKER mk = nullptr;
        if (s && SUCCEEDED(OleLoadFromStream(s, IID_IMoniker, reinterpret_cast<void**>(&mk)))) {
            RoundTrip(mk);
            mk->Release();
        }
        if (s) s->Release();
        break;
    }
    case 2:
        LinkRecord(body, n);
        break;
    default:
        CompObj(body, n);
        break;
    }
    return 0;
}
