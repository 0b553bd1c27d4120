// The sample host's main job: the main window with its ribbon, tool palette
// and status bar; a query through the SQL interface whose rows become a
// report of as many pages as they need, shown in a document window, printed
// through the print dialog, and stored.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "demo_frame.h"
#include "demo_input.h"
#include "demo_object.h"
#include "demo_print.h"
#include "demo_report.h"
#include "demo_sql.h"
#include "demo_store.h"

#include <apphelp.h>
#include <doformat.h>
#include <editdate.h>
#include <fmtdemo.h>
#include <fmtstore.h>
#include <hostapp.h>
#include <listbox.h>
#include <options.h>
#include <portdemo.h>
#include <printer.h>
#include <win16test.h>

namespace {

void Usage(FILE* out) {
    std::fprintf(out,
                 "usage: tabhost [SCRIPT.sql]\n"
                 "\n"
                 "Runs the SQL script (the bundled %s when none is named) on a fresh\n"
                 "SQLite data source, lays the last query's rows out as a report, shows it\n"
                 "in the host's main window, prints it and stores it.  What it writes goes\n"
                 "to %s.\n",
                 KJ_DEMO_SQL, KJ_DEMO_DIR);
}

// The room kept on the first page for the charts, the embedded one in its
// left half and the linked one in its right (page coordinates, hundredths
// of an inch).
constexpr int16_t kChartRoom = 260;
constexpr int16_t kChartGap = 20;
constexpr int16_t kDeskGap = 30;

RECT ChartPlace(const demoreport::Layout& layout) {
    RECT r = layout.Reserved();
    r.right = int16_t(r.left + (r.right - r.left - kChartGap) / 2);
    return r;
}

RECT LinkPlace(const demoreport::Layout& layout) {
    RECT r = layout.Reserved();
    r.left = int16_t(ChartPlace(layout).right + kChartGap);
    return r;
}

RECT Offset(RECT r, int16_t dx, int16_t dy) {
    OffsetRect(&r, dx, dy);
    return r;
}

// A sheet of white paper on the desk, its top edge at y.
TRectangle* SheetAt(demoreport::PageSize page, int32_t y) {
    TColor white(255, 255, 255), edge(90, 90, 90);
    TPen pen(&edge);
    TBrush paper(&white);
    auto* sheet = new TRectangle(kDeskGap, int16_t(y), int16_t(kDeskGap + page.width),
                                 int16_t(y + page.height), 1);
    sheet->SetPen(&pen);
    sheet->SetBrush(&paper);
    return sheet;
}

// The desk with the first page's sheet.
TPicture* Sheet(demoreport::PageSize page) {
    auto* desk = new TPicture(1, 1, 4);
    desk->Add(SheetAt(page, kDeskGap));
    return desk;
}

// The pages one under the other, each on white paper, for the document
// window; its size in *width and *height.
TPicture* Desk(const demoreport::Layout& layout, demoreport::PageSize page, int16_t* width,
               int32_t* height) {
    const int16_t gap = kDeskGap;
    auto* desk = new TPicture(1, 1, 16);
    int32_t y = gap;
    for (size_t n = 0; n < layout.Pages() && y + page.height < 32000; ++n) {
        desk->Add(SheetAt(page, y));
        TPicture* p = layout.BuildPage(n, int16_t(y));
        TPoint right(gap, 0);
        p->Offset(&right);
        desk->Add(p);
        y += page.height + gap;
    }
    *width = int16_t(page.width + 2 * gap);
    *height = y;
    return desk;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        Usage(stdout);
        return 0;
    }
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        Usage(stderr);
        return 1;
    }
    // The script is checked before anything is written, so that the files
    // of an earlier run stay as they were.
    const std::string script = argc > 1 ? argv[1] : KJ_DEMO_SQL;
    std::string text, why;
    if (!demoinput::ReadScript(script, &text, &why)) {
        std::fprintf(stderr, "tabhost: %s %s\n", script.c_str(), why.c_str());
        return 1;
    }
    const std::string title = demoinput::Title(text, script);
    const std::string dir = KJ_DEMO_DIR;

    // A screen of 1024 x 768 at 96 dpi, and the clock at the time of day.
    {
        time_t t = time(nullptr);
        struct tm now;
        localtime_r(&t, &now);
        win16test::SetNow(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min,
                          now.tm_sec);
    }
    win16test::SetDeviceMetrics(win16test::Device::Display, 1024, 768, 271, 203, 96, 96);
    win16test::SetSystemMetric(SM_CXSCREEN, 1024);
    win16test::SetSystemMetric(SM_CYSCREEN, 768);

    HINSTANCE hInstance = GetModuleHandle(nullptr);
    THostApp app("Tabulon", hInstance, 0, "", 1);
    std::printf("Tabulon sample host, instance 0x%04X\n", app.hInstance);
    for (LPCSTR lib : {"KJ_WGRIB.DLL", "KJ_WGTB.DLL", "KJ_WGSTB.DLL"})
        if (LoadLibrary(lib) < HINSTANCE(32)) {
            std::fprintf(stderr, "tabhost: %s cannot be loaded\n", lib);
            return 1;
        }
    demoprint::SetPrinter(dir);
    delete app.MainWindow;
    auto* frame = new demoframe::TDemoFrame(&app);
    app.MainWindow = frame;
    if (!frame->Create()) {
        std::fprintf(stderr, "tabhost: the main window cannot be made\n");
        return 1;
    }
    ShowWindow(frame->HWindow, SW_SHOW);
    UpdateWindow(frame->HWindow);
    std::printf("Main window: an MDI frame with a ribbon, a tool palette and a status bar\n");
    LRESULT faces = frame->fontCombo ? SendMessage(frame->fontCombo, CB_GETCOUNT, 0, 0) : 0;
    std::printf("  the ribbon's font combo box lists %d faces (KJ_UTIL's font list)\n", int(faces));
    // Num Lock on, as a user would press it; the status bar shows it with
    // the date and the time at its next tick.
    win16test::PressKey(VK_NUMLOCK);
    win16test::RunClock(1000);

    // The host's private INI file, and the amounts' format from its format
    // store: the user's own number format, added once.
    PARSEANDSAVECOMMANDLINE("");
    {
        TFormattingStrings store;
        const char* amounts = "#,##0.00;[red]-#,##0.00";
        if (!store.DoesFormatExist(0, amounts)) store.Add(0, amounts);
        TListBox list(frame, 900, 0, 0, 10, 10);
        list.Attr.Style &= ~WS_VISIBLE;
        if (list.Create()) {
            store.LoadListBox(0, &list);
            char entry[81] = "";
            const int16_t n = list.GetCount();
            for (int16_t i = 0; i < n; ++i) {
                list.GetString(entry, i);
                if (!std::strcmp(entry, amounts)) break;
                entry[0] = 0;
            }
            if (entry[0]) demosql::AmountFormat() = entry;
            std::printf("  the format store (%s) lists %d number formats; amounts use \"%s\"\n",
                        TOptionsFile::szIniFile, int(n), demosql::AmountFormat().c_str());
            list.Destroy();
        }
    }

    // The query, with the status bar's gauge running while it fetches.
    std::printf("\nA query through the ODBC interface object (%s):\n", script.c_str());
    demoreport::Table rows;
    frame->SetMessage("Running the query");
    frame->BeginGauge();
    auto progress = [&](size_t fetched) {
        char label[40];
        std::snprintf(label, sizeof label, "%zu rows", fetched);
        frame->SetGauge(int((fetched / 25 * 10) % 100), label);
        win16test::Pump();
    };
    int16_t rc = demosql::DemoSqlTable(stdout, script.c_str(), &rows, progress);
    frame->EndGauge();
    if (rc != 0 || rows.headings.empty()) {
        std::fprintf(stderr, "tabhost: %s: %s\n", script.c_str(),
                     rc != 0 ? "the query failed" : "no statement returned rows");
        return 1;
    }
    char done[64];
    std::snprintf(done, sizeof done, "%zu rows fetched", rows.rows.size());
    frame->SetMessage(done);

    std::printf("\nValues rendered by format strings:\n");
    FormatDemoTable(stdout);
    const std::string picture = dir + "/picture.png";
    std::printf("\nShapes drawn through a port: %s %s\n", picture.c_str(),
                SavePortDemo(picture) ? "written" : "NOT written");

    // The date the report is printed on, as the host's date field takes it:
    // today's date in the order of [intl] iDate, read back through the
    // field's rules.
    std::string printedOn;
    if (LoadFarPointDLLs()) {
        auto* field = new TEditDate(frame, 902, 0, 0, 90, 20, 0, 11);
        if (field->Create()) {
            field->SetToCurrentDate();
            TDateTimeInfo day;
            if (field->GetKJDateTimeInfo(day)) {
                char iso[48], shown[64] = "";
                std::snprintf(iso, sizeof iso, "%04u-%02u-%02u 00:00:00.000000", day.wYear,
                              day.wMonth, day.wDay);
                _GetDoFormatPtr()->FormatData(FMT_DATE, iso, shown, "mmmm d, yyyy");
                printedOn = shown;
            }
            field->Destroy();
        }
        delete field;
        UnLoadFarPointDLLs();
    }
    std::printf("  the date field (KJ_UTIL over the toolbox kit) gives today: %s\n",
                printedOn.empty() ? "(none)" : printedOn.c_str());

    // The report: laid out, shown in a document window with its chart,
    // printed, stored and reopened.
    TSystemColor::InitColors();
    TGraphSpace inches(uInches, 100);
    inches.Recalculate();
    demoreport::PageSize page;
    demoreport::Layout layout(rows, &inches, page, title, kChartRoom);
    if (!printedOn.empty()) layout.SetFootnote("Printed " + printedOn);
    std::printf("\nThe report \"%s\": %zu rows on %zu pages of %zu rows\n", title.c_str(),
                rows.rows.size(), layout.Pages(), layout.RowsPerPage());
    const RECT chart = ChartPlace(layout);
    const RECT linkPlace = LinkPlace(layout);

    int16_t deskWidth = 0;
    int32_t deskHeight = 0;
    TPicture* desk = Desk(layout, page, &deskWidth, &deskHeight);
    auto* report =
        new demoframe::TReportWindow(frame, title.c_str(), desk, deskWidth, deskHeight, 75);
    if (!app.MakeWindow(report)) {
        std::fprintf(stderr, "tabhost: the report window cannot be made\n");
        return 1;
    }
    demoframe::FillClient(frame->ClientWnd->HWindow, report->HWindow);
    if (frame->zoomField) SetWindowText(frame->zoomField, "75%");

    // The chart: an OLE object of the host's own server, inserted through
    // the Insert Object dialog, on the first page.
    auto document =
        std::make_unique<demoobject::ReportDocument>(hInstance, frame->HWindow, report->HWindow);
    std::string chartClass;
    if (document->Ready()) chartClass = document->Insert(frame->HWindow, demoobject::Totals(rows));
    std::printf("  Insert Object (KJ_OLE2C): %s\n",
                chartClass.empty() ? "no object" : ("a " + chartClass + " object").c_str());
    // The totals saved as a chart file in the chart server, which offers
    // the file on the clipboard; the report links it through Paste Link.
    const std::string totals = demoprint::DosPath(dir + "/totals.tch");
    const std::string lines = demoobject::Totals(rows);
    auto* source = new demochart::Chart;
    const bool linked = document->Ready() && SUCCEEDED(source->SetLines(lines)) &&
                        SUCCEEDED(source->Save(totals.c_str(), TRUE)) &&
                        document->PasteLink(static_cast<IDataObject*>(source));
    std::string linkClass;
    if (linked) {
        char name[80] = "";
        document->Link()->GetClassName(name, sizeof name);
        linkClass = name;
    }
    std::printf("  Paste Link (KJ_OLE2C): %s\n",
                linked ? ("a linked " + linkClass + " object on " + document->LinkSource()).c_str()
                       : "no link");
    const RECT onDesk = Offset(chart, kDeskGap, kDeskGap);
    const RECT linkOnDesk = Offset(linkPlace, kDeskGap, kDeskGap);
    report->overlay = [&](TPort* port) { document->DrawOn(port, onDesk, linkOnDesk); };
    InvalidateRect(report->HWindow, nullptr, TRUE);
    win16test::RunClock(1000);
    win16test::Pump();

    frame->pPrinter = new TGPrinter(frame);
    std::string printerName;
    if (demoprint::AskToPrint(stdout, &printerName)) {
        int printed = demoprint::PrintReport(layout, frame->pPrinter, title.c_str(),
                                             [&](size_t n, TPort* port) {
                                                 if (n == 0)
                                                     document->DrawOn(port, chart, linkPlace);
                                             });
        std::printf("  printed %d pages\n", printed);
        demostore::ShowPrintedFiles(stdout);
    }

    const std::string vgc = dir + "/report.vgc";
    std::unique_ptr<TPicture> first(layout.BuildPage(0));
    int32_t back = demostore::StoreAndReload(first.get(), &inches, vgc);
    std::printf("  the first page as a picture exchange file %s: %d graphics read back\n",
                vgc.c_str(), int(back));

    // The document in the host's file, with the chart in its compound file;
    // then opened again in a second window, the chart loaded and drawn.
    const std::string tab = dir + "/report.tab";
    const bool saved = document->Save(tab, &inches, first.get());
    std::printf("  the report document %s: %s\n", tab.c_str(), saved ? "saved" : "NOT saved");
    std::unique_ptr<TPicture> reopenedPage;
    auto* again =
        new demoframe::TReportWindow(frame, "report.tab (reopened)", new TPicture(1, 1, 4),
                                     deskWidth, int32_t(page.height + 2 * kDeskGap), 75);
    if (!app.MakeWindow(again)) {
        std::fprintf(stderr, "tabhost: the second window cannot be made\n");
        return 1;
    }
    auto reopened = demoobject::ReportDocument::Open(tab, hInstance, frame->HWindow, again->HWindow,
                                                     &reopenedPage);
    if (reopened && reopenedPage) {
        TPoint right(kDeskGap, kDeskGap);
        reopenedPage->Offset(&right);
        std::unique_ptr<TPicture> sheet(Sheet(page));
        sheet->Add(reopenedPage.release());
        again->SetPicture(sheet.get());
        again->overlay = [&](TPort* port) { reopened->DrawOn(port, onDesk, linkOnDesk); };
    }
    std::printf("  reopened: the first page (%d graphics) and %s\n",
                again->picture ? int(again->picture->count) - 1 : 0,
                reopened && reopened->Object() ? "the chart, loaded from its storage"
                                               : "NO object");
    std::printf("  reopened: %s\n", reopened && reopened->LinkBound()
                                        ? ("the link, bound to " + totals + " again").c_str()
                                        : "the link NOT bound to its file");
    // The user adds a line to the chart file in the server and saves it:
    // the automatic link follows.
    if (linked) {
        std::string more = lines;
        size_t tab = lines.find('\t'), end = lines.find('\n');
        if (tab != std::string::npos && end != std::string::npos)
            more += "Next year" + lines.substr(tab, end - tab + 1);
        else
            more += "Next year\t1.00\n";
        const bool saved = SUCCEEDED(source->SetLines(more));
        const bool followed = saved && reopened && reopened->LinkedLines() == more;
        std::printf("  totals.tch: a line added and saved; the reopened link %s\n",
                    followed ? "updated after the file changed" : "NOT updated");
    }
    // The two documents side by side.
    demoframe::SideBySide(frame->ClientWnd->HWindow, report->HWindow, again->HWindow);
    for (HWND w : {frame->ClientWnd->HWindow, report->HWindow, again->HWindow, frame->status}) {
        InvalidateRect(w, nullptr, TRUE);
        UpdateWindow(w);
    }
    win16test::RunClock(1000);
    win16test::Pump();
    const std::string shot = dir + "/window.png";
    std::printf("  the main window: %s %s\n", shot.c_str(),
                win16test::SaveWindowPng(frame->HWindow, shot) ? "written" : "NOT written");
    report->overlay = nullptr;
    again->overlay = nullptr;
    reopened.reset();
    document.reset();
    source->CloseFile();
    source->Release();

    delete frame->pPrinter;
    frame->pPrinter = nullptr;
    return 0;
}
