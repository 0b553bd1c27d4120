// Graphics windows made for real in the window manager: their class,
// painting through the port, the mouse in world coordinates, cursors,
// erasing, the palette, the icon when minimised, the stored form, and the
// scroller that moves the world through the port.
#include <applicat.h>
#include <color.h>
#include <gwindow.h>
#include <label.h>
#include <mathrect.h>
#include <picture.h>
#include <point.h>
#include <shapes.h>
#include <space.h>
#include <tools.h>
#include <win16test.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphtest.h"

using namespace graphtest;

namespace {

// Opens real graphics windows against the test platform, drives them with messages, mouse moves
// and paints, then reads back pixels, journals and fields. The GWindows fixture owns the
// application and the opened windows; its Open creates, shows and pumps, so a window has painted
// once before a test goes on. Anything the first paint must show is therefore added to the window
// before Open. Many tests set a 50 percent zoom, where one pixel is two world units, to tell world
// from display coordinates. GScrollers builds on the same fixture and attaches a scroller before
// the window opens.
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);

// A graphics window that keeps what reaches its mouse operations and how
// often it painted.  Its client area is 300 x 200 at (20, 30) on the screen.
class TLogWindow : public TGWindow {
public:
    explicit TLogWindow(TWindowsObject* parent = nullptr, DWORD style = WS_POPUP)
        : TGWindow(parent, "Graphics") {
        // A WS_POPUP window has neither caption nor border, so the client area is the whole
        // window. The pixel and screen positions in the tests count on that.
        Attr.Style = style;
        Attr.X = 20;
        Attr.Y = 30;
        Attr.W = 300;
        Attr.H = 200;
    }
    void MouseDown(TPoint* p, WORD k) override { Log("down", p, k); }
    void MouseDrag(TPoint* p, WORD k) override { Log("drag", p, k); }
    void MouseUp(TPoint* p, WORD k) override { Log("up", p, k); }
    void MouseMove(TPoint* p, WORD k) override { Log("move", p, k); }
    // Passing the call on is needed: the base paints the picture, so without it the pixel checks
    // would find only background.
    void GPaint(TPort* p, TMathRect* update) override {
        ++paints;
        TGWindow::GPaint(p, update);
    }

    // One text per call: operation, world x and y, key flags. A press at world (10,10) with the
    // left button gives "down 10,10 1", MK_LBUTTON being 1.
    std::vector<std::string> log;
    int paints = 0;

private:
    // The point is written out as it arrives, with no conversion here, so the log shows whether
    // the window had already mapped it to world units.
    void Log(const char* what, TPoint* p, WORD k) {
        log.push_back(std::string(what) + " " + std::to_string(p->x) + "," + std::to_string(p->y) +
                      " " + std::to_string(k));
    }
};

// A plain parent that records the erasing it is asked for.
class TEraseParent : public TWindow {
public:
    TEraseParent() : TWindow(nullptr, "Parent") {
        Attr.Style = WS_POPUP;
        Attr.X = Attr.Y = 0;
        Attr.W = 400;
        Attr.H = 300;
    }
    // Keeps the handle only as proof that the message came, then lets the default handling do the
    // erasing. A minimised child relies on it for its background.
    void WMEraseBkgnd(TMessage& Msg) {
        erased.push_back(HDC(Msg.WParam));
        DefWndProc(Msg);
    }
    std::vector<HDC> erased;

    DECLARE_RESPONSE_TABLE(TEraseParent);
};

// The table entry ties WM_ERASEBKGND to the method above, which is not declared as an override;
// other messages go on to TWindow.
DEFINE_RESPONSE_TABLE(TEraseParent, TWindow)
RESPONSE(WM_ERASEBKGND, WMEraseBkgnd)
END_RESPONSE_TABLE;

std::unique_ptr<TBrush> Brush(COLORREF rgb) {
    TColor c(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    return std::make_unique<TBrush>(&c);
}

// A filled rectangle in one colour, outline included.
TRectangle* Filled(int16_t x1, int16_t y1, int16_t x2, int16_t y2, COLORREF rgb) {
    // Returned raw: a test either hands the shape to a picture or deletes it itself. The pen dies
    // when this function returns and the temporary brush at the end of its statement, so the shape
    // has to hold its own copies.
    auto* r = new TRectangle(x1, y1, x2, y2, 0);
    TColor c(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    TPen pen(&c);
    r->SetPen(&pen);
    r->SetBrush(Brush(rgb).get());
    return r;
}

// The pixel space at a zoom: world = display x 100 / percent.
std::unique_ptr<TGraphSpace> Zoomed(int16_t percent) {
    // At 50 percent, display (20,12) is world (40,24), and a shape spanning world 10 to 60 covers
    // display 5 to 30.
    auto s = std::make_unique<TGraphSpace>(uPixels, 1);
    s->SetZoomLevel(percent, percent);
    return s;
}

// Owns the application and the windows that tests open. Windows need the application both to be
// made and to be taken down, so it is created first and destroyed last.
class GWindows : public testing::Test {
protected:
    void SetUp() override {
        TSystemColor::InitColors();
        app = std::make_unique<TApplication>("Test", GetModuleHandle(nullptr), 0, "", 0);
    }
    void TearDown() override {
        // The windows go while the application still lives, and before the cursor table entries
        // that their symbols refer to are freed.
        windows.clear();
        ClearUserCursors();
        app.reset();
    }

    // Made, shown and painted; the fixture deletes it.
    TLogWindow* Open() { return Open(new TLogWindow()); }
    // The fixture takes ownership before the window is made, so a failed creation leaks nothing.
    // Pumping delivers the first paint, which is why a TLogWindow comes back with paints at 1.
    template <class W> W* Open(W* w) {
        windows.emplace_back(w);
        EXPECT_EQ(app->MakeWindow(w), w);
        w->Show(SW_SHOWNORMAL);
        win16test::Pump();
        return w;
    }
    // Forgets a window that deleted itself.
    void Release(TWindowsObject* w) {
        // The entry is not erased but left as a null pointer, which clear() later passes over.
        // Without this the fixture would delete the window a second time.
        for (auto& p : windows)
            if (p.get() == w) (void)p.release();
    }
    // Turns client pixels into the screen positions that mouse input uses. For the default window
    // at (20,30), client (5,5) becomes (25,35).
    static POINT Screen(HWND h, int x, int y) {
        POINT p = {int16_t(x), int16_t(y)};
        ClientToScreen(h, &p);
        return p;
    }
    // Matches only at the start of an entry, so a call is found by its name whatever arguments
    // follow it.
    static bool Journalled(HWND h, const std::string& prefix) {
        for (const auto& l : win16test::WindowJournal(h))
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }

    std::unique_ptr<TApplication> app;
    std::vector<std::unique_ptr<TWindowsObject>> windows;
};

} // namespace

TEST_F(GWindows, OwnClassWithoutIconOrCursor) {
    TLogWindow* w = Open();
    char name[32] = {};
    GetClassName(w->HWindow, name, sizeof name);
    EXPECT_STREQ(name, "VGLWindow");
    WNDCLASS wc = {};
    ASSERT_TRUE(GetClassInfo(GetModuleHandle(nullptr), "VGLWindow", &wc));
    // With no class icon, painting the minimised window is left to the window itself; with no
    // class cursor, Windows does not put a cursor of its own in place of the symbol's on mouse
    // moves.
    EXPECT_EQ(wc.hIcon, 0);
    EXPECT_EQ(wc.hCursor, 0);
    // Windows sends double-click messages only to classes with this style.
    EXPECT_TRUE(wc.style & CS_DBLCLKS);
    EXPECT_EQ(w->cursor, 1);
    EXPECT_EQ(w->picture->count, 0);
    EXPECT_EQ(w->port->kind, pkNone);
}

TEST_F(GWindows, PaintDrawsThePictureInTheWindowsSpace) {
    TLogWindow* w = new TLogWindow();
    w->picture->Add(Filled(10, 10, 60, 40, kRed));
    Open(w);
    HWND h = w->HWindow;
    // Unzoomed, pixels and world units agree: (30,20) lies in the rectangle from (10,10) to
    // (60,40), and (100,100) does not.
    EXPECT_EQ(win16test::WindowPixel(h, 30, 20), kRed);
    EXPECT_EQ(win16test::WindowPixel(h, 100, 100), kWhite);
    // The port is tied to the window only while it paints.
    EXPECT_EQ(w->port->kind, pkNone);
    EXPECT_EQ(w->port->hdc, 0);

    w->SetSpace(Zoomed(50).get());
    w->Invalidate();
    win16test::Pump();
    // Display (20,12) is world (40,24), inside the rectangle. Display (40,30) is world (80,60),
    // outside it, though it was red before the zoom, so white there proves both the scaling and
    // the erasing.
    EXPECT_EQ(win16test::WindowPixel(h, 20, 12), kRed);
    EXPECT_EQ(win16test::WindowPixel(h, 40, 30), kWhite);
}

TEST_F(GWindows, PortTiedToTheWindowStaysTiedThroughAPaint) {
    TLogWindow* w = Open();
    // Counted before the port takes its context, so that the comparison at the end shows it was
    // given back.
    int before = win16test::OpenDCs();
    TPort* port = w->port;
    ASSERT_TRUE(port->Associate(w));
    EXPECT_EQ(port->kind, pkWindow);
    HDC dc = port->hdc;
    ASSERT_NE(dc, 0);
    TRectangle* r = Filled(50, 50, 70, 70, kBlue);
    // Drawn straight through the port, outside any paint message; the shape is in no picture and
    // so is deleted here.
    r->Draw(port);
    delete r;
    EXPECT_EQ(win16test::WindowPixel(w->HWindow, 60, 60), kBlue);
    // Without a rectangle the update clip is the window's client area.
    TMathRect part(10, 10, 20, 20);
    // A small clip is set first, so that the null call has something to widen. The journal is
    // cleared in between to leave only what the null call selects.
    port->SetUpdateRect(&part);
    win16test::ClearJournal(dc);
    port->SetUpdateRect(nullptr);
    RECT client;
    GetClientRect(w->HWindow, &client);
    auto j = win16test::Journal(dc);
    // For the 300 x 200 client area this reads "SelectClipRgn(0,0,300,200)".
    std::string selected = "SelectClipRgn(0,0," + std::to_string(client.right) + "," +
                           std::to_string(client.bottom) + ")";
    EXPECT_NE(std::find(j.begin(), j.end(), selected), j.end()) << selected;

    w->Invalidate();
    win16test::Pump();
    // One paint from Open and one from the Invalidate above. The paint must leave the existing tie
    // and context in place, where an untied port goes back to pkNone.
    EXPECT_EQ(w->paints, 2);
    EXPECT_EQ(port->kind, pkWindow);
    EXPECT_EQ(port->hdc, dc);
    EXPECT_EQ(port->pAssociated, w);

    // A port on a printer stays there; a missing window is refused.
    port->kind = pkPrinter;
    EXPECT_TRUE(port->Associate(w));
    EXPECT_EQ(port->hdc, dc);
    // The kind is put back before the window shuts down, since the port really holds a window
    // context.
    port->kind = pkWindow;
    EXPECT_FALSE(port->Associate(static_cast<TGWindow*>(nullptr)));

    // Shutting the window down gives the context back first.
    Release(w);
    // The window deletes itself here, so the fixture had to let go of it first and w must not be
    // used afterwards.
    w->ShutDownWindow();
    EXPECT_EQ(win16test::OpenDCs(), before);
    EXPECT_EQ(win16test::WindowCount(), 0);
}

TEST_F(GWindows, MouseArrivesInWorldCoordinates) {
    TLogWindow* w = Open();
    w->SetSpace(Zoomed(50).get());
    HWND h = w->HWindow;
    // At 50 percent client (5,5) is world (10,10) and client (15,25) is world (30,50), the numbers
    // expected in the log.
    POINT a = Screen(h, 5, 5), b = Screen(h, 15, 25);

    win16test::MoveMouse(a.x, a.y);
    win16test::MouseDown();
    win16test::Pump();
    // Capture keeps mouse messages coming to the window when a drag leaves it, and must end with
    // the release.
    EXPECT_EQ(GetCapture(), h);
    // A press while the button is held is not a new one.
    SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 7));
    win16test::MoveMouse(b.x, b.y);
    win16test::MouseUp();
    win16test::Pump();
    EXPECT_EQ(GetCapture(), 0);
    // A release with no press before it must not be reported. Had it been, the log would end with
    // "up 2,2 0"; the extra press above would have shown as "down 14,14 1".
    SendMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(w->log, (std::vector<std::string>{"move 10,10 0", "down 10,10 1", "drag 30,50 1",
                                                "up 30,50 0"}));
}

TEST_F(GWindows, CursorSymbolsShowTheirCursors) {
    // The first four symbols have system cursors of their own. The other four fall back to the
    // arrow; 20 is a user symbol for which this test has added nothing.
    struct Case {
        TSymCursor symbol;
        LPCSTR shown;
    } cases[] = {
        {3, IDC_IBEAM}, {5, IDC_WAIT},   {7, IDC_CROSS},  {11, IDC_SIZE},
        {0, IDC_ARROW}, {20, IDC_ARROW}, {13, IDC_ARROW}, {200, IDC_ARROW},
    };
    TLogWindow* w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        // Clearing the cursor first makes each case show its own result. Otherwise an arrow left
        // by one case would satisfy the next, since several expect the arrow.
        SetCursor(0);
        w->SetGCursor(c.symbol);
        EXPECT_EQ(w->cursor, c.symbol);
        EXPECT_TRUE(win16test::IsSystemCursor(GetCursor(), c.shown));
    }
    // Moving the mouse over the window shows its cursor again.
    w->SetGCursor(3);
    SetCursor(0);
    POINT p = Screen(w->HWindow, 40, 40);
    win16test::MoveMouse(p.x, p.y);
    win16test::Pump();
    EXPECT_TRUE(win16test::IsSystemCursor(GetCursor(), IDC_IBEAM));
    // A hidden window only keeps the symbol.
    ShowWindow(w->HWindow, SW_HIDE);
    SetCursor(0);
    w->SetGCursor(7);
    // Still the null cursor set above, so the hidden window did not touch what the screen shows.
    EXPECT_EQ(GetCursor(), 0);
    EXPECT_EQ(w->cursor, 7);
}

TEST_F(GWindows, CursorPositionAndFenceInWorldCoordinates) {
    TLogWindow* w = Open();
    w->SetSpace(Zoomed(50).get());
    TPoint target(100, 60);
    w->SetGCursorPos(&target);
    POINT screen;
    GetCursorPos(&screen);
    // World (100,60) is client (50,30) at this zoom, and the window's origin (20,30) is added.
    // GetGCursorPos has to take the same way back.
    EXPECT_EQ(screen.x, 20 + 50);
    EXPECT_EQ(screen.y, 30 + 30);
    TPoint back(0, 0);
    w->GetGCursorPos(back);
    EXPECT_EQ(back.x, 100);
    EXPECT_EQ(back.y, 60);

    TMathRect fence(20, 40, 200, 100);
    w->FenceCursor(&fence);
    RECT clip;
    GetClipCursor(&clip);
    // Halving the fence gives client (10,20) to (100,50); adding the origin gives screen (30,50)
    // to (120,80).
    EXPECT_EQ(clip.left, 30);
    EXPECT_EQ(clip.top, 50);
    EXPECT_EQ(clip.right, 120);
    EXPECT_EQ(clip.bottom, 80);
    // The clip rectangle excludes its right and bottom edges, so the cursor stops at screen
    // (119,79). That is client (99,49) and world (198,98), just inside the fence.
    SetCursorPos(400, 400);
    w->GetGCursorPos(back);
    EXPECT_LT(back.x, 200);
    EXPECT_LT(back.y, 100);
    // The clip holds for the whole screen, not just this window, so it must be lifted before the
    // cursor can reach (400,400) again.
    w->FreeCursor();
    SetCursorPos(400, 400);
    GetCursorPos(&screen);
    EXPECT_EQ(screen.x, 400);
}

TEST_F(GWindows, OwnBrushErasesTheWholeClipBox) {
    TLogWindow* w = Open();
    HWND h = w->HWindow;
    auto green = Brush(kGreen);
    w->SetBrush(green.get());
    // The window holds a brush of its own, so the caller's can go at any time.
    EXPECT_NE(w->brush, green.get());
    w->Invalidate();
    win16test::Pump();
    EXPECT_EQ(win16test::WindowPixel(h, 0, 0), kGreen);
    // The last pixel of a 300 x 200 client area; with (0,0) it shows that the erasing reaches
    // opposite corners.
    EXPECT_EQ(win16test::WindowPixel(h, 299, 199), kGreen);

    // A brush that cannot be made erases nothing.
    HDC dc = GetDC(h);
    win16test::ClearJournal(dc);
    // The erase handler has to make a GDI brush, and this makes that fail. The answer 0 tells
    // Windows the background is not erased; the same message succeeds next time, so one failure
    // does not stick.
    win16test::FailNextGdiObject();
    EXPECT_EQ(SendMessage(h, WM_ERASEBKGND, WPARAM(dc), 0), 0);
    EXPECT_TRUE(win16test::Journal(dc).empty());
    EXPECT_EQ(SendMessage(h, WM_ERASEBKGND, WPARAM(dc), 0), 1);
    ReleaseDC(h, dc);

    // With no brush of its own the window goes back to its default white background.
    w->SetBrush(nullptr);
    EXPECT_EQ(w->brush, nullptr);
    w->Invalidate();
    win16test::Pump();
    EXPECT_EQ(win16test::WindowPixel(h, 0, 0), kWhite);
}

TEST_F(GWindows, MinimisedWindowPaintsItsIconOnItsParentsBackground) {
    auto* parent = Open(new TEraseParent());
    TLogWindow* w = new TLogWindow(parent, WS_CHILD | WS_VISIBLE);
    w->picture->Add(Filled(0, 0, 100, 100, kBlue));
    TIcon red(0, 0, "REDICON");
    w->SetIcon(&red);
    Open(w);
    Release(w); // the parent deletes its child
    HWND h = w->HWindow;
    EXPECT_EQ(win16test::WindowPixel(h, 20, 20), kBlue);

    // Drops what the parent erased while opening, so any entry found later comes from the
    // minimised child's paint.
    parent->erased.clear();
    ShowWindow(h, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(h));
    w->Invalidate();
    win16test::Pump();
    EXPECT_FALSE(parent->erased.empty());
    EXPECT_EQ(win16test::WindowPixel(h, 5, 5), kRed);
    // This point was blue from the picture before; minimised, the window must paint the icon in
    // place of the picture.
    EXPECT_NE(win16test::WindowPixel(h, 20, 20), kBlue);

    // Without an icon of its own, the application's.
    w->SetIcon(nullptr);
    w->Invalidate();
    win16test::Pump();
    HDC screen = GetDC(0);
    HDC mem = CreateCompatibleDC(screen);
    // Made from the screen's context because a new memory context holds a monochrome bitmap, and a
    // bitmap compatible with that would lose the colours.
    HBITMAP bits = CreateCompatibleBitmap(screen, 32, 32);
    HGDIOBJ old = SelectObject(mem, bits);
    // The icon's transparent pixels show what lies beneath, so the reference needs the same white
    // as the parent's background for all 32 x 32 pixels to match.
    PatBlt(mem, 0, 0, 32, 32, WHITENESS);
    DrawIcon(mem, 0, 0, LoadIcon(0, IDI_APPLICATION));
    int differ = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            differ += win16test::WindowPixel(h, x, y) != win16test::Pixel(mem, x, y);
    EXPECT_EQ(differ, 0);
    // GDI does not delete a bitmap that is still selected into a context, so the old one goes back
    // first.
    SelectObject(mem, old);
    DeleteObject(bits);
    DeleteDC(mem);
    ReleaseDC(0, screen);
}

TEST_F(GWindows, DragIconIsTheWindowsIconResource) {
    TLogWindow* w = Open();
    HWND h = w->HWindow;
    TIcon red(0, 0, "REDICON");
    w->SetIcon(&red);
    // The icon handle returned here passes to the test, which destroys it below.
    HICON got = HICON(SendMessage(h, WM_QUERYDRAGICON, 0, 0));
    ASSERT_NE(got, 0);
    HDC screen = GetDC(0);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bits = CreateCompatibleBitmap(screen, 32, 32);
    HGDIOBJ old = SelectObject(mem, bits);
    DrawIcon(mem, 0, 0, got);
    EXPECT_EQ(win16test::Pixel(mem, 8, 8), kRed);
    SelectObject(mem, old);
    DeleteObject(bits);
    DeleteDC(mem);
    ReleaseDC(0, screen);
    DestroyIcon(got);

    w->SetIcon(nullptr);
    // A zero answer makes Windows show its default cursor while the icon is dragged.
    EXPECT_EQ(SendMessage(h, WM_QUERYDRAGICON, 0, 0), 0);
}

TEST_F(GWindows, PaletteIsRealisedUnlessTheWindowCausedTheChange) {
    TLogWindow* w = Open();
    HWND h = w->HWindow;
    TPalette palette(10, 10);
    palette.Add(new TColor(10, 20, 30));
    palette.Add(new TColor(40, 50, 60));
    w->port->SetPalette(&palette);
    // Taken once the port has its palette, so the later comparison shows that handling the
    // messages left no GDI object behind.
    int objects = win16test::GdiObjectCount();
    win16test::ClearWindowJournal(h);

    // The message names the window that caused the change. Realising again in answer to its own
    // change could set off another such message, and so on without end.
    SendMessage(h, WM_PALETTECHANGED, WPARAM(h), 0);
    EXPECT_TRUE(win16test::WindowJournal(h).empty());

    // Any value other than the window's own handle stands for another window as the cause.
    SendMessage(h, WM_PALETTECHANGED, WPARAM(h) + 1, 0);
    EXPECT_TRUE(Journalled(h, "RealizePalette"));
    win16test::ClearWindowJournal(h);
    // The display has no palette to change: nothing to repaint.
    EXPECT_EQ(SendMessage(h, WM_QUERYNEWPALETTE, 0, 0), 0);
    EXPECT_TRUE(Journalled(h, "RealizePalette"));
    EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
    EXPECT_EQ(win16test::GdiObjectCount(), objects);

    w->port->SetPalette(nullptr);
    win16test::ClearWindowJournal(h);
    SendMessage(h, WM_QUERYNEWPALETTE, 0, 0);
    EXPECT_TRUE(win16test::WindowJournal(h).empty());
}

TEST_F(GWindows, SystemColourChangeRereadsTheColours) {
    TLogWindow* w = Open();
    // An unusual colour, so finding it in the table shows that the table was read again after the
    // change.
    win16test::SetSysColor(COLOR_WINDOW, RGB(1, 2, 3));
    SendMessage(w->HWindow, WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_NE(
        std::find(std::begin(TSystemColor::Colors), std::end(TSystemColor::Colors), RGB(1, 2, 3)),
        std::end(TSystemColor::Colors));
}

TEST_F(GWindows, SetClientRectResizesAndRepaintsEvenWhenUnchanged) {
    TLogWindow* w = Open();
    HWND h = w->HWindow;
    RECT before;
    GetWindowRect(h, &before);
    TMathRect same(before.left, before.top, before.right, before.bottom);
    int paints = w->paints;
    w->SetClientRect(&same);
    win16test::Pump();
    // The rectangle equals the current one, and moving a window to where it already is normally
    // repaints nothing; the extra paint has to be asked for.
    EXPECT_GT(w->paints, paints);
    RECT after;
    GetWindowRect(h, &after);
    EXPECT_TRUE(EqualRect(&before, &after));

    TMathRect bigger(10, 20, 210, 120);
    w->SetClientRect(&bigger);
    GetWindowRect(h, &after);
    // With no border the window takes exactly the rectangle given: 200 x 100 at (10,20).
    EXPECT_EQ(after.left, 10);
    EXPECT_EQ(after.top, 20);
    EXPECT_EQ(after.right, 210);
    EXPECT_EQ(after.bottom, 120);
    // A null rectangle changes nothing, as the display rectangle of 200 x 100 read next confirms.
    w->SetClientRect(nullptr);
    TMathRect shown(0, 0, 0, 0);
    w->GetDisplayRect(shown);
    EXPECT_EQ(shown.Right(), 200);
    EXPECT_EQ(shown.Bottom(), 100);

    // Without a window there is nothing to show.
    TGWindow unmade(nullptr, "Unmade");
    unmade.SetClientRect(&bigger);
    // The rectangle still holds 200 x 100 from the call above, so zeros prove that it is reset
    // even without a window.
    unmade.GetDisplayRect(shown);
    EXPECT_EQ(shown.Right(), 0);
    EXPECT_EQ(shown.Bottom(), 0);
}

TEST_F(GWindows, StoredFormCarriesUserCursors) {
    // A built-in symbol is stored as its word alone. A user symbol is followed by a kind word, 0
    // for a counted name or 1 for an integer identifier: 30 with resource 500 gives 1E 00 01 00 F4
    // 01.
    struct Case {
        TSymCursor symbol;
        LPCSTR entry; // what the cursor table holds for it
        std::string tail;
    } cases[] = {
        {7, nullptr, Word(7)},
        {20, "HANDCUR", Word(20) + Word(0) + Counted("HANDCUR")},
        {30, MAKEINTRESOURCE(500), Word(30) + Word(1) + Word(500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        if (c.entry) TPort::AddSymCursor(c.symbol, c.entry);
        TGWindow w(nullptr, "Stored");
        w.SetGCursor(c.symbol);
        std::string bytes = Stored(&w);
        std::string end = c.tail + '\0' + '\0' + ']'; // no brush, no icon
        // Must stop the test when it fails: the subtraction below is unsigned and would wrap, and
        // substr would throw.
        ASSERT_GE(bytes.size(), end.size());
        EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end);
    }
}

TEST_F(GWindows, RoundTripEntersTheNamedCursorAndShowsIt) {
    TPort::AddSymCursor(20, "HANDCUR");
    auto w = std::make_unique<TLogWindow>();
    w->SetGCursor(20);
    w->picture->Add(Filled(10, 10, 60, 40, kRed));
    w->SetSpace(Zoomed(50).get());
    auto green = Brush(kGreen);
    w->SetBrush(green.get());
    TIcon red(0, 0, "REDICON");
    w->SetIcon(&red);
    w->Scroller = new TGScroller(w.get(), 2, 3, 100, 200);
    std::string bytes = Stored(w.get());
    // Both the window and the cursor table entry are gone before reading, so the name found in
    // slot 20 later can only come from the stream.
    w.reset();
    ClearUserCursors();

    Read<TGWindow> r(bytes);
    ASSERT_TRUE(r.is.good());
    TGWindow* back = r.obj.release();
    EXPECT_STREQ(TPort::SymCursors[20], "HANDCUR");
    EXPECT_EQ(back->cursor, 20);
    EXPECT_EQ(back->buttonDown, 0);
    EXPECT_EQ(back->picture->count, 1);
    EXPECT_EQ(back->space->zoom->x, 50);
    ASSERT_NE(back->brush, nullptr);
    ASSERT_NE(back->icon, nullptr);
    EXPECT_STREQ(back->icon->resource, "REDICON");
    auto* scroller = dynamic_cast<TGScroller*>(back->Scroller);
    ASSERT_NE(scroller, nullptr);
    // The scroller has to point at the window just read, not at the one it was stored from.
    EXPECT_EQ(scroller->Window, back);
    EXPECT_EQ(scroller->XUnit, 2);
    EXPECT_EQ(scroller->YRange, 200);

    Open(back);
    HWND h = back->HWindow;
    EXPECT_EQ(win16test::WindowPixel(h, 0, 0), kGreen);
    // Display (10,8) is world (20,16), inside the red rectangle, so the stored zoom is in force
    // when the window paints.
    EXPECT_EQ(win16test::WindowPixel(h, 10, 8), kRed);
    POINT p = Screen(h, 40, 40);
    win16test::MoveMouse(p.x, p.y);
    win16test::Pump();
    // Loading the same cursor resource again gives the same shared handle, so the handles can be
    // compared directly.
    HCURSOR hand = LoadCursor(GetModuleHandle(nullptr), "HANDCUR");
    ASSERT_NE(hand, 0);
    EXPECT_EQ(GetCursor(), hand);
}

TEST_F(GWindows, DamagedStoredFormsFailTheStream) {
    TPort::AddSymCursor(30, MAKEINTRESOURCE(500));
    TGWindow w(nullptr, "Stored");
    w.SetGCursor(30);
    std::string good = Stored(&w);
    std::string badKind = good;
    // The form ends with symbol, kind and identifier, two bytes each, then two null pointers and
    // ']'. Seven from the end is the low byte of the kind, so 1 becomes 7. Cutting six bytes, as
    // the second case does, ends the stream halfway through that word.
    badKind[good.size() - 7] = 7; // the kind word before the identifier
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"unknown resource kind", badKind},
        {"cut short", good.substr(0, good.size() - 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Read<TGWindow> r(c.bytes);
        EXPECT_TRUE(r.is.fail());
    }
}

// ---- the scroller ----

namespace {

class GScrollers : public GWindows {
protected:
    // The scroller is attached before Open, so its page size is ready on return. A caller may pass
    // a window it has already filled or placed.
    TLogWindow* OpenScrolled(int16_t xUnit, int16_t yUnit, int32_t xRange, int32_t yRange,
                             TLogWindow* w = nullptr) {
        if (!w) w = new TLogWindow();
        w->Scroller = new TGScroller(w, xUnit, yUnit, xRange, yRange);
        return Open(w);
    }
    // 100 x 100 with room on the screen for the mouse far around it; lines
    // of 10 and pages of 100 world units.
    TLogWindow* OpenInTheMiddle() {
        // The tests go up to 500 beyond the window's edges: from 520 - 500 = 20 to 620 + 500 =
        // 1120, which both screen dimensions have to hold or the cursor would be stopped short.
        win16test::SetSystemMetric(SM_CXSCREEN, 1600);
        win16test::SetSystemMetric(SM_CYSCREEN, 1200);
        TLogWindow* w = new TLogWindow();
        w->Attr.X = 520;
        w->Attr.Y = 520;
        w->Attr.W = 100;
        w->Attr.H = 100;
        OpenScrolled(1, 1, 5000, 5000, w);
        // Set after opening, which works out a page size by itself.
        w->Scroller->XLine = w->Scroller->YLine = 10;
        w->Scroller->XPage = w->Scroller->YPage = 100;
        return w;
    }
};

} // namespace

TEST_F(GScrollers, PageIsTheClientAreaInWorldUnits) {
    TLogWindow* w = OpenScrolled(10, 20, 100, 100);
    TScroller* s = w->Scroller;
    // A client width of 300 counts as 301, so units of 10 give 30 - 1 = 29; vertically 201 / 20 -
    // 1 = 9. At 50 percent the same window shows 600 x 400 world units, giving 59 and 19.
    EXPECT_EQ(s->XPage, 301 / 10 - 1);
    EXPECT_EQ(s->YPage, 201 / 20 - 1);
    w->SetSpace(Zoomed(50).get());
    s->SetPageSize();
    EXPECT_EQ(s->XPage, 601 / 10 - 1);
    EXPECT_EQ(s->YPage, 401 / 20 - 1);
}

TEST_F(GScrollers, ScrollToMovesTheWorldThroughThePort) {
    TLogWindow* w = new TLogWindow();
    w->picture->Add(Filled(0, 150, 50, 200, kRed));
    OpenScrolled(1, 1, 500, 500, w);
    HWND h = w->HWindow;
    TScroller* s = w->Scroller;
    EXPECT_EQ(win16test::WindowPixel(h, 10, 160), kRed);

    // Less than a page: painted at once.
    s->ScrollTo(0, 100);
    EXPECT_EQ(s->YPos, 100);
    EXPECT_EQ(w->space->mapping->Top(), 100);
    EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
    EXPECT_EQ(win16test::WindowPixel(h, 10, 60), kRed);
    EXPECT_EQ(win16test::WindowPixel(h, 10, 160), kWhite);

    // A page or more: the whole window is repainted later.
    s->ScrollTo(0, 400);
    EXPECT_TRUE(GetUpdateRect(h, nullptr, FALSE));
    win16test::Pump();
    EXPECT_EQ(w->space->mapping->Top(), 400);
    // Repainted whole at a scrolled position, the world lands where it did.
    s->ScrollTo(0, 100);
    win16test::Pump();
    EXPECT_EQ(win16test::WindowPixel(h, 10, 60), kRed);
    EXPECT_EQ(win16test::WindowPixel(h, 10, 160), kWhite);

    // Beyond the range: to the range.
    s->ScrollTo(9999, -5);
    EXPECT_EQ(s->XPos, 500);
    EXPECT_EQ(s->YPos, 0);
    win16test::Pump();
    EXPECT_EQ(w->space->mapping->Left(), 500);
    EXPECT_EQ(w->space->mapping->Top(), 0);

    // To where it is: nothing.
    win16test::ClearWindowJournal(h);
    int paints = w->paints;
    s->ScrollTo(500, 0);
    win16test::Pump();
    EXPECT_EQ(w->paints, paints);
    EXPECT_TRUE(win16test::WindowJournal(h).empty());
}

TEST_F(GScrollers, AutoScrollStepsGrowWithTheDistanceOutside) {
    TLogWindow* w = OpenInTheMiddle();
    TScroller* s = w->Scroller;

    // The step is the distance in whole lines of 10, at least one line and at most a page of 100:
    // 25 gives 20, 3 gives 10 and 500 gives 100, with the sign kept.
    struct Case {
        bool vertical;
        int distance; // world units beyond the edge; negative: above or left
        int step;
    } cases[] = {
        {true, 25, 20},     {true, 500, 100}, {true, 3, 10},   {true, -25, -20},
        {true, -500, -100}, {true, -3, -10},  {false, 25, 20}, {false, -500, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vertical) + " " + std::to_string(c.distance));
        // Starting again from 1000 keeps the cases independent, and is far enough from 0 and 5000
        // that no step is cut off by the range.
        s->ScrollTo(1000, 1000);
        // Beyond the right or bottom edge the distance is added to the size of 100, so 25 becomes
        // client 125; above or left, the negative distance is the client coordinate itself.
        int along = c.distance > 0 ? 100 + c.distance : c.distance;
        POINT p = c.vertical ? Screen(w->HWindow, 50, along) : Screen(w->HWindow, along, 50);
        SetCursorPos(p.x, p.y);
        s->AutoScroll();
        EXPECT_EQ(c.vertical ? s->YPos - 1000 : s->XPos - 1000, c.step);
        // The mouse is at 50 on the other axis, inside the window, so that position must not move.
        EXPECT_EQ(c.vertical ? s->XPos : s->YPos, 1000);
    }

    s->AutoMode = FALSE;
    s->ScrollTo(1000, 1000);
    s->AutoScroll();
    EXPECT_EQ(s->YPos, 1000);
}

TEST_F(GScrollers, DraggingOutsideTheWindowScrollsIt) {
    TLogWindow* w = OpenInTheMiddle();
    HWND h = w->HWindow;
    TScroller* s = w->Scroller;
    ASSERT_TRUE(s->AutoMode);
    s->ScrollTo(1000, 1000);
    // Pumping after each move delivers it as its own message, so each call can scroll only once.
    auto moveTo = [&](int x, int y) {
        POINT p = Screen(h, x, y);
        win16test::MoveMouse(p.x, p.y);
        win16test::Pump();
    };

    moveTo(50, 50);
    win16test::MouseDown();
    win16test::Pump();
    moveTo(50, 125); // 25 below: two lines a move
    EXPECT_EQ(s->YPos, 1020);
    // One pixel further makes it a new move; 26 is still two whole lines, so another 20 is added.
    moveTo(50, 126);
    EXPECT_EQ(s->YPos, 1040);
    moveTo(-500, 50); // far to the left: a page
    // 500 to the left is capped at a page, 1000 - 100 = 900. The mouse is level with the window
    // again, so YPos stays at 1040.
    EXPECT_EQ(s->XPos, 900);
    EXPECT_EQ(s->YPos, 1040);
    // The move that scrolled must still reach the window's own drag operation.
    EXPECT_EQ(w->log.back().rfind("drag ", 0), 0u);

    // Released, the mouse moves without scrolling.
    win16test::MouseUp();
    win16test::Pump();
    moveTo(50, 50);
    moveTo(50, 125);
    EXPECT_EQ(s->XPos, 900);
    EXPECT_EQ(s->YPos, 1040);
}
