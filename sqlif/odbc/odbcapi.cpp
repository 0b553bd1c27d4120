// The table of ODBC calls, bound to the driver manager.
#include "odbcapi.h"

namespace {

// The entries are matched to the members of TOdbcApi by position. SQLExecute, SQLCancel and
// SQLFetch share one signature, so the compiler would accept them swapped.
const TOdbcApi driverManager = {
    &::SQLAllocEnv,      &::SQLFreeEnv,    &::SQLAllocConnect,  &::SQLFreeConnect,
    &::SQLAllocStmt,     &::SQLFreeStmt,   &::SQLDataSources,   &::SQLSetConnectOption,
    &::SQLDriverConnect, &::SQLDisconnect, &::SQLSetStmtOption, &::SQLPrepare,
    &::SQLExecute,       &::SQLCancel,     &::SQLError,         &::SQLNumResultCols,
    &::SQLDescribeCol,   &::SQLBindCol,    &::SQLFetch,         &::SQLGetData,
    &::SQLGetInfo,       &::SQLTables,     &::SQLColumns,       &::SQLGetTypeInfo,
    &::SQLBindParameter,
};

const TOdbcApi* current = &driverManager;

} // namespace

const TOdbcApi& DriverManagerApi() { return driverManager; }

const TOdbcApi& Odbc() { return *current; }

// Odbc() reads the pointer afresh, so the new table serves the next call made through it.
void SetOdbcApi(const TOdbcApi* pApi) { current = pApi ? pApi : &driverManager; }
