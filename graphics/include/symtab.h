// The symbols that pens, brushes, text pens and windows hold in place of
// device objects, and the sizes of the tables in TPort that turn them into
// pen styles, brush styles, bitmap names, fonts and cursors.
#pragma once

#include <windows.h>

typedef int16_t TLineStyle;    // index into TPort::LineStyles
typedef int16_t TComboMode;    // index into TPort::ComboModes
typedef int16_t TBrushPattern; // index into TPort::BrushPatterns and BrushNames
typedef int16_t TSymFont;      // index into TPort::SymFonts and FontNames
typedef int16_t TSymCursor;    // index into TPort::SymCursors

enum : int16_t {
    kLineStyles = 7,
    kComboModes = 9,
    kBrushPatterns = 30,
    kSymFonts = 111,
    kSymCursors = 65,

    // The ranges that pictures fill at run time.
    kFirstUserPattern = 20,
    kLastUserPattern = 29,
    kFirstUserFont = 11,
    kLastUserFont = 110,
    kFirstUserCursor = 15,
    kLastUserCursor = 64,

    // The symbol of a face that finds no room among the user fonts.
    kFallbackFont = 7,
};

// Symbols arrive from files and the clipboard unchecked.  One beyond its
// table stands for the table's default wherever it is looked up, and keeps
// its value in the tool, so that it is written back as it was read.
inline TLineStyle SymLineStyle(TLineStyle s) { return s >= 0 && s < kLineStyles ? s : 1; }
inline TComboMode SymComboMode(TComboMode m) { return m >= 0 && m < kComboModes ? m : 1; }
inline TBrushPattern SymPattern(TBrushPattern p) { return p >= 0 && p < kBrushPatterns ? p : 1; }
inline TSymFont SymFont(TSymFont f) { return f >= 0 && f < kSymFonts ? f : 1; }
inline TSymCursor SymCursor(TSymCursor c) { return c >= 0 && c < kSymCursors ? c : 1; }
