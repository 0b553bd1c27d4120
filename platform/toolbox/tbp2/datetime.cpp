// Dates and times as the fields show them: numbers in the format's order
// with its separator; times as hours, minutes and (optionally) seconds,
// with AM and PM on a 12-hour clock.
#include <toolbox.h>
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "fields.h"

namespace {

// Converts dates and times between text and numbers, following a format's order, separator and
// clock. Both parsers read their digits through Numbers and then apply the rules of their own
// kind. The current date and time come from Now, which splits a count of seconds, and go through
// the same formatters as any other value. The exported functions check their pointers first and
// answer 1 or 0.
bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, since it indexes the table; DATEINTISVALID checks that before
// calling.
int DaysIn(int m, int y) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Leap(y) ? 29 : days[m - 1];
}

// Up to count unsigned numbers separated by sep; false on anything else.
bool Numbers(const char* s, char sep, int* out, int count, const char** rest) {
    // All count numbers must be present: "10:30" fails when three are wanted. Spaces may precede a
    // number but not its separator, so "10 :30" fails too.
    for (int i = 0; i < count; ++i) {
        while (*s == ' ')
            ++s;
        if (!std::isdigit(static_cast<unsigned char>(*s))) return false;
        int v = 0, digits = 0;
        while (std::isdigit(static_cast<unsigned char>(*s))) {
            // Four digits at most keep each value within 9999, which fits the int16_t fields.
            if (++digits > 4) return false;
            v = v * 10 + (*s++ - '0');
        }
        out[i] = v;
        // The last number needs no separator; what follows it is left to the caller through rest.
        if (i + 1 < count) {
            if (*s != sep) return false;
            ++s;
        }
    }
    *rest = s;
    return true;
}

void Now(int* y, int* mo, int* d, int* h, int* mi, int* s) {
    int64_t secs = 0;
    win16::CurrentDateTime(&secs, nullptr);
    // Rounds down for times before 1970 as well: -1 second gives day -1, and the remainder 86399
    // is 23:59:59.
    int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    int64_t rem = secs - days * 86400;
    *h = int(rem / 3600), *mi = int(rem / 60 % 60), *s = int(rem % 60);
    // Days since 1970-01-01 to a civil date.
    int64_t z = days + 719468;
    // Years are counted from 1 March here, which puts the leap day at the end of the year. An era
    // is 400 such years, or 146097 days.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // The divisions take out the leap days before dividing by 365, which leaves a year from 0 to
    // 399 within the era.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. For 1970-01-01, z is 719468, era 4, doe 135080, yoe 369 and
    // doy 306; mp is then 10, giving day 1, month 1 and, as January belongs to the next civil
    // year, 369 + 1600 + 1 = 1970.
    int64_t mp = (5 * doy + 2) / 153;
    *d = int(doy - (153 * mp + 2) / 5 + 1);
    *mo = int(mp < 10 ? mp + 3 : mp - 9);
    *y = int(yoe + era * 400 + (*mo <= 2 ? 1 : 0));
}

bool ParseTime(const char* text, const TBTIMEFORMAT& f, TBTIME* t) {
    if (!text) return false;
    int v[3] = {0, 0, 0};
    const char* rest = nullptr;
    // Without seconds only two numbers are read, and v[2] keeps its 0.
    int count = f.bSeconds ? 3 : 2;
    if (!Numbers(text, f.cSeparator ? f.cSeparator : ':', v, count, &rest)) return false;
    while (*rest == ' ')
        ++rest;
    int hour = v[0];
    if (!f.b24Hour) {
        bool pm;
        // Case does not matter, but the suffix must end the text, so a space after it is refused.
        if (!lstrcmpi(rest, "AM"))
            pm = false;
        else if (!lstrcmpi(rest, "PM"))
            pm = true;
        else
            return false;
        if (hour < 1 || hour > 12) return false;
        // 12 counts as 0 before the half day is added: 12 AM gives 0, 12 PM gives 12 and 3 PM
        // gives 15.
        hour = hour % 12 + (pm ? 12 : 0);
    } else if (*rest || hour > 23) {
        return false;
    }
    if (v[1] > 59 || v[2] > 59) return false;
    // TIMESTRINGISVALID passes null here to get the check without the result.
    if (t) *t = TBTIME{int16_t(hour), int16_t(v[1]), int16_t(v[2])};
    return true;
}

void FormatTime(const TBTIME& t, const TBTIMEFORMAT& f, char* out) {
    char sep = f.cSeparator ? f.cSeparator : ':';
    int hour = t.nHour;
    const char* suffix = "";
    if (!f.b24Hour) {
        suffix = hour < 12 ? " AM" : " PM";
        // Hours 0 and 12 both show as 12; the suffix, already chosen from the 24-hour value, tells
        // them apart.
        hour = hour % 12 == 0 ? 12 : hour % 12;
    }
    if (f.bSeconds)
        std::snprintf(out, 82, "%02d%c%02d%c%02d%s", hour, sep, t.nMinute, sep, t.nSecond, suffix);
    else
        std::snprintf(out, 82, "%02d%c%02d%s", hour, sep, t.nMinute, suffix);
}

bool ValidTime(const TBTIME& t) {
    return t.nHour >= 0 && t.nHour <= 23 && t.nMinute >= 0 && t.nMinute <= 59 && t.nSecond >= 0 &&
           t.nSecond <= 59;
}

} // namespace

namespace toolbox {

void FormatDate(const TBDATE& date, const TBDATEFORMAT& f, char* text) {
    char sep = f.cSeparator ? f.cSeparator : '/';
    // Without the century 1995 shows as 95, padded to two digits.
    int y = f.bCentury ? date.nYear : date.nYear % 100;
    int yw = f.bCentury ? 4 : 2;
    switch (f.nOrder) {
    case TB_DATEORDER_DMY:
        std::snprintf(text, 82, "%02d%c%02d%c%0*d", date.nDay, sep, date.nMonth, sep, yw, y);
        break;
    case TB_DATEORDER_YMD:
        std::snprintf(text, 82, "%0*d%c%02d%c%02d", yw, y, sep, date.nMonth, sep, date.nDay);
        break;
    // An unknown order is shown as month, day, year; ParseDate falls back the same way.
    default:
        std::snprintf(text, 82, "%02d%c%02d%c%0*d", date.nMonth, sep, date.nDay, sep, yw, y);
    }
}

// Checks the shape of the text only; whether the day and month exist is for DATEINTISVALID. The
// date is left untouched on failure.
bool ParseDate(const char* text, const TBDATEFORMAT& f, TBDATE* date) {
    int v[3];
    const char* rest = nullptr;
    if (!text || !Numbers(text, f.cSeparator ? f.cSeparator : '/', v, 3, &rest)) return false;
    while (*rest == ' ')
        ++rest;
    if (*rest) return false;
    int d, m, y;
    switch (f.nOrder) {
    case TB_DATEORDER_DMY:
        d = v[0], m = v[1], y = v[2];
        break;
    case TB_DATEORDER_YMD:
        y = v[0], m = v[1], d = v[2];
        break;
    default:
        m = v[0], d = v[1], y = v[2];
    }
    // Years below 100 belong to the 1900s whatever the format says, so 95 becomes 1995.
    if (y < 100) y += 1900;
    *date = TBDATE{int16_t(d), int16_t(m), int16_t(y)};
    return true;
}

} // namespace toolbox

extern "C" {

int16_t FAR PASCAL DATEINTISVALID(const TBDATE FAR* date) {
    if (!date) return 0;
    int d = date->nDay, m = date->nMonth, y = date->nYear;
    // The order matters: the month is known to be in range before DaysIn uses it.
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysIn(m, y) ? 1 : 0;
}

int16_t FAR PASCAL DATEGETCURRENTDATE(LPSTR buffer, const TBDATEFORMAT FAR* format) {
    if (!buffer || !format) return 0;
    int y, mo, d, h, mi, s;
    Now(&y, &mo, &d, &h, &mi, &s);
    toolbox::FormatDate(TBDATE{int16_t(d), int16_t(mo), int16_t(y)}, *format, buffer);
    return 1;
}

int16_t FAR PASCAL TIMEGETCURRENTTIME(LPSTR buffer, const TBTIMEFORMAT FAR* format) {
    if (!buffer || !format) return 0;
    int y, mo, d, h, mi, s;
    Now(&y, &mo, &d, &h, &mi, &s);
    FormatTime(TBTIME{int16_t(h), int16_t(mi), int16_t(s)}, *format, buffer);
    return 1;
}

int16_t FAR PASCAL TIMEHMSTOSTRING(const TBTIME FAR* time, LPSTR buffer,
                                   const TBTIMEFORMAT FAR* format) {
    if (!time || !buffer || !format) return 0;
    if (!ValidTime(*time)) {
        // An invalid time leaves an empty text, while a null argument leaves the buffer as it was.
        buffer[0] = 0;
        return 0;
    }
    FormatTime(*time, *format, buffer);
    return 1;
}

int16_t FAR PASCAL TIMESTRINGISVALID(LPCSTR text, const TBTIMEFORMAT FAR* format) {
    return format && ParseTime(text, *format, nullptr) ? 1 : 0;
}

int16_t FAR PASCAL TIMESTRINGTOHMS(LPCSTR text, TBTIME FAR* time, const TBTIMEFORMAT FAR* format) {
    return format && time && ParseTime(text, *format, time) ? 1 : 0;
}
}
