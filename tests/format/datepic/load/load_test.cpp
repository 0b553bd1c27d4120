// KJ_SYS loaded by LoadLibrary: its date unit starts from today's date and
// the settings in WIN.INI and WSINTL.INI.
#include <gtest/gtest.h>
#include <win16test.h>
#include <windows.h>

#include <string>

namespace {

using DateToDateString = LPSTR (*)(LPSTR, LPCSTR, LONG, BOOL);
using DateStringToDate = LONG (*)(LPCSTR, LPCSTR);
using MonthToString = LPSTR (*)(LPSTR, int16_t);
using Today = LONG (*)();

template <typename F> F Proc(HINSTANCE h, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(h, name)));
}

TEST(SysLoad, StartsTheDateUnitFromTodayAndTheSettings) {
    win16test::WriteFile("WIN.INI", "[intl]\nsDate=.\n");
    win16test::WriteFile("WSINTL.INI", "[date names]\nm7=Juli\n");
    win16test::SetNow(1995, 7, 4, 9, 0, 0);
    HINSTANCE h = LoadLibrary("KJ_SYS.DLL");
    ASSERT_GE(h, 32) << "load failed: " << h;

    auto toText = Proc<DateToDateString>(h, "DATETODATESTRING");
    auto fromText = Proc<DateStringToDate>(h, "DATESTRINGTODATE");
    auto month = Proc<MonthToString>(h, "MONTHTOSTRING");
    auto today = Proc<Today>(h, "today"); // the lookup ignores case
    ASSERT_TRUE(toText && fromText && month && today);

    char buf[32];
    EXPECT_STREQ(toText(buf, "dd/mm/yy", today(), FALSE), "04.07.95");
    EXPECT_STREQ(month(buf, 7), "Juli");
    // A text of another length reads as the first of the month of the load.
    win16test::SetNow(2001, 3, 9, 9, 0, 0);
    EXPECT_STREQ(toText(buf, "dd/mm/yyyy", fromText("dd/mm/yyyy", ""), FALSE), "01.07.1995");
    FreeLibrary(h);
}

TEST(SysLoad, EachLoadStartsAfresh) {
    HINSTANCE h = LoadLibrary("KJ_SYS");
    ASSERT_GE(h, 32) << "load failed: " << h;
    auto month = Proc<MonthToString>(h, "MONTHTOSTRING");
    ASSERT_TRUE(month);
    char buf[16];
    EXPECT_STREQ(month(buf, 7), "July");
    FreeLibrary(h);
}

} // namespace
