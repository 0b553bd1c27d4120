// Capability settings: the defaults of each product, the data-source
// description as the section of unrecognised products, and the overrides
// of KJ_SQLIF.INI, on SQLite, PostgreSQL and scripted product names.
#include <dbinfo.h>
#include <dbinfoini.h>

#include "odbctest.h"

namespace {

using namespace odbctest;

// ODBC with the product name and chosen information answered by the test.
struct InfoScript {
    std::string product; // SQL_DBMS_NAME, when not empty
    int maxColumnName = -1;
};
InfoScript& TheInfo() {
    static InfoScript script;
    return script;
}
// Passes everything on to the real driver except the answers chosen in TheInfo(), so one SQLite
// connection can pose as any product. The table is static because its address is handed to
// SetOdbcApi.
const TOdbcApi& InfoApi() {
    static TOdbcApi api = [] {
        TOdbcApi t = DriverManagerApi();
        t.GetInfo = [](SQLHDBC c, SQLUSMALLINT info, SQLPOINTER value, SQLSMALLINT max,
                       SQLSMALLINT* len) -> SQLRETURN {
            // Without a connection the question goes to the real driver manager, so the script
            // never makes an unopened connection look like a product.
            if (info == SQL_DBMS_NAME && !TheInfo().product.empty() && c) {
                std::snprintf(static_cast<char*>(value), max, "%s", TheInfo().product.c_str());
                // The full length of the name, even if the copy above was cut to fit the buffer;
                // ODBC reports lengths this way.
                if (len) *len = static_cast<SQLSMALLINT>(TheInfo().product.size());
                return SQL_SUCCESS;
            }
            if (info == SQL_MAX_COLUMN_NAME_LEN && TheInfo().maxColumnName >= 0 && c) {
                *static_cast<SQLUSMALLINT*>(value) =
                    static_cast<SQLUSMALLINT>(TheInfo().maxColumnName);
                return SQL_SUCCESS;
            }
            return DriverManagerApi().GetInfo(c, info, value, max, len);
        };
        return t;
    }();
    return api;
}

void WriteIni(const std::string& text) { win16test::WriteFile("KJ_SQLIF.INI", text); }

// Reads a capability that is a two-byte number. The value starts at -99, so a call that writes
// nothing is noticed, and the length is checked only on success.
int16_t Number(HSQLDBC hdbc, UINT info, int16_t* value) {
    UINT cb = 0;
    *value = -99;
    int16_t r = GETDBINFO(hdbc, info, reinterpret_cast<LPSTR>(value), sizeof *value, &cb);
    if (r == 0) {
        EXPECT_EQ(cb, 2u);
    }
    return r;
}

// Reads a capability that is a text. Given a result pointer, the caller takes the code and a
// failure is allowed; without one, a failure fails the test. A failed call returns its code in
// angle brackets, such as "<-1>", which cannot be taken for a real setting.
std::string Text(HSQLDBC hdbc, UINT info, UINT cbBuffer = 256, int16_t* result = nullptr) {
    // One byte more than the call is told of, so there is a valid address to pass even for a
    // buffer size of 0.
    std::vector<char> buffer(cbBuffer + 1, 'x');
    UINT cb = 0;
    int16_t r = GETDBINFO(hdbc, info, buffer.data(), cbBuffer, &cb);
    if (result)
        *result = r;
    else
        EXPECT_EQ(r, 0);
    return r == 0 ? std::string(buffer.data()) : std::string("<" + std::to_string(r) + ">");
}

// Several spellings lead to one code: "Sybase" and "Microsoft SQL Server" both give 700, and a
// version after the name, as in "Oracle7", does no harm. Code 0 stands for a product that is not
// recognised.
TEST(ProductNames, SelectTheSection) {
    struct Case {
        const char* name;
        int16_t code;
    } cases[] = {{"Microsoft SQL Server", 700},
                 {"SYBASE SQL SERVER", 700},
                 {"Sybase", 700},
                 {"DB2/6000", 701},
                 {"Teradata", 702},
                 {"Oracle7", 703},
                 {"Gupta SQLBase", 704},
                 {"INGRES", 705},
                 {"PostgreSQL", 0},
                 {"SQLite", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ProductCode(c.name), c.code) << c.name;
    EXPECT_STREQ(ProductSection(700), "SQL Server");
    EXPECT_STREQ(ProductSection(706), "Unify");
    // One past the last code, 706, has no section.
    EXPECT_EQ(ProductSection(707), nullptr);
}

// Calls the reader of the settings file directly, with no connection, so each default is the one
// the test passes in.
class IniSettings : public testing::Test {
protected:
    void SetUp() override { win16test::Reset(); }
};

TEST_F(IniSettings, ValuesOfEachKind) {
    // Section [A] holds good values, [B] refused ones and [C] an empty one and a zero; [D] is not
    // written, so its cases get the default. "RL" gives 3, but "rl" is refused with -16 and the
    // value 0. The empty OuterJoinSupport in [C] gives 0 and not the default 3, because an entry
    // that is present counts even when empty.
    WriteIni("[A]\nOuterJoinSupport=RL\nTableSupport=5\nOuterJoinSyntax=2\nColumnNameLen=18\n"
             "IDQuote=`\nDateFormat=yymmdd\n"
             "[B]\nOuterJoinSupport=rl\nOuterJoinSyntax=4\n"
             "[C]\nOuterJoinSupport=\nTableSupport=0\n");
    // TableSupport is reduced to 0 or 1: the 5 in [A] gives 1, and so does the default 7 for the
    // missing [D]. An OuterJoinSyntax of 4 is refused with -16, yet the value is set to 1.
    struct Case {
        const char* section;
        int16_t info;
        int16_t def;
        int16_t result;
        int16_t value;
    } cases[] = {
        {"A", DBINFO_OUTERJOINSUPPORT, 0, 0, 3},  {"B", DBINFO_OUTERJOINSUPPORT, 1, -16, 0},
        {"C", DBINFO_OUTERJOINSUPPORT, 3, 0, 0},  {"D", DBINFO_OUTERJOINSUPPORT, 11, 0, 11},
        {"A", DBINFO_TABLESUPPORT, 0, 0, 1},      {"C", DBINFO_TABLESUPPORT, 1, 0, 0},
        {"D", DBINFO_TABLESUPPORT, 7, 0, 1},      {"A", DBINFO_OUTERJOINSYNTAX, 0, 0, 2},
        {"B", DBINFO_OUTERJOINSYNTAX, 0, -16, 1}, {"D", DBINFO_OUTERJOINSYNTAX, 3, 0, 3},
        {"A", DBINFO_COLUMNNAMELEN, 30, 0, 18},   {"D", DBINFO_LOGINTIMEOUT, 15, 0, 15},
    };
    for (const Case& c : cases) {
        int16_t value = -99, cb = 0;
        EXPECT_EQ(SIFUT_GETDBINFOFROMINI(c.section, c.info, &c.def, reinterpret_cast<LPSTR>(&value),
                                         sizeof value, &cb),
                  c.result)
            << c.section << " " << c.info;
        EXPECT_EQ(value, c.value) << c.section << " " << c.info;
        EXPECT_EQ(cb, 2);
    }
    // A default out of range has a code of its own, -17, apart from the -16 for a bad entry in the
    // file. It is refused even though [A] holds a valid 2.
    int16_t bad = 4, value = 0, cb = 0;
    EXPECT_EQ(SIFUT_GETDBINFOFROMINI("A", DBINFO_OUTERJOINSYNTAX, &bad,
                                     reinterpret_cast<LPSTR>(&value), sizeof value, &cb),
              -17);
    // The numbers 1 and 29 name no setting, so they are refused whatever the file holds.
    EXPECT_EQ(SIFUT_GETDBINFOFROMINI("A", 1, &bad, reinterpret_cast<LPSTR>(&value), 2, &cb), -12);
    EXPECT_EQ(SIFUT_GETDBINFOFROMINI("A", 29, &bad, reinterpret_cast<LPSTR>(&value), 2, &cb), -12);
}

// Windows takes a pair of enclosing quotation marks off a profile string when reading it. Here the
// marks are the setting itself: the default "''" must come back as two characters, not as nothing.
TEST_F(IniSettings, TextsKeepTheirQuotes) {
    WriteIni("[A]\nIDQuote=`\nStringQuote=\"\n");
    struct Case {
        const char* section;
        int16_t info;
        const char* def;
        const char* value;
    } cases[] = {
        {"A", DBINFO_IDQUOTE, "\"", "`"},
        {"D", DBINFO_STRINGQUOTE, "'", "'"},
        {"D", DBINFO_STRINGQUOTEEMBEDDED, "''", "''"},
        {"D", DBINFO_DATEFORMAT, R"x("'"yyyy"-"mm"-"dd"'")x", R"x("'"yyyy"-"mm"-"dd"'")x"},
        {"D", DBINFO_TIMEFORMAT, "", ""},
    };
    for (const Case& c : cases) {
        char buffer[80] = {};
        int16_t cb = 0;
        EXPECT_EQ(SIFUT_GETDBINFOFROMINI(c.section, c.info, c.def, buffer, sizeof buffer, &cb), 0);
        EXPECT_STREQ(buffer, c.value) << c.info;
        // The length of a text leaves out the terminating null, so an empty setting reports 0.
        EXPECT_EQ(cb, static_cast<int16_t>(std::strlen(c.value)));
    }
}

class DbInfo : public ConnectedTest {};

// Neither SQLite nor PostgreSQL has a product code, so both get the general defaults. Where the
// answer may differ between the two, only a range or a pair of values is checked.
TEST_P(DbInfo, DefaultsOfAnUnrecognisedProduct) {
    int16_t v;
    ASSERT_EQ(Number(s.hdbc, DBINFO_LOGINTIMEOUT, &v), 0);
    EXPECT_EQ(v, 15);
    ASSERT_EQ(Number(s.hdbc, DBINFO_OUTERJOINSYNTAX, &v), 0);
    EXPECT_EQ(v, 3);
    ASSERT_EQ(Number(s.hdbc, DBINFO_TABLESUPPORT, &v), 0);
    EXPECT_EQ(v, 1);
    ASSERT_EQ(Number(s.hdbc, DBINFO_IDCASESENSITIVE, &v), 0);
    EXPECT_TRUE(v == 2 || v == 3) << v;
    ASSERT_EQ(Number(s.hdbc, DBINFO_COLUMNNAMELEN, &v), 0);
    EXPECT_GT(v, 0);
    EXPECT_EQ(Text(s.hdbc, DBINFO_STRINGQUOTE), "'");
    EXPECT_EQ(Text(s.hdbc, DBINFO_STRINGQUOTEEMBEDDED), "''");
    EXPECT_EQ(Text(s.hdbc, DBINFO_IDQUOTE), "\"");
    EXPECT_EQ(Text(s.hdbc, DBINFO_OUTERJOINTEXT), "");
    EXPECT_EQ(Text(s.hdbc, DBINFO_DATEFORMAT), R"x("'"yyyy"-"mm"-"dd"'")x");
    EXPECT_EQ(Text(s.hdbc, DBINFO_DATETIMEFORMAT), R"x("'"yyyy"-"mm"-"dd hh":"mm":"ss"'")x");
    // The database name is known from the environment only for the PostgreSQL run.
    if (db() == Db::Postgres) {
        ASSERT_EQ(Number(s.hdbc, DBINFO_HASDATABASES, &v), 0);
        EXPECT_EQ(v, 1);
        EXPECT_EQ(Text(s.hdbc, DBINFO_DATABASE), Env("KJ_PG_DATABASE"));
    }
    EXPECT_EQ(Number(s.hdbc, 1, &v), SIF_INVALID_INFO);
    EXPECT_EQ(Number(s.hdbc, 29, &v), SIF_INVALID_INFO);
}

TEST_P(DbInfo, TheDataSourceDescriptionNamesTheSection) {
    char description[256];
    ASSERT_EQ(DataSourceDescription(s.hdbc, description, sizeof description), 0);
    // An empty description could not name a section of the file.
    ASSERT_NE(description[0], '\0');
    // The section is built from the description just read. "LF" must come back as 5 and the
    // time-out as 60 in place of the default 15. The [Oracle] section is a decoy: its text must
    // not be picked up for another product.
    WriteIni(std::string("[") + description +
             "]\nOuterJoinText=(+)\nOuterJoinSupport=LF\nLoginTimeOut=60\nStringQuote=\"\n"
             "[Oracle]\nOuterJoinText=wrong\n");
    int16_t v;
    ASSERT_EQ(Number(s.hdbc, DBINFO_LOGINTIMEOUT, &v), 0);
    EXPECT_EQ(v, 60);
    ASSERT_EQ(Number(s.hdbc, DBINFO_OUTERJOINSUPPORT, &v), 0);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(Text(s.hdbc, DBINFO_OUTERJOINTEXT), "(+)");
    EXPECT_EQ(Text(s.hdbc, DBINFO_STRINGQUOTE), "\"");
}

// A text too long for the buffer is cut and still answers 0, with one byte kept for the
// terminating null: a size of 1 gives an empty text, and a size of 5 gives the first four
// characters of the date format. Only a size of 0 is an error.
TEST_P(DbInfo, ShortBuffersAreNeverOverrun) {
    int16_t r = 0;
    EXPECT_EQ(Text(s.hdbc, DBINFO_STRINGQUOTE, 0, &r), "<-1>");
    EXPECT_EQ(Text(s.hdbc, DBINFO_STRINGQUOTE, 1), "");
    EXPECT_EQ(Text(s.hdbc, DBINFO_STRINGQUOTEEMBEDDED, 2), "'");
    EXPECT_EQ(Text(s.hdbc, DBINFO_DATEFORMAT, 5), R"x("'"y)x");
}

INSTANTIATE_TEST_SUITE_P(Databases, DbInfo, testing::Values(Db::Sqlite, Db::Postgres), DbParamName);

class ScriptedProduct : public OdbcTest {
protected:
    void SetUp() override {
        OdbcTest::SetUp();
        // The script outlives each test, so it is emptied before connecting; the session then
        // opens under SQLite's real name.
        TheInfo() = InfoScript{};
        SetOdbcApi(&InfoApi());
        ASSERT_EQ(s.Connect(SqliteFile()), 0) << Session::Error();
    }
    void TearDown() override {
        s.Close();
        OdbcTest::TearDown();
    }
    Session s;
};

TEST_F(ScriptedProduct, DefaultsPerProduct) {
    // A joins value of -1 marks a product whose join and count support are not compared. The raw
    // strings need the delimiter x because Oracle's format contains a closing parenthesis followed
    // by a quotation mark, which would end a plain raw string early.
    struct Case {
        const char* product;
        int16_t joins, syntax;
        const char* joinText;
        const char* date;
        const char* time;
    } cases[] = {
        {"Microsoft SQL Server", 11, 1, "*", R"x("'"dd"-"mmm"-"yyyy"'")x", ""},
        {"DB2/2", 0, 0, "", R"x("'"yyyy"-"mm"-"dd"'")x", R"x("'"hh":"mm":"ss"'")x"},
        {"Teradata", 0, 0, "", "yymmdd", ""},
        {"Oracle", 11, 2, "(+)", R"x("TO_DATE('"yyyy"-"mm"-"dd"', 'YYYY-MM-DD')")x", ""},
        {"GUPTA SQLBase", 3, 2, "(+)", R"x("'"yyyy"-"mm"-"dd"'")x", R"x("'"hh":"mm":"ss"'")x"},
        {"Ingres", 0, 0, "", R"x("'"yyyy"_"mm"_"dd"'")x", ""},
        {"OS/400", -1, 0, "", R"x("'"yyyy"-"mm"-"dd"'")x", R"x("'"hh":"mm":"ss"'")x"},
    };
    for (const Case& c : cases) {
        // The product changes while the connection stays open, so the capabilities have to follow
        // the name as it is at each call.
        TheInfo().product = c.product;
        int16_t v;
        ASSERT_EQ(Number(s.hdbc, DBINFO_OUTERJOINSUPPORT, &v), 0) << c.product;
        if (c.joins >= 0) {
            EXPECT_EQ(v, c.joins) << c.product;
        }
        ASSERT_EQ(Number(s.hdbc, DBINFO_OUTERJOINSYNTAX, &v), 0);
        EXPECT_EQ(v, c.syntax) << c.product;
        ASSERT_EQ(Number(s.hdbc, DBINFO_COUNTSTARSUPPORT, &v), 0);
        if (c.joins >= 0) {
            EXPECT_EQ(v, 1) << c.product;
        }
        EXPECT_EQ(Text(s.hdbc, DBINFO_OUTERJOINTEXT), c.joinText) << c.product;
        EXPECT_EQ(Text(s.hdbc, DBINFO_DATEFORMAT), c.date) << c.product;
        EXPECT_EQ(Text(s.hdbc, DBINFO_TIMEFORMAT), c.time) << c.product;
    }
    // OS/400 lists qualifiers but has none of its own.
    TheInfo().product = "OS/400";
    int16_t v;
    ASSERT_EQ(Number(s.hdbc, DBINFO_HASDATABASES, &v), 0);
    EXPECT_EQ(v, 0);
}

TEST_F(ScriptedProduct, TheProductSectionOverrides) {
    TheInfo().product = "ORACLE7";
    // "ORACLE7" leads to the section [Oracle]. "RL" replaces Oracle's default of 11 by 3. The
    // syntax 4 is out of range, so the call fails and leaves 1, not Oracle's default of 2.
    WriteIni("[Oracle]\nOuterJoinSupport=RL\nDateFormat=dd.mm.yyyy\nOuterJoinSyntax=4\n");
    int16_t v;
    ASSERT_EQ(Number(s.hdbc, DBINFO_OUTERJOINSUPPORT, &v), 0);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(Text(s.hdbc, DBINFO_DATEFORMAT), "dd.mm.yyyy");
    EXPECT_EQ(Number(s.hdbc, DBINFO_OUTERJOINSYNTAX, &v), SIF_INVALID_INI);
    EXPECT_EQ(v, 1);
}

// The handle is allocated but never connected. Both settings have defaults on an open connection,
// yet here they must fail and not fall back on them.
TEST_F(OdbcTest, NoOpenConnectionAnswersNoCapability) {
    Session s;
    ASSERT_EQ(ALLOCDBC(&s.hdbc), 0);
    int16_t v;
    EXPECT_LT(Number(s.hdbc, DBINFO_LOGINTIMEOUT, &v), 0);
    EXPECT_LT(Number(s.hdbc, DBINFO_TABLESUPPORT, &v), 0);
}

// A data source listed in another case and with trailing blanks.
const TOdbcApi& ListedApi() {
    static TOdbcApi api = [] {
        TOdbcApi t = DriverManagerApi();
        t.DataSources = [](SQLHENV, SQLUSMALLINT direction, SQLCHAR* name, SQLSMALLINT cbName,
                           SQLSMALLINT* pcbName, SQLCHAR* desc, SQLSMALLINT cbDesc,
                           SQLSMALLINT* pcbDesc) -> SQLRETURN {
            // The place in the listing is kept between calls, as the driver manager does;
            // SQL_FETCH_FIRST goes back to the first row, without which a second listing would
            // find nothing.
            static int next = 0;
            if (direction == SQL_FETCH_FIRST) next = 0;
            const char* rows[][2] = {{"OTHER", "Not this"}, {"kj_test  ", "Mine"}};
            // Must come before the rows are read, since only 0 and 1 are valid indexes.
            if (next >= 2) return SQL_NO_DATA_FOUND;
            std::snprintf(reinterpret_cast<char*>(name), cbName, "%s", rows[next][0]);
            std::snprintf(reinterpret_cast<char*>(desc), cbDesc, "%s", rows[next][1]);
            // Counts the trailing blanks too: 9 for "kj_test  ".
            if (pcbName) *pcbName = SQLSMALLINT(std::strlen(rows[next][0]));
            if (pcbDesc) *pcbDesc = SQLSMALLINT(std::strlen(rows[next][1]));
            ++next;
            return SQL_SUCCESS;
        };
        return t;
    }();
    return api;
}

TEST_F(OdbcTest, TheDescriptionIsFoundWithoutRegardToCaseOrBlanks) {
    Session s;
    ASSERT_EQ(s.Connect(SqliteFile()), 0);
    // Replaced only after connecting, because CONNECT wants the name listed exactly as given,
    // while the search for the description is looser.
    SetOdbcApi(&ListedApi());
    char description[256] = "x";
    ASSERT_EQ(DataSourceDescription(s.hdbc, description, sizeof description), 0);
    EXPECT_STREQ(description, "Mine");
    // The 0 can be found only if the description "Mine", and not the data source's name, is used
    // as the section.
    WriteIni("[Mine]\nViewSupport=0\n");
    int16_t v;
    ASSERT_EQ(Number(s.hdbc, DBINFO_VIEWSUPPORT, &v), 0);
    EXPECT_EQ(v, 0);
    s.Close();
}

} // namespace
