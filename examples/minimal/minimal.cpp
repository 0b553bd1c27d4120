// A small host: its application object, one date formatted with the names
// of its string table, and one query through the SQL interface on the data
// source MINIMAL, which the odbc.ini that ODBCINI names describes.
#include <windows.h>

#include <cstdio>
#include <vector>

#include <doformat.h>
#include <fmtentry.h>
#include <hostappl.h>
#include <sqlif.h>

int main() {
    // The libraries load the host's strings from the application object's
    // module, and KJ_SQLIF its drivers from that module's folder.
    THostApplication app("Minimal", GetModuleHandle(nullptr), 0, "", 1);

    char text[256] = "";
    _GetDoFormatPtr()->FormatData(FMT_DATETIME, "1995-07-04 21:05:03.250000", text,
                                  "dddd, mmmm d, yyyy");
    std::printf("date: %s\n", text);

    TSqlIF* sql = nullptr;
    int16_t rc = GETSQLIFOBJECT(SQLIF_ODBC, &sql);
    if (rc != 0) {
        std::printf("GETSQLIFOBJECT: %d\n", rc);
        return 1;
    }
    char connect[] = "DSN=MINIMAL";
    ConnectInfo info = {connect};
    HSQLDBC hdbc = nullptr;
    HSQLSTMT hstmt = nullptr;
    LONG width = 0, length = 0;
    std::vector<char> field;
    if ((rc = sql->AllocDbc(&hdbc)) == 0 && (rc = sql->Connect(&info, hdbc)) == 0 &&
        (rc = sql->AllocStmt(&hstmt)) == 0 &&
        (rc = sql->ExecuteSQL(hdbc, "SELECT customer FROM orders ORDER BY id", hstmt)) == 0 &&
        (rc = sql->GetColWidth(hstmt, 1, &width)) == 0) {
        field.resize(width + 1);
        rc = sql->BindColumn(hstmt, 1, field.data(), &length);
        while (rc == 0 && (rc = sql->GetNext(hstmt)) == 0)
            std::printf("customer: %s\n", length == -3 ? "(null)" : field.data());
    }
    if (rc != -3) { // -3: no more rows
        LPSTR msg = nullptr;
        int16_t err = 0;
        LONG dbErr = 0;
        sql->GetSQLError(&msg, &err, &dbErr);
        std::printf("SQL interface: %d %s\n", rc, msg ? msg : "");
    }
    if (hstmt) sql->FreeStmt(&hstmt);
    if (hdbc) {
        sql->Disconnect(hdbc);
        sql->FreeDbc(&hdbc);
    }
    TERMINATEALLSQLIFOBJECTS();
    return rc == -3 ? 0 : 1;
}
