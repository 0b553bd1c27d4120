// Drawing shapes through a port beside the same GDI calls made directly: 10
// 000 rectangles, ellipses, rounded rectangles and lines with 20 distinct
// pens and brushes, on a screen context.  The port takes its pens from the
// screen information context's cache and makes a brush for every shape; the
// first baseline makes a pen and a brush per shape by hand, the second
// selects 20 pens and brushes made once.
#include <benchmark/benchmark.h>
#include <port.h>
#include <shapes.h>

#include <memory>
#include <vector>

namespace {

constexpr int kShapes = 10000;
constexpr int kTools = 20;

struct Scene {
    Scene() {
        TSystemColor::InitColors();
        for (int i = 0; i < kTools; ++i) {
            TColor c(int16_t(i * 12), int16_t(255 - i * 12), int16_t(i * 7));
            pens.emplace_back(new TPen(&c));
            // Widths run from 0 to 3 and styles from 1 to 5. As 4 and 5 share no factor, the 20
            // pens get 20 different pairs of the two.
            pens.back()->width = int16_t(i % 4);
            pens.back()->style = TLineStyle(1 + i % 5);
            TColor f(int16_t(255 - i * 9), int16_t(i * 11), 128);
            brushes.emplace_back(new TBrush(&f));
        }
        for (int i = 0; i < kShapes; ++i) {
            // x stays below 600 and y below 440, so even the widest shape (40) and the tallest
            // (24) end inside 640 by 480. Shape 100 lies at (100, 20).
            int16_t x = int16_t(i * 37 % 600), y = int16_t(i * 53 % 440);
            TShape* s = nullptr;
            // DrawShape chooses by the same i % 4, so the order of the kinds must agree in both
            // places.
            switch (i % 4) {
            case 0:
                s = new TRectangle(x, y, int16_t(x + 30), int16_t(y + 20), 1);
                break;
            case 1:
                s = new TEllipse(x, y, int16_t(x + 24), int16_t(y + 24), 1);
                break;
            case 2:
                s = new TRoundRect(x, y, int16_t(x + 36), int16_t(y + 18), 1);
                break;
            default:
                s = new TLine(x, y, int16_t(x + 40), int16_t(y + 12), 1);
                break;
            }
            s->SetPen(pens[size_t(i % kTools)].get());
            // 7 and 20 share no factor, so all the brushes come up, in a different order from the
            // pens: shape 3 has pen 3 and brush 1. BM_DirectCachedTools repeats both index
            // formulas.
            s->SetBrush(brushes[size_t(i * 7 % kTools)].get());
            shapes.emplace_back(s);
        }
    }
    std::vector<std::unique_ptr<TPen>> pens;
    std::vector<std::unique_ptr<TBrush>> brushes;
    std::vector<std::unique_ptr<TShape>> shapes;
};

Scene& TheScene() {
    // Made once for all three benchmarks and never deleted.
    static Scene* scene = new Scene;
    return *scene;
}

// i must be the shape's index in the scene, since the kind is worked out from it and not from the
// object.
void DrawShape(HDC dc, int i, TShape* s) {
    switch (i % 4) {
    case 0:
        Rectangle(dc, s->Left(), s->Top(), s->Right(), s->Bottom());
        break;
    case 1:
        Ellipse(dc, s->Left(), s->Top(), s->Right(), s->Bottom());
        break;
    case 2:
        RoundRect(dc, s->Left(), s->Top(), s->Right(), s->Bottom(), 6, 6);
        break;
    default:
        MoveTo(dc, s->Left(), s->Top());
        LineTo(dc, s->Right(), s->Bottom());
        break;
    }
}

void BM_ThroughPort(benchmark::State& state) {
    Scene& scene = TheScene();
    TPort port;
    // Done once, outside the timed loop, so the port keeps its state from one pass to the next.
    port.AssociateScreen();
    for (auto _ : state)
        for (auto& s : scene.shapes)
            s->Draw(&port);
    port.Dissociate();
    state.SetItemsProcessed(int64_t(state.iterations()) * kShapes);
}
BENCHMARK(BM_ThroughPort)->Unit(benchmark::kMillisecond);

// What the port does for each shape, by hand.
void BM_DirectSameCalls(benchmark::State& state) {
    Scene& scene = TheScene();
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // The extents below take effect only in a mode that lets them be set, so the mode comes first.
    // Equal window and viewport extents make one unit one pixel.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 640, 480);
    SetViewportExt(dc, 640, 480);
    HGDIOBJ firstPen = 0, firstBrush = 0;
    for (auto _ : state) {
        int i = 0;
        for (auto& s : scene.shapes) {
            TPen* p = s->pen;
            HGDIOBJ old = SelectObject(
                dc, CreatePen(TPort::LineStyles[p->style], p->width, p->color->crColor));
            // The first selection hands back the context's original pen, which is kept for the
            // end. Every later one hands back the pen of the previous shape, which can be deleted
            // now that it is no longer selected. The brush below is treated the same way.
            if (!firstPen)
                firstPen = old;
            else
                DeleteObject(old);
            SetROP2(dc, R2_COPYPEN);
            SetBkMode(dc, TRANSPARENT);
            LOGBRUSH lb = {BS_SOLID, s->brush->color->crColor, 0};
            HBRUSH b = CreateBrushIndirect(&lb);
            // GDI takes up a new brush origin only when an unrealized brush is next selected, so
            // this and SetBrushOrg come before SelectObject.
            UnrealizeObject(b);
            DWORD org = GetViewportOrg(dc);
            // Brush patterns repeat every 8 pixels, so only the remainder counts: an origin of 13
            // gives 5.
            SetBrushOrg(dc, LOWORD(org) & 7, HIWORD(org) & 7);
            old = SelectObject(dc, b);
            if (!firstBrush)
                firstBrush = old;
            else
                DeleteObject(old);
            DrawShape(dc, i++, s.get());
        }
    }
    // Putting the original back returns the last pen made, which is then free to be deleted.
    DeleteObject(SelectObject(dc, firstPen));
    DeleteObject(SelectObject(dc, firstBrush));
    DeleteDC(dc);
    state.SetItemsProcessed(int64_t(state.iterations()) * kShapes);
}
BENCHMARK(BM_DirectSameCalls)->Unit(benchmark::kMillisecond);

// The same drawing with device pens and brushes made once.
void BM_DirectCachedTools(benchmark::State& state) {
    Scene& scene = TheScene();
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    std::vector<HPEN> pens;
    std::vector<HBRUSH> brushes;
    // All device tools are made before timing starts, so the loop pays for selection and drawing
    // alone.
    for (int t = 0; t < kTools; ++t) {
        TPen* p = scene.pens[size_t(t)].get();
        pens.push_back(CreatePen(TPort::LineStyles[p->style], p->width, p->color->crColor));
        brushes.push_back(CreateSolidBrush(scene.brushes[size_t(t)]->color->crColor));
    }
    HGDIOBJ oldPen = SelectObject(dc, pens[0]), oldBrush = SelectObject(dc, brushes[0]);
    for (auto _ : state) {
        int i = 0;
        for (auto& s : scene.shapes) {
            SelectObject(dc, pens[size_t(i % kTools)]);
            SelectObject(dc, brushes[size_t(i * 7 % kTools)]);
            DrawShape(dc, i++, s.get());
        }
    }
    // A pen or brush must not be deleted while it is selected, so the originals go back first.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    for (int t = 0; t < kTools; ++t) {
        DeleteObject(pens[size_t(t)]);
        DeleteObject(brushes[size_t(t)]);
    }
    DeleteDC(dc);
    state.SetItemsProcessed(int64_t(state.iterations()) * kShapes);
}
BENCHMARK(BM_DirectCachedTools)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
