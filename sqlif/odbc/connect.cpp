// Connecting to a data source that ODBC lists, and disconnecting.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "charset.h"
#include "odbcint.h"
#include "sqlerror.h"

namespace {

const UINT kNameBuffer = 50;
const UINT kLoginTimeOutInfo = 27;
const UINT kDefaultLoginTimeOut = 30;

// A data source that ODBC does not list: -25, with a report that names it
// and the files the driver manager reads it from.
int16_t NotListed(LPCSTR lpszName, size_t nameLength) {
    const char* user = std::getenv("ODBCINI");
    const char* home = std::getenv("HOME");
    const char* system = std::getenv("ODBCSYSINI");
    char userFile[200], systemFile[200], text[ERROR_MESSAGE_BUFFER];
    if (user && *user)
        std::snprintf(userFile, sizeof userFile, "%s (ODBCINI)", user);
    else
        std::snprintf(userFile, sizeof userFile, "%s/.odbc.ini (ODBCINI is not set)",
                      home ? home : "~");
    std::snprintf(systemFile, sizeof systemFile, "%s/odbc.ini%s",
                  system && *system ? system : "/etc", system && *system ? " (ODBCSYSINI)" : "");
    std::snprintf(text, sizeof text,
                  "The data source '%.*s' is not listed in %s or %s: data source names are "
                  "compared exactly, letter case and all",
                  static_cast<int>(nameLength > 60 ? 60 : nameLength), lpszName, userFile,
                  systemFile);
    ReportError("IM002", text);
    return SIF_NOT_LISTED;
}

} // namespace

SQLDRV_API CONNECT(ConnectInfo FAR* pConnectInfo, HSQLDBC hdbc) {
    TOdbcDriver& d = Driver();
    SetContext(nullptr, hdbc);
    d.bErrorFetched = FALSE;
    if (!pConnectInfo || !pConnectInfo->lpszConnectString || !hdbc) return SIF_INVALID_HANDLE;
    LPCSTR lpszConnect = pConnectInfo->lpszConnectString;

    // "DSN=name;...": the name runs from the fifth character to the first
    // semicolon; one that does not fit the listing's buffer cannot be listed.
    size_t length = std::strlen(lpszConnect);
    if (length < 4) return NotListed("", 0);
    LPCSTR lpszName = lpszConnect + 4;
    size_t nameLength = std::strcspn(lpszName, ";");
    if (nameLength >= kNameBuffer) return NotListed(lpszName, nameLength);
    char szWanted[kNameBuffer];
    std::memcpy(szWanted, lpszName, nameLength);
    szWanted[nameLength] = '\0';

    char szName[kNameBuffer], szDescription[kNameBuffer];
    int16_t cbName = 0, cbDescription = 0;
    for (UINT direction = 1;; direction = 2) {
        int16_t result = GETDATASOURCES(direction, szName, kNameBuffer, &cbName, szDescription,
                                        kNameBuffer, &cbDescription);
        if (result == SIF_NO_DATA) return NotListed(szWanted, nameLength);
        if (result != SIF_OK) return result;
        // A name cut to the buffer is not the one asked for.
        if (cbName == static_cast<int16_t>(nameLength) && std::strcmp(szName, szWanted) == 0) break;
    }

    // The data source's texts are converted at this boundary.
    TCharset charset = CHARSET_UTF8;
    char szCharset[64];
    if (!DataSourceCharset(szWanted, &charset, szCharset, sizeof szCharset)) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "The character set '%s' that KJCharset names for the data source %s is not "
                      "known: name UTF-8, Windows-1252 or ISO-8859-1",
                      szCharset, szWanted);
        return ReportError("HY000", text);
    }
    static_cast<TDbcCell*>(hdbc)->charset = charset;

    SetContext(nullptr, hdbc);
    int16_t result = MapReturn(Odbc().AllocConnect(d.henv, DbcCell(hdbc)));
    if (result != SIF_OK) {
        *DbcCell(hdbc) = SQL_NULL_HDBC;
        return result;
    }

    // Asked before the connection is open, the capability cannot be read
    // and the time-out is the default.
    UINT nTimeOut = 0, cbTimeOut = 0;
    GETDBINFO(hdbc, kLoginTimeOutInfo, reinterpret_cast<LPSTR>(&nTimeOut), sizeof nTimeOut,
              &cbTimeOut);
    if (nTimeOut == 0) nTimeOut = kDefaultLoginTimeOut;
    Odbc().SetConnectOption(DbcOf(hdbc), SQL_LOGIN_TIMEOUT, nTimeOut);

    // There is no prompt dialog here: the driver manager would take any
    // window handle for a structure of its own.  A string it would prompt
    // for fails, with its text for the error report.
    d.bErrorFetched = FALSE;
    SQLCHAR szCompleted[256];
    SQLSMALLINT cbCompleted = 0;
    LPSTR lpszIn = SourceCopy(charset, lpszConnect);
    if (!lpszIn) return SIF_NO_MEMORY;
    result = MapReturn(
        Odbc().DriverConnect(DbcOf(hdbc), nullptr, reinterpret_cast<SQLCHAR*>(lpszIn), SQL_NTS,
                             szCompleted, sizeof szCompleted, &cbCompleted, SQL_DRIVER_NOPROMPT));
    OdbcFree(lpszIn);
    return result;
}

SQLDRV_API DISCONNECT(HSQLDBC hdbc) {
    TOdbcDriver& d = Driver();
    SetContext(nullptr, hdbc);
    SQLHDBC dbc = DbcOf(hdbc);
    if (!dbc) return SIF_OK;
    d.bErrorFetched = FALSE;
    SQLRETURN rc = Odbc().Disconnect(dbc);
    if (!SQL_SUCCEEDED(rc)) {
        // A connection that never opened (a failed CONNECT) is freed all
        // the same; any other refusal stays for the error report.
        if (rc != SQL_ERROR || FetchError() != SIF_OK || std::strcmp(d.szState, "08003") != 0)
            return MapReturn(rc);
        d.bErrorFetched = FALSE;
    }
    int16_t result = MapReturn(Odbc().FreeConnect(dbc));
    // The cell holds no connection any more, so a second DISCONNECT or the
    // error report never reaches the freed handle.
    if (result == SIF_OK) *DbcCell(hdbc) = SQL_NULL_HDBC;
    return SQL_SUCCEEDED(rc) ? result : SIF_OK;
}

SQLDRV_API SETCURRDB(HSQLDBC hdbc, LPCSTR lpCurrDB) {
    TOdbcDriver& d = Driver();
    SetContext(nullptr, hdbc);
    if (!lpCurrDB) return SIF_INVALID_HANDLE;
    LPSTR copy = OdbcCopyText(lpCurrDB);
    if (!copy) return SIF_NO_MEMORY;
    OdbcFree(d.lpszCurrDB);
    d.lpszCurrDB = copy;
    return SIF_OK;
}

SQLDRV_API GETDATASOURCES(UINT fDirection, LPSTR lpszDSN, UINT cbDSNMax, int16_t FAR* pcbDSN,
                          LPSTR lpszDescription, UINT cbDescriptionMax,
                          int16_t FAR* pcbDescription) {
    TOdbcDriver& d = Driver();
    SetContext(nullptr, nullptr);
    SQLUSMALLINT direction;
    if (fDirection == 1)
        direction = SQL_FETCH_FIRST;
    else if (fDirection == 2)
        direction = SQL_FETCH_NEXT;
    else
        return SIF_INVALID_DIRECTION;
    d.bErrorFetched = FALSE;
    auto size = [](UINT cb) { return static_cast<SQLSMALLINT>(cb > 0x7FFF ? 0x7FFF : cb); };
    return MapReturn(Odbc().DataSources(
        d.henv, direction, reinterpret_cast<SQLCHAR*>(lpszDSN), size(cbDSNMax), pcbDSN,
        reinterpret_cast<SQLCHAR*>(lpszDescription), size(cbDescriptionMax), pcbDescription));
}
