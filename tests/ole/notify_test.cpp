// The default operations of the host's call-back object.
#include <cstring>

#include "fixture.h"

namespace {

using oletest::OleTest;

class Notify : public OleTest {};

// Where scales the position, adds the border and takes off the scroll: x is 100 * 5000 / 10000 =
// 50, and y is 50 * 5000 / 10000 + 30 - 10 = 45. The size is only scaled, so 40 by 20 becomes 20
// by 10 and the far corner is 70, 55.
TEST_F(Notify, WhereScalesShiftsAndScrolls) {
    OleClientDoc* doc = NewDoc();
    OleClientObj* obj = NewObj(doc, nullptr, {100, 50});
    obj->m_size = {40, 20};
    doc->m_zoomX = doc->m_zoomY = 5000;
    doc->m_docBorder = {0, 30, 0, 0};
    doc->m_scrollPos = {0, 10};
    RECT r;
    notify.Where(obj, &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 45);
    EXPECT_EQ(r.right, 70);
    EXPECT_EQ(r.bottom, 55);
    // Place is its inverse.
    obj->m_pos = {0, 0};
    // With position and size cleared, the values checked below can only come from Place. It undoes
    // the steps backwards: y is (45 - 30 + 10) * 10000 / 5000 = 50.
    obj->m_size = {0, 0};
    notify.Place(obj, &r);
    EXPECT_EQ(obj->m_pos.x, 100);
    EXPECT_EQ(obj->m_pos.y, 50);
    EXPECT_EQ(obj->m_size.cx, 40);
    EXPECT_EQ(obj->m_size.cy, 20);
    // Products wider than 16 bits stay right; a zero zoom does not divide.
    doc->m_zoomX = 30000;
    doc->m_docBorder = {0, 0, 0, 0};
    doc->m_scrollPos = {0, 0};
    // The product 100 * 30000 is 3000000, which 16 bits cannot hold; divided by 10000 it gives
    // 300. The width of 40 becomes 120 in the same way.
    notify.Where(obj, &r);
    EXPECT_EQ(r.left, 300);
    // A zero zoom leaves its axis unscaled.
    doc->m_zoomX = 0;
    // r still spans 300 to 420 across and 25 to 35 down from the call above. Across, the values
    // pass through unchanged; down, the zoom is still 5000, so 25 and 10 double to 50 and 20.
    notify.Place(obj, &r);
    EXPECT_EQ(obj->m_pos.x, 300);
    EXPECT_EQ(obj->m_size.cx, 120);
    EXPECT_EQ(obj->m_pos.y, 50);
    EXPECT_EQ(obj->m_size.cy, 20);
}

TEST_F(Notify, FrameToolsToggleOnce) {
    HWND bar = CreateWindow("OleTestWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 640, 30, frame, 0, 0,
                            nullptr);
    app->SecondaryInfo(0, bar, 0, 0, FALSE);
    // The result tells whether the call changed anything: hiding a visible bar gives 1, and hiding
    // it again gives 0. ToolsFrameAdd answers in the same way for showing.
    EXPECT_EQ(notify.ToolsFrameRemove(app.get()), 1);
    EXPECT_FALSE(IsWindowVisible(bar));
    EXPECT_EQ(notify.ToolsFrameRemove(app.get()), 0);
    EXPECT_EQ(notify.ToolsFrameAdd(app.get()), 1);
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_EQ(notify.ToolsFrameAdd(app.get()), 0);
}

TEST_F(Notify, MeasuresToolWindows) {
    // The odd starting values prove that a frame without tool windows gets all four sides set to
    // zero, not left as they were.
    RECT r = {1, 2, 3, 4};
    notify.ActionFrame(app.get(), ADORN_MEASURE, &r);
    EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0);

    HWND bar1 = CreateWindow("OleTestWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 640, 30, frame, 0, 0,
                             nullptr);
    // bar2 starts at row 29, the last row of bar1, so together they reach down to 49 and not to
    // 50, the sum of their heights.
    HWND bar2 = CreateWindow("OleTestWindow", "", WS_CHILD | WS_VISIBLE, 0, 29, 640, 20, frame, 0,
                             0, nullptr);
    HWND status = CreateWindow("OleTestWindow", "", WS_CHILD | WS_VISIBLE, 0, 430, 640, 25, frame,
                               0, 0, nullptr);
    app->SecondaryInfo(0, bar1, bar2, status, TRUE);
    int cy = GetSystemMetrics(SM_CYBORDER);
    // The two measures split the tool windows between them: this one counts those that give way to
    // an object's tools, ADORN_MEASUREKEPT those that stay. Each leaves the other's side at 0.
    notify.ActionFrame(app.get(), ADORN_MEASURE, &r);
    EXPECT_EQ(r.top, 49 - cy);
    EXPECT_EQ(r.bottom, 0); // the status bar is kept
    notify.ActionFrame(app.get(), ADORN_MEASUREKEPT, &r);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 25 - cy);

    OleClientDoc* doc = NewDoc();
    HWND docBar = CreateWindow("OleTestWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 24, docWnd, 0,
                               0, nullptr);
    doc->SecondaryInfo(docBar, 0, 0, 0, 0, 0, TRUE);
    notify.ActionDoc(doc, ADORN_MEASURE, &r);
    EXPECT_EQ(r.top, 24 - cy);
    notify.ToolsDocRemove(doc);
    EXPECT_FALSE(IsWindowVisible(docBar));
    notify.ToolsDocAdd(doc);
    EXPECT_TRUE(IsWindowVisible(docBar));
}

TEST_F(Notify, ScrollRequestsPageTheDocument) {
    OleClientDoc* doc = NewDoc();
    for (SCROLLREQ k : {SCROLL_DOWN, SCROLL_UP, SCROLL_RIGHT, SCROLL_LEFT, SCROLL_INPLACE})
        notify.ScrollRequest(doc, k, 0);
    // The numbers are the scroll bar codes: 3 pages down or right, 2 pages up or left. Five
    // requests give four messages, because SCROLL_INPLACE sends none.
    std::vector<std::string> want = {"WM_VSCROLL 3", "WM_VSCROLL 2", "WM_HSCROLL 3",
                                     "WM_HSCROLL 2"};
    EXPECT_EQ(oletest::Received(), want);
}

TEST_F(Notify, StatusTextAndDropQuery) {
    HWND status =
        CreateWindow("OleTestWindow", "", WS_CHILD, 0, 430, 640, 25, frame, 0, 0, nullptr);
    OleClientDoc* doc = NewDoc();
    OleClientObj* obj = NewObj(doc);
    notify.SetStatusText(obj, "Ready"); // no status window yet: nothing
    // The status window is created without WS_VISIBLE, and the text must reach it all the same.
    app->SecondaryInfo(0, 0, 0, status, FALSE);
    notify.SetStatusText(obj, "Editing Chart");
    char text[40];
    GetWindowText(status, text, sizeof text);
    EXPECT_STREQ(text, "Editing Chart");
    POINT pt = {0, 0};
    EXPECT_TRUE(notify.DropQuery(doc, 1, &pt));
}

TEST_F(Notify, ResizeFrameChildrenLaysOutTheClientBetweenTheBars) {
    // The window starts as 100 by 100 in the corner, so its new top and height can only come from
    // the layout.
    HWND mdi = CreateWindow("OleTestWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, frame, 0, 0,
                            nullptr);
    HWND child = CreateWindow("OleTestWindow", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, mdi,
                              HMENU(5), 0, nullptr);
    HWND bar = CreateWindow("OleTestWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 640, 31, frame, 0, 0,
                            nullptr);
    app->SecondaryInfo(mdi, bar, 0, 0, FALSE);
    notify.ResizeFrameChildren(app.get());
    RECT frameClient, r;
    GetClientRect(frame, &frameClient);
    GetWindowRect(mdi, &r);
    POINT tl = {r.left, r.top};
    ScreenToClient(frame, &tl);
    // The client window starts one border line above the bar's lower edge. With a border of 1 that
    // is row 30.
    int top = 31 - GetSystemMetrics(SM_CYBORDER);
    EXPECT_EQ(tl.y, top);
    EXPECT_EQ(tl.x, 0);
    EXPECT_EQ(r.bottom - r.top, frameClient.bottom - top);
    // The child kept its place on the screen.
    GetWindowRect(child, &r);
    // Child windows travel with their parent, so moving mdi down would carry this one along. The
    // layout has to move it back up inside mdi by the same distance to hold it at row 10 of the
    // frame.
    POINT c = {r.left, r.top};
    ScreenToClient(frame, &c);
    EXPECT_EQ(c.y, 10);
}

// Invalidate finds the window through the site's in-place UI window.
struct FakeUIWindow : IOleInPlaceUIWindow {
    // Has no initial value; a test must set it before the object is used.
    HWND hwnd;
    int borderCalls = 0;
    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are fixed and nothing is ever deleted, because the object lives on the test's
    // stack.
    DWORD AddRef() override { return 2; }
    DWORD Release() override { return 1; }
    HRESULT GetWindow(HWND* out) override {
        *out = hwnd;
        return S_OK;
    }
    HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT GetBorder(LPRECT) override { return E_NOTIMPL; }
    HRESULT RequestBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
    HRESULT SetBorderSpace(LPCBORDERWIDTHS) override {
        ++borderCalls;
        return S_OK;
    }
    HRESULT SetActiveObject(IOleInPlaceActiveObject*, LPCSTR) override { return E_NOTIMPL; }
};

TEST_F(Notify, InvalidateAndClipUseTheSiteWindow) {
    OleClientDoc* doc = NewDoc();
    OleClientObj* obj = NewObj(doc, nullptr, {10, 10});
    obj->m_size = {20, 20};
    HWND other = CreateWindow("OleTestWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, frame, 0,
                              0, nullptr);
    FakeUIWindow ui;
    ui.hwnd = other;
    obj->m_pInner->m_pUIWindow = &ui;
    // A new visible window has its whole client area waiting to be painted. Without this call the
    // update rectangle would run from 0 to 200 whatever Invalidate did; with it, only the object's
    // 10 to 30 is left.
    ValidateRect(other, nullptr);
    notify.Invalidate(obj);
    RECT upd;
    EXPECT_TRUE(GetUpdateRect(other, &upd, FALSE));
    EXPECT_EQ(upd.left, 10);
    EXPECT_EQ(upd.right, 30);
    doc->m_docBorder = {5, 6, 7, 8};
    RECT clip;
    // The clip is the window's 200 by 100 client area less the document's border: 200 - 7 = 193
    // and 100 - 8 = 92.
    notify.GetClipRect(obj, &clip);
    EXPECT_EQ(clip.left, 5);
    EXPECT_EQ(clip.top, 6);
    EXPECT_EQ(clip.right, 193);
    EXPECT_EQ(clip.bottom, 92);
    // With an object active in place, showing the document's tools first
    // gives the document its border space back.
    doc->m_pActiveObj = obj;
    notify.ToolsDocRemove(doc);
    notify.ToolsDocAdd(doc);
    // Counted over both calls, so hiding the tools must not touch the border space as well.
    EXPECT_EQ(ui.borderCalls, 1);
    // ui is a local of this test. Both pointers are cleared before it goes, so that neither the
    // document nor the object still leads to it during clean-up.
    doc->m_pActiveObj = nullptr;
    obj->m_pInner->m_pUIWindow = nullptr;
}

} // namespace
