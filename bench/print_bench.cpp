// Printed pages per second: a report page (a heading band, ruled rows and
// their texts) printed on the page printer at 300 and 150 dpi, spooled to
// the job's PDF, and to the PDF with a PNG per page; beside it, the same
// page drawn on a bitmap and written as a PNG file, the natural baseline.
#include <benchmark/benchmark.h>
#include <print.h>
#include <win16test.h>
#include <windows.h>

#include <string>

namespace {

void Setup(bool pngPages) {
    win16test::Reset();
    win16test::WriteFile("WIN.INI",
                         std::string("[spooler]\nPngPages=") + (pngPages ? "yes" : "no") + "\n");
}

DEVMODE Letter(int dpi) {
    DEVMODE dm{};
    dm.dmSize = sizeof dm;
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPaperSize = DMPAPER_LETTER;
    dm.dmPrintQuality = int16_t(dpi);
    return dm;
}

void DrawPage(HDC dc, int width, int height, int page) {
    HBRUSH band = CreateSolidBrush(RGB(200, 210, 240));
    RECT head{int16_t(width / 20), int16_t(height / 20), int16_t(width - width / 20),
              int16_t(height / 10)};
    FillRect(dc, &head, band);
    DeleteObject(band);
    std::string title = "Quarterly report, page " + std::to_string(page + 1);
    TextOut(dc, head.left + 10, head.top + 10, title.c_str(), int(title.size()));
    int rowHeight = height / 60;
    for (int y = height / 8, row = 0; y < height - height / 20; y += rowHeight, ++row) {
        MoveTo(dc, width / 20, y);
        LineTo(dc, width - width / 20, y);
        std::string text = "Row " + std::to_string(row) + "    1,234.56    Dorn; Lange";
        TextOut(dc, width / 20 + 4, y + 2, text.c_str(), int(text.size()));
    }
}

void PrintPages(benchmark::State& state, bool pngPages) {
    Setup(pngPages);
    DEVMODE dm = Letter(int(state.range(0)));
    HDC dc = CreateDC("KJLASER", "Laser", "LPT1:", &dm);
    int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
    Escape(dc, STARTDOC, 5, "Bench", nullptr);
    int page = 0;
    for (auto _ : state) {
        DrawPage(dc, w, h, page++);
        if (Escape(dc, NEWFRAME, 0, nullptr, nullptr) != 1) state.SkipWithError("NEWFRAME failed");
    }
    Escape(dc, ENDDOC, 0, nullptr, nullptr);
    DeleteDC(dc);
    state.SetItemsProcessed(state.iterations());
    state.counters["pages/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PrintToPdf(benchmark::State& state) { PrintPages(state, false); }
void BM_PrintToPdfAndPng(benchmark::State& state) { PrintPages(state, true); }

// The same page on a bitmap of the page's size, saved as PNG each time.
void BM_PagePng(benchmark::State& state) {
    Setup(false);
    DEVMODE dm = Letter(int(state.range(0)));
    HDC printer = CreateIC("KJLASER", "Laser", "LPT1:", &dm);
    int w = GetDeviceCaps(printer, HORZRES), h = GetDeviceCaps(printer, VERTRES);
    DeleteDC(printer);
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bm = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(dc, bm);
    int page = 0;
    for (auto _ : state) {
        PatBlt(dc, 0, 0, w, h, WHITENESS);
        DrawPage(dc, w, h, page);
        std::string name = "page" + std::to_string(page++ % 4) + ".png";
        if (!win16test::SavePng(dc, name)) state.SkipWithError("PNG not written");
    }
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    DeleteDC(screen);
    state.SetItemsProcessed(state.iterations());
    state.counters["pages/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_PrintToPdf)->Arg(300)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintToPdfAndPng)->Arg(300)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagePng)->Arg(300)->Arg(150)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
