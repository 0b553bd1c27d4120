// The word-wrap line index, word by word and against a greedy wrap written
// here from the display rules.
#include <gtest/gtest.h>
#include <lineindex.h>
#include <win16test.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks the functions that split a text into lines for a given width. _NextWord and _PriorWord
// move the end of a line forward or back by a word, _GetLine works from a number of characters,
// and _BuildLineIndex stores the finished lines as offsets and lengths. The word functions are
// tested with tables of steps, the index against Greedy, which measures in the same device context
// and so sees the same font. The functions return 0 or, for arguments they refuse, -1, and hand
// their results back through pointers.
struct Step {
    const char* text;
    int16_t from, length, next, tabs;
};

class LineIndex : public testing::Test {
protected:
    void SetUp() override { hdc = GetDC(0); }
    void TearDown() override { ReleaseDC(0, hdc); }
    int Width(const std::string& s, size_t from, size_t n) const {
        return n ? LOWORD(GetTextExtent(hdc, s.c_str() + from, int(n))) : 0;
    }
    // Lines as (offset, length): the most whole words that fit, then the
    // blanks that fit; a first word too wide is cut at the most characters
    // that fit, and at one character when not even that one fits.
    std::vector<std::pair<int, int>> Greedy(const std::string& s, int width) const {
        std::vector<std::pair<int, int>> lines;
        size_t p = 0;
        while (p < s.size()) {
            size_t lineEnd = s.find_first_of("\r\n", p);
            if (lineEnd == std::string::npos) lineEnd = s.size();
            size_t best = std::string::npos;
            for (size_t i = p; i < lineEnd; ++i) {
                bool wordEnd = s[i] != ' ' && (i + 1 == lineEnd || s[i + 1] == ' ');
                if (wordEnd && Width(s, p, i + 1 - p) <= width) best = i + 1 - p;
            }
            size_t length;
            if (best == std::string::npos) {
                length = lineEnd - p;
                while (length > 1 && Width(s, p, length) > width)
                    --length;
            } else {
                length = best;
                while (p + length < lineEnd && s[p + length] == ' ' &&
                       Width(s, p, length + 1) <= width)
                    ++length;
            }
            lines.emplace_back(int(p), int(length));
            if (p + length == lineEnd && lineEnd < s.size()) {
                size_t q = lineEnd + 1;
                if (q < s.size() && s[q] != s[lineEnd] && (s[q] == '\r' || s[q] == '\n')) ++q;
                p = q;
            } else {
                p += length;
            }
        }
        return lines;
    }
    std::vector<std::pair<int, int>> Built(const std::string& s, int width) {
        TIntegerArray* a = nullptr;
        EXPECT_EQ(_BuildLineIndex(hdc, s.c_str(), int16_t(width), &a), 0);
        std::unique_ptr<TIntegerArray> owned(a);
        std::vector<std::pair<int, int>> lines;
        if (!a) return lines;
        for (int32_t k = 0; 2 * k + 1 < a->GetCount(); ++k) {
            int16_t off = 0, len = 0;
            a->At(2 * k, &off);
            a->At(2 * k + 1, &len);
            lines.emplace_back(off, len);
        }
        return lines;
    }
    HDC hdc = 0;
};

} // namespace

TEST_F(LineIndex, NextWordCases) {
    // length goes in as the current end and comes out past the next word. next is where the
    // following line starts after a break or at the end of the text, and 0 while the line can go
    // on. From 2 in "ab \t cd" the blanks and the tab are passed along with "cd", giving 7 and one
    // tab.
    const Step steps[] = {
        {"ab cd", 0, 2, 0, 0},    {"ab\r\ncd", 0, 2, 4, 0},   {"ab", 0, 2, 2, 0},
        {"ab\n\rcd", 0, 2, 4, 0}, {"ab\rx", 0, 2, 3, 0},      {"ab\n\nx", 0, 2, 3, 0},
        {"ab \t cd", 2, 7, 7, 1}, {"ab\t\tcd e", 2, 6, 0, 2}, {"ab  \ncd", 2, 4, 5, 0},
        {"", 0, 0, 0, 0},
    };
    for (const Step& s : steps) {
        int16_t length = s.from, next = 99, tabs = 0;
        ASSERT_EQ(_NextWord(s.text, &length, &next, &tabs), 0);
        EXPECT_EQ(length, s.length) << s.text;
        EXPECT_EQ(next, s.next) << s.text;
        EXPECT_EQ(tabs, s.tabs) << s.text;
    }
    int16_t v = 0;
    EXPECT_EQ(_NextWord(nullptr, &v, &v, &v), -1);
    EXPECT_EQ(_NextWord("a", nullptr, &v, &v), -1);
}

TEST_F(LineIndex, PriorWordCases) {
    // from = the length on entry; tabs on entry is 1 in every case.
    const Step steps[] = {
        {"ab cd", 5, 2, 0, 1},  // the last word goes back
        {"ab\tcd", 5, 2, 0, 0}, // with the tab before it
        {"a cd", 4, 1, 0, 1},   // a first word of one character stays
        {"abcd", 4, 3, 3, 1},   // one word: one character back
        {"  abcd", 6, 5, 5, 1}, // one word after blanks
        {"abc\t", 4, 3, 3, 0},  // the character taken back is a tab
    };
    for (const Step& s : steps) {
        // next starts at 42 so that a result of 0 proves it was written. It is 0 when a whole word
        // goes back, and equals the new length when a single word is cut, since the rest starts
        // there.
        int16_t length = s.from, next = 42, tabs = 1;
        ASSERT_EQ(_PriorWord(s.text, &length, &next, &tabs), 0);
        EXPECT_EQ(length, s.length) << s.text;
        EXPECT_EQ(next, s.next) << s.text;
        EXPECT_EQ(tabs, s.tabs) << s.text;
    }
}

TEST_F(LineIndex, GetLineAndAvgLineLength) {
    int16_t length = 7, next = 7, tabs = 7;
    ASSERT_EQ(_GetLine("one two three four", 6, &length, &next, &tabs), 0);
    EXPECT_EQ(length, 7); // "one two": whole words past 6 characters
    EXPECT_EQ(next, 0);
    ASSERT_EQ(_GetLine("one\ntwo three", 20, &length, &next, &tabs), 0);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(next, 4);
    ASSERT_EQ(_GetLine("", 20, &length, &next, &tabs), 0); // no hang at the end
    EXPECT_EQ(length, 0);
    length = 5;
    EXPECT_EQ(_GetLine("abc", 0, &length, &next, &tabs), -1);
    // A refused call still clears the length, which was set to 5 just before.
    EXPECT_EQ(length, 0);

    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    int16_t avg = -1;
    // The 3 extra pixels are less than a character and are dropped by the division, leaving 10.
    EXPECT_EQ(_AvgLineLength(hdc, int16_t(tm.tmAveCharWidth * 10 + 3), &avg), 0);
    EXPECT_EQ(avg, 10);
    EXPECT_EQ(_AvgLineLength(hdc, 0, &avg), -1);
    EXPECT_EQ(avg, 0);
    EXPECT_EQ(_AvgLineLength(hdc, 100, nullptr), -1);
}

TEST_F(LineIndex, BuildsTheLinesAGreedyWrapGives) {
    const char* texts[] = {
        "The quick brown fox jumps over the lazy dog and keeps running far away",
        "Short\nlines\r\nend here\n\nand one more paragraph of some length",
        "Supercalifragilisticexpialidocious is long",
        "a verylongwordthatdoesnotfitatall b",
        "words   with   wide   gaps   between   them   all   along",
    };
    // Guards the comparison below: two wraps that never broke a line would agree without proving
    // much.
    EXPECT_GT(Built(texts[0], 63).size(), 4u); // the wrap does break lines
    for (int width : {40, 63, 100, 157, 300}) {
        for (const char* t : texts)
            EXPECT_EQ(Built(t, width), Greedy(t, width)) << t << " at " << width;
    }
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 rng(3);
    const char* words[] = {"a", "to",  "the",    "report", "writer", "Tabulon", "extraordinarily",
                           "W", "iii", "columns"};
    for (int round = 0; round < 200; ++round) {
        std::string s;
        int n = 1 + int(rng() % 30);
        for (int i = 0; i < n; ++i) {
            s += words[rng() % 10];
            // No separator after the last word, so these texts end on a word.
            if (i + 1 == n) break;
            switch (rng() % 8) {
            case 0:
                s += "\n";
                break;
            case 1:
                s += "\r\n";
                break;
            case 2:
                s += "   ";
                break;
            default:
                s += " ";
            }
        }
        int width = 30 + int(rng() % 200);
        ASSERT_EQ(Built(s, width), Greedy(s, width)) << s << " at " << width;
    }
}

// A width that holds an average character but not the widest: every
// character still lands on a line.
TEST_F(LineIndex, ACharacterWiderThanTheWidthTakesALineOfItsOwn) {
    using Lines = std::vector<std::pair<int, int>>;
    HFONT font = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    ASSERT_NE(font, HFONT(0));
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(hdc, &tm));
    int narrow = tm.tmAveCharWidth;
    ASSERT_GT(Width("W", 0, 1), narrow);
    EXPECT_EQ(Built("WW W", narrow), (Lines{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(Built("aWa\nW", narrow), Greedy("aWa\nW", narrow));
    for (const char* t : {"The Wide World", "W\r\nWW  Wa", "iWi WiW"})
        for (int width : {narrow, narrow + 1, Width("W", 0, 1) - 1})
            EXPECT_EQ(Built(t, width), Greedy(t, width)) << t << " at " << width;
    SelectObject(hdc, old);
    DeleteObject(font);
}

TEST_F(LineIndex, EdgeCases) {
    using Lines = std::vector<std::pair<int, int>>;
    // A lone break makes one empty line and no second line after it, while an empty text makes
    // none.
    EXPECT_EQ(Built("\n", 100), (Lines{{0, 0}}));
    EXPECT_EQ(Built("", 100), Lines{});
    // A word wider than the width is cut, and the rest starts the next line.
    Lines cut = Built("WWWWWWWWWW", 3 * Width("W", 0, 1) + 1);
    // The width leaves one pixel over three letters, so a fourth does not fit: 3 + 3 + 3 + 1 = 10.
    EXPECT_EQ(cut, (Lines{{0, 3}, {3, 3}, {6, 3}, {9, 1}}));

    // An array handed in is emptied and reused.
    auto a = std::make_unique<TIntegerArray>(4, 4);
    int16_t junk = 5;
    for (int i = 0; i < 9; ++i)
        a->Add(&junk);
    TIntegerArray* p = a.get();
    ASSERT_EQ(_BuildLineIndex(hdc, "one", 200, &p), 0);
    EXPECT_EQ(p, a.get());
    // One offset and one length for "one"; if the nine junk values had stayed, the count would be
    // 11.
    EXPECT_EQ(a->GetCount(), 2);

    EXPECT_EQ(_BuildLineIndex(hdc, nullptr, 200, &p), -1);
    EXPECT_EQ(_BuildLineIndex(hdc, "one", 200, nullptr), -1);
    EXPECT_EQ(_BuildLineIndex(hdc, "one", 0, &p), -1);
    EXPECT_EQ(_BuildLineIndex(0, "one", 200, &p), -1);
    // Longer than 32767, the largest offset the 16-bit elements of the index can hold.
    std::string tooLong(40000, 'x');
    EXPECT_EQ(_BuildLineIndex(hdc, tooLong.c_str(), 200, &p), -1);
    // No room for the lines.
    TIntegerArray* none = nullptr;
    win16test::FailAllocation(2);
    EXPECT_EQ(_BuildLineIndex(hdc, "one two three", 200, &none), -1);
    // The array may have been made before the allocation failed, so it is deleted here; a null
    // pointer would do no harm.
    delete none;
}
