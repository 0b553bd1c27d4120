// The database product behind a connection, and the KJ_SQLIF.INI section
// that holds its settings.
#pragma once

#include "odbcint.h"

enum {
    DBMS_SQLSERVER = 700,
    DBMS_DB2,
    DBMS_TERADATA,
    DBMS_ORACLE,
    DBMS_SQLBASE,
    DBMS_INGRES,
    DBMS_UNIFY
};

// The code (700 to 705) of a product name, 0 when it is not recognised.
ODBC_INTERNAL int16_t ProductCode(LPCSTR lpszProduct);
// The section of a product code 700 to 706, null for another.
ODBC_INTERNAL LPCSTR ProductSection(int16_t nCode);
// The connection's product code from SQL_DBMS_NAME (0 when unrecognised);
// the mapped code when the name cannot be had.
ODBC_INTERNAL int16_t ConnectionProduct(HSQLDBC hdbc, int16_t FAR* pnCode);
// The description under which ODBC lists the connection's data source:
// -13 when it is not listed; the description is empty on failure.
ODBC_INTERNAL int16_t DataSourceDescription(HSQLDBC hdbc, LPSTR lpszDescription,
                                            UINT cbDescription);
