// The traced members: a line to the trace log before the driver is called
// and one after, at level 0, while tracing is on.
#include <sqlif.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "sqlifint.h"

namespace {

// Passes calls to the driver like the forwarding members, but writes a line to the trace log
// before and after each call while tracing is on. Each member first looks up its entry point and
// answers SIF_NOT_LOADED without a trace if it is empty. Inputs are shown in the line before the
// call and results in the line after it, since output variables mean nothing until the driver has
// filled them. Short lines are built in a fixed buffer; SQL statements and error messages can be
// longer and get a buffer from the library pool. Tracing never changes the arguments or the
// result.
constexpr size_t kLineSize = 256;

void WriteLine(TLogFile* log, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Text beyond 255 characters is cut off, as vsnprintf keeps the last byte for the terminator. The
// format attribute on the declaration lets the compiler check the arguments of each TRACE.
void WriteLine(TLogFile* log, const char* format, ...) {
    char line[kLineSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    log->LogString(line, 0);
}

// The arguments are evaluated only when a log is active, so PointerAt and NumberAt cost nothing
// otherwise. The log is looked up anew at each use, so the two lines of a call are independent if
// tracing is switched in between.
#define TRACE(...)                                                                                 \
    do {                                                                                           \
        if (TLogFile* log_ = ActiveTraceLog()) WriteLine(log_, __VA_ARGS__);                       \
    } while (0)

// Values read through a caller's address print as "-" when the address is
// null, and a null text prints empty.
struct Shown {
    // Held by value, so that a temporary's text, as in PointerAt(p).text, lives until the
    // WriteLine call it is passed to has finished.
    char text[32];
};

// Prints the handle stored in the caller's variable, not the address of that variable.
template <class T> Shown PointerAt(T* const* address) {
    Shown s;
    if (address)
        std::snprintf(s.text, sizeof s.text, "%p", static_cast<const void*>(*address));
    else
        std::strcpy(s.text, "-");
    return s;
}

// The value is widened to long, so the format must be one for a long: a 16-bit -5 with "%li"
// prints as -5.
template <class T> Shown NumberAt(const T* address, const char* format) {
    Shown s;
    if (address)
        std::snprintf(s.text, sizeof s.text, format, static_cast<long>(*address));
    else
        std::strcpy(s.text, "-");
    return s;
}

// Needed because a null pointer must not be given to %s.
const char* Text(const char* s) { return s ? s : ""; }

// The return line of GetSQLError, assembled piece by piece so that a long
// message is carried whole.
void TraceSQLError(TLogFile* log, LPSTR FAR* ppMsg, int16_t FAR* piErr, LONG FAR* plDBErr,
                   int16_t result) {
    const char* msg = ppMsg ? *ppMsg : nullptr;
    // The extra 256 bytes are for the fixed words and numbers around the message: 1000 characters
    // get 1256 bytes.
    size_t size = (msg ? std::strlen(msg) : 0) + kLineSize;
    auto* line = static_cast<char*>(LibraryPool().New(size));
    // Without memory the line is dropped; the caller's result is not affected.
    if (!line) return;
    size_t n = 0;
    auto put = [&](const char* piece) {
        size_t k = std::strlen(piece);
        // Leaves one byte for the terminator: with size 256 and n at 250, at most 5 more
        // characters are copied. As n never passes size - 1, the subtraction cannot wrap around.
        if (k > size - 1 - n) k = size - 1 - n;
        std::memcpy(line + n, piece, k);
        n += k;
        line[n] = '\0';
    };
    char number[32];
    if (msg) {
        put("SqlIf->GetSQLError( ppMsg = '");
        // The message is copied as bytes, not used as a format, so percent signs in it stay as
        // they are.
        put(msg);
        put("', ");
    } else {
        put("SqlIf->GetSQLError(-, ");
    }
    if (piErr) {
        std::snprintf(number, sizeof number, "iErr = %i, ", *piErr);
        put(number);
    } else {
        put("-, ");
    }
    if (plDBErr) {
        std::snprintf(number, sizeof number, "lDBErr = %li) ", static_cast<long>(*plDBErr));
        put(number);
    } else {
        put("-) ");
    }
    std::snprintf(number, sizeof number, "returns %i", result);
    put(number);
    log->LogString(line, 0);
    LibraryPool().Delete(line);
}

} // namespace

// The first line shows "-" because the handle does not exist yet. The second reads the variable
// whatever the result, so after a failure it shows whatever the variable then holds.
int16_t TSqlIF::AllocDbc(HSQLDBC FAR* phdbc) {
    auto* fn = DRIVER_ENTRY(ALLOCDBC);
    if (!fn) return SIF_NOT_LOADED;
    TRACE("SqlIf->AllocDbc(-)");
    int16_t r = fn(phdbc);
    TRACE("SqlIf->AllocDbc(phdbc = %s) returns %i", PointerAt(phdbc).text, r);
    return r;
}

// The handle is printed before the call, while it still names a live cell; the line afterwards
// carries only the result.
int16_t TSqlIF::FreeDbc(HSQLDBC FAR* phdbc) {
    auto* fn = DRIVER_ENTRY(FREEDBC);
    if (!fn) return SIF_NOT_LOADED;
    TRACE("SqlIf->FreeDbc(phdbc = %s)", PointerAt(phdbc).text);
    int16_t r = fn(phdbc);
    TRACE("SqlIf->FreeDbc(-) returns %i", r);
    return r;
}

int16_t TSqlIF::AllocStmt(HSQLSTMT FAR* phstmt) {
    auto* fn = DRIVER_ENTRY(ALLOCSTMT);
    if (!fn) return SIF_NOT_LOADED;
    TRACE("SqlIf->AllocStmt(-)");
    int16_t r = fn(phstmt);
    TRACE("SqlIf->AllocStmt(phstmt = %s) returns %i", PointerAt(phstmt).text, r);
    return r;
}

int16_t TSqlIF::FreeStmt(HSQLSTMT FAR* phstmt) {
    auto* fn = DRIVER_ENTRY(FREESTMT);
    if (!fn) return SIF_NOT_LOADED;
    TRACE("SqlIf->FreeStmt(phstmt = %s)", PointerAt(phstmt).text);
    int16_t r = fn(phstmt);
    TRACE("SqlIf->FreeStmt(-) returns %i", r);
    return r;
}

// Only the address of the connection record is logged, not the connect string in it.
int16_t TSqlIF::Connect(ConnectInfo FAR* pConnectInfo, HSQLDBC hdbc) {
    auto* fn = DRIVER_ENTRY(CONNECT);
    if (!fn) return SIF_NOT_LOADED;
    TRACE("SqlIf->Connect(pConnectInfo = %p,phdbc = %p)", static_cast<void*>(pConnectInfo), hdbc);
    int16_t r = fn(pConnectInfo, hdbc);
    TRACE("SqlIf->Connect(-,-) returns %i", r);
    return r;
}

int16_t TSqlIF::Disconnect(HSQLDBC hdbc) {
    auto* fn = DRIVER_ENTRY(DISCONNECT);
    if (!fn) return SIF_NOT_LOADED;
    TRACE("SqlIf->Disconnect(phdbc = %p)", hdbc);
    int16_t r = fn(hdbc);
    TRACE("SqlIf->Disconnect(-) returns %i", r);
    return r;
}

// Text replaces a null name for the log line only; the driver receives the caller's pointer as it
// is.
int16_t TSqlIF::SetCurrDB(HSQLDBC hdbc, LPCSTR lpCurrDB) {
    auto* fn = DRIVER_ENTRY(SETCURRDB);
    if (!fn) return SIF_NOT_LOADED;
    TRACE("SqlIf->SetCurrDB(phdbc = %p,lpCurrDB = '%s')", hdbc, Text(lpCurrDB));
    int16_t r = fn(hdbc, lpCurrDB);
    TRACE("SqlIf->SetCurrDB(-,-) returns %i", r);
    return r;
}

int16_t TSqlIF::SetAsyncExec(HSQLSTMT hstmt, BOOL fAsync) {
    auto* fn = DRIVER_ENTRY(SETASYNCEXEC);
    if (!fn) return SIF_NOT_LOADED;
    TRACE("SqlIf->SetAsyncExec(phstmt = %p,fAsync = %i)", hstmt, fAsync);
    int16_t r = fn(hstmt, fAsync);
    TRACE("SqlIf->SetAsyncExec(-,-) returns %i", r);
    return r;
}

int16_t TSqlIF::ExecuteSQL(HSQLDBC hdbc, LPCSTR lpszSQL, HSQLSTMT hstmt) {
    auto* fn = DRIVER_ENTRY(EXECUTESQL);
    if (!fn) return SIF_NOT_LOADED;
    if (TLogFile* log = ActiveTraceLog()) {
        // The whole statement goes into the line when there is room for it.
        const char* sql = Text(lpszSQL);
        // Sized like the error line: a statement of 1000 characters gets 1256 bytes, so the text
        // around it fits as well.
        size_t size = std::strlen(sql) + kLineSize;
        if (auto* line = static_cast<char*>(LibraryPool().New(size))) {
            std::snprintf(line, size, "SqlIf->ExecuteSQL(phdbc = %p, lpszSQL = '%s', phstmt = %p)",
                          hdbc, sql, hstmt);
            log->LogString(line, 0);
            LibraryPool().Delete(line);
        } else {
            // When the pool has no memory, the line falls back on WriteLine's fixed buffer and
            // shows at most 180 characters of the statement. The driver still gets the full
            // statement below.
            WriteLine(log, "SqlIf->ExecuteSQL(phdbc = %p, lpszSQL = %.180s, phstmt = %p)", hdbc,
                      sql, hstmt);
        }
    }
    int16_t r = fn(hdbc, lpszSQL, hstmt);
    TRACE("SqlIf->ExecuteSQL(-,-,-) returns %i", r);
    return r;
}

// No statement text is passed or logged here; the driver works from the statement handle alone.
int16_t TSqlIF::ReExecuteSQL(HSQLDBC hdbc, HSQLSTMT hstmt) {
    auto* fn = DRIVER_ENTRY(REEXECUTESQL);
    if (!fn) return SIF_NOT_LOADED;
    TRACE("SqlIf->ReExecuteSQL(phdbc = %p, phstmt = %p", hdbc, hstmt);
    int16_t r = fn(hdbc, hstmt);
    TRACE("SqlIf->ReExecuteSQL(-,-) returns %i", r);
    return r;
}

int16_t TSqlIF::CancelSQL(HSQLSTMT hstmt) {
    auto* fn = DRIVER_ENTRY(CANCELSQL);
    if (!fn) return SIF_NOT_LOADED;
    TRACE("SqlIf->CancelSQL(phstmt = %p", hstmt);
    int16_t r = fn(hstmt);
    TRACE("SqlIf->CancelSQL(-) returns %i", r);
    return r;
}

int16_t TSqlIF::EndSQL(HSQLSTMT hstmt) {
    auto* fn = DRIVER_ENTRY(ENDSQL);
    if (!fn) return SIF_NOT_LOADED;
    TRACE("SqlIf->EndSQL(phstmt = %p)", hstmt);
    int16_t r = fn(hstmt);
    TRACE("SqlIf->EndSQL(-) returns %i", r);
    return r;
}

int16_t TSqlIF::GetSQLError(LPSTR FAR* ppMsg, int16_t FAR* piErr, LONG FAR* plDBErr) {
    auto* fn = DRIVER_ENTRY(GETSQLERROR);
    if (!fn) {
        // Without a driver, the report says why it did not load.
        if (!hDriverLib && LoadFailure(nInterfaceType)) {
            if (ppMsg) *ppMsg = LoadFailure(nInterfaceType);
            if (piErr) *piErr = -1;
            if (plDBErr) *plDBErr = 0;
        }
        // The answer is SIF_NOT_LOADED even when the report was filled in, so a caller has to look
        // at the message despite the failure code.
        return SIF_NOT_LOADED;
    }
    TRACE("SqlIf->GetSQLError(ppMsg = %p, piErr = %p, plDBErr = %p)", static_cast<void*>(ppMsg),
          static_cast<void*>(piErr), static_cast<void*>(plDBErr));
    int16_t r = fn(ppMsg, piErr, plDBErr);
    // Not a plain TRACE, because a driver's message may exceed the fixed line.
    if (TLogFile* log = ActiveTraceLog()) TraceSQLError(log, ppMsg, piErr, plDBErr, r);
    return r;
}

int16_t TSqlIF::GetError(int16_t FAR* piErr) {
    auto* fn = DRIVER_ENTRY(GETERROR);
    if (!fn) return SIF_NOT_LOADED;
    TRACE("SqlIf->GetError(iErr = -");
    int16_t r = fn(piErr);
    TRACE("SqlIf->GetError(iErr = %s) returns %i", NumberAt(piErr, "%li").text, r);
    return r;
}

// Like GetError, but the number is a LONG instead of 16 bits.
int16_t TSqlIF::GetDBError(LONG FAR* plDBErr) {
    auto* fn = DRIVER_ENTRY(GETDBERROR);
    if (!fn) return SIF_NOT_LOADED;
    TRACE("SqlIf->GetDBError(iErr = -");
    int16_t r = fn(plDBErr);
    TRACE("SqlIf->GetDBError(iErr = %s) returns %i", NumberAt(plDBErr, "%li").text, r);
    return r;
}

int16_t TSqlIF::GetNext(HSQLSTMT hstmt) {
    auto* fn = DRIVER_ENTRY(GETNEXT);
    if (!fn) return SIF_NOT_LOADED;
    TRACE("SqlIf->GetNext(phstmt = %p)", hstmt);
    int16_t r = fn(hstmt);
    TRACE("SqlIf->GetNext(-) returns %i", r);
    return r;
}

// Logs the addresses of the field and its length, not their contents.
int16_t TSqlIF::BindColumn(HSQLSTMT hstmt, UINT nCol, LPVOID pField, LONG FAR* plLength) {
    auto* fn = DRIVER_ENTRY(BINDCOLUMN);
    if (!fn) return SIF_NOT_LOADED;
    TRACE("SqlIf->BindColumn(phstmt = %p, nCol = %u, pField = %p, plLength = %p)", hstmt,
          static_cast<unsigned>(nCol), pField, static_cast<void*>(plLength));
    int16_t r = fn(hstmt, nCol, pField, plLength);
    TRACE("SqlIf->BindColumn(-,-,-,-) returns %i", r);
    return r;
}

// The count is unsigned, hence "%lu"; a null pnCols shows as "-".
int16_t TSqlIF::GetNumCols(HSQLSTMT hstmt, UINT FAR* pnCols) {
    auto* fn = DRIVER_ENTRY(GETNUMCOLS);
    if (!fn) return SIF_NOT_LOADED;
    TRACE("SqlIf->GetNumCols(phstmt = %p, nCols = n/a)", hstmt);
    int16_t r = fn(hstmt, pnCols);
    TRACE("SqlIf->GetNumCols(-, nCols = %s) returns %i", NumberAt(pnCols, "%lu").text, r);
    return r;
}

// The two name filters are logged before the call and the two lists, as pointers, after it.
int16_t TSqlIF::GetTableList(HSQLDBC hdbc, TTableList FAR* FAR* ppTableList,
                             TStringList FAR* FAR* ppOwnerList, LPCSTR lpszDataBase,
                             LPCSTR lpszOwner) {
    auto* fn = DRIVER_ENTRY(GETTABLELIST);
    if (!fn) return SIF_NOT_LOADED;
    TRACE("SqlIf->GetTableList(phdbc = %p,-,-,DataBase = '%s',Owner = '%s')", hdbc,
          Text(lpszDataBase), Text(lpszOwner));
    int16_t r = fn(hdbc, ppTableList, ppOwnerList, lpszDataBase, lpszOwner);
    TRACE("SqlIf->GetTableList(-,pTableList = %s,pOwnerList = %s,-,-) returns %i",
          PointerAt(ppTableList).text, PointerAt(ppOwnerList).text, r);
    return r;
}

int16_t TSqlIF::GetColumnList(HSQLDBC hdbc, TColumnList FAR* FAR* ppColumnList, LPCSTR lpszOwner,
                              LPCSTR lpszTableName, LPCSTR lpszDataBase, int16_t FAR* pfSynonym) {
    auto* fn = DRIVER_ENTRY(GETCOLUMNLIST);
    if (!fn) return SIF_NOT_LOADED;
    // pfSynonym is read here, before the driver runs, so a caller that passes it must have set the
    // variable. The value it holds after the call is not logged.
    TRACE("SqlIf->GetColumnList(phdbc = %p,-,Owner = '%s', TableName = '%s', DataBase = "
          "'%s',Synonym = %s)",
          hdbc, Text(lpszOwner), Text(lpszTableName), Text(lpszDataBase),
          NumberAt(pfSynonym, "%li").text);
    int16_t r = fn(hdbc, ppColumnList, lpszOwner, lpszTableName, lpszDataBase, pfSynonym);
    TRACE("SqlIf->GetColumnList(-,pColumnList = %s,-,-,-,-) returns %i",
          PointerAt(ppColumnList).text, r);
    return r;
}
