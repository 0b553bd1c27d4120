// Running statements, synchronously or asynchronously, and ending them.
//
// An execution is prepared, then executed; while ODBC answers that either
// step is still running, the statement's pending entry remembers the next
// step, and ISEXECDONE or a later EXECUTESQL on the same cell goes on with it.
#include "charset.h"
#include "odbcint.h"

namespace {

const ccIndex kPendingLimit = 10;

ccIndex PendingIndex(HSQLSTMT hstmt) {
    TNSCollection* pending = Driver().pPending;
    if (!pending) return -1;
    for (ccIndex i = 0; i < pending->getCount(); ++i)
        if (static_cast<TPendingExec*>(pending->at(i))->hstmt == hstmt) return i;
    return -1;
}

// A new entry for the statement, in its first step; null (and nothing
// left behind) when memory runs out.
TPendingExec FAR* NewPending(HSQLDBC hdbc, HSQLSTMT hstmt, LPCSTR lpszSQL) {
    TOdbcDriver& d = Driver();
    if (!d.pPending) {
        d.pPending = new TNSCollection(kPendingLimit, kPendingLimit);
        if (!d.pPending) return nullptr;
        d.pPending->shouldDelete = FALSE;
    }
    auto* entry = static_cast<TPendingExec*>(OdbcAlloc(sizeof(TPendingExec)));
    if (!entry) return nullptr;
    entry->hstmt = hstmt;
    entry->nState = PENDING_PREPARE;
    entry->lpszSQL = SourceCopy(CharsetOf(hdbc), lpszSQL);
    if (!entry->lpszSQL || d.pPending->insert(entry) < 0) {
        OdbcFree(entry->lpszSQL);
        OdbcFree(entry);
        return nullptr;
    }
    return entry;
}

// Takes the entry's execution one step further: SQL_STILL_EXECUTING
// while it runs, a success code once executed (the entry is gone), else the
// failure (the entry is gone too).
SQLRETURN Continue(TPendingExec FAR* entry) {
    HSQLSTMT hstmt = entry->hstmt;
    SQLRETURN rc = SQL_SUCCESS;
    if (entry->nState == PENDING_PREPARE) {
        rc = Odbc().Prepare(StmtOf(hstmt), reinterpret_cast<SQLCHAR*>(entry->lpszSQL), SQL_NTS);
        if (rc == SQL_STILL_EXECUTING) return rc;
        if (!SQL_SUCCEEDED(rc)) {
            DiscardPending(hstmt);
            return rc;
        }
        entry->nState = PENDING_EXECUTE;
    }
    rc = Odbc().Execute(StmtOf(hstmt));
    if (rc != SQL_STILL_EXECUTING) DiscardPending(hstmt);
    return rc;
}

} // namespace

TPendingExec FAR* FindPending(HSQLSTMT hstmt) {
    ccIndex i = PendingIndex(hstmt);
    return i < 0 ? nullptr : static_cast<TPendingExec*>(Driver().pPending->at(i));
}

void DiscardPending(HSQLSTMT hstmt) {
    ccIndex i = PendingIndex(hstmt);
    if (i < 0) return;
    TNSCollection* pending = Driver().pPending;
    auto* entry = static_cast<TPendingExec*>(pending->at(i));
    pending->atRemove(i);
    OdbcFree(entry->lpszSQL);
    OdbcFree(entry);
}

SQLDRV_API SETASYNCEXEC(HSQLSTMT hstmt, BOOL fAsync) {
    SetContext(hstmt, Driver().ctxDbc);
    Driver().bErrorFetched = FALSE;
    if (!StmtOf(hstmt)) return SIF_INVALID_HANDLE;
    return MapReturn(Odbc().SetStmtOption(StmtOf(hstmt), SQL_ASYNC_ENABLE,
                                          fAsync ? SQL_ASYNC_ENABLE_ON : SQL_ASYNC_ENABLE_OFF));
}

SQLDRV_API EXECUTESQL(HSQLDBC hdbc, LPCSTR lpszSQL, HSQLSTMT hstmt) {
    if (!hdbc || !hstmt) return SIF_INVALID_HANDLE;
    int16_t result = SETUPHSTMT(hdbc, hstmt);
    if (result != SIF_OK) return result;
    SetContext(hstmt, hdbc);
    // An execution still under way on the cell is continued; the new
    // text waits for the next call.
    TPendingExec* entry = FindPending(hstmt);
    if (!entry) {
        if (!lpszSQL) return SIF_INVALID_HANDLE;
        entry = NewPending(hdbc, hstmt, lpszSQL);
        if (!entry) return SIF_NO_MEMORY;
    }
    Driver().bErrorFetched = FALSE;
    SQLRETURN rc = Continue(entry);
    if (!SQL_SUCCEEDED(rc)) return MapReturn(rc);
    return BuildDescription(hstmt, hdbc);
}

SQLDRV_API REEXECUTESQL(HSQLDBC hdbc, HSQLSTMT hstmt) {
    SetContext(hstmt, hdbc);
    Driver().bErrorFetched = FALSE;
    if (!StmtOf(hstmt)) return SIF_INVALID_HANDLE;
    // Drivers refuse to execute over the cursor of the last execution.
    Odbc().FreeStmt(StmtOf(hstmt), SQL_CLOSE);
    return MapReturn(Odbc().Execute(StmtOf(hstmt)));
}

SQLDRV_API ISEXECDONE(HSQLDBC hdbc, HSQLSTMT hstmt, BOOL FAR* pfDone) {
    SetContext(hstmt, hdbc);
    Driver().bErrorFetched = FALSE;
    if (!hstmt || !pfDone) return SIF_INVALID_HANDLE;
    *pfDone = TRUE;
    TPendingExec* entry = FindPending(hstmt);
    // Nothing under way: done, with a result set when an execution made one.
    if (!entry) return FindDescription(hstmt) ? SIF_OK : SIF_NO_DATA;
    SQLRETURN rc = Continue(entry);
    if (rc == SQL_STILL_EXECUTING) {
        *pfDone = FALSE;
        return SIF_OK;
    }
    if (!SQL_SUCCEEDED(rc)) return MapReturn(rc);
    return BuildDescription(hstmt, hdbc);
}

SQLDRV_API CANCELSQL(HSQLSTMT hstmt) {
    SetContext(hstmt, Driver().ctxDbc);
    Driver().bErrorFetched = FALSE;
    if (!StmtOf(hstmt)) return SIF_INVALID_HANDLE;
    return MapReturn(Odbc().Cancel(StmtOf(hstmt)));
}

SQLDRV_API ENDSQL(HSQLSTMT hstmt) {
    SetContext(hstmt, Driver().ctxDbc);
    Driver().bErrorFetched = FALSE;
    if (!hstmt) return SIF_INVALID_HANDLE;
    int16_t result =
        StmtOf(hstmt) ? MapReturn(Odbc().FreeStmt(StmtOf(hstmt), SQL_DROP)) : SIF_INVALID_HANDLE;
    if (result == SIF_OK) {
        // The bind buffers go only with the statement that writes into them.
        *StmtCell(hstmt) = SQL_NULL_HSTMT;
        RemoveBinding(hstmt);
    }
    DiscardPending(hstmt);
    RemoveDescription(hstmt);
    return result;
}
