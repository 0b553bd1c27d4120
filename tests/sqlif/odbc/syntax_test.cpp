// The SQL syntax lists: the generic lists of the ODBC driver filtered by
// what SQLite and PostgreSQL report, the product lists of the SQL
// utilities, the INI groups and items, substitution texts, and the layout
// of the list resources.
#include <casementtest.h>
#include <dbinfo.h>
#include <listbox.h>
#include <syntaxlist.h>

#include "odbctest.h"

namespace {

using namespace odbctest;

// A list box or combo box window with its object.
class Box {
public:
    // The TListBox is built without a parent and gets a real window here, because the loaders work
    // on the control behind box.HWindow.
    explicit Box(const char* cls = "LISTBOX") : box(nullptr, 1, 0, 0, 100, 100) {
        box.HWindow = CreateWindow(cls, "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
        // Only the first letter counts: "COMBOBOX" gives true, "LISTBOX" gives false. The flag
        // picks between the CB_ and LB_ messages everywhere below.
        combo = cls[0] == 'C';
    }
    ~Box() {
        DestroyWindow(box.HWindow);
        // The member box is destroyed after this body, so it must no longer hold the handle of a
        // window that is gone.
        box.HWindow = 0;
    }
    // Reads the entries back from the control at each call. The window has no sort style, so their
    // order is the one the loader produced.
    std::vector<std::string> Texts() {
        std::vector<std::string> v;
        for (int i = 0; i < Count(); ++i) {
            // The get-text messages take no buffer size, so an entry and its ending zero must fit
            // into these 128 bytes.
            char buf[128] = {};
            SendMessage(box.HWindow, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(i), LPARAM(buf));
            v.emplace_back(buf);
        }
        return v;
    }
    int Count() { return int(SendMessage(box.HWindow, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0)); }
    // Returns the 32-bit value the loader attached to entry i. The tests hand it back to the
    // loader to open a group, or to the substitution call to get an item's text.
    DWORD Data(int i) {
        return DWORD(
            SendMessage(box.HWindow, combo ? CB_GETITEMDATA : LB_GETITEMDATA, WPARAM(i), 0));
    }
    // Looks for the whole display text, tabs included, and takes the first match. A missing entry
    // records a test failure and gives 0, so the test runs on.
    DWORD DataOf(const std::string& text) {
        std::vector<std::string> t = Texts();
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i] == text) return Data(int(i));
        ADD_FAILURE() << "no entry " << text;
        return 0;
    }
    TListBox box;
    bool combo;
};

// The groups of a type-300 resource as header and item count.
std::vector<std::pair<std::string, int>> Groups300(UINT id, bool functions) {
    // The generic lists are read from the running program's own module, unlike the product lists
    // further down.
    HINSTANCE h = GetModuleHandle(nullptr);
    HRSRC r = FindResource(h, MAKEINTRESOURCE(id), MAKEINTRESOURCE(300));
    EXPECT_NE(r, HRSRC(0)) << id;
    std::vector<std::pair<std::string, int>> groups;
    // Without the resource the result is empty, so the caller's comparison fails instead of this
    // function reading through a null pointer.
    if (!r) return groups;
    HGLOBAL g = LoadResource(h, r);
    const unsigned char* p = static_cast<const unsigned char*>(LockResource(g));
    DWORD size = SizeofResource(h, r), at = 0;
    // Reads the zero-terminated string at the current offset and steps over its ending zero: a
    // text of 5 characters at offset 10 moves the offset to 16.
    auto text = [&] {
        std::string s(reinterpret_cast<const char*>(p + at));
        at += DWORD(s.size()) + 1;
        return s;
    };
    // A list is a run of groups ended by an empty header. Each group is a header followed by item
    // records, and the inner loop counts those up to the closing record.
    for (;;) {
        std::string header = text();
        if (header.empty()) break;
        // In function lists two more bytes follow the header; they are stepped over unchecked.
        if (functions) at += 2;
        int n = 0;
        for (;;) {
            // Each record begins with the bytes FF 00, the closing record too, so the marker is
            // consumed before the text is tested for being empty.
            EXPECT_EQ(p[at], 0xFF);
            EXPECT_EQ(p[at + 1], 0x00);
            at += 2;
            if (text().empty()) break;
            // The second text of the item is read just to move the offset past it.
            text();
            // An item ends with four bytes in function lists and with two in the others. A wrong
            // step here would show as a failed marker check at the next record.
            at += functions ? 4 : 2;
            ++n;
        }
        groups.emplace_back(header, n);
    }
    // The walk must end exactly at the resource's size, which catches both surplus bytes and a
    // list that breaks off early.
    EXPECT_EQ(at, size) << id;
    GlobalUnlock(g);
    FreeResource(g);
    return groups;
}

TEST(SyntaxResources, GenericListsAreLaidOutAsSpecified) {
    using G = std::vector<std::pair<std::string, int>>;
    G functions = {{"String functions:", 16},
                   {"Numeric functions:", 19},
                   {"Time and date functions:", 13},
                   {"System functions:", 3}};
    // Resources 20 and 21 hold the same functions in plain and in escape form, so one expectation
    // serves for both.
    EXPECT_EQ(Groups300(20, true), functions);
    EXPECT_EQ(Groups300(21, true), functions);
    EXPECT_EQ(Groups300(22, false), (G{{"Comparison operators:", 8},
                                       {"Patterns, ranges and lists:", 6},
                                       {"Grouping & logical operators:", 4},
                                       {"Arithmetic operators:", 5},
                                       {"Constants:", 5}}));
    EXPECT_EQ(Groups300(23, false),
              (G{{"SQL statement keywords:", 11}, {"Summary functions:", 8}, {"Subqueries:", 21}}));
}

TEST(SyntaxMarkers, EscapesBecomeControlCharacters) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"a\\tb", "a\tb"},    {"\\n", "\n"},          {"x\\r\\ny", "x\r\ny"},
                 {"a\\\\b", "a\\\\b"}, {"c:\\x\\", "c:\\x\\"}, {"", ""}};
    for (const Case& c : cases) {
        std::string s = c.in;
        // The translation works in place, which is possible because two characters become one. A
        // doubled backslash, an unknown marker such as \x and a backslash at the end stay as they
        // are.
        SIFUT_TRANSLATEMARKERS(s.data());
        EXPECT_STREQ(s.c_str(), c.out) << c.in;
    }
}

class Syntax : public ConnectedTest {
protected:
    void SetUp() override {
        ConnectedTest::SetUp();
        // A skip or a failed assertion in the base SetUp returns from that function alone, so this
        // one must check for itself before it uses the connection.
        if (IsSkipped() || HasFatalFailure()) return;
        char description[256];
        // The description of the data source is the name of the INI section that applies to this
        // connection.
        ASSERT_EQ(DataSourceDescription(s.hdbc, description, sizeof description), 0);
        section = description;
    }
    // Writes the file with this one section, so settings from an earlier call in the same test do
    // not remain.
    void Ini(const std::string& body) {
        win16test::WriteFile("KJ_SQLIF.INI", "[" + section + "]\n" + body);
    }
    // The buffer is one byte longer than the size passed on and filled with "#". All cb + 1 bytes
    // are returned, so a test can see a write past the end; those that want just the text use
    // c_str().
    std::string Subst(DWORD data, UINT cb = 128, int16_t* result = nullptr) {
        std::vector<char> buf(cb + 1, '#');
        int16_t r = GETSUBSTSTRINGINFO(s.hdbc, data, buf.data(), cb);
        if (result) *result = r;
        return std::string(buf.data(), cb + 1);
    }
    SQLUINTEGER Reported(SQLUSMALLINT info) {
        // If SQLGetInfo fails the mask stays 0, which reads as no functions reported.
        SQLUINTEGER mask = 0;
        SQLGetInfo(*DbcCell(s.hdbc), info, &mask, sizeof mask, nullptr);
        return mask;
    }
    std::string section;
};

// Loading goes in two steps: kind 1 fills the box with the function groups, and kind 2 replaces
// them with the items of the group whose data is passed.
TEST_P(Syntax, GenericFunctionGroupsAndItems) {
    Box b;
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 1, 0), 0);
    EXPECT_EQ(b.Texts(),
              (std::vector<std::string>{"String functions:", "Numeric functions:",
                                        "Time and date functions:", "System functions:"}));
    DWORD group = b.DataOf("String functions:");
    EXPECT_EQ(ItemResource(group), 20u);
    EXPECT_EQ(ItemOffset(group), 0u);
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 2, group), 0);
    // The items are those whose function bits the driver reports.
    const std::pair<const char*, SQLUINTEGER> items[] = {
        {"ASCII", SQL_FN_STR_ASCII},         {"CONCAT", SQL_FN_STR_CONCAT},
        {"LEFT", SQL_FN_STR_LEFT},           {"LENGTH", SQL_FN_STR_LENGTH},
        {"SUBSTRING", SQL_FN_STR_SUBSTRING}, {"UCASE", SQL_FN_STR_UCASE}};
    std::vector<std::string> shown = b.Texts();
    SQLUINTEGER reported = Reported(SQL_STRING_FUNCTIONS);
    // The check goes both ways: a function the driver reports must be listed, and one it does not
    // report must be absent.
    for (const auto& [name, bit] : items) {
        bool listed = std::find(shown.begin(), shown.end(), name) != shown.end();
        EXPECT_EQ(listed, (reported & bit) != 0) << name;
    }
    // Without the bit there is no LEFT entry, and DataOf would record a failure.
    if (reported & SQL_FN_STR_LEFT) {
        EXPECT_EQ(Subst(b.DataOf("LEFT")).c_str(), std::string(" LEFT(\r, \n) "));
    }
    // The escape form of the same functions.
    Ini("FnListType=2\n");
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 1, 0), 0);
    group = b.DataOf("Numeric functions:");
    // FnListType=2 moves the groups from resource 20 to 21, whose texts carry the {fn ...} form.
    EXPECT_EQ(ItemResource(group), 21u);
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 2, group), 0);
    if (Reported(SQL_NUMERIC_FUNCTIONS) & SQL_FN_NUM_ABS) {
        EXPECT_EQ(Subst(b.DataOf("ABS")).c_str(), std::string(" {fn ABS(\r)} "));
    }
}

TEST_P(Syntax, GenericOperatorsAndKeywords) {
    Box b;
    // Kind 3 gives the five operator groups of resource 22. Kind 4 adds the three groups of
    // resource 23, which makes eight.
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 3, 0), 0);
    EXPECT_EQ(b.Count(), 5);
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 4, 0), 0);
    EXPECT_EQ(b.Count(), 8);
    DWORD group = b.DataOf("Comparison operators:");
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 5, group), 0);
    EXPECT_EQ(b.Count(), 8);
    EXPECT_EQ(b.Texts()[0], "=\tequal to");
    EXPECT_EQ(Subst(b.Data(0)).c_str(), std::string(" = "));
    // The operator items have replaced the groups, so the groups are loaded again before DataOf
    // can find "Subqueries:".
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 4, 0), 0);
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 5, b.DataOf("Subqueries:")), 0);
    // Starts at 0, the minimum grammar, so a failed query counts as a driver without the core
    // grammar.
    SQLUSMALLINT conformance = 0;
    SQLGetInfo(*DbcCell(s.hdbc), SQL_ODBC_SQL_CONFORMANCE, &conformance, sizeof conformance,
               nullptr);
    // Subqueries need the core grammar; an empty list says so.
    if (conformance >= 1) {
        EXPECT_EQ(b.Count(), 21);
    } else {
        EXPECT_EQ(b.Texts(), std::vector<std::string>{"(None available.)"});
    }
}

TEST_P(Syntax, NoBuiltInListAndNoIniGroupsSaysNoneAvailable) {
    Ini("FnListType=0\n");
    Box b;
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 1, 0), 0);
    EXPECT_EQ(b.Texts(), std::vector<std::string>{"(None available.)"});
    // The list type is checked against a range of its own for each family: 3 is refused for
    // functions, and 2 already for operators.
    Ini("FnListType=3\n");
    EXPECT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 1, 0), SIF_INVALID_INI);
    Ini("OpListType=2\n");
    EXPECT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 3, 0), SIF_INVALID_INI);
    // The kinds of list run from 1 to 5, so the values on either side are refused.
    EXPECT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 6, 0), SIF_INVALID_INFO);
    EXPECT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 0, 0), SIF_INVALID_INFO);
}

TEST_P(Syntax, IniGroupsAndItems) {
    // Group 1 has the title of a built-in group and joins it; group 2 has a new title and is added
    // behind the built-in ones.
    Ini("FnGrpCount=2\nFnGrp1Title=String functions:\nFnGrp2Title=Mine:\n"
        "FnGrp1Count=1\nFnGrp1Item1Disp=MYFN\\tmine\nFnGrp1Item1Text=MYFN(\\r)\\n\n"
        "FnGrp2Count=2\nFnGrp2Item1Disp=ONE\nFnGrp2Item2Disp=TWO\nFnGrp2Item2Text=two\n");
    Box b;
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 1, 0), 0);
    EXPECT_EQ(b.Texts(),
              (std::vector<std::string>{"String functions:", "Numeric functions:",
                                        "Time and date functions:", "System functions:", "Mine:"}));
    DWORD strings = b.DataOf("String functions:");
    // The joined group's data holds both sources at once, INI group 1 and resource 20, so the item
    // load can draw on both.
    EXPECT_EQ(ItemGroup(strings), 1u);
    EXPECT_EQ(ItemResource(strings), 20u);
    // A group known to the INI file alone carries just its number in the top byte, with no
    // resource and no offset.
    EXPECT_EQ(b.DataOf("Mine:"), 2ul << 24);

    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 2, strings), 0);
    ASSERT_GE(b.Count(), 1);
    EXPECT_EQ(b.Texts().back(), "MYFN\tmine");
    DWORD mine = b.Data(b.Count() - 1);
    // An INI item packs its group into the top byte, the family (1 for functions) into the
    // second-lowest and its number into the lowest, here 0x01000101.
    EXPECT_EQ(mine, (1ul << 24) | (1ul << 8) | 1ul);
    EXPECT_EQ(Subst(mine).c_str(), std::string("MYFN(\r)\n"));

    // The box now shows items, so the data of "Mine:" is written out instead of looked up.
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 2, 2ul << 24), 0);
    EXPECT_EQ(b.Texts(), (std::vector<std::string>{"ONE", "TWO"}));
    EXPECT_EQ(Subst(b.Data(0)).c_str(), std::string("???"));
    EXPECT_EQ(Subst(b.Data(1)).c_str(), std::string("two"));

    // Two groups are announced but just one has a title, so the load fails at the second, after
    // "A:" has been added.
    Ini("FnGrpCount=2\nFnGrp1Title=A:\n");
    EXPECT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 1, 0), SIF_INVALID_INI);
    EXPECT_EQ(b.Texts().back(), "A:"); // what was added before the failure stays
    Ini("FnGrp1Count=0\n");
    EXPECT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 2, 1ul << 24), SIF_INVALID_INI);
}

TEST_P(Syntax, OperatorGroupsOfBothKinds) {
    // The D groups are numbered first and the W groups go on from there: with two D groups, the
    // first W group is number 3.
    Ini("OpGrpDCount=2\nOpGrpWCount=1\nOpGrp1Title=D1\nOpGrp2Title=D2\nOpGrp3Title=W3\n"
        "OpGrp3Count=1\nOpGrp3Item1Disp=w\n");
    Box b;
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 3, 0), 0);
    std::vector<std::string> t = b.Texts();
    EXPECT_EQ(std::vector<std::string>(t.end() - 2, t.end()),
              (std::vector<std::string>{"D1", "D2"}));
    // Kind 3 takes the D groups only, 5 + 2 = 7. Kind 4 below takes both sorts, 8 + 3 = 11.
    EXPECT_EQ(b.Count(), 7);
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 4, 0), 0);
    t = b.Texts();
    EXPECT_EQ(b.Count(), 11);
    EXPECT_EQ(std::vector<std::string>(t.end() - 3, t.end()),
              (std::vector<std::string>{"D1", "D2", "W3"}));
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 5, b.DataOf("W3")), 0);
    EXPECT_EQ(b.Texts(), std::vector<std::string>{"w"});
    // Family 2 marks an operator item: group 3, family 2, item 1 gives 0x03000201.
    EXPECT_EQ(b.Data(0), (3ul << 24) | (2ul << 8) | 1ul);
}

// Combo boxes use other message numbers than list boxes, so groups, items and substitution texts
// are run through one as well.
TEST_P(Syntax, ComboBoxesTakeTheirItemData) {
    Box b("COMBOBOX");
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 4, 0), 0);
    EXPECT_EQ(b.Count(), 8);
    DWORD group = b.DataOf("Arithmetic operators:");
    EXPECT_EQ(ItemResource(group), 22u);
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 5, group), 0);
    EXPECT_EQ(b.Count(), 5);
    EXPECT_EQ(Subst(b.DataOf("*\tmultiplication")).c_str(), std::string(" * "));
}

TEST_P(Syntax, SubstitutionTextsStayInsideResourceAndBuffer) {
    int16_t r = 0;
    // An offset beyond the resource.
    Subst(ResourceItem(22, 0xFFF0), 128, &r);
    EXPECT_EQ(r, SIF_INVALID_LIST);
    // There is no resource 99, so the lookup itself fails here, not the offset check.
    Subst(ResourceItem(99, 0), 128, &r);
    EXPECT_EQ(r, SIF_INVALID_LIST);
    Subst(0x0300, 128, &r); // family 3
    EXPECT_EQ(r, SIF_INVALID_LIST);
    // Cut to the buffer; nothing written for a size of 0.
    std::string cut = Subst(ResourceItem(20, 0), 8, &r);
    EXPECT_EQ(r, 0);
    // Offset 0 is the group header "String functions:". With a size of 8, seven characters and the
    // ending zero are written and the ninth byte keeps its "#". The length is given because the
    // expected string contains a zero.
    EXPECT_EQ(cut, std::string("String \0#", 9));
    std::string none = Subst(ResourceItem(20, 0), 0, &r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(none, "#");
}

INSTANTIATE_TEST_SUITE_P(Databases, Syntax, testing::Values(Db::Sqlite, Db::Postgres), DbParamName);

// A driver that reports no string functions.
const TOdbcApi& NoStringsApi() {
    // Built once and kept for the whole run, since SetOdbcApi is given its address. It is a copy
    // of the driver manager's table with GetInfo alone replaced.
    static TOdbcApi api = [] {
        TOdbcApi t = DriverManagerApi();
        t.GetInfo = [](SQLHDBC c, SQLUSMALLINT info, SQLPOINTER value, SQLSMALLINT max,
                       SQLSMALLINT* len) -> SQLRETURN {
            if (info == SQL_STRING_FUNCTIONS && c) {
                *static_cast<SQLUINTEGER*>(value) = 0;
                return SQL_SUCCESS;
            }
            // The lambda becomes a plain function pointer and so captures nothing; it reaches the
            // real function by asking for the driver manager's table again.
            return DriverManagerApi().GetInfo(c, info, value, max, len);
        };
        return t;
    }();
    return api;
}

TEST_F(OdbcTest, NoReportedStringFunctionsShowNoItems) {
    Session s;
    ASSERT_EQ(s.Connect(SqliteFile()), 0);
    // The table is exchanged after Connect, so the connection itself is made before the altered
    // answers apply.
    SetOdbcApi(&NoStringsApi());
    Box b;
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 2, ResourceItem(20, 0)), 0);
    EXPECT_EQ(b.Texts(), std::vector<std::string>{"(None available.)"});
    s.Close();
}

// The groups of a type-301 resource of the SQL utilities.
std::vector<std::pair<std::string, int>> Groups301(UINT id) {
    // The product lists belong to the SQL utilities' module, which must be loaded for this handle
    // to be found.
    HINSTANCE h = GetModuleHandle("KJ_SIFUT");
    HRSRC r = FindResource(h, MAKEINTRESOURCE(id), MAKEINTRESOURCE(301));
    EXPECT_NE(r, HRSRC(0)) << id;
    std::vector<std::pair<std::string, int>> groups;
    if (!r) return groups;
    HGLOBAL g = LoadResource(h, r);
    const char* p = static_cast<const char*>(LockResource(g));
    DWORD size = SizeofResource(h, r), at = 0;
    auto text = [&] {
        std::string t(p + at);
        at += DWORD(t.size()) + 1;
        return t;
    };
    // This layout is plainer than type 300: a header, then pairs of display and substitution text,
    // with no markers or trailing bytes. An empty display text ends the group and an empty header
    // ends the list.
    for (std::string header; !(header = text()).empty();) {
        int n = 0;
        // The condition reads the display text and the body reads its substitution text, so n
        // counts pairs.
        while (!text().empty()) {
            text();
            ++n;
        }
        groups.emplace_back(header, n);
    }
    EXPECT_EQ(at, size) << id;
    GlobalUnlock(g);
    FreeResource(g);
    return groups;
}

TEST(SyntaxResources, ProductListsAreLaidOutAsSpecified) {
    using G = std::vector<std::pair<std::string, int>>;
    // Resources 50 to 56 are function lists. From 100 on, the even numbers hold operators and the
    // odd ones keywords and subqueries.
    const std::pair<UINT, G> cases[] = {
        {50,
         {{"String functions:", 19},
          {"Numeric functions:", 22},
          {"Date-Time functions:", 5},
          {"System functions:", 21},
          {"Summary functions:", 11}}},
        {51,
         {{"String functions:", 24},
          {"Numeric functions:", 11},
          {"Date-Time functions:", 9},
          {"Conversion functions:", 12},
          {"Other functions:", 9},
          {"Summary functions:", 15}}},
        {52,
         {{"String functions:", 3},
          {"Numeric functions:", 7},
          {"Date-Time functions:", 15},
          {"Summary functions:", 11}}},
        {53,
         {{"String functions:", 3},
          {"Numeric functions:", 7},
          {"Other functions:", 6},
          {"Summary functions:", 19}}},
        {54,
         {{"String functions:", 20},
          {"Numeric functions:", 16},
          {"Date-Time functions:", 19},
          {"Finance functions", 8},
          {"Other functions", 7},
          {"Summary functions:", 15}}},
        {55,
         {{"String functions:", 13},
          {"Numeric functions:", 8},
          {"Date-Time functions:", 4},
          {"Conversion functions:", 14},
          {"Other functions:", 1},
          {"Summary functions:", 11}}},
        {56, {{"Aggregate functions:", 11}}},
        {100,
         {{"Comparison:", 9},
          {"Patterns, ranges:", 4},
          {"Grouping, logical:", 4},
          {"Arithmetic:", 6},
          {"Bitwise:", 4},
          {"Constants:", 2}}},
        {102,
         {{"Comparison:", 10},
          {"Patterns, ranges:", 4},
          {"Grouping, logical:", 4},
          {"Arithmetic:", 5},
          {"String:", 1},
          {"Constants:", 2}}},
        {104,
         {{"Comparison:", 10},
          {"Patterns, ranges:", 4},
          {"Grouping, logical:", 4},
          {"Arithmetic:", 5},
          {"String:", 1},
          {"Constants:", 9}}},
        {106,
         {{"Comparison:", 10},
          {"Patterns, ranges:", 4},
          {"Grouping, logical:", 4},
          {"Arithmetic:", 6},
          {"String:", 1}}},
        {108,
         {{"Comparison:", 10},
          {"Patterns, ranges:", 4},
          {"Grouping, logical:", 4},
          {"Arithmetic:", 4},
          {"Constants:", 4},
          {"String Operators:", 1}}},
        {110,
         {{"Comparison:", 10},
          {"Patterns, ranges:", 4},
          {"Grouping, logical:", 4},
          {"Arithmetic:", 5},
          {"String:", 1}}},
        {112,
         {{"Comparison:", 10},
          {"Patterns, ranges:", 8},
          {"Grouping, logical:", 4},
          {"Arithmetic:", 5}}},
        {101, {{"SQL statement keywords:", 12}, {"Subqueries:", 21}}},
        {103, {{"SQL statement keywords:", 15}, {"Subqueries:", 21}}},
        {105, {{"SQL statement keywords:", 12}, {"Subqueries:", 21}}},
        {107, {{"SQL statement keywords:", 16}, {"Subqueries:", 25}}},
        {109, {{"SQL statement keywords:", 9}, {"Subqueries:", 21}}},
        {111, {{"SQL statement keywords:", 11}, {"Subqueries:", 21}}},
        {113, {{"SQL statement keywords:", 11}, {"Subqueries:", 21}}},
    };
    for (const auto& [id, groups] : cases)
        EXPECT_EQ(Groups301(id), groups) << id;
}

// A connection whose database names itself as the test says.
std::string& ProductName() {
    // A static reached by reference, because the GetInfo replacement below cannot capture anything
    // and the tests change the name while connected.
    static std::string name;
    return name;
}
const TOdbcApi& ProductApi() {
    static TOdbcApi api = [] {
        TOdbcApi t = DriverManagerApi();
        t.GetInfo = [](SQLHDBC c, SQLUSMALLINT info, SQLPOINTER value, SQLSMALLINT max,
                       SQLSMALLINT* len) -> SQLRETURN {
            if (info == SQL_DBMS_NAME && c) {
                // Cuts the name to the caller's buffer, ending zero included.
                std::snprintf(static_cast<char*>(value), max, "%s", ProductName().c_str());
                return SQL_SUCCESS;
            }
            return DriverManagerApi().GetInfo(c, info, value, max, len);
        };
        return t;
    }();
    return api;
}

class ProductSyntax : public OdbcTest {
protected:
    void SetUp() override {
        OdbcTest::SetUp();
        // The name and the table are in place before Connect, so a product name asked for while
        // connecting is already the test's.
        ProductName() = "Oracle7 Server";
        SetOdbcApi(&ProductApi());
        ASSERT_EQ(s.Connect(SqliteFile()), 0);
    }
    void TearDown() override {
        // The session is closed before the base class takes down its surroundings.
        s.Close();
        OdbcTest::TearDown();
    }
    std::string Subst(DWORD data) {
        char buf[128] = {};
        EXPECT_EQ(GETSUBSTSTRINGINFO(s.hdbc, data, buf, sizeof buf), 0);
        return buf;
    }
    Session s;
};

TEST_F(ProductSyntax, OracleListsComeFromTheProductResources) {
    Box b;
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 1, 0), 0);
    EXPECT_EQ(b.Count(), 6);
    DWORD strings = b.DataOf("String functions:");
    EXPECT_EQ(ItemResource(strings), 51u);
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 2, strings), 0);
    // Matches the 24 string functions counted in resource 51. Product lists are shown whole,
    // although the connection is really to SQLite.
    EXPECT_EQ(b.Count(), 24);
    EXPECT_EQ(Subst(b.DataOf("SUBSTR")), " SUBSTR(\r, \n, \n) ");
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 4, 0), 0);
    EXPECT_EQ(b.Count(), 8);
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 5, b.DataOf("Subqueries:")), 0);
    EXPECT_EQ(b.Count(), 21);
    // Another product, another resource.
    ProductName() = "Microsoft SQL Server";
    // The name changed on an open connection, so this load must ask for the product again and not
    // keep the earlier answer.
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 3, 0), 0);
    // Of the operator resources listed above, 100 alone has a group with this title.
    EXPECT_EQ(ItemResource(b.DataOf("Bitwise:")), 100u);
}

TEST_F(ProductSyntax, IniGroupsJoinTheProductGroups) {
    // For a known product the INI section is the product's short name, here Oracle for "Oracle7
    // Server", and not the data source description.
    win16test::WriteFile("KJ_SQLIF.INI",
                         "[Oracle]\nFnGrpCount=1\nFnGrp1Title=String functions:\nFnGrp1Count=1\n"
                         "FnGrp1Item1Disp=MINE\nFnGrp1Item1Text=x\\ty\n");
    Box b;
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 1, 0), 0);
    // The INI title equals a built-in one, so the count stays at six instead of rising to seven.
    EXPECT_EQ(b.Count(), 6);
    DWORD strings = b.DataOf("String functions:");
    EXPECT_EQ(ItemGroup(strings), 1u);
    EXPECT_EQ(ItemResource(strings), 51u);
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 2, strings), 0);
    // The 24 built-in items come first and the INI item last, at index 24.
    EXPECT_EQ(b.Count(), 25);
    EXPECT_EQ(b.Texts().back(), "MINE");
    EXPECT_EQ(Subst(b.Data(24)), "x\ty");

    // No built-in list and no INI groups: nothing at all for a product.
    win16test::WriteFile("KJ_SQLIF.INI", "[Oracle]\nFnListType=0\n");
    ASSERT_EQ(LOADLBWITHSYNTAXINFO(s.hdbc, &b.box, 1, 0), 0);
    // The generic lists show "(None available.)" in this case; the product lists leave the box
    // empty.
    EXPECT_EQ(b.Count(), 0);
}

TEST_F(ProductSyntax, ProductCodesKindsAndOffsetsChecked) {
    Box b;
    // Valid product codes run from 700 to 706, so the values on either side are refused. Code 706
    // takes its functions from resource 56, which has a single group.
    EXPECT_EQ(SIFUT_LOADLBWITHSYNTAXINFO(699, &b.box, 1, 0), SIF_INVALID_TYPE);
    EXPECT_EQ(SIFUT_LOADLBWITHSYNTAXINFO(707, &b.box, 1, 0), SIF_INVALID_TYPE);
    EXPECT_EQ(SIFUT_LOADLBWITHSYNTAXINFO(706, &b.box, 6, 0), SIF_INVALID_INFO);
    ASSERT_EQ(SIFUT_LOADLBWITHSYNTAXINFO(706, &b.box, 1, 0), 0);
    EXPECT_EQ(b.Texts(), std::vector<std::string>{"Aggregate functions:"});
    // The same buffer goes through the three refused calls and the one with size 0, and must come
    // out untouched.
    char buf[16] = "unchanged";
    EXPECT_EQ(SIFUT_GETSUBSTSTRINGINFO(705, ResourceItem(55, 0xFFFF), buf, sizeof buf),
              SIF_INVALID_LIST);
    EXPECT_EQ(SIFUT_GETSUBSTSTRINGINFO(705, ResourceItem(99, 0), buf, sizeof buf),
              SIF_INVALID_LIST);
    EXPECT_EQ(SIFUT_GETSUBSTSTRINGINFO(699, ResourceItem(55, 0), buf, sizeof buf),
              SIF_INVALID_TYPE);
    EXPECT_EQ(SIFUT_GETSUBSTSTRINGINFO(705, ResourceItem(55, 0), buf, 0), 0);
    EXPECT_STREQ(buf, "unchanged");
    // Items of a group whose offset lies outside: the load fails cleanly.
    EXPECT_EQ(SIFUT_LOADLBWITHSYNTAXINFO(705, &b.box, 2, ResourceItem(55, 0xFFFF)),
              SIF_INVALID_LIST);
}

} // namespace
