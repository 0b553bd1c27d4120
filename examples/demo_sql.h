// The sample host's SQL demonstration: loads an SQL script into a SQLite
// file behind the data source TABDEMO, connects to it through the ODBC
// interface object (GETSQLIFOBJECT), and prints the rows of each statement
// that has result columns, every value rendered by the formatting engine
// with a format for its column type.
//
// The data source is the host's own: an odbc.ini in the Windows directory
// (ODBCINI), naming the SQLite ODBC driver by its path.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <doformat.h>
#include <sqlif.h>

#include "demo_report.h"

namespace demosql {

// The script's statements: split at semicolons outside quotes, comments
// ("--" to the end of the line) left out.
inline std::vector<std::string> SplitScript(const std::string& script) {
    std::vector<std::string> statements;
    std::string current;
    char quote = 0;
    for (size_t i = 0; i < script.size(); ++i) {
        char c = script[i];
        if (quote) {
            current += c;
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
            current += c;
        } else if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
            while (i < script.size() && script[i] != '\n')
                ++i;
            current += ' ';
        } else if (c == ';') {
            statements.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    statements.push_back(current);
    std::vector<std::string> kept;
    for (std::string& s : statements)
        if (s.find_first_not_of(" \t\r\n") != std::string::npos) kept.push_back(s);
    return kept;
}

// The format of amounts; the host may take another from its format store.
inline std::string& AmountFormat() {
    static std::string format = "#,##0.00;[red]-#,##0.00";
    return format;
}

// The format of each interface column type.
inline LPCSTR FormatOf(UINT nType) {
    switch (nType) {
    case FMT_DECIMAL:
    case FMT_FLOAT:
    case FMT_DOUBLE:
        return AmountFormat().c_str();
    case FMT_LONG:
    case FMT_INTEGER:
        return "#,##0";
    case FMT_DATETIME:
        return "dd-mmm-yyyy hh:mm:ss";
    case FMT_DATE:
        return "dddd, mmmm d, yyyy";
    case FMT_TIME:
        return "hh:mm:ss";
    default:
        return nullptr;
    }
}

struct Column {
    char szName[64];
    UINT nType;
    LONG lWidth;
    UINT nPrecision;
    UINT nScale;
    std::vector<char> field;
    LONG lLength;
};

inline BOOL IsNumber(UINT nType) { return nType >= FMT_DECIMAL && nType <= FMT_DOUBLE; }

// Reads the statement's rows into *table, each value rendered by the engine
// with its column's format (numbers flush right, red where the format says),
// telling progress(rows) every 25 rows; prints the first rows in aligned
// columns and the count.  The result of the last call.
inline int16_t FetchRows(FILE* out, TSqlIF& sql, HSQLSTMT hstmt, UINT nCols,
                         demoreport::Table* table, const std::function<void(size_t)>& progress) {
    TDoFormat* engine = _GetDoFormatPtr();
    std::vector<Column> cols(nCols);
    demoreport::Table got;
    for (UINT c = 0; c < nCols; ++c) {
        Column& col = cols[c];
        sql.GetColName(hstmt, c + 1, col.szName, sizeof col.szName);
        sql.GetColType(hstmt, c + 1, &col.nType);
        sql.GetColWidth(hstmt, c + 1, &col.lWidth);
        sql.GetColPrecision(hstmt, c + 1, &col.nPrecision);
        sql.GetColScale(hstmt, c + 1, &col.nScale);
        col.field.assign(static_cast<size_t>(col.lWidth > 0 ? col.lWidth : 1) + 1, '\0');
        int16_t result = sql.BindColumn(hstmt, c + 1, col.field.data(), &col.lLength);
        if (result != 0) return result;
        got.headings.push_back(col.szName);
        got.numeric.push_back(IsNumber(col.nType));
    }
    int16_t result;
    char text[512];
    while ((result = sql.GetNext(hstmt)) == 0) {
        std::vector<demoreport::Cell>& row = got.rows.emplace_back();
        for (Column& col : cols) {
            demoreport::Cell cell;
            if (col.lLength == -3) {
                cell.text = "-";
            } else if (LPCSTR format = FormatOf(col.nType)) {
                TDecimalData decimal = {reinterpret_cast<BYTE*>(col.field.data()),
                                        static_cast<uint16_t>(col.nPrecision),
                                        static_cast<uint16_t>(col.nScale)};
                const void* value = col.nType == FMT_DECIMAL ? static_cast<const void*>(&decimal)
                                                             : col.field.data();
                engine->FormatData(static_cast<int16_t>(col.nType), value, text, format);
                cell.text = text;
                int16_t flags = 0;
                engine->GetOutputDetails(&flags, nullptr, nullptr);
                cell.red = (flags & FMT_OUT_RED) != 0;
            } else {
                cell.text = col.field.data();
            }
            row.push_back(cell);
        }
        if (progress && got.rows.size() % 25 == 0) progress(got.rows.size());
    }
    if (progress) progress(got.rows.size());

    const size_t shown = std::min<size_t>(got.rows.size(), 8);
    std::vector<size_t> widths(nCols, 0);
    for (UINT c = 0; c < nCols; ++c) {
        widths[c] = got.headings[c].size();
        for (size_t r = 0; r < shown; ++r)
            widths[c] =
                std::max(widths[c], got.rows[r][c].text.size() + (got.rows[r][c].red ? 6 : 0));
    }
    auto line = [&](const std::vector<std::string>& texts) {
        for (UINT c = 0; c < nCols; ++c)
            std::fprintf(out, IsNumber(cols[c].nType) ? "  %*s" : "  %-*s",
                         static_cast<int>(widths[c]), texts[c].c_str());
        std::fprintf(out, "\n");
    };
    line(got.headings);
    for (size_t r = 0; r < shown; ++r) {
        std::vector<std::string> texts;
        for (const demoreport::Cell& cell : got.rows[r])
            texts.push_back(cell.red ? cell.text + " (red)" : cell.text);
        line(texts);
    }
    if (got.rows.size() > shown) std::fprintf(out, "  ... %zu rows in all\n", got.rows.size());
    if (table) *table = std::move(got);
    return result == -3 ? 0 : result;
}

// Runs the script at lpszScript on a fresh SQLite file in the Windows
// directory and prints what its queries return; the last query's rows go
// to *last when given.  0, or the first failing code of the SQL interface
// (its message printed).
inline int16_t DemoSqlTable(FILE* out, LPCSTR lpszScript, demoreport::Table* last = nullptr,
                            const std::function<void(size_t)>& progress = nullptr) {
    std::ifstream in(lpszScript ? lpszScript : "");
    if (!in) {
        std::fprintf(out, "SQL demo: the script %s cannot be read\n", lpszScript ? lpszScript : "");
        return -1;
    }
    std::stringstream script;
    script << in.rdbuf();

    char windir[260];
    GetWindowsDirectory(windir, sizeof windir);
    const std::string dir = windir;
    const char* driver = std::getenv("KJ_SQLITE_ODBC_DRIVER");
    const std::string database = dir + "/tabdemo.db";
    std::remove(database.c_str());
    {
        std::ofstream ini(dir + "/odbc.ini");
        ini << "[TABDEMO]\nDescription=Tabulon sample orders\nDriver="
            << (driver && *driver ? driver : "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so")
            << "\nDatabase=" << database << "\n";
    }
    setenv("ODBCINI", (dir + "/odbc.ini").c_str(), 1);

    TSqlIF* sql = nullptr;
    int16_t result = GETSQLIFOBJECT(SQLIF_ODBC, &sql);
    if (result != 0 || !sql) {
        std::fprintf(out, "SQL demo: no ODBC interface object (%d)\n", result);
        return result;
    }
    std::fprintf(out, "SQL demo: %s through KJ_ODBC, data source TABDEMO (SQLite)\n", lpszScript);
    HSQLDBC hdbc = nullptr;
    HSQLSTMT hstmt = nullptr;
    char connect[] = "DSN=TABDEMO";
    ConnectInfo info = {connect};
    auto fail = [&](const char* what, int16_t code) {
        LPSTR msg = nullptr;
        int16_t err = 0;
        LONG dbErr = 0;
        sql->GetSQLError(&msg, &err, &dbErr);
        std::fprintf(out, "SQL demo: %s failed (%d): %s\n", what, code, msg ? msg : "");
        return code;
    };
    if ((result = sql->AllocDbc(&hdbc)) != 0) return fail("AllocDbc", result);
    if ((result = sql->Connect(&info, hdbc)) != 0) {
        fail("Connect", result);
    } else if ((result = sql->AllocStmt(&hstmt)) != 0) {
        fail("AllocStmt", result);
    } else {
        for (const std::string& statement : SplitScript(script.str())) {
            result = sql->ExecuteSQL(hdbc, statement.c_str(), hstmt);
            if (result != 0) {
                fail("ExecuteSQL", result);
                break;
            }
            UINT nCols = 0;
            sql->GetNumCols(hstmt, &nCols);
            if (nCols > 0 && (result = FetchRows(out, *sql, hstmt, nCols, last, progress)) != 0) {
                fail("GetNext", result);
                break;
            }
            sql->EndSQL(hstmt);
        }
        sql->EndSQL(hstmt);
        sql->FreeStmt(&hstmt);
    }
    sql->Disconnect(hdbc);
    sql->FreeDbc(&hdbc);
    TERMINATEALLSQLIFOBJECTS();
    return result;
}

} // namespace demosql
