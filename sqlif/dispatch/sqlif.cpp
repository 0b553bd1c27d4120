// The interface object: loading and binding the driver, and the members
// that only forward.
#include <sqlif.h>

#include <loadlib.h>

#include <cstdio>
#include <cstring>

#include <applicat.h>

#include "sqlifint.h"

// Loads one back-end driver library per interface object, binds its entry points by name into
// lpfnDriver and passes member calls through that table. The constructor picks the file from the
// interface type and LoadAndInitLib fills the table; ReleaseDriver undoes both, from the
// destructor or before a second file is tried. A forwarding member finds its slot with
// DRIVER_ENTRY and answers SIF_NOT_LOADED when the slot is empty, so an object whose driver failed
// can still be called. The text about a failed load is kept outside the objects, in one buffer
// that they share.
SMARTHEAP_CLASS_NEW_IMPL(TSqlIF)

namespace {

constexpr HINSTANCE kMinModule = 32; // LoadLibrary's codes lie below

// The names the drivers are asked for, in table order.
const char* const kEntryNames[SQLDRV_ENTRIES] = {
    "InitializeDLL",
    "TerminateDLL",
    "AllocDbc",
    "FreeDbc",
    "AllocStmt",
    "FreeStmt",
    "SetupHstmt",
    "IsHstmtNull",
    "Connect",
    "Disconnect",
    "SetCurrDB",
    "SetAsyncExec",
    "ExecuteSQL",
    "ReExecuteSQL",
    "IsExecDone",
    "CancelSQL",
    "EndSQL",
    "GetSQLError",
    "GetError",
    "GetDBError",
    "GetNext",
    "BindColumn",
    "GetNumCols",
    "GetColName",
    "GetColType",
    "GetColWidth",
    "GetColPrecision",
    "GetColScale",
    "GetCharData",
    "GetDateTimeData",
    "GetDecimalData",
    "GetFloatData",
    "GetDoubleData",
    "GetIntegerData",
    "GetLongData",
    "GetDBInfo",
    "GetDataSources",
    "LoadLBWithSyntaxInfo",
    "GetSubstStringInfo",
    "GetDataBaseList",
    "GetTableList",
    "GetColumnList",
    "AllocTable",
    "DefineColumn",
    "CommitTable",
    "FreeTable",
    "AllocRow",
    "InsertField",
    "CommitRow",
    "FreeRow",
};

// Indexed by interface type minus 1: type 1 takes KJ_ODBC.DLL and type 3 KJ_ORA7.DLL. The order
// therefore has to follow the type numbers.
const char* const kDriverFiles[SQLIF_TYPES] = {
    "KJ_ODBC.DLL", "KJ_DBLIB.DLL", "KJ_ORA7.DLL", "KJ_GUP.DLL", "KJ_INGR.DLL", "KJ_UNIF.DLL",
};
const char kOracleFallback[] = "KJ_ORA6.DLL";

// Answers 0 without an application object; NoteLoadFailure words its report differently in that
// case.
UINT ApplicationInstance() {
    TApplication* app = GetApplicationObject();
    return app ? app->hInstance : 0;
}

// Why the latest driver did not load, for the error report of an object
// without a driver.
char szLoadFailure[512] = "";
// Tells which type the single text buffer speaks of. If type 1 fails and then type 3, the text is
// type 3's and LoadFailure(1) answers null.
int16_t nLoadFailureType = 0;

void NoteLoadFailure(int16_t nType, LPCSTR lpszFile, HINSTANCE code) {
    nLoadFailureType = nType;
    char folder[300] = "";
    int n = GetModuleFileName(static_cast<HINSTANCE>(ApplicationInstance()), folder, sizeof folder);
    // A length of 299 or more may mean a path cut to fit the 300 bytes, so the folder is reported
    // as empty rather than wrong.
    if (n <= 0 || n >= static_cast<int>(sizeof folder) - 1) folder[0] = '\0';
    // Keeps what stands before the last separator: C:\APP\HOST.EXE becomes C:\APP. A name without
    // a separator stays whole.
    char* sep = nullptr;
    for (char* p = folder; *p; ++p)
        if (*p == '/' || *p == '\\') sep = p;
    if (sep) *sep = '\0';
    // This test comes before the one on the code, because without an application object the folder
    // found above says nothing about where the drivers are.
    if (!GetApplicationObject())
        std::snprintf(szLoadFailure, sizeof szLoadFailure,
                      "[KJ_SQLIF]The driver %s was not loaded: there is no application object, "
                      "whose module's folder holds the drivers",
                      lpszFile);
    else if (code == 2)
        std::snprintf(szLoadFailure, sizeof szLoadFailure,
                      "[KJ_SQLIF]The driver %s was not found in the application's folder %s",
                      lpszFile, folder);
    else
        std::snprintf(szLoadFailure, sizeof szLoadFailure,
                      "[KJ_SQLIF]The driver %s in the application's folder %s could not be loaded "
                      "(error %u)",
                      lpszFile, folder, static_cast<unsigned>(code));
}

} // namespace

// Hands out the shared buffer itself, not a copy, so the text changes when a later load fails. The
// caller must not free it.
LPSTR LoadFailure(int16_t nType) {
    return szLoadFailure[0] && nType == nLoadFailureType ? szLoadFailure : nullptr;
}

// The outcome goes to status, since a constructor has no result; GETSQLIFOBJECT deletes the object
// when it is not 0. The table starts out all null, so members and destructor work on an object
// that never got a driver.
TSqlIF::TSqlIF(int16_t nType, int16_t FAR& status)
    : nInterfaceType(nType), hDriverLib(0), lpfnDriver{} {
    status = 0;
    // Has to precede the use of nType - 1 as an index below.
    if (nType < 1 || nType > SQLIF_TYPES) {
        status = SIF_INVALID_TYPE;
        return;
    }
    status = LoadAndInitLib(nType, kDriverFiles[nType - 1]);
    if (status != 0 && nType == SQLIF_ORACLE) {
        // A first driver that loaded without all its entry points is let go
        // before the second one takes its place.
        ReleaseDriver();
        status = LoadAndInitLib(nType, kOracleFallback);
    }
}

TSqlIF::~TSqlIF() { ReleaseDriver(); }

// A zero hDriverLib means there is nothing to release, so a repeated call, or one after a failed
// load, does nothing.
void TSqlIF::ReleaseDriver() {
    if (!hDriverLib) return;
    // The driver's own clean-up has to run while its code is still loaded, hence before
    // FreeLibrary.
    if (auto* terminate = DRIVER_ENTRY(TERMINATEDLL)) terminate();
    FreeLibrary(hDriverLib);
    hDriverLib = 0;
    // Emptied slots make later calls answer SIF_NOT_LOADED instead of jumping into an unloaded
    // library.
    for (FARPROC& p : lpfnDriver)
        p = nullptr;
}

int16_t TSqlIF::LoadAndInitLib(int16_t nType, LPCSTR lpszFile) {
    HINSTANCE h = LOADTABULONLIB(lpszFile, ApplicationInstance());
    // Values under 32 are error codes, not handles: 31 is a failure, 32 is accepted. Only this
    // kind of failure is noted for the error report; a missing entry point or a failed
    // initialisation leaves the report as it was.
    if (h < kMinModule) {
        hDriverLib = 0;
        NoteLoadFailure(nType, lpszFile, h);
        return SIF_LOAD_FAILED;
    }
    hDriverLib = h;
    int16_t result = SIF_OK;
    for (int i = 0; i < SQLDRV_ENTRIES; ++i) {
        // Slot i gets name i, so kEntryNames must keep the order of SqlDriverEntry: slot 8 is
        // "Connect" and SQLDRV_CONNECT. A shifted name would be called with another function's
        // signature. A missing name does not stop the loop, and the library stays loaded for
        // ReleaseDriver to let go.
        lpfnDriver[i] = GetProcAddress(h, kEntryNames[i]);
        if (!lpfnDriver[i]) result = SIF_NOT_LOADED;
    }
    if (auto* initialize = DRIVER_ENTRY(INITIALIZEDLL)) {
        int16_t init = initialize();
        // A driver that refuses to initialise is unloaded at once, without TERMINATEDLL. The zero
        // handle keeps ReleaseDriver from freeing it again.
        if (init != 0) {
            FreeLibrary(h);
            hDriverLib = 0;
            for (FARPROC& p : lpfnDriver)
                p = nullptr;
        }
        // A missing entry point outranks the driver's own code: with one name missing and an
        // initialisation result of -1, the answer is -5.
        if (result == SIF_OK) result = init;
    }
    return result;
}

int16_t TSqlIF::GetInterfaceType(int16_t FAR* pnType) {
    if (pnType) *pnType = nInterfaceType;
    return 0;
}

// ---- members that only forward ----

#define FORWARD(NAME, ...)                                                                         \
    auto* fn = DRIVER_ENTRY(NAME);                                                                 \
    if (!fn) return SIF_NOT_LOADED;                                                                \
    return fn(__VA_ARGS__)

// FORWARD declares fn and returns, so it makes up a whole member body. The driver's result comes
// back unchanged and nothing is written to the trace log.
int16_t TSqlIF::SetupHstmt(HSQLDBC hdbc, HSQLSTMT hstmt) { FORWARD(SETUPHSTMT, hdbc, hstmt); }

int16_t TSqlIF::IsHstmtNull(HSQLSTMT hstmt, BOOL FAR* pfNull) {
    FORWARD(ISHSTMTNULL, hstmt, pfNull);
}

int16_t TSqlIF::IsExecDone(HSQLDBC hdbc, HSQLSTMT hstmt, BOOL FAR* pfDone) {
    FORWARD(ISEXECDONE, hdbc, hstmt, pfDone);
}

int16_t TSqlIF::GetColName(HSQLSTMT hstmt, UINT nCol, LPSTR lpszName, UINT cbName) {
    FORWARD(GETCOLNAME, hstmt, nCol, lpszName, cbName);
}

int16_t TSqlIF::GetColType(HSQLSTMT hstmt, UINT nCol, UINT FAR* pnType) {
    FORWARD(GETCOLTYPE, hstmt, nCol, pnType);
}

int16_t TSqlIF::GetColWidth(HSQLSTMT hstmt, UINT nCol, LONG FAR* plWidth) {
    FORWARD(GETCOLWIDTH, hstmt, nCol, plWidth);
}

int16_t TSqlIF::GetColPrecision(HSQLSTMT hstmt, UINT nCol, UINT FAR* pnPrecision) {
    FORWARD(GETCOLPRECISION, hstmt, nCol, pnPrecision);
}

int16_t TSqlIF::GetColScale(HSQLSTMT hstmt, UINT nCol, UINT FAR* pnScale) {
    FORWARD(GETCOLSCALE, hstmt, nCol, pnScale);
}

int16_t TSqlIF::GetCharData(HSQLSTMT hstmt, UINT nCol, LPSTR lpBuffer, LONG cbBuffer) {
    FORWARD(GETCHARDATA, hstmt, nCol, lpBuffer, cbBuffer);
}

// No buffer size is passed, so the caller must provide room for the full text; GetDecimalData
// below is alike.
int16_t TSqlIF::GetDateTimeData(HSQLSTMT hstmt, UINT nCol, LPSTR lpBuffer) {
    FORWARD(GETDATETIMEDATA, hstmt, nCol, lpBuffer);
}

int16_t TSqlIF::GetDecimalData(HSQLSTMT hstmt, UINT nCol, UINT nPrecision, UINT nScale,
                               LPSTR lpDecimal) {
    FORWARD(GETDECIMALDATA, hstmt, nCol, nPrecision, nScale, lpDecimal);
}

int16_t TSqlIF::GetFloatData(HSQLSTMT hstmt, UINT nCol, float FAR* pfValue) {
    FORWARD(GETFLOATDATA, hstmt, nCol, pfValue);
}

int16_t TSqlIF::GetDoubleData(HSQLSTMT hstmt, UINT nCol, double FAR* pdValue) {
    FORWARD(GETDOUBLEDATA, hstmt, nCol, pdValue);
}

int16_t TSqlIF::GetIntegerData(HSQLSTMT hstmt, UINT nCol, int16_t FAR* piValue) {
    FORWARD(GETINTEGERDATA, hstmt, nCol, piValue);
}

int16_t TSqlIF::GetLongData(HSQLSTMT hstmt, UINT nCol, LONG FAR* plValue) {
    FORWARD(GETLONGDATA, hstmt, nCol, plValue);
}

int16_t TSqlIF::GetDBInfo(HSQLDBC hdbc, UINT nInfo, LPSTR lpBuffer, UINT cbBuffer,
                          UINT FAR* pcbInfo) {
    FORWARD(GETDBINFO, hdbc, nInfo, lpBuffer, cbBuffer, pcbInfo);
}

int16_t TSqlIF::GetDataSources(UINT fDirection, LPSTR lpszDSN, UINT cbDSNMax, int16_t FAR* pcbDSN,
                               LPSTR lpszDescription, UINT cbDescriptionMax,
                               int16_t FAR* pcbDescription) {
    FORWARD(GETDATASOURCES, fDirection, lpszDSN, cbDSNMax, pcbDSN, lpszDescription,
            cbDescriptionMax, pcbDescription);
}

int16_t TSqlIF::LoadLBWithSyntaxInfo(HSQLDBC hdbc, TListBox FAR* pListBox, UINT nKind,
                                     DWORD dwItemData) {
    FORWARD(LOADLBWITHSYNTAXINFO, hdbc, pListBox, nKind, dwItemData);
}

int16_t TSqlIF::GetSubstStringInfo(HSQLDBC hdbc, DWORD dwItemData, LPSTR lpBuffer, UINT cbBuffer) {
    FORWARD(GETSUBSTSTRINGINFO, hdbc, dwItemData, lpBuffer, cbBuffer);
}

int16_t TSqlIF::GetDataBaseList(HSQLDBC hdbc, TStringList FAR* FAR* ppDataBaseList) {
    FORWARD(GETDATABASELIST, hdbc, ppDataBaseList);
}

int16_t TSqlIF::AllocTable(HSQLDBC hdbc, HSQLTABLE FAR* phTable, UINT nCols) {
    FORWARD(ALLOCTABLE, hdbc, phTable, nCols);
}

int16_t TSqlIF::DefineColumn(HSQLDBC hdbc, HSQLTABLE hTable, UINT nCol, LPCSTR lpszName, UINT nType,
                             LONG lWidth, UINT nPrecision, UINT nScale) {
    FORWARD(DEFINECOLUMN, hdbc, hTable, nCol, lpszName, nType, lWidth, nPrecision, nScale);
}

int16_t TSqlIF::CommitTable(HSQLDBC hdbc, HSQLTABLE hTable, LPCSTR lpszTableName) {
    FORWARD(COMMITTABLE, hdbc, hTable, lpszTableName);
}

// Takes the handle by value, unlike FreeDbc and FreeStmt, so the caller's variable still holds the
// old handle afterwards.
int16_t TSqlIF::FreeTable(HSQLTABLE hTable) { FORWARD(FREETABLE, hTable); }

int16_t TSqlIF::AllocRow(HSQLDBC hdbc, HSQLTABLE hTable, HSQLROW FAR* phRow) {
    FORWARD(ALLOCROW, hdbc, hTable, phRow);
}

int16_t TSqlIF::InsertField(HSQLDBC hdbc, HSQLTABLE hTable, HSQLROW hRow, LPVOID pValue,
                            LONG lLength, UINT nCol) {
    FORWARD(INSERTFIELD, hdbc, hTable, hRow, pValue, lLength, nCol);
}

int16_t TSqlIF::CommitRow(HSQLDBC hdbc, HSQLTABLE hTable, HSQLROW hRow) {
    FORWARD(COMMITROW, hdbc, hTable, hRow);
}

int16_t TSqlIF::FreeRow(HSQLROW hRow) { FORWARD(FREEROW, hRow); }
