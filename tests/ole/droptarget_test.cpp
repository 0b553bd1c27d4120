// The document's item container and drop target: effects from the keys, the
// host's say on drops, auto-scrolling in the band along the edges, and the
// registration and references held while the document lives.
#include <string>
#include <vector>

#include "fixture.h"

namespace {

using oletest::OleTest;

// A host that records what the drop target asks of it.
class DropHost : public OleClientNotify {
public:
    BOOL answer = TRUE;
    std::vector<std::string> calls;
    POINT lastPoint = {0, 0};
    LPDATAOBJECT lastData = nullptr;
    BOOL DropQuery(OleClientDoc*, DWORD effect, LPPOINT pt) override {
        calls.push_back("DropQuery " + std::to_string(effect));
        lastPoint = *pt;
        return answer;
    }
    void Drop(OleClientDoc*, LPDATAOBJECT data, LPPOINT pt) override {
        calls.push_back("Drop");
        lastPoint = *pt;
        lastData = data;
    }
    void ScrollRequest(OleClientDoc*, SCROLLREQ kind, LONG arg) override {
        calls.push_back("Scroll " + std::to_string(kind) + " " + std::to_string(arg));
    }
};

class DropTarget : public OleTest {
protected:
    OleClientDoc* NewDropDoc(BOOL accept = TRUE) {
        // A start time of 0 reads as "not timing": keep the clock off 0.
        win16test::AdvanceClock(1000);
        OLEDOCINFO info = {app.get(), "REPORT.TAB", docWnd, accept, 10000, 10000, &host};
        docs.push_back(std::make_unique<OleClientDoc>(&info, HFILE(0), "REPORT.TAB"));
        return docs.back().get();
    }
    // A point given in the document window's client coordinates, on screen.
    POINTL At(int x, int y) {
        POINT p = {int16_t(x), int16_t(y)};
        ClientToScreen(docWnd, &p);
        return {p.x, p.y};
    }
    DWORD Over(IDropTarget* t, DWORD keys, POINTL pt) {
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        EXPECT_EQ(t->DragOver(keys, pt, &effect), S_OK);
        return effect;
    }
    std::string LastScroll() {
        for (auto it = host.calls.rbegin(); it != host.calls.rend(); ++it)
            if (it->rfind("Scroll", 0) == 0) return *it;
        return "";
    }
    size_t Scrolls() {
        size_t n = 0;
        for (auto& c : host.calls)
            n += c.rfind("Scroll", 0) == 0;
        return n;
    }
    DropHost host;
};

TEST_F(DropTarget, RegisteredForTheDocumentsLifetime) {
    OleClientDoc* doc = NewDropDoc();
    IDropTarget* t = ole2test::RegisteredDropTarget(docWnd);
    ASSERT_NE(t, nullptr);
    IntClientDoc* inner = doc->m_pInner;
    EXPECT_EQ(ole2test::ExternalLocks(inner), 1);
    // The registration's and the lock's references, nothing more.
    EXPECT_EQ(inner->m_refs, 2u);

    void* p = nullptr;
    ASSERT_EQ(inner->QueryInterface(IID_IDropTarget, &p), S_OK);
    EXPECT_EQ(p, t);
    static_cast<IUnknown*>(p)->Release();
    for (const IID* iid : {&IID_IOleItemContainer, &IID_IOleContainer, &IID_IParseDisplayName}) {
        ASSERT_EQ(inner->QueryInterface(*iid, &p), S_OK);
        EXPECT_EQ(p, static_cast<IOleItemContainer*>(inner->m_parts.m_pItemContainer));
        static_cast<IUnknown*>(p)->Release();
    }
    // Every interface leads back to the one inner object.
    ASSERT_EQ(t->QueryInterface(IID_IUnknown, &p), S_OK);
    EXPECT_EQ(p, static_cast<IUnknown*>(inner));
    static_cast<IUnknown*>(p)->Release();
    EXPECT_EQ(inner->m_refs, 2u);

    docs.clear();
    EXPECT_EQ(ole2test::RegisteredDropTarget(docWnd), nullptr);
    EXPECT_EQ(ole2test::ExternalLocks(inner), 0);
    EXPECT_GE(ole2test::Disconnects(inner), 1);
}

TEST_F(DropTarget, NoDropTargetWithoutDrops) {
    OleClientDoc* doc = NewDropDoc(FALSE);
    EXPECT_EQ(ole2test::RegisteredDropTarget(docWnd), nullptr);
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(doc->m_pInner->QueryInterface(IID_IDropTarget, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(doc->m_pInner->QueryInterface(IID_IStorage, &p), E_NOINTERFACE);
    EXPECT_EQ(doc->m_pInner->m_refs, 0u);
    EXPECT_EQ(ole2test::ExternalLocks(doc->m_pInner), 0);
}

TEST_F(DropTarget, ItemContainerOffersOnlyLocking) {
    OleClientDoc* doc = NewDropDoc(FALSE);
    IOleItemContainer* c = doc->m_pInner->m_parts.m_pItemContainer;
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(c->GetObject(const_cast<LPSTR>("x"), BINDSPEED_INDEFINITE, nullptr, IID_IUnknown, &p),
              E_NOTIMPL);
    EXPECT_EQ(p, nullptr);
    p = reinterpret_cast<void*>(1);
    EXPECT_EQ(c->GetObjectStorage(const_cast<LPSTR>("x"), nullptr, IID_IStorage, &p), E_NOTIMPL);
    EXPECT_EQ(p, nullptr);
    LPENUMUNKNOWN e = reinterpret_cast<LPENUMUNKNOWN>(1);
    EXPECT_EQ(c->EnumObjects(0, &e), E_NOTIMPL);
    EXPECT_EQ(e, nullptr);
    LPMONIKER mk = reinterpret_cast<LPMONIKER>(1);
    DWORD eaten = 0;
    EXPECT_EQ(c->ParseDisplayName(nullptr, const_cast<LPSTR>("x"), &eaten, &mk), E_NOTIMPL);
    EXPECT_EQ(mk, nullptr);
    EXPECT_EQ(c->IsRunning(const_cast<LPSTR>("x")), E_NOTIMPL);
    EXPECT_EQ(c->LockContainer(TRUE), S_OK);
    EXPECT_TRUE(doc->m_pInner->m_parts.m_pItemContainer->m_locked);
    EXPECT_EQ(c->LockContainer(FALSE), S_OK);
    EXPECT_FALSE(doc->m_pInner->m_parts.m_pItemContainer->m_locked);
}

TEST_F(DropTarget, EffectComesFromTheKeysAlone) {
    OleClientDoc* doc = NewDropDoc();
    IDropTarget* t = ole2test::RegisteredDropTarget(docWnd);
    struct Case {
        DWORD keys, effect;
    } cases[] = {
        {0, DROPEFFECT_MOVE},
        {MK_CONTROL, DROPEFFECT_COPY},
        {MK_SHIFT, DROPEFFECT_MOVE},
        {MK_CONTROL | MK_SHIFT, DROPEFFECT_LINK},
        {MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY},
    };
    for (const Case& c : cases) {
        DWORD effect = DROPEFFECT_COPY; // what OLE offers does not matter
        EXPECT_EQ(t->DragEnter(nullptr, c.keys, At(200, 150), &effect), S_OK);
        EXPECT_EQ(effect, c.effect) << c.keys;
        EXPECT_EQ(Over(t, c.keys, At(200, 150)), c.effect) << c.keys;
        EXPECT_EQ(doc->m_dropEffect, c.effect);
    }
    // The host sees the point in HIMETRIC, y upward made positive.
    POINTL pt = At(64, 48);
    Over(t, 0, pt);
    POINT expect = {int16_t(pt.x), int16_t(pt.y)};
    app->MapPoint(0, &expect, MM_HIMETRIC, MM_TEXT);
    EXPECT_GT(host.lastPoint.x, 0);
    EXPECT_GT(host.lastPoint.y, 0);
    EXPECT_EQ(host.lastPoint.x, expect.x);
    EXPECT_EQ(host.lastPoint.y, -expect.y);
    // 96 pixels to the inch: about 26.5 HIMETRIC units a pixel.
    EXPECT_NEAR(host.lastPoint.x, pt.x * 2540 / 96, 30);
}

TEST_F(DropTarget, RefusedDropQueryStillLeavesTheStoredEffectForDrop) {
    OleClientDoc* doc = NewDropDoc();
    IDropTarget* t = ole2test::RegisteredDropTarget(docWnd);
    host.answer = FALSE;
    EXPECT_EQ(Over(t, MK_CONTROL, At(200, 150)), 0u);
    EXPECT_EQ(doc->m_dropEffect, DWORD(DROPEFFECT_COPY));
    host.calls.clear();
    oletest::FakeServer data; // any object stands for the dropped data
    DWORD effect = 99;
    EXPECT_EQ(t->Drop(reinterpret_cast<LPDATAOBJECT>(&data), 0, At(200, 150), &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    // Drop does not ask again.
    EXPECT_EQ(host.calls, std::vector<std::string>{"Drop"});
    EXPECT_EQ(host.lastData, reinterpret_cast<LPDATAOBJECT>(&data));
    EXPECT_EQ(t->DragLeave(), S_OK);

    // With no effect stored, nothing is dropped.
    doc->m_dropEffect = 0;
    host.calls.clear();
    EXPECT_EQ(t->Drop(nullptr, 0, At(200, 150), &effect), S_OK);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(DropTarget, BandZones) {
    OleClientDoc* doc = NewDropDoc();
    IDropTarget* t = ole2test::RegisteredDropTarget(docWnd);
    RECT c;
    GetClientRect(docWnd, &c);
    ASSERT_EQ(doc->m_scrollInset, 11u);
    struct Case {
        int x, y;
        UINT zone; // 0: outside the band
    } cases[] = {
        {c.right - 5, 150, SCROLL_RIGHT},
        {5, 150, SCROLL_LEFT},
        {200, c.bottom - 5, SCROLL_DOWN},
        {200, 5, SCROLL_UP},
        {c.right - 5, 5, SCROLL_UP},       // a corner goes to the top strip
        {5, c.bottom - 1, SCROLL_DOWN},    // and to the bottom one
        {c.right - 11, 150, SCROLL_RIGHT}, // the band's inner edge
        {c.right - 12, 150, 0},            //
        {20, 20, 0},                       // 20 pixels inside every edge
        {c.right + 3, 150, 0},             // outside the window
    };
    for (const Case& k : cases) {
        DWORD effect = Over(t, 0, At(k.x, k.y));
        if (k.zone) {
            EXPECT_EQ(effect, DROPEFFECT_MOVE | DROPEFFECT_SCROLL) << k.x << "," << k.y;
            EXPECT_EQ(doc->m_scrollZone, k.zone) << k.x << "," << k.y;
            EXPECT_NE(doc->m_scrollStart, 0u);
        } else {
            EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE)) << k.x << "," << k.y;
            EXPECT_EQ(doc->m_scrollStart, 0u);
        }
    }
    EXPECT_EQ(Scrolls(), 0u);
}

TEST_F(DropTarget, ScrollsAfterTheDelayAndRestartsOnANewZone) {
    OleClientDoc* doc = NewDropDoc();
    IDropTarget* t = ole2test::RegisteredDropTarget(docWnd);
    RECT c;
    GetClientRect(docWnd, &c);
    POINTL right = At(c.right - 3, 150), bottom = At(200, c.bottom - 3);

    Over(t, 0, right); // starts the timer only
    win16test::AdvanceClock(499);
    Over(t, 0, right);
    EXPECT_EQ(Scrolls(), 0u);
    win16test::AdvanceClock(1);
    Over(t, 0, right);
    Over(t, 0, right); // the start is not reset: each DragOver scrolls again
    EXPECT_EQ(Scrolls(), 2u);
    EXPECT_EQ(LastScroll(), "Scroll 4 0");

    // A new zone waits its own delay.
    Over(t, 0, bottom);
    EXPECT_EQ(Scrolls(), 2u);
    win16test::AdvanceClock(500);
    Over(t, 0, bottom);
    EXPECT_EQ(Scrolls(), 3u);
    EXPECT_EQ(LastScroll(), "Scroll 2 0");

    // Leaving the band stops the timing; coming back starts it anew.
    Over(t, 0, At(200, 150));
    EXPECT_EQ(doc->m_scrollZone, 1u);
    Over(t, 0, bottom);
    Over(t, 0, bottom);
    EXPECT_EQ(Scrolls(), 3u);
}

TEST_F(DropTarget, BandAndDelayComeFromWinIni) {
    win16test::WriteFile("WIN.INI", "[windows]\nScrollInset=30\nScrollDelay=100\n");
    OleClientDoc* doc = NewDropDoc();
    EXPECT_EQ(doc->m_scrollInset, 30u);
    EXPECT_EQ(doc->m_scrollDelay, 100u);
    IDropTarget* t = ole2test::RegisteredDropTarget(docWnd);
    Over(t, 0, At(25, 150));
    EXPECT_EQ(doc->m_scrollZone, UINT(SCROLL_LEFT));
    win16test::AdvanceClock(100);
    Over(t, 0, At(25, 150));
    EXPECT_EQ(Scrolls(), 1u);
}

} // namespace
