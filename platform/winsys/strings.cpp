// String and memory routines of the Win/Sys kit: STRCHPOS, MOVEFAST, UPCASE.
#include "winsys.h"

#include <cstring>

extern "C" int16_t FAR PASCAL STRCHPOS(LPCSTR lpsz, char ch) {
    if (!lpsz || ch == '\0') return -1;
    for (int i = 0; i <= INT16_MAX && lpsz[i] != '\0'; ++i)
        if (lpsz[i] == ch) return static_cast<int16_t>(i);
    return -1;
}

extern "C" void FAR PASCAL MOVEFAST(const void FAR* lpSrc, void FAR* lpDest, WORD cb) {
    if (!lpSrc || !lpDest || cb == 0) return;
    std::memmove(lpDest, lpSrc, cb);
}

extern "C" char FAR PASCAL UPCASE(char ch) {
    auto c = static_cast<unsigned char>(ch);
    // a-z, and the accented small letters of the Windows character set
    // (0xE0-0xFE without the division sign); sharp s and y-diaeresis have
    // no capital there.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char>(c - 0x20);
    return ch;
}
