#include "exactdec.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace kjfmt {

namespace {

// The digits of a (not negative) with a point before its places, whatever
// the process's locale writes for the point.
std::string Print(long double a, int places) {
    int n = std::snprintf(nullptr, 0, "%.*Lf", places, a);
    if (n <= 0) return std::string();
    std::string s(static_cast<size_t>(n), '\0');
    std::snprintf(s.data(), s.size() + 1, "%.*Lf", places, a);
    std::string out;
    out.reserve(s.size());
    bool point = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            out += c;
        } else if (!point) {
            out += '.';
            point = true;
        }
    }
    return out;
}

// True when a lies exactly halfway between two multiples of 10^-places: its
// last nonzero binary digit then sits at 2^-(places + 1), the only place
// where a binary fraction ends in a decimal 5 one digit beyond the last.
bool IsTie(long double a, int places) {
    static_assert(LDBL_MANT_DIG <= 64, "the mantissa must fit 64 bits");
    if (a == 0 || !std::isfinite(a)) return false;
    int ex = 0;
    long double f = std::frexp(a, &ex);
    uint64_t m = static_cast<uint64_t>(std::ldexp(f, LDBL_MANT_DIG));
    if (m == 0) return false;
    long e = static_cast<long>(ex) - LDBL_MANT_DIG + __builtin_ctzll(m);
    return e == -(static_cast<long>(places) + 1);
}

} // namespace

void IncrementDigits(std::string& text) {
    for (size_t i = text.size(); i-- > 0;) {
        char& c = text[i];
        if (c == '.') continue;
        if (c < '9') {
            ++c;
            return;
        }
        c = '0';
    }
    text.insert(text.begin(), '1');
}

std::string ExactFixed(long double x, int places) {
    if (places < 0) places = 0;
    long double a = std::fabs(x);
    if (!IsTie(a, places)) return Print(a, places);
    // The printed text rounds ties to even; take the exact text one digit
    // longer and round its final 5 away from zero instead.
    std::string t = Print(a, places + 1);
    t.pop_back();
    if (places == 0 && !t.empty() && t.back() == '.') t.pop_back();
    IncrementDigits(t);
    return t;
}

} // namespace kjfmt
