// Creating tables and inserting rows on SQLite and PostgreSQL: the types
// chosen from each data source's catalogue, the statement texts, names
// that are no identifiers, rows read back through the fetch and with the
// databases' own tools.
#include <dbinfo.h>
#include <dbinfoini.h>
#include <doformat.h>
#include <tablecreate.h>

#include <cstdio>

#include "odbctest.h"

namespace {

using namespace odbctest;

// The output of a command, its trailing line end removed.
std::string Run(const std::string& command) {
    // The loop ends on the first empty read, and what was read goes in by length, so output of any
    // size is collected. If popen fails the result is an empty string. The exit status is dropped:
    // callers compare the text, and ToolQuery's commands add 2>&1, so a tool's error message turns
    // up in that comparison.
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        pclose(p);
    }
    // Every line end at the tail goes, not just one, so empty rows at the end of a result are
    // lost; expected texts must be written without a closing line end.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// Reads the query with the database's own command-line tool, rows on lines
// and values separated by "|".
std::string ToolQuery(Db db, const std::string& sql) {
    // The file is the one SqliteFile() names, opened here by a second process, so a row is seen
    // only once it is committed. The SQL stands between double quotes in a shell command and must
    // therefore hold no double quote, dollar sign or backtick. Nulls are printed as <null> to tell
    // them from empty texts.
    if (db == Db::Sqlite)
        return Run("sqlite3 -batch -nullvalue '<null>' '" + win16test::WindowsDir() +
                   "/test.db' \"" + sql + "\" 2>&1");
    // Options -X, -A and -t shut out the user's psqlrc, the column alignment and the headings,
    // leaving bare values separated by "|" as sqlite3 prints them. One expected text can then
    // serve both tools.
    return Run("psql -X -q -At -P null='<null>' -h '" + Env("KJ_PG_SOCKET_DIR") + "' -p " +
               Env("KJ_PG_PORT") + " -U '" + Env("KJ_PG_USER") + "' -d '" + Env("KJ_PG_DATABASE") +
               "' -c \"" + sql + "\" 2>&1");
}

// Columns are numbered from 1 in the calls and from 0 in pCols, so i must be at least 1: a 0 would
// wrap round, being unsigned. The result is a reference into the library's own definition, which
// lets a test change a column as well as read it.
TColumnDef& Column(HSQLTABLE t, UINT i) { return static_cast<TTableDef*>(t)->pCols[i - 1]; }

// Holds the table and row handles of one test and sees to the database table kjmade around it.
// That is an ordinary table, not a temporary one, because ToolQuery reads it over a connection of
// its own.
class TableCreate : public ConnectedTest {
protected:
    void SetUp() override {
        ConnectedTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Clears what an interrupted run may have left behind. The result is ignored, since the
        // drop fails in the usual case where there is no such table.
        s.Run("DROP TABLE kjmade");
    }
    void TearDown() override {
        // Runs after a skipped or failed SetUp too, hence the checks for null. The row is freed
        // before its table, and both before the base class closes the connection that the drop
        // still needs.
        if (row) FREEROW(row);
        if (table) FREETABLE(table);
        if (s.hdbc) s.Run("DROP TABLE kjmade");
        ConnectedTest::TearDown();
    }
    HSQLTABLE table = nullptr;
    HSQLROW row = nullptr;
};

// Takes rows through the whole path: define, create, fill fields, commit, then read back twice.
// The fetch alone could hide an error made the same way in both directions; the database's own
// tool would show it.
TEST_P(TableCreate, RowsInsertedHereComeBack) {
    struct Col {
        const char* name;
        UINT type;
        LONG width;
        UINT precision, scale;
    } cols[] = {{"name", 1, 21, 0, 0},  {"note", 2, 41, 0, 0}, {"amount", 3, 0, 9, 2},
                {"id", 4, 4, 0, 0},     {"small", 5, 2, 0, 0}, {"ratio", 7, 8, 0, 0},
                {"stamp", 8, 27, 0, 0}, {"day", 9, 27, 0, 0}};
    const UINT n = sizeof cols / sizeof cols[0];
    ASSERT_EQ(ALLOCTABLE(s.hdbc, &table, n), 0);
    for (UINT i = 0; i < n; ++i)
        ASSERT_EQ(DEFINECOLUMN(s.hdbc, table, i + 1, cols[i].name, cols[i].type, cols[i].width,
                               cols[i].precision, cols[i].scale),
                  0)
            << cols[i].name;
    ASSERT_EQ(COMMITTABLE(s.hdbc, table, "kjmade"), 0) << Session::Error();
    ASSERT_EQ(ALLOCROW(s.hdbc, table, &row), 0);

    char name[] = "first", note[] = "it's a note";
    // Nine digits and the sign make ten half-bytes, so five bytes.
    BYTE amount[5];
    ASSERT_EQ(TDoFormat::Double2Decimal(12345.67, amount, 9, 2), 0);
    LONG id = 70000;
    int16_t small = -12;
    double ratio = 0.25;
    char stamp[] = "1995-07-04 21:05:03.000000", day[] = "1996-02-29 00:00:00.000000";
    void* values[] = {name, note, amount, &id, &small, &ratio, stamp, day};
    // Fills every field and then commits the row. A flag of 0 makes the field null although a
    // value pointer is still passed. The pointers stay the same between calls, so a change to id
    // shows in the next row.
    auto insert = [&](bool null) {
        for (UINT i = 0; i < n; ++i)
            ASSERT_EQ(INSERTFIELD(s.hdbc, table, row, values[i], null ? 0 : 1, i + 1), 0);
        ASSERT_EQ(COMMITROW(s.hdbc, table, row), 0) << Session::Error();
    };
    insert(false);
    insert(true);
    id = 3;
    insert(false);
    EXPECT_TRUE(win16test::MessageBoxes().empty());

    // Through the fetch.
    HSQLSTMT h = s.Statement();
    ASSERT_EQ(EXECUTESQL(s.hdbc, "SELECT name, note, amount, id, small, ratio FROM kjmade", h), 0);
    std::vector<std::string> got;
    while (GETNEXT(h) == 0) {
        std::string line;
        for (UINT c = 1; c <= 6; ++c) {
            char text[64] = {};
            // GETCHARDATA reports a null through its result, not through the text, so SIF_NO_DATA
            // is what tells a null from an empty string.
            int16_t r = GETCHARDATA(h, c, text, sizeof text);
            line += (c > 1 ? "|" : "") + std::string(r == SIF_NO_DATA ? "<null>" : text);
        }
        got.push_back(line);
    }
    // SQLite's integer type is too narrow for 10 digits: the column is a double.
    const bool lite = db() == Db::Sqlite;
    // A width of 21 counts the closing zero and gives a column of 20 characters. PostgreSQL pads
    // CHAR values, so "first" comes back with 15 blanks; SQLite returns it as stored.
    const std::string first = lite ? "first" : "first" + std::string(15, ' ');
    const std::string ids[] = {lite ? "70000.0" : "70000", lite ? "3.0" : "3"};
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], first + "|it's a note|12345.67|" + ids[0] + "|-12|0.25") << got[0];
    EXPECT_EQ(got[1], "<null>|<null>|<null>|<null>|<null>|<null>");
    EXPECT_EQ(got[2], first + "|it's a note|12345.67|" + ids[1] + "|-12|0.25");

    // With the database's own tool.
    std::string tool = ToolQuery(db(), "SELECT name, note, amount, id, small, ratio, stamp, day "
                                       "FROM kjmade WHERE id IS NOT NULL ORDER BY id");
    // SQLite keeps the texts exactly as sent. PostgreSQL stores real date and time types, so its
    // tool drops the zero fraction, adds the zone offset to the stamp and shows the day without a
    // time.
    const std::string stamp1 = lite ? "1995-07-04 21:05:03.000000" : "1995-07-04 21:05:03+00";
    const std::string day1 = lite ? "1996-02-29 00:00:00.000000" : "1996-02-29";
    std::string want;
    // The query leaves out the null row and sorts by id, so 3 comes before 70000, the reverse of
    // the order of insertion.
    for (const std::string& v : {ids[1], ids[0]})
        want += first + "|it's a note|12345.67|" + v + "|-12|0.25|" + stamp1 + "|" + day1 + "\n";
    want.pop_back();
    EXPECT_EQ(tool, want);
}

TEST_P(TableCreate, StatementTexts) {
    // Installed after SetUp has connected and dropped the old table, so the script records only
    // the statements this test causes.
    SetOdbcApi(&ScriptedApi());
    ASSERT_EQ(ALLOCTABLE(s.hdbc, &table, 3), 0);
    ASSERT_EQ(DEFINECOLUMN(s.hdbc, table, 1, "label", 1, 11, 0, 0), 0);
    ASSERT_EQ(DEFINECOLUMN(s.hdbc, table, 2, "n", 5, 2, 0, 0), 0);
    ASSERT_EQ(DEFINECOLUMN(s.hdbc, table, 3, "amount", 3, 0, 9, 2), 0);
    ASSERT_EQ(COMMITTABLE(s.hdbc, table, "kjmade"), 0) << Session::Error();
    ASSERT_EQ(ALLOCROW(s.hdbc, table, &row), 0);
    char label[] = "x";
    int16_t n = 1;
    // Digits 000000001 and the plus sign C: at scale 2 that is 0.01, the minimum read back at the
    // end.
    BYTE amount[5] = {0, 0, 0, 0, 0x1C};
    ASSERT_EQ(INSERTFIELD(s.hdbc, table, row, label, 1, 1), 0);
    ASSERT_EQ(INSERTFIELD(s.hdbc, table, row, &n, 1, 2), 0);
    ASSERT_EQ(INSERTFIELD(s.hdbc, table, row, amount, 1, 3), 0);
    ASSERT_EQ(COMMITROW(s.hdbc, table, row), 0) << Session::Error();
    // No field is set again: the row keeps its values and goes in a second time, which makes the
    // count 2 while the insert stays prepared once.
    ASSERT_EQ(COMMITROW(s.hdbc, table, row), 0);
    std::string amountType = db() == Db::Sqlite ? "double" : "numeric(9,2)";
    std::string smallType = db() == Db::Sqlite ? "smallint" : "int2";
    ASSERT_EQ(TheScript().prepared.size(), 2u); // the insert is prepared once
    EXPECT_EQ(TheScript().prepared[0], "CREATE TABLE kjmade (label char(10), n " + smallType +
                                           ", amount " + amountType + ")");
    EXPECT_EQ(TheScript().prepared[1], "INSERT INTO kjmade VALUES (?, ?, ?)");
    EXPECT_EQ(ToolQuery(db(), "SELECT COUNT(*), MIN(amount) FROM kjmade"),
              db() == Db::Sqlite ? "2|0.01" : "2|0.01");
}

TEST_P(TableCreate, NamesThatAreNoIdentifiersAreRefused) {
    SetOdbcApi(&ScriptedApi());
    ASSERT_EQ(ALLOCTABLE(s.hdbc, &table, 1), 0);
    // Each name breaks the identifier rule in its own way: a blank, a leading digit, punctuation,
    // no characters at all, a dot, a quote, a letter outside ASCII.
    for (const char* bad : {"a b", "1a", "x);DROP TABLE t;--", "", "a.b", "n\"", "é"})
        EXPECT_EQ(DEFINECOLUMN(s.hdbc, table, 1, bad, 4, 4, 0, 0), SIF_INVALID_HANDLE) << bad;
    EXPECT_EQ(DEFINECOLUMN(s.hdbc, table, 1, "_a1$#", 4, 4, 0, 0), 0);
    // Defining column 1 again replaces "_a1$#", which passes the library's check but which
    // PostgreSQL would not accept unquoted because of the "#".
    ASSERT_EQ(DEFINECOLUMN(s.hdbc, table, 1, "_a1", 4, 4, 0, 0), 0);
    for (const char* bad : {"kjmade (x INTEGER); DROP TABLE kjmade; --", "kjmade ", "a.b.c", ".t",
                            "t.", "\"kjmade\""})
        EXPECT_EQ(COMMITTABLE(s.hdbc, table, bad), SIF_INVALID_HANDLE) << bad;
    // Refusal comes before any statement text is made: nothing reached SQLPrepare.
    EXPECT_TRUE(TheScript().prepared.empty());
    // A single dot between owner and table is allowed. Both owners are the databases' defaults, so
    // TearDown's drop finds the table by its bare name.
    std::string owner = db() == Db::Postgres ? "public.kjmade" : "main.kjmade";
    EXPECT_EQ(COMMITTABLE(s.hdbc, table, owner.c_str()), 0) << Session::Error();
}

TEST_P(TableCreate, ArgumentsAndColumnsChecked) {
    ASSERT_EQ(ALLOCTABLE(s.hdbc, &table, 2), 0);
    EXPECT_EQ(DEFINECOLUMN(s.hdbc, table, 0, "a", 4, 4, 0, 0), SIF_INVALID_COLUMN);
    EXPECT_EQ(DEFINECOLUMN(s.hdbc, table, 3, "a", 4, 4, 0, 0), SIF_INVALID_COLUMN);
    EXPECT_EQ(DEFINECOLUMN(s.hdbc, nullptr, 1, "a", 4, 4, 0, 0), SIF_INVALID_HANDLE);
    EXPECT_EQ(DEFINECOLUMN(s.hdbc, table, 1, nullptr, 4, 4, 0, 0), SIF_INVALID_HANDLE);
    ASSERT_EQ(DEFINECOLUMN(s.hdbc, table, 1, "a", 4, 4, 0, 0), 0);
    // Column 2 is still undefined, and a table is created only when all its columns are defined.
    EXPECT_EQ(COMMITTABLE(s.hdbc, table, "kjmade"), SIF_NOT_DEFINED);
    EXPECT_EQ(COMMITTABLE(s.hdbc, table, nullptr), SIF_INVALID_HANDLE);
    EXPECT_EQ(ALLOCROW(s.hdbc, nullptr, &row), SIF_INVALID_HANDLE);
    EXPECT_EQ(FREETABLE(nullptr), SIF_INVALID_HANDLE);
    EXPECT_EQ(FREEROW(nullptr), SIF_INVALID_HANDLE);

    // Creating a table that exists shows the database's error.
    ASSERT_EQ(DEFINECOLUMN(s.hdbc, table, 2, "b", 1, 5, 0, 0), 0);
    ASSERT_EQ(s.Run("CREATE TABLE kjmade (x INTEGER)"), 0);
    EXPECT_LT(COMMITTABLE(s.hdbc, table, "kjmade"), 0);
    // Exactly one box: the refused arguments above showed none, only the database's error does.
    // Its caption is "CommitRow" even though a table was being created.
    ASSERT_EQ(win16test::MessageBoxes().size(), 1u);
    EXPECT_EQ(win16test::MessageBoxes()[0].caption, "CommitRow");
    EXPECT_EQ(win16test::MessageBoxes()[0].owner, 0);
    EXPECT_EQ(win16test::MessageBoxes()[0].style & MB_ICONSTOP, UINT(MB_ICONSTOP));
    EXPECT_FALSE(win16test::MessageBoxes()[0].text.empty());
}

// Under mode 3 "amount" counts as a repeat of "AMOUNT"; under mode 2 the two are different names.
// The same spelling twice is refused in both. The setting is looked up in the section named by the
// data source's description, so the file is written before each table is allocated.
TEST_P(TableCreate, DuplicateNamesFollowTheComparisonMode) {
    char description[256];
    ASSERT_EQ(DataSourceDescription(s.hdbc, description, sizeof description), 0);
    for (int mode : {3, 2}) {
        win16test::WriteFile("KJ_SQLIF.INI", std::string("[") + description +
                                                 "]\nIDCaseSensitive=" + std::to_string(mode) +
                                                 "\n");
        HSQLTABLE t = nullptr;
        ASSERT_EQ(ALLOCTABLE(s.hdbc, &t, 2), 0);
        ASSERT_EQ(DEFINECOLUMN(s.hdbc, t, 1, "AMOUNT", 4, 4, 0, 0), 0);
        EXPECT_EQ(DEFINECOLUMN(s.hdbc, t, 2, "amount", 4, 4, 0, 0), mode == 2 ? 0 : SIF_NOT_LISTED);
        EXPECT_EQ(DEFINECOLUMN(s.hdbc, t, 2, "AMOUNT", 4, 4, 0, 0), SIF_NOT_LISTED);
        FREETABLE(t);
    }
}

// The catalogue's precision is read whole: SQLite's text type reaches
// 65536 characters, which a 16-bit reading would take for 0.
TEST_P(TableCreate, WideTextTypes) {
    ASSERT_EQ(ALLOCTABLE(s.hdbc, &table, 2), 0);
    ASSERT_EQ(DEFINECOLUMN(s.hdbc, table, 1, "memo", 2, 1001, 0, 0), 0);
    EXPECT_EQ(Column(table, 1).nSqlType, SQL_LONGVARCHAR);
    EXPECT_STREQ(Column(table, 1).lpszTypeName, "text");
    EXPECT_EQ(Column(table, 1).lWidth, 1000);
    // A fixed text too wide for CHAR and VARCHAR is cut to what CHAR takes.
    ASSERT_EQ(DEFINECOLUMN(s.hdbc, table, 2, "wide", 1, 301, 0, 0), 0);
    EXPECT_EQ(Column(table, 2).nSqlType, SQL_CHAR);
    EXPECT_EQ(Column(table, 2).lWidth, 255);
    ASSERT_EQ(COMMITTABLE(s.hdbc, table, "kjmade"), 0) << Session::Error();
    ASSERT_EQ(ALLOCROW(s.hdbc, table, &row), 0);
    std::string memo(1000, 'm');
    char wide[] = "w";
    ASSERT_EQ(INSERTFIELD(s.hdbc, table, row, memo.data(), 1, 1), 0);
    ASSERT_EQ(INSERTFIELD(s.hdbc, table, row, wide, 1, 2), 0);
    ASSERT_EQ(COMMITROW(s.hdbc, table, row), 0) << Session::Error();
    EXPECT_EQ(ToolQuery(db(), "SELECT LENGTH(memo) FROM kjmade"), "1000");
}

// Packed decimals go in as text with all their decimals.
TEST_P(TableCreate, DecimalsKeepTheirScale) {
    ASSERT_EQ(ALLOCTABLE(s.hdbc, &table, 1), 0);
    ASSERT_EQ(DEFINECOLUMN(s.hdbc, table, 1, "amount", 3, 0, 17, 8), 0);
    // Flagged for conversion: the packed value is turned into text, which lpValue points to after
    // INSERTFIELD.
    EXPECT_EQ(Column(table, 1).fConvert, 1);
    ASSERT_EQ(COMMITTABLE(s.hdbc, table, "kjmade"), 0) << Session::Error();
    ASSERT_EQ(ALLOCROW(s.hdbc, table, &row), 0);
    BYTE amount[9];
    ASSERT_EQ(TDoFormat::Double2Decimal(1234.12345678, amount, 17, 8), 0);
    ASSERT_EQ(INSERTFIELD(s.hdbc, table, row, amount, 1, 1), 0);
    EXPECT_STREQ(static_cast<char*>(Column(table, 1).lpValue), "1234.12345678");
    ASSERT_EQ(COMMITROW(s.hdbc, table, row), 0) << Session::Error();
    EXPECT_EQ(ToolQuery(db(), "SELECT amount FROM kjmade"), "1234.12345678");
}

INSTANTIATE_TEST_SUITE_P(Databases, TableCreate, testing::Values(Db::Sqlite, Db::Postgres),
                         DbParamName);

// A converted double is written in bounded form, whatever its size.
TEST_F(OdbcTest, ConvertedDoublesStayInTheirBuffer) {
    // The session is local to the test, so its destructor closes the connection before TearDown
    // ends the driver.
    Session s;
    ASSERT_EQ(s.Connect(SqliteFile()), 0);
    HSQLTABLE t = nullptr;
    ASSERT_EQ(ALLOCTABLE(s.hdbc, &t, 1), 0);
    ASSERT_EQ(DEFINECOLUMN(s.hdbc, t, 1, "d", 7, 8, 0, 0), 0);
    TColumnDef& col = Column(t, 1);
    if (!col.fConvert) {
        // This data source takes doubles as they are: make the column convert.
        col.lpConvertBuffer = static_cast<LPSTR>(OdbcAlloc(CONVERT_BUFFER));
        col.fConvert = 1;
        col.nConvertType = 1;
    }
    HSQLROW r = nullptr;
    ASSERT_EQ(ALLOCROW(s.hdbc, t, &r), 0);
    // The scale only raises the number of decimals above six: scale 2 still gives -0.125000, scale
    // 9 gives nine places. 1e300 would need 301 digits before the point, so it is written with an
    // exponent.
    struct Case {
        double value;
        UINT scale;
        const char* text;
    } cases[] = {{1.5, 0, "1.500000"},
                 {-0.125, 2, "-0.125000"},
                 {1.25, 9, "1.250000000"},
                 {1e300, 0, "1e+300"}};
    for (const Case& c : cases) {
        // Changed directly in the definition, so one column serves all the cases; INSERTFIELD uses
        // the scale it finds at each call.
        col.nScale = c.scale;
        ASSERT_EQ(INSERTFIELD(s.hdbc, t, r, const_cast<double*>(&c.value), 8, 1), 0);
        EXPECT_STREQ(static_cast<char*>(col.lpValue), c.text);
    }
    FREEROW(r);
    FREETABLE(t);
}

// The type catalogue is each connection's own.
TEST_F(OdbcTest, EachConnectionHasItsOwnTypes) {
    if (!Unavailable(Db::Postgres).empty()) KJ_MISSING(Unavailable(Db::Postgres));
    Session lite, pg;
    ASSERT_EQ(lite.Connect(SqliteFile()), 0);
    ASSERT_EQ(pg.Connect(ConnectString(Db::Postgres)), 0);
    // Both connections are open and both tables allocated before the first column is defined. If
    // the catalogue were shared, one of the two would get the other's type name for the same type
    // 5.
    HSQLTABLE a = nullptr, b = nullptr;
    ASSERT_EQ(ALLOCTABLE(lite.hdbc, &a, 1), 0);
    ASSERT_EQ(ALLOCTABLE(pg.hdbc, &b, 1), 0);
    ASSERT_EQ(DEFINECOLUMN(lite.hdbc, a, 1, "n", 5, 2, 0, 0), 0);
    ASSERT_EQ(DEFINECOLUMN(pg.hdbc, b, 1, "n", 5, 2, 0, 0), 0);
    EXPECT_STREQ(Column(a, 1).lpszTypeName, "smallint");
    EXPECT_STREQ(Column(b, 1).lpszTypeName, "int2");
    FREETABLE(a);
    FREETABLE(b);
}

// A data source that reports no limit of column names as 0.
struct NameLenScript {
    SQLUSMALLINT maxColumnName = 0;
};
// A copy of the driver manager's table with GetInfo alone replaced. It is static because
// SetOdbcApi is given its address, which must outlive this call.
const TOdbcApi& NameLenApi() {
    static TOdbcApi api = [] {
        TOdbcApi t = DriverManagerApi();
        t.GetInfo = [](SQLHDBC c, SQLUSMALLINT info, SQLPOINTER value, SQLSMALLINT max,
                       SQLSMALLINT* len) -> SQLRETURN {
            // Only the question about column names on a real connection is answered here; every
            // other one goes on to the driver manager.
            if (info == SQL_MAX_COLUMN_NAME_LEN && c) {
                *static_cast<SQLUSMALLINT*>(value) = 0;
                return SQL_SUCCESS;
            }
            return DriverManagerApi().GetInfo(c, info, value, max, len);
        };
        return t;
    }();
    return api;
}

TEST_F(OdbcTest, ColumnNameLengthZeroRefusesNamesUnlessSet) {
    Session s;
    ASSERT_EQ(s.Connect(SqliteFile()), 0);
    SetOdbcApi(&NameLenApi());
    HSQLTABLE t = nullptr;
    ASSERT_EQ(ALLOCTABLE(s.hdbc, &t, 1), 0);
    // A reported 0 is taken literally as the limit, so even a name of one letter is too long.
    EXPECT_EQ(DEFINECOLUMN(s.hdbc, t, 1, "a", 4, 4, 0, 0), SIF_NAME_TOO_LONG);
    char description[256];
    ASSERT_EQ(DataSourceDescription(s.hdbc, description, sizeof description), 0);
    // The setting overrides the data source's answer and takes effect on a table already
    // allocated: with 3, "abc" just fits and "abcd" does not.
    win16test::WriteFile("KJ_SQLIF.INI", std::string("[") + description + "]\nColumnNameLen=3\n");
    EXPECT_EQ(DEFINECOLUMN(s.hdbc, t, 1, "abc", 4, 4, 0, 0), 0);
    EXPECT_EQ(DEFINECOLUMN(s.hdbc, t, 1, "abcd", 4, 4, 0, 0), SIF_NAME_TOO_LONG);
    FREETABLE(t);
}

} // namespace
