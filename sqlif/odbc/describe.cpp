// The description of a statement's result set, built once after its
// execution, and the column queries answered from it.
#include <cstring>

#include "charset.h"
#include "odbcint.h"

namespace {

const ccIndex kDescriptionLimit = 10;
const SQLSMALLINT kNameBuffer = 101;
// A text width no 16-bit buffer size can carry.
const LONG kWidestText = 65534;

// A linear search by statement cell. BuildDescription removes the old entry before adding one, so
// a statement has at most one.
ccIndex DescriptionIndex(HSQLSTMT hstmt) {
    TNSCollection* descriptions = Driver().pDescriptions;
    if (!descriptions) return -1;
    for (ccIndex i = 0; i < descriptions->getCount(); ++i)
        if (static_cast<TStmtDesc*>(descriptions->at(i))->hstmt == hstmt) return i;
    return -1;
}

// Also used on an array that is only partly filled. The names not yet reached are null there, so
// OdbcFree must accept null.
void FreeColumns(TColumnDesc FAR* pCols, UINT nCols) {
    if (!pCols) return;
    for (UINT i = 0; i < nCols; ++i)
        OdbcFree(pCols[i].lpszName);
    OdbcFree(pCols);
}

} // namespace

// Columns count from 1, so column 3 is pCols[2]. A statement without a description gives
// SIF_NO_DATA, while a number out of range gives SIF_INVALID_COLUMN. The returned pointer belongs
// to the description and dies with it in RemoveDescription.
int16_t FindColumn(HSQLSTMT hstmt, UINT nCol, TColumnDesc FAR* FAR* ppCol) {
    *ppCol = nullptr;
    TStmtDesc* desc = FindDescription(hstmt);
    if (!desc) return SIF_NO_DATA;
    if (nCol == 0 || nCol > desc->nCols) return SIF_INVALID_COLUMN;
    *ppCol = &desc->pCols[nCol - 1];
    return SIF_OK;
}

void MapSqlType(int16_t nSqlType, SQLULEN precision, UINT FAR* pnType, LONG FAR* plWidth) {
    // A precision whose width P + 1 no 32-bit width holds is no real size.
    LONG textWidth = precision >= 0x7FFFFFFFu ? kWidestText : static_cast<LONG>(precision + 1);
    UINT type;
    LONG width;
    switch (nSqlType) {
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_LONGVARBINARY:
        type = SQLCOL_VARTEXT;
        width = textWidth;
        break;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        type = SQLCOL_DECIMAL;
        width = static_cast<LONG>((precision & 0xFFFF) / 2 + 1);
        break;
    case SQL_INTEGER:
    case SQL_BIGINT:
        type = SQLCOL_LONG;
        width = 4;
        break;
    case SQL_SMALLINT:
    case SQL_TINYINT:
        type = SQLCOL_INTEGER;
        width = 2;
        break;
    case SQL_BIT:
        // Read as a 16-bit integer, which needs its two bytes.
        type = SQLCOL_INTEGER;
        width = textWidth < 2 ? 2 : textWidth;
        break;
    case SQL_REAL:
        type = SQLCOL_FLOAT;
        width = 4;
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        type = SQLCOL_DOUBLE;
        width = 8;
        break;
    case SQL_TIMESTAMP:
        type = SQLCOL_DATETIME;
        width = DATETIME_TEXT;
        break;
    case SQL_DATE:
        type = SQLCOL_DATE;
        width = DATETIME_TEXT;
        break;
    case SQL_TIME:
        type = SQLCOL_TIME;
        width = DATETIME_TEXT;
        break;
    default: // SQL_CHAR, SQL_BINARY, SQL_VARBINARY and the types not named
        type = SQLCOL_FIXEDTEXT;
        width = textWidth;
        break;
    }
    if (pnType) *pnType = type;
    if (plWidth) *plWidth = width;
}

TStmtDesc FAR* FindDescription(HSQLSTMT hstmt) {
    ccIndex i = DescriptionIndex(hstmt);
    return i < 0 ? nullptr : static_cast<TStmtDesc*>(Driver().pDescriptions->at(i));
}

// Takes the entry out of the list, then frees the columns before the record that points to them.
// Column pointers obtained from FindColumn are invalid afterwards.
void RemoveDescription(HSQLSTMT hstmt) {
    ccIndex i = DescriptionIndex(hstmt);
    if (i < 0) return;
    TNSCollection* descriptions = Driver().pDescriptions;
    auto* desc = static_cast<TStmtDesc*>(descriptions->at(i));
    descriptions->atRemove(i);
    FreeColumns(desc->pCols, desc->nCols);
    OdbcFree(desc);
}

int16_t BuildDescription(HSQLSTMT hstmt, HSQLDBC hdbc) {
    TOdbcDriver& d = Driver();
    RemoveDescription(hstmt);
    SQLHSTMT stmt = StmtOf(hstmt);
    SQLSMALLINT count = 0;
    SQLRETURN rc = Odbc().NumResultCols(stmt, &count);
    if (!SQL_SUCCEEDED(rc)) return MapReturn(rc);
    UINT nCols = count > 0 ? static_cast<UINT>(count) : 0;

    // A statement without result columns has an empty description.
    TColumnDesc* cols = nullptr;
    if (nCols > 0) {
        cols = static_cast<TColumnDesc*>(OdbcAlloc(nCols * sizeof(TColumnDesc)));
        if (!cols) return SIF_NO_MEMORY;
        std::memset(cols, 0, nCols * sizeof(TColumnDesc));
    }
    for (UINT c = 0; c < nCols; ++c) {
        // Room for 100 characters of the source's character set.
        SQLCHAR name[(kNameBuffer - 1) * 4 + 1] = {};
        SQLSMALLINT cbName = 0, sqlType = 0, scale = 0, nullable = 0;
        SQLULEN precision = 0;
        const auto cbMax =
            static_cast<SQLSMALLINT>((kNameBuffer - 1) * SourceCharBytes(CharsetOf(hdbc)) + 1);
        rc = Odbc().DescribeCol(stmt, static_cast<SQLUSMALLINT>(c + 1), name, cbMax, &cbName,
                                &sqlType, &precision, &scale, &nullable);
        // A name cut to 100 characters still describes the column.
        if (!SQL_SUCCEEDED(rc)) {
            FreeColumns(cols, nCols);
            return MapReturn(rc);
        }
        name[sizeof name - 1] = '\0';
        char ansi[kNameBuffer];
        ToAnsi(CharsetOf(hdbc), reinterpret_cast<LPSTR>(name),
               std::strlen(reinterpret_cast<LPSTR>(name)), ansi, sizeof ansi);
        TColumnDesc& col = cols[c];
        col.lpszName = OdbcCopyText(ansi);
        if (!col.lpszName) {
            FreeColumns(cols, nCols);
            return SIF_NO_MEMORY;
        }
        MapSqlType(sqlType, precision, &col.nType, &col.lWidth);
        col.nSqlType = sqlType;
        col.nPrecision = static_cast<UINT>(precision & 0xFFFF);
        col.nScale = static_cast<UINT>(scale);
    }

    if (!d.pDescriptions) {
        d.pDescriptions = new TNSCollection(kDescriptionLimit, kDescriptionLimit);
        if (d.pDescriptions) d.pDescriptions->shouldDelete = FALSE;
    }
    auto* desc = static_cast<TStmtDesc*>(OdbcAlloc(sizeof(TStmtDesc)));
    if (!d.pDescriptions || !desc) {
        OdbcFree(desc);
        FreeColumns(cols, nCols);
        return SIF_NO_MEMORY;
    }
    desc->hstmt = hstmt;
    desc->nCols = nCols;
    desc->pCols = cols;
    desc->charset = CharsetOf(hdbc);
    if (d.pDescriptions->insert(desc) < 0) {
        OdbcFree(desc);
        FreeColumns(cols, nCols);
        return SIF_NO_MEMORY;
    }
    return SIF_OK;
}

// Asks ODBC directly instead of reading the stored description, so it does not depend on
// BuildDescription having run. The caller's count is written only on success.
SQLDRV_API GETNUMCOLS(HSQLSTMT hstmt, UINT FAR* pnCols) {
    SetContext(hstmt, Driver().ctxDbc);
    Driver().bErrorFetched = FALSE;
    if (!StmtOf(hstmt) || !pnCols) return SIF_INVALID_HANDLE;
    SQLSMALLINT count = 0;
    int16_t result = MapReturn(Odbc().NumResultCols(StmtOf(hstmt), &count));
    if (result == SIF_OK) *pnCols = count > 0 ? static_cast<UINT>(count) : 0;
    return result;
}

SQLDRV_API GETCOLNAME(HSQLSTMT hstmt, UINT nCol, LPSTR lpszName, UINT cbName) {
    TColumnDesc* col = nullptr;
    int16_t result = FindColumn(hstmt, nCol, &col);
    if (result != SIF_OK) return result;
    // A size of 0 only checks that the column exists, which is why it comes before the test of the
    // pointer.
    if (cbName == 0) return SIF_OK;
    if (!lpszName) return SIF_INVALID_HANDLE;
    // A qualified name answers with its last part.
    LPCSTR name = std::strrchr(col->lpszName, '.');
    // "ORDERS.ID" answers "ID"; a name without a point is returned whole.
    name = name ? name + 1 : col->lpszName;
    std::strncpy(lpszName, name, cbName);
    // strncpy writes no terminator when the name fills the buffer.
    lpszName[cbName - 1] = '\0';
    return SIF_OK;
}

// One field of a described column into the caller's cell.
template <class T, class F>
static int16_t ColumnField(HSQLSTMT hstmt, UINT nCol, T FAR* out, F TColumnDesc::*field) {
    // The member pointer chooses the field, so the four queries below share the same checks in the
    // same order: the column first, then the caller's pointer.
    TColumnDesc* col = nullptr;
    int16_t result = FindColumn(hstmt, nCol, &col);
    if (result != SIF_OK) return result;
    if (!out) return SIF_INVALID_HANDLE;
    *out = T(col->*field);
    return SIF_OK;
}

// Gives the number from MapSqlType, not the ODBC type code.
SQLDRV_API GETCOLTYPE(HSQLSTMT hstmt, UINT nCol, UINT FAR* pnType) {
    return ColumnField(hstmt, nCol, pnType, &TColumnDesc::nType);
}

SQLDRV_API GETCOLWIDTH(HSQLSTMT hstmt, UINT nCol, LONG FAR* plWidth) {
    return ColumnField(hstmt, nCol, plWidth, &TColumnDesc::lWidth);
}

SQLDRV_API GETCOLPRECISION(HSQLSTMT hstmt, UINT nCol, UINT FAR* pnPrecision) {
    return ColumnField(hstmt, nCol, pnPrecision, &TColumnDesc::nPrecision);
}

SQLDRV_API GETCOLSCALE(HSQLSTMT hstmt, UINT nCol, UINT FAR* pnScale) {
    return ColumnField(hstmt, nCol, pnScale, &TColumnDesc::nScale);
}
