// Packed decimals from decimal texts, digit by digit: a double holds only
// about 15 of a column's digits, and the runtime's number conversions
// follow the process's locale.
#include "packed.h"

#include <cstring>

namespace {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool StartsWith(LPCSTR p, const char* word) {
    for (; *word; ++p, ++word)
        if ((*p | 0x20) != *word) return false;
    return true;
}

// The half-bytes of a packed decimal of precision p: p / 2 + 1 bytes, the
// digits right-aligned before the sign in the last half-byte.
class TNibbles {
public:
    TNibbles(BYTE FAR* lpDigits, uint16_t p)
        : b(lpDigits), count(2 * (static_cast<size_t>(p) / 2 + 1)), first(count - 1 - p), p(p) {
        std::memset(b, 0, count / 2);
    }
    void Sign(bool negative) { Set(count - 1, negative ? 0xD : 0xC); }
    // Digit i of the p digits, from the left.
    void Digit(size_t i, unsigned v) { Set(first + i, v); }
    unsigned DigitAt(size_t i) const {
        size_t k = first + i;
        return (k & 1) ? (b[k / 2] & 0x0F) : (b[k / 2] >> 4);
    }
    void AllNines() {
        for (size_t i = 0; i < p; ++i)
            Digit(i, 9);
    }

private:
    void Set(size_t k, unsigned v) {
        if (k & 1)
            b[k / 2] = static_cast<BYTE>((b[k / 2] & 0xF0) | v);
        else
            b[k / 2] = static_cast<BYTE>((b[k / 2] & 0x0F) | (v << 4));
    }
    BYTE FAR* b;
    size_t count, first;
    uint16_t p;
};

} // namespace

void PackDecimalText(LPCSTR lpszText, BYTE FAR* lpDigits, uint16_t p, uint16_t s) {
    if (!lpDigits || p < s) return;
    TNibbles out(lpDigits, p);
    LPCSTR c = lpszText ? lpszText : "";
    while (*c == ' ' || (*c >= '\t' && *c <= '\r'))
        ++c;
    bool negative = *c == '-';
    if (*c == '-' || *c == '+') ++c;
    if (StartsWith(c, "inf") || StartsWith(c, "nan")) {
        // No finite value: the largest magnitude, a NaN without sign.
        out.Sign(negative && (*c | 0x20) == 'i');
        out.AllNines();
        return;
    }

    // The significant digits, leading zeros left out, and the power of ten
    // of the last of them.
    LPCSTR intBegin = c;
    while (IsDigit(*c))
        ++c;
    LPCSTR intEnd = c;
    LPCSTR fracBegin = c, fracEnd = c;
    // The point, or the comma a driver writes under a locale that has one:
    // decimal texts carry no separators of thousands.
    if (*c == '.' || *c == ',') {
        fracBegin = ++c;
        while (IsDigit(*c))
            ++c;
        fracEnd = c;
    }
    long exponent = 0;
    if ((*c == 'e' || *c == 'E') && (intEnd > intBegin || fracEnd > fracBegin)) {
        LPCSTR e = c + 1;
        bool down = *e == '-';
        if (*e == '-' || *e == '+') ++e;
        if (IsDigit(*e)) {
            for (; IsDigit(*e); ++e)
                if (exponent < 1000000) exponent = exponent * 10 + (*e - '0');
            if (down) exponent = -exponent;
        }
    }
    char digits[1024]; // more than any database's decimal holds
    size_t n = 0;
    long dropped = 0; // digits beyond the buffer, all of them integer digits
    auto take = [&](char d) {
        if (n == 0 && d == '0') return;
        if (n < sizeof digits)
            digits[n++] = d;
        else
            ++dropped;
    };
    for (LPCSTR q = intBegin; q < intEnd; ++q)
        take(*q);
    const long fracCount = static_cast<long>(fracEnd - fracBegin);
    for (LPCSTR q = fracBegin; q < fracEnd; ++q)
        take(*q);
    // A zero, of whatever sign, is a positive zero.
    out.Sign(negative && n > 0);
    if (n == 0) return;

    // The value times 10^s is digits times 10^shift.
    const long shift = exponent - fracCount + dropped + static_cast<long>(s);
    if (shift >= 0) {
        if (static_cast<long>(n) + shift > static_cast<long>(p)) return out.AllNines();
        const size_t at = p - n - static_cast<size_t>(shift);
        for (size_t i = 0; i < n; ++i)
            out.Digit(at + i, static_cast<unsigned>(digits[i] - '0'));
        return;
    }
    // Digits below the scale go, the first of them rounding the rest.
    const long drop = -shift;
    const size_t kept = drop >= static_cast<long>(n) ? 0 : n - static_cast<size_t>(drop);
    const bool up = drop <= static_cast<long>(n) && digits[n - static_cast<size_t>(drop)] >= '5';
    if (kept > p) return out.AllNines();
    for (size_t i = 0; i < kept; ++i)
        out.Digit(p - kept + i, static_cast<unsigned>(digits[i] - '0'));
    if (!up) return;
    for (size_t i = p; i-- > 0;) {
        unsigned d = out.DigitAt(i);
        if (d < 9) {
            out.Digit(i, d + 1);
            return;
        }
        out.Digit(i, 0);
    }
    // The carry ran past the precision.
    out.AllNines();
}
