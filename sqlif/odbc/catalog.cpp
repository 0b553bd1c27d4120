// The catalog lists of databases (qualifiers), tables with their owners,
// and columns, read through the ODBC catalog functions on a statement of
// the driver's own.  The lists belong to the caller.
#include <cstring>

#include <windows.h>

#include "charset.h"
#include "odbcint.h"
#include "sqlerror.h"

namespace {

// Answers three list requests by running ODBC catalog functions on a short-lived statement and
// turning the rows into linked lists. Each request nulls its outputs, opens a TCatalogStmt, sends
// its search patterns through TPattern in the data source's character set, and reads names back as
// ANSI text through ReadText. Lists grow in local variables and reach the caller only on success,
// so a failed request leaves the outputs null and deletes what it had gathered. The statement must
// outlive every fetch and error lookup, because its destructor drops it and takes it out of the
// last-call context.
const SQLLEN kNameBuffer = 128;

// A statement of the catalog request, dropped when the request ends; the
// last-call context holds the connection and no statement afterwards.
class TCatalogStmt {
public:
    // Test result before using stmt. The context names the connection alone while the statement is
    // allocated, and the statement as well once that has been tried.
    TCatalogStmt(HSQLDBC hdbc) : hdbc(hdbc) {
        SetContext(nullptr, hdbc);
        Driver().bErrorFetched = FALSE;
        result = MapReturn(Odbc().AllocStmt(DbcOf(hdbc), &stmt));
        // A failed allocation leaves a null handle, which the destructor takes as nothing to drop.
        if (result != SIF_OK) stmt = SQL_NULL_HSTMT;
        SetContext(&stmt, hdbc);
    }
    ~TCatalogStmt() {
        if (stmt) Odbc().FreeStmt(stmt, SQL_DROP);
        SetContext(nullptr, hdbc);
    }
    // A copy would drop the same statement a second time.
    TCatalogStmt(const TCatalogStmt&) = delete;
    TCatalogStmt& operator=(const TCatalogStmt&) = delete;

    // Closes the cursor for the next request.
    void Close() { Odbc().FreeStmt(stmt, SQL_CLOSE); }

    HSQLDBC hdbc;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    int16_t result;
};

// A name pattern in the data source's character set; no pattern for null.
class TPattern {
public:
    // Check bMissing before Text(): a null text stands both for a null pattern and for a copy that
    // ran out of memory, and only bMissing tells them apart.
    TPattern(HSQLDBC hdbc, LPCSTR lpszAnsi)
        : text(SourceCopy(CharsetOf(hdbc), lpszAnsi)), bMissing(lpszAnsi && !text) {}
    ~TPattern() { OdbcFree(text); }
    TPattern(const TPattern&) = delete;
    TPattern& operator=(const TPattern&) = delete;
    SQLCHAR* Text() const { return reinterpret_cast<SQLCHAR*>(text); }
    // A null pattern goes out as a null pointer with length 0, which ODBC reads as no restriction.
    SQLSMALLINT Length() const { return text ? SQL_NTS : 0; }

    LPSTR text;
    BOOL bMissing; // memory ran out
};

// The converted patterns live until the driver's call returns and are then freed. Running out of
// memory is answered as SQL_ERROR, so callers handle it like a refusal by the driver.
SQLRETURN Tables(HSQLDBC hdbc, SQLHSTMT stmt, LPCSTR qualifier, LPCSTR owner, LPCSTR table) {
    TPattern q(hdbc, qualifier), o(hdbc, owner), t(hdbc, table);
    if (q.bMissing || o.bMissing || t.bMissing) return SQL_ERROR;
    return Odbc().Tables(stmt, q.Text(), q.Length(), o.Text(), o.Length(), t.Text(), t.Length(),
                         nullptr, 0);
}

// A text column of the current row, as ANSI text; NULL or no data gives an
// empty text.  The answer of SQLGetData, with information when the name
// does not fit the buffer.
SQLRETURN ReadText(HSQLDBC hdbc, SQLHSTMT stmt, SQLUSMALLINT col, char (&buffer)[kNameBuffer]) {
    buffer[0] = '\0';
    const TCharset charset = CharsetOf(hdbc);
    // Sized for the widest case: 127 characters of four bytes and the NUL make 509 bytes. A
    // single-byte character set uses only 128 of them, through cbSource.
    char source[(kNameBuffer - 1) * 4 + 1];
    const auto cbSource = static_cast<SQLLEN>((kNameBuffer - 1) * SourceCharBytes(charset) + 1);
    SQLLEN indicator = 0;
    SQLRETURN rc = Odbc().GetData(stmt, col, SQL_C_CHAR, source, cbSource, &indicator);
    // For a NULL value the driver supplies no text, so source is not looked at and the empty
    // buffer stands.
    if (rc == SQL_NO_DATA_FOUND || (SQL_SUCCEEDED(rc) && indicator == SQL_NULL_DATA))
        return SQL_SUCCESS;
    if (!SQL_SUCCEEDED(rc)) return rc;
    source[cbSource - 1] = '\0';
    BOOL cut = FALSE;
    ToAnsi(charset, source, std::strlen(source), buffer, kNameBuffer, &cut);
    // The text can be cut at either stage. A name of 200 ASCII letters from a UTF-8 source fits
    // the 509 bytes, so SQLGetData reports plain success, but ToAnsi keeps only 127 letters and
    // the answer becomes SQL_SUCCESS_WITH_INFO.
    return cut ? SQL_SUCCESS_WITH_INFO : rc;
}

// Works in place and removes blanks only: "dbo  " becomes "dbo", and a text of blanks becomes
// empty.
void TrimRight(LPSTR s) {
    size_t n = std::strlen(s);
    while (n > 0 && s[n - 1] == ' ')
        s[--n] = '\0';
}

// Appends a node; FALSE when memory ran out.
template <class T, class... A> BOOL Append(T FAR* FAR* ppHead, A... args) {
    // The list head goes last to the node's constructor, after the values of the node.
    T* node = new T(args..., ppHead);
    return node != nullptr;
}

// The owners of the tables of the database, each as the driver lists it
// without trailing blanks.
int16_t ListOwners(HSQLDBC hdbc, SQLHSTMT stmt, LPCSTR lpszDataBase,
                   TStringList FAR* FAR* ppOwners) {
    // A null and an empty database name are treated alike here.
    BOOL bDataBase = lpszDataBase && *lpszDataBase;
    int16_t result = MapReturn(Tables(hdbc, stmt, bDataBase ? lpszDataBase : "", "%", ""));
    if (result != SIF_OK) return result;
    char owner[kNameBuffer];
    for (;;) {
        SQLRETURN rc = Odbc().Fetch(stmt);
        if (rc == SQL_NO_DATA_FOUND) break;
        // A row fetched with information is passed over, and so is an owner name too long for the
        // buffer; neither ends the listing.
        if (rc == SQL_SUCCESS_WITH_INFO) continue;
        if (rc != SQL_SUCCESS) return MapReturn(rc);
        rc = ReadText(hdbc, stmt, 2, owner);
        if (rc == SQL_SUCCESS_WITH_INFO) continue;
        if (rc != SQL_SUCCESS) return MapReturn(rc);
        TrimRight(owner);
        // On this or any other failure the owners gathered so far stay in *ppOwners, and the
        // caller has to delete them.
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
    // This combination of patterns asks SQLTables for the qualifiers instead of tables, so the
    // name is read from column 1.
    int16_t result = MapReturn(Tables(hdbc, c.stmt, "%", "", ""));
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
        rc = ReadText(hdbc, c.stmt, 1, name);
        // A name cut to the buffer is left out.
        if (rc == SQL_SUCCESS_WITH_INFO) continue;
        if (rc != SQL_SUCCESS)
            result = MapReturn(rc);
        else if (!Append(&list, static_cast<LPCSTR>(name)))
            result = SIF_NO_MEMORY;
    }
    // Errors from the request, the fetch, the read and the append all meet here, so the partial
    // list is deleted in one place.
    if (result != SIF_OK) {
        delete list;
        return result;
    }
    *ppDataBaseList = list;
    return SIF_OK;
}

// lpszOwner selects the mode. Null lists the tables of all owners and collects the owners from the
// rows; an empty text lists the owners first and then the tables of the one at the head of that
// list; a name lists all owners but only the tables matching that name.
SQLDRV_API GETTABLELIST(HSQLDBC hdbc, TTableList FAR* FAR* ppTableList,
                        TStringList FAR* FAR* ppOwnerList, LPCSTR lpszDataBase, LPCSTR lpszOwner) {
    if (!ppTableList || !ppOwnerList) return SIF_INVALID_HANDLE;
    *ppTableList = nullptr;
    *ppOwnerList = nullptr;
    TCatalogStmt c(hdbc);
    if (c.result != SIF_OK) return c.result;
    TStringList* owners = nullptr;
    TTableList* tables = nullptr;
    // Every failure after this point has to leave through here, or the two partial lists leak.
    auto fail = [&](int16_t code) {
        delete owners;
        delete tables;
        return code;
    };

    BOOL bOwnersListed = FALSE;
    if (lpszOwner) {
        int16_t result = ListOwners(hdbc, c.stmt, lpszDataBase, &owners);
        if (result != SIF_OK) return fail(result);
        // The owner listing leaves a cursor open, and ODBC refuses another catalog call on the
        // statement until it is closed.
        c.Close();
        bOwnersListed = TRUE;
    }
    char szOwnerPattern[kNameBuffer];
    LPCSTR pattern = lpszOwner ? lpszOwner : "%";
    if (!*pattern) pattern = owners && owners->lpszText ? owners->lpszText : "%";
    // The pattern is copied because it may point into the owner list, which can be deleted below.
    // A pattern longer than 127 characters is cut.
    std::strncpy(szOwnerPattern, pattern, sizeof szOwnerPattern - 1);
    szOwnerPattern[sizeof szOwnerPattern - 1] = '\0';

    LPCSTR qualifier = lpszDataBase && *lpszDataBase ? lpszDataBase : nullptr;
    SQLRETURN rc = Tables(hdbc, c.stmt, qualifier, szOwnerPattern, "%");
    if (rc == SQL_ERROR && std::strcmp(szOwnerPattern, "%") == 0) {
        // Some drivers refuse the owner pattern: all tables, without one.
        rc = Tables(hdbc, c.stmt, qualifier, nullptr, nullptr);
        // The fallback covers all owners, so an owner list made beforehand is dropped and rebuilt
        // from the rows.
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
        if (ReadText(hdbc, c.stmt, 1, qual) != SQL_SUCCESS ||
            ReadText(hdbc, c.stmt, 2, owner) != SQL_SUCCESS ||
            ReadText(hdbc, c.stmt, 3, name) != SQL_SUCCESS)
            break;
        if (!Append(&tables, static_cast<LPCSTR>(name), static_cast<LPCSTR>(owner),
                    static_cast<LPCSTR>(qual), int16_t{0}))
            return fail(SIF_NO_MEMORY);
        // Adds each owner once. The last owner added is compared first, which spares a search of
        // the list for runs of the same owner: rows dbo, dbo, sales, dbo add dbo, skip the second
        // by that comparison, add sales, and find the last dbo in the list.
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

SQLDRV_API GETCOLUMNLIST(HSQLDBC hdbc, TColumnList FAR* FAR* ppColumnList, LPCSTR lpszOwner,
                         LPCSTR lpszTableName, LPCSTR lpszDataBase, int16_t FAR*) {
    if (!ppColumnList) return SIF_INVALID_HANDLE;
    *ppColumnList = nullptr;
    TCatalogStmt c(hdbc);
    if (c.result != SIF_OK) return c.result;
    // Empty names become null, meaning no restriction; ODBC would take an empty pattern as a
    // request for objects that have no qualifier or owner.
    LPCSTR qualifier = lpszDataBase && *lpszDataBase ? lpszDataBase : nullptr;
    LPCSTR owner = lpszOwner && *lpszOwner ? lpszOwner : nullptr;
    TPattern q(hdbc, qualifier), o(hdbc, owner), t(hdbc, lpszTableName);
    if (q.bMissing || o.bMissing || t.bMissing) return SIF_NO_MEMORY;
    SQLRETURN rc = Odbc().Columns(c.stmt, q.Text(), q.Length(), o.Text(), o.Length(), t.Text(),
                                  t.Length(), nullptr, 0);
    TColumnList* columns = nullptr;
    char name[kNameBuffer];
    while (SQL_SUCCEEDED(rc)) {
        rc = Odbc().Fetch(c.stmt);
        if (rc == SQL_SUCCESS_WITH_INFO) continue;
        if (rc != SQL_SUCCESS) break;
        SQLSMALLINT sqlType = 0;
        SQLINTEGER precision = 0;
        SQLLEN ind = 0;
        // Columns 4, 5 and 7 are name, data type and precision. They are read in ascending order
        // because ODBC drivers need not support going back to an earlier column.
        rc = ReadText(hdbc, c.stmt, 4, name);
        if (rc == SQL_SUCCESS) rc = Odbc().GetData(c.stmt, 5, SQL_C_SSHORT, &sqlType, 0, &ind);
        if (rc == SQL_SUCCESS) rc = Odbc().GetData(c.stmt, 7, SQL_C_SLONG, &precision, 0, &ind);
        if (rc == SQL_SUCCESS && ind == SQL_NULL_DATA) precision = 0;
        if (rc != SQL_SUCCESS) break;
        UINT nType = 0;
        LONG lWidth = 0;
        // A negative precision would turn into a huge unsigned number, so the type mapping gets 0
        // instead, while the list node keeps the value as read.
        MapSqlType(sqlType, static_cast<SQLULEN>(precision < 0 ? 0 : precision), &nType, &lWidth);
        if (!new TColumnList(name, nType, precision, &columns)) {
            delete columns;
            return SIF_NO_MEMORY;
        }
    }
    // SQL_NO_DATA_FOUND is the normal end. SQL_SUCCESS_WITH_INFO comes from a value that was not
    // read whole, and the columns before it are still handed over.
    if (rc == SQL_NO_DATA_FOUND || rc == SQL_SUCCESS_WITH_INFO) {
        *ppColumnList = columns;
        return SIF_OK;
    }
    delete columns;
    int16_t result = MapReturn(rc);
    LPSTR msg = nullptr;
    int16_t cls = 0;
    LONG native = 0;
    // The error text is fetched while the statement still exists and is in the context. The code
    // to return was taken beforehand.
    if (GETSQLERROR(&msg, &cls, &native) == SIF_OK && msg && *msg)
        MessageBox(0, msg, "kj_odbc - getcolumnlist", MB_ICONSTOP);
    return result;
}
