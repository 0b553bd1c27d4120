/*
 * Checks the text that calls through a TSqlIF object leave in the trace file. The fixture writes
 * the trace settings and requests the object. NewLines then rereads the whole file and hands back
 * what was added since the previous look, with seen as the shared position. TracedLines holds the
 * expected pair of lines per member, and the first test matches it against the calls of
 * EveryMember. The other tests cover long statements, null arguments, failed allocations,
 * switching the log off and ending the interface.
 */
#include <logfile.h>
#include <sqlif.h>
#include <win16test.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sqliftest.h"

namespace {

using namespace sqliftest::outs;
using sqliftest::Lines;
using sqliftest::Ptr;
using sqliftest::TracePath;
using Strings = std::vector<std::string>;

class TraceTest : public sqliftest::SqlIfTest {
protected:
    // The settings are written before the object is requested, because the request opens the log.
    // The size check pins the starting point that seen relies on: exactly one line in the file.
    void SetUp() override {
        SqlIfTest::SetUp();
        sqliftest::WriteTraceSettings("0");
        ASSERT_EQ(GETSQLIFOBJECT(SQLIF_DBLIB, &obj), 0);
        ASSERT_EQ(Lines(TracePath()).size(), 1u); // the opening line
    }
    // The lines written since the last call.
    Strings NewLines() {
        Strings all = Lines(TracePath());
        Strings fresh(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
        seen = all.size();
        return fresh;
    }
    TSqlIF* obj = nullptr;
    // Starts past the opening line that SetUp has already checked.
    size_t seen = 1;
};

// The expected pair of lines for one member. They are functions rather than strings because some
// print variables that a call fills in: AllocDbc's return line needs the dbc that exists after the
// call, FreeDbc's call line the one from before it.
struct Traced {
    std::function<std::string()> callLine; // composed before the call
    // Run after the call, so it can read what the call stored.
    std::function<std::string()> returnLine;
};

// The traced members' lines for the calls of EveryMember, with the test
// driver answering as it does on its own.
std::map<std::string, Traced> TracedLines() {
    // These two addresses must equal the handles that EveryMember passes, since the trace prints
    // them.
    const std::string D = Ptr(reinterpret_cast<void*>(0x1001));
    const std::string S = Ptr(reinterpret_cast<void*>(0x2002));
    // Wraps a line that is already known when the table is built. The inner lambda keeps its own
    // copy of the string, so it outlives this function.
    auto text = [](std::string s) { return [s] { return s; }; };
    return {
        {"AllocDbc",
         {text("SqlIf->AllocDbc(-)"),
          [] { return "SqlIf->AllocDbc(phdbc = " + Ptr(dbc) + ") returns 0"; }}},
        {"FreeDbc",
         {[] { return "SqlIf->FreeDbc(phdbc = " + Ptr(dbc) + ")"; },
          text("SqlIf->FreeDbc(-) returns 0")}},
        {"AllocStmt",
         {text("SqlIf->AllocStmt(-)"),
          [] { return "SqlIf->AllocStmt(phstmt = " + Ptr(stmt) + ") returns 0"; }}},
        {"FreeStmt",
         {[] { return "SqlIf->FreeStmt(phstmt = " + Ptr(stmt) + ")"; },
          text("SqlIf->FreeStmt(-) returns 0")}},
        {"Connect",
         {text("SqlIf->Connect(pConnectInfo = " + Ptr(&info) + ",phdbc = " + D + ")"),
          text("SqlIf->Connect(-,-) returns 0")}},
        {"Disconnect",
         {text("SqlIf->Disconnect(phdbc = " + D + ")"), text("SqlIf->Disconnect(-) returns 0")}},
        {"SetCurrDB",
         {text("SqlIf->SetCurrDB(phdbc = " + D + ",lpCurrDB = 'SHOP')"),
          text("SqlIf->SetCurrDB(-,-) returns 0")}},
        {"SetAsyncExec",
         {text("SqlIf->SetAsyncExec(phstmt = " + S + ",fAsync = 1)"),
          text("SqlIf->SetAsyncExec(-,-) returns 0")}},
        {"ExecuteSQL",
         {text("SqlIf->ExecuteSQL(phdbc = " + D + ", lpszSQL = 'SELECT 1', phstmt = " + S + ")"),
          text("SqlIf->ExecuteSQL(-,-,-) returns 0")}},
        // These two call lines end without their parenthesis.
        {"ReExecuteSQL",
         {text("SqlIf->ReExecuteSQL(phdbc = " + D + ", phstmt = " + S),
          text("SqlIf->ReExecuteSQL(-,-) returns 0")}},
        {"CancelSQL",
         {text("SqlIf->CancelSQL(phstmt = " + S), text("SqlIf->CancelSQL(-) returns 0")}},
        {"EndSQL", {text("SqlIf->EndSQL(phstmt = " + S + ")"), text("SqlIf->EndSQL(-) returns 0")}},
        {"GetSQLError",
         {text("SqlIf->GetSQLError(ppMsg = " + Ptr(&msg) + ", piErr = " + Ptr(&i16) +
               ", plDBErr = " + Ptr(&l32) + ")"),
          text("SqlIf->GetSQLError( ppMsg = '[TESTDRV] something went wrong', "
               "iErr = -1, lDBErr = 4711) returns 0")}},
        // The error's own line names it iErr as well.
        {"GetError",
         {text("SqlIf->GetError(iErr = -"), text("SqlIf->GetError(iErr = -1) returns 0")}},
        {"GetDBError",
         {text("SqlIf->GetDBError(iErr = -"), text("SqlIf->GetDBError(iErr = 4711) returns 0")}},
        {"GetNext",
         {text("SqlIf->GetNext(phstmt = " + S + ")"), text("SqlIf->GetNext(-) returns -3")}},
        {"BindColumn",
         {text("SqlIf->BindColumn(phstmt = " + S + ", nCol = 3, pField = " + Ptr(buf) +
               ", plLength = " + Ptr(&l32) + ")"),
          text("SqlIf->BindColumn(-,-,-,-) returns 0")}},
        {"GetNumCols",
         {text("SqlIf->GetNumCols(phstmt = " + S + ", nCols = n/a)"),
          text("SqlIf->GetNumCols(-, nCols = 3) returns 0")}},
        {"GetTableList",
         {text("SqlIf->GetTableList(phdbc = " + D + ",-,-,DataBase = 'SHOP',Owner = 'SALES')"),
          [] {
              // Both list addresses are read when this runs, after the call has stored them.
              return "SqlIf->GetTableList(-,pTableList = " + Ptr(tables) +
                     ",pOwnerList = " + Ptr(strings) + ",-,-) returns 0";
          }}},
        {"GetColumnList",
         {[D] {
              // The Synonym number is read just before the call. D is captured by value because
              // the lambda is used after TracedLines has returned.
              return "SqlIf->GetColumnList(phdbc = " + D +
                     ",-,Owner = 'SALES', TableName = 'ORDERS', DataBase = 'SHOP',Synonym = " +
                     std::to_string(i16) + ")";
          },
          [] {
              return "SqlIf->GetColumnList(-,pColumnList = " + Ptr(columns) + ",-,-,-,-) returns 0";
          }}},
    };
}

TEST_F(TraceTest, TracedMembersWriteTheirTwoLinesAndTheOthersNone) {
    auto traced = TracedLines();
    size_t tracedSeen = 0;
    for (auto& c : sqliftest::EveryMember()) {
        auto it = traced.find(c.member);
        // Composed ahead of the call, which may change the variables the line prints.
        std::string callLine = it != traced.end() ? it->second.callLine() : "";
        c.call(*obj);
        if (it == traced.end()) {
            // A member without a table entry must add nothing. NewLines also keeps seen in step
            // for the next member.
            EXPECT_EQ(NewLines(), Strings{}) << c.member;
            continue;
        }
        ++tracedSeen;
        EXPECT_EQ(NewLines(), (Strings{callLine, it->second.returnLine()})) << c.member;
    }
    // Catches a table entry whose member EveryMember does not visit; the loop alone would pass
    // over it.
    EXPECT_EQ(tracedSeen, traced.size());
    // The lists are released last because the return lines above print their addresses.
    _DeleteTableList(tables);
    _DeleteStringList(strings);
    _DeleteColumnList(columns);
}

TEST_F(TraceTest, LongStatementsAreTracedWholeOrCut) {
    // 2019 characters: 8 before the x's, 2000 of them and 11 after.
    const std::string sql = "SELECT '" + std::string(2000, 'x') + "' FROM DUAL";
    HSQLDBC hdbc = nullptr;
    HSQLSTMT hstmt = nullptr;
    obj->ExecuteSQL(hdbc, sql.c_str(), hstmt);
    const std::string head = "SqlIf->ExecuteSQL(phdbc = " + Ptr(hdbc) + ", lpszSQL = ";
    const std::string tail = ", phstmt = " + Ptr(hstmt) + ")";
    EXPECT_EQ(NewLines(),
              (Strings{head + "'" + sql + "'" + tail, "SqlIf->ExecuteSQL(-,-,-) returns 0"}));

    // Without memory for a line that long: the first 180 characters, unquoted.
    win16test::FailAllocation(1);
    obj->ExecuteSQL(hdbc, sql.c_str(), hstmt);
    // The cut text is "SELECT '" and 172 x's, so its own closing quote is gone as well. The
    // statement still runs and the return line is unchanged.
    EXPECT_EQ(NewLines(),
              (Strings{head + sql.substr(0, 180) + tail, "SqlIf->ExecuteSQL(-,-,-) returns 0"}));
}

TEST_F(TraceTest, ErrorLinesWithoutTheirOutputs) {
    EXPECT_EQ(obj->GetSQLError(nullptr, nullptr, nullptr), 0);
    const std::string none = Ptr(nullptr);
    // The call line prints the null addresses themselves, while the return line puts "-" for
    // values it cannot read.
    EXPECT_EQ(NewLines(), (Strings{"SqlIf->GetSQLError(ppMsg = " + none + ", piErr = " + none +
                                       ", plDBErr = " + none + ")",
                                   "SqlIf->GetSQLError(-, -, -) returns 0"}));

    setenv("KJ_TESTDRV_RESULT", "-1", 1); // the driver leaves the message alone
    LPSTR nomsg = nullptr;
    LONG dberr = -70000;
    EXPECT_EQ(obj->GetSQLError(&nomsg, nullptr, &dberr), -1);
    // The message prints "-" although its address was given, because the text behind it is still
    // null. The number -70000 needs more than 16 bits, so it shows that the whole LONG is printed.
    EXPECT_EQ(NewLines().back(), "SqlIf->GetSQLError(-, -, lDBErr = -70000) returns -1");
    // The variable belongs to the process, so it is removed before the next call expects 0 again.
    unsetenv("KJ_TESTDRV_RESULT");

    // No memory for the assembled line: the return line is left out.
    win16test::FailAllocation(1);
    EXPECT_EQ(obj->GetSQLError(&msg, &i16, &l32), 0);
    // The one line is the call line. The failed trace does not alter the member's result.
    EXPECT_EQ(NewLines().size(), 1u);
}

// Null texts print empty and values behind null addresses print "-".
TEST_F(TraceTest, NullTextsAndAddressesAreNotReadThrough) {
    const std::string D = Ptr(nullptr);
    obj->GetTableList(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(NewLines(),
              (Strings{"SqlIf->GetTableList(phdbc = " + D + ",-,-,DataBase = '',Owner = '')",
                       "SqlIf->GetTableList(-,pTableList = -,pOwnerList = -,-,-) returns 0"}));
    obj->GetColumnList(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(NewLines(), (Strings{"SqlIf->GetColumnList(phdbc = " + D +
                                       ",-,Owner = '', TableName = '', DataBase = '',Synonym = -)",
                                   "SqlIf->GetColumnList(-,pColumnList = -,-,-,-,-) returns 0"}));
    obj->SetCurrDB(nullptr, nullptr);
    obj->ExecuteSQL(nullptr, nullptr, nullptr);
    obj->AllocDbc(nullptr);
    obj->FreeStmt(nullptr);
    obj->GetError(nullptr);
    obj->GetDBError(nullptr);
    obj->GetNumCols(nullptr, nullptr);
    // Seven calls give fourteen lines, collected at once. A null handle passed as such prints as a
    // null address, as in ExecuteSQL, whereas a null address of a handle prints "-", as in
    // AllocDbc and FreeStmt.
    EXPECT_EQ(NewLines(),
              (Strings{"SqlIf->SetCurrDB(phdbc = " + D + ",lpCurrDB = '')",
                       "SqlIf->SetCurrDB(-,-) returns 0",
                       "SqlIf->ExecuteSQL(phdbc = " + D + ", lpszSQL = '', phstmt = " + D + ")",
                       "SqlIf->ExecuteSQL(-,-,-) returns 0", "SqlIf->AllocDbc(-)",
                       "SqlIf->AllocDbc(phdbc = -) returns 0", "SqlIf->FreeStmt(phstmt = -)",
                       "SqlIf->FreeStmt(-) returns 0", "SqlIf->GetError(iErr = -",
                       "SqlIf->GetError(iErr = -) returns 0", "SqlIf->GetDBError(iErr = -",
                       "SqlIf->GetDBError(iErr = -) returns 0",
                       "SqlIf->GetNumCols(phstmt = " + D + ", nCols = n/a)",
                       "SqlIf->GetNumCols(-, nCols = -) returns 0"}));
}

TEST_F(TraceTest, NothingIsTracedWhileTracingIsOff) {
    TLogFile* log = nullptr;
    TLogFile::GetLogFile(&log);
    log->DeActivate();
    HSQLDBC hdbc = nullptr;
    EXPECT_EQ(obj->AllocDbc(&hdbc), 0);
    EXPECT_EQ(obj->FreeDbc(&hdbc), 0);
    EXPECT_EQ(NewLines(), Strings{});
    log->Activate(-1, nullptr);
    obj->GetNext(nullptr);
    // Exactly two lines, so switching back on adds no line of its own and the file goes on where
    // it stopped.
    EXPECT_EQ(NewLines().size(), 2u);
    log->ChangeLoggingLevel(-1); // level-0 lines no longer pass
    // Drops anything the level change itself may have written, so that the next check sees GetNext
    // alone.
    NewLines();
    obj->GetNext(nullptr);
    EXPECT_EQ(NewLines(), Strings{});
}

// Ending the interface ends the log; the next request takes it up anew.
TEST_F(TraceTest, TerminatingClosesTheLogAndALaterRequestReopensIt) {
    obj->GetNext(nullptr);
    EXPECT_EQ(TERMINATEALLSQLIFOBJECTS(), 0);
    Strings lines = Lines(TracePath());
    // The opening line, two lines for GetNext and the closing line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.back(), "Closing of LogFile '" + TracePath() + "' on Wed Jun 15 10:30:00 1994");

    ASSERT_EQ(GETSQLIFOBJECT(SQLIF_DBLIB, &obj), 0);
    obj->GetNext(nullptr);
    lines = Lines(TracePath());
    // The opening line and two for GetNext: the four earlier lines are gone, so reopening starts
    // the file over. That is why this test reads the file directly instead of through NewLines,
    // whose index assumes a growing file.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("Opening of LogFile '", 0), 0u);
}

} // namespace
