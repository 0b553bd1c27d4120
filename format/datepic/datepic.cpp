// Date pictures: reading a date text by a picture and writing a date by one.
#include <cstring>
#include <string>

#include "dateunit.h"
#include "winsys.h"

namespace {

// Matches a date picture and a text place by place. A field is a run of one letter in the picture,
// and its position there is also its position in the text. Writing starts from a copy of the
// picture, overwrites the runs with numbers, names and literals without changing the length, and
// may finally drop blanks with Pack. Reading collects the characters under each run, tells an
// absent field from a blank one, and leaves the last check to VALIDDATE. Names, literals and
// defaults come from datepic::Intl, so DateUnitStartup must have filled it.
struct Run {
    size_t pos = 0;
    size_t len = 0; // 0: the letter does not occur
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool IsField(char c, char lower, bool bothCases) {
    return c == lower || (bothCases && Lower(c) == lower);
}

Run RunFrom(const std::string& pic, size_t at, char lower, bool bothCases) {
    Run r;
    if (at == std::string::npos) return r;
    r.pos = at;
    while (at < pic.size() && IsField(pic[at], lower, bothCases))
        ++at;
    r.len = at - r.pos;
    return r;
}

// Writing fills the run of the lower-case letter when there is one, else that
// of the upper-case letter.
Run WriteRun(const std::string& pic, char lower, bool bothCases = true) {
    size_t at = pic.find(lower);
    if (at == std::string::npos && bothCases) at = pic.find(static_cast<char>(lower - 32));
    return RunFrom(pic, at, lower, bothCases);
}

// Reading takes whichever case comes first.
Run ReadRun(const std::string& pic, char lower) {
    // npos is the largest size_t, so the smaller value is a position that was found; when neither
    // case occurs, RunFrom gets npos and returns an empty run.
    size_t a = pic.find(lower), b = pic.find(static_cast<char>(lower - 32));
    return RunFrom(pic, a < b ? a : b, lower, true);
}

std::string Fit(const std::string& s, size_t width) {
    std::string out = s.substr(0, width);
    out.append(width - out.size(), ' ');
    return out;
}

// ---- writing ----

void FillNumber(std::string& text, const std::string& pic, char lower, int32_t value) {
    Run r = WriteRun(pic, lower);
    if (r.len == 0) return;
    char digits[12];
    LONG2STR(digits, value);
    // At least 40 places keep the padding count from going negative in a short run. The run is
    // then filled from the right end, so 1994 in "yy" gives "94".
    size_t width = r.len > 40 ? r.len : 40;
    std::string field = std::string(width - std::strlen(digits), ' ') + digits;
    for (size_t i = 0; i < r.len; ++i) {
        char c = field[width - r.len + i];
        // The letter's case picks the filler: 5 in "dd" gives "05", in "DD" it gives " 5", with a
        // blank that Pack can drop.
        if (c == ' ' && pic[r.pos + i] == lower) c = '0';
        text[r.pos + i] = c;
    }
}

void FillName(std::string& text, const std::string& pic, char lower, const char* name) {
    Run r = WriteRun(pic, lower);
    if (r.len == 0) return;
    std::string field = Fit(name, r.len);
    for (size_t i = 0; i < r.len; ++i) {
        char c = field[i];
        // March in "nnn" gives "Mar", in "NNN" it gives "MAR".
        text[r.pos + i] = pic[r.pos + i] == lower ? c : UPCASE(c);
    }
}

void PutLiterals(std::string& text, const std::string& pic) {
    const TDateIntlInfo& info = datepic::Intl();
    for (int i = 0; i < 3; ++i) {
        Run r = WriteRun(pic, static_cast<char>('f' + i), false);
        // Fit returns exactly r.len characters, so the places after the literal still line up with
        // the picture.
        if (r.len) text.replace(r.pos, r.len, Fit(info.szLiteral[i], r.len));
    }
}

void PutSeparators(std::string& text) {
    for (char& c : text)
        if (c == '/') c = datepic::Intl().cDateSep;
}

// Drops the blanks that blank-filled fields left, position by position
// against the picture.
std::string Pack(const std::string& text, const std::string& pic) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char p = pic[i];
        if (text[i] == ' ') {
            // For 5 March 1994, "DD nnnnnnnnn yyyy" loses the blank before the 5 and the four
            // after March, giving "5 March 1994"; blanks of the picture itself are copied. The
            // test of p is needed because strchr also finds the closing zero.
            if (p && std::strchr("DHMNSWnw", p)) continue;
            if (p == 't') {
                // The first blank "t" place also takes back the picture's blank in front of it.
                if (i > 0 && pic[i - 1] == ' ' && !out.empty()) out.pop_back();
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

LPSTR Deliver(LPSTR buf, const std::string& text) {
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return buf;
}

// ---- reading ----

enum Field { kAbsent, kBlank, kRead };

Field Collect(const std::string& pic, const std::string& text, char lower, std::string& out,
              size_t* width = nullptr) {
    out.clear();
    // Places can't be matched when the lengths differ, so such a text counts as having no field at
    // all.
    if (pic.size() != text.size()) return kAbsent;
    Run r = ReadRun(pic, lower);
    if (r.len == 0) return kAbsent;
    if (width) *width = r.len;
    for (size_t i = r.pos; i < r.pos + r.len; ++i)
        if (text[i] != ' ') out += text[i];
    return out.empty() ? kBlank : kRead;
}

int16_t Number(const std::string& s) {
    int32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
        // Tested after each digit, so v is small enough for the next multiplication. The -1 later
        // fails VALIDDATE.
        if (v > INT16_MAX) return -1;
    }
    return static_cast<int16_t>(v);
}

bool SameText(const std::string& a, const std::string& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (UPCASE(a[i]) != UPCASE(b[i])) return false;
    return true;
}

// Both sides are cut or padded to the field's width and the first match wins: with the English
// names, "Ju" in a two-letter field is June and "jul" in a three-letter field is July.
int16_t MonthByName(const std::string& s, size_t width) {
    std::string read = Fit(s, width);
    for (int m = 0; m < 12; ++m)
        if (SameText(read, Fit(datepic::Intl().szMonthNames[m], width))) return m + 1;
    return -1;
}

// What NumberField returns in place of a number when the picture lacks the field, or when the text
// has just blanks there.
struct Values {
    int16_t absent;
    int16_t blank;
};

int16_t NumberField(const std::string& pic, const std::string& text, char lower, Values v) {
    std::string s;
    switch (Collect(pic, text, lower, s)) {
    case kAbsent:
        return v.absent;
    case kBlank:
        return v.blank;
    default:
        return Number(s);
    }
}

void ReadFields(const std::string& pic, const std::string& text, Values month, Values day,
                Values year, int16_t& d, int16_t& m, int16_t& y) {
    std::string s;
    size_t width = 0;
    switch (Collect(pic, text, 'n', s, &width)) {
    case kAbsent:
        m = 0;
        break;
    case kBlank:
        m = month.blank;
        break;
    default:
        m = MonthByName(s, width);
        break;
    }
    // With the values the callers pass, 0 means that the picture has no name field, so a blank or
    // unknown month name isn't replaced by a numeric month.
    if (m == 0) m = NumberField(pic, text, 'm', month);
    d = NumberField(pic, text, 'd', day);
    y = NumberField(pic, text, 'y', year);
}

} // namespace

extern "C" BOOL FAR PASCAL DATESTRINGTODMY(LPCSTR lpszPicture, LPCSTR lpszDate, int16_t FAR* pDay,
                                           int16_t FAR* pMonth, int16_t FAR* pYear) {
    int16_t d = 0, m = 0, y = 0;
    BOOL valid = FALSE;
    if (lpszPicture && lpszDate) {
        const TDateIntlInfo& info = datepic::Intl();
        // An absent field gets a default, a blank one gets -1, which VALIDDATE rejects. "03/94"
        // read by "MM/yy" gives day 1, month 3 and year 94; the year goes back as read, without
        // its century.
        ReadFields(lpszPicture, lpszDate, {info.nDefaultMonth, -1}, {1, -1},
                   {info.nDefaultYear, -1}, d, m, y);
        valid = VALIDDATE(d, m, y);
    }
    if (pDay) *pDay = d;
    if (pMonth) *pMonth = m;
    if (pYear) *pYear = y;
    return valid;
}

extern "C" BOOL FAR PASCAL DATESTRINGISBLANK(LPCSTR lpszPicture, LPCSTR lpszDate) {
    int16_t d, m, y;
    // A field that was read yields -1 or more, so -2 can mark both absent and blank. Null pointers
    // are read as empty texts.
    ReadFields(lpszPicture ? lpszPicture : "", lpszDate ? lpszDate : "", {-2, -2}, {-2, -2},
               {-2, -2}, d, m, y);
    return m == -2 && d == -2 && y == -2;
}

extern "C" DayNumber FAR PASCAL DATESTRINGTODATE(LPCSTR lpszPicture, LPCSTR lpszDate) {
    int16_t d, m, y;
    if (!DATESTRINGTODMY(lpszPicture, lpszDate, &d, &m, &y)) return DATEPIC_INVALID;
    return DMYTODATE(d, m, y);
}

extern "C" LPSTR FAR PASCAL DMYTODATESTRING(LPSTR lpszBuf, LPCSTR lpszPicture, int16_t nDay,
                                            int16_t nMonth, int16_t nYear, BOOL bPack) {
    if (!lpszBuf) return lpszBuf;
    const std::string pic = lpszPicture ? lpszPicture : "";
    const TDateIntlInfo& info = datepic::Intl();
    std::string text = pic;
    // Weekday 7 leaves the name blank, while the numbers are still written for a triple that isn't
    // a valid date.
    BYTE weekday = VALIDDATE(nDay, nMonth, nYear) ? DAYOFWEEKDMY(nDay, nMonth, nYear) : 7;
    // Runs are looked up in pic, not in text: once names are written, the h of "Thursday" would
    // pass for a literal's place.
    FillNumber(text, pic, 'm', nMonth);
    FillNumber(text, pic, 'd', nDay);
    FillNumber(text, pic, 'y', datepic::TakeYear(nYear));
    FillName(text, pic, 'n', nMonth >= 1 && nMonth <= 12 ? info.szMonthNames[nMonth - 1] : "");
    FillName(text, pic, 'w', weekday < 7 ? info.szDayNames[weekday] : "");
    // Separators go in before the literals, so a slash inside a literal text is kept.
    PutSeparators(text);
    PutLiterals(text, pic);
    if (bPack) text = Pack(text, pic);
    return Deliver(lpszBuf, text);
}

extern "C" LPSTR FAR PASCAL DATETODATESTRING(LPSTR lpszBuf, LPCSTR lpszPicture, DayNumber date,
                                             BOOL bPack) {
    if (!lpszBuf) return lpszBuf;
    // Day numbers outside the valid dates are written as the empty date.
    if (!datepic::InRange(date)) {
        const std::string pic = lpszPicture ? lpszPicture : "";
        std::string text = pic;
        // Fields are blanked before PutLiterals, since a literal such as "de" holds field letters
        // that must stay. The result isn't packed, so it keeps the picture's length and
        // DATESTRINGISBLANK can recognise it.
        for (char& c : text)
            if (c && std::strchr("mndywMNDYW", c)) c = ' ';
        PutLiterals(text, pic);
        PutSeparators(text);
        return Deliver(lpszBuf, text);
    }
    int16_t d, m, y;
    DATETODMY(date, &d, &m, &y);
    return DMYTODATESTRING(lpszBuf, lpszPicture, d, m, y, bPack);
}

extern "C" LPSTR FAR PASCAL TODAYSTRING(LPSTR lpszBuf, LPCSTR lpszPicture, BOOL bPack) {
    return DATETODATESTRING(lpszBuf, lpszPicture, TODAY(), bPack);
}
