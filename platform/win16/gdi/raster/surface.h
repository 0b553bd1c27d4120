// A pixel surface: what windows, memory bitmaps, the screen and printed
// pages draw into.  Pixels are COLORREF values (0x00BBGGRR), rows from the
// top.  A monochrome surface holds only black (0) and white (0xFFFFFF).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace win16::detail {

struct Surface {
    int width = 0;
    int height = 0;
    bool mono = false;
    std::vector<uint32_t> pixels;

    Surface(int w, int h, bool monochrome, uint32_t fill);
    uint32_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width); }
    const uint32_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Keeps the top left content; new pixels take fill.
    void Resize(int w, int h, uint32_t fill);
};

using SurfacePtr = std::shared_ptr<Surface>;

// Sizes are clamped to 0 .. 32767.
SurfacePtr NewSurface(int width, int height, bool mono = false, uint32_t fill = 0xFFFFFF);

// The pixel a monochrome surface keeps for a colour: white when the colour
// is at least half as bright as white.
uint32_t MonoOf(uint32_t rgb);

// Writes the surface as an 8-bit RGB PNG file; false when it cannot.
bool WritePng(const Surface& s, const std::string& path);

} // namespace win16::detail
