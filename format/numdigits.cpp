/*
 * Turns binary values into decimal digits by way of 128-bit integers, so that a digit depends on a
 * single exact rounding. Decompose splits a magnitude into an integer and a power of two,
 * RoundScaled multiplies that by a power of ten and rounds it to a whole number, and FixedDigits
 * and SignificantDigits write the whole number out as characters. Signs are dropped at the start,
 * so callers keep them. A false answer means that the numbers do not fit, and the output arguments
 * hold no result then.
 */
#include "numdigits.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace kjfmt {

namespace {

// Decompose moves the whole mantissa into a uint64_t; a wider one would lose its low bits in that
// cast.
static_assert(LDBL_MANT_DIG == 64, "the extended value has a 64-bit mantissa");

constexpr uint64_t kPow10[20] = {1ull,
                                 10ull,
                                 100ull,
                                 1000ull,
                                 10000ull,
                                 100000ull,
                                 1000000ull,
                                 10000000ull,
                                 100000000ull,
                                 1000000000ull,
                                 10000000000ull,
                                 100000000000ull,
                                 1000000000000ull,
                                 10000000000000ull,
                                 100000000000000ull,
                                 1000000000000000ull,
                                 10000000000000000ull,
                                 100000000000000000ull,
                                 1000000000000000000ull,
                                 10000000000000000000ull};

// 10^k for k up to 38, the largest that 128 bits hold.
uint128 Pow10(int k) {
    if (k <= 19) return kPow10[k];
    // The table ends at the last power of ten below 2^64, so larger ones are two factors: 10^25 is
    // 10^19 * 10^6.
    return static_cast<uint128>(kPow10[19]) * Pow10(k - 19);
}

int BitLength(uint128 v) {
    uint64_t hi = static_cast<uint64_t>(v >> 64);
    // __builtin_clzll is undefined for 0, hence the test of each half before it is counted.
    if (hi) return 128 - __builtin_clzll(hi);
    uint64_t lo = static_cast<uint64_t>(v);
    return lo ? 64 - __builtin_clzll(lo) : 0;
}

// q + 1 when the remainder r of a division by d asks to round up.
uint128 Round(uint128 q, uint128 r, uint128 d, bool halfEven) {
    // Comparing r with d - r avoids doubling r, which could overflow 128 bits.
    uint128 rest = d - r; // the distance to the next multiple
    if (r > rest) return q + 1;
    if (r == rest && (!halfEven || (q & 1))) return q + 1;
    return q;
}

// The two characters of a number n below 100 start at index 2 * n: 47 is at 94 and 95.
const char kPairs[] = "00010203040506070809"
                      "10111213141516171819"
                      "20212223242526272829"
                      "30313233343536373839"
                      "40414243444546474849"
                      "50515253545556575859"
                      "60616263646566676869"
                      "70717273747576777879"
                      "80818283848586878889"
                      "90919293949596979899";

// Exactly n digits of v (v < 10^n), leading zeros included.
void WriteFixed(char* out, uint64_t v, int n) {
    char* p = out + n;
    while (p - out >= 2) {
        const char* pair = kPairs + 2 * (v % 100);
        v /= 100;
        *--p = pair[1];
        *--p = pair[0];
    }
    // An odd n leaves one place for a single digit: v = 7 with n = 3 writes "07", then "0" before
    // it.
    if (p > out) *--p = static_cast<char>('0' + v % 10);
}

} // namespace

TBinary Decompose(long double x) {
    if (x < 0) x = -x;
    if (x == 0 || !std::isfinite(x)) return TBinary{0, 0};
    int ex = 0;
    long double f = std::frexp(x, &ex);
    // frexp gives f in [0.5, 1), so f * 2^64 fills exactly 64 bits. 6.0 is 0.75 * 2^3: m becomes 3
    // * 2^62, 62 zero bits go, and 3 * 2^1 is left.
    uint64_t m = static_cast<uint64_t>(std::ldexp(f, 64));
    int tz = __builtin_ctzll(m);
    return TBinary{m >> tz, ex - 64 + tz};
}

bool RoundScaled(TBinary b, int q, bool halfEven, uint128& result) {
    if (b.m == 0) {
        result = 0;
        return true;
    }
    uint128 num = b.m;
    if (q > 0) {
        // Up to 10^19 the product of two factors below 2^64 stays below 2^128.
        if (q > 19) return false;
        num *= kPow10[q];
    }
    const int tens = q < 0 ? -q : 0; // the divisor's power of ten
    if (b.e >= 0) {
        if (b.e >= 128 || BitLength(num) + b.e > 128) return false;
        num <<= b.e;
        if (tens == 0) {
            result = num;
            return true;
        }
        if (tens > 38) {
            // num < 2^128 < 10^39 / 2: less than a half of the divisor.
            result = 0;
            return true;
        }
        const uint128 d = Pow10(tens);
        result = Round(num / d, num % d, d, halfEven);
        return true;
    }
    const int k = -b.e;
    if (tens == 0) {
        if (k >= 128) {
            // Below a half, or exactly a half when num is 2^127 itself.
            const int bits = BitLength(num);
            const bool above = k == 128 && bits == 128 && (num << 1) != 0;
            const bool tie = k == 128 && bits == 128 && (num << 1) == 0;
            result = above || (tie && !halfEven) ? 1 : 0;
            return true;
        }
        // With a divisor of 2^k, mask and shift give remainder and quotient. 0.125 is 1 * 2^-3;
        // for q = 2, num is 100, r is 4, half is 4 and q0 is 12: a tie that stays 12 to even and
        // becomes 13 away from zero.
        const uint128 mask = (static_cast<uint128>(1) << k) - 1;
        const uint128 half = static_cast<uint128>(1) << (k - 1);
        const uint128 r = num & mask;
        uint128 q0 = num >> k;
        if (r > half || (r == half && (!halfEven || (q0 & 1)))) ++q0;
        result = q0;
        return true;
    }
    // Divide by 2^k * 10^tens when that fits 128 bits.
    if (tens > 38) return false;
    const uint128 p = Pow10(tens);
    if (BitLength(p) + k > 127) return false;
    const uint128 d = p << k;
    result = Round(num / d, num % d, d, halfEven);
    return true;
}

int WriteDigits(char* out, uint128 v) {
    if (v >> 64 == 0) {
        // Two digits at a time from the right, then moved into place.
        char buf[20];
        char* p = buf + sizeof buf;
        uint64_t u = static_cast<uint64_t>(v);
        while (u >= 100) {
            const char* pair = kPairs + 2 * (u % 100);
            u /= 100;
            *--p = pair[1];
            *--p = pair[0];
        }
        if (u >= 10) {
            *--p = kPairs[2 * u + 1];
            *--p = kPairs[2 * u];
        } else {
            *--p = static_cast<char>('0' + u);
        }
        const int n = static_cast<int>(buf + sizeof buf - p);
        std::memcpy(out, p, static_cast<size_t>(n));
        return n;
    }
    // The low 19 digits need their leading zeros, so WriteFixed writes them. hi can itself pass 64
    // bits, and the recursion then splits once more, for 39 digits at most.
    const uint128 hi = v / kPow10[19];
    const int n = WriteDigits(out, hi);
    WriteFixed(out + n, static_cast<uint64_t>(v % kPow10[19]), 19);
    return n + 19;
}

bool FixedDigits(TBinary b, int places, TFixedDigits& out) {
    if (places < 0) places = 0;
    uint128 d = 0;
    if (places > 19 || !RoundScaled(b, places, false, d)) return false;
    char digits[40];
    int n = WriteDigits(digits, d);
    // Leading zeros up to one integer digit.
    int pad = n <= places ? places + 1 - n : 0;
    std::memset(out.digits, '0', static_cast<size_t>(pad));
    std::memcpy(out.digits + pad, digits, static_cast<size_t>(n));
    out.nInt = pad + n - places;
    out.nFrac = places;
    return true;
}

bool SignificantDigits(TBinary b, int n, char* digits, int& exp10) {
    if (b.m == 0 || n < 1 || n > 19) return false;
    // The value lies in [2^(bits - 1), 2^bits), its exponent one of two.
    const int bits = 64 - __builtin_clzll(b.m) + b.e;
    // This is the exponent of the lower bound, so it is right or one too small.
    int e10 = static_cast<int>(std::floor((bits - 1) * 0.30102999566398120));
    uint128 d = 0;
    if (!RoundScaled(b, n - 1 - e10, true, d)) return false;
    // One digit too many shows a low estimate or a carry such as 9.96 to 10.0. Rounding starts
    // again from b, as shortening d would round twice. 12 with n = 2 gives 120 at e10 = 0, then 12
    // at e10 = 1.
    if (d >= kPow10[n]) {
        ++e10;
        if (!RoundScaled(b, n - 1 - e10, true, d)) return false;
    }
    WriteFixed(digits, static_cast<uint64_t>(d), n);
    exp10 = e10;
    return true;
}

} // namespace kjfmt
