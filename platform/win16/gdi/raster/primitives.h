// The pixels that shapes cover, as regions in device coordinates, with the
// platform's conventions: rectangles and ellipses stay inside their box
// with right and bottom edges left out; a line leaves out its end point;
// polygon pixels are those whose centre lies inside.
#pragma once

#include <cstdint>
#include <vector>

#include "bands.h"

namespace win16::detail {

struct Pt {
    int32_t x, y;
};

// Each takes an optional limit: only rows (and line pixels) inside it are
// worked out, so that a shape far larger than any surface costs no more
// than the surface.

// The ellipse inside the box; empty when the box is flat.
Region EllipseArea(int32_t l, int32_t t, int32_t r, int32_t b, const Box* limit = nullptr);
// The rectangle with corners rounded by ellipses of w x h (clamped to the
// rectangle's size).
Region RoundRectArea(int32_t l, int32_t t, int32_t r, int32_t b, int32_t w, int32_t h,
                     const Box* limit = nullptr);
// ALTERNATE or WINDING.
Region PolygonArea(const Pt* pts, std::size_t n, int fillMode, const Box* limit = nullptr);
// The same with vertices in units of 1 / scale pixel.
Region PolygonAreaScaled(const Pt* pts, std::size_t n, int fillMode, int32_t scale,
                         const Box* limit = nullptr);
// The stroke of a pen of the given width (more than one pixel) from a to b:
// a band as wide as the pen with round ends.
Region WideLine(Pt a, Pt b, int32_t width, const Box* limit);

// The pixels of a one-pixel line, the end point left out, in drawing order.
void LinePixels(Pt from, Pt to, std::vector<Pt>& out, const Box* limit = nullptr);
// A round pen tip of the given width centred on (x, y).
void AddDisc(SpanSet& set, int32_t x, int32_t y, int32_t width, const Box* limit = nullptr);

// Whether a pixel lies in the sector swept counterclockwise (as seen on the
// screen) from the ray towards start to the ray towards end, about the
// centre of the box.  Rays that coincide sweep the whole turn.
class Sector {
public:
    Sector(int32_t l, int32_t t, int32_t r, int32_t b, Pt start, Pt end);
    bool Contains(int32_t x, int32_t y) const;
    // Where the start and end rays leave the ellipse of the box (pixels).
    Pt StartOnEllipse() const { return startOn_; }
    Pt EndOnEllipse() const { return endOn_; }
    // The pixel that holds the centre of the box.
    Pt Centre() const { return centre_; }

private:
    int64_t cx2_, cy2_; // doubled centre
    int64_t sx_, sy_;   // start ray, y upwards
    int64_t ex_, ey_;   // end ray
    int whole_;         // 1: the whole turn
    bool convex_;       // sweep below half a turn
    Pt startOn_, endOn_, centre_;
};

} // namespace win16::detail
