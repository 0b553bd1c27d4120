/*
 * Checks the text and the count that wsprintf gives for numbers, characters, strings, odd format
 * strings and oversized output. Most checks go through Format, which calls wsprintf on a guarded
 * buffer and hands back the text for comparison. Numbers are compared with fixed texts and also,
 * over a grid of flags, widths and values, with snprintf of the C library. The calls with a null
 * buffer or null format go to wsprintf directly, because Format always supplies a buffer.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The limit counts the terminator, so the longest text is 1023 characters.
constexpr size_t kLimit = 1024;

// Formats into a buffer larger than the limit and checks that nothing lands
// past it and that the count is the length written.
template <class... Args> std::string Format(const char* fmt, Args... args) {
    char buf[kLimit + 64];
    std::memset(buf, '#', sizeof buf);
    int n = wsprintf(buf, fmt, args...);
    // The 64 bytes behind the limit must still hold the fill character.
    for (size_t i = kLimit; i < sizeof buf; ++i)
        EXPECT_EQ(buf[i], '#') << "byte " << i;
    EXPECT_LT(n, static_cast<int>(kLimit));
    // The expectations above do not end the function, so a bad count has to leave here before it
    // is used as an index into buf.
    if (n < 0 || n >= static_cast<int>(kLimit)) return {};
    EXPECT_EQ(buf[n], '\0');
    EXPECT_EQ(std::strlen(buf), static_cast<size_t>(n));
    return std::string(buf, static_cast<size_t>(n));
}

} // namespace

TEST(Wsprintf, NumbersWithoutTheLongPrefixAreSixteenBit) {
    // Only the low 16 bits count: 70000 - 65536 = 4464.
    EXPECT_EQ(Format("%d", 70000), "4464");
    EXPECT_EQ(Format("%u", -1), "65535");
    EXPECT_EQ(Format("%d", 0x8000), "-32768");
    EXPECT_EQ(Format("%x", 0x12345), "2345");
    EXPECT_EQ(Format("%i", -5), "-5");
    EXPECT_EQ(Format("%ld", 70000), "70000");
    EXPECT_EQ(Format("%lu", -1), "4294967295");
    EXPECT_EQ(Format("%ld", INT32_MIN), "-2147483648");
    EXPECT_EQ(Format("%lX", 0xDEADBEEF), "DEADBEEF");
    EXPECT_EQ(Format("%d,%d,%d", 255, 128, 0), "255,128,0");
    EXPECT_EQ(Format("OLE2_%d_%d", 1, 22), "OLE2_1_22");
}

TEST(Wsprintf, FlagsWidthAndPrecisionAgreeWithTheCLibrary) {
    const char* const specs[] = {"",     "-",  "0",   "#",    "-#",   "0#",  "5",
                                 "-5",   "05", "#08", "-#08", ".5",   "8.3", "08.3",
                                 "-8.3", "1",  "12",  "012",  "-012", ".1"};
    const int32_t values[] = {0,     1,      -1,    7,     -42,       255,
                              32767, -32768, 65535, 70000, INT32_MAX, INT32_MIN};
    for (const char* spec : specs) {
        for (char type : {'d', 'i', 'u', 'x', 'X'}) {
            for (int32_t v : values) {
                for (bool wide : {false, true}) {
                    // The value as the conversion sees it. INT32_MIN has 16 low zero bits, so
                    // without the l it is shown as 0 and falls under the exception below, just as
                    // 0 itself does.
                    uint32_t shown = wide ? static_cast<uint32_t>(v) : static_cast<uint16_t>(v);
                    if (shown == 0 && std::strchr(spec, '#')) continue; // "0x0" here, "0" in C
                    // The C format goes without the l: its int already has 32 bits, and the 16-bit
                    // case is narrowed before the call.
                    std::string ours = std::string("%") + spec + (wide ? "l" : "") + type;
                    std::string theirs = std::string("%") + spec + type;
                    char expected[64];
                    if (type == 'd' || type == 'i')
                        std::snprintf(expected, sizeof expected, theirs.c_str(),
                                      wide ? v : static_cast<int16_t>(v));
                    else
                        std::snprintf(expected, sizeof expected, theirs.c_str(),
                                      wide ? static_cast<uint32_t>(v) : static_cast<uint16_t>(v));
                    // An assertion, so the first mismatch ends the test instead of flooding the
                    // output from the nested loops.
                    ASSERT_EQ(Format(ours.c_str(), v), expected) << ours << " of " << v;
                }
            }
        }
    }
    EXPECT_EQ(Format("%#x", 0), "0x0");
}

TEST(Wsprintf, CharactersAndStrings) {
    EXPECT_EQ(Format("[%c]", 'A'), "[A]");
    EXPECT_EQ(Format("[%3c|%-3c]", 'x', 'y'), "[  x|y  ]");
    EXPECT_EQ(Format("[%s]", "Tabulon"), "[Tabulon]");
    EXPECT_EQ(Format("[%10s]", "Tabulon"), "[   Tabulon]");
    EXPECT_EQ(Format("[%-10s]", "Tabulon"), "[Tabulon   ]");
    EXPECT_EQ(Format("[%.3s]", "Tabulon"), "[Tab]");
    EXPECT_EQ(Format("[%5.2s]", "Tabulon"), "[   Ta]");
    EXPECT_EQ(Format("[%s]", static_cast<const char*>(nullptr)), "[(null)]");
    // A precision stops the reading: the text need not be terminated.
    const char unterminated[3] = {'a', 'b', 'c'};
    EXPECT_EQ(Format("%.3s", unterminated), "abc");
}

TEST(Wsprintf, PercentSignsAndUnknownTypes) {
    EXPECT_EQ(Format("100%%"), "100%");
    EXPECT_EQ(Format("%y%d", 5), "y5"); // copied; takes no argument
    EXPECT_EQ(Format("ends with %"), "ends with ");
    // A conversion cut off by the end of the format writes nothing, neither the percent sign nor
    // its flags.
    EXPECT_EQ(Format("ends with %-08l"), "ends with ");
    EXPECT_EQ(Format(""), "");
}

TEST(Wsprintf, OutputStopsAtTheLimit) {
    std::string big(3000, 'z');
    EXPECT_EQ(Format("%s", big.c_str()), big.substr(0, kLimit - 1));
    // The two letters count towards the limit: 2 + 1021 = 1023.
    EXPECT_EQ(Format("ab%s", big.c_str()), "ab" + big.substr(0, kLimit - 3));
    EXPECT_EQ(Format("%2000d", 7), std::string(kLimit - 1, ' '));
    EXPECT_EQ(Format("%.2000d", 7), std::string(kLimit - 1, '0'));
    // The width does not fit a 32-bit integer; it must still act as a huge width and fill the text
    // up to the limit.
    EXPECT_EQ(Format("%99999999999999999999d|", 1).size(), kLimit - 1);
    EXPECT_EQ(Format(big.c_str()), big.substr(0, kLimit - 1));

    // The old content shows that a null format still writes an empty string.
    char buf[8] = "keep";
    EXPECT_EQ(wsprintf(buf, nullptr), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(wsprintf(nullptr, "%d", 1), 0);
}
