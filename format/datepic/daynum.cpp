// Day numbers: days since 1 January 1600, the day-month-year triples and
// date arithmetic.
#include "dateunit.h"

using datepic::InRange;
using datepic::TakeYear;

namespace {

// Converts between day-month-year triples and day numbers and builds the date arithmetic on that.
// Number and Split are inverses over the valid range; both count years from 1 March, which puts
// the leap day at the end of a year. The helpers in the unnamed namespace take full years, so the
// exported functions pass their callers' years through TakeYear first. Bad input travels on as
// DATEPIC_INVALID or as the triple 0, 0, 0, which Number rejects.
constexpr bool Leap(int32_t y) {
    return y % 4 == 0 && y % 4000 != 0 && (y % 100 != 0 || y % 400 == 0);
}

constexpr int16_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr int16_t MonthDays(int32_t month, int32_t year) {
    if (month < 1 || month > 12) return 0;
    return static_cast<int16_t>(kMonthDays[month - 1] + (month == 2 && Leap(year) ? 1 : 0));
}

constexpr bool Valid(int32_t day, int32_t month, int32_t year) {
    return year >= 1600 && year <= 3999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= MonthDays(month, year);
}

// Years and months moved by an offset, the month brought back into 1 to 12.
// A year computed here is taken as it is: only callers' years are two-digit.
bool Shift(int32_t& month, int32_t& year, int16_t nMonths, int16_t nYears) {
    year += nYears + nMonths / 12;
    // Division and remainder both round toward zero, so the remainder is -11 to 11 and one
    // correction is enough. January 1994 less 14 months: year 1993, month -1, then November 1992.
    month += nMonths % 12;
    if (month < 1) {
        month += 12;
        --year;
    } else if (month > 12) {
        month -= 12;
        ++year;
    }
    return year >= 1600 && year <= 3999;
}

constexpr DayNumber Number(int32_t day, int32_t month, int32_t year) {
    if (!Valid(day, month, year)) return DATEPIC_INVALID;
    // These two months lie before the first 1 March, where y would be -1 and the divisions below
    // would round the wrong way.
    if (year == 1600 && month == 1) return day - 1;
    if (year == 1600 && month == 2) return day + 30;
    int32_t m, y;
    if (month >= 3) {
        m = month - 3;
        y = year - 1600;
    } else {
        m = month + 9;
        y = year - 1601;
    }
    // Multiplying before dividing lets the leap days build up. For 1 January 1970, m = 10 and y =
    // 369, so the sum is 1 + 109572 + 25202 + 306 + 59 = 135140.
    return day + (y / 100) * 146097 / 4 + (y % 100) * 1461 / 4 + (153 * m + 2) / 5 + 59;
}

void Split(DayNumber date, int32_t& day, int32_t& month, int32_t& year) {
    if (!InRange(date)) {
        day = month = year = 0;
    } else if (date <= 30) {
        day = date + 1, month = 1, year = 1600;
    } else if (date <= 59) {
        day = date - 30, month = 2, year = 1600;
    } else {
        // Inverse of Number, counting from 1 March 1600.
        int32_t t = date - 60;
        // Takes off centuries, then years, then months. Day 135140 has t = 135080: c = 3 leaves
        // 25508, yy = 69 leaves 306, m = 10 leaves day 1, which is January 1970.
        int32_t c = (4 * t + 3) / 146097;
        t -= c * 146097 / 4;
        int32_t yy = (4 * t + 3) / 1461;
        t -= yy * 1461 / 4;
        int32_t m = (5 * t + 2) / 153;
        day = t - (153 * m + 2) / 5 + 1;
        month = m < 10 ? m + 3 : m - 9;
        year = 1600 + 100 * c + yy + (m >= 10 ? 1 : 0);
    }
}

} // namespace

// Ties kLastDay to the formula, so a change to just one of them stops the build.
static_assert(Number(31, 12, 3999) == datepic::kLastDay);

extern "C" BOOL FAR PASCAL ISLEAPYEAR(int16_t nYear) { return Leap(TakeYear(nYear)); }

extern "C" int16_t FAR PASCAL DAYSINMONTH(int16_t nMonth, int16_t nYear) {
    return MonthDays(nMonth, TakeYear(nYear));
}

extern "C" BOOL FAR PASCAL VALIDDATE(int16_t nDay, int16_t nMonth, int16_t nYear) {
    return Valid(nDay, nMonth, TakeYear(nYear));
}

extern "C" DayNumber FAR PASCAL DMYTODATE(int16_t nDay, int16_t nMonth, int16_t nYear) {
    return Number(nDay, nMonth, TakeYear(nYear));
}

extern "C" void FAR PASCAL DATETODMY(DayNumber date, int16_t FAR* pDay, int16_t FAR* pMonth,
                                     int16_t FAR* pYear) {
    int32_t d, m, y;
    Split(date, d, m, y);
    if (pDay) *pDay = static_cast<int16_t>(d);
    if (pMonth) *pMonth = static_cast<int16_t>(m);
    if (pYear) *pYear = static_cast<int16_t>(y);
}

extern "C" DayNumber FAR PASCAL INCDATE(DayNumber date, int16_t nDays, int16_t nMonths,
                                        int16_t nYears) {
    int32_t d, m, y;
    Split(date, d, m, y);
    int32_t excess = 0;
    // Day 28 exists in every month, so the shifted date can be numbered; the excess is added back
    // as plain days. 30 March 1994 less one month is 28 February plus 2, or 2 March.
    if (d > 28) {
        excess = d - 28;
        d = 28;
    }
    if (!Shift(m, y, nMonths, nYears)) return DATEPIC_INVALID;
    DayNumber n = Number(d, m, y);
    // Also catches an invalid start date: Split made its day 0, even if the offsets brought the
    // year into range.
    if (n == DATEPIC_INVALID) return DATEPIC_INVALID;
    n += nDays + excess;
    return InRange(n) ? n : DATEPIC_INVALID;
}

extern "C" DayNumber FAR PASCAL INCDATETRUNC(DayNumber date, int16_t nMonths, int16_t nYears) {
    int32_t d, m, y;
    Split(date, d, m, y);
    if (!InRange(date) || !Shift(m, y, nMonths, nYears)) return DATEPIC_INVALID;
    if (d > MonthDays(m, y)) d = MonthDays(m, y);
    return Number(d, m, y);
}

extern "C" void FAR PASCAL DATEDIFF(DayNumber date1, DayNumber date2, int16_t FAR* pDays,
                                    int16_t FAR* pMonths, int16_t FAR* pYears) {
    // The earlier date comes first, so the order of the arguments doesn't matter.
    if (date1 > date2) {
        DayNumber t = date1;
        date1 = date2;
        date2 = t;
    }
    int32_t ad, am, ay, bd, bm, by;
    Split(date1, ad, am, ay);
    Split(date2, bd, bm, by);
    if (bd < ad) {
        if (--bm < 1) {
            bm = 12;
            --by;
        }
        bd += MonthDays(bm, by);
    }
    // Borrows a year: November 1993 to February 1994 is 14 - 11 = 3 months and 0 years.
    if (bm < am) {
        bm += 12;
        --by;
    }
    if (pDays) *pDays = static_cast<int16_t>(bd - ad);
    if (pMonths) *pMonths = static_cast<int16_t>(bm - am);
    if (pYears) *pYears = static_cast<int16_t>(by - ay);
}

extern "C" BYTE FAR PASCAL DAYOFWEEK(DayNumber date) {
    // Day 0 gives 6, Saturday; day 135140 gives 4, Thursday.
    return InRange(date) ? static_cast<BYTE>((date + 6) % 7) : 7;
}

extern "C" BYTE FAR PASCAL DAYOFWEEKDMY(int16_t nDay, int16_t nMonth, int16_t nYear) {
    return DAYOFWEEK(DMYTODATE(nDay, nMonth, nYear));
}

extern "C" DayNumber FAR PASCAL TODAY(void) {
    int64_t seconds = 0;
    win16::CurrentDateTime(&seconds, nullptr);
    // Rounds down for times before 1970 too: -1 second gives day -1, where plain division would
    // give 0.
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t n = days + Number(1, 1, 1970);
    // The range is tested in 64 bits before the cast, so a far-off clock can't wrap round into a
    // valid day.
    return n >= 0 && n <= datepic::kLastDay ? static_cast<DayNumber>(n) : DATEPIC_INVALID;
}
