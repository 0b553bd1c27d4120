// Fonts as realised on a context: the stock fonts with their fixed
// metrics, named faces through FreeType.
#pragma once

#include <windows.h>

#include <string>

#include "gdistate.h"
#include "raster/glyphs.h"

namespace win16::detail {

struct RealFont {
    bool stock = false; // a stock font: every character one cell wide
    FaceId face = FaceId::Sans;
    bool haveFace = false; // the face file could be read
    int ppemX = 0, ppemY = 0;
    int cell = 0;       // stock fonts: the cell width in pixels
    int glyphShift = 0; // stock fonts: where a glyph starts in its cell
    bool oblique = false, underline = false, strikeout = false;
    BYTE charset = ANSI_CHARSET;
    TEXTMETRIC tm{}; // device pixels
    std::string faceName;
};

// The font selected into dc as the device draws it (cached).
const RealFont& Realize(Dc& dc);
// The character a byte of text stands for in the font's character set.
uint32_t CharOf(const RealFont& f, unsigned char c);
// The advance of one character in device pixels.
int Advance(const RealFont& f, unsigned char c);
// The glyph drawn for a character (null: nothing to draw).
const Glyph* GlyphFor(const RealFont& f, unsigned char c);

} // namespace win16::detail
