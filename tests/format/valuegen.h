// Values for the comparisons of whole renderings: edge values and values
// drawn from a fixed seed, the same on every run.
#pragma once

#include <windows.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace valuegen {

// Test values come from lists of edge cases filled up with draws from a seeded Mersenne Twister.
// The caller makes one Source and hands it to the generators, and each draw moves its state on, so
// equal seeds and equal calls in the same order repeat the same values. Ranges are cut with a
// remainder rather than a standard distribution, whose results may differ between libraries. A
// generator that starts with edge values returns them all, even if count is smaller.
class Source {
public:
    explicit Source(uint64_t seed) : r(seed) {}
    uint64_t Next() { return r(); }
    // Zero is answered without a draw, which also avoids a remainder by zero.
    uint64_t Below(uint64_t n) { return n ? r() % n : 0; }
    bool Coin() { return r() & 1; }

private:
    std::mt19937_64 r;
};

// Powers up to 10^22 are exact in a double, and so is each product on the way. A negative k gives
// 1.
inline double Pow10(int k) {
    double p = 1;
    for (int i = 0; i < k; ++i)
        p *= 10;
    return p;
}

// Doubles where rounding and digit counts change: halves, powers of ten,
// the ends of the ranges, and values a bit either side of them.
inline std::vector<double> EdgeDoubles() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v = {0.0,
                             -0.0,
                             0.5,
                             -0.5,
                             1.5,
                             2.5,
                             0.05,
                             0.15,
                             0.25,
                             0.35,
                             0.045,
                             0.125,
                             0.375,
                             1.005,
                             2.675,
                             99.995,
                             9.5,
                             99.5,
                             999.5,
                             0.95,
                             0.995,
                             0.9999999999,
                             1234567.891,
                             -1234.5,
                             0.001234,
                             1e-300,
                             -1e-300,
                             DBL_MIN,
                             DBL_TRUE_MIN,
                             -DBL_TRUE_MIN,
                             4e-320,
                             DBL_MAX,
                             -DBL_MAX,
                             1e300,
                             std::nan(""),
                             inf,
                             -inf,
                             -2147483648.0,
                             2147483647.0,
                             9007199254740991.0,
                             9007199254740993.0,
                             9223372036854775808.0,
                             18446744073709551616.0,
                             1.8446744073709550e19,
                             3.4028234663852886e38,
                             1.7014118346046923e38,
                             1e38,
                             1e39,
                             123456789012345678.0,
                             0.1,
                             0.2,
                             0.3,
                             1.0 / 3,
                             2.0 / 3};
    for (int k = 15; k <= 20; ++k) {
        double p = Pow10(k);
        // From 10^16 on neighbouring doubles lie 2 or more apart, so p + 0.5 falls back to p. Such
        // duplicates stay in the list.
        for (double d : {p, -p, p + 0.5, p - 0.5, p + 1, p - 1, std::nextafter(p, 0.0),
                         std::nextafter(p, inf), p / 2, p * 0.95})
            v.push_back(d);
    }
    for (int k = -20; k <= 22; ++k) {
        // std::pow, because Pow10 does not handle the negative exponents.
        double p = std::pow(10.0, k);
        v.push_back(p);
        v.push_back(5 * p);
        // 5 * p is a tie when rounding to the next higher power of ten; its neighbours fall just
        // below and just above.
        v.push_back(std::nextafter(5 * p, 0.0));
        v.push_back(std::nextafter(5 * p, inf));
        v.push_back(9.5 * p);
        // Rounding carries into a new digit here: 9.995 to two places is close to 10.00.
        v.push_back(-9.995 * p);
    }
    return v;
}

// Edge values, then random ones of several kinds: any bit pattern, any
// mantissa at moderate exponents, short decimals, and exact halves.
inline std::vector<double> Doubles(Source& g, size_t count) {
    std::vector<double> v = EdgeDoubles();
    while (v.size() < count) {
        double d = 0;
        switch (g.Below(5)) {
        case 0: {
            // Any 64 bits, so infinities, nans and subnormal values turn up as well.
            uint64_t bits = g.Next();
            std::memcpy(&d, &bits, sizeof d);
            break;
        }
        case 1:
            // The shift leaves 53 bits, which a double holds exactly, and the exponent runs from
            // -100 to 29.
            d = std::ldexp(static_cast<double>(g.Next() >> 11),
                           static_cast<int>(g.Below(130)) - 100);
            break;
        case 2: {
            // An integer of up to 15 digits, divided by a power of ten up to 10^8, gives a short
            // decimal such as 12.34.
            uint64_t n = g.Below(static_cast<uint64_t>(Pow10(1 + static_cast<int>(g.Below(15)))));
            d = static_cast<double>(n) / Pow10(static_cast<int>(g.Below(9)));
            break;
        }
        case 3: {
            // (2r + 1) / 2^(p + 1): exactly halfway at p places.
            int p = static_cast<int>(g.Below(8));
            // With r = 2 and p = 2 this is 5/8 = 0.625, halfway between 0.62 and 0.63.
            d = std::ldexp(static_cast<double>(2 * g.Below(1u << 24) + 1), -(p + 1));
            break;
        }
        default: {
            int k = static_cast<int>(g.Below(25));
            // One to just under two times a power of ten, in steps of a thousandth.
            d = Pow10(k) * (1 + static_cast<double>(g.Below(1000)) / 1000);
            break;
        }
        }
        if (g.Coin()) d = -d;
        v.push_back(d);
    }
    return v;
}

// 16777217 is 2^24 + 1, which a float cannot hold, so it repeats the value before it.
inline std::vector<float> Floats(Source& g, size_t count) {
    std::vector<float> v = {0.0f,        -0.0f,       0.5f,        0.1f,    2.5f,
                            1e10f,       -1e-10f,     FLT_MAX,     FLT_MIN, 1e-45f,
                            16777216.0f, 16777217.0f, 123456.789f, -0.125f};
    while (v.size() < count) {
        float f = 0;
        if (g.Coin()) {
            // The pattern has its own sign bit, so only the other branch draws a sign.
            uint32_t bits = static_cast<uint32_t>(g.Next());
            std::memcpy(&f, &bits, sizeof f);
        } else {
            f = static_cast<float>(g.Below(10000000)) /
                static_cast<float>(Pow10(static_cast<int>(g.Below(8))));
            if (g.Coin()) f = -f;
        }
        v.push_back(f);
    }
    return v;
}

// Long doubles with all 64 mantissa bits in use.
inline std::vector<long double> LongDoubles(Source& g, size_t count) {
    std::vector<long double> v = {
        0.0L,      -0.0L,    0.5L,     1.25L,         1e4000L,
        -1e-4000L, LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN, 18446744073709551615.0L,
        0.1L};
    while (v.size() < count) {
        // Setting the top bit keeps the mantissa at its full 64 bits whatever was drawn.
        long double m = static_cast<long double>(g.Next() | (1ull << 63));
        long double x = std::ldexp(m, static_cast<int>(g.Below(200)) - 130);
        v.push_back(g.Coin() ? -x : x);
    }
    return v;
}

inline std::vector<int32_t> Longs(Source& g, size_t count) {
    std::vector<int32_t> v = {
        0,        1, -1, 999,       -999,      1000,          -1000,  999999, 1000000,
        12345678, 7, -7, INT32_MAX, INT32_MIN, INT32_MIN + 1, 100000, -100000};
    while (v.size() < count) {
        uint32_t bits = static_cast<uint32_t>(g.Next());
        int shift = static_cast<int>(g.Below(32));
        // The shift varies the magnitude, from the full 32 bits down to 0 or -1 at 31. The cast
        // comes first so that the sign is carried along.
        v.push_back(static_cast<int32_t>(bits) >> shift);
    }
    return v;
}

inline std::vector<int16_t> Integers(Source& g, size_t count) {
    std::vector<int16_t> v = {0, 1, -1, 999, -1000, INT16_MAX, INT16_MIN, 12345};
    while (v.size() < count)
        v.push_back(static_cast<int16_t>(g.Next()));
    return v;
}

// Packed decimals of every precision up to 31, some with bytes that do
// not read.
struct Packed {
    // Two half-bytes per byte, digits first and the sign in the last half.
    std::vector<BYTE> bytes;
    uint16_t precision, scale;
};

inline std::vector<Packed> Decimals(Source& g, size_t count) {
    std::vector<Packed> v;
    while (v.size() < count) {
        Packed d;
        d.precision = static_cast<uint16_t>(g.Below(32));
        // The scale runs up to the precision itself, and precision 0 leaves only scale 0.
        d.scale = static_cast<uint16_t>(g.Below(d.precision + 1u));
        // Room for the digits and the sign: precisions 4 and 5 both take three bytes.
        d.bytes.resize(d.precision / 2 + 1);
        for (BYTE& b : d.bytes)
            b = static_cast<BYTE>(g.Below(10) << 4 | g.Below(10));
        // An even precision leaves the first half-byte over, and it is cleared: four digits and a
        // sign fill five of six.
        if (d.precision % 2 == 0) d.bytes[0] &= 0x0F;
        BYTE sign = g.Coin() ? 0x0C : 0x0D;
        switch (g.Below(12)) {
        case 0:
            sign = 0x0F;
            break;
        case 1:
            // Or-ing A into the upper half makes it 10 or more, which is no digit. The lower half
            // would not do in the last byte, where the sign replaces it.
            d.bytes[g.Below(d.bytes.size())] |= 0xA0; // does not read
            break;
        case 2:
            // The lower half becomes B or F. In a value of a single byte the sign below replaces
            // it again.
            d.bytes[0] = static_cast<BYTE>(d.bytes[0] | 0x0B); // taken as it stands
            break;
        default:
            break;
        }
        // Done after the switch so that the sign stands whichever case ran; the last digit in the
        // upper half is kept.
        d.bytes.back() = static_cast<BYTE>((d.bytes.back() & 0xF0) | sign);
        v.push_back(d);
    }
    return v;
}

} // namespace valuegen
