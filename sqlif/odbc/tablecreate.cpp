// Creating tables and inserting rows.  Each column takes a type the data
// source offers, from its own type catalogue, falling back step by step to
// wider or textual types; the CREATE TABLE statement is built as text and
// rows are inserted with one prepared INSERT whose values are parameters.
#include "tablecreate.h"

#include <cctype>
#include <charconv>
#include <cstring>

#include <dbinfoini.h>
#include <doformat.h>

#include "charset.h"
#include "sqlerror.h"

static_assert(int{SQLCOL_FIXEDTEXT} == int{FMT_FIXEDTEXT} &&
                  int{SQLCOL_DECIMAL} == int{FMT_DECIMAL} &&
                  int{SQLCOL_DOUBLE} == int{FMT_DOUBLE} && int{SQLCOL_TIME} == int{FMT_TIME},
              "the interface column types are the formatting engine's value types");

namespace {

// Size of the read buffer for catalogue texts, terminator included: longer texts are cut to 129
// characters.
const SQLLEN kTypeText = 130;
const size_t kTypeName = 79;

// The type catalogue of one connection, read on first need.
struct TCatalogue {
    TCatalogue FAR* next;
    // The key is the ODBC connection handle, not the cell that holds it.
    SQLHDBC dbc;
    TTypeInfo FAR* pTypes; // an empty record first
};

// One list for all connections. It lasts until FREETABLE or TERMINATEDLL drops it, and the next
// DEFINECOLUMN then reads the types again.
TCatalogue FAR* pCatalogues = nullptr;

void FreeTypes(TTypeInfo FAR* p) {
    while (p) {
        TTypeInfo* next = p->next;
        OdbcFree(p->lpszTypeName);
        OdbcFree(p->lpszLiteralPrefix);
        OdbcFree(p->lpszLiteralSuffix);
        OdbcFree(p->lpszCreateParams);
        OdbcFree(p);
        p = next;
    }
}

// The record is zeroed so that FreeTypes can release it even when only some of its texts have been
// read.
TTypeInfo FAR* NewType() {
    auto* t = static_cast<TTypeInfo*>(OdbcAlloc(sizeof(TTypeInfo)));
    if (t) std::memset(t, 0, sizeof *t);
    return t;
}

// A text of the current row: null for NULL; FALSE when memory ran out.
BOOL ReadText(SQLHSTMT stmt, SQLUSMALLINT col, LPSTR FAR* ppText) {
    // A failed read counts like NULL: the text stays null and the answer is TRUE. Only a failed
    // copy gives FALSE, which makes ReadCatalogue give up.
    char buffer[kTypeText] = {};
    SQLLEN ind = 0;
    SQLRETURN rc = Odbc().GetData(stmt, col, SQL_C_CHAR, buffer, sizeof buffer, &ind);
    if (!SQL_SUCCEEDED(rc) || ind == SQL_NULL_DATA) return TRUE;
    buffer[sizeof buffer - 1] = '\0';
    *ppText = OdbcCopyText(buffer);
    return *ppText != nullptr;
}

// The caller picks the value that stands for NULL, while a failed read gives 0. The buffer length
// passed is 0 because ODBC ignores it for fixed-size C types.
int16_t ReadShort(SQLHSTMT stmt, SQLUSMALLINT col, int16_t nNull) {
    SQLSMALLINT value = 0;
    SQLLEN ind = 0;
    SQLRETURN rc = Odbc().GetData(stmt, col, SQL_C_SSHORT, &value, 0, &ind);
    if (!SQL_SUCCEEDED(rc)) return 0;
    return ind == SQL_NULL_DATA ? nNull : value;
}

// Reads the connection's types; -8 when memory runs out.
int16_t ReadCatalogue(HSQLDBC hdbc, TTypeInfo FAR* FAR* ppTypes) {
    *ppTypes = nullptr;
    // The empty head lets every real record be appended through last->next; Lookup and HasType
    // therefore start at the second record.
    TTypeInfo* head = NewType();
    if (!head) return SIF_NO_MEMORY;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SetContext(nullptr, hdbc);
    int16_t result = MapReturn(Odbc().AllocStmt(DbcOf(hdbc), &stmt));
    if (result != SIF_OK) {
        FreeTypes(head);
        return result;
    }
    result = MapReturn(Odbc().GetTypeInfo(stmt, SQL_ALL_TYPES));
    TTypeInfo* last = head;
    while (result == SIF_OK && SQL_SUCCEEDED(Odbc().Fetch(stmt))) {
        TTypeInfo* t = NewType();
        if (!t) {
            result = SIF_NO_MEMORY;
            break;
        }
        // Linked in before its fields are read, so that FreeTypes(head) also releases this record
        // if one of its texts fails. Appending keeps the data source's order, which matters
        // because Lookup takes the first match.
        last->next = t;
        last = t;
        BOOL ok = ReadText(stmt, 1, &t->lpszTypeName);
        t->nDataType = ReadShort(stmt, 2, 0);
        // Read whole: a text type of 65536 characters has no 16-bit size.
        SQLINTEGER precision = 0;
        SQLLEN ind = 0;
        // NULL becomes -1, which Lookup takes as no limit. A failed read leaves the 0 of the
        // zeroed record, which only a width of 0 or a negative one passes.
        if (SQL_SUCCEEDED(Odbc().GetData(stmt, 3, SQL_C_SLONG, &precision, 0, &ind)))
            t->lPrecision = ind == SQL_NULL_DATA ? -1 : precision;
        // The columns are read in ascending order, as many drivers demand of SQLGetData. After the
        // first failed copy the remaining texts are skipped and stay null.
        ok = ok && ReadText(stmt, 4, &t->lpszLiteralPrefix) &&
             ReadText(stmt, 5, &t->lpszLiteralSuffix) && ReadText(stmt, 6, &t->lpszCreateParams);
        t->nNullable = ReadShort(stmt, 7, -1);
        t->nCaseSensitive = ReadShort(stmt, 8, -1);
        t->nUnsigned = ReadShort(stmt, 10, -1);
        t->nMoney = ReadShort(stmt, 11, -1);
        if (!ok) result = SIF_NO_MEMORY;
    }
    // The statement is dropped on success and failure alike; the records hold copies and don't
    // need it.
    Odbc().FreeStmt(stmt, SQL_DROP);
    if (result != SIF_OK) {
        FreeTypes(head);
        return result;
    }
    *ppTypes = head;
    return SIF_OK;
}

// Gives the connection's type list, reading it on the first request. The list still belongs to the
// catalogue, so the caller must not free it or use it after DropTypeCatalogues.
int16_t CatalogueOf(HSQLDBC hdbc, TTypeInfo FAR* FAR* ppTypes) {
    for (TCatalogue* c = pCatalogues; c; c = c->next)
        if (c->dbc == DbcOf(hdbc)) {
            *ppTypes = c->pTypes;
            return SIF_OK;
        }
    auto* c = static_cast<TCatalogue*>(OdbcAlloc(sizeof(TCatalogue)));
    if (!c) return SIF_NO_MEMORY;
    // The catalogue joins the list only once it has been read whole, so after a failure the next
    // request tries again.
    int16_t result = ReadCatalogue(hdbc, &c->pTypes);
    if (result != SIF_OK) {
        OdbcFree(c);
        return result;
    }
    c->dbc = DbcOf(hdbc);
    c->next = pCatalogues;
    pCatalogues = c;
    *ppTypes = c->pTypes;
    return SIF_OK;
}

// The choice of one column's type.
struct TChoice {
    // Borrowed from the connection's catalogue.
    TTypeInfo FAR* pTypes;
    HSQLDBC hdbc;
    // Width, precision and scale go in as the host asked and come out as the chosen type needs
    // them: Choose rewrites them on its way through the fallbacks.
    LONG lWidth;
    UINT nPrecision;
    UINT nScale;
    int16_t nSqlType;
    char szTypeName[kTypeName + 1];
    // 1 when the type lists creation parameters, so that COMMITTABLE may write a width or a
    // precision behind its name.
    int16_t fParams;
};

// The first record of the type decides, even if a later one of the same type is wider. With a
// limit of 255, a width of 300 gives SIF_TOO_WIDE; a negative width or limit skips the check. The
// choice is changed only on success, so a failed lookup can be followed by another.
int16_t Lookup(TChoice& c, int16_t nSqlType, LONG lWidth) {
    for (TTypeInfo* t = c.pTypes ? c.pTypes->next : nullptr; t; t = t->next) {
        if (t->nDataType != nSqlType) continue;
        if (lWidth >= 0 && t->lPrecision >= 0 && t->lPrecision < lWidth) return SIF_TOO_WIDE;
        // strncpy writes no terminator when the name fills all 79 characters, hence the next line.
        std::strncpy(c.szTypeName, t->lpszTypeName ? t->lpszTypeName : "", kTypeName);
        c.szTypeName[kTypeName] = '\0';
        c.fParams = t->lpszCreateParams ? 1 : 0;
        c.nSqlType = nSqlType;
        return SIF_OK;
    }
    return SIF_INVALID_TYPE;
}

BOOL HasType(const TChoice& c, int16_t nSqlType) {
    for (TTypeInfo* t = c.pTypes ? c.pTypes->next : nullptr; t; t = t->next)
        if (t->nDataType == nSqlType) return TRUE;
    return FALSE;
}

// Each case tries its own type first and then hands over to a wider or more textual one. An
// integer, for instance, goes through SMALLINT, INTEGER, DECIMAL, NUMERIC, FLOAT and DOUBLE to
// text. The chain ends in the fixed text case, whose one repetition bSecondPass limits.
int16_t Choose(TChoice& c, UINT nType, BOOL bSecondPass = FALSE) {
    int16_t r;
    switch (nType) {
    case SQLCOL_FIXEDTEXT: {
        r = Lookup(c, SQL_CHAR, c.lWidth);
        if (r == SIF_OK) return r;
        BOOL bCharTooWide = r == SIF_TOO_WIDE;
        // A source whose CHAR stops at 254 still gets CHAR for a width of 255, one character
        // narrower.
        if (bCharTooWide && c.lWidth == 255 && Lookup(c, SQL_CHAR, 254) == SIF_OK) {
            c.lWidth = 254;
            return SIF_OK;
        }
        r = Lookup(c, SQL_VARCHAR, c.lWidth);
        // Only a CHAR that exists but is too narrow leads to the second pass, at width 255. With
        // CHAR up to 255 and VARCHAR up to 2000, a width of 4000 fails both and ends as CHAR(255).
        // Without any CHAR, the VARCHAR answer stands.
        if (r == SIF_OK || !bCharTooWide || bSecondPass) return r;
        c.lWidth = 255;
        return Choose(c, SQLCOL_FIXEDTEXT, TRUE);
    }
    case SQLCOL_VARTEXT:
        if (c.lWidth == 255) c.lWidth = 254;
        r = Lookup(c, SQL_VARCHAR, c.lWidth);
        // Long text is tried only for widths above 254; shorter ones go straight on to the fixed
        // text case.
        if ((r == SIF_TOO_WIDE || r == SIF_INVALID_TYPE) && c.lWidth > 254)
            r = Lookup(c, SQL_LONGVARCHAR, c.lWidth);
        return r == SIF_OK ? r : Choose(c, SQLCOL_FIXEDTEXT);
    case SQLCOL_DECIMAL:
        c.lWidth = static_cast<LONG>(c.nPrecision) + 10;
        if (Lookup(c, SQL_DECIMAL, c.nPrecision) == SIF_OK) return SIF_OK;
        if (Lookup(c, SQL_NUMERIC, c.nPrecision) == SIF_OK) return SIF_OK;
        return Choose(c, SQLCOL_DOUBLE);
    case SQLCOL_LONG:
        if (Lookup(c, SQL_INTEGER, 10) == SIF_OK) return SIF_OK;
        // Ten digits without decimals hold any 32-bit integer, the largest being 2147483647. These
        // values replace the caller's and end up in the column's definition.
        c.nPrecision = 10;
        c.nScale = 0;
        return Choose(c, SQLCOL_DECIMAL);
    case SQLCOL_INTEGER:
        if (Lookup(c, SQL_SMALLINT, 5) == SIF_OK) return SIF_OK;
        r = Choose(c, SQLCOL_LONG);
        // A small integer is tried as a float before it settles for CHAR. Only REAL is new in this
        // try, as FLOAT and DOUBLE have already failed on the way to text.
        if (r == SIF_OK && c.nSqlType == SQL_CHAR) r = Choose(c, SQLCOL_FLOAT);
        return r;
    case SQLCOL_FLOAT:
        if (Lookup(c, SQL_REAL, 7) == SIF_OK) return SIF_OK;
        return Choose(c, SQLCOL_DOUBLE);
    case SQLCOL_DOUBLE:
        if (Lookup(c, SQL_FLOAT, 15) == SIF_OK) return SIF_OK;
        if (Lookup(c, SQL_DOUBLE, 15) == SIF_OK) return SIF_OK;
        // The width of the text column that stands in for a number; it replaces any width set
        // earlier in the chain.
        c.lWidth = 25;
        return Choose(c, SQLCOL_FIXEDTEXT);
    case SQLCOL_DATETIME: {
        // A width of 0 fits any limit, so for dates and times only the presence of the type
        // counts.
        if (Lookup(c, SQL_TIMESTAMP, 0) == SIF_OK) return SIF_OK;
        if (HasType(c, SQL_DATE)) {
            // A DATE column may stand in for a timestamp unless the connection's setting says
            // otherwise; when the setting cannot be read, it may.
            int16_t fDate = 1;
            UINT cb = 0;
            if (GETDBINFO(c.hdbc, DBINFO_DATEFORDATETIME, reinterpret_cast<LPSTR>(&fDate),
                          sizeof fDate, &cb) != SIF_OK)
                fDate = 1;
            if (fDate == 1 && Lookup(c, SQL_DATE, 0) == SIF_OK) return SIF_OK;
        }
        c.lWidth = 27;
        return Choose(c, SQLCOL_FIXEDTEXT);
    }
    case SQLCOL_DATE:
        if (Lookup(c, SQL_DATE, 0) == SIF_OK) return SIF_OK;
        c.lWidth = 27;
        return Choose(c, SQLCOL_DATETIME);
    case SQLCOL_TIME:
        if (Lookup(c, SQL_TIME, 0) == SIF_OK) return SIF_OK;
        c.lWidth = 27;
        return Choose(c, SQLCOL_DATETIME);
    default:
        // An unknown type is tried as CHAR alone, with no fallback.
        return Lookup(c, SQL_CHAR, c.lWidth);
    }
}

// The ODBC conversion bit of an SQL type, 0 for one without.
SQLUINTEGER ConvertBit(int16_t nSqlType) {
    switch (nSqlType) {
    case SQL_CHAR:
        return SQL_CVT_CHAR;
    case SQL_NUMERIC:
        return SQL_CVT_NUMERIC;
    case SQL_DECIMAL:
        return SQL_CVT_DECIMAL;
    case SQL_INTEGER:
        return SQL_CVT_INTEGER;
    case SQL_SMALLINT:
        return SQL_CVT_SMALLINT;
    case SQL_FLOAT:
        return SQL_CVT_FLOAT;
    case SQL_REAL:
        return SQL_CVT_REAL;
    case SQL_DOUBLE:
        return SQL_CVT_DOUBLE;
    case SQL_VARCHAR:
        return SQL_CVT_VARCHAR;
    case SQL_LONGVARCHAR:
        return SQL_CVT_LONGVARCHAR;
    case SQL_BINARY:
        return SQL_CVT_BINARY;
    case SQL_VARBINARY:
        return SQL_CVT_VARBINARY;
    case SQL_BIT:
        return SQL_CVT_BIT;
    case SQL_TINYINT:
        return SQL_CVT_TINYINT;
    case SQL_BIGINT:
        return SQL_CVT_BIGINT;
    case SQL_DATE:
        return SQL_CVT_DATE;
    case SQL_TIME:
        return SQL_CVT_TIME;
    case SQL_TIMESTAMP:
        return SQL_CVT_TIMESTAMP;
    case SQL_LONGVARBINARY:
        return SQL_CVT_LONGVARBINARY;
    default:
        // No bit is ever found in a mask, so a column of such a type gets a conversion buffer in
        // DEFINECOLUMN.
        return 0;
    }
}

// Names the SQLGetInfo item that lists what the host's type can be converted to; DEFINECOLUMN
// tests the answer with ConvertBit. Texts, dates and times all ask as CHAR, since they are bound
// as text.
SQLUSMALLINT ConvertInfo(UINT nType) {
    switch (nType) {
    case SQLCOL_DECIMAL:
    case SQLCOL_DOUBLE:
        return SQL_CONVERT_DOUBLE;
    case SQLCOL_LONG:
        return SQL_CONVERT_INTEGER;
    case SQLCOL_INTEGER:
        return SQL_CONVERT_SMALLINT;
    case SQLCOL_FLOAT:
        return SQL_CONVERT_REAL;
    default:
        return SQL_CONVERT_CHAR;
    }
}

// A letter of the ANSI code page: A to Z, a to z, and the accented and
// other letters of Windows 1252.
BOOL IsLetter(char c) {
    // Plain char may be signed, and a negative value would miss the cases below and is not allowed
    // in isalpha.
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80) return std::isalpha(b) != 0;
    switch (b) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
        return TRUE;
    default:
        // From 0xC0 on all are letters but the multiplication sign (0xD7) and the division sign
        // (0xF7).
        return b >= 0xC0 && b != 0xD7 && b != 0xF7;
    }
}

// A plain identifier: a letter or "_" first, then letters, digits, "_",
// "$" and "#".  Names go into the statement text as they stand, so nothing
// else may reach it.
BOOL IsIdentifier(LPCSTR p, LPCSTR end) {
    // An empty name is refused, which also makes IsTableName refuse a name that starts or ends
    // with its dot.
    if (p == end || !(IsLetter(*p) || *p == '_')) return FALSE;
    for (++p; p != end; ++p)
        if (!(IsLetter(*p) || std::isdigit(static_cast<unsigned char>(*p)) || *p == '_' ||
              *p == '$' || *p == '#'))
            return FALSE;
    return TRUE;
}

// Accepts one optional qualifier: dbo.orders passes, while a.b.c fails because the second dot
// lands in the part after the first.
BOOL IsTableName(LPCSTR s) {
    LPCSTR end = s + std::strlen(s);
    LPCSTR dot = std::strchr(s, '.');
    if (!dot) return IsIdentifier(s, end);
    return IsIdentifier(s, dot) && IsIdentifier(dot + 1, end);
}

// Mode 2 compares exactly; under any other mode Name and NAME are the same column.
BOOL SameName(int16_t nMode, LPCSTR a, LPCSTR b) {
    return nMode == 2 ? std::strcmp(a, b) == 0 : strcasecmp(a, b) == 0;
}

// Brings the entry back to the state ALLOCTABLE gives it: type 0, which COMMITTABLE takes as not
// defined. lpValue is not freed, as it points to the host's memory or to the conversion buffer
// released here.
void FreeColumn(TColumnDef& col) {
    OdbcFree(col.lpszName);
    OdbcFree(col.lpszTypeName);
    OdbcFree(col.lpConvertBuffer);
    OdbcFree(col.lpSourceText);
    std::memset(&col, 0, sizeof col);
    col.fParams = 1;
}

// Shows the error of the current context, so the context must still name the failing statement and
// that statement must not have been freed.
void ShowError(LPCSTR lpszCaption) {
    LPSTR msg = nullptr;
    int16_t cls = 0;
    LONG native = 0;
    if (GETSQLERROR(&msg, &cls, &native) == SIF_OK && msg && *msg)
        MessageBox(0, msg, lpszCaption, MB_ICONSTOP);
}

// A number as text in the "C" form, cut to the buffer: fixed with the
// decimals given, or in the shortest exact form when that is too long.
template <class T> void FormatNumber(LPSTR lpBuffer, T value, int nDecimals) {
    // One byte is kept back, because to_chars writes no terminator.
    char* end = lpBuffer + CONVERT_BUFFER - 1;
    std::to_chars_result r;
    if constexpr (std::is_floating_point_v<T>) {
        r = std::to_chars(lpBuffer, end, value, std::chars_format::fixed, nDecimals);
        // Written out in fixed form, 1e300 has 301 digits before the point; the shortest form is
        // 1e+300. If neither fits, the text is left empty.
        if (r.ec != std::errc()) r = std::to_chars(lpBuffer, end, value);
    } else {
        r = std::to_chars(lpBuffer, end, value);
    }
    *(r.ec == std::errc() ? r.ptr : lpBuffer) = '\0';
}

} // namespace

void DropTypeCatalogues() {
    while (pCatalogues) {
        TCatalogue* next = pCatalogues->next;
        FreeTypes(pCatalogues->pTypes);
        OdbcFree(pCatalogues);
        pCatalogues = next;
    }
}

SQLDRV_API ALLOCTABLE(HSQLDBC hdbc, HSQLTABLE FAR* phTable, UINT nCols) {
    SetContext(nullptr, hdbc);
    if (!phTable) return SIF_INVALID_HANDLE;
    *phTable = nullptr;
    auto* t = static_cast<TTableDef*>(OdbcAlloc(sizeof(TTableDef)));
    if (!t) return SIF_NO_MEMORY;
    std::memset(t, 0, sizeof *t);
    // A table without columns still gets room for one, so that no block of size 0 is requested.
    t->pCols = static_cast<TColumnDef*>(OdbcAlloc(sizeof(TColumnDef) * (nCols ? nCols : 1)));
    if (!t->pCols) {
        OdbcFree(t);
        return SIF_NO_MEMORY;
    }
    t->nCols = nCols;
    for (UINT i = 0; i < nCols; ++i) {
        std::memset(&t->pCols[i], 0, sizeof(TColumnDef));
        t->pCols[i].fParams = 1;
    }
    int16_t mode = 1;
    UINT cb = 0;
    // Without a connection, or when the setting cannot be read, names are compared without regard
    // to case.
    if (!hdbc || GETDBINFO(hdbc, DBINFO_IDCASESENSITIVE, reinterpret_cast<LPSTR>(&mode),
                           sizeof mode, &cb) != SIF_OK)
        mode = 1;
    t->nCompareMode = mode;
    *phTable = t;
    return SIF_OK;
}

// Chooses the column's type and records the definition. The table's entry stays untouched until
// the name, the type and the copies are all in hand, so an early failure keeps an earlier
// definition.
SQLDRV_API DEFINECOLUMN(HSQLDBC hdbc, HSQLTABLE hTable, UINT nCol, LPCSTR lpszName, UINT nType,
                        LONG lWidth, UINT nPrecision, UINT nScale) {
    SetContext(nullptr, hdbc);
    auto* t = static_cast<TTableDef*>(hTable);
    if (!hdbc || !t || !lpszName) return SIF_INVALID_HANDLE;
    if (nCol == 0 || nCol > t->nCols) return SIF_INVALID_COLUMN;
    int16_t nMaxName = 0;
    UINT cb = 0;
    int16_t result = GETDBINFO(hdbc, DBINFO_COLUMNNAMELEN, reinterpret_cast<LPSTR>(&nMaxName),
                               sizeof nMaxName, &cb);
    if (result != SIF_OK) return result;
    // The limit is read as unsigned, so one above 32767 does not turn negative.
    if (std::strlen(lpszName) > static_cast<uint16_t>(nMaxName)) return SIF_NAME_TOO_LONG;
    if (!IsIdentifier(lpszName, lpszName + std::strlen(lpszName))) return SIF_INVALID_HANDLE;

    TChoice c{};
    c.hdbc = hdbc;
    result = CatalogueOf(hdbc, &c.pTypes);
    if (result != SIF_OK) return result;
    // The host's text width counts the terminator and the column's does not: a field of 21 bytes
    // gives a column of 20.
    c.lWidth = (nType == SQLCOL_FIXEDTEXT || nType == SQLCOL_VARTEXT) ? lWidth - 1 : lWidth;
    c.nPrecision = nPrecision;
    c.nScale = nScale;
    result = Choose(c, nType);
    SetContext(nullptr, hdbc);
    if (result != SIF_OK) return result;

    // Two columns of one name would make the CREATE TABLE statement fail, so the clash is answered
    // here, under the table's compare mode.
    for (UINT i = 0; i < t->nCols; ++i)
        if (t->pCols[i].lpszName && SameName(t->nCompareMode, t->pCols[i].lpszName, lpszName))
            return SIF_NOT_LISTED;
    LPSTR name = OdbcCopyText(lpszName);
    LPSTR typeName = OdbcCopyText(c.szTypeName);
    if (!name || !typeName) {
        OdbcFree(name);
        OdbcFree(typeName);
        return SIF_NO_MEMORY;
    }
    TColumnDef& col = t->pCols[nCol - 1];
    FreeColumn(col);
    col.lpszName = name;
    col.lpszTypeName = typeName;
    col.nType = nType;
    // Precision, scale and width come from the choice, not from the arguments, since a fallback
    // may have changed them. nType stays the host's type, because INSERTFIELD reads the host's
    // value by it.
    col.nPrecision = c.nPrecision;
    col.nScale = c.nScale;
    col.lWidth = c.lWidth;
    col.nSqlType = c.nSqlType;
    col.fParams = c.fParams;

    SQLUINTEGER mask = 0;
    SQLSMALLINT cbMask = 0;
    // A source that cannot answer is taken to convert nothing, which sends the values as text.
    if (!SQL_SUCCEEDED(
            Odbc().GetInfo(DbcOf(hdbc), ConvertInfo(nType), &mask, sizeof mask, &cbMask)))
        mask = 0;
    // A packed decimal has no C type among those COMMITROW binds, so it always travels as text.
    // Other types do so only when the source cannot convert them: a LONG that fell back to CHAR,
    // say, at a source without that conversion.
    if (nType == SQLCOL_DECIMAL || !(mask & ConvertBit(c.nSqlType))) {
        col.lpConvertBuffer = static_cast<LPSTR>(OdbcAlloc(CONVERT_BUFFER));
        if (!col.lpConvertBuffer) {
            FreeColumn(col);
            return SIF_NO_MEMORY;
        }
        col.lpConvertBuffer[0] = '\0';
        col.fConvert = 1;
        // Makes COMMITROW bind the value as characters instead of by the host's type.
        col.nConvertType = SQLCOL_FIXEDTEXT;
        col.lpValue = col.lpConvertBuffer;
    }
    return SIF_OK;
}

// Builds the statement from the definitions and runs it, for example CREATE TABLE parts (name
// VARCHAR(20), price DECIMAL(9,2)). The table name is kept, as COMMITROW needs it for its INSERT.
SQLDRV_API COMMITTABLE(HSQLDBC hdbc, HSQLTABLE hTable, LPCSTR lpszTableName) {
    SetContext(nullptr, hdbc);
    auto* t = static_cast<TTableDef*>(hTable);
    if (!hdbc || !t || !lpszTableName) return SIF_INVALID_HANDLE;
    if (!IsTableName(lpszTableName)) return SIF_INVALID_HANDLE;
    LPSTR name = OdbcCopyText(lpszTableName);
    if (!name) return SIF_NO_MEMORY;
    OdbcFree(t->lpszTableName);
    t->lpszTableName = name;
    for (UINT i = 0; i < t->nCols; ++i)
        if (t->pCols[i].nType == 0) return SIF_NOT_DEFINED;

    int16_t status = 0;
    TDString sql(status, 150);
    if (status != 0) return SIF_NO_MEMORY;
    BOOL ok = sql.append("CREATE TABLE ") == 0 && sql.append(name) == 0 && sql.append(" (") == 0;
    for (UINT i = 0; ok && i < t->nCols; ++i) {
        const TColumnDef& col = t->pCols[i];
        char params[32] = "";
        // Only character, binary and decimal types take parameters; the others are written by name
        // alone.
        if (col.fParams == 1) {
            switch (col.nSqlType) {
            case SQL_CHAR:
            case SQL_VARCHAR:
            case SQL_BINARY:
            case SQL_VARBINARY:
                std::snprintf(params, sizeof params, "(%li)", long{col.lWidth});
                break;
            case SQL_NUMERIC:
            case SQL_DECIMAL:
                std::snprintf(params, sizeof params, "(%u,%u)", unsigned{col.nPrecision},
                              unsigned{col.nScale});
                break;
            }
        }
        // append answers 0 on success, and the first failure skips the rest of the chain and ends
        // the loop.
        ok = (i == 0 || sql.append(", ") == 0) && sql.append(col.lpszName) == 0 &&
             sql.append(" ") == 0 && sql.append(col.lpszTypeName) == 0 && sql.append(params) == 0;
    }
    if (!ok || sql.append(")") != 0) return SIF_NO_MEMORY;

    HSQLSTMT hstmt = nullptr;
    int16_t result = ALLOCSTMT(&hstmt);
    if (result != SIF_OK) return result;
    result = SETUPHSTMT(hdbc, hstmt);
    if (result == SIF_OK) result = EXECUTESQL(hdbc, sql.lpszText, hstmt);
    if (result != SIF_OK) {
        // The error has to be read before FREESTMT, which drops the statement and clears the
        // context. Once shown, it stays as the kept report, so the host can still ask for it.
        SetContext(hstmt, hdbc);
        ShowError("CommitRow");
    }
    FREESTMT(&hstmt);
    SetContext(nullptr, hdbc);
    return result;
}

SQLDRV_API FREETABLE(HSQLTABLE hTable) {
    // Drops the catalogues of all connections, even for a null table.
    DropTypeCatalogues();
    auto* t = static_cast<TTableDef*>(hTable);
    if (!t) return SIF_INVALID_HANDLE;
    for (UINT i = 0; i < t->nCols; ++i)
        FreeColumn(t->pCols[i]);
    OdbcFree(t->pCols);
    OdbcFree(t->lpszTableName);
    OdbcFree(t);
    return SIF_OK;
}

// The row holds only a statement and the INSERT text, both empty until the first COMMITROW. It
// does not remember the table, which the caller passes again each time.
SQLDRV_API ALLOCROW(HSQLDBC hdbc, HSQLTABLE hTable, HSQLROW FAR* phRow) {
    SetContext(nullptr, hdbc);
    if (!hdbc || !hTable || !phRow) return SIF_INVALID_HANDLE;
    *phRow = nullptr;
    auto* r = static_cast<TRowDef*>(OdbcAlloc(sizeof(TRowDef)));
    if (!r) return SIF_NO_MEMORY;
    int16_t status = 0;
    r->hstmt = nullptr;
    r->pText = new TDString(status, 20);
    if (!r->pText || status != 0) {
        delete r->pText;
        OdbcFree(r);
        return SIF_NO_MEMORY;
    }
    *phRow = r;
    return SIF_OK;
}

// The value is kept in the table's column, not in the row, so rows of one table share their
// values. A length of 0 means NULL. A value stays set for later rows until it is replaced.
SQLDRV_API INSERTFIELD(HSQLDBC hdbc, HSQLTABLE hTable, HSQLROW hRow, LPVOID pValue, LONG lLength,
                       UINT nCol) {
    SetContext(nullptr, hdbc);
    auto* t = static_cast<TTableDef*>(hTable);
    if (!hdbc || !t || !hRow) return SIF_INVALID_HANDLE;
    if (nCol == 0 || nCol > t->nCols) return SIF_INVALID_COLUMN;
    TColumnDef& col = t->pCols[nCol - 1];
    if (lLength == 0) {
        col.fNull = 1;
        return SIF_OK;
    }
    if (!pValue) return SIF_INVALID_HANDLE;
    col.fNull = 0;
    if (!col.fConvert) {
        // Only the address is kept: the host's field must stay valid, and COMMITROW sends what it
        // holds by then.
        col.lpValue = pValue;
        return SIF_OK;
    }
    LPSTR buffer = col.lpConvertBuffer;
    // At least the column's decimals, so that a value keeps its scale.
    int nDecimals = col.nScale > 6 ? static_cast<int>(col.nScale) : 6;
    // A number is turned into text at once, so the host may reuse its field right after the call.
    switch (col.nType) {
    case SQLCOL_DECIMAL: {
        long double v = 0;
        TDoFormat::Decimal2lDouble(static_cast<const BYTE*>(pValue), &v,
                                   static_cast<uint16_t>(col.nPrecision),
                                   static_cast<uint16_t>(col.nScale));
        // With a scale of 2, the value 12.5 becomes 12.500000; with a scale of 8 it gets eight
        // decimals.
        FormatNumber(buffer, v, nDecimals);
        break;
    }
    case SQLCOL_LONG: {
        LONG v;
        // Copied bytewise, since the host's pointer need not be aligned for the type.
        std::memcpy(&v, pValue, sizeof v);
        FormatNumber(buffer, v, 0);
        break;
    }
    case SQLCOL_INTEGER: {
        int16_t v;
        std::memcpy(&v, pValue, sizeof v);
        FormatNumber(buffer, v, 0);
        break;
    }
    case SQLCOL_FLOAT: {
        float v;
        std::memcpy(&v, pValue, sizeof v);
        FormatNumber(buffer, static_cast<double>(v), nDecimals);
        break;
    }
    case SQLCOL_DOUBLE: {
        double v;
        std::memcpy(&v, pValue, sizeof v);
        FormatNumber(buffer, v, nDecimals);
        break;
    }
    default:
        // Texts, dates and times already are text: bound as they stand.
        col.lpValue = pValue;
        return SIF_OK;
    }
    col.lpValue = buffer;
    return SIF_OK;
}

// Prepares the INSERT on the first call, then binds the columns' current values and executes it on
// each call.
SQLDRV_API COMMITROW(HSQLDBC hdbc, HSQLTABLE hTable, HSQLROW hRow) {
    SetContext(nullptr, hdbc);
    auto* t = static_cast<TTableDef*>(hTable);
    auto* r = static_cast<TRowDef*>(hRow);
    if (!hdbc || !t || !r || !t->lpszTableName || t->nCols == 0) return SIF_INVALID_HANDLE;
    TOdbcDriver& d = Driver();
    d.bErrorFetched = FALSE;
    // A filled text also marks the statement as prepared, which is why the failure paths below
    // clear it.
    if (!r->pText->lpszText || r->pText->nLength == 0) {
        BOOL ok = r->pText->append("INSERT INTO ") == 0 &&
                  r->pText->append(t->lpszTableName) == 0 && r->pText->append(" VALUES (") == 0;
        // One mark fewer than there are columns, as the last comes with the bracket: three columns
        // give VALUES (?, ?, ?). No column names are listed, so the values follow the table's
        // column order.
        for (UINT i = 1; ok && i < t->nCols; ++i)
            ok = r->pText->append("?, ") == 0;
        if (!ok || r->pText->append("?)") != 0) {
            r->pText->clear();
            return SIF_NO_MEMORY;
        }
        // A statement cell left from a failed attempt is used again.
        int16_t result = r->hstmt ? SIF_OK : ALLOCSTMT(&r->hstmt);
        if (result == SIF_OK) result = SETUPHSTMT(hdbc, r->hstmt);
        if (result == SIF_OK) {
            SetContext(r->hstmt, hdbc);
            LPSTR text = SourceCopy(CharsetOf(hdbc), r->pText->lpszText);
            result = text ? MapReturn(Odbc().Prepare(StmtOf(r->hstmt),
                                                     reinterpret_cast<SQLCHAR*>(text), SQL_NTS))
                          : SIF_NO_MEMORY;
            OdbcFree(text);
        }
        if (result != SIF_OK) {
            // Prepared again on the next call.
            r->pText->clear();
            return result;
        }
    }
    SetContext(r->hstmt, hdbc);
    int16_t result = SIF_OK;
    for (UINT i = 0; i < t->nCols; ++i) {
        TColumnDef& col = t->pCols[i];
        UINT type = col.fConvert ? col.nConvertType : col.nType;
        SQLSMALLINT cType = type == SQLCOL_LONG      ? SQL_C_SLONG
                            : type == SQLCOL_INTEGER ? SQL_C_SSHORT
                            : type == SQLCOL_FLOAT   ? SQL_C_FLOAT
                            : type == SQLCOL_DOUBLE  ? SQL_C_DOUBLE
                                                     : SQL_C_CHAR;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        if (col.nSqlType == SQL_CHAR || col.nSqlType == SQL_VARCHAR) {
            size = static_cast<SQLULEN>(col.lWidth);
        } else if (col.nSqlType == SQL_DECIMAL || col.nSqlType == SQL_NUMERIC) {
            size = col.nPrecision;
            digits = static_cast<SQLSMALLINT>(col.nScale);
        }
        // A column that never got a value is sent as NULL.
        BOOL bNull = col.fNull || !col.lpValue;
        col.cbIndicator = bNull ? SQL_NULL_DATA : SQL_NTS;
        LPVOID value = col.lpValue;
        // A text of the host's goes to the data source in its character set.
        if (!bNull && cType == SQL_C_CHAR && !col.fConvert && Converts(CharsetOf(hdbc))) {
            // The copy of the previous row goes only now: ODBC keeps just the address at binding
            // and reads the text at Execute, so each copy must live until then.
            OdbcFree(col.lpSourceText);
            col.lpSourceText = SourceCopy(CharsetOf(hdbc), static_cast<LPCSTR>(col.lpValue));
            if (!col.lpSourceText) return SIF_NO_MEMORY;
            value = col.lpSourceText;
        }
        // Bound anew for every row, because INSERTFIELD may have moved the value. Numbers pass no
        // indicator, which ODBC takes as not NULL; for texts and NULLs it lies in the column and
        // so still exists at Execute.
        result = MapReturn(Odbc().BindParameter(
            StmtOf(r->hstmt), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, cType,
            col.nSqlType, size, digits, bNull ? nullptr : value, 0,
            bNull || cType == SQL_C_CHAR ? &col.cbIndicator : nullptr));
        if (result != SIF_OK) ShowError("CommitRow");
    }
    SetContext(r->hstmt, hdbc);
    // Showing a bind error marks the report as fetched; without this reset, an Execute error would
    // be answered with the old text.
    d.bErrorFetched = FALSE;
    result = MapReturn(Odbc().Execute(StmtOf(r->hstmt)));
    if (result != SIF_OK) ShowError("CommitRow");
    return result;
}

SQLDRV_API FREEROW(HSQLROW hRow) {
    auto* r = static_cast<TRowDef*>(hRow);
    if (!r) return SIF_INVALID_HANDLE;
    delete r->pText;
    // A row that was never committed has no statement cell.
    if (r->hstmt) FREESTMT(&r->hstmt);
    OdbcFree(r);
    return SIF_OK;
}
