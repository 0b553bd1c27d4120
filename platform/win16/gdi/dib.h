// Device-independent bitmaps: reading and writing the packed layout.
#pragma once

#include <windows.h>

#include <vector>

#include "gdistate.h"

namespace win16::detail {

struct DibLayout {
    int32_t width = 0, height = 0; // height > 0: rows from the bottom
    int bpp = 0;
    bool core = false;         // BITMAPCOREHEADER with RGBTRIPLE entries
    uint32_t headerSize = 0;   // bytes before the colour table
    uint32_t tableEntries = 0; // colour-table entries present
    uint32_t tableBytes = 0;
    uint32_t stride = 0;     // bytes per row, padded to 4
    uint64_t imageBytes = 0; // stride x height
};

// Checks a header; avail is how many bytes of it may be read (0: unknown,
// the caller vouches for it).  False for what the stand-in does not read
// (compressed bitmaps, odd sizes).
bool ParseDib(const void* info, std::size_t avail, DibLayout& out);
// The bytes of the header and colour table as given with that usage.
uint32_t DibInfoBytes(const DibLayout& l, UINT usage);
// The colours of the table, resolved on dc (DIB_PAL_COLORS: through its
// palette).
std::vector<uint32_t> DibColors(const void* info, const DibLayout& l, UINT usage, Dc* dc);
// Decodes scan line `row` (0 = the bottom one) into width pixels.
void ReadDibRow(const DibLayout& l, const uint8_t* bits, int32_t row,
                const std::vector<uint32_t>& colors, uint32_t* out);
// Writes the pixels of a surface row as a DIB scan line of the layout,
// with colours matched to the table.
void WriteDibRow(const DibLayout& l, const uint32_t* pixels, const std::vector<uint32_t>& colors,
                 uint8_t* out);

} // namespace win16::detail
