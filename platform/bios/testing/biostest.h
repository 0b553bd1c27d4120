/* Test interface of the BIOS stand-in. */
#pragma once

#include <cstdint>

namespace biostest {

/* The keyboard flags byte the shift-status service answers; win16test::Reset
 * clears it (all locks off). */
void SetKeyboardFlags(uint8_t flags);
/* How many times the shift status was read since Reset. */
int ShiftStatusReads();

} // namespace biostest
