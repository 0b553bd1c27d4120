// Starting and ending the driver, and the connection and statement cells.
#include <cstring>

#include "odbcint.h"
#include "tablecreate.h"

namespace {

// A new cell starts null: StmtOf reads that as holding no statement, and SETUPHSTMT then allocates
// one into it.
template <class Handle> Handle FAR* NewCell() {
    auto* cell = static_cast<Handle*>(OdbcAlloc(sizeof(Handle)));
    if (cell) *cell = nullptr;
    return cell;
}

} // namespace

SQLDRV_API INITIALIZEDLL(void) {
    TOdbcDriver& d = Driver();
    // Started a second time without ending: the first start's state goes.
    if (d.henv || d.pBindings) TERMINATEDLL();
    // The whole state is zeroed only after TERMINATEDLL has released what it owned; the other way
    // round, the pointers would be lost.
    d = TOdbcDriver{};
    d.pBindings = new TObjectCollection(5, 5);
    if (!d.pBindings) return SIF_NO_MEMORY;
    return MapReturn(Odbc().AllocEnv(&d.henv));
}

SQLDRV_API TERMINATEDLL(void) {
    TOdbcDriver& d = Driver();
    SetContext(nullptr, nullptr);
    delete d.pBindings;
    d.pBindings = nullptr;
    d.pLastBinding = nullptr;
    // The loop takes element 0 each round, so it ends only if DiscardPending removes the record
    // from the collection.
    while (d.pPending && d.pPending->getCount() > 0)
        DiscardPending(static_cast<TPendingExec*>(d.pPending->at(0))->hstmt);
    delete d.pPending;
    d.pPending = nullptr;
    while (d.pDescriptions && d.pDescriptions->getCount() > 0)
        RemoveDescription(static_cast<TStmtDesc*>(d.pDescriptions->at(0))->hstmt);
    delete d.pDescriptions;
    d.pDescriptions = nullptr;
    OdbcFree(d.lpszMessage);
    d.lpszMessage = nullptr;
    OdbcFree(d.lpszCurrDB);
    d.lpszCurrDB = nullptr;
    DropTypeCatalogues();
    if (d.henv) Odbc().FreeEnv(d.henv);
    d.henv = SQL_NULL_HENV;
    d.bErrorFetched = FALSE;
    return SIF_OK;
}

// Makes the cell alone: the ODBC connection handle in it stays null, and the character set starts
// as CharsetOf gives it for a null handle.
SQLDRV_API ALLOCDBC(HSQLDBC FAR* phdbc) {
    SetContext(nullptr, nullptr);
    if (!phdbc) return SIF_INVALID_HANDLE;
    auto* cell = static_cast<TDbcCell*>(OdbcAlloc(sizeof(TDbcCell)));
    if (!cell) return SIF_NO_MEMORY;
    cell->dbc = SQL_NULL_HDBC;
    cell->charset = CHARSET_UTF8;
    *phdbc = cell;
    return SIF_OK;
}

SQLDRV_API FREEDBC(HSQLDBC FAR* phdbc) {
    SetContext(nullptr, nullptr);
    if (!phdbc) return SIF_INVALID_HANDLE;
    OdbcFree(*phdbc);
    return SIF_OK;
}

SQLDRV_API ALLOCSTMT(HSQLSTMT FAR* phstmt) {
    SetContext(nullptr, nullptr);
    if (!phstmt) return SIF_INVALID_HANDLE;
    SQLHSTMT* cell = NewCell<SQLHSTMT>();
    if (!cell) return SIF_NO_MEMORY;
    *phstmt = cell;
    return SIF_OK;
}

SQLDRV_API FREESTMT(HSQLSTMT FAR* phstmt) {
    // The context goes first, since a later error report would otherwise read the freed cell
    // through ctxStmt.
    SetContext(nullptr, nullptr);
    if (!phstmt) return SIF_INVALID_HANDLE;
    HSQLSTMT hstmt = *phstmt;
    if (!hstmt) return SIF_OK;
    // Nothing kept under the cell may outlive it: a new cell at the same
    // address must not find it.
    if (SQLHSTMT stmt = StmtOf(hstmt)) Odbc().FreeStmt(stmt, SQL_DROP);
    *StmtCell(hstmt) = SQL_NULL_HSTMT;
    RemoveBinding(hstmt);
    DiscardPending(hstmt);
    RemoveDescription(hstmt);
    OdbcFree(hstmt);
    return SIF_OK;
}

SQLDRV_API SETUPHSTMT(HSQLDBC hdbc, HSQLSTMT hstmt) {
    // Until a statement exists the context names only the connection, so a failing AllocStmt is
    // reported from there.
    SetContext(nullptr, hdbc);
    if (!hdbc || !hstmt) return SIF_INVALID_HANDLE;
    // A cell that already holds a statement keeps it, and a second call then only sets the
    // context.
    if (!StmtOf(hstmt)) {
        Driver().bErrorFetched = FALSE;
        int16_t result = MapReturn(Odbc().AllocStmt(DbcOf(hdbc), StmtCell(hstmt)));
        if (result != SIF_OK) {
            *StmtCell(hstmt) = SQL_NULL_HSTMT;
            return result;
        }
    }
    SetContext(hstmt, hdbc);
    return SIF_OK;
}

// Leaves the context and the error report as they are, so it can be asked between a failing call
// and GETSQLERROR.
SQLDRV_API ISHSTMTNULL(HSQLSTMT hstmt, BOOL FAR* pfNull) {
    if (!hstmt || !pfNull) return SIF_INVALID_HANDLE;
    *pfNull = StmtOf(hstmt) ? FALSE : TRUE;
    return SIF_OK;
}
