// Window, list-box and combo-box helpers on the stand-in's windows, and
// finding a window's object in the host's tree.
#include <combobox.h>
#include <dialog.h>
#include <gtest/gtest.h>
#include <hostapp.h>
#include <hoststr.h>
#include <static.h>
#include <win16test.h>
#include <winhelp.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives each test a running host application with its main window, and destroys the popups before
// the application goes.
class WinHelpTest : public testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<THostApp>("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
        frame = static_cast<THostWindow*>(app->MainWindow);
        ASSERT_EQ(app->MakeWindow(frame), frame);
    }
    // A top-level window without a frame, at x, y with size w, h.
    HWND Popup(int x, int y, int w, int h) {
        WNDCLASS wc = {};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.lpszClassName = "WinHelpTest";
        // The class is registered once per process; for later windows GetClassInfo finds it.
        if (!GetClassInfo(wc.hInstance, wc.lpszClassName, &wc)) RegisterClass(&wc);
        HWND made =
            CreateWindow("WinHelpTest", "", WS_POPUP, x, y, w, h, 0, 0, wc.hInstance, nullptr);
        EXPECT_TRUE(made);
        popups.push_back(made);
        return made;
    }
    void TearDown() override {
        // Some tests destroy their popups themselves, so a handle in the list may already be dead.
        for (HWND h : popups)
            if (IsWindow(h)) DestroyWindow(h);
        app.reset();
    }
    static RECT Rect(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return r;
    }

    std::unique_ptr<THostApp> app;
    THostWindow* frame = nullptr;
    std::vector<HWND> popups;
};

} // namespace

TEST_F(WinHelpTest, CenterWindowCentresInsideTheScreen) {
    // The window is centred on the reference, then moved to fit the screen of 640 by 480. In the
    // second case 560 + (80 - 200) / 2 = 500 would end at 700, so x becomes 440. In the third, y
    // would be 100 + (50 - 150) / 2 = 50, but keepBelowTop holds it at the reference's top plus 1.
    // The right edge wins for a window that is too wide: 640 - 700 = -60.
    struct Case {
        int rx, ry, rw, rh; // the reference
        int w, h;           // the window
        WORD keepBelowTop;
        int x, y; // where it ends
    } cases[] = {
        {100, 100, 300, 200, 100, 50, 1, 200, 175},
        {560, 100, 80, 100, 200, 50, 1, 440, 125},  // pulled back from the right edge
        {100, 100, 200, 50, 100, 150, 1, 150, 101}, // taller: just below the top
        {100, 100, 200, 50, 100, 150, 0, 150, 50},
        {0, 0, 640, 480, 700, 100, 1, -60, 190}, // wider than the screen
        {0, 400, 100, 80, 50, 200, 0, 25, 280},  // kept above the bottom
        {0, 0, 100, 20, 50, 60, 0, 25, 0},       // not above the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rx << "," << c.ry << " " << c.w << "x" << c.h);
        HWND ref = Popup(c.rx, c.ry, c.rw, c.rh);
        HWND win = Popup(0, 0, c.w, c.h);
        EXPECT_TRUE(CenterWindow(win, ref, c.keepBelowTop));
        RECT r = Rect(win);
        EXPECT_EQ(r.left, c.x);
        EXPECT_EQ(r.top, c.y);
        EXPECT_EQ(r.right - r.left, c.w);
        EXPECT_EQ(r.bottom - r.top, c.h);
        DestroyWindow(win);
        DestroyWindow(ref);
    }
}

TEST_F(WinHelpTest, IsCursorInWindowUsesTheScreenRectangle) {
    HWND win = Popup(100, 100, 50, 40);
    // The right and bottom edges are exclusive: the window spans 100 to 149 across and 100 to 139
    // down, so 150 and 140 are outside.
    const int cases[][3] = {{120, 120, 1}, {100, 100, 1}, {149, 139, 1},
                            {150, 120, 0}, {120, 140, 0}, {99, 120, 0}};
    for (const auto& c : cases) {
        SetCursorPos(c[0], c[1]);
        EXPECT_EQ(IsCursorInWindow(win) != 0, c[2] != 0) << c[0] << "," << c[1];
    }
}

TEST_F(WinHelpTest, DialogUnitsUseAQuarterWidthAndATenthHeight) {
    HWND win = Popup(0, 0, 100, 100);
    int before = win16test::OpenDCs();
    // The system font: 7 pixels wide on average, 16 high.
    EXPECT_EQ(XDlgToPix(8, win), 14);
    EXPECT_EQ(YDlgToPix(8, win), 12); // 12.8: a tenth, not an eighth
    // -3 * 7 / 4 is -5.25, and the fraction is cut toward zero.
    EXPECT_EQ(XDlgToPix(-3, win), -5);
    // A result beyond 16 bits is held at the largest int16_t and does not wrap.
    EXPECT_EQ(YDlgToPix(1e9f, win), 32767);
    EXPECT_EQ(win16test::OpenDCs(), before); // every context given back
}

namespace {

class ListTest : public WinHelpTest {
protected:
    void SetUp() override {
        // The base comes first, because MakeWindow needs the application it creates.
        WinHelpTest::SetUp();
        owner = new TWindow(nullptr, "Owner");
        list = new TListBox(owner, 7, 0, 0, 200, 200);
        ASSERT_EQ(app->MakeWindow(owner), owner);
        // Strings can be added only now: the list box has no window until its owner is made.
        list->AddString("a");
        list->AddString("the widest text");
        list->AddString("mid");
    }
    void TearDown() override {
        // The list is a child of owner and is deleted with it. This must happen while the
        // application still exists.
        delete owner;
        WinHelpTest::TearDown();
    }
    int Extent(const std::string& text) {
        HDC dc = GetDC(list->HWindow);
        // GetTextExtent packs the width into the low word and the height into the high word.
        int w = LOWORD(GetTextExtent(dc, text.c_str(), int(text.size())));
        ReleaseDC(list->HWindow, dc);
        return w;
    }

    TWindow* owner = nullptr;
    TListBox* list = nullptr;
};

} // namespace

TEST_F(ListTest, TheScrollbarExtentIsTheWidestItem) {
    EXPECT_EQ(SetListboxScrollbar(list), 0);
    EXPECT_EQ(SendMessage(list->HWindow, LB_GETHORIZONTALEXTENT, 0, 0), Extent("the widest text"));

    std::string longer(200, 'm'); // more than the first work buffer
    // Adding an item does not update the extent by itself, so the function is called again and
    // must find the new widest item.
    list->AddString(longer.c_str());
    EXPECT_EQ(SetListboxScrollbar(list), 0);
    EXPECT_EQ(SendMessage(list->HWindow, LB_GETHORIZONTALEXTENT, 0, 0), Extent(longer));
}

TEST_F(ListTest, TheOptimumSizeShowsEveryItem) {
    int16_t height = -1, width = -1;
    EXPECT_EQ(GetOptimumListBoxSize(list, &height, &width), 0);
    auto item = int(SendMessage(list->HWindow, LB_GETITEMHEIGHT, 0, 0));
    // Three items of equal height plus the top and bottom borders; the width likewise adds the
    // left and right borders to the widest text.
    EXPECT_EQ(height, item * 3 + 2 * GetSystemMetrics(SM_CYBORDER));
    EXPECT_EQ(width, Extent("the widest text") + 2 * GetSystemMetrics(SM_CXBORDER));
}

TEST_F(ListTest, FailuresAreAnsweredAndGiveTheContextBack) {
    int before = win16test::OpenDCs();
    // Armed again before each call, since one setting fails one allocation. The two functions
    // report failure differently, with 1 and 4316.
    win16test::FailAllocation(1);
    EXPECT_EQ(SetListboxScrollbar(list), 1);
    int16_t height = -1, width = -1;
    win16test::FailAllocation(1);
    EXPECT_EQ(GetOptimumListBoxSize(list, &height, &width), 4316);
    // Both started at -1, so the zeros show that the sizes are written even on failure.
    EXPECT_EQ(height, 0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(win16test::OpenDCs(), before);

    // Never passed to MakeWindow, so it is an object without a window handle.
    TListBox orphan(nullptr, 9, 0, 0, 10, 10);
    EXPECT_EQ(SetListboxScrollbar(&orphan), 1);
    EXPECT_EQ(SetListboxScrollbar(nullptr), 1);
    EXPECT_EQ(GetOptimumListBoxSize(nullptr, &height, &width), 4316);
}

TEST_F(WinHelpTest, LoadComboBoxTableAddsEachGroupsHeader) {
    auto* owner = new TWindow(nullptr, "Owner");
    auto* combo = new TComboBox(owner, 8, 0, 0, 100, 100, CBS_DROPDOWNLIST, 20);
    ASSERT_EQ(app->MakeWindow(owner), owner);
    EXPECT_EQ(LoadComboBoxTable(combo, IDS_FORMATTABLE), 0);
    ASSERT_EQ(combo->GetCount(), 3);
    const std::pair<const char*, DWORD> headers[] = {{"Number", IDS_FORMATTABLE + 1},
                                                     {"Date", IDS_FORMATTABLE + 6},
                                                     {"Currency", IDS_FORMATTABLE + 9}};
    for (const auto& [text, data] : headers)
        EXPECT_EQ(combo->GetItemData(combo->FindString(text, -1)), data) << text;

    combo->ClearList();
    EXPECT_EQ(LoadComboBoxTable(combo, IDS_FORMATTABLE + 10), 0); // starts at the end
    EXPECT_EQ(combo->GetCount(), 0);

    // A group that runs into a missing string ends the table.
    EXPECT_EQ(LoadComboBoxTable(combo, IDS_INTL), 0);
    // The list was empty before, so the group's header was added although its strings break off.
    // The answer is still 0.
    EXPECT_EQ(combo->GetCount(), 1);
    // The largest 16-bit id, where counting on would wrap round to 0.
    EXPECT_EQ(LoadComboBoxTable(combo, 65535), 0);
    EXPECT_EQ(LoadComboBoxTable(nullptr, IDS_FORMATTABLE), 0);
    delete owner;
}

TEST_F(WinHelpTest, MapWindowToObjectSearchesTheMainWindowsTree) {
    // A dialog with a control, inside a document of the MDI frame.
    auto* doc = new TWindow(frame, "Document");
    ASSERT_EQ(app->MakeWindow(doc), doc);
    auto* dlg = new TDialog(doc, int16_t(IDD_CANCELBOX));
    auto* text = new TStatic(dlg, IDC_CANCELTEXT, 80);
    // Its handle is 0, so a search for 0 would find this object if null handles were not turned
    // away, as checked below.
    new TWindowsObject(frame); // one without a window
    ASSERT_EQ(app->MakeWindow(dlg), dlg);
    HWND control = GetDlgItem(dlg->HWindow, IDC_CANCELTEXT);
    ASSERT_TRUE(control);

    EXPECT_EQ(MAPWINDOWTOOBJECT(control), text);
    EXPECT_EQ(MAPWINDOWTOOBJECT(dlg->HWindow), dlg);
    EXPECT_EQ(MAPWINDOWTOOBJECT(frame->HWindow), frame);
    EXPECT_EQ(MAPWINDOWTOOBJECT(frame->ClientWnd->HWindow), frame->ClientWnd);
    EXPECT_EQ(MAPWINDOWTOOBJECT(0), nullptr);
    EXPECT_EQ(MAPWINDOWTOOBJECT(GetDesktopWindow()), nullptr);
    // The search covers the given object and what lies beneath it: the control is found from doc,
    // but the frame above it is not.
    EXPECT_EQ(SEARCHOBJECTFORWINDOW(control, doc), text);
    EXPECT_EQ(SEARCHOBJECTFORWINDOW(frame->HWindow, doc), nullptr);
    EXPECT_EQ(SEARCHOBJECTFORWINDOW(control, nullptr), nullptr);
    // Takes the frame and its whole tree along, so nothing here needs deleting. Without a host
    // application the lookup answers null.
    app.reset();
    EXPECT_EQ(MAPWINDOWTOOBJECT(control), nullptr);
}
