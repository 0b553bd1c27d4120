// The date and time text of fetched dates, times and timestamps, beside
// the runtime's formatting it must equal byte for byte.
#include <odbcint.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

// The text as the runtime's formatting writes it, cut to the field.
std::string Formatted(int16_t nSqlType, const SQL_TIMESTAMP_STRUCT& ts) {
    unsigned year = static_cast<uint16_t>(ts.year), month = ts.month, day = ts.day;
    unsigned hour = ts.hour, minute = ts.minute, second = ts.second;
    unsigned long fraction = ts.fraction;
    if (nSqlType == SQL_DATE) {
        hour = minute = second = 0;
        fraction = 0;
    } else if (nSqlType == SQL_TIME) {
        hour = year;
        minute = month;
        second = day;
        year = month = day = 0;
        fraction = 0;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%06lu", year, month, day, hour,
                  minute, second, fraction / 1000);
    return std::string(text, DATETIME_TEXT - 1);
}

std::string Converted(int16_t nSqlType, const SQL_TIMESTAMP_STRUCT& ts) {
    char text[DATETIME_TEXT + 4];
    std::memset(text, 'x', sizeof text);
    DateTimeText(nSqlType, &ts, text);
    EXPECT_EQ(text[DATETIME_TEXT - 1], '\0');
    EXPECT_EQ(text[DATETIME_TEXT], 'x'); // nothing past the field
    return std::string(text, DATETIME_TEXT - 1);
}

TEST(DateTimeText, KnownValues) {
    SQL_TIMESTAMP_STRUCT ts{1994, 3, 7, 8, 5, 9, 250000000};
    EXPECT_EQ(Converted(SQL_TIMESTAMP, ts), "1994-03-07 08:05:09.250000");
    EXPECT_EQ(Converted(SQL_DATE, ts), "1994-03-07 00:00:00.000000");
    SQL_TIMESTAMP_STRUCT time{8, 5, 9, 0, 0, 0, 0};
    EXPECT_EQ(Converted(SQL_TIME, time), "0000-00-00 08:05:09.000000");
    // Values out of their ranges make a longer text, cut to the field.
    SQL_TIMESTAMP_STRUCT wide{-1, 65535, 100, 24, 60, 61, 4294967295u};
    EXPECT_EQ(Converted(SQL_TIMESTAMP, wide), "65535-65535-100 24:60:61.4");
}

TEST(DateTimeText, AgreesWithTheRuntimesFormatting) {
    std::mt19937 random(19940307);
    const int16_t types[] = {SQL_TIMESTAMP, SQL_DATE, SQL_TIME, SQL_CHAR};
    for (int i = 0; i < 300000; ++i) {
        SQL_TIMESTAMP_STRUCT ts;
        // Mostly values in their ranges, now and then any value at all.
        const bool any = i % 8 == 0;
        auto pick = [&](unsigned inRange) {
            return static_cast<SQLUSMALLINT>(any ? random() % 65536 : random() % inRange);
        };
        ts.year = static_cast<SQLSMALLINT>(any ? random() % 65536 : random() % 10000);
        ts.month = pick(13);
        ts.day = pick(32);
        ts.hour = pick(24);
        ts.minute = pick(60);
        ts.second = pick(62);
        ts.fraction = any ? random() : random() % 1000000000u;
        const int16_t type = types[i % 4];
        ASSERT_EQ(Converted(type, ts), Formatted(type, ts))
            << ts.year << " " << ts.month << " " << ts.day << " " << ts.hour << " " << ts.minute
            << " " << ts.second << " " << ts.fraction << " type " << type;
    }
}

} // namespace
