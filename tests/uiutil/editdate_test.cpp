// Date and time fields over the toolbox kit: the kit's loading, the
// display formats from WIN.INI, the calendar's names and values moved in
// and out.
#include <editdate.h>
#include <gtest/gtest.h>
#include <hostapp.h>
#include <toolbox.h>
#include <toolboxtest.h>
#include <win16test.h>
#include <window.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

const UINT kOwnerMsg = WM_USER + 8;

// Notes the parameters of each owner message that reaches its default handler, then passes the
// message on as usual.
class TOwnerWindow : public TWindow {
public:
    TOwnerWindow() : TWindow(nullptr, "Dates") {}
    void DefWndProc(TMessage& Msg) override {
        if (Msg.Message == kOwnerMsg) heard.push_back({int(Msg.WParam), int(Msg.LParam)});
        TWindow::DefWndProc(Msg);
    }
    std::vector<std::pair<int, int>> heard;
};

class EditDate : public testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<THostApp>("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
        ASSERT_EQ(LoadFarPointDLLs(), 1);
        parent = new TOwnerWindow;
        ASSERT_EQ(app->MakeWindow(parent), parent);
    }
    // The order matters: the window and the fields on it go first, while the kit that runs them is
    // still loaded, and the host goes last.
    void TearDown() override {
        delete parent;
        UnLoadFarPointDLLs();
        app.reset();
    }
    // Makes and creates a field under the next free identifier, from 30 up, and 25 pixels below
    // the one before, so that fields 20 high do not overlap. An owner message of 0 means none.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    template <class T> T* Make(UINT ownerMsg = 0) {
        auto* f =
            new T(parent, int16_t(30 + made), 5, int16_t(5 + 25 * made), 120, 20, ownerMsg, 20);
        ++made;
        EXPECT_TRUE(f->Create());
        return f;
    }
    static std::string Text(HWND h) {
        char s[82] = {};
        GetWindowText(h, s, sizeof s);
        return s;
    }
    std::unique_ptr<THostApp> app;
    TOwnerWindow* parent = nullptr;
    int made = 0;
};

} // namespace

// Does without the fixture, which holds a load of its own and would shift the counts.
TEST(FarPointKit, LoadsOnceAndFreesOnTheLastRelease) {
    THostApp app("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
    EXPECT_EQ(LoadFarPointDLLs(), 1);
    EXPECT_EQ(LoadFarPointDLLs(), 1);
    // The second call only raises the use count; the library itself is loaded once.
    EXPECT_EQ(toolboxtest::LoadCalls(), 1);
    // Loaded from the program's own directory, which is current again after.
    char path[256] = {};
    GetModuleFileName(GetModuleHandle(nullptr), path, sizeof path);
    std::string dir(path);
    // Cuts the file name off the program's path and leaves the directory to compare.
    dir = dir.substr(0, dir.find_last_of('/'));
    EXPECT_EQ(toolboxtest::LoadDirectory(), dir);
    UnLoadFarPointDLLs();
    EXPECT_EQ(toolboxtest::FreeCalls(), 0);
    UnLoadFarPointDLLs();
    EXPECT_EQ(toolboxtest::FreeCalls(), 1);
    EXPECT_EQ(toolboxtest::UseCount(), 0);
    UnLoadFarPointDLLs(); // one too many: nothing
    EXPECT_EQ(toolboxtest::FreeCalls(), 1);

    toolboxtest::FailNextLoad();
    EXPECT_EQ(LoadFarPointDLLs(), 0);
    EXPECT_EQ(LoadFarPointDLLs(), 1); // the count stayed 0: the kit is asked again
    // The failed attempt counts as well: one load at the start, the failure and the retry make 3.
    EXPECT_EQ(toolboxtest::LoadCalls(), 3);
    UnLoadFarPointDLLs();
    EXPECT_EQ(toolboxtest::UseCount(), 0);
}

// iDate 1 puts the day first, 2 the year and 0 the month. A missing setting and the out-of-range 5
// both fall back to month first, order 102.
TEST_F(EditDate, OrderFromTheInternationalSettings) {
    struct Case {
        const char* ini;
        int16_t order;
    } cases[] = {{"[intl]\niDate=1\n", 101},
                 {"[intl]\niDate=2\n", 103},
                 {"[intl]\niDate=0\n", 102},
                 {"", 102},
                 {"[intl]\niDate=5\n", 102}};
    for (const Case& c : cases) {
        // Written before the field is made, because the field picks up its format while it is
        // being created.
        win16test::WriteFile("WIN.INI", c.ini);
        TEditDate* f = Make<TEditDate>();
        TBDATEFORMAT fmt{};
        ASSERT_EQ(DATEGETFORMAT(f->HWindow, &fmt), 1);
        EXPECT_EQ(int(fmt.nOrder), c.order) << c.ini;
        EXPECT_EQ(int(fmt.bCentury), 1);
        EXPECT_EQ(char(fmt.cSeparator), '/'); // the kit's own, passed back
    }
}

TEST_F(EditDate, CalendarGetsTheHostsNamesOncePerLoad) {
    Make<TEditDate>();
    Make<TEditDate>();
    EXPECT_EQ(toolboxtest::CalendarNameCalls(), 1);
    EXPECT_EQ(toolboxtest::CalendarDays(), "Sun\tMon\tTue\tWed\tThu\tFri\tSat");
    EXPECT_EQ(toolboxtest::CalendarMonths(),
              "January\tFebruary\tMarch\tApril\tMay\tJune\tJuly\tAugust\tSeptember\tOctober\t"
              "November\tDecember");
    // The fixture holds the only load, so this one call frees the kit and the names must be given
    // again. The load that follows also keeps the release in TearDown balanced.
    UnLoadFarPointDLLs();
    ASSERT_EQ(LoadFarPointDLLs(), 1);
    Make<TEditDate>();
    EXPECT_EQ(toolboxtest::CalendarNameCalls(), 2);
}

TEST_F(EditDate, DatesInAndOut) {
    win16test::WriteFile("WIN.INI", "[intl]\niDate=1\n");
    TEditDate* f = Make<TEditDate>();
    // The members run month, day, year, hour, minute, second, fraction. The time given here is
    // dropped, since a date field hands back zeros for it.
    TDateTimeInfo in = {2, 29, 2024, 10, 11, 12, 13};
    EXPECT_EQ(f->SetFromKJDateTimeInfo(in), 1);
    EXPECT_EQ(Text(f->HWindow), "29/02/2024");
    TDateTimeInfo out;
    // Filled with ones, so that a zero found later was really written by the call.
    std::memset(&out, 0xFF, sizeof out);
    EXPECT_EQ(f->GetKJDateTimeInfo(out), 1);
    EXPECT_EQ(out.wMonth, 2);
    EXPECT_EQ(out.wDay, 29);
    EXPECT_EQ(out.wYear, 2024);
    EXPECT_EQ(out.wHour | out.wMinute | out.wSecond, 0);
    EXPECT_EQ(out.dwFraction, 0u);

    // 2023 has no 29 February and April has 30 days; the rest are empty, incomplete or not
    // numbers. A failed read returns 0 and clears the whole structure, so an old date cannot be
    // taken for the new one.
    for (const char* bad : {"29/02/2023", "31/04/1994", "", "1/2", "aa/bb/cccc"}) {
        SetWindowText(f->HWindow, bad);
        std::memset(&out, 0xFF, sizeof out);
        EXPECT_EQ(f->GetKJDateTimeInfo(out), 0) << bad;
        TDateTimeInfo zero{};
        EXPECT_EQ(std::memcmp(&out, &zero, sizeof out), 0) << bad;
    }
    TDateTimeInfo invalid = {2, 30, 1994, 0, 0, 0, 0};
    EXPECT_EQ(f->SetFromKJDateTimeInfo(invalid), 0);

    // The test clock stands at 15 June 1994 until SetNow moves it.
    f->SetToCurrentDate();
    EXPECT_EQ(Text(f->HWindow), "15/06/1994");
    win16test::SetNow(2000, 1, 2, 23, 59, 59);
    f->SetToCurrentDate();
    EXPECT_EQ(Text(f->HWindow), "02/01/2000");

    EXPECT_EQ(f->PopupCalendar(), 0); // cancelled
    // Arranges the user's choice in advance. PopupCalendar then returns 1 and the chosen date is
    // in the field.
    toolboxtest::ChooseInCalendar(24, 12, 1994);
    EXPECT_EQ(f->PopupCalendar(), 1);
    EXPECT_EQ(f->GetKJDateTimeInfo(out), 1);
    EXPECT_EQ(out.wDay, 24);
    EXPECT_EQ(out.wMonth, 12);
}

TEST_F(EditDate, TimesInAndOut) {
    struct Case {
        const char* ini;
        const char* shown;
    } cases[] = {{"[intl]\niTime=1\n", "14:05:09"}, {"", "02:05:09 PM"}};
    for (const Case& c : cases) {
        win16test::WriteFile("WIN.INI", c.ini);
        TEditTime* f = Make<TEditTime>();
        TBTIMEFORMAT fmt{};
        TIMEGETFORMAT(f->HWindow, &fmt);
        // An empty WIN.INI stands for the 12-hour clock, where 14:05:09 shows as 02:05:09 PM and
        // is still read back as hour 14.
        EXPECT_EQ(int(fmt.b24Hour), c.ini[0] ? 1 : 0);
        TDateTimeInfo in = {6, 15, 1994, 14, 5, 9, 0};
        f->SetFromKJDateTimeInfo(in);
        EXPECT_EQ(Text(f->HWindow), c.shown);
        // A time field sets only the time and clears the fraction, leaving the date as it was. A
        // date field clears the time, so code that fills one structure from both must read the
        // date first.
        TDateTimeInfo out = {1, 2, 1990, 0, 0, 0, 777};
        EXPECT_EQ(f->GetKJDateTimeInfo(out), 1);
        EXPECT_EQ(out.wHour, 14);
        EXPECT_EQ(out.wMinute, 5);
        EXPECT_EQ(out.wSecond, 9);
        EXPECT_EQ(out.dwFraction, 0u);
        EXPECT_EQ(out.wYear, 1990); // the date stays

        // Hour 25 makes the read fail. The time parts are cleared, but unlike a failed date read
        // this one leaves the date alone.
        SetWindowText(f->HWindow, "25:00:00");
        out = {1, 2, 1990, 7, 8, 9, 777};
        EXPECT_EQ(f->GetKJDateTimeInfo(out), 0);
        EXPECT_EQ(out.wHour | out.wMinute | out.wSecond, 0);
        EXPECT_EQ(out.dwFraction, 0u);
        EXPECT_EQ(out.wMonth, 1);
        EXPECT_EQ(out.wDay, 2);
        EXPECT_EQ(out.wYear, 1990);
    }
    TEditTime* f = Make<TEditTime>();
    f->SetToCurrentTime();
    EXPECT_EQ(Text(f->HWindow), "10:30:00 AM");
}

// With an owner message set, a field asks for all keys, so that a dialog does not take Tab and
// Escape for itself. It then sends them to its parent with the key code in WParam.
TEST_F(EditDate, OwnerMessageTakesTheKeys) {
    TEditDate* date = Make<TEditDate>(kOwnerMsg);
    TEditTime* time = Make<TEditTime>(kOwnerMsg);
    TEditDate* plain = Make<TEditDate>();
    EXPECT_EQ(SendMessage(date->HWindow, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    EXPECT_EQ(SendMessage(time->HWindow, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    EXPECT_NE(SendMessage(plain->HWindow, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    SetFocus(date->HWindow);
    win16test::TypeText("1\t");
    SetFocus(time->HWindow);
    win16test::PressKey(VK_ESCAPE);
    win16test::Pump();
    // Tab is 9 and Escape is 27. The digit typed before the Tab is not reported; it goes into the
    // field as ordinary text.
    EXPECT_EQ(parent->heard, (std::vector<std::pair<int, int>>{{9, 0}, {27, 0}}));
    EXPECT_EQ(Text(date->HWindow), "1");
}
