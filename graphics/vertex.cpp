/*
 * Keeps a shape's vertex list, its bounding rectangle and the point array used for drawing in
 * agreement. An edit changes the list first, then the bounds, then calls Physicalize, since each
 * step works from the one before. The shape owns its list and the points in it, and takes over
 * points handed to it even when it refuses them. Polygons and polylines share all this and differ
 * in how they draw, in their default tools and in what they write to a stream.
 */
#include "vertex.h"

#include "marker.h"
#include "port.h"
#include "space.h"

SMARTHEAP_CLASS_NEW_IMPL(TPolyshape)
SMARTHEAP_CLASS_NEW_IMPL(TPolygon)
SMARTHEAP_CLASS_NEW_IMPL(TPolyline)

static TStreamableClass RegTPolygon("TPolygon", TPolygon::build, StreamableDelta<TPolygon>());
static TStreamableClass RegTPolyline("TPolyline", TPolyline::build, StreamableDelta<TPolyline>());

// ---- TPolyshape ----

TPolyshape::TPolyshape(TToolConstruct tc)
    : TShape(0, 0, 0, 0, tc), vertices(new TPointCollection(10, 10)) {}

TPolyshape::TPolyshape(StreamableInit)
    : TShape(streamableInit), vertices(new TPointCollection(10, 10)) {}

TPolyshape::~TPolyshape() { delete vertices; }

POINT* TPolyshape::Physical() { return vertices ? vertices->Physical() : nullptr; }

void TPolyshape::Physicalize() {
    if (vertices) vertices->Physicalize();
}

int16_t TPolyshape::Count() { return vertices ? vertices->getCount() : 0; }

TPoint* TPolyshape::First() { return vertices ? vertices->First() : nullptr; }

TPoint* TPolyshape::Last() { return vertices ? vertices->Last() : nullptr; }

void TPolyshape::FindBounds() {
    int16_t n = vertices->getCount();
    // An empty list leaves the old bounds standing, which is why FreeAll sets them itself.
    if (n <= 0) return;
    TPoint* v0 = vertices->PointAt(0);
    if (!v0) return;
    // Starting from the first vertex keeps (0, 0) out of the hull: (2, 5), (8, 1) and (4, 9) give
    // left 2, top 1, right 8, bottom 9.
    TMathRect hull(v0->x, v0->y, v0->x, v0->y);
    for (ccIndex i = 0; i < n; ++i) {
        TPoint* v = vertices->PointAt(i);
        if (!v) continue;
        hull.origin->SetXY(hull.origin->MinX(v), hull.origin->MinY(v));
        hull.corner->SetXY(hull.corner->MaxX(v), hull.corner->MaxY(v));
    }
    // The plain hull has to be in place before GetBoundsRect is asked for the final rectangle.
    TMathRect::SetBounds(hull.Left(), hull.Top(), hull.Right(), hull.Bottom());
    TMathRect r(0, 0, 0, 0);
    GetBoundsRect(r);
    TMathRect::SetBounds(r.Left(), r.Top(), r.Right(), r.Bottom());
}

void TPolyshape::FixBounds(TPoint* p) {
    if (!p) return;
    // The callers have already put p in the list, so a count of 1 means p is the only vertex and
    // the old bounds do not matter. Otherwise the rectangle only grows, so replacing or removing a
    // vertex needs FindBounds instead.
    if (vertices->getCount() <= 1) {
        TMathRect::SetBounds(p->x, p->y, p->x, p->y);
        return;
    }
    TMathRect r(0, 0, 0, 0);
    GetBoundsRect(r);
    TMathRect::SetBounds(r.origin->MinX(p), r.origin->MinY(p), r.corner->MaxX(p),
                         r.corner->MaxY(p));
}

void TPolyshape::SetVertices(TPointCollection* list) {
    // The caller keeps list. Copying before the delete allows list to be this shape's own
    // vertices.
    TPointCollection* next = list ? list->Copy() : new TPointCollection(10, 10);
    if (!next) return;
    delete vertices;
    vertices = next;
    // Even an empty list is made physical, so a curve drops what it drew.
    FindBounds();
    Physicalize();
}

// Adds without updating bounds or point array; after a run of these, call FindBounds and
// Physicalize. On -1 the point has been deleted and must not be used again.
int16_t TPolyshape::FastAdd(TPoint* p) {
    if (!p) return -1;
    ccIndex at = vertices->Add(p);
    if (at < 0) delete p;
    return at;
}

int16_t TPolyshape::Add(TPoint* p) {
    int16_t at = FastAdd(p);
    if (at < 0) return at;
    FixBounds(p);
    Physicalize();
    return at;
}

int16_t TPolyshape::AtInsert(int16_t i, TPoint* p) {
    if (!p) return -1;
    if (vertices->atInsert(i, p) < 0) {
        delete p;
        return -1;
    }
    FixBounds(p);
    Physicalize();
    return i;
}

// Returns 0 when the vertex was replaced, 1 when nothing changed and -1 when refused. In each case
// p belongs to the shape or is gone.
int16_t TPolyshape::AtPut(int16_t i, TPoint* p) {
    if (!p) return -1;
    if (i < 0 || i >= vertices->getCount()) {
        delete p;
        return -1;
    }
    TPoint* old = vertices->PointAt(i);
    // This test must come before the comparison by value, which would delete the very point the
    // list holds.
    if (old == p) return 1;
    if (old && old->isEqual(*p)) {
        delete p;
        return 1;
    }
    if (vertices->atPut(i, p) < 0) {
        delete p;
        return -1;
    }
    delete old;
    // The old vertex may have marked an edge, so the bounds may shrink and are worked out afresh.
    FindBounds();
    Physicalize();
    return 0;
}

void TPolyshape::AtFree(int16_t i) {
    if (i < 0 || i >= vertices->getCount()) return;
    TPoint* old = vertices->PointAt(i);
    vertices->atRemove(i);
    delete old;
    FindBounds();
    Physicalize();
}

void TPolyshape::FreeAll() {
    for (ccIndex i = 0; i < vertices->getCount(); ++i)
        delete vertices->PointAt(i);
    vertices->removeAll();
    // The rectangle shrinks to its top left corner, so the emptied shape keeps its position.
    TMathRect::SetBounds(Left(), Top(), Left(), Top());
    Physicalize();
}

void TPolyshape::CopyFrom(TPolyshape* source) {
    if (!source || source == this) return;
    TGraphic::CopyFrom(source);
    vertices->CopyFrom(source->vertices);
}

void TPolyshape::Offset(TPoint* d) {
    if (!d) return;
    TMathRect::Offset(d);
    vertices->Offset(d);
}

void TPolyshape::Scale(int16_t xPercent, int16_t yPercent) {
    // Scaling the coordinates can move the whole shape, so its corner is noted first and restored
    // by PositionAt.
    TPoint o(Left(), Top());
    for (ccIndex i = 0; i < vertices->getCount(); ++i)
        if (TPoint* v = vertices->PointAt(i)) v->Scale(xPercent, yPercent);
    // The points were changed in place, behind the list's back, so it has to be told.
    vertices->bStale = 1;
    FindBounds();
    PositionAt(&o);
    Physicalize();
}

// Rectangle and vertices are converted in place; the shape no longer holds world coordinates
// afterwards.
void TPolyshape::ConvertToDisplay(TGraphSpace* space) {
    if (!space) return;
    TMathRect::ConvertToDisplay(space);
    for (ccIndex i = 0; i < vertices->getCount(); ++i)
        if (TPoint* v = vertices->PointAt(i)) space->WorldToDisplay(v, *v);
    vertices->Physicalize();
}

void TPolyshape::Mark(TPolymark& marks) {
    for (ccIndex i = 0; i < vertices->getCount(); ++i)
        if (TPoint* v = vertices->PointAt(i)) marks.AddMark(v);
}

HRGN TPolyshape::AsPhysicalRegion() { return TPort::AsPolyRegion(this); }

void TPolyshape::write(opstream& os) {
    TShape::write(os);
    os << static_cast<TStreamable*>(vertices);
}

void TPolyshape::ReadVertices(ipstream& is) {
    TPointCollection* list = nullptr;
    is.readOwned(list);
    // A stream without a list gives an empty one, because most methods here use vertices without a
    // null test.
    if (!list) list = new TPointCollection(10, 10);
    if (!list) return;
    delete vertices;
    vertices = list;
}

void* TPolyshape::read(ipstream& is) {
    TShape::read(is);
    ReadVertices(is);
    Physicalize();
    return this;
}

// ---- TPolygon ----

TPolygon::TPolygon(TToolConstruct tc) : TPolyshape(tc) {}

TPolygon::TPolygon(StreamableInit) : TPolyshape(streamableInit) {}

TStreamable* TPolygon::build() { return new TPolygon(streamableInit); }

TPolygon* TPolygon::Copy() {
    TPolygon* p = new TPolygon(1);
    if (p) p->TPolyshape::CopyFrom(this);
    return p;
}

void TPolygon::DrawOn(TPort* port) {
    if (port) port->DrawPolygon(this);
}

// ---- TPolyline ----

TPolyline::TPolyline(TToolConstruct tc) : TPolyshape(1) {
    // The base is given 1 whatever tc is, and only tc 0 adds a pen, black by default. Copy passes
    // 1, so no such pen is made.
    if (tc == 0) {
        TPen* p = new TPen(nullptr);
        if (p) pen = p;
    }
}

TPolyline::TPolyline(StreamableInit) : TPolyshape(streamableInit) {}

TStreamable* TPolyline::build() { return new TPolyline(streamableInit); }

TPolyline* TPolyline::Copy() {
    TPolyline* p = new TPolyline(1);
    if (p) p->TPolyshape::CopyFrom(this);
    return p;
}

void TPolyline::DrawOn(TPort* port) {
    if (port) port->DrawPolyline(this);
}

// No brush part.
void TPolyline::write(opstream& os) {
    TGraphic::write(os);
    WritePen(os);
    os << static_cast<TStreamable*>(vertices);
}

// Must match write: graphic, pen, vertices, with TShape's own part passed over. The caller runs
// Physicalize once the vertices are in.
void TPolyline::ReadData(ipstream& is) {
    TGraphic::read(is);
    ReadPen(is);
    ReadVertices(is);
}

void* TPolyline::read(ipstream& is) {
    ReadData(is);
    Physicalize();
    return this;
}
