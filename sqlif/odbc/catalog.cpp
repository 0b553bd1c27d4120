// The catalog lists of databases (qualifiers), tables with their owners,
// and columns, read through the ODBC catalog functions on a statement of
// the driver's own.  The lists belong to the caller.
#include <cstring>

#include <windows.h>

#include "odbcint.h"
#include "sqlerror.h"

namespace {

// Room for 127 characters and the terminator. ODBC reports a longer name as cut with
// SQL_SUCCESS_WITH_INFO, which the callers of ReadText treat as a special case.
const SQLLEN kNameBuffer = 128;

// A statement of the catalog request, dropped when the request ends; the
// last-call context holds the connection and no statement afterwards.
class TCatalogStmt {
public:
    // The context names the connection alone while the statement is being allocated, then the
    // address of the member stmt. Callers must check result before using stmt.
    TCatalogStmt(HSQLDBC hdbc) : hdbc(hdbc) {
        SetContext(nullptr, hdbc);
        Driver().bErrorFetched = FALSE;
        result = MapReturn(Odbc().AllocStmt(DbcOf(hdbc), &stmt));
        // A null handle tells the destructor that there is nothing to drop.
        if (result != SIF_OK) stmt = SQL_NULL_HSTMT;
        SetContext(&stmt, hdbc);
    }
    // The context must stop pointing at stmt before the object goes away. An error text that
    // belongs to the statement therefore has to be fetched while the object lives, as
    // GETCOLUMNLIST does.
    ~TCatalogStmt() {
        if (stmt) Odbc().FreeStmt(stmt, SQL_DROP);
        SetContext(nullptr, hdbc);
    }
    // The context holds the address of stmt and the destructor drops the handle, so a copy would
    // drop it twice.
    TCatalogStmt(const TCatalogStmt&) = delete;
    TCatalogStmt& operator=(const TCatalogStmt&) = delete;

    // Closes the cursor for the next request.
    void Close() { Odbc().FreeStmt(stmt, SQL_CLOSE); }

    HSQLDBC hdbc;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    int16_t result;
};

// The ODBC functions take non-const text, hence the cast.
SQLCHAR* Pattern(LPCSTR s) { return reinterpret_cast<SQLCHAR*>(const_cast<LPSTR>(s)); }
// Null means the argument is not given, while "" is passed on as an empty text; ODBC treats the
// two differently.
SQLSMALLINT PatternLength(LPCSTR s) { return s ? SQL_NTS : 0; }

SQLRETURN Tables(SQLHSTMT stmt, LPCSTR qualifier, LPCSTR owner, LPCSTR table) {
    // The last pair, the table type, is left null, so the request does not narrow the listing by
    // type.
    return Odbc().Tables(stmt, Pattern(qualifier), PatternLength(qualifier), Pattern(owner),
                         PatternLength(owner), Pattern(table), PatternLength(table), nullptr, 0);
}

// A text column of the current row; NULL or no data gives an empty text.
// The answer of SQLGetData.
SQLRETURN ReadText(SQLHSTMT stmt, SQLUSMALLINT col, char (&buffer)[kNameBuffer]) {
    buffer[0] = '\0';
    SQLLEN indicator = 0;
    SQLRETURN rc = Odbc().GetData(stmt, col, SQL_C_CHAR, buffer, kNameBuffer, &indicator);
    // Both cases count as success, so a caller cannot tell a NULL from an empty name.
    if (rc == SQL_NO_DATA_FOUND || (SQL_SUCCEEDED(rc) && indicator == SQL_NULL_DATA)) {
        buffer[0] = '\0';
        return SQL_SUCCESS;
    }
    buffer[kNameBuffer - 1] = '\0';
    return rc;
}

// A blank-padded "DBO   " becomes "DBO", and a text of blanks becomes empty.
void TrimRight(LPSTR s) {
    size_t n = std::strlen(s);
    while (n > 0 && s[n - 1] == ' ')
        s[--n] = '\0';
}

// Appends a node; FALSE when memory ran out.
template <class T, class... A> BOOL Append(T FAR* FAR* ppHead, A... args) {
    // The constructor receives the address of the head pointer, through which the node joins the
    // list; no other pointer to it is kept here.
    T* node = new T(args..., ppHead);
    return node != nullptr;
}

// The owners of the tables of the database, each as the driver lists it
// without trailing blanks.
int16_t ListOwners(SQLHSTMT stmt, LPCSTR lpszDataBase, TStringList FAR* FAR* ppOwners) {
    BOOL bDataBase = lpszDataBase && *lpszDataBase;
    // Without a database the arguments are "", "%" and "", the ODBC form that lists owners instead
    // of tables.
    int16_t result = MapReturn(Tables(stmt, bDataBase ? lpszDataBase : "", "%", ""));
    if (result != SIF_OK) return result;
    char owner[kNameBuffer];
    for (;;) {
        SQLRETURN rc = Odbc().Fetch(stmt);
        if (rc == SQL_NO_DATA_FOUND) break;
        if (rc == SQL_SUCCESS_WITH_INFO) continue;
        if (rc != SQL_SUCCESS) return MapReturn(rc);
        rc = ReadText(stmt, 2, owner);
        if (rc == SQL_SUCCESS_WITH_INFO) continue;
        if (rc != SQL_SUCCESS) return MapReturn(rc);
        TrimRight(owner);
        // On this and the other error returns the nodes made so far stay in *ppOwners, and the
        // caller has to free them.
        if (!Append(ppOwners, static_cast<LPCSTR>(owner))) return SIF_NO_MEMORY;
    }
    return SIF_OK;
}

} // namespace

SQLDRV_API GETDATABASELIST(HSQLDBC hdbc, TStringList FAR* FAR* ppDataBaseList) {
    if (!ppDataBaseList) return SIF_INVALID_HANDLE;
    *ppDataBaseList = nullptr;
    TCatalogStmt c(hdbc);
    if (c.result != SIF_OK) return c.result;
    // "%" with two empty texts is the ODBC form that lists the qualifiers; column 1 of the rows
    // holds the name.
    int16_t result = MapReturn(Tables(c.stmt, "%", "", ""));
    TStringList* list = nullptr;
    char name[kNameBuffer];
    while (result == SIF_OK) {
        SQLRETURN rc = Odbc().Fetch(c.stmt);
        if (rc == SQL_NO_DATA_FOUND) break;
        if (rc == SQL_SUCCESS_WITH_INFO) continue;
        if (rc != SQL_SUCCESS) {
            result = MapReturn(rc);
            break;
        }
        rc = ReadText(c.stmt, 1, name);
        // A name cut to the buffer is left out.
        if (rc == SQL_SUCCESS_WITH_INFO) continue;
        if (rc != SQL_SUCCESS)
            result = MapReturn(rc);
        else if (!Append(&list, static_cast<LPCSTR>(name)))
            result = SIF_NO_MEMORY;
    }
    // All or nothing: after an error the partial list is freed and the caller's pointer stays
    // null. No rows at all is SIF_OK with a null list.
    if (result != SIF_OK) {
        delete list;
        return result;
    }
    *ppDataBaseList = list;
    return SIF_OK;
}

SQLDRV_API GETTABLELIST(HSQLDBC hdbc, TTableList FAR* FAR* ppTableList,
                        TStringList FAR* FAR* ppOwnerList, LPCSTR lpszDataBase, LPCSTR lpszOwner) {
    if (!ppTableList || !ppOwnerList) return SIF_INVALID_HANDLE;
    *ppTableList = nullptr;
    *ppOwnerList = nullptr;
    TCatalogStmt c(hdbc);
    if (c.result != SIF_OK) return c.result;
    TStringList* owners = nullptr;
    TTableList* tables = nullptr;
    // Both lists stay local until the end, so an error frees them here and the caller's pointers
    // remain null.
    auto fail = [&](int16_t code) {
        delete owners;
        delete tables;
        return code;
    };

    BOOL bOwnersListed = FALSE;
    // A null owner means tables of all owners, with the owner list gathered from the rows.
    // Otherwise the owners are listed first, and "DBO" then restricts the tables to that pattern.
    if (lpszOwner) {
        int16_t result = ListOwners(c.stmt, lpszDataBase, &owners);
        if (result != SIF_OK) return fail(result);
        // The cursor of the owner request must be closed before the same statement can run the
        // table request.
        c.Close();
        bOwnersListed = TRUE;
    }
    char szOwnerPattern[kNameBuffer];
    LPCSTR pattern = lpszOwner ? lpszOwner : "%";
    // An empty owner picks the one at the head of the list just read, or "%" if there is none.
    if (!*pattern) pattern = owners && owners->lpszText ? owners->lpszText : "%";
    std::strncpy(szOwnerPattern, pattern, sizeof szOwnerPattern - 1);
    // strncpy leaves no terminator when the pattern fills the buffer.
    szOwnerPattern[sizeof szOwnerPattern - 1] = '\0';

    LPCSTR qualifier = lpszDataBase && *lpszDataBase ? lpszDataBase : nullptr;
    SQLRETURN rc = Tables(c.stmt, qualifier, szOwnerPattern, "%");
    // A refused named owner is not retried, since dropping the name would return other owners'
    // tables.
    if (rc == SQL_ERROR && std::strcmp(szOwnerPattern, "%") == 0) {
        // Some drivers refuse the owner pattern: all tables, without one.
        rc = Tables(c.stmt, qualifier, nullptr, nullptr);
        // The owner list read earlier is thrown away and gathered again from the rows of the
        // unrestricted listing.
        if (bOwnersListed) {
            delete owners;
            owners = nullptr;
            bOwnersListed = FALSE;
        }
    }
    int16_t result = MapReturn(rc);
    if (result != SIF_OK) return fail(result);

    char qual[kNameBuffer], owner[kNameBuffer], name[kNameBuffer];
    TStringList* lastOwner = nullptr;
    for (;;) {
        rc = Odbc().Fetch(c.stmt);
        if (rc == SQL_NO_DATA_FOUND) break;
        if (rc == SQL_SUCCESS_WITH_INFO) continue;
        if (rc != SQL_SUCCESS) return fail(MapReturn(rc));
        // A value that cannot be read whole ends the listing with the rows
        // read so far.
        if (ReadText(c.stmt, 1, qual) != SQL_SUCCESS || ReadText(c.stmt, 2, owner) != SQL_SUCCESS ||
            ReadText(c.stmt, 3, name) != SQL_SUCCESS)
            break;
        if (!Append(&tables, static_cast<LPCSTR>(name), static_cast<LPCSTR>(owner),
                    static_cast<LPCSTR>(qual), int16_t{0}))
            return fail(SIF_NO_MEMORY);
        // Comparing with the last owner added spares the list search while rows of one owner
        // follow each other: DBO, DBO, SYS searches twice and adds two nodes. Empty owners are
        // skipped.
        if (!bOwnersListed && owner[0] &&
            !(lastOwner && lastOwner->lpszText && std::strcmp(lastOwner->lpszText, owner) == 0) &&
            !(owners && owners->IsStringInList(owner))) {
            TStringList* node = new TStringList(owner, &owners);
            if (!node) return fail(SIF_NO_MEMORY);
            lastOwner = node;
        }
    }
    *ppTableList = tables;
    *ppOwnerList = owners;
    return SIF_OK;
}

// The synonym flag has no name here because this driver neither reads nor sets it.
SQLDRV_API GETCOLUMNLIST(HSQLDBC hdbc, TColumnList FAR* FAR* ppColumnList, LPCSTR lpszOwner,
                         LPCSTR lpszTableName, LPCSTR lpszDataBase, int16_t FAR*) {
    if (!ppColumnList) return SIF_INVALID_HANDLE;
    *ppColumnList = nullptr;
    TCatalogStmt c(hdbc);
    if (c.result != SIF_OK) return c.result;
    LPCSTR qualifier = lpszDataBase && *lpszDataBase ? lpszDataBase : nullptr;
    LPCSTR owner = lpszOwner && *lpszOwner ? lpszOwner : nullptr;
    SQLRETURN rc = Odbc().Columns(c.stmt, Pattern(qualifier), PatternLength(qualifier),
                                  Pattern(owner), PatternLength(owner), Pattern(lpszTableName),
                                  PatternLength(lpszTableName), nullptr, 0);
    TColumnList* columns = nullptr;
    char name[kNameBuffer];
    // rc carries the reason for leaving the loop to the test after it. A row fetched with
    // SQL_SUCCESS_WITH_INFO is skipped.
    while (SQL_SUCCEEDED(rc)) {
        rc = Odbc().Fetch(c.stmt);
        if (rc == SQL_SUCCESS_WITH_INFO) continue;
        if (rc != SQL_SUCCESS) break;
        SQLSMALLINT sqlType = 0;
        SQLINTEGER precision = 0;
        SQLLEN ind = 0;
        rc = ReadText(c.stmt, 4, name);
        // Columns 4, 5 and 7 are the name, the SQL type and the precision, read in ascending order
        // because many ODBC drivers require that of SQLGetData.
        if (rc == SQL_SUCCESS) rc = Odbc().GetData(c.stmt, 5, SQL_C_SSHORT, &sqlType, 0, &ind);
        if (rc == SQL_SUCCESS) rc = Odbc().GetData(c.stmt, 7, SQL_C_SLONG, &precision, 0, &ind);
        // ind belongs to the last read, so this concerns the precision alone.
        if (rc == SQL_SUCCESS && ind == SQL_NULL_DATA) precision = 0;
        if (rc != SQL_SUCCESS) break;
        UINT nType = 0;
        LONG lWidth = 0;
        MapSqlType(sqlType, static_cast<SQLULEN>(precision < 0 ? 0 : precision), &nType, &lWidth);
        if (!new TColumnList(name, nType, precision, &columns)) {
            delete columns;
            return SIF_NO_MEMORY;
        }
    }
    // SQL_SUCCESS_WITH_INFO arrives here when a value of a row was cut, for example a name of 128
    // characters; the columns before it are returned as a success.
    if (rc == SQL_NO_DATA_FOUND || rc == SQL_SUCCESS_WITH_INFO) {
        *ppColumnList = columns;
        return SIF_OK;
    }
    delete columns;
    int16_t result = MapReturn(rc);
    LPSTR msg = nullptr;
    int16_t cls = 0;
    LONG native = 0;
    // The context still points at the statement of c, so the message can be fetched before the
    // destructor drops it. The box holds up the return until the user closes it.
    if (GETSQLERROR(&msg, &cls, &native) == SIF_OK && msg && *msg)
        MessageBox(0, msg, "kj_odbc - getcolumnlist", MB_ICONSTOP);
    return result;
}
