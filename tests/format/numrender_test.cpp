// Rendering numbers: sections, digits, separators, percent, exponents,
// currency, colour, the default rendering and the output details.
#include "fmtfixture.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Values are rendered through the fixture's engine under many formats, and the text is compared,
// often with the output flags too. Most tests go through the fixture's Double, Long and Render;
// the conversion and scientific tests call TDoFormat's static functions directly. Engine state
// matters in some of them: Intl changes the separators for the renderings after it, and
// GetOutputDetails reports on the last rendering, so it has to follow one.
class NumberTest : public EngineTest {};

// Up to three sections serve positive, negative and zero values. The flag follows the value, not
// the shown text: 0.4 under a zero section shows "0" yet counts as positive. With a single section
// the minus goes before everything, literals included, as in "-Total: 1,235".
TEST_F(NumberTest, Sections) {
    const struct {
        double value;
        const char* format;
        const char* text;
        // The sign flag, with the colour flag or-ed in when the chosen section has one.
        int flags;
    } cases[] = {
        {1234567.891, "#,##0.00", "1,234,567.89", FMT_OUT_POSITIVE},
        {-5, "#,##0.00", "-5.00", FMT_OUT_NEGATIVE},
        {-5, "0.00;(0.00)", "(5.00)", FMT_OUT_NEGATIVE},
        {5, "0.00;(0.00)", "5.00", FMT_OUT_POSITIVE},
        {0, "0;-0;\"zero\"", "zero", FMT_OUT_ZERO},
        {0.4, "0;-0;\"zero\"", "0", FMT_OUT_POSITIVE},
        {-3, "0;-0;\"zero\"", "-3", FMT_OUT_NEGATIVE},
        {-3, "0;;0", "", FMT_OUT_NEGATIVE},
        {12, "0.##", "12", FMT_OUT_POSITIVE},
        {12.5, "0.##", "12.5", FMT_OUT_POSITIVE},
        {7, "000", "007", FMT_OUT_POSITIVE},
        {7, "???", "  7", FMT_OUT_POSITIVE},
        {0, "###", "0", FMT_OUT_ZERO},
        {1234, "#", "1234", FMT_OUT_POSITIVE},
        {0.256, "0%", "26%", FMT_OUT_POSITIVE},
        {0.5, "0.0%", "50.0%", FMT_OUT_POSITIVE},
        {5, "[red]0", "5", FMT_OUT_POSITIVE | FMT_OUT_RED},
        {-5, "0;[red]-0", "-5", FMT_OUT_NEGATIVE | FMT_OUT_RED},
        {1234, "0,000", "1,234", FMT_OUT_POSITIVE},
        {5, "0,000", "0,005", FMT_OUT_POSITIVE},
        {1234.5, "#,##0.00 \"kg\"", "1,234.50 kg", FMT_OUT_POSITIVE},
        {-1234.5, "\"Total: \"#,##0", "-Total: 1,235", FMT_OUT_NEGATIVE},
        {12.5, ".00", "12.50", FMT_OUT_POSITIVE},
        {3.14159, "0.0#\\%", "3.14%", FMT_OUT_POSITIVE},
        {42, "(000)", "(042)", FMT_OUT_POSITIVE},
        {1, "0.0.0", "1.0.0", FMT_OUT_POSITIVE},
        // A percent sign alone still shows the number.
        {0.5, "%", "50%", FMT_OUT_POSITIVE},
        {-0.5, "%", "-50%", FMT_OUT_NEGATIVE},
        {0.5, "\"x\"%", "x50%", FMT_OUT_POSITIVE},
        {0, "%", "0%", FMT_OUT_ZERO},
        // Sections of text alone show only their text.
        {5, "\"pos\";\"neg\"", "pos", FMT_OUT_POSITIVE},
        {-5, "\"pos\";\"neg\"", "neg", FMT_OUT_NEGATIVE},
    };
    for (const auto& c : cases) {
        int16_t flags = 0;
        EXPECT_EQ(Double(c.value, c.format, &flags), c.text) << c.format << " " << c.value;
        EXPECT_EQ(flags, c.flags) << c.format << " " << c.value;
    }
}

// The integer placeholders set how many digits stand before the point: 123456 with three of them
// becomes 123.456 * 10^3, shown as 123.5E+3. "E+" shows either sign of the exponent, while "E-"
// shows only a minus.
TEST_F(NumberTest, Exponents) {
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {1234, "0.00E+00", "1.23E+03"},
        {0.001234, "0.00E+00", "1.23E-03"},
        {0, "0.00E+00", "0.00E+00"},
        {-1234, "0.00E+00", "-1.23E+03"},
        {1234, "0.00e-00", "1.23e03"},
        {0.001234, "0.00E-0", "1.23E-3"},
        {123456, "##0.0E+0", "123.5E+3"},
        {1.5e100, "0.0E+0", "1.5E+100"},
        // Without a point the integer digits end before the exponent letter.
        {5000, "0E+0", "5E+3"},
        {5000, "0E+00", "5E+03"},
        {-12345, "00E+00", "-12E+03"},
        // No integer placeholder: the mantissa's digits go after the point.
        {1234, "E+0", "E+4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Double(c.value, c.format), c.text) << c.format << " " << c.value;
}

TEST_F(NumberTest, ValueTypes) {
    EXPECT_EQ(Render<int32_t>(FMT_LONG, -1234567, "#,##0"), "-1,234,567");
    EXPECT_EQ(Render<int16_t>(FMT_INTEGER, -32768, "0"), "-32768");
    EXPECT_EQ(Render<float>(FMT_FLOAT, 2.5f, "0.00"), "2.50");
    // Packed decimal: one digit per half-byte with the sign in the last, so 12 34 5D reads as
    // 12345, negative, and scale 2 makes it -123.45.
    BYTE digits[3] = {0x12, 0x34, 0x5D};
    TDecimalData dec = {digits, 5, 2};
    int16_t flags = 0;
    EXPECT_EQ(Render(FMT_DECIMAL, dec, "#,##0.00", &flags), "-123.45");
    EXPECT_EQ(flags, FMT_OUT_NEGATIVE);
    // Texts and unknown types give nothing and no flags.
    for (int16_t type : {int16_t(FMT_FIXEDTEXT), int16_t(FMT_VARTEXT), int16_t(0), int16_t(11)}) {
        // flags still holds the negative flag from the decimal above, so a zero here shows that
        // the call cleared it.
        EXPECT_EQ(Render(type, 5.0, "0", &flags), "") << type;
        EXPECT_EQ(flags, 0) << type;
    }
    // Filled beforehand, so an empty text proves that the call wrote to the buffer.
    char out[8] = "x";
    EXPECT_EQ(engine->FormatData(FMT_DOUBLE, nullptr, out, "0"), 0);
    EXPECT_STREQ(out, "");
}

TEST_F(NumberTest, Currency) {
    Intl(kUsIntl, "sCurrency=DM\n");
    EXPECT_EQ(Double(1234, "DM #,##0"), "DM 1,234");
    EXPECT_EQ(Double(1234, "#,##0 DM"), "1,234 DM");
    EXPECT_EQ(Double(5, "$0"), "$5");
    // Puts the plain US settings back, without DM as the currency.
    Intl(kUsIntl);
    EXPECT_EQ(Double(5, "$0.00"), "$5.00");
}

TEST_F(NumberTest, GermanSettings) {
    // These settings swap the roles of "." and "," in the format as well as in the output.
    Intl(kGermanIntl);
    EXPECT_EQ(Double(1234567.891, "#.##0,00"), "1.234.567,89");
    EXPECT_EQ(Double(-0.5, "0,0"), "-0,5");
    EXPECT_EQ(Double(1234, "#.##0 DM"), "1.234 DM");
    EXPECT_EQ(Double(0.5, ""), ",5");
}

TEST_F(NumberTest, DefaultRendering) {
    EXPECT_EQ(Double(0.5, ""), ".5");
    EXPECT_EQ(Double(1500, ""), "1500");
    EXPECT_EQ(Double(12.25, "default"), "12.25");
    // A float is shown to float precision: ".1", not the longer expansion 0.1f has as a double.
    EXPECT_EQ(Render<float>(FMT_FLOAT, 0.1f, nullptr), ".1");
    EXPECT_EQ(Render<int16_t>(FMT_INTEGER, -12, "default"), "-12");
    // The minus comes before the literal text, and a negative section with the default word gets
    // one too, hence "-neg 7" below.
    EXPECT_EQ(Long(-7, "(default)"), "-(7)");
    EXPECT_EQ(Long(7, "\"n=\"default;\"neg \"default"), "n=7");
    EXPECT_EQ(Long(-7, "\"n=\"default;\"neg \"default"), "-neg 7");
    // Packed decimals show their scale.
    BYTE digits[3] = {0x00, 0x30, 0x0C};
    TDecimalData dec = {digits, 4, 2};
    EXPECT_EQ(Render(FMT_DECIMAL, dec, ""), "3.00");
    // The digits are 0, 3, 0 and D marks a minus: -30 at scale 2. The zero before the point is
    // kept here, unlike the ".5" of a double.
    BYTE even[2] = {0x03, 0x0D};
    TDecimalData small = {even, 2, 2};
    EXPECT_EQ(Render(FMT_DECIMAL, small, "\\#default"), "-#0.30");
}

TEST_F(NumberTest, ConvertNumberToString) {
    char out[TDoFormat::FMT_CONV_MAXTEXT];
    // The value is passed on as an untyped pointer, so the argument's type must match the kind:
    // 1500.0 and not 1500 for a double.
    auto conv = [&](int16_t kind, auto value) {
        TDoFormat::ConvertNumberToString(kind, &value, out);
        return std::string(out);
    };
    EXPECT_EQ(conv(FMT_CONV_DOUBLE, 0.5), ".5");
    EXPECT_EQ(conv(FMT_CONV_DOUBLE, 1500.0), "1500");
    EXPECT_EQ(conv(FMT_CONV_DOUBLE, 12.25), "12.25");
    EXPECT_EQ(conv(FMT_CONV_DOUBLE, 0.0), "0");
    EXPECT_EQ(conv(FMT_CONV_DOUBLE, -0.0123), "-.0123");
    EXPECT_EQ(conv(FMT_CONV_FLOAT, 1.0e10f), "10000000000");
    EXPECT_EQ(conv(FMT_CONV_LDOUBLE, 1.25L), "1.25");
    EXPECT_EQ(conv(FMT_CONV_DOUBLE, 1e300).size(), 301u);
    EXPECT_EQ(conv(int16_t(999), 1.0), "");
    EXPECT_EQ(conv(FMT_CONV_DOUBLE, std::numeric_limits<double>::infinity()), "inf");
}

// The two counts are digits before and after the point, and the exponent makes up for the shift:
// 1234 is 1.23e+3 with one integer digit, .12e+4 with none and 123.4e+1 with three.
TEST_F(NumberTest, Scientific) {
    char out[64];
    EXPECT_EQ(TDoFormat::lDouble2Scientific(1234.0L, out, 1, 2), 0);
    EXPECT_STREQ(out, "+1.23e+3");
    TDoFormat::lDouble2Scientific(1234.0L, out, 0, 2);
    EXPECT_STREQ(out, "+.12e+4");
    TDoFormat::lDouble2Scientific(1234.0L, out, 3, 1);
    EXPECT_STREQ(out, "+123.4e+1");
    TDoFormat::lDouble2Scientific(0.0L, out, 2, 1);
    EXPECT_STREQ(out, "+00.0e+0");
    TDoFormat::lDouble2Scientific(0.0L, out, 0, 1);
    EXPECT_STREQ(out, "+.0e+0");
    // A negative digit count answers 1 with an empty text.
    std::strcpy(out, "x");
    EXPECT_EQ(TDoFormat::lDouble2Scientific(1.0L, out, -1, 2), 1);
    EXPECT_STREQ(out, "");
    // Filled again, so the second empty text cannot be left over from the first call.
    std::strcpy(out, "x");
    EXPECT_EQ(TDoFormat::lDouble2Scientific(1.0L, out, 1, -2), 1);
    EXPECT_STREQ(out, "");
}

TEST_F(NumberTest, HugeValuesAndLongFormats) {
    // Every digit of the value, from its exact binary form.
    char exact[400];
    std::snprintf(exact, sizeof exact, "%.0f", 1e300);
    EXPECT_EQ(Double(1e300, "0"), exact);
    std::string grouped = Double(-1e300, "#,##0.00");
    // One sign, 301 digits, 100 separators and ".00" make 405 characters.
    EXPECT_EQ(grouped.size(), 1u + 301 + 100 + 3);
    EXPECT_EQ(grouped.substr(0, 6), "-1,000");
    // The output is bounded: 511 characters and the zero.
    std::string suffix = "#,##0.00\"" + std::string(98, 'x') + "\"";
    // 309 digits, 102 separators and ".00" make 414. The 98 letters of the suffix would bring that
    // to 512, one more than the bound.
    EXPECT_EQ(Double(1.7e308, "#,##0.00").size(), 414u);
    EXPECT_EQ(Double(1.7e308, suffix.c_str()).size(), 511u);
    long double big = 1e4000L;
    EXPECT_EQ(Render(FMT_DOUBLE, 1e308, "0").size(), 309u);
    engine->SetFormat("0");
    // FMT_DOUBLE carries only a double, so a long double of 4001 digits goes straight to
    // FormatlDouble. SetFormat has to come first, since the section is taken from the format it
    // reads.
    engine->FormatlDouble(big, const_cast<TFormatInfo*>(&engine->GetSection(0)));
    EXPECT_EQ(std::strlen(engine->GetOutputText()), 511u);
    // Many fraction digits.
    std::string many = "0." + std::string(90, '0') + "?" + std::string(89, '0');
    std::string third = Double(1.0 / 3, many.c_str());
    // "0." and 180 places: 90 zeros, the question mark and 89 more zeros.
    EXPECT_EQ(third.size(), 182u);
    EXPECT_EQ(third.substr(0, 20), "0.333333333333333314");
    // A long format of literals.
    std::string lits = "0";
    for (int i = 0; i < 126; ++i)
        lits += "\\x";
    EXPECT_EQ(Double(5, lits.c_str()), "5" + std::string(126, 'x'));
}

// The text for a non-finite value replaces the whole picture, decimals and exponent included,
// while the flags still tell the sign of an infinity.
TEST_F(NumberTest, NonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    int16_t flags = 0;
    EXPECT_EQ(Double(inf, "#,##0.00", &flags), "inf");
    EXPECT_EQ(flags, FMT_OUT_POSITIVE);
    EXPECT_EQ(Double(-inf, "0.00E+00", &flags), "-inf");
    EXPECT_EQ(flags, FMT_OUT_NEGATIVE);
    EXPECT_EQ(Double(std::nan(""), "0"), "nan");
    EXPECT_EQ(Double(-inf, ""), "-inf");
}

TEST_F(NumberTest, OutputDetails) {
    int16_t flags = 0;
    // Receives an array that the caller must release with delete[], or nullptr when the section
    // has no blanks.
    char* blanks = nullptr;
    char out[512];
    Long(5, "_)0;(0)");
    EXPECT_EQ(engine->GetOutputDetails(&flags, &blanks, out), 0);
    EXPECT_EQ(flags, FMT_OUT_POSITIVE);
    EXPECT_STREQ(out, "5");
    ASSERT_NE(blanks, nullptr);
    EXPECT_STREQ(blanks, "0)");
    delete[] blanks;

    // The negative section has no blanks.
    Long(-5, "_)0;(0)");
    // A pointer that is not null, so that finding nullptr afterwards shows the call has set it.
    blanks = reinterpret_cast<char*>(1);
    engine->GetOutputDetails(&flags, &blanks, nullptr);
    EXPECT_EQ(blanks, nullptr);
    EXPECT_EQ(flags, FMT_OUT_NEGATIVE);

    Long(0, "0;0;_(_$0_-");
    engine->GetOutputDetails(nullptr, &blanks, nullptr);
    ASSERT_NE(blanks, nullptr);
    // The three underscored characters follow the leading 0 in the order of the format.
    EXPECT_STREQ(blanks, "0($-");
    delete[] blanks;

    // A date leaves no flags and no blanks.
    DateTime("1995-07-04 09:05:03.000000", "_)dd");
    // flags still holds the negative flag from the second rendering, so the zero has to come from
    // this call.
    engine->GetOutputDetails(&flags, &blanks, nullptr);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(blanks, nullptr);
}

} // namespace
