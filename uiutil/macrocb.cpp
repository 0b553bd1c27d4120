/*
 * Gives the macro engine its callbacks: one gathers errors in a collection on the application
 * object, two convert between calendar parts and a serial day number. Both conversions count days
 * from 1 January of year 0 and shift by kEpoch, using the same leap rule. Below zero a serial
 * keeps its time of day as a fraction pointing away from zero, and the two functions must agree on
 * that for a date to survive the round trip.
 */
#include "macrocb.h"

#include <hostappl.h>

#include <cmath>

namespace {

// Days of the year before each month, row 1 for leap years; kThrough holds the sums with the month
// itself included.
const int16_t kBefore[2][12] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
                                {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};
const int16_t kThrough[2][12] = {{31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                                 {31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};
const int16_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeap(int64_t y) { return y % 400 == 0 || (y % 4 == 0 && y % 100 != 0); }

// Days from 1 January of year 0 to that of 30 December 1899.
const int64_t kEpoch = 693959;
// The serial of 31 December 9999, the last day a date may show.
const double kLastSerial = 2958465;

void Store(int16_t* at, int64_t v) {
    if (at) *at = int16_t(v);
}

} // namespace

// A null text becomes an empty String, so the record owns two objects whatever the caller passed.
TMacroError::TMacroError(uint16_t code, int16_t value1, int16_t value2, LPCSTR text1, LPCSTR text2)
    : wCode(code), nValue1(value1), nValue2(value2), pText1(new String(text1 ? text1 : "")),
      pText2(new String(text2 ? text2 : "")) {}

TMacroError::~TMacroError() {
    delete pText1;
    delete pText2;
}

extern "C" int16_t FAR PASCAL SBLERRORPROC(uint16_t code, int16_t value1, int16_t value2,
                                           LPCSTR text1, LPCSTR text2) {
    THostApplication* app = GetHostApplication();
    if (!app) return 0;
    if (!app->pMacroErrors) app->pMacroErrors = new TMacroErrorCollection;
    if (code != kImplicitNameCode || !app->pMacroErrors) return 0;
    TMacroError* e = new TMacroError(code, value1, value2, text1, text2);
    // A negative result means the collection did not take the record, so it is freed here.
    if (e && app->pMacroErrors->insert(e) < 0) delete e;
    return 0;
}

extern "C" int16_t FAR PASCAL SBLIMPLICITPROC(LPCSTR) { return kImplicitNameCode; }

extern "C" void FAR PASCAL SBLCALLBACK() {}

// A month outside 1 to 12 is refused, negative ones too, since the month
// tables end there; negative days and times pass and count as they are.
extern "C" int16_t FAR PASCAL SBLBUILDDATE(int16_t year, int16_t month, int16_t day, int16_t hour,
                                           int16_t minute, int16_t second, double* serial) {
    // Years below 100 count from 1900, so 99 is 1999.
    int64_t y = year < 100 ? year + 1900 : year;
    bool leap = IsLeap(y);
    int16_t invalid = 0;
    // The month is tested first, which keeps the index into kMonthDays below within its 12
    // entries.
    if (hour > 23 || minute >= 60 || second >= 60 || month > 12 || month < 1 || day == 0)
        invalid = 1;
    else if (day > kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0))
        invalid = 1;
    if (!serial) return invalid;

    // Counting back from year 10000 leaves only common years in the last remainder, as a leap year
    // always starts a whole block of four. For 1900, r is 8100 and days is 3652425 - 20 * 146097 -
    // 36524 = 693961, which makes 1 January 1900 serial 2.
    int64_t r = 10000 - y;
    int64_t days = 3652425 - (r / 400) * 146097 - ((r % 400) / 100) * 36524 -
                   (((r % 400) % 100) / 4) * 1461 - (((r % 400) % 100) % 4) * 365;
    if (month >= 1 && month <= 12) days += kBefore[leap][month - 1];
    days += day - 1;
    days -= kEpoch;
    double s = double(days) + (double(hour) * 3600 + double(minute) * 60 + double(second)) / 86400;
    double f = std::floor(s);
    // Day -2 at 18:00 is -1.25 here and is stored as -2.75: the whole part names the day, the
    // fraction the time.
    if (s < 0 && s != f) s = f - (s - f);
    *serial = s;
    return invalid;
}

extern "C" int16_t FAR PASCAL SBLDISSECTDATE(double serial, int16_t* year, int16_t* month,
                                             int16_t* day, int16_t* weekday, int16_t* dayOfYear,
                                             int16_t* week, int16_t* hour, int16_t* minute,
                                             int16_t* second) {
    double whole = std::floor(serial), fraction = 0;
    if (std::isnan(serial)) whole = -1e9;
    // Undoes that form: -2.75 has floor -3, so the fraction becomes 1 - 0.25 = 0.75 and the day
    // -2.
    if (serial < 0 && serial != whole) {
        fraction = 1 - (serial - whole);
        whole += 1;
    } else if (!std::isnan(serial)) {
        fraction = serial - whole;
    }

    // These defaults are 1 January 100, a Friday with Sunday as 1; the last day of 9999 is a
    // Friday too, so both limits keep wd.
    int64_t y = 0, t = 1, wd = 6, wk = 1, m = 1, d = 1;
    if (whole < -double(kEpoch) + 36525) { // before the year 100
        y = 100;
    } else if (whole > kLastSerial) {
        y = 9999, m = 12, d = 31, t = 365, wk = 53;
    } else {
        int64_t n = int64_t(whole) + kEpoch;
        wd = (n + 6) % 7 + 1;
        y = 400 * (n / 146097);
        int64_t r = n % 146097;
        bool grouped = true;
        // The first century of a 400-year cycle has 36525 days, the others 36524.
        if (r >= 36525) {
            r -= 36525;
            int64_t c = r / 36524;
            r -= c * 36524;
            y += 100 * (c + 1);
            if (r < 1460) { // four common years open the century
                y += r / 365;
                r %= 365;
                grouped = false;
            } else {
                r -= 1460;
                y += 4;
            }
        }
        if (grouped) {
            int64_t g = r / 1461;
            r -= g * 1461;
            y += 4 * g;
            if (r >= 366) {
                r -= 366;
                y += 1 + r / 365;
                r %= 365;
            }
        }
        t = r + 1;
        wk = (t - 1) / 7 + 1;
        // Weekday of 1 January; 372 is 1 plus a multiple of 7 that keeps the sum positive. A
        // weekday before it means a Sunday has begun another week.
        int64_t u = (wd + 372 - t) % 7;
        if (u == 0) u = 7;
        if (wd < u) ++wk;
        bool leap = IsLeap(y);
        m = 1;
        while (m < 12 && kThrough[leap][m - 1] < t)
            ++m;
        d = t - (m > 1 ? kThrough[leap][m - 2] : 0);
    }
    Store(year, y);
    Store(month, m);
    Store(day, d);
    Store(weekday, wd);
    Store(dayOfYear, t);
    Store(week, wk);

    int64_t s = int64_t(std::floor(fraction * 86400 + 0.5));
    Store(hour, s / 3600);
    Store(minute, (s / 60) % 60);
    Store(second, s % 60);
    return 0;
}
