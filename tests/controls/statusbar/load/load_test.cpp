/*
 * Checks what loading and unloading the status bar library does: the window class it registers,
 * the load it refuses, and the date and time formats it takes from WIN.INI. Its exported functions
 * are looked up by upper-case name with GetProcAddress. The StbIntl tests go through Loaded, which
 * has to write WIN.INI before it loads the library, because the settings are read once per load. A
 * test must leave the library unloaded, or a later one would meet old settings or an already
 * registered class.
 */
#include <gtest/gtest.h>
#include <statusbar.h>
#include <win16test.h>
#include <windows.h>

#include <string>

namespace {

typedef WORD(FAR PASCAL* InstallProc)(HINSTANCE, WORD);
typedef void(FAR PASCAL* FormatProc)(LPSTR, const struct tm*);

// The cast goes by way of void (*)(), a neutral function pointer type. Nothing checks that T fits
// the export, so the typedefs above must match the library's signatures. An unknown name gives
// null.
template <typename T> T Proc(HINSTANCE h, const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(h, name)));
}

// Takes calendar values and stores them the way struct tm counts: Date(1993, 12, 20) gives tm_year
// 93 and tm_mon 11. The weekday and day of the year stay 0.
struct tm Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// The library loaded with a WIN.INI [intl] of these lines, and unloaded at the end.
class Loaded {
public:
    // Each line in intl must end with its own newline. An empty string leaves a section without
    // keys, so the defaults apply.
    explicit Loaded(const std::string& intl) {
        win16test::WriteFile("WIN.INI", "[intl]\n" + intl);
        h = LoadLibrary("KJ_WGSTB.DLL");
    }
    ~Loaded() {
        // A value below 32 is an error code from LoadLibrary, not a module that could be freed.
        if (h >= 32) FreeLibrary(h);
    }
    std::string Date(const struct tm& t) const { return Call("STBINTLFORMATDATESHORT", t); }
    std::string Time(const struct tm& t) const { return Call("STBINTLFORMATTIME", t); }
    // Public so that a test can assert a successful load before it calls Date or Time.
    HINSTANCE h;

private:
    // A missing export fails the test but yields an empty string instead of a call through null.
    // The formatter is not told the buffer size, so a test's picture must produce at most 79
    // characters.
    std::string Call(const char* name, const struct tm& t) const {
        auto fn = Proc<FormatProc>(h, name);
        EXPECT_NE(fn, nullptr) << name;
        char buf[80] = "";
        if (fn) fn(buf, &t);
        return buf;
    }
};

} // namespace

TEST(StbLoad, LoadingRegistersTheClassAndInstallOnlyCounts) {
    // If the library were already loaded, LoadLibrary would only raise its use count and the
    // checks below would not show a registration.
    ASSERT_EQ(GetModuleHandle("KJ_WGSTB"), 0);
    HINSTANCE h = LoadLibrary("KJ_WGSTB.DLL");
    ASSERT_GE(h, 32);
    WNDCLASS wc = {};
    ASSERT_TRUE(GetClassInfo(h, "StatusBar", &wc));
    // CS_GLOBALCLASS lets a program create these windows under its own instance handle, as
    // Bar::Make does.
    EXPECT_EQ(wc.style, CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS);
    // One word per window: the handle of the state block, which Bar::State reads at offset 0.
    EXPECT_EQ(wc.cbWndExtra, 2);
    EXPECT_EQ(wc.hbrBackground, HBRUSH(COLOR_BTNFACE + 1));
    EXPECT_EQ(wc.lpfnWndProc, Proc<WNDPROC>(h, "STATUSWNDPROC"));

    // Once the class is gone, no install call brings it back: the counter
    // is past 0, with flag 0 or not.
    auto install = Proc<InstallProc>(h, "STBSTATUSBARINSTALL");
    ASSERT_NE(install, nullptr);
    ASSERT_TRUE(UnregisterClass("StatusBar", h));
    EXPECT_EQ(install(h, 0), 0);
    EXPECT_EQ(install(0, 1), 0);
    EXPECT_FALSE(GetClassInfo(h, "StatusBar", &wc));
    FreeLibrary(h);
    // The use count has reached zero, so the next LoadLibrary is a fresh load.
    EXPECT_EQ(GetModuleHandle("KJ_WGSTB"), 0);

    // A new load starts from a counter of 0 and registers again.
    h = LoadLibrary("KJ_WGSTB.DLL");
    ASSERT_GE(h, 32);
    EXPECT_TRUE(GetClassInfo(h, "StatusBar", &wc));
    // Its windows work: one configured through the class.
    HWND bar = CreateWindow("StatusBar", "", WS_OVERLAPPED, 0, 0, 200, 20, 0, 0, h, nullptr);
    ASSERT_NE(bar, 0);
    StbPane pane = {STBP_VISIBLE, 0, 5, DT_LEFT};
    StbConfig c = {HFONT(GetStockObject(SYSTEM_FONT)), 0, 1, 2, 2, 1, 1, &pane};
    EXPECT_EQ(SendMessage(bar, STBM_SETCONFIG, 0, LPARAM(&c)), STB_OK);
    // A bar takes its configuration only once; even the same one is refused the second time.
    EXPECT_EQ(SendMessage(bar, STBM_SETCONFIG, 0, LPARAM(&c)), STB_BADARG);
    // The window goes before the library, which holds its window procedure.
    DestroyWindow(bar);
    FreeLibrary(h);
}

// The program takes the name "StatusBar" first, as a global class, so the library's own
// registration fails as a duplicate and the load with it.
TEST(StbLoad, AFailedRegistrationRefusesTheLoad) {
    WNDCLASS wc = {};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = "StatusBar";
    ASSERT_TRUE(RegisterClass(&wc));
    HINSTANCE h = LoadLibrary("KJ_WGSTB.DLL");
    EXPECT_LT(h, 32);
    EXPECT_EQ(GetModuleHandle("KJ_WGSTB"), 0);
}

TEST(StbIntl, DefaultsGiveTheUsFormats) {
    Loaded lib("");
    ASSERT_GE(lib.h, 32);
    EXPECT_EQ(lib.Date(Date(1993, 12, 20)), "12/20/93");
    EXPECT_EQ(lib.Date(Date(2005, 1, 5)), "01/05/05");
    EXPECT_EQ(lib.Time(Date(1993, 12, 20, 14, 5, 9)), "2:05:09 PM");
    EXPECT_EQ(lib.Time(Date(1993, 12, 20, 0, 30, 0)), "12:30:00 AM");
    EXPECT_EQ(lib.Time(Date(1993, 12, 20, 11, 59, 59)), "11:59:59 AM");
}

// A case names only the keys it changes. With iTime=1 the s2359 suffix is used even in the
// morning: 9:05 gives "09:05:00 MEZ". Repeated fields take the next value in turn, so d/d/d/d
// gives day 5, month 3, year 1, then 0.
TEST(StbIntl, PicturesAndClocksFollowWinIni) {
    struct Case {
        const char* intl;
        struct tm when;
        const char* date;
        const char* time;
    } cases[] = {
        {"sShortDate=dd.MM.yyyy\n", Date(2001, 3, 5, 9, 5, 0), "05.03.2001", "9:05:00 AM"},
        {"sShortDate=yy-M-d\n", Date(1993, 7, 4), "93-7-4", "12:00:00 AM"},
        {"sShortDate=YYYY/MM/DD\n", Date(1999, 11, 2), "1999/11/02", "12:00:00 AM"},
        {"sShortDate=d.M.y\n", Date(2007, 8, 9), "9.8.7", "12:00:00 AM"},
        {"iTLZero=1\niTime=1\ns2359=MEZ\n", Date(1994, 1, 1, 9, 5, 0), "01/01/94", "09:05:00 MEZ"},
        {"iTime=1\nsTime=.\ns1159=vm\ns2359=nm\n", Date(1994, 1, 1, 21, 7, 3), "01/01/94",
         "21.07.03 nm"},
        {"s1159=\"a.m.\"\ns2359=\"p.m.\"\n", Date(1994, 1, 1, 13, 0, 0), "01/01/94",
         "1:00:00 p.m."},
        // A percent sign is a plain character; extra fields get 0, never stray values.
        {"sShortDate=dd%MM\n", Date(2001, 3, 5), "05%03", "12:00:00 AM"},
        {"sShortDate=d/d/d/d\n", Date(2001, 3, 5), "5/3/1/0", "12:00:00 AM"},
    };
    for (const Case& c : cases) {
        // Unloaded at the end of each round, so that the next case reads its own settings.
        Loaded lib(c.intl);
        ASSERT_GE(lib.h, 32);
        EXPECT_EQ(lib.Date(c.when), c.date) << c.intl;
        EXPECT_EQ(lib.Time(c.when), c.time) << c.intl;
    }
}

TEST(StbIntl, SettingsAreReadOncePerLoad) {
    Loaded lib("sShortDate=dd.MM.yy\n");
    ASSERT_GE(lib.h, 32);
    EXPECT_EQ(lib.Date(Date(2001, 3, 5)), "05.03.01");
    // The library is still loaded here, so the new picture must have no effect: a second reading
    // would give "2001-03-05".
    win16test::WriteFile("WIN.INI", "[intl]\nsShortDate=yyyy-MM-dd\n");
    EXPECT_EQ(lib.Date(Date(2001, 3, 5)), "05.03.01");
}
