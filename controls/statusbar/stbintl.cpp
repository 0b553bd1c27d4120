// Date and time texts after the international settings of WIN.INI [intl],
// read once per load of the library.
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "statusbar.h"

namespace {

// Turns dates and times into text by the user's international settings. StbGetIntlSetting reads
// the settings into one shared record and DeriveDateFormat rewrites the short date picture as a
// printf format plus a field order. The two format functions make sure the settings are read
// before using them, so callers need no set-up call. The current date and time functions take the
// clock through NowAsTm and pass it to the formatters.
enum Order { MonthDayYear, DayMonthYear, YearMonthDay };

struct Intl {
    bool read = false;
    int16_t iTime = 0;
    int16_t iTLZero = 0;
    char s1159[10] = "AM";
    char s2359[10] = "PM";
    // Room for one separator character and its terminator; a longer setting is cut to its first
    // character.
    char sTime[2] = ":";
    char dateFormat[32] = "";
    Order order = MonthDayYear;
    bool fourDigitYear = false;
};
Intl intl;

// Appends to the format, keeping it within its 32-byte area.
void Append(char* format, size_t& len, const char* piece) {
    size_t n = std::strlen(piece);
    // A piece that doesn't fit whole is dropped, so the format can't end in half a conversion. At
    // most 31 characters and the terminator are stored.
    if (len + n >= sizeof intl.dateFormat) return;
    std::memcpy(format + len, piece, n + 1);
    len += n;
}

// The first letter alone decides the field order; anything but d or y means month first. The
// picture \"dd.MM.yyyy\" gives day, month, year and the format \"%.2d.%.2d.%d\", with four-digit
// years on.
void DeriveDateFormat(const char* picture) {
    char first = char(std::tolower((unsigned char)picture[0]));
    intl.order = first == 'd' ? DayMonthYear : first == 'y' ? YearMonthDay : MonthDayYear;
    intl.dateFormat[0] = 0;
    size_t len = 0;
    for (const char* p = picture; *p;) {
        char c = char(std::tolower((unsigned char)*p));
        auto repeat = [&](int n) {
            for (int i = 0; i < n; ++i)
                if (std::tolower((unsigned char)p[i]) != c) return false;
            return true;
        };
        if (c == 'd' || c == 'm') {
            // Longer runs are taken two letters at a time: MMM becomes \"%.2d%d\", which is two
            // fields, not one.
            bool two = repeat(2);
            Append(intl.dateFormat, len, two ? "%.2d" : "%d");
            p += two ? 2 : 1;
        } else if (c == 'y') {
            if (repeat(4)) {
                Append(intl.dateFormat, len, "%d");
                intl.fourDigitYear = true;
                p += 4;
            } else if (repeat(2)) {
                Append(intl.dateFormat, len, "%.2d");
                intl.fourDigitYear = false;
                p += 2;
            } else {
                Append(intl.dateFormat, len, "%d");
                intl.fourDigitYear = false;
                p += 1;
            }
        } else if (c == '%') {
            // A literal percent sign stays one in the printed date.
            Append(intl.dateFormat, len, "%%");
            ++p;
        } else {
            char one[2] = {*p, 0};
            Append(intl.dateFormat, len, one);
            ++p;
        }
    }
}

void NowAsTm(struct tm* out) {
    int64_t seconds = 0;
    win16::CurrentDateTime(&seconds, nullptr);
    time_t t = time_t(seconds);
    // gmtime_r only splits the count into fields; a conversion with a time zone would shift the
    // hour a second time.
    gmtime_r(&t, out); // the clock counts local time already
}

} // namespace

extern "C" void FAR PASCAL StbGetIntlSetting(void) {
    if (intl.read) return;
    // Set before reading, and never reset, so later changes to WIN.INI have no effect until the
    // library is loaded again.
    intl.read = true;
    intl.iTime = int16_t(GetProfileInt("intl", "iTime", 0));
    intl.iTLZero = int16_t(GetProfileInt("intl", "iTLZero", 0));
    GetProfileString("intl", "s1159", "AM", intl.s1159, sizeof intl.s1159);
    GetProfileString("intl", "s2359", "PM", intl.s2359, sizeof intl.s2359);
    GetProfileString("intl", "sTime", ":", intl.sTime, sizeof intl.sTime);
    // Sixteen characters of picture at most. Since each conversion takes at least two bytes, the
    // 31 usable bytes of the format hold no more than fifteen of them.
    char picture[17];
    GetProfileString("intl", "sShortDate", "MM/dd/yy", picture, sizeof picture);
    DeriveDateFormat(picture);
}

extern "C" void FAR PASCAL StbIntlFormatDateShort(LPSTR buffer, const struct tm FAR* time) {
    if (!buffer || !time) return;
    StbGetIntlSetting();
    // tm_year counts from 1900. For 2005 it is 105, giving 2005 with four digits and 5 with two,
    // which \"%.2d\" prints as 05.
    int year = intl.fourDigitYear ? time->tm_year + 1900 : time->tm_year % 100;
    int month = time->tm_mon + 1, day = time->tm_mday;
    // The format names no fields, so the arguments must be put in the order in which the picture
    // shows them.
    int a = month, b = day, c = year;
    if (intl.order == DayMonthYear) a = day, b = month, c = year;
    if (intl.order == YearMonthDay) a = year, b = month, c = day;
        // A picture may hold more fields than three; each extra one gets a 0
        // rather than whatever lies beyond the arguments.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(buffer, 32, intl.dateFormat, a, b, c, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
#pragma GCC diagnostic pop
}

extern "C" void FAR PASCAL StbIntlFormatTime(LPSTR buffer, const struct tm FAR* time) {
    if (!buffer || !time) return;
    StbGetIntlSetting();
    int hour = time->tm_hour;
    const char* suffix = intl.s2359;
    // In 12-hour form, hour 0 becomes 12 with the morning suffix, 12 stays 12 with the afternoon
    // one, and 15 becomes 3. The suffix is chosen before the hour is reduced. In 24-hour form,
    // s2359 follows every time.
    if (!intl.iTime) {
        suffix = hour < 12 ? intl.s1159 : intl.s2359;
        if (hour > 12) hour -= 12;
        if (hour == 0) hour = 12;
    }
    const char* format = intl.iTLZero ? "%.2d%s%.2d%s%.2d %s" : "%d%s%.2d%s%.2d %s";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The separator goes in as an argument, so a percent sign set there is printed and not taken
    // for a conversion.
    std::snprintf(buffer, 40, format, hour, intl.sTime, time->tm_min, intl.sTime, time->tm_sec,
                  suffix);
#pragma GCC diagnostic pop
}

extern "C" void FAR PASCAL StbIntlGetCurDateShort(LPSTR buffer) {
    struct tm now;
    NowAsTm(&now);
    StbIntlFormatDateShort(buffer, &now);
}

extern "C" void FAR PASCAL StbIntlGetCurTime(LPSTR buffer) {
    struct tm now;
    NowAsTm(&now);
    StbIntlFormatTime(buffer, &now);
}
