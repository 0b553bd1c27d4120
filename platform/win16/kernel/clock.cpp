// The virtual clock: tick counts and the current date and time move only when
// a test advances them, so every run sees the same times.
#include <windows.h>
#include <win16test.h>

#include "state.h"

namespace {

// Days from 1970-01-01 in the Gregorian calendar, negative before it. Years are counted from
// March, so a leap day falls at the end and January and February belong to the year before. For
// 1994-06-15, era is 4, yoe 394, doy 106 and doe 144011, giving 8931.
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The two fields advance together, but SetNow changes only the date, so elapsed ticks survive a
// change of date.
struct Clock {
    DWORD ticks = 0;
    int64_t nowMicros = 0; // since 1970-01-01 00:00 local time
};

Clock& TheClock() {
    static Clock clock;
    return clock;
}

void ResetClock() {
    TheClock().ticks = 0;
    win16test::SetNow(1994, 6, 15, 10, 30, 0, 0);
}

win16::detail::ResetHook resetClock(ResetClock);

} // namespace

extern "C" DWORD WINAPI GetTickCount(void) { return TheClock().ticks; }
extern "C" DWORD WINAPI GetCurrentTime(void) { return TheClock().ticks; }

namespace win16 {
void CurrentDateTime(int64_t* seconds, uint32_t* micros) {
    int64_t us = TheClock().nowMicros;
    // Rounds down, not towards zero, so that micros stays within 0 to 999999 before 1970: -1
    // microsecond becomes second -1 and 999999.
    int64_t s = us >= 0 ? us / 1000000 : -((-us + 999999) / 1000000);
    if (seconds) *seconds = s;
    if (micros) *micros = static_cast<uint32_t>(us - s * 1000000);
}
} // namespace win16

namespace win16test {
void AdvanceClock(DWORD milliseconds) {
    // The 32-bit count wraps to 0 after about 49.7 days; the 64-bit date below keeps going.
    TheClock().ticks += milliseconds;
    TheClock().nowMicros += static_cast<int64_t>(milliseconds) * 1000;
}

void SetNow(int year, int month, int day, int hour, int minute, int second, uint32_t micros) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // days is 64-bit, which keeps the product with 1000000 from overflowing an int.
    TheClock().nowMicros =
        ((days * 86400 + hour * 3600 + minute * 60 + second) * 1000000) + micros;
}
} // namespace win16test
