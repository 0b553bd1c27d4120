// GETNEXT over 100 000 rows of an SQLite table (integers, doubles,
// decimals, text, timestamps) beside a bare SQLFetch loop with the same
// bindings, alone and with the same conversions of each row, and GetNext
// through the interface object with the trace log off and on.  Each
// iteration runs the query and fetches every row.
//
// SQLite's driver reports DECIMAL columns as text; the driver's table of
// ODBC calls describes that column as DECIMAL(12,2), so its values take
// the road of packed decimals.
#include <charset.h>
#include <hostapp.h>
#include <odbcint.h>
#include <packed.h>
#include <sqlif.h>
#include <win16test.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// Must equal the limit written in the INSERT statement below, or the row checks stop the run.
const int kRows = 100000;
// The order of the columns matters: the bindings go by position, and DecimalApi picks out amount
// as column 3.
const char kSelect[] = "SELECT n, x, amount, name, stamp FROM rows";

std::string SqliteDriver() {
    const char* path = std::getenv("KJ_SQLITE_ODBC_DRIVER");
    return path && *path ? path : "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
}

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "odbc_bench: %s failed\n", what);
        std::exit(1);
    }
}

// The decimal column as a DECIMAL(12,2).
const TOdbcApi& DecimalApi() {
    // A copy of the driver manager's table with one entry replaced. It is static because
    // SetOdbcApi is handed its address and the driver goes on calling through it.
    static TOdbcApi api = [] {
        TOdbcApi t = DriverManagerApi();
        // The lambda captures nothing, which is what lets it be stored as a plain function
        // pointer. It therefore calls DriverManagerApi() afresh to reach the real function.
        t.DescribeCol = [](SQLHSTMT s, SQLUSMALLINT col, SQLCHAR* name, SQLSMALLINT max,
                           SQLSMALLINT* len, SQLSMALLINT* type, SQLULEN* precision,
                           SQLSMALLINT* scale, SQLSMALLINT* nullable) -> SQLRETURN {
            SQLRETURN rc = DriverManagerApi().DescribeCol(s, col, name, max, len, type, precision,
                                                          scale, nullable);
            // The real call runs first, so name, length and nullability are the driver's own; only
            // a successful description of column 3 is altered. The test looks at the position
            // alone, so it would alter the third column of any other query too.
            if (SQL_SUCCEEDED(rc) && col == 3) {
                *type = SQL_DECIMAL;
                *precision = 12;
                *scale = 2;
            }
            return rc;
        };
        return t;
    }();
    return api;
}

void TraceSettings(bool on) {
    // Both branches write the file, so settings from an earlier benchmark don't carry over into
    // the next.
    if (on)
        win16test::WriteFile("tabulon.ini", "[Tabulon]\nTraceFileName=" + win16test::WindowsDir() +
                                                "/trace.log\nTraceLevel=0\n");
    else
        win16test::WriteFile("tabulon.ini", "[Tabulon]\n");
}

// The table, made once per run in a private Windows directory, and the
// driver connected to it.
struct BenchDb {
    // The table is filled through plain ODBC calls on a connection of its own, which is closed
    // before the driver under test starts. Only then is the altered call table installed and the
    // second connection opened.
    BenchDb() {
        win16test::Reset();
        app = new THostApp("ODBCBENCH", GetModuleHandle(nullptr), 0, "", 1);
        const std::string dir = win16test::WindowsDir();
        win16test::WriteFile("odbc.ini", "[KJ_BENCH]\nDriver=" + SqliteDriver() +
                                             "\nDatabase=" + dir + "/bench.db\n");
        setenv("ODBCINI", (dir + "/odbc.ini").c_str(), 1);

        SQLHENV env;
        SQLHDBC dbc;
        SQLHSTMT stmt;
        SQLAllocEnv(&env);
        SQLAllocConnect(env, &dbc);
        Check(SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, (SQLCHAR*)"DSN=KJ_BENCH", SQL_NTS,
                                             nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)),
              "connecting");
        SQLAllocStmt(dbc, &stmt);
        // Row i = 250 gets n 250, x 125, amount 2.5, "name 250" and a stamp 9250 seconds after the
        // start of 2000, which is 2000-01-01 02:34:10.
        for (const char* sql : {
                 "CREATE TABLE rows (n INTEGER, x DOUBLE, amount DECIMAL(12,2), name VARCHAR(20), "
                 "stamp TIMESTAMP)",
                 "INSERT INTO rows WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                 "WHERE i < 100000) SELECT i, i * 0.5, i / 100.0, 'name ' || i, "
                 "datetime(946684800 + i * 37, 'unixepoch') FROM c",
             }) {
            Check(SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)sql, SQL_NTS)), sql);
            // Closing keeps the statement allocated, so the next SQL text can run on it.
            SQLFreeStmt(stmt, SQL_CLOSE);
        }
        SQLFreeStmt(stmt, SQL_DROP);
        SQLDisconnect(dbc);
        SQLFreeConnect(dbc);
        SQLFreeEnv(env);

        // Installed before INITIALIZEDLL, so that all the driver's work from its start onwards
        // goes through this table.
        SetOdbcApi(&DecimalApi());
        Check(INITIALIZEDLL() == 0, "INITIALIZEDLL");
        Check(ALLOCDBC(&hdbc) == 0, "ALLOCDBC");
        static char text[] = "DSN=KJ_BENCH";
        info.lpszConnectString = text;
        Check(CONNECT(&info, hdbc) == 0, "CONNECT");
        Check(ALLOCSTMT(&hstmt) == 0, "ALLOCSTMT");
    }

    // One pass: the query, its bindings and every row through the fetch.
    template <class Next> int Pass(Next next) {
        // The caller supplies the fetch, so GETNEXT and the interface object run under the same
        // query and bindings. Any nonzero result ends the loop, an error as well as the end of the
        // rows; comparing the returned count with kRows tells the two apart. ENDSQL then frees
        // hstmt for the next pass.
        Check(EXECUTESQL(hdbc, kSelect, hstmt) == 0, "EXECUTESQL");
        BINDCOLUMN(hstmt, 1, &n, &len[0]);
        BINDCOLUMN(hstmt, 2, &x, &len[1]);
        BINDCOLUMN(hstmt, 3, amount, &len[2]);
        BINDCOLUMN(hstmt, 4, name, &len[3]);
        BINDCOLUMN(hstmt, 5, stamp, &len[4]);
        int rows = 0;
        while (next() == 0)
            ++rows;
        ENDSQL(hstmt);
        return rows;
    }

    THostApp* app;
    HSQLDBC hdbc = nullptr;
    HSQLSTMT hstmt = nullptr;
    ConnectInfo info{};
    LONG n;
    double x;
    // Twelve digits and a sign take 13 half bytes, hence 7 bytes.
    BYTE amount[7];
    char name[21];
    char stamp[27];
    LONG len[5];
};

BenchDb& Db() {
    static BenchDb db;
    return db;
}

// The bare loop binds as GETNEXT binds: integers whole, the decimal as
// text of its precision and more, the name in room for UTF-8, the stamp as
// ODBC's structure.
struct BareLoop {
    SQLBIGINT n;
    double x;
    char amount[12 + 8];
    char name[20 * 4 + 1];
    SQL_TIMESTAMP_STRUCT stamp;
    SQLLEN len[5];

    template <class Row> int Pass(SQLHSTMT stmt, Row row) {
        // Prepared and executed, as EXECUTESQL runs it.
        Check(SQL_SUCCEEDED(SQLPrepare(stmt, (SQLCHAR*)kSelect, SQL_NTS)), "SQLPrepare");
        Check(SQL_SUCCEEDED(SQLExecute(stmt)), "SQLExecute");
        SQLBindCol(stmt, 1, SQL_C_SBIGINT, &n, sizeof n, &len[0]);
        SQLBindCol(stmt, 2, SQL_C_DOUBLE, &x, sizeof x, &len[1]);
        SQLBindCol(stmt, 3, SQL_C_CHAR, amount, sizeof amount, &len[2]);
        SQLBindCol(stmt, 4, SQL_C_CHAR, name, sizeof name, &len[3]);
        SQLBindCol(stmt, 5, SQL_C_TIMESTAMP, &stamp, sizeof stamp, &len[4]);
        int rows = 0;
        while (SQL_SUCCEEDED(SQLFetch(stmt))) {
            row();
            ++rows;
        }
        SQLFreeStmt(stmt, SQL_CLOSE);
        return rows;
    }
};

template <class Row> void BareFetch(benchmark::State& state, Row row) {
    BenchDb& db = Db();
    SQLHSTMT stmt;
    SQLAllocStmt(DbcOf(db.hdbc), &stmt);
    BareLoop loop;
    for (auto _ : state) {
        Check(loop.Pass(stmt, [&] { row(loop); }) == kRows, "the bare fetch's rows");
        benchmark::DoNotOptimize(loop.stamp);
    }
    SQLFreeStmt(stmt, SQL_DROP);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_BareSQLFetch(benchmark::State& state) {
    BareFetch(state, [](BareLoop&) {});
}
BENCHMARK(BM_BareSQLFetch)->Unit(benchmark::kMillisecond);

// The bare loop with what GETNEXT does to each row: the host's lengths, the
// integer checked into its field, the decimal packed, the name as ANSI text
// and the stamp as text.
void BM_BareSQLFetchAndConversions(benchmark::State& state) {
    BenchDb& db = Db();
    BareFetch(state, [&](BareLoop& l) {
        for (int i = 0; i < 5; ++i)
            db.len[i] = l.len[i] == SQL_NULL_DATA ? -3 : static_cast<LONG>(l.len[i]);
        StoreInteger(SQLCOL_LONG, l.n, &db.n);
        l.amount[sizeof l.amount - 1] = '\0';
        PackDecimalText(l.amount, db.amount, 12, 2);
        db.len[3] = static_cast<LONG>(
            ToAnsi(CHARSET_UTF8, l.name, static_cast<size_t>(l.len[3]), db.name, sizeof db.name));
        DateTimeText(SQL_TIMESTAMP, &l.stamp, db.stamp);
        benchmark::DoNotOptimize(db.amount);
    });
}
BENCHMARK(BM_BareSQLFetchAndConversions)->Unit(benchmark::kMillisecond);

void BM_GetNext(benchmark::State& state) {
    BenchDb& db = Db();
    for (auto _ : state) {
        int rows = db.Pass([&] { return GETNEXT(db.hstmt); });
        Check(rows == kRows, "GETNEXT's rows");
        benchmark::DoNotOptimize(db.amount);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GetNext)->Unit(benchmark::kMillisecond);

// GetNext through an interface object bound to this driver, traced or not.
void GetNextThroughInterface(benchmark::State& state, bool traced) {
    BenchDb& db = Db();
    // The order matters: existing objects are ended first, then the settings are written, and then
    // GETSQLIFOBJECT reads them. With an object still alive, the earlier trace setting could stay
    // in use.
    TERMINATEALLSQLIFOBJECTS();
    TraceSettings(traced);
    TSqlIF* none = nullptr;
    GETSQLIFOBJECT(SQLIF_UNIFY, &none); // takes up the trace log
    int16_t status = 0;
    TSqlIF object(SQLIF_UNIFY, status);
    // GETNEXT is linked into this program, so the program's own module stands as the driver
    // library and the entry is filled in by hand.
    object.hDriverLib = GetModuleHandle(nullptr);
    // The step through void (*)() keeps GCC from warning about a cast between unlike function
    // types.
    object.lpfnDriver[SQLDRV_GETNEXT] =
        reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(GETNEXT));
    for (auto _ : state) {
        int rows = db.Pass([&] { return object.GetNext(db.hstmt); });
        Check(rows == kRows, "GetNext's rows");
    }
    object.hDriverLib = 0; // nothing to unload
    // Ends the tracing set up for this run, so that the next benchmark begins without it.
    TERMINATEALLSQLIFOBJECTS();
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_GetNextUntraced(benchmark::State& state) { GetNextThroughInterface(state, false); }
BENCHMARK(BM_GetNextUntraced)->Unit(benchmark::kMillisecond);

void BM_GetNextTraced(benchmark::State& state) { GetNextThroughInterface(state, true); }
BENCHMARK(BM_GetNextTraced)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
