// In-place activation as a server drives it: the site's answers, the host's
// tools hidden and shown, border space, merged menus, caption and status.
#include "fixture.h"
#include "testserver.h"

namespace {

using oletest::Log;
using oletest::OleTest;

// Notes the host callbacks in the order they come. Those that pass on to OleClientNotify keep the
// default behaviour, and a default that calls another callback adds that one to the list too,
// after its own entry.
class Host : public OleClientNotify {
public:
    std::vector<std::string> calls;
    void ToolsDocAdd(OleClientDoc* d) override {
        calls.push_back("ToolsDocAdd");
        OleClientNotify::ToolsDocAdd(d);
    }
    void ToolsDocRemove(OleClientDoc* d) override {
        calls.push_back("ToolsDocRemove");
        OleClientNotify::ToolsDocRemove(d);
    }
    // Recorded only; the default is not run. The same goes for ResizeFrameChildren, SetStatusText
    // and ScrollRequest.
    void ResizeDocChildren(OleClientDoc*) override { calls.push_back("ResizeDocChildren"); }
    UINT ToolsFrameAdd(OleClientApp* a) override {
        calls.push_back("ToolsFrameAdd");
        return OleClientNotify::ToolsFrameAdd(a);
    }
    UINT ToolsFrameRemove(OleClientApp* a) override {
        calls.push_back("ToolsFrameRemove");
        return OleClientNotify::ToolsFrameRemove(a);
    }
    void ResizeFrameChildren(OleClientApp*) override { calls.push_back("ResizeFrameChildren"); }
    void MenuFrameAdd(OleClientApp* a) override {
        calls.push_back("MenuFrameAdd");
        OleClientNotify::MenuFrameAdd(a);
    }
    void SetStatusText(OleClientObj*, LPCSTR text) override {
        calls.push_back(std::string("SetStatusText ") + text);
    }
    void ScrollRequest(OleClientDoc*, SCROLLREQ kind, LONG arg) override {
        calls.push_back("ScrollRequest " + std::to_string(kind) + " " + std::to_string(arg));
    }
    // Left out of calls, since several tests compare the whole list and repaint requests would
    // upset them.
    void Invalidate(OleClientObj*) override {}
};

// The tests play the server: they call the site, the document window and the frame interfaces
// themselves, in the order a server would during activation, and then look at the application, the
// document and the host.
class InPlace : public OleTest {
protected:
    void SetUp() override {
        OleTest::SetUp();
        factory.Register();
        Log().inPlace = &active;
        // Not made with NewDoc, which would connect the fixture's plain notify; here the callbacks
        // must reach host.
        OLEDOCINFO info = {app.get(), "REPORT.TAB", docWnd, FALSE, 10000, 10000, &host};
        docs.push_back(std::make_unique<OleClientDoc>(&info, HFILE(0), "REPORT.TAB"));
        doc = docs.back().get();
        // This position comes back as the left and top of the object's rectangle in Activate, and
        // as the 10 in the BorderSpace test.
        POINT pos = {20, 10};
        OLEOBJINFO oi = {doc, &pos};
        obj = std::make_unique<OleClientObj>(&oi, oletest::kServerClass, HGLOBAL(0));
        ASSERT_EQ(obj->m_status, S_OK);
        // The three interfaces are members of the object's own site. The pointers are taken
        // without a reference, so they are good only until obj is reset.
        ObjSite& s = obj->m_pInner->m_site;
        site = &s.m_inPlaceSite;
        ui = &s.m_inPlaceUIWindow;
        fr = &s.m_inPlaceFrame;
        // Drops whatever creating the document and the object recorded, so each test starts from
        // an empty list.
        host.calls.clear();
    }
    void TearDown() override {
        // The object goes before the base class clears the document it was built on.
        obj.reset();
        OleTest::TearDown();
        EXPECT_EQ(Log().live, 0);
        // The one reference left stands for the fixture's member itself; a higher count means that
        // some SetActiveObject or activation was not undone.
        EXPECT_EQ(active.refs, 1) << "in-place object references leaked";
    }
    void Activate() {
        // Without this call CanInPlaceActivate answers S_FALSE, as the first test shows.
        doc->SecondaryInfo(0, 0, 0, 0, 0, 0, TRUE);
        ASSERT_EQ(site->CanInPlaceActivate(), S_OK);
        ASSERT_EQ(site->OnInPlaceActivate(), S_OK);
        IOleInPlaceFrame* f = nullptr;
        IOleInPlaceUIWindow* u = nullptr;
        RECT pos, clip;
        OLEINPLACEFRAMEINFO fi = {};
        ASSERT_EQ(site->GetWindowContext(&f, &u, &pos, &clip, &fi), S_OK);
        // fi went in zeroed, so the site filled in the size: five fields of 2 bytes each in 16-bit
        // Windows, 10 in all.
        EXPECT_EQ(fi.cb, 10);
        EXPECT_TRUE(fi.fMDIApp);
        EXPECT_EQ(fi.hwndFrame, frame);
        EXPECT_EQ(pos.left, 20);
        EXPECT_EQ(pos.top, 10);
        // GetWindowContext hands out a counted reference for each interface, and the caller gives
        // both back.
        f->Release();
        u->Release();
        ASSERT_EQ(site->OnUIActivate(), S_OK);
    }
    oletest::ServerFactory factory;
    oletest::InPlaceObject active;
    Host host;
    OleClientDoc* doc = nullptr;
    std::unique_ptr<OleClientObj> obj;
    IOleInPlaceSite* site = nullptr;
    IOleInPlaceUIWindow* ui = nullptr;
    IOleInPlaceFrame* fr = nullptr;
};

TEST_F(InPlace, RefusedWithoutSecondaryInfoOrAsAnIcon) {
    EXPECT_EQ(site->CanInPlaceActivate(), S_FALSE);
    doc->SecondaryInfo(0, 0, 0, 0, 0, 0, TRUE);
    EXPECT_EQ(site->CanInPlaceActivate(), S_OK);
    // The same object and document that were just accepted are refused once the object is shown as
    // an icon.
    obj->m_aspect = DVASPECT_ICON;
    EXPECT_EQ(site->CanInPlaceActivate(), S_FALSE);
}

TEST_F(InPlace, ActivationHidesTheHostsToolsAndDeactivationBringsThemBack) {
    Activate();
    EXPECT_EQ(app->m_pUIActiveObj, obj.get());
    EXPECT_EQ(doc->m_pActiveObj, obj.get());
    EXPECT_EQ(app->m_pActiveFrame, fr);
    // The whole list is compared: the frame's tools go before the document's, and activation asks
    // for no resizing.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ToolsFrameRemove", "ToolsDocRemove"}));

    // The document window's interface builds the caption from the object's name, " in " and the
    // document's name.
    EXPECT_EQ(ui->SetActiveObject(&active, "Sheet"), S_OK);
    char caption[80];
    GetWindowText(docWnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "Sheet in REPORT.TAB");
    EXPECT_EQ(fr->SetActiveObject(&active, "Sheet"), S_OK);
    EXPECT_EQ(fr->SetStatusText("Ready"), S_OK);
    SIZE by = {3, -4};
    EXPECT_EQ(site->Scroll(by), S_OK);
    // The two distances travel in one LONG, cx in the low word and cy in the high one: 3 is 0x0003
    // and -4 is 0xFFFC, which gives 0xFFFC0003.
    EXPECT_EQ(host.calls.back(), "ScrollRequest 6 " + std::to_string(LONG(0xFFFC0003)));
    EXPECT_EQ(host.calls[host.calls.size() - 2], "SetStatusText Ready");

    host.calls.clear();
    // TRUE says that the server can still undo; the object remembers it in m_undoable.
    EXPECT_EQ(site->OnUIDeactivate(TRUE), S_OK);
    EXPECT_EQ(app->m_pUIActiveObj, nullptr);
    EXPECT_EQ(doc->m_pActiveObj, nullptr);
    EXPECT_EQ(app->m_pActiveFrame, nullptr);
    EXPECT_TRUE(obj->m_undoable);
    // Tools first, then the menu (the default tools add nests its own calls).
    auto at = [&](const char* c) {
        // Gives the index of the first such call, or the list's size when there is none. That is
        // why the check against size() below proves that MenuFrameAdd came at all.
        return std::find(host.calls.begin(), host.calls.end(), c) - host.calls.begin();
    };
    EXPECT_EQ(at("ToolsDocAdd"), 0);
    EXPECT_LT(at("MenuFrameAdd"), long(host.calls.size()));
    EXPECT_LT(at("ToolsDocAdd"), at("MenuFrameAdd"));
    EXPECT_TRUE(std::count(host.calls.begin(), host.calls.end(), "ResizeFrameChildren"));
    // A null object and name take the object's name out of the caption again.
    ui->SetActiveObject(nullptr, nullptr);
    GetWindowText(docWnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "REPORT.TAB");
    fr->SetActiveObject(nullptr, nullptr);
    EXPECT_EQ(site->OnInPlaceDeactivate(), S_OK);
    EXPECT_EQ(obj->m_pInner->m_pInPlaceObject, nullptr);
    // m_undoable was set above, yet with the in-place object gone there is nothing to reactivate.
    EXPECT_EQ(obj->UndoAndReactivate(), E_UNEXPECTED); // no longer active
}

TEST_F(InPlace, CaptionOfALongObjectNameIsCutToItsField) {
    Activate();
    // " in REPORT.TAB" is 14 characters, so a name of 70 makes 84 and is cut to 79: the whole name
    // and " in REPOR". The two longer names fill all 79 characters by themselves.
    for (size_t len : {70u, 390u, 2000u}) {
        std::string name(len, 'N');
        EXPECT_EQ(ui->SetActiveObject(&active, name.c_str()), S_OK);
        // Larger than the longest caption expected, so GetWindowText does not do the cutting that
        // is being tested.
        char caption[256];
        GetWindowText(docWnd, caption, sizeof caption);
        std::string want = (name + " in REPORT.TAB").substr(0, 79);
        EXPECT_EQ(caption, want) << len;
    }
    ui->SetActiveObject(nullptr, nullptr);
    EXPECT_EQ(site->OnUIDeactivate(FALSE), S_OK);
    EXPECT_EQ(site->OnInPlaceDeactivate(), S_OK);
}

TEST_F(InPlace, PendingDoubleClickKeepsTheHostsInterfaceAway) {
    Activate();
    // Posted, not sent: the double click has to be still waiting in the queue when OnUIDeactivate
    // runs.
    PostMessage(docWnd, WM_LBUTTONDBLCLK, 0, 0);
    host.calls.clear();
    EXPECT_EQ(site->OnUIDeactivate(FALSE), S_OK);
    // The object stays the UI-active one and only m_uiDeactivated notes what happened, so the
    // host's tools do not flash up between two activations.
    EXPECT_EQ(app->m_pUIActiveObj, obj.get());
    EXPECT_TRUE(obj->m_uiDeactivated);
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "ToolsDocAdd"), 0);
    // The verb that follows gives them back.
    obj->VerbExecute(OLEIVERB_PRIMARY);
    // At least one, not exactly one, because the default handlers may call further callbacks.
    EXPECT_GE(std::count(host.calls.begin(), host.calls.end(), "ToolsDocAdd"), 1);
    EXPECT_GE(std::count(host.calls.begin(), host.calls.end(), "MenuFrameAdd"), 1);
    site->OnInPlaceDeactivate();
}

TEST_F(InPlace, BorderSpace) {
    Activate();
    // What each request should bring, first through the document window, then through the frame.
    // Null brings the tools back without a resize, four zeros bring them back and resize, and 24
    // at the top removes them and resizes.
    struct Case {
        bool null;
        RECT widths;
        std::vector<std::string> doc, frame;
    } cases[] = {
        {true, {}, {"ToolsDocAdd"}, {"ToolsFrameAdd"}},
        {false,
         {0, 0, 0, 0},
         {"ToolsDocAdd", "ResizeDocChildren"},
         {"ToolsFrameAdd", "ResizeFrameChildren"}},
        {false,
         {0, 24, 0, 0},
         {"ToolsDocRemove", "ResizeDocChildren"},
         {"ToolsFrameRemove", "ResizeFrameChildren"}},
    };
    for (const Case& c : cases) {
        // Tools shown: the defaults then add nothing of their own.
        doc->m_docToolsShown = 1;
        app->m_frameToolsShown = 1;
        host.calls.clear();
        active.calls.clear();
        EXPECT_EQ(ui->RequestBorderSpace(&c.widths), S_OK);
        EXPECT_EQ(ui->SetBorderSpace(c.null ? nullptr : &c.widths), S_OK);
        EXPECT_EQ(host.calls, c.doc);
        // The object hears of its new rectangles.
        EXPECT_EQ(active.calls, std::vector<std::string>{"SetObjectRects"});
        host.calls.clear();
        EXPECT_EQ(fr->SetBorderSpace(c.null ? nullptr : &c.widths), S_OK);
        EXPECT_EQ(host.calls, c.frame);
    }
    // These look at what the last case left behind, so the one with 24 at the top must stay last
    // in the table.
    EXPECT_EQ(doc->m_docBorder.top, 24);
    EXPECT_EQ(app->m_frameBorder.top, 24);
    // The document's border moves the object's rectangle down.
    EXPECT_EQ(active.pos.top, 10 + 24);

    RECT r;
    EXPECT_EQ(ui->GetBorder(&r), S_OK);
    RECT client;
    GetClientRect(docWnd, &client);
    EXPECT_EQ(r.bottom, client.bottom);
    site->OnInPlaceDeactivate();
}

TEST_F(InPlace, MenusAreMergedAndRemoved) {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu(), edit = CreatePopupMenu(), view = CreatePopupMenu(),
          window = CreatePopupMenu();
    AppendMenu(bar, MF_POPUP, UINT(file), "&File");
    AppendMenu(bar, MF_POPUP, UINT(edit), "&Edit");
    AppendMenu(bar, MF_POPUP, UINT(view), "&View");
    AppendMenu(bar, MF_POPUP, UINT(window), "&Window");
    // Makes bar the document's menu, from which InsertMenus takes its popups.
    doc->SecondaryInfo(0, 0, bar, 0, 0, 0, TRUE);

    HMENU shared = CreateMenu();
    HMENU serverEdit = CreatePopupMenu();
    AppendMenu(shared, MF_POPUP, UINT(serverEdit), "&Edit");
    OLEMENUGROUPWIDTHS w;
    EXPECT_EQ(fr->InsertMenus(shared, &w), S_OK);
    // Elements 0, 2 and 4 belong to the container and 1, 3 and 5 to the server. w is not
    // initialised, so these values were written by InsertMenus.
    EXPECT_EQ(w.width[0], 1);
    EXPECT_EQ(w.width[2], 0); // View is looked up but never merged
    EXPECT_EQ(w.width[4], 1);
    // The server's Edit was there first and stays at 0. File and Window follow it as the same
    // popup handles that bar holds, not as copies.
    ASSERT_EQ(GetMenuItemCount(shared), 3);
    EXPECT_EQ(GetSubMenu(shared, 1), file);
    EXPECT_EQ(GetSubMenu(shared, 2), window);

    EXPECT_EQ(fr->SetMenu(shared, HOLEMENU(77), 0), S_OK);
    // The shared menu takes the place of bar, which is kept in m_savedMenu until a null menu
    // restores it. 77 is just a value to recognise on the frame window.
    EXPECT_EQ(doc->m_hmenuDoc, shared);
    EXPECT_EQ(obj->m_savedMenu, bar);
    EXPECT_EQ(ole2test::MenuDescriptorOf(frame), HOLEMENU(77));
    EXPECT_EQ(fr->SetMenu(0, 0, 0), S_OK);
    EXPECT_EQ(doc->m_hmenuDoc, bar);
    EXPECT_EQ(obj->m_savedMenu, 0);
    EXPECT_EQ(ole2test::MenuDescriptorOf(frame), 0);

    EXPECT_EQ(fr->RemoveMenus(shared), S_OK);
    ASSERT_EQ(GetMenuItemCount(shared), 1);
    EXPECT_EQ(GetSubMenu(shared, 0), serverEdit);
    EXPECT_EQ(doc->m_hmenuFile, 0); // looked up again next time
    // DestroyMenu also destroys the popups a menu still contains. File and Window had to leave
    // shared first, or bar would be holding dead handles.
    DestroyMenu(shared);
    DestroyMenu(bar);
}

TEST_F(InPlace, FrameAnswersItsOwnInterfaces) {
    void* p = nullptr;
    for (const IID* iid :
         {&IID_IUnknown, &IID_IOleWindow, &IID_IOleInPlaceUIWindow, &IID_IOleInPlaceFrame}) {
        ASSERT_EQ(fr->QueryInterface(*iid, &p), S_OK);
        // The four interfaces extend one another in a single line, so one pointer serves them all.
        EXPECT_EQ(p, static_cast<IOleInPlaceFrame*>(fr));
        static_cast<IUnknown*>(p)->Release();
    }
    EXPECT_EQ(fr->QueryInterface(IID_IOleClientSite, &p), E_NOINTERFACE);
    // A refused request must also clear the caller's pointer, which still held the frame from the
    // loop.
    EXPECT_EQ(p, nullptr);
    HWND hwnd = 0;
    fr->GetWindow(&hwnd);
    EXPECT_EQ(hwnd, frame);
    ui->GetWindow(&hwnd);
    EXPECT_EQ(hwnd, docWnd);
    // The server's references: its site, its advise sink and its view's sink.
    EXPECT_EQ(obj->m_pInner->m_site.m_refs, 3u);
}

// A stand-in MDI client whose active child records the system commands sent.
HWND g_mdiChild = 0;
std::vector<WPARAM> g_sysCommands;
LRESULT CALLBACK FakeMdiProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The low word of the answer is the active child and the high word tells whether it is
    // maximised. Going through UINT leaves the high word 0.
    if (msg == WM_MDIGETACTIVE) return LRESULT(UINT(g_mdiChild));
    if (msg == WM_SYSCOMMAND && hwnd == g_mdiChild) {
        // Recorded and not passed on, so SC_CLOSE does not really close the child and the next
        // keys still find it.
        g_sysCommands.push_back(wp);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

TEST_F(InPlace, FrameTranslatesTheMdiSystemKeysOnly) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = FakeMdiProc;
    wc.lpszClassName = "FakeMdi";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND client =
        CreateWindow("FakeMdi", "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, frame, 0, 0, 0);
    g_mdiChild =
        CreateWindow("FakeMdi", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, client, 0, 0, 0);
    g_sysCommands.clear();
    // Set before activation; the frame asks this window for the active child when a key arrives.
    app->m_hwndMdiClient = client;
    Activate();
    SetFocus(g_mdiChild);
    // Each key pressed with Ctrl held; S_OK only for the MDI keys.
    struct Case {
        int vkey;
        bool shift;
        HRESULT hr;
    } cases[] = {
        {VK_F4, false, S_OK}, {VK_F6, false, S_OK}, {VK_TAB, true, S_OK}, {'A', false, S_FALSE}};
    win16test::KeyDown(VK_CONTROL);
    std::vector<HRESULT> results;
    for (const Case& c : cases) {
        if (c.shift) win16test::KeyDown(VK_SHIFT);
        win16test::KeyDown(c.vkey);
        MSG m;
        // Takes each keyboard message off the queue but hands on only the key-down of the key
        // under test, so those of Ctrl and Shift and earlier key-ups leave no result.
        while (PeekMessage(&m, 0, WM_KEYDOWN, WM_SYSKEYUP, PM_REMOVE))
            if (m.message == WM_KEYDOWN && m.wParam == WPARAM(c.vkey))
                results.push_back(fr->TranslateAccelerator(&m, 0));
        win16test::KeyUp(c.vkey);
        if (c.shift) win16test::KeyUp(VK_SHIFT);
    }
    win16test::KeyUp(VK_CONTROL);
    MSG m;
    // Empties the queue, so that the releases above are not met by the loops below.
    while (PeekMessage(&m, 0, WM_KEYDOWN, WM_SYSKEYUP, PM_REMOVE)) {
    }
    EXPECT_EQ(results, (std::vector<HRESULT>{S_OK, S_OK, S_OK, S_FALSE}));
    EXPECT_EQ(g_sysCommands, (std::vector<WPARAM>{SC_CLOSE, SC_NEXTWINDOW, SC_PREVWINDOW}));

    // Without Ctrl, and with no active child, nothing is translated.
    win16test::KeyDown(VK_F4);
    // The check sits inside a loop that might find no message; seen proves that it ran.
    bool seen = false;
    while (PeekMessage(&m, 0, WM_KEYDOWN, WM_SYSKEYUP, PM_REMOVE))
        if (m.message == WM_KEYDOWN && m.wParam == VK_F4) {
            seen = true;
            EXPECT_EQ(fr->TranslateAccelerator(&m, 0), S_FALSE);
        }
    EXPECT_TRUE(seen);
    win16test::KeyUp(VK_F4);
    win16test::KeyDown(VK_CONTROL);
    win16test::KeyDown(VK_F4);
    // WM_MDIGETACTIVE now answers 0, so even Ctrl+F4 has no child to go to.
    g_mdiChild = 0;
    seen = false;
    while (PeekMessage(&m, 0, WM_KEYDOWN, WM_SYSKEYUP, PM_REMOVE))
        if (m.message == WM_KEYDOWN && m.wParam == VK_F4) {
            seen = true;
            EXPECT_EQ(fr->TranslateAccelerator(&m, 0), S_FALSE);
        }
    EXPECT_TRUE(seen);
    // Still the three commands from the table: neither F4 press sent another.
    EXPECT_EQ(g_sysCommands.size(), 3u);
    app->m_hwndMdiClient = 0;
    site->OnUIDeactivate(FALSE);
    site->OnInPlaceDeactivate();
}

} // namespace
