// Document storage: the compound file framed into the host's file or
// stream, saving into another storage, the save-as sequence, the object
// list and the storage names.
#include <fcntl.h>
#include <objstrm.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "../platform/ole2/tools.h"
#include "fixture.h"

namespace {

using oletest::FakeServer;
using oletest::OleTest;

// Fixture for the document tests: its helpers move whole files in and out and list what a storage
// holds. A test saves a document, then checks the raw bytes or opens them through a second
// document and compares the listed names.
class Doc : public OleTest {
protected:
    std::string Path(const char* name) { return win16test::WindowsDir() + "/" + name; }
    // A file that cannot be opened gives an empty vector, the same as an empty file, so callers
    // check the size before indexing.
    std::vector<uint8_t> Bytes(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
    // Opening for output truncates, so writing a short frame over a longer file leaves none of the
    // old bytes behind. An empty vector gives a file of length zero.
    void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Child storage names of the document's root.
    std::vector<std::string> Children(LPSTORAGE stg) {
        // A null storage or a failed enumeration gives the same empty list as an empty root. Tests
        // that expect an empty list therefore check the storage pointer first.
        std::vector<std::string> names;
        LPENUMSTATSTG e = nullptr;
        if (!stg || FAILED(stg->EnumElements(0, nullptr, 0, &e))) return names;
        STATSTG st;
        DWORD got;
        while (e->Next(1, &st, &got) == S_OK) {
            // A leading "+" marks a storage and a bare name a stream, so one comparison checks
            // both the name and the kind.
            names.push_back(std::string(st.type == STGTY_STORAGE ? "+" : "") + st.pwcsName);
            // The enumerator allocates each name for its caller, so it is freed on every turn,
            // after the copy into the vector.
            app->OleStdFreeString(&st.pwcsName);
        }
        e->Release();
        // Sorting makes the result independent of the enumeration order. "+" sorts before letters,
        // so storages come ahead of streams such as "Version-Info".
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(Doc, NewDocumentSavedToAFileReadsBack) {
    OleClientDoc* doc = NewDoc();
    ASSERT_NE(doc->m_pStorage, nullptr);
    EXPECT_EQ(doc->m_ownStorage, 1);
    EXPECT_NE(doc->m_pMoniker, nullptr);
    EXPECT_EQ(doc->m_scrollInset, 11);
    EXPECT_EQ(doc->m_scrollDelay, 500);
    OleClientObj* a = NewObj(doc, NewServer());
    // The tick count is part of a storage name, so moving the clock sets the two objects' names
    // apart.
    win16test::AdvanceClock(1);
    OleClientObj* b = NewObj(doc); // no server: only its record is written
    EXPECT_EQ(doc->m_changed, 1);
    std::string nameA = a->m_storageName, nameB = b->m_storageName;

    std::string path = Path("REPORT.TAB");
    HFILE hf = _lcreat(path.c_str(), 0);
    ASSERT_NE(hf, HFILE_ERROR);
    _lwrite(hf, "HOST", 4); // the host's own bytes before the image
    // The image goes in at the handle's current position, after "HOST", and the handle is left at
    // its end, so "TAIL" follows directly.
    ASSERT_EQ(doc->Save(hf), S_OK);
    _lwrite(hf, "TAIL", 4);
    _lclose(hf);
    EXPECT_EQ(a->m_persistState, 2);
    EXPECT_EQ(servers[0]->calls, (std::vector<std::string>{"Save 1"}));

    auto bytes = Bytes(path);
    // 14 is 4 bytes of "HOST", 6 of frame header and 4 of "TAIL"; anything above that is the
    // image. The check also keeps the indexing below in range.
    ASSERT_GT(bytes.size(), 14u);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[5], 1);
    uint32_t size;
    std::memcpy(&size, &bytes[6], 4);
    // The frame is two marker bytes, a 4-byte size and the image. With "HOST" in front, the
    // markers are at 4 and 5, the size at 6 to 9 and the image from 10. The size counts the image
    // alone, not the header.
    ASSERT_EQ(bytes.size(), 4 + 6 + size + 4);
    EXPECT_EQ(std::string(bytes.end() - 4, bytes.end()), "TAIL");

    // Where the Python library is present, an independent reader checks the streams byte for byte;
    // the checks outside this block run either way.
    if (oletest::HaveOlefile()) {
        std::vector<uint8_t> image(bytes.begin() + 10, bytes.end() - 4);
        Write(Path("image.stg"), image);
        std::string out =
            oletest::Python("import sys, olefile\nole = olefile.OleFileIO(sys.argv[1])\n"
                            "for e in sorted(ole.listdir()):\n    print('/'.join(e), "
                            "ole.openstream(e).read().hex())\n",
                            Path("image.stg"));
        EXPECT_NE(out.find(nameA + "/Contents " + "4368617274"), std::string::npos)
            << out; // "Chart"
        EXPECT_NE(out.find(nameA + "/Version-Info 0303000000000000" + "01000000"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find(nameB + "/Version-Info 0303"), std::string::npos) << out;
        // The format and user type, in the public layout: header, the class,
        // "Chart" counted with its NUL, no format, no programmatic name.
        EXPECT_NE(out.find(nameA +
                           "/\x01"
                           "CompObj 0100feff010b0000ffffffff01efcdab01000200" +
                           "030405060708090a" + "06000000" + "436861727400" + "00000000" +
                           "00000000\n"),
                  std::string::npos)
            << out;
    }

    hf = _lopen(path.c_str(), OF_READ);
    // Reading starts at the handle's position, so the host's 4 bytes must be skipped first, or
    // "HO" would be taken for the markers.
    _llseek(hf, 4, 0);
    OleClientDoc* back = NewDoc(hf, "REPORT.TAB");
    _lclose(hf);
    ASSERT_NE(back->m_pStorage, nullptr);
    // Children sorts its names, and which of the two generated names comes first is not fixed
    // here, hence min and max.
    EXPECT_EQ(Children(back->m_pStorage), (std::vector<std::string>{"+" + std::min(nameA, nameB),
                                                                    "+" + std::max(nameA, nameB)}));
    LPSTORAGE child = back->OpenChildStorage(back->m_pStorage, nameA.c_str());
    ASSERT_NE(child, nullptr);
    // The name "\1CompObj" begins with the byte 1, which sorts before any letter. None of the
    // three has a "+", as all are streams.
    EXPECT_EQ(Children(child), (std::vector<std::string>{"\1CompObj", "Contents", "Version-Info"}));
    child->Release();
}

TEST_F(Doc, FramesReadAsTheyShould) {
    struct Case {
        const char* what;
        std::vector<uint8_t> frame;
        bool opens;
    };
    // A real image to frame.
    OleClientDoc* doc = NewDoc();
    NewObj(doc);
    std::string path = Path("ONE.TAB");
    HFILE hf = _lcreat(path.c_str(), 0);
    doc->Save(hf);
    _lclose(hf);
    auto good = Bytes(path);
    auto firstZero = good;
    firstZero[0] = 0;
    auto truncated = good;
    // The size field still states the full length, so the data ends before the promised image
    // does.
    truncated.resize(good.size() / 2);
    auto lyingSize = good;
    lyingSize[9] = 0x7F; // promises 2 GB
    Case cases[] = {
        {"as written", good, true},
        {"first marker 0", firstZero, true},
        {"second marker 0: nothing follows", {1, 0}, false},
        {"empty file", {}, false},
        {"size cut short", {1, 1, 0x10}, false},
        {"image cut short", truncated, false},
        {"absurd size", lyingSize, false},
        {"not a compound file", {1, 1, 4, 0, 0, 0, 'j', 'u', 'n', 'k'}, false},
    };
    for (auto& c : cases) {
        Write(path, c.frame);
        hf = _lopen(path.c_str(), OF_READ);
        OleClientDoc* d = NewDoc(hf);
        _lclose(hf);
        // Storage and moniker come as a pair: a frame that opens gives both, a refused one
        // neither.
        EXPECT_EQ(d->m_pStorage != nullptr, c.opens) << c.what;
        EXPECT_EQ(d->m_pMoniker != nullptr, c.opens) << c.what;
        // A refused frame does not show in m_status, which stays S_OK. Code that needs to know
        // whether the document opened has to look at m_pStorage.
        EXPECT_EQ(d->m_status, S_OK) << c.what;
    }
}

TEST_F(Doc, ObjectStreamFramingRoundTrips) {
    OleClientDoc* doc = NewDoc();
    FakeServer* server = NewServer();
    // The fake server writes this string as its contents, so its length sets the size of the saved
    // image and comes back as the 40000 bytes checked below.
    server->userType = std::string(40000, 'c'); // what it saves
    OleClientObj* obj = NewObj(doc, server);
    std::string name = obj->m_storageName;
    std::stringbuf buf;
    opstream out(&buf);
    out.writeBytes("pre", 3);
    ASSERT_EQ(doc->Save(&out), S_OK);
    std::string bytes = buf.str();
    ASSERT_GT(bytes.size(), 3u + 6 + 16384); // moved in several pieces
    // Dropping the 3 bytes of "pre" puts the frame at the start of the input, as the reader
    // expects it at the current position.
    std::stringbuf in(bytes.substr(3));
    ipstream ip(&in);
    OLEDOCINFO info = {app.get(), "X.TAB", docWnd, FALSE, 10000, 10000, &notify};
    docs.push_back(std::make_unique<OleClientDoc>(&info, &ip, "X.TAB"));
    OleClientDoc* back = docs.back().get();
    ASSERT_NE(back->m_pStorage, nullptr);
    EXPECT_EQ(Children(back->m_pStorage), (std::vector<std::string>{"+" + name}));
    LPSTORAGE child = back->OpenChildStorage(back->m_pStorage, name.c_str());
    ASSERT_NE(child, nullptr);
    LPSTREAM contents = back->OpenChildStream(child, "Contents");
    ASSERT_NE(contents, nullptr);
    STATSTG st;
    // STATFLAG_NONAME leaves the name out, so there is no string to free afterwards.
    contents->Stat(&st, STATFLAG_NONAME);
    EXPECT_EQ(st.cbSize.QuadPart, 40000u);
    contents->Release();
    child->Release();
    // A null stream makes a new, empty file.
    docs.push_back(std::make_unique<OleClientDoc>(&info, static_cast<ipstream*>(nullptr), "Y.TAB"));
    ASSERT_NE(docs.back()->m_pStorage, nullptr);
    EXPECT_TRUE(Children(docs.back()->m_pStorage).empty());
}

TEST_F(Doc, SavingIntoAnotherStorageAndTheSaveAsSequence) {
    OleClientDoc* doc = NewDoc();
    FakeServer* s = NewServer();
    OleClientObj* obj = NewObj(doc, s);
    std::string name = obj->m_storageName;
    // Kept to show by pointer comparison that a save in place does not close and reopen the
    // object's child storage.
    LPSTORAGE own = obj->m_pStorage;

    // In place: the objects keep their child storages.
    ASSERT_EQ(doc->Save(doc->m_pStorage), S_OK);
    EXPECT_EQ(obj->m_pStorage, own);
    // The number is the flag passed to the server's Save: 1 when the target is the storage it
    // already uses, 0 for the other storage further down.
    EXPECT_EQ(s->calls.back(), "Save 1");
    EXPECT_EQ(Children(doc->m_pStorage), (std::vector<std::string>{"+" + name, "Version-Info"}));

    std::string path = Path("HOST.STG");
    LPSTORAGE other = nullptr;
    // In transacted mode changes reach the file only on commit. The end of this test relies on
    // that.
    ASSERT_EQ(StgCreateDocfile(
                  path.c_str(),
                  STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &other),
              S_OK);
    ASSERT_EQ(doc->Save(other), S_OK);
    EXPECT_EQ(s->calls.back(), "Save 0");
    EXPECT_EQ(Children(other), (std::vector<std::string>{"+" + name, "Version-Info"}));

    // Save as: hands off, the host copies, the copy becomes the root.
    ASSERT_EQ(doc->HandsOff(), S_OK);
    EXPECT_EQ(doc->m_pStorage, nullptr);
    EXPECT_EQ(obj->m_pStorage, nullptr);
    EXPECT_EQ(obj->m_persistState, 3);
    ASSERT_EQ(doc->NewStorage(other), S_OK); // takes the reference over
    // The document now owns the reference, so this test does not release the storage itself.
    EXPECT_EQ(doc->m_pStorage, other);
    EXPECT_NE(obj->m_pStorage, nullptr);
    EXPECT_EQ(obj->m_persistState, 1);
    // The server has to see the release and then the new storage, with no other call in between.
    EXPECT_EQ(s->calls[s->calls.size() - 2], "HandsOffStorage");
    EXPECT_EQ(s->calls.back(), "SaveCompleted");
    // This destroys the object, so obj must not be used from here on. The name was copied into a
    // string earlier and stays valid.
    objects.clear(); // the object's storage goes from the root with it
    EXPECT_EQ(Children(other), (std::vector<std::string>{"Version-Info"}));

    if (oletest::HaveOlefile()) {
        std::string out = oletest::Python(
            "import sys, olefile\nole = olefile.OleFileIO(sys.argv[1])\nprint(sorted('/'.join(e) "
            "for e in ole.listdir()))\n"
            "print(ole.openstream('Version-Info').read().hex())\n",
            path);
        // The removal shows in the open storage but has not been committed, so the file on disk
        // still holds the object's streams.
        EXPECT_NE(out.find(name + "/Contents"), std::string::npos)
            << out; // committed before the object went
        EXPECT_NE(out.find("0101"), std::string::npos) << out;
    }
}

TEST_F(Doc, DocumentOverTheHostsStorage) {
    std::string path = Path("HOSTS.STG");
    LPSTORAGE stg = nullptr;
    ASSERT_EQ(StgCreateDocfile(
                  path.c_str(),
                  STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &stg),
              S_OK);
    OLEDOCINFO info = {app.get(), "HOSTS", docWnd, FALSE, 10000, 10000, &notify};
    docs.push_back(std::make_unique<OleClientDoc>(&info, stg));
    OleClientDoc* doc = docs.back().get();
    // Built over a storage the host passes in, the document does not count as its owner, unlike a
    // new document, where this field is 1.
    EXPECT_EQ(doc->m_ownStorage, 0);
    ASSERT_NE(doc->m_pMoniker, nullptr);
    char* display = nullptr;
    ASSERT_EQ(doc->m_pMoniker->GetDisplayName(nullptr, nullptr, &display), S_OK);
    EXPECT_STREQ(display, path.c_str()); // the storage's own name
    app->OleStdFreeString(&display);
    // The helper frees the string and also clears the pointer, so a stale name cannot be used or
    // freed twice.
    EXPECT_EQ(display, nullptr);
    EXPECT_EQ(doc->Save(HFILE(0)), E_FAIL); // only documents with their own storage
    // The document goes first, while the storage under it is still open. The test then gives up
    // its own reference, which this constructor did not take over.
    docs.clear();
    stg->Release();
}

TEST_F(Doc, ObjectList) {
    ObjectList list(nullptr);
    std::vector<OleClientObj*> objs;
    // The list stores and compares these pointers without following them, so made-up addresses
    // will do. They only have to differ: index 7 gives 0x1070.
    for (int i = 0; i < 25; ++i)
        objs.push_back(reinterpret_cast<OleClientObj*>(uintptr_t(0x1000 + 16 * i)));
    list.Add(objs[0]);
    list.Add(objs[1]);
    list.Add(objs[2]);
    list.Add(objs[1]); // already there: moves last, one entry
    EXPECT_EQ(list.m_count, 3);
    // The repeated Add left the order 0, 2, 1. Removing the first entry moves the last into its
    // place, which gives 1, 2.
    list.Remove(objs[0]);
    OleClientObj* p = nullptr;
    std::vector<OleClientObj*> order;
    // Next takes the current object and replaces it with the following one. Null starts at the
    // front, and null comes back after the last entry.
    for (list.Next(&p); p; list.Next(&p))
        order.push_back(p);
    EXPECT_EQ(order, (std::vector<OleClientObj*>{objs[1], objs[2]}));
    p = objs[7];
    // An object that is not in the list has no successor, so the walk ends instead of starting
    // over.
    list.Next(&p);
    EXPECT_EQ(p, nullptr);
    for (int i = 3; i < 25; ++i)
        list.Add(objs[i]);
    // Two entries were left and 22 are added, indexes 3 to 24. That passes the first capacity of
    // 20, so the array has grown once, to 40.
    EXPECT_EQ(list.m_count, 24);
    EXPECT_EQ(list.m_capacity, 40);
    // First of three removed: the third moves forward.
    ObjectList three(nullptr);
    three.Add(objs[0]);
    three.Add(objs[1]);
    three.Add(objs[2]);
    three.Remove(objs[0]);
    EXPECT_EQ(three.m_pEntries[0], objs[2]);
    EXPECT_EQ(three.m_pEntries[1], objs[1]);
    // A failed growth keeps the list as it was.
    ObjectList full(nullptr);
    for (int i = 0; i < 20; ++i)
        full.Add(objs[i]);
    // Twenty entries fill the array, so the next Add has to allocate, and that allocation fails.
    // The entry is dropped without an error, and a later Add of the same object succeeds.
    win16test::FailAllocation(1);
    full.Add(objs[20]);
    EXPECT_EQ(full.m_count, 20);
    EXPECT_EQ(full.m_capacity, 20);
    full.Add(objs[20]);
    EXPECT_EQ(full.m_count, 21);
}

TEST_F(Doc, StorageNames) {
    win16test::SetNow(1994, 1, 31, 23, 59, 59);
    win16test::AdvanceClock(250);
    // Sets the date again after the clock step, so the tick part reads 250 while the time stays at
    // a known second.
    win16test::SetNow(1994, 1, 31, 23, 59, 59);
    OleClientDoc* doc = NewDoc();
    char name[32];
    doc->MakeStorageName(name);
    // The month counts from 0 and the year from 1900, as in struct tm: January 1994 gives 0 and
    // 94, December 2026 gives 11 and 126.
    EXPECT_STREQ(name, "OLE2_0_31_94_23_59_59_250");
    // Within the same second and tick a name is not handed out twice.
    OleClientObj* a = NewObj(doc);
    OleClientObj* b = NewObj(doc);
    EXPECT_STRNE(a->m_storageName, b->m_storageName);
    EXPECT_NE(a->m_pStorage, nullptr);
    EXPECT_NE(b->m_pStorage, nullptr);
    win16test::SetNow(2026, 12, 31, 23, 59, 59);
    doc->MakeStorageName(name);
    // With a three-digit year the name takes 27 characters, 28 with its NUL, and still fits the
    // buffer of 32.
    EXPECT_STREQ(name, "OLE2_11_31_126_23_59_59_250");
}

TEST_F(Doc, LinksAndRenaming) {
    OleClientDoc* doc = NewDoc();
    FakeServer *s1 = NewServer(), *s2 = NewServer();
    OleClientObj* link = NewObj(doc, s1);
    link->m_type = OT_LINKED;
    OleClientObj* embed = NewObj(doc, s2);
    embed->m_type = OT_EMBEDDED;
    embed->m_serverShown = 1;
    BOOL enable = 0;
    doc->EditLinksEnable(&enable);
    EXPECT_EQ(enable, 1);
    // Starts at a value that is not a possible answer here, so a count of 0 shows that the call
    // wrote its result.
    UINT open = 9;
    doc->CountOpenLinks(&open);
    // The embedded object's server is shown, but it is no link, and the link's own server is not
    // shown yet. Both conditions must hold to count.
    EXPECT_EQ(open, 0u);
    link->m_serverShown = 1;
    doc->CountOpenLinks(&open);
    EXPECT_EQ(open, 1u);

    ASSERT_EQ(doc->Renamed("NEWNAME.TAB"), S_OK);
    // Both servers learn the new title, but only the linked object is given a moniker again, and
    // before its host names.
    EXPECT_EQ(s1->calls,
              (std::vector<std::string>{"SetMoniker 1", "SetHostNames Tabulon NEWNAME.TAB"}));
    EXPECT_EQ(s2->calls, (std::vector<std::string>{"SetHostNames Tabulon NEWNAME.TAB"}));
    char name[40];
    GetAtomName(doc->m_atomName, name, sizeof name);
    EXPECT_STREQ(name, "NEWNAME.TAB");
}

} // namespace

namespace {

// Records the calls that the document and the application make on an object in place. One object
// serves both interfaces, so calls through either land in one list and their order can be
// compared.
struct FakeInPlace : IOleInPlaceObject, IOleInPlaceActiveObject {
    std::vector<std::string> calls;
    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constants and Release deletes nothing, because the tests keep these objects
    // on the stack.
    DWORD AddRef() override { return 2; }
    DWORD Release() override { return 1; }
    HRESULT GetWindow(HWND*) override { return E_NOTIMPL; }
    HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT InPlaceDeactivate() override { return S_OK; }
    HRESULT UIDeactivate() override { return S_OK; }
    // Notes only the position's top left and the clip's bottom right, the corners the test needs
    // to tell zoom, scrolling and clipping apart.
    HRESULT SetObjectRects(LPCRECT pos, LPCRECT clip) override {
        calls.push_back("SetObjectRects " + std::to_string(pos->left) + "," +
                        std::to_string(pos->top) + " " + std::to_string(clip->right) + "," +
                        std::to_string(clip->bottom));
        return S_OK;
    }
    HRESULT ReactivateAndUndo() override { return S_OK; }
    HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }
    HRESULT OnFrameWindowActivate(BOOL) override { return S_OK; }
    HRESULT OnDocWindowActivate(BOOL active) override {
        calls.push_back("OnDocWindowActivate " + std::to_string(active));
        return S_OK;
    }
    HRESULT ResizeBorder(LPCRECT r, IOleInPlaceUIWindow*, BOOL frame) override {
        // The last number tells which window was resized: 1 for the frame, 0 for the document.
        calls.push_back("ResizeBorder " + std::to_string(r->right) + "," +
                        std::to_string(r->bottom) + " " + std::to_string(frame));
        return S_OK;
    }
    HRESULT EnableModeless(BOOL) override { return S_OK; }
};

TEST_F(Doc, ActivationZoomAndSizeReachTheInPlaceObject) {
    OleClientDoc* doc = NewDoc();
    // No object in place: activation shows the frame tools again.
    oletest::OleTest::notify.ToolsFrameRemove(app.get());
    // Runs before any object is in place, so activation takes the branch that brings back the
    // frame tools removed just above.
    ASSERT_EQ(doc->WmMdiActivate(TRUE), S_OK);
    EXPECT_EQ(app->m_frameToolsShown, 1);
    EXPECT_EQ(app->m_pUIActiveObj, nullptr);

    OleClientObj* obj = NewObj(doc, nullptr, {100, 50});
    obj->m_size = {40, 20};
    FakeInPlace inPlace, frameActive;
    obj->m_pInner->m_pInPlaceObject = &inPlace;
    obj->m_pInner->m_pActiveObject = &inPlace;
    // The frame hears of its size through the object it was given itself.
    obj->m_pInner->m_site.m_pFrameActive = &frameActive;
    doc->m_pActiveObj = obj;
    // 5000 is half of the 10000 the documents start with, so the position 100,50 becomes 50,25.
    doc->SetZoom(5000, 5000);
    POINT scroll = {0, 10};
    // Scrolling down by 10 moves the object up to 50,15. The clip rectangle stays at 400,300, as
    // neither zoom nor scrolling changes it.
    doc->NewScrollPosition(&scroll);
    doc->WmMdiActivate(TRUE);
    EXPECT_EQ(app->m_pUIActiveObj, obj);
    POINT size = {300, 200};
    doc->WmSize(&size);
    app->WmSize(&size);
    std::vector<std::string> want = {"SetObjectRects 50,25 400,300", "SetObjectRects 50,15 400,300",
                                     "OnDocWindowActivate 1", "ResizeBorder 300,200 0"};
    EXPECT_EQ(inPlace.calls, want);
    EXPECT_EQ(frameActive.calls, std::vector<std::string>{"ResizeBorder 300,200 1"});
    // The fakes are locals and go before the fixture tears down the document and its objects.
    // Clearing every pointer to them keeps that teardown from calling into dead objects.
    doc->m_pActiveObj = nullptr;
    app->m_pUIActiveObj = nullptr;
    obj->m_pInner->m_pInPlaceObject = nullptr;
    obj->m_pInner->m_pActiveObject = nullptr;
    obj->m_pInner->m_site.m_pFrameActive = nullptr;
}

} // namespace
