/*
 * Checks the platform's string calls against fixed expectations: comparison, copying, ANSI case
 * and stepping by character. The tests are independent of each other; the comparison test uses
 * Sign to reduce a result to -1, 0 or 1, since the calls promise a sign and not a magnitude. Where
 * a write past the given size has to show, the output buffer is filled with '#' before the call.
 * Within a test the order counts where calls change one buffer in turn, as later checks read what
 * earlier calls left.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

namespace {
int Sign(int v) { return (v > 0) - (v < 0); }
} // namespace

TEST(Strings, CompareByByteValueAndFoldAnsiCase) {
    struct Case {
        const char* a;
        const char* b;
        int cmp;  // lstrcmp
        int cmpi; // lstrcmpi
    };
    // Plain comparison puts 'A' (0x41) before '_' (0x5F) and '_' before 'a' (0x61). Without case,
    // "_" sorts before "A" too, so letters are folded to lower case, not upper.
    const Case cases[] = {
        {"VGC_FILE", "VGC_FILE", 0, 0},
        {"vgc_file", "VGC_FILE", 1, 0},
        {"abc", "abd", -1, -1},
        {"abc", "ab", 1, 1},
        {"", "", 0, 0},
        {"A", "a", -1, 0},
        {"_", "a", -1, -1}, // punctuation before the letters
        {"_", "A", 1, -1},
        {"\xC9T\xC9", "\xE9t\xE9", -1, 0}, // accented letters fold too
        {"\xD7", "\xF7", -1, -1},          // the signs do not
        {"\xDF", "\xFF", -1, -1},
        {"\xE9", "z", 1, 1}, // bytes above 0x7F compare unsigned
        {nullptr, "", 0, 0},
        {nullptr, "a", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " / " + c.b);
        EXPECT_EQ(Sign(lstrcmp(c.a, c.b)), c.cmp);
        // Swapping the operands must turn the sign round, which catches a result that is right in
        // one direction only.
        EXPECT_EQ(Sign(lstrcmp(c.b, c.a)), -c.cmp);
        EXPECT_EQ(Sign(lstrcmpi(c.a, c.b)), c.cmpi);
        EXPECT_EQ(Sign(lstrcmpi(c.b, c.a)), -c.cmpi);
    }
}

TEST(Strings, CopyConcatenateAndMeasure) {
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrlen(""), 0);
    EXPECT_EQ(lstrlen("KJ_FMT"), 6);

    char buf[16];
    EXPECT_EQ(lstrcpy(buf, "Tab"), buf);
    EXPECT_EQ(lstrcat(buf, "ulon"), buf);
    EXPECT_STREQ(buf, "Tabulon");

    struct Cut {
        int n;
        const char* result;
    };
    // n counts the terminator: "Tabulon" has 7 characters, so 7 cuts it to 6 and 8 is the first
    // size that holds it all.
    const Cut cuts[] = {{1, ""}, {2, "T"}, {7, "Tabulo"}, {8, "Tabulon"}, {9, "Tabulon"}};
    for (const Cut& c : cuts) {
        char out[16];
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(lstrcpyn(out, "Tabulon", c.n), out);
        EXPECT_STREQ(out, c.result) << c.n;
        EXPECT_EQ(out[c.n], '#') << "wrote past " << c.n; // never past n bytes
    }
    char untouched[4] = "xyz";
    lstrcpyn(untouched, "abc", 0);
    lstrcpyn(untouched, "abc", -5);
    EXPECT_STREQ(untouched, "xyz");

    // Null arguments fail without touching memory.
    EXPECT_EQ(lstrcpy(nullptr, "a"), nullptr);
    EXPECT_EQ(lstrcpyn(nullptr, "a", 4), nullptr);
    EXPECT_EQ(lstrcat(nullptr, "a"), nullptr);
    // buf still holds "Tabulon" from above. A null source leaves it alone here, while lstrcpy
    // below takes null as an empty string, so the order of the two lines matters.
    EXPECT_STREQ(lstrcat(buf, nullptr), "Tabulon");
    EXPECT_STREQ(lstrcpy(buf, nullptr), "");
}

TEST(Strings, AnsiCaseConversion) {
    // Every byte: upper, lower and the classification agree with the ANSI letters.
    for (int c = 1; c < 256; ++c) {
        SCOPED_TRACE(c);
        bool upper = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
        bool lower = (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7);
        // 0xDF and 0xFF are lower-case letters without a capital 0x20 below them: 0xBF is no
        // letter and 0xDF is itself lower case. AnsiUpper leaves them as they are.
        bool lowerWithUpper = lower && c != 0xDF && c != 0xFF;
        char ch = static_cast<char>(c);
        EXPECT_EQ(IsCharUpper(ch), upper);
        EXPECT_EQ(IsCharLower(ch), lower);
        EXPECT_EQ(IsCharAlpha(ch), upper || lower);
        EXPECT_EQ(IsCharAlphaNumeric(ch), upper || lower || (c >= '0' && c <= '9'));

        int up = lowerWithUpper ? c - 0x20 : c;
        int down = upper ? c + 0x20 : c;
        // The single-character form: the character in place of the pointer.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(
                      AnsiUpper(reinterpret_cast<LPSTR>(static_cast<uintptr_t>(c)))),
                  static_cast<uintptr_t>(up));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(
                      AnsiLower(reinterpret_cast<LPSTR>(static_cast<uintptr_t>(c)))),
                  static_cast<uintptr_t>(down));
        char s[2] = {ch, 0};
        EXPECT_EQ(AnsiUpper(s), s);
        EXPECT_EQ(static_cast<uint8_t>(s[0]), up);
        // The call above changed s in place, so the original character goes back first.
        s[0] = ch;
        AnsiLower(s);
        EXPECT_EQ(static_cast<uint8_t>(s[0]), down);
    }

    char text[] = "/c:\\tabulon\\report.ini caf\xE9 \xC0 la cr\xE8me";
    AnsiUpper(text);
    EXPECT_STREQ(text, "/C:\\TABULON\\REPORT.INI CAF\xC9 \xC0 LA CR\xC8ME");

    char buff[] = "abcdef";
    EXPECT_EQ(AnsiUpperBuff(buff, 3), 3u);
    EXPECT_STREQ(buff, "ABCdef");
    EXPECT_EQ(AnsiLowerBuff(buff, 2), 2u);
    EXPECT_STREQ(buff, "abCdef");
    EXPECT_EQ(AnsiUpperBuff(buff, 0), 0u); // nothing, not 64 KB
    EXPECT_STREQ(buff, "abCdef");
    EXPECT_EQ(AnsiUpper(nullptr), nullptr);
}

TEST(Strings, AnsiNextAndPrevStayInsideTheString) {
    const char s[] = "ab";
    EXPECT_EQ(AnsiNext(s), s + 1);
    EXPECT_EQ(AnsiNext(s + 2), s + 2); // not past the terminator
    EXPECT_EQ(AnsiPrev(s, s + 2), s + 1);
    EXPECT_EQ(AnsiPrev(s, s), s); // not before the start
    EXPECT_EQ(AnsiNext(nullptr), nullptr);
}
