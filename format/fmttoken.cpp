/*
 * Keeps a token's text in a String that the token owns and deletes, and tells number tokens from
 * date and time tokens by their type alone. Types in neither group, such as ttPoint or ttQuoted,
 * answer FALSE to both questions.
 */
#include "fmttoken.h"

#include <strng.h>

#include <libpool.h>

SMARTHEAP_CLASS_NEW_IMPL(TFormatToken)

TFormatToken::TFormatToken(LPCSTR lpszText, TTokenType t, int16_t nPos)
    : pText(new String(lpszText ? lpszText : "")), type(t), nPosition(nPos) {}

TFormatToken::~TFormatToken() { delete pText; }

const char* TFormatToken::GetText() const { return pText ? static_cast<const char*>(*pText) : ""; }

int16_t TFormatToken::GetLength() const {
    return pText ? static_cast<int16_t>(pText->length()) : 0;
}

BOOL TFormatToken::IsNumericSpecificToken() const {
    switch (type) {
    case ttZeroRun:
    case ttDigitRun:
    case ttBlankRun:
    case ttPercent:
    case ttExponent:
    case ttCurrency:
        return TRUE;
    default:
        return FALSE;
    }
}

// Rests on the order of TTokenType; ttFraction lies between the two ranges and answers FALSE.
BOOL TFormatToken::IsDateTimeSpecificToken() const {
    return (type >= ttMonth && type <= ttSecond2) || (type >= ttAmPmUpper && type <= ttApLower);
}
