/*
 * Draws, copies, resizes and streams the pen-and-brush graphics. Draw asks the port whether the
 * shape should be drawn, hands it the tools and calls the virtual DrawOn, where the concrete
 * classes name the port call for their outline; FastDraw goes straight to DrawOn. Copy builds an
 * object without default tools and lets CopyFrom fill it. For streams, build makes a bare object
 * that read then fills in the order write used. Classes that add no fields use the read and write
 * of TShape, while lines and elliptical arcs have their own pair that leaves out the brush.
 */
#include "shapes.h"

#include "marker.h"
#include "port.h"

SMARTHEAP_CLASS_NEW_IMPL(TShape)
SMARTHEAP_CLASS_NEW_IMPL(TLine)
SMARTHEAP_CLASS_NEW_IMPL(TRectangle)
SMARTHEAP_CLASS_NEW_IMPL(TRoundRect)
SMARTHEAP_CLASS_NEW_IMPL(TEllipse)
SMARTHEAP_CLASS_NEW_IMPL(TPie)
SMARTHEAP_CLASS_NEW_IMPL(TEllipticalArc)

static TStreamableClass RegTShape("TShape", TShape::build, StreamableDelta<TShape>());
// The name given here is the key by which a stream finds build when it meets a stored object, so
// changing it makes objects already stored under it unreadable.
static TStreamableClass RegTLine("TLine", TLine::build, StreamableDelta<TLine>());
static TStreamableClass RegTRectangle("TRectangle", TRectangle::build,
                                      StreamableDelta<TRectangle>());
static TStreamableClass RegTRoundRect("TRoundRect", TRoundRect::build,
                                      StreamableDelta<TRoundRect>());
static TStreamableClass RegTEllipse("TEllipse", TEllipse::build, StreamableDelta<TEllipse>());
static TStreamableClass RegTPie("TPie", TPie::build, StreamableDelta<TPie>());
static TStreamableClass RegTEllipticalArc("TEllipticalArc", TEllipticalArc::build,
                                          StreamableDelta<TEllipticalArc>());

namespace {
// A default tool, or the null tool when there is no memory for one.
TPen* DefaultPen() {
    TPen* p = new TPen(nullptr);
    return p ? p : TGraphic::NullPen;
}
TBrush* DefaultBrush() {
    TBrush* b = new TBrush(nullptr);
    return b ? b : TGraphic::NullBrush;
}
} // namespace

// ---- TShape ----

TShape::TShape(int16_t x1, int16_t y1, int16_t x2, int16_t y2, TToolConstruct tc)
    : TGraphic(x1, y1, x2, y2) {
    // Any other tc makes no tools here: the Copy methods pass 1 because CopyFrom follows, and
    // TLine and TEllipticalArc pass 1 so that they can make a pen alone.
    if (tc == 0) {
        pen = DefaultPen();
        brush = DefaultBrush();
    }
}

TShape::TShape(StreamableInit) : TGraphic(streamableInit) {}

TStreamable* TShape::build() { return new TShape(streamableInit); }

TShape* TShape::Copy() {
    TShape* s = new TShape(0, 0, 0, 0, 1);
    if (s) s->CopyFrom(this);
    return s;
}

void TShape::GetBoundsRect(TMathRect& r) {
    TMathRect::GetBoundsRect(r);
    // Half the stroke lies on each side of the outline, and the extra 1 covers what the integer
    // division drops: a pen of width 5 gives 5 / 2 + 1 = 3, one of width 1 gives 1. Without a pen
    // the rectangle stays as it is.
    int16_t m = pen == NullPen || !pen ? 0 : int16_t(pen->width / 2 + 1);
    r.Inflate(m, m);
}

// With copies sharing the pen, the shared pen itself takes the new values,
// so that every graphic sharing it changes with it.  Otherwise the shape
// keeps a private copy.
void TShape::SetPen(TPen* p) {
    bool none = !p || p == NullPen;
    if (wShare & gsShareWithCopies) {
        // NullPen is one object common to all graphics, so no values are copied into it; a shape
        // holding it gets a pen of its own instead.
        if (pen != NullPen) {
            pen->CopyFrom(p);
        } else if (!none) {
            if (TPen* copy = p->Copy()) {
                pen = copy;
                wShare &= uint16_t(~gsSharedPen);
            }
        }
        return;
    }
    // The copy is made before the old pen goes. This lets p be the very pen the shape holds, and
    // leaves the shape unchanged if the copy fails.
    TPen* next = NullPen;
    if (!none) {
        next = p->Copy();
        if (!next) return;
    }
    if (OwnsPen()) delete pen;
    pen = next;
    // The pen now held is a fresh copy that no other graphic points to, so the shared mark is
    // cleared.
    if (!none) wShare &= uint16_t(~gsSharedPen);
}

// Follows the steps of SetPen: with gsShareWithCopies set the brush held is changed in place for
// all its users, otherwise a private copy replaces it.
void TShape::SetBrush(TBrush* b) {
    bool none = !b || b == NullBrush;
    if (wShare & gsShareWithCopies) {
        if (brush != NullBrush) {
            brush->CopyFrom(b);
        } else if (!none) {
            if (TBrush* copy = b->Copy()) {
                brush = copy;
                wShare &= uint16_t(~gsSharedBrush);
            }
        }
        return;
    }
    TBrush* next = NullBrush;
    if (!none) {
        next = b->Copy();
        if (!next) return;
    }
    if (OwnsBrush()) delete brush;
    brush = next;
    if (!none) wShare &= uint16_t(~gsSharedBrush);
}

void TShape::Draw(TPort* port) {
    if (!port || !port->ShouldDraw(this)) return;
    port->SetPen(pen);
    port->SetBrush(brush);
    DrawOn(port);
}

// Skips both ShouldDraw and the choice of tools, so the shape comes out with whatever pen and
// brush the port already has.
void TShape::FastDraw(TPort* port) {
    if (port) DrawOn(port);
}

// The distances from the centre to p become half the width and half the height, so it does not
// matter on which side p lies. With centre (5, 10) and p (8, 6), dx is 3 and dy is 4, which gives
// the bounds (2, 6, 8, 14).
void TShape::SetRadial(TPoint* p) {
    if (!p) return;
    TPoint c(0, 0);
    GetCenter(c);
    int16_t dx = int16_t(p->x - c.x), dy = int16_t(p->y - c.y);
    if (dx < 0) dx = int16_t(-dx);
    if (dy < 0) dy = int16_t(-dy);
    SetBounds(int16_t(c.x - dx), int16_t(c.y - dy), int16_t(c.x + dx), int16_t(c.y + dy));
}

void TShape::write(opstream& os) {
    TGraphic::write(os);
    WritePen(os);
    MakeBrushPrivate();
    // The null brush goes out as a null pointer, and read takes null to mean that the brush the
    // object already has stays.
    os << static_cast<TStreamable*>(brush == NullBrush ? nullptr : brush);
}

void* TShape::read(ipstream& is) {
    TGraphic::read(is);
    ReadPen(is);
    TBrush* b = nullptr;
    is.readOwned(b);
    if (b) brush = b;
    return this;
}

// ---- TLine ----

TLine::TLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, TToolConstruct tc)
    : TShape(x1, y1, x2, y2, 1) {
    if (tc == 0) pen = DefaultPen();
}

TLine::TLine(StreamableInit) : TShape(streamableInit) {}

TStreamable* TLine::build() { return new TLine(streamableInit); }

TLine* TLine::Copy() {
    TLine* l = new TLine(Left(), Top(), Right(), Bottom(), 1);
    if (l) l->CopyFrom(this);
    return l;
}

// Markers at the two ends only.
void TLine::Mark(TPolymark& marks) {
    marks.AddMark(origin);
    marks.AddMark(corner);
}

void TLine::DrawOn(TPort* port) {
    if (port) port->DrawLine(this);
}

// No brush part.
void TLine::write(opstream& os) {
    // Goes to TGraphic::write directly, because TShape::write would add a brush. TLine::read
    // bypasses TShape::read for the same reason; it would otherwise take the next object in the
    // stream for a brush.
    TGraphic::write(os);
    WritePen(os);
}

void* TLine::read(ipstream& is) {
    TGraphic::read(is);
    ReadPen(is);
    return this;
}

// ---- TRectangle, TRoundRect, TEllipse ----

TRectangle::TRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, TToolConstruct tc)
    : TShape(x1, y1, x2, y2, tc) {}

TRectangle::TRectangle(StreamableInit) : TShape(streamableInit) {}

TStreamable* TRectangle::build() { return new TRectangle(streamableInit); }

TRectangle* TRectangle::Copy() {
    TRectangle* r = new TRectangle(0, 0, 0, 0, 1);
    if (r) r->CopyFrom(this);
    return r;
}

void TRectangle::DrawOn(TPort* port) {
    if (port) port->DrawRect(this);
}

TRoundRect::TRoundRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, TToolConstruct tc)
    : TShape(x1, y1, x2, y2, tc) {}

TRoundRect::TRoundRect(StreamableInit) : TShape(streamableInit) {}

TStreamable* TRoundRect::build() { return new TRoundRect(streamableInit); }

TRoundRect* TRoundRect::Copy() {
    TRoundRect* r = new TRoundRect(0, 0, 0, 0, 1);
    if (r) r->CopyFrom(this);
    return r;
}

HRGN TRoundRect::AsPhysicalRegion() { return TPort::AsRoundRectRegion(this); }

void TRoundRect::DrawOn(TPort* port) {
    if (port) port->DrawRoundRect(this);
}

TEllipse::TEllipse(int16_t x1, int16_t y1, int16_t x2, int16_t y2, TToolConstruct tc)
    : TShape(x1, y1, x2, y2, tc) {}

TEllipse::TEllipse(StreamableInit) : TShape(streamableInit) {}

TStreamable* TEllipse::build() { return new TEllipse(streamableInit); }

TEllipse* TEllipse::Copy() {
    TEllipse* e = new TEllipse(0, 0, 0, 0, 1);
    if (e) e->CopyFrom(this);
    return e;
}

HRGN TEllipse::AsPhysicalRegion() { return TPort::AsEllipticalRegion(this); }

void TEllipse::DrawOn(TPort* port) {
    if (port) port->DrawEllipse(this);
}

// ---- TPie ----

TPie::TPie(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t sx, int16_t sy, int16_t ex,
           int16_t ey, TToolConstruct tc)
    : TShape(x1, y1, x2, y2, tc), start(new TPoint(sx, sy)), end(new TPoint(ex, ey)) {}

TPie::TPie(StreamableInit) : TShape(streamableInit), start(nullptr), end(nullptr) {}

TStreamable* TPie::build() { return new TPie(streamableInit); }

TPie::~TPie() {
    delete start;
    delete end;
}

TPie* TPie::Copy() {
    TPie* p = new TPie(0, 0, 0, 0, 0, 0, 0, 0, 1);
    if (p) p->CopyFrom(this);
    return p;
}

void TPie::CopyFrom(TPie* source) {
    if (!source || source == this) return;
    // The base knows nothing of the radial points. The setters copy their values, so two pies do
    // not share a point object; a null point in the source leaves the one held here.
    TGraphic::CopyFrom(source);
    SetStart(source->start);
    SetEnd(source->end);
}

void TPie::SetStart(TPoint* p) {
    if (!p) return;
    if (start)
        start->CopyFrom(p);
    else
        start = p->Copy();
}

void TPie::SetEnd(TPoint* p) {
    if (!p) return;
    if (end)
        end->CopyFrom(p);
    else
        end = p->Copy();
}

// The radial points move with the rectangle, so the arc keeps its ends in relation to it.
void TPie::Offset(TPoint* d) {
    if (!d) return;
    TMathRect::Offset(d);
    if (start) start->Add(d);
    if (end) end->Add(d);
}

// The radial points go through the same arithmetic as the corner: scaled,
// then moved with the rectangle by what brings its origin back in place.
void TPie::Scale(int16_t sx, int16_t sy) {
    // Noted before the loop, which moves the origin too. If scaling takes Left from 10 to 20,
    // back.x is 10 - 20 = -10 and all four points move by that.
    int16_t ox = Left(), oy = Top();
    for (TPoint* p : {origin, corner, start, end})
        if (p) p->Scale(sx, sy);
    TPoint back(int16_t(ox - Left()), int16_t(oy - Top()));
    TPie::Offset(&back);
}

void TPie::DrawOn(TPort* port) {
    if (port) port->DrawPie(this);
}

void TPie::write(opstream& os) {
    TShape::write(os);
    os << static_cast<TStreamable*>(start) << static_cast<TStreamable*>(end);
}

void TPie::ReadRadials(ipstream& is) {
    for (TPoint** slot : {&start, &end}) {
        TPoint* p = nullptr;
        is.readOwned(p);
        if (p) {
            delete *slot;
            *slot = p;
        }
        // Only a slot still empty gets (0, 0), as after the stream constructor, which leaves both
        // null. A point already held stays when the stream gives null.
        if (!*slot) *slot = new TPoint(0, 0);
    }
}

void* TPie::read(ipstream& is) {
    TShape::read(is);
    ReadRadials(is);
    return this;
}

// ---- TEllipticalArc ----

TEllipticalArc::TEllipticalArc(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t sx,
                               int16_t sy, int16_t ex, int16_t ey, TToolConstruct tc)
    : TPie(x1, y1, x2, y2, sx, sy, ex, ey, 1) {
    if (tc == 0) pen = DefaultPen();
}

TEllipticalArc::TEllipticalArc(StreamableInit) : TPie(streamableInit) {}

TStreamable* TEllipticalArc::build() { return new TEllipticalArc(streamableInit); }

TEllipticalArc* TEllipticalArc::Copy() {
    TEllipticalArc* a = new TEllipticalArc(0, 0, 0, 0, 0, 0, 0, 0, 1);
    if (a) a->TPie::CopyFrom(this);
    return a;
}

void TEllipticalArc::DrawOn(TPort* port) {
    if (port) port->DrawArc(this);
}

// No brush part.
void TEllipticalArc::write(opstream& os) {
    // The order is that of the pie without the brush: graphic, pen, start, end.
    TGraphic::write(os);
    WritePen(os);
    os << static_cast<TStreamable*>(start) << static_cast<TStreamable*>(end);
}

void* TEllipticalArc::read(ipstream& is) {
    TGraphic::read(is);
    ReadPen(is);
    ReadRadials(is);
    return this;
}
