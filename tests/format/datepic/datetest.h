// Shared by the date unit's tests: each starts the unit afresh, as the load does.
#pragma once

#include <datepic.h>
#include <gtest/gtest.h>
#include <win16test.h>

#include <string>

class DateUnit : public testing::Test {
protected:
    void SetUp() override { DateUnitStartup(); }

    // Writes WIN.INI [intl] and reloads the unit's settings.
    static void Intl(const std::string& lines) {
        win16test::WriteFile("WIN.INI", "[intl]\n" + lines);
        RESETINTERNATIONALINFO();
    }

    static std::string Write(const std::string& picture, int16_t d, int16_t m, int16_t y,
                             bool pack = false) {
        std::string buf(picture.size() + 1, '\x7f');
        DMYTODATESTRING(buf.data(), picture.c_str(), d, m, y, pack);
        return buf.c_str();
    }

    static std::string WriteDate(const std::string& picture, DayNumber date, bool pack = false) {
        std::string buf(picture.size() + 1, '\x7f');
        DATETODATESTRING(buf.data(), picture.c_str(), date, pack);
        return buf.c_str();
    }
};
