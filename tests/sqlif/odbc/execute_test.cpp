// Running statements and describing their result sets, the error report,
// and what each statement cell keeps, on SQLite and PostgreSQL.
#include "odbctest.h"

namespace {

using namespace odbctest;

// The fixture opens one session per test and fills kjt with two rows, with a column for each of
// the eight types that the description test expects. Each TEST_P runs once for SQLite and once for
// PostgreSQL, so statements here must be valid in both.
class Execute : public ConnectedTest {
protected:
    void SetUp() override {
        ConnectedTest::SetUp();
        // A skip or a failed ASSERT in the base SetUp returns from that function alone. Without
        // this check the inserts would run on a session that was never connected.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(s.Run(CreateTable(db(), "kjt (id INTEGER, amount DECIMAL(9,2), name VARCHAR(30), "
                                          "stamp TIMESTAMP, day DATE, clock TIME, price FLOAT, "
                                          "small SMALLINT)")),
                  0)
            << Session::Error();
        ASSERT_EQ(s.Run("INSERT INTO kjt VALUES (1, 1234.5, 'one', '1994-03-07 08:05:09', "
                        "'1994-03-07', '08:05:09', 2.5, 7)"),
                  0);
        ASSERT_EQ(s.Run("INSERT INTO kjt VALUES (2, 2, 'two', '1994-03-08 08:05:09', "
                        "'1994-03-08', '08:05:10', 3.5, 8)"),
                  0);
    }

    struct Described {
        std::string name;
        UINT type;
        LONG width;
        UINT precision;
        UINT scale;
    };
    // The checks are EXPECT because an ASSERT cannot stand in a function that returns a value. If
    // a getter fails, its field stays zero from the initializer and the caller's comparison
    // reports it as well.
    Described Describe(HSQLSTMT h, UINT col) {
        Described d{};
        char name[64] = {};
        EXPECT_EQ(GETCOLNAME(h, col, name, sizeof name), 0);
        d.name = name;
        EXPECT_EQ(GETCOLTYPE(h, col, &d.type), 0);
        EXPECT_EQ(GETCOLWIDTH(h, col, &d.width), 0);
        EXPECT_EQ(GETCOLPRECISION(h, col, &d.precision), 0);
        EXPECT_EQ(GETCOLSCALE(h, col, &d.scale), 0);
        return d;
    }
};

TEST_P(Execute, ASelectIsDescribedOnce) {
    HSQLSTMT h = s.Statement();
    ASSERT_EQ(
        EXECUTESQL(s.hdbc, "SELECT id, amount, name, stamp, day, clock, price, small FROM kjt", h),
        0)
        << Session::Error();
    UINT count = 0;
    EXPECT_EQ(GETNUMCOLS(h, &count), 0);
    EXPECT_EQ(count, 8);
    struct Expected {
        const char* name;
        UINT type;
        LONG width;
    };
    // SQLite's driver reports a DECIMAL column as text of its precision.
    const bool pg = db() == Db::Postgres;
    // Text widths count the terminator, so VARCHAR(30) gives 31 and the 26-character date and time
    // text gives 27. A packed DECIMAL(9,2) takes 9 / 2 + 1 = 5 bytes, while the same column
    // reported as text takes 9 + 1 = 10.
    const Expected expected[] = {
        {"id", 4, 4},    {"amount", static_cast<UINT>(pg ? 3 : 2), pg ? 5 : 10},
        {"name", 2, 31}, {"stamp", 8, 27},
        {"day", 9, 27},  {"clock", 10, 27},
        {"price", 7, 8}, {"small", 5, 2},
    };
    // Columns are numbered from 1, hence the c - 1 into the table.
    for (UINT c = 1; c <= 8; ++c) {
        Described d = Describe(h, c);
        const Expected& e = expected[c - 1];
        EXPECT_EQ(d.name, e.name) << c;
        EXPECT_EQ(d.type, e.type) << e.name;
        EXPECT_EQ(d.width, e.width) << e.name;
    }
    if (pg) {
        Described amount = Describe(h, 2);
        EXPECT_EQ(amount.precision, 9);
        EXPECT_EQ(amount.scale, 2);
    }
}

TEST_P(Execute, ColumnNamesAnswerTheirLastPart) {
    HSQLSTMT h = s.Statement();
    ASSERT_EQ(EXECUTESQL(s.hdbc, "SELECT id AS \"T1.AMOUNT\", name AS \"PLAIN\" FROM kjt", h), 0)
        << Session::Error();
    char name[16];
    // The fill makes untouched bytes visible: with a size of 4 the call writes "AMO" and its
    // terminator, and name[4] must still be 'x'.
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(GETCOLNAME(h, 1, name, 4), 0);
    // Both strings are built with an explicit length so that the terminator takes part in the
    // comparison.
    EXPECT_EQ(std::string(name, 4), std::string("AMO\0", 4));
    EXPECT_EQ(name[4], 'x');
    EXPECT_EQ(GETCOLNAME(h, 1, name, sizeof name), 0);
    EXPECT_STREQ(name, "AMOUNT");
    EXPECT_EQ(GETCOLNAME(h, 2, name, sizeof name), 0);
    EXPECT_STREQ(name, "PLAIN");
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(GETCOLNAME(h, 2, name, 0), 0);
    EXPECT_EQ(name[0], 'x'); // a size of 0 writes nothing

    UINT type = 0;
    LONG width = 0;
    // The statement has two columns, so 0 and 3 lie just outside the valid range, and 65535 is the
    // largest 16-bit number.
    for (UINT col : {0u, 3u, 65535u}) {
        EXPECT_EQ(GETCOLNAME(h, col, name, sizeof name), SIF_INVALID_COLUMN);
        EXPECT_EQ(GETCOLTYPE(h, col, &type), SIF_INVALID_COLUMN);
        EXPECT_EQ(GETCOLWIDTH(h, col, &width), SIF_INVALID_COLUMN);
    }
    // A statement that has not been executed has no description at all, which is a different
    // answer from a column number outside an existing one.
    HSQLSTMT fresh = s.Statement();
    EXPECT_EQ(GETCOLNAME(fresh, 1, name, sizeof name), SIF_NO_DATA);
    EXPECT_EQ(GETCOLTYPE(fresh, 1, &type), SIF_NO_DATA);
}

TEST_P(Execute, AStatementWithoutResultColumnsHasAnEmptyDescription) {
    HSQLSTMT h = s.Statement();
    ASSERT_EQ(EXECUTESQL(s.hdbc, "UPDATE kjt SET name = 'uno' WHERE id = 1", h), 0)
        << Session::Error();
    // The description exists with zero columns. That is why column 1 below answers
    // SIF_INVALID_COLUMN and not SIF_NO_DATA, as a fresh statement would.
    ASSERT_NE(FindDescription(h), nullptr);
    EXPECT_EQ(FindDescription(h)->nCols, 0);
    // Starting from 99 proves that the 0 is written by the call.
    UINT count = 99;
    EXPECT_EQ(GETNUMCOLS(h, &count), 0);
    EXPECT_EQ(count, 0);
    char name[8];
    EXPECT_EQ(GETCOLNAME(h, 1, name, sizeof name), SIF_INVALID_COLUMN);
}

TEST_P(Execute, AFailureIsReportedOnceAndThenFromTheCache) {
    // The scripted table counts each call of Error before passing it to the driver manager. SetUp
    // reset the counter, and the connection was made before the switch, so counting starts at 0.
    UseScript();
    HSQLSTMT h = s.Statement();
    EXPECT_EQ(EXECUTESQL(s.hdbc, "SELECT nosuchcolumn FROM kjt", h), SIF_ERROR);
    EXPECT_EQ(FindDescription(h), nullptr);
    EXPECT_EQ(FindPending(h), nullptr);
    LPSTR first = nullptr;
    int16_t cls = 0;
    LONG native = 0;
    ASSERT_EQ(GETSQLERROR(&first, &cls, &native), 0);
    ASSERT_NE(first, nullptr);
    // The text is copied because the pointer leads to storage that the driver keeps. The copy
    // shows later that the text behind the pointer has not changed.
    std::string message = first;
    EXPECT_NE(message.find("nosuchcolumn"), std::string::npos) << message;
    EXPECT_EQ(cls, -1);
    EXPECT_EQ(TheScript().errorCalls, 1);

    LPSTR second = nullptr;
    int16_t cls2 = 0;
    LONG native2 = 0;
    EXPECT_EQ(GETSQLERROR(&second, &cls2, &native2), 0);
    // Two plain pointers are compared by address, so this proves the same buffer is answered
    // again; the next line compares the text itself.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second, message);
    EXPECT_EQ(GETERROR(&cls2), 0);
    EXPECT_EQ(GETDBERROR(&native2), 0);
    EXPECT_EQ(cls2, cls);
    EXPECT_EQ(native2, native);
    // Null is accepted for each of the three results, and such a call is answered from the cache
    // too.
    EXPECT_EQ(GETSQLERROR(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(TheScript().errorCalls, 1);

    // The next call that reaches the database asks anew: no error now.
    EXPECT_EQ(EXECUTESQL(s.hdbc, "SELECT id FROM kjt", h), 0);
    EXPECT_EQ(GETSQLERROR(&second, &cls2, &native2), 0);
    EXPECT_EQ(TheScript().errorCalls, 2);
    EXPECT_STREQ(second, "");
    EXPECT_EQ(cls2, 0);
}

// Both drivers refuse to execute over the open cursor of the last run.
TEST_P(Execute, ReExecuteRunsThePreparedStatementAgain) {
    HSQLSTMT h = s.Statement();
    ASSERT_EQ(EXECUTESQL(s.hdbc, "SELECT id FROM kjt ORDER BY id", h), 0);
    LONG id = 0, length = 0;
    ASSERT_EQ(BINDCOLUMN(h, 1, &id, &length), 0);
    ASSERT_EQ(GETNEXT(h), 0);
    ASSERT_EQ(GETNEXT(h), 0);
    EXPECT_EQ(id, 2);
    // The address is kept to show that running again leaves the description object in place. The
    // binding of id survives as well: the next GETNEXT fills it without another BINDCOLUMN.
    TStmtDesc* desc = FindDescription(h);
    EXPECT_EQ(REEXECUTESQL(s.hdbc, h), 0) << Session::Error();
    EXPECT_EQ(FindDescription(h), desc); // not described again
    ASSERT_EQ(GETNEXT(h), 0);
    EXPECT_EQ(id, 1);
    // After the last row too.
    ASSERT_EQ(GETNEXT(h), 0);
    EXPECT_EQ(GETNEXT(h), SIF_NO_DATA);
    EXPECT_EQ(REEXECUTESQL(s.hdbc, h), 0) << Session::Error();
    ASSERT_EQ(GETNEXT(h), 0);
    EXPECT_EQ(id, 1);
}

// A statement cell reused for a new statement keeps one description, the
// new one; ENDSQL and FREESTMT leave nothing under the cell.
TEST_P(Execute, EachCellKeepsOnlyWhatItsStatementNeeds) {
    HSQLSTMT h = s.Statement();
    ASSERT_EQ(EXECUTESQL(s.hdbc, "UPDATE kjt SET small = 9 WHERE id = 2", h), 0);
    ASSERT_EQ(EXECUTESQL(s.hdbc, "SELECT id, name FROM kjt", h), 0) << Session::Error();
    ASSERT_NE(FindDescription(h), nullptr);
    EXPECT_EQ(FindDescription(h)->nCols, 2);
    // The count covers the whole driver. The statements run by SetUp have already been freed, so a
    // 2 here would mean that the UPDATE's description was left beside the SELECT's.
    EXPECT_EQ(Driver().pDescriptions->getCount(), 1);

    LONG id = 0, length = 0;
    ASSERT_EQ(BINDCOLUMN(h, 1, &id, &length), 0);
    EXPECT_NE(FindBinding(h), nullptr);
    BOOL isNull = TRUE;
    EXPECT_EQ(ISHSTMTNULL(h, &isNull), 0);
    EXPECT_FALSE(isNull);

    EXPECT_EQ(ENDSQL(h), 0);
    EXPECT_EQ(ISHSTMTNULL(h, &isNull), 0);
    EXPECT_TRUE(isNull);
    EXPECT_EQ(FindDescription(h), nullptr);
    EXPECT_EQ(FindBinding(h), nullptr);
    EXPECT_EQ(ENDSQL(h), SIF_INVALID_HANDLE); // no statement to drop

    // FREESTMT without ENDSQL: the statement, its binding table and its
    // description go with the cell.
    HSQLSTMT other = nullptr;
    // This cell is allocated directly and not with s.Statement(), because the session would keep
    // the handle and free it a second time in Close.
    ASSERT_EQ(ALLOCSTMT(&other), 0);
    ASSERT_EQ(EXECUTESQL(s.hdbc, "SELECT id FROM kjt", other), 0);
    ASSERT_EQ(BINDCOLUMN(other, 1, &id, &length), 0);
    ASSERT_EQ(GETNEXT(other), 0);
    // FREESTMT takes the address of the handle, so the old value is copied first. It serves below
    // only as a key for the lookups and must not be used as a statement.
    HSQLSTMT dead = other;
    EXPECT_EQ(FREESTMT(&other), 0);
    EXPECT_EQ(FindDescription(dead), nullptr);
    EXPECT_EQ(FindBinding(dead), nullptr);
    // Both tables can be empty because ENDSQL has already removed what belonged to h.
    EXPECT_EQ(Driver().pBindings->getCount(), 0);
    EXPECT_EQ(Driver().pDescriptions->getCount(), 0);
}

TEST_P(Execute, MissingHandlesAndArguments) {
    // This cell is valid, so each of the next three calls fails for the one argument that is
    // missing.
    HSQLSTMT h = s.Statement();
    EXPECT_EQ(EXECUTESQL(nullptr, "SELECT 1", h), SIF_INVALID_HANDLE);
    EXPECT_EQ(EXECUTESQL(s.hdbc, "SELECT 1", nullptr), SIF_INVALID_HANDLE);
    EXPECT_EQ(EXECUTESQL(s.hdbc, nullptr, h), SIF_INVALID_HANDLE);
    EXPECT_EQ(GETNEXT(nullptr), SIF_INVALID_HANDLE);
    HSQLSTMT fresh = s.Statement();
    EXPECT_EQ(GETNEXT(fresh), SIF_INVALID_HANDLE); // no statement yet
    EXPECT_EQ(REEXECUTESQL(s.hdbc, fresh), SIF_INVALID_HANDLE);
    EXPECT_EQ(CANCELSQL(fresh), SIF_INVALID_HANDLE);
    EXPECT_EQ(SETASYNCEXEC(fresh, TRUE), SIF_INVALID_HANDLE);
    EXPECT_EQ(ENDSQL(nullptr), SIF_INVALID_HANDLE);
    EXPECT_EQ(ALLOCDBC(nullptr), SIF_INVALID_HANDLE);
    EXPECT_EQ(ALLOCSTMT(nullptr), SIF_INVALID_HANDLE);
    BOOL flag;
    EXPECT_EQ(ISHSTMTNULL(nullptr, &flag), SIF_INVALID_HANDLE);
    EXPECT_EQ(ISHSTMTNULL(h, nullptr), SIF_INVALID_HANDLE);
}

INSTANTIATE_TEST_SUITE_P(Databases, Execute, testing::Values(Db::Sqlite, Db::Postgres),
                         DbParamName);

} // namespace
