// Strings in the Windows ANSI character set.
//
// Comparison is by byte value; lstrcmpi folds the ANSI letters to lower
// case first, so punctuation between 'Z' and 'a' ('_', '^') sorts before
// the letters, as it does in the platform's collation.  Case conversion
// knows the ASCII letters and the accented Latin-1 letters (0xC0-0xDE upper,
// 0xE0-0xFE lower, not the signs 0xD7 and 0xF7); 0xDF and 0xFF have no upper
// case.  A null string counts as empty.
#include <windows.h>

#include <cstdint>
#include <cstring>

namespace {

inline bool IsUpperByte(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}
inline bool IsLowerByte(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7); }
inline uint8_t ToUpperByte(uint8_t c) {
    return ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) ? c - 0x20 : c;
}
inline uint8_t ToLowerByte(uint8_t c) { return IsUpperByte(c) ? c + 0x20 : c; }

// The single-character form: a value below 0x10000 in place of a pointer.
inline bool IsCharValue(const void* p) { return reinterpret_cast<uintptr_t>(p) < 0x10000; }
inline uint8_t CharOf(const void* p) {
    return static_cast<uint8_t>(reinterpret_cast<uintptr_t>(p));
}
inline LPSTR AsPointer(uint8_t c) { return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(c)); }

int Compare(LPCSTR a, LPCSTR b, bool fold) {
    auto p = reinterpret_cast<const uint8_t*>(a ? a : "");
    auto q = reinterpret_cast<const uint8_t*>(b ? b : "");
    for (;; ++p, ++q) {
        uint8_t c = fold ? ToLowerByte(*p) : *p;
        uint8_t d = fold ? ToLowerByte(*q) : *q;
        if (c != d) return c < d ? -1 : 1;
        if (c == 0) return 0;
    }
}

} // namespace

extern "C" {

int WINAPI lstrcmp(LPCSTR lpszString1, LPCSTR lpszString2) {
    return Compare(lpszString1, lpszString2, false);
}

int WINAPI lstrcmpi(LPCSTR lpszString1, LPCSTR lpszString2) {
    return Compare(lpszString1, lpszString2, true);
}

LPSTR WINAPI lstrcpy(LPSTR lpszString1, LPCSTR lpszString2) {
    if (!lpszString1) return nullptr;
    if (!lpszString2) lpszString2 = "";
    std::memmove(lpszString1, lpszString2, std::strlen(lpszString2) + 1);
    return lpszString1;
}

LPSTR WINAPI lstrcpyn(LPSTR lpszString1, LPCSTR lpszString2, int cChars) {
    if (!lpszString1) return nullptr;
    if (cChars <= 0) return lpszString1;
    if (!lpszString2) lpszString2 = "";
    size_t n = strnlen(lpszString2, static_cast<size_t>(cChars - 1));
    std::memmove(lpszString1, lpszString2, n);
    lpszString1[n] = '\0';
    return lpszString1;
}

LPSTR WINAPI lstrcat(LPSTR lpszString1, LPCSTR lpszString2) {
    if (!lpszString1) return nullptr;
    if (!lpszString2) return lpszString1;
    std::memmove(lpszString1 + std::strlen(lpszString1), lpszString2, std::strlen(lpszString2) + 1);
    return lpszString1;
}

int WINAPI lstrlen(LPCSTR lpszString) {
    return lpszString ? static_cast<int>(std::strlen(lpszString)) : 0;
}

LPSTR WINAPI AnsiUpper(LPSTR lpszString) {
    if (IsCharValue(lpszString)) return AsPointer(ToUpperByte(CharOf(lpszString)));
    for (auto p = reinterpret_cast<uint8_t*>(lpszString); *p; ++p)
        *p = ToUpperByte(*p);
    return lpszString;
}

LPSTR WINAPI AnsiLower(LPSTR lpszString) {
    if (IsCharValue(lpszString)) return AsPointer(ToLowerByte(CharOf(lpszString)));
    for (auto p = reinterpret_cast<uint8_t*>(lpszString); *p; ++p)
        *p = ToLowerByte(*p);
    return lpszString;
}

// A count of 0 converts nothing (the platform took it for 64 KB).
UINT WINAPI AnsiUpperBuff(LPSTR lpszString, UINT cbString) {
    if (!lpszString) return 0;
    auto p = reinterpret_cast<uint8_t*>(lpszString);
    for (UINT i = 0; i < cbString; ++i)
        p[i] = ToUpperByte(p[i]);
    return cbString;
}

UINT WINAPI AnsiLowerBuff(LPSTR lpszString, UINT cbString) {
    if (!lpszString) return 0;
    auto p = reinterpret_cast<uint8_t*>(lpszString);
    for (UINT i = 0; i < cbString; ++i)
        p[i] = ToLowerByte(p[i]);
    return cbString;
}

LPSTR WINAPI AnsiNext(LPCSTR lpchCurrentChar) {
    if (!lpchCurrentChar) return nullptr;
    return const_cast<LPSTR>(*lpchCurrentChar ? lpchCurrentChar + 1 : lpchCurrentChar);
}

LPSTR WINAPI AnsiPrev(LPCSTR lpchStart, LPCSTR lpchCurrentChar) {
    if (!lpchStart || !lpchCurrentChar || lpchCurrentChar <= lpchStart)
        return const_cast<LPSTR>(lpchStart);
    return const_cast<LPSTR>(lpchCurrentChar - 1);
}

BOOL WINAPI IsCharAlpha(char chTest) {
    uint8_t c = static_cast<uint8_t>(chTest);
    return IsUpperByte(c) || IsLowerByte(c);
}

BOOL WINAPI IsCharAlphaNumeric(char chTest) {
    return IsCharAlpha(chTest) || (chTest >= '0' && chTest <= '9');
}

BOOL WINAPI IsCharUpper(char chTest) { return IsUpperByte(static_cast<uint8_t>(chTest)); }

BOOL WINAPI IsCharLower(char chTest) { return IsLowerByte(static_cast<uint8_t>(chTest)); }

} // extern "C"
