// Texts at the driver's boundary, on SQLite and PostgreSQL: the host's
// ANSI texts (Windows 1252) reach the data sources in UTF-8 and come back
// as ANSI, in values, statements, parameters, catalog names and errors.
// A connection of the test's own reads and writes what the data source
// keeps, past the driver.
#include <strings.h>
#include <unistd.h>

#include <memory>

#include <charset.h>

#include <tuple>

#include "odbctest.h"

namespace {

using namespace odbctest;

// In Windows 1252 and in UTF-8.
const char kMuellerAnsi[] = "M\xFCller";
const char kMuellerUtf8[] = "M\xC3\xBCller";
const char kGruesseAnsi[] = "Gr\xFC\xDF"
                            "e";
const char kGruesseUtf8[] = "Gr\xC3\xBC\xC3\x9F"
                            "e";
const char kEuroAnsi[] = "\x80";
const char kEuroUtf8[] = "\xE2\x82\xAC";
const char kJapaneseUtf8[] = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"; // three characters

// A connection through the driver manager alone.
class Native {
public:
    explicit Native(const std::string& text) {
        SQLAllocEnv(&env);
        SQLAllocConnect(env, &dbc);
        ok = SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, (SQLCHAR*)text.c_str(), SQL_NTS, nullptr,
                                            0, nullptr, SQL_DRIVER_NOPROMPT));
    }
    ~Native() {
        if (ok) SQLDisconnect(dbc);
        SQLFreeConnect(dbc);
        SQLFreeEnv(env);
    }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    bool Run(const std::string& sql) {
        SQLHSTMT stmt;
        SQLAllocStmt(dbc, &stmt);
        SQLRETURN rc = SQLExecDirect(stmt, (SQLCHAR*)sql.c_str(), SQL_NTS);
        SQLFreeStmt(stmt, SQL_DROP);
        return SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
    }
    // The first column of each row, as the data source keeps it.
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> values;
        SQLHSTMT stmt;
        SQLAllocStmt(dbc, &stmt);
        if (SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)sql.c_str(), SQL_NTS)))
            while (SQL_SUCCEEDED(SQLFetch(stmt))) {
                char value[256] = {};
                SQLLEN ind = 0;
                SQLGetData(stmt, 1, SQL_C_CHAR, value, sizeof value, &ind);
                values.push_back(ind == SQL_NULL_DATA ? "NULL" : value);
            }
        SQLFreeStmt(stmt, SQL_DROP);
        return values;
    }

    bool ok = false;

private:
    SQLHENV env;
    SQLHDBC dbc;
};

class Charset : public ConnectedTest {
protected:
    void SetUp() override {
        ConnectedTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        native = std::make_unique<Native>(ConnectString(db()));
        ASSERT_TRUE(native->ok);
        Drop();
    }
    void TearDown() override {
        if (native) Drop();
        native.reset();
        ConnectedTest::TearDown();
    }
    // The tables live on the server past the test's connections.
    void Drop() {
        native->Run("DROP TABLE IF EXISTS kj_text");
        native->Run(std::string("DROP TABLE IF EXISTS ") + kMuellerUtf8 + "_t");
    }
    std::unique_ptr<Native> native;
};

TEST_P(Charset, TextsKeptInUtf8ArriveAsAnsi) {
    ASSERT_TRUE(native->Run("CREATE TABLE kj_text (seq INTEGER, name VARCHAR(13))"));
    const std::string rows[] = {kMuellerUtf8, kGruesseUtf8, kEuroUtf8, kJapaneseUtf8,
                                std::string(kEuroUtf8) + "1234567" + kGruesseUtf8};
    int seq = 0;
    for (const std::string& row : rows)
        ASSERT_TRUE(native->Run("INSERT INTO kj_text VALUES (" + std::to_string(++seq) + ", '" +
                                row + "')"));
    const std::string expected[] = {
        kMuellerAnsi,
        kGruesseAnsi,
        kEuroAnsi,
        "???", // no ANSI form
        std::string(kEuroAnsi) + "1234567" + kGruesseAnsi,
    };

    HSQLSTMT h = s.Statement();
    ASSERT_EQ(EXECUTESQL(s.hdbc, "SELECT name FROM kj_text ORDER BY seq", h), 0)
        << Session::Error();
    LONG width = 0;
    ASSERT_EQ(GETCOLWIDTH(h, 1, &width), 0);
    EXPECT_EQ(width, 14); // ANSI bytes, as many as characters
    char name[14];
    LONG length = 0;
    ASSERT_EQ(BINDCOLUMN(h, 1, name, &length), 0);
    for (const std::string& e : expected) {
        ASSERT_EQ(GETNEXT(h), 0) << Session::Error();
        EXPECT_EQ(std::string(name), e);
        EXPECT_EQ(length, static_cast<LONG>(e.size())) << e;
    }
    EXPECT_EQ(GETNEXT(h), SIF_NO_DATA);

    // The getter reads the same, and says when the buffer cuts the text.
    ASSERT_EQ(ENDSQL(h), 0);
    ASSERT_EQ(EXECUTESQL(s.hdbc, "SELECT name FROM kj_text ORDER BY seq", h), 0);
    char text[64];
    for (const std::string& e : expected) {
        ASSERT_EQ(GETNEXT(h), 0);
        if (&e == &expected[4]) {
            EXPECT_EQ(GETCHARDATA(h, 1, text, 3), SIF_TRUNCATED);
            EXPECT_EQ(std::string(text), std::string(kEuroAnsi) + "1");
        } else {
            EXPECT_EQ(GETCHARDATA(h, 1, text, sizeof text), 0);
            EXPECT_EQ(std::string(text), e);
        }
    }
}

// A table made through the driver, with a name and a column name of ANSI
// letters, rows inserted by a statement and by parameters, read past the
// driver, then found in the catalog.
TEST_P(Charset, AnsiTextsAreKeptInUtf8) {
    const std::string table = std::string(kMuellerAnsi) + "_t";
    HSQLTABLE t = nullptr;
    ASSERT_EQ(ALLOCTABLE(s.hdbc, &t, 2), 0);
    ASSERT_EQ(DEFINECOLUMN(s.hdbc, t, 1, "seq", 4, 4, 0, 0), 0);
    ASSERT_EQ(DEFINECOLUMN(s.hdbc, t, 2, kGruesseAnsi, 2, 21, 0, 0), 0);
    ASSERT_EQ(COMMITTABLE(s.hdbc, t, table.c_str()), 0) << Session::Error();
    ASSERT_EQ(s.Run("INSERT INTO " + table + " VALUES (1, '" + kMuellerAnsi + "')"), 0)
        << Session::Error();
    HSQLROW row = nullptr;
    ASSERT_EQ(ALLOCROW(s.hdbc, t, &row), 0);
    LONG seq = 2;
    char value[21];
    for (const char* text : {kGruesseAnsi, kEuroAnsi}) {
        std::strcpy(value, text);
        ASSERT_EQ(INSERTFIELD(s.hdbc, t, row, &seq, 4, 1), 0);
        ASSERT_EQ(INSERTFIELD(s.hdbc, t, row, value, 1, 2), 0);
        ASSERT_EQ(COMMITROW(s.hdbc, t, row), 0) << Session::Error();
        ++seq;
    }
    FREEROW(row);
    FREETABLE(t);

    const std::vector<std::string> kept = native->Column(
        std::string("SELECT ") + kGruesseUtf8 + " FROM " + kMuellerUtf8 + "_t ORDER BY seq");
    EXPECT_EQ(kept, (std::vector<std::string>{kMuellerUtf8, kGruesseUtf8, kEuroUtf8}));

    // The catalog names the table and its column in ANSI; PostgreSQL keeps
    // unquoted names in lower case.
    TTableList* tables = nullptr;
    TStringList* owners = nullptr;
    ASSERT_EQ(GETTABLELIST(s.hdbc, &tables, &owners, "", nullptr), 0) << Session::Error();
    std::string found;
    for (TTableList* n = tables; n; n = static_cast<TTableList*>(n->Next()))
        if (n->lpszName && strcasecmp(n->lpszName, table.c_str()) == 0) found = n->lpszName;
    _DeleteTableList(tables);
    _DeleteStringList(owners);
    ASSERT_FALSE(found.empty());
    TColumnList* columns = nullptr;
    ASSERT_EQ(GETCOLUMNLIST(s.hdbc, &columns, nullptr, found.c_str(), nullptr, nullptr), 0);
    ASSERT_NE(columns, nullptr);
    ASSERT_NE(columns->Next(), nullptr);
    EXPECT_STRCASEEQ(static_cast<TColumnList*>(columns->Next())->lpszName, kGruesseAnsi);
    _DeleteColumnList(columns);

    // So does the result set's description.
    HSQLSTMT h = s.Statement();
    ASSERT_EQ(
        EXECUTESQL(s.hdbc, ("SELECT " + std::string(kGruesseAnsi) + " FROM " + table).c_str(), h),
        0)
        << Session::Error();
    char name[32];
    ASSERT_EQ(GETCOLNAME(h, 1, name, sizeof name), 0);
    EXPECT_STRCASEEQ(name, kGruesseAnsi);

    // And the rows read back through the driver are the host's texts.
    ASSERT_EQ(ENDSQL(h), 0);
    ASSERT_EQ(
        EXECUTESQL(
            s.hdbc,
            ("SELECT " + std::string(kGruesseAnsi) + " FROM " + table + " ORDER BY seq").c_str(),
            h),
        0);
    for (const char* text : {kMuellerAnsi, kGruesseAnsi, kEuroAnsi}) {
        ASSERT_EQ(GETNEXT(h), 0);
        ASSERT_EQ(GETCHARDATA(h, 1, name, sizeof name), 0);
        EXPECT_STREQ(name, text);
    }
}

// The data source's error texts arrive as ANSI text too.
TEST_P(Charset, ErrorTextsArriveAsAnsi) {
    HSQLSTMT h = s.Statement();
    const std::string missing = std::string(kMuellerAnsi) + "_nowhere";
    EXPECT_EQ(EXECUTESQL(s.hdbc, ("SELECT * FROM " + missing).c_str(), h), SIF_ERROR);
    const std::string error = Session::Error();
    EXPECT_NE(error.find("\xFCller_nowhere"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Databases, Charset, testing::Values(Db::Sqlite, Db::Postgres),
                         DbParamName);

} // namespace

namespace {

// A data source whose odbc.ini entry names the host's own code page keeps
// the texts as they stand; one that names a character set not known cannot
// be connected, and says why.
TEST_F(OdbcTest, TheDataSourcesEntryNamesItsCharacterSet) {
    const std::string file = win16test::WindowsDir() + "/ansi.db";
    Session s;
    ASSERT_EQ(s.Connect("DSN=KJ_ANSI;Database=" + file), 0) << Session::Error();
    ASSERT_EQ(s.Run("CREATE TABLE kj_text (name VARCHAR(20))"), 0);
    ASSERT_EQ(s.Run(std::string("INSERT INTO kj_text VALUES ('") + kMuellerAnsi + "')"), 0);
    Native native("DSN=KJ_TEST;Database=" + file);
    ASSERT_TRUE(native.ok);
    EXPECT_EQ(native.Column("SELECT name FROM kj_text"), std::vector<std::string>{kMuellerAnsi});
    HSQLSTMT h = s.Statement();
    ASSERT_EQ(EXECUTESQL(s.hdbc, "SELECT name FROM kj_text", h), 0);
    ASSERT_EQ(GETNEXT(h), 0);
    char text[32];
    ASSERT_EQ(GETCHARDATA(h, 1, text, sizeof text), 0);
    EXPECT_STREQ(text, kMuellerAnsi);

    Session odd;
    EXPECT_EQ(odd.Connect("DSN=KJ_ODDSET"), SIF_ERROR);
    const std::string error = Session::Error();
    EXPECT_NE(error.find("EBCDIC"), std::string::npos) << error;
    EXPECT_NE(error.find("KJ_ODDSET"), std::string::npos) << error;
}

// The connection string is the host's text too: a file named in it is the
// file the data source names, in its character set, and its name comes back
// in ANSI from the capabilities.
TEST_F(OdbcTest, TheConnectionStringAndCapabilitiesAreConverted) {
    const std::string ansi = win16test::WindowsDir() + "/" + kMuellerAnsi + ".db";
    const std::string utf8 = win16test::WindowsDir() + "/" + kMuellerUtf8 + ".db";
    Session s;
    ASSERT_EQ(s.Connect("DSN=KJ_TEST;Database=" + ansi), 0) << Session::Error();
    ASSERT_EQ(s.Run("CREATE TABLE kj_text (name VARCHAR(20))"), 0);
    EXPECT_EQ(::access(utf8.c_str(), F_OK), 0) << utf8;
    char name[260] = {};
    UINT length = 0;
    ASSERT_EQ(GETDBINFO(s.hdbc, 19, name, sizeof name, &length), 0);
    EXPECT_EQ(std::string(name), ansi);
}

TEST(CharsetConversion, Utf8AndLatin1ToAnsiAndBack) {
    struct Case {
        TCharset charset;
        std::string source, ansi;
    };
    const Case cases[] = {
        {CHARSET_UTF8, kMuellerUtf8, kMuellerAnsi},
        {CHARSET_UTF8, "\xC5\xA0\xE2\x84\xA2\xC5\xB8", "\x8A\x99\x9F"}, // the 1252 extras
        {CHARSET_UTF8, "\xF0\x9F\x98\x80!", "?!"},                      // beyond the BMP
        {CHARSET_UTF8, "a\xFF\xC3", "a??"},                             // not UTF-8
        {CHARSET_UTF8, "\xC0\xAF\xED\xA0\x80", "?????"},                // overlong, surrogate
        {CHARSET_LATIN1, "M\xFCller\x80", "M\xFCller?"},
        {CHARSET_ANSI, "M\xFCller\x81", "M\xFCller\x81"},
    };
    for (const Case& c : cases) {
        char out[32];
        BOOL cut = TRUE;
        EXPECT_EQ(ToAnsi(c.charset, c.source.data(), c.source.size(), out, sizeof out, &cut),
                  c.ansi.size());
        EXPECT_EQ(std::string(out), c.ansi) << c.source;
        EXPECT_FALSE(cut);
    }
    char out[4];
    BOOL cut = FALSE;
    EXPECT_EQ(ToAnsi(CHARSET_UTF8, kGruesseUtf8, std::strlen(kGruesseUtf8), out, sizeof out, &cut),
              5u);
    EXPECT_STREQ(out, "Gr\xFC");
    EXPECT_TRUE(cut);

    for (const auto& [charset, ansi, source] :
         {std::tuple{CHARSET_UTF8, kGruesseAnsi, kGruesseUtf8},
          std::tuple{CHARSET_UTF8, "\x80\x8A\x81", "\xE2\x82\xAC\xC5\xA0?"},
          std::tuple{CHARSET_LATIN1, "\xFC\x80", "\xFC?"},
          std::tuple{CHARSET_ANSI, "\xFC\x80", "\xFC\x80"}}) {
        LPSTR copy = SourceCopy(charset, ansi);
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(copy, source);
        OdbcFree(copy);
    }
}

} // namespace
