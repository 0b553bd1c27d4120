// Setting a format: minutes or months, numeric or date mode, the sections of
// a numeric format, and the check of a format with the place of its fault.
#include "fmtfixture.h"

namespace {

using V = std::vector<int>;

class AnalysisTest : public EngineTest {};

// The same letter reads as minutes or months by its neighbours. In "h m dd m" the m after the hour
// has type 29 and the one after the day type 17; doubled, they are 30 and 18. In "mm:ss" no hour
// comes first, so the seconds that follow decide, and in "m am/pm" the AM/PM mark does.
TEST_F(AnalysisTest, MinutesAndMonths) {
    const struct {
        const char* format;
        V types;
        bool twelveHour;
    } cases[] = {
        {"h:mm", {27, 14, 30}, false},
        {"mm:ss", {30, 14, 32}, false},
        {"mm/dd/yy", {18, 13, 22, 13, 25}, false},
        {"hh:mm AM/PM", {28, 14, 30, 10, 34}, true},
        {"d/m/yy h", {21, 13, 17, 13, 25, 10, 27}, false},
        {"m am/pm", {29, 10, 35}, true},
        {"h m dd m", {27, 10, 29, 10, 22, 10, 17}, false},
    };
    for (const auto& c : cases) {
        engine->SetFormat(c.format);
        EXPECT_EQ(Types(), c.types) << c.format;
        EXPECT_TRUE(engine->IsDateMode()) << c.format;
        EXPECT_EQ(engine->Is12Hour() != 0, c.twelveHour) << c.format;
    }
}

TEST_F(AnalysisTest, DateModeForDefaultAndText) {
    for (const char* f : {"default", "\"text\"", "(default)"}) {
        engine->SetFormat(f);
        EXPECT_TRUE(engine->IsDateMode()) << f;
        // Analysed all the same, so numbers can still use it.
        EXPECT_TRUE(engine->GetSection(0).bPresent) << f;
    }
    // This looks at what the last pass of the loop left behind, the format "(default)".
    EXPECT_TRUE(engine->GetSection(0).bDefault);
    // A second, numeric section is enough to end the date mode that "default" alone has.
    engine->SetFormat("default;0");
    EXPECT_FALSE(engine->IsDateMode());
    engine->SetFormat("0.00");
    EXPECT_FALSE(engine->IsDateMode());
    // A true date format has no sections.
    engine->SetFormat("dd/mm/yy");
    EXPECT_FALSE(engine->GetSection(0).bPresent);
}

TEST_F(AnalysisTest, Sections) {
    engine->SetFormat("0.00;(0.00);\"zero\";0");
    const TFormatInfo& p = engine->GetSection(0);
    const TFormatInfo& n = engine->GetSection(1);
    const TFormatInfo& z = engine->GetSection(2);
    EXPECT_TRUE(p.bPresent && n.bPresent && z.bPresent);
    // The positions count tokens, not characters, and a run such as "00" is one token. The first
    // section is "0", "." and "00", tokens 0 to 2. The second starts at its semicolon, token 3, so
    // its point is token 6 and its closing bracket token 8.
    EXPECT_EQ(p.wFirst, 0);
    EXPECT_EQ(p.wLast, 2);
    EXPECT_EQ(n.wFirst, 3);
    EXPECT_EQ(n.wLast, 8);
    EXPECT_EQ(n.wPoint, 6);
    EXPECT_EQ(z.wFirst, 9);
    EXPECT_EQ(z.wLast, 10); // the fourth section is not looked at
    EXPECT_EQ(z.bIntDigits + z.bFracDigits, 0);

    engine->SetFormat("#,##0.00E+00");
    const TFormatInfo& s = engine->GetSection(0);
    // Both # and 0 count as digits, so "#,##0" has four. The tokens are "#", ",", "##", "0", ".",
    // "00" and then the exponent, which puts the point at 4 and the exponent at 6.
    EXPECT_EQ(s.bIntDigits, 4);
    EXPECT_EQ(s.bFracDigits, 2);
    EXPECT_EQ(s.bExpDigits, 2);
    EXPECT_TRUE(s.bThousands && s.bPoint && s.bExponent);
    EXPECT_EQ(s.wPoint, 4);
    EXPECT_EQ(s.wExponent, 6);
    // The format before this one had a second section, so setting a format must clear the sections
    // it does not fill.
    EXPECT_FALSE(engine->GetSection(1).bPresent);

    engine->SetFormat("[red]_(0%_)");
    const TFormatInfo& r = engine->GetSection(0);
    EXPECT_EQ(r.wColour, FMT_OUT_RED);
    // The two blanks are "_(" and "_)"; their brackets are widths to skip, not text.
    EXPECT_EQ(r.bBlanks, 2);
    EXPECT_TRUE(r.bPercent);
    EXPECT_FALSE(r.bPoint);
}

// The digit behind the stray point still belongs to the exponent, which therefore has two digits,
// and no fraction is begun.
TEST_F(AnalysisTest, PointAfterExponentIsNoPoint) {
    engine->SetFormat("0E+0.0");
    const TFormatInfo& s = engine->GetSection(0);
    EXPECT_FALSE(s.bPoint);
    EXPECT_EQ(s.bIntDigits, 1);
    EXPECT_EQ(s.bExpDigits, 2);
}

// Start and end are character positions, both inclusive: in "0 xyz 0" the fault covers 2 to 4. A
// section too many is reported from its semicolon, at 5 in "0;0;0;0", with 32766 as the end
// instead of a real position. An empty format is invalid yet gives 0 and 0, as a valid one does,
// so only the return value tells them apart.
TEST_F(AnalysisTest, Validation) {
    const struct {
        const char* format;
        int16_t numeric;
        int16_t valid, start, end;
    } cases[] = {
        {"0.00", 1, 1, 0, 0},
        {"#,##0.00;[red](#,##0.00);\"none\"", 1, 1, 0, 0},
        {"0.00x", 1, 0, 4, 4},
        {"0 xyz 0", 1, 0, 2, 4},
        {"dd/mm/yy", 1, 0, 0, 1},
        {"dd/mm/yy", 0, 1, 0, 0},
        {"h:mm:ss.ss AM/PM", 0, 1, 0, 0},
        {"0;0;0;0", 1, 0, 5, 32766},
        {"dd;mm", 0, 0, 2, 32766},
        {"dd/mm 00", 0, 0, 6, 7},
        {"$0.00 default", 1, 0, 6, 12},
        {"default 0", 1, 0, 8, 8},
        {"default;0.00", 1, 1, 0, 0},
        {"(default)", 1, 1, 0, 0},
        {"", 1, 0, 0, 0},
        {"", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        engine->SetFormat(c.format);
        // Starting from -1 shows that both positions are written even when the format is valid.
        int16_t start = -1, end = -1;
        EXPECT_EQ(engine->IsValidFormat(c.numeric, &start, &end), c.valid) << c.format;
        EXPECT_EQ(start, c.start) << c.format;
        EXPECT_EQ(end, c.end) << c.format;
    }
}

TEST_F(AnalysisTest, FaultPositionsCountTheRewrittenText) {
    Intl(kUsIntl, "sCurrency=DM\n");
    // "$" becomes a three-character quoted text before the x.
    engine->SetFormat("0$x");
    int16_t start = 0, end = 0;
    EXPECT_EQ(engine->IsValidFormat(1, &start, &end), 0);
    // In the text passed in, x stands at 2, so a reported position cannot be used directly as an
    // offset into the caller's own string.
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 4);
}

TEST_F(AnalysisTest, ExportedChecks) {
    int16_t start = 0, end = 0;
    engine->SetFormat("0.00 mmm");
    EXPECT_EQ(engine->AreAnyDateTimeSpecificTokens(&start, &end), 1);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 7);
    EXPECT_EQ(engine->AreAnyNumericSpecificTokens(&start, &end), 1);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    engine->SetFormat("\"Total\" default");
    EXPECT_EQ(engine->CheckDefaultUsage(&start, &end), 0);
    // Null positions are accepted here, where no numeric token is found.
    EXPECT_EQ(engine->AreAnyNumericSpecificTokens(nullptr, nullptr), 0);
}

// The output flags show whether the format was analysed again. Setting the same text keeps the
// flags of the last rendering, while a different text resets them to 0.
TEST_F(AnalysisTest, SameFormatTwiceDoesNoWork) {
    int16_t flags = 0;
    Long(5, "0", &flags);
    EXPECT_EQ(flags, FMT_OUT_POSITIVE);
    engine->SetFormat("0");
    EXPECT_EQ(engine->GetOutputFlags(), FMT_OUT_POSITIVE);
    engine->SetFormat("0.0");
    EXPECT_EQ(engine->GetOutputFlags(), 0);
}

TEST_F(AnalysisTest, FormatTooLongRendersByDefault) {
    engine->SetFormat("0.00");
    std::string longFormat(256, '0');
    engine->SetFormat(longFormat.c_str());
    // The previous caller's format is not left in force.
    EXPECT_STREQ(engine->GetCurrentFormat(), "");
    EXPECT_EQ(engine->GetTokens()->getCount(), 0);
    // Had "0.00" stayed in force, the result would be "1.50".
    EXPECT_EQ(Double(1.5, nullptr), "1.5");
    // 255 characters still fit.
    std::string fits = "0." + std::string(253, '#');
    engine->SetFormat(fits.c_str());
    EXPECT_EQ(std::string(engine->GetCurrentFormat()), fits);
}

TEST_F(AnalysisTest, InternationalSettingsAreReadOnce) {
    Intl(kGermanIntl);
    // The format itself is written with the local separators: here the point groups thousands and
    // the comma marks the decimals.
    EXPECT_EQ(Double(1234.5, "#.##0,00"), "1.234,50");
    // Later changes of WIN.INI are not seen by the same engine.
    win16test::WriteFile("WIN.INI", std::string("[intl]\n") + kUsIntl);
    EXPECT_EQ(Double(1234.5, "#.##0,00"), "1.234,50");
    // A new engine reads them.
    engine.reset(new TDoFormat);
    EXPECT_EQ(Double(1234.5, "#,##0.00"), "1,234.50");
}

TEST_F(AnalysisTest, SettingsDefaultWithoutWinIni) {
    win16test::WriteFile("WIN.INI", "");
    // The settings are read once per engine, so the fixture's engine has to be replaced after the
    // file is emptied.
    engine.reset(new TDoFormat);
    EXPECT_EQ(Double(-1234.5, "$#,##0.00"), "-$1,234.50");
    // "mm" occurs twice and gives the month 07 after the day but the minutes 05 after the hour.
    EXPECT_EQ(DateTime("1995-07-04 09:05:03.000000", "dd/mm/yy hh:mm"), "04/07/95 09:05");
}

TEST(GlobalEngine, OneEngineForEveryCaller) {
    TDoFormat* engine = _GetDoFormatPtr();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine, _pGlobalDoFormat);
}

} // namespace
