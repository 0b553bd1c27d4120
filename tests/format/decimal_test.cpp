// Packed decimals, number texts typed by a user, and date texts.
#include "fmtfixture.h"
#include <require.h>

#include <datepic.h>

#include <clocale>
#include <cmath>
#include <locale.h>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

namespace {

// Two upper-case hex digits for each byte, so a packed decimal reads as its digits followed by its
// sign.
std::string Hex(const BYTE* b, size_t n) {
    std::string s;
    char buf[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", b[i]);
        s += buf;
    }
    return s;
}

// The p digits and the sign take a half-byte each, which needs p / 2 + 1 bytes: 3 for both p = 5
// and p = 4, the latter with a leading zero. The 0xEE fill makes a byte that was not written show
// up as EE.
std::string Packed(double x, uint16_t p, uint16_t s, int16_t* rc = nullptr) {
    std::vector<BYTE> b(p / 2 + 1, 0xEE);
    int16_t r = TDoFormat::lDouble2Decimal(x, b.data(), p, s);
    if (rc) *rc = r;
    return Hex(b.data(), b.size());
}

// The last half-byte is the sign, C for plus and D for minus, and the decimal point is not stored.
// With scale 2, -123.45 becomes the digits 12345 and a D.
TEST(PackedDecimal, FromNumbers) {
    const struct {
        double x;
        uint16_t p, s;
        const char* hex;
    } cases[] = {
        {-123.45, 5, 2, "12345D"}, {1234, 4, 0, "01234C"},
        {123.456, 5, 2, "12346C"}, // the third fraction digit carries
        {-0.004, 5, 2, "00000D"},  // a zero magnitude keeps its sign
        {0.125, 3, 2, "013C"},     // halves go up
        {-2.5, 1, 0, "3D"},        {0, 1, 0, "0C"},
        {99.995, 5, 2, "10000C"}, // the double lies just above the half
        {1.005, 3, 2, "100C"},    // and this one just below
        {0, 0, 0, "0C"},          // no digits at all: nothing but the sign
    };
    for (const auto& c : cases) {
        int16_t rc = -1;
        EXPECT_EQ(Packed(c.x, c.p, c.s, &rc), c.hex) << c.x;
        EXPECT_EQ(rc, 0) << c.x;
    }
    // Double2Decimal writes the same.
    BYTE b[3];
    // The variant without the l must produce the same bytes for a value that fits.
    EXPECT_EQ(TDoFormat::Double2Decimal(-123.45, b, 5, 2), 0);
    EXPECT_EQ(Hex(b, 3), "12345D");
}

TEST(PackedDecimal, ValuesThatDoNotFit) {
    // Never a half-byte above 9: the largest magnitude with the value's sign.
    const double inf = std::numeric_limits<double>::infinity();
    // With five digits and scale 2 the largest magnitude is 999.99. The value 999.995 rounds up to
    // 1000.00, which needs a sixth digit, so it is cut back like the larger ones. A NaN comes out
    // as the positive maximum.
    const struct {
        double x;
        const char* hex;
    } cases[] = {
        {1000.0, "99999C"}, {-1e300, "99999D"}, {999.995, "99999C"},
        {inf, "99999C"},    {-inf, "99999D"},   {std::nan(""), "99999C"},
    };
    for (const auto& c : cases) {
        int16_t rc = 0;
        EXPECT_EQ(Packed(c.x, 5, 2, &rc), c.hex) << c.x;
        EXPECT_EQ(rc, 1) << c.x;
    }
    BYTE b[3];
    // The same cut happens here, but the return value is 0, so a caller who needs to know about it
    // has to use lDouble2Decimal, which returns 1.
    EXPECT_EQ(TDoFormat::Double2Decimal(1e10, b, 5, 2), 0);
    EXPECT_EQ(Hex(b, 3), "99999C");
}

TEST(PackedDecimal, RefusedArguments) {
    BYTE b[3] = {0xEE, 0xEE, 0xEE};
    EXPECT_EQ(TDoFormat::lDouble2Decimal(1.0L, nullptr, 5, 2), 1);
    // A scale above the precision is refused before anything is written, as the untouched EE bytes
    // show.
    EXPECT_EQ(TDoFormat::lDouble2Decimal(1.0L, b, 2, 3), 1);
    EXPECT_EQ(Hex(b, 3), "EEEEEE");
    long double r = 5;
    EXPECT_EQ(TDoFormat::Decimal2lDouble(nullptr, &r, 5, 2), 1);
    // On a refusal the result is set to zero, so the 5 stored beforehand must be gone.
    EXPECT_EQ(r, 0);
    r = 5;
    EXPECT_EQ(TDoFormat::Decimal2lDouble(b, &r, 2, 3), 1);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(TDoFormat::Decimal2lDouble(b, nullptr, 5, 2), 1); // writes nothing
}

TEST(PackedDecimal, ToNumbers) {
    // The digits 12345 with sign D; scale 2 makes them -123.45.
    const BYTE neg[] = {0x12, 0x34, 0x5D};
    long double r = 0;
    EXPECT_EQ(TDoFormat::Decimal2lDouble(neg, &r, 5, 2), 0);
    EXPECT_EQ(r, -12345.0L / 100);
    const BYTE even[] = {0x01, 0x23, 0x4C};
    EXPECT_EQ(TDoFormat::Decimal2lDouble(even, &r, 4, 0), 0);
    EXPECT_EQ(r, 1234);
    // A sign half-byte of F is read as plus.
    const BYTE otherSign[] = {0x1F};
    EXPECT_EQ(TDoFormat::Decimal2lDouble(otherSign, &r, 1, 0), 0);
    EXPECT_EQ(r, 1);
    // A high half-byte above 9 in a pair or in the last byte fails.
    const BYTE badPair[] = {0x12, 0xA4, 0x5C};
    const BYTE badLast[] = {0x12, 0x34, 0xAC};
    for (const BYTE* bad : {badPair, badLast}) {
        r = 5;
        EXPECT_EQ(TDoFormat::Decimal2lDouble(bad, &r, 5, 2), 1);
        EXPECT_EQ(r, 0);
    }
    double d = 7;
    // Unlike Decimal2lDouble, this one returns 0 even for bad digits. The zero result is then the
    // same as that of a genuine zero.
    EXPECT_EQ(TDoFormat::Decimal2Double(badPair, &d, 5, 2), 0);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(TDoFormat::Decimal2Double(neg, &d, 5, 2), 0);
    EXPECT_EQ(d, -123.45);
}

// Every packed value agrees with Python's decimal: the exact value of the
// double, rounded half up to the scale.
TEST(PackedDecimal, AgreesWithPythonDecimal) {
    const std::string dir = win16test::WindowsDir();
    const std::string in = dir + "/values.txt", out = dir + "/packed.txt";
    // The fixed seed gives the same cases on each run.
    std::mt19937_64 rng(1995);
    std::ofstream values(in);
    struct Case {
        double x;
        uint16_t p, s;
    };
    std::vector<Case> cases;
    for (int i = 0; i < 3000; ++i) {
        // Precision runs from 1 to 18 and scale from 0 up to the precision, so no case is refused
        // for its arguments.
        uint16_t p = static_cast<uint16_t>(1 + rng() % 18);
        uint16_t s = static_cast<uint16_t>(rng() % (p + 1));
        double x;
        switch (i % 4) {
        case 0: // any magnitude that might fit
            // Shifting by 11 leaves 53 bits, which a double holds exactly; ldexp then scales by a
            // power of two without rounding.
            x = std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 70));
            break;
        case 1: // exact halves at the scale's next digit: odd / 2^(s + 1)
            // An odd number over 2^(s + 1) has exactly s + 1 decimal places, the last of them a 5.
            // For s = 2, 1/8 = 0.125 is such a tie.
            x = std::ldexp(static_cast<double>(2 * (rng() % 100000) + 1), -(s + 1));
            break;
        case 2: // short decimal texts, as typed
            x = static_cast<double>(rng() % 10000000) / std::pow(10.0, rng() % 8);
            break;
        default:
            x = static_cast<double>(rng() % 1000) / 8;
            break;
        }
        if (rng() % 2) x = -x;
        cases.push_back({x, p, s});
        char line[64];
        // Seventeen significant digits are enough for Python to rebuild the identical double.
        std::snprintf(line, sizeof line, "%.17g %u %u\n", x, p, s);
        values << line;
    }
    // The file must be flushed before the Python process opens it.
    values.close();
    // For each value the script prints the expected half-bytes and the decimal text. The text is
    // left empty when the value does not fit, and a negative value rounded to zero keeps its
    // minus, as in "-0.00".
    const std::string script = R"(
import sys
from decimal import Decimal, ROUND_HALF_UP, getcontext
getcontext().prec = 1000
for line in open(sys.argv[1]):
    t, p, s = line.split(); x = float(t); p = int(p); s = int(s)
    q = abs(Decimal(x)).quantize(Decimal(1).scaleb(-s), rounding=ROUND_HALF_UP)
    n = int(q.scaleb(s))
    digits = '9' * p if n >= 10 ** p else str(n).rjust(p, '0')
    if p == 0: digits = ''
    nib = ('0' if p % 2 == 0 else '') + digits + ('D' if x < 0 else 'C')
    text = ('-' if x < 0 and n < 10 ** p else '') + (format(Decimal(n).scaleb(-s), 'f') if n < 10 ** p else '')
    print(nib, text)
)";
    std::ofstream(dir + "/packed.py") << script;
    std::string cmd = "/usr/bin/python3 " + dir + "/packed.py " + in + " > " + out + " 2>&1";
    if (std::system(cmd.c_str()) != 0) KJ_MISSING("/usr/bin/python3 with decimal did not run");
    std::ifstream expected(out);
    std::string hex, text, line;
    size_t i = 0;
    int mismatches = 0;
    for (; std::getline(expected, line) && i < cases.size(); ++i) {
        std::istringstream fields(line);
        fields >> hex;
        // When the line has no second field the extraction fails and leaves the string alone, so
        // without this the text of an earlier line would be compared.
        text.clear();
        fields >> text;
        const Case& c = cases[i];
        std::vector<BYTE> b(c.p / 2 + 1);
        TDoFormat::Double2Decimal(c.x, b.data(), c.p, c.s);
        // The count goes up on a mismatch alone, and the message is limited to the first nine.
        if (Hex(b.data(), b.size()) != hex && ++mismatches < 10)
            ADD_FAILURE() << c.x << " p " << c.p << " s " << c.s << ": " << Hex(b.data(), b.size())
                          << " not " << hex;
        if (text.empty()) continue; // did not fit
        // And back: the digits read as the value they stand for.
        long double r = 0;
        ASSERT_EQ(TDoFormat::Decimal2lDouble(b.data(), &r, c.p, c.s), 0);
        char back[64];
        // Printing with the scale's number of places gives the same form as Python's text, so the
        // two can be compared as strings. A negative zero must survive the way back for its minus
        // to match.
        std::snprintf(back, sizeof back, "%.*Lf", c.s, r);
        if (back != text && ++mismatches < 10)
            ADD_FAILURE() << c.x << " p " << c.p << " s " << c.s << ": read " << back << " not "
                          << text;
    }
    // If the output ended early, zero mismatches would prove little.
    EXPECT_EQ(i, cases.size());
    EXPECT_EQ(mismatches, 0);
}

// The cleaning drops currency signs, group commas, letters and brackets. Zeros at the end of a
// fraction go too, even before an exponent, but the point stays: "12.00" becomes "12.". Zeros of a
// whole number stay, and brackets do not make a value negative.
TEST(NumberText, CleanBuffer) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"1.500e3", "1.5e3"},    {"12.50", "12.5"}, {"12.00", "12."},
        {"$1,234.50", "1234.5"}, {"(12)", "12"},    {"1.0E+05", "1.E+05"},
        {"100", "100"},          {"abc", ""},       {" - 7 DM", "-7"},
    };
    for (const auto& c : cases) {
        char buf[32];
        // The text is changed in place, so it is copied out of the literal first.
        std::strcpy(buf, c.in);
        EXPECT_EQ(TDoFormat::CleanBuffer(buf), 0);
        EXPECT_STREQ(buf, c.out) << c.in;
    }
    EXPECT_EQ(TDoFormat::CleanBuffer(nullptr), 0);
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. A value too large for the type
// keeps its low bits: 70000 - 65536 = 4464, and further down 4294967297 - 2^32 = 1. A text that
// reads as infinite gives 0 as an integer.
TEST(NumberText, Conversions) {
    int16_t i = 99;
    const struct {
        const char* text;
        int16_t value;
    } ints[] = {{"-2.4", -2}, {"2.5", 3}, {"-2.5", -3},    {"1,234", 1234}, {"$(12)", 12},
                {"", 0},      {"x", 0},   {"70000", 4464}, {"-1e99999", 0}, {"3e2", 300}};
    for (const auto& c : ints) {
        EXPECT_EQ(TDoFormat::String2Integer(c.text, &i), 0);
        EXPECT_EQ(i, c.value) << c.text;
    }
    int32_t l = 0;
    // The fraction rounds away, which leaves exactly the smallest 32-bit value.
    TDoFormat::String2Long("-2147483648.4", &l);
    EXPECT_EQ(l, INT32_MIN);
    TDoFormat::String2Long("4294967297", &l);
    EXPECT_EQ(l, 1);
    double d = 5;
    TDoFormat::String2Double("", &d);
    EXPECT_EQ(d, 0);
    TDoFormat::String2Double("1,234.5e1 kg", &d);
    // The comma and the unit are dropped, and the exponent is applied: 1234.5 * 10 = 12345.
    EXPECT_EQ(d, 12345);
    TDoFormat::String2Double("1e999", &d);
    // For floating-point results a value out of range becomes an infinity with its sign, unlike
    // the integer conversions.
    EXPECT_EQ(d, std::numeric_limits<double>::infinity());
    float f = 5;
    TDoFormat::String2Float("-1e300", &f);
    EXPECT_EQ(f, -std::numeric_limits<float>::infinity());
    TDoFormat::String2Float("0.25", &f);
    EXPECT_EQ(f, 0.25f);
    // Only the first 79 characters count.
    std::string longText = std::string(78, '1') + "23";
    // The text has 80 characters, 78 ones, a 2 and a 3. Reading the last one too would make the
    // value about ten times larger.
    TDoFormat::String2Double(longText.c_str(), &d);
    EXPECT_EQ(d, std::strtod((std::string(78, '1') + "2").c_str(), nullptr));
    // Null texts and results do nothing.
    EXPECT_EQ(TDoFormat::String2Integer(nullptr, &i), 0);
    EXPECT_EQ(TDoFormat::String2Long("5", nullptr), 0);
}

class DateTextTest : public EngineTest {
protected:
    // The override replaces the base set-up, so that has to be called by hand. The date unit is
    // then restarted, which gives the tests below its starting defaults.
    void SetUp() override {
        EngineTest::SetUp();
        DateUnitStartup();
    }
};

TEST_F(DateTextTest, Date2Double) {
    double d = 0;
    EXPECT_EQ(engine->Date2Double("1995-07-04 09:05:03.250000", &d), 0);
    // The result is the day number, here 144455. The time of day does not add a fraction.
    EXPECT_EQ(d, DMYTODATE(4, 7, 1995));
    engine->Date2Double("1995-02-30", &d);
    EXPECT_EQ(d, -1);
    // Too short for the picture: the unit's default month and year.
    const TDateIntlInfo* intl = GetDateIntlInfo();
    engine->Date2Double("1995-07", &d);
    // The missing day counts as the 1st. The month and year come from the unit's defaults and not
    // from the "1995-07" that was given.
    EXPECT_EQ(d, DMYTODATE(1, intl->nDefaultMonth, intl->nDefaultYear));
}

TEST_F(DateTextTest, DateString2DateString) {
    char out[32];
    // The source text comes first, then the output buffer, the picture to read with and the
    // picture to write with.
    EXPECT_EQ(engine->DateString2DateString("07/04/95", out, "mm/dd/yy", "yyyy-mm-dd"), 0);
    EXPECT_STREQ(out, "1995-07-04");
    engine->DateString2DateString("04 Jul 1995", out, "dd nnn yyyy", "DD/MM/yyyy");
    EXPECT_STREQ(out, "4/7/1995"); // packed
    // A date that cannot be read leaves blanks for the digits and keeps the separators of the
    // output picture.
    engine->DateString2DateString("99/99/99", out, "mm/dd/yy", "mm/dd/yy");
    EXPECT_STREQ(out, "  /  /  ");
}

} // namespace

namespace {

// Packed decimals and rendered numbers come out the same whatever the
// process's locale says of the decimal point.
TEST(PackedDecimal, AndRenderedNumbersIgnoreACommaLocale) {
    locale_t comma = static_cast<locale_t>(0);
    // The spelling of the locale's name differs between systems; the first one that is installed
    // is taken.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        if ((comma = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0)))) break;
    if (!comma) KJ_MISSING("no locale with a decimal comma (scripts/setup makes de_DE.UTF-8)");
    // The reference values and the engine are made before the switch, so they come from the
    // process's usual locale.
    const std::string plain = Packed(1234.5, 9, 2);
    const std::string tie = Packed(0.125, 5, 2);
    TDoFormat engine;
    char want[64], got[64];
    const double half = 2.5e-7;
    engine.FormatData(FMT_DOUBLE, &half, want, "0.0000000");
    // uselocale changes the calling thread alone and returns the locale to go back to.
    locale_t former = uselocale(comma);
    // Copied into a string at once, because the pointer from localeconv does not outlast the
    // locale.
    const std::string point = localeconv()->decimal_point;
    const std::string plainThere = Packed(1234.5, 9, 2);
    const std::string tieThere = Packed(0.125, 5, 2);
    engine.FormatData(FMT_DOUBLE, &half, got, "0.0000000");
    uselocale(former);
    // The locale can be freed only after the thread has left it.
    freelocale(comma);
    // The checks wait until the former locale is back, so a fatal failure cannot leave the comma
    // in force for later tests. This one makes sure the locale really had a comma.
    ASSERT_EQ(point, ",");
    EXPECT_EQ(plainThere, plain);
    // 1234.50 as nine digits with two places is 000123450, followed by the plus sign C.
    EXPECT_EQ(plain, "000123450C");
    EXPECT_EQ(tieThere, tie);
    EXPECT_STREQ(got, want);
}

} // namespace
