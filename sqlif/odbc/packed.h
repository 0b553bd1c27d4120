// Packed decimals made from the decimal texts the data sources give.
#pragma once

#include "odbcint.h"

// Packs a number text of the "C" form (blanks, a sign, digits, a point or
// a comma, an exponent) as a packed decimal of precision p and scale s, from its own
// digits, the last one taken to the nearest, halves away from zero.  A value
// the precision cannot hold gives all nines with its sign; a text that reads
// as no number gives 0.  Nothing is written when s exceeds p.
ODBC_INTERNAL void PackDecimalText(LPCSTR lpszText, BYTE FAR* lpDigits, uint16_t p, uint16_t s);
