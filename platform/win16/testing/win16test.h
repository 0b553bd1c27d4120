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

#include <vector>

namespace win16test {

/* Message boxes never block: each one is recorded and answered at once, with
 * the next scripted answer or else its default button.  Reset empties the
 * script and the record. */
struct MessageBoxShown {
    HWND owner;
    std::string text;
    std::string caption; /* "Error" when the caller gave none */
    UINT style;
    int answer;
};
/* Queues the answer (IDOK, IDYES, ...) of the next box shown. */
void AnswerMessageBox(int answer);
/* The boxes shown since Reset or ClearMessageBoxes, oldest first. */
const std::vector<MessageBoxShown>& MessageBoxes();
void ClearMessageBoxes();

} // namespace win16test

namespace win16test {

/* Devices and their capabilities as GetDeviceCaps answers them.  After Reset
 * the display is 640 x 480 pixels, 169 x 127 mm, 96 pixels per logical inch;
 * the printer is a Letter page at 300 dpi, 2550 x 3300 pixels, 216 x 279 mm,
 * printable to its edges.  Every context of a device answers the device's
 * current values, also one made before the change.  Contexts and GDI objects
 * made before the first Reset (the start-up of linked libraries) outlive
 * every Reset; those made later go with the next one. */
enum class Device { Display, Printer };
/* One capability (HORZRES, LOGPIXELSX, RASTERCAPS, ...). */
void SetDeviceCaps(Device device, int index, int value);
/* Size in pixels and millimetres and the pixels per logical inch together. */
void SetDeviceMetrics(Device device, int pixelsX, int pixelsY, int mmX, int mmY, int dpiX,
                      int dpiY);
/* The stock system font's metrics, the same on every device; after Reset a
 * bold proportional font 16 pixels high (ascent 13, average width 7). */
void SetSystemFontMetrics(const TEXTMETRIC& tm);
/* The next CreateDC or CreateIC fails (answers 0). */
void FailNextDC();
/* Contexts made since the last Reset and not yet deleted. */
int OpenDCs();
/* One system colour (COLOR_WINDOW, ...); Reset restores the defaults. */
void SetSysColor(int index, COLORREF color);

} // namespace win16test
