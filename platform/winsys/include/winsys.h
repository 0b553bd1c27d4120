/* The Win/Sys kit's string and number routines that KJ_SYS exports beside
 * its date unit.  Texts are zero-terminated; the number routines write at
 * most WINSYS_MAXSTR characters and the zero. */
#pragma once

#include <windows.h>

#define WINSYS_MAXSTR 255

#ifdef __cplusplus
extern "C" {
#endif

/* x as a plain decimal text: a leading "-" for negatives, the integer digits,
 * and with places > 0 a "." and exactly places fraction digits, the last one
 * taken to the nearest from the exact binary value (halves away from zero).
 * Right-aligned with leading blanks in width characters when shorter.
 * places below 0 count as 0; width and places are bounded by WINSYS_MAXSTR,
 * and a value whose integer part does not fit is written as -d.dddE+nnnn.
 * NaN and infinities give "NAN", "INF" and "-INF".  Returns lpszDest, which
 * must hold WINSYS_MAXSTR + 1 characters. */
LPSTR FAR PASCAL EXT2STR(LPSTR lpszDest, long double x, int16_t nWidth, int16_t nPlaces);

/* l in decimal, with a leading "-" for negatives.  Returns lpszDest, which
 * must hold 12 characters. */
LPSTR FAR PASCAL LONG2STR(LPSTR lpszDest, LONG l);

/* The 0-based position of the first ch in lpsz; -1 when it does not occur,
 * lpsz is null, or ch is the terminating zero. */
int16_t FAR PASCAL STRCHPOS(LPCSTR lpsz, char ch);

/* Copies cb bytes from lpSrc to lpDest (source first); the two may overlap. */
void FAR PASCAL MOVEFAST(const void FAR* lpSrc, void FAR* lpDest, WORD cb);

/* The upper-case form of ch in the Windows character set (a-z and the
 * accented lower-case letters); other characters unchanged. */
char FAR PASCAL UPCASE(char ch);

#ifdef __cplusplus
}
#endif
