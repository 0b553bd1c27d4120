// The object's site as its server sees it, and the data object it puts on
// the clipboard.
#include <ole2ui.h>

#include <cstring>

#include "fixture.h"
#include "testserver.h"

namespace {

using oletest::Log;
using oletest::OleTest;
using oletest::ServerObject;

// Every test here starts with one embedded object created through a registered class factory, so
// the calls cross the real site and server interfaces.
class Site : public OleTest {
protected:
    void SetUp() override {
        OleTest::SetUp();
        // Creating the object looks its class up, so the factory has to be registered first.
        factory.Register();
        doc = NewDoc();
        POINT pos = {0, 0};
        OLEOBJINFO info = {doc, &pos};
        obj = std::make_unique<OleClientObj>(&info, oletest::kServerClass, HGLOBAL(0));
        ASSERT_EQ(obj->m_status, S_OK);
        // Borrowed, not counted: the pointer is good only while obj lives. The cast relies on the
        // factory handing out ServerObject directly, in the same process.
        server = static_cast<ServerObject*>(obj->m_pOleObject);
        // The server's content; it is looked for again in the saved storage and in the pasted
        // copy.
        server->text = "Sheet";
    }
    void TearDown() override {
        // The object uses the document and the application, so it goes before the base fixture
        // takes those down. The count of live server objects is read last, when every reference
        // should be gone.
        obj.reset();
        OleTest::TearDown();
        EXPECT_EQ(Log().live, 0);
    }
    FORMATETC Fe(CLIPFORMAT cf, DWORD tymed, DWORD aspect = DVASPECT_CONTENT) {
        // An index of -1 asks for the whole object, and the null pointer means no particular
        // target device.
        return {cf, nullptr, aspect, -1, tymed};
    }
    oletest::ServerFactory factory;
    OleClientDoc* doc = nullptr;
    std::unique_ptr<OleClientObj> obj;
    ServerObject* server = nullptr;
};

TEST_F(Site, ClientSite) {
    LPOLECLIENTSITE site = server->site;
    ASSERT_EQ(site, obj->m_pInner->ClientSite());

    // The document's moniker; no others.
    LPMONIKER mk = nullptr;
    EXPECT_EQ(site->GetMoniker(OLEGETMONIKER_ONLYIFTHERE, OLEWHICHMK_CONTAINER, &mk), S_OK);
    EXPECT_EQ(mk, doc->m_pMoniker);
    // GetMoniker hands over a reference, even for the document's moniker that the document goes on
    // holding.
    if (mk) mk->Release();
    // Uses up the reference it is given: the moniker is released here, so the caller must not
    // touch it after the call.
    auto name = [](LPMONIKER m) {
        char* text = nullptr;
        m->GetDisplayName(nullptr, nullptr, &text);
        std::string s = text ? text : "";
        OleStdFreeString(text, nullptr);
        m->Release();
        return s;
    };
    // An item moniker shows its delimiter in front of its name, here a backslash before the
    // object's storage name.
    std::string item = std::string("\\") + obj->m_storageName;
    // The object's own moniker only once it was assigned.
    EXPECT_EQ(site->GetMoniker(OLEGETMONIKER_ONLYIFTHERE, OLEWHICHMK_OBJREL, &mk), E_FAIL);
    // mk still held the old pointer from the calls above, so the null was written by the failing
    // call.
    EXPECT_EQ(mk, nullptr);
    // A temporary moniker is built and handed out, but the object is not marked as having one.
    ASSERT_EQ(site->GetMoniker(OLEGETMONIKER_TEMPFORUSER, OLEWHICHMK_OBJREL, &mk), S_OK);
    EXPECT_EQ(name(mk), item);
    EXPECT_FALSE(obj->m_monikerAssigned);
    Log().calls.clear();
    // Forcing the assignment also tells the server. The 2 in the log is OLEWHICHMK_OBJREL, the
    // moniker relative to the container.
    ASSERT_EQ(site->GetMoniker(OLEGETMONIKER_FORCEASSIGN, OLEWHICHMK_OBJREL, &mk), S_OK);
    EXPECT_EQ(name(mk), item);
    EXPECT_TRUE(obj->m_monikerAssigned);
    EXPECT_EQ(Log().calls, std::vector<std::string>{"SetMoniker 2"});
    ASSERT_EQ(site->GetMoniker(OLEGETMONIKER_ONLYIFTHERE, OLEWHICHMK_OBJREL, &mk), S_OK);
    mk->Release();
    // The full moniker is the document's joined with the object's, so its display name is the two
    // names in a row.
    ASSERT_EQ(site->GetMoniker(OLEGETMONIKER_ONLYIFTHERE, OLEWHICHMK_OBJFULL, &mk), S_OK);
    EXPECT_EQ(name(mk), "REPORT.TAB" + item);
    // There is no moniker to return when one is taken away, so the answer is E_FAIL even though
    // the flag is cleared.
    EXPECT_EQ(site->GetMoniker(OLEGETMONIKER_UNASSIGN, OLEWHICHMK_OBJREL, &mk), E_FAIL);
    EXPECT_FALSE(obj->m_monikerAssigned);

    EXPECT_EQ(site->OnShowWindow(TRUE), S_OK);
    EXPECT_TRUE(obj->m_serverShown);
    // An object whose server window is open counts as busy.
    BOOL busy = FALSE;
    obj->Busy(&busy);
    EXPECT_TRUE(busy);
    site->OnShowWindow(FALSE);
    EXPECT_FALSE(obj->m_serverShown);

    // Hidden first, so that ShowObject has something to bring back.
    ShowWindow(frame, SW_HIDE);
    EXPECT_EQ(site->ShowObject(), S_OK);
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_EQ(site->RequestNewObjectLayout(), E_NOTIMPL);

    Log().calls.clear();
    EXPECT_EQ(site->SaveObject(), S_OK);
    // The 1 says that the object is saved into the storage it was loaded from.
    EXPECT_EQ(Log().calls, std::vector<std::string>{"Save 1"});

    void* p = nullptr;
    EXPECT_EQ(site->QueryInterface(IID_IAdviseSink, &p), S_OK);
    EXPECT_EQ(p, obj->m_pInner->AdviseSink());
    // The query counted a reference on the sink, and a void pointer has to be cast before it can
    // be released.
    static_cast<IUnknown*>(p)->Release();
    EXPECT_EQ(site->QueryInterface(IID_IStorage, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);

    // The container is the document's item container.
    LPOLECONTAINER c = nullptr;
    ASSERT_EQ(site->GetContainer(&c), S_OK);
    EXPECT_EQ(c, static_cast<IOleContainer*>(doc->m_pInner->m_parts.m_pItemContainer));
    c->Release();
}

TEST_F(Site, DataObjectOnTheClipboard) {
    ASSERT_EQ(obj->CopyToClip(), S_OK);
    LPDATAOBJECT data = nullptr;
    ASSERT_EQ(OleGetClipboard(&data), S_OK);
    CLIPFORMAT embed = CLIPFORMAT(app->m_cfEmbedSource);
    CLIPFORMAT desc = CLIPFORMAT(app->m_cfObjectDescriptor);
    ASSERT_NE(embed, 0);

    // The medium is tested as a set of bits, so a request for storage or global memory passes when
    // one of them fits. Format and aspect must match as well: the picture is refused as an icon.
    struct Case {
        FORMATETC fe;
        HRESULT answer;
    } cases[] = {
        {Fe(CF_METAFILEPICT, TYMED_MFPICT), S_OK},
        {Fe(CF_METAFILEPICT, TYMED_HGLOBAL), DV_E_FORMATETC},
        {Fe(CF_METAFILEPICT, TYMED_MFPICT, DVASPECT_ICON), DV_E_FORMATETC},
        {Fe(embed, TYMED_ISTORAGE | TYMED_HGLOBAL), S_OK},
        {Fe(desc, TYMED_HGLOBAL), S_OK},
        {Fe(CF_TEXT, TYMED_HGLOBAL), DV_E_FORMATETC},
    };
    for (Case& c : cases)
        EXPECT_EQ(data->QueryGetData(&c.fe), c.answer) << c.fe.cfFormat << " " << c.fe.tymed;

    // "Embed Source" is only written into the caller's storage.
    FORMATETC fe = Fe(embed, TYMED_ISTORAGE);
    STGMEDIUM m = {};
    EXPECT_EQ(data->GetData(&fe, &m), DV_E_FORMATETC);
    LPLOCKBYTES lb = nullptr;
    // Null and TRUE make the byte array allocate its own memory and free it with the last release,
    // so the storage needs no file.
    CreateLockBytesOnHGlobal(0, TRUE, &lb);
    LPSTORAGE stg = nullptr;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(lb, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                                           0, &stg),
              S_OK);
    // For GetDataHere the caller supplies the medium, so both the type and the storage are filled
    // in beforehand.
    m.tymed = TYMED_ISTORAGE;
    m.pstg = stg;
    ASSERT_EQ(data->GetDataHere(&fe, &m), S_OK);
    std::string text;
    EXPECT_EQ(oletest::ReadContents(stg, "Contents", text), S_OK);
    EXPECT_EQ(text, "Sheet");
    CLSID c;
    // The class is stored next to the data, which is how a later paste can find the right server.
    ReadClassStg(stg, &c);
    EXPECT_TRUE(c == oletest::kServerClass);

    // The descriptor names the class, the type and the document.
    fe = Fe(desc, TYMED_HGLOBAL);
    STGMEDIUM d = {};
    ASSERT_EQ(data->GetData(&fe, &d), S_OK);
    ASSERT_EQ(d.tymed, DWORD(TYMED_HGLOBAL));
    // The names in the descriptor are byte offsets from its start, not pointers, so they are added
    // to the locked address. Zero-terminated strings follow the structure in the same block.
    auto* od = static_cast<OBJECTDESCRIPTOR*>(GlobalLock(d.hGlobal));
    EXPECT_TRUE(od->clsid == oletest::kServerClass);
    EXPECT_EQ(od->sizel.cx, 2540);
    EXPECT_STREQ(reinterpret_cast<char*>(od) + od->dwFullUserTypeName, "Test Server Sheet");
    EXPECT_STREQ(reinterpret_cast<char*>(od) + od->dwSrcOfCopy, "REPORT.TAB");
    GlobalUnlock(d.hGlobal);
    // The block from GetData belongs to the caller.
    GlobalFree(d.hGlobal);

    // The enumerator gives the three formats, then fails.
    IEnumFORMATETC* e = nullptr;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &e), S_OK);
    // One place more than there are formats, to see how a short batch is reported: the call still
    // answers S_OK, and only n tells that 3 entries were filled.
    FORMATETC got[4];
    DWORD n = 9;
    EXPECT_EQ(e->Next(4, got, &n), S_OK);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(got[0].cfFormat, CF_METAFILEPICT);
    EXPECT_EQ(got[1].cfFormat, embed);
    EXPECT_EQ(got[2].cfFormat, desc);
    EXPECT_EQ(e->Next(1, got, &n), E_FAIL);
    EXPECT_EQ(n, 0u);
    e->Reset();
    // Skipping exactly to the end succeeds; one step past it fails.
    EXPECT_EQ(e->Skip(3), S_OK);
    e->Reset();
    EXPECT_EQ(e->Skip(4), E_FAIL);
    e->Release();

    stg->Release();
    lb->Release();
    data->Release();

    // Pasting it back makes a second object of the same data.
    POINT pos = {0, 0};
    OLEOBJINFO info = {doc, &pos};
    // Given a type instead of a class, the constructor takes its data from the clipboard, so the
    // copy must be made before the clip data is released below.
    auto copy = std::make_unique<OleClientObj>(&info, OBJECTTYPE(OT_EMBEDDED), HGLOBAL(0));
    ASSERT_EQ(copy->m_status, S_OK);
    EXPECT_EQ(static_cast<ServerObject*>(copy->m_pOleObject)->text, "Sheet");
    copy.reset();

    // Taking it off the clipboard leaves no reference on the site.
    obj->ReleaseClipData();
    // The object gives up its pointer and the clipboard is emptied with it, so no later paste can
    // reach back into the site.
    EXPECT_EQ(obj->m_pClipData, nullptr);
    EXPECT_EQ(OleGetClipboard(&data), CLIPBRD_E_BAD_DATA);
}

} // namespace
