// The toolbox kit's date and time conversions, checked against Python's
// datetime and calendar for whole ranges.
#include <gtest/gtest.h>
#include <toolbox.h>
#include <win16test.h>

#include <cstdio>
#include <string>

namespace {

// The program travels inside single quotes in a shell command, so it must not hold a single quote
// itself; the callers use double quotes. If popen fails the answer is empty, which the tests turn
// into "Python did not run".
std::string Python(const std::string& program) {
    std::string cmd = "/usr/bin/python3 -c '" + program + "'";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

} // namespace

TEST(ToolboxKit, TwelveAndTwentyFourHourTimesAgreeWithPython) {
    std::string expected =
        Python("import datetime\n"
               "for m in range(1440):\n"
               "  t = datetime.time(m // 60, m % 60, 7)\n"
               "  print(t.strftime(\"%I:%M:%S %p\"), t.strftime(\"%H:%M:%S\"))\n");
    ASSERT_FALSE(expected.empty()) << "Python did not run";
    std::string got;
    TBTIMEFORMAT twelve = {0, ':', 1, 0}, day = {1, ':', 1, 0};
    for (int m = 0; m < 1440; ++m) {
        TBTIME t = {int16_t(m / 60), int16_t(m % 60), 7};
        char a[82], b[82];
        ASSERT_EQ(TIMEHMSTOSTRING(&t, a, &twelve), 1);
        ASSERT_EQ(TIMEHMSTOSTRING(&t, b, &day), 1);
        // Both strings go on one line, as Python prints them: m = 780 gives "01:00:07 PM
        // 13:00:07".
        got += std::string(a) + " " + b + "\n";
        // Each text is also read back with the format that wrote it. Minute 0 prints as "12:00:07
        // AM" and must come back as hour 0, the case where the twelve-hour clock wraps.
        for (const TBTIMEFORMAT* f : {&twelve, &day}) {
            TBTIME back{};
            ASSERT_EQ(TIMESTRINGTOHMS(f == &twelve ? a : b, &back, f), 1);
            ASSERT_EQ(back.nHour * 60 + back.nMinute, m);
        }
    }
    EXPECT_EQ(got, expected);

    // These break the twelve-hour rules one by one: hour above 12, hour 0, minute 60, no seconds,
    // no time at all.
    for (const char* bad : {"", "13:00:00 PM", "00:10:00 AM", "10:60:00 AM", "10:00 AM", "x"})
        EXPECT_EQ(TIMESTRINGISVALID(bad, &twelve), 0) << bad;
    for (const char* bad : {"24:00:00", "10:00:00 AM", "1:2:3:4", "-1:00:00"})
        EXPECT_EQ(TIMESTRINGISVALID(bad, &day), 0) << bad;
    TBTIME wrong = {24, 0, 0};
    char out[82];
    EXPECT_EQ(TIMEHMSTOSTRING(&wrong, out, &day), 0);
}

TEST(ToolboxKit, LeapDaysAgreeWithPython) {
    // The program writes no newline, so the answer is exactly 9999 characters and the one for year
    // y stands at index y - 1.
    std::string expected = Python("import calendar,sys\n"
                                  "sys.stdout.write(\"\".join(\"1\" if calendar.isleap(y) else "
                                  "\"0\" for y in range(1, 10000)))");
    ASSERT_EQ(expected.size(), 9999u) << "Python did not run";
    std::string got;
    for (int y = 1; y < 10000; ++y) {
        // 29 February is valid in leap years alone, so the date check doubles as a leap-year test.
        TBDATE d = {29, 2, int16_t(y)};
        got += DATEINTISVALID(&d) ? '1' : '0';
    }
    EXPECT_EQ(got, expected);
    // The last two dates lie just outside the years 1 to 9999 that the loop covers.
    for (TBDATE bad : {TBDATE{0, 1, 1994}, TBDATE{32, 1, 1994}, TBDATE{1, 13, 1994},
                       TBDATE{31, 4, 1994}, TBDATE{1, 1, 0}, TBDATE{1, 1, 10000}})
        EXPECT_EQ(DATEINTISVALID(&bad), 0) << bad.nDay << "/" << bad.nMonth << "/" << bad.nYear;
}

TEST(ToolboxKit, CurrentDateInEachOrder) {
    // The expected texts below all depend on this fixed time.
    win16test::SetNow(2007, 3, 9, 8, 4, 0);
    struct Case {
        TBDATEFORMAT format;
        const char* text;
    } cases[] = {{{1, '/', TB_DATEORDER_MDY, 0}, "03/09/2007"},
                 {{1, '.', TB_DATEORDER_DMY, 0}, "09.03.2007"},
                 {{1, '-', TB_DATEORDER_YMD, 0}, "2007-03-09"},
                 {{0, '/', TB_DATEORDER_MDY, 0}, "03/09/07"}};
    for (const Case& c : cases) {
        char out[82];
        ASSERT_EQ(DATEGETCURRENTDATE(out, &c.format), 1);
        EXPECT_STREQ(out, c.text);
    }
    char out[82];
    // The third member is 0 here and 1 in the test above; with 0 the seconds are left out.
    TBTIMEFORMAT minutes = {1, ':', 0, 0};
    TIMEGETCURRENTTIME(out, &minutes);
    EXPECT_STREQ(out, "08:04");
}
