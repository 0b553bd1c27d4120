// The application object: start and stop, the hidden window, the message
// filter, the running-object cache, the verb menu and the paste queries.
#include <ole2/regdb.h>

#include <cstring>

#include "fixture.h"

namespace {

using oletest::FakeServer;
using oletest::OleTest;

// Adds nothing to OleTest, so the tests below work with that fixture's app, docWnd and objects and
// its NewDoc, NewObj and NewServer helpers.
class App : public OleTest {};

TEST_F(App, StartsOleAndRegistersWhatItOwns) {
    EXPECT_EQ(app->m_status, S_OK);
    EXPECT_EQ(app->m_oleInitialized, 1);
    EXPECT_EQ(app->m_classRegistered, 1);
    EXPECT_NE(app->m_classCookie, 0u);
    EXPECT_EQ(app->m_frameToolsShown, 1);
    // Registering a format name twice gives the same number, so asking again here yields the value
    // to compare with.
    EXPECT_EQ(app->m_cfEmbedSource, RegisterClipboardFormat("Embed Source"));
    EXPECT_EQ(app->m_cfObjectDescriptor, RegisterClipboardFormat("Object Descriptor"));
    char name[40];
    GetAtomName(app->m_atomAppName, name, sizeof name);
    EXPECT_STREQ(name, "Tabulon");
    ASSERT_TRUE(IsWindow(app->m_hwndHidden));
    EXPECT_FALSE(IsWindowVisible(app->m_hwndHidden));
    char cls[40];
    GetClassName(app->m_hwndHidden, cls, sizeof cls);
    EXPECT_STREQ(cls, "HamperHiddenOleClass");
    ASSERT_NE(app->m_pMsgFilter, nullptr);
    EXPECT_EQ(app->m_pfnMsgPending, MESSAGEPENDINGPROC);
    // The class object answers for the container; creating instances is not offered.
    IClassFactory* cf = nullptr;
    ASSERT_EQ(CoGetClassObject(oletest::kContainerClass, CLSCTX_LOCAL_SERVER, nullptr,
                               IID_IClassFactory, (void**)&cf),
              S_OK);
    // A non-null start value gives the check below its force: the refused CreateInstance has to
    // clear the pointer itself.
    void* made = &cf;
    EXPECT_EQ(cf->CreateInstance(nullptr, IID_IUnknown, &made), E_NOTIMPL);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(cf->LockServer(TRUE), E_NOTIMPL);
    IUnknown* unk = nullptr;
    EXPECT_EQ(cf->QueryInterface(IID_IStorage, (void**)&unk), E_NOINTERFACE);
    EXPECT_EQ(unk, nullptr);
    // The class object's reference goes before the application does, so nothing taken here
    // outlives the registration that is revoked next.
    cf->Release();

    // Kept in a local because app is null after the reset, while the handle is still needed to ask
    // whether the window is gone.
    HWND hidden = app->m_hwndHidden;
    app.reset();
    EXPECT_FALSE(IsWindow(hidden));
    EXPECT_EQ(CoGetClassObject(oletest::kContainerClass, CLSCTX_LOCAL_SERVER, nullptr,
                               IID_IClassFactory, (void**)&cf),
              REGDB_E_CLASSNOTREG);
    // OLE is down again: a fresh start is the first one.
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    // Balances the call above. That call would have answered S_FALSE, not S_OK, if the application
    // had left one OleInitialize unmatched.
    OleUninitialize();
}

std::vector<UINT>& Dispatched() {
    static std::vector<UINT> v;
    return v;
}

LRESULT FAR PASCAL PendingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT || msg == WM_TIMER) Dispatched().push_back(msg);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(App, MessagePendingDispatchesOnlyPaint) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = PendingProc;
    wc.lpszClassName = "OlePendingWindow";
    RegisterClass(&wc);
    HWND wnd = CreateWindow("OlePendingWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, frame, 0,
                            0, nullptr);
    Dispatched().clear();
    MSG msg = {};
    msg.hwnd = wnd;
    msg.message = WM_TIMER;
    EXPECT_FALSE(MESSAGEPENDINGPROC(&msg));
    EXPECT_TRUE(Dispatched().empty());
    msg.message = WM_PAINT;
    EXPECT_TRUE(MESSAGEPENDINGPROC(&msg));
    EXPECT_EQ(Dispatched(), std::vector<UINT>{WM_PAINT});
    DestroyWindow(wnd);
}

TEST_F(App, HiddenWindowActsOnTheSecondDelivery) {
    OleClientDoc* doc = NewDoc();
    FakeServer* server = NewServer();
    OleClientObj* obj = NewObj(doc, server);
    ASSERT_EQ(app->CacheRun(obj), S_OK);
    ASSERT_EQ(app->m_runningCount, 1);
    HWND hidden = app->m_hwndHidden;
    // wParam works as a countdown. Called with 2, the window procedure only posts the message to
    // itself again with 1 and the same object in lParam; the delivery with 1 takes the object out
    // of the cache. The removal is thus put off until the queue is next read.
    HIDDENOLEWNDPROC(hidden, WM_USER, 2, reinterpret_cast<LPARAM>(obj));
    MSG m;
    // Taken off the queue so that the DispatchMessage below is the one and only second delivery.
    ASSERT_TRUE(PeekMessage(&m, hidden, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(m.wParam, 1);
    EXPECT_EQ(m.lParam, reinterpret_cast<LPARAM>(obj));
    EXPECT_EQ(app->m_runningCount, 1); // not yet
    DispatchMessage(&m);
    EXPECT_EQ(app->m_runningCount, 0);

    // A view change refreshes the size, and earlier ones queued for the object go.
    PostMessage(hidden, WM_USER + 1, 1, reinterpret_cast<LPARAM>(obj));
    // Called directly, so the message posted above is still waiting when the handler runs. The
    // handler has to remove it, or the same size would be worked out again for nothing.
    HIDDENOLEWNDPROC(hidden, WM_USER + 1, 1, reinterpret_cast<LPARAM>(obj));
    EXPECT_FALSE(PeekMessage(&m, hidden, WM_USER + 1, WM_USER + 1, PM_NOREMOVE));
    EXPECT_EQ(obj->m_size.cx, 96); // 2540 HIMETRIC is one inch at 96 pixels an inch
    // The height follows the same rule: 1270 HIMETRIC * 96 / 2540 = 48 pixels.
    EXPECT_EQ(obj->m_size.cy, 48);
}

TEST_F(App, CacheClosesTheLeastRecentlyUsed) {
    // Entries run from the oldest at index 0 to the newest. With room for two, a and b fill the
    // cache, and c then pushes out a, leaving [b, c].
    app->m_maxRunning = 2;
    OleClientDoc* doc = NewDoc();
    FakeServer *s1 = NewServer(), *s2 = NewServer(), *s3 = NewServer();
    OleClientObj *a = NewObj(doc, s1), *b = NewObj(doc, s2), *c = NewObj(doc, s3);
    app->CacheRun(a);
    app->CacheRun(b);
    app->CacheRun(c);
    EXPECT_EQ(s1->calls, (std::vector<std::string>{"Run", "Close 0"}));
    EXPECT_EQ(s2->calls, (std::vector<std::string>{"Run"}));
    // Touching one moves it last, so the other goes next.
    a->m_isRunning = 0;
    // The flag was cleared by hand, so a comes in as an object that is not running. The cache goes
    // from [b, c] to [c, a], and b is closed as the oldest.
    app->CacheRun(a);
    EXPECT_EQ(s2->calls, (std::vector<std::string>{"Run", "Close 0"}));
    EXPECT_EQ(app->m_running[0], c);
    EXPECT_EQ(app->m_running[1], a);
    // c is cached already, so this only reorders [c, a] to [a, c]; the count stays at 2 and no
    // server is closed.
    app->CacheRun(c);
    EXPECT_EQ(app->m_running[1], c);
    // Removing an object not cached changes nothing.
    app->CacheClose(b, 2);
    EXPECT_EQ(app->m_runningCount, 2);
    // No server interface: nothing to run.
    OleClientObj* none = NewObj(doc);
    EXPECT_EQ(app->CacheRun(none), E_FAIL);
    // A failed run leaves the cache alone.
    FakeServer* bad = NewServer();
    // The cache is full at this point. The count of 2 afterwards shows that the failed run neither
    // added d nor cost another object its place, and the server's own error code reaches the
    // caller.
    bad->runResult = E_OUTOFMEMORY;
    OleClientObj* d = NewObj(doc, bad);
    EXPECT_EQ(app->CacheRun(d), E_OUTOFMEMORY);
    EXPECT_EQ(d->m_isRunning, 0);
    EXPECT_EQ(app->m_runningCount, 2);
    // What the application's deletion does: close every cached object.
    app->CacheClose(nullptr, 4);
    // A null object stands for all of them: a and c were the two entries left, hence the closing
    // calls on s1 and s3.
    EXPECT_EQ(app->m_runningCount, 0);
    EXPECT_EQ(s3->calls.back(), "Close 0");
    EXPECT_EQ(s1->calls.back(), "Close 0");
}

TEST_F(App, NoCacheWithMaximumZeroAndPendingSizeIsSent) {
    // A maximum of zero turns the cache off without stopping objects from running: the server is
    // started, but no entry is recorded.
    app->m_maxRunning = 0;
    OleClientDoc* doc = NewDoc();
    FakeServer* s = NewServer();
    OleClientObj* obj = NewObj(doc, s);
    obj->m_size = {96, 48};
    // The size was set while the server was not running, so CacheRun has to pass it on after Run.
    // Pixels become HIMETRIC on the way: 96 * 2540 / 96 = 2540 and 48 * 2540 / 96 = 1270. The flag
    // is then cleared, so the size is sent once.
    obj->m_resizePending = 1;
    EXPECT_EQ(app->CacheRun(obj), S_OK);
    EXPECT_EQ(app->m_runningCount, 0);
    EXPECT_EQ(obj->m_isRunning, 1);
    EXPECT_EQ(obj->m_resizePending, 0);
    EXPECT_EQ(s->calls, (std::vector<std::string>{"Run", "SetExtent 2540 1270"}));
    // Objects go before the application. The fake server outlives both, which lets its call list
    // be read afterwards.
    objects.clear();
    app.reset();
    // Deleting the object closed it once; the application closed nothing more.
    EXPECT_EQ(s->calls, (std::vector<std::string>{"Run", "SetExtent 2540 1270", "Close 0"}));
}

std::string ItemText(HMENU menu, int pos) {
    // Starts empty, so an item that does not exist reads as "". The buffer is longer than the 79
    // characters an item may hold, so a cut text was cut by the menu code and not here.
    char text[100] = "";
    GetMenuString(menu, UINT(pos), text, sizeof text, MF_BYPOSITION);
    return text;
}

TEST_F(App, VerbMenu) {
    OleClientDoc* doc = NewDoc();
    HMENU edit = CreatePopupMenu();
    AppendMenu(edit, MF_STRING, 100, "&Copy");
    AppendMenu(edit, MF_STRING, 101, "placeholder");

    // No object: a disabled "&Object" in place of the last item.
    app->VerbEnable(edit, nullptr, 0, 500);
    // The count is still 2 because the item is replaced, not added. The later calls rely on this,
    // since they all work on position 1 of the same menu.
    ASSERT_EQ(GetMenuItemCount(edit), 2);
    EXPECT_EQ(ItemText(edit, 1), "&Object");
    EXPECT_TRUE(GetMenuState(edit, 1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(GetMenuItemID(edit, 1), 500);

    // Each verb is given as number, name and attributes. A popupItems of 0 means one plain item
    // carrying the command itself; otherwise the item opens a popup with that many verbs.
    struct Case {
        const char* what;
        std::vector<oletest::VerbSpec> verbs;
        OBJECTTYPE type;
        const char* text;
        int popupItems;
    } cases[] = {
        {"no container verbs", {{0, "&Edit", 0}}, OT_EMBEDDED, "Edit Chart &Object", 0},
        {"one container verb",
         {{0, "&edit", 0}, {1, "oPEN", OLEVERBATTRIB_ONCONTAINERMENU}},
         OT_EMBEDDED,
         "&edit Chart &Object",
         0},
        {"the first verb, for the container",
         {{0, "oPEN", OLEVERBATTRIB_ONCONTAINERMENU}},
         OT_EMBEDDED,
         "Open Chart &Object",
         0},
        {"two container verbs",
         {{0, "&eDIT", OLEVERBATTRIB_ONCONTAINERMENU}, {1, "oPEN", OLEVERBATTRIB_ONCONTAINERMENU}},
         OT_LINKED,
         "Linked Chart &Object",
         2},
    };
    // The menu is carried over from case to case, so each VerbEnable also has to replace what the
    // one before it left behind.
    for (auto& c : cases) {
        FakeServer* s = NewServer();
        s->verbs = c.verbs;
        OleClientObj* obj = NewObj(doc, s);
        obj->m_type = c.type;
        app->VerbEnable(edit, obj, 0, 500);
        ASSERT_EQ(GetMenuItemCount(edit), 2) << c.what;
        EXPECT_EQ(ItemText(edit, 1), c.text) << c.what;
        HMENU popup = GetSubMenu(edit, 1);
        if (!c.popupItems) {
            EXPECT_EQ(popup, 0) << c.what;
            EXPECT_EQ(GetMenuItemID(edit, 1), 500) << c.what;
            continue;
        }
        ASSERT_NE(popup, 0) << c.what;
        ASSERT_EQ(GetMenuItemCount(popup), c.popupItems);
        // Popup names are put into a common form, with a capital first letter and small ones after
        // it, and an ampersand is kept: "&eDIT" becomes "&Edit", "oPEN" becomes "Open".
        EXPECT_EQ(ItemText(popup, 0), "&Edit");
        EXPECT_EQ(ItemText(popup, 1), "Open");
        // Commands count up from the base of 500 passed in: verb 0 gets 500 and verb 1 gets 501.
        EXPECT_EQ(GetMenuItemID(popup, 0), 500);
        EXPECT_EQ(GetMenuItemID(popup, 1), 501);
    }
    // A static object, a failed user type and a failed verb list.
    FakeServer* s = NewServer();
    OleClientObj* obj = NewObj(doc, s);
    obj->m_type = OT_STATIC;
    app->VerbEnable(edit, obj, 0, 500);
    EXPECT_EQ(ItemText(edit, 1), "&Object");
    obj->m_type = OT_EMBEDDED;
    // Without a verb list the item still works, because the user type is known: "Edit" is used as
    // the verb.
    s->enumResult = E_FAIL;
    app->VerbEnable(edit, obj, 0, 500);
    EXPECT_EQ(ItemText(edit, 1), "Edit Chart &Object");
    // The verb list still fails here too. Without a user type there is nothing to name, so the
    // text falls back to the plain "&Object".
    s->userTypeResult = E_FAIL;
    app->VerbEnable(edit, obj, 0, 500);
    EXPECT_EQ(ItemText(edit, 1), "&Object");
    // A long user type is cut to the item's 79 characters.
    s->userTypeResult = S_OK;
    s->enumResult = S_OK;
    s->userType = std::string(300, 'x');
    app->VerbEnable(edit, obj, 0, 500);
    EXPECT_EQ(ItemText(edit, 1).size(), 79u);
    // The menu belongs to no window, so Windows would not destroy it along with one.
    DestroyMenu(edit);
}

TEST_F(App, MSGraphIsFoundInTheRegistrationDatabase) {
    // Neither TRUE nor FALSE, so a 0 afterwards must have been written by the call.
    BOOL yes = 7;
    app->IsMSGraphAvailable(&yes);
    EXPECT_EQ(yes, 0);
    RegSetValue(HKEY_CLASSES_ROOT, "MSGraph.Chart.5\\protocol\\StdFileEditing\\server", REG_SZ,
                "GRAPH5.EXE", 10);
    // One registered version is enough for the general question, while the two version queries
    // below tell 3 and 5 apart.
    app->IsMSGraphAvailable(&yes);
    EXPECT_EQ(yes, 1);
    app->IsMSGraph3Available(&yes, 0);
    EXPECT_EQ(yes, 0);
    app->IsMSGraph5Available(&yes, 0);
    EXPECT_EQ(yes, 1);
}

// A data object offering a fixed set of formats.
struct Offer : IDataObject {
    // Public, so a test can change the offer while the object is on the clipboard.
    std::vector<CLIPFORMAT> formats;
    int refs = 1;
    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    DWORD AddRef() override { return DWORD(++refs); }
    // Nothing is deleted at zero, because the object lives on the test's stack. The count only
    // lets a test see whether references were given back.
    DWORD Release() override { return DWORD(--refs); }
    HRESULT GetData(LPFORMATETC, LPSTGMEDIUM) override { return E_NOTIMPL; }
    HRESULT GetDataHere(LPFORMATETC, LPSTGMEDIUM) override { return E_NOTIMPL; }
    HRESULT QueryGetData(LPFORMATETC fe) override {
        // Only the format number is compared; medium and aspect are ignored.
        for (CLIPFORMAT cf : formats)
            if (cf == fe->cfFormat) return S_OK;
        return DV_E_FORMATETC;
    }
    HRESULT GetCanonicalFormatEtc(LPFORMATETC, LPFORMATETC) override { return E_NOTIMPL; }
    HRESULT SetData(LPFORMATETC, LPSTGMEDIUM, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT DAdvise(FORMATETC*, DWORD, LPADVISESINK, DWORD*) override { return E_NOTIMPL; }
    HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
};

TEST_F(App, PasteEnabling) {
    BOOL embed = 7, link = 7;
    app->PasteEmbedEnable(&embed);
    app->PasteLinkEnable(&link);
    EXPECT_EQ(embed, 0);
    EXPECT_EQ(link, 0);
    Offer data;
    data.formats = {CLIPFORMAT(app->m_cfEmbedSource), CLIPFORMAT(app->m_cfObjectDescriptor)};
    ASSERT_EQ(OleSetClipboard(&data), S_OK);
    app->PasteEmbedEnable(&embed);
    app->PasteLinkEnable(&link);
    EXPECT_EQ(embed, 1);
    EXPECT_EQ(link, 0);
    // Changed in place, without a new OleSetClipboard: the paste queries ask the live object, so
    // they see the new list at once.
    data.formats = {CLIPFORMAT(app->m_cfLinkSource), CF_METAFILEPICT};
    app->PasteEmbedEnable(&embed); // a picture alone gives a static object, not an embedding
    app->PasteLinkEnable(&link);
    EXPECT_EQ(embed, 0);
    EXPECT_EQ(link, 1);
    // One reference is the test's own from the start and one is the clipboard's. A third would
    // mean that a query kept the data object it fetched.
    EXPECT_EQ(data.refs, 2); // the clipboard's own reference only
    // The clipboard must let go before data leaves the stack, or it would hold a pointer to a dead
    // object.
    OleSetClipboard(nullptr);
}

} // namespace
