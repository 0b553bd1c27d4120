// The ports' symbol tables and the names added to their user parts.
#include <gtest/gtest.h>
#include <port.h>

#include <string>

#include "graphtest.h"

namespace {

// The tables are static members of TPort, so whatever a test adds would be seen by the next one
// unless TearDown puts them back.
class SymbolTables : public testing::Test {
protected:
    void TearDown() override {
        graphtest::ClearUserFonts();
        graphtest::ResetUserPatterns();
        graphtest::ClearUserCursors();
    }
};

// Gives the text of a table entry. An integer resource is a small number in a pointer's place and
// must not be read as a string, so it yields "<id>"; null does too, which is why the tests compare
// null entries directly.
std::string Name(LPCSTR entry) { return entry && !IS_INTRESOURCE(entry) ? entry : "<id>"; }

} // namespace

TEST_F(SymbolTables, FixedEntries) {
    // Symbols 0 and 1 are both solid, so the list names PS_SOLID twice and the index stays equal
    // to the symbol.
    const int16_t styles[] = {PS_SOLID,   PS_SOLID,      PS_DASH, PS_DOT,
                              PS_DASHDOT, PS_DASHDOTDOT, PS_NULL};
    for (int i = 0; i < kLineStyles; ++i)
        EXPECT_EQ(TPort::LineStyles[i], styles[i]) << i;
    EXPECT_EQ(TPort::BrushPatterns[1], BS_SOLID);
    EXPECT_EQ(TPort::BrushPatterns[2], BS_HOLLOW);
    EXPECT_EQ(TPort::BrushPatterns[29], BS_PATTERN);
    EXPECT_EQ(Name(TPort::BrushNames[3]), "ten");
    EXPECT_EQ(Name(TPort::BrushNames[19]), "Brick");
    // Every pattern symbol has a bitmap name, the added ones included.
    for (int p = kFirstUserPattern; p <= kLastUserPattern; ++p)
        EXPECT_EQ(Name(TPort::BrushNames[p]), "ten") << p;
    EXPECT_EQ(TPort::SymFonts[3], 0x31);
    EXPECT_EQ(TPort::SymFonts[9], 0x42);
    EXPECT_EQ(TPort::SymFonts[10], 0);
    EXPECT_EQ(TPort::FontNames[0], nullptr);
    EXPECT_EQ(Name(TPort::FontNames[3]), "Wingdings");
    EXPECT_EQ(Name(TPort::FontNames[10]), "Script");
    EXPECT_EQ(TPort::FontNames[11], nullptr);
    // Compared as pointers, since an integer resource has no characters to compare.
    EXPECT_EQ(TPort::SymCursors[2], MAKEINTRESOURCE(32512));
    EXPECT_EQ(TPort::SymCursors[12], MAKEINTRESOURCE(32640));
    EXPECT_EQ(Name(TPort::SymCursors[13]), "finger");
    EXPECT_EQ(TPort::SymCursors[15], nullptr);
}

TEST_F(SymbolTables, AddedPatternsAndCursorsOnlyInTheirRange) {
    // These four symbols lie one step outside the ranges that take additions, 20 to 29 for
    // patterns and 15 to 64 for cursors. 30 and 65 would index past the last symbol.
    TPort::AddBrushPattern(19, "x");
    TPort::AddSymCursor(14, "x");
    TPort::AddBrushPattern(30, "x");
    TPort::AddSymCursor(65, "x");
    EXPECT_EQ(Name(TPort::BrushNames[19]), "Brick");
    EXPECT_EQ(Name(TPort::SymCursors[14]), "finger");

    char name[] = "Stripes";
    TPort::AddBrushPattern(29, name);
    name[0] = 'X';
    EXPECT_EQ(Name(TPort::BrushNames[29]), "Stripes"); // a copy
    // The cast picks the overload for resource identifiers, which stores the number itself in the
    // pointer, so LOWORD gives it back.
    TPort::AddBrushPattern(20, int16_t(500));
    EXPECT_TRUE(IS_INTRESOURCE(TPort::BrushNames[20]));
    EXPECT_EQ(LOWORD(reinterpret_cast<uintptr_t>(TPort::BrushNames[20])), 500);
    // A name replaces the copy made before (the sanitizers see it go).
    TPort::AddBrushPattern(29, "Dots");
    EXPECT_EQ(Name(TPort::BrushNames[29]), "Dots");

    TPort::AddSymCursor(15, "pencil");
    TPort::AddSymCursor(64, int16_t(32513));
    EXPECT_EQ(Name(TPort::SymCursors[15]), "pencil");
    EXPECT_EQ(TPort::SymCursors[64], MAKEINTRESOURCE(32513));
}

TEST_F(SymbolTables, NullNamesAreIgnored) {
    // An identifier of 0 makes a null pointer, so it counts as no name, and the entry keeps what
    // it had.
    TPort::AddBrushPattern(21, nullptr);
    TPort::AddBrushPattern(21, int16_t(0));
    TPort::AddSymCursor(16, nullptr);
    EXPECT_EQ(Name(TPort::BrushNames[21]), "ten");
    EXPECT_EQ(TPort::SymCursors[16], nullptr);

    // The symbol goes in as a request and comes out as the answer. With no face to register the
    // answer is 7, the fallback font.
    TSymFont s = 11;
    TPort::AddSymFont(&s, static_cast<LPCSTR>(nullptr));
    EXPECT_EQ(s, 7);
    s = 11;
    TPort::AddSymFont(&s, int16_t(42)); // an identifier has no face name
    EXPECT_EQ(s, 7);
    EXPECT_EQ(TPort::FontNames[11], nullptr);
    // With no symbol to answer into, the call must simply not crash.
    TPort::AddSymFont(nullptr, "Courier");
}

TEST_F(SymbolTables, FacesAreRegisteredOnce) {
    // A user symbol going in only asks for a place; its number is not honoured. A known face gives
    // its present symbol, so 50 becomes 11, and a new face takes the next free one, so 110 becomes
    // 12.
    TSymFont a = 11, b = 50;
    TPort::AddSymFont(&a, "DejaVu Sans");
    TPort::AddSymFont(&b, "DejaVu Sans");
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, 11);
    TSymFont c = 110;
    TPort::AddSymFont(&c, "DejaVu Serif");
    EXPECT_EQ(c, 12);
    EXPECT_EQ(Name(TPort::FontNames[12]), "DejaVu Serif");
    // Symbols outside the user range ask for nothing.
    TSymFont fixed = 10;
    TPort::AddSymFont(&fixed, "Other");
    EXPECT_EQ(fixed, 10);
    // Slot 13 would have been the next to fill, so its null shows that the refused call registered
    // nothing.
    EXPECT_EQ(TPort::FontNames[13], nullptr);
}

TEST_F(SymbolTables, FullFontTableGivesTheFallback) {
    // The user range 11 to 110 has exactly 100 places. Each name is a temporary that dies with its
    // statement, so the table has to keep its own copy for the search below to find.
    for (int i = 0; i < 100; ++i) {
        TSymFont s = 11;
        TPort::AddSymFont(&s, ("Face " + std::to_string(i)).c_str());
        ASSERT_EQ(s, 11 + i);
    }
    TSymFont s = 11;
    TPort::AddSymFont(&s, "One more");
    EXPECT_EQ(s, 7);
    s = 11;
    TPort::AddSymFont(&s, "Face 99");
    // A full table is still searched first: a face already in it gets its symbol and not the
    // fallback.
    EXPECT_EQ(s, 110);
}

// Each check returns a symbol in its range unchanged and turns others into 1. For patterns 29
// stays 29, while 30, -1 and -32768 give 1, so the result can index the table without a further
// test.
TEST(SymbolRanges, OutOfRangeSymbolsLookUpTheDefault) {
    struct Case {
        int16_t (*check)(int16_t);
        int16_t first, last;
    } cases[] = {{SymLineStyle, 0, 6},
                 {SymComboMode, 0, 8},
                 {SymPattern, 0, 29},
                 {SymFont, 0, 110},
                 {SymCursor, 0, 64}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.check(c.first), c.first);
        EXPECT_EQ(c.check(c.last), c.last);
        // The sum is an int, so it is cast back to the parameter's type.
        EXPECT_EQ(c.check(int16_t(c.last + 1)), 1);
        EXPECT_EQ(c.check(-1), 1);
        EXPECT_EQ(c.check(-32768), 1);
    }
}
