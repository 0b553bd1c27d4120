// The ODBC calls of the driver, made through one table of function pointers.
// The table is bound to the driver manager (unixODBC); a test may put
// a table of its own in its place for answers no real driver gives.
#pragma once

#include <windows.h>

#include <sql.h>
#include <sqlext.h>

#define ODBC_INTERNAL __attribute__((visibility("hidden")))

struct TOdbcApi {
    decltype(&::SQLAllocEnv) AllocEnv;
    decltype(&::SQLFreeEnv) FreeEnv;
    decltype(&::SQLAllocConnect) AllocConnect;
    decltype(&::SQLFreeConnect) FreeConnect;
    decltype(&::SQLAllocStmt) AllocStmt;
    decltype(&::SQLFreeStmt) FreeStmt;
    decltype(&::SQLDataSources) DataSources;
    decltype(&::SQLSetConnectOption) SetConnectOption;
    decltype(&::SQLDriverConnect) DriverConnect;
    decltype(&::SQLDisconnect) Disconnect;
    decltype(&::SQLSetStmtOption) SetStmtOption;
    decltype(&::SQLPrepare) Prepare;
    decltype(&::SQLExecute) Execute;
    decltype(&::SQLCancel) Cancel;
    decltype(&::SQLError) Error;
    decltype(&::SQLNumResultCols) NumResultCols;
    decltype(&::SQLDescribeCol) DescribeCol;
    decltype(&::SQLBindCol) BindCol;
    decltype(&::SQLFetch) Fetch;
    decltype(&::SQLGetData) GetData;
    decltype(&::SQLGetInfo) GetInfo;
    decltype(&::SQLTables) Tables;
    decltype(&::SQLColumns) Columns;
    decltype(&::SQLGetTypeInfo) GetTypeInfo;
    decltype(&::SQLBindParameter) BindParameter;
};

// The driver manager's own entry points.
ODBC_INTERNAL const TOdbcApi& DriverManagerApi();
// The table every call goes through.
ODBC_INTERNAL const TOdbcApi& Odbc();
// Puts another table in place; null puts the driver manager's back.  The
// table must outlive its use.
ODBC_INTERNAL void SetOdbcApi(const TOdbcApi* pApi);
