// Exact digits in integer arithmetic at the edges of what 128 bits hold.
#include <gtest/gtest.h>
#include <numdigits.h>

#include <cstdint>
#include <string>

namespace {

using kjfmt::TBinary;
using kjfmt::uint128;

// Exact integer digit routines are checked against hand-worked decimal texts. RoundScaled is tried
// in both tie modes, and Text turns its 128-bit result into a string, so expected values beyond 64
// bits can be written out. The digit tests feed Decompose's result to FixedDigits and
// SignificantDigits, then read the buffers and counts these fill.
std::string Text(uint128 v) {
    char buf[48];
    return std::string(buf, static_cast<size_t>(kjfmt::WriteDigits(buf, v)));
}

TEST(ExactDigits, RoundScaled) {
    const struct {
        // The value is m * 2^e, so {5, -3} stands for 5/8 = 0.625.
        TBinary b;
        // Decimal places to keep; a negative count rounds to tens and up, so 15 at -1 gives 2.
        int q;
        const char* away; // halves away from zero; nullptr: does not fit
        const char* even; // halves to even
    } cases[] = {
        {{1, -1}, 0, "1", "0"},   // 0.5
        {{3, -1}, 0, "2", "2"},   // 1.5
        {{5, -1}, 0, "3", "2"},   // 2.5
        {{5, -3}, 1, "6", "6"},   // 0.625 at one place
        {{1, -3}, 2, "13", "12"}, // 0.125 at two places
        {{15, 0}, -1, "2", "2"},  // 15 in tens
        {{25, 0}, -1, "3", "2"},
        {{25, -1}, -1, "1", "1"}, // 12.5 in tens
        {{1, -200}, 19, "0", "0"},
        // Shifted out entirely: a little above a half, or far below one.
        {{UINT64_MAX, -128}, 19, "1", "1"},
        {{UINT64_MAX, -128}, 18, "0", "0"},
        {{1, 127},
         0,
         "170141183460469231731687303715884105728",
         "170141183460469231731687303715884105728"},
        {{1, 127}, 1, nullptr, nullptr},
        {{1, 0}, -39, "0", "0"},
        {{1, 0}, 20, nullptr, nullptr},
        {{0, 0}, 5, "0", "0"},
    };
    for (const auto& c : cases) {
        for (bool halfEven : {false, true}) {
            const char* want = halfEven ? c.even : c.away;
            uint128 r = 0;
            const bool fits = kjfmt::RoundScaled(c.b, c.q, halfEven, r);
            EXPECT_EQ(fits, want != nullptr) << c.b.m << " " << c.b.e << " " << c.q;
            // A null want must not reach the string comparison, and r is read only after success.
            if (fits && want) {
                EXPECT_EQ(Text(r), want) << c.b.m << " " << c.b.e << " " << c.q;
            }
        }
    }
}

TEST(ExactDigits, FixedAndSignificantDigits) {
    kjfmt::TFixedDigits f;
    ASSERT_TRUE(kjfmt::FixedDigits(kjfmt::Decompose(0.5L), 0, f));
    EXPECT_EQ(std::string(f.digits, 1), "1");
    ASSERT_TRUE(kjfmt::FixedDigits(kjfmt::Decompose(-0.004L), 2, f));
    // The digits carry neither sign nor point: -0.004 at two places is one integer digit and two
    // fraction digits, all zero.
    EXPECT_EQ(std::string(f.digits, static_cast<size_t>(f.nInt + f.nFrac)), "000");
    EXPECT_EQ(f.nInt, 1);
    ASSERT_TRUE(kjfmt::FixedDigits(kjfmt::Decompose(1234.5L), 3, f));
    EXPECT_EQ(std::string(f.digits, static_cast<size_t>(f.nInt + f.nFrac)), "1234500");
    // 1e30 at 20 places would need 10^50, while 128 bits end near 3.4 * 10^38.
    EXPECT_FALSE(kjfmt::FixedDigits(kjfmt::Decompose(1e30L), 20, f));

    char d[20];
    int e = 0;
    // 999.5 lies halfway: to even, so up to 1.00e3.
    ASSERT_TRUE(kjfmt::SignificantDigits(kjfmt::Decompose(999.5L), 3, d, e));
    EXPECT_EQ(std::string(d, 3), "100");
    EXPECT_EQ(e, 3);
    ASSERT_TRUE(kjfmt::SignificantDigits(kjfmt::Decompose(998.5L), 3, d, e));
    EXPECT_EQ(std::string(d, 3), "998");
    ASSERT_TRUE(kjfmt::SignificantDigits(kjfmt::Decompose(0.5L), 1, d, e));
    EXPECT_EQ(std::string(d, 1), "5");
    EXPECT_EQ(e, -1);
    EXPECT_FALSE(kjfmt::SignificantDigits(kjfmt::Decompose(1.0L), 20, d, e));
    // Zero has no leading nonzero digit to count from, so it is refused.
    EXPECT_FALSE(kjfmt::SignificantDigits(kjfmt::Decompose(0.0L), 3, d, e));
    EXPECT_EQ(kjfmt::Decompose(-0.0L).m, 0u);
}

} // namespace
