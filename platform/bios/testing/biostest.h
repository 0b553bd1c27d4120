/* Test interface of the BIOS stand-in. */
#pragma once

#include <cstdint>

namespace biostest {

/* The keyboard flags byte the shift-status service answers; its lock bits
 * also set the keyboard's toggle state of the three lock keys, which the
 * service reads back (GetKeyState), so pressing a lock key turns its bit.
 * win16test::Reset clears it (all locks off). */
void SetKeyboardFlags(uint8_t flags);
/* How many times the shift status was read since Reset. */
int ShiftStatusReads();

} // namespace biostest
