/*
 * Keeps each picture as one flat array of 32-bit pixels, row after row, and can save it as a PNG
 * image. Creating and resizing clamp both sizes before the array is sized, so the array has
 * exactly width times height entries, and the row lookup depends on that. A monochrome surface
 * passes its fill colour through MonoOf, while a colour surface keeps the low 24 bits. The PNG
 * writer only reads the surface, and takes red from the low byte of each pixel.
 */
#include "surface.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

namespace win16::detail {

namespace {
int ClampSize(int v) { return std::clamp(v, 0, 32767); }
} // namespace

Surface::Surface(int w, int h, bool monochrome, uint32_t fill)
    : width(ClampSize(w)), height(ClampSize(h)), mono(monochrome),
      pixels(size_t(width) * size_t(height), monochrome ? MonoOf(fill) : fill & 0xFFFFFF) {}

void Surface::Resize(int w, int h, uint32_t fill) {
    w = ClampSize(w);
    h = ClampSize(h);
    if (w == width && h == height) return;
    // The new array is filled apart from the old one, because Row needs the old width as its
    // stride until the last row is copied.
    std::vector<uint32_t> next(size_t(w) * size_t(h), mono ? MonoOf(fill) : fill & 0xFFFFFF);
    int cw = std::min(w, width), ch = std::min(h, height);
    for (int y = 0; y < ch; ++y)
        std::copy(Row(y), Row(y) + cw, next.data() + size_t(y) * size_t(w));
    pixels.swap(next);
    width = w;
    height = h;
}

SurfacePtr NewSurface(int width, int height, bool mono, uint32_t fill) {
    return std::make_shared<Surface>(width, height, mono, fill);
}

uint32_t MonoOf(uint32_t rgb) {
    unsigned r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    // The weights add up to 100, so the sum is compared with 128 * 100. Pure green gives 255 * 59
    // = 15045 and turns white; pure red gives 7650 and turns black.
    return (r * 30 + g * 59 + b * 11) >= 128u * 100u ? 0xFFFFFF : 0;
}

bool WritePng(const Surface& s, const std::string& path) {
    if (s.width <= 0 || s.height <= 0) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        return false;
    }
    std::vector<png_byte> row(size_t(s.width) * 3);
    // libpng reports errors by jumping back here. The row buffer is built before this point, so
    // the return below still frees it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < s.height; ++y) {
        const uint32_t* src = s.Row(y);
        for (int x = 0; x < s.width; ++x) {
            row[size_t(x) * 3] = png_byte(src[x] & 0xFF);
            row[size_t(x) * 3 + 1] = png_byte((src[x] >> 8) & 0xFF);
            row[size_t(x) * 3 + 2] = png_byte((src[x] >> 16) & 0xFF);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a late write failure shows up here.
    return std::fclose(f) == 0;
}

} // namespace win16::detail
