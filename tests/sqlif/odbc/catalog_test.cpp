// The catalog lists of databases, tables with their owners, and columns,
// on SQLite and PostgreSQL, and on a scripted driver that refuses the
// owner pattern.
#include "odbctest.h"

namespace {

using namespace odbctest;

// Copies the list from its head, so the vector stays usable after the list is deleted. A null list
// gives an empty vector, and a null text is spelled out because a std::string cannot be built from
// a null pointer.
std::vector<std::string> Texts(TStringList* p) {
    std::vector<std::string> v;
    for (; p; p = p->Next())
        v.emplace_back(p->lpszText ? p->lpszText : "<null>");
    return v;
}

std::vector<std::string> Names(TTableList* p) {
    std::vector<std::string> v;
    for (; p; p = p->Next())
        v.emplace_back(p->lpszName);
    return v;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    for (const std::string& x : v)
        if (x == s) return true;
    return false;
}

class Catalog : public ConnectedTest {
protected:
    void SetUp() override {
        ConnectedTest::SetUp();
        // A skip or a fatal failure in the base SetUp does not stop this function by itself, and
        // without a connection the statements below could not run.
        if (IsSkipped() || HasFatalFailure()) return;
        // PostgreSQL keeps tables between runs, so leftovers go first. The results are ignored
        // because dropping a table that is not there fails.
        s.Run("DROP TABLE kjcat_a");
        s.Run("DROP TABLE kjcat_b");
        ASSERT_EQ(s.Run("CREATE TABLE kjcat_a (id INTEGER, amount DECIMAL(9,2), name VARCHAR(20))"),
                  0)
            << Session::Error();
        ASSERT_EQ(s.Run("CREATE TABLE kjcat_b (n SMALLINT)"), 0);
    }
    void TearDown() override {
        // TearDown also runs after a skipped or failed SetUp, when there may be no connection to
        // drop the tables on.
        if (s.hdbc) {
            s.Run("DROP TABLE kjcat_a");
            s.Run("DROP TABLE kjcat_b");
        }
        ConnectedTest::TearDown();
    }
    // The schema PostgreSQL puts tables in; SQLite has no owners.
    std::string Owner() const { return db() == Db::Postgres ? "public" : ""; }
};

TEST_P(Catalog, DataBases) {
    // A pointer that is neither null nor valid: the walk below works only if the call has replaced
    // it.
    TStringList* list = reinterpret_cast<TStringList*>(1);
    ASSERT_EQ(GETDATABASELIST(s.hdbc, &list), 0) << Session::Error();
    std::vector<std::string> names = Texts(list);
    if (db() == Db::Postgres) {
        EXPECT_TRUE(Contains(names, Env("KJ_PG_DATABASE")));
    }
    _DeleteStringList(list);
    // The listing leaves no statement behind in the driver's context, though the connection stays
    // there.
    EXPECT_EQ(Driver().ctxStmt, nullptr);
    EXPECT_EQ(Driver().ctxDbc, s.hdbc);
}

TEST_P(Catalog, TablesWithAndWithoutAnOwner) {
    TTableList* tables = nullptr;
    TStringList* owners = nullptr;
    // A null owner asks for the tables of all owners; an empty one means something else, as the
    // last part of this test shows.
    ASSERT_EQ(GETTABLELIST(s.hdbc, &tables, &owners, "", nullptr), 0) << Session::Error();
    std::vector<std::string> names = Names(tables);
    EXPECT_TRUE(Contains(names, "kjcat_a"));
    EXPECT_TRUE(Contains(names, "kjcat_b"));
    for (TTableList* t = tables; t; t = t->Next()) {
        EXPECT_EQ(t->nKind, 0);
        // Only the test's own table is held to the expected owner, since a server may list tables
        // of other schemas too.
        if (std::string(t->lpszName) == "kjcat_a") {
            EXPECT_EQ(std::string(t->lpszOwner), Owner());
        }
    }
    // Each owner once, in the order met.
    std::vector<std::string> ownerNames = Texts(owners);
    // Each name is compared with all later ones, so a repeat is found even when other owners stand
    // between.
    for (size_t i = 0; i < ownerNames.size(); ++i)
        for (size_t j = i + 1; j < ownerNames.size(); ++j)
            EXPECT_NE(ownerNames[i], ownerNames[j]);
    if (!Owner().empty()) {
        EXPECT_TRUE(Contains(ownerNames, Owner()));
    }
    _DeleteTableList(tables);
    _DeleteStringList(owners);

    // Without owners there is nothing to filter by, so SQLite's run ends here.
    if (Owner().empty()) return;
    ASSERT_EQ(GETTABLELIST(s.hdbc, &tables, &owners, "", Owner().c_str()), 0);
    names = Names(tables);
    EXPECT_TRUE(Contains(names, "kjcat_a"));
    for (TTableList* t = tables; t; t = t->Next())
        EXPECT_EQ(std::string(t->lpszOwner), Owner());
    EXPECT_TRUE(Contains(Texts(owners), Owner()));
    _DeleteTableList(tables);
    _DeleteStringList(owners);

    // An empty owner lists the tables of the first owner listed.
    ASSERT_EQ(GETTABLELIST(s.hdbc, &tables, &owners, "", ""), 0);
    // Must stop the test when null, because the loop reads the first owner's text.
    ASSERT_NE(owners, nullptr);
    for (TTableList* t = tables; t; t = t->Next())
        EXPECT_STREQ(t->lpszOwner, owners->lpszText);
    _DeleteTableList(tables);
    _DeleteStringList(owners);
}

// Walks the wanted columns and the list side by side, so the order of the columns counts as well
// as their names.
TEST_P(Catalog, Columns) {
    TColumnList* columns = nullptr;
    ASSERT_EQ(GETCOLUMNLIST(s.hdbc, &columns, Owner().c_str(), "kjcat_a", "", nullptr), 0)
        << Session::Error();
    struct Want {
        const char* name;
        UINT type;
        LONG width;
    } want[] = {{"id", 4, 10}, {"amount", 3, 9}, {"name", 2, 20}};
    TColumnList* c = columns;
    for (const Want& w : want) {
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->lpszName, w.name);
        // SQLite's driver reports its DECIMAL columns as texts of its own.
        bool decimal = w.type == 3;
        // This branch leaves the loop body early and must step to the next column itself, or
        // "name" would be compared with "amount".
        if (decimal && db() == Db::Sqlite) {
            c = c->Next();
            continue;
        }
        EXPECT_EQ(c->nType, w.type) << w.name;
        // The widths compared are those written in the table: 9 digits from DECIMAL(9,2) and 20
        // characters from VARCHAR(20).
        if (w.type != 4) {
            EXPECT_EQ(c->lWidth, w.width) << w.name;
        }
        c = c->Next();
    }
    // The list ends exactly where the wanted columns do, so nothing extra was listed.
    EXPECT_EQ(c, nullptr);
    _DeleteColumnList(columns);
    // An unknown table is no error: the call answers 0 with a null list and shows no message box,
    // unlike a listing the driver refuses.
    ASSERT_EQ(GETCOLUMNLIST(s.hdbc, &columns, nullptr, "kjcat_none", nullptr, nullptr), 0);
    EXPECT_EQ(columns, nullptr);
    EXPECT_TRUE(win16test::MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Databases, Catalog, testing::Values(Db::Sqlite, Db::Postgres),
                         DbParamName);

// A driver that refuses the owner pattern "%", and names padded with blanks.
struct CatalogScript {
    // One entry for each call of Tables, in order, as "qualifier|owner|name".
    std::vector<std::string> tablesCalls;
};
CatalogScript& TheCatalog() {
    static CatalogScript script;
    return script;
}
// Follows the ODBC convention for text arguments: SQL_NTS means the text ends at its null
// character, any other length counts the characters. A null pointer is kept apart from an empty
// text, because the two ask for different things.
std::string Arg(SQLCHAR* p, SQLSMALLINT n) {
    if (!p) return "<null>";
    return n == SQL_NTS ? std::string(reinterpret_cast<char*>(p))
                        : std::string(reinterpret_cast<char*>(p), n);
}
const TOdbcApi& CatalogApi() {
    // A copy of the driver manager's table with one function replaced. It is static because
    // SetOdbcApi is given its address, which must stay valid after this function returns.
    static TOdbcApi api = [] {
        TOdbcApi t = DriverManagerApi();
        t.Tables = [](SQLHSTMT st, SQLCHAR* q, SQLSMALLINT nq, SQLCHAR* o, SQLSMALLINT no,
                      SQLCHAR* n, SQLSMALLINT nn, SQLCHAR* ty, SQLSMALLINT nt) -> SQLRETURN {
            std::string call = Arg(q, nq) + "|" + Arg(o, no) + "|" + Arg(n, nn);
            TheCatalog().tablesCalls.push_back(call);
            // Refused only when owner and name are both "%"; the call is recorded before that, so
            // refused calls show up in the script too.
            if (o && Arg(o, no) == "%" && n && Arg(n, nn) == "%") return SQL_ERROR;
            return DriverManagerApi().Tables(st, q, nq, o, no, n, nn, ty, nt);
        };
        return t;
    }();
    return api;
}

class LongNames : public OdbcTest {};

TEST_F(LongNames, ARefusedOwnerPatternIsAskedAgainWithout) {
    Session s;
    ASSERT_EQ(s.Connect(SqliteFile()), 0);
    ASSERT_EQ(s.Run("CREATE TABLE a_short (n INTEGER)"), 0);
    // SQLite lists its tables by name: the long one ends the listing.
    std::string longName = "b" + std::string(140, 'x');
    ASSERT_EQ(s.Run("CREATE TABLE " + longName + " (n INTEGER)"), 0);
    // Comes after the long name in the listing, so its absence below shows that the listing
    // stopped there and did not merely skip one table.
    ASSERT_EQ(s.Run("CREATE TABLE c_after (n INTEGER)"), 0);
    // The script is shared by the whole program, so calls recorded earlier are cleared first.
    TheCatalog() = CatalogScript{};
    SetOdbcApi(&CatalogApi());
    TTableList* tables = nullptr;
    TStringList* owners = nullptr;
    // The first call passes "%" for owner and name and is refused; the second passes three nulls
    // and is answered by SQLite.
    ASSERT_EQ(GETTABLELIST(s.hdbc, &tables, &owners, nullptr, nullptr), 0);
    EXPECT_EQ(TheCatalog().tablesCalls,
              (std::vector<std::string>{"<null>|%|%", "<null>|<null>|<null>"}));
    EXPECT_EQ(Names(tables), (std::vector<std::string>{"a_short"}));
    _DeleteTableList(tables);
    _DeleteStringList(owners);
    s.Close();
}

TEST_F(LongNames, AreLeftOutOfTheColumnList) {
    Session s;
    ASSERT_EQ(s.Connect(SqliteFile()), 0);
    std::string longName = "c" + std::string(140, 'x');
    // The middle name has 141 characters. The listing ends there, so z is missing from the result
    // along with it.
    ASSERT_EQ(s.Run("CREATE TABLE t (a INTEGER, " + longName + " INTEGER, z INTEGER)"), 0);
    TColumnList* columns = nullptr;
    ASSERT_EQ(GETCOLUMNLIST(s.hdbc, &columns, nullptr, "t", nullptr, nullptr), 0);
    ASSERT_NE(columns, nullptr);
    EXPECT_STREQ(columns->lpszName, "a");
    EXPECT_EQ(columns->Next(), nullptr);
    _DeleteColumnList(columns);
    s.Close();
}

// A driver that refuses the column listing with a message.
const TOdbcApi& RefusingApi() {
    static TOdbcApi api = [] {
        TOdbcApi t = DriverManagerApi();
        t.Columns = [](SQLHSTMT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*,
                       SQLSMALLINT, SQLCHAR*, SQLSMALLINT) -> SQLRETURN { return SQL_ERROR; };
        // Gives the same message on each call and never reports that there are no more.
        t.Error = [](SQLHENV, SQLHDBC, SQLHSTMT, SQLCHAR* state, SQLINTEGER* native, SQLCHAR* msg,
                     SQLSMALLINT max, SQLSMALLINT* len) -> SQLRETURN {
            // Five characters of SQLSTATE and the terminating null.
            std::snprintf(reinterpret_cast<char*>(state), 6, "HY000");
            *native = 7;
            std::snprintf(reinterpret_cast<char*>(msg), max, "no columns today");
            if (len) *len = 16;
            return SQL_SUCCESS;
        };
        return t;
    }();
    return api;
}

TEST_F(LongNames, AFailedColumnListingShowsTheError) {
    Session s;
    ASSERT_EQ(s.Connect(SqliteFile()), 0);
    SetOdbcApi(&RefusingApi());
    // Not null at first, so the null expected after the failure must have been written by the
    // call.
    TColumnList* columns = reinterpret_cast<TColumnList*>(1);
    EXPECT_EQ(GETCOLUMNLIST(s.hdbc, &columns, nullptr, "t", nullptr, nullptr), SIF_ERROR);
    EXPECT_EQ(columns, nullptr);
    ASSERT_EQ(win16test::MessageBoxes().size(), 1u);
    EXPECT_EQ(win16test::MessageBoxes()[0].text, "no columns today");
    EXPECT_EQ(win16test::MessageBoxes()[0].caption, "kj_odbc - getcolumnlist");
    EXPECT_EQ(win16test::MessageBoxes()[0].owner, 0);
    EXPECT_EQ(win16test::MessageBoxes()[0].style & MB_ICONSTOP, UINT(MB_ICONSTOP));
    EXPECT_EQ(Driver().ctxStmt, nullptr);
    SetOdbcApi(nullptr);
    s.Close();
}

} // namespace
