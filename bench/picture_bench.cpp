// Pictures: finding the graphic under a point among 10 000 ellipses beside a
// scan of their bounds alone, and moving one control point of a 1000-point
// Bezier curve beside rendering the whole curve again.
#include <benchmark/benchmark.h>
#include <bezier.h>
#include <picture.h>
#include <shapes.h>

#include <memory>

namespace {

constexpr int kItems = 10000;
constexpr int kColumns = 100;

// Ellipses 20 wide on a grid of 15, so that their bounds overlap; a point
// near a bounds corner lies outside its ellipse.
TPicture& Scene() {
    static TPicture* picture = [] {
        TSystemColor::InitColors();
        auto* p = new TPicture(1, kItems, 100);
        for (int i = 0; i < kItems; ++i) {
            int16_t x = int16_t(i % kColumns * 15), y = int16_t(i / kColumns * 15);
            auto* e = new TEllipse(x, y, int16_t(x + 20), int16_t(y + 20), 1);
            if (p->Add(e) != 0) delete e;
        }
        return p;
    }();
    return *picture;
}

// Where: 0 the corner of the first item's bounds (no item holds it, every
// item is looked at), 1 the middle of the last item.
TPoint Probe(int64_t where) {
    if (where == 0) return TPoint(1, 1);
    int i = kItems - 1;
    return TPoint(int16_t(i % kColumns * 15 + 10), int16_t(i / kColumns * 15 + 10));
}

void BM_ThatContains(benchmark::State& state) {
    TPicture& picture = Scene();
    TPoint p = Probe(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(picture.ThatContains(&p));
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ThatContains)->Arg(0)->Arg(1);

// The baseline: the first item whose bounds hold the point.  At the corner
// probe that is the first item, which the exact test rightly passes over.
void BM_BoundsScan(benchmark::State& state) {
    TPicture& picture = Scene();
    TPoint p = Probe(state.range(0));
    int64_t visited = 0;
    for (auto _ : state) {
        TGraphic* found = nullptr;
        for (int32_t i = 0; i < picture.count && !found; ++i, ++visited) {
            TGraphic* g = picture.At(i);
            TMathRect b(0, 0, 0, 0);
            g->GetBoundsRect(b);
            if (b.TMathRect::Contains(&p)) found = g;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(visited);
}
BENCHMARK(BM_BoundsScan)->Arg(0)->Arg(1);

constexpr int kVertices = 1000;

std::unique_ptr<TBezier> Curve() {
    auto c = std::make_unique<TBezier>(1);
    for (int i = 0; i < kVertices; ++i)
        c->FastAdd(new TPoint(int16_t(i * 20), int16_t(i % 3 * 100)));
    c->FindBounds();
    c->Physicalize();
    return c;
}

// Only the segment that uses the point is rendered again.
void BM_MoveOneVertex(benchmark::State& state) {
    auto c = Curve();
    int16_t i = kVertices / 2 + 1, flip = 0;
    for (auto _ : state) {
        flip ^= 1;
        c->AtPut(i, new TPoint(int16_t(i * 20), int16_t(flip ? 150 : 100)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoveOneVertex);

// Without the kept copy every segment counts as changed.
void BM_FullRender(benchmark::State& state) {
    auto c = Curve();
    for (auto _ : state) {
        delete c->kept;
        c->kept = nullptr;
        c->Physicalize();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullRender);

} // namespace

BENCHMARK_MAIN();
