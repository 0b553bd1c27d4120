/*
 * Holds a pair of 16-bit coordinates, with the arithmetic, comparison and streaming that other
 * graphics code builds on. Changes made after construction go through the virtual SetXY. Where a
 * method takes another point by pointer, null means no change, or this point's own coordinate for
 * the minimum and maximum.
 */
#include "point.h"

#include "spacemap.h"

SMARTHEAP_CLASS_NEW_IMPL(TPoint)

static TStreamableClass RegTPoint("TPoint", TPoint::build, StreamableDelta<TPoint>());

TPoint::TPoint(int16_t ax, int16_t ay) : x(ax), y(ay) {}

TPoint::TPoint(StreamableInit) : x(0), y(0) {}

TStreamable* TPoint::build() { return new TPoint(streamableInit); }

int TPoint::isEqual(const Object& test) const {
    const TPoint* p = dynamic_cast<const TPoint*>(&test);
    return p && p->x == x && p->y == y;
}

void TPoint::SetXY(int16_t ax, int16_t ay) {
    x = ax;
    y = ay;
}

TPoint* TPoint::Copy() { return new TPoint(x, y); }

void TPoint::CopyFrom(TPoint* p) {
    if (p) SetXY(p->x, p->y);
}

void TPoint::AsPhysicalPoint(POINT& out) {
    out.x = x;
    out.y = y;
}

void TPoint::FromPhysicalPoint(POINT* p) {
    if (p) SetXY(p->x, p->y);
}

int16_t TPoint::MinX(TPoint* p) { return p && p->x < x ? p->x : x; }
int16_t TPoint::MinY(TPoint* p) { return p && p->y < y ? p->y : y; }
int16_t TPoint::MaxX(TPoint* p) { return p && p->x > x ? p->x : x; }
int16_t TPoint::MaxY(TPoint* p) { return p && p->y > y ? p->y : y; }

void TPoint::Add(TPoint* d) {
    if (d) SetXY(int16_t(x + d->x), int16_t(y + d->y));
}

void TPoint::OffsetFrom(TPoint* p, TPoint& out) {
    if (p) out.SetXY(int16_t(p->x - x), int16_t(p->y - y));
}

void TPoint::Scale(int16_t sx, int16_t sy) {
    // The product is formed in 32 bits: 300 at 150 percent passes through 45000, too large for
    // int16_t, before becoming 450.
    SetXY(int16_t(int32_t(x) * sx / 100), int16_t(int32_t(y) * sy / 100));
}

void TPoint::write(opstream& os) { os << x << y; }

void* TPoint::read(ipstream& is) {
    // Reading into locals keeps the old coordinates if the stream fails halfway.
    int16_t ax = x, ay = y;
    is >> ax >> ay;
    if (is.fail()) return this;
    if (TSpaceMap::bConvert) {
        TSpaceMap::ConvertWidth(ax, &ax);
        TSpaceMap::ConvertHeight(ay, &ay);
    }
    SetXY(ax, ay);
    return this;
}
