// The interface object: one per back-end type, holding that back end's
// driver library and its bound entry points.  Each member forwards to the
// driver's entry point of the same name; the traced ones write a line to
// the trace log before and after the call.
//
// Interface types and the driver files loaded from the application's
// directory: 1 ODBC (KJ_ODBC.DLL), 2 DB-Library (KJ_DBLIB.DLL), 3 Oracle
// (KJ_ORA7.DLL, else KJ_ORA6.DLL), 4 SQLBase (KJ_GUP.DLL), 5 Ingres
// (KJ_INGR.DLL), 6 Unify (KJ_UNIF.DLL).
#pragma once

#include <windows.h>

#include <libpool.h>
#include <sqldriver.h>
#include <umberobj.h>

#define SQLIF_ODBC 1
#define SQLIF_DBLIB 2
#define SQLIF_ORACLE 3
#define SQLIF_SQLBASE 4
#define SQLIF_INGRES 5
#define SQLIF_UNIFY 6
#define SQLIF_TYPES 6

class TSqlIF : public TUmberObject {
public:
    // Status 0, -6 for a type outside 1 to 6, -7 when the driver cannot be
    // loaded, -5 when an entry point is missing, or InitializeDLL's code.
    TSqlIF(int16_t nType, int16_t FAR& status);
    // Ends the driver (TerminateDLL) and unloads it.
    ~TSqlIF() override;
    TSqlIF(const TSqlIF&) = delete;
    TSqlIF& operator=(const TSqlIF&) = delete;

    int16_t LoadAndInitLib(int16_t nType, LPCSTR lpszFile);
    int16_t GetInterfaceType(int16_t FAR* pnType);

    int16_t AllocDbc(HSQLDBC FAR* phdbc);
    int16_t FreeDbc(HSQLDBC FAR* phdbc);
    int16_t AllocStmt(HSQLSTMT FAR* phstmt);
    int16_t FreeStmt(HSQLSTMT FAR* phstmt);
    int16_t SetupHstmt(HSQLDBC hdbc, HSQLSTMT hstmt);
    int16_t IsHstmtNull(HSQLSTMT hstmt, BOOL FAR* pfNull);
    int16_t Connect(ConnectInfo FAR* pConnectInfo, HSQLDBC hdbc);
    int16_t Disconnect(HSQLDBC hdbc);
    int16_t SetCurrDB(HSQLDBC hdbc, LPCSTR lpCurrDB);
    int16_t SetAsyncExec(HSQLSTMT hstmt, BOOL fAsync);
    int16_t ExecuteSQL(HSQLDBC hdbc, LPCSTR lpszSQL, HSQLSTMT hstmt);
    int16_t ReExecuteSQL(HSQLDBC hdbc, HSQLSTMT hstmt);
    int16_t IsExecDone(HSQLDBC hdbc, HSQLSTMT hstmt, BOOL FAR* pfDone);
    int16_t CancelSQL(HSQLSTMT hstmt);
    int16_t EndSQL(HSQLSTMT hstmt);
    int16_t GetSQLError(LPSTR FAR* ppMsg, int16_t FAR* piErr, LONG FAR* plDBErr);
    int16_t GetError(int16_t FAR* piErr);
    int16_t GetDBError(LONG FAR* plDBErr);
    int16_t GetNext(HSQLSTMT hstmt);
    int16_t BindColumn(HSQLSTMT hstmt, UINT nCol, LPVOID pField, LONG FAR* plLength);
    int16_t GetNumCols(HSQLSTMT hstmt, UINT FAR* pnCols);
    int16_t GetColName(HSQLSTMT hstmt, UINT nCol, LPSTR lpszName, UINT cbName);
    int16_t GetColType(HSQLSTMT hstmt, UINT nCol, UINT FAR* pnType);
    int16_t GetColWidth(HSQLSTMT hstmt, UINT nCol, LONG FAR* plWidth);
    int16_t GetColPrecision(HSQLSTMT hstmt, UINT nCol, UINT FAR* pnPrecision);
    int16_t GetColScale(HSQLSTMT hstmt, UINT nCol, UINT FAR* pnScale);
    int16_t GetCharData(HSQLSTMT hstmt, UINT nCol, LPSTR lpBuffer, LONG cbBuffer);
    int16_t GetDateTimeData(HSQLSTMT hstmt, UINT nCol, LPSTR lpBuffer);
    int16_t GetDecimalData(HSQLSTMT hstmt, UINT nCol, UINT nPrecision, UINT nScale,
                           LPSTR lpDecimal);
    int16_t GetFloatData(HSQLSTMT hstmt, UINT nCol, float FAR* pfValue);
    int16_t GetDoubleData(HSQLSTMT hstmt, UINT nCol, double FAR* pdValue);
    int16_t GetIntegerData(HSQLSTMT hstmt, UINT nCol, int16_t FAR* piValue);
    int16_t GetLongData(HSQLSTMT hstmt, UINT nCol, LONG FAR* plValue);
    int16_t GetDBInfo(HSQLDBC hdbc, UINT nInfo, LPSTR lpBuffer, UINT cbBuffer, UINT FAR* pcbInfo);
    int16_t GetDataSources(UINT fDirection, LPSTR lpszDSN, UINT cbDSNMax, int16_t FAR* pcbDSN,
                           LPSTR lpszDescription, UINT cbDescriptionMax,
                           int16_t FAR* pcbDescription);
    int16_t LoadLBWithSyntaxInfo(HSQLDBC hdbc, TListBox FAR* pListBox, UINT nKind,
                                 DWORD dwItemData);
    int16_t GetSubstStringInfo(HSQLDBC hdbc, DWORD dwItemData, LPSTR lpBuffer, UINT cbBuffer);
    int16_t GetDataBaseList(HSQLDBC hdbc, TStringList FAR* FAR* ppDataBaseList);
    int16_t GetTableList(HSQLDBC hdbc, TTableList FAR* FAR* ppTableList,
                         TStringList FAR* FAR* ppOwnerList, LPCSTR lpszDataBase, LPCSTR lpszOwner);
    int16_t GetColumnList(HSQLDBC hdbc, TColumnList FAR* FAR* ppColumnList, LPCSTR lpszOwner,
                          LPCSTR lpszTableName, LPCSTR lpszDataBase, int16_t FAR* pfSynonym);
    int16_t AllocTable(HSQLDBC hdbc, HSQLTABLE FAR* phTable, UINT nCols);
    int16_t DefineColumn(HSQLDBC hdbc, HSQLTABLE hTable, UINT nCol, LPCSTR lpszName, UINT nType,
                         LONG lWidth, UINT nPrecision, UINT nScale);
    int16_t CommitTable(HSQLDBC hdbc, HSQLTABLE hTable, LPCSTR lpszTableName);
    int16_t FreeTable(HSQLTABLE hTable);
    int16_t AllocRow(HSQLDBC hdbc, HSQLTABLE hTable, HSQLROW FAR* phRow);
    int16_t InsertField(HSQLDBC hdbc, HSQLTABLE hTable, HSQLROW hRow, LPVOID pValue, LONG lLength,
                        UINT nCol);
    int16_t CommitRow(HSQLDBC hdbc, HSQLTABLE hTable, HSQLROW hRow);
    int16_t FreeRow(HSQLROW hRow);

    SMARTHEAP_CLASS_NEW

    int16_t nInterfaceType;
    HINSTANCE hDriverLib; // 0 while no driver is loaded
    FARPROC lpfnDriver[SQLDRV_ENTRIES];

private:
    // The bound entry point, or null when there is no driver or no entry.
    template <class Fn> Fn* Entry(SqlDriverEntry e) const {
        if (!hDriverLib) return nullptr;
        return reinterpret_cast<Fn*>(reinterpret_cast<void (*)()>(lpfnDriver[e]));
    }
    void ReleaseDriver();
};

extern "C" {
// The interface object of a type from 1 to 6, made and its driver loaded on
// the first request; later requests answer the same object.  When the
// driver fails, the code is returned with a null object, and the next
// request tries again.  -6 for another type, -8 when there is no memory.
int16_t FAR PASCAL GETSQLIFOBJECT(int16_t nType, TSqlIF FAR* FAR* ppSqlIF);
// Ends every interface object with its driver, then the trace log.
int16_t FAR PASCAL TERMINATEALLSQLIFOBJECTS(void);
// A line of the host's own in the trace log, when tracing is on.
int16_t FAR PASCAL LOGSTRING(LPCSTR lpszText, int16_t level);
}
