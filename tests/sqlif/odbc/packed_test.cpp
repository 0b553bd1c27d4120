// Packed decimals made from the data sources' decimal texts, beside the
// earlier road through a double wherever a double held the value.
#include <packed.h>

#include <doformat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

#include "odbctest.h"

namespace {

using odbctest::Hex;

std::string Packed(const std::string& text, uint16_t p, uint16_t s) {
    std::vector<BYTE> b(p / 2 + 1, 0xAA);
    PackDecimalText(text.c_str(), b.data(), p, s);
    return Hex(b.data(), b.size());
}

TEST(PackDecimalText, DigitsSignsRoundingAndLimits) {
    struct Case {
        const char* text;
        uint16_t p, s;
        const char* hex;
    };
    const Case cases[] = {
        {"1234.5", 9, 2, "00 01 23 45 0C"},
        {"-0.05", 2, 2, "00 5D"},
        {"1234567890123456.78", 18, 2, "01 23 45 67 89 01 23 45 67 8C"},
        {"-9999999999999999.99", 18, 2, "09 99 99 99 99 99 99 99 99 9D"},
        {"  +12.345", 5, 2, "01 23 5C"}, // halves away from zero
        {"-12.345", 5, 2, "01 23 5D"},
        {"12.344999", 5, 2, "01 23 4C"},
        {"0.125", 3, 2, "01 3C"},
        {"9.995", 3, 2, "99 9C"}, // the carry leaves the precision
        {"999.5", 3, 0, "99 9C"},
        {"1234", 3, 0, "99 9C"},
        {"-1234", 3, 0, "99 9D"},
        {"1.5e3", 5, 0, "01 50 0C"},
        {"15E-1", 3, 1, "01 5C"},
        {"1234,5", 9, 2, "00 01 23 45 0C"}, // a driver's comma under a comma locale
        {"1e-2", 3, 2, "00 1C"},
        {"1e999999999", 3, 0, "99 9C"},
        {"1e-999999999", 3, 2, "00 0C"},
        {"0.004", 3, 2, "00 0C"},
        {"-0.004", 3, 2, "00 0D"}, // below zero, if only just
        {"-0.00", 3, 2, "00 0C"},
        {"000123", 3, 0, "12 3C"},
        {"12abc", 3, 0, "01 2C"}, // read as far as it is a number
        {"", 3, 2, "00 0C"},
        {"abc", 3, 2, "00 0C"},
        {".", 3, 2, "00 0C"},
        {"Infinity", 3, 0, "99 9C"},
        {"-inf", 3, 0, "99 9D"},
        {"NaN", 3, 0, "99 9C"},
        {"7", 0, 0, "0C"},
        {"7", 2, 3, "AA AA"}, // a scale beyond the precision writes nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(Packed(c.text, c.p, c.s), c.hex) << c.text << " " << c.p << "," << c.s;
}

// The earlier road: the runtime's reading in the "C" locale, then the
// double packed by the formatting library.
std::string ThroughDouble(const std::string& text, uint16_t p, uint16_t s) {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    std::vector<BYTE> b(p / 2 + 1, 0xAA);
    TDoFormat::Double2Decimal(strtod_l(text.c_str(), nullptr, c), b.data(), p, s);
    return Hex(b.data(), b.size());
}

// Wherever the double held the value to its scale, both roads agree: texts
// of at most 15 significant digits at the scale, and values a double holds
// exactly, whose halves round away from zero on both.
TEST(PackDecimalText, AgreesWithTheRoadThroughADoubleWhereThatWasExact) {
    std::mt19937_64 random(20270103);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        const uint16_t p = static_cast<uint16_t>(1 + random() % 18);
        const uint16_t s = static_cast<uint16_t>(random() % (p + 1));
        std::string text;
        if (i % 2 == 0) {
            const int digits = static_cast<int>(random() % 16);
            const int places = static_cast<int>(random() % (s + 1));
            if (digits - places + s > 15) continue;
            uint64_t m = 0;
            for (int k = 0; k < digits; ++k)
                m = m * 10 + random() % 10;
            std::string t = std::to_string(m);
            if (places > 0) {
                if (t.size() <= static_cast<size_t>(places))
                    t.insert(0, static_cast<size_t>(places) + 1 - t.size(), '0');
                t.insert(t.size() - static_cast<size_t>(places), ".");
            }
            text = (random() % 2 ? "-" : "") + t;
        } else {
            // k / 2^j, written exactly.
            const int j = static_cast<int>(random() % 11);
            const long long k = static_cast<long long>(random() % 20000001) - 10000000;
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.*f", j, static_cast<double>(k) / (1 << j));
            text = buf;
        }
        ASSERT_EQ(Packed(text, p, s), ThroughDouble(text, p, s)) << text << " " << p << "," << s;
        ++compared;
    }
    EXPECT_GT(compared, 150000);
}

} // namespace
