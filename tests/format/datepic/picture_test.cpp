/*
 * Checks dates written by a picture and read back by one. A field is a run of one letter, and
 * unpacked text has the length of its picture, so the reader finds each field at the place of its
 * run. A text of another length counts as having no fields, and absent fields fall back on day 1
 * and on the month and year of the unit's start. The fixture's helpers give the writer a buffer
 * just one character longer than the picture, which leaves no room for longer results.
 */
#include <cstring>

#include "datetest.h"

namespace {

using DatePictures = DateUnit;

TEST_F(DatePictures, WritesFieldsByThePicture) {
    Intl("sDate=.\n");
    struct Case {
        const char* picture;
        bool pack;
        const char* text;
    } cases[] = {
        {"mm/dd/yy", false, "07.04.95"},
        {"MM/DD/yy", false, " 7. 4.95"},
        {"MM/DD/yy", true, "7.4.95"},
        {"nnn dd yyyy", false, "Jul 04 1995"},
        {"NNN dd yyyy", false, "JUL 04 1995"},
        {"nNN", false, "JUL"}, // names keep their own case at n
        {"Nnn", false, "NJu"}, // the run of the lower-case letter
        {"nnnnnnnnn dd", false, "July      04"},
        {"nnnnnnnnn dd", true, "July 04"},
        {"WWWWWWWWW, yyyy", true, "TUESDAY, 1995"},
        {"wwww", false, "Tues"},
        {"YYYYYY", true, "  1995"}, // Y is not packed
        {"yyyyyy", false, "001995"},
        {"y", false, "5"},
        {"dd dd", false, "04 dd"}, // only the first run is a field
        {"DD dd", false, "DD 04"}, // the lower-case letter is searched first
        {"Dd", false, "D4"},
        {"yyyy-mm-dd", false, "1995-07-04"},
        {"<d>", false, "<4>"},
        {"", false, ""},
    };
    // Lower-case number fields fill with zeroes and upper-case ones with blanks; a run shorter
    // than the number keeps the last digits, so "y" gives 5. In "Nnn" the field is the run "nn",
    // which gives "Ju", and the N stays as text. A "/" becomes the separator set above, while "-"
    // is copied as it stands.
    for (const Case& c : cases)
        EXPECT_EQ(Write(c.picture, 4, 7, 1995, c.pack), c.text) << c.picture;
    EXPECT_EQ(Write("mm/dd/yy", 4, 7, 95), "07.04.95");
    // The short year is completed before writing, so a four-digit field shows 1995 and not 0095.
    EXPECT_EQ(Write("yyyy", 4, 7, 95), "1995");
}

TEST_F(DatePictures, RunsLongerThanTheNumberTextAreFilledToo) {
    std::string picture(300, 'y'), text = Write(picture, 4, 7, 1995);
    // The year takes the last 4 of 300 places and zeroes the other 296. Such runs go far beyond
    // any name or number, so the fill must follow the picture's length.
    EXPECT_EQ(text, std::string(296, '0') + "1995");
    std::string name(100, 'N');
    EXPECT_EQ(Write(name, 4, 7, 1995), "JULY" + std::string(96, ' '));
    EXPECT_EQ(Write(name, 4, 7, 1995, true), "JULY");
}

TEST_F(DatePictures, InvalidDatesWriteTheirFieldsAndNoNames) {
    // 30 February has no weekday, so the name is left blank at its full width, but the numbers are
    // written as given.
    EXPECT_EQ(Write("mm/dd/yyyy www", 30, 2, 1995), "02/30/1995    ");
    EXPECT_EQ(Write("nnn", 4, 13, 1995), "   ");
    EXPECT_EQ(Write("mm/dd", -5, -5, 1995), "-5/-5");
}

TEST_F(DatePictures, TheEmptyDateKeepsOnlySeparatorsAndLiterals) {
    Intl("sDate=-\nsLongDate=dddd', 'd MMMM yyyy\n");
    // Any day number outside the valid range, here -1, -7 and one past the last day, is written as
    // the empty date. Its blanks keep the picture's width even when packing is asked for, so the
    // text still lines up with the picture.
    EXPECT_EQ(WriteDate("mm/dd/yy", -1), "  -  -  ");
    EXPECT_EQ(WriteDate("MM/DD/YY nnn www", -1, true), "  -  -          "); // never packed
    EXPECT_EQ(WriteDate("ff<>", -1), ", <>");
    EXPECT_EQ(WriteDate("mm/dd/yy", -7), "  -  -  ");
    EXPECT_EQ(WriteDate("mm/dd/yy", 876582), "  -  -  ");
    EXPECT_EQ(WriteDate("dd/mm/yyyy", DMYTODATE(4, 7, 1995)), "04-07-1995");
}

TEST_F(DatePictures, ReadsATextByThePicture) {
    win16test::SetNow(2001, 3, 9, 12, 0, 0);
    DateUnitStartup(); // default month and year: March 2001
    struct Case {
        const char* picture;
        const char* text;
        bool valid;
        int16_t d, m, y;
    } cases[] = {
        {"yyyy-mm-dd", "1995-07-04", true, 4, 7, 1995},
        {"yyyy-mm-dd", "1995-07-04 00:00", true, 1, 3, 2001}, // lengths differ
        {"yyyy-mm-dd", "1995-07", true, 1, 3, 2001},
        {"mm/dd/yy", "07/04/95", true, 4, 7, 95},
        {"MM/DD/yy", " 7/ 4/95", true, 4, 7, 95},
        {"MM/DD/YY", "7 /4 /95", true, 4, 7, 95},
        {"dd.mm", "04.07", true, 4, 7, 2001},
        {"yyyy", "1996", true, 1, 3, 1996},
        {"mm/dd/yy", "  /04/95", false, 4, -1, 95},
        {"mm/dd/yy", "07/  /95", false, -1, 7, 95},
        {"mm/dd/yy", "07/04/  ", false, 4, 7, -1},
        {"mm/dd/yy", "ab/04/95", false, 4, -1, 95},
        {"mm/dd/yy", "07/4x/95", false, -1, 7, 95},
        {"mm/dd/yy", "02/30/95", false, 30, 2, 95},
        {"mm/dd/yy", "13/01/95", false, 1, 13, 95},
        {"nnn dd yyyy", "jul 04 1995", true, 4, 7, 1995},
        {"NNN dd yyyy", "JUL 04 1995", true, 4, 7, 1995},
        {"nnn dd yyyy", "xyz 04 1995", false, 4, -1, 1995},
        {"nnn dd yyyy", "    04 1995", false, 4, -1, 1995},
        {"nnnnnnnnn dd yyyy", "Ju ly     04 1995", true, 4, 7, 1995},
        {"nnnnnnnnn dd yyyy", "June      04 1995", true, 4, 6, 1995},
        {"nn mm dd yyyy", "ju 07 04 1995", true, 4, 6, 1995},     // the name wins, June first
        {"wwww dd mm yyyy", "Xxxx 04 07 1995", true, 4, 7, 1995}, // weekdays are not read
        {"mmmmm/dd/yyyy", "00007/04/1995", true, 4, 7, 1995},
        {"yyyyyy", "999999", false, 1, 3, -1},
        {"", "", true, 1, 3, 2001},
    };
    // A field that is there but cannot be read gives -1, while a field the picture lacks takes its
    // default and stays valid. The other fields are still returned, as with 30 February. Names may
    // contain blanks, and "ju" fits June before July. The year comes back as typed, 95, and is
    // completed only in DMYTODATE; 999999 is too large for int16_t and gives -1.
    for (const Case& c : cases) {
        // The 99s, which no case expects, show that the three outputs are written even when the
        // result is false.
        int16_t d = 99, m = 99, y = 99;
        EXPECT_EQ(DATESTRINGTODMY(c.picture, c.text, &d, &m, &y), c.valid)
            << c.picture << " " << c.text;
        EXPECT_EQ(d, c.d) << c.picture << " " << c.text;
        EXPECT_EQ(m, c.m) << c.picture << " " << c.text;
        EXPECT_EQ(y, c.y) << c.picture << " " << c.text;
        EXPECT_EQ(DATESTRINGTODATE(c.picture, c.text), c.valid ? DMYTODATE(c.d, c.m, c.y) : -1);
    }
    // The defaults are those of the load, not of later days.
    win16test::SetNow(2010, 8, 1, 0, 0, 0);
    EXPECT_EQ(DATESTRINGTODATE("yyyy-mm-dd", "x"), DMYTODATE(1, 3, 2001));
}

TEST_F(DatePictures, NullTextsDoNotRead) {
    int16_t d = 9, m = 9, y = 9;
    EXPECT_FALSE(DATESTRINGTODMY(nullptr, "07/04/95", &d, &m, &y));
    // Without a picture the fields are set to 0, not to the -1 of an unreadable field.
    EXPECT_EQ(d + m + y, 0);
    EXPECT_FALSE(DATESTRINGTODMY("mm/dd/yy", nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(DATESTRINGTODATE("mm/dd/yy", nullptr), -1);
    char buf[4] = "abc";
    // A null picture leaves an empty text in the buffer, while a null buffer is handed back as
    // null.
    EXPECT_STREQ(DMYTODATESTRING(buf, nullptr, 4, 7, 1995, TRUE), "");
    EXPECT_EQ(DMYTODATESTRING(nullptr, "mm", 4, 7, 1995, TRUE), nullptr);
    EXPECT_EQ(DATETODATESTRING(nullptr, "mm", 0, TRUE), nullptr);
}

TEST_F(DatePictures, BlankTexts) {
    struct Case {
        const char* picture;
        const char* text;
        bool blank;
    } cases[] = {
        {"mm/dd/yy", "  /  /  ", true},
        {"mm/dd/yy", "07/  /  ", false},
        {"mm/dd/yy", "  /  /95", false},
        {"mm/dd/yy", "x", true}, // lengths differ: every field absent
        {"nnn dd yyyy", "           ", true},
        {"nnn dd yyyy", "Jul        ", false},
        {"nnn dd yyyy", "xyz        ", false},
        {"dd", "  ", true},
        {"<>", "<>", true},
        {"mm/dd/yy", "ab/  /  ", false},
    };
    // Blank means that no field has anything typed in it, not that the date is invalid: "ab" and
    // "xyz" cannot be read but still count as filled. Separators and literals do not count.
    for (const Case& c : cases)
        EXPECT_EQ(DATESTRINGISBLANK(c.picture, c.text), c.blank) << c.picture << " " << c.text;
}

TEST_F(DatePictures, WrittenDatesReadBack) {
    const char* pictures[] = {"yyyy-mm-dd", "dd.mm.yyyy", "wwwwwwwww, nnnnnnnnn dd, yyyy",
                              "NNN DD YYYY", "MM/DD/yyyy"};
    // The pictures are written unpacked, because a packed text could be shorter than its picture
    // and would read as the default date. Nine letters hold the longest names, "September" and
    // "Wednesday". The step of 997 is not a multiple of 7, so the sample of 880 days per picture
    // moves through the weekdays.
    for (const char* picture : pictures)
        for (DayNumber n = 0; n <= 876581; n += 997) {
            std::string text = WriteDate(picture, n);
            ASSERT_EQ(DATESTRINGTODATE(picture, text.c_str()), n) << picture << " " << text;
        }
}

TEST_F(DatePictures, Today) {
    win16test::SetNow(1995, 7, 4, 9, 5, 3);
    char buf[16];
    EXPECT_STREQ(TODAYSTRING(buf, "yyyy-mm-dd", FALSE), "1995-07-04");
    EXPECT_STREQ(TODAYSTRING(buf, "DD/MM/yy", TRUE), "4/7/95");
    win16test::SetNow(4000, 1, 1, 0, 0, 0);
    // The year 4000 is past the last valid date, so today becomes the empty date and only the
    // hyphens remain.
    EXPECT_STREQ(TODAYSTRING(buf, "yyyy-mm-dd", FALSE), "    -  -  ");
}

TEST_F(DatePictures, Names) {
    char buf[DATEPIC_MAXNAME + 1];
    EXPECT_STREQ(DAYOFWEEKTOSTRING(buf, 0), "Sunday");
    EXPECT_STREQ(DAYOFWEEKTOSTRING(buf, 6), "Saturday");
    // Weekday 7 is what DAYOFWEEK returns for an invalid date, so its name must be empty and not a
    // read past the table. Weekdays run from 0 and months from 1, which makes month 0 invalid as
    // well.
    EXPECT_STREQ(DAYOFWEEKTOSTRING(buf, 7), "");
    EXPECT_STREQ(DAYOFWEEKTOSTRING(buf, 255), "");
    EXPECT_STREQ(MONTHTOSTRING(buf, 1), "January");
    EXPECT_STREQ(MONTHTOSTRING(buf, 12), "December");
    EXPECT_STREQ(MONTHTOSTRING(buf, 0), "");
    EXPECT_STREQ(MONTHTOSTRING(buf, 13), "");
    EXPECT_STREQ(MONTHTOSTRING(buf, -3), "");
    EXPECT_EQ(MONTHTOSTRING(nullptr, 1), nullptr);
}

} // namespace
