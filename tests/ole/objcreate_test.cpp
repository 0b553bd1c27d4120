// Objects inserted from the test server, pasted, dropped, copied, loaded
// from storages and memory images, converted from OLE 1, and saved into the
// document's compound file.
#include <objstrm.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include <ole2/regdb.h>

#include "../platform/ole2/tools.h"
#include "fixture.h"
#include "testserver.h"

namespace {

using oletest::Log;
using oletest::OleTest;
using oletest::ServerObject;

// A host that records the deferred notifications it is given.
class HappeningHost : public OleClientNotify {
public:
    // In order of arrival, so that tests can check the sequence as well as the number.
    std::vector<std::string> seen;
    void Happening(OleClientObj*, OBJHAPPEN what) override {
        // Any kind other than HAPPEN_CLOSED is recorded as "viewchanged".
        seen.push_back(what == HAPPEN_CLOSED ? "closed" : "viewchanged");
    }
};

// The objects a test makes belong to the fixture and are deleted in TearDown, which then checks
// that no server object is still alive. A reference leaked anywhere in a test therefore fails that
// same test.
class ObjCreate : public OleTest {
protected:
    void SetUp() override {
        OleTest::SetUp();
        factory.Register();
    }
    void TearDown() override {
        // The objects were made for documents that the base class looks after, so they go before
        // its clean-up runs. The live count is read last, when nothing should hold a server object
        // any more.
        owned.clear();
        OleTest::TearDown();
        EXPECT_EQ(Log().live, 0) << "server objects leaked";
    }
    // The document is owned by the fixture. With a file handle it is loaded from that file; with 0
    // it starts out new.
    OleClientDoc* Doc(HFILE hf = 0) {
        OLEDOCINFO info = {app.get(), "REPORT.TAB", docWnd, FALSE, 10000, 10000, &host};
        docs.push_back(std::make_unique<OleClientDoc>(&info, hf, "REPORT.TAB"));
        return docs.back().get();
    }
    // The type of the extra arguments picks the OleClientObj constructor, which is why callers
    // cast even null and zero values. A constructor cannot return an error, so callers must look
    // at m_status. The pointer stays good until owned is cleared; pos does not outlive the call,
    // so the constructor has to copy it.
    template <class... A> OleClientObj* Make(OleClientDoc* doc, A... args) {
        POINT pos = {10, 20};
        OLEOBJINFO info = {doc, &pos};
        owned.push_back(std::make_unique<OleClientObj>(&info, args...));
        return owned.back().get();
    }
    // The cast is unchecked. It holds only for a loaded embedding, whose m_pOleObject is the test
    // server's own object; for a link that pointer is something else. Tests check the status or
    // the type first.
    static ServerObject* Server(OleClientObj* obj) {
        return static_cast<ServerObject*>(obj->m_pOleObject);
    }
    // Matches the whole entry, arguments included, and finds calls made at any time since the log
    // was last cleared.
    static bool Called(const std::string& call) {
        auto& c = Log().calls;
        return std::find(c.begin(), c.end(), call) != c.end();
    }
    std::string Path(const std::string& name) { return win16test::WindowsDir() + "/" + name; }

    // Members are destroyed in reverse order, so any objects still in owned go before the host and
    // the factory they use.
    oletest::ServerFactory factory;
    HappeningHost host;
    std::vector<std::unique_ptr<OleClientObj>> owned;
};

TEST_F(ObjCreate, InsertedObjectIsConnectedShownAndSized) {
    OleClientDoc* doc = Doc();
    // A zero handle means there is no data to fill the object with, so it is shown to the user
    // instead.
    OleClientObj* obj = Make(doc, oletest::kServerClass, HGLOBAL(0));
    ASSERT_EQ(obj->m_status, S_OK);
    ASSERT_NE(obj->m_pOleObject, nullptr);
    EXPECT_EQ(obj->m_type, OT_EMBEDDED);
    EXPECT_EQ(obj->m_pos.x, 10);
    // 2540 by 1270 HIMETRIC at 96 pixels to the inch.
    EXPECT_EQ(obj->m_size.cx, 96);
    EXPECT_EQ(obj->m_size.cy, 48);
    // Comparing the whole list fixes the order as well as the calls. The object is initialised and
    // given its client site before it is run, and DoVerb -1, which is OLEIVERB_SHOW, comes last
    // with the rectangle already worked out.
    EXPECT_EQ(Log().calls,
              (std::vector<std::string>{"InitNew", "SetClientSite", "SetAdvise 1 sink", "Advise",
                                        "SetHostNames Tabulon REPORT.TAB", "SetContainedObject 1",
                                        "Run", "DoVerb -1 site 96x48"}));
    EXPECT_TRUE(obj->m_isRunning);

    // Deleting the object unloads it: closed, advise connections undone, and
    // no reference on either side left over.
    IntClientObj* inner = obj->m_pInner;
    // The count must be above zero here, or the zero checked after Unload would prove nothing.
    EXPECT_GT(inner->m_site.m_refs, 0u);
    Log().calls.clear();
    obj->Unload();
    // Close 0 is OLECLOSE_SAVEIFDIRTY: changes are saved without asking the user.
    EXPECT_EQ(Log().calls, (std::vector<std::string>{"Close 0", "Unadvise 7", "SetAdvise 1 none"}));
    EXPECT_EQ(obj->m_pOleObject, nullptr);
    EXPECT_EQ(Log().live, 0);
    EXPECT_EQ(inner->m_site.m_refs, 0u);
}

TEST_F(ObjCreate, NewAndCopiedObjectsFilledWithText) {
    OleClientDoc* doc = Doc();
    OleClientObj* chart = Make(doc, oletest::kServerClass, LPCSTR("1993\t1994"));
    ASSERT_EQ(chart->m_status, S_OK);
    EXPECT_EQ(Server(chart)->text, "1993\t1994");
    EXPECT_TRUE(Called("Update"));
    EXPECT_FALSE(Called("DoVerb -1 site 96x48")); // filled, not shown
    // The copy gets its own text after it is made. The source keeps the old text, which shows that
    // the two share no storage.
    OleClientObj* copy = Make(doc, chart, LPCSTR("1995"));
    ASSERT_EQ(copy->m_status, S_OK);
    EXPECT_EQ(Server(copy)->text, "1995");
    EXPECT_EQ(Server(chart)->text, "1993\t1994");
}

TEST_F(ObjCreate, UnknownClassFails) {
    OleClientDoc* doc = Doc();
    const CLSID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    OleClientObj* obj = Make(doc, other, HGLOBAL(0));
    // Creating an object of an unregistered class reports plain E_FAIL, while loading and
    // conversion further down pass on REGDB_E_CLASSNOTREG.
    EXPECT_EQ(obj->m_status, E_FAIL);
    EXPECT_EQ(obj->m_pOleObject, nullptr);
}

TEST_F(ObjCreate, SavedIntoTheCompoundFileAndLoadedBack) {
    OleClientDoc* doc = Doc();
    OleClientObj* obj = Make(doc, oletest::kServerClass, HGLOBAL(0));
    ASSERT_EQ(obj->m_status, S_OK);
    EXPECT_EQ(obj->SetTextData("Q1;Q2", FALSE), S_OK);
    EXPECT_EQ(Server(obj)->text, "Q1;Q2");
    EXPECT_TRUE(Called("SetData 7")); // the text, its NUL and one more
    // The storage name is the key under which the object is found again once the file is reopened,
    // so it is kept here.
    std::string name = obj->m_storageName;

    std::string path = Path("REPORT.TAB");
    HFILE hf = _lcreat(path.c_str(), 0);
    ASSERT_EQ(doc->Save(hf), S_OK);
    _lclose(hf);

    // Python's olefile reads the image independently of the code under test, so a mistake made
    // alike in saving and loading still shows. Without it only the round trip below is checked.
    if (oletest::HaveOlefile()) {
        // The image follows the two marker bytes and its size.
        std::string out = oletest::Python("import sys, olefile\n"
                                          "data = open(sys.argv[1], 'rb').read()[6:]\n"
                                          "ole = olefile.OleFileIO(data)\n"
                                          "for e in sorted(ole.listdir(storages=True)):\n"
                                          "    n = '/'.join(e)\n"
                                          "    if ole.get_type(e) == olefile.STGTY_STORAGE:\n"
                                          "        print(n, 'storage', ole.getclsid(n))\n"
                                          "    else:\n"
                                          "        print(n, ole.openstream(e).read().hex())\n",
                                          path);
        // The class identifier has to be on the storage itself, since loading takes the server's
        // class from there.
        EXPECT_NE(out.find(name + " storage 5EB0F00D-0001-0002-8001-020304050607"),
                  std::string::npos)
            << out;
        // The hex is the five characters of Q1;Q2, without the extra bytes that SetData was given.
        EXPECT_NE(out.find(name + "/Contents 51313b5132"), std::string::npos) << out;
        // Version 3: extent 96 by 48, no pending resize, content aspect.
        EXPECT_NE(out.find(name + "/Version-Info 0303600030000000"
                                  "01000000"),
                  std::string::npos)
            << out;
    }

    hf = _lopen(path.c_str(), OF_READ);
    OleClientDoc* back = Doc(hf);
    // The file is closed as soon as the document is built, so the constructor must have read all
    // it needs by then.
    _lclose(hf);
    LPSTORAGE stg = back->OpenChildStorage(back->m_pStorage, name.c_str());
    ASSERT_NE(stg, nullptr);
    // The insertion above has already logged a Run, so without clearing the log the last check
    // would fail.
    Log().calls.clear();
    OleClientObj* loaded = Make(back, stg);
    // The test gives up its reference at once; the object must hold one of its own to go on using
    // the storage.
    stg->Release();
    ASSERT_EQ(loaded->m_status, S_OK);
    ASSERT_NE(loaded->m_pOleObject, nullptr);
    EXPECT_EQ(loaded->m_storageName, name);
    EXPECT_EQ(Server(loaded)->text, "Q1;Q2");
    EXPECT_EQ(loaded->m_extent.cx, 96);
    EXPECT_EQ(loaded->m_extent.cy, 48);
    EXPECT_TRUE(Called("Load"));
    EXPECT_FALSE(Called("Run")); // loading does not run it
}

TEST_F(ObjCreate, VersionInfoRecords) {
    OleClientDoc* doc = Doc();
    // The fields are first set to 5, 6, 1 and icon, so each row shows what a record resets, reads
    // or leaves alone. No record and version 1 reset everything. Version 2 resets only the aspect.
    // Version 3 reads everything, with signed 16-bit sizes: F0 FF is -16. A record that is cut
    // short or of an unknown version changes nothing.
    struct Case {
        const char* what;
        std::string record; // "" : no stream
        int cx, cy, pending;
        DWORD aspect;
    } cases[] = {
        {"no record", "", 0, 0, 0, DVASPECT_CONTENT},
        {"version 1", std::string("\3\1", 2), 0, 0, 0, DVASPECT_CONTENT},
        {"version 2", std::string("\3\2", 2), 5, 6, 1, DVASPECT_CONTENT},
        {"version 3", std::string("\3\3\x10\0\xF0\xFF\1\0\4\0\0\0", 12), 16, -16, 1, DVASPECT_ICON},
        {"version 3 cut short", std::string("\3\3\x10\0", 4), 5, 6, 1, DVASPECT_ICON},
        {"version 9", std::string("\3\x9", 2), 5, 6, 1, DVASPECT_ICON},
    };
    // The storages hold no object, so that what the object would report of
    // its size does not replace the record's.
    for (const Case& c : cases) {
        // Made from a null storage, the object still has a storage of its own, into which the
        // record is written.
        OleClientObj* obj = Make(doc, static_cast<LPSTORAGE>(nullptr));
        if (!c.record.empty()) {
            LPSTREAM s = doc->CreateChildStream(obj->m_pStorage, "Version-Info");
            DWORD put;
            s->Write(c.record.data(), DWORD(c.record.size()), &put);
            s->Release();
        }
        obj->m_extent = {5, 6};
        obj->m_resizePending = 1;
        obj->m_aspect = DVASPECT_ICON;
        // The load fails because the storage names no class, yet the record has been read by then.
        // The fields are therefore checked in spite of the failure.
        EXPECT_EQ(obj->CreateFromStorage(obj->m_pStorage, FALSE), REGDB_E_CLASSNOTREG) << c.what;
        EXPECT_EQ(obj->m_extent.cx, c.cx) << c.what;
        EXPECT_EQ(obj->m_extent.cy, c.cy) << c.what;
        EXPECT_EQ(obj->m_resizePending, c.pending) << c.what;
        EXPECT_EQ(obj->m_aspect, c.aspect) << c.what;
        EXPECT_EQ(obj->m_pOleObject, nullptr) << c.what;
    }
    OleClientObj* none = Make(doc, static_cast<LPSTORAGE>(nullptr));
    EXPECT_EQ(none->CreateFromStorage(nullptr, FALSE), E_FAIL);
}

TEST_F(ObjCreate, PasteFromTheClipboard) {
    OleClientDoc* doc = Doc();
    OleClientObj* none = Make(doc, OBJECTTYPE(OT_EMBEDDED), HGLOBAL(0));
    // Nothing has been put on the clipboard yet, so there is nothing to paste.
    EXPECT_EQ(none->m_status, E_FAIL);
    EXPECT_EQ(none->m_pOleObject, nullptr);

    // The source is a document on disk, which it also offers to link to.
    win16test::WriteFile("CLIP.TSD", "From the clipboard");
    LPMONIKER mk = nullptr;
    CreateFileMoniker(Path("CLIP.TSD").c_str(), &mk);
    oletest::EmbedSource src("From the clipboard", mk);
    mk->Release();
    ASSERT_EQ(OleSetClipboard(&src), S_OK);
    OleClientObj* pasted = Make(doc, OBJECTTYPE(OT_EMBEDDED), HGLOBAL(0));
    ASSERT_EQ(pasted->m_status, S_OK);
    EXPECT_EQ(Server(pasted)->text, "From the clipboard");
    EXPECT_EQ(pasted->m_type, OT_EMBEDDED);
    // Only the clipboard still holds the source.
    EXPECT_EQ(src.refs, 2);
    // Pasted as a link: the document's picture, kept by the link.
    OleClientObj* link = Make(doc, OBJECTTYPE(OT_LINKED), HGLOBAL(0));
    ASSERT_EQ(link->m_status, S_OK);
    EXPECT_EQ(link->m_type, OT_LINKED);
    HGLOBAL pic = 0;
    // The caller owns the returned handle and has to free it.
    link->GetMetafileData(&pic);
    ASSERT_NE(pic, 0);
    EXPECT_EQ(std::string(static_cast<char*>(GlobalLock(pic)), GlobalSize(pic)),
              "PIC From the clipboard");
    GlobalUnlock(pic);
    GlobalFree(pic);
    // The clipboard still holds good data, so the failure comes from the object type alone.
    OleClientObj* bad = Make(doc, OBJECTTYPE(9), HGLOBAL(0));
    EXPECT_EQ(bad->m_status, E_FAIL);
    // src is on the stack, so the clipboard must let go of it before the test ends. Flushing
    // releases it and the count falls back to 1.
    OleFlushClipboard();
    EXPECT_EQ(src.refs, 1);
}

TEST_F(ObjCreate, DroppedDataEmbedsOrLinksByTheLastEffect) {
    OleClientDoc* doc = Doc();
    win16test::WriteFile("DROP.TSD", "Dropped");
    LPMONIKER mk = nullptr;
    CreateFileMoniker(Path("DROP.TSD").c_str(), &mk);
    oletest::EmbedSource src("Dropped", mk);
    mk->Release();
    // DROPEFFECT_SCROLL is a flag added to the effect, so comparing the whole value with
    // DROPEFFECT_LINK would turn the last row into an embedding. The link bit has to be tested by
    // itself.
    struct Case {
        DWORD effect;
        OBJECTTYPE type;
    } cases[] = {
        {DROPEFFECT_MOVE, OT_EMBEDDED},
        {DROPEFFECT_COPY | DROPEFFECT_SCROLL, OT_EMBEDDED},
        {DROPEFFECT_LINK, OT_LINKED},
        // A link dropped in the scrolling band is still a link.
        {DROPEFFECT_LINK | DROPEFFECT_SCROLL, OT_LINKED},
    };
    for (const Case& c : cases) {
        // Must be set before the object is made, because the constructor reads it to choose
        // between embedding and linking.
        doc->m_dropEffect = c.effect;
        OleClientObj* obj = Make(doc, static_cast<LPDATAOBJECT>(&src), HGLOBAL(0));
        ASSERT_EQ(obj->m_status, S_OK) << c.effect;
        EXPECT_EQ(obj->m_type, c.type) << c.effect;
        if (c.type == OT_EMBEDDED) {
            EXPECT_EQ(Server(obj)->text, "Dropped");
        }
    }
    EXPECT_EQ(src.refs, 1);
}

TEST_F(ObjCreate, CopiesAndMemoryImages) {
    OleClientDoc* doc = Doc();
    OleClientObj* a = Make(doc, oletest::kServerClass, HGLOBAL(0));
    a->SetTextData("Original", FALSE);
    OleClientObj* b = Make(doc, a);
    ASSERT_EQ(b->m_status, S_OK);
    // Each object needs its own storage name within the document, or saving one copy would
    // overwrite the other.
    EXPECT_STRNE(a->m_storageName, b->m_storageName);
    EXPECT_EQ(Server(b)->text, "Original");
    EXPECT_NE(Server(a), Server(b));

    HGLOBAL h = 0;
    ASSERT_EQ(a->GetData(&h), S_OK);
    ASSERT_NE(h, 0);
    OleClientObj* c = Make(doc, h);
    ASSERT_EQ(c->m_status, S_OK);
    EXPECT_EQ(Server(c)->text, "Original");
    // A freed handle has size 0. The caller must not use or free h after passing it on.
    EXPECT_EQ(GlobalSize(h), 0u); // the constructor took the block over

    // A block that holds no compound file fails and is freed all the same.
    HGLOBAL junk = GlobalAlloc(GMEM_MOVEABLE, 600);
    std::memset(GlobalLock(junk), 'x', 600);
    GlobalUnlock(junk);
    OleClientObj* d = Make(doc, junk);
    EXPECT_TRUE(FAILED(d->m_status));
    EXPECT_EQ(d->m_pOleObject, nullptr);
    EXPECT_EQ(GlobalSize(junk), 0u);
}

// An OLE 1 object as the host's files hold it: the frame's two bytes (kind
// 2 with a size), then the OLE 1 stream.
std::string Le32(uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
// The length counts the closing NUL: "TestSheet" is stored as 10 and an empty name as 1 with a
// single NUL.
std::string Name(const std::string& s) { return Le32(uint32_t(s.size() + 1)) + s + '\0'; }
// Builds version, format 2 for an embedding, class, file and item names, then the native data
// after its size. A second header follows: format 5 brings a picture with width, height and size,
// and format 0 says there is none.
std::string Ole1Stream(const std::string& cls, const std::string& native, bool picture) {
    std::string s = Le32(0x0501) + Le32(2) + Name(cls) + Name("C:\\OLD.XLS") + Name("R1C1") +
                    Le32(uint32_t(native.size())) + native;
    if (picture)
        s += Le32(0x0501) + Le32(5) + Name("METAFILEPICT") + Le32(100) + Le32(50) + Le32(3) + "pic";
    else
        s += Le32(0x0501) + Le32(0);
    return s;
}
// The size counts the body only, not the six bytes before it. The length 2 is passed because the
// string begins with a NUL and would otherwise come out empty.
std::string Frame(const std::string& body) {
    return std::string("\0\2", 2) + Le32(uint32_t(body.size())) + body;
}

class Ole1 : public ObjCreate {
protected:
    // An OLE 1 stream names its class by text only, so the conversion needs this registry entry to
    // get from TestSheet to the test server's identifier.
    void SetUp() override {
        ObjCreate::SetUp();
        const char* id = "{5EB0F00D-0001-0002-8001-020304050607}";
        RegSetValue(HKEY_CLASSES_ROOT, "TestSheet\\CLSID", REG_SZ, id, DWORD(strlen(id)));
    }
    // The stream is gone when this returns, so the constructor has to read everything before it
    // ends.
    OleClientObj* FromStream(OleClientDoc* doc, const std::string& bytes) {
        std::stringbuf sb(bytes);
        ipstream in(&sb);
        return Make(doc, &in);
    }
};

TEST_F(Ole1, ConvertedFromAStreamAndRunWhenItHasNoPicture) {
    OleClientDoc* doc = Doc();
    OleClientObj* obj = FromStream(doc, Frame(Ole1Stream("TestSheet", "1994 figures", false)));
    ASSERT_EQ(obj->m_status, S_OK);
    EXPECT_EQ(Server(obj)->text, "1994 figures");
    // Without a picture there is nothing to draw, so the server is run once to supply one. The
    // second object brings its own picture and its server is left alone.
    EXPECT_TRUE(Called("Run"));
    EXPECT_TRUE(Called("Update"));

    Log().calls.clear();
    OleClientObj* pic = FromStream(doc, Frame(Ole1Stream("TestSheet", "with picture", true)));
    ASSERT_EQ(pic->m_status, S_OK);
    EXPECT_EQ(Server(pic)->text, "with picture");
    EXPECT_FALSE(Called("Run"));
}

TEST_F(Ole1, ConvertedFromAFile) {
    OleClientDoc* doc = Doc();
    std::string path = Path("OLD.TAB");
    std::string bytes = "HOST" + Frame(Ole1Stream("TestSheet", "from the file", true)) + "TAIL";
    HFILE hf = _lcreat(path.c_str(), 0);
    _lwrite(hf, bytes.data(), UINT(bytes.size()));
    _lclose(hf);
    hf = _lopen(path.c_str(), OF_READ);
    // The object is read from the file's current position, here just past the four bytes of HOST.
    // The bytes of TAIL show that data after the frame does no harm.
    _llseek(hf, 4, 0);
    OleClientObj* obj = Make(doc, hf);
    _lclose(hf);
    ASSERT_EQ(obj->m_status, S_OK);
    EXPECT_EQ(Server(obj)->text, "from the file");
}

TEST_F(Ole1, StreamsThatLieFailWithTheConversionsCodes) {
    OleClientDoc* doc = Doc();
    // Cut points used below: 6 bytes end in the middle of the format number, and 14 bytes hold the
    // two numbers, the name length of 10 and only two of its characters.
    std::string good = Ole1Stream("TestSheet", "native", false);
    std::string head = Le32(0x0501) + Le32(2);
    // Data that simply runs out gives the GET code. Contents that cannot be right give FMT: an
    // impossible name length, a NUL inside a name, an unknown format, a picture larger than its
    // data. The bitmap and the unregistered class have codes of their own.
    struct Case {
        const char* what;
        std::string body;
        HRESULT status;
    } cases[] = {
        {"nothing after the frame", "", CONVERT10_E_OLESTREAM_GET},
        {"cut in the header", good.substr(0, 6), CONVERT10_E_OLESTREAM_GET},
        {"cut in the class name", good.substr(0, 14), CONVERT10_E_OLESTREAM_GET},
        {"absurd name length", head + Le32(0xFFFFFFF0) + "TestSheet", CONVERT10_E_OLESTREAM_FMT},
        {"name with a NUL inside", head + Name(std::string("Test\0Sheet", 10)),
         CONVERT10_E_OLESTREAM_FMT},
        {"native size beyond the data",
         head + Name("TestSheet") + Name("") + Name("") + Le32(0x7FFFFFFF) + "abc",
         CONVERT10_E_OLESTREAM_GET},
        {"unregistered class", Ole1Stream("NoSuchClass", "x", false), REGDB_E_CLASSNOTREG},
        {"a link without its file", Le32(0x0501) + Le32(1) + Name("TestSheet") + Name(""),
         CONVERT10_E_OLESTREAM_GET},
        {"a static bitmap", Le32(0x0501) + Le32(5) + Name("BITMAP") + Le32(1) + Le32(1) + Le32(0),
         CONVERT10_E_OLESTREAM_BITMAP_TO_DIB},
        {"a picture beyond its data",
         Le32(0x0501) + Le32(5) + Name("METAFILEPICT") + Le32(1) + Le32(1) + Le32(0x7FFFFFF),
         CONVERT10_E_OLESTREAM_FMT},
        {"unknown format", Le32(0x0501) + Le32(77) + good.substr(8), CONVERT10_E_OLESTREAM_FMT},
    };
    for (const Case& c : cases) {
        // Frame always writes the true size of the body, so only the OLE 1 data inside it is at
        // fault.
        OleClientObj* obj = FromStream(doc, Frame(c.body));
        EXPECT_EQ(obj->m_status, c.status) << c.what;
        EXPECT_EQ(obj->m_pOleObject, nullptr) << c.what;
    }
    // A frame cut short: not even its two bytes.
    OleClientObj* cut = FromStream(doc, std::string("\0", 1));
    EXPECT_EQ(cut->m_status, CONVERT10_E_OLESTREAM_GET);
}

// Follows the layout of Ole1Stream, but with format 1, and after the names an empty network name,
// a zero and the update option in place of native data. Option 1 updates by itself and 3 only on
// request.
std::string Ole1Link(const std::string& file, const std::string& item, uint32_t option,
                     bool picture) {
    std::string s = Le32(0x0501) + Le32(1) + Name("TestSheet") + Name(file) + Name(item) +
                    Name("") + Le32(0) + Le32(option);
    if (picture)
        s += Le32(0x0501) + Le32(5) + Name("METAFILEPICT") + Le32(100) + Le32(50) + Le32(3) + "old";
    else
        s += Le32(0x0501) + Le32(0);
    return s;
}

TEST_F(Ole1, LinksStaticPicturesAndPresentationsConvert) {
    OleClientDoc* doc = Doc();
    win16test::WriteFile("SALES.TSD", "Q1=100\n");
    std::string sales = Path("SALES.TSD");
    // Gives an empty string when the object has no picture, so a missing picture fails the
    // comparison instead of crashing the test.
    auto picture = [](OleClientObj* obj) {
        HGLOBAL h = 0;
        obj->GetMetafileData(&h);
        std::string s = h ? std::string(static_cast<char*>(GlobalLock(h)), GlobalSize(h)) : "";
        if (h) GlobalUnlock(h);
        if (h) GlobalFree(h);
        return s;
    };
    // Joins the link's source name and update option into one string, so that a single comparison
    // checks both. Only for links: the result of QueryInterface is not checked.
    auto source = [](OleClientObj* obj) {
        LPOLELINK link = nullptr;
        obj->m_pOleObject->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(&link));
        LPSTR name = nullptr;
        link->GetSourceDisplayName(&name);
        DWORD opt = 0;
        link->GetUpdateOptions(&opt);
        std::string s = std::string(name ? name : "") + " " + std::to_string(opt);
        OleStdFreeString(name, nullptr);
        link->Release();
        return s;
    };

    // A manual link with its picture: shown as it was, bound only when asked.
    OleClientObj* link = FromStream(doc, Frame(Ole1Link(sales, "Q1", 3, true)));
    ASSERT_EQ(link->m_status, S_OK);
    EXPECT_EQ(link->m_type, OT_LINKED);
    EXPECT_EQ(picture(link), "old");
    EXPECT_EQ(source(link), sales + "!Q1 " + std::to_string(OLEUPDATE_ONCALL));
    // Only now is the source file read: item Q1 of "Q1=100" is 100, and the new picture replaces
    // the old one.
    EXPECT_EQ(link->RunAndUpdate(TRUE), S_OK);
    EXPECT_EQ(picture(link), "PIC 100");

    // An automatic one without a picture is run and updated at once.
    OleClientObj* blank = FromStream(doc, Frame(Ole1Link(sales, "Q1", 1, false)));
    ASSERT_EQ(blank->m_status, S_OK);
    EXPECT_EQ(picture(blank), "PIC 100");
    // Its source gone: loaded all the same, the update failed.
    OleClientObj* lost = FromStream(doc, Frame(Ole1Link(Path("GONE.TSD"), "Q1", 1, false)));
    ASSERT_EQ(lost->m_status, S_OK);
    // A missing source is not an error of the load. The status stays S_OK and this flag alone
    // tells the host that the picture is out of date.
    EXPECT_TRUE(lost->m_updateFailed);

    // A static picture.
    std::string stat =
        Le32(0x0501) + Le32(5) + Name("METAFILEPICT") + Le32(100) + Le32(50) + Le32(3) + "pic";
    OleClientObj* still = FromStream(doc, Frame(stat));
    ASSERT_EQ(still->m_status, S_OK);
    EXPECT_EQ(still->m_type, OT_STATIC);
    EXPECT_EQ(picture(still), "pic");

    // An embedding keeps the picture it showed as its presentation.
    OleClientObj* emb = FromStream(doc, Frame(Ole1Stream("TestSheet", "native", true)));
    ASSERT_EQ(emb->m_status, S_OK);
    LPSTREAM pres = nullptr;
    ASSERT_EQ(emb->m_pStorage->OpenStream("\2OlePres000", nullptr, STGM_SHARE_EXCLUSIVE, 0, &pres),
              S_OK);
    // Sized for what the stream should hold: 28 bytes of header, three numbers of 4 bytes each,
    // and the 3 bytes of the picture, 43 in all.
    char bytes[43] = {};
    DWORD got = 0;
    pres->Read(bytes, sizeof bytes, &got);
    pres->Release();
    EXPECT_EQ(got, 43u);
    // The letter d is 100 and the digit 2 is 50, the picture's width and height, followed by its
    // size of 3. The literal is split because a 2 straight after \0 would be read as part of the
    // escape.
    EXPECT_EQ(std::string(bytes + 28, 15), std::string("d\0\0\0"
                                                       "2\0\0\0\3\0\0\0pic",
                                                       15));
}

TEST_F(Ole1, AStaticPictureConvertedIsDrawn) {
    // the picture block the metafile was copied from comes first
    std::string pic = std::string(8, '\0') + oletest::RedBox();
    // The height is negative, yet the picture must still fill the rectangle it is drawn into.
    std::string stat = Le32(0x0501) + Le32(5) + Name("METAFILEPICT") + Le32(2540) +
                       Le32(uint32_t(-1270)) + Le32(uint32_t(pic.size())) + pic;
    OleClientObj* still = FromStream(Doc(), Frame(stat));
    ASSERT_EQ(still->m_status, S_OK);
    EXPECT_EQ(still->m_type, OT_STATIC);
    oletest::Paper paper(100, 50);
    RECT r = {2, 2, 50, 26};
    EXPECT_EQ(still->Draw(paper.dc, &r, FALSE), S_OK);
    // The rectangle runs from 2 to 50 across and from 2 to 26 down. Rows 2 to 25 therefore have 2
    // blank dots, 48 painted and 50 blank, and nothing outside may be touched.
    std::vector<std::string> rows = paper.Rows(0, 0, 100, 50);
    for (int y = 0; y < 50; ++y)
        EXPECT_EQ(rows[size_t(y)], y >= 2 && y < 26
                                       ? ".." + std::string(48, '#') + std::string(50, '.')
                                       : std::string(100, '.'))
            << "row " << y;
}

TEST_F(ObjCreate, NotificationsReachTheHostInOrderAfterTheCall) {
    OleClientDoc* doc = Doc();
    OleClientObj* obj = Make(doc, oletest::kServerClass, HGLOBAL(0));
    ASSERT_EQ(obj->m_status, S_OK);
    // A borrowed pointer, good only while the object lives. The test calls it directly, in place
    // of the server.
    LPADVISESINK sink = Server(obj)->sink;
    ASSERT_NE(sink, nullptr);
    sink->OnClose();
    // The object's own state changes at once; only the word to the host waits for the message
    // queue.
    EXPECT_FALSE(obj->m_isRunning);
    sink->OnViewChange(DVASPECT_CONTENT, -1);
    sink->OnViewChange(DVASPECT_CONTENT, -1); // one pending notice is enough
    sink->OnViewChange(DVASPECT_ICON, -1);    // not the aspect shown
    EXPECT_TRUE(host.seen.empty());           // nothing inside the server's call
    win16test::Pump();
    EXPECT_EQ(host.seen, (std::vector<std::string>{"closed", "viewchanged"}));

    // Many notices of other objects all survive one object's flush, in order.
    std::vector<LPARAM> others;
    // Stand for notices of other objects, told apart by lParam. The values are not real objects,
    // so the messages are taken off the queue by hand below and never dispatched.
    for (int i = 0; i < 100; ++i) {
        others.push_back(LPARAM(0x10000 + i));
        PostMessage(app->m_hwndHidden, WM_USER + 1, 1, others.back());
    }
    // Before queueing its own notice the object clears out older ones of its own, which must
    // neither drop nor reorder the hundred others.
    sink->OnViewChange(DVASPECT_CONTENT, -1);
    std::vector<LPARAM> queued;
    LPARAM mine = 0;
    MSG m;
    while (PeekMessage(&m, app->m_hwndHidden, WM_USER + 1, WM_USER + 1, PM_REMOVE))
        if (m.lParam == reinterpret_cast<LPARAM>(obj))
            ++mine;
        else
            queued.push_back(m.lParam);
    EXPECT_EQ(queued, others);
    EXPECT_EQ(mine, 1);

    // A deleted object leaves no notice behind.
    sink->OnSave();
    // Deletes the object while its notice may still be queued. A message left behind would carry a
    // pointer to freed memory into the Pump below.
    owned.clear();
    win16test::Pump();
    // Still only the two notices from the first Pump.
    EXPECT_EQ(host.seen.size(), 2u);
}

} // namespace
