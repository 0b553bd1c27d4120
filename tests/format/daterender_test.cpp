// Rendering dates and times, the default short date, default format
// proposals and the longest text of a date format.
#include "fmtfixture.h"

namespace {

// Day, month, hour, minute and second are single digits, so padded and unpadded fields differ, and
// day and month cannot be confused.
const char* const kJuly4 = "1995-07-04 09:05:03.250000";

class DateTest : public EngineTest {};

// The token mm stands for minutes beside hours and for the month elsewhere: the same text gives 05
// in "hh:mm:ss.ss" and 07 in "dd/mm/yyyy". With one fraction digit .25 is rounded up to .3. A text
// without a time part counts as not read and comes back unchanged.
TEST_F(DateTest, Fields) {
    const struct {
        const char* text;
        const char* format;
        const char* out;
    } cases[] = {
        {kJuly4, "dd/mm/yyyy", "04/07/1995"},
        {kJuly4, "d-mmm-yy", "4-Jul-95"},
        {kJuly4, "dddd", "Tuesday"},
        {kJuly4, "ddd, d mmmm yyyy", "Tue, 4 July 1995"},
        {kJuly4, "m/d/yy", "7/4/95"},
        {kJuly4, "hh:mm:ss.ss", "09:05:03.25"},
        {kJuly4, "h:m:s.s", "9:5:3.3"},
        {kJuly4, "h:mm:ss.ssssss", "9:05:03.250000"},
        {kJuly4, "h:mm AM/PM", "9:05 AM"},
        {kJuly4, "a/p", "a"},
        {kJuly4, "\"on \"dddd\\, mmm d", "on Tuesday, Jul 4"},
        {kJuly4, "yyyy-mm-dd\"T\"hh:mm", "1995-07-04T09:05"},
        {"1995-07-04 13:30:00.000000", "h:mm am/pm", "1:30 pm"},
        {"1995-07-04 23:59:00.000000", "hh:mm A/P", "11:59 P"},
        {"1995-07-04 00:15:00.000000", "h:mm AM/PM", "12:15 AM"}, // midnight
        {"1995-07-04 12:00:00.000000", "h:mm AM/PM", "12:00 PM"}, // noon
        {"1995-07-04 00:15:00.000000", "hh:mm", "00:15"},
        {"0005-01-02 00:00:00.000000", "yy/yyyy", "05/0005"},
        // Read but not valid: the fields as read, no weekday.
        {"1995-02-30 00:00:00.000000", "dddd dd mmm", " 30 Feb"},
        {"1995-13-01 00:00:00.000000", "mmmm mm", " 13"},
        // Not read: shown as it stands.
        {"not a date", "dd/mm/yy", "not a date"},
        {"1995-07-04", "dd/mm/yy", "1995-07-04"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTime(c.text, c.format), c.out) << c.format;
}

// With the application object the names are found and nothing is said; without it the names render
// as nothing, and stderr gets a single line.
TEST_F(DateTest, MissingNamesAreReportedOnce) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(DateTime(kJuly4, "dddd d mmm"), "Tuesday 4 Jul");
    EXPECT_TRUE(engine->HasDateNames());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Without an application object there is no string table to read.
    app.reset();
    Intl(kUsIntl);
    testing::internal::CaptureStderr();
    // Just the day and the blanks around it remain. The numeric picture on the next line needs no
    // names and is unaffected.
    EXPECT_EQ(DateTime(kJuly4, "dddd d mmm"), " 4 ");
    EXPECT_EQ(DateTime(kJuly4, "dd/mm/yy"), "04/07/95");
    // Loading the settings again while the names are still missing must not bring a second
    // message.
    engine->InitIntl();
    EXPECT_EQ(DateTime(kJuly4, "mmmm"), "");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(engine->HasDateNames());
    // Seven days and twelve months, each in a long and a short form, make 2 * (7 + 12) = 38 names.
    EXPECT_NE(said.find("38 of the 38 day and month names"), std::string::npos) << said;
    // The one line break is the last character, so exactly one line was written.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

// Rounding .995 to two digits would give 1.00 and would have to carry into the seconds; the
// fraction stops at .99 instead. Just below, .994999 rounds to .99 by itself.
TEST_F(DateTest, FractionsNeverWrapToZero) {
    EXPECT_EQ(DateTime("1995-07-04 09:05:59.999999", "ss.ss"), "59.99");
    EXPECT_EQ(DateTime("1995-07-04 09:05:59.995000", "ss.ss"), "59.99");
    EXPECT_EQ(DateTime("1995-07-04 09:05:59.994999", "ss.ss"), "59.99");
    EXPECT_EQ(DateTime("1995-07-04 09:05:59.999999", "ss.ssssss"), "59.999999");
    EXPECT_EQ(DateTime("1995-07-04 09:05:59.000001", "ss.s"), "59.0");
    // Written in place by a caller: more than a second.
    TDateTimeInfo info = {7, 4, 1995, 9, 5, 59, 2500000};
    // FormatDateTime takes no picture of its own: the format is set first, and the result is then
    // read from the engine's output text.
    engine->SetFormat("ss.ss");
    engine->FormatDateTime(&info);
    EXPECT_STREQ(engine->GetOutputText(), "59.99");
}

TEST_F(DateTest, GermanSettings) {
    Intl(kGermanIntl);
    EXPECT_EQ(DateTime(kJuly4, "dd.mm.yyyy hh:mm:ss"), "04.07.1995 09:05:03");
    // The slash in a picture is written as it stands and is not replaced by the dot of the German
    // settings.
    EXPECT_EQ(DateTime(kJuly4, "d/m"), "4/7");
    // The default rendering follows the short date.
    EXPECT_EQ(DateTime(kJuly4, ""), "04.07.1995");
    // Fractions of a second take the decimal separator.
    Intl(kUsIntl, "sDecimal=,\n");
    EXPECT_EQ(DateTime(kJuly4, "ss.ss"), "03,25");
}

TEST_F(DateTest, DefaultDate) {
    // No date tokens: the default short date.
    EXPECT_EQ(DateTime(kJuly4, "0.00"), "07/04/95");
    EXPECT_EQ(DateTime(kJuly4, ""), "07/04/95");
    // The word default inside a longer picture is replaced by the short date, and the quoted text
    // around it is kept.
    EXPECT_EQ(DateTime(kJuly4, "\"Date: \"default"), "Date: 07/04/95");
    Intl(kUsIntl, "sShortDate=M/d/yyyy\n");
    EXPECT_EQ(DateTime(kJuly4, "default hh:mm"), "7/4/1995 09:05");
    // A short date that holds no date token renders as nothing.
    Intl(kUsIntl, "sShortDate=0.00\n");
    EXPECT_EQ(DateTime(kJuly4, ""), "");
}

TEST_F(DateTest, DefaultDateDoesNotRecurse) {
    // A short date that names itself would expand without end; the inner default yields nothing.
    // The escaped brackets in the next setting show this: they are printed with nothing between
    // them.
    Intl(kUsIntl, "sShortDate=default\n");
    EXPECT_EQ(DateTime(kJuly4, "default"), "");
    Intl(kUsIntl, "sShortDate=\\<default\\>\n");
    EXPECT_EQ(DateTime(kJuly4, "dd default"), "04 <>");
    char out[512] = "x";
    TDateTimeInfo info = {7, 4, 1995, 0, 0, 0, 0};
    Intl(kUsIntl);
    // Writes the short date to the caller's buffer, over the "x" put there before.
    EXPECT_EQ(engine->GetDefaultDate(out, &info), 0);
    EXPECT_STREQ(out, "07/04/95");
}

TEST_F(DateTest, ReadingTheText) {
    TDateTimeInfo info;
    EXPECT_EQ(engine->GetDateTimeInfo(kJuly4, &info), 0);
    EXPECT_EQ(info.wYear, 1995);
    EXPECT_EQ(info.wMonth, 7);
    EXPECT_EQ(info.wDay, 4);
    EXPECT_EQ(info.wHour, 9);
    EXPECT_EQ(info.wMinute, 5);
    EXPECT_EQ(info.wSecond, 3);
    EXPECT_EQ(info.dwFraction, 250000u);
    // A text without the fraction returns 1, yet the fields read before the gap are still stored.
    // Callers must therefore go by the return value, not by the fields.
    EXPECT_EQ(engine->GetDateTimeInfo("1995-07-04 09:05:03", &info), 1);
    EXPECT_EQ(info.wYear, 1995);
    EXPECT_EQ(engine->GetDateTimeInfo("", &info), 1);
    EXPECT_EQ(info.wYear, 0);
    EXPECT_EQ(engine->GetDateTimeInfo(nullptr, &info), 1);
}

TEST_F(DateTest, DefaultFormats) {
    char buf[64];
    // For the date types the return value is the length of the picture, 8 here and 10 for
    // "dd.MM.yyyy". For FMT_TIME it is 0, although a picture is written.
    EXPECT_EQ(engine->GetDefaultDateTimeFormat(FMT_DATETIME, sizeof buf, buf), 8);
    EXPECT_STREQ(buf, "mm/dd/yy");
    Intl(kUsIntl, "sShortDate=dd.MM.yyyy\nsTime=.\niTime=1\n");
    EXPECT_EQ(engine->GetDefaultDateTimeFormat(FMT_DATE, sizeof buf, buf), 10);
    EXPECT_STREQ(buf, "dd.MM.yyyy");
    EXPECT_EQ(engine->GetDefaultDateTimeFormat(FMT_TIME, sizeof buf, buf), 0);
    EXPECT_STREQ(buf, "hh.mm.ss");
    Intl(kUsIntl, "sTime=.\niTime=0\n");
    engine->GetDefaultDateTimeFormat(FMT_TIME, sizeof buf, buf);
    EXPECT_STREQ(buf, "hh.mm.ss am/pm");
    // The separator h would read as an hour token, so it is put in quotes in the picture.
    Intl(kUsIntl, "sTime=h\niTime=1\n");
    engine->GetDefaultDateTimeFormat(FMT_TIME, sizeof buf, buf);
    EXPECT_STREQ(buf, "hh\"h\"mm\"h\"ss");

    std::strcpy(buf, "x");
    // An unknown type is handed back as the result, and the buffer is emptied.
    EXPECT_EQ(engine->GetDefaultDateTimeFormat(11, sizeof buf, buf), 11);
    EXPECT_STREQ(buf, "");
    // Cut to the buffer, always ending with the zero.
    std::memset(buf, 'x', sizeof buf);
    // Size 4 leaves room for three characters and the zero, which here cuts the picture inside its
    // quoted part. The x at index 4 shows that nothing was written past the end.
    engine->GetDefaultDateTimeFormat(FMT_TIME, 4, buf);
    EXPECT_STREQ(buf, "hh\"");
    EXPECT_EQ(buf[4], 'x');
    engine->GetDefaultDateTimeFormat(FMT_DATE, 4, buf);
    EXPECT_STREQ(buf, "mm/");
    // A buffer of no characters receives nothing.
    std::memset(buf, 'x', sizeof buf);
    // Starting at buf + 1 exposes a write just before the buffer as well as one into it. Type 12
    // covers the path of an unknown type.
    for (int16_t type : {int16_t(FMT_DATETIME), int16_t(FMT_TIME), int16_t(12)})
        engine->GetDefaultDateTimeFormat(type, 0, buf + 1);
    EXPECT_EQ(std::string(buf, 4), "xxxx");
}

TEST_F(DateTest, MaxFormattedLength) {
    int16_t len = 0;
    EXPECT_EQ(engine->GetMaxFormattedDateTimeLen("dd mmmm yyyy", &len), 0);
    // The result is the longest text plus 5: 2 + 1 + 9 + 1 + 4 = 17 characters here, so 22.
    EXPECT_EQ(len, 17 + 5); // "28 September 1992"
    // Measuring a format also leaves it set as the engine's current format.
    EXPECT_STREQ(engine->GetCurrentFormat(), "dd mmmm yyyy");
    engine->GetMaxFormattedDateTimeLen("hh:mm:ss", &len);
    EXPECT_EQ(len, 8 + 5);
    engine->GetMaxFormattedDateTimeLen("dddd", &len);
    EXPECT_EQ(len, 6 + 5); // the 28th: Monday in December, Monday in September
}

} // namespace
