// The x87 80-bit extended form of long double: sign, 15-bit exponent (bias
// 16383), 64-bit significand with an explicit integer bit, little-endian.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "objstrm.h"

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && (defined(__x86_64__) || defined(__i386__))
#define KJ_NATIVE_EXTENDED 1
#endif

// Converts a long double to the ten stream bytes and back. Where the machine's own type has this
// layout, the bytes are copied; elsewhere sign, exponent and significand are split with frexp and
// joined with ldexp. The stream operators for long double go through this pair.
void LongDoubleToExtended(long double v, uint8_t out[10]) {
#ifdef KJ_NATIVE_EXTENDED
    std::memcpy(out, &v, 10);
#else
    uint16_t sign = std::signbit(v) ? 0x8000 : 0;
    uint16_t exp = 0;
    uint64_t mant = 0;
    if (std::isnan(v)) {
        exp = 0x7FFF;
        mant = 0xC000000000000000ull;
    } else if (std::isinf(v)) {
        exp = 0x7FFF;
        mant = 0x8000000000000000ull;
    } else if (v != 0) {
        int e = 0;
        long double m = std::frexp(std::fabs(v), &e); // 0.5 <= m < 1
        // frexp's fraction is below 1 but the format's starts at 1, hence e - 1: for 1.0, m is 0.5
        // and e is 1, giving 16383.
        int biased = e - 1 + 16383;
        if (biased >= 0x7FFF) {
            exp = 0x7FFF;
            mant = 0x8000000000000000ull;
        } else {
            if (biased <= 0) { // denormal: the integer bit is 0
                // Exponent field 0 has the same scale as field 1, so the significand moves one
                // place further right.
                m = std::ldexp(m, biased - 1);
                biased = 0;
            }
            mant = uint64_t(std::ldexp(m, 64));
            exp = uint16_t(biased);
        }
    }
    for (int i = 0; i < 8; ++i)
        out[i] = uint8_t(mant >> (8 * i));
    uint16_t se = uint16_t(sign | exp);
    out[8] = uint8_t(se);
    out[9] = uint8_t(se >> 8);
#endif
}

long double ExtendedToLongDouble(const uint8_t in[10]) {
#ifdef KJ_NATIVE_EXTENDED
    // Zeroed first because only ten bytes are copied and the type may be larger.
    long double v = 0;
    std::memcpy(&v, in, 10);
    return v;
#else
    uint64_t mant = 0;
    for (int i = 0; i < 8; ++i)
        mant |= uint64_t(in[i]) << (8 * i);
    uint16_t se = uint16_t(in[8] | in[9] << 8);
    bool neg = (se & 0x8000) != 0;
    int exp = se & 0x7FFF;
    // With the top exponent, shifting out the integer bit leaves the fraction: nonzero means NaN,
    // zero infinity.
    long double v;
    if (exp == 0x7FFF)
        v = (mant << 1) ? NAN : INFINITY;
    else if (exp == 0)
        v = std::ldexp((long double)mant, -16382 - 63);
    else
        v = std::ldexp((long double)mant, exp - 16383 - 63);
    return neg ? -v : v;
#endif
}
