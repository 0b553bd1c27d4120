/*
 * Holds a rectangle as two owned points in any order and does 16-bit geometry on it. Edges are
 * read through Left, Top, Right and Bottom, and most changes go through the four-value SetBounds,
 * which also makes a missing point. Work that needs ordered edges takes a Normalized snapshot and
 * leaves the points alone unless it writes the result back. Containment and visibility rest on the
 * side bits from Code, and Intersect and Union build on those tests.
 */
#include "mathrect.h"

#include <algorithm>

#include "space.h"

SMARTHEAP_CLASS_NEW_IMPL(TMathRect)

static TStreamableClass RegTMathRect("TMathRect", TMathRect::build, StreamableDelta<TMathRect>());

namespace {
// The four values of a rectangle, normalized.
struct Bounds {
    int16_t l, t, r, b;
};

Bounds Normalized(TMathRect& rc) {
    int16_t l = rc.Left(), t = rc.Top(), r = rc.Right(), b = rc.Bottom();
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// Points on an edge count as inside, since each comparison is strict. With n at 0, 0, 10, 10 the
// point (12, -1) gives 2 | 4 = 6.
int16_t Code(const Bounds& n, int16_t x, int16_t y) {
    int16_t code = 0;
    if (n.l > x)
        code = 1;
    else if (n.r < x)
        code = 2;
    if (n.t > y)
        code |= 4;
    else if (n.b < y)
        code |= 8;
    return code;
}
} // namespace

TMathRect::TMathRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
    : origin(new TPoint(x1, y1)), corner(new TPoint(x2, y2)) {}

TMathRect::TMathRect(StreamableInit) : origin(nullptr), corner(nullptr) {}

TStreamable* TMathRect::build() { return new TMathRect(streamableInit); }

TMathRect::~TMathRect() {
    delete corner;
    delete origin;
}

// Point order counts: (0, 0)-(5, 5) differs from (5, 5)-(0, 0) though both cover the same area.
// Two null points match.
int TMathRect::isEqual(const Object& test) const {
    const TMathRect* r = dynamic_cast<const TMathRect*>(&test);
    if (!r) return 0;
    auto same = [](const TPoint* a, const TPoint* b) {
        return a == b || (a && b && a->x == b->x && a->y == b->y);
    };
    return same(origin, r->origin) && same(corner, r->corner);
}

TMathRect* TMathRect::Copy() { return new TMathRect(Left(), Top(), Right(), Bottom()); }

void TMathRect::CopyFrom(TMathRect* r) {
    if (!r || r == this) return;
    SetBounds(r->Left(), r->Top(), r->Right(), r->Bottom());
}

void TMathRect::SetOrigin(TPoint* p) {
    if (p) SetBounds(p->x, p->y, Right(), Bottom());
}

void TMathRect::SetCorner(TPoint* p) {
    if (p) SetBounds(Left(), Top(), p->x, p->y);
}

void TMathRect::SetBounds(TPoint* o, TPoint* c) {
    SetOrigin(o);
    SetCorner(c);
}

void TMathRect::SetBounds(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!origin) origin = new TPoint(x1, y1);
    if (!corner) corner = new TPoint(x2, y2);
    if (origin) origin->SetXY(x1, y1);
    if (corner) corner->SetXY(x2, y2);
}

void TMathRect::SetTop(int16_t v) { SetBounds(Left(), v, Right(), Bottom()); }
void TMathRect::SetLeft(int16_t v) { SetBounds(v, Top(), Right(), Bottom()); }
void TMathRect::SetBottom(int16_t v) { SetBounds(Left(), Top(), Right(), v); }
void TMathRect::SetRight(int16_t v) { SetBounds(Left(), Top(), v, Bottom()); }

// A rectangle that never received its points reads as empty.
int16_t TMathRect::Left() { return origin ? origin->x : 0; }
int16_t TMathRect::Top() { return origin ? origin->y : 0; }
int16_t TMathRect::Right() { return corner ? corner->x : 0; }
int16_t TMathRect::Bottom() { return corner ? corner->y : 0; }

// The absolute value makes reversed edges work: Left 10 and Right 4 give 6. A span beyond 32767
// does not fit the 16-bit difference.
int16_t TMathRect::Width() {
    int16_t d = int16_t(Right() - Left());
    return int16_t(d < 0 ? -d : d);
}

int16_t TMathRect::Height() {
    int16_t d = int16_t(Bottom() - Top());
    return int16_t(d < 0 ? -d : d);
}

void TMathRect::AsPhysicalRect(RECT& out) {
    out.left = Left();
    out.top = Top();
    out.right = Right();
    out.bottom = Bottom();
}

void TMathRect::FromPhysicalRect(RECT* r) {
    if (r) SetBounds(r->left, r->top, r->right, r->bottom);
}

void TMathRect::Normalize() {
    Bounds n = Normalized(*this);
    SetBounds(n.l, n.t, n.r, n.b);
}

void TMathRect::GetBoundsRect(TMathRect& out) {
    Bounds n = Normalized(*this);
    out.SetBounds(n.l, n.t, n.r, n.b);
}

void TMathRect::GetCenter(TPoint& out) {
    Bounds n = Normalized(*this);
    out.SetXY(int16_t(n.l + Width() / 2), int16_t(n.t + Height() / 2));
}

void TMathRect::Offset(TPoint* d) {
    if (!d) return;
    SetBounds(int16_t(Left() + d->x), int16_t(Top() + d->y), int16_t(Right() + d->x),
              int16_t(Bottom() + d->y));
}

void TMathRect::PositionAt(TPoint* p) {
    if (!p) return;
    TPoint d(int16_t(p->x - Left()), int16_t(p->y - Top()));
    Offset(&d);
}

// Moves both points by the same amount, so size and point order survive. Half sizes round down:
// for 0 to 5 the centre is 2, and centring at 10 shifts by 8, to 8 and 13.
void TMathRect::CenterAt(TPoint* p) {
    if (!p) return;
    TPoint c(0, 0);
    GetCenter(c);
    TPoint d(int16_t(p->x - c.x), int16_t(p->y - c.y));
    Offset(&d);
}

void TMathRect::ConvertToDisplay(TGraphSpace* s) {
    if (!s) return;
    if (origin) s->WorldToDisplay(origin, *origin);
    if (corner) s->WorldToDisplay(corner, *corner);
}

// Works from ordered edges, because growing reversed ones would shrink the rectangle. Negative
// margins shrink it and can cross the edges over: -3 on 0 to 4 gives 3 and 1.
void TMathRect::Inflate(int16_t dx, int16_t dy) {
    Bounds n = Normalized(*this);
    SetBounds(int16_t(n.l - dx), int16_t(n.t - dy), int16_t(n.r + dx), int16_t(n.b + dy));
}

void TMathRect::Scale(int16_t sx, int16_t sy) {
    int16_t ox = Left(), oy = Top();
    if (origin) origin->Scale(sx, sy);
    if (corner) corner->Scale(sx, sy);
    // Scaling the points can move the origin too, so this shift pins it where it was and only the
    // corner ends up moved.
    TPoint back(int16_t(ox - Left()), int16_t(oy - Top()));
    Offset(&back);
}

int16_t TMathRect::WhatSide(TPoint* p) {
    if (!p) return 0;
    return Code({Left(), Top(), Right(), Bottom()}, p->x, p->y);
}

BOOL TMathRect::Contains(TPoint* p) {
    if (!p) return FALSE;
    Bounds n = Normalized(*this);
    return Code(n, p->x, p->y) == 0;
}

// r is read as it stands, so with reversed edges in r nothing counts as contained.
BOOL TMathRect::ContainedInRect(TMathRect* r) {
    if (!r) return FALSE;
    Bounds in = {r->Left(), r->Top(), r->Right(), r->Bottom()};
    return Code(in, Left(), Top()) == 0 && Code(in, Right(), Bottom()) == 0;
}

// Two ordered rectangles miss each other only when both opposite corners of one lie beyond the
// same side of the other, which leaves a common bit. Against 0 to 10, a span of 12 to 20 gives 2 &
// 2, not visible; -5 to 20 gives 1 & 2 = 0, visible. Touching edges count as visible.
BOOL TMathRect::VisibleInRect(TMathRect* r) {
    if (!r) return FALSE;
    Bounds a = Normalized(*this), b = Normalized(*r);
    return (Code(b, a.l, a.t) & Code(b, a.r, a.b)) == 0;
}

// On TRUE, r has been reordered in place; on FALSE, r and out are untouched. Both sets of edges
// are copied before out is written, so out may be either rectangle. Rectangles that only touch
// give TRUE and a result of zero width or height.
BOOL TMathRect::Intersect(TMathRect* r, TMathRect& out) {
    if (!r || !VisibleInRect(r)) return FALSE;
    r->Normalize();
    Bounds a = Normalized(*this);
    Bounds b = {r->Left(), r->Top(), r->Right(), r->Bottom()};
    out.SetBounds(std::max(a.l, b.l), std::max(a.t, b.t), std::min(a.r, b.r), std::min(a.b, b.b));
    return TRUE;
}

void TMathRect::Union(TMathRect* r, TMathRect& out) {
    if (!r) return;
    r->Normalize();
    Bounds a = Normalized(*this);
    // Only a shortcut: a reversed this fails the test, and the minima and maxima below then give
    // the same bounds.
    if (r->ContainedInRect(this)) {
        out.SetBounds(a.l, a.t, a.r, a.b);
        return;
    }
    Bounds b = {r->Left(), r->Top(), r->Right(), r->Bottom()};
    out.SetBounds(std::min(a.l, b.l), std::min(a.t, b.t), std::max(a.r, b.r), std::max(a.b, b.b));
}

void TMathRect::write(opstream& os) { os << origin << corner; }

// Each point is the rectangle's own: a point the stream names twice arrives
// as a copy, and a point the stream lacks is made at (0, 0).
void* TMathRect::read(ipstream& is) {
    TPoint* o = nullptr;
    TPoint* c = nullptr;
    is.readOwned(o);
    is.readOwned(c);
    // A point already held is replaced only when the stream brought another; otherwise it keeps
    // its values.
    if (o) {
        delete origin;
        origin = o;
    }
    if (c) {
        delete corner;
        corner = c;
    }
    if (!origin) origin = new TPoint(0, 0);
    if (!corner) corner = new TPoint(0, 0);
    return this;
}
