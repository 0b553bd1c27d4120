/* The driver interface: the 50 entry points that every back-end driver
 * library exports by name, in the order the interface object binds them,
 * and the result codes they answer.
 *
 * The drivers export the names in upper case (INITIALIZEDLL ... FREEROW);
 * the interface object asks in mixed case and the procedure lookup ignores
 * case.  Every entry point answers 0 or a negative code below.
 *
 * Connection and statement handles are far pointers to cells the driver
 * allocates and owns; the caller keeps them and passes them back unchanged,
 * and never reads inside them.  Table definitions and rows are the same kind
 * of opaque pointer. */
#pragma once

#include <windows.h>

#include <kjlist.h>

class TListBox;

typedef void FAR* HSQLDBC;
typedef void FAR* HSQLSTMT;
typedef void FAR* HSQLTABLE;
typedef void FAR* HSQLROW;

/* The host's connection record; the driver reads only the first field. */
typedef struct ConnectInfo {
    LPSTR lpszConnectString; /* "DSN=name;..." */
} ConnectInfo;

/* Result codes. */
#define SIF_OK 0
#define SIF_ERROR (-1)          /* the database call failed */
#define SIF_INVALID_HANDLE (-2) /* or a missing argument, or a name that is no identifier */
#define SIF_NO_DATA (-3)        /* no more rows or data sources, a NULL value, no description */
#define SIF_NOT_LOADED (-5)     /* no driver loaded, or the entry point is missing */
#define SIF_INVALID_TYPE (-6)   /* interface type, product code, or no matching SQL type */
#define SIF_LOAD_FAILED (-7)    /* the driver library cannot be loaded */
#define SIF_NO_MEMORY (-8)
#define SIF_INVALID_COLUMN (-9) /* column beyond the number of columns */
#define SIF_INVALID_DIRECTION (-10)
#define SIF_STILL_EXECUTING (-11)
#define SIF_INVALID_INFO (-12) /* capability number or list kind */
#define SIF_INVALID_LIST (-13) /* list resource, list item data, or data-source description */
#define SIF_TRUNCATED (-14)
#define SIF_INVALID_INI (-16)  /* a value in KJ_SQLIF.INI */
#define SIF_INVALID_JOIN (-17) /* the outer-join syntax default */
#define SIF_NOT_LISTED (-25)   /* data source not listed, or a duplicate column name */
#define SIF_NOT_DEFINED (-26)  /* a column of the table is not defined */
#define SIF_TOO_WIDE (-27)     /* width beyond the maximum of the type */
#define SIF_NAME_TOO_LONG (-28)

/* The interface column types (the formatting engine's value types): the
 * type of a result column, of a bound field and of an inserted value. */
enum SqlColumnType {
    SQLCOL_FIXEDTEXT = 1, /* NUL-terminated text */
    SQLCOL_VARTEXT = 2,
    SQLCOL_DECIMAL = 3,  /* packed decimal */
    SQLCOL_LONG = 4,     /* 32-bit integer */
    SQLCOL_INTEGER = 5,  /* 16-bit integer */
    SQLCOL_FLOAT = 6,    /* single precision */
    SQLCOL_DOUBLE = 7,   /* double precision */
    SQLCOL_DATETIME = 8, /* the 26-character date and time text */
    SQLCOL_DATE = 9,
    SQLCOL_TIME = 10
};

/* Positions in the driver entry table (0-based). */
enum SqlDriverEntry {
    SQLDRV_INITIALIZEDLL,
    SQLDRV_TERMINATEDLL,
    SQLDRV_ALLOCDBC,
    SQLDRV_FREEDBC,
    SQLDRV_ALLOCSTMT,
    SQLDRV_FREESTMT,
    SQLDRV_SETUPHSTMT,
    SQLDRV_ISHSTMTNULL,
    SQLDRV_CONNECT,
    SQLDRV_DISCONNECT,
    SQLDRV_SETCURRDB,
    SQLDRV_SETASYNCEXEC,
    SQLDRV_EXECUTESQL,
    SQLDRV_REEXECUTESQL,
    SQLDRV_ISEXECDONE,
    SQLDRV_CANCELSQL,
    SQLDRV_ENDSQL,
    SQLDRV_GETSQLERROR,
    SQLDRV_GETERROR,
    SQLDRV_GETDBERROR,
    SQLDRV_GETNEXT,
    SQLDRV_BINDCOLUMN,
    SQLDRV_GETNUMCOLS,
    SQLDRV_GETCOLNAME,
    SQLDRV_GETCOLTYPE,
    SQLDRV_GETCOLWIDTH,
    SQLDRV_GETCOLPRECISION,
    SQLDRV_GETCOLSCALE,
    SQLDRV_GETCHARDATA,
    SQLDRV_GETDATETIMEDATA,
    SQLDRV_GETDECIMALDATA,
    SQLDRV_GETFLOATDATA,
    SQLDRV_GETDOUBLEDATA,
    SQLDRV_GETINTEGERDATA,
    SQLDRV_GETLONGDATA,
    SQLDRV_GETDBINFO,
    SQLDRV_GETDATASOURCES,
    SQLDRV_LOADLBWITHSYNTAXINFO,
    SQLDRV_GETSUBSTSTRINGINFO,
    SQLDRV_GETDATABASELIST,
    SQLDRV_GETTABLELIST,
    SQLDRV_GETCOLUMNLIST,
    SQLDRV_ALLOCTABLE,
    SQLDRV_DEFINECOLUMN,
    SQLDRV_COMMITTABLE,
    SQLDRV_FREETABLE,
    SQLDRV_ALLOCROW,
    SQLDRV_INSERTFIELD,
    SQLDRV_COMMITROW,
    SQLDRV_FREEROW,
    SQLDRV_ENTRIES
};
static_assert(SQLDRV_ENTRIES == 50, "the driver interface has 50 entry points");

/* A driver built with hidden visibility exports exactly these. */
#define SQLDRV_API extern "C" __attribute__((visibility("default"))) int16_t FAR PASCAL

/* 1-2: called once after binding, and before the driver is unloaded. */
SQLDRV_API INITIALIZEDLL(void);
SQLDRV_API TERMINATEDLL(void);
/* 3-6: the address of the caller's variable receives the new handle; the
 * freeing calls free the cell, the variable keeps its value. */
SQLDRV_API ALLOCDBC(HSQLDBC FAR* phdbc);
SQLDRV_API FREEDBC(HSQLDBC FAR* phdbc);
SQLDRV_API ALLOCSTMT(HSQLSTMT FAR* phstmt);
SQLDRV_API FREESTMT(HSQLSTMT FAR* phstmt);
/* 7-17: connections and statements. */
SQLDRV_API SETUPHSTMT(HSQLDBC hdbc, HSQLSTMT hstmt);
SQLDRV_API ISHSTMTNULL(HSQLSTMT hstmt, BOOL FAR* pfNull);
SQLDRV_API CONNECT(ConnectInfo FAR* pConnectInfo, HSQLDBC hdbc);
SQLDRV_API DISCONNECT(HSQLDBC hdbc);
SQLDRV_API SETCURRDB(HSQLDBC hdbc, LPCSTR lpCurrDB);
SQLDRV_API SETASYNCEXEC(HSQLSTMT hstmt, BOOL fAsync);
SQLDRV_API EXECUTESQL(HSQLDBC hdbc, LPCSTR lpszSQL, HSQLSTMT hstmt);
SQLDRV_API REEXECUTESQL(HSQLDBC hdbc, HSQLSTMT hstmt);
SQLDRV_API ISEXECDONE(HSQLDBC hdbc, HSQLSTMT hstmt, BOOL FAR* pfDone);
SQLDRV_API CANCELSQL(HSQLSTMT hstmt);
SQLDRV_API ENDSQL(HSQLSTMT hstmt);
/* 18-20: the latest error; the message stays the driver's. */
SQLDRV_API GETSQLERROR(LPSTR FAR* ppMsg, int16_t FAR* piErr, LONG FAR* plDBErr);
SQLDRV_API GETERROR(int16_t FAR* piErr);
SQLDRV_API GETDBERROR(LONG FAR* plDBErr);
/* 21-35: result sets; columns count from 1. */
SQLDRV_API GETNEXT(HSQLSTMT hstmt);
SQLDRV_API BINDCOLUMN(HSQLSTMT hstmt, UINT nCol, LPVOID pField, LONG FAR* plLength);
SQLDRV_API GETNUMCOLS(HSQLSTMT hstmt, UINT FAR* pnCols);
SQLDRV_API GETCOLNAME(HSQLSTMT hstmt, UINT nCol, LPSTR lpszName, UINT cbName);
SQLDRV_API GETCOLTYPE(HSQLSTMT hstmt, UINT nCol, UINT FAR* pnType);
SQLDRV_API GETCOLWIDTH(HSQLSTMT hstmt, UINT nCol, LONG FAR* plWidth);
SQLDRV_API GETCOLPRECISION(HSQLSTMT hstmt, UINT nCol, UINT FAR* pnPrecision);
SQLDRV_API GETCOLSCALE(HSQLSTMT hstmt, UINT nCol, UINT FAR* pnScale);
SQLDRV_API GETCHARDATA(HSQLSTMT hstmt, UINT nCol, LPSTR lpBuffer, LONG cbBuffer);
SQLDRV_API GETDATETIMEDATA(HSQLSTMT hstmt, UINT nCol, LPSTR lpBuffer);
SQLDRV_API GETDECIMALDATA(HSQLSTMT hstmt, UINT nCol, UINT nPrecision, UINT nScale, LPSTR lpDecimal);
SQLDRV_API GETFLOATDATA(HSQLSTMT hstmt, UINT nCol, float FAR* pfValue);
SQLDRV_API GETDOUBLEDATA(HSQLSTMT hstmt, UINT nCol, double FAR* pdValue);
SQLDRV_API GETINTEGERDATA(HSQLSTMT hstmt, UINT nCol, int16_t FAR* piValue);
SQLDRV_API GETLONGDATA(HSQLSTMT hstmt, UINT nCol, LONG FAR* plValue);
/* 36-39: capabilities, data sources and syntax lists. */
SQLDRV_API GETDBINFO(HSQLDBC hdbc, UINT nInfo, LPSTR lpBuffer, UINT cbBuffer, UINT FAR* pcbInfo);
SQLDRV_API GETDATASOURCES(UINT fDirection, LPSTR lpszDSN, UINT cbDSNMax, int16_t FAR* pcbDSN,
                          LPSTR lpszDescription, UINT cbDescriptionMax,
                          int16_t FAR* pcbDescription);
SQLDRV_API LOADLBWITHSYNTAXINFO(HSQLDBC hdbc, TListBox FAR* pListBox, UINT nKind, DWORD dwItemData);
SQLDRV_API GETSUBSTSTRINGINFO(HSQLDBC hdbc, DWORD dwItemData, LPSTR lpBuffer, UINT cbBuffer);
/* 40-42: catalog lists; the lists belong to the caller. */
SQLDRV_API GETDATABASELIST(HSQLDBC hdbc, TStringList FAR* FAR* ppDataBaseList);
SQLDRV_API GETTABLELIST(HSQLDBC hdbc, TTableList FAR* FAR* ppTableList,
                        TStringList FAR* FAR* ppOwnerList, LPCSTR lpszDataBase, LPCSTR lpszOwner);
SQLDRV_API GETCOLUMNLIST(HSQLDBC hdbc, TColumnList FAR* FAR* ppColumnList, LPCSTR lpszOwner,
                         LPCSTR lpszTableName, LPCSTR lpszDataBase, int16_t FAR* pfSynonym);
/* 43-50: creating tables and inserting rows. */
SQLDRV_API ALLOCTABLE(HSQLDBC hdbc, HSQLTABLE FAR* phTable, UINT nCols);
SQLDRV_API DEFINECOLUMN(HSQLDBC hdbc, HSQLTABLE hTable, UINT nCol, LPCSTR lpszName, UINT nType,
                        LONG lWidth, UINT nPrecision, UINT nScale);
SQLDRV_API COMMITTABLE(HSQLDBC hdbc, HSQLTABLE hTable, LPCSTR lpszTableName);
SQLDRV_API FREETABLE(HSQLTABLE hTable);
SQLDRV_API ALLOCROW(HSQLDBC hdbc, HSQLTABLE hTable, HSQLROW FAR* phRow);
SQLDRV_API INSERTFIELD(HSQLDBC hdbc, HSQLTABLE hTable, HSQLROW hRow, LPVOID pValue, LONG lLength,
                       UINT nCol);
SQLDRV_API COMMITROW(HSQLDBC hdbc, HSQLTABLE hTable, HSQLROW hRow);
SQLDRV_API FREEROW(HSQLROW hRow);
