// Monikers: display names and their parsing, the public stream layouts
// written and read back (and damaged ones refused), binding through the
// running object table, the file's class and item containers, and the file
// part of a name.
#include <gtest/gtest.h>
#include <ole2.h>
#include <ole2ui.h>
#include <win16test.h>

#include <algorithm>
#include <string>

#include "../../ole/testserver.h"

namespace {

using oletest::Log;
using oletest::ServerObject;

// Gives "" when no name comes back. The string belongs to the caller, so it is copied into out
// before OleStdFreeString releases it.
std::string Name(LPMONIKER mk) {
    LPSTR s = nullptr;
    mk->GetDisplayName(nullptr, nullptr, &s);
    std::string out = s ? s : "";
    OleStdFreeString(s, nullptr);
    return out;
}

// SetUp writes SALES.TSD by its bare name and finds it again through this full path. Slashes from
// WindowsDir become backslashes, so the result can be compared with display names character by
// character.
std::string Dos(const std::string& name) {
    std::string p = "C:" + win16test::WindowsDir() + "\\" + name;
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

// The bytes OleSaveToStream writes for a moniker.
std::string Saved(LPMONIKER mk) {
    LPSTREAM s = nullptr;
    // TRUE makes the stream own its memory, which goes with the last Release. The bytes must
    // therefore be copied out before s is released.
    CreateStreamOnHGlobal(0, TRUE, &s);
    IPersistStream* ps = nullptr;
    mk->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&ps));
    EXPECT_EQ(OleSaveToStream(ps, s), S_OK);
    ps->Release();
    // The length comes from Stat, not from the size of the memory block, which may be larger than
    // what was written.
    STATSTG st;
    s->Stat(&st, STATFLAG_NONAME);
    HGLOBAL h = 0;
    GetHGlobalFromStream(s, &h);
    std::string out(static_cast<char*>(GlobalLock(h)), size_t(st.cbSize.QuadPart));
    GlobalUnlock(h);
    s->Release();
    return out;
}

// Feeds raw bytes to the loader, whole or damaged, and hands back its result unchanged. On success
// the caller owns *out.
HRESULT Loaded(const std::string& bytes, LPMONIKER* out) {
    LPSTREAM s = nullptr;
    CreateStreamOnHGlobal(0, TRUE, &s);
    DWORD put;
    s->Write(bytes.data(), DWORD(bytes.size()), &put);
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    // Write leaves the position at the end, so without this seek even a whole moniker would find
    // nothing to read.
    s->Seek(zero, STREAM_SEEK_SET, nullptr);
    HRESULT hr = OleLoadFromStream(s, IID_IMoniker, reinterpret_cast<void**>(out));
    s->Release();
    return hr;
}

class Monikers : public testing::Test {
protected:
    void SetUp() override {
        OleInitialize(nullptr);
        factory.Register();
        win16test::WriteFile("SALES.TSD", "Q1=100\nQ2=200\n");
        sales = Dos("SALES.TSD");
    }
    void TearDown() override {
        OleUninitialize();
        // Counted after OLE has shut down, so a server object that any test leaves referenced
        // fails that test here.
        EXPECT_EQ(Log().live, 0);
    }
    // Builds a file moniker with one item behind it. The composite keeps its own references to
    // both parts, so the local ones are released and the caller has only the result to release.
    LPMONIKER Item(const std::string& file, const char* delim, const char* item) {
        LPMONIKER f = nullptr, i = nullptr, c = nullptr;
        CreateFileMoniker(file.c_str(), &f);
        CreateItemMoniker(delim, item, &i);
        CreateGenericComposite(f, i, &c);
        f->Release();
        i->Release();
        return c;
    }
    oletest::ServerFactory factory;
    std::string sales;
};

TEST_F(Monikers, StoredInThePublicLayoutsAndReadBack) {
    LPMONIKER file = nullptr;
    CreateFileMoniker("C:\\DATA\\SALES.TSD", &file);
    const CLSID* clsid = &CLSID_FileMoniker;
    std::string want(reinterpret_cast<const char*>(clsid), 16);
    // Two zero bytes, a four-byte length, the path and four closing bytes. The length 0x12 is 18:
    // 17 characters and the NUL. That makes 2 + 4 + 18 + 4 = 28 bytes, and the count is passed
    // because the literal holds NULs that would otherwise end it early.
    want += std::string("\0\0\x12\0\0\0C:\\DATA\\SALES.TSD\0\xFF\xFF\xAD\xDE", 28);
    want += std::string(24, '\0');
    EXPECT_EQ(Saved(file), want);

    LPMONIKER comp = Item("C:\\DATA\\SALES.TSD", "!", "Q1");
    std::string bytes = Saved(comp);
    // Two parts: the file moniker, then the item's delimiter and name.
    EXPECT_EQ(bytes.substr(16, 4), std::string("\2\0\0\0", 4));
    // Each string has its length in front, NUL included: 2 for "!" and 3 for "Q1", so 4 + 2 + 4 +
    // 3 = 13 bytes.
    EXPECT_NE(bytes.find(std::string("\2\0\0\0!\0\3\0\0\0Q1\0", 13)), std::string::npos);
    LPMONIKER back = nullptr;
    ASSERT_EQ(Loaded(bytes, &back), S_OK);
    EXPECT_EQ(Name(back), "C:\\DATA\\SALES.TSD!Q1");
    EXPECT_EQ(back->IsEqual(comp), S_OK);
    // The prefix is counted in characters without the NUL, so the composite and the bare file
    // moniker both give 17. An item alone has no file part and gives 0.
    EXPECT_EQ(OleStdGetLenFilePrefixOfMoniker(back), 17u);
    EXPECT_EQ(OleStdGetLenFilePrefixOfMoniker(file), 17u);
    LPMONIKER item = nullptr;
    CreateItemMoniker("!", "Q1", &item);
    EXPECT_EQ(OleStdGetLenFilePrefixOfMoniker(item), 0u);
    item->Release();
    back->Release();

    // Damaged: cut anywhere, lengths beyond reason, parts past the limit.
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        // Starts as a pointer that is not null, so the check below shows that a failed load clears
        // the result itself.
        LPMONIKER m = reinterpret_cast<LPMONIKER>(1);
        EXPECT_TRUE(FAILED(Loaded(bytes.substr(0, cut), &m))) << cut;
        EXPECT_EQ(m, nullptr);
    }
    std::string tooMany = bytes;
    // The part count follows the 16 bytes of the class id. It now claims 0x7FFFFFFF parts where
    // two are stored.
    tooMany.replace(16, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    EXPECT_TRUE(FAILED(Loaded(tooMany, &back)));
    std::string longPath = want;
    // Offset 18 is the path length, after the class id and two zero bytes. It becomes 65535,
    // though only 46 bytes follow it.
    longPath.replace(18, 4, std::string("\xFF\xFF\0\0", 4));
    EXPECT_TRUE(FAILED(Loaded(longPath, &back)));
    // Composites nested deeper than the loader goes.
    std::string nested;
    // Each round adds a composite's class id and a count of two, so the first part of every
    // composite is the next composite.
    for (int i = 0; i < 20; ++i)
        nested += std::string(reinterpret_cast<const char*>(&CLSID_CompositeMoniker), 16) +
                  std::string("\2\0\0\0", 4);
    EXPECT_TRUE(FAILED(Loaded(nested, &back)));
    file->Release();
    comp->Release();
}

TEST_F(Monikers, DisplayNamesParse) {
    struct Case {
        std::string text;
        HRESULT hr;
        std::string name;
        DWORD parts;
    } cases[] = {
        {sales, S_OK, sales, 1},
        {sales + "!Q1", S_OK, sales + "!Q1", 2},
        {sales + "\\Q1!B", S_OK, sales + "\\Q1!B", 3},
        {Dos("MISSING.TSD") + "!Q1", MK_E_SYNTAX, "", 0},
        {"", MK_E_SYNTAX, "", 0},
    };
    // Both "\" and "!" start an item after the file, so the third case gives file, Q1 and B.
    // MISSING.TSD is never written, so no file is found to begin the name with.
    for (const Case& c : cases) {
        LPBC pbc = nullptr;
        CreateBindCtx(0, &pbc);
        LPMONIKER mk = nullptr;
        // Starts at 99, so that the 0 expected of a failed parse must have been stored by the
        // call.
        DWORD eaten = 99;
        EXPECT_EQ(MkParseDisplayName(pbc, const_cast<LPSTR>(c.text.c_str()), &eaten, &mk), c.hr)
            << c.text;
        pbc->Release();
        if (FAILED(c.hr)) {
            EXPECT_EQ(mk, nullptr);
            EXPECT_EQ(eaten, 0u);
            continue;
        }
        EXPECT_EQ(eaten, c.text.size());
        EXPECT_EQ(Name(mk), c.name);
        LPENUMMONIKER e = nullptr;
        // A simple moniker has no parts to enumerate and keeps this 1. For a composite, Next
        // overwrites it with the number fetched; four slots are more than the longest case needs.
        DWORD parts = 1;
        if (SUCCEEDED(mk->Enum(TRUE, &e)) && e) {
            LPMONIKER p[4];
            e->Next(4, p, &parts);
            for (DWORD i = 0; i < parts; ++i)
                p[i]->Release();
            e->Release();
        }
        EXPECT_EQ(parts, c.parts) << c.text;
        mk->Release();
    }
}

TEST_F(Monikers, BindThroughTheTableTheFileAndItsItems) {
    LPMONIKER q1 = Item(sales, "!", "Q1");
    // Not running: the file's class loads it, and its item is found.
    EXPECT_EQ(q1->IsRunning(nullptr, nullptr, nullptr), S_FALSE);
    LPOLEOBJECT obj = nullptr;
    ASSERT_EQ(BindMoniker(q1, 0, IID_IOleObject, reinterpret_cast<void**>(&obj)), S_OK);
    // The text is the value after "Q1=" in the file SetUp wrote. The cast works because the server
    // runs in this program and the pointer is the object itself, not a proxy.
    EXPECT_EQ(static_cast<ServerObject*>(obj)->text, "100");
    EXPECT_NE(std::find(Log().calls.begin(), Log().calls.end(), "Load " + sales),
              Log().calls.end());
    obj->Release();
    // Releasing the item was enough: the document loaded to reach it has gone too.
    EXPECT_EQ(Log().live, 0);

    // Running: the table's object, no loading.
    ServerObject* doc = ServerObject::OpenDocument(sales);
    // Forgets the calls made by opening, so that the exact comparison below covers the binding
    // alone.
    Log().calls.clear();
    EXPECT_EQ(q1->IsRunning(nullptr, nullptr, nullptr), S_OK);
    LPBC pbc = nullptr;
    CreateBindCtx(0, &pbc);
    ASSERT_EQ(q1->BindToObject(pbc, nullptr, IID_IOleObject, reinterpret_cast<void**>(&obj)), S_OK);
    EXPECT_EQ(Log().calls, std::vector<std::string>{"GetObject Q1"});
    EXPECT_EQ(static_cast<ServerObject*>(obj)->doc, doc);
    obj->Release();
    pbc->Release();
    FILETIME t;
    EXPECT_EQ(q1->GetTimeOfLastChange(nullptr, nullptr, &t), S_OK);

    // Items that are not there, files that are not there.
    LPMONIKER q9 = Item(sales, "!", "Q9");
    // The document is still running here, so the binding gets as far as asking it for Q9 and fails
    // on the item, not on the file.
    EXPECT_EQ(BindMoniker(q9, 0, IID_IOleObject, reinterpret_cast<void**>(&obj)), MK_E_NOOBJECT);
    doc->CloseDocument();
    LPMONIKER gone = Item(Dos("GONE.TSD"), "!", "Q1");
    EXPECT_EQ(BindMoniker(gone, 0, IID_IOleObject, reinterpret_cast<void**>(&obj)),
              MK_E_CANTOPENFILE);
    EXPECT_EQ(gone->GetTimeOfLastChange(nullptr, nullptr, &t), MK_E_NOOBJECT);
    // obj last held the pointer released above, so null here shows that failed bindings clear it.
    EXPECT_EQ(obj, nullptr);
    for (LPMONIKER m : {q1, q9, gone})
        m->Release();
}

TEST_F(Monikers, BindContextsKeepWhatTheyBound) {
    LPBC pbc = nullptr;
    CreateBindCtx(0, &pbc);
    LPMONIKER file = nullptr;
    CreateFileMoniker(sales.c_str(), &file);
    LPUNKNOWN unk = nullptr;
    ASSERT_EQ(file->BindToObject(pbc, nullptr, IID_IUnknown, reinterpret_cast<void**>(&unk)), S_OK);
    // Gives up the test's own reference, so whatever is still alive is held by the context alone.
    unk->Release();
    EXPECT_EQ(Log().live, 1); // the context holds it
    pbc->ReleaseBoundObjects();
    EXPECT_EQ(Log().live, 0);
    // The size in the first member must be set before the call, as it tells GetBindOptions how
    // much it may fill. The other members start at 0, so the mode read back is the context's
    // default.
    BIND_OPTS opts = {sizeof opts, 0, 0, 0};
    EXPECT_EQ(pbc->GetBindOptions(&opts), S_OK);
    EXPECT_EQ(opts.grfMode, DWORD(STGM_READWRITE));
    pbc->Release();
    file->Release();
}

} // namespace

namespace {

// Returns the raw bytes of the object's metafile picture for one aspect, or "" when it has none,
// so pictures can be compared as strings. They are copied before ReleaseStgMedium frees the memory
// they stand in.
std::string PictureOf(LPOLEOBJECT obj, DWORD aspect) {
    LPDATAOBJECT data = nullptr;
    obj->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data));
    FORMATETC fe = {CF_METAFILEPICT, nullptr, aspect, -1, TYMED_MFPICT};
    STGMEDIUM m = {};
    std::string out;
    if (SUCCEEDED(data->GetData(&fe, &m))) {
        out.assign(static_cast<char*>(GlobalLock(m.hGlobal)), GlobalSize(m.hGlobal));
        GlobalUnlock(m.hGlobal);
        ReleaseStgMedium(&m);
    }
    data->Release();
    return out;
}

} // namespace

TEST_F(Monikers, LinksToFilesKeepTheirPictureAndSwitchAspects) {
    LPLOCKBYTES lb = nullptr;
    CreateLockBytesOnHGlobal(0, TRUE, &lb);
    LPSTORAGE stg = nullptr;
    StgCreateDocfileOnILockBytes(lb, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &stg);
    LPOLEOBJECT link = nullptr;
    // The failed attempt comes first and leaves stg fit for use: the link that succeeds below is
    // made in the same storage.
    EXPECT_EQ(OleCreateLinkToFile(Dos("GONE.TSD").c_str(), IID_IOleObject, OLERENDER_DRAW, nullptr,
                                  nullptr, stg, reinterpret_cast<void**>(&link)),
              OLE_E_CANT_BINDTOSOURCE);
    EXPECT_EQ(link, nullptr);
    ASSERT_EQ(OleCreateLinkToFile(sales.c_str(), IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr,
                                  stg, reinterpret_cast<void**>(&link)),
              S_OK);
    EXPECT_EQ(Log().live, 1); // an automatic link stays bound to its document
    EXPECT_EQ(PictureOf(link, DVASPECT_CONTENT), "PIC Q1=100\nQ2=200\n");
    DWORD misc = 0;
    link->GetMiscStatus(DVASPECT_CONTENT, &misc);
    EXPECT_TRUE(misc & OLEMISC_ISLINKOBJECT);
    CLSID c;
    ReadClassStg(stg, &c);
    // The storage carries the class of the linked document's server, not a class of links.
    EXPECT_TRUE(c == oletest::kServerClass);

    // Shown as an icon instead: the icon given fills the new entry and the
    // content entry goes.
    HGLOBAL icon = OleGetIconOfClass(oletest::kServerClass, const_cast<LPSTR>("Sales"), FALSE);
    // Copied now because the icon is freed before the cached picture is compared with it.
    std::string given(static_cast<char*>(GlobalLock(icon)), GlobalSize(icon));
    GlobalUnlock(icon);
    DWORD aspect = DVASPECT_CONTENT;
    // Starts TRUE, so FALSE afterwards is the call's answer: the icon was supplied, and the object
    // need not run to draw one.
    BOOL mustUpdate = TRUE;
    ASSERT_EQ(OleStdSwitchDisplayAspect(link, &aspect, DVASPECT_ICON, icon, TRUE, FALSE, nullptr,
                                        &mustUpdate),
              S_OK);
    // The switch does not take over the icon's memory; the caller frees it, and the cached picture
    // must outlive it.
    GlobalFree(icon);
    EXPECT_EQ(aspect, DWORD(DVASPECT_ICON));
    EXPECT_FALSE(mustUpdate);
    EXPECT_EQ(PictureOf(link, DVASPECT_ICON), given);
    LPOLECACHE cache = nullptr;
    link->QueryInterface(IID_IOleCache, reinterpret_cast<void**>(&cache));
    LPENUMSTATDATA e = nullptr;
    cache->EnumCache(&e);
    STATDATA sd;
    // Lists the aspect of every cache entry. Exactly one may remain, which shows that the content
    // entry was removed and not just joined by the icon.
    std::vector<DWORD> aspects;
    while (e->Next(1, &sd, nullptr) == S_OK)
        aspects.push_back(sd.formatetc.dwAspect);
    e->Release();
    cache->Release();
    EXPECT_EQ(aspects, std::vector<DWORD>{DVASPECT_ICON});
    link->Release();
    stg->Release();
    lb->Release();
}
