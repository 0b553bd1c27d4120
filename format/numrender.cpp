// Rendering numbers by the sections of a numeric format, and the default
// rendering.
#include "doformat.h"
#include "exactdec.h"
#include "fmttoken.h"
#include "numdigits.h"
#include "textbuf.h"

#include <winsys.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

using kjfmt::TNumberParts;

namespace {

// Room for the longest text a section can write: every digit of the
// largest extended value with its separators, and every literal of a
// format of 255 characters widened by the pre-pass.
constexpr size_t kWork = 16384;

// NaN is tested first because it compares false with 0 and would come out as "inf".
const char* NonFiniteText(long double x) {
    if (std::isnan(x)) return "nan";
    return x < 0 ? "-inf" : "inf";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AnyNonZero(const char* p, size_t n) {
    return std::find_if(p, p + n, [](char c) { return c != '0'; }) != p + n;
}

// x as a plain decimal text with exactly `places` fraction digits: a "-"
// for negatives that do not round to zero, the last digit taken to the
// nearest with halves away from zero.
std::string FixedText(long double x, int places) {
    // Tries the 128-bit digits first, then the kit's EXT2STR, then the exact expansion; each next
    // road is slower or wider and is taken when the one before cannot give exactly the places
    // asked for.
    kjfmt::TFixedDigits d;
    if (std::isfinite(x) && kjfmt::FixedDigits(kjfmt::Decompose(x), places, d)) {
        const size_t n = static_cast<size_t>(d.nInt + d.nFrac);
        std::string t;
        // The sign depends on the rounded digits: -0.004 with two places gives "0.00", -0.006
        // gives "-0.01".
        if (x < 0 && AnyNonZero(d.digits, n)) t += '-';
        t.append(d.digits, static_cast<size_t>(d.nInt));
        if (d.nFrac) {
            t += '.';
            t.append(d.digits + d.nInt, static_cast<size_t>(d.nFrac));
        }
        return t;
    }
    // The kit's routine holds WINSYS_MAXSTR characters and gives up fraction
    // digits, or the plain form, when the text is longer; the digits then
    // come from the value's exact text.
    if (places <= WINSYS_MAXSTR) {
        char buf[WINSYS_MAXSTR + 1];
        EXT2STR(buf, x, 1, static_cast<int16_t>(places));
        const char* point = std::strchr(buf, '.');
        size_t frac = point ? std::strlen(point + 1) : 0;
        // The text is taken only in plain form and with the full count of fraction digits; without
        // a point that count is 0, which matches places = 0.
        if (!std::strchr(buf, 'E') && frac == static_cast<size_t>(places)) return buf;
    }
    std::string t = kjfmt::ExactFixed(x, places);
    if (x < 0 && t.find_first_not_of("0.") != std::string::npos) t.insert(t.begin(), '-');
    return t;
}

// The first n significant digits of a finite nonzero x and the exponent of
// the first, the last digit rounded as printf rounds it.
std::string Significant(long double x, int n, int& exp10) {
    // n must be at least 1, and x must not be 0, since zero has no first significant digit. Up to
    // 19 digits come from integer arithmetic; beyond that, or when the value does not fit,
    // snprintf supplies them.
    std::string digits(static_cast<size_t>(n), '0');
    if (n <= 19 && kjfmt::SignificantDigits(kjfmt::Decompose(x), n, digits.data(), exp10))
        return digits;
    const int size = std::snprintf(nullptr, 0, "%.*Le", n - 1, std::fabs(x));
    std::string s(static_cast<size_t>(size), '\0');
    // The first snprintf call measured the text. The extra character in the size is the
    // terminating zero, which falls on the string's own terminator.
    std::snprintf(s.data(), s.size() + 1, "%.*Le", n - 1, std::fabs(x));
    const size_t e = s.find('e');
    exp10 = std::atoi(s.c_str() + e + 1);
    digits.clear();
    // Taking digits only, up to the exponent letter, drops the decimal point whatever character
    // the C locale gives it.
    for (size_t i = 0; i < e; ++i)
        if (IsDigit(s[i])) digits += s[i];
    return digits;
}

// x in exponent form with nInt digits before the point and nFrac after it.
std::string ScientificText(long double x, int nInt, int nFrac) {
    // Zero has no decimal exponent to find, so its text is built directly: nInt 1 and nFrac 2 give
    // "+0.00e+0".
    if (x == 0) {
        return "+" + std::string(static_cast<size_t>(nInt), '0') + "." +
               std::string(static_cast<size_t>(nFrac), '0') + "e+0";
    }
    // Held at 0 or more so that one digit is produced even when both counts are 0.
    const int prec = std::max(nInt + nFrac - 1, 0);
    if (!std::isfinite(x)) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%+.*Le", prec, x);
        return buf;
    }
    int exponent = 0;
    const std::string digits = Significant(x, prec + 1, exponent);
    std::string r(1, x < 0 ? '-' : '+');
    // The exponent makes up for where the point is put. 12345 has first-digit exponent 4: nInt 2
    // and nFrac 1 give "+12.3e+3", while nInt 0 and nFrac 3 give "+.123e+5".
    if (nInt == 0) {
        r += '.';
        r += digits;
        exponent += 1;
    } else {
        const size_t k = std::min(static_cast<size_t>(nInt), digits.size());
        r.append(digits, 0, k);
        if (nInt > 1 || digits.size() > 1) r += '.';
        r.append(digits, k, std::string::npos);
        exponent -= nInt - 1;
    }
    char ebuf[16];
    std::snprintf(ebuf, sizeof ebuf, "e%+d", exponent);
    return r + ebuf;
}

// Gives a number as plain decimal text, without an exponent and without trailing fraction zeros.
// places counts the digits after the first significant one, so a float gets 7 in all. An unknown
// kind gives an empty text and leaves lpValue unread; for the known ones lpValue must not be null,
// which both callers check.
std::string ConvertText(int16_t nKind, const void* lpValue) {
    long double x = 0;
    int places = 0;
    switch (nKind) {
    case FMT_CONV_LDOUBLE:
        x = *static_cast<const long double*>(lpValue);
        places = 18;
        break;
    case FMT_CONV_DOUBLE:
        x = *static_cast<const double*>(lpValue);
        places = 14;
        break;
    case FMT_CONV_FLOAT:
        x = *static_cast<const float*>(lpValue);
        places = 6;
        break;
    default:
        return std::string();
    }
    if (!std::isfinite(x)) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%#.*Le", places, x);
        return buf;
    }
    int exponent = 0;
    std::string digits = x == 0 ? std::string("0") : Significant(x, places + 1, exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // signbit also sees the sign of a negative zero, which x < 0 does not.
    std::string r = std::signbit(x) ? "-" : "";
    // Values below 1 get no zero before the point: 0.05 has digits "5" and exponent -2, so one
    // zero is added and the text is ".05".
    if (exponent < 0) {
        r += '.';
        r.append(static_cast<size_t>(-exponent - 1), '0');
        r += digits;
    } else {
        const size_t k = static_cast<size_t>(exponent) + 1;
        // Puts back integer zeros that were stripped as trailing ones: 1500 is "15" with exponent
        // 3, so k is 4 and two zeros are appended.
        if (digits.size() < k) digits.append(k - digits.size(), '0');
        r.append(digits, 0, k);
        if (digits.size() > k) {
            r += '.';
            r.append(digits, k, std::string::npos);
        }
    }
    return r;
}

// Takes a cleaned number text apart: the integer digits up to its point
// (or, without one, its exponent letter, so that exponent digits never join
// them), the fraction digits after the point, the exponent's digits and
// sign.  The digits are gathered into buf, as long as the text.
TNumberParts SplitNumber(const char* number, char* buf) {
    // "12.50e-3" gives the parts "12", "50" and "3" with expNegative set. The parts point into
    // buf, end to end and without terminators, so buf must outlive the result; a character is
    // copied at most once, which is why the text's length is room enough.
    const size_t len = std::strlen(number);
    const char* pointAt = std::strchr(number, '.');
    const char* expAt = std::strpbrk(number, "eE");
    const size_t point = pointAt ? static_cast<size_t>(pointAt - number) : len;
    const size_t expLetter = expAt ? static_cast<size_t>(expAt - number) : len;
    TNumberParts n = {};
    char* w = buf;
    auto gather = [&](size_t from, size_t to, const char*& start, size_t& count) {
        start = w;
        for (size_t i = from; i < to; ++i)
            if (IsDigit(number[i])) *w++ = number[i];
        count = static_cast<size_t>(w - start);
    };
    gather(0, pointAt ? point : expLetter, n.intDigits, n.nInt);
    if (pointAt) gather(point + 1, expAt && expLetter > point ? expLetter : len, n.frac, n.nFrac);
    if (expAt) {
        size_t i = expLetter + 1;
        if (i < len && (number[i] == '+' || number[i] == '-')) {
            n.expNegative = number[i] == '-';
            ++i;
        }
        gather(i, len, n.exp, n.nExp);
    }
    return n;
}

// The digits of a number that FixedDigits gave, as the section takes them
// from the cleaned text: trailing fraction zeros go.
TNumberParts FixedParts(const kjfmt::TFixedDigits& d) {
    TNumberParts n = {};
    n.intDigits = d.digits;
    n.nInt = static_cast<size_t>(d.nInt);
    n.frac = d.digits + d.nInt;
    n.nFrac = static_cast<size_t>(d.nFrac);
    // RenderParts fills missing digits by the kind of placeholder, so a zero kept here would show
    // under a # too. The result points into d, which must outlive it.
    while (n.nFrac > 0 && n.frac[n.nFrac - 1] == '0')
        --n.nFrac;
    return n;
}

// The digits of lDouble2Scientific's text after CleanBuffer, for a nonzero
// value whose digits fit 64 bits; false for the others.  digits holds 20
// characters, exp 8.
bool ScientificParts(kjfmt::TBinary b, int nInt, int nFrac, char* digits, char* exp,
                     TNumberParts& n) {
    // The digit count and the exponent shift must stay the same as in ScientificText, which serves
    // the values refused here. 12345 with nInt 2 and nFrac 1 gives "12", "3" and exponent 3.
    const int count = std::max(nInt + nFrac - 1, 0) + 1;
    int exp10 = 0;
    if (b.m == 0 || count > 19 || !kjfmt::SignificantDigits(b, count, digits, exp10)) return false;
    n = TNumberParts{};
    const size_t k = static_cast<size_t>(std::min(nInt, count));
    n.intDigits = digits;
    n.nInt = k;
    n.frac = digits + k;
    n.nFrac = static_cast<size_t>(count) - k;
    while (n.nFrac > 0 && n.frac[n.nFrac - 1] == '0')
        --n.nFrac;
    const int e = nInt == 0 ? exp10 + 1 : exp10 - (nInt - 1);
    // exp holds the magnitude alone; its sign travels in expNegative.
    n.expNegative = e < 0;
    n.exp = exp;
    n.nExp = static_cast<size_t>(kjfmt::WriteDigits(exp, static_cast<unsigned>(e < 0 ? -e : e)));
    return true;
}

// A text written from its end towards its start.
class TBackText {
public:
    // buf must be kWork characters long, as writing starts at its far end.
    explicit TBackText(char* buf) : begin(buf), p(buf + kWork) {}
    void Put(char c) {
        if (p > begin) *--p = c;
    }
    void Put(const char* s, size_t n) {
        // A piece that does not fit is dropped whole, not cut.
        if (static_cast<size_t>(p - begin) < n) return;
        p -= n;
        std::memcpy(p, s, n);
    }
    const char* Text() const { return p; }
    size_t Length() const { return static_cast<size_t>(begin + kWork - p); }

private:
    char* begin;
    // Stays between begin and begin + kWork; the text runs from p to that end and has no
    // terminating zero, so it is read with Length().
    char* p;
};

// The placeholder tokens: these take digits from the number, while other tokens add fixed text.
bool IsRun(uint16_t type) { return type == ttZeroRun || type == ttDigitRun || type == ttBlankRun; }

} // namespace

// Text too long for szOutput is cut. memmove also allows text that lies in szOutput itself.
void TDoFormat::SetOutput(const char* text, size_t n) {
    n = std::min(n, sizeof szOutput - 1);
    std::memmove(szOutput, text, n);
    szOutput[n] = '\0';
}

// Section 0 serves positive numbers and stands in for a missing negative (1) or zero (2) section.
// With only the first two present, a zero takes section 0. Null means that no usable section
// exists.
TFormatInfo* TDoFormat::SectionFor(int sign) {
    if (sign < 0 && aSections[1].bPresent) return &aSections[1];
    if (sign == 0 && aSections[2].bPresent) return &aSections[2];
    if (aSections[0].bPresent) return &aSections[0];
    return nullptr;
}

// Picks the section by the sign of the value, renders into szOutput, records colour and sign in
// wOutputFlags for GetOutputDetails, and copies the text to lpszOut last. A null lpszFormat keeps
// the current format. A null value gives an empty text, yet lpszFormat is still set because that
// comes first. lpszOut needs room for as much as szOutput holds.
int16_t TDoFormat::FormatData(int16_t nType, const void FAR* lpValue, LPSTR lpszOut,
                              LPCSTR lpszFormat) {
    szOutput[0] = '\0';
    wOutputFlags = 0;
    if (lpszOut) lpszOut[0] = '\0';
    if (lpszFormat) SetFormat(lpszFormat);
    if (!lpValue) return 0;

    switch (nType) {
    case FMT_DATETIME:
    case FMT_DATE:
    case FMT_TIME: {
        TDateTimeInfo info;
        const char* text = static_cast<const char*>(lpValue);
        // A text that GetDateTimeInfo turns down goes out as it came, apart from the cut to
        // szOutput's size.
        if (GetDateTimeInfo(text, &info) != 0)
            SetOutput(text, std::strlen(text));
        else
            FormatDateTime(&info);
        break;
    }
    case FMT_LONG:
    case FMT_INTEGER: {
        const int32_t v = nType == FMT_LONG ? *static_cast<const int32_t*>(lpValue)
                                            : *static_cast<const int16_t*>(lpValue);
        const int sign = v < 0 ? -1 : (v > 0 ? 1 : 0);
        TFormatInfo* pInfo = SectionFor(sign);
        if (!pInfo || pInfo->bDefault)
            ApplyDefaultFormat(nType, lpValue, pInfo);
        else
            RenderInteger(v, pInfo);
        if (pInfo) wOutputFlags |= pInfo->wColour;
        // The flag follows the value and not the digits shown: 0.004 in a format with two places
        // counts as positive, not as zero.
        wOutputFlags |= sign < 0 ? FMT_OUT_NEGATIVE : (sign == 0 ? FMT_OUT_ZERO : FMT_OUT_POSITIVE);
        break;
    }
    case FMT_DECIMAL:
    case FMT_FLOAT:
    case FMT_DOUBLE: {
        long double x = 0;
        const TDecimalData* dec = static_cast<const TDecimalData*>(lpValue);
        if (nType == FMT_DECIMAL)
            Decimal2lDouble(dec->lpDigits, &x, dec->wPrecision, dec->wScale);
        else if (nType == FMT_FLOAT)
            x = *static_cast<const float*>(lpValue);
        else
            x = *static_cast<const double*>(lpValue);
        TFormatInfo* pInfo = SectionFor(x < 0 ? -1 : (x == 0 ? 0 : 1));
        if (!pInfo || pInfo->bDefault) {
            if (nType == FMT_DECIMAL) {
                // For FMT_DECIMAL, ApplyDefaultFormat reads a TDecimalValue, not the caller's
                // TDecimalData, so the converted value is packed with its precision and scale.
                TDecimalValue v = {x, dec->wPrecision, dec->wScale};
                ApplyDefaultFormat(nType, &v, pInfo);
            } else {
                ApplyDefaultFormat(nType, lpValue, pInfo);
            }
        } else {
            FormatlDouble(x, pInfo);
        }
        if (pInfo) wOutputFlags |= pInfo->wColour;
        wOutputFlags |= x < 0 ? FMT_OUT_NEGATIVE : (x == 0 ? FMT_OUT_ZERO : FMT_OUT_POSITIVE);
        break;
    }
    default:
        break;
    }
    // Byte by byte: the text was just written so, and wider reads of it
    // would wait for those writes.
    if (lpszOut)
        for (size_t i = 0; (lpszOut[i] = szOutput[i]) != '\0'; ++i) {
        }
    return 0;
}

// Hands out a pointer into aSections, or null when no section applies; it is not a copy, and the
// caller must not delete it.
int16_t TDoFormat::GetFormatInfo(long double x, TFormatInfo FAR* FAR* ppInfo) {
    if (ppInfo) *ppInfo = SectionFor(x < 0 ? -1 : (x == 0 ? 0 : 1));
    return 0;
}

int16_t TDoFormat::FormatlDouble(long double x, TFormatInfo FAR* pInfo) {
    szOutput[0] = '\0';
    if (!pInfo) return 0;
    if (!std::isfinite(x)) {
        const char* t = NonFiniteText(x);
        SetOutput(t, std::strlen(t));
        return 0;
    }
    if (pInfo->bPercent) x *= 100;
    // Tested again because the multiplication by 100 can overflow to infinity.
    if (std::isfinite(x)) {
        const kjfmt::TBinary b = kjfmt::Decompose(x);
        kjfmt::TFixedDigits d;
        TNumberParts n;
        char exp[8];
        // Both roads write into d.digits, and the parts only point into d and exp, so these must
        // live until RenderParts is done.
        if (pInfo->bExponent
                ? ScientificParts(b, pInfo->bIntDigits, pInfo->bFracDigits, d.digits, exp, n)
                : kjfmt::FixedDigits(b, pInfo->bFracDigits, d)) {
            RenderParts(pInfo->bExponent ? n : FixedParts(d), x < 0, pInfo);
            return 0;
        }
    }
    // Values that do not fit the integer road, and zero in an exponent format, go through text,
    // which ApplyNumericFormat cleans and splits into the same kind of parts.
    std::string number = pInfo->bExponent ? ScientificText(x, pInfo->bIntDigits, pInfo->bFracDigits)
                                          : FixedText(x, pInfo->bFracDigits);
    ApplyNumericFormat(number.data(), x < 0, pInfo);
    return 0;
}

int16_t TDoFormat::RenderInteger(int32_t value, TFormatInfo* s) {
    // Negating in 64 bits gives -2147483648 its magnitude 2147483648, which 32 signed bits cannot
    // hold; a hundred times it still fits.
    uint64_t mag = value < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(value))
                             : static_cast<uint64_t>(value);
    if (s->bPercent) mag *= 100;
    char digits[24];
    TNumberParts n = {};
    if (!s->bExponent) {
        // Whole numbers: no fraction digits survive the cleaning.
        n.intDigits = digits;
        n.nInt = static_cast<size_t>(kjfmt::WriteDigits(digits, mag));
        // The fraction is empty, so RenderParts fills the fraction placeholders by their kind: 5
        // gives "5.00" under two zeros and "5" under two #.
        n.frac = digits + n.nInt;
        RenderParts(n, value < 0, s);
        return 0;
    }
    char exp[8];
    // Refuses zero and counts above 19 digits; those take the text road below.
    if (ScientificParts(kjfmt::Decompose(mag), s->bIntDigits, s->bFracDigits, digits, exp, n)) {
        RenderParts(n, value < 0, s);
        return 0;
    }
    // Every 32-bit integer, and a hundred times it, is exact as an extended value.
    const long double x =
        value < 0 ? -static_cast<long double>(mag) : static_cast<long double>(mag);
    std::string number = s->bExponent ? ScientificText(x, s->bIntDigits, s->bFracDigits)
                                      : FixedText(x, s->bFracDigits);
    ApplyNumericFormat(number.data(), value < 0, s);
    return 0;
}

int16_t TDoFormat::ApplyNumericFormat(LPSTR lpszNumber, int16_t bNegative, TFormatInfo FAR* s) {
    szOutput[0] = '\0';
    if (!s || !s->bPresent || !lpszNumber) return 0;
    // The text is cleaned in the caller's buffer, so lpszNumber must be writable. Measuring and
    // splitting come after it, as they work on the cleaned text.
    CleanBuffer(lpszNumber);
    std::string digits(std::strlen(lpszNumber), '\0');
    RenderParts(SplitNumber(lpszNumber, digits.data()), bNegative, s);
    return 0;
}

// Merges the digits of n with the tokens wFirst to wLast of section s. The integer and exponent
// parts are built right to left, so that digits line up with the last placeholder, and the
// fraction left to right from the point; the three are then joined in szOutput. Rounding must
// already be done, as fraction digits beyond the placeholders are dropped here.
void TDoFormat::RenderParts(const TNumberParts& n, BOOL bNegative, const TFormatInfo* s) {
    szOutput[0] = '\0';
    if (!s || !s->bPresent) return;
    // vPlan and sPlanText are read from here on, so the plan must be built first.
    EnsurePlan();
    const int nTokens = static_cast<int>(vPlan.size());
    if (nTokens == 0) return;
    const int last = std::min<int>(s->wLast, nTokens - 1);
    // A section of text alone ("zero") shows no digits; a percent sign
    // stands for the number as a digit run does.
    const bool anyPlaceholder = s->bIntDigits + s->bFracDigits + s->bExpDigits > 0 || s->bPercent;
    const char* const plan = sPlanText.data();

    // Integer part, right to left.
    char ibuf[kWork];
    TBackText integer(ibuf);
    size_t left = n.nInt; // n.intDigits[0, left) not yet written
    int written = 0;
    // Only the first character of the separator is used; an empty one turns grouping off.
    const char thousand = s->bThousands ? szThousand[0] : '\0';
    auto putDigit = [&](char d) {
        // Going leftwards, a separator is due before the 4th, 7th and later digits. Filler zeros
        // count as digits, so 12 with two of them becomes "0,012"; the blanks of a ? run bypass
        // this count.
        if (thousand && written > 0 && written % 3 == 0) integer.Put(thousand);
        integer.Put(d);
        ++written;
    };
    // The integer part ends at the point, else just before the exponent token, else at the
    // section's end.
    const int start = s->bPoint ? s->wPoint : (s->bExponent ? s->wExponent - 1 : last);
    int placeholders = 0;
    for (int i = std::min(start, last); i >= static_cast<int>(s->wFirst) && i >= 0; --i) {
        const TPlanToken& t = vPlan[static_cast<size_t>(i)];
        if (t.type == ttSection) break;
        if (IsRun(t.type)) {
            for (int k = 0; k < t.len; ++k) {
                if (left > 0)
                    putDigit(n.intDigits[--left]);
                else if (t.type == ttZeroRun)
                    putDigit('0');
                else if (t.type == ttBlankRun)
                    integer.Put(' ');
                else
                    break;
            }
            // The run counts in full even if it ended early, so the step below sees when the
            // leftmost placeholder is reached. For $0 and 123, the run writes 3, that step adds 2
            // and 1, and only then comes the $, for "$123".
            placeholders += t.len;
        } else {
            integer.Put(plan + t.lit, t.litLen);
        }
        // The leftmost placeholder takes the digits that are left over.
        if (anyPlaceholder && placeholders >= s->bIntDigits)
            while (left > 0)
                putDigit(n.intDigits[--left]);
    }
    // A negative number reaches section 0 only when it has no section of its own, and then needs a
    // minus, left of all literals. The test compares addresses, so s must point into aSections; a
    // copy would lose the sign.
    if (bNegative && s == &aSections[0]) integer.Put('-');

    // Fraction part, left to right.
    char fbuf[kWork];
    kjfmt::TBoundedText fraction(fbuf, kWork);
    if (s->bPoint) {
        size_t next = 0;
        const int end = s->bExponent ? s->wExponent - 1 : last;
        // Starts after the section's own point, which is written at the join below; a ttPoint met
        // in this loop is a further one.
        for (int i = s->wPoint + 1; i <= end && i <= last; ++i) {
            const TPlanToken& t = vPlan[static_cast<size_t>(i)];
            if (t.type == ttSection) break;
            if (IsRun(t.type)) {
                for (int k = 0; k < t.len; ++k) {
                    if (next < n.nFrac)
                        fraction.Put(n.frac[next++]);
                    else if (t.type == ttZeroRun)
                        fraction.Put('0');
                    else if (t.type == ttBlankRun)
                        fraction.Put(' ');
                    else
                        break;
                }
            } else if (t.type == ttPoint) {
                fraction.Put(szDecimal, std::strlen(szDecimal));
            } else {
                fraction.Put(plan + t.lit, t.litLen);
            }
        }
    }

    // Exponent part, right to left.
    char ebuf[kWork];
    TBackText exponent(ebuf);
    bool expNegative = false;
    // Without a token after the exponent token there is no place for exponent digits, and then the
    // sign of a negative exponent is not taken over either.
    if (s->bExponent && s->wExponent < last) {
        expNegative = n.expNegative;
        size_t eleft = n.nExp;
        int eplaceholders = 0;
        for (int i = last; i >= static_cast<int>(s->wExponent); --i) {
            const TPlanToken& t = vPlan[static_cast<size_t>(i)];
            if (IsRun(t.type)) {
                for (int k = 0; k < t.len; ++k) {
                    if (eleft > 0)
                        exponent.Put(n.exp[--eleft]);
                    else if (t.type == ttZeroRun)
                        exponent.Put('0');
                    else if (t.type == ttBlankRun)
                        exponent.Put(' ');
                    else
                        break;
                }
                eplaceholders += t.len;
            } else {
                exponent.Put(plan + t.lit, t.litLen);
            }
            // Exponent digits beyond the placeholders are still written, since losing one would
            // change the value: an exponent of 123 under a single 0 shows all three.
            if (eplaceholders >= s->bExpDigits)
                while (eleft > 0)
                    exponent.Put(n.exp[--eleft]);
        }
    }

    kjfmt::TBoundedText out(szOutput, sizeof szOutput - 1);
    for (const char* c = integer.Text(); c < integer.Text() + integer.Length(); ++c)
        out.Put(*c);
    // The separator depends on the fraction having text: 3 under 0.## gives "3", without a point
    // at the end.
    if (s->bPoint && fraction.Length() > 0) {
        out.Put(szDecimal);
        out.Put(fraction.Text(), fraction.Length());
    }
    if (s->bExponent) {
        const char* et = s->wExponent < nTokens ? PlanText(vPlan[s->wExponent]) : "E+";
        out.Put(et[0]);
        // A negative exponent gets its minus under E+ and E- alike; a plus is written only when
        // the format has E+.
        if (expNegative)
            out.Put('-');
        else if (et[0] && et[1] == '+')
            out.Put('+');
        out.Put(exponent.Text(), exponent.Length());
    }
    out.End();
}

// Writes a text such as "+12.3e+3", with a sign in front, and answers 1 for a negative digit
// count, else 0. With a null lpszOut only the counts are checked. No size is passed, so lpszOut
// needs room for the sign, the digits, the point, the exponent and the terminating zero.
int16_t TDoFormat::lDouble2Scientific(long double x, LPSTR lpszOut, int16_t nIntDigits,
                                      int16_t nFracDigits) {
    if (!lpszOut) return nIntDigits < 0 || nFracDigits < 0 ? 1 : 0;
    lpszOut[0] = '\0';
    if (nIntDigits < 0 || nFracDigits < 0) return 1;
    std::string s = ScientificText(x, nIntDigits, nFracDigits);
    std::memcpy(lpszOut, s.c_str(), s.size() + 1);
    return 0;
}

// Writes the number in its type's own form. Without a usable section that is the whole output;
// otherwise the number takes the place of the section's default token, between its literals.
// lpValue must point to what nType names, and a null one gives an empty number.
int16_t TDoFormat::ApplyDefaultFormat(int16_t nType, const void FAR* lpValue,
                                      TFormatInfo FAR* pInfo) {
    szOutput[0] = '\0';
    std::string number;
    if (lpValue) {
        switch (nType) {
        case FMT_DECIMAL: {
            const TDecimalValue* v = static_cast<const TDecimalValue*>(lpValue);
            // The scale sets the count of fraction digits and zeros stay: 1.5 with scale 2 is
            // "1.50".
            number = std::isfinite(v->ldValue) ? FixedText(v->ldValue, v->wScale)
                                               : NonFiniteText(v->ldValue);
            break;
        }
        case FMT_LONG: {
            char buf[16];
            number = LONG2STR(buf, *static_cast<const int32_t*>(lpValue));
            break;
        }
        case FMT_INTEGER: {
            char buf[8];
            auto r = std::to_chars(buf, buf + sizeof buf, *static_cast<const int16_t*>(lpValue));
            // to_chars writes no terminating zero, so the end comes from r.ptr.
            number.assign(buf, r.ptr);
            break;
        }
        case FMT_FLOAT:
            number = ConvertText(FMT_CONV_FLOAT, lpValue);
            break;
        case FMT_DOUBLE:
            number = ConvertText(FMT_CONV_DOUBLE, lpValue);
            break;
        default:
            break;
        }
    }
    if (szDecimal[0] && szDecimal[0] != '.')
        std::replace(number.begin(), number.end(), '.', szDecimal[0]);
    EnsurePlan();
    const int nTokens = static_cast<int>(vPlan.size());
    if (!pInfo || !pInfo->bPresent || nTokens == 0) {
        SetOutput(number.data(), number.size());
        return 0;
    }
    kjfmt::TBoundedText out(szOutput, sizeof szOutput - 1);
    const char* body = number.c_str();
    // The minus goes ahead of the section's literals: -5 with the literal "(" before the default
    // token starts "-(5".
    if (*body == '-') {
        out.Put('-');
        ++body;
    }
    for (int i = pInfo->wFirst; i <= pInfo->wLast && i < nTokens; ++i) {
        const TPlanToken& t = vPlan[static_cast<size_t>(i)];
        switch (t.type) {
        case ttDefault:
            out.Put(body);
            break;
        case ttLiteral:
        case ttQuoted:
        case ttEscaped:
        case ttDateSep:
        case ttTimeSep:
            out.Put(sPlanText.data() + t.lit, t.litLen);
            break;
        default:
            break;
        }
    }
    out.End();
    return 0;
}

int16_t TDoFormat::ConvertNumberToString(int16_t nKind, const void FAR* lpValue, LPSTR lpszOut) {
    if (!lpszOut) return 0;
    lpszOut[0] = '\0';
    if (!lpValue) return 0;
    std::string s = ConvertText(nKind, lpValue);
    // Plain text of a large double can run to hundreds of digits, so it is cut; lpszOut must hold
    // FMT_CONV_MAXTEXT characters.
    size_t n = std::min(s.size(), static_cast<size_t>(FMT_CONV_MAXTEXT - 1));
    std::memcpy(lpszOut, s.data(), n);
    lpszOut[n] = '\0';
    return 0;
}

// Reports on the last FormatData call through the flags and text it left in the object, so it must
// come before the next one. A null argument skips that detail. lpszOut needs room for all of
// szOutput.
int16_t TDoFormat::GetOutputDetails(int16_t FAR* pwFlags, LPSTR FAR* plpszBlanks, LPSTR lpszOut) {
    if (pwFlags) *pwFlags = static_cast<int16_t>(wOutputFlags);
    if (lpszOut) std::strcpy(lpszOut, szOutput);
    if (!plpszBlanks) return 0;
    *plpszBlanks = nullptr;
    const TFormatInfo* s = nullptr;
    // The section is found again from the sign flags, in the same order of preference as
    // SectionFor. With no sign flag set there is no section and so no blanks text.
    if ((wOutputFlags & FMT_OUT_NEGATIVE) && aSections[1].bPresent)
        s = &aSections[1];
    else if ((wOutputFlags & FMT_OUT_ZERO) && aSections[2].bPresent)
        s = &aSections[2];
    else if ((wOutputFlags & (FMT_OUT_ZERO | FMT_OUT_POSITIVE | FMT_OUT_NEGATIVE)) &&
             aSections[0].bPresent)
        s = &aSections[0];
    if (!s || s->bBlanks == 0) return 0;
    // Room for the leading '0', one character per blank token and the terminating zero. On success
    // the array passes to the caller, who frees it with delete[].
    char* blanks = new (std::nothrow) char[s->bBlanks + 2];
    if (!blanks) return 0;
    int k = 0;
    blanks[k++] = '0';
    EnsurePlan();
    const int nTokens = static_cast<int>(vPlan.size());
    for (int i = s->wFirst; i <= s->wLast && i < nTokens && k <= s->bBlanks; ++i) {
        const TPlanToken& t = vPlan[static_cast<size_t>(i)];
        // The token text is _x, so index 1 is the character whose width is to be left blank: a
        // section with the one blank token _) gives "0)".
        if (t.type == ttBlank) blanks[k++] = PlanText(t)[1];
    }
    blanks[k] = '\0';
    if (k > 1)
        *plpszBlanks = blanks;
    else
        delete[] blanks;
    return 0;
}
