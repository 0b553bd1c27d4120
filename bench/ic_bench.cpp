// Drawing through the screen information context's caches beside the
// direct path: 10 000 short lines with 20 distinct pens, and a text pen
// change every fourth line among 8, through a port on a screen context.  With the caches a tool
// change is a search and a selection; without them (as when the display
// gave no information context) every change makes and deletes a device
// object.
#include <benchmark/benchmark.h>
#include <ic.h>
#include <label.h>
#include <port.h>
#include <shapes.h>

#include <memory>
#include <vector>

namespace {

constexpr int kShapes = 10000;
constexpr int kPens = 20;
constexpr int kFonts = 8;

struct Scene {
    Scene() {
        TSystemColor::InitColors();
        for (int i = 0; i < kPens; ++i) {
            TColor c(int16_t(i * 12), int16_t(255 - i * 12), int16_t(i * 7));
            pens.emplace_back(new TPen(&c));
            pens.back()->width = int16_t(1 + i % 4);
            pens.back()->style = TLineStyle(1 + i % 5);
        }
        for (int i = 0; i < kFonts; ++i) {
            TColor c(0, 0, int16_t(i * 30));
            fonts.emplace_back(new TTextPen(&c, nullptr));
            fonts.back()->font = TSymFont(4 + i % 2);
            fonts.back()->height = int16_t(10 + 2 * i);
        }
        for (int i = 0; i < kShapes; ++i) {
            int16_t x = int16_t(i * 37 % 600), y = int16_t(i * 53 % 440);
            lines.emplace_back(new TLine(x, y, int16_t(x + 3), int16_t(y + 1), 1));
        }
    }
    std::vector<std::unique_ptr<TPen>> pens;
    std::vector<std::unique_ptr<TTextPen>> fonts;
    std::vector<std::unique_ptr<TLine>> lines;
};

Scene& TheScene() {
    static Scene* scene = new Scene;
    return *scene;
}

void Draw(benchmark::State& state) {
    Scene& scene = TheScene();
    TPort port;
    port.AssociateScreen();
    for (auto _ : state) {
        int i = 0;
        for (auto& l : scene.lines) {
            port.SetPen(scene.pens[size_t(i % kPens)].get());
            if (i % 4 == 0) port.SetTextPen(scene.fonts[size_t(i / 4 % kFonts)].get());
            port.DrawLine(l.get());
            ++i;
        }
    }
    port.Dissociate();
    state.SetItemsProcessed(int64_t(state.iterations()) * kShapes);
}

void BM_ThroughScreenICCaches(benchmark::State& state) { Draw(state); }
BENCHMARK(BM_ThroughScreenICCaches)->Unit(benchmark::kMillisecond);

void BM_DirectWithoutIC(benchmark::State& state) {
    TScreenIC* screen = gpScreenIC;
    TPortIC* copy = TPort::pScreenIC;
    gpScreenIC = nullptr;
    TPort::pScreenIC = nullptr;
    Draw(state);
    gpScreenIC = screen;
    TPort::pScreenIC = copy;
}
BENCHMARK(BM_DirectWithoutIC)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
