// Helpers of the SQL interface tests: the drivers' journal, the trace
// settings and the lines of a text file.
#pragma once

#include <hostapp.h>
#include <sqlif.h>
#include <win16test.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace sqliftest {

// Returns the lines without their line ends. A file that cannot be opened gives an empty vector,
// so an absent journal reads the same as one without notes. Empty lines inside the file are kept
// as empty strings, which the trace log test relies on.
inline std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// What reached the test drivers, one call a line: "KJ_DBLIB ALLOCDBC 0x...".
inline std::vector<std::string> Journal() {
    // The file is read again at each call, so the result is a snapshot. A test that wants to see
    // later driver calls has to ask anew.
    return Lines(win16test::WindowsDir() + "/testdrv.log");
}

// The application's directory: the test program's folder, build/bin.
inline std::string ProgramDir() {
    char path[1024];
    int n = GetModuleFileName(GetModuleHandle(nullptr), path, sizeof path);
    // GetModuleFileName answers with the length of the path. A failure counts as length 0, because
    // a negative number cast to size_t would become a huge length.
    std::string dir(path, static_cast<size_t>(n > 0 ? n : 0));
    // Cuts at the last slash and drops it, so "/x/build/bin/prog" gives "/x/build/bin" and callers
    // add their own slash. Without a slash the string comes back whole.
    return dir.substr(0, dir.find_last_of('/'));
}

// Both the settings written below and the test that reads the log take the path from here, so the
// two cannot drift apart.
inline std::string TracePath() { return win16test::WindowsDir() + "/trace.log"; }

// tabulon.ini with the trace file in the Windows directory.
inline void WriteTraceSettings(const std::string& level, const std::string& path = TracePath()) {
    // The level goes in as text: "2" becomes the line TraceLevel=2. An existing log is not told of
    // the change, so call this before anything takes up the log.
    win16test::WriteFile("tabulon.ini",
                         "[Tabulon]\nTraceFileName=" + path + "\nTraceLevel=" + level + "\n");
}

// Expected notes are compared as text, so this has to format a pointer exactly as the drivers do
// in their journal. The 32 bytes leave ample room for a 64-bit address in hexadecimal, and
// snprintf would cut off anything longer.
inline std::string Ptr(const void* p) {
    char s[32];
    std::snprintf(s, sizeof s, "%p", p);
    return s;
}

// One row of the forwarding table. The object is passed in at call time, so the same rows can be
// run against a complete driver, an incomplete one or none at all.
struct Call {
    // Used in failure messages, and compared with "GetColumnList" to pick out the member whose
    // entry one driver lacks.
    const char* member;
    // A std::function can hold both the lambdas that capture handles and those that capture
    // nothing.
    std::function<int16_t(TSqlIF&)> call;
    // Holds the entry name and arguments without the driver's name; the test puts "KJ_DBLIB " in
    // front before comparing.
    std::string reaches; // the driver's note of the call
};

// Where the members' out values go.
namespace outs {
// These have static storage, so their addresses stay the same from building the table to running
// it, and the lambdas can use them without capturing. As inline variables they are one shared set
// for the whole program, so values left by one call are still there for the next.
inline HSQLDBC dbc;
inline HSQLSTMT stmt;
inline BOOL flag;
inline int16_t i16;
inline UINT u16;
inline LONG l32;
inline float f32;
inline double f64;
inline LPSTR msg;
// GetDataSources uses this as two halves: 16 bytes from the start and up to 15 from buf + 16,
// which stays within the 32.
inline char buf[32];
inline ConnectInfo info;
inline TStringList* strings;
// Filled by a GetTableList call that succeeds. The list then belongs to the test, which has to
// free it.
inline TTableList* tables;
inline TColumnList* columns;
inline HSQLTABLE table;
inline HSQLROW row;
} // namespace outs

// Every member of the interface object from AllocDbc on, with sentinel
// arguments, and the test driver's note of the call it should make.
inline std::vector<Call> EveryMember() {
    using namespace outs;
    // The handles are made-up numbers that point at no object, good only for passing on and
    // printing. Each differs from the others, so two swapped arguments change the note. The
    // lambdas copy them with [=], because they run after this function has returned and a
    // reference to a local would dangle.
    HSQLDBC hdbc = reinterpret_cast<HSQLDBC>(0x1001);
    HSQLSTMT hstmt = reinterpret_cast<HSQLSTMT>(0x2002);
    HSQLTABLE ht = reinterpret_cast<HSQLTABLE>(0x3003);
    HSQLROW hr = reinterpret_cast<HSQLROW>(0x4004);
    auto* lb = reinterpret_cast<TListBox*>(0x5005);
    // Several numbers in the table are too wide for 16 bits, so a parameter narrowed on the way
    // shows in the note. For example 70000 would arrive as 4464 and 0x10002, noted as 65538, as 2.
    // Likewise 0x80000001 must print as 2147483649, which a signed 32-bit value would turn
    // negative.
    const std::string D = Ptr(hdbc), S = Ptr(hstmt), T = Ptr(ht), R = Ptr(hr);
    return {
        {"AllocDbc", [](TSqlIF& o) { return o.AllocDbc(&dbc); }, "ALLOCDBC " + Ptr(&dbc)},
        {"FreeDbc", [](TSqlIF& o) { return o.FreeDbc(&dbc); }, "FREEDBC " + Ptr(&dbc)},
        {"AllocStmt", [](TSqlIF& o) { return o.AllocStmt(&stmt); }, "ALLOCSTMT " + Ptr(&stmt)},
        {"FreeStmt", [](TSqlIF& o) { return o.FreeStmt(&stmt); }, "FREESTMT " + Ptr(&stmt)},
        {"SetupHstmt", [=](TSqlIF& o) { return o.SetupHstmt(hdbc, hstmt); },
         "SETUPHSTMT " + D + " " + S},
        {"IsHstmtNull", [=](TSqlIF& o) { return o.IsHstmtNull(hstmt, &flag); },
         "ISHSTMTNULL " + S + " " + Ptr(&flag)},
        {"Connect", [=](TSqlIF& o) { return o.Connect(&info, hdbc); },
         "CONNECT " + Ptr(&info) + " " + D},
        {"Disconnect", [=](TSqlIF& o) { return o.Disconnect(hdbc); }, "DISCONNECT " + D},
        {"SetCurrDB", [=](TSqlIF& o) { return o.SetCurrDB(hdbc, "SHOP"); },
         "SETCURRDB " + D + " SHOP"},
        {"SetAsyncExec", [=](TSqlIF& o) { return o.SetAsyncExec(hstmt, 1); },
         "SETASYNCEXEC " + S + " 1"},
        {"ExecuteSQL", [=](TSqlIF& o) { return o.ExecuteSQL(hdbc, "SELECT 1", hstmt); },
         "EXECUTESQL " + D + " SELECT 1 " + S},
        {"ReExecuteSQL", [=](TSqlIF& o) { return o.ReExecuteSQL(hdbc, hstmt); },
         "REEXECUTESQL " + D + " " + S},
        {"IsExecDone", [=](TSqlIF& o) { return o.IsExecDone(hdbc, hstmt, &flag); },
         "ISEXECDONE " + D + " " + S + " " + Ptr(&flag)},
        {"CancelSQL", [=](TSqlIF& o) { return o.CancelSQL(hstmt); }, "CANCELSQL " + S},
        {"EndSQL", [=](TSqlIF& o) { return o.EndSQL(hstmt); }, "ENDSQL " + S},
        {"GetSQLError", [](TSqlIF& o) { return o.GetSQLError(&msg, &i16, &l32); },
         "GETSQLERROR " + Ptr(&msg) + " " + Ptr(&i16) + " " + Ptr(&l32)},
        {"GetError", [](TSqlIF& o) { return o.GetError(&i16); }, "GETERROR " + Ptr(&i16)},
        {"GetDBError", [](TSqlIF& o) { return o.GetDBError(&l32); }, "GETDBERROR " + Ptr(&l32)},
        {"GetNext", [=](TSqlIF& o) { return o.GetNext(hstmt); }, "GETNEXT " + S},
        {"BindColumn", [=](TSqlIF& o) { return o.BindColumn(hstmt, 3, buf, &l32); },
         "BINDCOLUMN " + S + " 3 " + Ptr(buf) + " " + Ptr(&l32)},
        {"GetNumCols", [=](TSqlIF& o) { return o.GetNumCols(hstmt, &u16); },
         "GETNUMCOLS " + S + " " + Ptr(&u16)},
        {"GetColName", [=](TSqlIF& o) { return o.GetColName(hstmt, 2, buf, 32); },
         "GETCOLNAME " + S + " 2 " + Ptr(buf) + " 32"},
        {"GetColType", [=](TSqlIF& o) { return o.GetColType(hstmt, 4, &u16); },
         "GETCOLTYPE " + S + " 4 " + Ptr(&u16)},
        {"GetColWidth", [=](TSqlIF& o) { return o.GetColWidth(hstmt, 5, &l32); },
         "GETCOLWIDTH " + S + " 5 " + Ptr(&l32)},
        {"GetColPrecision", [=](TSqlIF& o) { return o.GetColPrecision(hstmt, 6, &u16); },
         "GETCOLPRECISION " + S + " 6 " + Ptr(&u16)},
        {"GetColScale", [=](TSqlIF& o) { return o.GetColScale(hstmt, 7, &u16); },
         "GETCOLSCALE " + S + " 7 " + Ptr(&u16)},
        {"GetCharData", [=](TSqlIF& o) { return o.GetCharData(hstmt, 8, buf, 70000); },
         "GETCHARDATA " + S + " 8 " + Ptr(buf) + " 70000"},
        {"GetDateTimeData", [=](TSqlIF& o) { return o.GetDateTimeData(hstmt, 9, buf); },
         "GETDATETIMEDATA " + S + " 9 " + Ptr(buf)},
        {"GetDecimalData", [=](TSqlIF& o) { return o.GetDecimalData(hstmt, 10, 9, 2, buf); },
         "GETDECIMALDATA " + S + " 10 9 2 " + Ptr(buf)},
        {"GetFloatData", [=](TSqlIF& o) { return o.GetFloatData(hstmt, 11, &f32); },
         "GETFLOATDATA " + S + " 11 " + Ptr(&f32)},
        {"GetDoubleData", [=](TSqlIF& o) { return o.GetDoubleData(hstmt, 12, &f64); },
         "GETDOUBLEDATA " + S + " 12 " + Ptr(&f64)},
        {"GetIntegerData", [=](TSqlIF& o) { return o.GetIntegerData(hstmt, 13, &i16); },
         "GETINTEGERDATA " + S + " 13 " + Ptr(&i16)},
        {"GetLongData", [=](TSqlIF& o) { return o.GetLongData(hstmt, 14, &l32); },
         "GETLONGDATA " + S + " 14 " + Ptr(&l32)},
        {"GetDBInfo", [=](TSqlIF& o) { return o.GetDBInfo(hdbc, 27, buf, 32, &u16); },
         "GETDBINFO " + D + " 27 " + Ptr(buf) + " 32 " + Ptr(&u16)},
        {"GetDataSources",
         [](TSqlIF& o) { return o.GetDataSources(2, buf, 16, &i16, buf + 16, 15, &i16); },
         "GETDATASOURCES 2 " + Ptr(buf) + " 16 " + Ptr(&i16) + " " + Ptr(buf + 16) + " 15 " +
             Ptr(&i16)},
        {"LoadLBWithSyntaxInfo",
         [=](TSqlIF& o) { return o.LoadLBWithSyntaxInfo(hdbc, lb, 3, 0x80000001u); },
         "LOADLBWITHSYNTAXINFO " + D + " " + Ptr(lb) + " 3 2147483649"},
        {"GetSubstStringInfo",
         [=](TSqlIF& o) { return o.GetSubstStringInfo(hdbc, 0x10002u, buf, 32); },
         "GETSUBSTSTRINGINFO " + D + " 65538 " + Ptr(buf) + " 32"},
        {"GetDataBaseList", [=](TSqlIF& o) { return o.GetDataBaseList(hdbc, &strings); },
         "GETDATABASELIST " + D + " " + Ptr(&strings)},
        {"GetTableList",
         [=](TSqlIF& o) { return o.GetTableList(hdbc, &tables, &strings, "SHOP", "SALES"); },
         "GETTABLELIST " + D + " " + Ptr(&tables) + " " + Ptr(&strings) + " SHOP SALES"},
        {"GetColumnList",
         [=](TSqlIF& o) {
             // The three names differ, so the note also proves their order: owner, table,
             // database. GetTableList takes its database first, which makes the two easy to
             // confuse.
             return o.GetColumnList(hdbc, &columns, "SALES", "ORDERS", "SHOP", &i16);
         },
         "GETCOLUMNLIST " + D + " " + Ptr(&columns) + " SALES ORDERS SHOP " + Ptr(&i16)},
        {"AllocTable", [=](TSqlIF& o) { return o.AllocTable(hdbc, &table, 4); },
         "ALLOCTABLE " + D + " " + Ptr(&table) + " 4"},
        {"DefineColumn",
         [=](TSqlIF& o) { return o.DefineColumn(hdbc, ht, 2, "PRICE", 3, 100000, 9, 2); },
         "DEFINECOLUMN " + D + " " + T + " 2 PRICE 3 100000 9 2"},
        {"CommitTable", [=](TSqlIF& o) { return o.CommitTable(hdbc, ht, "NEWTAB"); },
         "COMMITTABLE " + D + " " + T + " NEWTAB"},
        {"FreeTable", [=](TSqlIF& o) { return o.FreeTable(ht); }, "FREETABLE " + T},
        {"AllocRow", [=](TSqlIF& o) { return o.AllocRow(hdbc, ht, &row); },
         "ALLOCROW " + D + " " + T + " " + Ptr(&row)},
        {"InsertField", [=](TSqlIF& o) { return o.InsertField(hdbc, ht, hr, buf, -70000, 5); },
         "INSERTFIELD " + D + " " + T + " " + R + " " + Ptr(buf) + " -70000 5"},
        {"CommitRow", [=](TSqlIF& o) { return o.CommitRow(hdbc, ht, hr); },
         "COMMITROW " + D + " " + T + " " + R},
        {"FreeRow", [=](TSqlIF& o) { return o.FreeRow(hr); }, "FREEROW " + R},
    };
}

// Each test starts without interface objects or trace log and with a host
// application object whose module is the test program in build/bin.
class SqlIfTest : public testing::Test {
protected:
    // Clears shared objects left over from outside this fixture before the application object is
    // made, so that the first request in a test loads its driver afresh.
    void SetUp() override {
        TERMINATEALLSQLIFOBJECTS();
        app = new THostApp("SQLTEST", GetModuleHandle(nullptr), 0, "", 1);
    }
    void TearDown() override {
        // Objects go first, so that their drivers are ended while the application object still
        // exists.
        TERMINATEALLSQLIFOBJECTS();
        delete app;
        // The environment belongs to the whole process. Left set, the forced result of one test
        // would reach the drivers in the next; removing a variable that was not set does no harm.
        unsetenv("KJ_TESTDRV_RESULT");
    }
    // Owned by the fixture: made in SetUp and deleted in TearDown, so tests must not delete it.
    THostApp* app = nullptr;
};

} // namespace sqliftest
