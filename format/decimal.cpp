// Packed decimals, number texts typed by a user, and date texts.
#include "doformat.h"
#include "exactdec.h"

#include <datepic.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

// Half-bytes of a packed decimal of precision p: p / 2 + 1 bytes, the digits
// right-aligned before the sign in the last half-byte.
inline size_t NibbleCount(uint16_t p) { return 2 * (static_cast<size_t>(p) / 2 + 1); }

// Half-bytes count from the left: an even k is the high half of byte k / 2 and an odd k the low
// half, so k = 3 is the low half of byte 1.
inline unsigned GetNibble(const BYTE* b, size_t k) {
    return (k & 1) ? (b[k / 2] & 0x0F) : (b[k / 2] >> 4);
}

// The other half of the byte is kept, since digits and sign are written one at a time into shared
// bytes.
inline void SetNibble(BYTE* b, size_t k, unsigned v) {
    if (k & 1)
        b[k / 2] = static_cast<BYTE>((b[k / 2] & 0xF0) | (v & 0x0F));
    else
        b[k / 2] = static_cast<BYTE>((b[k / 2] & 0x0F) | ((v & 0x0F) << 4));
}

// Created on the first call and kept for the life of the process. It makes "." the decimal point
// whatever locale the program has set. If creation fails the result is 0, and ReadNumber falls
// back to the current locale.
locale_t CLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

// A user's number text, cleaned, as a value; 0 when nothing reads.
long double ReadNumber(LPCSTR text) {
    // A copy, because CleanBuffer edits in place and the caller's text is constant. Characters
    // after the 79th are not read.
    char buf[80];
    size_t n = 0;
    for (; n < sizeof buf - 1 && text[n]; ++n)
        buf[n] = text[n];
    buf[n] = '\0';
    TDoFormat::CleanBuffer(buf);
    if (!buf[0]) return 0;
    char* end = nullptr;
    // Reads the longest number at the start of the cleaned text: "1,234.50" was cleaned to
    // "1234.5", and "12-3" reads as 12.
    long double v = CLocale() ? strtold_l(buf, &end, CLocale()) : std::strtold(buf, &end);
    return end == buf ? 0 : v;
}

// The low bits of the nearest integer, halves away from zero.
uint32_t LowBits(long double v, long double modulus) {
    if (!std::isfinite(v)) return 0;
    // fmod keeps the sign of the value, so a negative remainder is moved up into the range of the
    // unsigned type before the cast: with modulus 65536, -1 becomes 65535 and 70000 becomes 4464.
    long double r = std::fmod(std::round(v), modulus);
    if (r < 0) r += modulus;
    return static_cast<uint32_t>(r);
}

} // namespace

// With p = 5 and s = 2, 123.456 is rounded to "123.46" and stored as the bytes 12 34 6C. An even p
// leaves one zero half-byte in front. Returns 1 for a null buffer, for p < s and for a value that
// does not fit.
int16_t TDoFormat::lDouble2Decimal(long double x, BYTE FAR* lpDigits, uint16_t p, uint16_t s) {
    if (!lpDigits || p < s) return 1;
    const size_t nib = NibbleCount(p);
    const size_t first = nib - 1 - p; // first digit's half-byte
    std::memset(lpDigits, 0, nib / 2);
    // Written before the size is known, so a value that is too large keeps its sign beside the
    // nines.
    SetNibble(lpDigits, nib - 1, x < 0 ? 0xD : 0xC);

    bool fits = std::isfinite(x);
    std::string digits;
    if (fits) {
        std::string t = kjfmt::ExactFixed(x, s);
        size_t point = t.find('.');
        std::string intPart = t.substr(0, point);
        // A lone zero before the point takes no digit place; otherwise 0.25 would not fit p = 2, s
        // = 2, which has no integer places.
        if (intPart == "0") intPart.clear();
        const size_t intRoom = static_cast<size_t>(p - s);
        // The test comes after rounding: 99.5 with p = 2, s = 0 has become "100", which is too
        // long, and is stored as 99.
        if (intPart.size() > intRoom) {
            fits = false;
        } else {
            // Zeros fill the integer part to p - s places, and with the s fraction digits the text
            // is p long, as the loop below needs.
            digits.assign(intRoom - intPart.size(), '0');
            digits += intPart;
            if (point != std::string::npos) digits.append(t, point + 1, std::string::npos);
            digits.resize(p, '0');
        }
    }
    // A value that does not fit shows the largest magnitude, never a
    // half-byte above 9.
    for (size_t i = 0; i < p; ++i)
        SetNibble(lpDigits, first + i, fits ? static_cast<unsigned>(digits[i] - '0') : 9u);
    return fits ? 0 : 1;
}

// The outcome is not passed on: the result is 0 even for a value that did not fit, which shows
// only as nines in the digits.
int16_t TDoFormat::Double2Decimal(double x, BYTE FAR* lpDigits, uint16_t p, uint16_t s) {
    lDouble2Decimal(x, lpDigits, p, s);
    return 0;
}

// Reads the digits as one whole number and divides once by 10 to the power s: 12 34 6D with p = 5,
// s = 2 gives 12346 / 100, negated to -123.46. The result is zeroed first, so it is 0 after a
// failure too.
int16_t TDoFormat::Decimal2lDouble(const BYTE FAR* lpDigits, long double FAR* pResult, uint16_t p,
                                   uint16_t s) {
    if (pResult) *pResult = 0;
    if (!lpDigits || p < s) return 1;
    const size_t nib = NibbleCount(p);
    const size_t first = nib - 1 - p;
    long double sum = 0;
    for (size_t k = first; k < nib - 1; ++k) {
        unsigned d = GetNibble(lpDigits, k);
        // High half-bytes are checked; the low ones are taken as they stand.
        if (!(k & 1) && d > 9) return 1;
        sum = sum * 10 + d;
    }
    unsigned sign = GetNibble(lpDigits, nib - 1);
    long double scale = 1;
    for (uint16_t i = 0; i < s; ++i)
        scale *= 10;
    long double v = sum / scale;
    // Only 0xD makes the value negative; other sign half-bytes count as positive.
    if (sign == 0xD) v = -v;
    if (pResult) *pResult = v;
    return 0;
}

// Digits that cannot be read give 0 and still return 0, because v keeps its zero.
int16_t TDoFormat::Decimal2Double(const BYTE FAR* lpDigits, double FAR* pResult, uint16_t p,
                                  uint16_t s) {
    long double v = 0;
    Decimal2lDouble(lpDigits, &v, p, s);
    if (pResult) *pResult = static_cast<double>(v);
    return 0;
}

// A null argument leaves the result untouched. A finite value beyond DBL_MAX is turned into an
// infinity of its sign explicitly, as casting it to double would be undefined.
int16_t TDoFormat::String2Double(LPCSTR lpszText, double FAR* pResult) {
    if (!lpszText || !pResult) return 0;
    long double v = ReadNumber(lpszText);
    *pResult = (std::fabs(v) > DBL_MAX && std::isfinite(v)) ? (v < 0 ? -HUGE_VAL : HUGE_VAL)
                                                            : static_cast<double>(v);
    return 0;
}

// Works as String2Double does, but with the limit of float: "1e39" gives infinity.
int16_t TDoFormat::String2Float(LPCSTR lpszText, float FAR* pResult) {
    if (!lpszText || !pResult) return 0;
    long double v = ReadNumber(lpszText);
    *pResult = (std::fabs(v) > FLT_MAX && std::isfinite(v)) ? (v < 0 ? -HUGE_VALF : HUGE_VALF)
                                                            : static_cast<float>(v);
    return 0;
}

// Rounds, then wraps to 16 bits instead of stopping at the limit: "40000" gives -25536.
int16_t TDoFormat::String2Integer(LPCSTR lpszText, int16_t FAR* pResult) {
    if (!lpszText || !pResult) return 0;
    *pResult = static_cast<int16_t>(static_cast<uint16_t>(LowBits(ReadNumber(lpszText), 65536.0L)));
    return 0;
}

// Wraps to 32 bits in the same way: "4294967295" gives -1.
int16_t TDoFormat::String2Long(LPCSTR lpszText, int32_t FAR* pResult) {
    if (!lpszText || !pResult) return 0;
    *pResult = static_cast<int32_t>(LowBits(ReadNumber(lpszText), 4294967296.0L));
    return 0;
}

// Works in place: the write pointer never passes the read pointer, so the text can only get
// shorter. Blanks, currency signs and thousands commas fall away, and then the trailing zeros of
// the fraction.
int16_t TDoFormat::CleanBuffer(LPSTR lpszText) {
    if (!lpszText) return 0;
    char* w = lpszText;
    for (const char* r = lpszText; *r; ++r) {
        char c = *r;
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E')
            *w++ = c;
    }
    *w = '\0';
    // Without a point the trailing zeros belong to the integer, and stripping them would turn 100
    // into 1.
    if (!std::strchr(lpszText, '.')) return 0;
    char* e = std::strchr(lpszText, 'e');
    if (!e) e = std::strchr(lpszText, 'E');
    if (e) {
        // 1.500e3 becomes 1.5e3
        char* z = e;
        while (z > lpszText && z[-1] == '0')
            --z;
        // The two ranges may overlap, hence memmove; the extra byte carries the closing zero
        // along.
        std::memmove(z, e, std::strlen(e) + 1);
    } else {
        // 12.50 becomes 12.5, 12.00 becomes "12."
        size_t n = std::strlen(lpszText);
        while (n > 0 && lpszText[n - 1] == '0')
            lpszText[--n] = '\0';
    }
    return 0;
}

int16_t TDoFormat::Date2Double(LPCSTR lpszText, double FAR* pResult) {
    if (!pResult) return 0;
    // Ten characters hold "yyyy-mm-dd", so a time after the date is cut off. A null text is read
    // as an empty one.
    char buf[11] = "";
    if (lpszText) {
        size_t n = 0;
        for (; n < 10 && lpszText[n]; ++n)
            buf[n] = lpszText[n];
        buf[n] = '\0';
    }
    *pResult = static_cast<double>(DATESTRINGTODATE("yyyy-mm-dd", buf));
    return 0;
}

int16_t TDoFormat::DateString2DateString(LPCSTR lpszIn, LPSTR lpszOut, LPCSTR lpszInPicture,
                                         LPCSTR lpszOutPicture) {
    if (!lpszOut || !lpszOutPicture) return 0;
    // With no input text or input picture the invalid date still goes to the output call, so
    // lpszOut is handled there in that case as well.
    DayNumber date =
        (lpszIn && lpszInPicture) ? DATESTRINGTODATE(lpszInPicture, lpszIn) : DATEPIC_INVALID;
    DATETODATESTRING(lpszOut, lpszOutPicture, date, TRUE);
    return 0;
}
