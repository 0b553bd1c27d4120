// Capabilities, syntax lists, catalog lists and table creation as a host
// takes them: through the interface object and the loaded KJ_ODBC plug-in,
// whose own resources hold the generic syntax lists.
#include <listbox.h>
#include <sqlif.h>

#include "odbctest.h"

namespace {

using namespace odbctest;

// The fixture ends all interface objects before and after each test, so none carries over from
// another test. In TearDown they go before the application object is deleted. It does not start
// the driver itself: the test gets it through GETSQLIFOBJECT.
class HostRoad : public testing::Test {
protected:
    void SetUp() override {
        TERMINATEALLSQLIFOBJECTS();
        app = new THostApp("ODBCHOST", GetModuleHandle(nullptr), 0, "", 1);
        WriteDataSources();
    }
    void TearDown() override {
        TERMINATEALLSQLIFOBJECTS();
        delete app;
    }
    THostApp* app = nullptr;
};

TEST_F(HostRoad, ATableMadeListedAndDescribed) {
    TSqlIF* sql = nullptr;
    ASSERT_EQ(GETSQLIFOBJECT(SQLIF_ODBC, &sql), 0);
    HSQLDBC hdbc = nullptr;
    ASSERT_EQ(sql->AllocDbc(&hdbc), 0);
    std::string text = SqliteFile();
    ConnectInfo info{text.data()};
    ASSERT_EQ(sql->Connect(&info, hdbc), 0);

    int16_t timeout = 0;
    UINT cb = 0;
    ASSERT_EQ(sql->GetDBInfo(hdbc, 27, reinterpret_cast<LPSTR>(&timeout), sizeof timeout, &cb), 0);
    EXPECT_EQ(timeout, 15);

    HSQLTABLE table = nullptr;
    HSQLROW row = nullptr;
    // The table is described first: two columns, each with its number, name, type and width.
    // CommitTable then gives it its name, and only after that is a row allocated.
    ASSERT_EQ(sql->AllocTable(hdbc, &table, 2), 0);
    ASSERT_EQ(sql->DefineColumn(hdbc, table, 1, "n", 5, 2, 0, 0), 0);
    ASSERT_EQ(sql->DefineColumn(hdbc, table, 2, "label", 2, 21, 0, 0), 0);
    ASSERT_EQ(sql->CommitTable(hdbc, table, "made"), 0);
    ASSERT_EQ(sql->AllocRow(hdbc, table, &row), 0);
    int16_t n = 7;
    char label[] = "seven";
    ASSERT_EQ(sql->InsertField(hdbc, table, row, &n, 2, 1), 0);
    // The size 6 counts the five letters of "seven" and the terminator; the last argument is the
    // column number.
    ASSERT_EQ(sql->InsertField(hdbc, table, row, label, 6, 2), 0);
    ASSERT_EQ(sql->CommitRow(hdbc, table, row), 0);
    EXPECT_EQ(sql->FreeRow(row), 0);
    EXPECT_EQ(sql->FreeTable(table), 0);

    TTableList* tables = nullptr;
    TStringList* owners = nullptr;
    // The caller owns both returned lists and deletes each with its own function.
    ASSERT_EQ(sql->GetTableList(hdbc, &tables, &owners, "", nullptr), 0);
    ASSERT_NE(tables, nullptr);
    EXPECT_STREQ(tables->lpszName, "made");
    _DeleteTableList(tables);
    _DeleteStringList(owners);
    TColumnList* columns = nullptr;
    ASSERT_EQ(sql->GetColumnList(hdbc, &columns, nullptr, "made", nullptr, nullptr), 0);
    ASSERT_NE(columns, nullptr);
    EXPECT_STREQ(columns->lpszName, "n");
    EXPECT_EQ(columns->nType, 5u);
    _DeleteColumnList(columns);

    TListBox box(nullptr, 1, 0, 0, 100, 100);
    // The window is made by hand and put into the box, so it is also destroyed by hand below, and
    // the handle is cleared before the box goes out of scope.
    box.HWindow = CreateWindow("LISTBOX", "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
    ASSERT_EQ(sql->LoadLBWithSyntaxInfo(hdbc, &box, 4, 0), 0);
    EXPECT_EQ(SendMessage(box.HWindow, LB_GETCOUNT, 0, 0), 8);
    // The item data of the first entry is the key to the second list. The first entry there
    // carries in turn the number that GetSubstStringInfo turns into " = ".
    DWORD data = DWORD(SendMessage(box.HWindow, LB_GETITEMDATA, 0, 0));
    ASSERT_EQ(sql->LoadLBWithSyntaxInfo(hdbc, &box, 5, data), 0);
    DWORD first = DWORD(SendMessage(box.HWindow, LB_GETITEMDATA, 0, 0));
    char subst[32] = {};
    ASSERT_EQ(sql->GetSubstStringInfo(hdbc, first, subst, sizeof subst), 0);
    EXPECT_STREQ(subst, " = ");
    DestroyWindow(box.HWindow);
    box.HWindow = 0;

    EXPECT_EQ(sql->Disconnect(hdbc), 0);
    EXPECT_EQ(sql->FreeDbc(&hdbc), 0);
}

} // namespace
