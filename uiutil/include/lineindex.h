// Word wrap of a text into display lines that fit a pixel width on a device
// context.  Line k is entry 2k (offset of its first character) and entry
// 2k + 1 (its length: trailing blanks that fit included, line breaks not) of
// a TIntegerArray.  Offsets within a line are 16-bit, so texts are limited
// to 32767 characters.
#pragma once

#include <windows.h>

#include "hugecoll.h"

extern "C" {
// 0, or -1 for a missing argument, a width too narrow, a text too long or
// no room.  *lines is reused (emptied) or, when null, made (limit 1, delta
// 10) and handed to the caller.
int16_t FAR PASCAL _BuildLineIndex(HDC hdc, LPCSTR text, int16_t width,
                                   TIntegerArray FAR* FAR* lines);
// Characters of the font's average width that fit the width.
int16_t FAR PASCAL _AvgLineLength(HDC hdc, int16_t width, int16_t FAR* result);
// Whole words until about count characters or a line break.
int16_t FAR PASCAL _GetLine(LPCSTR text, int16_t count, int16_t FAR* length, int16_t FAR* next,
                            int16_t FAR* tabs);
// Takes the next word into the line; next stays 0 while the line may go on.
int16_t FAR PASCAL _NextWord(LPCSTR text, int16_t FAR* length, int16_t FAR* next,
                             int16_t FAR* tabs);
// Gives back the line's last word, or its last character when it holds one
// word only.
int16_t FAR PASCAL _PriorWord(LPCSTR text, int16_t FAR* length, int16_t FAR* next,
                              int16_t FAR* tabs);
// Takes the blanks and tabs after the line that still fit.
int16_t FAR PASCAL _AddBlanks(HDC hdc, LPCSTR text, int16_t width, int16_t FAR* length,
                              int16_t FAR* next, int16_t FAR* tabs);
}
