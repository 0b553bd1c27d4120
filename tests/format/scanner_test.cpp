// Format tokens: the scanner's rules and the localisation pre-pass.
#include "fmtfixture.h"

#include <scanner.h>

namespace {

struct Scanned {
    std::vector<int> types;
    std::vector<std::string> texts;
};

Scanned Scan(const std::string& text) {
    Scanned s;
    TScanner scanner(text.c_str());
    int type;
    while ((type = scanner.yylex()) != 0) {
        s.types.push_back(type);
        s.texts.push_back(scanner.yytext);
    }
    return s;
}

using V = std::vector<int>;

TEST(Scanner, LongestMatchAndLowerRuleOnTies) {
    const struct {
        const char* text;
        V types;
    } cases[] = {
        {"#,##0.00;[red]-#,##0.00", {4, 8, 4, 3, 6, 3, 1, 38, 10, 4, 8, 4, 3, 6, 3}},
        {"mmmmm", {20, 17}},
        {"yyy", {25, 39}},
        {"y", {39}},
        {"yyyyy", {26, 39}},
        {"ddddd", {24, 21}},
        {"hhh", {28, 27}},
        {"defaults", {2, 31}},
        {"DEFAULT", {2}},
        {"Am/Pm", {39, 17, 13, 39, 17}},
        {"AM/PM am/pm A/P a/p", {34, 10, 35, 10, 36, 10, 37}},
        {"[blue]", {39, 39, 39, 39, 39, 39}},
        {"[RED]", {38}},
        {"h:mm:ss", {27, 14, 18, 14, 32}},
        {".ss.5", {33, 6, 39}},
        {"0.00E+00e-0E0", {3, 6, 3, 9, 3, 9, 3, 39, 3}},
        {"\\x_)$%\"a;b\"", {12, 15, 11, 7, 16}},
        {"-+() ?", {10, 10, 10, 10, 10, 5}},
        {"\"abc", {39, 39, 39, 39}}, // an unclosed quote is a character
        {"\"a\nb\"", {16}},          // quoted text holds line feeds
        {"0\n0", {3, 3}},            // elsewhere a line feed is dropped
        {"\\\n", {39}},              // and is never escaped
    };
    for (const auto& c : cases)
        EXPECT_EQ(Scan(c.text).types, c.types) << c.text;
}

TEST(Scanner, EightBitCharacters) {
    // Read unsigned: ordinary characters in quotes and after \ and _.
    Scanned s = Scan("\"caf\xE9\"\\\xA3_\xE9");
    EXPECT_EQ(s.types, (V{16, 12, 15}));
    EXPECT_EQ(s.texts[0], "\"caf\xE9\"");
    // Elsewhere they are dropped, and 0xFF no longer ends the text.
    EXPECT_EQ(Scan("0\xA3.\xFF"
                   "00")
                  .types,
              (V{3, 6, 3}));
    EXPECT_EQ(Scan("\xFF\xFF#").types, (V{4}));
}

TEST(Scanner, TokenLimit) {
    // A quoted text closed by its 100th character is one token.
    std::string q100 = "\"" + std::string(98, 'x') + "\"";
    EXPECT_EQ(Scan(q100 + "0").types, (V{16, 3}));
    // One more, and the scan ends there: nothing beyond the limit.
    std::string q101 = "\"" + std::string(99, 'x') + "\"";
    EXPECT_EQ(Scan("0" + q101 + "0").types, (V{3}));
    // A run of 100 that needs one more character to end is too long ...
    EXPECT_EQ(Scan("#" + std::string(100, '0') + "#").types, (V{4}));
    EXPECT_EQ(Scan(std::string(150, '?')).types, V{});
    // ... and one that ends with the text is not.
    EXPECT_EQ(Scan(std::string(100, '0')).types, (V{3}));
    Scanned s = Scan(std::string(99, '0') + ";");
    EXPECT_EQ(s.types, (V{3, 1}));
    EXPECT_EQ(s.texts[0].size(), 99u);
}

TEST(Scanner, InputBufferIsReplaced) {
    TScanner scanner("0.0");
    EXPECT_EQ(scanner.yylex(), 3);
    scanner.SetInputBuffer("dd");
    EXPECT_EQ(scanner.yylex(), 22);
    EXPECT_EQ(scanner.yylex(), 0);
    EXPECT_EQ(scanner.yylex(), 0);
    TScanner empty;
    EXPECT_EQ(empty.yylex(), 0);
}

class LexTest : public EngineTest {};

TEST_F(LexTest, TokenTextsAndPositions) {
    engine->SetFormat("0.00");
    EXPECT_EQ(Types(), (V{3, 6, 3}));
    EXPECT_EQ(Positions(), (V{0, 1, 2}));
    // Dropped characters take no place.
    engine->SetFormat("0\xA3#\"ab\"?");
    EXPECT_EQ(Positions(), (V{0, 1, 2, 6}));
}

TEST_F(LexTest, NumericSeparatorsAreLocalised) {
    Intl(kGermanIntl);
    engine->SetFormat("#.##0,00");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"#", ",", "##", "0", ".", "00"}));
    // A comma that is no thousands separator is shown as it stands.
    Intl("sThousand='\nsDecimal=,\n");
    engine->SetFormat("0.0");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"0", "\".\"", "0"}));
    Intl(kUsIntl);
    engine->SetFormat("#,##0.0");
    EXPECT_EQ(Types(), (V{4, 8, 4, 3, 6, 3}));
}

TEST_F(LexTest, CurrencyAndRedWord) {
    Intl(kUsIntl, "sCurrency=DM\n");
    engine->SetFormat("#,##0 dm");
    EXPECT_EQ(Types(), (V{4, 8, 4, 3, 10, 11}));
    engine->SetFormat("$0");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"\"$\"", "0"}));
    Intl(kUsIntl);
    engine->SetFormat("$0[RED]");
    EXPECT_EQ(Types(), (V{11, 3, 38}));
    EXPECT_EQ(Texts().back(), "[red]");
}

TEST_F(LexTest, DefaultWordAnywhereInAnyCase) {
    engine->SetFormat("0;\"x\"DeFault");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"0", ";", "\"x\"", "default"}));
}

TEST_F(LexTest, QuotedTextIsNotLocalised) {
    Intl(kGermanIntl);
    engine->SetFormat("\"1,5.\"0,0");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"\"1,5.\"", "0", ".", "0"}));
    // Past an unclosed quote nothing is rewritten.
    engine->SetFormat("0,0\"x 0,5");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"0", ".", "0", "\"", "x", " ", "0", ",", "5"}));
}

TEST_F(LexTest, DateSeparatorsInDateMode) {
    Intl(kGermanIntl);
    engine->SetFormat("dd.mm.yy");
    EXPECT_EQ(Types(), (V{22, 13, 18, 13, 25}));
    // A "/" that is no date separator is shown as it stands.
    engine->SetFormat("dd/mm");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"dd", "\"/\"", "mm"}));
}

TEST_F(LexTest, TwelveHourMarkersSurviveOtherDateSeparators) {
    Intl(kGermanIntl);
    engine->SetFormat("hh:mm AM/PM a/p");
    EXPECT_EQ(Types(), (V{28, 14, 30, 10, 34, 10, 37}));
    EXPECT_TRUE(engine->Is12Hour());
    EXPECT_EQ(DateTime("1995-07-04 21:05:03.000000", "h:mm A/P"), "9:05 P");
}

} // namespace
