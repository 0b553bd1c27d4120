// The capability settings of KJ_SQLIF.INI: the defaults a driver works out
// for a database are overridden by the entries of its section.
#pragma once

#include <windows.h>

// Capability numbers.
enum {
    DBINFO_FIRST = 2,
    DBINFO_SORTEXPRSUPPORT = 2,
    DBINFO_COUNTSTARSUPPORT,
    DBINFO_IDQUOTE,
    DBINFO_OUTERJOINSUPPORT,
    DBINFO_OUTERJOINSYNTAX,
    DBINFO_OUTERJOINTEXT,
    DBINFO_ASYNCEXEC,
    DBINFO_SYNONYMSUPPORT,
    DBINFO_VIEWSUPPORT,
    DBINFO_TABLESUPPORT,
    DBINFO_COLUMNNAMELEN,
    DBINFO_TABLENAMELEN,
    DBINFO_IDCASESENSITIVE,
    DBINFO_ISLOCAL,
    DBINFO_HASDATABASES,
    DBINFO_HASOWNERS,
    DBINFO_DBINFULLCOLUMNNAME,
    DBINFO_DATABASE,
    DBINFO_DEFAULTDATABASE,
    DBINFO_STRINGQUOTE,
    DBINFO_STRINGQUOTEEMBEDDED,
    DBINFO_DATEFORMAT,
    DBINFO_TIMEFORMAT,
    DBINFO_DATETIMEFORMAT,
    DBINFO_DATEFORDATETIME,
    DBINFO_LOGINTIMEOUT,
    DBINFO_QUOTEFROMLIST,
    DBINFO_LAST = DBINFO_QUOTEFROMLIST
};

// How a capability is given and read.
enum { DBINFO_FLAG = 1, DBINFO_NUMBER, DBINFO_TEXT, DBINFO_JOINFLAGS, DBINFO_JOINSYNTAX };

// Outer-join kinds of "OuterJoinSupport".
enum { JOIN_LEFT = 1, JOIN_RIGHT = 2, JOIN_FULL = 4, JOIN_M = 8 };

#define SQLIF_INI_FILE "KJ_SQLIF.INI"

extern "C" {
// The kind of a capability, 0 for a number outside 2 to 28.
int16_t FAR PASCAL SIFUT_GETDBINFOKIND(int16_t nInfo);
// The capability's key in KJ_SQLIF.INI, null for a number outside 2 to 28.
LPCSTR FAR PASCAL SIFUT_GETDBINFOKEY(int16_t nInfo);
// Reads the capability from the section of KJ_SQLIF.INI with the default
// given: a 16-bit value for flags, numbers and the join capabilities, a
// NUL-terminated text for texts.  0, -8, -12, -16 or -17.
int16_t FAR PASCAL SIFUT_GETDBINFOFROMINI(LPCSTR lpszSection, int16_t nInfo,
                                          const void FAR* lpDefault, LPSTR lpBuffer,
                                          int16_t cbBuffer, int16_t FAR* pcbOut);
}
