/*
 * Checks the decimal texts that EXT2STR makes of long doubles and LONG2STR of 32-bit integers. Ext
 * runs EXT2STR on a buffer of its own and hands back the text, which the tests compare with fixed
 * texts and then with Python's results for thousands of generated doubles. That comparison passes
 * through two files in the Windows directory and a pipe, and relies on both sides keeping the
 * cases in one order.
 */
#include <gtest/gtest.h>
#include <require.h>
#include <unistd.h>
#include <win16test.h>
#include <winsys.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Ext(long double x, int16_t width, int16_t places) {
    char buf[WINSYS_MAXSTR + 1];
    // The buffer starts full of x without a NUL, so the text ends where EXT2STR put its terminator
    // and cannot look right through leftover zeros.
    std::memset(buf, 'x', sizeof buf);
    EXT2STR(buf, x, width, places);
    return buf;
}

TEST(Ext2Str, PlainDecimalRoundedToTheLastPlace) {
    struct Case {
        long double x;
        int16_t width, places;
        const char* text;
    } cases[] = {
        {1234567.891L, 1, 2, "1234567.89"},
        {-5, 1, 2, "-5.00"},
        {3, 1, 2, "3.00"},
        {0, 1, 0, "0"},
        {0.256L * 100, 1, 0, "26"},
        {12.5, 1, 0, "13"}, // halves go away from zero
        {-2.5, 1, 0, "-3"},
        {0.125, 1, 2, "0.13"},
        {0.5, 1, 0, "1"},
        {1.005, 1, 2, "1.00"}, // the double just below 1.005
        {2.675, 1, 2, "2.67"},
        {-0.004, 1, 2, "0.00"}, // rounds to zero: no sign
        {-0.0, 1, 1, "0.0"},
        {7, 5, 0, "    7"},
        {-7.25, 8, 1, "    -7.3"},
        {123456, 3, 0, "123456"},
        {0.25, -4, -2, "0"}, // negative width and places count as 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ext(c.x, c.width, c.places), c.text) << (double)c.x << " " << c.places;
}

// The expected digits are those of a long double with a 64-bit significand; another format would
// end in other digits.
TEST(Ext2Str, KeepsTheExtendedPrecision) {
    // A double would give 0.33333333333333331483.
    EXPECT_EQ(Ext(1.0L / 3, 1, 20), "0.33333333333333333334");
    EXPECT_EQ(Ext(0.1L, 1, 22), "0.1000000000000000000014");
}

TEST(Ext2Str, StaysWithinTheKitsLimit) {
    // The limit is 255 characters, the NUL not counted: width 30000 gives 254 blanks and the
    // digit.
    EXPECT_EQ(Ext(5, 30000, 0), std::string(WINSYS_MAXSTR - 1, ' ') + "5");
    std::string many = Ext(1.0L / 3, 1, 1000);
    EXPECT_EQ(many.size(), WINSYS_MAXSTR);
    EXPECT_EQ(many.substr(0, 6), "0.3333");
    // 201 integer digits leave room for 53 fraction digits.
    std::string big = Ext(1e200L, 1, 100);
    EXPECT_EQ(big.size(), WINSYS_MAXSTR);
    EXPECT_EQ(big.find('.'), 201u);
    // 1e254 has 255 integer digits, so the text is full before a point fits, and the places are
    // dropped.
    EXPECT_EQ(Ext(1e254L, 1, 3).size(), 255u);
    EXPECT_EQ(Ext(1e254L, 1, 3).find('.'), std::string::npos);
    // Too many integer digits for a plain text.
    EXPECT_EQ(Ext(1e300L, 1, 2), "1.00E+300");
    EXPECT_EQ(Ext(-LDBL_MAX, 1, 3), "-1.190E+4932");
    EXPECT_LE(Ext(LDBL_MAX, 1, 30000).size(), size_t(WINSYS_MAXSTR));
    EXPECT_EQ(Ext(NAN, 1, 2), "NAN");
    EXPECT_EQ(Ext(INFINITY, 1, 2), "INF");
    EXPECT_EQ(Ext(-INFINITY, 6, 2), "  -INF");
}

// Python's decimal gives the exact value of each double; the text must be
// that value taken to the places, halves away from zero.
TEST(Ext2Str, AgreesWithPythonDecimal) {
    const char* python = "/usr/bin/python3";
    if (access(python, X_OK) != 0) KJ_MISSING(std::string("no ") + python);
    std::mt19937_64 rng(42);
    std::vector<std::pair<double, int>> cases;
    for (int i = 0; i < 3000; ++i) {
        double mag = std::pow(10.0, std::uniform_real_distribution<double>(-6, 18)(rng));
        cases.push_back(
            {std::uniform_real_distribution<double>(-mag, mag)(rng), static_cast<int>(rng() % 12)});
    }
    // Eighths are exact in binary, so real ties come up on both sides of zero: k = 12 is 1.5 to 0
    // places and must give 2, k = -12 must give -2.
    for (int k = -2000; k <= 2000; ++k)
        cases.push_back({k / 8.0, k % 3 < 0 ? -k % 3 : k % 3});
    for (int k = 0; k < 1000; ++k)
        cases.push_back({1 + k / 1000.0, 2});

    std::ostringstream in;
    for (auto [x, places] : cases) {
        char line[64];
        // The hexadecimal form carries the double exactly, where a short decimal text would round
        // it before Python sees it.
        std::snprintf(line, sizeof line, "%a %d\n", x, places);
        in << line;
    }
    win16test::WriteFile("ext.txt", in.str());
    // The precision must exceed Decimal's default of 28 digits: 18 integer digits and 11 places
    // need 29, and quantize raises an error when the result does not fit. A zero loses its sign
    // here because EXT2STR writes none.
    win16test::WriteFile("ext.py", R"(import sys
from decimal import Decimal, ROUND_HALF_UP, getcontext
getcontext().prec = 200
for line in open(sys.argv[1]):
    h, p = line.split()
    q = Decimal(float.fromhex(h)).quantize(Decimal(1).scaleb(-int(p)), rounding=ROUND_HALF_UP)
    s = format(q, 'f')
    print(s.lstrip('-') if q == 0 else s)
)");
    std::string dir = win16test::WindowsDir();
    std::string cmd = std::string(python) + " " + dir + "/ext.py " + dir + "/ext.txt";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[512];
    size_t i = 0, wrong = 0;
    while (std::fgets(line, sizeof line, p) && i < cases.size()) {
        line[std::strcspn(line, "\n")] = '\0';
        auto [x, places] = cases[i++];
        std::string got = Ext(x, 1, static_cast<int16_t>(places));
        // Each mismatch counts, but just the first ten are printed.
        if (got != line && ++wrong <= 10)
            ADD_FAILURE() << std::hexfloat << x << " to " << places << ": " << got << " not "
                          << line;
    }
    EXPECT_EQ(pclose(p), 0);
    EXPECT_EQ(i, cases.size());
    EXPECT_EQ(wrong, 0u);
}

TEST(Long2Str, Decimal) {
    // The longest text, -2147483648, takes 11 characters and the NUL.
    char buf[12];
    EXPECT_STREQ(LONG2STR(buf, 0), "0");
    EXPECT_STREQ(LONG2STR(buf, -7), "-7");
    EXPECT_STREQ(LONG2STR(buf, 1234567), "1234567");
    EXPECT_STREQ(LONG2STR(buf, INT32_MIN), "-2147483648");
    EXPECT_STREQ(LONG2STR(buf, INT32_MAX), "2147483647");
}

} // namespace
