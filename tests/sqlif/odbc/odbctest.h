// Helpers of the ODBC driver's tests: the data sources of a test, the two
// real databases, a connection made through the driver's entry points, and
// a scripted ODBC that answers what real drivers never do and hands every
// other call to the driver manager.
#pragma once

#include <hostapp.h>
#include <odbcint.h>
#include <win16test.h>

#include <gtest/gtest.h>
#include <require.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace odbctest {

inline std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

inline std::string SqliteDriver() {
    std::string path = Env("KJ_SQLITE_ODBC_DRIVER");
    return path.empty() ? "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so" : path;
}

// The test's own data sources, beside the system data sources of the run
// (the PostgreSQL server's among them): KJ_TEST, SQLite; KJ_BIGINT, SQLite
// with its integers reported as SQL_BIGINT; KJ_NOWHERE, a SQLite file in a
// folder that does not exist; KJ_ANSI, SQLite keeping the host's ANSI texts;
// KJ_ODDSET, SQLite in a character set not known.  The drivers keep what they read of a data
// source for the life of the process, so the sources are the same for
// every test, and each test names its own file in the connection string.
inline void WriteDataSources() {
    const std::string driver = "Driver=" + SqliteDriver() + "\n";
    win16test::WriteFile(
        "odbc.ini", "[KJ_TEST]\n" + driver + "Database=:memory:\nTimeout=5000\n\n" +
                        "[KJ_BIGINT]\n" + driver + "Database=:memory:\nBigInt=1\n\n" +
                        "[KJ_NOWHERE]\n" + driver +
                        "Database=/nonexistent/kj-odbc-test/test.db\nNoCreat=1\n\n" +
                        "[KJ_ANSI]\n" + driver + "Database=:memory:\nKJCharset=Windows-1252\n\n" +
                        "[KJ_ODDSET]\n" + driver + "Database=:memory:\nKJCharset=EBCDIC\n\n");
    setenv("ODBCINI", (win16test::WindowsDir() + "/odbc.ini").c_str(), 1);
}

// The test's SQLite file behind a data source.
inline std::string SqliteFile(const std::string& dsn = "KJ_TEST") {
    return "DSN=" + dsn + ";Database=" + win16test::WindowsDir() + "/test.db";
}

enum class Db { Sqlite, Postgres };

inline const char* DbName(Db db) { return db == Db::Sqlite ? "SQLite" : "PostgreSQL"; }

inline std::string ConnectString(Db db) {
    return db == Db::Sqlite ? SqliteFile() : "DSN=" + Env("KJ_PG_DSN");
}

// Why the SQLite driver cannot be used, or empty.
inline std::string SqliteMissing() {
    if (access(SqliteDriver().c_str(), R_OK) != 0)
        return "the SQLite ODBC driver " + SqliteDriver() + " is not installed (libsqliteodbc)";
    return "";
}

// Why the database cannot be used in this run, or empty.
inline std::string Unavailable(Db db) {
    if (db == Db::Postgres && Env("KJ_PG_DSN").empty())
        return "no PostgreSQL server in this run: scripts/test starts one (start_services)";
    return db == Db::Sqlite ? SqliteMissing() : "";
}

// The SQL of a table that lives as long as the connection.
inline std::string CreateTable(Db db, const std::string& rest) {
    return (db == Db::Postgres ? "CREATE TEMP TABLE " : "CREATE TABLE ") + rest;
}

// One connection, made and ended through the driver's entry points.
class Session {
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() { Close(); }

    // Ends the statements and the connection.
    void Close() {
        for (HSQLSTMT h : statements) {
            ENDSQL(h);
            FREESTMT(&h);
        }
        statements.clear();
        if (hdbc) {
            DISCONNECT(hdbc);
            FREEDBC(&hdbc);
            hdbc = nullptr;
        }
    }

    int16_t Connect(const std::string& text) {
        if (!hdbc && ALLOCDBC(&hdbc) != SIF_OK) return SIF_NO_MEMORY;
        connectString = text;
        info.lpszConnectString = connectString.data();
        return CONNECT(&info, hdbc);
    }

    HSQLSTMT Statement() {
        HSQLSTMT h = nullptr;
        if (ALLOCSTMT(&h) == SIF_OK) statements.push_back(h);
        return h;
    }

    // Runs a statement to its end on a statement of its own.
    int16_t Run(const std::string& sql) {
        HSQLSTMT h = nullptr;
        if (ALLOCSTMT(&h) != SIF_OK) return SIF_NO_MEMORY;
        int16_t result = EXECUTESQL(hdbc, sql.c_str(), h);
        ENDSQL(h);
        FREESTMT(&h);
        return result;
    }

    // The statement's error text, as the host reads it.
    static std::string Error() {
        LPSTR msg = nullptr;
        int16_t cls = 0;
        LONG native = 0;
        GETSQLERROR(&msg, &cls, &native);
        return msg ? msg : "";
    }

    HSQLDBC hdbc = nullptr;
    ConnectInfo info{};

private:
    std::string connectString;
    std::vector<HSQLSTMT> statements;
};

// The scripted ODBC: the driver manager's table with some calls answered
// from the script first.
struct Script {
    int prepareBusy = 0; // answers SQL_STILL_EXECUTING this many times
    int executeBusy = 0;
    SQLRETURN executeFails = SQL_SUCCESS; // answered instead of executing, when set
    std::vector<std::string> prepared;    // every text given to SQLPrepare
    int errorCalls = 0;
    std::vector<SQLULEN> loginTimeOuts;
    SQLHWND promptOwner = nullptr;
    SQLUSMALLINT completion = 0xFFFF;
    SQLULEN asyncOption = 0xFFFF;
    SQLUSMALLINT wideColumn = 0;              // described with a precision of 2^31
    SQLRETURN disconnectAnswer = SQL_SUCCESS; // answered instead of disconnecting, when set
};

inline Script& TheScript() {
    static Script script;
    return script;
}

inline const TOdbcApi& ScriptedApi() {
    static TOdbcApi api = [] {
        TOdbcApi t = DriverManagerApi();
        t.Prepare = [](SQLHSTMT s, SQLCHAR* sql, SQLINTEGER n) -> SQLRETURN {
            TheScript().prepared.emplace_back(reinterpret_cast<char*>(sql));
            if (TheScript().prepareBusy > 0) {
                --TheScript().prepareBusy;
                return SQL_STILL_EXECUTING;
            }
            return DriverManagerApi().Prepare(s, sql, n);
        };
        t.Execute = [](SQLHSTMT s) -> SQLRETURN {
            if (TheScript().executeBusy > 0) {
                --TheScript().executeBusy;
                return SQL_STILL_EXECUTING;
            }
            if (TheScript().executeFails != SQL_SUCCESS) return TheScript().executeFails;
            return DriverManagerApi().Execute(s);
        };
        t.Error = [](SQLHENV e, SQLHDBC c, SQLHSTMT s, SQLCHAR* state, SQLINTEGER* native,
                     SQLCHAR* msg, SQLSMALLINT max, SQLSMALLINT* len) -> SQLRETURN {
            ++TheScript().errorCalls;
            return DriverManagerApi().Error(e, c, s, state, native, msg, max, len);
        };
        t.SetConnectOption = [](SQLHDBC c, SQLUSMALLINT option, SQLULEN value) -> SQLRETURN {
            if (option == SQL_LOGIN_TIMEOUT) TheScript().loginTimeOuts.push_back(value);
            return DriverManagerApi().SetConnectOption(c, option, value);
        };
        t.DriverConnect = [](SQLHDBC c, SQLHWND hwnd, SQLCHAR* in, SQLSMALLINT cbIn, SQLCHAR* out,
                             SQLSMALLINT cbOutMax, SQLSMALLINT* cbOut,
                             SQLUSMALLINT completion) -> SQLRETURN {
            TheScript().promptOwner = hwnd;
            TheScript().completion = completion;
            return DriverManagerApi().DriverConnect(c, hwnd, in, cbIn, out, cbOutMax, cbOut,
                                                    completion);
        };
        t.SetStmtOption = [](SQLHSTMT s, SQLUSMALLINT option, SQLULEN value) -> SQLRETURN {
            // The real drivers run every statement at once.
            if (option == SQL_ASYNC_ENABLE) {
                TheScript().asyncOption = value;
                return s ? SQL_SUCCESS : SQL_INVALID_HANDLE;
            }
            return DriverManagerApi().SetStmtOption(s, option, value);
        };
        t.DescribeCol = [](SQLHSTMT s, SQLUSMALLINT col, SQLCHAR* name, SQLSMALLINT max,
                           SQLSMALLINT* len, SQLSMALLINT* type, SQLULEN* precision,
                           SQLSMALLINT* scale, SQLSMALLINT* nullable) -> SQLRETURN {
            SQLRETURN rc = DriverManagerApi().DescribeCol(s, col, name, max, len, type, precision,
                                                          scale, nullable);
            if (SQL_SUCCEEDED(rc) && col == TheScript().wideColumn) *precision = 0x80000000u;
            return rc;
        };
        t.Disconnect = [](SQLHDBC c) -> SQLRETURN {
            if (TheScript().disconnectAnswer != SQL_SUCCESS) return TheScript().disconnectAnswer;
            return DriverManagerApi().Disconnect(c);
        };
        return t;
    }();
    return api;
}

// Each test starts the driver with a host application object that has a
// main window, and the test's data sources; it ends the driver afterwards
// and puts the driver manager back in place.
class OdbcTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's own data sources are SQLite's.
        if (!SqliteMissing().empty()) KJ_MISSING(SqliteMissing());
        app = new THostApp("ODBCTEST", GetModuleHandle(nullptr), 0, "", 1);
        // The handle of the main window the driver's prompt belongs to.
        if (app->MainWindow && !app->MainWindow->HWindow) app->MainWindow->HWindow = 0x2A0;
        WriteDataSources();
        TheScript() = Script{};
        ASSERT_EQ(INITIALIZEDLL(), 0);
    }
    void TearDown() override {
        if (!app) return;
        TERMINATEDLL();
        SetOdbcApi(nullptr);
        if (app->MainWindow && app->MainWindow->HWindow == 0x2A0) app->MainWindow->HWindow = 0;
        delete app;
    }
    void UseScript() { SetOdbcApi(&ScriptedApi()); }

    THostApp* app = nullptr;
};

// The same test on SQLite and on PostgreSQL.
class DbTest : public OdbcTest, public testing::WithParamInterface<Db> {
protected:
    void SetUp() override {
        std::string why = Unavailable(GetParam());
        if (!why.empty()) KJ_MISSING(why);
        OdbcTest::SetUp();
    }
    void TearDown() override {
        if (app) OdbcTest::TearDown();
    }
    Db db() const { return GetParam(); }
};

// A DbTest connected to its database.
class ConnectedTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(s.Connect(ConnectString(db())), 0) << Session::Error();
    }
    void TearDown() override {
        s.Close();
        DbTest::TearDown();
    }
    Session s;
};

inline std::string DbParamName(const testing::TestParamInfo<Db>& info) {
    return DbName(info.param);
}

inline std::string Hex(const void* p, size_t n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        unsigned b = static_cast<const unsigned char*>(p)[i];
        if (i) s += ' ';
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

} // namespace odbctest
