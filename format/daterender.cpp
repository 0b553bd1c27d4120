// Rendering dates and times by the date-mode tokens of a format.
#include "doformat.h"
#include "fmttoken.h"
#include "textbuf.h"

#include <datepic.h>
#include <winsys.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Set while a default date is being rendered, so that a short date that
// asks for the default again renders nothing instead of recursing.
bool g_bInDefaultDate = false;

// Letters go by their Windows Latin codes, so 0xD7 and 0xF7, the multiplication and division
// signs, are left out. GetDefaultDateTimeFormat uses the answer to decide whether a time separator
// needs quotes.
bool IsAlphaNumeric(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// n digits at text, or -1 when one of them is not a digit.
long Digits(const char* text, int n) {
    long v = 0;
    for (int i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

// The exact form "yyyy-mm-dd hh:mm:ss.ffffff" read by hand; false for any
// other text, which sscanf then reads.
bool ReadExact(const char* t, TDateTimeInfo& info) {
    // The fixed positions below are read only once the first 26 characters are known to exist; the
    // loop stops at the first zero, so a short text is not read past its end. Anything after the
    // 26th character is ignored.
    for (int i = 0; i < 26; ++i)
        if (!t[i]) return false;
    if (t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':' || t[19] != '.')
        return false;
    const long v[7] = {Digits(t, 4),      Digits(t + 5, 2),  Digits(t + 8, 2), Digits(t + 11, 2),
                       Digits(t + 14, 2), Digits(t + 17, 2), Digits(t + 20, 6)};
    // info is written only after all seven fields have proved to be digits, so a false return
    // leaves it cleared for the sscanf reading.
    for (long x : v)
        if (x < 0) return false;
    info.wYear = static_cast<uint16_t>(v[0]);
    info.wMonth = static_cast<uint16_t>(v[1]);
    info.wDay = static_cast<uint16_t>(v[2]);
    info.wHour = static_cast<uint16_t>(v[3]);
    info.wMinute = static_cast<uint16_t>(v[4]);
    info.wSecond = static_cast<uint16_t>(v[5]);
    info.dwFraction = static_cast<uint32_t>(v[6]);
    return true;
}

} // namespace

// Returns 0 when all seven fields were read and 1 otherwise, but keeps the fields read before the
// stop: "1992-12-28" gives that date at 00:00:00 and returns 1. Neither reader checks ranges, so a
// month of 0 or 13 can reach FormatDateTime.
int16_t TDoFormat::GetDateTimeInfo(LPCSTR lpszText, TDateTimeInfo FAR* pInfo) {
    if (!pInfo) return 1;
    std::memset(pInfo, 0, sizeof *pInfo);
    if (!lpszText) return 1;
    if (ReadExact(lpszText, *pInfo)) return 0;
    unsigned v[6] = {0, 0, 0, 0, 0, 0};
    unsigned long f = 0;
    int n = std::sscanf(lpszText, "%4u-%2u-%2u %2u:%2u:%2u.%6lu", &v[0], &v[1], &v[2], &v[3], &v[4],
                        &v[5], &f);
    pInfo->wYear = static_cast<uint16_t>(v[0]);
    pInfo->wMonth = static_cast<uint16_t>(v[1]);
    pInfo->wDay = static_cast<uint16_t>(v[2]);
    pInfo->wHour = static_cast<uint16_t>(v[3]);
    pInfo->wMinute = static_cast<uint16_t>(v[4]);
    pInfo->wSecond = static_cast<uint16_t>(v[5]);
    pInfo->dwFraction = static_cast<uint32_t>(f);
    return n == 7 ? 0 : 1;
}

// The result is left in szOutput; the return value is 0 in every case and tells nothing about
// success. A null pInfo gives an empty text, and an engine without tokens or outside date mode
// gives the default short date.
int16_t TDoFormat::FormatDateTime(TDateTimeInfo FAR* pInfo) {
    szOutput[0] = '\0';
    if (!pInfo) return 0;
    const int16_t nTokens = TokenCount();
    if (nTokens == 0 || !bDateMode) {
        GetDefaultDate(szOutput, pInfo);
        return 0;
    }
    EnsurePlan();
    const TDateTimeInfo& d = *pInfo;
    // Guards the month tables, which are indexed by month - 1: a month of 0 would read before
    // their start.
    const bool monthOk = d.wMonth >= 1 && d.wMonth <= 12;
    char buf[sizeof szOutput];
    kjfmt::TBoundedText out(buf, sizeof buf - 1);
    for (const TPlanToken& t : vPlan) {
        const char* text = PlanText(t);
        switch (t.type) {
        case ttDefault: {
            char def[sizeof szOutput];
            GetDefaultDate(def, pInfo);
            out.Put(def);
            break;
        }
        case ttPoint:
        case ttThousands:
        case ttLiteral:
            out.Put(text, t.len);
            break;
        case ttEscaped:
        case ttDateSep:
        case ttTimeSep:
        case ttQuoted:
            out.Put(sPlanText.data() + t.lit, t.litLen);
            break;
        case ttMonth:
            out.Number(d.wMonth, 1);
            break;
        case ttMonth2:
            out.Number(d.wMonth, 2);
            break;
        case ttMonthAbbr:
            if (monthOk) out.Put(szMonthAbbr[d.wMonth - 1]);
            break;
        case ttMonthName:
            if (monthOk) out.Put(szMonthNames[d.wMonth - 1]);
            break;
        case ttDay:
            out.Number(d.wDay, 1);
            break;
        case ttDay2:
            out.Number(d.wDay, 2);
            break;
        case ttWeekdayAbbr:
        case ttWeekdayName: {
            // DAYOFWEEKDMY gives 7 for an invalid date such as 31 February, one past the last
            // name, and then nothing is written.
            BYTE wd = DAYOFWEEKDMY(static_cast<int16_t>(d.wDay), static_cast<int16_t>(d.wMonth),
                                   static_cast<int16_t>(d.wYear));
            if (wd < 7) out.Put(t.type == ttWeekdayAbbr ? szDayAbbr[wd] : szDayNames[wd]);
            break;
        }
        case ttYear2:
            out.Number(d.wYear % 100u, 2);
            break;
        case ttYear4:
            out.Number(d.wYear % 10000u, 4);
            break;
        case ttHour:
        case ttHour2: {
            unsigned h = d.wHour;
            // On the 12-hour clock 13 becomes 1, 23 becomes 11 and 12 stays; an hour above 23 goes
            // out unchanged.
            if (b12Hour) {
                if (h > 12 && h <= 23)
                    h -= 12;
                else if (h == 0)
                    h = 12; // midnight is 12 AM
            }
            out.Number(h, t.type == ttHour2 ? 2 : 1);
            break;
        }
        case ttMinute:
            out.Number(d.wMinute, 1);
            break;
        case ttMinute2:
            out.Number(d.wMinute, 2);
            break;
        case ttSecond:
            out.Number(d.wSecond, 1);
            break;
        case ttSecond2:
            out.Number(d.wSecond, 2);
            break;
        case ttFraction: {
            // The token is one character longer than its number of digits, so a length of 4 asks
            // for 3 places. The cap leaves room in frac for the leading "0." and the closing zero.
            int places = t.len - 1;
            if (places > WINSYS_MAXSTR - 2) places = WINSYS_MAXSTR - 2;
            char frac[WINSYS_MAXSTR + 1];
            // dwFraction counts millionths: 250000 at 2 places gives "0.25", and the digits after
            // the point are put. 999999 at 2 places rounds to "1.00", so "99" is put instead.
            EXT2STR(frac, d.dwFraction / 1000000.0L, 1, static_cast<int16_t>(places));
            const char* point = std::strchr(frac, '.');
            out.Put(szDecimal);
            // A fraction that rounds up to a whole second would read as
            // zero: it stays just below instead.
            if (frac[0] != '0' || !point)
                for (int k = 0; k < places; ++k)
                    out.Put('9');
            else
                out.Put(point + 1, strnlen(point + 1, static_cast<size_t>(places)));
            break;
        }
        case ttAmPmUpper:
            // Taken from the stored hour, not the 12-hour figure: 0 to 11 is AM and 12 onwards PM,
            // so noon reads 12 PM.
            out.Put(d.wHour < 12 ? "AM" : "PM");
            break;
        case ttAmPmLower:
            out.Put(d.wHour < 12 ? "am" : "pm");
            break;
        case ttApUpper:
            out.Put(d.wHour < 12 ? "A" : "P");
            break;
        case ttApLower:
            out.Put(d.wHour < 12 ? "a" : "p");
            break;
        default:
            break;
        }
    }
    out.End();
    std::strcpy(szOutput, buf);
    return 0;
}

// Renders through a temporary engine, so that this engine's plan stays intact while FormatDateTime
// may still be walking it. lpszOut must hold as much as szOutput, since the copy has no bound. It
// stays empty when the allocation fails.
int16_t TDoFormat::GetDefaultDate(LPSTR lpszOut, TDateTimeInfo FAR* pInfo) {
    if (!lpszOut) return 0;
    lpszOut[0] = '\0';
    if (g_bInDefaultDate || !pInfo) return 0;
    // The flag is shared by all engines because the nested call comes from temp, not from this
    // one. Left set, it would make every later default date empty.
    g_bInDefaultDate = true;
    char picture[256];
    GetProfileString("intl", "sShortDate", "mm/dd/yy", picture, sizeof picture);
    picture[sizeof picture - 1] = '\0';
    TDoFormat* temp = new (std::nothrow) TDoFormat;
    if (temp) {
        // Has to come before SetFormat, which would otherwise find no settings in temp and read
        // them all again.
        if (HasIntl()) temp->CopyIntl(*this);
        temp->SetFormat(picture);
        temp->FormatDateTime(pInfo);
        std::strcpy(lpszOut, temp->szOutput);
        delete temp;
    }
    g_bInDefaultDate = false;
    return 0;
}

// The return value depends on nType: for a date the count from GetProfileString, for a time 0, and
// for other types nType itself with an empty text.
int16_t TDoFormat::GetDefaultDateTimeFormat(int16_t nType, int16_t nSize, LPSTR lpszBuf) {
    if (!HasIntl()) InitIntl();
    // Nothing fits a buffer of no characters, not even the zero.
    const bool room = lpszBuf && nSize > 0;
    switch (nType) {
    case FMT_DATETIME:
    case FMT_DATE:
        if (!room) return 0;
        return static_cast<int16_t>(
            GetProfileString("intl", "sShortDate", "mm/dd/yy", lpszBuf, nSize));
    case FMT_TIME: {
        if (!room) return 0;
        char text[40];
        const char sep = szTime[0];
        // A letter or digit as separator is quoted to stand as literal text: h gives hh"h"mm"h"ss,
        // while a colon gives hh:mm:ss.
        if (IsAlphaNumeric(static_cast<unsigned char>(sep)))
            std::snprintf(text, sizeof text, "hh\"%c\"mm\"%c\"ss", sep, sep);
        else
            std::snprintf(text, sizeof text, "hh%cmm%css", sep, sep);
        if (GetProfileInt("intl", "iTime", 0) == 0) std::strcat(text, " am/pm");
        // strncpy writes no zero when the text fills the buffer, hence the explicit one after it.
        std::strncpy(lpszBuf, text, static_cast<size_t>(nSize));
        lpszBuf[nSize - 1] = '\0';
        return 0;
    }
    default:
        if (room) lpszBuf[0] = '\0';
        return nType;
    }
}

// Measures by rendering: the given format with December, then a null format with the month whose
// name is longest. The larger length plus 5 goes to pnLen, and szOutput is overwritten on the way.
int16_t TDoFormat::GetMaxFormattedDateTimeLen(LPCSTR lpszFormat, int16_t FAR* pnLen) {
    char text[40];
    std::snprintf(text, sizeof text, "1992-%.2d-28 23:59:59.999999", 12);
    FormatData(FMT_DATETIME, text, nullptr, lpszFormat);
    size_t len = std::strlen(szOutput);
    int longest = 0;
    // On a tie the earlier month stays. With English names September wins at index 8 and gives
    // "1992-09-28"; the 28th exists in every month.
    for (int m = 1; m < 12; ++m)
        if (std::strlen(szMonthNames[m]) > std::strlen(szMonthNames[longest])) longest = m;
    std::snprintf(text, sizeof text, "1992-%.2d-28 23:59:59.999999", longest + 1);
    FormatData(FMT_DATETIME, text, nullptr, nullptr);
    len = std::max(len, std::strlen(szOutput));
    if (pnLen) *pnLen = static_cast<int16_t>(len + 5);
    return 0;
}
