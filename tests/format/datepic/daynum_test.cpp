/*
 * Checks the conversion between day, month and year triples and day numbers counted from 1 January
 * 1600, and the weekday, leap year, arithmetic and clock functions that go with it. Fixed cases
 * pin the edges, a walk over the whole range proves that the two directions match, and a
 * comparison with Python's datetime guards against an error shared by both. An invalid date is -1
 * as a number, zeroes as a triple and 7 as a weekday. The arithmetic tests build their dates with
 * DMYTODATE, so they lean on the conversion tests holding.
 */
#include <require.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>

#include "datetest.h"

namespace {

// The largest valid number: 2400 years of 365 days plus 582 leap days make 876582 days, numbered
// from 0.
const DayNumber kLast = 876581; // 31 December 3999

TEST(DayNumbers, FromTriples) {
    struct Case {
        int16_t d, m, y;
        DayNumber n;
    } cases[] = {
        {1, 1, 1600, 0},    {31, 1, 1600, 30}, {1, 2, 1600, 31},     {29, 2, 1600, 59},
        {1, 3, 1600, 60},   {1, 1, 1601, 366}, {1, 1, 1970, 135140}, {31, 12, 3999, kLast},
        {4, 7, 95, 144455}, {1, 1, 4000, -1},  {29, 2, 1900, -1},    {31, 12, 1599, -1},
        {0, 1, 1995, -1},   {32, 1, 1995, -1}, {1, 0, 1995, -1},     {1, 13, 1995, -1},
        {31, 4, 1995, -1},  {1, 1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DMYTODATE(c.d, c.m, c.y), c.n) << c.d << "." << c.m << "." << c.y;
        EXPECT_EQ(VALIDDATE(c.d, c.m, c.y), c.n != -1);
    }
    // A two-digit year counts from 1900, so 95 and 1995 name the same day.
    EXPECT_EQ(DMYTODATE(4, 7, 95), DMYTODATE(4, 7, 1995));
}

TEST(DayNumbers, EveryValidDaySplitsAndRebuilds) {
    // Starts on the day before number 0, so the first pass goes through the same successor check
    // as the rest.
    int16_t pd = 31, pm = 12, py = 1599;
    for (DayNumber n = 0; n <= kLast; ++n) {
        int16_t d, m, y;
        DATETODMY(n, &d, &m, &y);
        // Each day follows the one before.
        bool next = (d == pd + 1 && m == pm && y == py) ||
                    (d == 1 && pd == DAYSINMONTH(pm, py) &&
                     ((m == pm + 1 && y == py) || (m == 1 && pm == 12 && y == py + 1)));
        // A fatal check, as one slip would otherwise be reported again for the hundreds of
        // thousands of days after it.
        ASSERT_TRUE(next) << n << ": " << d << "." << m << "." << y;
        ASSERT_EQ(DMYTODATE(d, m, y), n);
        pd = d, pm = m, py = y;
    }
    EXPECT_EQ(py, 3999);
}

TEST(DayNumbers, InvalidNumbersGiveZeroesAndWeekdaySeven) {
    for (DayNumber n :
         {DayNumber(-1), DayNumber(-2), DayNumber(-8), kLast + 1, INT32_MIN, INT32_MAX}) {
        // The 9s make sure the zeroes were written by the call and were not there before.
        int16_t d = 9, m = 9, y = 9;
        DATETODMY(n, &d, &m, &y);
        EXPECT_EQ(d, 0);
        EXPECT_EQ(m, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(DAYOFWEEK(n), 7) << n;
    }
    // The results are optional: null pointers must be tolerated, and returning at all is the test.
    DATETODMY(5, nullptr, nullptr, nullptr);
    EXPECT_EQ(DAYOFWEEKDMY(29, 2, 1995), 7);
}

TEST(DayNumbers, Weekdays) {
    // Weekdays run from 0 for Sunday to 6 for Saturday, so Tuesday, 4 July 1995, is 2.
    EXPECT_EQ(DAYOFWEEK(0), 6); // Saturday
    EXPECT_EQ(DAYOFWEEKDMY(4, 7, 1995), 2);
    EXPECT_EQ(DAYOFWEEKDMY(4, 7, 95), 2);
    EXPECT_EQ(DAYOFWEEK(kLast), 5); // a Friday
}

TEST(DayNumbers, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(ISLEAPYEAR(1600));
    EXPECT_FALSE(ISLEAPYEAR(1700));
    EXPECT_TRUE(ISLEAPYEAR(2000));
    EXPECT_TRUE(ISLEAPYEAR(96)); // 1996
    EXPECT_FALSE(ISLEAPYEAR(0)); // 1900
    // Multiples of 4000 are not leap years here, though the Gregorian rule of 400 would make them
    // so. Years past 3999 still get an answer, even though they have no day numbers.
    EXPECT_FALSE(ISLEAPYEAR(4000));
    EXPECT_FALSE(ISLEAPYEAR(8000));
    EXPECT_TRUE(ISLEAPYEAR(4004));
    EXPECT_EQ(DAYSINMONTH(2, 1996), 29);
    EXPECT_EQ(DAYSINMONTH(2, 1995), 28);
    EXPECT_EQ(DAYSINMONTH(12, 1995), 31);
    EXPECT_EQ(DAYSINMONTH(11, 1995), 30);
    // A month outside 1 to 12 has no days.
    EXPECT_EQ(DAYSINMONTH(0, 1995), 0);
    EXPECT_EQ(DAYSINMONTH(13, 1995), 0);
    EXPECT_EQ(DAYSINMONTH(-1, 1995), 0);
}

// Python's datetime counts the same proleptic calendar: day numbers,
// weekdays, leap years and month lengths must agree with it both ways.
TEST(DayNumbers, AgreeWithPythonDatetime) {
    const char* python = "/usr/bin/python3";
    if (access(python, X_OK) != 0) KJ_MISSING(std::string("no ") + python);
    // Prints a Y line for each year and a D line for each chosen day. The days are random draws
    // from a fixed seed plus 7782 days around the ends of February and the starts of years. Python
    // counts weekdays from Monday as 0, so (weekday + 1) % 7 turns its Tuesday, 1, into the 2 used
    // here.
    win16test::WriteFile("days.py", R"(import calendar, datetime, random
base = datetime.date(1600, 1, 1)
last = (datetime.date(3999, 12, 31) - base).days
random.seed(1600)
days = set(random.randrange(0, last + 1) for _ in range(30000)) | {0, last}
for y in range(1600, 4000):
    print("Y", y, int(calendar.isleap(y)), calendar.monthrange(y, 2)[1])
    for m, d in ((1, 1), (2, 28), (3, 1)) + (((2, 29),) if calendar.isleap(y) else ()):
        days.add((datetime.date(y, m, d) - base).days)
for n in sorted(days):
    t = base + datetime.timedelta(days=n)
    print("D", n, t.day, t.month, t.year, (t.weekday() + 1) % 7)
)");
    std::string cmd = std::string(python) + " " + win16test::WindowsDir() + "/days.py";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[128];
    int years = 0, days = 0, wrong = 0;
    while (std::fgets(line, sizeof line, p)) {
        long n;
        int d, m, y, w, leap, feb;
        if (std::sscanf(line, "Y %d %d %d", &y, &leap, &feb) == 3) {
            ++years;
            int16_t yy = static_cast<int16_t>(y);
            // leap is 0 or 1, so the comparisons ask that 29 February be valid, and have a number,
            // in leap years and in no others.
            if (ISLEAPYEAR(yy) != leap || DAYSINMONTH(2, yy) != feb ||
                VALIDDATE(29, 2, yy) != leap || (DMYTODATE(29, 2, yy) == -1) == leap)
                if (++wrong <= 10) ADD_FAILURE() << "year " << y;
        } else if (std::sscanf(line, "D %ld %d %d %d %d", &n, &d, &m, &y, &w) == 5) {
            ++days;
            int16_t od, om, oy;
            DATETODMY(n, &od, &om, &oy);
            // Mismatches are all counted, but the message is given for the first ten alone.
            if (DMYTODATE(d, m, y) != n || od != d || om != m || oy != y || DAYOFWEEK(n) != w ||
                DAYOFWEEKDMY(d, m, y) != w)
                if (++wrong <= 10) ADD_FAILURE() << line;
        }
    }
    EXPECT_EQ(pclose(p), 0);
    // The exit code and these counts catch a script that stopped early, which would otherwise pass
    // with nothing wrong.
    EXPECT_EQ(years, 2400);
    EXPECT_GT(days, 30000);
    EXPECT_EQ(wrong, 0);
}

// Months and years are added first and a day beyond the month's end runs on: 31 January 1995 plus
// a month is 31 February, three days past the 28th, hence 3 March. In 1996 it is two days past the
// 29th, hence 2 March.
TEST(DateArithmetic, IncDateCarriesTheExcessDays) {
    struct Case {
        DayNumber from;
        int16_t days, months, years;
        DayNumber to;
    } cases[] = {
        {DMYTODATE(31, 1, 1995), 0, 1, 0, DMYTODATE(3, 3, 1995)},
        {DMYTODATE(31, 1, 1996), 0, 1, 0, DMYTODATE(2, 3, 1996)},
        {DMYTODATE(15, 3, 1995), 0, -13, 0, DMYTODATE(15, 2, 1994)},
        {DMYTODATE(15, 1, 1995), 0, -1, 0, DMYTODATE(15, 12, 1994)},
        {DMYTODATE(15, 12, 1995), 0, 1, 0, DMYTODATE(15, 1, 1996)},
        {DMYTODATE(15, 6, 1995), 0, 30, 2, DMYTODATE(15, 12, 1999)},
        {DMYTODATE(29, 2, 1996), 0, 0, 1, DMYTODATE(1, 3, 1997)},
        {DMYTODATE(4, 7, 1995), 10, 0, 0, DMYTODATE(14, 7, 1995)},
        {DMYTODATE(4, 7, 1995), -400, 0, 0, DMYTODATE(30, 5, 1994)},
        {DMYTODATE(31, 12, 3999), 1, 0, 0, -1},   // past the last date
        {0, -1, 0, 0, -1},                        // before the first
        {DMYTODATE(1, 1, 1650), 0, 0, -1600, -1}, // year 50 is not 1950
        {DMYTODATE(1, 1, 3999), 0, 0, 1, -1},
        {-1, 1, 1, 1, -1},
        {-5, 0, 0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(INCDATE(c.from, c.days, c.months, c.years), c.to)
            << c.from << " " << c.days << " " << c.months << " " << c.years;
}

TEST(DateArithmetic, IncDateTruncCutsToTheMonth) {
    EXPECT_EQ(INCDATETRUNC(DMYTODATE(31, 1, 1995), 1, 0), DMYTODATE(28, 2, 1995));
    EXPECT_EQ(INCDATETRUNC(DMYTODATE(31, 1, 1996), 1, 0), DMYTODATE(29, 2, 1996));
    EXPECT_EQ(INCDATETRUNC(DMYTODATE(29, 2, 1996), 0, 1), DMYTODATE(28, 2, 1997));
    EXPECT_EQ(INCDATETRUNC(DMYTODATE(31, 3, 1995), -1, 0), DMYTODATE(28, 2, 1995));
    // Fourteen months on is December 1996, which has 31 days, so nothing is cut.
    EXPECT_EQ(INCDATETRUNC(DMYTODATE(31, 10, 1995), 14, 0), DMYTODATE(31, 12, 1996));
    EXPECT_EQ(INCDATETRUNC(DMYTODATE(31, 12, 3999), 1, 0), -1);
    EXPECT_EQ(INCDATETRUNC(-1, 1, 0), -1);
}

// The result is whole years, then whole months, then the days left over. From 15 January to 10
// March 1995 one month reaches 15 February, and 23 days remain.
TEST(DateArithmetic, DateDiff) {
    struct Case {
        DayNumber a, b;
        int16_t days, months, years;
    } cases[] = {
        {DMYTODATE(1, 1, 1995), DMYTODATE(4, 7, 1996), 3, 6, 1},
        {DMYTODATE(4, 7, 1996), DMYTODATE(1, 1, 1995), 3, 6, 1}, // either order
        {DMYTODATE(15, 1, 1995), DMYTODATE(10, 3, 1995), 23, 1, 0},
        {DMYTODATE(20, 12, 1994), DMYTODATE(5, 1, 1995), 16, 0, 0},
        {DMYTODATE(4, 7, 1995), DMYTODATE(4, 7, 1995), 0, 0, 0},
        {DMYTODATE(1, 3, 1995), DMYTODATE(1, 2, 1996), 0, 11, 0},
    };
    for (const Case& c : cases) {
        int16_t d = -9, m = -9, y = -9;
        DATEDIFF(c.a, c.b, &d, &m, &y);
        EXPECT_EQ(d, c.days) << c.a << " " << c.b;
        EXPECT_EQ(m, c.months) << c.a << " " << c.b;
        EXPECT_EQ(y, c.years) << c.a << " " << c.b;
    }
    DATEDIFF(-1, 5, nullptr, nullptr, nullptr);
}

TEST(Today, FollowsTheClock) {
    win16test::SetNow(1995, 7, 4, 23, 59, 59);
    EXPECT_EQ(TODAY(), DMYTODATE(4, 7, 1995));
    // Crosses midnight, so a date kept from the call before would show.
    win16test::AdvanceClock(1000);
    EXPECT_EQ(TODAY(), DMYTODATE(5, 7, 1995));
    win16test::SetNow(1969, 12, 31, 12, 0, 0);
    EXPECT_EQ(TODAY(), DMYTODATE(31, 12, 1969));
    // The first day of the range is 0, a valid number; the day before it has none and gives -1.
    win16test::SetNow(1600, 1, 1, 0, 0, 0);
    EXPECT_EQ(TODAY(), 0);
    win16test::SetNow(1599, 12, 31, 0, 0, 0);
    EXPECT_EQ(TODAY(), -1);
}

} // namespace
