// The error report: the latest error of the last call's connection and
// statement, asked of ODBC once and then given again until the next call
// that reaches the database.
#include <cstdio>
#include <cstring>

#include "sqlerror.h"

#include "charset.h"

// The report is marked as fetched only near the end, so after a failure here the next GETSQLERROR
// asks ODBC again.
int16_t FetchError() {
    TOdbcDriver& d = Driver();
    d.nErrorClass = 0;
    d.lDBError = 0;
    if (!d.lpszMessage) {
        d.lpszMessage = static_cast<LPSTR>(OdbcAlloc(ERROR_MESSAGE_BUFFER));
        if (!d.lpszMessage) return SIF_NO_MEMORY;
    }
    d.lpszMessage[0] = '\0';
    std::memset(d.szState, 0, sizeof d.szState);
    SQLINTEGER native = 0;
    SQLSMALLINT cbMessage = 0;
    // ODBC is told of 511 bytes, which leaves the last one for the terminator set below. SQLError
    // looks at the statement if there is one, else the connection, else the environment.
    SQLRETURN rc = Odbc().Error(
        d.henv, DbcOf(d.ctxDbc), StmtOf(d.ctxStmt), reinterpret_cast<SQLCHAR*>(d.szState), &native,
        reinterpret_cast<SQLCHAR*>(d.lpszMessage), ERROR_MESSAGE_BUFFER - 1, &cbMessage);
    if (rc == SQL_NO_DATA_FOUND) {
        // Nothing to report: an empty message of class 0.
        d.lpszMessage[0] = '\0';
        d.szState[0] = '\0';
    } else if (!SQL_SUCCEEDED(rc)) {
        return MapReturn(rc);
    }
    d.lpszMessage[ERROR_MESSAGE_BUFFER - 1] = '\0';
    // The data source's own texts come in its character set.
    ToAnsi(CharsetOf(d.ctxDbc), d.lpszMessage, std::strlen(d.lpszMessage), d.lpszMessage,
           ERROR_MESSAGE_BUFFER);
    d.szState[sizeof d.szState - 1] = '\0';
    d.bErrorFetched = TRUE;
    // The first two characters of the SQLSTATE decide: 01004 gives 1, 22003 gives -1, and 00000 or
    // an empty state gives 0.
    if (d.szState[0] == '\0' || std::strncmp(d.szState, "00", 2) == 0)
        d.nErrorClass = 0;
    else if (std::strncmp(d.szState, "01", 2) == 0)
        d.nErrorClass = 1;
    else
        d.nErrorClass = -1;
    d.lDBError = native;
    return SIF_OK;
}

// Setting the fetched flag makes GETSQLERROR give this text instead of asking ODBC, so the call
// must come after the database call that cleared the flag.
int16_t ReportError(LPCSTR lpszState, LPCSTR lpszText) {
    TOdbcDriver& d = Driver();
    if (!d.lpszMessage) d.lpszMessage = static_cast<LPSTR>(OdbcAlloc(ERROR_MESSAGE_BUFFER));
    if (!d.lpszMessage) return SIF_ERROR;
    std::snprintf(d.lpszMessage, ERROR_MESSAGE_BUFFER, "[KJ_ODBC]%s", lpszText);
    std::snprintf(d.szState, sizeof d.szState, "%s", lpszState);
    d.nErrorClass = std::strncmp(lpszState, "01", 2) == 0 ? 1 : -1;
    d.lDBError = 0;
    d.bErrorFetched = TRUE;
    return SIF_ERROR;
}

int16_t ValueOutOfRange(HSQLSTMT hstmt, UINT nCol, const char* value) {
    TColumnDesc* col = nullptr;
    FindColumn(hstmt, nCol, &col);
    char text[ERROR_MESSAGE_BUFFER];
    std::snprintf(text, sizeof text, "Numeric value out of range: %s in column %s", value,
                  col && col->lpszName ? col->lpszName : "?");
    return ReportError("22003", text);
}

int16_t IntegerOutOfRange(HSQLSTMT hstmt, UINT nCol, long long value) {
    // The longest value, -9223372036854775808, takes 20 characters and a terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    return ValueOutOfRange(hstmt, nCol, text);
}

// Each output may be null. The message is the driver's own buffer, not a copy: the caller must not
// free it, and the next report overwrites it.
SQLDRV_API GETSQLERROR(LPSTR FAR* ppMsg, int16_t FAR* piErr, LONG FAR* plDBErr) {
    TOdbcDriver& d = Driver();
    if (!d.bErrorFetched) {
        if (piErr) *piErr = 0;
        if (plDBErr) *plDBErr = 0;
        int16_t result = FetchError();
        if (result != SIF_OK) return result;
    }
    if (ppMsg) *ppMsg = d.lpszMessage;
    if (piErr) *piErr = d.nErrorClass;
    if (plDBErr) *plDBErr = d.lDBError;
    return SIF_OK;
}

// The first caller fetches and later ones read the kept report, so GETERROR and GETDBERROR in turn
// describe the same error.
SQLDRV_API GETERROR(int16_t FAR* piErr) { return GETSQLERROR(nullptr, piErr, nullptr); }

SQLDRV_API GETDBERROR(LONG FAR* plDBErr) { return GETSQLERROR(nullptr, nullptr, plDBErr); }
