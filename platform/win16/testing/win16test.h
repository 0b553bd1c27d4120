/* The stand-ins' test interface: fresh state, the virtual clock and failure
 * injection.  Tests call these; the libraries never do. */
#pragma once

#include <windows.h>

#include <string>

namespace win16test {

/* Back to a fresh state: handle tables, atoms and memory emptied, the clock
 * at its start, injected failures cleared, and a new, empty Windows
 * directory made and put into WINDIR.  Loaded modules stay loaded. */
void Reset();
/* The Windows directory that Reset made. */
const std::string& WindowsDir();
/* Writes a file into the Windows directory (or at an absolute path). */
void WriteFile(const std::string& name, const std::string& text);
std::string ReadFile(const std::string& name);

/* Virtual clock: GetTickCount starts at 0 after Reset and moves only here. */
void AdvanceClock(DWORD milliseconds);
/* The date and time the stand-ins report as now (local time); after Reset
 * it is 1994-06-15 10:30:00.000000, and it moves with AdvanceClock. */
void SetNow(int year, int month, int day, int hour, int minute, int second,
            uint32_t micros = 0);

/* Makes the n-th allocation from now fail (1 = the next one); 0 turns it off.
 * Counts GlobalAlloc, GlobalReAlloc and the memory pools. */
void FailAllocation(int n);
/* True when an injected failure is due for this allocation; each call counts
 * as one allocation.  The stand-ins' allocators call it. */
bool AllocationShouldFail();

} // namespace win16test
