// The "\1CompObj" record of an object's storage: written and read back for
// each kind of format, in the public layout, and refused when damaged.
#include <gtest/gtest.h>
#include <ole2.h>
#include <ole2ui.h>
#include <win16test.h>

#include <cstring>
#include <string>

namespace {

// Checks the byte layout of the "\1CompObj" stream through a storage kept in memory. One test lets
// WriteFmtUserTypeStg fill the stream, compares the raw bytes, then reads the values back with
// ReadFmtUserTypeStg. The other plants broken bytes with Put and expects the reader to fail and
// clear its outputs. Each loop pass builds a new MemStorage, so no record carries over.
constexpr DWORD kCreate = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

struct MemStorage {
    MemStorage() {
        CreateLockBytesOnHGlobal(0, TRUE, &lb);
        StgCreateDocfileOnILockBytes(lb, kCreate | STGM_TRANSACTED, 0, &stg);
    }
    ~MemStorage() {
        // The storage sits on top of the lock bytes, so it goes first.
        stg->Release();
        lb->Release();
    }
    void Put(const std::string& bytes) {
        // ASSERT_EQ returns from Put alone, not from the calling test, and needs a void function.
        LPSTREAM s = nullptr;
        ASSERT_EQ(stg->CreateStream("\1CompObj", kCreate, 0, 0, &s), S_OK);
        DWORD put;
        s->Write(bytes.data(), DWORD(bytes.size()), &put);
        s->Release();
    }
    std::string Get() {
        LPSTREAM s = nullptr;
        std::string out;
        // A missing stream and an empty one both come back as an empty string.
        if (FAILED(stg->OpenStream("\1CompObj", nullptr, STGM_SHARE_EXCLUSIVE, 0, &s))) return out;
        char buf[256];
        DWORD got;
        while (SUCCEEDED(s->Read(buf, sizeof buf, &got)) && got)
            out.append(buf, got);
        // The stream was opened exclusively, so it must be released before ReadFmtUserTypeStg can
        // open it again.
        s->Release();
        return out;
    }
    LPLOCKBYTES lb = nullptr;
    LPSTORAGE stg = nullptr;
};

TEST(FmtUserType, WrittenAndReadBack) {
    OleInitialize(nullptr);
    const CLSID cls = {0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
    CLIPFORMAT native = CLIPFORMAT(RegisterClipboardFormat("Native"));
    struct Case {
        CLIPFORMAT cf;
        const char* userType;
        // Explicit lengths keep the embedded zeros. For CF_TEXT: length 6 counts "Sheet" and its
        // NUL, then -1 marks a standard format number, 1, and four zero bytes end it: 4+6+4+4+4 =
        // 22. A registered format stores its name instead, with length 7 for "Native".
        std::string tail; // the bytes after the header
    };
    const Case cases[] = {
        {CF_TEXT, "Sheet", std::string("\6\0\0\0Sheet\0\xFF\xFF\xFF\xFF\1\0\0\0\0\0\0\0", 22)},
        {native, "Sheet", std::string("\6\0\0\0Sheet\0\7\0\0\0Native\0\0\0\0\0", 25)},
        {0, nullptr, std::string(12, '\0')},
    };
    for (const Case& c : cases) {
        MemStorage m;
        WriteClassStg(m.stg, cls);
        ASSERT_EQ(WriteFmtUserTypeStg(m.stg, c.cf, const_cast<LPSTR>(c.userType)), S_OK);
        std::string head("\1\0\xFE\xFF\1\x0B\0\0\xFF\xFF\xFF\xFF", 12);
        head.append(reinterpret_cast<const char*>(&cls), 16);
        EXPECT_EQ(m.Get(), head + c.tail) << c.cf;
        // Starts at a value no case uses, so a read that leaves it untouched fails even when 0 is
        // expected.
        CLIPFORMAT cf = 0xFFFF;
        LPSTR type = nullptr;
        ASSERT_EQ(ReadFmtUserTypeStg(m.stg, &cf, &type), S_OK);
        EXPECT_EQ(cf, c.cf);
        if (c.userType)
            EXPECT_STREQ(type, c.userType);
        else
            EXPECT_EQ(type, nullptr);
        OleStdFreeString(type, nullptr);
    }
    OleUninitialize();
}

TEST(FmtUserType, DamagedRecordsAreRefused) {
    OleInitialize(nullptr);
    // 12 fixed bytes plus a 16-byte class id make a 28-byte header; the records below break at or
    // after it.
    std::string head("\1\0\xFE\xFF\1\x0B\0\0\xFF\xFF\xFF\xFF", 12);
    head.append(16, '\0');
    const std::string bad[] = {
        "",                                                           // empty
        head.substr(0, 20),                                           // header cut short
        head + std::string("\xFF\xFF\xFF\x7F", 4),                    // user type of 2 GB
        head + std::string("\6\0\0\0Sh", 6),                          // user type cut short
        head + std::string("\0\0\0\0\xFF\xFF\xFF\xFF", 8),            // format number missing
        head + std::string("\0\0\0\0\xFF\xFF\xFF\xFF\0\xC0\0\0", 12), // not a standard one
        head + std::string("\0\0\0\0\x10\0\0\0Nat", 11),              // format name cut short
    };
    for (const std::string& b : bad) {
        MemStorage m;
        m.Put(b);
        // Both outputs start out nonzero to prove that a failed read resets them; the fake pointer
        // is only compared, never followed.
        CLIPFORMAT cf = 7;
        LPSTR type = reinterpret_cast<LPSTR>(1);
        EXPECT_TRUE(FAILED(ReadFmtUserTypeStg(m.stg, &cf, &type))) << b.size();
        EXPECT_EQ(cf, 0);
        EXPECT_EQ(type, nullptr);
    }
    // Nothing is put here, so the stream is absent rather than damaged and has its own error code.
    MemStorage none;
    CLIPFORMAT cf;
    EXPECT_EQ(ReadFmtUserTypeStg(none.stg, &cf, nullptr), STG_E_FILENOTFOUND);
    OleUninitialize();
}

} // namespace
