// The macro engine's callbacks: recorded errors, and serial dates built and
// taken apart, checked against Python's datetime.
#include <gtest/gtest.h>
#include <hostapp.h>
#include <macrocb.h>
#include <require.h>
#include <win16test.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Checks what the macro callbacks record and compute. SBLERRORPROC keeps errors in a list on the
// application object, but just those with the code that SBLIMPLICITPROC returns. SBLBUILDDATE
// turns calendar fields into a serial number, whole days from 30 December 1899 with the time as a
// fraction, and SBLDISSECTDATE takes one apart into the nine values of Parts. Fixed cases cover
// the edges, then dates printed by a Python script are sent through both functions in turn.
struct Parts {
    int16_t year, month, day, weekday, yday, week, hour, minute, second;
};

Parts Dissect(double serial) {
    // Zeroed first, so a value the callback failed to write shows up as 0.
    Parts p{};
    SBLDISSECTDATE(serial, &p.year, &p.month, &p.day, &p.weekday, &p.yday, &p.week, &p.hour,
                   &p.minute, &p.second);
    return p;
}

} // namespace

TEST(MacroCallbacks, ErrorsOfTheImplicitNameCodeAreRecorded) {
    // The application object has to exist first, since the error list hangs from it.
    THostApp app("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
    EXPECT_EQ(SBLIMPLICITPROC("anything"), 30);
    SBLCALLBACK();
    EXPECT_EQ(SBLERRORPROC(12, 1, 2, "a", "b"), 0);
    ASSERT_NE(app.pMacroErrors, nullptr); // made on the first call, whatever the code
    EXPECT_EQ(app.pMacroErrors->getCount(), 0);
    SBLERRORPROC(30, 5, -6, "first", "second");
    // The null text is expected back as an empty string, not as a null pointer.
    SBLERRORPROC(30, 7, 8, nullptr, "x");
    ASSERT_EQ(app.pMacroErrors->getCount(), 2);
    auto* e = static_cast<TMacroError*>(app.pMacroErrors->at(0));
    EXPECT_EQ(e->wCode, 30);
    EXPECT_EQ(e->nValue1, 5);
    EXPECT_EQ(e->nValue2, -6);
    EXPECT_STREQ(static_cast<const char*>(*e->pText1), "first");
    EXPECT_STREQ(static_cast<const char*>(*e->pText2), "second");
    EXPECT_STREQ(
        static_cast<const char*>(*static_cast<TMacroError*>(app.pMacroErrors->at(1))->pText1), "");
}

TEST(MacroCallbacks, BuildDate) {
    // invalid is the expected return value, 1 for a refused date. A year of 99 means 1999, as
    // 36161 shows. Before day 0 the time is counted away from zero: 29 December 1899 is -1, and
    // 6:00 is a quarter day, hence -1.25.
    struct Case {
        int16_t y, m, d, h, mi, s;
        double serial;
        int16_t invalid;
    } cases[] = {
        {1900, 1, 1, 0, 0, 0, 2, 0},       {1899, 12, 30, 0, 0, 0, 0, 0},
        {1900, 3, 1, 0, 0, 0, 61, 0},      {99, 1, 1, 0, 0, 0, 36161, 0},
        {2000, 2, 29, 0, 0, 0, 36585, 0},  {1900, 2, 29, 0, 0, 0, 61, 1},
        {1899, 12, 29, 6, 0, 0, -1.25, 0}, {2024, 6, 15, 12, 0, 0, 45458.5, 0},
        {2024, 13, 1, 0, 0, 0, -1, 1},     {2024, 4, 31, 0, 0, 0, -1, 1},
        {2024, 1, 0, 0, 0, 0, -1, 1},      {2024, 1, 1, 24, 0, 0, -1, 1},
        {2024, 1, 1, 0, 60, 0, -1, 1},     {2024, -3, 1, 0, 0, 0, -1, 1},
    };
    for (const Case& c : cases) {
        // A value no case expects, so a serial that was never written is noticed.
        double s = -12345;
        EXPECT_EQ(SBLBUILDDATE(c.y, c.m, c.d, c.h, c.mi, c.s, &s), c.invalid) << c.y << "-" << c.m;
        // -1 in a refused case means the serial is not looked at. 29 February 1900 is refused too,
        // but its serial is checked: 61, the same as 1 March.
        if (c.serial != -1 || !c.invalid) {
            EXPECT_DOUBLE_EQ(s, c.serial) << c.y << "-" << c.m;
        }
        // With no place for the serial the date is still judged, with the same result.
        EXPECT_EQ(SBLBUILDDATE(c.y, c.m, c.d, c.h, c.mi, c.s, nullptr), c.invalid);
    }
}

TEST(MacroCallbacks, DissectDate) {
    Parts p = Dissect(0);
    EXPECT_EQ(p.year, 1899);
    EXPECT_EQ(p.month, 12);
    EXPECT_EQ(p.day, 30);
    // Weekdays count from Sunday as 1, so 7 is a Saturday.
    EXPECT_EQ(p.weekday, 7);
    EXPECT_EQ(p.yday, 364);
    EXPECT_EQ(p.week, 52);
    // The whole part picks the day, -1, and the size of the fraction gives the time: 0.25 of a day
    // is 6 hours.
    p = Dissect(-1.25);
    EXPECT_EQ(p.year, 1899);
    EXPECT_EQ(p.day, 29);
    EXPECT_EQ(p.hour, 6);
    EXPECT_EQ(p.minute, 0);
    // Half a second before midnight shows hour 24.
    p = Dissect(10.0 - 0.2 / 86400);
    // The time rounds up to a full day, and the hour is not wrapped to 0.
    EXPECT_EQ(p.hour, 24);
    // Serials before 1 January 100 are held at that date, and a NaN ends up there too.
    for (double early : {-700000.0, -1e300, std::nan("")}) {
        p = Dissect(early);
        EXPECT_EQ(p.year, 100);
        EXPECT_EQ(p.month, 1);
        EXPECT_EQ(p.day, 1);
        EXPECT_EQ(p.yday, 1);
        EXPECT_EQ(p.weekday, 6);
        EXPECT_EQ(p.week, 1);
    }
    // 2958466 is the day after 31 December 9999, the last date given back.
    for (double late : {2958466.0, 1e300}) {
        p = Dissect(late);
        EXPECT_EQ(p.year, 9999);
        EXPECT_EQ(p.month, 12);
        EXPECT_EQ(p.day, 31);
        EXPECT_EQ(p.yday, 365);
        EXPECT_EQ(p.week, 53);
    }
    // Null places are left out.
    SBLDISSECTDATE(45458.5, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr);
}

// Python's datetime counts the same proleptic calendar from 30 December
// 1899; weeks start on Sunday and week 1 holds 1 January.
TEST(MacroCallbacks, SerialDatesAgreeWithPythonDatetime) {
    const char* python = "/usr/bin/python3";
    if (access(python, X_OK) != 0) KJ_MISSING(std::string("no ") + python);
    win16test::WriteFile("serial.py", R"(import datetime, random
base = datetime.datetime(1899, 12, 30)
random.seed(1899)
lo = (datetime.datetime(100, 1, 1) - base).days
hi = (datetime.datetime(9999, 12, 31) - base).days
days = [random.randrange(lo, hi + 1) for _ in range(20000)] + [lo, hi, 0, -1, 60, 61]
for y in (100, 200, 1600, 1700, 1900, 2000, 2100, 2400, 9999):
    for m, d in ((1, 1), (2, 28), (3, 1), (12, 31)):
        days.append((datetime.datetime(y, m, d) - base).days)
for n in days:
    secs = random.randrange(0, 86400)
    t = base + datetime.timedelta(days=n, seconds=secs)
    jan1 = datetime.date(t.year, 1, 1)
    yday = t.timetuple().tm_yday
    sun = (jan1.weekday() + 1) % 7
    week = (yday - 1 + sun) // 7 + 1
    print(n, secs, t.year, t.month, t.day, (t.weekday() + 1) % 7 + 1, yday, week,
          t.hour, t.minute, t.second)
)");
    std::string cmd = std::string(python) + " " + win16test::WindowsDir() + "/serial.py";
    FILE* out = popen(cmd.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char line[160];
    int checked = 0, wrong = 0;
    while (std::fgets(line, sizeof line, out)) {
        long n, secs;
        int y, m, d, wd, yd, wk, h, mi, s;
        if (std::sscanf(line, "%ld %ld %d %d %d %d %d %d %d %d %d", &n, &secs, &y, &m, &d, &wd, &yd,
                        &wk, &h, &mi, &s) != 11)
            continue;
        ++checked;
        double serial = 0;
        int16_t bad = SBLBUILDDATE(int16_t(y), int16_t(m), int16_t(d), int16_t(h), int16_t(mi),
                                   int16_t(s), &serial);
        // Before day 0 the time counts backwards from the day.
        double expected = n >= 0 ? n + secs / 86400.0 : n - secs / 86400.0;
        Parts p = Dissect(serial);
        bool ok = bad == 0 && std::abs(serial - expected) < 1e-6 && p.year == y && p.month == m &&
                  p.day == d && p.weekday == wd && p.yday == yd && p.week == wk && p.hour == h &&
                  p.minute == mi && p.second == s;
        if (!ok && ++wrong <= 10)
            ADD_FAILURE() << line << " got serial " << serial << " " << p.year << "-" << p.month
                          << "-" << p.day << " wd " << p.weekday << " yd " << p.yday << " wk "
                          << p.week << " " << p.hour << ":" << p.minute << ":" << p.second;
    }
    EXPECT_EQ(pclose(out), 0);
    EXPECT_GT(checked, 20000);
}
