// Device capabilities: one table for the display and one for the printer,
// which every context of the device reads when it is asked.
#include <win16test.h>
#include <windows.h>

#include <print.h>

#include <algorithm>
#include <array>
#include <utility>

#include "../kernel/state.h"
#include "gdistate.h"

namespace {

using win16test::Device;

using win16::detail::kCapSlots;
using CapTable = std::array<int16_t, kCapSlots>;

constexpr int kCurves = CC_CIRCLES | CC_PIE | CC_CHORD | CC_ELLIPSES | CC_WIDE | CC_STYLED |
                        CC_WIDESTYLED | CC_INTERIORS;
constexpr int kLines =
    LC_POLYLINE | LC_MARKER | LC_POLYMARKER | LC_WIDE | LC_STYLED | LC_WIDESTYLED | LC_INTERIORS;
constexpr int kPolygons = PC_POLYGON | PC_RECTANGLE | PC_WINDPOLYGON | PC_SCANLINE | PC_WIDE |
                          PC_STYLED | PC_WIDESTYLED | PC_INTERIORS;
constexpr int kRaster = RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV |
                        RC_BIGFONT | RC_STRETCHBLT | RC_STRETCHDIB;

// Slots not listed stay 0, which is also what DeviceCap returns for an index outside the table.
// The index is not checked here, so the entries in the lists must be below kCapSlots.
CapTable MakeTable(std::initializer_list<std::pair<int, int>> values) {
    CapTable t{};
    for (auto [index, value] : values)
        t[index] = int16_t(value);
    return t;
}

// A true-colour VGA-sized screen with square pixels.
CapTable DisplayDefaults() {
    // The sizes have to agree with each other: 640 pixels at 96 to the inch are 6.67 inches or 169
    // mm, and 480 are 5 inches or 127 mm. ASPECTXY is the diagonal of the two aspects, the root of
    // 36 * 36 + 36 * 36, about 51.
    return MakeTable({{DRIVERVERSION, 0x030A},
                      {TECHNOLOGY, DT_RASDISPLAY},
                      {HORZSIZE, 169},
                      {VERTSIZE, 127},
                      {HORZRES, 640},
                      {VERTRES, 480},
                      {BITSPIXEL, 24},
                      {PLANES, 1},
                      {NUMBRUSHES, -1},
                      {NUMPENS, -1},
                      {NUMCOLORS, -1},
                      {CURVECAPS, kCurves},
                      {LINECAPS, kLines},
                      {POLYGONALCAPS, kPolygons},
                      {TEXTCAPS, TC_CP_STROKE | TC_RA_ABLE},
                      {CLIPCAPS, CP_RECTANGLE},
                      {RASTERCAPS, kRaster | RC_FLOODFILL},
                      {ASPECTX, 36},
                      {ASPECTY, 36},
                      {ASPECTXY, 51},
                      {LOGPIXELSX, 96},
                      {LOGPIXELSY, 96},
                      {COLORRES, 24}});
}

// A colour page printer: Letter at 300 dpi, printable to the edges.
CapTable PrinterTable() {
    // 2550 pixels at 300 to the inch are 8.5 inches or 216 mm, and 3300 are 11 inches or 279 mm;
    // the diagonal aspect is 300 times the root of 2, about 424. A change to one of these needs
    // the others changed with it.
    return MakeTable({{DRIVERVERSION, 0x030A},
                      {TECHNOLOGY, DT_RASPRINTER},
                      {HORZSIZE, 216},
                      {VERTSIZE, 279},
                      {HORZRES, 2550},
                      {VERTRES, 3300},
                      {BITSPIXEL, 24},
                      {PLANES, 1},
                      {NUMBRUSHES, -1},
                      {NUMPENS, -1},
                      {NUMCOLORS, -1},
                      {CURVECAPS, kCurves},
                      {LINECAPS, kLines},
                      {POLYGONALCAPS, kPolygons},
                      {TEXTCAPS, TC_CP_STROKE | TC_RA_ABLE},
                      {CLIPCAPS, CP_RECTANGLE},
                      {RASTERCAPS, kRaster},
                      {ASPECTX, 300},
                      {ASPECTY, 300},
                      {ASPECTXY, 424},
                      {LOGPIXELSX, 300},
                      {LOGPIXELSY, 300},
                      {COLORRES, 24}});
}

struct Devices {
    CapTable display = DisplayDefaults();
    CapTable printer = PrinterTable();
    // what a test set for every printer, in place of what its driver says
    std::array<bool, kCapSlots> printerSet{};
    CapTable& operator[](Device d) { return d == Device::Printer ? printer : display; }
};

Devices& TheDevices() {
    static Devices* devices = new Devices; // contexts may be asked from exit handlers
    return *devices;
}

// Assigning a new Devices also clears printerSet, so a capability set in one test does not
// override the driver in the next.
void ResetDevices() { TheDevices() = Devices{}; }

const win16::detail::ResetHook resetDevices(ResetDevices);

} // namespace

namespace win16::detail {

int DeviceCap(Device device, int index) {
    if (index < 0 || index >= kCapSlots) return 0;
    return TheDevices()[device][index];
}

void SetDeviceCap(Device device, int index, int value) {
    if (index < 0 || index >= kCapSlots) return;
    TheDevices()[device][index] = int16_t(value);
    // A printer value needs the flag as well: the table alone cannot tell a value set by a test
    // from a default, and PrinterCapSet reports the difference.
    if (device == Device::Printer) TheDevices().printerSet[size_t(index)] = true;
}

bool PrinterCapSet(int index) {
    return index >= 0 && index < kCapSlots && TheDevices().printerSet[size_t(index)];
}

void PrinterDefaults(DriverInfo& info) {
    // Built from the fixed table and not from TheDevices, so what a test set does not get mixed
    // into a driver's answers. The copy writes kCapSlots values, so info.caps must have room for
    // them.
    CapTable t = PrinterTable();
    std::copy(t.begin(), t.end(), info.caps);
    info.physWidth = t[HORZRES];
    info.physHeight = t[VERTRES];
    info.offsetX = info.offsetY = 0;
    info.orientation = DMORIENT_PORTRAIT;
}

} // namespace win16::detail

extern "C" int WINAPI GetDeviceCaps(HDC hdc, int iCapability) {
    const win16::detail::Dc* dc = win16::detail::FindDc(hdc);
    // TECHNOLOGY is the one answer that differs for a metafile context, so it is given before
    // ContextCap is asked. Other capabilities go to ContextCap, and an unknown handle gives 0.
    if (dc && iCapability == TECHNOLOGY && win16::detail::IsMetaDC(hdc)) return DT_METAFILE;
    return dc ? win16::detail::ContextCap(*dc, iCapability) : 0;
}
