// What a printer driver tells GDI of its device when GDI opens a context
// on it: the driver's Enable entry, asked for its information, fills this
// block for the device mode it is given (or its own settings without one).
#pragma once

#include <windows.h>

#include <cstdint>

namespace win16::detail {

// The GetDeviceCaps indexes are byte offsets into the driver's block.
constexpr int kCapSlots = COLORRES + 2;

struct DriverInfo {
    int16_t caps[kCapSlots];       // GDI fills it with its defaults; the driver sets its own
    int16_t physWidth, physHeight; // the paper in device pixels
    int16_t offsetX, offsetY;      // the printable area on it
    int16_t orientation;           // DMORIENT_x
};

// wStyle of Enable: fill the information block.
constexpr WORD kInquireInfo = 1;

// Answers the size of the block filled, 0 when the device cannot be set up.
typedef WORD(WINAPI* DRIVERENABLE)(void FAR* lpDevInfo, WORD wStyle, LPCSTR lpDestDevType,
                                   LPCSTR lpOutputFile, const void FAR* lpData);

} // namespace win16::detail
