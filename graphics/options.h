// The options file: the user's options, default drawing tools, page set-up
// and draft settings kept in the host's private INI file.
#pragma once

#include <windows.h>

class TOptionsFile {
public:
    // How bitmaps are drawn on windows, the screen and bitmaps, and on
    // printers: 0 to 4, anything else draws nothing.
    static int16_t nBitmapDisplayMode;
    static int16_t nBitmapPrintMode;
};
