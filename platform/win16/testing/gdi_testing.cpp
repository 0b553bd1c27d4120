// The test interface of the devices, the system font, the system colours,
// and of what the GDI stand-in drew.
#include <win16test.h>

#include "../gdi/gdistate.h"
#include "../user/syscolor.h"

namespace {

using namespace win16::detail;

// A relative path lands in the test's temporary Windows directory.
std::string Resolve(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return win16test::WindowsDir() + "/" + path;
}

// The surface behind a context, and where its device (0, 0) lies on it.
const Surface* SurfaceOf(HDC hdc, int32_t& ox, int32_t& oy) {
    // With no context found, ox and oy are left untouched, so a caller that does arithmetic on
    // them regardless must set them first.
    Dc* dc = FindDc(hdc);
    if (!dc) return nullptr;
    ox = dc->originX;
    oy = dc->originY;
    return DrawSurface(*dc);
}

COLORREF At(const Surface* s, int32_t x, int32_t y) {
    return s && s->Inside(x, y) ? s->Row(y)[x] : CLR_INVALID;
}

} // namespace

namespace win16test {

void SetDeviceCaps(Device device, int index, int value) { SetDeviceCap(device, index, value); }

void SetDeviceMetrics(Device device, int pixelsX, int pixelsY, int mmX, int mmY, int dpiX,
                      int dpiY) {
    SetDeviceCap(device, HORZRES, pixelsX);
    SetDeviceCap(device, VERTRES, pixelsY);
    SetDeviceCap(device, HORZSIZE, mmX);
    SetDeviceCap(device, VERTSIZE, mmY);
    SetDeviceCap(device, LOGPIXELSX, dpiX);
    SetDeviceCap(device, LOGPIXELSY, dpiY);
}

// The qualified name is needed: unqualified lookup would find this function first and call it
// without end.
void SetSystemFontMetrics(const TEXTMETRIC& tm) { win16::detail::SetSystemFontMetrics(tm); }

void SetSysColor(int index, COLORREF color) { SetSysColorEntry(index, color); }

COLORREF Pixel(HDC hdc, int x, int y) {
    int32_t ox = 0, oy = 0;
    const Surface* s = SurfaceOf(hdc, ox, oy);
    // The coordinates are device ones, with no mapping applied: with the origin at (10, 20), pixel
    // (3, 4) is read at (13, 24).
    return At(s, x + ox, y + oy);
}

COLORREF WindowPixel(HWND hwnd, int x, int y) {
    int32_t ox, oy, w, h;
    const Surface* s = WindowSurfaceView(hwnd, ox, oy, w, h);
    // The window's own w and h are checked because At tests only the surface's bounds, and a point
    // outside the window may still lie on the surface.
    if (!s || x < 0 || y < 0 || x >= w || y >= h) return CLR_INVALID;
    return At(s, x + ox, y + oy);
}

// Gives one string for each row, with a space for a point off the surface or a context without
// one. A height of zero or less gives no rows.
std::vector<std::string> PixelRows(HDC hdc, int x, int y, int w, int h, COLORREF paper,
                                   COLORREF ink) {
    int32_t ox = 0, oy = 0;
    const Surface* s = SurfaceOf(hdc, ox, oy);
    std::vector<std::string> rows;
    for (int j = 0; j < h; ++j) {
        std::string row;
        for (int i = 0; i < w; ++i) {
            COLORREF c = At(s, x + i + ox, y + j + oy);
            // The masks drop the high byte of the expected colours, so 0x02FFFFFF matches a pixel
            // of 0xFFFFFF. Paper is tested first and wins when both colours are equal.
            row += c == CLR_INVALID
                       ? ' '
                       : (c == (paper & 0xFFFFFF) ? '.' : (c == (ink & 0xFFFFFF) ? '#' : '?'));
        }
        rows.push_back(row);
    }
    return rows;
}

bool SavePng(HDC hdc, const std::string& path) {
    int32_t ox, oy;
    const Surface* s = SurfaceOf(hdc, ox, oy);
    // The whole surface is written, not just the part from the context's origin.
    return s && WritePng(*s, Resolve(path));
}

bool SaveWindowPng(HWND hwnd, const std::string& path) {
    int32_t ox, oy, w, h;
    const Surface* s = WindowSurfaceView(hwnd, ox, oy, w, h);
    if (!s || w <= 0 || h <= 0) return false;
    // Window points that fall off the surface are not copied and keep the 0xFFFFFF given here.
    Surface part(w, h, false, 0xFFFFFF);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (s->Inside(x + ox, y + oy)) part.Row(y)[x] = s->Row(y + oy)[x + ox];
    return WritePng(part, Resolve(path));
}

} // namespace win16test
