// The error report of the latest database call.
#pragma once

#include "odbcint.h"

enum { ERROR_MESSAGE_BUFFER = 512 };

// Asks ODBC for the error of the last-call context's connection and
// statement and keeps it as the reported error (the error-fetched flag is
// set).  No error there gives an empty report and 0; -8 when the message
// buffer cannot be had; another failure its code.
ODBC_INTERNAL int16_t FetchError();

// Reports an error of the driver's own, as the database's errors are
// reported; answers -1.
ODBC_INTERNAL int16_t ReportError(LPCSTR lpszState, LPCSTR lpszText);
// Reports an integer that the column's host field cannot hold (22003).
ODBC_INTERNAL int16_t IntegerOutOfRange(HSQLSTMT hstmt, UINT nCol, long long value);
// The same for a value given as text.
ODBC_INTERNAL int16_t ValueOutOfRange(HSQLSTMT hstmt, UINT nCol, const char* value);
