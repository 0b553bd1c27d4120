// Rendering dates and times by the date-mode tokens of a format.
#include "doformat.h"
#include "fmttoken.h"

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

// The argument is unsigned so that characters above 0x7F compare as 0xC0 to 0xFF rather than as
// negative values. Of that upper range 0xD7 and 0xF7 are left out, as the multiplication and
// division signs are not letters.
bool IsAlphaNumeric(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// The width is a minimum, padded with zeros: 7 in width 2 gives "07", while 123 in width 2 keeps
// all three digits.
void AppendNumber(std::string& out, unsigned value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*u", width, value);
    out += buf;
}

} // namespace

// Returns 0 when all seven fields were read, else 1. A shorter text still fills what it has:
// "1992-12-28" sets the date, leaves the time at zero and returns 1. Ranges are not checked here,
// so whoever uses a field as an index must test it first.
int16_t TDoFormat::GetDateTimeInfo(LPCSTR lpszText, TDateTimeInfo FAR* pInfo) {
    if (!pInfo) return 1;
    std::memset(pInfo, 0, sizeof *pInfo);
    if (!lpszText) return 1;
    unsigned v[6] = {0, 0, 0, 0, 0, 0};
    unsigned long f = 0;
    // The fraction is read as a whole number, so it means millionths when the text gives all six
    // digits: ".500000" gives 500000, but ".5" gives 5.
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

// Renders by the tokens and mode flags that SetFormat left in the object and puts the result in
// szOutput. Without tokens, or with a format that is not in date mode, the system's short date is
// shown instead. The return value is 0 on every path, so callers must look at szOutput.
int16_t TDoFormat::FormatDateTime(TDateTimeInfo FAR* pInfo) {
    szOutput[0] = '\0';
    if (!pInfo) return 0;
    const int16_t nTokens = TokenCount();
    if (nTokens == 0 || !bDateMode) {
        GetDefaultDate(szOutput, pInfo);
        return 0;
    }
    const TDateTimeInfo& d = *pInfo;
    // The month names are indexed by wMonth - 1. A month of 0, as a text that could not be read
    // leaves it, would reach before the arrays, so names are skipped for it while the numeric
    // tokens still print it.
    const bool monthOk = d.wMonth >= 1 && d.wMonth <= 12;
    std::string out;
    for (int16_t i = 0; i < nTokens; ++i) {
        TFormatToken* t = TokenAt(i);
        if (!t) continue;
        const char* text = t->GetText();
        switch (t->GetType()) {
        // The nested rendering runs in a separate engine, so the text gathered in out and this
        // object's tokens stay as they are. The buffer has the size of szOutput because
        // GetDefaultDate copies a whole szOutput into it.
        case ttDefault: {
            char buf[sizeof szOutput];
            GetDefaultDate(buf, pInfo);
            out += buf;
            break;
        }
        // In a date these are plain text: the comma in "d, yyyy" is shown as typed, not as the
        // localised thousands sign.
        case ttPoint:
        case ttThousands:
        case ttLiteral:
            out += text;
            break;
        // The first character is the escape sign and the second is the one to show. An escape with
        // nothing after it adds nothing.
        case ttEscaped:
            if (text[1]) out += text[1];
            break;
        case ttDateSep:
            out += szDate;
            break;
        case ttTimeSep:
            out += szTime;
            break;
        case ttQuoted:
            for (const char* p = text; *p; ++p)
                if (*p != '"') out += *p;
            break;
        case ttMonth:
            AppendNumber(out, d.wMonth, 1);
            break;
        case ttMonth2:
            AppendNumber(out, d.wMonth, 2);
            break;
        case ttMonthAbbr:
            if (monthOk) out += szMonthAbbr[d.wMonth - 1];
            break;
        case ttMonthName:
            if (monthOk) out += szMonthNames[d.wMonth - 1];
            break;
        case ttDay:
            AppendNumber(out, d.wDay, 1);
            break;
        case ttDay2:
            AppendNumber(out, d.wDay, 2);
            break;
        case ttWeekdayAbbr:
        case ttWeekdayName: {
            // The result indexes names that InitIntl loads Sunday first. A value of 7 or more
            // would reach past them and shows nothing.
            BYTE wd = DAYOFWEEKDMY(static_cast<int16_t>(d.wDay), static_cast<int16_t>(d.wMonth),
                                   static_cast<int16_t>(d.wYear));
            if (wd < 7) out += t->GetType() == ttWeekdayAbbr ? szDayAbbr[wd] : szDayNames[wd];
            break;
        }
        // 1992 gives "92" and 2005 gives "05".
        case ttYear2:
            AppendNumber(out, d.wYear % 100u, 2);
            break;
        case ttYear4:
            AppendNumber(out, d.wYear % 10000u, 4);
            break;
        case ttHour:
        case ttHour2: {
            unsigned h = d.wHour;
            // Hour 15 becomes 3, 0 becomes 12, and 12 stays as it is. An hour above 23 is not a
            // time of day and is printed unchanged.
            if (b12Hour) {
                if (h > 12 && h <= 23)
                    h -= 12;
                else if (h == 0)
                    h = 12; // midnight is 12 AM
            }
            AppendNumber(out, h, t->GetType() == ttHour2 ? 2 : 1);
            break;
        }
        case ttMinute:
            AppendNumber(out, d.wMinute, 1);
            break;
        case ttMinute2:
            AppendNumber(out, d.wMinute, 2);
            break;
        case ttSecond:
            AppendNumber(out, d.wSecond, 1);
            break;
        case ttSecond2:
            AppendNumber(out, d.wSecond, 2);
            break;
        case ttFraction: {
            // One character of the token is not a digit place, so a token of four characters asks
            // for three places.
            int places = t->GetLength() - 1;
            // The leading digit, the point and the places together then take at most WINSYS_MAXSTR
            // characters, which leaves room in buf for the closing zero.
            if (places > WINSYS_MAXSTR - 2) places = WINSYS_MAXSTR - 2;
            char buf[WINSYS_MAXSTR + 1];
            EXT2STR(buf, d.dwFraction / 1000000.0L, 1, static_cast<int16_t>(places));
            const char* point = std::strchr(buf, '.');
            // The sign from the settings replaces the "." in buf, so just the digits after that
            // point are copied. With two places, 999999 millionths round to a text that starts
            // with 1, and "99" is written in place of "00".
            out += szDecimal;
            // A fraction that rounds up to a whole second would read as
            // zero: it stays just below instead.
            if (buf[0] != '0' || !point)
                out.append(static_cast<size_t>(places), '9');
            else
                out.append(point + 1, strnlen(point + 1, static_cast<size_t>(places)));
            break;
        }
        // The test uses the hour of the 24-hour clock, not the converted one: 0 is AM and 12 is
        // PM.
        case ttAmPmUpper:
            out += d.wHour < 12 ? "AM" : "PM";
            break;
        case ttAmPmLower:
            out += d.wHour < 12 ? "am" : "pm";
            break;
        case ttApUpper:
            out += d.wHour < 12 ? "A" : "P";
            break;
        case ttApLower:
            out += d.wHour < 12 ? "a" : "p";
            break;
        default:
            break;
        }
        // Once the text fills szOutput, further tokens could not be shown, so the loop ends early.
        if (out.size() >= sizeof szOutput) break;
    }
    SetOutput(out);
    return 0;
}

// Renders by the short date picture of WIN.INI in a temporary engine, because SetFormat on this
// one would replace the format and tokens that a running FormatDateTime is still walking through.
// The output is empty when a default date is already being rendered, when pInfo is null or when
// memory runs out.
int16_t TDoFormat::GetDefaultDate(LPSTR lpszOut, TDateTimeInfo FAR* pInfo) {
    if (!lpszOut) return 0;
    lpszOut[0] = '\0';
    if (g_bInDefaultDate || !pInfo) return 0;
    g_bInDefaultDate = true;
    // The same size as szFormat, so that SetFormat does not drop a picture for its length.
    char picture[256];
    GetProfileString("intl", "sShortDate", "mm/dd/yy", picture, sizeof picture);
    picture[sizeof picture - 1] = '\0';
    TDoFormat* temp = new (std::nothrow) TDoFormat;
    if (temp) {
        // With the settings copied, SetFormat finds them present and does not read them again;
        // without them it loads its own.
        if (HasIntl()) temp->CopyIntl(*this);
        temp->SetFormat(picture);
        temp->FormatDateTime(pInfo);
        std::strcpy(lpszOut, temp->szOutput);
        delete temp;
    }
    // Every path that set the flag has to come through here, or later default dates would all be
    // empty.
    g_bInDefaultDate = false;
    return 0;
}

// Gives the system's picture for a date or a time. A date returns the count from GetProfileString,
// a time returns 0, and an unknown type empties the buffer and returns the type itself.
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
        // A letter or digit as separator would be read as part of the format language, so it is
        // quoted: 'h' gives hh"h"mm"h"ss, while ':' gives hh:mm:ss.
        if (IsAlphaNumeric(static_cast<unsigned char>(sep)))
            std::snprintf(text, sizeof text, "hh\"%c\"mm\"%c\"ss", sep, sep);
        else
            std::snprintf(text, sizeof text, "hh%cmm%css", sep, sep);
        // An iTime of 0 stands for the 12-hour clock. The longest text, with quoted separators and
        // this suffix, has 18 characters and fits in text.
        if (GetProfileInt("intl", "iTime", 0) == 0) std::strcat(text, " am/pm");
        std::strncpy(lpszBuf, text, static_cast<size_t>(nSize));
        // strncpy writes no closing zero when the text fills the buffer.
        lpszBuf[nSize - 1] = '\0';
        return 0;
    }
    default:
        if (room) lpszBuf[0] = '\0';
        return nType;
    }
}

// Measures by rendering sample values and reading szOutput, so the last rendering is lost. The
// larger of two lengths counts, with 5 characters to spare.
int16_t TDoFormat::GetMaxFormattedDateTimeLen(LPCSTR lpszFormat, int16_t FAR* pnLen) {
    char text[40];
    // Month 12, day 28 and hour 23 give two digits even to tokens without a leading zero.
    std::snprintf(text, sizeof text, "1992-%.2d-28 23:59:59.999999", 12);
    FormatData(FMT_DATETIME, text, nullptr, lpszFormat);
    size_t len = std::strlen(szOutput);
    int longest = 0;
    // Starts from January and moves on only for a strictly longer name. With English names it
    // stops at index 8, September, and the second sample is 1992-09-28.
    for (int m = 1; m < 12; ++m)
        if (std::strlen(szMonthNames[m]) > std::strlen(szMonthNames[longest])) longest = m;
    std::snprintf(text, sizeof text, "1992-%.2d-28 23:59:59.999999", longest + 1);
    FormatData(FMT_DATETIME, text, nullptr, nullptr);
    len = std::max(len, std::strlen(szOutput));
    if (pnLen) *pnLen = static_cast<int16_t>(len + 5);
    return 0;
}
