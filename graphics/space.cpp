// Coordinate spaces: construction, settings, the display rectangle's
// derivation, conversions and the stored form.
#include "space.h"

#include "spacemap.h"
#include "spacemath.h"

using spacemath::Div;
using spacemath::Height;
using spacemath::MulDivRound;
using spacemath::RoundTenth;
using spacemath::Width;

SMARTHEAP_CLASS_NEW_IMPL(TGraphSpace)

static TStreamableClass RegTGraphSpace("TGraphSpace", TGraphSpace::build,
                                       StreamableDelta<TGraphSpace>());

namespace {

// Both overloads give the caller an object of its own, so a space never shares its parts with the
// standard space they come from.
TMathRect* CopyOf(TMathRect* r) { return r ? r->Copy() : new TMathRect(0, 0, 0, 0); }
TPoint* CopyOf(TPoint* p, int16_t x, int16_t y) { return p ? p->Copy() : new TPoint(x, y); }

int16_t Abs16(int16_t v) { return int16_t(v < 0 ? -v : v); }

// To the nearest multiple of g, halves away from zero; computed wider so a
// point near the edge of the world snaps to the nearest multiple that fits.
int16_t Snap(int16_t v, int16_t g) {
    if (g == 0) return v;
    // Half a step is added away from zero and the remainder cut off: for v = -7 and g = 5, t is
    // -9, t % g is -4 and r is -5.
    int32_t t = int32_t(v) + (v < 0 ? -1 : 1) * (int32_t(g) / 2);
    int32_t r = t - t % g;
    int32_t step = g < 0 ? -int32_t(g) : int32_t(g);
    // Rounding up can pass the 16-bit range: v = 32767 with g = 100 gives 32800, which one step
    // back turns into 32700.
    while (r > INT16_MAX)
        r -= step;
    while (r < INT16_MIN)
        r += step;
    return int16_t(r);
}

// Takes over a part read from a stream in place of the one held.
template <class T> void Replace(T*& held, T* read) {
    if (!read) return;
    delete held;
    held = read;
}

} // namespace

TGraphSpace::TGraphSpace(TUnits u, int16_t sub)
    : world(nullptr), mapping(nullptr), display(nullptr), units(u), n(sub), aspectLock(1),
      zoom(nullptr), grid(nullptr), bRecalc(0) {
    // Standard looks at units, which the initialisers have already set to u. The standard space
    // supplies everything but n, which stays the sub passed in.
    if (TGraphSpace* s = Standard()) {
        world = CopyOf(s->world);
        mapping = CopyOf(s->mapping);
        display = CopyOf(s->display);
        zoom = CopyOf(s->zoom, 100, 100);
        grid = CopyOf(s->grid, 0, 0);
        units = s->units;
        aspectLock = s->aspectLock;
    } else {
        MakeMissingParts();
    }
}

TGraphSpace::TGraphSpace(StreamableInit)
    : world(nullptr), mapping(nullptr), display(nullptr), units(uNone), n(0), aspectLock(1),
      zoom(nullptr), grid(nullptr), bRecalc(0) {}

TStreamable* TGraphSpace::build() { return new TGraphSpace(streamableInit); }

TGraphSpace::~TGraphSpace() {
    delete world;
    delete mapping;
    delete display;
    delete zoom;
    delete grid;
}

// Fills only what is null. A zoom of 100 is neutral, as SetZoomLevel scales nothing at that value.
void TGraphSpace::MakeMissingParts() {
    if (!world) world = new TMathRect(0, 0, 0, 0);
    if (!mapping) mapping = new TMathRect(0, 0, 0, 0);
    if (!display) display = new TMathRect(0, 0, 0, 0);
    if (!zoom) zoom = new TPoint(100, 100);
    if (!grid) grid = new TPoint(0, 0);
}

// The range test guards the table index, because units may have come from a stream. Callers have
// to cope with null.
TGraphSpace* TGraphSpace::Standard() const {
    return units >= uInches && units <= uPixels ? StdSpaces[units] : nullptr;
}

TGraphSpace* TGraphSpace::Copy() {
    TGraphSpace* s = new TGraphSpace(units, n);
    if (s) s->CopyFrom(this);
    return s;
}

// Values are copied part by part and no pointer is shared. A part the source lacks leaves the one
// held here, and bRecalc comes along so that a pending recalculation is not lost.
void TGraphSpace::CopyFrom(TGraphSpace* s) {
    if (!s || s == this) return;
    auto rect = [](TMathRect*& to, TMathRect* from) {
        if (!from) return;
        if (to)
            to->CopyFrom(from);
        else
            to = from->Copy();
    };
    auto point = [](TPoint*& to, TPoint* from) {
        if (!from) return;
        if (to)
            to->CopyFrom(from);
        else
            to = from->Copy();
    };
    rect(world, s->world);
    rect(mapping, s->mapping);
    rect(display, s->display);
    point(zoom, s->zoom);
    point(grid, s->grid);
    aspectLock = s->aspectLock;
    units = s->units;
    n = s->n;
    bRecalc = s->bRecalc;
}

// Only marks the display rectangle as out of date; WorldToDisplay and DisplayToWorld derive it
// anew when they next need it.
void TGraphSpace::SetUnits(TUnits u, int16_t sub) {
    units = u;
    n = sub;
    bRecalc = 1;
}

void TGraphSpace::SetWorldRect(TMathRect* r) {
    if (!r) return;
    if (world)
        world->CopyFrom(r);
    else
        world = r->Copy();
    bRecalc = 1;
}

void TGraphSpace::SetMappingRect(TMathRect* r) {
    if (!r) return;
    if (mapping)
        mapping->CopyFrom(r);
    else
        mapping = r->Copy();
    bRecalc = 1;
}

void TGraphSpace::SetAspectLock(TAspectLock a) {
    bRecalc = a != aspectLock;
    aspectLock = a;
}

// Derives the display rectangle from the size of the mapping rectangle, converted to the screen.
// An aspectLock of 0 means locked, and zx then serves both directions.
void TGraphSpace::SetZoomLevel(int16_t zx, int16_t zy) {
    TPoint t(int16_t(Width(mapping)), int16_t(Height(mapping)));
    if (zoom) zoom->SetXY(zx, aspectLock == 0 ? zx : zy);
    WorldToScreen(&t, t);
    if (display) {
        display->SetBounds(0, 0, t.x, t.y);
        // The aspect is fixed on the unzoomed size, before the percentages apply. Adding 50 rounds
        // to the nearest: a right edge of 333 at 150 percent gives (49950 + 50) / 100 = 500.
        FixAspect();
        if (zoom && zoom->x != 100)
            display->SetRight(int16_t((int64_t(display->Right()) * zoom->x + 50) / 100));
        if (zoom && zoom->y != 100)
            display->SetBottom(int16_t((int64_t(display->Bottom()) * zoom->y + 50) / 100));
    }
    bRecalc = 0;
}

void TGraphSpace::Recalculate() {
    SetZoomLevel(zoom ? zoom->x : 100, zoom ? zoom->y : 100);
    bRecalc = 0;
}

void TGraphSpace::FixAspect() {
    if (aspectLock != 0 || !display) return;
    int64_t dw = Width(display), dh = Height(display);
    int64_t mw = Width(mapping), mh = Height(mapping);
    // The shorter side of the display is kept and the longer one follows from the mapping's
    // proportions. A mapping of 200 by 100 and a display of 90 by 40 keep the height of 40 and
    // give a width of 80.
    if (dh > dw)
        dh = (MulDivRound(mh, dw * 10, mw) + 5) / 10;
    else
        dw = (MulDivRound(mw, dh * 10, mh) + 5) / 10;
    // The correction works as a percentage, 100 being neutral: with a at 110, a height of 40 in a
    // wider display becomes (4400 + 50) / 100 = 44.
    int64_t a = AspectCorr();
    if (dh > dw)
        dw = (MulDivRound(dw, 1000, a) + 5) / 10;
    else
        dh = (dh * a + 50) / 100;
    display->SetBounds(display->Left(), display->Top(), int16_t(display->Left() + dw),
                       int16_t(display->Top() + dh));
}

// Works the other way round from SetZoomLevel: the display is given and the zoom follows from it.
void TGraphSpace::FitToRectangle(TMathRect* r) {
    if (!r) return;
    if (display)
        display->CopyFrom(r);
    else
        display = r->Copy();
    FixAspect();
    TPoint t(int16_t(Width(mapping)), int16_t(Height(mapping)));
    WorldToScreen(&t, t);
    // The zoom is the display size as a percentage of the unzoomed size, cut to a whole number:
    // 200 against 400 gives 50. A zero size gives 0 and avoids the division.
    if (zoom)
        zoom->SetXY(int16_t(t.x ? Width(display) * 100 / t.x : 0),
                    int16_t(t.y ? Height(display) * 100 / t.y : 0));
}

void TGraphSpace::MoveMappingRect(TPoint* p) {
    // No recalculation is asked for: the display depends on the mapping's width and height, while
    // the conversions read its left and top directly.
    if (p && mapping) mapping->PositionAt(p);
}

// Height comes before width. The sizes run in the direction of the world's axes: if the world's
// top is 1000 and its bottom 0, a mapping top of 900 with height 200 gives a bottom of 700.
void TGraphSpace::ResizeMappingRect(int16_t height, int16_t width) {
    if (mapping)
        mapping->SetBounds(mapping->Left(), mapping->Top(),
                           int16_t(mapping->Left() + width * XDir()),
                           int16_t(mapping->Top() + height * YDir()));
    bRecalc = 1;
}

void TGraphSpace::SetGrid(TPoint* g) {
    if (!grid) grid = new TPoint(0, 0);
    // A null g sets the grid to 0, which turns snapping off.
    if (grid) grid->SetXY(g ? Abs16(g->x) : 0, g ? Abs16(g->y) : 0);
}

void TGraphSpace::SnapToGrid(TPoint& p) {
    if (grid) p.SetXY(Snap(p.x, grid->x), Snap(p.y, grid->y));
}

// 1 if the axis runs from low to high, otherwise -1, which includes a missing world or one without
// extent.
int16_t TGraphSpace::XDir() { return world && world->Right() > world->Left() ? 1 : -1; }
int16_t TGraphSpace::YDir() { return world && world->Bottom() > world->Top() ? 1 : -1; }

// The four tests follow the direction of the axis, and a point on the edge is not outside. In a
// world from 100 at the left to 0 at the right, 120 is left of it.
BOOL TGraphSpace::LeftOfWorld(int16_t x) {
    if (!world) return FALSE;
    return XDir() > 0 ? x < world->Left() : x > world->Left();
}

BOOL TGraphSpace::RightOfWorld(int16_t x) {
    if (!world) return FALSE;
    return XDir() > 0 ? x > world->Right() : x < world->Right();
}

BOOL TGraphSpace::AboveWorld(int16_t y) {
    if (!world) return FALSE;
    return YDir() > 0 ? y < world->Top() : y > world->Top();
}

BOOL TGraphSpace::BelowWorld(int16_t y) {
    if (!world) return FALSE;
    return YDir() > 0 ? y > world->Bottom() : y < world->Bottom();
}

int16_t TGraphSpace::ConvertHeight(int16_t v, TGraphSpace* other) {
    int64_t b = other ? Div(int64_t(v) * Height(other->world) * 10, Height(world)) : 0;
    return int16_t((b + 5) / 10);
}

int16_t TGraphSpace::ConvertWidth(int16_t v, TGraphSpace* other) {
    int64_t b = other ? Div(int64_t(v) * Width(other->world) * 10, Width(world)) : 0;
    return int16_t((b + 5) / 10);
}

// Goes through screen coordinates, the common ground of two spaces with different units. If p or
// other is null, out is left untouched.
void TGraphSpace::ConvertPoint(TPoint* p, TGraphSpace* other, TPoint& out) {
    if (!p || !other) return;
    TPoint t(p->x, p->y);
    WorldToScreen(&t, t);
    other->ScreenToWorld(&t, out);
}

void TGraphSpace::WorldToDisplay(TPoint* p, TPoint& out) {
    if (!p) return;
    if (bRecalc) Recalculate();
    // Measured from the mapping's corner, which lands on display 0. With the mapping's left at
    // 100, widths of 200 and 400 and XDir at 1, x = 150 gives 50 * 400 / 200 = 100.
    int16_t dx = int16_t(p->x - (mapping ? mapping->Left() : 0));
    int16_t dy = int16_t(p->y - (mapping ? mapping->Top() : 0));
    int64_t x = RoundTenth(Div(int64_t(dx) * Width(display) * 10, Width(mapping)));
    int64_t y = RoundTenth(Div(int64_t(dy) * Height(display) * 10, Height(mapping)));
    out.SetXY(int16_t(x * XDir()), int16_t(y * YDir()));
}

// The inverse of WorldToDisplay: the direction is applied before the mapping's corner is added
// back.
void TGraphSpace::DisplayToWorld(TPoint* p, TPoint& out) {
    if (!p) return;
    if (bRecalc) Recalculate();
    int64_t x = RoundTenth(Div(int64_t(p->x) * Width(mapping) * 10, Width(display)));
    int64_t y = RoundTenth(Div(int64_t(p->y) * Height(mapping) * 10, Height(display)));
    out.SetXY(int16_t(x * XDir() + (mapping ? mapping->Left() : 0)),
              int16_t(y * YDir() + (mapping ? mapping->Top() : 0)));
}

// Through the standard space of the units, which knows the device; a space
// without one (units 0, or units from a file that name none) converts
// nothing.
void TGraphSpace::WorldToScreen(TPoint* p, TPoint& out) {
    if (!p) return;
    TGraphSpace* s = Standard();
    if (!s) {
        out.SetXY(p->x, p->y);
        return;
    }
    // Both results are worked out before out is set, so p and out may be the same point, as in
    // SetZoomLevel. With a standard world 100 wide, its display 400 wide, its n 1 and this n 2, an
    // x of 30 gives 600 tenths, which is 60.
    int64_t x =
        MulDivRound(int64_t(p->x) * Width(s->display), int64_t(s->n) * 10, Width(s->world) * n);
    int64_t y =
        MulDivRound(int64_t(p->y) * Height(s->display), int64_t(s->n) * 10, Height(s->world) * n);
    out.SetXY(int16_t(RoundTenth(x)), int16_t(RoundTenth(y)));
}

void TGraphSpace::ScreenToWorld(TPoint* p, TPoint& out) {
    if (!p) return;
    TGraphSpace* s = Standard();
    if (!s) {
        out.SetXY(p->x, p->y);
        return;
    }
    int64_t x =
        MulDivRound(int64_t(p->x) * Width(s->world), int64_t(n) * 10, Width(s->display) * s->n);
    int64_t y =
        MulDivRound(int64_t(p->y) * Height(s->world), int64_t(n) * 10, Height(s->display) * s->n);
    out.SetXY(int16_t(RoundTenth(x)), int16_t(RoundTenth(y)));
}

// The display rectangle is not stored, since read derives it from the other parts.
void TGraphSpace::write(opstream& os) {
    os << units << n;
    os << static_cast<TStreamable*>(world) << static_cast<TStreamable*>(mapping);
    os << aspectLock;
    os << static_cast<TStreamable*>(zoom) << static_cast<TStreamable*>(grid);
}

void* TGraphSpace::read(ipstream& is) {
    // Everything is read into locals first, and the members change only after the last part has
    // been taken from the stream.
    TUnits u = units;
    int16_t sub = n;
    TAspectLock a = aspectLock;
    TMathRect* w = nullptr;
    TMathRect* m = nullptr;
    TPoint* z = nullptr;
    TPoint* g = nullptr;
    is >> u >> sub;
    is.readOwned(w);
    is.readOwned(m);
    is >> a;
    // A zoom is a percentage, not a length: it stays as stored.
    BOOL convert = TSpaceMap::bConvert;
    // bConvert is common to all spaces, so its former value is put back straight after the zoom;
    // the grid is a length and is read under the setting that applied before.
    TSpaceMap::bConvert = FALSE;
    is.readOwned(z);
    TSpaceMap::bConvert = convert;
    is.readOwned(g);

    units = u;
    n = sub;
    aspectLock = a;
    Replace(world, w);
    Replace(mapping, m);
    Replace(zoom, z);
    Replace(grid, g);
    delete display;
    display = new TMathRect(0, 0, 0, 0);
    // Has to come before Recalculate, which writes through the zoom and needs the mapping's size,
    // either of which the stream may have given as null.
    MakeMissingParts();
    Recalculate();
    return this;
}
