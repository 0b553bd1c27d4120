// Bound columns fetched row by row and the typed getters, on SQLite and
// PostgreSQL: lengths through the host's 32-bit cells, NULL as -3,
// decimals as packed decimals, dates and times as 26-character text.
#include <clocale>
#include <locale.h>

#include "odbctest.h"

namespace {

using namespace odbctest;

// SetUp puts a seq column in front of these, and kSelect names the same eight in the same order,
// so a column's place here is its number in the tests, counted from 1.
const char* const kColumns =
    "id INTEGER, small SMALLINT, price FLOAT, ratio REAL, name VARCHAR(30), "
    "stamp TIMESTAMP, day DATE, clock TIME";
// Row 2 holds NULL in all eight columns, so only seq can fix the order of the rows. It is not
// selected, which keeps id as column 1 and clock as column 8.
const char* const kSelect = "SELECT id, small, price, ratio, name, stamp, day, clock FROM kjt "
                            "ORDER BY seq";

// Tests count on the three rows in this order: a full one, one of NULLs, and another full one
// whose values differ from the first. A field that was not refilled by the third fetch therefore
// shows.
class Fetch : public ConnectedTest {
protected:
    // A skip or fatal failure in the base's SetUp only returns from that function, so it has to be
    // asked for here before the session is used.
    void SetUp() override {
        ConnectedTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(s.Run(CreateTable(db(), std::string("kjt (seq INTEGER, ") + kColumns + ")")), 0)
            << Session::Error();
        // The first value is seq, the rest follow kColumns. The prices and ratios (2.25, 0.5,
        // -1.5, 4) are exact in binary, so the tests can compare them with plain equality. In row
        // 3 the clock is a second behind the stamp, which tells the two columns apart.
        const char* rows[] = {
            "(1, 1, -2, 2.25, 0.5, 'first', '1994-03-07 08:05:09.25', '1994-03-07', '08:05:09')",
            "(2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
            "(3, 3, 7, -1.5, 4, 'third', '2000-02-29 23:59:59', '2000-02-29', '23:59:58')",
        };
        for (const char* row : rows)
            ASSERT_EQ(s.Run(std::string("INSERT INTO kjt VALUES ") + row), 0) << Session::Error();
    }
};

// Binds seven of the eight columns once and then only calls GETNEXT: each fetch must refill the
// same fields and length cells.
TEST_P(Fetch, BoundColumnsReceiveEachRow) {
    HSQLSTMT h = s.Statement();
    ASSERT_EQ(EXECUTESQL(s.hdbc, kSelect, h), 0) << Session::Error();
    LONG id = 0;
    int16_t small = 0;
    double price = 0;
    // Texts need room for a closing null: 30 characters and one for name, 26 and one for each date
    // or time.
    char name[31] = {}, stamp[27], day[27], clock[27];
    // Left unset on purpose of the checks below: only cells of bound columns are read, and len[3]
    // belongs to the unbound ratio.
    LONG len[8];
    void* fields[8] = {&id, &small, &price, nullptr, name, stamp, day, clock};
    for (UINT c = 1; c <= 8; ++c) {
        if (!fields[c - 1]) continue; // a column left unbound
        ASSERT_EQ(BINDCOLUMN(h, c, fields[c - 1], &len[c - 1]), 0) << c;
    }

    ASSERT_EQ(GETNEXT(h), 0) << Session::Error();
    EXPECT_EQ(id, 1);
    EXPECT_EQ(small, -2);
    EXPECT_EQ(price, 2.25);
    EXPECT_STREQ(name, "first");
    // The length of a text leaves out the closing null: "first" gives 5 in a field of 31 bytes.
    EXPECT_EQ(len[4], 5);
    EXPECT_STREQ(stamp, "1994-03-07 08:05:09.250000");
    EXPECT_STREQ(day, "1994-03-07 00:00:00.000000");
    EXPECT_STREQ(clock, "0000-00-00 08:05:09.000000");

    // NULLs: -3 in every length cell; a date or time field is emptied.
    ASSERT_EQ(GETNEXT(h), 0) << Session::Error();
    // Column 4 is left out because it has no binding, so nothing fills its cell.
    for (UINT c : {1, 2, 3, 5, 6, 7, 8})
        EXPECT_EQ(len[c - 1], -3) << c;
    // The explicit length makes the comparison cover all 27 bytes. A plain string comparison would
    // stop at the first null and miss remains of row 1.
    EXPECT_EQ(std::string(stamp, 27), std::string(27, '\0'));
    EXPECT_EQ(std::string(day, 27), std::string(27, '\0'));
    EXPECT_EQ(std::string(clock, 27), std::string(27, '\0'));

    ASSERT_EQ(GETNEXT(h), 0) << Session::Error();
    EXPECT_EQ(id, 3);
    // The cell held -3 after the NULL row; it must return to the size of the field, 4 bytes for a
    // LONG.
    EXPECT_EQ(len[0], 4);
    EXPECT_EQ(small, 7);
    EXPECT_EQ(price, -1.5);
    EXPECT_STREQ(name, "third");
    EXPECT_STREQ(stamp, "2000-02-29 23:59:59.000000");
    EXPECT_STREQ(clock, "0000-00-00 23:59:58.000000");

    // Asked twice, because the end of the rows is a lasting state: another fetch gives the same
    // answer, not an error.
    EXPECT_EQ(GETNEXT(h), SIF_NO_DATA);
    EXPECT_EQ(GETNEXT(h), SIF_NO_DATA);
}

TEST_P(Fetch, BindingNeedsADescribedColumnAndTheHostsCells) {
    HSQLSTMT h = s.Statement();
    LONG value = 0, length = 0;
    // The handle is good but has no described columns yet, which is answered differently from a
    // column number outside an executed query's range.
    EXPECT_EQ(BINDCOLUMN(h, 1, &value, &length), SIF_NO_DATA); // nothing executed
    ASSERT_EQ(EXECUTESQL(s.hdbc, kSelect, h), 0);
    // Columns count from 1 and the query has eight, so 0 and 9 are the nearest numbers outside on
    // either side.
    EXPECT_EQ(BINDCOLUMN(h, 0, &value, &length), SIF_INVALID_COLUMN);
    EXPECT_EQ(BINDCOLUMN(h, 9, &value, &length), SIF_INVALID_COLUMN);
    EXPECT_EQ(BINDCOLUMN(h, 1, nullptr, &length), SIF_INVALID_HANDLE);
    EXPECT_EQ(BINDCOLUMN(h, 1, &value, nullptr), SIF_INVALID_HANDLE);
    EXPECT_EQ(BINDCOLUMN(nullptr, 1, &value, &length), SIF_INVALID_HANDLE);
    // Without bound columns a fetch only moves on.
    EXPECT_EQ(GETNEXT(h), 0);
    // A column bound again takes the new field.
    LONG other = 0;
    // The fetch above has used up row 1. The next one meets the NULL row, which sets the shared
    // length cell to -3, and the one after it brings id 3, which must land in the second field.
    ASSERT_EQ(BINDCOLUMN(h, 1, &value, &length), 0);
    ASSERT_EQ(BINDCOLUMN(h, 1, &other, &length), 0);
    ASSERT_EQ(GETNEXT(h), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(length, -3);
    ASSERT_EQ(GETNEXT(h), 0);
    EXPECT_EQ(other, 3);
    // Binding a column again replaces its entry; a second entry would make this 2 and leave the
    // old field in use.
    EXPECT_EQ(FindBinding(h)->Count(), 1);
}

// Nothing is bound here: GETNEXT moves to a row and each getter then converts one column of it
// into the field passed.
TEST_P(Fetch, TypedGettersReadTheCurrentRow) {
    HSQLSTMT h = s.Statement();
    ASSERT_EQ(EXECUTESQL(s.hdbc, kSelect, h), 0) << Session::Error();
    ASSERT_EQ(GETNEXT(h), 0);
    LONG id = 0;
    int16_t small = 0;
    double price = 0;
    float ratio = 0;
    char text[64];
    EXPECT_EQ(GETLONGDATA(h, 1, &id), 0);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(GETINTEGERDATA(h, 2, &small), 0);
    EXPECT_EQ(small, -2);
    EXPECT_EQ(GETDOUBLEDATA(h, 3, &price), 0);
    EXPECT_EQ(price, 2.25);
    EXPECT_EQ(GETFLOATDATA(h, 4, &ratio), 0);
    EXPECT_EQ(ratio, 0.5f);
    EXPECT_EQ(GETCHARDATA(h, 5, text, sizeof text), 0);
    EXPECT_STREQ(text, "first");
    EXPECT_EQ(GETDATETIMEDATA(h, 6, text), 0);
    EXPECT_STREQ(text, "1994-03-07 08:05:09.250000");
    EXPECT_EQ(GETDATETIMEDATA(h, 7, text), 0);
    EXPECT_STREQ(text, "1994-03-07 00:00:00.000000");
    EXPECT_EQ(GETDATETIMEDATA(h, 8, text), 0);
    EXPECT_STREQ(text, "0000-00-00 08:05:09.000000");

    // NULL: -3, and the numbers read 0.
    ASSERT_EQ(GETNEXT(h), 0);
    // Set to 5 so that the zeros below can only come from the getters, which write the field even
    // when they answer SIF_NO_DATA.
    id = 5;
    small = 5;
    price = 5;
    ratio = 5;
    EXPECT_EQ(GETLONGDATA(h, 1, &id), SIF_NO_DATA);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(GETINTEGERDATA(h, 2, &small), SIF_NO_DATA);
    EXPECT_EQ(small, 0);
    EXPECT_EQ(GETDOUBLEDATA(h, 3, &price), SIF_NO_DATA);
    EXPECT_EQ(price, 0);
    EXPECT_EQ(GETFLOATDATA(h, 4, &ratio), SIF_NO_DATA);
    EXPECT_EQ(ratio, 0);
    EXPECT_EQ(GETCHARDATA(h, 5, text, sizeof text), SIF_NO_DATA);
    EXPECT_EQ(GETDATETIMEDATA(h, 6, text), SIF_NO_DATA);

    // A text cut to the buffer.
    ASSERT_EQ(GETNEXT(h), 0);
    std::memset(text, 'x', sizeof text);
    // A size of 4 holds three characters and the null, so "third" becomes "thi". The buffer was
    // filled with 'x', so the comparison holds only if the null was really written at text[3].
    EXPECT_EQ(GETCHARDATA(h, 5, text, 4), SIF_TRUNCATED);
    EXPECT_STREQ(text, "thi");
    EXPECT_EQ(GETLONGDATA(h, 1, nullptr), SIF_INVALID_HANDLE);
}

// The integer types are read in the field's own width: a database integer
// wider or narrower than the field neither writes past it nor leaves a
// byte of the last value.
TEST_P(Fetch, IntegersFillExactlyTheirField) {
    // The guard lies directly behind the value. An 8-byte write of a BIGINT into the 4-byte field
    // would change it.
    struct Guarded {
        LONG value;
        uint32_t guard;
    };
    // The same for 16-bit fields: a 4-byte write would run into the guard.
    struct GuardedShort {
        int16_t value;
        uint16_t guard;
    };
    // Used for SQLite only: a second connection to the same file, through a data source that
    // reports its integers differently.
    Session wide;
    std::string sql;
    if (db() == Db::Sqlite) {
        ASSERT_EQ(s.Run("CREATE TABLE ints (big INTEGER, tiny TINYINT, flag BIT)"), 0);
        ASSERT_EQ(s.Run("INSERT INTO ints VALUES (-7, -1, 1)"), 0);
        // The same file, with its integers reported as SQL_BIGINT.
        ASSERT_EQ(wide.Connect(SqliteFile("KJ_BIGINT")), 0) << Session::Error();
        sql = "SELECT big, tiny, flag FROM ints";
    } else {
        // A temporary table is visible only to the session that made it, so on PostgreSQL the
        // query must run on s itself. COUNT(*) OVER () adds a BIGINT column, which is 1 for the
        // single row.
        ASSERT_EQ(s.Run("CREATE TEMP TABLE ints (big BIGINT, tiny SMALLINT)"), 0);
        ASSERT_EQ(s.Run("INSERT INTO ints VALUES (-7, -1)"), 0);
        sql = "SELECT big, tiny, COUNT(*) OVER () FROM ints";
    }
    Session& on = db() == Db::Sqlite ? wide : s;
    HSQLSTMT h = on.Statement();
    ASSERT_EQ(EXECUTESQL(on.hdbc, sql.c_str(), h), 0) << Session::Error();
    UINT type = 0;
    LONG width = 0;
    ASSERT_EQ(GETCOLTYPE(h, 1, &type), 0);
    EXPECT_EQ(type, 4);
    ASSERT_EQ(GETCOLWIDTH(h, 1, &width), 0);
    EXPECT_EQ(width, 4);
    // The description keeps the driver's own type although the host is told type 4 and width 4.
    // This also proves that the test really has a wider database integer to narrow.
    EXPECT_EQ(FindDescription(h)->pCols[0].nSqlType, SQL_BIGINT);

    // The filling shows writes that are too short as well as too long: a single byte of -1 stored
    // into 0x5555 would leave 0x55 in the other byte, and the value would not read -1.
    Guarded big{0x55555555, 0xAAAAAAAAu};
    GuardedShort tiny{0x5555, 0xAAAA};
    LONG len[3];
    ASSERT_EQ(BINDCOLUMN(h, 1, &big.value, &len[0]), 0);
    ASSERT_EQ(BINDCOLUMN(h, 2, &tiny.value, &len[1]), 0);
    Guarded third{0x55555555, 0xAAAAAAAAu};
    GuardedShort flag{0x5555, 0xAAAA};
    // The third column differs in width: SQLite's BIT goes into a 16-bit field, PostgreSQL's count
    // into a 32-bit one. Only the matching field is bound and checked.
    if (db() == Db::Sqlite)
        ASSERT_EQ(BINDCOLUMN(h, 3, &flag.value, &len[2]), 0);
    else
        ASSERT_EQ(BINDCOLUMN(h, 3, &third.value, &len[2]), 0);
    ASSERT_EQ(GETNEXT(h), 0) << Session::Error();
    EXPECT_EQ(big.value, -7);
    EXPECT_EQ(big.guard, 0xAAAAAAAAu);
    EXPECT_EQ(tiny.value, -1);
    EXPECT_EQ(tiny.guard, 0xAAAA);
    if (db() == Db::Sqlite) {
        EXPECT_EQ(flag.value, 1);
        EXPECT_EQ(flag.guard, 0xAAAA);
    } else {
        EXPECT_EQ(third.value, 1);
        EXPECT_EQ(third.guard, 0xAAAAAAAAu);
    }
}

// An integer the host's field cannot hold is never delivered wrapped: the
// row's fetch fails as ODBC's "numeric value out of range" (22003) does,
// naming the column, and the rows after it still arrive.  BIGINT goes into
// the 32-bit type; SQLite lets a SMALLINT column hold 70000.
TEST_P(Fetch, IntegersOutOfTheFieldsRangeFailTheirRow) {
    const bool sqlite = db() == Db::Sqlite;
    ASSERT_EQ(s.Run(CreateTable(db(), "wide (seq INTEGER, big BIGINT, small SMALLINT)")), 0);
    // Row 1 is far above the 32-bit range and row 3 one below it; rows 4 and 5 hold the exact
    // limits of both fields. PostgreSQL refuses 70000 in a SMALLINT column, so there row 2 is an
    // ordinary row.
    const char* rows[] = {
        "(1, 9223372036854775807, 7)", sqlite ? "(2, 5, 70000)" : "(2, 5, 6)",
        "(3, -2147483649, -32768)",    "(4, 2147483647, 32767)",
        "(5, -2147483648, -32768)",
    };
    for (const char* row : rows)
        ASSERT_EQ(s.Run(std::string("INSERT INTO wide VALUES ") + row), 0) << Session::Error();
    HSQLSTMT h = s.Statement();
    ASSERT_EQ(EXECUTESQL(s.hdbc, "SELECT big, small FROM wide ORDER BY seq", h), 0);
    EXPECT_EQ(FindDescription(h)->pCols[0].nSqlType, SQL_BIGINT);
    LONG big = 0;
    int16_t small = 0;
    LONG len[2];
    ASSERT_EQ(BINDCOLUMN(h, 1, &big, &len[0]), 0);
    ASSERT_EQ(BINDCOLUMN(h, 2, &small, &len[1]), 0);
    // GETSQLERROR takes no statement handle, so this is called straight after the failure it asks
    // about. A failed ASSERT inside leaves only the lambda, not the test.
    auto expectOutOfRange = [&](const char* column, const char* value) {
        LPSTR msg = nullptr;
        int16_t cls = 0;
        LONG native = 0;
        ASSERT_EQ(GETSQLERROR(&msg, &cls, &native), 0);
        ASSERT_NE(msg, nullptr);
        const std::string text = msg;
        EXPECT_NE(text.find("out of range"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("column ") + column), std::string::npos) << text;
        EXPECT_NE(text.find(value), std::string::npos) << text;
        EXPECT_EQ(cls, -1);
    };

    big = 11;
    EXPECT_EQ(GETNEXT(h), SIF_ERROR);
    expectOutOfRange("big", "9223372036854775807");
    // The low 32 bits of 9223372036854775807 are all ones, which read as -1. What the field does
    // hold after the failure is left open.
    EXPECT_NE(big, -1); // never the wrapped value
    if (sqlite) {
        EXPECT_EQ(GETNEXT(h), SIF_ERROR);
        expectOutOfRange("small", "70000");
        // Column 1 of the failing row fitted and was delivered; the error concerns column 2 alone.
        EXPECT_EQ(big, 5);
        // 70000 - 65536 = 4464 is what the low 16 bits would give.
        EXPECT_NE(small, 4464);
    } else {
        ASSERT_EQ(GETNEXT(h), 0) << Session::Error();
        EXPECT_EQ(big, 5);
        EXPECT_EQ(small, 6);
    }
    EXPECT_EQ(GETNEXT(h), SIF_ERROR);
    expectOutOfRange("big", "-2147483649");
    // The limits themselves fit.
    ASSERT_EQ(GETNEXT(h), 0) << Session::Error();
    EXPECT_EQ(big, 2147483647);
    EXPECT_EQ(small, 32767);
    // The lengths are those of the host's fields, 4 and 2, not the 8 bytes of the database's
    // BIGINT.
    EXPECT_EQ(len[0], 4);
    EXPECT_EQ(len[1], 2);
    ASSERT_EQ(GETNEXT(h), 0) << Session::Error();
    EXPECT_EQ(big, INT32_MIN);
    EXPECT_EQ(small, -32768);
    EXPECT_EQ(GETNEXT(h), SIF_NO_DATA);

    // The getters answer the same.
    ASSERT_EQ(ENDSQL(h), 0);
    ASSERT_EQ(EXECUTESQL(s.hdbc, "SELECT big, small FROM wide ORDER BY seq", h), 0);
    // With big still bound this fetch would fail as the first one did. It succeeds because the
    // bindings do not outlast ENDSQL and the new execution, and the range is now checked by the
    // getter instead.
    ASSERT_EQ(GETNEXT(h), 0);
    EXPECT_EQ(GETLONGDATA(h, 1, &big), SIF_ERROR);
    expectOutOfRange("big", "9223372036854775807");
    // An error on one column does not spoil the row: the next column can still be read.
    EXPECT_EQ(GETINTEGERDATA(h, 2, &small), 0);
    EXPECT_EQ(small, 7);
    ASSERT_EQ(GETNEXT(h), 0);
    if (sqlite) {
        EXPECT_EQ(GETINTEGERDATA(h, 2, &small), SIF_ERROR);
        expectOutOfRange("small", "70000");
    }
    EXPECT_EQ(GETLONGDATA(h, 1, &big), 0);
    EXPECT_EQ(big, 5);
}

// A floating column read through the integer getters: its whole part when it
// fits, else "numeric value out of range", never what a driver makes of the
// text "1e+300" as an integer.
TEST_P(Fetch, FloatingValuesThroughTheIntegerGetters) {
    ASSERT_EQ(s.Run(CreateTable(db(), "reals (seq INTEGER, x DOUBLE PRECISION)")), 0);
    // One getter a row: PostgreSQL's driver gives a column's data once.
    const struct {
        // Goes unquoted into the INSERT, so it must be a number both databases can read, and it
        // names the case in a failure's trace.
        const char* x;
        bool asLong;
        int16_t result;
        // Wide enough for either getter's result, and not looked at when the result is SIF_ERROR.
        // -70000.5 gives -70000, so the fraction is dropped towards zero; the same value is below
        // -32768 and fails as a 16-bit integer.
        LONG value;
    } cases[] = {
        {"1e300", true, SIF_ERROR, 0},       {"1e300", false, SIF_ERROR, 0},
        {"1234.75", true, 0, 1234},          {"1234.75", false, 0, 1234},
        {"-3000000000", true, SIF_ERROR, 0}, {"-70000.5", true, 0, -70000},
        {"-70000.5", false, SIF_ERROR, 0},
    };
    // Numbers the rows in the order of the cases, so that ORDER BY seq lets the second loop walk
    // cases and rows in step.
    int seq = 0;
    for (const auto& c : cases)
        ASSERT_EQ(s.Run("INSERT INTO reals VALUES (" + std::to_string(++seq) + ", " + c.x + ")"), 0)
            << Session::Error();
    HSQLSTMT h = s.Statement();
    ASSERT_EQ(EXECUTESQL(s.hdbc, "SELECT x FROM reals ORDER BY seq", h), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.x) + (c.asLong ? " as a long" : " as an integer"));
        ASSERT_EQ(GETNEXT(h), 0) << Session::Error();
        LONG big = 9;
        int16_t small = 9;
        EXPECT_EQ(c.asLong ? GETLONGDATA(h, 1, &big) : GETINTEGERDATA(h, 1, &small), c.result);
        if (c.result == 0) {
            EXPECT_EQ(c.asLong ? big : LONG(small), c.value);
        } else {
            LPSTR msg = nullptr;
            ASSERT_EQ(GETSQLERROR(&msg, nullptr, nullptr), 0);
            EXPECT_NE(std::string(msg ? msg : "").find("out of range"), std::string::npos) << msg;
        }
    }
}

// Long texts: a width beyond what a 16-bit size carries is bound with the
// largest size, so the value still arrives.
TEST_P(Fetch, LongTextsArriveWhole) {
    ASSERT_EQ(s.Run(CreateTable(db(), "notes (body TEXT)")), 0);
    ASSERT_EQ(s.Run("INSERT INTO notes VALUES ('a long text')"), 0);
    HSQLSTMT h = s.Statement();
    ASSERT_EQ(EXECUTESQL(s.hdbc, "SELECT body FROM notes", h), 0);
    // The width of a TEXT column depends on the driver, so the test asks for it and sizes the
    // buffer by the answer instead of expecting a fixed number.
    LONG width = 0;
    ASSERT_EQ(GETCOLWIDTH(h, 1, &width), 0);
    ASSERT_GT(width, 0);
    std::vector<char> body(static_cast<size_t>(width), 'x');
    LONG length = 0;
    ASSERT_EQ(BINDCOLUMN(h, 1, body.data(), &length), 0);
    ASSERT_EQ(GETNEXT(h), 0);
    EXPECT_STREQ(body.data(), "a long text");
    EXPECT_EQ(length, 11);
}

// A precision of 2^31 or more, which no real driver here reports, gives the
// widest text.
TEST_P(Fetch, APrecisionBeyond32BitsGivesTheWidestText) {
    UseScript();
    // Column 5 is name. This must be set before EXECUTESQL, because the columns are described once
    // a statement has been executed.
    TheScript().wideColumn = 5;
    HSQLSTMT h = s.Statement();
    ASSERT_EQ(EXECUTESQL(s.hdbc, kSelect, h), 0);
    LONG width = 0;
    ASSERT_EQ(GETCOLWIDTH(h, 5, &width), 0);
    // The same limit that TypeMap expects for precisions from 0x7FFFFFFF up; the buffer below has
    // exactly this size.
    EXPECT_EQ(width, 65534);
    std::vector<char> name(65534, 'x');
    LONG length = 0;
    ASSERT_EQ(BINDCOLUMN(h, 5, name.data(), &length), 0);
    ASSERT_EQ(GETNEXT(h), 0);
    EXPECT_STREQ(name.data(), "first");
}

INSTANTIATE_TEST_SUITE_P(Databases, Fetch, testing::Values(Db::Sqlite, Db::Postgres), DbParamName);

// Checks the mapping alone, without a database. Texts need the precision plus one byte for the
// null, packed decimals half the precision (rounded down) plus one, so 9 digits take 5 bytes and
// 10 take 6. Numbers have the size of their host field, and each date or time takes 27 bytes.
TEST(TypeMap, SqlTypesGiveInterfaceTypesAndWidths) {
    struct Case {
        int16_t sqlType;
        // SQLULEN is 64 bits wide here, which the last case needs. 0x7FFFFFFE plus the null still
        // fits a 32-bit LONG; from 0x7FFFFFFF on the sum would not, and the width becomes 65534.
        SQLULEN precision;
        UINT type;
        LONG width;
    };
    const Case cases[] = {
        {SQL_CHAR, 10, 1, 11},
        {SQL_BINARY, 16, 1, 17},
        {SQL_VARBINARY, 16, 1, 17},
        {SQL_GUID, 36, 1, 37}, // a type not named is text
        {SQL_VARCHAR, 30, 2, 31},
        {SQL_LONGVARCHAR, 65536, 2, 65537},
        {SQL_LONGVARBINARY, 0, 2, 1},
        {SQL_NUMERIC, 9, 3, 5},
        {SQL_DECIMAL, 10, 3, 6},
        {SQL_DECIMAL, 0x10009, 3, 5}, // the precision's low 16 bits
        {SQL_INTEGER, 10, 4, 4},
        {SQL_BIGINT, 19, 4, 4},
        {SQL_SMALLINT, 5, 5, 2},
        {SQL_TINYINT, 3, 5, 2},
        {SQL_BIT, 1, 5, 2},
        {SQL_BIT, 0, 5, 2}, // read as a 16-bit integer all the same
        {SQL_REAL, 7, 6, 4},
        {SQL_FLOAT, 15, 7, 8},
        {SQL_DOUBLE, 15, 7, 8},
        {SQL_TIMESTAMP, 26, 8, 27},
        {SQL_DATE, 10, 9, 27},
        {SQL_TIME, 8, 10, 27},
        {SQL_VARCHAR, 0x7FFFFFFEu, 2, 0x7FFFFFFF},
        {SQL_VARCHAR, 0x7FFFFFFFu, 2, 65534},
        {SQL_VARCHAR, 0x80000000u, 2, 65534},
        {SQL_CHAR, 0xFFFFFFFFFFull, 1, 65534},
    };
    for (const Case& c : cases) {
        UINT type = 0;
        LONG width = 0;
        MapSqlType(c.sqlType, c.precision, &type, &width);
        EXPECT_EQ(type, c.type) << c.sqlType << " " << c.precision;
        EXPECT_EQ(width, c.width) << c.sqlType << " " << c.precision;
    }
}

// Packed decimals from PostgreSQL's NUMERIC columns; SQLite's driver has
// no decimal type.
class Decimals : public ConnectedTest {};

// A packed decimal holds one digit in each half byte and the sign in the last, C for plus and D
// for minus. The decimal point is not stored, so host and column must agree on the scale.
TEST_P(Decimals, ArriveAsPackedDecimalsOfTheColumnsPrecisionAndScale) {
    ASSERT_EQ(
        s.Run("CREATE TEMP TABLE money (seq INTEGER, amount DECIMAL(9,2), tiny DECIMAL(2,2))"), 0);
    ASSERT_EQ(s.Run("INSERT INTO money VALUES (1, 1234.5, -0.05), (2, NULL, NULL), "
                    "(3, -1234567.89, 0.99)"),
              0);
    HSQLSTMT h = s.Statement();
    ASSERT_EQ(EXECUTESQL(s.hdbc, "SELECT amount, tiny FROM money ORDER BY seq", h), 0);
    LONG width = 0;
    ASSERT_EQ(GETCOLWIDTH(h, 2, &width), 0);
    EXPECT_EQ(width, 2);
    // DECIMAL(9,2) takes 9 / 2 + 1 = 5 bytes and DECIMAL(2,2) takes 2 / 2 + 1 = 2.
    unsigned char amount[5], tiny[2];
    LONG len[2];
    ASSERT_EQ(BINDCOLUMN(h, 1, amount, &len[0]), 0);
    ASSERT_EQ(BINDCOLUMN(h, 2, tiny, &len[1]), 0);

    ASSERT_EQ(GETNEXT(h), 0);
    // 1234.5 at scale 2 is 123450, filled up to nine digits as 000123450 and followed by C.
    EXPECT_EQ(Hex(amount, 5), "00 01 23 45 0C");
    EXPECT_EQ(Hex(tiny, 2), "00 5D"); // -0.05: the whole text, sign and all
    // NULL: -3, and the fields keep what they held.
    ASSERT_EQ(GETNEXT(h), 0);
    EXPECT_EQ(len[0], -3);
    EXPECT_EQ(len[1], -3);
    // Unlike date and time fields, which a NULL empties, a decimal still shows the previous row,
    // so a caller has to look at the length cell first.
    EXPECT_EQ(Hex(amount, 5), "00 01 23 45 0C");
    ASSERT_EQ(GETNEXT(h), 0);
    EXPECT_EQ(Hex(amount, 5), "12 34 56 78 9D");
    // An even precision leaves a spare half byte in front: 0.99 is the digits 99, stored as 0, 9,
    // 9, C.
    EXPECT_EQ(Hex(tiny, 2), "09 9C");
    EXPECT_EQ(GETNEXT(h), SIF_NO_DATA);

    // The getter packs to the precision and scale it is given.
    ASSERT_EQ(ENDSQL(h), 0);
    ASSERT_EQ(EXECUTESQL(s.hdbc, "SELECT amount, tiny FROM money ORDER BY seq", h), 0);
    ASSERT_EQ(GETNEXT(h), 0);
    unsigned char packed[4];
    EXPECT_EQ(GETDECIMALDATA(h, 1, 7, 1, reinterpret_cast<LPSTR>(packed)), 0);
    EXPECT_EQ(Hex(packed, 4), "00 12 34 5C"); // 1234.5 as DECIMAL(7,1)
    // Precision 2 fills only two of the four bytes, so only those are compared.
    EXPECT_EQ(GETDECIMALDATA(h, 2, 2, 2, reinterpret_cast<LPSTR>(packed)), 0);
    EXPECT_EQ(Hex(packed, 2), "00 5D");
    ASSERT_EQ(GETNEXT(h), 0);
    EXPECT_EQ(GETDECIMALDATA(h, 1, 9, 2, reinterpret_cast<LPSTR>(packed)), SIF_NO_DATA);
}

// A decimal is packed from the digits of its text, never through a
// double: 18 digits arrive exact.
TEST_P(Decimals, ManyDigitsArriveExact) {
    ASSERT_EQ(s.Run("CREATE TEMP TABLE money (seq INTEGER, amount NUMERIC(18,2))"), 0);
    // A double near 1234567890123456.78 moves in steps of 0.25 and would give .75, and the second
    // value would round to 10000000000000000. The third checks that leading zeros are filled in.
    ASSERT_EQ(s.Run("INSERT INTO money VALUES (1, 1234567890123456.78), "
                    "(2, -9999999999999999.99), (3, 0.01)"),
              0);
    HSQLSTMT h = s.Statement();
    ASSERT_EQ(EXECUTESQL(s.hdbc, "SELECT amount FROM money ORDER BY seq", h), 0);
    // 18 / 2 + 1 = 10 bytes: a leading zero, the 18 digits and the sign.
    unsigned char amount[10];
    LONG len = 0;
    ASSERT_EQ(BINDCOLUMN(h, 1, amount, &len), 0);
    ASSERT_EQ(GETNEXT(h), 0);
    EXPECT_EQ(Hex(amount, 10), "01 23 45 67 89 01 23 45 67 8C");
    ASSERT_EQ(GETNEXT(h), 0);
    EXPECT_EQ(Hex(amount, 10), "09 99 99 99 99 99 99 99 99 9D");
    ASSERT_EQ(GETNEXT(h), 0);
    EXPECT_EQ(Hex(amount, 10), "00 00 00 00 00 00 00 00 00 1C");

    ASSERT_EQ(ENDSQL(h), 0);
    ASSERT_EQ(EXECUTESQL(s.hdbc, "SELECT amount FROM money ORDER BY seq", h), 0);
    ASSERT_EQ(GETNEXT(h), 0);
    EXPECT_EQ(GETDECIMALDATA(h, 1, 18, 2, reinterpret_cast<LPSTR>(amount)), 0);
    EXPECT_EQ(Hex(amount, 10), "01 23 45 67 89 01 23 45 67 8C");
}

INSTANTIATE_TEST_SUITE_P(Databases, Decimals, testing::Values(Db::Postgres), DbParamName);

// Decimal texts are read whatever the process's locale says of the decimal
// point: SQLite's driver writes a point, PostgreSQL's the locale's comma.
class DecimalTexts : public ConnectedTest {};

TEST_P(DecimalTexts, AreReadUnderACommaLocale) {
    // newlocale answers zero for a name the system does not know, so the spellings are tried in
    // turn and the first known one is kept. Only the numeric category is changed.
    locale_t comma = static_cast<locale_t>(0);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        if ((comma = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0)))) break;
    if (!comma) KJ_MISSING("no locale with a decimal comma (scripts/setup makes de_DE.UTF-8)");
    const bool pg = db() == Db::Postgres;
    ASSERT_EQ(s.Run(CreateTable(db(), "money (amount DECIMAL(9,2))")), 0);
    ASSERT_EQ(s.Run("INSERT INTO money VALUES (1234.5)"), 0);
    HSQLSTMT h = s.Statement();
    ASSERT_EQ(EXECUTESQL(s.hdbc, "SELECT amount FROM money", h), 0);
    unsigned char amount[5] = {}, packed[5] = {};
    LONG len = 0;
    // SQLite's driver reports the column as text: only its getter packs.
    if (pg) {
        ASSERT_EQ(BINDCOLUMN(h, 1, amount, &len), 0);
    }
    // Switches the calling thread alone. The table was filled and the query executed before this,
    // so only the fetch and the getter run under the comma.
    locale_t former = uselocale(comma);
    // Copied into a string because the text localeconv points to need not survive the change back.
    const std::string point = localeconv()->decimal_point;
    // Results are only stored here and checked after the former locale is back: a failing ASSERT
    // returns at once and would leave the comma in force for later tests.
    int16_t fetched = GETNEXT(h);
    int16_t read = GETDECIMALDATA(h, 1, 9, 2, reinterpret_cast<LPSTR>(packed));
    // The former locale must be restored before freelocale, as a locale still in use by the thread
    // may not be freed.
    uselocale(former);
    freelocale(comma);
    // Shows that the locale found really had a comma; with a point the checks below would prove
    // nothing.
    ASSERT_EQ(point, ",");
    ASSERT_EQ(fetched, 0);
    if (pg) {
        EXPECT_EQ(Hex(amount, 5), "00 01 23 45 0C");
    }
    EXPECT_EQ(read, 0);
    EXPECT_EQ(Hex(packed, 5), "00 01 23 45 0C");
}

INSTANTIATE_TEST_SUITE_P(Databases, DecimalTexts, testing::Values(Db::Sqlite, Db::Postgres),
                         DbParamName);

} // namespace
