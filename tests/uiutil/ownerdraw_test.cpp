// Owner-drawn buttons and list boxes, drawn through real WM_DRAWITEM
// messages and checked on the pixels; the hourglass cursor.
#include <dialog.h>
#include <gtest/gtest.h>
#include <hostapp.h>
#include <ownerdraw.h>
#include <win16test.h>
#include <window.h>

#include <memory>
#include <set>
#include <string>

namespace {

// Shows owner-drawn controls in real windows and judges them by the pixels they leave. For the
// button tests, Make puts a TIconButton on a fresh TPanel and pumps the queue, so the button is
// painted when it returns. The button is 60 by 30, and the coordinates in the tests rest on that
// size. A test that calls Make again deletes the panel and clears the pointer first, while
// TearDown deletes the one left at the end. This message is the one a button sends its panel for
// the keys it passes on.
const UINT kOwnerMsg = WM_USER + 5;

// A parent whose class background is chosen by the test.
class TPanel : public TWindow {
public:
    TPanel(const char* AClass, WORD ABackground)
        : TWindow(nullptr, "Panel"), className(AClass), background(ABackground) {
        Attr.W = 200;
        Attr.H = 100;
    }
    LPSTR GetClassName() override { return const_cast<LPSTR>(className); }
    void GetWindowClass(WNDCLASS& wc) override {
        TWindow::GetWindowClass(wc);
        // The word is a system colour index plus 1, a brush handle, or 0 for no background.
        wc.hbrBackground = HBRUSH(background);
    }
    void DefWndProc(TMessage& Msg) override {
        if (Msg.Message == kOwnerMsg) {
            // The character comes in WParam, the state of the Shift key in LParam.
            ownerChars.push_back(int(Msg.WParam));
            ownerShift.push_back(int(Msg.LParam));
        }
        TWindow::DefWndProc(Msg);
    }
    const char* className;
    WORD background;
    std::vector<int> ownerChars, ownerShift;
};

// The caller owns the bitmap and has to delete it.
HBITMAP SolidBitmap(int w, int h, COLORREF c) {
    HDC screen = GetDC(0);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // would yield another of that kind.
    HBITMAP bm = CreateCompatibleBitmap(screen, w, h);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bm);
    RECT r = {0, 0, int16_t(w), int16_t(h)};
    HBRUSH b = CreateSolidBrush(c);
    FillRect(mem, &r, b);
    DeleteObject(b);
    // A bitmap can be selected into one device context at a time, so it is taken out before the
    // caller draws with it.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(0, screen);
    return bm;
}

const COLORREF kRed = RGB(255, 0, 0);

class OwnerDraw : public testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<THostApp>("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
    }
    void TearDown() override {
        // The panel goes before the application object; deleting a null pointer, after a test
        // cleaned up itself, does nothing.
        delete panel;
        app.reset();
    }
    // A 60 x 30 button at (10, 10) of a shown panel.
    TIconButton* Make(BITMAPPOS pos, HBITMAP up, HBITMAP down, const char* text = "Go",
                      WORD background = COLOR_BTNFACE + 1, UINT ownerMsg = 0) {
        // Counts across the tests, giving each panel a class name of its own. A registered class
        // keeps its background brush, so a reused name could bring back an earlier one.
        static int n = 0;
        classes.push_back("IconPanel" + std::to_string(++n));
        panel = new TPanel(classes.back().c_str(), background);
        auto* b = new TIconButton(panel, 10, text, 10, 10, 60, 30, pos, up, down, ownerMsg, FALSE);
        // The low four bits hold the button type. They are replaced before MakeWindow creates the
        // window, which takes its style from here.
        b->Attr.Style = (b->Attr.Style & ~0x0FL) | BS_OWNERDRAW;
        EXPECT_EQ(app->MakeWindow(panel), panel);
        ShowWindow(panel->HWindow, SW_SHOW);
        win16test::Pump();
        return b;
    }
    // The top-left pixel of a colour in the button, or (-1, -1).
    std::pair<int, int> Find(HWND h, COLORREF c) {
        // Goes row by row from the top, so for a solid rectangle the first match is its top left
        // corner.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 60; ++x)
                if (win16test::WindowPixel(h, x, y) == c) return {x, y};
        return {-1, -1};
    }
    std::unique_ptr<THostApp> app;
    TPanel* panel = nullptr;
    std::vector<std::string> classes;
};

} // namespace

TEST_F(OwnerDraw, StickyButtonStaysDownUntilForcedUp) {
    TIconButton* b = Make(0, 0, 0);
    HWND h = b->HWindow;
    b->MakeSticky(TRUE);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Light at the top left and shadow at the bottom right make the button look raised; pressed,
    // the top left turns to shadow two pixels deep.
    EXPECT_EQ(win16test::WindowPixel(h, 1, 1), light);
    EXPECT_EQ(win16test::WindowPixel(h, 57, 27), shadow);

    win16test::Click(h, 20, 15);
    win16test::Pump();
    EXPECT_TRUE(b->ForcedDown);
    EXPECT_TRUE(b->DrawnDown);
    EXPECT_EQ(win16test::WindowPixel(h, 1, 1), shadow);
    EXPECT_EQ(win16test::WindowPixel(h, 2, 2), shadow);

    b->ForceDown(FALSE);
    // The repaint happens in this pump, so DrawnDown and the pixel are read after it.
    win16test::Pump();
    EXPECT_FALSE(b->DrawnDown);
    EXPECT_EQ(win16test::WindowPixel(h, 1, 1), light);
    // Asking for the state the button already has must not invalidate it.
    b->ForceDown(FALSE);
    RECT r;
    EXPECT_FALSE(GetUpdateRect(h, &r, FALSE)); // nothing to repaint

    b->ForceDown(TRUE);
    win16test::Pump();
    EXPECT_EQ(win16test::WindowPixel(h, 1, 1), shadow);
}

TEST_F(OwnerDraw, BitmapPlacesUpAndDown) {
    struct Case {
        BITMAPPOS pos;
        int w, h;
        std::pair<int, int> up, down;
    };
    // v = (29 - H + 1) / 2, h = (59 - W + 1) / 2; pressed moves by 2, and
    // the centred bitmap once more down.
    const Case cases[] = {
        {0, 8, 8, {11, 11}, {13, 13}},
        {BITMAPPOS_RIGHT, 8, 8, {59 - 11 - 8, 11}, {59 - 11 - 8 + 2, 13}},
        {BITMAPPOS_CENTER, 8, 8, {26, 11}, {28, 15}},
        {BITMAPPOS_TOP, 8, 8, {26, 26}, {28, 28}},
        {0, 8, 40, {0, 0}, {2, 2}}, // taller than the button: from the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.pos << " height " << c.h);
        HBITMAP bm = SolidBitmap(c.w, c.h, kRed);
        // The empty caption leaves the bitmap as the one thing drawn on the face.
        TIconButton* b = Make(c.pos, bm, 0, "");
        // An 8 by 8 bitmap gives v = (29 - 8 + 1) / 2 = 11 and h = (59 - 8 + 1) / 2 = 26, so
        // centred it starts at (26, 11) and pressed at (28, 11 + 2 + 2). At height 40 v would be
        // -5, and 0 is used.
        EXPECT_EQ(Find(b->HWindow, kRed), c.up);
        b->ForceDown(TRUE);
        win16test::Pump();
        EXPECT_EQ(Find(b->HWindow, kRed), c.down);
        delete panel;
        panel = nullptr;
        // The button does not own its bitmap, which is deleted after the panel whose button draws
        // with it.
        DeleteObject(bm);
    }
}

TEST_F(OwnerDraw, BackgroundOfTheParentsClassFillsTheCorners) {
    // An unusual face colour, so that the corner can be recognised as coming from the system
    // colour.
    win16test::SetSysColor(COLOR_BTNFACE, RGB(10, 200, 10));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    struct Case {
        WORD background;
        COLORREF corner;
    } cases[] = {{COLOR_BTNFACE + 1, RGB(10, 200, 10)},
                 {WORD(blue), RGB(0, 0, 255)},
                 {0, RGB(192, 192, 192)}};
    for (const Case& c : cases) {
        TIconButton* b = Make(0, 0, 0, "", c.background);
        // The corner pixel lies outside the rounded border and shows the parent's background; its
        // neighbour (1, 0) is already the black border. With no class background, light grey is
        // expected.
        EXPECT_EQ(win16test::WindowPixel(b->HWindow, 0, 0), c.corner) << c.background;
        EXPECT_EQ(win16test::WindowPixel(b->HWindow, 1, 0), RGB(0, 0, 0));
        delete panel;
        panel = nullptr;
    }
    DeleteObject(blue);
}

TEST_F(OwnerDraw, CaptionsPlainDitheredOrNone) {
    // Tells a plain caption from a dithered one: plain text has black pixels with both even and
    // odd x + y, while painting over every second pixel leaves one kind. The margin of 4 keeps the
    // border and edges out of the count.
    auto inkParities = [&](HWND h) {
        std::set<int> parities;
        for (int y = 4; y < 26; ++y)
            for (int x = 4; x < 56; ++x)
                if (win16test::WindowPixel(h, x, y) == RGB(0, 0, 0)) parities.insert((x + y) % 2);
        return parities;
    };
    TIconButton* b = Make(0, 0, 0, "Wide");
    EXPECT_EQ(inkParities(b->HWindow).size(), 2u);

    // Disabled, with grey text the colour of the face: black, then every
    // second pixel painted over.
    win16test::SetSysColor(COLOR_GRAYTEXT, GetSysColor(COLOR_BTNFACE));
    EnableWindow(b->HWindow, FALSE);
    InvalidateRect(b->HWindow, nullptr, TRUE);
    win16test::Pump();
    EXPECT_EQ(inkParities(b->HWindow).size(), 1u);
    delete panel;
    panel = nullptr;

    HBITMAP bm = SolidBitmap(8, 8, kRed);
    b = Make(BITMAPPOS_CENTER, bm, 0, "Wide");
    EXPECT_TRUE(inkParities(b->HWindow).empty()); // the centred bitmap has no caption
    // The pixels would not show a caption drawn first and then covered by the bitmap, so the
    // drawing calls are checked as well.
    for (const std::string& line : win16test::WindowJournal(b->HWindow))
        EXPECT_EQ(line.find("DrawText"), std::string::npos) << line;
    delete panel;
    panel = nullptr;
    DeleteObject(bm);
}

TEST_F(OwnerDraw, OwnerMessageTakesEscapeTabAndEnter) {
    TIconButton* b = Make(0, 0, 0, "Go", COLOR_BTNFACE + 1, kOwnerMsg);
    EXPECT_EQ(SendMessage(b->HWindow, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    SendMessage(b->HWindow, WM_CHAR, VK_TAB, 0);
    // An ordinary character is not passed to the owner, so it is absent from the list below.
    SendMessage(b->HWindow, WM_CHAR, 'x', 0);
    win16test::KeyDown(VK_SHIFT);
    // The key has to be processed before WM_CHAR is sent, or Shift would not yet count as down.
    win16test::Pump();
    SendMessage(b->HWindow, WM_CHAR, VK_ESCAPE, 0);
    win16test::Pump();
    EXPECT_EQ(panel->ownerChars, (std::vector<int>{VK_TAB, VK_ESCAPE}));
    EXPECT_EQ(panel->ownerShift, (std::vector<int>{0, 1}));
    win16test::KeyUp(VK_SHIFT);
    delete panel;

    panel = nullptr;
    b = Make(0, 0, 0, "Go");
    EXPECT_NE(SendMessage(b->HWindow, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
}

TEST_F(OwnerDraw, GrayListBoxGreysByTheDatasHighWord) {
    auto* dlg = new TDialog(nullptr, "GRAYLIST");
    // The 3 is the value that greys an item when it stands in the high word of the item's data.
    auto* list = new TListBoxGrayData(dlg, 300, 3);
    ASSERT_TRUE(dlg->Create());
    HWND h = list->HWindow;
    TEXTMETRIC tm{};
    HDC dc = GetDC(h);
    GetTextMetrics(dc, &tm);
    ReleaseDC(h, dc);
    EXPECT_EQ(SendMessage(h, LB_GETITEMHEIGHT, 0, 0), tm.tmAscent);

    win16test::SetSysColor(COLOR_GRAYTEXT, RGB(192, 192, 192)); // as the background
    SendMessage(h, LB_ADDSTRING, 0, LPARAM("Grey"));
    SendMessage(h, LB_ADDSTRING, 0, LPARAM("Plain"));
    // The two items hold the same numbers swapped, high word 3 and then 7, so a check of the low
    // word would grey the wrong one.
    SendMessage(h, LB_SETITEMDATA, 0, MAKELPARAM(7, 3));
    SendMessage(h, LB_SETITEMDATA, 1, MAKELPARAM(3, 7));
    InvalidateRect(h, nullptr, TRUE);
    win16test::Pump();
    auto colours = [&](int item) {
        RECT r;
        SendMessage(h, LB_GETITEMRECT, item, LPARAM(&r));
        std::set<COLORREF> seen;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                seen.insert(win16test::WindowPixel(h, x, y));
        return seen;
    };
    // Two colours exactly, background and text. Grey text equal to the background would be
    // invisible, so the item is expected in the darker grey instead.
    EXPECT_EQ(colours(0), (std::set<COLORREF>{RGB(192, 192, 192), RGB(128, 128, 128)}));
    EXPECT_EQ(colours(1), (std::set<COLORREF>{RGB(192, 192, 192), GetSysColor(COLOR_WINDOWTEXT)}));

    list->RedisplayItem(1);
    RECT r;
    EXPECT_TRUE(GetUpdateRect(h, &r, FALSE));
    // Clears the update region, so that whatever is found after the next call comes from item 99,
    // which does not exist.
    win16test::Pump();
    list->RedisplayItem(99);
    EXPECT_FALSE(GetUpdateRect(h, &r, FALSE));
    delete dlg;
}

TEST_F(OwnerDraw, CursorShowsTheHourglassAndPutsTheOldOneBack) {
    SetCursor(LoadCursor(0, IDC_CROSS));
    TCursor c;
    // Restoring without an hourglass first must leave the cross alone.
    EXPECT_EQ(c.RestoreCursor(), 0); // nothing kept yet
    EXPECT_TRUE(win16test::IsSystemCursor(GetCursor(), IDC_CROSS));
    EXPECT_EQ(c.SetCursorHourglass(), 0);
    EXPECT_TRUE(win16test::IsSystemCursor(GetCursor(), IDC_WAIT));
    EXPECT_EQ(c.RestoreCursor(), 0);
    EXPECT_TRUE(win16test::IsSystemCursor(GetCursor(), IDC_CROSS));
}
