// The host's operations on an object of the test server: sizes sent now or
// when it next runs, verbs, class names, drawing and in-place leftovers.
#include <ole2/regdb.h>

#include <algorithm>

#include "fixture.h"
#include "testserver.h"

namespace {

using oletest::Log;
using oletest::OleTest;

class Ops : public OleTest {
protected:
    void SetUp() override {
        OleTest::SetUp();
        factory.Register();
        doc = NewDoc();
        POINT pos = {0, 0};
        OLEOBJINFO info = {doc, &pos};
        obj = std::make_unique<OleClientObj>(&info, oletest::kServerClass, HGLOBAL(0));
        ASSERT_EQ(obj->m_status, S_OK);
        Log().calls.clear();
    }
    void TearDown() override {
        obj.reset();
        OleTest::TearDown();
        EXPECT_EQ(Log().live, 0);
    }
    void Stop() {
        Log().running = false;
        obj->m_isRunning = 0;
    }
    oletest::ServerFactory factory;
    OleClientDoc* doc = nullptr;
    std::unique_ptr<OleClientObj> obj;
};

TEST_F(Ops, SizeGoesToARunningObjectAtOnce) {
    POINT same = {obj->m_size.cx, obj->m_size.cy};
    EXPECT_EQ(obj->Resize(&same), S_OK);
    EXPECT_TRUE(Log().calls.empty());

    POINT twice = {192, 96};
    EXPECT_EQ(obj->Resize(&twice), S_OK);
    EXPECT_EQ(Log().calls, (std::vector<std::string>{"SetExtent 5080 2540", "Update"}));
    EXPECT_EQ(obj->m_size.cx, 192);
    EXPECT_FALSE(obj->m_resizePending);
}

TEST_F(Ops, SizeWaitsForTheNextRunOfAStoppedObject) {
    Stop();
    POINT size = {192, 96};
    EXPECT_EQ(obj->Resize(&size), S_OK);
    EXPECT_TRUE(obj->m_resizePending);
    EXPECT_TRUE(Log().calls.empty());
    EXPECT_EQ(obj->VerbExecute(OLEIVERB_PRIMARY), S_OK);
    EXPECT_EQ(Log().calls,
              (std::vector<std::string>{"Run", "SetExtent 5080 2540", "DoVerb 0 site 192x96"}));
    EXPECT_FALSE(obj->m_resizePending);

    // One that recomposes on resizing takes it at once, running it for that.
    Stop();
    Log().calls.clear();
    Log().misc = OLEMISC_RECOMPOSEONRESIZE;
    size = {96, 48};
    obj->Resize(&size);
    EXPECT_EQ(Log().calls, (std::vector<std::string>{"Run", "SetExtent 2540 1270", "Update"}));
}

TEST_F(Ops, VerbsOnStaticAndOnDeactivatedObjects) {
    obj->m_type = OT_STATIC;
    EXPECT_EQ(obj->VerbExecute(OLEIVERB_PRIMARY), S_OK);
    EXPECT_TRUE(Log().calls.empty());

    // A primary verb that left the object without UI activation gives the
    // host its document tools back.
    obj->m_type = OT_EMBEDDED;
    obj->m_uiDeactivated = 1;
    doc->m_docToolsShown = 0;
    EXPECT_EQ(obj->VerbExecute(OLEIVERB_PRIMARY), S_OK);
    EXPECT_EQ(doc->m_docToolsShown, 1);
    doc->m_docToolsShown = 0;
    obj->VerbExecute(OLEIVERB_OPEN);
    EXPECT_EQ(doc->m_docToolsShown, 0);

    EXPECT_EQ(obj->UndoAndReactivate(), E_UNEXPECTED);
    EXPECT_EQ(obj->InPlaceDeactivate(), S_OK); // not active: nothing to do
    // Exported through the server's own file: written, not remembered.
    static_cast<oletest::ServerObject*>(obj->m_pOleObject)->text = "exported";
    std::string out = win16test::WindowsDir() + "/OUT.TSD";
    EXPECT_EQ(obj->ExportAsFile(out.c_str()), S_OK);
    EXPECT_EQ(win16test::ReadFile("OUT.TSD"), "exported");
    EXPECT_EQ(Log().calls.back(), "Save " + out + " 0");
}

TEST_F(Ops, ClassNameFallsBackToTheApplicationsName) {
    struct Case {
        std::string shortType, expect;
    } cases[] = {
        {"Fifteen chars!!", "Fifteen chars!!"},
        {"Sixteen chars!!!", "Server"},
        {"", ""},
    };
    for (const Case& c : cases) {
        Log().shortType = c.shortType;
        char buf[64] = "junk";
        EXPECT_EQ(obj->GetClassName(buf, sizeof buf), S_OK);
        EXPECT_EQ(std::string(buf), c.expect);
    }
    Log().shortType = "Fifteen chars!!";
    char small[6];
    obj->GetClassName(small, sizeof small);
    EXPECT_STREQ(small, "Fifte");
}

TEST_F(Ops, DrawsInHimetricWithYUpAndRestoresTheContext) {
    HDC dc = GetDC(docWnd);
    SetMapMode(dc, MM_LOMETRIC);
    RECT r = {0, 0, 96, 48};
    EXPECT_EQ(obj->Draw(dc, &r, FALSE), S_OK);
    EXPECT_EQ(Log().drawMode, MM_ANISOTROPIC);
    EXPECT_EQ(Log().drawn.left, 0);
    EXPECT_EQ(Log().drawn.top, 0);
    EXPECT_NEAR(Log().drawn.right, 2540, 30);
    EXPECT_NEAR(Log().drawn.bottom, -1270, 30);
    EXPECT_EQ(GetMapMode(dc), MM_LOMETRIC);

    // An object active in place draws itself, unless forced.
    Log().calls.clear();
    oletest::InPlaceObject active;
    obj->m_pInner->m_pInPlaceObject = &active;
    obj->Draw(dc, &r, FALSE);
    EXPECT_TRUE(Log().calls.empty());
    obj->Draw(dc, &r, TRUE);
    EXPECT_EQ(Log().calls, std::vector<std::string>{"Draw"});
    obj->m_pInner->m_pInPlaceObject = nullptr;
    ReleaseDC(docWnd, dc);

    EXPECT_EQ(obj->QuerySetAspect(DVASPECT_ICON), S_OK);
    EXPECT_EQ(obj->QuerySetAspect(DVASPECT_CONTENT), DV_E_FORMATETC);
    HGLOBAL h = 99;
    EXPECT_EQ(obj->GetMetafileData(&h), S_OK); // refused: reported as done
    EXPECT_EQ(h, 0);
}

TEST_F(Ops, AspectsAndConversion) {
    EXPECT_EQ(obj->SetAspect(DVASPECT_CONTENT, 0), S_OK); // the same: nothing
    EXPECT_TRUE(Log().calls.empty());
    // As an icon: the class's icon, labelled with its registered type, fills
    // the new cache entry, so nothing needs updating.
    RegSetValue(HKEY_CLASSES_ROOT, "CLSID\\{5EB0F00D-0001-0002-8001-020304050607}", REG_SZ,
                "Test Sheet", 10);
    EXPECT_FALSE(obj->IsAspectCached(DVASPECT_ICON));
    EXPECT_EQ(obj->SetAspect(DVASPECT_ICON, 0), S_OK);
    EXPECT_EQ(obj->m_aspect, DWORD(DVASPECT_ICON));
    EXPECT_EQ(Log().calls, (std::vector<std::string>{"Cache 0 4", "SetData cache 4 Test Sheet",
                                                     "SetAdvise 4 sink"}));
    EXPECT_TRUE(obj->IsAspectCached(DVASPECT_ICON));
    EXPECT_FALSE(obj->IsAspectCached(DVASPECT_CONTENT));
    // Caching the content updates the (running) object to fill it, once.
    Log().calls.clear();
    EXPECT_EQ(obj->CacheAspect(DVASPECT_CONTENT, 0), S_OK);
    EXPECT_EQ(Log().calls, (std::vector<std::string>{"Cache 3 1", "Update"}));
    Log().calls.clear();
    EXPECT_EQ(obj->CacheAspect(DVASPECT_CONTENT, 0), S_OK);
    EXPECT_TRUE(Log().calls.empty());
    EXPECT_TRUE(obj->IsAspectCached(DVASPECT_CONTENT));
    // Back and forth: the icon stays cached once.
    EXPECT_EQ(obj->SetAspect(DVASPECT_CONTENT, 0), S_OK);
    EXPECT_EQ(obj->SetAspect(DVASPECT_ICON, 0), S_OK);
    auto* server = static_cast<oletest::ServerObject*>(obj->m_pOleObject);
    EXPECT_EQ(std::count_if(server->cache.begin(), server->cache.end(),
                            [](const STATDATA& sd) { return sd.formatetc.dwAspect == 4; }),
              1);

    // Converted to another class of the same server: stored as that class,
    // closed, loaded again and run.
    const CLSID other = {0x5EB0F00D, 0x0009, 0x0002, {0x80, 1, 2, 3, 4, 5, 6, 7}};
    DWORD cookie = 0;
    CoRegisterClassObject(other, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    static_cast<oletest::ServerObject*>(obj->m_pOleObject)->text = "kept";
    obj->m_pInner->m_site.m_clientSite.SaveObject();
    Log().calls.clear();
    EXPECT_EQ(obj->ConvertTo(other), S_OK);
    CLSID stored;
    ReadClassStg(obj->m_pStorage, &stored);
    EXPECT_TRUE(stored == other);
    ASSERT_NE(obj->m_pOleObject, nullptr);
    EXPECT_EQ(static_cast<oletest::ServerObject*>(obj->m_pOleObject)->text, "kept");
    EXPECT_EQ(Log().calls[0], "Close 0");
    EXPECT_NE(std::find(Log().calls.begin(), Log().calls.end(), "Load"), Log().calls.end());
    EXPECT_NE(std::find(Log().calls.begin(), Log().calls.end(), "Run"), Log().calls.end());
    EXPECT_EQ(Log().live, 1);
}

TEST_F(Ops, ConvertedToAStaticPictureInPlace) {
    EXPECT_EQ(obj->ConvertTo(OBJECTTYPE(OT_EMBEDDED)), S_OK); // nothing to do
    std::string oldName = obj->m_storageName;
    LPOLEOBJECT server = obj->m_pOleObject;

    // A server that gives no picture: the object stays as it was.
    EXPECT_EQ(obj->ConvertTo(OBJECTTYPE(OT_STATIC)), DV_E_FORMATETC);
    EXPECT_EQ(obj->m_pOleObject, server);
    EXPECT_EQ(obj->m_type, OT_EMBEDDED);
    EXPECT_EQ(obj->m_storageName, oldName);
    EXPECT_EQ(Log().live, 1);

    Log().picture = "METAFILE";
    EXPECT_EQ(obj->ConvertTo(OBJECTTYPE(OT_STATIC)), S_OK);
    EXPECT_EQ(obj->m_type, OT_STATIC);
    EXPECT_NE(obj->m_storageName, oldName);
    EXPECT_EQ(obj->m_pInner->m_pObj, obj.get());
    EXPECT_EQ(obj->m_pos.x, 0);
    EXPECT_EQ(Log().live, 0); // the server's object is gone
    LPSTORAGE gone = doc->OpenChildStorage(doc->m_pStorage, oldName.c_str());
    EXPECT_EQ(gone, nullptr);
    if (gone) gone->Release();
    Log().calls.clear();
    EXPECT_EQ(obj->VerbExecute(OLEIVERB_PRIMARY), S_OK);
    EXPECT_TRUE(Log().calls.empty());

    // The picture is stored and loads as a picture.
    POINT pos = {0, 0};
    OLEOBJINFO info = {doc, &pos};
    auto copy = std::make_unique<OleClientObj>(&info, obj.get());
    EXPECT_EQ(copy->m_status, S_OK);
    EXPECT_EQ(copy->m_type, OT_STATIC);
    HGLOBAL h = 0;
    copy->GetMetafileData(&h);
    ASSERT_NE(h, 0);
    EXPECT_EQ(std::string(static_cast<char*>(GlobalLock(h)), GlobalSize(h)), "METAFILE");
    GlobalUnlock(h);
    GlobalFree(h);
}

// A host that records the sizes of the areas it is asked to repaint.
class SizeHost : public OleClientNotify {
public:
    std::vector<std::string> areas;
    void Invalidate(OleClientObj* obj) override {
        areas.push_back(std::to_string(obj->m_size.cx) + "x" + std::to_string(obj->m_size.cy));
    }
};

TEST_F(Ops, ANewExtentRepaintsTheOldAreaAndTheNew) {
    SizeHost host;
    doc->m_pNotify = &host;
    Log().extent = {5080, 2540};
    EXPECT_EQ(obj->GetLatestSize(), S_OK);
    EXPECT_EQ(host.areas, (std::vector<std::string>{"96x48", "192x96"}));
    // The same extent again: sizes set, nothing repainted.
    host.areas.clear();
    obj->m_size = {10, 10}; // as the host's Resize left it
    EXPECT_EQ(obj->GetLatestSize(), S_OK);
    EXPECT_TRUE(host.areas.empty());
    EXPECT_EQ(obj->m_size.cx, 192);
    // A view that tells its own extent wins over the object's.
    Log().viewExtent = {1270, 2540};
    EXPECT_EQ(obj->GetLatestSize(), S_OK);
    EXPECT_EQ(obj->m_size.cx, 48);
    EXPECT_EQ(obj->m_size.cy, 96);
    doc->m_pNotify = &notify;
}

} // namespace
