// COM basics: the task allocator, initialisation, class objects, the
// message filter and the registration database.
#include <gtest/gtest.h>
#include <ole2.h>
#include <ole2/regdb.h>
#include <ole2ui.h>

#include <cstring>

namespace {

// Stands in for both a class object and a message filter. It lives on the stack: the count starts
// at 1 for the test's own hold, and Release never deletes, so the count can be read at any time.
struct Counted : IMessageFilter {
    int refs = 1;
    // Answers every interface with itself and counts the reference, which is enough for callers
    // that ask only for IUnknown or the filter.
    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = this;
        ++refs;
        return S_OK;
    }
    DWORD AddRef() override { return DWORD(++refs); }
    DWORD Release() override { return DWORD(--refs); }
    DWORD HandleInComingCall(DWORD, HTASK, DWORD, DWORD) override { return 0; }
    DWORD RetryRejectedCall(HTASK, DWORD, DWORD) override { return 0; }
    DWORD MessagePending(HTASK, DWORD, DWORD) override { return 0; }
};

TEST(Com, TaskAllocatorKnowsItsBlocks) {
    IMalloc* m = nullptr;
    ASSERT_EQ(CoGetMalloc(MEMCTX_TASK, &m), S_OK);
    void* p = m->Alloc(10);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(m->DidAlloc(p), 1);
    EXPECT_EQ(m->GetSize(p), 10u);
    int local;
    // The allocator must tell foreign addresses from its own blocks without relying on what lies
    // in front of them; a stack variable is such an address.
    EXPECT_EQ(m->DidAlloc(&local), 0);
    m->Free(&local); // not ours: ignored
    m->Free(p);
    // The freed pointer is used only as a value to ask about; its memory is not touched.
    EXPECT_EQ(m->DidAlloc(p), 0);
    m->Release();
    // Only the task allocator is offered; the shared context is refused as an argument.
    EXPECT_EQ(CoGetMalloc(MEMCTX_SHARED, &m), E_INVALIDARG);
}

TEST(Com, InitialisationCountsAndClassObjects) {
    Counted obj;
    // Starts nonzero, so the check below shows that a failed registration clears it.
    DWORD cookie = 99;
    EXPECT_EQ(
        CoRegisterClassObject(CLSID_NULL, &obj, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
        CO_E_NOTINITIALIZED);
    EXPECT_EQ(cookie, 0u);
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    // A repeated initialisation answers S_FALSE but still counts, which is why the test ends with
    // two calls to OleUninitialize.
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
    ASSERT_EQ(
        CoRegisterClassObject(CLSID_NULL, &obj, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
        S_OK);
    // The registration holds one reference of its own besides the test's, and keeps it until it is
    // revoked.
    EXPECT_EQ(obj.refs, 2);
    IUnknown* found = nullptr;
    EXPECT_EQ(
        CoGetClassObject(CLSID_NULL, CLSCTX_LOCAL_SERVER, nullptr, IID_IUnknown, (void**)&found),
        S_OK);
    EXPECT_EQ(found, &obj);
    // Gives back the reference that CoGetClassObject added, so that revoking brings the count down
    // to 1.
    found->Release();
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(obj.refs, 1);
    // A cookie is good for one revocation.
    EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);

    Counted filter;
    ASSERT_EQ(CoRegisterMessageFilter(&filter, nullptr), S_OK);
    EXPECT_EQ(filter.refs, 2);
    IMessageFilter* old = nullptr;
    // A null filter removes the current one. Its reference moves to the caller through old, so the
    // count drops only with the Release below.
    ASSERT_EQ(CoRegisterMessageFilter(nullptr, &old), S_OK);
    EXPECT_EQ(old, &filter); // handed back with its reference
    old->Release();
    EXPECT_EQ(filter.refs, 1);
    OleUninitialize();
    OleUninitialize();
}

TEST(Com, RegistrationDatabase) {
    // A value that cannot be mistaken for a cleared key: the failed open must set it to 0.
    HKEY key = 7;
    EXPECT_NE(RegOpenKey(HKEY_CLASSES_ROOT, "MSGraph", &key), ERROR_SUCCESS);
    EXPECT_EQ(key, 0u);
    // One call creates every missing level of the path. The length 9 leaves out the terminator.
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "MSGraph\\protocol\\StdFileEditing\\server", REG_SZ,
                          "GRAPH.EXE", 9),
              ERROR_SUCCESS);
    // Key names are found without regard to case, here and in the query below.
    ASSERT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "msgraph", &key), ERROR_SUCCESS);
    char value[64];
    LONG cb = sizeof value;
    ASSERT_EQ(RegQueryValue(key, "Protocol\\StdFileEditing\\Server", value, &cb), ERROR_SUCCESS);
    EXPECT_STREQ(value, "GRAPH.EXE");
    // The size answered counts the terminator: 9 characters and 1.
    EXPECT_EQ(cb, 10);
    // Room for three characters and the terminator.
    cb = 4;
    ASSERT_EQ(RegQueryValue(key, "protocol\\StdFileEditing\\server", value, &cb), ERROR_SUCCESS);
    EXPECT_STREQ(value, "GRA"); // cut to the buffer
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The key still has subkeys; the delete takes the whole branch with it.
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "MSGraph"), ERROR_SUCCESS);
    EXPECT_NE(RegOpenKey(HKEY_CLASSES_ROOT, "MSGraph", &key), ERROR_SUCCESS);
}

} // namespace

TEST(Com, ClassIdentifiersAsTextAndClassIcons) {
    // The last eight bytes are written in two groups, two bytes and then six, so 0x80 and 1 make
    // up the "8001".
    const CLSID c = {0x5EB0F00D, 0x0001, 0x0002, {0x80, 1, 2, 3, 4, 5, 6, 0xAB}};
    LPSTR text = nullptr;
    ASSERT_EQ(StringFromCLSID(c, &text), S_OK);
    EXPECT_STREQ(text, "{5EB0F00D-0001-0002-8001-0203040506AB}");
    CLSID back;
    EXPECT_EQ(CLSIDFromString(text, &back), S_OK);
    EXPECT_TRUE(back == c);
    EXPECT_EQ(CLSIDFromString("{5eb0f00d-0001-0002-8001-0203040506ab}", &back), S_OK);
    EXPECT_TRUE(back == c);
    OleStdFreeString(text, nullptr);
    // In turn: empty, no braces, a digit that is not hexadecimal, text behind the closing brace,
    // and a wrong separator. Each must also clear the result; on entry to the first round it still
    // holds the class parsed above.
    for (const char* bad :
         {"", "5EB0F00D-0001-0002-8001-0203040506AB", "{5EB0F00D-0001-0002-8001-0203040506AG}",
          "{5EB0F00D-0001-0002-8001-0203040506AB}x", "{5EB0F00D+0001}"}) {
        EXPECT_EQ(CLSIDFromString(bad, &back), CO_E_CLASSSTRING) << bad;
        EXPECT_TRUE(back == CLSID_NULL) << bad;
    }

    // The icon is labelled as asked, or with the class's registered type.
    RegSetValue(HKEY_CLASSES_ROOT, "CLSID\\{5EB0F00D-0001-0002-8001-0203040506AB}", REG_SZ, "Sheet",
                5);
    // A label given wins over the registered type; without a label the flag decides between the
    // type and an empty text.
    struct Case {
        LPSTR label;
        BOOL useType;
        const char* want;
    } cases[] = {
        {const_cast<LPSTR>("Mine"), TRUE, "Mine"}, {nullptr, TRUE, "Sheet"}, {nullptr, FALSE, ""}};
    for (const Case& k : cases) {
        HGLOBAL h = OleGetIconOfClass(c, k.label, k.useType);
        ASSERT_NE(h, 0);
        auto* p = static_cast<const char*>(GlobalLock(h));
        // The block starts with the mapping mode, stored low byte first, so its first byte is
        // enough to check.
        EXPECT_EQ(p[0], MM_ANISOTROPIC);
        GlobalUnlock(h);
        // Neither starting value is a right answer, so an empty label and a wrap of 0 are seen to
        // be written, not left over.
        char label[64] = "#";
        DWORD wrap = 9;
        EXPECT_EQ(OleUIMetafilePictExtractLabel(h, label, sizeof label, &wrap),
                  UINT(std::strlen(k.want)));
        EXPECT_STREQ(label, k.want);
        EXPECT_EQ(wrap, 0u);
        GlobalFree(h);
    }
}
