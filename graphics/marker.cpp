#include "marker.h"

#include "port.h"
#include "space.h"

SMARTHEAP_CLASS_NEW_IMPL(TPolymark)

static TStreamableClass RegTPolymark("TPolymark", TPolymark::build, StreamableDelta<TPolymark>());

TRectangle* TPolymark::StdMarker = nullptr;

namespace {
// Built on first use, so that the null tools it holds exist by then.
TRectangle* StandardMarker() {
    if (!TPolymark::StdMarker) TPolymark::StdMarker = new TRectangle(0, 0, 0, 0, 1);
    return TPolymark::StdMarker;
}

TGraphic* CopyOfStdMarker() {
    TRectangle* m = StandardMarker();
    return m ? m->Copy() : nullptr;
}

// The zoom of the port's space; (100, 100) without one.
void ZoomOf(TPort* port, int16_t& zx, int16_t& zy) {
    zx = zy = 100;
    if (port && port->space && port->space->zoom) {
        zx = port->space->zoom->x;
        zy = port->space->zoom->y;
    }
}

// The growth of one margin at zoom z; a zoom of 0 or less counts as 100.
int16_t ZoomedMargin(uint16_t m, int16_t z) {
    if (z <= 0) z = 100;
    uint16_t product = uint16_t(m * 100u);
    uint16_t quotient = uint16_t(product / uint16_t(z));
    return int16_t(quotient - m + 1);
}
} // namespace

void TPolymark::InitStdMarker(TPoint* size) {
    TRectangle* m = StandardMarker();
    if (!m || !size) return;
    m->SetBounds(0, 0, size->x, size->y);
}

TPolymark::TPolymark(TToolConstruct tc) : TPicture(tc, 1, 10), marker(nullptr), bScale(0) {
    if (tc == 0) {
        if (pen && pen != NullPen) pen->combo = 8;
        if (brush && brush != NullBrush) {
            TColor black(TPrimaryColor(0));
            brush->SetColor(&black);
        }
    }
    marker = CopyOfStdMarker();
}

TPolymark::TPolymark(StreamableInit) : TPicture(streamableInit), marker(nullptr), bScale(0) {}

TPolymark::~TPolymark() { delete marker; }

TStreamable* TPolymark::build() { return new TPolymark(streamableInit); }

TPolymark* TPolymark::Copy() {
    TPolymark* p = new TPolymark(TToolConstruct(0));
    if (p) p->CopyFrom(this);
    return p;
}

void TPolymark::CopyFrom(TPolymark* source) {
    if (!source || source == this) return;
    TPicture::CopyFrom(source);
    SetMarker(source->marker);
    bScale = source->bScale;
}

void TPolymark::SetMarker(TGraphic* g) {
    TGraphic* next = g ? g->Copy() : CopyOfStdMarker();
    if (!next) return; // no memory: keep the marker there is
    delete marker;
    marker = next;
}

void TPolymark::AddMark(TPoint* p) {
    if (!p || !marker) return;
    TGraphic* m = marker->Copy();
    if (!m) return;
    m->CenterAt(p);
    if (Add(m) != 0) delete m;
}

void TPolymark::GetBoundsRect(TMathRect& r) {
    TMathRect::GetBoundsRect(r);
    int16_t w = marker ? marker->Width() : 0, h = marker ? marker->Height() : 0;
    uint16_t m = uint16_t(uint16_t(w > h ? w : h) / 2u + 1u);
    r.Inflate(int16_t(m), int16_t(m));
}

void TPolymark::Margins(uint16_t& w, uint16_t& h) {
    uint16_t mw = marker ? uint16_t(marker->Width()) : 0;
    uint16_t mh = marker ? uint16_t(marker->Height()) : 0;
    uint16_t extra = 2;
    if (pen && pen != NullPen) extra = uint16_t(pen->width);
    w = uint16_t(uint16_t(mw + extra) / 2u + 1u);
    h = uint16_t(uint16_t(mh + extra) / 2u + 1u);
}

void TPolymark::GetUpdateRect(TPort* port, TMathRect& r) {
    uint16_t w, h;
    Margins(w, h);
    if (!port) return;
    int16_t zx, zy;
    ZoomOf(port, zx, zy);
    TMathRect::GetBoundsRect(r);
    r.Inflate(ZoomedMargin(w, zx), ZoomedMargin(h, zy));
}

void TPolymark::Draw(TPort* port) {
    if (!port) return;
    int16_t zx, zy;
    ZoomOf(port, zx, zy);
    if (bScale == 0 && (zx != 100 || zy != 100))
        DrawUnscaled(port);
    else
        TPicture::Draw(port);
}

void TPolymark::FastDraw(TPort* port) {
    if (!port) return;
    int16_t zx, zy;
    ZoomOf(port, zx, zy);
    if (bScale == 0 && (zx != 100 || zy != 100))
        FastDrawUnscaled(port);
    else
        TPicture::FastDraw(port);
}

void TPolymark::DrawUnscaled(TPort* port) { DrawMarkers(port, false); }

void TPolymark::FastDrawUnscaled(TPort* port) { DrawMarkers(port, true); }

// Each marker is drawn in the unzoomed world at the point that shows where
// its own centre shows in the zoomed view.  Whether it shows is decided at
// its own place, before the move: the update rectangle is in the zoomed
// world, so the port is not asked again while the marker stands elsewhere.
void TPolymark::DrawMarkers(TPort* port, bool fast) {
    if (!port || !port->space) return;
    TGraphSpace* s1 = port->space->Copy();
    TGraphSpace* s2 = s1 ? s1->Copy() : nullptr;
    if (!s1 || !s2) {
        delete s1;
        delete s2;
        return;
    }
    s2->SetZoomLevel(100, 100);
    uint16_t w, h;
    Margins(w, h);
    int16_t gx = ZoomedMargin(w, s1->zoom ? s1->zoom->x : 100);
    int16_t gy = ZoomedMargin(h, s1->zoom ? s1->zoom->y : 100);
    port->SetSpace(s2);
    if (fast) {
        port->SetPen(pen);
        port->SetBrush(brush);
        port->SetTextPen(textPen);
    }
    TMathRect* update = port->updateRect;
    for (int32_t i = 0; i < count; ++i) {
        TGraphic* m = items[i];
        if (!m) continue;
        if (update) {
            TMathRect b(0, 0, 0, 0);
            m->GetBoundsRect(b);
            b.Inflate(gx, gy);
            if (!b.VisibleInRect(update)) continue;
        }
        TPoint c(0, 0), d(0, 0), e(0, 0);
        m->GetCenter(c);
        s1->WorldToDisplay(&c, d);
        s2->DisplayToWorld(&d, e);
        m->CenterAt(&e);
        if (!fast) {
            if (m->pen == NullPen) port->SetPen(pen);
            if (m->brush == NullBrush) port->SetBrush(brush);
            if (m->textPen == NullTextPen) port->SetTextPen(textPen);
        }
        port->updateRect = nullptr;
        m->Draw(port);
        port->updateRect = update;
        m->CenterAt(&c);
    }
    port->SetSpace(s1);
    delete s1;
    delete s2;
}

void TPolymark::write(opstream& os) {
    TPicture::write(os);
    os << static_cast<TStreamable*>(marker) << bScale;
}

// A stream without a marker, or with one that is not a graphic, leaves the
// standard marker in its place.
void* TPolymark::read(ipstream& is) {
    TPicture::read(is);
    delete marker;
    marker = nullptr;
    is.readOwned(marker);
    if (!marker) marker = CopyOfStdMarker();
    bScale = 0;
    is >> bScale;
    return this;
}
