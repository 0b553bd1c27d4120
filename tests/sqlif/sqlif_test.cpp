/*
 * Runs the SQL interface object against small test drivers and checks its result codes, the
 * pointers it hands out and the order in which each driver is entered. GETSQLIFOBJECT loads a
 * driver, resolves its entry points and gives back one shared object per type, while a TSqlIF
 * built directly reports through its status argument and belongs to the test. The drivers note
 * their entries in a journal that grows through a test, so an expected list holds everything since
 * the test began. TERMINATEALLSQLIFOBJECTS ends the shared objects, and a later request loads the
 * driver again. The last tests read the drivers' export tables and the trace log from outside.
 */
#include <logfile.h>
#include <sqlif.h>
#include <win16test.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "sqliftest.h"

namespace {

using sqliftest::Journal;
using sqliftest::Ptr;
using Strings = std::vector<std::string>;

// Adds nothing to the base fixture and only gives the tests their suite name. The tests count on a
// journal that is empty when each of them starts.
class GetSqlIfObject : public sqliftest::SqlIfTest {};

TEST_F(GetSqlIfObject, TypesOutsideOneToSixAreRefused) {
    for (int16_t type : {0, 7, -1, 100}) {
        // A non-null starting value makes the null check below meaningful: the call itself must
        // have cleared the pointer, even though it failed.
        TSqlIF* obj = reinterpret_cast<TSqlIF*>(0x1);
        EXPECT_EQ(GETSQLIFOBJECT(type, &obj), -6) << type;
        EXPECT_EQ(obj, nullptr);
    }
    int16_t status = 0;
    // A constructor cannot return a code, so the refusal comes back through the status reference
    // and the object still exists, without a driver.
    TSqlIF direct(9, status);
    EXPECT_EQ(status, -6);
    EXPECT_EQ(direct.hDriverLib, 0);
    // An empty journal shows that the type was refused before a driver was loaded.
    EXPECT_TRUE(Journal().empty());
}

TEST_F(GetSqlIfObject, OneObjectPerTypeUntilAllAreTerminated) {
    TSqlIF* first = nullptr;
    TSqlIF* second = nullptr;
    ASSERT_EQ(GETSQLIFOBJECT(SQLIF_DBLIB, &first), 0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(GETSQLIFOBJECT(SQLIF_DBLIB, &second), 0);
    // The same pointer comes back for the same type, so callers share one object and must not
    // delete it on their own.
    EXPECT_EQ(second, first);
    int16_t type = 0;
    EXPECT_EQ(first->GetInterfaceType(&type), 0);
    EXPECT_EQ(type, SQLIF_DBLIB);
    EXPECT_NE(first->hDriverLib, 0);
    // The memory belongs to the interface library's pool, not to the test program that asked for
    // the object.
    EXPECT_STREQ(TLibraryPool::OwnerOf(first), "KJ_SQLIF");
    for (FARPROC p : first->lpfnDriver)
        EXPECT_NE(p, nullptr);
    // Two requests leave one LIBMAIN and one INITIALIZEDLL: the second was answered from the
    // object already made.
    EXPECT_EQ(Journal(), (Strings{"KJ_DBLIB LIBMAIN", "KJ_DBLIB INITIALIZEDLL"}));

    // Both pointers are stale after this call. Only second is filled again below, so first must
    // not be used any more.
    EXPECT_EQ(TERMINATEALLSQLIFOBJECTS(), 0);
    EXPECT_EQ(Journal(), (Strings{"KJ_DBLIB LIBMAIN", "KJ_DBLIB INITIALIZEDLL",
                                  "KJ_DBLIB TERMINATEDLL", "KJ_DBLIB WEP"}));
    // A zero handle means the module is really unloaded, not just told to terminate.
    EXPECT_EQ(GetModuleHandle("KJ_DBLIB"), 0);

    // A new object, a new load.
    ASSERT_EQ(GETSQLIFOBJECT(SQLIF_DBLIB, &second), 0);
    // The four notes up to WEP plus a new LIBMAIN and INITIALIZEDLL make six.
    EXPECT_EQ(Journal().size(), 6u);
}

TEST_F(GetSqlIfObject, MissingDriverFile) {
    // The second round shows that a failed load leaves no object behind for the type: the answer
    // is -7 again, not a success with a half-made object.
    for (int attempt = 0; attempt < 2; ++attempt) {
        TSqlIF* obj = reinterpret_cast<TSqlIF*>(0x1);
        EXPECT_EQ(GETSQLIFOBJECT(SQLIF_UNIFY, &obj), -7);
        EXPECT_EQ(obj, nullptr);
    }
}

// A host's set-up error says what to do: the error report of an object
// whose driver did not load names the file and the folder looked in.
TEST_F(GetSqlIfObject, ALoadFailureNamesTheFolderLookedIn) {
    int16_t status = 0;
    TSqlIF none(SQLIF_UNIFY, status);
    ASSERT_EQ(status, -7);
    LPSTR msg = nullptr;
    int16_t err = 0;
    // Starts at 7 so that the zero expected below can only have been written by the call.
    LONG dbErr = 7;
    EXPECT_EQ(none.GetSQLError(&msg, &err, &dbErr), -5); // no driver is called
    ASSERT_NE(msg, nullptr);
    // Copied at once, so the searches do not depend on how long the object keeps its text.
    const std::string text = msg;
    EXPECT_NE(text.find("KJ_UNIF.DLL"), std::string::npos) << text;
    EXPECT_NE(text.find(sqliftest::ProgramDir()), std::string::npos) << text;
    EXPECT_EQ(err, -1);
    EXPECT_EQ(dbErr, 0);
    // Null is allowed for all three outputs, and the result code does not change.
    EXPECT_EQ(none.GetSQLError(nullptr, nullptr, nullptr), -5);

    // Another object without a driver has nothing of it to report.
    TSqlIF other(9, status);
    ASSERT_EQ(status, -6);
    // Still points at the first object's report, so it is cleared before the next object is asked.
    msg = nullptr;
    EXPECT_EQ(other.GetSQLError(&msg, &err, &dbErr), -5);
    EXPECT_EQ(msg, nullptr);
}

// Without an application object there is no folder to load from: the report
// says what is missing.
TEST_F(GetSqlIfObject, ALoadFailureWithoutAnApplicationObjectSaysSo) {
    delete app;
    // Deleting a null pointer does nothing, so a later delete through app does no harm.
    app = nullptr;
    int16_t status = 0;
    TSqlIF none(SQLIF_ODBC, status);
    ASSERT_EQ(status, -7);
    LPSTR msg = nullptr;
    // The message can be asked for alone: the two number outputs may be null while the text is
    // still delivered.
    EXPECT_EQ(none.GetSQLError(&msg, nullptr, nullptr), -5);
    ASSERT_NE(msg, nullptr);
    EXPECT_NE(std::string(msg).find("no application object"), std::string::npos) << msg;
}

// The driver still starts, then is ended and unloaded with the object.
TEST_F(GetSqlIfObject, DriverLackingAnEntryPoint) {
    TSqlIF* obj = reinterpret_cast<TSqlIF*>(0x1);
    EXPECT_EQ(GETSQLIFOBJECT(SQLIF_SQLBASE, &obj), -5);
    EXPECT_EQ(obj, nullptr);
    // TERMINATEDLL is in the list because INITIALIZEDLL succeeded; the missing entry point is
    // found to be fatal only for the object.
    const Strings once{"KJ_GUP LIBMAIN", "KJ_GUP INITIALIZEDLL", "KJ_GUP TERMINATEDLL",
                       "KJ_GUP WEP"};
    EXPECT_EQ(Journal(), once);
    EXPECT_EQ(GetModuleHandle("KJ_GUP"), 0);

    EXPECT_EQ(GETSQLIFOBJECT(SQLIF_SQLBASE, &obj), -5); // tried again
    Strings twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    // The failure is not remembered, so the second request repeats the whole load and unload:
    // eight notes in all.
    EXPECT_EQ(Journal(), twice);
}

TEST_F(GetSqlIfObject, DriverWhoseInitializationFails) {
    TSqlIF* obj = reinterpret_cast<TSqlIF*>(0x1);
    EXPECT_EQ(GETSQLIFOBJECT(SQLIF_INGRES, &obj), -16);
    EXPECT_EQ(obj, nullptr);
    // No TERMINATEDLL here: a driver whose initialization failed is unloaded straight away,
    // without being asked to end what it never began.
    const Strings once{"KJ_INGR LIBMAIN", "KJ_INGR INITIALIZEDLL", "KJ_INGR WEP"};
    EXPECT_EQ(Journal(), once);
    EXPECT_EQ(GETSQLIFOBJECT(SQLIF_INGRES, &obj), -16);
    EXPECT_EQ(Journal().size(), 2 * once.size());

    // The object itself keeps no driver behind.
    int16_t status = 0;
    // Built without GETSQLIFOBJECT, to show that the constructor itself clears the library handle
    // and the entry table after the failure.
    TSqlIF direct(SQLIF_INGRES, status);
    EXPECT_EQ(status, -16);
    EXPECT_EQ(direct.hDriverLib, 0);
    for (FARPROC p : direct.lpfnDriver)
        EXPECT_EQ(p, nullptr);
}

TEST_F(GetSqlIfObject, OracleFallsBackToTheSecondDriver) {
    TSqlIF* obj = nullptr;
    ASSERT_EQ(GETSQLIFOBJECT(SQLIF_ORACLE, &obj), 0);
    ASSERT_NE(obj, nullptr);
    // KJ_ORA7 exports no GETCOLUMNLIST, as the export test below confirms, so it is ended and
    // unloaded completely before KJ_ORA6 is loaded.
    EXPECT_EQ(Journal(),
              (Strings{"KJ_ORA7 LIBMAIN", "KJ_ORA7 INITIALIZEDLL", "KJ_ORA7 TERMINATEDLL",
                       "KJ_ORA7 WEP", "KJ_ORA6 LIBMAIN", "KJ_ORA6 INITIALIZEDLL"}));
    TColumnList* cols = nullptr;
    int16_t synonym = 0;
    // Calls the very entry the first driver lacks, which proves that the object's table points
    // into the second one.
    EXPECT_EQ(obj->GetColumnList(nullptr, &cols, "O", "T", "D", &synonym), 0);
    ASSERT_NE(cols, nullptr);
    EXPECT_STREQ(cols->lpszName, "ORDER_NO");
    // The column list is the caller's and is not released with the object.
    _DeleteColumnList(cols);
}

TEST_F(GetSqlIfObject, NoMemoryForTheObjectIsReported) {
    TSqlIF* obj = nullptr;
    ASSERT_EQ(GETSQLIFOBJECT(SQLIF_UNIFY, &obj), -7); // takes up the trace log first
    // Makes the next allocation fail. The log has to exist by now, or its own allocation would use
    // up the failure meant for the object.
    win16test::FailAllocation(1);
    obj = reinterpret_cast<TSqlIF*>(0x1);
    EXPECT_EQ(GETSQLIFOBJECT(SQLIF_DBLIB, &obj), -8);
    EXPECT_EQ(obj, nullptr);
    EXPECT_TRUE(Journal().empty());
    // The failure strikes once, so the same request now succeeds and nothing of the failed try
    // stands in its way.
    EXPECT_EQ(GETSQLIFOBJECT(SQLIF_DBLIB, &obj), 0);
    EXPECT_NE(obj, nullptr);
    // A null output pointer is refused with -2 even though an object of this type already exists.
    EXPECT_EQ(GETSQLIFOBJECT(SQLIF_DBLIB, nullptr), -2);
}

// ---- forwarding ----

using namespace sqliftest::outs;
using sqliftest::EveryMember;

TEST_F(GetSqlIfObject, EveryMemberForwardsItsArgumentsAndResult) {
    TSqlIF* obj = nullptr;
    ASSERT_EQ(GETSQLIFOBJECT(SQLIF_DBLIB, &obj), 0);
    // Set only after the driver has started, so that its INITIALIZEDLL has already succeeded. No
    // other test here expects -14, so seeing it means the driver's own result was passed through.
    setenv("KJ_TESTDRV_RESULT", "-14", 1);
    auto calls = EveryMember();
    // The export list below has 50 names; without INITIALIZEDLL and TERMINATEDLL, which no member
    // forwards to, 48 are left. A new member needs an entry in EveryMember as well.
    EXPECT_EQ(calls.size(), 48u);
    for (auto& c : calls) {
        EXPECT_EQ(c.call(*obj), -14) << c.member;
        // The newest note holds the entry name and its arguments, so a swapped or dropped argument
        // fails here too.
        EXPECT_EQ(Journal().back(), "KJ_DBLIB " + c.reaches) << c.member;
    }
}

// Without a driver, or without the entry point, nothing is called.
TEST_F(GetSqlIfObject, MembersWithoutTheirEntryAnswerMinusFive) {
    int16_t status = 0;
    TSqlIF none(SQLIF_UNIFY, status);
    ASSERT_EQ(status, -7);
    for (auto& c : EveryMember())
        EXPECT_EQ(c.call(none), -5) << c.member;

    // Unlike GETSQLIFOBJECT, which hands out nothing, the object built directly keeps its driver
    // loaded despite the -5, and the entries that were found can still be called.
    TSqlIF lacking(SQLIF_SQLBASE, status);
    ASSERT_EQ(status, -5);
    size_t notes = Journal().size();
    for (auto& c : EveryMember()) {
        if (std::string(c.member) == "GetColumnList")
            EXPECT_EQ(c.call(lacking), -5);
        else
            EXPECT_NE(c.call(lacking), -5) << c.member;
    }
    // 48 members less GetColumnList, which has no entry to reach, leave 47 new notes.
    EXPECT_EQ(Journal().size(), notes + 47);
    // These lists come from sqliftest::outs and were filled through the calls above. Freeing them
    // adds no note, so FREEROW is still the last one.
    _DeleteTableList(tables);
    _DeleteStringList(strings);
    EXPECT_EQ(Journal().back(), "KJ_GUP FREEROW " + Ptr(reinterpret_cast<void*>(0x4004)));
}

TEST_F(GetSqlIfObject, CatalogListsMadeByTheDriverAreTheCallersToFree) {
    TSqlIF* obj = nullptr;
    ASSERT_EQ(GETSQLIFOBJECT(SQLIF_DBLIB, &obj), 0);
    TTableList* tables = nullptr;
    TStringList* owners = nullptr;
    ASSERT_EQ(obj->GetTableList(nullptr, &tables, &owners, "", nullptr), 0);
    ASSERT_NE(tables, nullptr);
    EXPECT_STREQ(tables->lpszName, "ORDERS");
    EXPECT_STREQ(tables->Next()->lpszName, "ITEMS");
    EXPECT_EQ(owners->IsStringInList("SALES"), 1);
    // Allocated from a third library's pool rather than the driver's, which is why the lists
    // outlive the driver's unloading.
    EXPECT_STREQ(TLibraryPool::OwnerOf(tables), "KJ_SIFUT");
    TERMINATEALLSQLIFOBJECTS(); // the driver is gone, its lists stay good
    // Reads the second element after the unload, so the links and the strings are checked, not
    // just the head.
    EXPECT_STREQ(tables->Next()->lpszOwner, "SALES");
    // Frees the whole chain from its head; owners is a separate list and needs its own delete.
    EXPECT_EQ(_DeleteTableList(tables), 0);
    delete owners;
}

// The drivers export exactly the upper-case entry points with LIBMAIN and
// WEP; the interface object finds them by their mixed-case names.
TEST(TestDrivers, ExportExactlyTheUpperCaseEntryNames) {
    const char* const entries[] = {"INITIALIZEDLL",
                                   "TERMINATEDLL",
                                   "ALLOCDBC",
                                   "FREEDBC",
                                   "ALLOCSTMT",
                                   "FREESTMT",
                                   "SETUPHSTMT",
                                   "ISHSTMTNULL",
                                   "CONNECT",
                                   "DISCONNECT",
                                   "SETCURRDB",
                                   "SETASYNCEXEC",
                                   "EXECUTESQL",
                                   "REEXECUTESQL",
                                   "ISEXECDONE",
                                   "CANCELSQL",
                                   "ENDSQL",
                                   "GETSQLERROR",
                                   "GETERROR",
                                   "GETDBERROR",
                                   "GETNEXT",
                                   "BINDCOLUMN",
                                   "GETNUMCOLS",
                                   "GETCOLNAME",
                                   "GETCOLTYPE",
                                   "GETCOLWIDTH",
                                   "GETCOLPRECISION",
                                   "GETCOLSCALE",
                                   "GETCHARDATA",
                                   "GETDATETIMEDATA",
                                   "GETDECIMALDATA",
                                   "GETFLOATDATA",
                                   "GETDOUBLEDATA",
                                   "GETINTEGERDATA",
                                   "GETLONGDATA",
                                   "GETDBINFO",
                                   "GETDATASOURCES",
                                   "LOADLBWITHSYNTAXINFO",
                                   "GETSUBSTSTRINGINFO",
                                   "GETDATABASELIST",
                                   "GETTABLELIST",
                                   "GETCOLUMNLIST",
                                   "ALLOCTABLE",
                                   "DEFINECOLUMN",
                                   "COMMITTABLE",
                                   "FREETABLE",
                                   "ALLOCROW",
                                   "INSERTFIELD",
                                   "COMMITROW",
                                   "FREEROW"};
    std::set<std::string> complete(std::begin(entries), std::end(entries));
    complete.insert({"LIBMAIN", "WEP"});
    std::set<std::string> lacking = complete;
    // GETCOLUMNLIST is the one gap, and it is what makes KJ_GUP and KJ_ORA7 answer as drivers with
    // a missing entry point.
    lacking.erase("GETCOLUMNLIST");

    const std::string bin = sqliftest::ProgramDir();
    struct {
        const char* file;
        // Only a reference, so complete and lacking must outlive the array.
        const std::set<std::string>& names;
    } drivers[] = {{"KJ_DBLIB", complete},
                   {"KJ_ORA6", complete},
                   {"KJ_INGR", complete},
                   {"KJ_GUP", lacking},
                   {"KJ_ORA7", lacking}};
    for (auto& d : drivers) {
        // The dynamic table restricted to defined symbols is what the loader can find by name. In
        // the posix format the name comes first on each line and ends at a space, which is where
        // it is cut below.
        std::string cmd = "nm -D --defined-only --format=posix " + bin + "/" + d.file + ".so";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::set<std::string> exported;
        char line[512];
        while (std::fgets(line, sizeof line, p)) {
            std::string name(line, std::strcspn(line, " "));
            if (!name.empty() && name[0] != '_') exported.insert(name); // the toolchain's own
        }
        // A nonzero exit status means nm could not read the library; without this check that would
        // look like a driver with no exports.
        EXPECT_EQ(pclose(p), 0);
        // Comparing whole sets catches an export too many as well as one missing.
        EXPECT_EQ(exported, d.names) << d.file;
    }
}

TEST_F(GetSqlIfObject, LogStringWritesTheHostsLinesWhileTracing) {
    // Has to be written before the first object is made, since that is when the log is taken up.
    sqliftest::WriteTraceSettings("2");
    TSqlIF* obj = nullptr;
    EXPECT_EQ(LOGSTRING("before the log", 0), 0); // no log yet: nothing
    ASSERT_EQ(GETSQLIFOBJECT(SQLIF_DBLIB, &obj), 0);
    EXPECT_EQ(LOGSTRING("host line", 1), 0);
    // Under the setting "2" a line of depth 1 is written and one of depth 3 is dropped, yet both
    // calls return 0.
    EXPECT_EQ(LOGSTRING("too deep", 3), 0);
    EXPECT_EQ(LOGSTRING(nullptr, 0), 0);
    TLogFile* log = nullptr;
    TLogFile::GetLogFile(&log);
    log->DeActivate();
    EXPECT_EQ(LOGSTRING("while off", 0), 0);
    auto lines = sqliftest::Lines(sqliftest::TracePath());
    // The first line is not the host's. The second is "host line" with one leading space for depth
    // 1, and the third is the empty line written for the null text at depth 0.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], " host line");
    EXPECT_EQ(lines[2], "");
}

} // namespace
