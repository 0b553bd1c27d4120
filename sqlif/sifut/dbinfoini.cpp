// Capability settings from KJ_SQLIF.INI.
#include "dbinfoini.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "../include/sqldriver.h"

#include "sifutmem.h"

namespace {

// Answers capability questions by reading a setting from the INI file, with the caller's default
// used when the key is absent. An information number indexes a table that gives the key and its
// kind, and the kind decides how the setting is read, checked and returned. Flags, numbers and
// join settings take their default and give their result as a 16-bit integer, while texts use
// strings for both. Nothing is cached, so each request reads the profile again.
struct TInfoKey {
    LPCSTR lpszKey;
    int16_t nKind;
};

const TInfoKey infoKeys[] = {
    {"SortExprSupport", DBINFO_FLAG},
    {"CountStarSupport", DBINFO_FLAG},
    {"IDQuote", DBINFO_TEXT},
    {"OuterJoinSupport", DBINFO_JOINFLAGS},
    {"OuterJoinSyntax", DBINFO_JOINSYNTAX},
    {"OuterJoinText", DBINFO_TEXT},
    {"AsyncExec", DBINFO_FLAG},
    {"SynonymSupport", DBINFO_FLAG},
    {"ViewSupport", DBINFO_FLAG},
    {"TableSupport", DBINFO_FLAG},
    {"ColumnNameLen", DBINFO_NUMBER},
    {"TableNameLen", DBINFO_NUMBER},
    {"IDCaseSensitive", DBINFO_NUMBER},
    {"IsLocal", DBINFO_FLAG},
    {"HasDataBases", DBINFO_FLAG},
    {"HasOwners", DBINFO_FLAG},
    {"DBInFullColumnName", DBINFO_FLAG},
    {"DataBase", DBINFO_TEXT},
    {"DefaultDataBase", DBINFO_TEXT},
    {"StringQuote", DBINFO_TEXT},
    {"StringQuoteEmbedded", DBINFO_TEXT},
    {"DateFormat", DBINFO_TEXT},
    {"TimeFormat", DBINFO_TEXT},
    {"DateTimeFormat", DBINFO_TEXT},
    {"DateForDateTime", DBINFO_FLAG},
    {"LoginTimeOut", DBINFO_NUMBER},
    {"QuoteFromList", DBINFO_FLAG},
};
// Rows are found by nInfo - DBINFO_FIRST, so their order must follow the DBINFO constants. This
// check catches a missing or extra row, but not two rows swapped.
static_assert(sizeof infoKeys / sizeof infoKeys[0] == DBINFO_LAST - DBINFO_FIRST + 1);

// A letter's position is its bit number: L is 1, R is 2, F is 4 and M is 8.
const char joinLetters[] = "LRFM";
const int kJoinText = 81;

// A null default counts as 0. Copying the bytes puts no alignment demand on the caller's pointer.
int16_t ReadValue(const void FAR* lpDefault) {
    int16_t value = 0;
    if (lpDefault) std::memcpy(&value, lpDefault, sizeof value);
    return value;
}

// The size is reported even when the buffer is null or too small and nothing was stored.
void WriteValue(LPSTR lpBuffer, int16_t cbBuffer, int16_t value, int16_t FAR* pcbOut) {
    if (lpBuffer && cbBuffer >= static_cast<int16_t>(sizeof value))
        std::memcpy(lpBuffer, &value, sizeof value);
    if (pcbOut) *pcbOut = sizeof value;
}

int16_t ReadInt(LPCSTR lpszSection, LPCSTR lpszKey, int16_t nDefault) {
    return static_cast<int16_t>(
        GetPrivateProfileInt(lpszSection, lpszKey, nDefault, SQLIF_INI_FILE));
}

} // namespace

// Returns 0 for a number outside the table, which SIFUT_GETDBINFOFROMINI turns into
// SIF_INVALID_INFO.
extern "C" int16_t FAR PASCAL SIFUT_GETDBINFOKIND(int16_t nInfo) {
    if (nInfo < DBINFO_FIRST || nInfo > DBINFO_LAST) return 0;
    return infoKeys[nInfo - DBINFO_FIRST].nKind;
}

extern "C" LPCSTR FAR PASCAL SIFUT_GETDBINFOKEY(int16_t nInfo) {
    if (nInfo < DBINFO_FIRST || nInfo > DBINFO_LAST) return nullptr;
    return infoKeys[nInfo - DBINFO_FIRST].lpszKey;
}

extern "C" int16_t FAR PASCAL SIFUT_GETDBINFOFROMINI(LPCSTR lpszSection, int16_t nInfo,
                                                     const void FAR* lpDefault, LPSTR lpBuffer,
                                                     int16_t cbBuffer, int16_t FAR* pcbOut) {
    int16_t kind = SIFUT_GETDBINFOKIND(nInfo);
    if (kind == 0) return SIF_INVALID_INFO;
    LPCSTR key = SIFUT_GETDBINFOKEY(nInfo);
    switch (kind) {
    case DBINFO_FLAG: {
        // Both the default and the setting are reduced to 0 or 1. The setting is read as a number,
        // so a word such as Yes gives 0.
        int16_t value = ReadInt(lpszSection, key, ReadValue(lpDefault) != 0 ? 1 : 0);
        WriteValue(lpBuffer, cbBuffer, value != 0 ? 1 : 0, pcbOut);
        return SIF_OK;
    }
    case DBINFO_NUMBER:
        WriteValue(lpBuffer, cbBuffer, ReadInt(lpszSection, key, ReadValue(lpDefault)), pcbOut);
        return SIF_OK;
    case DBINFO_JOINFLAGS: {
        int16_t set = ReadValue(lpDefault);
        // Room for all four letters and the terminator. The default mask is spelled out as the INI
        // file would write it: 5 becomes LF.
        char szDefault[5] = {};
        int n = 0;
        for (int bit = 0; bit < 4; ++bit)
            if (set & (1 << bit)) szDefault[n++] = joinLetters[bit];
        char szText[kJoinText] = {};
        GetPrivateProfileString(lpszSection, key, szDefault, szText, sizeof szText, SQLIF_INI_FILE);
        int16_t value = 0;
        // Each letter sets its bit, so LF gives 1 + 4 = 5, and order or repetition does not
        // matter. Matching is exact: a lower-case letter, space or comma makes the whole setting
        // invalid and delivers 0. An empty setting gives 0 with SIF_OK.
        for (const char* p = szText; *p; ++p) {
            const char* letter = std::strchr(joinLetters, *p);
            if (!letter) {
                WriteValue(lpBuffer, cbBuffer, 0, pcbOut);
                return SIF_INVALID_INI;
            }
            value |= static_cast<int16_t>(1 << (letter - joinLetters));
        }
        WriteValue(lpBuffer, cbBuffer, value, pcbOut);
        return SIF_OK;
    }
    case DBINFO_JOINSYNTAX: {
        int16_t def = ReadValue(lpDefault);
        // A bad default from the caller is refused before the file is read, leaving the buffer and
        // pcbOut untouched.
        if (def < 0 || def > 3) return SIF_INVALID_JOIN;
        int16_t value = ReadInt(lpszSection, key, def);
        // A bad setting in the file delivers 1, not the caller's default, along with the error
        // code.
        if (value < 0 || value > 3) {
            WriteValue(lpBuffer, cbBuffer, 1, pcbOut);
            return SIF_INVALID_INI;
        }
        WriteValue(lpBuffer, cbBuffer, value, pcbOut);
        return SIF_OK;
    }
    default:
        break;
    }

    // Texts.  The quoting texts and the date formats begin or end with a
    // quote, which the profile reading would strip from a plain default.
    LPCSTR lpszDefault = lpDefault ? static_cast<LPCSTR>(lpDefault) : "";
    LPSTR lpQuoted = nullptr;
    // The range test relies on these constants being consecutive. The extra three bytes hold two
    // quotes and the terminator, so a two-character default takes five.
    if (nInfo >= DBINFO_STRINGQUOTE && nInfo <= DBINFO_DATETIMEFORMAT) {
        size_t length = std::strlen(lpszDefault);
        lpQuoted = static_cast<LPSTR>(SifutAlloc(length + 3));
        if (!lpQuoted) return SIF_NO_MEMORY;
        lpQuoted[0] = '"';
        std::memcpy(lpQuoted + 1, lpszDefault, length);
        lpQuoted[length + 1] = '"';
        lpQuoted[length + 2] = '\0';
        lpszDefault = lpQuoted;
    }
    // Stays 0 when there is no buffer to fill. Otherwise it is the number of characters copied,
    // without the terminator, so a text cut short reports its shortened length.
    int length = 0;
    if (lpBuffer && cbBuffer > 0)
        length = GetPrivateProfileString(lpszSection, key, lpszDefault, lpBuffer, cbBuffer,
                                         SQLIF_INI_FILE);
    // Freed only after the profile call, because lpszDefault may point into this copy.
    SifutFree(lpQuoted);
    if (pcbOut) *pcbOut = static_cast<int16_t>(length);
    return SIF_OK;
}
