// Exact decimal digits of binary numbers in integer arithmetic, for the
// values whose digits fit 128 bits; the callers take printf's road for
// the others.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kjfmt {

using uint128 = unsigned __int128;

// A finite value's magnitude as m * 2^e, m odd (or 0).
struct TBinary {
    uint64_t m;
    int e;
};

TBinary Decompose(long double x);
inline TBinary Decompose(uint64_t n) { return TBinary{n, 0}; }

// round(m * 2^e * 10^q), halves away from zero or to even; false when it
// does not fit.
bool RoundScaled(TBinary b, int q, bool halfEven, uint128& result);

// Digits of v, most significant first, no terminating zero; answers the count.
int WriteDigits(char* out, uint128 v);

// The integer and fraction digits of b taken to `places` fraction digits
// (halves away from zero): at least one integer digit, exactly `places`
// fraction digits.  False when they do not fit.
struct TFixedDigits {
    char digits[64]; // integer digits, then the fraction digits
    int nInt;
    int nFrac;
};
bool FixedDigits(TBinary b, int places, TFixedDigits& out);

// The first n significant digits of b (b.m > 0), the last one taken to the
// nearest with halves to even as printf does, and the decimal exponent of
// the first: b = d.ddd * 10^exp10.  False when they do not fit.
bool SignificantDigits(TBinary b, int n, char* digits, int& exp10);

// The digits of a number text as the sections of a format take them.
struct TNumberParts {
    const char* intDigits;
    size_t nInt;
    const char* frac;
    size_t nFrac;
    const char* exp;
    size_t nExp;
    bool expNegative;
};

} // namespace kjfmt
