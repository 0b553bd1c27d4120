// Drop targets on windows, external locks, item monikers and the OLE 1
// conversion's output, as the container relies on them.
#include <gtest/gtest.h>
#include <ole2.h>
#include <ole2/regdb.h>

#include <cstring>
#include <string>

namespace {

// Counts the references that drop registration and external locks take on a target, then checks
// moniker names and the conversion of an OLE 1 stream. The target lives on the stack and never
// deletes itself, so its count stays readable after each call. For the conversion, Bytes and Get
// act as the old stream, the registry supplies the class, and the result is read back from a
// storage in memory.
struct Target : IDropTarget {
    int refs = 1;
    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = this;
        ++refs;
        return S_OK;
    }
    DWORD AddRef() override { return DWORD(++refs); }
    DWORD Release() override { return DWORD(--refs); }
    HRESULT DragEnter(LPDATAOBJECT, DWORD, POINTL, DWORD*) override { return S_OK; }
    HRESULT DragOver(DWORD, POINTL, DWORD*) override { return S_OK; }
    HRESULT DragLeave() override { return S_OK; }
    HRESULT Drop(LPDATAOBJECT, DWORD, POINTL, DWORD*) override { return S_OK; }
};

TEST(DragDrop, RegistrationHoldsOneReference) {
    HWND w = CreateWindow("STATIC", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
    Target t;
    EXPECT_EQ(RegisterDragDrop(HWND(0x7777), &t), DRAGDROP_E_INVALIDHWND);
    ASSERT_EQ(RegisterDragDrop(w, &t), S_OK);
    EXPECT_EQ(t.refs, 2);
    // The refused second registration must not add a reference, or the count after the revoke
    // would be 2 and not 1.
    EXPECT_EQ(RegisterDragDrop(w, &t), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_EQ(ole2test::RegisteredDropTarget(w), &t);
    EXPECT_EQ(RevokeDragDrop(w), S_OK);
    EXPECT_EQ(t.refs, 1);
    EXPECT_EQ(RevokeDragDrop(w), DRAGDROP_E_NOTREGISTERED);

    // Each lock holds a reference; the last unlock may disconnect.
    EXPECT_EQ(CoLockObjectExternal(&t, TRUE, FALSE), S_OK);
    EXPECT_EQ(CoLockObjectExternal(&t, TRUE, FALSE), S_OK);
    EXPECT_EQ(t.refs, 3);
    // One of the two locks remains, so nothing is disconnected although the last argument allows
    // it.
    CoLockObjectExternal(&t, FALSE, TRUE);
    EXPECT_EQ(ole2test::Disconnects(&t), 0);
    CoLockObjectExternal(&t, FALSE, TRUE);
    EXPECT_EQ(ole2test::Disconnects(&t), 1);
    EXPECT_EQ(t.refs, 1);
    CoLockObjectExternal(&t, FALSE, TRUE); // not locked: nothing
    EXPECT_EQ(t.refs, 1);
}

// Copies the text before freeing it, because GetDisplayName allocates it with the task allocator
// and leaves it to the caller.
std::string Name(LPMONIKER m) {
    char* text = nullptr;
    m->GetDisplayName(nullptr, nullptr, &text);
    std::string s = text ? text : "";
    IMalloc* a = nullptr;
    CoGetMalloc(MEMCTX_TASK, &a);
    a->Free(text);
    return s;
}

TEST(DragDrop, ItemMonikersCompose) {
    LPMONIKER file = nullptr, item = nullptr, both = nullptr;
    ASSERT_EQ(CreateFileMoniker("C:\\REPORT.TAB", &file), S_OK);
    ASSERT_EQ(CreateItemMoniker("\\", "OLE2_0_31_94", &item), S_OK);
    ASSERT_EQ(CreateGenericComposite(file, item, &both), S_OK);
    EXPECT_EQ(Name(item), "\\OLE2_0_31_94");
    // A composite's name is its parts' names joined. The backslash comes from the item's
    // delimiter, not from the file.
    EXPECT_EQ(Name(both), "C:\\REPORT.TAB\\OLE2_0_31_94");
    DWORD sys = 0;
    both->IsSystemMoniker(&sys);
    EXPECT_EQ(sys, DWORD(MKSYS_GENERICCOMPOSITE));
    file->Release();
    item->Release();
    EXPECT_EQ(Name(both), "C:\\REPORT.TAB\\OLE2_0_31_94"); // the composite holds its parts
    both->Release();
}

// The stream must stay the first member, as Get casts the pointer to it back to the whole struct.
struct Bytes {
    OLESTREAM stream;
    std::string data;
    size_t at = 0;
};
// Gives at most what is left, so a read past the end returns a short count, and then 0.
DWORD FAR PASCAL Get(LPOLESTREAM s, void* buf, DWORD cb) {
    auto* b = reinterpret_cast<Bytes*>(s);
    size_t n = std::min<size_t>(cb, b->data.size() - b->at);
    std::memcpy(buf, b->data.data() + b->at, n);
    b->at += n;
    return DWORD(n);
}
// The braces make a string of exactly four characters, zero bytes included.
std::string Le32(uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

TEST(DragDrop, Ole1ObjectBecomesAStorageOfItsRegisteredClass) {
    const char* id = "{00021A00-0000-0000-C000-000000000046}";
    RegSetValue(HKEY_CLASSES_ROOT, "OldSheet\\CLSID", REG_SZ, id, DWORD(strlen(id)));
    LPLOCKBYTES lb = nullptr;
    CreateLockBytesOnHGlobal(0, TRUE, &lb);
    LPSTORAGE stg = nullptr;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(lb, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                                           0, &stg),
              S_OK);
    // The second slot can stay null because the conversion only reads from this stream.
    static OLESTREAMVTBL table = {Get, nullptr};
    Bytes b;
    b.stream.lpstbl = &table;
    // Lengths come before their data: 9 covers "OldSheet" and its terminator, 3 covers "abc". The
    // explicit 9 in the constructor keeps that terminator, which would otherwise be dropped.
    b.data = Le32(0x0501) + Le32(2) + Le32(9) + std::string("OldSheet\0", 9) + Le32(0) + Le32(0) +
             Le32(3) + "abc" + Le32(0x0501) + Le32(0);
    EXPECT_EQ(OleConvertOLESTREAMToIStorage(&b.stream, stg, nullptr), CONVERT10_S_NO_PRESENTATION);
    CLSID c;
    ASSERT_EQ(ReadClassStg(stg, &c), S_OK);
    // The stream carries only the name "OldSheet"; this number comes from the CLSID registered for
    // it above.
    EXPECT_EQ(c.Data1, 0x00021A00u);
    LPSTREAM s = nullptr;
    ASSERT_EQ(stg->OpenStream("\1Ole10Native", nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &s),
              S_OK);
    char buf[16];
    DWORD got = 0;
    s->Read(buf, sizeof buf, &got);
    // The native data keeps its length in front, so 4 + 3 = 7 bytes are expected.
    EXPECT_EQ(std::string(buf, got), Le32(3) + "abc");
    s->Release();
    stg->Release();
    lb->Release();
}

} // namespace
