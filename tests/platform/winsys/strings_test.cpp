/*
 * Checks character search, memory moves and upper-casing, mainly at their edges: null pointers,
 * empty input, overlapping ranges and letters above 0x7F.
 */
#include <gtest/gtest.h>
#include <winsys.h>

#include <cstring>

TEST(StrChPos, FirstPositionOrMinusOne) {
    EXPECT_EQ(STRCHPOS("mm/dd/yy", '/'), 2);
    EXPECT_EQ(STRCHPOS("mm/dd/yy", 'y'), 6);
    EXPECT_EQ(STRCHPOS("mm/dd/yy", 'x'), -1);
    EXPECT_EQ(STRCHPOS("", 'x'), -1);
    // The terminator does not count as a character of the text.
    EXPECT_EQ(STRCHPOS("abc", '\0'), -1);
    EXPECT_EQ(STRCHPOS(nullptr, 'a'), -1);
}

TEST(MoveFast, CopiesSourceToDestEvenWhenTheyOverlap) {
    char buf[] = "abcdefgh";
    // The source comes first. A plain ascending byte copy would give "abababgh" here.
    MOVEFAST(buf, buf + 2, 4); // forwards over itself
    EXPECT_STREQ(buf, "ababcdgh");
    MOVEFAST(buf + 2, buf, 6);
    EXPECT_STREQ(buf, "abcdghgh");
    char out[4] = "xyz";
    MOVEFAST("12", out, 2);
    EXPECT_STREQ(out, "12z");
    // A null source or a zero count leaves the destination as it was.
    MOVEFAST(nullptr, out, 3);
    MOVEFAST("1", out, 0);
    EXPECT_STREQ(out, "12z");
}

// The accented pairs differ by 0x20, but 0xF7 and 0xFF must not be shifted: that would give 0xD7
// and 0xDF, which are other characters.
TEST(UpCase, LettersOfTheWindowsCharacterSet) {
    struct Case {
        unsigned char in, out;
    } cases[] = {{'a', 'A'},
                 {'z', 'Z'},
                 {'A', 'A'},
                 {'1', '1'},
                 {'{', '{'},
                 {'`', '`'},
                 {0xE4, 0xC4} /* a umlaut */,
                 {0xE9, 0xC9} /* e acute */,
                 {0xFE, 0xDE},
                 {0xF7, 0xF7} /* division sign */,
                 {0xDF, 0xDF} /* sharp s */,
                 {0xFF, 0xFF},
                 {0xC4, 0xC4},
                 {0x9A, 0x9A}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<unsigned char>(UPCASE(static_cast<char>(c.in))), c.out) << int(c.in);
}
