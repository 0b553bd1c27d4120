// Objects made from files on disk: inserted from a file the user chose and
// dropped from the file manager; they keep the file's content, save with
// the document and load again.
#include <ole2uidlg.h>
#include <shellapi.h>

#include <algorithm>

#include "fixture.h"
#include "oledlgs.h"
#include "testserver.h"

namespace {

using oletest::Log;
using oletest::OleTest;
using oletest::ServerObject;

// Adds the registered test server to the base fixture, and an object list of its own, because
// these tests build objects through several OleClientObj constructors.
class FromFile : public OleTest {
protected:
    void SetUp() override {
        OleTest::SetUp();
        factory.Register();
    }
    void TearDown() override {
        // The objects go while their documents and the application still exist. The live count is
        // read last, when anything not yet released is a leak.
        owned.clear();
        OleTest::TearDown();
        EXPECT_EQ(Log().live, 0) << "server objects leaked";
    }
    // The argument types choose the OleClientObj constructor, so callers spell them out:
    // HGLOBAL(0) and BOOL(FALSE), where a plain 0 would be deduced as int.
    template <class... A> OleClientObj* Make(OleClientDoc* doc, A... args) {
        POINT pos = {0, 0};
        OLEOBJINFO info = {doc, &pos};
        owned.push_back(std::make_unique<OleClientObj>(&info, args...));
        return owned.back().get();
    }
    // A file of the Windows directory, by its DOS name.
    std::string Dos(const std::string& name) {
        // If WindowsDir() gave "/WINDOWS", "SALES.TSD" would become "C:\WINDOWS\SALES.TSD".
        // Forward slashes are turned round because the path is compared with the one the server
        // logs.
        std::string p = "C:" + win16test::WindowsDir() + "\\" + name;
        std::replace(p.begin(), p.end(), '/', '\\');
        return p;
    }
    // Works only on an object whose m_pOleObject is a ServerObject: the cast is unchecked and a
    // null pointer would be followed, so m_status is asserted before this is called.
    static std::string Text(OleClientObj* obj) {
        return static_cast<ServerObject*>(obj->m_pOleObject)->text;
    }
    // Saves the document to a file and opens it again, every object loaded.
    OleClientDoc* SaveAndReopen(OleClientDoc* doc, std::vector<OleClientObj*>& objs) {
        std::string path = Dos("REPORT.TAB");
        HFILE hf = _lcreat(path.c_str(), 0);
        EXPECT_EQ(doc->Save(hf), S_OK);
        // Closed before the file is opened for reading, so that the second handle sees the
        // finished file.
        _lclose(hf);
        hf = _lopen(path.c_str(), OF_READ);
        OleClientDoc* back = NewDoc(hf, "REPORT.TAB");
        _lclose(hf);
        std::vector<OleClientObj*> loaded;
        for (OleClientObj* o : objs) {
            // The storage name is what ties an object to its data: the name given before the save
            // must find the same child in the reopened document.
            LPSTORAGE child = back->OpenChildStorage(back->m_pStorage, o->m_storageName);
            EXPECT_NE(child, nullptr) << o->m_storageName;
            if (!child) continue;
            loaded.push_back(Make(back, child));
            // Gives up the reference OpenChildStorage returned.
            child->Release();
        }
        // The caller's list now names the loaded objects; one whose storage did not open is left
        // out, which is why callers check the size. The earlier objects stay in owned until
        // TearDown.
        objs = loaded;
        return back;
    }
    oletest::ServerFactory factory;
    std::vector<std::unique_ptr<OleClientObj>> owned;
};

TEST_F(FromFile, InsertedFromAFileTheUserChose) {
    win16test::WriteFile("SALES.TSD", "Q1=100\nQ2=200\n");
    OleClientDoc* doc = NewDoc();
    std::string file = Dos("SALES.TSD");
    // The answer is only stored here and runs when InsoDialog shows its dialog, so file, captured
    // by reference, must live until then.
    ole2uitest::AnswerDialog([&](const char*, void* rec) -> UINT {
        auto* io = static_cast<OLEUIINSERTOBJECT*>(rec);
        lstrcpyn(io->lpszFile, file.c_str(), io->cchFile);
        io->dwFlags |= IOF_SELECTCREATEFROMFILE;
        return OLEUI_OK;
    });
    InsoDialog dlg(frame);
    ASSERT_TRUE(dlg.m_ok);
    ASSERT_TRUE(dlg.m_fromFile);
    OleClientObj* obj = Make(doc, LPCSTR(dlg.m_file), dlg.m_hIcon, BOOL(TRUE));
    ASSERT_EQ(obj->m_status, S_OK);
    EXPECT_EQ(obj->m_type, OT_EMBEDDED);
    EXPECT_EQ(Text(obj), "Q1=100\nQ2=200\n");
    EXPECT_NE(std::find(Log().calls.begin(), Log().calls.end(), "Load " + file), Log().calls.end());
    // Verb -1 is OLEIVERB_SHOW.
    EXPECT_NE(std::find(Log().calls.begin(), Log().calls.end(), "DoVerb -1 site 96x48"),
              Log().calls.end());

    // Embedded: the file may change or go, the object keeps what it read.
    win16test::WriteFile("SALES.TSD", "changed");
    std::vector<OleClientObj*> objs = {obj};
    // From here objs[0] is the object loaded from the saved document, so the text below comes from
    // its storage and not from the changed file.
    SaveAndReopen(doc, objs);
    ASSERT_EQ(objs.size(), 1u);
    EXPECT_EQ(objs[0]->m_status, S_OK);
    EXPECT_EQ(Text(objs[0]), "Q1=100\nQ2=200\n");
}

TEST_F(FromFile, FilesTheServerCannotTakeAreRefused) {
    win16test::WriteFile("NOTES.TXT", "no class");
    OleClientDoc* doc = NewDoc();
    // Three ways to fail: a file whose extension has no class, a known extension without a file,
    // and a name with no extension.
    for (const std::string& f : {Dos("NOTES.TXT"), Dos("MISSING.TSD"), std::string("NOEXT")}) {
        OleClientObj* obj = Make(doc, f.c_str(), HGLOBAL(0), BOOL(FALSE));
        EXPECT_EQ(obj->m_status, E_FAIL) << f;
        EXPECT_EQ(obj->m_pOleObject, nullptr) << f;
    }
    CLSID c;
    // GetClassFile tells apart the first two cases, which the object reports alike as E_FAIL.
    EXPECT_EQ(GetClassFile(Dos("NOTES.TXT").c_str(), &c), MK_E_INVALIDEXTENSION);
    EXPECT_EQ(GetClassFile(Dos("MISSING.TSD").c_str(), &c), MK_E_CANTOPENFILE);
}

TEST_F(FromFile, TwoFilesDroppedFromTheFileManager) {
    win16test::WriteFile("EAST.TSD", "east");
    win16test::WriteFile("WEST.TSD", "west");
    OleClientDoc* doc = NewDoc();
    DragAcceptFiles(docWnd, TRUE);
    ASSERT_TRUE(win16test::DropFiles(docWnd, {30, 40}, {Dos("EAST.TSD"), Dos("WEST.TSD")}));
    MSG m;
    // The filter takes the drop message alone from the queue; its wParam is the drop handle.
    ASSERT_TRUE(PeekMessage(&m, docWnd, WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
    // As the host's window does with WM_DROPFILES.
    HDROP drop = HDROP(m.wParam);
    std::vector<OleClientObj*> objs;
    // Index 0xFFFF asks DragQueryFile for the number of files instead of a name.
    for (UINT i = 0; i < DragQueryFile(drop, 0xFFFF, nullptr, 0); ++i)
        objs.push_back(Make(doc, drop, i));
    // Frees the drop's memory, so it has to come after the last object has read its file name.
    DragFinish(drop);
    ASSERT_EQ(objs.size(), 2u);
    for (OleClientObj* o : objs)
        ASSERT_EQ(o->m_status, S_OK);
    EXPECT_EQ(Text(objs[0]), "east");
    EXPECT_EQ(Text(objs[1]), "west");
    // Both objects are children of one document storage, where equal names would make them share
    // or overwrite data.
    EXPECT_STRNE(objs[0]->m_storageName, objs[1]->m_storageName);

    SaveAndReopen(doc, objs);
    ASSERT_EQ(objs.size(), 2u);
    EXPECT_EQ(Text(objs[0]), "east");
    EXPECT_EQ(Text(objs[1]), "west");
}

} // namespace

namespace {

TEST_F(FromFile, ACompoundFileTakesTheClassOfItsRoot) {
    // A document of the server saved as a compound file, under another name.
    std::string path = Dos("BUDGET.DAT");
    LPSTORAGE stg = nullptr;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                               &stg),
              S_OK);
    // GetClassFile looks for a class in the root storage before it turns to the extension, so
    // ".DAT" plays no part here.
    WriteClassStg(stg, oletest::kServerClass);
    LPSTREAM s = nullptr;
    stg->CreateStream("Contents", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &s);
    DWORD put;
    s->Write("budget", 6, &put);
    s->Release();
    stg->Commit(STGC_DEFAULT);
    // The storage was opened for exclusive use, so it must be closed before GetClassFile and the
    // object can open the file.
    stg->Release();
    CLSID c;
    ASSERT_EQ(GetClassFile(path.c_str(), &c), S_OK);
    EXPECT_TRUE(c == oletest::kServerClass);

    // A server without files of its own loads the storage.
    Log().noFiles = true;
    OleClientDoc* doc = NewDoc();
    OleClientObj* obj = Make(doc, path.c_str(), HGLOBAL(0), BOOL(FALSE));
    ASSERT_EQ(obj->m_status, S_OK);
    EXPECT_EQ(Text(obj), "budget");
}

} // namespace
