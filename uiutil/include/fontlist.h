// Font faces and point sizes for a combo box, from the screen, the current
// printer or both, as the options file's font enumeration mode chooses
// (0 screen, 1 printer, 2 both, 3 both with TrueType faces only).
#pragma once

#include <objcoll.h>
#include <windows.h>

// What the face callback works on.
struct TFaceEnumRecord {
    int16_t bTrueTypeOnly;
    TObjectCollection FAR* pFaces; // String objects, each name once
};

extern "C" {
void FAR PASCAL ENUMALLFACES(HWND combo);
void FAR PASCAL ENUMALLSIZES(LPCSTR face, HWND combo);
// EnumFontFamilies callbacks: lParam is a TFaceEnumRecord, or the combo box.
int CALLBACK ENUMFACES(const LOGFONT FAR* lf, const NEWTEXTMETRIC FAR* tm, int type, LPARAM lParam);
int CALLBACK ENUMSIZES(const LOGFONT FAR* lf, const NEWTEXTMETRIC FAR* tm, int type, LPARAM lParam);
}
