// Number texts over a million values: the fixed, exponent and default texts
// of every number kind, compared with the printf-based texts the engine
// first made (kept below as they stood).
#include "fmtfixture.h"
#include "valuegen.h"

#include <exactdec.h>
#include <winsys.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace reference {

// Reference texts, built mostly on snprintf, are compared with what the engine makes of the same
// values. Each test draws its values from a Source with a fixed seed, renders them both ways and
// counts the differences in bad. The first ten are reported one by one, and the final check wants
// a count of zero. The value lists in a test share one Source, so changing their order or sizes
// changes the values drawn later.
std::string NonFiniteText(long double x) {
    // Must come first: x < 0 is false for a nan, which would then be shown as "inf".
    if (std::isnan(x)) return "nan";
    return x < 0 ? "-inf" : "inf";
}

std::string FixedText(long double x, int places) {
    if (places <= WINSYS_MAXSTR) {
        char buf[WINSYS_MAXSTR + 1];
        EXT2STR(buf, x, 1, static_cast<int16_t>(places));
        const char* point = std::strchr(buf, '.');
        size_t frac = point ? std::strlen(point + 1) : 0;
        // The short form counts only if it has no exponent and exactly the wanted decimals;
        // otherwise the exact digits are used.
        if (!std::strchr(buf, 'E') && frac == static_cast<size_t>(places)) return buf;
    }
    std::string t = kjfmt::ExactFixed(x, places);
    // The sign is added only if a nonzero digit is left, so -0.004 at two places stays "0.00".
    if (x < 0 && t.find_first_not_of("0.") != std::string::npos) t.insert(t.begin(), '-');
    return t;
}

std::string ScientificText(long double x, int nInt, int nFrac) {
    // Handled apart so that a zero shows nInt integer zeros and a plus, for -0.0 as well.
    if (x == 0) {
        return "+" + std::string(static_cast<size_t>(nInt), '0') + "." +
               std::string(static_cast<size_t>(nFrac), '0') + "e+0";
    }
    // %Le counts the digits after the first, so this yields nInt + nFrac digits in all. With both
    // counts zero it would be -1, which printf takes as no precision given.
    int prec = nInt + nFrac - 1;
    if (prec < 0) prec = 0;
    // The first call only measures; the second writes into a string of that size, its terminator
    // landing on the string's own.
    int n = std::snprintf(nullptr, 0, "%+.*Le", prec, x);
    if (n <= 0) return std::string();
    std::string s(static_cast<size_t>(n), '\0');
    std::snprintf(s.data(), s.size() + 1, "%+.*Le", prec, x);
    size_t e = s.find('e');
    // Infinities and nans have no exponent and are returned as printed.
    if (e == std::string::npos) return s;
    int exponent = std::atoi(s.c_str() + e + 1);
    std::string digits;
    for (size_t i = 1; i < e; ++i)
        if (s[i] != '.') digits += s[i];
    std::string r(1, s[0]);
    if (nInt == 0) {
        r += "." + digits;
        // Moving the point left of the first digit raises the exponent: 1.2e+3 becomes .12e+4.
        exponent += 1;
    } else if (nInt == 1) {
        r += digits.substr(0, 1);
        // With a single digit the point is left out, whereas the branch for two or more integer
        // digits keeps it, as in "+12.e+2".
        if (digits.size() > 1) r += "." + digits.substr(1);
    } else {
        size_t k = std::min(static_cast<size_t>(nInt), digits.size());
        r += digits.substr(0, k) + "." + digits.substr(k);
        // Each integer digit after the first takes one from the exponent: 1.234e+3 with three
        // becomes 123.4e+1.
        exponent -= nInt - 1;
    }
    char ebuf[16];
    std::snprintf(ebuf, sizeof ebuf, "e%+d", exponent);
    return r + ebuf;
}

// Prints 19, 15 or 7 significant digits by kind, then rewrites the exponent form without an
// exponent, dropping trailing zeros and a zero before the point.
std::string ConvertText(int16_t nKind, const void* lpValue) {
    char buf[TDoFormat::FMT_CONV_MAXTEXT];
    switch (nKind) {
    case FMT_CONV_LDOUBLE:
        std::snprintf(buf, sizeof buf, "%#.18Le", *static_cast<const long double*>(lpValue));
        break;
    case FMT_CONV_DOUBLE:
        std::snprintf(buf, sizeof buf, "%#.14e", *static_cast<const double*>(lpValue));
        break;
    case FMT_CONV_FLOAT:
        std::snprintf(buf, sizeof buf, "%#.6e",
                      static_cast<double>(*static_cast<const float*>(lpValue)));
        break;
    default:
        return std::string();
    }
    char* e = std::strchr(buf, 'e');
    if (!e) return buf;
    int exponent = std::atoi(e + 1);
    std::string mant(buf, e);
    // The point ends this loop, so 2.000 becomes "2." and no integer digit is lost.
    while (!mant.empty() && mant.back() == '0')
        mant.pop_back();
    std::string sign;
    if (!mant.empty() && mant[0] == '-') {
        sign = "-";
        mant.erase(0, 1);
    }
    std::string digits;
    for (char c : mant)
        if (c != '.') digits += c;
    std::string r;
    if (exponent < 0) {
        // 1.23e-02 gets one zero after the point: ".0123".
        r = "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (exponent == 0) {
        r = mant;
        if (!r.empty() && r.back() == '.') r.pop_back();
    } else {
        size_t k = static_cast<size_t>(exponent) + 1;
        // 1500 arrives as digits "15" with exponent 3, so it is padded to four digits.
        if (digits.size() < k) digits.append(k - digits.size(), '0');
        r = digits.substr(0, k);
        if (digits.size() > k) r += "." + digits.substr(k);
    }
    return sign + r;
}

// What the format "0" or "0." and `places` zeros renders: the fixed text with
// the value's own sign.
std::string PlainFormat(long double x, int places) {
    if (!std::isfinite(x)) return NonFiniteText(x);
    std::string t = FixedText(x, places);
    // FixedText drops the minus when all digits are zero. Here the sign comes from the value, so
    // -0.004 at two places is "-0.00".
    if (!t.empty() && t[0] == '-') t.erase(0, 1);
    return (x < 0 ? "-" : "") + t;
}

} // namespace reference

namespace {

class NumberTextTest : public EngineTest {};

std::string PlainFormatText(int places) {
    return places ? "0." + std::string(static_cast<size_t>(places), '0') : "0";
}

TEST_F(NumberTextTest, FixedTextsOfDoublesAndLongs) {
    valuegen::Source g(1);
    const auto doubles = valuegen::Doubles(g, 150000);
    const auto longs = valuegen::Longs(g, 20000);
    size_t bad = 0, n = 0;
    for (int places : {0, 1, 2, 3, 4, 6, 9, 12, 15, 18, 19, 20, 25}) {
        const std::string format = PlainFormatText(places);
        engine->SetFormat(format.c_str());
        char out[512];
        size_t stride = places <= 2 ? 1 : 4;
        // Above two places a quarter of the doubles is taken, and the start shifts with places so
        // that different counts meet different values.
        for (size_t i = places % stride; i < doubles.size(); i += stride, ++n) {
            // A null format keeps the one set above, which is read once for each count of places.
            engine->FormatData(FMT_DOUBLE, &doubles[i], out, nullptr);
            std::string want = reference::PlainFormat(doubles[i], places);
            if (want != out && ++bad <= 10)
                ADD_FAILURE() << std::hexfloat << doubles[i] << " places " << places << ": want "
                              << want << " got " << out;
        }
        for (int32_t l : longs) {
            engine->FormatData(FMT_LONG, &l, out, nullptr);
            std::string want = reference::PlainFormat(l, places);
            ++n;
            if (want != out && ++bad <= 10)
                ADD_FAILURE() << l << " places " << places << ": want " << want << " got " << out;
        }
    }
    EXPECT_EQ(bad, 0u);
    // Guards against a run that passes because it compared too little.
    EXPECT_GT(n, 250000u);
}

TEST(NumberText, ExponentTexts) {
    valuegen::Source g(2);
    const auto doubles = valuegen::Doubles(g, 200000);
    const auto longDoubles = valuegen::LongDoubles(g, 50000);
    size_t bad = 0;
    char out[600];
    auto check = [&](long double x, int nInt, int nFrac) {
        TDoFormat::lDouble2Scientific(x, out, static_cast<int16_t>(nInt),
                                      static_cast<int16_t>(nFrac));
        std::string want = reference::ScientificText(x, nInt, nFrac);
        if (want != out && ++bad <= 10)
            ADD_FAILURE() << std::hexfloat << x << " " << nInt << "." << nFrac << ": want " << want
                          << " got " << out;
    };
    for (size_t i = 0; i < doubles.size(); ++i)
        check(doubles[i], static_cast<int>(i % 5), static_cast<int>(i / 5 % 22));
    for (size_t i = 0; i < longDoubles.size(); ++i)
        check(longDoubles[i], static_cast<int>(i % 3), static_cast<int>(i / 3 % 21));
    // Long mantissas go beyond what 64 bits of digits hold.
    for (double x : valuegen::EdgeDoubles())
        for (int nFrac : {18, 19, 20, 30, 400})
            check(x, 1, nFrac);
    EXPECT_EQ(bad, 0u);
}

TEST(NumberText, DefaultTexts) {
    valuegen::Source g(3);
    const auto doubles = valuegen::Doubles(g, 300000);
    const auto floats = valuegen::Floats(g, 100000);
    const auto longDoubles = valuegen::LongDoubles(g, 100000);
    size_t bad = 0;
    std::vector<char> out(TDoFormat::FMT_CONV_MAXTEXT);
    // shown serves only the failure message, as value has no type here.
    auto check = [&](int16_t kind, const void* value, long double shown) {
        TDoFormat::ConvertNumberToString(kind, value, out.data());
        std::string want = reference::ConvertText(kind, value);
        if (want != out.data() && ++bad <= 10)
            ADD_FAILURE() << kind << " " << std::hexfloat << shown << ": want " << want << " got "
                          << out.data();
    };
    for (const double& x : doubles)
        check(FMT_CONV_DOUBLE, &x, x);
    for (const float& x : floats)
        check(FMT_CONV_FLOAT, &x, x);
    for (const long double& x : longDoubles)
        check(FMT_CONV_LDOUBLE, &x, x);
    EXPECT_EQ(bad, 0u);
}

} // namespace
