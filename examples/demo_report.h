// The sample host's report page: the rows of a query laid out as a picture
// of labels and rules under a title, in hundredths of an inch, then drawn
// on the screen, printed on the printer WIN.INI names, and kept in a
// picture exchange file that is read back.
#pragma once

#include <windows.h>

#include <bezier.h>
#include <label.h>
#include <picture.h>
#include <pointcol.h>
#include <port.h>
#include <printer.h>
#include <shapes.h>
#include <space.h>
#include <win16test.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace demoreport {

using Table = std::vector<std::vector<std::string>>;

inline TTextPen* NewTextPen(int16_t height, uint16_t style, TLogColor* colour) {
    TTextPen t(colour, nullptr);
    t.SetFont(4);
    t.SetHeight(height);
    t.SetStyle(style);
    t.trans = 1;
    return t.Copy();
}

inline TLabel* Measured(TGraphSpace* space, const std::string& text, TTextPen* pen) {
    auto* l = new TLabel(0, 0, text.c_str(), 1);
    l->SetTextPen(pen);
    l->CalcCorner(space);
    return l;
}

// The page: a rounded frame, the title, the heading row in bold over a
// rule, the rows, and a curve under the table.  Each column is as wide as
// its widest text; columns whose cells are all numbers are set flush right.
inline TPicture* BuildPage(const Table& rows, TGraphSpace* space) {
    auto* page = new TPicture(1, 1, 10);
    TColor ink(20, 30, 80), red(160, 20, 20), paper(250, 248, 240);
    std::unique_ptr<TTextPen> title(NewTextPen(28, tsBold, &ink));
    std::unique_ptr<TTextPen> head(NewTextPen(14, tsBold, &ink));
    std::unique_ptr<TTextPen> cell(NewTextPen(13, 0, &ink));

    const int16_t left = 40, top = 90, line = 22, gap = 18;
    size_t cols = rows.empty() ? 0 : rows[0].size();
    std::vector<bool> numeric(cols, rows.size() > 1);
    std::vector<std::vector<TLabel*>> labels(rows.size());
    std::vector<int16_t> widths(cols, 0);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < cols; ++c) {
            const std::string text = c < rows[r].size() ? rows[r][c] : "";
            if (r > 0 && (text.empty() ||
                          text.find_first_not_of("0123456789.,-() red") != std::string::npos))
                numeric[c] = false;
            TLabel* l = Measured(space, text, r == 0 ? head.get() : cell.get());
            widths[c] = std::max(widths[c], int16_t(l->Width()));
            labels[r].push_back(l);
        }
    int16_t right = left;
    for (int16_t w : widths)
        right = int16_t(right + w + gap);

    auto* frame = new TRoundRect(20, 15, int16_t(right + 10),
                                 int16_t(top + line * int16_t(rows.size()) + 50), 1);
    TPen framePen(&ink);
    TBrush frameBrush(&paper);
    frame->SetPen(&framePen);
    frame->SetBrush(&frameBrush);
    page->Add(frame);
    TLabel* heading = Measured(space, "Tabulon - orders by customer", title.get());
    TPoint at(left, 30);
    heading->PositionAt(&at);
    page->Add(heading);

    int16_t y = top;
    for (size_t r = 0; r < rows.size(); ++r) {
        int16_t x = left;
        for (size_t c = 0; c < cols; ++c) {
            TLabel* l = labels[r][c];
            TPoint to(numeric[c] ? int16_t(x + widths[c] - l->Width()) : x, y);
            l->PositionAt(&to);
            page->Add(l);
            x = int16_t(x + widths[c] + gap);
        }
        y = int16_t(y + line);
        if (r == 0) {
            auto* rule = new TLine(left, int16_t(y - 3), int16_t(right - gap), int16_t(y - 3), 1);
            TPen pen(&ink);
            pen.width = 2;
            rule->SetPen(&pen);
            page->Add(rule);
        }
    }

    auto* curve = new TBezier(0);
    TPen curvePen(&red);
    curvePen.width = 3;
    curve->SetPen(&curvePen);
    TPointCollection points(4, 4);
    int16_t r2 = int16_t(right - gap);
    for (TPoint p : {TPoint(left, int16_t(y + 12)), TPoint(int16_t(left + 150), int16_t(y + 40)),
                     TPoint(int16_t(r2 - 150), int16_t(y - 10)), TPoint(r2, int16_t(y + 12))})
        points.insert(new TPoint(p));
    curve->SetVertices(&points);
    page->Add(curve);
    return page;
}

// The printer the demo's WIN.INI names, unless it names one already.
inline void EnsurePrinter() {
    char device[128] = "";
    GetProfileString("windows", "device", "", device, sizeof device);
    if (device[0]) return;
    WriteProfileString("windows", "device", "Laser,KJLASER,LPT1:");
    WriteProfileString("devices", "Laser", "KJLASER,LPT1:");
}

// Prints the page; 1 when a page came out and was saved as PNG.
inline bool PrintPage(TPicture* page, TWindow* parent, const std::string& png) {
    EnsurePrinter();
    TGPrinter printer(parent);
    if (printer.Start(const_cast<char*>("Tabulon report"), 0) <= 0) return false;
    TPort port;
    bool drawn = false;
    if (port.Associate(&printer)) {
        TGraphSpace inches(uInches, 100);
        port.SetSpace(&inches);
        page->Draw(&port);
        drawn = true;
    }
    printer.Finish();
    port.DissociatePrinter();
    auto docs = win16test::PrintedDocuments();
    return drawn && !docs.empty() && !docs.back().pages.empty() &&
           win16test::SavePrintedPage(docs.size() - 1, 0, png);
}

// Writes the page and its space as a picture exchange file and reads it
// back; answers the number of graphics read, or -1.
inline int32_t StoreAndReload(TPicture* page, TGraphSpace* space, const std::string& path) {
    {
        std::filebuf fb;
        if (!fb.open(path, std::ios::out | std::ios::binary | std::ios::trunc)) return -1;
        opstream os(&fb);
        WRITEGSTREAMHEADER(os);
        os << static_cast<TStreamable*>(space) << static_cast<TStreamable*>(page);
        if (!os.good()) return -1;
    }
    std::filebuf fb;
    if (!fb.open(path, std::ios::in | std::ios::binary)) return -1;
    ipstream is(&fb);
    char header[130];
    if (!READGSTREAMHEADER(is, header)) return -1;
    TGraphSpace* s = nullptr;
    TPicture* p = nullptr;
    is >> s >> p;
    std::unique_ptr<TGraphSpace> keepSpace(s);
    std::unique_ptr<TPicture> keepPage(p);
    return is.good() && p ? p->count : -1;
}

// The whole road: the page drawn on the screen into screenPng, printed into
// pagePng, and stored in vgcPath.
inline void Run(FILE* out, const Table& rows, TWindow* parent, const std::string& screenPng,
                const std::string& pagePng, const std::string& vgcPath) {
    TSystemColor::InitColors();
    TGraphSpace inches(uInches, 100);
    inches.Recalculate();
    std::unique_ptr<TPicture> page(BuildPage(rows, &inches));
    std::fprintf(out, "  a picture of %d graphics\n", int(page->count));

    TPort screen;
    bool shown = false;
    if (screen.AssociateScreen()) {
        // A blank screen, and the page a little smaller than on paper, so
        // that it fits.
        TRectangle blank(0, 0, 640, 480, 0);
        TPen none(nullptr);
        none.style = 6;
        blank.SetPen(&none);
        blank.Draw(&screen);
        TGraphSpace small(uInches, 100);
        small.SetZoomLevel(80, 80);
        small.Recalculate();
        screen.SetSpace(&small);
        page->Draw(&screen);
        shown = win16test::SavePng(screen.hdc, screenPng);
        screen.Dissociate();
    }
    std::fprintf(out, "  on the screen: %s %s\n", screenPng.c_str(),
                 shown ? "written" : "NOT written");
    std::fprintf(out, "  printed on Laser (KJLASER, LPT1:): %s %s\n", pagePng.c_str(),
                 PrintPage(page.get(), parent, pagePng) ? "written" : "NOT written");
    int32_t back = StoreAndReload(page.get(), &inches, vgcPath);
    std::fprintf(out, "  picture exchange file %s: %d graphics read back\n", vgcPath.c_str(),
                 int(back));
}

} // namespace demoreport
