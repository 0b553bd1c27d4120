// COMMITROW inserting 100 000 rows (an integer, a double, a text and a
// timestamp) into an SQLite table, beside a bare prepared INSERT whose
// parameters are bound once, in the same run.  Each iteration empties the
// table and inserts every row in one transaction.
#include <hostapp.h>
#include <odbcint.h>
#include <win16test.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const int kRows = 100000;

// A variable that is set but empty counts as unset, so the default path is used in both cases.
std::string SqliteDriver() {
    const char* path = std::getenv("KJ_SQLITE_ODBC_DRIVER");
    return path && *path ? path : "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
}

// Unlike an assert, this also works in builds that define NDEBUG. It ends the whole run at the
// first failure, so no figures are reported for a half-built table.
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "commitrow_bench: %s failed\n", what);
        std::exit(1);
    }
}

// Holds the connection, the table description and the row buffer that both benchmarks share. The
// steps of the constructor depend on each other: the data source must exist before CONNECT, the
// columns are defined before COMMITTABLE, and ALLOCROW comes last because it takes the finished
// table.
struct BenchDb {
    BenchDb() {
        win16test::Reset();
        app = new THostApp("ROWBENCH", GetModuleHandle(nullptr), 0, "", 1);
        const std::string dir = win16test::WindowsDir();
        win16test::WriteFile("odbc.ini", "[KJ_BENCH]\nDriver=" + SqliteDriver() +
                                             "\nDatabase=" + dir + "/rows.db\n");
        setenv("ODBCINI", (dir + "/odbc.ini").c_str(), 1);
        Check(INITIALIZEDLL() == 0, "INITIALIZEDLL");
        Check(ALLOCDBC(&hdbc) == 0, "ALLOCDBC");
        // ConnectInfo keeps only a pointer to this text, so the array is static and lives as long
        // as info does.
        static char text[] = "DSN=KJ_BENCH";
        info.lpszConnectString = text;
        Check(CONNECT(&info, hdbc) == 0, "CONNECT");
        Check(ALLOCTABLE(hdbc, &table, 4) == 0, "ALLOCTABLE");
        // The sizes 4, 8, 21 and 27 are those of the members of Values, and the column numbers 1
        // to 4 are the ones INSERTFIELD names later. A change to one of these places has to be
        // made in all three.
        Check(DEFINECOLUMN(hdbc, table, 1, "n", 4, 4, 0, 0) == 0, "DEFINECOLUMN n");
        Check(DEFINECOLUMN(hdbc, table, 2, "x", 7, 8, 0, 0) == 0, "DEFINECOLUMN x");
        Check(DEFINECOLUMN(hdbc, table, 3, "name", 2, 21, 0, 0) == 0, "DEFINECOLUMN name");
        Check(DEFINECOLUMN(hdbc, table, 4, "stamp", 8, 27, 0, 0) == 0, "DEFINECOLUMN stamp");
        Check(COMMITTABLE(hdbc, table, "rows") == 0, "COMMITTABLE");
        Check(ALLOCROW(hdbc, table, &row) == 0, "ALLOCROW");
        // The bare statement is allocated on the connection inside hdbc, so both benchmarks write
        // through the same connection to the same table.
        Check(SQL_SUCCEEDED(Odbc().AllocStmt(*static_cast<SQLHDBC*>(hdbc), &bare)), "bare stmt");
    }
    // Takes things down in reverse: the statement, row and table go while the connection is still
    // open, and the application object goes last.
    ~BenchDb() {
        Odbc().FreeStmt(bare, SQL_DROP);
        FREEROW(row);
        FREETABLE(table);
        DISCONNECT(hdbc);
        FREEDBC(&hdbc);
        TERMINATEDLL();
        delete app;
    }
    // Each call uses a statement of its own, so it never disturbs the prepared one in bare. The
    // SQL text also serves as the message if it fails.
    void Run(const char* sql) {
        SQLHSTMT s;
        Odbc().AllocStmt(*static_cast<SQLHDBC*>(hdbc), &s);
        Check(SQL_SUCCEEDED(SQLExecDirect(s, (SQLCHAR*)sql, SQL_NTS)), sql);
        Odbc().FreeStmt(s, SQL_DROP);
    }

    THostApp* app = nullptr;
    HSQLDBC hdbc = nullptr;
    ConnectInfo info{};
    HSQLTABLE table = nullptr;
    HSQLROW row = nullptr;
    SQLHSTMT bare = SQL_NULL_HSTMT;
};

// Built by whichever benchmark runs first, outside its timed loop, and destroyed when the program
// exits.
BenchDb& Db() {
    static BenchDb db;
    return db;
}

// The values of row i.
struct Values {
    LONG n;
    double x;
    char name[21];
    // The text has 26 characters, as in "2000-01-01 00:00:15.000000", and one byte for the
    // terminator.
    char stamp[27];
    // For i = 75 this gives n 75, x 37.5, "name 75" and a stamp ending in 00:00:15, since the
    // seconds are 75 % 60.
    void Set(int i) {
        n = i;
        x = i * 0.5;
        std::snprintf(name, sizeof name, "name %d", i);
        std::snprintf(stamp, sizeof stamp, "2000-01-01 00:00:%02d.000000", i % 60);
    }
};

void BM_CommitRow(benchmark::State& state) {
    BenchDb& db = Db();
    Values v{};
    for (auto _ : state) {
        // The delete runs before BEGIN, so it isn't part of the insert transaction, but its time
        // is counted in both benchmarks.
        db.Run("DELETE FROM rows");
        db.Run("BEGIN");
        for (int i = 0; i < kRows; ++i) {
            v.Set(i);
            INSERTFIELD(db.hdbc, db.table, db.row, &v.n, 4, 1);
            INSERTFIELD(db.hdbc, db.table, db.row, &v.x, 8, 2);
            INSERTFIELD(db.hdbc, db.table, db.row, v.name, 1, 3);
            INSERTFIELD(db.hdbc, db.table, db.row, v.stamp, 1, 4);
            Check(COMMITROW(db.hdbc, db.table, db.row) == 0, "COMMITROW");
        }
        db.Run("COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CommitRow)->Unit(benchmark::kMillisecond);

void BM_BarePreparedInsert(benchmark::State& state) {
    BenchDb& db = Db();
    Values v{};
    SQLHSTMT s = db.bare;
    Check(
        SQL_SUCCEEDED(Odbc().Prepare(s, (SQLCHAR*)"INSERT INTO rows VALUES (?, ?, ?, ?)", SQL_NTS)),
        "prepare");
    // ODBC reads the length through this pointer at each Execute, not when it is bound, so the
    // variable has to outlive the loop.
    SQLLEN nts = SQL_NTS;
    // Binding records the addresses of v's members. Each later Set overwrites them in place, and
    // Execute picks up the new values without binding again. Moving v into the loop would leave
    // the statement with stale addresses.
    Odbc().BindParameter(s, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &v.n, 0, nullptr);
    Odbc().BindParameter(s, 2, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &v.x, 0, nullptr);
    Odbc().BindParameter(s, 3, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0, v.name, 0, &nts);
    Odbc().BindParameter(s, 4, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TIMESTAMP, 0, 0, v.stamp, 0, &nts);
    for (auto _ : state) {
        db.Run("DELETE FROM rows");
        db.Run("BEGIN");
        for (int i = 0; i < kRows; ++i) {
            v.Set(i);
            Check(SQL_SUCCEEDED(Odbc().Execute(s)), "SQLExecute");
        }
        db.Run("COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BarePreparedInsert)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
