// The sample host's main job: make the application object, show what the
// host sees of the formatting library it links, then put values on a page.
#include <windows.h>

#include <cstdio>
#include <string>

#include "demo_report.h"
#include "demo_sql.h"

#include <doformat.h>
#include <fmtdemo.h>
#include <fmtentry.h>
#include <hostapp.h>
#include <hoststr.h>
#include <portdemo.h>

namespace {

void ShowString(HINSTANCE hInstance, UINT id) {
    char text[256];
    if (LoadString(hInstance, id, text, sizeof text) <= 0) text[0] = '\0';
    std::printf("  %5u  \"%s\"\n", id, text);
}

} // namespace

int main(int argc, char** argv) {
    HINSTANCE hInstance = GetModuleHandle(nullptr);
    THostApp app("Tabulon", hInstance, 0, "", 1);
    std::printf("Tabulon sample host, instance 0x%04X\n", app.hInstance);

    HINSTANCE hFmt = GetModuleHandle("KJ_FMT");
    char path[260] = "";
    GetModuleFileName(hFmt, path, sizeof path);
    std::printf("KJ_FMT: module 0x%04X, file %s\n", hFmt, path);
    TDoFormat* engine = _GetDoFormatPtr();
    std::printf("  engine (_GetDoFormatPtr): %p, in global block 0x%04X\n",
                static_cast<void*>(engine), GlobalPtrHandle(engine));
    std::printf("  module object: %s\n",
                lpFmtModule && lpFmtModule->Name ? lpFmtModule->Name : "(none)");

    std::printf("Host strings:\n");
    const UINT ids[] = {IDS_INIFILENAME, IDS_TEMPSECTION, IDS_TEMPKEY,    IDS_TEMPDEFAULT,
                        IDS_NOMEMORY,    IDS_DAYNAME,     IDS_MONTHNAME,  IDS_INTL,
                        IDS_SDATE,       IDS_STIME,       IDS_SCURRENCY,  IDS_STHOUSAND,
                        IDS_SDECIMAL,    IDS_REDWORD,     IDS_DEFAULTWORD};
    for (UINT id : ids)
        ShowString(hInstance, id);

    std::printf("\nValues rendered by format strings:\n");
    FormatDemoTable(stdout);

    // A picture drawn through a port, saved where the demo keeps its files.
    std::string png = std::string(KJ_DEMO_DIR) + "/picture.png";
    std::printf("\nShapes drawn through a port: %s %s\n", png.c_str(),
                SavePortDemo(png) ? "written" : "NOT written");

    // The SQL script behind the demo's data source: the bundled one unless
    // the command line names another.
    LPCSTR script = argc > 1 ? argv[1] : KJ_DEMO_SQL;
    std::printf("\nA query through the ODBC interface object (%s):\n", script);
    demoreport::Table rows;
    int16_t rc = demosql::DemoSqlTable(stdout, script, &rows);
    if (rc != 0) std::printf("  the query failed: %d\n", rc);

    // The rows as a report page: drawn, printed and stored.
    std::printf("\nThe report page:\n");
    if (app.MainWindow && !app.MainWindow->HWindow) app.MainWindow->Create();
    const std::string dir = KJ_DEMO_DIR;
    demoreport::Run(stdout, rows, static_cast<TWindow*>(app.MainWindow), dir + "/report.png",
                    dir + "/page1.png", dir + "/report.vgc");
    return rc == 0 ? 0 : 1;
}
