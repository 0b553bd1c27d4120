/*
 * Turns control vertices into a polyline that can be drawn. The control vertices stay in the
 * inherited list, while the computed points live in a second polyline, rendered. Physicalize has
 * the derived class fill it through Render and then stores a copy of the vertices in kept, against
 * which the next Render decides which segments to evaluate again. Code that moves or converts the
 * vertices must therefore treat rendered and kept alike. Parameters and weights are fixed-point
 * numbers in which 10000 stands for 1.
 */
#include "bezier.h"

#include "port.h"
#include "space.h"

SMARTHEAP_CLASS_NEW_IMPL(TCurve)
SMARTHEAP_CLASS_NEW_IMPL(TBezier)

static TStreamableClass RegTBezier("TBezier", TBezier::build, StreamableDelta<TBezier>());

// Rows belong to the four control vertices, columns to the cube, square, first power and constant
// of t. At t = 0 only the constant counts, giving weights 10000, 0, 0, 0, so a segment starts on
// its first vertex.
int32_t TBezier::Coeff[4][4] = {
    {-10000, 30000, -30000, 10000},
    {30000, -60000, 30000, 0},
    {-30000, 30000, 0, 0},
    {10000, 0, 0, 0},
};

// ---- TCurve ----

TCurve::TCurve(TToolConstruct tc) : TPolyline(tc), step(1), rendered(nullptr), kept(nullptr) {}

TCurve::TCurve(StreamableInit)
    : TPolyline(streamableInit), step(1), rendered(nullptr), kept(nullptr) {}

TCurve::~TCurve() {
    delete rendered;
    delete kept;
}

int16_t TCurve::ClampStep(int32_t n) {
    if (n < kMinCurveStep) return kMinCurveStep;
    if (n > kMaxCurveStep) return kMaxCurveStep;
    return int16_t(n);
}

POINT* TCurve::Physical() { return rendered ? rendered->Physical() : nullptr; }

int16_t TCurve::Count() { return rendered ? rendered->Count() : 0; }

void TCurve::Physicalize() {
    if (!rendered) rendered = new TPolyline(1);
    if (!rendered) return;
    Render();
    rendered->Physicalize();
    // Replaced only after Render, which needs the previous copy for its comparison.
    delete kept;
    kept = vertices->Copy();
}

void TCurve::SetStep(int16_t n) {
    int16_t next = ClampStep(n);
    if (next == step) return;
    step = next;
    // The vertices are unchanged, so with the old copy in place Render could take points of the
    // former step for current ones.
    delete kept;
    kept = nullptr;
    Physicalize();
}

void TCurve::Offset(TPoint* d) {
    if (!d) return;
    TPolyshape::Offset(d);
    if (rendered) rendered->Offset(d);
    if (kept) kept->Offset(d);
}

void TCurve::ConvertToDisplay(TGraphSpace* space) {
    if (!space) return;
    TPolyshape::ConvertToDisplay(space);
    if (rendered) rendered->ConvertToDisplay(space);
    if (kept) {
        for (ccIndex i = 0; i < kept->getCount(); ++i)
            if (TPoint* v = kept->PointAt(i)) space->WorldToDisplay(v, *v);
        kept->Physicalize();
    }
}

void TCurve::DrawOn(TPort* port) {
    if (port && rendered) port->DrawPolyline(rendered);
}

void TCurve::CopyFrom(TCurve* source) {
    if (!source || source == this) return;
    TPolyshape::CopyFrom(source);
    if (rendered) {
        if (source->rendered)
            rendered->TPolyshape::CopyFrom(source->rendered);
        else
            rendered->FreeAll();
    } else if (source->rendered) {
        rendered = source->rendered->Copy();
    }
    delete kept;
    kept = source->kept ? source->kept->Copy() : nullptr;
}

void TCurve::MatrixCalc(int32_t (&weights)[4], int32_t (*powers)[4], int32_t (*coeff)[4][4]) {
    for (int j = 0; j < 4; ++j) {
        int32_t w = 0;
        // Dividing each product before adding keeps the sum in 32 bits; the largest product is
        // 60000 * 10000.
        for (int k = 0; k < 4; ++k)
            w += (*coeff)[j][k] * (*powers)[k] / 10000;
        weights[j] = w;
    }
}

void TCurve::GetPoint(int32_t t, int16_t start, int32_t (*coeff)[4][4], TPoint& out) {
    // Without four vertices from start on, out keeps the value the caller gave it.
    if (start < 0 || start + 4 > vertices->getCount()) return;
    int32_t powers[4];
    powers[3] = 10000;
    powers[2] = t;
    // For t = 5000 the powers become 1250, 2500, 5000 and 10000, and the weights 1250, 3750, 3750
    // and 1250, which add up to 10000.
    powers[1] = t * t / 10000;
    powers[0] = t * powers[1] / 10000;
    int32_t w[4] = {0, 0, 0, 0};
    MatrixCalc(w, &powers, coeff);
    // Four int16 coordinates times weights of at most 10000 stay in 32 bits;
    // the wider sum only guards weights that rounding pushed past it.
    int64_t x = 0, y = 0;
    for (int i = 0; i < 4; ++i) {
        TPoint* v = vertices->PointAt(ccIndex(start + i));
        if (!v) continue;
        x += int64_t(v->x) * w[i];
        y += int64_t(v->y) * w[i];
    }
    out.SetXY(int16_t(x / 10000), int16_t(y / 10000));
}

void TCurve::write(opstream& os) {
    TPolyline::write(os);
    os << step;
}

void* TCurve::read(ipstream& is) {
    delete rendered;
    rendered = nullptr;
    delete kept;
    kept = nullptr;
    ReadData(is);
    int16_t n = 1;
    is >> n;
    // The step comes from the stream and is clamped before Render divides by it.
    step = ClampStep(n);
    Physicalize();
    return this;
}

// ---- TBezier ----

TBezier::TBezier(TToolConstruct tc) : TCurve(tc) { step = 30; }

TBezier::TBezier(StreamableInit) : TCurve(streamableInit) { step = 30; }

TStreamable* TBezier::build() { return new TBezier(streamableInit); }

TBezier* TBezier::Copy() {
    TBezier* b = new TBezier(1);
    if (b) b->TCurve::CopyFrom(this);
    return b;
}

// Only the segments whose control vertices moved since the last rendering
// are evaluated again; the rendered points are updated in place.
void TBezier::Render() {
    if (!rendered) return;
    TPointCollection* out = rendered->vertices;
    int16_t n = vertices->getCount();
    int16_t s16 = ClampStep(step);
    int32_t dt = 10000 / s16;
    // With step 30, dt is 333 and a segment takes 31 points, for t from 0 to 9990.
    int32_t perSegment = 10000 / dt + 1;
    int32_t k = 0;
    bool full = false;
    // Neighbouring segments share a vertex, hence the stride of 3: seven vertices make segments at
    // 0 and 3. Vertices that do not complete a segment are not drawn.
    for (int32_t s = 0; s < n - 3 && !full; s += 3) {
        // Missing output points also count as a change. The loop below may use kept freely, since
        // it runs only when this test found a copy that is long enough.
        bool changed = !kept || kept->getCount() < s + 4 || out->getCount() < k + perSegment;
        for (int i = 0; i < 4 && !changed; ++i) {
            TPoint* v = vertices->PointAt(ccIndex(s + i));
            TPoint* old = kept->PointAt(ccIndex(s + i));
            changed = !v || !old || !v->isEqual(*old);
        }
        for (int32_t t = 0; t <= 10000; t += dt, ++k) {
            // The loop still advances k, so the points of later segments keep their places in the
            // list.
            if (!changed) continue;
            TPoint p(0, 0);
            GetPoint(t, int16_t(s), &Coeff, p);
            if (k < out->getCount()) {
                TPoint* old = out->PointAt(ccIndex(k));
                if (old) {
                    old->CopyFrom(&p);
                    // The point was changed through its pointer, without a call to the list, so
                    // the list has to be marked here.
                    out->bStale = 1;
                    continue;
                }
                TPoint* c = p.Copy();
                // The slot exists but is empty. The list owns the copy once it accepts it;
                // otherwise it is deleted here.
                if (!c || out->atPut(ccIndex(k), c) < 0) delete c;
            } else {
                TPoint* c = p.Copy();
                if (!c || out->Add(c) < 0) {
                    // The list is full: what fits is drawn.
                    delete c;
                    // Ends the outer loop too. The break skips the increment, so k equals the
                    // number of points stored and the trimming below removes none of them.
                    full = true;
                    break;
                }
            }
        }
    }
    // Points past the new end belong to a longer curve that is gone.
    while (out->getCount() > k) {
        // With fewer than four vertices k is 0 and the whole list is emptied.
        ccIndex last = ccIndex(out->getCount() - 1);
        TPoint* p = out->PointAt(last);
        out->atRemove(last);
        delete p;
    }
    rendered->FindBounds();
}
