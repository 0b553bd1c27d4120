// The test interface of the devices, the system font and the system colours.
#include <win16test.h>

#include "../gdi/gdistate.h"
#include "../user/syscolor.h"

namespace win16test {

void SetDeviceCaps(Device device, int index, int value) {
    win16::detail::SetDeviceCap(device, index, value);
}

void SetDeviceMetrics(Device device, int pixelsX, int pixelsY, int mmX, int mmY, int dpiX,
                      int dpiY) {
    using win16::detail::SetDeviceCap;
    SetDeviceCap(device, HORZRES, pixelsX);
    SetDeviceCap(device, VERTRES, pixelsY);
    SetDeviceCap(device, HORZSIZE, mmX);
    SetDeviceCap(device, VERTSIZE, mmY);
    SetDeviceCap(device, LOGPIXELSX, dpiX);
    SetDeviceCap(device, LOGPIXELSY, dpiY);
}

void SetSystemFontMetrics(const TEXTMETRIC& tm) { win16::detail::SetSystemFontMetrics(tm); }

void SetSysColor(int index, COLORREF color) { win16::detail::SetSysColorEntry(index, color); }

} // namespace win16test
