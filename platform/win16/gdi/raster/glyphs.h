// Glyphs through FreeType from the DejaVu fonts: one-bit renderings and
// hinted advances at a pixel size, cached.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace win16::detail {

// The faces the stand-in draws with.
enum class FaceId : uint8_t { Sans, SansBold, Mono, MonoBold, Serif, SerifBold, Count };

struct FaceInfo {
    const char* family; // "DejaVu Sans", ...
    const char* style;  // "Book", "Bold"
    const char* file;   // under the font folder
    bool bold, fixed;
    uint8_t family16; // FF_SWISS, FF_MODERN, FF_ROMAN
};
const FaceInfo& Info(FaceId id);

// Design metrics of a face, in font units.
struct FaceDesign {
    int unitsPerEm = 2048;
    int winAscent = 0, winDescent = 0; // OS/2
    int lineGap = 0;                   // what hhea adds beyond them, at least 0
    int avgWidth = 0;                  // OS/2 xAvgCharWidth
    int maxWidth = 0;                  // the bounding box's width
};
// False when the face's file cannot be loaded.
bool Design(FaceId id, FaceDesign& out);

struct Glyph {
    int advance = 0;       // pixels
    int left = 0, top = 0; // bitmap offset from the pen position (top upwards)
    int width = 0, height = 0;
    std::vector<uint8_t> on; // width x height, 1 where the glyph is inked
};

// The glyph of a Unicode character at ppemX x ppemY pixels, slanted for a
// synthetic italic; null when the face is missing.
const Glyph* GlyphOf(FaceId id, int ppemX, int ppemY, bool oblique, uint32_t ch);

// Where the fonts are read from ("/usr/share/fonts/truetype/dejavu").
const std::string& FontFolder();

} // namespace win16::detail
