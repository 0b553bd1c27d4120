/*
 * Checks how the date unit takes its separators, AM/PM texts, pictures and names from WIN.INI and
 * WSINTL.INI, and how dates are then written and read with them. A test writes the file first and
 * reloads after, since the unit works from the settings it has loaded. The fixture restarts the
 * unit before each test, because a mere reload keeps names loaded earlier.
 */
#include <cstring>

#include "datetest.h"

namespace {

using DateSettings = DateUnit;

TEST_F(DateSettings, DefaultsWithoutWinIni) {
    const TDateIntlInfo* info = GetDateIntlInfo();
    EXPECT_EQ(info->cDateSep, '/');
    EXPECT_EQ(info->cTimeSep, ':');
    EXPECT_STREQ(info->szAM, "AM");
    EXPECT_STREQ(info->szPM, "PM");
    EXPECT_FALSE(info->bTimeLeadingZero);
    EXPECT_STREQ(info->szShortDate, "MM/dd/yy");
    EXPECT_STREQ(info->szLongDate, "wwww, nnnn dd, yyyy");
    // The name tables count from 0, so index 8 is the ninth month, while MONTHTOSTRING counts
    // months from 1. Day names start with Sunday.
    EXPECT_STREQ(info->szMonthNames[8], "September");
    EXPECT_STREQ(info->szDayNames[3], "Wednesday");
    // Reset puts the clock at 15 June 1994.
    EXPECT_EQ(info->nDefaultMonth, 6);
    EXPECT_EQ(info->nDefaultYear, 1994);
}

TEST_F(DateSettings, ReadFromWinIni) {
    Intl("iTLZero=1\nsTime=.\nsDate=-\ns1159=vorm.\ns2359=nachmittags\n"
         "sShortDate=dd-MM-yyyy\n");
    const TDateIntlInfo* info = GetDateIntlInfo();
    EXPECT_TRUE(info->bTimeLeadingZero);
    EXPECT_EQ(info->cTimeSep, '.');
    EXPECT_EQ(info->cDateSep, '-');
    EXPECT_STREQ(info->szAM, "vorm.");
    EXPECT_STREQ(info->szPM, "nachm"); // at most 5 characters
    // The separator in the picture is stored as "/", and writing replaces that by cDateSep. This
    // is how "dd-MM-yyyy" comes back with hyphens below.
    EXPECT_STREQ(info->szShortDate, "dd/MM/yyyy");
    char buf[16];
    // Upper-case MM fills with a blank, which packing removes.
    EXPECT_STREQ(DMYTODATESTRING(buf, info->szShortDate, 4, 7, 1995, FALSE), "04- 7-1995");
    EXPECT_STREQ(DMYTODATESTRING(buf, info->szShortDate, 4, 7, 1995, TRUE), "04-7-1995");
}

// An empty value counts as a missing one. A separator taken from it would be the null character
// and would end the written date after its first field.
TEST_F(DateSettings, AnEmptySeparatorKeepsTheDefault) {
    Intl("sDate=\nsTime=\n");
    EXPECT_EQ(GetDateIntlInfo()->cDateSep, '/');
    EXPECT_EQ(GetDateIntlInfo()->cTimeSep, ':');
    char buf[16];
    EXPECT_STREQ(DMYTODATESTRING(buf, "mm/dd/yy", 4, 7, 1995, FALSE), "07/04/95");
}

TEST_F(DateSettings, PicturesAreCutToTheirLimits) {
    Intl("sShortDate=" + std::string(40, 'd') + "\nsLongDate=" + std::string(50, 'y') + "\n");
    EXPECT_EQ(std::string(GetDateIntlInfo()->szShortDate), std::string(29, 'd'));
    EXPECT_EQ(std::string(GetDateIntlInfo()->szLongDate), std::string(39, 'y'));
    // Blanks inserted after points do not make it longer either.
    Intl("sLongDate=" + std::string(30, '.') + "\n");
    // Each of the 30 points gains a blank, which would make 60 characters; the limit of 39 has to
    // hold after the insertion.
    EXPECT_EQ(std::strlen(GetDateIntlInfo()->szLongDate), 39u);
}

TEST_F(DateSettings, LongDateLiteralsAndNames) {
    struct Case {
        const char* longDate;
        const char* picture;
        const char* f;
        const char* g;
        const char* h;
    } cases[] = {
        {"dddd', 'd'. 'MMMM' de 'yyyy", "wwwwffdggnnnnhhhhyyyy", ", ", ". ", " de "},
        {"d MMMM yyyy 'abcdefghij", "d nnnn yyyy ffffff", "abcdef", "", ""},
        {"'a'd'b'M'c'y'd'", "fdgMhy'd'", "a", "b", "c"},
        {"''dd", "dd", "", "", ""},
        {"dddd,d.MMM yyyy", "wwww, d. nnn yyyy", "", "", ""},
        {"d.M.yyyy.", "d. M. yyyy. ", "", "", ""},
        {"dd ddd MM MMM", "dd www MM nnn", "", "", ""},
    };
    // Day and month names become w and n, and up to three quoted literals move to szLiteral, each
    // marked in the picture by a run of f, g or h of its length: " de " becomes "hhhh". A literal
    // is cut to six characters, a fourth stays quoted in the picture, and an empty one takes no
    // place.
    for (const Case& c : cases) {
        Intl(std::string("sLongDate=") + c.longDate + "\n");
        const TDateIntlInfo* info = GetDateIntlInfo();
        EXPECT_STREQ(info->szLongDate, c.picture) << c.longDate;
        EXPECT_STREQ(info->szLiteral[0], c.f) << c.longDate;
        EXPECT_STREQ(info->szLiteral[1], c.g) << c.longDate;
        EXPECT_STREQ(info->szLiteral[2], c.h) << c.longDate;
    }
    Intl("sLongDate=dddd', 'd'. 'MMMM' de 'yyyy\n");
    char buf[40];
    // The names are cut to the four letters of their runs: Tuesday becomes "Tues", while July just
    // fits.
    EXPECT_STREQ(DMYTODATESTRING(buf, GetDateIntlInfo()->szLongDate, 4, 7, 1995, TRUE),
                 "Tues, 4. July de 1995");
}

TEST_F(DateSettings, NamesFromWsintlIni) {
    // Windows character set: M\xE4rz is "Maerz" with a-umlaut.
    win16test::WriteFile("WSINTL.INI", "[date names]\nm1=Januar\nm3=M\xE4rz\nm5=Mai\n"
                                       "m12=Dezember und noch viel mehr\n"
                                       "[day names]\nd1=Montag\nd6=Samstag\nd7=Sonntag\n");
    RESETINTERNATIONALINFO();
    char buf[DATEPIC_MAXNAME + 1];
    EXPECT_STREQ(MONTHTOSTRING(buf, 1), "Januar");
    EXPECT_STREQ(MONTHTOSTRING(buf, 2), "February");         // a missing key keeps the name
    EXPECT_STREQ(MONTHTOSTRING(buf, 12), "Dezember und no"); // at most 15 characters
    // The file numbers the days from d1 for Monday to d7 for Sunday, but the functions count from
    // 0 for Sunday, so d7 must land at 0.
    EXPECT_STREQ(DAYOFWEEKTOSTRING(buf, 0), "Sonntag");
    EXPECT_STREQ(DAYOFWEEKTOSTRING(buf, 1), "Montag");
    EXPECT_STREQ(DAYOFWEEKTOSTRING(buf, 2), "Tuesday");
    EXPECT_STREQ(DAYOFWEEKTOSTRING(buf, 6), "Samstag");

    char text[16];
    // Upper case follows the Windows character set, turning \xE4 into \xC4, and reading ignores
    // case for such letters too.
    EXPECT_STREQ(DMYTODATESTRING(text, "NNNN dd yyyy", 9, 3, 1995, FALSE), "M\xC4RZ 09 1995");
    EXPECT_EQ(DATESTRINGTODATE("nnnn dd yyyy", "m\xE4rz 09 1995"), DMYTODATE(9, 3, 1995));
    EXPECT_EQ(DATESTRINGTODATE("nnnn dd yyyy", "M\xC4RZ 09 1995"), DMYTODATE(9, 3, 1995));

    // The names loaded stay the defaults of a later reload.
    win16test::WriteFile("WSINTL.INI", "[date names]\nm2=Februar\n");
    RESETINTERNATIONALINFO();
    EXPECT_STREQ(MONTHTOSTRING(buf, 1), "Januar");
    EXPECT_STREQ(MONTHTOSTRING(buf, 2), "Februar");
    // The load starts again from the English names.
    DateUnitStartup();
    // The file no longer has m1, so "January" can only come from the English names put back at the
    // start.
    EXPECT_STREQ(MONTHTOSTRING(buf, 1), "January");
}

} // namespace
