// Connecting to listed data sources, the data-source listing and
// disconnecting, on real SQLite files and the run's PostgreSQL server.
#include <set>

#include "odbctest.h"

namespace {

using namespace odbctest;

using Connect = OdbcTest;

TEST_F(Connect, TheDataSourceMustBeListedUnderExactlyItsName) {
    struct Case {
        std::string text;
        int16_t result;
    };
    const Case cases[] = {
        {"DSN=KJ_TEST", 0},              // the rest after the keyword is the name
        {"DSN=KJ_TEST;Timeout=1000", 0}, // up to the first semicolon
        {"DSN=kj_test", SIF_NOT_LISTED}, // listed only in another case
        {"DSN=KJ_TES", SIF_NOT_LISTED},  // a listed name's beginning
        {"DSN=KJ_TESTS", SIF_NOT_LISTED},
        {"DSN=NOSUCHSOURCE", SIF_NOT_LISTED},
        {"DSN=", SIF_NOT_LISTED},
        {"DSN", SIF_NOT_LISTED}, // shorter than the keyword
        {"", SIF_NOT_LISTED},
        {"DSN=" + std::string(49, 'K'), SIF_NOT_LISTED},
        {"DSN=" + std::string(300, 'K') + ";x=y", SIF_NOT_LISTED},
    };
    for (const Case& c : cases) {
        Session s;
        EXPECT_EQ(s.Connect(c.text), c.result) << c.text;
    }
}

// A data source that is not listed is a set-up error that says what to
// do: the report names the source and the odbc.ini files read.
TEST_F(Connect, ANameNotListedIsReportedWithTheFilesRead) {
    for (const char* text : {"DSN=NOSUCHSOURCE;UID=x", "DSN=kj_test"}) {
        Session s;
        EXPECT_EQ(s.Connect(text), SIF_NOT_LISTED);
        const std::string error = Session::Error();
        const std::string name = std::string(text + 4).substr(0, std::strcspn(text + 4, ";"));
        EXPECT_NE(error.find("'" + name + "'"), std::string::npos) << error;
        EXPECT_NE(error.find(Env("ODBCINI") + " (ODBCINI)"), std::string::npos) << error;
    }
}

TEST_F(Connect, AMissingRecordOrStringIsAMissingArgument) {
    HSQLDBC hdbc = nullptr;
    ASSERT_EQ(ALLOCDBC(&hdbc), 0);
    ConnectInfo info{nullptr};
    EXPECT_EQ(CONNECT(nullptr, hdbc), SIF_INVALID_HANDLE);
    EXPECT_EQ(CONNECT(&info, hdbc), SIF_INVALID_HANDLE);
    char text[] = "DSN=KJ_TEST";
    info.lpszConnectString = text;
    EXPECT_EQ(CONNECT(&info, nullptr), SIF_INVALID_HANDLE);
    EXPECT_EQ(DbcOf(hdbc), nullptr);
    EXPECT_EQ(FREEDBC(&hdbc), 0);
}

// The time-out is asked of the capabilities before the connection is open,
// when none can be read: it is always the default of 30 seconds.  There is
// no prompt dialog on this platform: the driver is asked not to prompt and
// is given no owner window, even while the host has a main window.
TEST_F(Connect, LoginTimeOutAndNoPrompt) {
    UseScript();
    Session s;
    ASSERT_EQ(s.Connect("DSN=KJ_TEST"), 0);
    EXPECT_EQ(TheScript().loginTimeOuts, std::vector<SQLULEN>{30});
    ASSERT_NE(app->MainWindow->HWindow, 0);
    EXPECT_EQ(TheScript().promptOwner, nullptr);
    EXPECT_EQ(TheScript().completion, SQL_DRIVER_NOPROMPT);

    // Once open, the capability has its own default.
    UINT value = 0, length = 0;
    EXPECT_EQ(GETDBINFO(s.hdbc, 27, reinterpret_cast<LPSTR>(&value), sizeof value, &length), 0);
    EXPECT_EQ(value, 15);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(GETDBINFO(s.hdbc, 29, reinterpret_cast<LPSTR>(&value), sizeof value, &length),
              SIF_INVALID_INFO);
}

TEST_F(Connect, TheRealDriverManagerConnectsWhileTheHostHasAMainWindow) {
    ASSERT_NE(app->MainWindow->HWindow, 0);
    for (const std::string& dsn : {SqliteFile(), SqliteFile("KJ_BIGINT") + ";Timeout=100"}) {
        Session s;
        EXPECT_EQ(s.Connect(dsn), 0) << dsn << ": " << Session::Error();
    }
}

// A string that names neither a data source nor a driver is one the driver
// manager would prompt for; it fails with the driver manager's own text.
TEST_F(Connect, AnIncompleteStringFailsWithTheDriverManagersText) {
    ASSERT_NE(app->MainWindow->HWindow, 0);
    Session s;
    EXPECT_EQ(s.Connect("XYZ=KJ_TEST"), SIF_ERROR);
    const std::string error = Session::Error();
    EXPECT_NE(error.find("Data source name not found"), std::string::npos) << error;
    EXPECT_NE(DbcOf(s.hdbc), nullptr); // left allocated for DISCONNECT
}

// A connection that failed to open is freed by DISCONNECT all the same.
TEST_F(Connect, DisconnectAfterAFailedConnect) {
    HSQLDBC hdbc = nullptr;
    ASSERT_EQ(ALLOCDBC(&hdbc), 0);
    char text[] = "DSN=KJ_NOWHERE";
    ConnectInfo info{text};
    EXPECT_EQ(CONNECT(&info, hdbc), SIF_ERROR);
    EXPECT_NE(DbcOf(hdbc), nullptr); // left allocated
    EXPECT_FALSE(Session::Error().empty());
    EXPECT_EQ(DISCONNECT(hdbc), 0);
    EXPECT_EQ(DbcOf(hdbc), nullptr);
    EXPECT_EQ(DISCONNECT(hdbc), 0); // nothing left to free
    EXPECT_EQ(FREEDBC(&hdbc), 0);
}

TEST_F(Connect, DisconnectEndsAnOpenConnection) {
    HSQLDBC hdbc = nullptr;
    ASSERT_EQ(ALLOCDBC(&hdbc), 0);
    char text[] = "DSN=KJ_TEST";
    ConnectInfo info{text};
    ASSERT_EQ(CONNECT(&info, hdbc), 0);
    EXPECT_EQ(DISCONNECT(hdbc), 0);
    EXPECT_EQ(DbcOf(hdbc), nullptr);
    // A second connection on the same cell.
    ASSERT_EQ(CONNECT(&info, hdbc), 0);
    EXPECT_EQ(DISCONNECT(hdbc), 0);
    EXPECT_EQ(FREEDBC(&hdbc), 0);
}

// Any other refusal keeps the connection and is reported.
TEST_F(Connect, ARefusedDisconnectKeepsTheConnection) {
    Session s;
    ASSERT_EQ(s.Connect("DSN=KJ_TEST"), 0);
    UseScript();
    TheScript().disconnectAnswer = SQL_ERROR;
    EXPECT_EQ(DISCONNECT(s.hdbc), SIF_ERROR);
    EXPECT_NE(DbcOf(s.hdbc), nullptr);
    TheScript().disconnectAnswer = SQL_SUCCESS;
}

TEST_F(Connect, DataSourcesAreListedFirstThenNext) {
    std::set<std::string> names;
    char name[50], description[50];
    int16_t cbName = 0, cbDescription = 0;
    int16_t result = GETDATASOURCES(1, name, sizeof name, &cbName, description, sizeof description,
                                    &cbDescription);
    while (result == 0) {
        EXPECT_EQ(cbName, static_cast<int16_t>(std::strlen(name)));
        names.insert(name);
        result = GETDATASOURCES(2, name, sizeof name, &cbName, description, sizeof description,
                                &cbDescription);
    }
    EXPECT_EQ(result, SIF_NO_DATA);
    EXPECT_TRUE(names.count("KJ_TEST"));
    EXPECT_TRUE(names.count("KJ_NOWHERE"));
    for (UINT direction : {0, 3, 100})
        EXPECT_EQ(GETDATASOURCES(direction, name, sizeof name, &cbName, description,
                                 sizeof description, &cbDescription),
                  SIF_INVALID_DIRECTION);
}

TEST_F(Connect, TheCurrentDatabaseIsKeptAsACopy) {
    Session s;
    ASSERT_EQ(s.Connect("DSN=KJ_TEST"), 0);
    char name[] = "SALES";
    EXPECT_EQ(SETCURRDB(s.hdbc, name), 0);
    name[0] = 'X';
    EXPECT_STREQ(Driver().lpszCurrDB, "SALES");
    EXPECT_EQ(SETCURRDB(s.hdbc, "ORDERS"), 0);
    EXPECT_STREQ(Driver().lpszCurrDB, "ORDERS");
    EXPECT_EQ(SETCURRDB(s.hdbc, nullptr), SIF_INVALID_HANDLE);
}

class ConnectTo : public DbTest {};

TEST_P(ConnectTo, TheRunsDatabase) {
    Session s;
    ASSERT_EQ(s.Connect(ConnectString(db())), 0) << Session::Error();
    EXPECT_EQ(s.Run("SELECT 1"), 0) << Session::Error();
}

INSTANTIATE_TEST_SUITE_P(Databases, ConnectTo, testing::Values(Db::Sqlite, Db::Postgres),
                         DbParamName);

// SQLite's case is DisconnectAfterAFailedConnect.
class ConnectToServer : public DbTest {};

TEST_P(ConnectToServer, ADatabaseThatIsNotThere) {
    HSQLDBC hdbc = nullptr;
    ASSERT_EQ(ALLOCDBC(&hdbc), 0);
    std::string text = ConnectString(db()) + ";Database=kj_no_such_database";
    ConnectInfo info{text.data()};
    EXPECT_EQ(CONNECT(&info, hdbc), SIF_ERROR);
    EXPECT_NE(Session::Error().find("kj_no_such_database"), std::string::npos) << Session::Error();
    EXPECT_EQ(DISCONNECT(hdbc), 0);
    EXPECT_EQ(FREEDBC(&hdbc), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, ConnectToServer, testing::Values(Db::Postgres), DbParamName);

} // namespace
