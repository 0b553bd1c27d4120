// What the date unit's files share; not exported.
#pragma once

#include "datepic.h"

namespace datepic {

// A year below 100 (compared unsigned) stands for 1900 + year.
inline int32_t TakeYear(int16_t nYear) {
    return static_cast<uint16_t>(nYear) < 100 ? 1900 + nYear : nYear;
}

// The last valid day number, 31 December 3999.
inline constexpr DayNumber kLastDay = 876581;
inline bool InRange(DayNumber date) { return date >= 0 && date <= kLastDay; }

// The unit's settings, written by the load and RESETINTERNATIONALINFO.
TDateIntlInfo& Intl();

} // namespace datepic
