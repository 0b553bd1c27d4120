// Binding the host's fields to result columns and fetching rows into them.
//
// ODBC writes each bound column's length into a 64-bit indicator of the
// driver's own; after a fetch it goes into the host's 32-bit length cell,
// NULL as -3.  Decimals arrive as text in a bind buffer and are packed into
// the host's field; dates and times arrive as ODBC structures and become
// the 26-character text.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "charset.h"
#include "odbcint.h"
#include "packed.h"
#include "sqlerror.h"

namespace {

const SQLLEN kMaxBindSize = 0xFFFF;
// Sign, point, an exponent a driver may write, and the terminating zero.
const SQLLEN kDecimalSlack = 8;
// Holds an SQL_TIMESTAMP_STRUCT, the largest of the three structures: six 16-bit fields and a
// 32-bit fraction. DateTimeText copies this many bytes for dates and times as well.
const SQLLEN kStructBuffer = 16;
const LONG kNullLength = -3;

ccIndex BindingIndex(HSQLSTMT hstmt) {
    TObjectCollection* bindings = Driver().pBindings;
    if (!bindings) return -1;
    for (ccIndex i = 0; i < bindings->getCount(); ++i)
        if (static_cast<TColBind*>(bindings->at(i))->hstmt == hstmt) return i;
    return -1;
}

// NULL is tested first, as ODBC marks it with a negative value of its own. Other values are
// clamped to 32 bits: 5000000000 becomes 2147483647, where a plain cast would give an unrelated
// number.
LONG HostLength(SQLLEN indicator) {
    if (indicator == SQL_NULL_DATA) return kNullLength;
    if (indicator > INT32_MAX) return INT32_MAX;
    if (indicator < INT32_MIN) return INT32_MIN;
    return static_cast<LONG>(indicator);
}

BOOL IsBinary(int16_t nSqlType) {
    return nSqlType == SQL_BINARY || nSqlType == SQL_VARBINARY || nSqlType == SQL_LONGVARBINARY;
}

void ConvertDecimal(TBoundColumn FAR* col) {
    // A text cut to the buffer ends at its last byte.
    SQLLEN end = col->cbIndicator;
    if (end < 0 || end > col->cbBuffer - 1) end = col->cbBuffer - 1;
    col->lpBuffer[end] = '\0';
    PackDecimalText(col->lpBuffer, reinterpret_cast<BYTE*>(col->lpField),
                    static_cast<uint16_t>(col->nPrecision), static_cast<uint16_t>(col->nScale));
}

// A fetched text into the host's field as ANSI text; its length counts
// the ANSI bytes.
void ConvertText(TBoundColumn FAR* col) {
    const SQLLEN ind = col->cbIndicator;
    LPSTR source = col->lpBuffer ? col->lpBuffer : col->lpField;
    const SQLLEN room = col->lpBuffer ? col->cbBuffer : col->cbField;
    if (room <= 0) return;
    size_t n = ind >= 0 && ind < room ? static_cast<size_t>(ind)
                                      : std::strlen(source); // cut, or no total given
    size_t length =
        ToAnsi(col->charset, source, n, col->lpField, static_cast<size_t>(col->cbField));
    // What the driver could not give counts as it stands.
    if (ind > static_cast<SQLLEN>(n)) length += static_cast<size_t>(ind) - n;
    *col->plLength = length > INT32_MAX ? INT32_MAX : static_cast<LONG>(length);
}

} // namespace

SMARTHEAP_CLASS_NEW_IMPL(TOdbcColBind)

TOdbcColBind::TOdbcColBind(HSQLSTMT hstmt, int16_t FAR& status)
    : TColBind(hstmt, status), pColumns(new TNSCollection(5, 5)) {
    // The bound columns are freed by hand in the destructor, so the list must not delete them.
    // Without a list, the status tells BINDCOLUMN to give up the table.
    if (pColumns)
        pColumns->shouldDelete = FALSE;
    else
        status = 1;
}

// Frees the conversion buffers and the records; the host's fields and length cells are not owned
// and stay. The list is emptied before it is deleted, as its entries are already freed.
TOdbcColBind::~TOdbcColBind() {
    if (!pColumns) return;
    for (UINT i = 0; i < Count(); ++i) {
        TBoundColumn* col = At(i);
        OdbcFree(col->lpBuffer);
        OdbcFree(col);
    }
    pColumns->removeAll();
    delete pColumns;
}

TBoundColumn FAR* TOdbcColBind::Find(UINT nCol) const {
    if (!pColumns) return nullptr;
    for (UINT i = 0; i < Count(); ++i)
        if (At(i)->nCol == nCol) return At(i);
    return nullptr;
}

// On FALSE the column still belongs to the caller, who has to free it.
BOOL TOdbcColBind::Append(TBoundColumn FAR* pColumn) {
    return pColumns && pColumns->insert(pColumn) >= 0;
}

// Each fetch asks for its statement's table: the one found last is kept at
// hand, so that a fetch loop does not search the registry row by row.
TOdbcColBind FAR* FindBinding(HSQLSTMT hstmt) {
    TOdbcDriver& d = Driver();
    if (d.pLastBinding && d.pLastBinding->hstmt == hstmt) return d.pLastBinding;
    ccIndex i = BindingIndex(hstmt);
    if (i < 0) return nullptr;
    d.pLastBinding = static_cast<TOdbcColBind*>(d.pBindings->at(i));
    return d.pLastBinding;
}

void RemoveBinding(HSQLSTMT hstmt) {
    ccIndex i = BindingIndex(hstmt);
    if (i < 0) return;
    TObjectCollection* bindings = Driver().pBindings;
    auto* table = static_cast<TOdbcColBind*>(bindings->at(i));
    if (Driver().pLastBinding == table) Driver().pLastBinding = nullptr;
    bindings->atRemove(i);
    delete table;
}

SQLSMALLINT CTypeOf(UINT nType, int16_t nSqlType) {
    switch (nType) {
    case SQLCOL_DECIMAL:
        return SQL_C_CHAR;
    case SQLCOL_LONG:
        return SQL_C_SLONG;
    case SQLCOL_INTEGER:
        return SQL_C_SSHORT;
    case SQLCOL_FLOAT:
        return SQL_C_FLOAT;
    case SQLCOL_DOUBLE:
        return SQL_C_DOUBLE;
    case SQLCOL_DATETIME:
        return SQL_C_TIMESTAMP;
    case SQLCOL_DATE:
        return SQL_C_DATE;
    case SQLCOL_TIME:
        return SQL_C_TIME;
    default:
        return IsBinary(nSqlType) ? SQL_C_BINARY : SQL_C_CHAR;
    }
}

BOOL StoreInteger(UINT nType, SQLBIGINT value, void FAR* pField) {
    if (nType == SQLCOL_INTEGER) {
        if (value < INT16_MIN || value > INT16_MAX) return FALSE;
        int16_t v = static_cast<int16_t>(value);
        std::memcpy(pField, &v, sizeof v);
    } else {
        if (value < INT32_MIN || value > INT32_MAX) return FALSE;
        int32_t v = static_cast<int32_t>(value);
        std::memcpy(pField, &v, sizeof v);
    }
    return TRUE;
}

void DateTimeText(int16_t nSqlType, const void FAR* lpStruct, LPSTR lpszText) {
    SQL_TIMESTAMP_STRUCT ts;
    std::memcpy(&ts, lpStruct, sizeof ts);
    unsigned year = static_cast<uint16_t>(ts.year), month = ts.month, day = ts.day;
    unsigned hour = ts.hour, minute = ts.minute, second = ts.second;
    unsigned long fraction = ts.fraction;
    if (nSqlType == SQL_DATE) {
        hour = minute = second = 0;
        fraction = 0;
    } else if (nSqlType == SQL_TIME) {
        // A time structure holds hour, minute and second in the first fields.
        hour = year;
        minute = month;
        second = day;
        year = month = day = 0;
        fraction = 0;
    }
    // "%04u-%02u-%02u %02u:%02u:%02u.%06lu" without the runtime's
    // formatting, which would cost more than the fetch; values out of their
    // ranges make a longer text, which is cut to the field.
    char text[64];
    char* p = text;
    auto put = [&p](unsigned long value, int width) {
        char digits[20];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        for (; width > n; --width)
            *p++ = '0';
        while (n > 0)
            *p++ = digits[--n];
    };
    put(year, 4);
    *p++ = '-';
    put(month, 2);
    *p++ = '-';
    put(day, 2);
    *p++ = ' ';
    put(hour, 2);
    *p++ = ':';
    put(minute, 2);
    *p++ = ':';
    put(second, 2);
    *p++ = '.';
    put(fraction / 1000, 6);
    std::memcpy(lpszText, text, DATETIME_TEXT - 1);
    lpszText[DATETIME_TEXT - 1] = '\0';
}

SQLDRV_API BINDCOLUMN(HSQLSTMT hstmt, UINT nCol, LPVOID pField, LONG FAR* plLength) {
    TOdbcDriver& d = Driver();
    SetContext(hstmt, d.ctxDbc);
    if (!hstmt || !pField || !plLength) return SIF_INVALID_HANDLE;
    if (!d.pBindings) return SIF_NOT_LOADED;

    TOdbcColBind* table = FindBinding(hstmt);
    if (!table) {
        int16_t status = 0;
        table = new TOdbcColBind(hstmt, status);
        if (!table) return SIF_NO_MEMORY;
        if (status != 0 || d.pBindings->insert(table) < 0) {
            delete table;
            return SIF_NO_MEMORY;
        }
    }
    TColumnDesc* desc = nullptr;
    int16_t result = FindColumn(hstmt, nCol, &desc);
    if (result != SIF_OK) return result;

    TBoundColumn* col = table->Find(nCol);
    BOOL isNew = col == nullptr;
    if (isNew) {
        col = static_cast<TBoundColumn*>(OdbcAlloc(sizeof(TBoundColumn)));
        if (!col) return SIF_NO_MEMORY;
        std::memset(col, 0, sizeof *col);
        col->nCol = nCol;
    }
    auto drop = [&](LPSTR buffer) {
        OdbcFree(buffer);
        if (isNew) OdbcFree(col);
    };

    TStmtDesc* stmtDesc = FindDescription(hstmt);
    const TCharset charset = stmtDesc ? stmtDesc->charset : CHARSET_ANSI;
    SQLSMALLINT cType = CTypeOf(desc->nType, desc->nSqlType);
    LONG cbField = 0;
    SQLLEN cbBuffer;
    switch (desc->nType) {
    case SQLCOL_DECIMAL:
        cbBuffer = static_cast<SQLLEN>(desc->nPrecision) + kDecimalSlack;
        break;
    case SQLCOL_DATETIME:
    case SQLCOL_DATE:
    case SQLCOL_TIME:
        cbBuffer = kStructBuffer;
        break;
    case SQLCOL_LONG:
    case SQLCOL_INTEGER:
        // Read whole, so that a value the field cannot hold is seen.
        cType = SQL_C_SBIGINT;
        cbBuffer = sizeof col->nInteger;
        break;
    default:
        cbBuffer = desc->lWidth < 0 ? 0 : desc->lWidth;
        if (cbBuffer > kMaxBindSize) cbBuffer = kMaxBindSize;
        cbField = static_cast<LONG>(cbBuffer);
        // A text in UTF-8 takes up to four bytes a character before it is
        // ANSI text in the host's field.
        if (cType == SQL_C_CHAR && charset == CHARSET_UTF8 && cbBuffer > 0)
            cbBuffer = (cbBuffer - 1) * static_cast<SQLLEN>(SourceCharBytes(charset)) + 1;
        break;
    }
    const BOOL ownBuffer = desc->nType == SQLCOL_DECIMAL ||
                           (desc->nType >= SQLCOL_DATETIME && desc->nType <= SQLCOL_TIME) ||
                           (cbField > 0 && cbBuffer > static_cast<SQLLEN>(cbField));
    LPSTR buffer = nullptr;
    SQLPOINTER target = pField;
    if (ownBuffer) {
        buffer = static_cast<LPSTR>(OdbcAlloc(static_cast<size_t>(cbBuffer)));
        if (!buffer) {
            drop(nullptr);
            return SIF_NO_MEMORY;
        }
        std::memset(buffer, 0, static_cast<size_t>(cbBuffer));
        target = buffer;
    } else if (desc->nType == SQLCOL_LONG || desc->nType == SQLCOL_INTEGER) {
        target = &col->nInteger;
    }

    d.bErrorFetched = FALSE;
    result = MapReturn(Odbc().BindCol(StmtOf(hstmt), static_cast<SQLUSMALLINT>(nCol), cType, target,
                                      cbBuffer, &col->cbIndicator));
    if (result != SIF_OK) {
        drop(buffer);
        return result;
    }
    if (isNew && !table->Append(col)) {
        // ODBC must not keep writing into what is freed here.
        Odbc().BindCol(StmtOf(hstmt), static_cast<SQLUSMALLINT>(nCol), SQL_C_DEFAULT, nullptr, 0,
                       nullptr);
        drop(buffer);
        return SIF_NO_MEMORY;
    }
    // A column bound again drops its earlier buffer, which ODBC no longer
    // writes into.
    OdbcFree(col->lpBuffer);
    col->nType = desc->nType;
    col->nSqlType = desc->nSqlType;
    col->nPrecision = desc->nPrecision;
    col->nScale = desc->nScale;
    col->lpField = static_cast<LPSTR>(pField);
    col->plLength = plLength;
    col->lpBuffer = buffer;
    col->cbBuffer = cbBuffer;
    col->charset = cType == SQL_C_CHAR && desc->nType != SQLCOL_DECIMAL ? charset : CHARSET_ANSI;
    col->cbField = cbField;
    return SIF_OK;
}

SQLDRV_API GETNEXT(HSQLSTMT hstmt) {
    TOdbcDriver& d = Driver();
    SetContext(hstmt, d.ctxDbc);
    d.bErrorFetched = FALSE;
    if (!StmtOf(hstmt)) return SIF_INVALID_HANDLE;
    int16_t result = MapReturn(Odbc().Fetch(StmtOf(hstmt)));
    if (result != SIF_OK) return result;
    TOdbcColBind* table = FindBinding(hstmt);
    if (!table) return SIF_OK;

    // The row fails with the first integer out of range; the other values
    // still arrive.
    UINT count = table->Count();
    for (UINT i = 0; i < count; ++i) {
        TBoundColumn* col = table->At(i);
        const BOOL isNull = col->cbIndicator == SQL_NULL_DATA;
        *col->plLength = HostLength(col->cbIndicator);
        switch (col->nType) {
        case SQLCOL_DECIMAL:
            if (!isNull) ConvertDecimal(col);
            break;
        case SQLCOL_LONG:
        case SQLCOL_INTEGER:
            if (isNull) break;
            *col->plLength = col->nType == SQLCOL_LONG ? 4 : 2;
            if (!StoreInteger(col->nType, col->nInteger, col->lpField) && result == SIF_OK)
                result = IntegerOutOfRange(hstmt, col->nCol, col->nInteger);
            break;
        case SQLCOL_DATETIME:
        case SQLCOL_DATE:
        case SQLCOL_TIME:
            // A NULL date leaves an empty field, never the last row's value.
            std::memset(col->lpField, 0, DATETIME_TEXT);
            if (!isNull) DateTimeText(col->nSqlType, col->lpBuffer, col->lpField);
            break;
        default:
            if (!isNull && col->charset != CHARSET_ANSI) ConvertText(col);
            break;
        }
    }
    return result;
}
