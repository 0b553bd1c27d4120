// The sample host's printing: the print dialog of the user-interface
// utilities on the host's printer (answered by a script, as a user would
// press Print), then every page of the report through a port on the
// printer, one printed page each.
#pragma once

#include <windows.h>

#include <commdlg.h>
#include <commdlgs.h>
#include <commdlgtest.h>
#include <picture.h>
#include <port.h>
#include <printer.h>
#include <space.h>
#include <win16test.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "demo_report.h"

namespace demoprint {

// The DOS name of a file of the host's, as the platform's file calls take it.
inline std::string DosPath(const std::string& path) {
    std::string dos = "C:" + path;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

// The demo's printer in WIN.INI: the laser printer on a port that names
// a file, so that the job comes out as the PDF dir/report.pdf, with each
// page beside it as a PNG image.
inline void SetPrinter(const std::string& dir) {
    const std::string port = DosPath(dir + "/report.pdf");
    WriteProfileString("windows", "device", ("Laser,KJLASER," + port).c_str());
    WriteProfileString("devices", "Laser", ("KJLASER," + port).c_str());
    WriteProfileString("spooler", "PngPages", "yes");
}

// The print dialog on the host's printer, its Print button pressed by a
// script; true when it was confirmed, with the printer it ran on in *on.
inline bool AskToPrint(FILE* out, std::string* on) {
    win16test::ScriptDialog([](HWND dlg) { win16test::ClickDlgItem(dlg, IDOK); });
    PRINTDLG pd = {};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_ALLPAGES | PD_NOSELECTION | PD_NOPAGENUMS;
    pd.nCopies = 1;
    BOOL ok = CommDlg_PrintDlg(&pd, 0);
    const auto& calls = commdlgtest::Calls();
    if (!calls.empty()) {
        const auto& c = calls.back();
        *on = c.device + " (" + c.driver + ", " + c.port + ")";
    }
    std::fprintf(out, "  print dialog (KJ_UTIL) on %s: %s\n", on->c_str(),
                 ok ? "Print pressed" : "cancelled");
    if (pd.hDC) DeleteDC(pd.hDC);
    return ok != 0;
}

// Prints every page of the layout; the pages printed, or -1 when the job
// could not start.
inline int PrintReport(const demoreport::Layout& layout, TGPrinter* printer, LPCSTR title,
                       const std::function<void(size_t, TPort*)>& overlay = nullptr) {
    if (printer->Start(const_cast<char*>(title), 0) <= 0) return -1;
    TPort port;
    int printed = 0;
    if (port.Associate(printer)) {
        TGraphSpace inches(uInches, 100);
        port.SetSpace(&inches);
        for (size_t n = 0; n < layout.Pages(); ++n) {
            if (n > 0 && printer->NextFrame() <= 0) break;
            std::unique_ptr<TPicture> page(layout.BuildPage(n));
            page->Draw(&port);
            if (overlay) overlay(n, &port);
            ++printed;
        }
    }
    printer->Finish();
    port.DissociatePrinter();
    return printed;
}

} // namespace demoprint
