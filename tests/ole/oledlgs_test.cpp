// The OLE dialogs run through the user-interface library's stand-in with
// scripted answers, their results acted on; and the link container.
#include "oledlgs.h"

#include <ole2/regdb.h>

#include <cstring>

#include "fixture.h"
#include "testserver.h"

namespace {

using oletest::Log;
using oletest::OleTest;

// Fixture that owns the client objects it inserts, so each test ends with the same check: once
// those objects and the base fixture are torn down, no server object may be left alive.
class Dialogs : public OleTest {
protected:
    void SetUp() override {
        OleTest::SetUp();
        factory.Register();
    }
    void TearDown() override {
        // The client objects are destroyed before the base fixture is torn down. The count below
        // is read last, when nothing should hold a server object any more.
        owned.clear();
        OleTest::TearDown();
        EXPECT_EQ(Log().live, 0);
    }
    // Inserts at the origin and returns a borrowed pointer, good until TearDown clears the list.
    // The list may grow without moving earlier objects, since it holds pointers to them. An object
    // whose creation failed is returned as well; its m_status tells.
    OleClientObj* Insert(OleClientDoc* doc, REFCLSID clsid, HGLOBAL icon) {
        POINT pos = {0, 0};
        OLEOBJINFO info = {doc, &pos};
        owned.push_back(std::make_unique<OleClientObj>(&info, GUID(clsid), icon));
        return owned.back().get();
    }
    oletest::ServerFactory factory;
    std::vector<std::unique_ptr<OleClientObj>> owned;
};

TEST_F(Dialogs, InsertObjectResultCreatesTheObject) {
    OleClientDoc* doc = NewDoc();
    // Cancelled: nothing chosen.
    InsoDialog none(frame);
    // With no answer scripted the dialog counts as cancelled, yet it is still listed among the
    // dialogs run.
    EXPECT_FALSE(none.m_ok);
    EXPECT_EQ(ole2uitest::DialogsRun(), std::vector<std::string>{"InsertObject"});

    // The scripted answer runs inside the dialog's constructor. It can check what was filled into
    // the record and then write the user's choices into the same record.
    ole2uitest::AnswerDialog([&](const char* name, void* rec) -> UINT {
        auto* io = static_cast<OLEUIINSERTOBJECT*>(rec);
        EXPECT_STREQ(name, "InsertObject");
        EXPECT_STREQ(io->lpszCaption, "Insert Object...");
        EXPECT_EQ(io->dwFlags, DWORD(0x0102));
        EXPECT_EQ(io->cchFile, 144);
        EXPECT_EQ(io->hWndOwner, frame);
        io->clsid = oletest::kServerClass;
        return OLEUI_OK;
    });
    InsoDialog dlg(frame);
    ASSERT_TRUE(dlg.m_ok);
    EXPECT_FALSE(dlg.m_fromFile);
    EXPECT_EQ(dlg.m_hIcon, 0);
    OleClientObj* obj = Insert(doc, dlg.m_clsid, dlg.m_hIcon);
    EXPECT_EQ(obj->m_status, S_OK);

    // From a file, shown as an icon; an overlong file name stays in bounds.
    ole2uitest::AnswerDialog([](const char*, void* rec) -> UINT {
        auto* io = static_cast<OLEUIINSERTOBJECT*>(rec);
        // Fills all 144 characters and leaves no terminator. The length of 143 checked below shows
        // that the last place was given up for the closing zero.
        std::memset(io->lpszFile, 'A', io->cchFile);
        io->dwFlags |= IOF_SELECTCREATEFROMFILE | IOF_CHECKDISPLAYASICON;
        // Only a marker that must come through unchanged; no object is made from it here.
        io->hMetaPict = 42;
        return OLEUI_OK;
    });
    InsoDialog file(frame);
    EXPECT_TRUE(file.m_fromFile);
    EXPECT_EQ(file.m_hIcon, 42);
    EXPECT_EQ(std::strlen(file.m_file), 143u);
}

TEST_F(Dialogs, PasteListsAndPasteSpecial) {
    OLEUIPASTEENTRY list[20];
    // A block with format 0 adds no entry, which is why 3 come back below and not 4.
    SPECIALBLOCK skipped = {0, TYMED_HGLOBAL, "x", "y"};
    UINT n = BuildPasteList(list, TRUE, &skipped, 1);
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(list[0].fmtetc.cfFormat, CLIPFORMAT(RegisterClipboardFormat("Link Source")));
    EXPECT_EQ(list[0].dwFlags, DWORD(OLEUIPASTE_LINKTYPE1));
    EXPECT_EQ(list[1].fmtetc.cfFormat, CLIPFORMAT(RegisterClipboardFormat("Embedded Object")));
    EXPECT_EQ(list[1].fmtetc.tymed, DWORD(TYMED_ISTORAGE));
    EXPECT_EQ(list[2].fmtetc.cfFormat, CF_METAFILEPICT);
    EXPECT_STREQ(list[2].lpstrFormatName, "Picture (Metafile)");
    EXPECT_STREQ(list[2].lpstrResultText, "a static picture");
    // A host list longer than the room left is cut, not overrun.
    std::vector<SPECIALBLOCK> many(30, SPECIALBLOCK{CF_TEXT, TYMED_HGLOBAL, "Text", "text"});
    EXPECT_EQ(BuildPasteList(list, TRUE, many.data(), UINT(many.size())), 20u);

    // Nothing on the clipboard: no dialog, nothing to paste.
    EXPECT_FALSE(QueryPasteSpec(FALSE, CF_TEXT, CF_METAFILEPICT));
    PasteSpecDialog none(frame, FALSE, CF_TEXT, "Text", "text", 0, nullptr, nullptr);
    EXPECT_FALSE(none.m_ok);
    EXPECT_TRUE(ole2uitest::DialogsRun().empty());

    // The source lives on the stack and its Release doesn't delete it, so the clipboard must let
    // go of it before the test ends.
    oletest::EmbedSource src("pasted");
    OleSetClipboard(&src);
    EXPECT_FALSE(QueryPasteSpec(FALSE, CF_TEXT, 0)); // "Embed Source" is not on the list
    CLIPFORMAT embed = CLIPFORMAT(RegisterClipboardFormat("Embed Source"));
    SPECIALBLOCK mine = {embed, TYMED_ISTORAGE, "Object", "an object"};
    EXPECT_TRUE(QueryPasteSpec(FALSE, &mine, 1));

    // The host's entry stands first in the list, then "Link Source", "Embedded Object" and the
    // metafile picture, so index 2 gives "Embedded Object". With link set, index 0 gives "Link
    // Source" although the entry there is the host's. Index 19 lies past the 4 entries and makes
    // the dialog fail even though it was answered with OK.
    struct Case {
        int16_t index;
        BOOL link;
        CLIPFORMAT format;
        DWORD tymed;
        BOOL ok;
    } cases[] = {
        {0, FALSE, embed, TYMED_ISTORAGE, TRUE},
        {2, FALSE, CLIPFORMAT(RegisterClipboardFormat("Embedded Object")), TYMED_ISTORAGE, TRUE},
        {3, FALSE, CF_METAFILEPICT, TYMED_MFPICT, TRUE},
        {0, TRUE, CLIPFORMAT(RegisterClipboardFormat("Link Source")), TYMED_ISTORAGE, TRUE},
        {19, FALSE, 0, 0, FALSE}, // outside the list
    };
    for (const Case& c : cases) {
        ole2uitest::AnswerDialog([&](const char*, void* rec) -> UINT {
            auto* ps = static_cast<OLEUIPASTESPECIAL*>(rec);
            EXPECT_STREQ(ps->lpszCaption, "Paste Special...");
            EXPECT_EQ(ps->cPasteEntries, 4);
            EXPECT_EQ(ps->cLinkTypes, 1);
            ps->nSelectedIndex = c.index;
            ps->fLink = c.link;
            return OLEUI_OK;
        });
        PasteSpecDialog dlg(frame, TRUE, &mine, 1);
        EXPECT_EQ(dlg.m_ok, c.ok) << c.index;
        if (c.ok) {
            EXPECT_EQ(dlg.m_format.cfFormat, c.format) << c.index;
            EXPECT_EQ(dlg.m_format.tymed, c.tymed) << c.index;
        }
    }
    // Flushing makes the clipboard drop the source. A count back at its initial 1 shows that no
    // reference was kept by the clipboard or the dialogs.
    OleFlushClipboard();
    EXPECT_EQ(src.refs, 1);
}

TEST_F(Dialogs, LinkContainerListsOnlyLinksThatAreNoDuplicates) {
    OleClientDoc* doc = NewDoc();
    OleClientObj* a = Insert(doc, oletest::kServerClass, 0);
    OleClientObj* b = Insert(doc, oletest::kServerClass, 0);
    OleClientObj* c = Insert(doc, oletest::kServerClass, 0);
    OleClientObj* d = Insert(doc, oletest::kServerClass, 0);
    // The types are set by hand on ordinary server objects. Of the four, b is embedded and c is
    // marked as a duplicate, so the walk must meet just a and d.
    a->m_type = OT_LINKED;
    b->m_type = OT_EMBEDDED;
    c->m_type = OT_LINKED;
    c->SetIsDup(TRUE);
    d->m_type = OT_LINKED;

    std::vector<DWORD> seen;
    ole2uitest::AnswerDialog([&](const char* name, void* rec) -> UINT {
        EXPECT_STREQ(name, "EditLinks");
        auto* el = static_cast<OLEUIEDITLINKS*>(rec);
        EXPECT_EQ(el->hWndOwner, docWnd);
        LPOLEUILINKCONTAINER lc = el->lpOleUILinkContainer;
        // 0 both starts the walk and ends it, so it can't serve as the number of a link.
        for (DWORD l = lc->GetNextLink(0); l; l = lc->GetNextLink(l))
            seen.push_back(l);
        void* p = nullptr;
        EXPECT_EQ(lc->QueryInterface(IID_IOleObject, &p), E_NOINTERFACE);
        EXPECT_EQ(p, nullptr);
        // A number that belongs to no link ends the walk instead of restarting it.
        EXPECT_EQ(lc->GetNextLink(999), 0u);
        return OLEUI_OK;
    });
    {
        // The answer above has run by the time the constructor returns, so seen is filled. The
        // container is used on after the dialog has closed, as dlg keeps it until the end of the
        // block.
        EditLinksDialog dlg(doc, a);
        ASSERT_EQ(seen.size(), 2u);
        auto* lc = dlg.m_pContainer;
        Log().calls.clear();
        EXPECT_EQ(lc->OpenLinkSource(seen[0]), S_OK);
        // Searching backwards from position 0 matches only at the start, so this checks the verb
        // and leaves the site and size open.
        EXPECT_EQ(Log().calls.back().rfind("DoVerb -1", 0), 0u);
        EXPECT_TRUE(FAILED(lc->CancelLink(seen[0])));
        // Update options go to the object's link.
        DWORD opt = 99;
        // The server refuses IOleLink while isLink is off. That error is passed on, and the 99 put
        // in beforehand must be overwritten with 0.
        EXPECT_EQ(lc->GetLinkUpdateOptions(seen[0], &opt), E_NOINTERFACE);
        EXPECT_EQ(opt, 0u);
        Log().isLink = true;
        EXPECT_EQ(lc->SetLinkUpdateOptions(seen[0], OLEUPDATE_ONCALL), S_OK);
        EXPECT_EQ(lc->GetLinkUpdateOptions(seen[0], &opt), S_OK);
        EXPECT_EQ(opt, DWORD(OLEUPDATE_ONCALL));
        Log().calls.clear();
        EXPECT_EQ(a->ReestablishLink(FALSE), S_OK);
        EXPECT_EQ(b->ReestablishLink(FALSE), S_OK); // embedded: nothing
        EXPECT_EQ(Log().calls, std::vector<std::string>{"BindIfRunning"});
        // The message filter's dialogs are back as they were.
        EXPECT_TRUE(OleStdMsgFilter_EnableBusyDialog(app->m_pMsgFilter, TRUE));
        EXPECT_TRUE(FAILED(lc->OpenLinkSource(999)));
        EXPECT_GT(doc->m_pInner->m_refs, 0u);
    }
    // The last release lets go of the document's inner object.
    EXPECT_EQ(doc->m_pInner->m_refs, 0u);
}

TEST_F(Dialogs, ConvertResultIsApplied) {
    OleClientDoc* doc = NewDoc();
    OleClientObj* obj = Insert(doc, oletest::kServerClass, 0);
    ASSERT_EQ(obj->m_status, S_OK);
    // Differs from the "Test Server Sheet" that the server itself reports, so the dialog's user
    // type shows which source it was read from.
    RegSetValue(HKEY_CLASSES_ROOT, "CLSID\\{5EB0F00D-0001-0002-8001-020304050607}", REG_SZ,
                "Registered Sheet", 16);
    const CLSID other = {0x5EB0F00D, 0x0009, 0x0002, {0x80, 1, 2, 3, 4, 5, 6, 7}};
    DWORD cookie = 0;
    // The same factory serves the second class, so the converted object is again a ServerObject.
    CoRegisterClassObject(other, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);

    // Cancelled: nothing changes.
    ConvertDialog none(obj);
    EXPECT_FALSE(none.m_ok);

    ole2uitest::AnswerDialog([&](const char* name, void* rec) -> UINT {
        EXPECT_STREQ(name, "Convert");
        auto* cv = static_cast<OLEUICONVERT*>(rec);
        EXPECT_STREQ(cv->lpszCaption, "Convert...");
        EXPECT_TRUE(cv->clsid == oletest::kServerClass);
        // What the object's storage recorded, not the registration's.
        EXPECT_STREQ(cv->lpszUserType, "Test Server Sheet");
        EXPECT_EQ(cv->wFormat, CF_TEXT);
        EXPECT_EQ(cv->hWndOwner, docWnd);
        EXPECT_FALSE(cv->fIsLinkedObject);
        cv->clsidNew = other;
        cv->dwFlags |= CF_SELECTCONVERTTO;
        cv->dvAspect = DVASPECT_ICON;
        return OLEUI_OK;
    });
    // The constructor also carries out the conversion and the change to an icon; the checks below
    // follow without a further call.
    ConvertDialog dlg(obj);
    ASSERT_TRUE(dlg.m_ok);
    CLSID stored;
    ReadClassStg(obj->m_pStorage, &stored);
    EXPECT_TRUE(stored == other);
    ASSERT_NE(obj->m_pOleObject, nullptr);
    EXPECT_EQ(obj->m_aspect, DWORD(DVASPECT_ICON));

    // Without a record in the storage, the registration names the type.
    obj->m_pStorage->DestroyElement("\1CompObj");
    // The object was converted above, so its type is now looked up under the new class, the one
    // with 0009 in it.
    RegSetValue(HKEY_CLASSES_ROOT, "CLSID\\{5EB0F00D-0009-0002-8001-020304050607}", REG_SZ,
                "Registered Sheet", 16);
    ole2uitest::AnswerDialog([&](const char*, void* rec) -> UINT {
        auto* cv = static_cast<OLEUICONVERT*>(rec);
        EXPECT_STREQ(cv->lpszUserType, "Registered Sheet");
        // The format came from the deleted record too, and nothing in the registration replaces
        // it.
        EXPECT_EQ(cv->wFormat, 0);
        return OLEUI_CANCEL;
    });
    ConvertDialog again(obj);
    EXPECT_FALSE(again.m_ok);
}

} // namespace
