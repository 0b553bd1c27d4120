// Reading single values of the current row with the typed getters.  Each
// getter reads in the C type of its own output, so a value never lands in
// more bytes than the caller gave.
#include <cstdio>
#include <cstring>

#include "charset.h"
#include "odbcint.h"
#include "packed.h"
#include "sqlerror.h"

namespace {

// Room for 63 characters of decimal text plus the terminating null.
const SQLLEN kDecimalText = 64;

// Reads the column into the buffer; the result, with -3 for NULL.
int16_t Read(HSQLSTMT hstmt, UINT nCol, SQLSMALLINT cType, SQLPOINTER buffer, SQLLEN cbBuffer,
             SQLRETURN FAR* prc = nullptr) {
    // Read is the one path to GetData for all the getters. The getters receive no connection, so
    // the context keeps the connection cell of the previous call and changes only the statement.
    TOdbcDriver& d = Driver();
    SetContext(hstmt, d.ctxDbc);
    // Drops the kept error report, so the next GETSQLERROR asks ODBC about this read.
    d.bErrorFetched = FALSE;
    if (!StmtOf(hstmt) || !buffer) return SIF_INVALID_HANDLE;
    SQLLEN indicator = 0;
    SQLRETURN rc = Odbc().GetData(StmtOf(hstmt), static_cast<SQLUSMALLINT>(nCol), cType, buffer,
                                  cbBuffer, &indicator);
    if (prc) *prc = rc;
    int16_t result = MapReturn(rc);
    // SIF_NO_DATA thus stands for two cases: a NULL value here, and SQL_NO_DATA_FOUND by way of
    // MapReturn.
    if (result == SIF_OK && indicator == SQL_NULL_DATA) return SIF_NO_DATA;
    return result;
}

// A value read in place, 0 when it is NULL.
template <class T> int16_t ReadValue(HSQLSTMT hstmt, UINT nCol, SQLSMALLINT cType, T FAR* pValue) {
    // Read is still called with a null buffer so that it sets the error context before it gives
    // SIF_INVALID_HANDLE.
    if (!pValue) return Read(hstmt, nCol, cType, nullptr, 0);
    *pValue = 0;
    int16_t result = Read(hstmt, nCol, cType, pValue, sizeof(T));
    if (result == SIF_NO_DATA) *pValue = 0;
    return result;
}

// An integer read whole, then checked against the field of the interface
// type; 0 when it is NULL.
int16_t SqlTypeOf(HSQLSTMT hstmt, UINT nCol, int16_t FAR* pnSqlType) {
    TColumnDesc* col = nullptr;
    int16_t result = FindColumn(hstmt, nCol, &col);
    *pnSqlType = col ? col->nSqlType : SQL_CHAR;
    return result;
}

bool IsFloating(int16_t sqlType) {
    return sqlType == SQL_FLOAT || sqlType == SQL_REAL || sqlType == SQL_DOUBLE;
}

// An integer read whole, then checked against the field of the interface
// type; 0 when it is NULL.  A floating value gives its whole part: the
// drivers read the text "1e+300" as the integer 1, so it is read as a
// double and checked first.
template <class T> int16_t ReadInteger(HSQLSTMT hstmt, UINT nCol, UINT nType, T FAR* pValue) {
    if (!pValue) return Read(hstmt, nCol, SQL_C_SBIGINT, nullptr, 0);
    *pValue = 0;
    SQLBIGINT value = 0;
    int16_t sqlType;
    SqlTypeOf(hstmt, nCol, &sqlType);
    if (IsFloating(sqlType)) {
        double real = 0;
        int16_t result = Read(hstmt, nCol, SQL_C_DOUBLE, &real, sizeof real);
        if (result != SIF_OK) return result;
        if (!(real > -9223372036854775808.0 && real < 9223372036854775808.0)) {
            char text[40];
            std::snprintf(text, sizeof text, "%g", real);
            return ValueOutOfRange(hstmt, nCol, text);
        }
        value = static_cast<SQLBIGINT>(real);
    } else {
        int16_t result = Read(hstmt, nCol, SQL_C_SBIGINT, &value, sizeof value);
        if (result != SIF_OK) return result;
    }
    if (!StoreInteger(nType, value, pValue)) return IntegerOutOfRange(hstmt, nCol, value);
    return SIF_OK;
}

} // namespace

SQLDRV_API GETCHARDATA(HSQLSTMT hstmt, UINT nCol, LPSTR lpBuffer, LONG cbBuffer) {
    int16_t sqlType;
    SqlTypeOf(hstmt, nCol, &sqlType);
    const SQLSMALLINT cType = CTypeOf(SQLCOL_FIXEDTEXT, sqlType);
    TStmtDesc* desc = FindDescription(hstmt);
    const TCharset charset = desc && cType == SQL_C_CHAR ? desc->charset : CHARSET_ANSI;
    SQLRETURN rc = SQL_SUCCESS;
    if (charset == CHARSET_ANSI || !lpBuffer || cbBuffer <= 0) {
        int16_t result = Read(hstmt, nCol, cType, lpBuffer, cbBuffer, &rc);
        if (result == SIF_OK && rc == SQL_SUCCESS_WITH_INFO) return SIF_TRUNCATED;
        return result;
    }
    // The source's text, in room for as many characters as the buffer
    // takes, then ANSI text into it.
    const size_t cbSource = (static_cast<size_t>(cbBuffer) - 1) * SourceCharBytes(charset) + 1;
    char local[1024];
    LPSTR source = cbSource <= sizeof local ? local : static_cast<LPSTR>(OdbcAlloc(cbSource));
    if (!source) return SIF_NO_MEMORY;
    int16_t result = Read(hstmt, nCol, cType, source, static_cast<SQLLEN>(cbSource), &rc);
    if (result == SIF_OK) {
        source[cbSource - 1] = '\0';
        BOOL cut = FALSE;
        ToAnsi(charset, source, std::strlen(source), lpBuffer, static_cast<size_t>(cbBuffer), &cut);
        if (cut || rc == SQL_SUCCESS_WITH_INFO) result = SIF_TRUNCATED;
    }
    if (source != local) OdbcFree(source);
    return result;
}

SQLDRV_API GETDATETIMEDATA(HSQLSTMT hstmt, UINT nCol, LPSTR lpBuffer) {
    int16_t sqlType;
    int16_t result = SqlTypeOf(hstmt, nCol, &sqlType);
    if (result != SIF_OK) return result;
    if (!lpBuffer) return SIF_INVALID_HANDLE;
    UINT type = sqlType == SQL_DATE   ? SQLCOL_DATE
                : sqlType == SQL_TIME ? SQLCOL_TIME
                                      : SQLCOL_DATETIME;
    SQL_TIMESTAMP_STRUCT ts;
    std::memset(&ts, 0, sizeof ts);
    result = Read(hstmt, nCol, CTypeOf(type, sqlType), &ts, sizeof ts);
    if (result == SIF_OK || result == SIF_NO_DATA) std::memset(lpBuffer, 0, DATETIME_TEXT);
    if (result == SIF_OK) DateTimeText(sqlType, &ts, lpBuffer);
    return result;
}

SQLDRV_API GETDECIMALDATA(HSQLSTMT hstmt, UINT nCol, UINT nPrecision, UINT nScale,
                          LPSTR lpDecimal) {
    if (!lpDecimal) return Read(hstmt, nCol, SQL_C_CHAR, nullptr, 0);
    char text[kDecimalText] = {};
    int16_t result = Read(hstmt, nCol, SQL_C_CHAR, text, sizeof text);
    if (result != SIF_OK) return result;
    text[sizeof text - 1] = '\0';
    PackDecimalText(text, reinterpret_cast<BYTE*>(lpDecimal), static_cast<uint16_t>(nPrecision),
                    static_cast<uint16_t>(nScale));
    return SIF_OK;
}

SQLDRV_API GETFLOATDATA(HSQLSTMT hstmt, UINT nCol, float FAR* pfValue) {
    return ReadValue(hstmt, nCol, SQL_C_FLOAT, pfValue);
}

SQLDRV_API GETDOUBLEDATA(HSQLSTMT hstmt, UINT nCol, double FAR* pdValue) {
    return ReadValue(hstmt, nCol, SQL_C_DOUBLE, pdValue);
}

SQLDRV_API GETINTEGERDATA(HSQLSTMT hstmt, UINT nCol, int16_t FAR* piValue) {
    return ReadInteger(hstmt, nCol, SQLCOL_INTEGER, piValue);
}

SQLDRV_API GETLONGDATA(HSQLSTMT hstmt, UINT nCol, LONG FAR* plValue) {
    return ReadInteger(hstmt, nCol, SQLCOL_LONG, plValue);
}
