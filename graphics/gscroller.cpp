// The scroller of a graphics window: positions in scroll units of the
// window's world, scrolled through the window's port.
#include <algorithm>

#include "gwindow.h"
#include "mathrect.h"
#include "point.h"
#include "space.h"

SMARTHEAP_CLASS_NEW_IMPL(TGScroller)

static TStreamableClass RegTGScroller("TGScroller", TGScroller::build,
                                      StreamableDelta<TGScroller>());

TGScroller::TGScroller(TWindow* window, int16_t xUnit, int16_t yUnit, int32_t xRange,
                       int32_t yRange)
    : TScroller(window, xUnit, yUnit, xRange, yRange) {}

TGScroller::TGScroller(StreamableInit) : TGScroller(nullptr, 1, 1, 0, 0) {}

TStreamable* TGScroller::build() { return new TGScroller(streamableInit); }

// Gives null without a window or with one that is not a graphics window; the methods below then do
// nothing.
TGWindow* TGScroller::GWindow() const { return dynamic_cast<TGWindow*>(Window); }

// Converts both corners in place. Without a space, pixels stand for world units. The window must
// not be null.
void TGScroller::WorldDisplayRect(TGWindow* w, TMathRect& r) {
    w->GetDisplayRect(r);
    if (!w->space || !r.origin || !r.corner) return;
    w->space->DisplayToWorld(r.origin, *r.origin);
    w->space->DisplayToWorld(r.corner, *r.corner);
}

void TGScroller::SetPageSize() {
    TGWindow* w = GWindow();
    if (!w) return;
    TMathRect r(0, 0, 0, 0);
    WorldDisplayRect(w, r);
    // Unsigned, so an extent above 32767 that wrapped to a negative number still counts in full.
    uint16_t width = uint16_t(r.Width()), height = uint16_t(r.Height());
    if (!width || !height || XUnit <= 0 || YUnit <= 0) return;
    // A page is one unit less than what fits, so consecutive pages overlap. Width 639 with XUnit 8
    // gives 640 / 8 - 1 = 79.
    XPage = int16_t(uint16_t(width + 1) / uint16_t(XUnit) - 1);
    YPage = int16_t(uint16_t(height + 1) / uint16_t(YUnit) - 1);
}

void TGScroller::ScrollTo(int32_t x, int32_t y) {
    TGWindow* w = GWindow();
    if (!w) return;
    // The lower limit is applied last, so a negative range gives position 0.
    x = std::max<int32_t>(0, std::min(x, XRange));
    y = std::max<int32_t>(0, std::min(y, YRange));
    if (x == XPos && y == YPos) return;
    // The offset is the new absolute position in world units, not the distance moved: unit 8 at
    // position 10 gives 80.
    TPoint offset(int16_t(XUnit * x), int16_t(YUnit * y));
    w->Scroll(&offset);
    int32_t oldX = XPos, oldY = YPos;
    XPos = x;
    YPos = y;
    // The position is kept even before the window exists; only painting needs the handle.
    if (!w->HWindow) return;
    // What a small move uncovers is painted at once; a long jump repaints all.
    if (std::abs(oldY - y) < YPage && std::abs(oldX - x) < XPage)
        UpdateWindow(w->HWindow);
    else
        InvalidateRect(w->HWindow, nullptr, TRUE);
}

namespace {

// One line a call at least, one page at most, in 16-bit steps.
int16_t Below(int16_t distance, int16_t line, int16_t page) {
    int16_t step = int16_t(int16_t(distance / 10) * line);
    if (step > page) step = page;
    if (step < line) step = line;
    return step;
}

int16_t Above(int16_t distance, int16_t line, int16_t page) {
    int16_t step = int16_t(int16_t(distance / 10) * line);
    if (step < -page) step = int16_t(-page);
    if (step > -line) step = int16_t(-line);
    return step;
}

} // namespace

void TGScroller::AutoScroll() {
    if (!AutoMode) return;
    TGWindow* w = GWindow();
    if (!w) return;
    TPoint p(0, 0);
    w->GetGCursorPos(p);
    TMathRect r(0, 0, 0, 0);
    // The cursor position is in world units too, so the two can be compared directly.
    WorldDisplayRect(w, r);
    int16_t dx = 0, dy = 0;
    if (p.y < r.Top())
        dy = Above(int16_t(p.y - r.Top()), YLine, YPage);
    else if (p.y > r.Bottom())
        dy = Below(int16_t(p.y - r.Bottom()), YLine, YPage);
    if (p.x < r.Left())
        dx = Above(int16_t(p.x - r.Left()), XLine, XPage);
    else if (p.x > r.Right())
        dx = Below(int16_t(p.x - r.Right()), XLine, XPage);
    // Needs no check at the ends of the range, because ScrollTo clamps. With the cursor inside,
    // both steps are 0 and an unchanged position returns at once.
    ScrollTo(XPos + dx, YPos + dy);
}
