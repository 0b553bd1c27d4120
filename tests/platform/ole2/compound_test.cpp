// Compound files written here are read by olefile and gsf; files made by
// hand from the format's description, or changed by olefile, are read
// here; damaged files fail cleanly.
#include <gtest/gtest.h>
#include <ole2.h>
#include <require.h>
#include <win16test.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "tools.h"

namespace {

// Elements are opened for exclusive use throughout. Without STGM_TRANSACTED the element is direct:
// its changes go into its parent without a Commit.
constexpr DWORD kCreate = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD kOpen = STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD kTransacted = STGM_TRANSACTED | kOpen;

// Test data that shows misplaced sectors. i * 7 alone repeats every 256 bytes; adding i >> 8
// shifts each such block by one. With seed 1 the first byte is 13 and byte 256 is 14. The seed
// tells streams apart.
std::vector<uint8_t> Pattern(size_t n, int seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t((i * 7 + seed * 13 + (i >> 8)) & 0xFF);
    return v;
}

// The ASSERTs end only this helper, not the calling test. The stream is released before returning,
// so the same name can be opened again at once.
void PutStream(IStorage* stg, const char* name, const std::vector<uint8_t>& data) {
    IStream* s = nullptr;
    ASSERT_EQ(stg->CreateStream(name, kCreate, 0, 0, &s), S_OK) << name;
    DWORD put = 0;
    ASSERT_EQ(s->Write(data.data(), DWORD(data.size()), &put), S_OK);
    ASSERT_EQ(put, data.size());
    s->Release();
}

// Returns an empty vector for a stream that cannot be opened as well as for one without data;
// hrOut tells the two apart. The buffer is cut to the bytes really read, so a short read shows up
// as a difference in size.
std::vector<uint8_t> GetStream(IStorage* stg, const char* name, HRESULT* hrOut = nullptr) {
    IStream* s = nullptr;
    HRESULT hr = stg->OpenStream(name, nullptr, kOpen, 0, &s);
    if (hrOut) *hrOut = hr;
    std::vector<uint8_t> out;
    if (FAILED(hr)) return out;
    STATSTG st;
    s->Stat(&st, STATFLAG_NONAME);
    out.resize(st.cbSize.QuadPart);
    DWORD got = 0;
    s->Read(out.data(), DWORD(out.size()), &got);
    out.resize(got);
    s->Release();
    return out;
}

// The names come as a set, so tests do not depend on the order of enumeration. Each name returned
// is a block of the task allocator that the caller has to free, hence the Free in the loop.
std::set<std::string> Names(IStorage* stg) {
    std::set<std::string> names;
    IEnumSTATSTG* e = nullptr;
    if (FAILED(stg->EnumElements(0, nullptr, 0, &e))) return names;
    IMalloc* m = nullptr;
    CoGetMalloc(MEMCTX_TASK, &m);
    STATSTG st;
    DWORD got = 0;
    while (e->Next(1, &st, &got) == S_OK) {
        names.insert(st.pwcsName);
        m->Free(st.pwcsName);
    }
    e->Release();
    return names;
}

std::string Text(const std::vector<uint8_t>& d) { return {d.begin(), d.end()}; }

std::vector<uint8_t> ReadHostFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Opens a file image from memory. The TRUE hands the block to the byte array, which frees it when
// it goes. The array is released here in any case: a storage that opened holds its own reference,
// and after a failure nothing should remain. An empty image skips the lock, as there is nothing to
// copy.
HRESULT OpenBytes(const std::vector<uint8_t>& bytes, IStorage** out) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
    if (!bytes.empty()) {
        std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
        GlobalUnlock(h);
    }
    ILockBytes* lb = nullptr;
    EXPECT_EQ(CreateLockBytesOnHGlobal(h, TRUE, &lb), S_OK);
    HRESULT hr = StgOpenStorageOnILockBytes(lb, nullptr, kTransacted, nullptr, 0, out);
    lb->Release();
    return hr;
}

// Every field is different, so a class stored with swapped bytes or fields would not read back as
// the same text.
const CLSID kClass = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};

// A file with small and large streams, nested storages, a class, and
// enough siblings to make a tree of several levels.
std::string MakeSample(size_t bigSize = 10000) {
    std::string path = win16test::WindowsDir() + "/sample.stg";
    IStorage* root = nullptr;
    EXPECT_EQ(StgCreateDocfile(path.c_str(), STGM_TRANSACTED | kCreate, 0, &root), S_OK);
    // The sizes fall on both sides of the format's limit of 4096 bytes. Below it a stream lives in
    // 64-byte pieces of the mini stream; from it on, in sectors of its own. "Inner" below has
    // exactly 4096 bytes and so tests the limit itself.
    PutStream(root, "Small", Pattern(100, 1));
    PutStream(root, "Big", Pattern(bigSize, 2));
    PutStream(root, "Empty", {});
    for (int i = 0; i < 25; ++i)
        PutStream(root, ("S" + std::to_string(i)).c_str(), Pattern(size_t(i * 37), i));
    IStorage* sub = nullptr;
    EXPECT_EQ(root->CreateStorage("Sub", STGM_TRANSACTED | kCreate, 0, 0, &sub), S_OK);
    EXPECT_EQ(sub->SetClass(kClass), S_OK);
    PutStream(sub, "Inner", Pattern(4096, 3));
    // The leading control character is part of the name, as in the streams OLE itself writes.
    PutStream(sub, "\001Ole", Pattern(20, 4));
    IStorage* deeper = nullptr;
    EXPECT_EQ(sub->CreateStorage("Deeper", STGM_TRANSACTED | kCreate, 0, 0, &deeper), S_OK);
    PutStream(deeper, "Leaf", Pattern(5, 5));
    // Commits run from the innermost storage outwards. Each one only passes its changes to the
    // parent, so a parent committed first would miss what its child commits later; the root's
    // commit writes the file.
    EXPECT_EQ(deeper->Commit(STGC_DEFAULT), S_OK);
    deeper->Release();
    EXPECT_EQ(sub->Commit(STGC_DEFAULT), S_OK);
    sub->Release();
    EXPECT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    root->Release();
    return path;
}

// Prints one line per element: path, size and the first eight digits of its MD5 for streams, the
// class for storages. The last line counts what olefile found fault with while parsing.
const char* kListScript = R"(import sys, olefile, hashlib
ole = olefile.OleFileIO(sys.argv[1])
for e in sorted(ole.listdir(streams=True, storages=True)):
    name = '/'.join(x.replace('\x01', '^A') for x in e)
    if ole.get_type(e) == olefile.STGTY_STREAM:
        d = ole.openstream(e).read()
        print(name, len(d), hashlib.md5(d).hexdigest()[:8])
    else:
        print(name, 'storage', ole.getclsid(e))
print('problems', len(ole.parsing_issues))
)";

// The sum comes from the system's tool, through a scratch file that each call overwrites, and ends
// in a newline that the caller strips.
std::string Md5(const std::vector<uint8_t>& d) {
    std::string path = win16test::WindowsDir() + "/md5.bin";
    WriteHostFile(path, d);
    return oletest::Run("md5sum '" + path + "' | cut -c1-8");
}

TEST(CompoundFile, OlefileReadsWhatWeWrite) {
    if (!oletest::HaveOlefile()) KJ_MISSING("Debian's python3-olefile is not installed");
    std::string path = MakeSample();
    std::string out = oletest::Python(kListScript, path);
    // Builds the line the script would print for a stream of this name and content, so a match
    // covers name, size and bytes at once.
    auto line = [&](const std::string& name, const std::vector<uint8_t>& d) {
        std::string md5 = Md5(d);
        md5.erase(md5.find_last_not_of('\n') + 1);
        return name + " " + std::to_string(d.size()) + " " + md5 + "\n";
    };
    EXPECT_NE(out.find(line("Big", Pattern(10000, 2))), std::string::npos) << out;
    EXPECT_NE(out.find(line("Small", Pattern(100, 1))), std::string::npos) << out;
    EXPECT_NE(out.find(line("Empty", {})), std::string::npos) << out;
    // The last of the sibling streams, 888 bytes long.
    EXPECT_NE(out.find(line("S24", Pattern(24 * 37, 24))), std::string::npos) << out;
    EXPECT_NE(out.find(line("Sub/Inner", Pattern(4096, 3))), std::string::npos) << out;
    EXPECT_NE(out.find(line("Sub/^AOle", Pattern(20, 4))), std::string::npos) << out;
    EXPECT_NE(out.find(line("Sub/Deeper/Leaf", Pattern(5, 5))), std::string::npos) << out;
    EXPECT_NE(out.find("Sub storage 12345678-9ABC-DEF0-0102-030405060708"), std::string::npos)
        << out;
    EXPECT_NE(out.find("problems 0"), std::string::npos) << out;
}

// The directory's sibling trees are valid red-black trees ordered as the
// format orders names, checked from olefile's reading of the raw entries.
const char* kTreeScript = R"(import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
d = ole.direntries
def up(c):
    for u in (c.upper(), c.title()):
        if len(u) == 1:
            return u
    return c
key = lambda e: (len(e.name), ''.join(map(up, e.name)))
bad = []
def check(sid, lo, hi):
    if sid == olefile.NOSTREAM:
        return 1
    e = d[sid]
    if (lo and key(e) <= key(lo)) or (hi and key(e) >= key(hi)):
        bad.append('order ' + e.name)
    for c in (e.sid_left, e.sid_right):
        if e.color == 0 and c != olefile.NOSTREAM and d[c].color == 0:
            bad.append('red red ' + e.name)
    l = check(e.sid_left, lo, e)
    r = check(e.sid_right, e, hi)
    if l != r:
        bad.append('black height ' + e.name)
    if e.entry_type in (olefile.STGTY_STORAGE, olefile.STGTY_ROOT):
        walk(e.sid_child)
    return l + (1 if e.color == 1 else 0)
def walk(root):
    if root != olefile.NOSTREAM and d[root].color != 1:
        bad.append('red root ' + d[root].name)
    check(root, None, None)
walk(d[0].sid_child)
print('bad', bad)
)";

TEST(CompoundFile, DirectoryTreesAreRedBlack) {
    if (!oletest::HaveOlefile()) KJ_MISSING("Debian's python3-olefile is not installed");
    std::string path = MakeSample();
    // MakeSample's root has 29 elements, enough for a tree in which colours and rotations matter.
    EXPECT_EQ(oletest::Python(kTreeScript, path), "bad []\n");
}

// A storage opened direct writes its file when it is released.
TEST(CompoundFile, DirectModeWritesOnRelease) {
    std::string path = win16test::WindowsDir() + "/direct.stg";
    IStorage* root = nullptr;
    // Created without STGM_TRANSACTED, and nothing below calls Commit: the Release alone has to
    // produce the file.
    ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreate, 0, &root), S_OK);
    PutStream(root, "Now", Pattern(70, 9));
    root->Release();
    ASSERT_EQ(StgIsStorageFile(path.c_str()), S_OK);
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kTransacted, nullptr, 0, &root), S_OK);
    EXPECT_EQ(GetStream(root, "Now"), Pattern(70, 9));
    root->Release();
    EXPECT_EQ(StgOpenStorage((path + ".none").c_str(), nullptr, kTransacted, nullptr, 0, &root),
              STG_E_FILENOTFOUND);
    // kOpen lacks STGM_CREATE, so an existing file is reported and not replaced.
    EXPECT_EQ(StgCreateDocfile(path.c_str(), kOpen, 0, &root), STG_E_FILEALREADYEXISTS);
}

TEST(CompoundFile, GsfListsAndCatsWhatWeWrite) {
    if (!oletest::HaveGsf()) KJ_MISSING("libgsf-bin's gsf is not installed");
    std::string path = MakeSample();
    // Error output is joined to the listing, so a failed check prints the tool's complaint.
    std::string list = oletest::Run("gsf list '" + path + "' 2>&1");
    EXPECT_NE(list.find("Sub/Deeper/Leaf"), std::string::npos) << list;
    EXPECT_NE(list.find("Big"), std::string::npos) << list;
    // Starts as a failure, so an exit code that was never filled in cannot pass.
    int rc = -1;
    std::string big = oletest::Run("gsf cat '" + path + "' Big", &rc);
    EXPECT_EQ(rc, 0);
    auto want = Pattern(10000, 2);
    EXPECT_EQ(big, std::string(want.begin(), want.end()));
    std::string inner = oletest::Run("gsf cat '" + path + "' Sub/Inner", &rc);
    want = Pattern(4096, 3);
    EXPECT_EQ(inner, std::string(want.begin(), want.end()));
}

// More than 109 sectors of allocation table need the extra table chain.
TEST(CompoundFile, LargeFileUsesExtraAllocationSectors) {
    // 8 MiB are 16384 sectors of 512 bytes. One table sector maps 128 of them, so the stream alone
    // needs 128 table sectors, more than the 109 whose places fit in the header.
    std::string path = MakeSample(8u << 20);
    auto bytes = ReadHostFile(path);
    // The header's count of extra table sectors, at byte 72. It shows that the sample really takes
    // this path before the contents are read back.
    uint32_t nDifat;
    std::memcpy(&nDifat, bytes.data() + 72, 4);
    EXPECT_GE(nDifat, 1u);
    IStorage* root = nullptr;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kTransacted, nullptr, 0, &root), S_OK);
    EXPECT_EQ(GetStream(root, "Big"), Pattern(8u << 20, 2));
    root->Release();
    if (!oletest::HaveOlefile()) KJ_MISSING("Debian's python3-olefile is not installed");
    std::string out =
        oletest::Python("import sys, olefile\nole = "
                        "olefile.OleFileIO(sys.argv[1])\nprint(len(ole.openstream('Big').read()), "
                        "len(ole.parsing_issues))\n",
                        path);
    EXPECT_EQ(out, std::to_string(8u << 20) + " 0\n");
}

// Built by hand after the format's description: a version 3 header, one
// allocation sector, two directory sectors, a mini table and mini stream
// holding "Hello", and a 600-byte stream in sectors of its own.
std::vector<uint8_t> HandBuilt() {
    const uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFat = 0xFFFFFFFD, kNone = 0xFFFFFFFF;
    // The header and 15 sectors. Sector s begins at 512 * (s + 1), because the header takes the
    // first 512 bytes; the offsets below all follow from this.
    std::vector<uint8_t> f(512 * 16, 0);
    auto put16 = [&](size_t at, uint16_t v) { f[at] = uint8_t(v), f[at + 1] = uint8_t(v >> 8); };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + i] = uint8_t(v >> (8 * i));
    };
    const uint8_t sig[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(f.data(), sig, 8);
    // Header fields by offset: minor version, major version 3, byte order mark, and the two sector
    // sizes as powers of two, 9 for 512 bytes and 6 for 64.
    put16(24, 0x3E), put16(26, 3), put16(28, 0xFFFE), put16(30, 9), put16(32, 6);
    // One table sector, directory starting at sector 1, the 4096-byte limit for small streams, one
    // mini table sector at sector 3, and no chain of extra table sectors.
    put32(44, 1), put32(48, 1), put32(56, 4096), put32(60, 3), put32(64, 1), put32(68, kEnd);
    // The first table sector is sector 0; the other 108 places in the header are marked free.
    put32(76, 0);
    for (int i = 1; i < 109; ++i)
        put32(76 + 4 * i, kFree);
    // Sectors: 0 table, 1-2 directory, 3 mini table, 4 mini stream, 5-14 "Data".
    size_t fat = 512;
    // The first five table entries: sector 0 is the table itself, the directory goes from 1 to 2
    // and ends, mini table and mini stream take one sector each. From 5 on each sector leads to
    // the next up to 14: ten sectors for 5000 bytes.
    uint32_t chain[] = {kFat, 2, kEnd, kEnd, kEnd};
    for (uint32_t i = 0; i < 128; ++i)
        put32(fat + 4 * i, i < 5 ? chain[i] : i < 14 ? i + 1 : i == 14 ? kEnd : kFree);
    // Writes one 128-byte directory entry: left and right sibling, child, first sector and size.
    // Type 5 is the root, 1 a storage, 2 a stream. The name length counts bytes with the
    // terminator, so "Hello" gives 2 * 5 + 2 = 12. All entries are black.
    auto entry = [&](int i, const char* name, uint8_t type, uint32_t l, uint32_t r, uint32_t c,
                     uint32_t start, uint32_t size) {
        size_t at = 512 * 2 + size_t(i) * 128;
        size_t n = std::strlen(name);
        for (size_t k = 0; k < n; ++k)
            put16(at + 2 * k, uint8_t(name[k]));
        put16(at + 64, uint16_t(2 * n + 2));
        f[at + 66] = type;
        f[at + 67] = 1;
        put32(at + 68, l), put32(at + 72, r), put32(at + 76, c), put32(at + 116, start),
            put32(at + 120, size);
    };
    // The root's child is "Hello", whose right sibling is "Folder", the longer name; "Data" lies
    // in the folder. The root's own start and size describe the mini stream, a single 64-byte
    // piece in sector 4.
    entry(0, "Root Entry", 5, kNone, kNone, 1, 4, 64);
    entry(1, "Hello", 2, kNone, 2, kNone, 0, 5);
    entry(2, "Folder", 1, kNone, kNone, 3, 0, 0);
    entry(3, "Data", 2, kNone, kNone, kNone, 5, 5000);
    // The unused entries of the second directory sector point nowhere, not to entry 0, which zeros
    // would mean.
    for (int i = 4; i < 8; ++i) {
        size_t at = 512 * 2 + size_t(i) * 128;
        put32(at + 68, kNone), put32(at + 72, kNone), put32(at + 76, kNone);
    }
    // The mini table in sector 3: "Hello" takes mini sector 0 and ends there.
    put32(512 * 4, kEnd);
    for (int i = 1; i < 128; ++i)
        put32(512 * 4 + 4 * i, kFree);
    std::memcpy(f.data() + 512 * 5, "Hello", 5);
    // 251 does not divide the sector size, so swapped sectors would change the contents.
    for (int i = 0; i < 5000; ++i)
        f[512 * 6 + size_t(i)] = uint8_t(i % 251);
    return f;
}

TEST(CompoundFile, ReadsHandBuiltFile) {
    auto bytes = HandBuilt();
    IStorage* root = nullptr;
    ASSERT_EQ(OpenBytes(bytes, &root), S_OK);
    auto hello = GetStream(root, "hello"); // names compare without case
    EXPECT_EQ(std::string(hello.begin(), hello.end()), "Hello");
    IStorage* folder = nullptr;
    ASSERT_EQ(root->OpenStorage("Folder", nullptr, kTransacted, nullptr, 0, &folder), S_OK);
    auto data = GetStream(folder, "Data");
    ASSERT_EQ(data.size(), 5000u);
    EXPECT_EQ(data[4999], 4999 % 251);
    folder->Release();
    root->Release();
    // Checked last, so our own reading is tested even without olefile. Its part is to show that
    // the hand-made image is right.
    if (!oletest::HaveOlefile()) KJ_MISSING("Debian's python3-olefile is not installed");
    std::string path = win16test::WindowsDir() + "/hand.stg";
    WriteHostFile(path, bytes);
    std::string out = oletest::Python(kListScript, path);
    EXPECT_NE(out.find("Folder/Data 5000"), std::string::npos)
        << "the hand-built file itself is wrong: " << out;
}

TEST(CompoundFile, ReadsStreamsOlefileRewrote) {
    if (!oletest::HaveOlefile()) KJ_MISSING("Debian's python3-olefile is not installed");
    std::string path = MakeSample();
    // The new contents have the sizes of the old ones, 250 * 40 = 10000 and 100 bytes, so the data
    // are replaced within the sectors already there.
    std::string out = oletest::Python(
        "import sys, olefile\nole = olefile.OleFileIO(sys.argv[1], write_mode=True)\n"
        "ole.write_stream('Big', bytes(range(250)) * 40)\nole.write_stream('Small', b'z' * "
        "100)\nole.close()\n"
        "print('ok')\n",
        path);
    ASSERT_EQ(out, "ok\n");
    IStorage* root = nullptr;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kTransacted, nullptr, 0, &root), S_OK);
    auto big = GetStream(root, "Big");
    ASSERT_EQ(big.size(), 10000u);
    // The bytes run from 0 to 249 and start over, so index 251 holds 1.
    EXPECT_EQ(big[251], 1);
    EXPECT_EQ(GetStream(root, "Small"), std::vector<uint8_t>(100, 'z'));
    root->Release();
}

// A transacted compound file in memory with one transacted child storage.
void NewWithChild(ILockBytes** lb, IStorage** root, IStorage** child) {
    // Fills three pointers that the caller has to release. A failed ASSERT leaves only this
    // function, so the tests wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(CreateLockBytesOnHGlobal(0, TRUE, lb), S_OK);
    ASSERT_EQ(StgCreateDocfileOnILockBytes(*lb, STGM_TRANSACTED | kCreate, 0, root), S_OK);
    ASSERT_EQ((*root)->CreateStorage("Child", STGM_TRANSACTED | kCreate, 0, 0, child), S_OK);
}

TEST(CompoundFile, TransactionsCommitAndRevert) {
    ILockBytes* lb = nullptr;
    IStorage *root = nullptr, *child = nullptr;
    ASSERT_NO_FATAL_FAILURE(NewWithChild(&lb, &root, &child));
    PutStream(child, "Kept", Pattern(10, 1));
    ASSERT_EQ(child->Commit(STGC_DEFAULT), S_OK);
    PutStream(child, "Dropped", Pattern(10, 2));
    // Takes back "Dropped" only; "Kept" was committed before and is still there at the end of the
    // test.
    ASSERT_EQ(child->Revert(), S_OK);
    HRESULT hr;
    GetStream(child, "Dropped", &hr);
    EXPECT_EQ(hr, STG_E_FILENOTFOUND);
    // An element open once cannot be opened again.
    IStorage* again = nullptr;
    EXPECT_EQ(root->OpenStorage("Child", nullptr, kTransacted, nullptr, 0, &again),
              STG_E_ACCESSDENIED);
    EXPECT_EQ(root->CreateStorage("Child", STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                                  0, 0, &again),
              STG_E_FILEALREADYEXISTS);
    // The name is refused before any element is made, so the borrowed pointer never carries a
    // stream.
    EXPECT_EQ(root->CreateStream("bad\\name", kCreate, 0, 0, reinterpret_cast<IStream**>(&again)),
              STG_E_INVALIDNAME);
    child->Release();

    // Not yet committed at the root: a second opening of the bytes sees nothing.
    IStorage* view = nullptr;
    // Opened on the same bytes while the first root is still in use, so it shows what has really
    // been written to them. The child's own commit got only as far as the root's pending changes.
    ASSERT_EQ(StgOpenStorageOnILockBytes(lb, nullptr, kTransacted, nullptr, 0, &view), S_OK);
    EXPECT_EQ(view->OpenStorage("Child", nullptr, kTransacted, nullptr, 0, &again),
              STG_E_FILENOTFOUND);
    view->Release();
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    // Reverting the root goes back to its last commit, not to its opening.
    PutStream(root, "Later", Pattern(3, 3));
    ASSERT_EQ(root->Revert(), S_OK);
    GetStream(root, "Later", &hr);
    EXPECT_EQ(hr, STG_E_FILENOTFOUND);
    // The child was committed with the root, so the root's Revert keeps it, and it can be opened
    // because the earlier opening was released.
    ASSERT_EQ(root->OpenStorage("Child", nullptr, kTransacted, nullptr, 0, &again), S_OK);
    again->Release();
    root->Release();

    // A fresh opening after the root is gone: only the committed state can appear, and the
    // lower-case name finds the child.
    ASSERT_EQ(StgOpenStorageOnILockBytes(lb, nullptr, kTransacted, nullptr, 0, &view), S_OK);
    ASSERT_EQ(view->OpenStorage("child", nullptr, kTransacted, nullptr, 0, &again), S_OK);
    EXPECT_EQ(GetStream(again, "Kept"), Pattern(10, 1));
    again->Release();
    IEnumSTATSTG* e = nullptr;
    ASSERT_EQ(view->EnumElements(0, nullptr, 0, &e), S_OK);
    STATSTG st;
    DWORD got = 0;
    ASSERT_EQ(e->Next(1, &st, &got), S_OK);
    EXPECT_STREQ(st.pwcsName, "Child");
    EXPECT_EQ(st.type, DWORD(STGTY_STORAGE));
    IMalloc* m = nullptr;
    CoGetMalloc(MEMCTX_TASK, &m);
    m->Free(st.pwcsName);
    // A single element at the root, so "Later" is gone from the bytes too.
    EXPECT_EQ(e->Next(1, &st, &got), S_FALSE);
    e->Release();
    // Within one opening, the rename counts at once: the new name can be destroyed, and then it is
    // no longer found.
    EXPECT_EQ(view->RenameElement("Child", "Renamed"), S_OK);
    EXPECT_EQ(view->DestroyElement("Renamed"), S_OK);
    EXPECT_EQ(view->DestroyElement("Renamed"), STG_E_FILENOTFOUND);
    view->Release();
    lb->Release();
}

// Moving or copying an element onto itself is refused and keeps it;
// moving it elsewhere in its storage renames it.
TEST(CompoundFile, MovingOntoItselfKeepsTheElement) {
    ILockBytes* lb = nullptr;
    IStorage *root = nullptr, *child = nullptr;
    ASSERT_NO_FATAL_FAILURE(NewWithChild(&lb, &root, &child));
    // The child is released first, so the refusals below are about the target and not about an
    // element still open.
    child->Release();
    PutStream(root, "Data", Pattern(30, 4));
    for (DWORD how : {DWORD(STGMOVE_MOVE), DWORD(STGMOVE_COPY)}) {
        // "DATA" and "Data" are one name, since names compare without case. A move that did not
        // notice this could delete the element it had just written.
        EXPECT_EQ(root->MoveElementTo("Data", root, "DATA", how), STG_E_ACCESSDENIED);
        EXPECT_EQ(root->MoveElementTo("Child", root, "Child", how), STG_E_ACCESSDENIED);
    }
    // Neither refused move nor refused copy has touched the data.
    EXPECT_EQ(GetStream(root, "Data"), Pattern(30, 4));
    EXPECT_EQ(root->MoveElementTo("Data", root, "Moved", STGMOVE_MOVE), S_OK);
    EXPECT_EQ(Names(root), (std::set<std::string>{"Child", "Moved"}));
    EXPECT_EQ(GetStream(root, "Moved"), Pattern(30, 4));
    root->Release();
    lb->Release();
}

// Elements opened from a storage that is then reverted answer
// STG_E_REVERTED to everything but Release, however deep they lie; the
// storage itself and what it opens anew work on.
TEST(CompoundFile, RevertInvalidatesWhatWasOpenedBelow) {
    ILockBytes* lb = nullptr;
    IStorage *root = nullptr, *child = nullptr;
    ASSERT_NO_FATAL_FAILURE(NewWithChild(&lb, &root, &child));
    PutStream(child, "Old", Pattern(10, 1));
    // Child and root both commit, so "Old" belongs to the state the root's Revert returns to.
    ASSERT_EQ(child->Commit(STGC_DEFAULT), S_OK);
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);

    IStorage* direct = nullptr; // direct: in the child's working tree at once
    ASSERT_EQ(child->CreateStorage("Direct", kCreate, 0, 0, &direct), S_OK);
    // Four kinds of element are open when the root reverts: the transacted child, a direct storage
    // within it, a stream in the child, and a stream in the root itself that was created after the
    // commit.
    IStream* inChild = nullptr;
    ASSERT_EQ(child->OpenStream("Old", nullptr, kOpen, 0, &inChild), S_OK);
    IStream* inRoot = nullptr;
    ASSERT_EQ(root->CreateStream("Top", kCreate, 0, 0, &inRoot), S_OK);
    PutStream(child, "New", Pattern(10, 2));
    ASSERT_EQ(root->Revert(), S_OK);

    // Starts at 1, so the failed read is seen to report 0 bytes.
    DWORD n = 1;
    uint8_t byte = 0;
    STATSTG st;
    IStream* s = nullptr;
    IStorage* g = nullptr;
    IEnumSTATSTG* e = nullptr;
    // child lies directly below the reverted root, direct one level deeper; both must refuse every
    // call in the same way.
    for (IStorage* gone : {child, direct}) {
        EXPECT_EQ(gone->Commit(STGC_DEFAULT), STG_E_REVERTED);
        EXPECT_EQ(gone->Revert(), STG_E_REVERTED);
        EXPECT_EQ(gone->CreateStream("X", kCreate, 0, 0, &s), STG_E_REVERTED);
        EXPECT_EQ(gone->OpenStream("Old", nullptr, kOpen, 0, &s), STG_E_REVERTED);
        EXPECT_EQ(gone->CreateStorage("X", kCreate, 0, 0, &g), STG_E_REVERTED);
        EXPECT_EQ(gone->EnumElements(0, nullptr, 0, &e), STG_E_REVERTED);
        EXPECT_EQ(gone->DestroyElement("Old"), STG_E_REVERTED);
        EXPECT_EQ(gone->RenameElement("Old", "Y"), STG_E_REVERTED);
        EXPECT_EQ(gone->SetClass(kClass), STG_E_REVERTED);
        EXPECT_EQ(gone->Stat(&st, STATFLAG_NONAME), STG_E_REVERTED);
    }
    for (IStream* gone : {inChild, inRoot}) {
        EXPECT_EQ(gone->Read(&byte, 1, &n), STG_E_REVERTED);
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(gone->Write(&byte, 1, &n), STG_E_REVERTED);
        EXPECT_EQ(gone->Stat(&st, STATFLAG_NONAME), STG_E_REVERTED);
        EXPECT_EQ(gone->Commit(STGC_DEFAULT), STG_E_REVERTED);
        // Release has to work on a reverted element too, or its holder could never let go of it.
        gone->Release();
    }
    direct->Release();
    child->Release();

    // The root goes on, and opens the child as last committed.
    ASSERT_EQ(root->OpenStorage("Child", nullptr, kTransacted, nullptr, 0, &child), S_OK);
    // "New" and "Direct" were never committed and are gone.
    EXPECT_EQ(Names(child), std::set<std::string>{"Old"});
    // Reverting the child invalidates its streams, not the child.
    ASSERT_EQ(child->OpenStream("Old", nullptr, kOpen, 0, &inChild), S_OK);
    ASSERT_EQ(child->Revert(), S_OK);
    EXPECT_EQ(inChild->Read(&byte, 1, &n), STG_E_REVERTED);
    inChild->Release();
    // The child itself still works after its own Revert; only the stream opened before it is dead.
    EXPECT_EQ(GetStream(child, "Old"), Pattern(10, 1));
    child->Release();
    root->Release();
    lb->Release();
}

// Revert means nothing to a direct storage: what it opened stays valid.
// A child keeps its released parent alive, and its commit still lands.
TEST(CompoundFile, DirectStoragesAndReleasedParents) {
    std::string path = win16test::WindowsDir() + "/direct.stg";
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreate, 0, &root), S_OK);
    IStorage* child = nullptr;
    ASSERT_EQ(root->CreateStorage("Child", STGM_TRANSACTED | kCreate, 0, 0, &child), S_OK);
    // The root is direct, so there is nothing to go back to. The call succeeds and the child,
    // opened before it, can still be written to.
    ASSERT_EQ(root->Revert(), S_OK);
    PutStream(child, "Kept", Pattern(12, 3));
    // Gives up the test's hold on the root while the child has an uncommitted stream. The commit
    // after it must still reach the file, which the fresh opening below confirms.
    root->Release();
    ASSERT_EQ(child->Commit(STGC_DEFAULT), S_OK);
    child->Release();
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kTransacted, nullptr, 0, &root), S_OK);
    ASSERT_EQ(root->OpenStorage("Child", nullptr, kTransacted, nullptr, 0, &child), S_OK);
    EXPECT_EQ(GetStream(child, "Kept"), Pattern(12, 3));
    child->Release();
    root->Release();
}

// The memory block keeps its size when the file shrinks.
TEST(CompoundFile, MemoryBlockHoldsTheFile) {
    ILockBytes* lb = nullptr;
    // FALSE keeps the block out of the array's hands, so the test can look at it after the array
    // is gone and has to free it itself.
    ASSERT_EQ(CreateLockBytesOnHGlobal(0, FALSE, &lb), S_OK);
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(lb, STGM_TRANSACTED | kCreate, 0, &root), S_OK);
    PutStream(root, "Big", Pattern(20000, 1));
    root->Commit(STGC_DEFAULT);
    // Destroying the large stream and committing again makes the file much smaller than the block
    // it grew to.
    root->DestroyElement("Big");
    root->Commit(STGC_DEFAULT);
    HGLOBAL h = 0;
    ASSERT_EQ(GetHGlobalFromILockBytes(lb, &h), S_OK);
    STATSTG st;
    lb->Stat(&st, STATFLAG_NONAME);
    // The array reports the size of the file, the block its full allocation.
    EXPECT_GT(GlobalSize(h), st.cbSize.LowPart);
    root->Release();
    lb->Release();
    // The block outlives its array and still opens, trailing bytes and all.
    std::vector<uint8_t> bytes(GlobalSize(h));
    std::memcpy(bytes.data(), GlobalLock(h), bytes.size());
    GlobalUnlock(h);
    GlobalFree(h);
    ASSERT_EQ(OpenBytes(bytes, &root), S_OK);
    root->Release();
}

// Stores a value low byte first, the format's byte order, whatever the host's is. The caller sees
// to it that the four bytes exist.
void Put32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        f[at + i] = uint8_t(v >> (8 * i));
}

TEST(CompoundFile, DamagedFilesFailCleanly) {
    const auto good = HandBuilt();
    // Each case changes HandBuilt's image in one respect, by the same offsets: the table is at
    // 512, directory entry i at 512 * 2 + i * 128, the mini table at 512 * 4. Within an entry, 64
    // is the name length, 66 the type, 68 the left sibling, 76 the child, 116 the start and 120
    // the size. "directory chain loops", for instance, makes sector 2 lead back to 1.
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
    } cases[] = {
        {"empty", [](std::vector<uint8_t>& f) { f.clear(); }},
        {"truncated header", [](std::vector<uint8_t>& f) { f.resize(100); }},
        {"header only", [](std::vector<uint8_t>& f) { f.resize(512); }},
        {"wrong signature", [](std::vector<uint8_t>& f) { f[0] = 0; }},
        {"odd sector size", [](std::vector<uint8_t>& f) { f[30] = 10; }},
        {"directory chain loops", [](std::vector<uint8_t>& f) { Put32(f, 512 + 4 * 2, 1); }},
        {"directory sector out of range", [](std::vector<uint8_t>& f) { Put32(f, 48, 9999); }},
        {"allocation sector out of range",
         [](std::vector<uint8_t>& f) { Put32(f, 76, 0x7FFFFFF0); }},
        {"absurd allocation count", [](std::vector<uint8_t>& f) { Put32(f, 44, 0xFFFFFFF0); }},
        {"extra table chain lies", [](std::vector<uint8_t>& f) { Put32(f, 44, 200); }},
        {"stream larger than the file",
         [](std::vector<uint8_t>& f) { Put32(f, 512 * 2 + 3 * 128 + 120, 0x7FFFFFFF); }},
        {"stream chain loops", [](std::vector<uint8_t>& f) { Put32(f, 512 + 4 * 6, 5); }},
        {"mini chain loops",
         [](std::vector<uint8_t>& f) {
             Put32(f, 512 * 2 + 1 * 128 + 120, 200); // needs four mini sectors
             // The mini stream is enlarged to four pieces to match, so that the size check does
             // not hide the loop.
             Put32(f, 512 * 2 + 120, 64 * 4);
             // Mini sector 0 now names itself as its successor, so following the chain would never
             // end.
             Put32(f, 512 * 4, 0);
         }},
        {"mini sector beyond the mini stream",
         [](std::vector<uint8_t>& f) { Put32(f, 512 * 2 + 1 * 128 + 116, 50); }},
        {"sibling points to itself",
         [](std::vector<uint8_t>& f) { Put32(f, 512 * 2 + 2 * 128 + 68, 2); }},
        {"child points back to the root",
         [](std::vector<uint8_t>& f) { Put32(f, 512 * 2 + 2 * 128 + 76, 0); }},
        {"sibling beyond the directory",
         [](std::vector<uint8_t>& f) { Put32(f, 512 * 2 + 1 * 128 + 68, 1000000); }},
        {"name length too long", [](std::vector<uint8_t>& f) { f[512 * 2 + 128 + 64] = 200; }},
        {"root of wrong type", [](std::vector<uint8_t>& f) { f[512 * 2 + 66] = 1; }},
        {"unknown entry type", [](std::vector<uint8_t>& f) { f[512 * 2 + 3 * 128 + 66] = 9; }},
    };
    for (auto& c : cases) {
        // A fresh copy each time, so that damage does not add up from case to case.
        auto bytes = good;
        c.damage(bytes);
        // A pointer that is neither null nor usable: the failed open has to clear it, not leave it
        // as it was.
        IStorage* root = reinterpret_cast<IStorage*>(1);
        HRESULT hr = OpenBytes(bytes, &root);
        EXPECT_TRUE(FAILED(hr)) << c.what;
        EXPECT_EQ(root, nullptr) << c.what;
        if (SUCCEEDED(hr) && root) root->Release();
    }
}

// A file of storages each holding the next, n deep, made by hand.
std::vector<uint8_t> Nested(uint32_t n) {
    // n storages and the root make n + 1 entries, four to a sector, rounded up: 257 entries for n
    // = 256 need 65 sectors. The single table sector describes 128 sectors, itself included, so n
    // may be at most 507.
    const uint32_t dirSectors = (n + 1 + 3) / 4;
    std::vector<uint8_t> f(512 * (2 + size_t(dirSectors)), 0);
    const uint8_t sig[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(f.data(), sig, 8);
    auto put16 = [&](size_t at, uint16_t v) { f[at] = uint8_t(v), f[at + 1] = uint8_t(v >> 8); };
    put16(24, 0x3E), put16(26, 3), put16(28, 0xFFFE), put16(30, 9), put16(32, 6);
    // One table sector, directory at sector 1, and no mini table or extra table chain, since the
    // file holds no streams.
    Put32(f, 44, 1), Put32(f, 48, 1), Put32(f, 56, 4096), Put32(f, 60, 0xFFFFFFFE);
    Put32(f, 68, 0xFFFFFFFE), Put32(f, 76, 0);
    for (int i = 1; i < 109; ++i)
        Put32(f, 76 + 4 * size_t(i), 0xFFFFFFFF);
    // For n = 256, entry 0 marks the table itself, 1 to 64 each lead to the next directory sector
    // and 65 ends the chain.
    for (uint32_t i = 0; i < 128; ++i) // sector 0 the table, then the directory
        Put32(f, 512 + 4 * i,
              i == 0            ? 0xFFFFFFFD
              : i < dirSectors  ? i + 1
              : i == dirSectors ? 0xFFFFFFFE
                                : 0xFFFFFFFF);
    for (uint32_t i = 0; i < dirSectors * 4; ++i) {
        size_t at = 1024 + size_t(i) * 128;
        Put32(f, at + 68, 0xFFFFFFFF), Put32(f, at + 72, 0xFFFFFFFF);
        // Entry i has entry i + 1 as its only child, and the last storage has none. That gives a
        // chain n deep without siblings.
        Put32(f, at + 76, i < n ? i + 1 : 0xFFFFFFFF);
        // Slots left over in the last sector keep type 0, unused, with their links already set to
        // none.
        if (i > n) continue;
        const char* name = i ? "N" : "Root Entry";
        for (size_t k = 0; name[k]; ++k)
            put16(at + 2 * k, uint8_t(name[k]));
        put16(at + 64, uint16_t(2 * std::strlen(name) + 2));
        f[at + 66] = i ? 1 : 5;
        f[at + 67] = 1;
        // The root has no mini stream, so its start is the end mark.
        Put32(f, at + 116, i ? 0 : 0xFFFFFFFE);
    }
    return f;
}

// Storages nest as deep as a file may be read back, and no deeper; files
// nested deeper than that are refused, not recursed into.
TEST(CompoundFile, NestingStopsWhereReadingDoes) {
    ILockBytes* lb = nullptr;
    ASSERT_EQ(CreateLockBytesOnHGlobal(0, TRUE, &lb), S_OK);
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(lb, STGM_TRANSACTED | kCreate, 0, &root), S_OK);
    std::vector<IStorage*> chain{root};
    IStorage* next = nullptr;
    // 256 levels below the root are accepted; the next one is refused while the storage it was
    // asked of goes on working, as the stream put there shows.
    for (int i = 0; i < 256; ++i) {
        // direct: in the parent at once
        ASSERT_EQ(chain.back()->CreateStorage("N", kCreate, 0, 0, &next), S_OK) << i;
        chain.push_back(next);
    }
    EXPECT_EQ(chain.back()->CreateStorage("N", kCreate, 0, 0, &next), STG_E_INSUFFICIENTMEMORY);
    PutStream(chain.back(), "Bottom", Pattern(8, 1));
    // From the innermost outwards, leaving the root. The children are direct, so they are part of
    // the root's changes without commits of their own, and the root's single Commit writes them
    // all.
    for (size_t i = chain.size() - 1; i > 0; --i)
        chain[i]->Release();
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    root->Release();
    // Opened direct this time, and walked down to the stream at the deepest level allowed.
    ASSERT_EQ(StgOpenStorageOnILockBytes(lb, nullptr, kOpen, nullptr, 0, &root), S_OK);
    chain = {root};
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(chain.back()->OpenStorage("N", nullptr, kOpen, nullptr, 0, &next), S_OK) << i;
        chain.push_back(next);
    }
    EXPECT_EQ(GetStream(chain.back(), "Bottom"), Pattern(8, 1));
    for (size_t i = chain.size(); i > 0; --i)
        chain[i - 1]->Release();
    lb->Release();

    // The limit itself, one beyond it, and one well beyond. The image differs in nothing but
    // depth, so the refusal at 257 must come from the nesting check.
    for (uint32_t n : {256u, 257u, 300u}) {
        IStorage* stg = reinterpret_cast<IStorage*>(1);
        HRESULT hr = OpenBytes(Nested(n), &stg);
        EXPECT_EQ(hr, n <= 256 ? S_OK : STG_E_INVALIDHEADER) << n;
        if (SUCCEEDED(hr))
            stg->Release();
        else
            EXPECT_EQ(stg, nullptr);
    }
}

// Names beyond Latin-1, among them two of one length, in a file gsf made:
// read, enumerated, looked up without regard to case, added to, and
// written back for olefile.
TEST(CompoundFile, KeepsNamesBeyondLatin1) {
    if (!oletest::HaveGsf() || !oletest::HaveOlefile())
        KJ_MISSING("libgsf-bin's gsf or Debian's python3-olefile is not installed");
    namespace fs = std::filesystem;
    // A directory tree on the host that gsf turns into a compound file, one storage per directory,
    // so the names in it are written by another program.
    fs::path dir = fs::path(win16test::WindowsDir()) / "names";
    fs::create_directories(dir / "Ελληνικά" / "Глубже");
    auto file = [&](const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    };
    file(dir / "Größe", "size");
    file(dir / "€uro", "euro");
    file(dir / "αβγ", "greek");
    file(dir / "абв", "cyrillic");
    file(dir / "Ελληνικά" / "Кириллица", "nested");
    file(dir / "Ελληνικά" / "Глубже" / "漢字", "cjk");
    std::string path = win16test::WindowsDir() + "/names.ole";
    int rc = -1;
    // Run inside the directory, so the elements get the bare names given and no path.
    std::string out = oletest::Run("cd '" + dir.string() + "' && gsf createole '" + path +
                                       "' Größe €uro αβγ абв Ελληνικά 2>&1",
                                   &rc);
    ASSERT_EQ(rc, 0) << out;

    IStorage* root = nullptr;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kTransacted, nullptr, 0, &root), S_OK);
    EXPECT_EQ(Names(root), (std::set<std::string>{"Größe", "€uro", "αβγ", "абв", "Ελληνικά"}));
    // Upper-cased spellings must find the same data. "GRÖßE" keeps its ß, which has no upper case
    // of one letter, and "Grosse" below is therefore another name.
    const struct {
        const char* name;
        const char* data;
    } lookups[] = {
        {"Größe", "size"}, {"GRÖßE", "size"},   {"€URO", "euro"},
        {"ΑΒΓ", "greek"},  {"АБВ", "cyrillic"},
    };
    for (auto& l : lookups)
        EXPECT_EQ(Text(GetStream(root, l.name)), l.data) << l.name;
    HRESULT hr;
    GetStream(root, "Grosse", &hr);
    EXPECT_EQ(hr, STG_E_FILENOTFOUND);
    IStorage* greek = nullptr;
    ASSERT_EQ(root->OpenStorage("ελληνικά", nullptr, kTransacted, nullptr, 0, &greek), S_OK);
    EXPECT_EQ(Text(GetStream(greek, "КИРИЛЛИЦА")), "nested");
    IStorage* deeper = nullptr;
    ASSERT_EQ(greek->OpenStorage("Глубже", nullptr, kTransacted, nullptr, 0, &deeper), S_OK);
    EXPECT_EQ(Names(deeper), std::set<std::string>{"漢字"});
    EXPECT_EQ(Text(GetStream(deeper, "漢字")), "cjk");
    PutStream(deeper, "Ωμέγα", Pattern(9, 1));
    // Again from the inside out, so that the new stream gets through both parents to the root.
    ASSERT_EQ(deeper->Commit(STGC_DEFAULT), S_OK);
    deeper->Release();
    ASSERT_EQ(greek->Commit(STGC_DEFAULT), S_OK);
    greek->Release();
    PutStream(root, "ΑΒΔ", Pattern(3, 2)); // one length with αβγ, another name
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    root->Release();

    out = oletest::Python(kListScript, path);
    // The number is the size in bytes. The blank behind it keeps a longer number with the same
    // beginning from matching.
    for (const char* want :
         {"Größe 4 ", "€uro 4 ", "αβγ 5 ", "абв 8 ", "ΑΒΔ 3 ", "Ελληνικά/Кириллица 6 ",
          "Ελληνικά/Глубже/漢字 3 ", "Ελληνικά/Глубже/Ωμέγα 9 ", "problems 0"})
        EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
    // The new names were sorted in among the existing ones, so their order is checked with
    // Python's upper-casing.
    EXPECT_EQ(oletest::Python(kTreeScript, path), "bad []\n");
    out = oletest::Run("gsf list '" + path + "' 2>&1");
    EXPECT_NE(out.find("Ελληνικά/Глубже/Ωμέγα"), std::string::npos) << out;
    EXPECT_EQ(oletest::Run("gsf cat '" + path + "' Ελληνικά/Глубже/漢字"), "cjk");
}

// One-unit names across the cased scripts of the Basic Multilingual Plane:
// the names that remain are one per upper-case form, as Python's Unicode
// data has them, and the directory orders them by it.
TEST(CompoundFile, UpperCasingFollowsUnicode) {
    if (!oletest::HaveOlefile()) KJ_MISSING("Debian's python3-olefile is not installed");
    std::string path = win16test::WindowsDir() + "/cases.stg";
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_TRANSACTED | kCreate, 0, &root), S_OK);
    // Encodes one code point in one to three bytes: 0x3BB gives 0xCE 0xBB. Four-byte forms are not
    // needed, since the ranges below stay under 0x10000, and they also leave out the surrogates.
    auto utf8 = [](uint32_t c) {
        std::string s;
        if (c < 0x80) return s += char(c);
        if (c < 0x800) return (s += char(0xC0 | c >> 6)) += char(0x80 | (c & 0x3F));
        s += char(0xE0 | c >> 12);
        s += char(0x80 | (c >> 6 & 0x3F));
        return s += char(0x80 | (c & 0x3F));
    };
    // The same ranges as in the loop below, written for Python. The two lists must agree, or the
    // counts compared at the end mean nothing.
    const char* ranges = "[(1, 0x3000), (0xA640, 0xA800), (0xAB70, 0xABC0), (0xFF00, 0xFF60)]";
    for (auto [lo, hi] :
         {std::pair{1u, 0x3000u}, {0xA640u, 0xA800u}, {0xAB70u, 0xABC0u}, {0xFF00u, 0xFF60u}})
        for (uint32_t c = lo; c < hi; ++c) {
            // These four characters are not allowed in names; the script leaves out the same ones.
            // The loop starts at 1, because strchr would also find the terminator for 0.
            if (c < 0x80 && std::strchr("\\/:!", int(c))) continue;
            IStream* s = nullptr;
            // kCreate replaces an element that exists. When 'a' comes after 'A' the two are one
            // name, so one element is left for each upper-case form.
            ASSERT_EQ(root->CreateStream(utf8(c).c_str(), kCreate, 0, 0, &s), S_OK) << c;
            s->Release();
        }
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    root->Release();
    // The added lines use d and up from the tree script, so the same casing rule serves for the
    // order and for the counts.
    std::string script = kTreeScript;
    script += "chars = [chr(c) for lo, hi in " + std::string(ranges) +
              " for c in range(lo, hi) if chr(c) not in '\\\\/:!']\n"
              "names = [e.name for e in d[1:] if e]\n"
              "print(len(names) == len(set(map(up, chars))), len(set(map(up, names))) == "
              "len(names))\n";
    // The first True says there are as many names as distinct upper-case forms, the second that no
    // two names share one. Together they catch letters wrongly merged and letters wrongly kept
    // apart.
    EXPECT_EQ(oletest::Python(script, path), "bad []\nTrue True\n");
}

// Names at the API are UTF-8; 31 code units of the file are the limit,
// however many bytes they take; a byte that is no UTF-8 stands for the
// code unit of its value, as names from ANSI text always did.
TEST(CompoundFile, NamesAtTheBoundary) {
    if (!oletest::HaveOlefile()) KJ_MISSING("Debian's python3-olefile is not installed");
    // 31 letters of two bytes each are 62 bytes in UTF-8, so a limit counted in bytes would refuse
    // a name that is allowed.
    std::string greek31, greek32;
    for (int i = 0; i < 31; ++i)
        greek31 += "λ";
    greek32 = greek31 + "λ";
    // The clef lies outside the Basic Multilingual Plane and takes two code units. "Gr\xF6\xDFe"
    // and "bad\xC3" are not valid UTF-8, so their odd bytes are taken by value as ö, ß and Ã.
    const struct {
        std::string name;
        HRESULT hr;
        const char* olefile; // the name olefile reads, as Python escapes it
    } cases[] = {
        {greek31, S_OK, "'\\u03bb' * 31"},
        {greek32, STG_E_INVALIDNAME, nullptr},
        {"\xF0\x9D\x84\x9E clef", S_OK, "'\\U0001d11e clef'"},
        {"Gr\xF6\xDF"
         "e",
         S_OK, "'Gr\\xf6\\xdfe'"},
        {"bad\xC3", S_OK, "'bad\\xc3'"},
        {"a/b", STG_E_INVALIDNAME, nullptr},
        {"", STG_E_INVALIDNAME, nullptr},
    };
    std::string path = win16test::WindowsDir() + "/boundary.stg";
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_TRANSACTED | kCreate, 0, &root), S_OK);
    std::string script = "import sys, olefile\nole = olefile.OleFileIO(sys.argv[1])\n"
                         "names = set(e[0] for e in ole.listdir())\n";
    for (auto& c : cases) {
        IStream* s = nullptr;
        EXPECT_EQ(root->CreateStream(c.name.c_str(), kCreate, 0, 0, &s), c.hr) << c.name;
        if (s) s->Release();
        // Only names that should exist add a line, so the script prints True four times if all
        // went well.
        if (c.olefile) script += "print(" + std::string(c.olefile) + " in names)\n";
    }
    // The Latin-1 name is the same element as its UTF-8 spelling.
    HRESULT hr;
    // Finds the element created from the single bytes 0xF6 and 0xDF by its two-byte UTF-8
    // spelling.
    GetStream(root, "Größe", &hr);
    EXPECT_EQ(hr, S_OK);
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    root->Release();
    std::string out = oletest::Python(script, path);
    EXPECT_EQ(out, "True\nTrue\nTrue\nTrue\n");

    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kTransacted, nullptr, 0, &root), S_OK);
    std::set<std::string> names = Names(root);
    // Enumeration answers in UTF-8 whatever the name was created from: the lone byte 0xC3 comes
    // back as the two bytes 0xC3 0x83.
    EXPECT_EQ(names,
              (std::set<std::string>{greek31, "\xF0\x9D\x84\x9E clef", "Größe", "bad\xC3\x83"}));
    // What enumeration answers opens the element it named.
    for (auto& n : names) {
        GetStream(root, n.c_str(), &hr);
        EXPECT_EQ(hr, S_OK) << n;
    }
    root->Release();
}

} // namespace
