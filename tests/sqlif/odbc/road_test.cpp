// The road of one query as a host takes it: the interface object loads the
// KJ_ODBC plug-in from the application's directory and binds its entry
// points by name.
#include <casementtest.h>
#include <sqlif.h>

#include "odbctest.h"

namespace {

using namespace odbctest;

// Sends SQL through the TSqlIF object that GETSQLIFOBJECT hands out, and checks that the KJ_ODBC
// module comes and goes with that object. SetUp ends interface objects left from earlier tests
// before it creates the host application and writes the data sources; TearDown ends them again
// before the application is deleted. The query test allocates connection and statement, executes,
// binds, fetches and releases in reverse order. The other test makes one load fail and then asks
// again.
class Road : public testing::Test {
protected:
    void SetUp() override {
        TERMINATEALLSQLIFOBJECTS();
        app = new THostApp("ODBCHOST", GetModuleHandle(nullptr), 0, "", 1);
        WriteDataSources();
    }
    void TearDown() override {
        TERMINATEALLSQLIFOBJECTS();
        delete app;
    }
    THostApp* app = nullptr;
};

TEST_F(Road, AQueryThroughTheInterfaceObject) {
    TSqlIF* sql = nullptr;
    ASSERT_EQ(GETSQLIFOBJECT(SQLIF_ODBC, &sql), 0);
    ASSERT_NE(sql, nullptr);
    HINSTANCE driver = GetModuleHandle("KJ_ODBC");
    ASSERT_NE(driver, 0);
    EXPECT_EQ(sql->hDriverLib, driver);

    HSQLDBC hdbc = nullptr;
    ASSERT_EQ(sql->AllocDbc(&hdbc), 0);
    std::string text = SqliteFile();
    ConnectInfo info{text.data()};
    ASSERT_EQ(sql->Connect(&info, hdbc), 0);
    HSQLSTMT h = nullptr;
    ASSERT_EQ(sql->AllocStmt(&h), 0);
    ASSERT_EQ(sql->ExecuteSQL(hdbc, "CREATE TABLE t (n INTEGER, d TIMESTAMP)", h), 0);
    // EndSQL closes each successful statement, so that the same handle h can carry the next one.
    ASSERT_EQ(sql->EndSQL(h), 0);
    ASSERT_EQ(sql->ExecuteSQL(hdbc, "INSERT INTO t VALUES (42, '1995-07-04 21:05:03')", h), 0);
    ASSERT_EQ(sql->EndSQL(h), 0);
    ASSERT_EQ(sql->ExecuteSQL(hdbc, "SELECT n, d FROM t", h), 0);
    UINT count = 0, type = 0;
    ASSERT_EQ(sql->GetNumCols(h, &count), 0);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(sql->GetColType(h, 2, &type), 0);
    EXPECT_EQ(type, 8);
    LONG n = 0, lengths[2];
    // Room for the 26 characters of the timestamp text and its ending zero; the fetch adds six
    // decimals to the stored seconds.
    char d[27];
    ASSERT_EQ(sql->BindColumn(h, 1, &n, &lengths[0]), 0);
    ASSERT_EQ(sql->BindColumn(h, 2, d, &lengths[1]), 0);
    ASSERT_EQ(sql->GetNext(h), 0);
    EXPECT_EQ(n, 42);
    EXPECT_STREQ(d, "1995-07-04 21:05:03.000000");
    EXPECT_EQ(sql->GetNext(h), SIF_NO_DATA);
    ASSERT_EQ(sql->EndSQL(h), 0);
    EXPECT_EQ(sql->ExecuteSQL(hdbc, "SELECT missing FROM nowhere", h), SIF_ERROR);
    LPSTR msg = nullptr;
    int16_t cls = 0;
    LONG native = 0;
    EXPECT_EQ(sql->GetSQLError(&msg, &cls, &native), 0);
    EXPECT_NE(std::string(msg ? msg : "").find("nowhere"), std::string::npos);
    EXPECT_EQ(sql->FreeStmt(&h), 0);
    EXPECT_EQ(sql->Disconnect(hdbc), 0);
    EXPECT_EQ(sql->FreeDbc(&hdbc), 0);

    // Ending the interface objects must also unload the driver, so the module handle is looked up
    // again afterwards.
    EXPECT_EQ(TERMINATEALLSQLIFOBJECTS(), 0);
    EXPECT_EQ(GetModuleHandle("KJ_ODBC"), 0);
}

TEST_F(Road, TheDriverFailsToLoadWhenItsModuleObjectFails) {
    casementtest::ForceNextModuleStatus(EM_INVALIDMODULE);
    // A pointer that is not null beforehand shows that the failed request itself sets it to null.
    TSqlIF* sql = reinterpret_cast<TSqlIF*>(1);
    EXPECT_EQ(GETSQLIFOBJECT(SQLIF_ODBC, &sql), SIF_LOAD_FAILED);
    EXPECT_EQ(sql, nullptr);
    EXPECT_EQ(GetModuleHandle("KJ_ODBC"), 0);
    // A later request loads it.
    EXPECT_EQ(GETSQLIFOBJECT(SQLIF_ODBC, &sql), 0);
    EXPECT_NE(sql, nullptr);
}

} // namespace
