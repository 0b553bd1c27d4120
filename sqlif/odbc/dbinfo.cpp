// The capabilities of the connected database: a default worked out from
// the product and from what ODBC reports, then the settings of the
// product's section of KJ_SQLIF.INI.
#include "dbinfo.h"

#include <dirent.h>

#include <cctype>
#include <cstring>

#include <dbinfoini.h>

#include "charset.h"

namespace {

// Answers questions about what the connected database can do. GETDBINFO reads the product name,
// maps it to a product code, and uses the code to choose both the built-in defaults and the INI
// section; for an unknown product the data source's description names the section. The default is
// worked out from tables or ODBC queries and then passed with the section to
// SIFUT_GETDBINFOFROMINI, which produces the final answer. Text and number capabilities take
// separate paths because their defaults and buffers differ.
const int kProductName = 50;
const int kSectionName = 256;
// Room for a data source name of 32 characters, the longest ODBC allows, and its NUL.
const int kSourceName = 33;
const int kInfoText = 256;

struct TProduct {
    LPCSTR lpszMark;
    int16_t nCode;
};
// Marks are searched for inside the upper-cased product name, so they must be in capitals, and the
// first match in this order wins.
const TProduct products[] = {
    {"SQL SERVER", DBMS_SQLSERVER}, {"SYBASE", DBMS_SQLSERVER}, {"DB2", DBMS_DB2},
    {"TERADATA", DBMS_TERADATA},    {"ORACLE", DBMS_ORACLE},    {"GUPTA", DBMS_SQLBASE},
    {"INGRES", DBMS_INGRES},
};
// Indexed by product code minus DBMS_SQLSERVER, so the order must follow the codes.
LPCSTR const sections[] = {"SQL Server", "DB2", "Teradata", "Oracle", "SQLBase", "Ingres", "Unify"};

struct TDateFormats {
    LPCSTR lpszDate, lpszTime, lpszDateTime;
};
// Indexed like sections but one row shorter, as it has none for Unify. The index stays in range
// because no entry of products yields DBMS_UNIFY; a mark for it would need a row here too.
const TDateFormats productDates[] = {
    {R"x("'"dd"-"mmm"-"yyyy"'")x", "", R"x("'"dd"-"mmm"-"yyyy hh":"mm":"ss"'")x"},
    {R"x("'"yyyy"-"mm"-"dd"'")x", R"x("'"hh":"mm":"ss"'")x",
     R"x("'"yyyy"-"mm"-"dd hh":"mm":"ss"'")x"},
    {"yymmdd", "", ""},
    {R"x("TO_DATE('"yyyy"-"mm"-"dd"', 'YYYY-MM-DD')")x", "",
     R"x("TO_DATE('"yyyy"-"mm"-"dd hh":"mm":"ss"', 'YYYY-MM-DD HH24:MI:SS')")x"},
    {R"x("'"yyyy"-"mm"-"dd"'")x", R"x("'"hh":"mm":"ss"'")x",
     R"x("'"yyyy"-"mm"-"dd hh":"mm":"ss"'")x"},
    {R"x("'"yyyy"_"mm"_"dd"'")x", "", R"x("'"yyyy"_"mm"_"dd hh":"mm":"ss"'")x"},
};
const TDateFormats otherDates = {R"x("'"yyyy"-"mm"-"dd"'")x", R"x("'"hh":"mm":"ss"'")x",
                                 R"x("'"yyyy"-"mm"-"dd hh":"mm":"ss"'")x"};

void TrimRight(LPSTR s) {
    size_t n = std::strlen(s);
    while (n > 0 && s[n - 1] == ' ')
        s[--n] = '\0';
}

// Reads a text capability as ANSI text. The buffer is emptied first, so it holds a valid text even
// when the driver writes nothing, and the caller decides whether a failure matters.
int16_t InfoText(HSQLDBC hdbc, SQLUSMALLINT info, LPSTR lpBuffer, SQLSMALLINT cbBuffer) {
    lpBuffer[0] = '\0';
    SQLSMALLINT cb = 0;
    int16_t result = MapReturn(Odbc().GetInfo(DbcOf(hdbc), info, lpBuffer, cbBuffer, &cb));
    // Terminated before strlen runs over it, whatever the driver wrote.
    lpBuffer[cbBuffer - 1] = '\0';
    // Converted in place, which ToAnsi permits because the ANSI form is never longer.
    ToAnsi(CharsetOf(hdbc), lpBuffer, std::strlen(lpBuffer), lpBuffer,
           static_cast<size_t>(cbBuffer));
    return result;
}

// The value is zeroed first, so a query that writes nothing leaves 0.
int16_t InfoShort(HSQLDBC hdbc, SQLUSMALLINT info, SQLUSMALLINT FAR* pValue) {
    *pValue = 0;
    SQLSMALLINT cb = 0;
    return MapReturn(Odbc().GetInfo(DbcOf(hdbc), info, pValue, sizeof *pValue, &cb));
}

// 1 when the data source lists qualifiers, the catalog level of databases.
int16_t HasDataBases(HSQLDBC hdbc, LPCSTR lpszProduct) {
    // Uses a statement of its own and treats any failure as no databases. One fetched row is proof
    // enough, so the rest of the list is not read.
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(Odbc().AllocStmt(DbcOf(hdbc), &stmt))) return 0;
    int16_t result = 0;
    SQLCHAR all[] = "%", none[] = "";
    if (SQL_SUCCEEDED(
            Odbc().Tables(stmt, all, SQL_NTS, none, SQL_NTS, none, SQL_NTS, nullptr, 0)) &&
        SQL_SUCCEEDED(Odbc().Fetch(stmt)))
        result = 1;
    Odbc().FreeStmt(stmt, SQL_DROP);
    // This product counts as having no databases even when it lists qualifiers.
    if (result == 1 && std::strcmp(lpszProduct, "OS/400") == 0) result = 0;
    return result;
}

// A path that cannot be opened, for lack of rights for example, counts as no directory.
BOOL IsDirectory(LPCSTR lpszPath) {
    DIR* dir = opendir(lpszPath);
    if (!dir) return FALSE;
    closedir(dir);
    return TRUE;
}

// The default of a text capability into the caller's buffer.
void CopyText(LPCSTR lpszText, LPSTR lpBuffer, UINT cbBuffer) {
    // cbBuffer must be at least 1, because the last byte is always set. "Teradata" into 5 bytes
    // copies "Terad", and the final NUL leaves "Tera".
    size_t n = strnlen(lpszText, cbBuffer);
    std::memcpy(lpBuffer, lpszText, n);
    if (n < cbBuffer) lpBuffer[n] = '\0';
    lpBuffer[cbBuffer - 1] = '\0';
}

} // namespace

int16_t ProductCode(LPCSTR lpszProduct) {
    // Zero-filled and one byte longer than the copy limit, so the name stays terminated even when
    // 50 characters are taken.
    char upper[kProductName + 1] = {};
    for (int i = 0; i < kProductName && lpszProduct[i]; ++i)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(lpszProduct[i])));
    // "Microsoft SQL Server" becomes "MICROSOFT SQL SERVER", contains "SQL SERVER" and gives
    // DBMS_SQLSERVER. A name without any mark gives 0, the code for an unknown product.
    for (const TProduct& p : products)
        if (std::strstr(upper, p.lpszMark)) return p.nCode;
    return 0;
}

LPCSTR ProductSection(int16_t nCode) {
    // The range check guards the table index; code 0 therefore gives null, and callers must test
    // for an unknown product first.
    if (nCode < DBMS_SQLSERVER || nCode > DBMS_UNIFY) return nullptr;
    return sections[nCode - DBMS_SQLSERVER];
}

// A code of 0 can mean a failed query or an unknown product; only the returned result tells them
// apart.
int16_t ConnectionProduct(HSQLDBC hdbc, int16_t FAR* pnCode) {
    *pnCode = 0;
    char szProduct[kProductName];
    int16_t result = InfoText(hdbc, SQL_DBMS_NAME, szProduct, sizeof szProduct);
    if (result == SIF_OK) *pnCode = ProductCode(szProduct);
    return result;
}

// Finds the connection's data source name, then walks the driver manager's list until that name
// turns up. The caller's buffer receives the description of each entry in turn, so on a match it
// already holds the right one, and on failure it is emptied to hide that of another source.
int16_t DataSourceDescription(HSQLDBC hdbc, LPSTR lpszDescription, UINT cbDescription) {
    TOdbcDriver& d = Driver();
    SetContext(nullptr, hdbc);
    d.bErrorFetched = FALSE;
    if (cbDescription == 0) return SIF_INVALID_HANDLE;
    lpszDescription[0] = '\0';
    char szName[kSourceName];
    int16_t result = InfoText(hdbc, SQL_DATA_SOURCE_NAME, szName, sizeof szName);
    if (result != SIF_OK) return result;
    TrimRight(szName);
    // ODBC takes the size as a signed 16-bit number, so larger buffers are declared as 32767
    // bytes.
    SQLSMALLINT cbDescMax =
        static_cast<SQLSMALLINT>(cbDescription > 0x7FFF ? 0x7FFF : cbDescription);
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
        char szListed[kSourceName] = {};
        SQLSMALLINT cbListed = 0, cbDesc = 0;
        SQLRETURN rc = Odbc().DataSources(
            d.henv, direction, reinterpret_cast<SQLCHAR*>(szListed), sizeof szListed, &cbListed,
            reinterpret_cast<SQLCHAR*>(lpszDescription), cbDescMax, &cbDesc);
        if (rc == SQL_NO_DATA_FOUND) {
            lpszDescription[0] = '\0';
            return SIF_INVALID_LIST;
        }
        if (!SQL_SUCCEEDED(rc)) {
            lpszDescription[0] = '\0';
            return MapReturn(rc);
        }
        lpszDescription[cbDescription - 1] = '\0';
        szListed[sizeof szListed - 1] = '\0';
        TrimRight(szListed);
        // Names are compared without regard to letter case or trailing blanks.
        if (strcasecmp(szListed, szName) == 0) return SIF_OK;
    }
}

SQLDRV_API GETDBINFO(HSQLDBC hdbc, UINT nInfo, LPSTR lpBuffer, UINT cbBuffer, UINT FAR* pcbInfo) {
    TOdbcDriver& d = Driver();
    SetContext(nullptr, hdbc);
    d.bErrorFetched = FALSE;
    char szProduct[kProductName] = {};
    if (!hdbc) return SIF_INVALID_HANDLE;
    int16_t result = InfoText(hdbc, SQL_DBMS_NAME, szProduct, sizeof szProduct);
    // Returns before lpBuffer is touched. CONNECT relies on this when it asks for the time-out too
    // early: its zeroed variable stays 0 and it uses its own default.
    if (result != SIF_OK) return result;
    if (nInfo < DBINFO_FIRST || nInfo > DBINFO_LAST) return SIF_INVALID_INFO;
    int16_t nCode = ProductCode(szProduct);
    char szSection[kSectionName];
    // A known product has a fixed section name; any other is configured under its data source's
    // description, and without one the request fails.
    if (nCode != 0) {
        CopyText(ProductSection(nCode), szSection, sizeof szSection);
    } else {
        result = DataSourceDescription(hdbc, szSection, sizeof szSection);
        if (result != SIF_OK) return result;
    }
    SetContext(nullptr, hdbc);
    if (!lpBuffer) return SIF_INVALID_HANDLE;

    const int16_t nKind = SIFUT_GETDBINFOKIND(static_cast<int16_t>(nInfo));
    const BOOL bKnown = nCode != 0;
    // For an unknown product the index is only a placeholder, as bKnown is tested before the
    // product table is used.
    const int i = bKnown ? nCode - DBMS_SQLSERVER : 0;
    if (nKind == DBINFO_TEXT) {
        if (cbBuffer == 0) return SIF_ERROR;
        char szInfo[kInfoText];
        LPCSTR text = "";
        const TDateFormats& dates = bKnown ? productDates[i] : otherDates;
        switch (nInfo) {
        case DBINFO_IDQUOTE:
            result = InfoText(hdbc, SQL_IDENTIFIER_QUOTE_CHAR, szInfo, sizeof szInfo);
            text = szInfo;
            break;
        case DBINFO_OUTERJOINTEXT:
            text = nCode == DBMS_SQLSERVER                         ? "*"
                   : nCode == DBMS_ORACLE || nCode == DBMS_SQLBASE ? "(+)"
                                                                   : "";
            break;
        case DBINFO_DATABASE:
        case DBINFO_DEFAULTDATABASE:
            result = InfoText(hdbc, SQL_DATABASE_NAME, szInfo, sizeof szInfo);
            text = szInfo;
            break;
        case DBINFO_STRINGQUOTE:
            text = "'";
            break;
        case DBINFO_STRINGQUOTEEMBEDDED:
            text = "''";
            break;
        case DBINFO_DATEFORMAT:
            text = dates.lpszDate;
            break;
        case DBINFO_TIMEFORMAT:
            text = dates.lpszTime;
            break;
        case DBINFO_DATETIMEFORMAT:
            text = dates.lpszDateTime;
            break;
        }
        // Only the cases that asked the driver can have failed; the fixed texts leave result at
        // SIF_OK.
        if (result != SIF_OK) return result;
        CopyText(text, lpBuffer, cbBuffer);
        // The default as it stands in the buffer, which may have cut it.
        LPSTR lpDefault = static_cast<LPSTR>(OdbcAlloc(cbBuffer + 1));
        if (!lpDefault) return SIF_NO_MEMORY;
        // The default needs a block of its own because lpBuffer is also the output of the INI
        // lookup. The extra byte keeps the copy terminated.
        std::memcpy(lpDefault, lpBuffer, cbBuffer);
        lpDefault[cbBuffer] = '\0';
        int16_t cbOut = 0;
        // Without the limit a size of 40000 would turn negative in 16 bits, as -25536.
        int16_t cbMax = static_cast<int16_t>(cbBuffer > 0x7FFF ? 0x7FFF : cbBuffer);
        result = SIFUT_GETDBINFOFROMINI(szSection, static_cast<int16_t>(nInfo), lpDefault, lpBuffer,
                                        cbMax, &cbOut);
        OdbcFree(lpDefault);
        if (pcbInfo) *pcbInfo = static_cast<UINT>(cbOut);
        return result;
    }

    // Number capabilities are 16-bit values, so a smaller buffer is refused before anything is
    // asked.
    if (cbBuffer < sizeof(int16_t)) return SIF_INVALID_HANDLE;
    int16_t value = 0;
    char szInfo[kInfoText];
    SQLUSMALLINT number = 0;
    switch (nInfo) {
    case DBINFO_SORTEXPRSUPPORT:
        result = InfoText(hdbc, SQL_EXPRESSIONS_IN_ORDERBY, szInfo, sizeof szInfo);
        value = szInfo[0] == 'Y';
        break;
    case DBINFO_COUNTSTARSUPPORT:
        if (bKnown) {
            value = 1;
        } else {
            result = InfoShort(hdbc, SQL_ODBC_SQL_CONFORMANCE, &number);
            // ODBC reports minimum SQL grammar as 0, so core or extended grammar is needed for a
            // 1.
            value = number > 0;
        }
        break;
    case DBINFO_OUTERJOINSUPPORT:
        if (bKnown) {
            value = nCode == DBMS_SQLSERVER || nCode == DBMS_ORACLE
                        ? JOIN_LEFT | JOIN_RIGHT | JOIN_M
                    : nCode == DBMS_SQLBASE ? JOIN_LEFT | JOIN_RIGHT
                                            : 0;
        } else {
            result = InfoText(hdbc, SQL_OUTER_JOINS, szInfo, sizeof szInfo);
            // From an unknown product's yes, only left joins are concluded.
            value = szInfo[0] == 'Y' ? JOIN_LEFT : 0;
        }
        break;
    case DBINFO_OUTERJOINSYNTAX:
        if (bKnown)
            value = nCode == DBMS_SQLSERVER                         ? 1
                    : nCode == DBMS_ORACLE || nCode == DBMS_SQLBASE ? 2
                                                                    : 0;
        else
            value = std::strcmp(szProduct, "OS/400") == 0 ? 0 : 3;
        break;
    case DBINFO_COLUMNNAMELEN:
        result = InfoShort(hdbc, SQL_MAX_COLUMN_NAME_LEN, &number);
        value = static_cast<int16_t>(number);
        break;
    case DBINFO_TABLENAMELEN:
        result = InfoShort(hdbc, SQL_MAX_TABLE_NAME_LEN, &number);
        value = static_cast<int16_t>(number);
        break;
    // A failed query here sets the value and not result, so the INI lookup still takes place.
    // Mixed-case storage gives 3 and any other answer 2.
    case DBINFO_IDCASESENSITIVE:
        // A data source that cannot say is taken as insensitive.
        value = InfoShort(hdbc, SQL_IDENTIFIER_CASE, &number) != SIF_OK ? 1
                : number == SQL_IC_MIXED                                ? 3
                                                                        : 2;
        break;
    case DBINFO_ISLOCAL:
        result = InfoText(hdbc, SQL_DATABASE_NAME, szInfo, sizeof szInfo);
        // A database name with a colon as its second character, such as a drive path, is local
        // only if it also opens as a directory.
        value = szInfo[0] && szInfo[1] == ':' && IsDirectory(szInfo);
        break;
    case DBINFO_HASDATABASES:
        value = HasDataBases(hdbc, szProduct);
        // HasDataBases has dropped its statement, so the context is set to the connection alone.
        SetContext(nullptr, hdbc);
        break;
    case DBINFO_HASOWNERS:
        // A failed query counts as no owners and does not fail the request.
        value = InfoText(hdbc, SQL_OWNER_TERM, szInfo, sizeof szInfo) == SIF_OK && szInfo[0];
        break;
    case DBINFO_LOGINTIMEOUT:
        value = 15;
        break;
    default:
        value = 1;
        break; // the flags every database has
    }
    // Stops the cases that stored a driver error in result, before the caller's buffer is written.
    if (result != SIF_OK) return result;
    // Puts the default into the buffer as two bytes, with memcpy because an LPSTR need not be
    // aligned for a number. A caller passing a wider variable must zero it first, as CONNECT does.
    std::memcpy(lpBuffer, &value, sizeof value);
    int16_t cbOut = 0;
    result =
        SIFUT_GETDBINFOFROMINI(szSection, static_cast<int16_t>(nInfo), &value, lpBuffer,
                               static_cast<int16_t>(cbBuffer > 0x7FFF ? 0x7FFF : cbBuffer), &cbOut);
    if (pcbInfo) *pcbInfo = static_cast<UINT>(cbOut);
    return result;
}
