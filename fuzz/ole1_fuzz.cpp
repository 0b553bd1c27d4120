// Arbitrary bytes as an OLE 1 object stream, converted into a storage in
// memory; whatever the conversion accepts must read back.
#include <ole2.h>
#include <ole2/regdb.h>

#include <cstring>

namespace {

// The stream must stay the first member: Get receives a pointer to it and casts that back to the
// whole structure.
struct Bytes {
    OLESTREAM stream;
    const uint8_t* data;
    size_t size, at;
};

// Copies what is left, up to cb bytes, and returns the count. With size 10 and at 8, a request for
// 4 gives 2 and the next one 0. Since at never passes size, the subtraction can't wrap.
DWORD FAR PASCAL Get(LPOLESTREAM s, void FAR* buf, DWORD cb) {
    auto* b = reinterpret_cast<Bytes*>(s);
    size_t n = b->size - b->at < cb ? b->size - b->at : cb;
    std::memcpy(buf, b->data + b->at, n);
    b->at += n;
    return DWORD(n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process, before the first conversion, so that a stream naming TestSheet finds
    // a class ID in the registry.
    static bool registered = [] {
        const char* id = "{5EB0F00D-0001-0002-8001-020304050607}";
        return RegSetValue(HKEY_CLASSES_ROOT, "TestSheet\\CLSID", REG_SZ, id,
                           DWORD(std::strlen(id))) == ERROR_SUCCESS;
    }();
    (void)registered;
    ILockBytes* lb = nullptr;
    if (FAILED(CreateLockBytesOnHGlobal(0, TRUE, &lb))) return 0;
    IStorage* stg = nullptr;
    if (SUCCEEDED(StgCreateDocfileOnILockBytes(
            lb, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &stg))) {
        // The conversion only reads from the stream, so the table has no Put.
        static OLESTREAMVTBL table = {Get, nullptr};
        Bytes b = {{&table}, data, size, 0};
        HRESULT hr = OleConvertOLESTREAMToIStorage(&b.stream, stg, nullptr);
        if (SUCCEEDED(hr)) {
            CLSID clsid;
            // An accepted object must have left its class in the storage.
            if (FAILED(ReadClassStg(stg, &clsid))) __builtin_trap();
            IStream* s = nullptr;
            if (SUCCEEDED(stg->OpenStream("\1Ole10Native", nullptr,
                                          STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &s))) {
                BYTE head[4];
                DWORD got = 0;
                s->Read(head, 4, &got);
                // The native data starts with its length, low byte first: 05 01 00 00 is 261. That
                // length can't exceed the whole input it came from.
                DWORD n = DWORD(head[0]) | DWORD(head[1]) << 8 | DWORD(head[2]) << 16 |
                          DWORD(head[3]) << 24;
                if (got != 4 || n > size) __builtin_trap();
                s->Release();
            } else {
                // Links and static pictures load without a server.
                LPOLEOBJECT obj = nullptr;
                if (FAILED(OleLoad(stg, IID_IOleObject, nullptr, reinterpret_cast<void**>(&obj))))
                    __builtin_trap();
                obj->Release();
            }
        }
        stg->Release();
    }
    lb->Release();
    return 0;
}
