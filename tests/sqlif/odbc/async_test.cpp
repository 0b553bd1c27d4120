// Asynchronous execution: the scripted ODBC answers "still executing" for
// a number of calls before the real SQLite driver runs the statement.
#include "odbctest.h"

namespace {

using namespace odbctest;

class Async : public OdbcTest {
protected:
    // The table is made through the real driver before the script goes in, so no busy or failing
    // answer set by a test can touch these statements. Asynchronous execution is then switched on
    // for h alone, and the option recorded by the script shows that the request reached the
    // driver.
    void SetUp() override {
        OdbcTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // asked for here.
        if (HasFatalFailure()) return;
        ASSERT_EQ(s.Connect(SqliteFile()), 0) << Session::Error();
        ASSERT_EQ(s.Run("CREATE TABLE kjt (id INTEGER, name VARCHAR(10))"), 0);
        ASSERT_EQ(s.Run("INSERT INTO kjt VALUES (1, 'one')"), 0);
        UseScript();
        h = s.Statement();
        ASSERT_EQ(SETUPHSTMT(s.hdbc, h), 0);
        ASSERT_EQ(SETASYNCEXEC(h, TRUE), 0);
        EXPECT_EQ(TheScript().asyncOption, SQL_ASYNC_ENABLE_ON);
    }
    void TearDown() override {
        s.Close();
        OdbcTest::TearDown();
    }
    Session s;
    HSQLSTMT h = nullptr;
};

TEST_F(Async, ExecutionIsPolledUntilDone) {
    // One busy answer for the prepare and two for the execution make four calls in all. EXECUTESQL
    // meets the busy prepare; the first ISEXECDONE finishes the prepare and meets the first busy
    // execution, the second meets the other, and the third completes.
    TheScript().prepareBusy = 1;
    TheScript().executeBusy = 2;
    EXPECT_EQ(EXECUTESQL(s.hdbc, "SELECT id, name FROM kjt", h), SIF_STILL_EXECUTING);
    ASSERT_NE(FindPending(h), nullptr);
    EXPECT_EQ(FindPending(h)->nState, PENDING_PREPARE);
    EXPECT_EQ(FindDescription(h), nullptr);

    // Starts as TRUE so that FALSE below proves the call wrote it.
    BOOL done = TRUE;
    EXPECT_EQ(ISEXECDONE(s.hdbc, h, &done), 0); // prepared, executing
    EXPECT_FALSE(done);
    ASSERT_NE(FindPending(h), nullptr);
    EXPECT_EQ(FindPending(h)->nState, PENDING_EXECUTE);
    EXPECT_EQ(ISEXECDONE(s.hdbc, h, &done), 0);
    EXPECT_FALSE(done);
    EXPECT_EQ(ISEXECDONE(s.hdbc, h, &done), 0);
    EXPECT_TRUE(done);
    EXPECT_EQ(FindPending(h), nullptr);
    ASSERT_NE(FindDescription(h), nullptr);
    EXPECT_EQ(FindDescription(h)->nCols, 2);

    // Nothing under way any more: done, with the result set described.
    EXPECT_EQ(ISEXECDONE(s.hdbc, h, &done), 0);
    EXPECT_TRUE(done);
    LONG id = 0, length = 0;
    ASSERT_EQ(BINDCOLUMN(h, 1, &id, &length), 0);
    ASSERT_EQ(GETNEXT(h), 0);
    EXPECT_EQ(id, 1);
}

TEST_F(Async, ANewTextContinuesTheExecutionUnderWay) {
    TheScript().executeBusy = 1;
    EXPECT_EQ(EXECUTESQL(s.hdbc, "SELECT id, name FROM kjt", h), SIF_STILL_EXECUTING);
    // The second text only polls. The script has seen a single prepare, and two columns are
    // described where the new text would give one.
    EXPECT_EQ(EXECUTESQL(s.hdbc, "SELECT name FROM kjt", h), 0);
    EXPECT_EQ(TheScript().prepared, std::vector<std::string>{"SELECT id, name FROM kjt"});
    ASSERT_NE(FindDescription(h), nullptr);
    EXPECT_EQ(FindDescription(h)->nCols, 2);
}

TEST_F(Async, AFailureEndsTheExecution) {
    TheScript().executeBusy = 1;
    EXPECT_EQ(EXECUTESQL(s.hdbc, "SELECT id FROM kjt", h), SIF_STILL_EXECUTING);
    // Set after the busy answer, so the failure comes to the poll and not to EXECUTESQL.
    TheScript().executeFails = SQL_ERROR;
    BOOL done = FALSE;
    EXPECT_EQ(ISEXECDONE(s.hdbc, h, &done), SIF_ERROR);
    // A failure also counts as done; a caller looping until done would otherwise never stop.
    EXPECT_TRUE(done);
    EXPECT_EQ(FindPending(h), nullptr);
    EXPECT_EQ(FindDescription(h), nullptr);
    TheScript().executeFails = SQL_SUCCESS;

    // A failing prepare, the real driver's.
    TheScript().prepareBusy = 1;
    EXPECT_EQ(EXECUTESQL(s.hdbc, "SELECT nosuchcolumn FROM kjt", h), SIF_STILL_EXECUTING);
    EXPECT_EQ(ISEXECDONE(s.hdbc, h, &done), SIF_ERROR);
    EXPECT_EQ(FindPending(h), nullptr);
    EXPECT_NE(Session::Error().find("nosuchcolumn"), std::string::npos);
}

// ENDSQL discards the execution under way, so the cell runs the next text.
TEST_F(Async, EndingTheStatementDiscardsTheExecution) {
    TheScript().executeBusy = 1;
    EXPECT_EQ(EXECUTESQL(s.hdbc, "SELECT id, name FROM kjt", h), SIF_STILL_EXECUTING);
    EXPECT_EQ(ENDSQL(h), 0);
    EXPECT_EQ(FindPending(h), nullptr);
    // Unlike a new text during a running execution, this one is prepared and run: one column, not
    // two.
    EXPECT_EQ(EXECUTESQL(s.hdbc, "SELECT name FROM kjt", h), 0);
    ASSERT_NE(FindDescription(h), nullptr);
    EXPECT_EQ(FindDescription(h)->nCols, 1);

    // So does FREESTMT.
    HSQLSTMT other = nullptr;
    ASSERT_EQ(ALLOCSTMT(&other), 0);
    TheScript().prepareBusy = 1;
    EXPECT_EQ(EXECUTESQL(s.hdbc, "SELECT id FROM kjt", other), SIF_STILL_EXECUTING);
    // FREESTMT gets the address of the handle, so its value is copied for the lookup afterwards.
    HSQLSTMT dead = other;
    EXPECT_EQ(FREESTMT(&other), 0);
    EXPECT_EQ(FindPending(dead), nullptr);
}

TEST_F(Async, NothingUnderWay) {
    BOOL done = FALSE;
    HSQLSTMT fresh = s.Statement();
    // A statement that never ran anything answers SIF_NO_DATA, while one whose execution has
    // finished answers 0; done is TRUE for both.
    EXPECT_EQ(ISEXECDONE(s.hdbc, fresh, &done), SIF_NO_DATA);
    EXPECT_TRUE(done);
    EXPECT_EQ(ISEXECDONE(s.hdbc, fresh, nullptr), SIF_INVALID_HANDLE);
    EXPECT_EQ(SETASYNCEXEC(h, FALSE), 0);
    EXPECT_EQ(TheScript().asyncOption, SQL_ASYNC_ENABLE_OFF);
}

} // namespace
