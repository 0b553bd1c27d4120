// The date unit's international settings: names, separators and pictures
// from WIN.INI [intl] and WSINTL.INI.
#include <cstdio>
#include <cstring>
#include <string>

#include "dateunit.h"

namespace {

// Loads the date settings into the single record that Intl hands out, and looks up day and month
// names in it. DateUnitStartup must run first: it seeds the English names and the default month
// and year, then calls RESETINTERNATIONALINFO, which reads the profiles and can be repeated later.
// Text settings travel as std::string and go through Put, which cuts them to the size of their
// field. LongDate also rewrites the long picture into the letters that the picture writer knows
// and stores the quoted texts apart.
const char* const kMonths[12] = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};
const char* const kDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                              "Thursday", "Friday", "Saturday"};

const char kIntl[] = "intl";
const char kNamesFile[] = "WSINTL.INI";

// N comes from the array itself, so a longer text is cut to N - 1 characters and the zero still
// fits.
template <size_t N> void Put(char (&dest)[N], const std::string& s) {
    size_t n = s.size() < N - 1 ? s.size() : N - 1;
    std::memcpy(dest, s.data(), n);
    dest[n] = '\0';
}

std::string Profile(const char* key, const char* def) {
    char buf[256];
    GetProfileString(kIntl, key, def, buf, sizeof buf);
    buf[sizeof buf - 1] = '\0';
    return buf;
}

std::string NamesProfile(const char* section, const char* key, const char* def) {
    char buf[256];
    GetPrivateProfileString(section, key, def, buf, sizeof buf, kNamesFile);
    buf[sizeof buf - 1] = '\0';
    return buf;
}

// A separator set to nothing keeps the default: a zero would end every text
// it is written into.
char Separator(const char* key, char def) {
    const char d[2] = {def, '\0'};
    std::string s = Profile(key, d);
    return s.empty() ? def : s[0];
}

// The long date as the unit writes it: the first three quoted texts become the
// literals f, g and h, the first "ddd" run the weekday name, the first "MMM"
// run the month name, and a blank follows every "." and ",".
std::string LongDate(std::string src, TDateIntlInfo& info) {
    std::string pic;
    int literal = 0;
    for (size_t i = 0; i < src.size(); ++i) {
        if (src[i] != '\'' || literal == 3) {
            pic += src[i];
            continue;
        }
        size_t close = src.find('\'', i + 1);
        // A quote that is never closed takes the rest of the picture as its text.
        if (close == std::string::npos) close = src.size();
        std::string text = src.substr(i + 1, close - i - 1);
        if (text.size() > DATEPIC_MAXLITERAL) text.resize(DATEPIC_MAXLITERAL);
        Put(info.szLiteral[literal], text);
        // One letter stands for each character, so the place keeps the text's width and a "d" or
        // "M" inside the text can't be taken for a field: "d 'de' MMMM" becomes "d ff MMMM".
        pic.append(text.size(), static_cast<char>('f' + literal));
        ++literal;
        i = close;
    }
    auto rename = [&pic](const char* run, char from, char to) {
        size_t at = pic.find(run);
        if (at == std::string::npos) return;
        for (; at < pic.size() && pic[at] == from; ++at)
            pic[at] = to;
    };
    // The whole run is renamed, not just three letters: "dddd, MMMM dd, yyyy" turns into "wwww,
    // nnnn dd, yyyy", and the short "dd" stays a day number.
    rename("ddd", 'd', 'w');
    rename("MMM", 'M', 'n');
    std::string out;
    for (size_t i = 0; i < pic.size(); ++i) {
        out += pic[i];
        if ((pic[i] == '.' || pic[i] == ',') && (i + 1 == pic.size() || pic[i + 1] != ' '))
            out += ' ';
    }
    return out;
}

} // namespace

TDateIntlInfo& datepic::Intl() {
    static TDateIntlInfo info;
    return info;
}

extern "C" const TDateIntlInfo FAR* FAR PASCAL GetDateIntlInfo(void) { return &datepic::Intl(); }

extern "C" void FAR PASCAL RESETINTERNATIONALINFO(void) {
    TDateIntlInfo& info = datepic::Intl();
    info.bTimeLeadingZero = GetProfileInt(kIntl, "iTLZero", 0) != 0;
    info.cTimeSep = Separator("sTime", ':');
    info.cDateSep = Separator("sDate", '/');
    Put(info.szAM, Profile("s1159", "AM"));
    Put(info.szPM, Profile("s2359", "PM"));

    std::string shortDate = Profile("sShortDate", "MM/dd/yy");
    if (shortDate.size() > DATEPIC_MAXSHORTDATE) shortDate.resize(DATEPIC_MAXSHORTDATE);
    // Needs cDateSep from above: when it is ".", "dd.MM.yy" is kept as "dd/MM/yy", and writing a
    // date turns each slash back into the separator.
    for (char& c : shortDate)
        if (c == info.cDateSep) c = '/';
    Put(info.szShortDate, shortDate);

    std::string longDate = Profile("sLongDate", "dddd, MMMM dd, yyyy");
    if (longDate.size() > DATEPIC_MAXLONGDATE) longDate.resize(DATEPIC_MAXLONGDATE);
    // LongDate fills just the literals it finds, so texts from an earlier load are emptied first.
    for (auto& lit : info.szLiteral)
        lit[0] = '\0';
    Put(info.szLongDate, LongDate(longDate, info));

    char key[8];
    for (int i = 0; i < 12; ++i) {
        std::snprintf(key, sizeof key, "m%d", i + 1);
        // The present name serves as the default, so an absent key keeps it. NamesProfile returns
        // a copy, so source and target don't overlap in Put.
        Put(info.szMonthNames[i], NamesProfile("date names", key, info.szMonthNames[i]));
    }
    // d1 is Monday and d7 Sunday; the unit keeps Sunday first.
    for (int i = 0; i < 7; ++i) {
        std::snprintf(key, sizeof key, "d%d", i + 1);
        int at = (i + 1) % 7;
        Put(info.szDayNames[at], NamesProfile("day names", key, info.szDayNames[at]));
    }
}

extern "C" void FAR PASCAL DateUnitStartup(void) {
    TDateIntlInfo& info = datepic::Intl();
    for (int i = 0; i < 12; ++i)
        Put(info.szMonthNames[i], kMonths[i]);
    for (int i = 0; i < 7; ++i)
        Put(info.szDayNames[i], kDays[i]);
    int16_t day, month, year;
    DATETODMY(TODAY(), &day, &month, &year);
    // A later RESETINTERNATIONALINFO leaves these two alone, so they keep the start-up month and
    // year.
    info.nDefaultMonth = month;
    info.nDefaultYear = year;
    RESETINTERNATIONALINFO();
}

extern "C" LPSTR FAR PASCAL DAYOFWEEKTOSTRING(LPSTR lpszBuf, BYTE nWeekday) {
    if (!lpszBuf) return lpszBuf;
    const char* name = nWeekday < 7 ? datepic::Intl().szDayNames[nWeekday] : "";
    std::strcpy(lpszBuf, name);
    return lpszBuf;
}

extern "C" LPSTR FAR PASCAL MONTHTOSTRING(LPSTR lpszBuf, int16_t nMonth) {
    if (!lpszBuf) return lpszBuf;
    const char* name = nMonth >= 1 && nMonth <= 12 ? datepic::Intl().szMonthNames[nMonth - 1] : "";
    std::strcpy(lpszBuf, name);
    return lpszBuf;
}
