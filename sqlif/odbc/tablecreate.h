// Creating tables and inserting rows: the records behind the table
// definition and row handles, and the data source's type catalogue.
#pragma once

#include <dstring.h>

#include "odbcint.h"

// One type of the data source's catalogue (SQLGetTypeInfo).
struct TTypeInfo {
    TTypeInfo FAR* next;
    LPSTR lpszTypeName; // null for NULL
    int16_t nDataType;
    LONG lPrecision; // -1 for NULL; a negative value sets no limit
    LPSTR lpszLiteralPrefix;
    LPSTR lpszLiteralSuffix;
    LPSTR lpszCreateParams;
    int16_t nNullable;
    int16_t nCaseSensitive;
    int16_t nUnsigned; // -1 for NULL
    int16_t nMoney;
};

enum { CONVERT_BUFFER = 256 };

struct TColumnDef {
    LPSTR lpszName;
    LPSTR lpszTypeName;
    UINT nType; // 0 while the column is not defined
    UINT nPrecision;
    UINT nScale;
    LONG lWidth;
    int16_t nSqlType;
    LPVOID lpValue;
    int16_t fNull;
    int16_t fConvert;
    UINT nConvertType;
    int16_t fParams;
    // The driver's own: the conversion buffer and the NULL indicator bound
    // with the parameter.
    LPSTR lpConvertBuffer;
    SQLLEN cbIndicator;
    // A text value in the data source's character set, made at each row.
    LPSTR lpSourceText;
};

struct TTableDef {
    int16_t nCompareMode; // 2: exact names
    UINT nCols;
    LPSTR lpszTableName;
    TColumnDef FAR* pCols;
};

struct TRowDef {
    HSQLSTMT hstmt;
    TDString FAR* pText;
};

// Frees every connection's type catalogue.
ODBC_INTERNAL void DropTypeCatalogues();
