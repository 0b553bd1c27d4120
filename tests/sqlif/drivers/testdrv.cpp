// A back-end driver for the interface object's tests.  Each entry point
// notes its call with its arguments, one line per call, in testdrv.log in
// the Windows directory, so that a test can read what reached the driver
// even after the library is gone.
//
// Built several times: TESTDRV_NAME names the copy in its lines,
// TESTDRV_INIT_RESULT is what INITIALIZEDLL answers, and
// TESTDRV_LACKS_GETCOLUMNLIST leaves that entry point out.  With
// KJ_TESTDRV_RESULT set in the environment every entry point from
// ALLOCDBC on answers that code and does nothing else.
#include <sqldriver.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef TESTDRV_INIT_RESULT
// Used when the build does not choose an answer for this copy.
#define TESTDRV_INIT_RESULT 0
#endif

// C linkage keeps the plain name, and default visibility keeps the symbol exported even in a build
// that hides symbols, so the entry can be looked up by name.
#define EXPORT_ENTRY extern "C" __attribute__((visibility("default")))

namespace {

// Declared apart from its definition to carry the attribute, which lets the compiler check the
// arguments from the second on against the format.
void Note(const char* format, ...) __attribute__((format(printf, 1, 2)));

void Note(const char* format, ...) {
    const char* dir = std::getenv("WINDIR");
    // Without a Windows directory nothing is logged and the entry point goes on as usual.
    if (!dir || !*dir) return;
    std::string path = std::string(dir) + "/testdrv.log";
    // Opened for appending and closed again on each call, so a line is in the file when the entry
    // point returns, and several copies of the driver can write to the same log.
    FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return;
    // TESTDRV_NAME has no default; the build must define it as a string.
    std::fprintf(f, "%s ", TESTDRV_NAME);
    va_list args;
    va_start(args, format);
    std::vfprintf(f, format, args);
    va_end(args);
    std::fputc('\n', f);
    std::fclose(f);
}

// The scripted answer, when there is one.
bool Forced(int16_t* result) {
    // Read afresh on each call, so a test can switch the scripted answer on and off while the
    // driver is loaded.
    const char* forced = std::getenv("KJ_TESTDRV_RESULT");
    // Unset and empty both mean no script. A value of "0" is a script too: the entry point answers
    // 0 but skips its work, so its outputs stay unset.
    if (!forced || !*forced) return false;
    *result = static_cast<int16_t>(std::atoi(forced));
    return true;
}

// A scripted answer comes back at once, without the driver's own work.
#define SCRIPTED                                                                                   \
    do {                                                                                           \
        int16_t forced_;                                                                           \
        if (Forced(&forced_)) return forced_;                                                      \
    } while (0)

// Turns a typed pointer into the void pointer that %p requires.
const void* P(const void* p) { return p; }

// GETSQLERROR hands out this array itself, so it is writable, must not be freed by the caller, and
// lasts only while the library is loaded.
char message[] = "[TESTDRV] something went wrong";

} // namespace

EXPORT_ENTRY int FAR PASCAL LIBMAIN(HINSTANCE, WORD, WORD, LPSTR) {
    Note("LIBMAIN");
    // Non-zero tells the loader that the library started properly.
    return 1;
}

EXPORT_ENTRY int FAR PASCAL WEP(int) {
    Note("WEP");
    return 1;
}

SQLDRV_API INITIALIZEDLL(void) {
    // Neither this nor TERMINATEDLL looks at the scripted answer, so a test can load the driver
    // normally and have the later calls fail.
    Note("INITIALIZEDLL");
    return TESTDRV_INIT_RESULT;
}

SQLDRV_API TERMINATEDLL(void) {
    Note("TERMINATEDLL");
    return 0;
}

SQLDRV_API ALLOCDBC(HSQLDBC FAR* phdbc) {
    // Logs the address of the caller's handle variable, not the handle stored in it.
    Note("ALLOCDBC %p", P(phdbc));
    // Comes after the note, so a call that is made to fail still appears in the log.
    SCRIPTED;
    // The handle is a small heap object, which makes it non-null and distinct from other live
    // handles. FREEDBC must release it.
    if (phdbc) *phdbc = new int32_t(0);
    return 0;
}

SQLDRV_API FREEDBC(HSQLDBC FAR* phdbc) {
    Note("FREEDBC %p", P(phdbc));
    SCRIPTED;
    // The type must match the one allocated in ALLOCDBC. A null handle is harmless to delete; the
    // caller's variable is not cleared.
    if (phdbc) delete static_cast<int32_t*>(*phdbc);
    return 0;
}

SQLDRV_API ALLOCSTMT(HSQLSTMT FAR* phstmt) {
    Note("ALLOCSTMT %p", P(phstmt));
    SCRIPTED;
    // Made like a connection handle, and released by FREESTMT.
    if (phstmt) *phstmt = new int32_t(0);
    return 0;
}

SQLDRV_API FREESTMT(HSQLSTMT FAR* phstmt) {
    Note("FREESTMT %p", P(phstmt));
    SCRIPTED;
    // Not reached under a scripted answer, so the statement then stays allocated.
    if (phstmt) delete static_cast<int32_t*>(*phstmt);
    return 0;
}

SQLDRV_API SETUPHSTMT(HSQLDBC hdbc, HSQLSTMT hstmt) {
    // The handles are logged but not followed, so a test may pass made-up values here.
    Note("SETUPHSTMT %p %p", hdbc, hstmt);
    SCRIPTED;
    return 0;
}

SQLDRV_API ISHSTMTNULL(HSQLSTMT hstmt, BOOL FAR* pfNull) {
    Note("ISHSTMTNULL %p %p", hstmt, P(pfNull));
    SCRIPTED;
    // Answers yes whatever the statement handle is.
    if (pfNull) *pfNull = 1;
    return 0;
}

SQLDRV_API CONNECT(ConnectInfo FAR* pConnectInfo, HSQLDBC hdbc) {
    // Only the address of the connect information is noted; its fields are not read.
    Note("CONNECT %p %p", P(pConnectInfo), hdbc);
    SCRIPTED;
    return 0;
}

SQLDRV_API DISCONNECT(HSQLDBC hdbc) {
    Note("DISCONNECT %p", hdbc);
    SCRIPTED;
    return 0;
}

SQLDRV_API SETCURRDB(HSQLDBC hdbc, LPCSTR lpCurrDB) {
    // A null string is replaced in the log, since passing null to %s is undefined.
    Note("SETCURRDB %p %s", hdbc, lpCurrDB ? lpCurrDB : "(none)");
    SCRIPTED;
    return 0;
}

SQLDRV_API SETASYNCEXEC(HSQLSTMT hstmt, BOOL fAsync) {
    Note("SETASYNCEXEC %p %d", hstmt, fAsync);
    SCRIPTED;
    return 0;
}

SQLDRV_API EXECUTESQL(HSQLDBC hdbc, LPCSTR lpszSQL, HSQLSTMT hstmt) {
    // At most 40 characters of the statement are logged, so a test can compare no more than its
    // beginning.
    Note("EXECUTESQL %p %.40s %p", hdbc, lpszSQL ? lpszSQL : "(none)", hstmt);
    SCRIPTED;
    return 0;
}

SQLDRV_API REEXECUTESQL(HSQLDBC hdbc, HSQLSTMT hstmt) {
    Note("REEXECUTESQL %p %p", hdbc, hstmt);
    SCRIPTED;
    return 0;
}

SQLDRV_API ISEXECDONE(HSQLDBC hdbc, HSQLSTMT hstmt, BOOL FAR* pfDone) {
    Note("ISEXECDONE %p %p %p", hdbc, hstmt, P(pfDone));
    SCRIPTED;
    // The statement counts as finished at the first question, so a caller that polls does not
    // wait.
    if (pfDone) *pfDone = 1;
    return 0;
}

SQLDRV_API CANCELSQL(HSQLSTMT hstmt) {
    Note("CANCELSQL %p", hstmt);
    SCRIPTED;
    return 0;
}

SQLDRV_API ENDSQL(HSQLSTMT hstmt) {
    Note("ENDSQL %p", hstmt);
    SCRIPTED;
    return 0;
}

// The three outputs are independent and a null pointer skips just its own. The values are fixed,
// so a test can recognise them on the caller's side.
SQLDRV_API GETSQLERROR(LPSTR FAR* ppMsg, int16_t FAR* piErr, LONG FAR* plDBErr) {
    Note("GETSQLERROR %p %p %p", P(ppMsg), P(piErr), P(plDBErr));
    SCRIPTED;
    if (ppMsg) *ppMsg = message;
    if (piErr) *piErr = -1;
    if (plDBErr) *plDBErr = 4711;
    return 0;
}

SQLDRV_API GETERROR(int16_t FAR* piErr) {
    Note("GETERROR %p", P(piErr));
    SCRIPTED;
    // The same code that GETSQLERROR reports.
    if (piErr) *piErr = -1;
    return 0;
}

SQLDRV_API GETDBERROR(LONG FAR* plDBErr) {
    Note("GETDBERROR %p", P(plDBErr));
    SCRIPTED;
    // Agrees with the database error from GETSQLERROR.
    if (plDBErr) *plDBErr = 4711;
    return 0;
}

SQLDRV_API GETNEXT(HSQLSTMT hstmt) {
    Note("GETNEXT %p", hstmt);
    SCRIPTED;
    // Every result set is empty: the first fetch already reports the end of the data.
    return SIF_NO_DATA;
}

SQLDRV_API BINDCOLUMN(HSQLSTMT hstmt, UINT nCol, LPVOID pField, LONG FAR* plLength) {
    // The addresses are noted but not kept, and nothing is ever written to the bound field or its
    // length.
    Note("BINDCOLUMN %p %u %p %p", hstmt, nCol, pField, P(plLength));
    SCRIPTED;
    return 0;
}

SQLDRV_API GETNUMCOLS(HSQLSTMT hstmt, UINT FAR* pnCols) {
    Note("GETNUMCOLS %p %p", hstmt, P(pnCols));
    SCRIPTED;
    // A fixed count, independent of any statement executed before.
    if (pnCols) *pnCols = 3;
    return 0;
}

SQLDRV_API GETCOLNAME(HSQLSTMT hstmt, UINT nCol, LPSTR lpszName, UINT cbName) {
    // Reports success without filling the name buffer. The column queries and data getters that
    // follow do the same, so a caller sees its own earlier content there.
    Note("GETCOLNAME %p %u %p %u", hstmt, nCol, P(lpszName), cbName);
    SCRIPTED;
    return 0;
}

SQLDRV_API GETCOLTYPE(HSQLSTMT hstmt, UINT nCol, UINT FAR* pnType) {
    Note("GETCOLTYPE %p %u %p", hstmt, nCol, P(pnType));
    SCRIPTED;
    return 0;
}

SQLDRV_API GETCOLWIDTH(HSQLSTMT hstmt, UINT nCol, LONG FAR* plWidth) {
    Note("GETCOLWIDTH %p %u %p", hstmt, nCol, P(plWidth));
    SCRIPTED;
    return 0;
}

SQLDRV_API GETCOLPRECISION(HSQLSTMT hstmt, UINT nCol, UINT FAR* pnPrecision) {
    Note("GETCOLPRECISION %p %u %p", hstmt, nCol, P(pnPrecision));
    SCRIPTED;
    return 0;
}

SQLDRV_API GETCOLSCALE(HSQLSTMT hstmt, UINT nCol, UINT FAR* pnScale) {
    Note("GETCOLSCALE %p %u %p", hstmt, nCol, P(pnScale));
    SCRIPTED;
    return 0;
}

SQLDRV_API GETCHARDATA(HSQLSTMT hstmt, UINT nCol, LPSTR lpBuffer, LONG cbBuffer) {
    // The cast matches %ld whatever the width of LONG.
    Note("GETCHARDATA %p %u %p %ld", hstmt, nCol, P(lpBuffer), static_cast<long>(cbBuffer));
    SCRIPTED;
    return 0;
}

SQLDRV_API GETDATETIMEDATA(HSQLSTMT hstmt, UINT nCol, LPSTR lpBuffer) {
    Note("GETDATETIMEDATA %p %u %p", hstmt, nCol, P(lpBuffer));
    SCRIPTED;
    return 0;
}

SQLDRV_API GETDECIMALDATA(HSQLSTMT hstmt, UINT nCol, UINT nPrecision, UINT nScale,
                          LPSTR lpDecimal) {
    // Precision and scale are inputs here and are logged by value; the decimal buffer is logged by
    // address.
    Note("GETDECIMALDATA %p %u %u %u %p", hstmt, nCol, nPrecision, nScale, P(lpDecimal));
    SCRIPTED;
    return 0;
}

SQLDRV_API GETFLOATDATA(HSQLSTMT hstmt, UINT nCol, float FAR* pfValue) {
    Note("GETFLOATDATA %p %u %p", hstmt, nCol, P(pfValue));
    SCRIPTED;
    return 0;
}

SQLDRV_API GETDOUBLEDATA(HSQLSTMT hstmt, UINT nCol, double FAR* pdValue) {
    Note("GETDOUBLEDATA %p %u %p", hstmt, nCol, P(pdValue));
    SCRIPTED;
    return 0;
}

SQLDRV_API GETINTEGERDATA(HSQLSTMT hstmt, UINT nCol, int16_t FAR* piValue) {
    Note("GETINTEGERDATA %p %u %p", hstmt, nCol, P(piValue));
    SCRIPTED;
    return 0;
}

SQLDRV_API GETLONGDATA(HSQLSTMT hstmt, UINT nCol, LONG FAR* plValue) {
    Note("GETLONGDATA %p %u %p", hstmt, nCol, P(plValue));
    SCRIPTED;
    return 0;
}

SQLDRV_API GETDBINFO(HSQLDBC hdbc, UINT nInfo, LPSTR lpBuffer, UINT cbBuffer, UINT FAR* pcbInfo) {
    // The byte count behind pcbInfo is not set either, so a test should initialise it before the
    // call.
    Note("GETDBINFO %p %u %p %u %p", hdbc, nInfo, P(lpBuffer), cbBuffer, P(pcbInfo));
    SCRIPTED;
    return 0;
}

SQLDRV_API GETDATASOURCES(UINT fDirection, LPSTR lpszDSN, UINT cbDSNMax, int16_t FAR* pcbDSN,
                          LPSTR lpszDescription, UINT cbDescriptionMax,
                          int16_t FAR* pcbDescription) {
    // No data source is ever reported; both texts and their lengths stay as the caller left them.
    Note("GETDATASOURCES %u %p %u %p %p %u %p", fDirection, P(lpszDSN), cbDSNMax, P(pcbDSN),
         P(lpszDescription), cbDescriptionMax, P(pcbDescription));
    SCRIPTED;
    return 0;
}

SQLDRV_API LOADLBWITHSYNTAXINFO(HSQLDBC hdbc, TListBox FAR* pListBox, UINT nKind,
                                DWORD dwItemData) {
    // The list box is not touched; the item data is widened to match %lu.
    Note("LOADLBWITHSYNTAXINFO %p %p %u %lu", hdbc, P(pListBox), nKind,
         static_cast<unsigned long>(dwItemData));
    SCRIPTED;
    return 0;
}

SQLDRV_API GETSUBSTSTRINGINFO(HSQLDBC hdbc, DWORD dwItemData, LPSTR lpBuffer, UINT cbBuffer) {
    Note("GETSUBSTSTRINGINFO %p %lu %p %u", hdbc, static_cast<unsigned long>(dwItemData),
         P(lpBuffer), cbBuffer);
    SCRIPTED;
    return 0;
}

SQLDRV_API GETDATABASELIST(HSQLDBC hdbc, TStringList FAR* FAR* ppDataBaseList) {
    // Unlike the table and column lists below, the caller's list pointer is not even set to null.
    Note("GETDATABASELIST %p %p", hdbc, P(ppDataBaseList));
    SCRIPTED;
    return 0;
}

// The catalog lists are made here and freed by the caller, as the real
// drivers' lists are.
SQLDRV_API GETTABLELIST(HSQLDBC hdbc, TTableList FAR* FAR* ppTableList,
                        TStringList FAR* FAR* ppOwnerList, LPCSTR lpszDataBase, LPCSTR lpszOwner) {
    Note("GETTABLELIST %p %p %p %s %s", hdbc, P(ppTableList), P(ppOwnerList),
         lpszDataBase ? lpszDataBase : "(none)", lpszOwner ? lpszOwner : "(none)");
    SCRIPTED;
    // Either list may be declined with a null pointer. The head is set to null first because
    // _NewTableList is given the same head for both entries and so must start from an empty list.
    if (ppTableList) {
        *ppTableList = nullptr;
        _NewTableList("ORDERS", "SALES", "SHOP", 0, ppTableList);
        _NewTableList("ITEMS", "SALES", "SHOP", 0, ppTableList);
    }
    if (ppOwnerList) {
        *ppOwnerList = nullptr;
        // One owner, the same as in both tables above.
        _NewStringList("SALES", ppOwnerList);
    }
    return 0;
}

#ifndef TESTDRV_LACKS_GETCOLUMNLIST
// Answers one fixed column for any table name. The synonym flag is logged by address but not set.
SQLDRV_API GETCOLUMNLIST(HSQLDBC hdbc, TColumnList FAR* FAR* ppColumnList, LPCSTR lpszOwner,
                         LPCSTR lpszTableName, LPCSTR lpszDataBase, int16_t FAR* pfSynonym) {
    Note("GETCOLUMNLIST %p %p %s %s %s %p", hdbc, P(ppColumnList), lpszOwner ? lpszOwner : "(none)",
         lpszTableName ? lpszTableName : "(none)", lpszDataBase ? lpszDataBase : "(none)",
         P(pfSynonym));
    SCRIPTED;
    if (ppColumnList) {
        *ppColumnList = nullptr;
        _NewColumnList("ORDER_NO", 4, 4, ppColumnList);
    }
    return 0;
}
#endif

SQLDRV_API ALLOCTABLE(HSQLDBC hdbc, HSQLTABLE FAR* phTable, UINT nCols) {
    // No table handle is produced, so the hTable seen by the calls below is whatever the caller
    // passes.
    Note("ALLOCTABLE %p %p %u", hdbc, P(phTable), nCols);
    SCRIPTED;
    return 0;
}

SQLDRV_API DEFINECOLUMN(HSQLDBC hdbc, HSQLTABLE hTable, UINT nCol, LPCSTR lpszName, UINT nType,
                        LONG lWidth, UINT nPrecision, UINT nScale) {
    // The column definition is only logged; nothing is stored for COMMITTABLE to use.
    Note("DEFINECOLUMN %p %p %u %s %u %ld %u %u", hdbc, hTable, nCol,
         lpszName ? lpszName : "(none)", nType, static_cast<long>(lWidth), nPrecision, nScale);
    SCRIPTED;
    return 0;
}

SQLDRV_API COMMITTABLE(HSQLDBC hdbc, HSQLTABLE hTable, LPCSTR lpszTableName) {
    Note("COMMITTABLE %p %p %s", hdbc, hTable, lpszTableName ? lpszTableName : "(none)");
    SCRIPTED;
    return 0;
}

SQLDRV_API FREETABLE(HSQLTABLE hTable) {
    Note("FREETABLE %p", hTable);
    SCRIPTED;
    return 0;
}

SQLDRV_API ALLOCROW(HSQLDBC hdbc, HSQLTABLE hTable, HSQLROW FAR* phRow) {
    // As with ALLOCTABLE, the handle variable stays unset.
    Note("ALLOCROW %p %p %p", hdbc, hTable, P(phRow));
    SCRIPTED;
    return 0;
}

SQLDRV_API INSERTFIELD(HSQLDBC hdbc, HSQLTABLE hTable, HSQLROW hRow, LPVOID pValue, LONG lLength,
                       UINT nCol) {
    // Logs where the value lies and its length, not the value, whose type is not known here.
    Note("INSERTFIELD %p %p %p %p %ld %u", hdbc, hTable, hRow, pValue, static_cast<long>(lLength),
         nCol);
    SCRIPTED;
    return 0;
}

SQLDRV_API COMMITROW(HSQLDBC hdbc, HSQLTABLE hTable, HSQLROW hRow) {
    Note("COMMITROW %p %p %p", hdbc, hTable, hRow);
    SCRIPTED;
    return 0;
}

SQLDRV_API FREEROW(HSQLROW hRow) {
    // Nothing was allocated for the row, so there is nothing to release.
    Note("FREEROW %p", hRow);
    SCRIPTED;
    return 0;
}
