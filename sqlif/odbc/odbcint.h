// The driver's state, shared by every connection and statement of all
// callers, and the helpers its entry points share.
#pragma once

#include <windows.h>

#include <cstddef>

#include <colbind.h>
#include <libpool.h>
#include <nscoll.h>
#include <objcoll.h>
#include <sqldriver.h>

#include "odbcapi.h"

// The character sets a data source may speak (charset.h).
enum TCharset : int16_t { CHARSET_UTF8, CHARSET_ANSI, CHARSET_LATIN1 };

// A connection cell holds the ODBC connection handle, and the character
// set of the data source connected; a statement cell the ODBC statement
// handle, null while it holds no statement.
struct TDbcCell {
    SQLHDBC dbc;
    TCharset charset;
};
inline SQLHDBC FAR* DbcCell(HSQLDBC hdbc) { return &static_cast<TDbcCell*>(hdbc)->dbc; }
inline TCharset CharsetOf(HSQLDBC hdbc) {
    return hdbc ? static_cast<TDbcCell*>(hdbc)->charset : CHARSET_UTF8;
}
inline SQLHSTMT FAR* StmtCell(HSQLSTMT hstmt) { return static_cast<SQLHSTMT*>(hstmt); }
inline SQLHDBC DbcOf(HSQLDBC hdbc) { return hdbc ? *DbcCell(hdbc) : SQL_NULL_HDBC; }
inline SQLHSTMT StmtOf(HSQLSTMT hstmt) { return hstmt ? *StmtCell(hstmt) : SQL_NULL_HSTMT; }

// An execution under way: prepared next (1) or executed next (2).
enum { PENDING_PREPARE = 1, PENDING_EXECUTE = 2 };
struct TPendingExec {
    HSQLSTMT hstmt;
    int16_t nState;
    LPSTR lpszSQL; // owned copy
};

// One column of a statement's result set.
struct TColumnDesc {
    LPSTR lpszName; // owned, as the database reports it
    UINT nType;     // interface column type 1 to 10
    int16_t nSqlType;
    LONG lWidth;
    UINT nPrecision; // low 16 bits of the ODBC precision
    UINT nScale;
};

struct TStmtDesc {
    HSQLSTMT hstmt;
    UINT nCols;
    TColumnDesc FAR* pCols; // nCols records, owned
    TCharset charset;       // of the connection that ran the statement
};

// A column bound by BINDCOLUMN: where ODBC puts the value and its length
// (the 64-bit indicator, copied into the host's 32-bit cell after a fetch),
// and how the value is converted into the host's field.  The types are
// those of the binding, so a fetch converts what the bound buffer holds.
struct TBoundColumn {
    UINT nCol;
    UINT nType;
    int16_t nSqlType;
    UINT nPrecision;
    UINT nScale;
    LPSTR lpField;      // the host's field
    LONG FAR* plLength; // the host's length cell
    LPSTR lpBuffer;     // the driver's bind buffer, or null when ODBC fills the field
    SQLLEN cbBuffer;
    SQLLEN cbIndicator;
    SQLBIGINT nInteger; // an integer column's value, checked against its field
    TCharset charset;   // a text column's, converted from its bind buffer
    LONG cbField;       // the host field's size, for a converted text
};

// A statement's binding table: the columns in the order of their first
// binding.
class TOdbcColBind : public TColBind {
public:
    // Status 1 when a collection cannot be created.
    TOdbcColBind(HSQLSTMT hstmt, int16_t FAR& status);
    // Frees the records and the bind buffers.
    ~TOdbcColBind() override;
    TOdbcColBind(const TOdbcColBind&) = delete;
    TOdbcColBind& operator=(const TOdbcColBind&) = delete;

    TBoundColumn FAR* Find(UINT nCol) const;
    // Takes the record over; FALSE (and the record not taken) when it
    // cannot be stored.
    BOOL Append(TBoundColumn FAR* pColumn);
    UINT Count() const { return static_cast<UINT>(pColumns->getCount()); }
    TBoundColumn FAR* At(UINT i) const {
        return static_cast<TBoundColumn*>(pColumns->at(static_cast<ccIndex>(i)));
    }

    SMARTHEAP_CLASS_NEW

private:
    TNSCollection* pColumns;
};

struct TOdbcDriver {
    SQLHENV henv;
    TObjectCollection FAR* pBindings; // TOdbcColBind per bound statement
    TOdbcColBind FAR* pLastBinding;   // the one found last, or null
    TNSCollection FAR* pPending;      // TPendingExec, made on first use
    TNSCollection FAR* pDescriptions; // TStmtDesc, made on first use
    // The latest call's statement and connection cells, for the error report.
    HSQLSTMT ctxStmt;
    HSQLDBC ctxDbc;
    BOOL bErrorFetched;
    // The latest error report.
    LPSTR lpszMessage; // 512 bytes once allocated
    char szState[6];
    int16_t nErrorClass;
    LONG lDBError;
    LPSTR lpszCurrDB;
};

ODBC_INTERNAL TOdbcDriver& Driver();

// ODBC's return code as an interface code.
ODBC_INTERNAL int16_t MapReturn(SQLRETURN rc);

inline void SetContext(HSQLSTMT hstmt, HSQLDBC hdbc) {
    Driver().ctxStmt = hstmt;
    Driver().ctxDbc = hdbc;
}

// Blocks of the driver's own pool; null when memory runs out.
ODBC_INTERNAL void* OdbcAlloc(size_t size);
ODBC_INTERNAL void OdbcFree(void* p);
ODBC_INTERNAL LPSTR OdbcCopyText(LPCSTR lpszText);

// Pending executions.
ODBC_INTERNAL TPendingExec FAR* FindPending(HSQLSTMT hstmt);
ODBC_INTERNAL void DiscardPending(HSQLSTMT hstmt);

// Result-set descriptions.
ODBC_INTERNAL TStmtDesc FAR* FindDescription(HSQLSTMT hstmt);
ODBC_INTERNAL void RemoveDescription(HSQLSTMT hstmt);
// A column's record: -3 without a description, -9 for a column outside
// 1 to the column count.
ODBC_INTERNAL int16_t FindColumn(HSQLSTMT hstmt, UINT nCol, TColumnDesc FAR* FAR* ppCol);
// Describes the statement's result set, replacing an earlier description;
// the connection gives the character set of its names and texts.
ODBC_INTERNAL int16_t BuildDescription(HSQLSTMT hstmt, HSQLDBC hdbc);
// The interface column type and the width of an ODBC SQL type.
ODBC_INTERNAL void MapSqlType(int16_t nSqlType, SQLULEN precision, UINT FAR* pnType,
                              LONG FAR* plWidth);

// Binding tables.
ODBC_INTERNAL TOdbcColBind FAR* FindBinding(HSQLSTMT hstmt);
ODBC_INTERNAL void RemoveBinding(HSQLSTMT hstmt);

// The C type in which a column of the interface type is read: the type's
// own width, text for text and decimals, ODBC's date and time structures.
ODBC_INTERNAL SQLSMALLINT CTypeOf(UINT nType, int16_t nSqlType);

// Stores an integer read whole into a host field of the interface type
// (4 or 5); FALSE, and nothing stored, when the field cannot hold it.
ODBC_INTERNAL BOOL StoreInteger(UINT nType, SQLBIGINT value, void FAR* pField);

// The date and time text of a bound or fetched date, time or timestamp.
enum { DATETIME_TEXT = 27 };
ODBC_INTERNAL void DateTimeText(int16_t nSqlType, const void FAR* lpStruct, LPSTR lpszText);
