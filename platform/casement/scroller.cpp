// Scrollers.  Positions and ranges are 32-bit; the scroll bars take 16 bits,
// so a longer range is scaled onto them.
#include "scroller.h"

#include <algorithm>

#include "window.h"

// Keeps a window's scroll position in logical units and turns scroll-bar requests, mouse dragging
// and range changes into movement of its contents. These paths meet in ScrollTo, which limits the
// position, shifts or repaints the window and updates the bars through EndView. Painting then
// relies on BeginView to move the origin by the stored position. Positions, ranges, lines and
// pages are counted in units, and XUnit and YUnit give the pixels in one unit.
SMARTHEAP_CLASS_NEW_IMPL(TScroller)

namespace {

const int32_t kMaxBarRange = 32767;

// Values out of range stop at the limit instead of wrapping: 40000 becomes 32767.
int16_t Narrow(int64_t v) { return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

// A step of distance / 10 lines, at least one line and at most one page; a
// page shorter than a line gives the line.
int32_t Step(int32_t distance, int16_t line, int16_t page) {
    // The division comes first and drops the remainder: 35 pixels with a line of 2 and a page of
    // 20 give 3 * 2 = 6, while 5 pixels give 0 and are raised to the line. The line limit comes
    // last so that it wins over a short page.
    int32_t step = distance / 10 * line;
    if (step > page) step = page;
    if (step < line) step = line;
    return step;
}

} // namespace

TScroller::TScroller(TWindow* TheWindow, int16_t TheXUnit, int16_t TheYUnit, int32_t TheXRange,
                     int32_t TheYRange)
    : Window(TheWindow), XPos(0), YPos(0), XRange(TheXRange), YRange(TheYRange), XUnit(TheXUnit),
      YUnit(TheYUnit), XLine(1), YLine(1), XPage(1), YPage(1), AutoMode(TRUE), TrackMode(TRUE),
      AutoOrg(TRUE), HasHSBar(FALSE), HasVSBar(FALSE) {
    if (Window) {
        // The bars are noted from the style at construction; a style changed afterwards is not
        // seen here.
        HasHSBar = (Window->Attr.Style & WS_HSCROLL) != 0;
        HasVSBar = (Window->Attr.Style & WS_VSCROLL) != 0;
    }
}

TScroller::TScroller(StreamableInit) : TScroller(nullptr, 1, 1, 0, 0) {}

TScroller::~TScroller() {
    // The window's pointer is cleared only if it still names this scroller, so a replacement stays
    // connected.
    if (Window && Window->Scroller == this) Window->Scroller = nullptr;
}

void TScroller::SetUnits(int16_t TheXUnit, int16_t TheYUnit) {
    XUnit = TheXUnit;
    YUnit = TheYUnit;
    SetPageSize();
}

void TScroller::SetPageSize() {
    if (!Window || !Window->HWindow) return;
    RECT r;
    GetClientRect(Window->HWindow, &r);
    // The page is the number of whole units that fit: 645 pixels at 8 per unit give 80. A unit of
    // zero or less keeps the old page and avoids the division.
    if (XUnit > 0) XPage = int16_t(std::max(1, (r.right - r.left) / XUnit));
    if (YUnit > 0) YPage = int16_t(std::max(1, (r.bottom - r.top) / YUnit));
}

int16_t TScroller::XScrollValue(int32_t ARangeUnit) const {
    if (XRange <= kMaxBarRange) return Narrow(ARangeUnit);
    // With a range of 100000, position 50000 becomes 50000 * 32767 / 100000 = 16383. The product
    // is taken in 64 bits because it can exceed 32.
    return Narrow(int32_t(int64_t(ARangeUnit) * kMaxBarRange / XRange));
}

int16_t TScroller::YScrollValue(int32_t ARangeUnit) const {
    if (YRange <= kMaxBarRange) return Narrow(ARangeUnit);
    return Narrow(int32_t(int64_t(ARangeUnit) * kMaxBarRange / YRange));
}

int32_t TScroller::XRangeValue(int16_t AScrollUnit) const {
    if (XRange <= kMaxBarRange) return AScrollUnit;
    // The way back is not exact once scaled: with a range of 100000, bar value 16383 gives 49998,
    // not 50000.
    return int32_t(int64_t(AScrollUnit) * XRange / kMaxBarRange);
}

int32_t TScroller::YRangeValue(int16_t AScrollUnit) const {
    if (YRange <= kMaxBarRange) return AScrollUnit;
    return int32_t(int64_t(AScrollUnit) * YRange / kMaxBarRange);
}

void TScroller::SetSBarRange() {
    if (!Window || !Window->HWindow) return;
    if (HasHSBar)
        SetScrollRange(Window->HWindow, SB_HORZ, 0, std::max<int16_t>(0, XScrollValue(XRange)),
                       FALSE);
    if (HasVSBar)
        SetScrollRange(Window->HWindow, SB_VERT, 0, std::max<int16_t>(0, YScrollValue(YRange)),
                       FALSE);
    // The ranges were set without redrawing; EndView sets the positions and draws the bars once.
    EndView();
}

void TScroller::SetRange(int32_t TheXRange, int32_t TheYRange) {
    XRange = std::max<int32_t>(0, TheXRange);
    YRange = std::max<int32_t>(0, TheYRange);
    SetSBarRange();
    // Scrolling to the present position pulls it into a range that became shorter: position 80
    // with a new range of 50 moves to 50.
    ScrollTo(XPos, YPos);
}

void TScroller::BeginView(HDC PaintDC, PAINTSTRUCT&) {
    if (!AutoOrg) return;
    // Moves the origin opposite to the scroll position, so painting code can use document
    // coordinates. Position 10 with a unit of 8 gives an origin of -80.
    SetViewportOrg(PaintDC, Narrow(-int64_t(XPos) * XUnit), Narrow(-int64_t(YPos) * YUnit));
}

void TScroller::EndView() {
    if (!Window || !Window->HWindow) return;
    if (HasHSBar) SetScrollPos(Window->HWindow, SB_HORZ, XScrollValue(XPos), TRUE);
    if (HasVSBar) SetScrollPos(Window->HWindow, SB_VERT, YScrollValue(YPos), TRUE);
}

void TScroller::VScroll(WORD ScrollRequest, int16_t ThumbPos) {
    switch (ScrollRequest) {
    case SB_LINEDOWN:
        ScrollBy(0, YLine);
        break;
    case SB_LINEUP:
        ScrollBy(0, -YLine);
        break;
    case SB_PAGEDOWN:
        ScrollBy(0, YPage);
        break;
    case SB_PAGEUP:
        ScrollBy(0, -YPage);
        break;
    case SB_TOP:
        ScrollTo(XPos, 0);
        break;
    case SB_BOTTOM:
        ScrollTo(XPos, YRange);
        break;
    case SB_THUMBPOSITION:
        // TrackMode decides which of the two thumb messages counts, so a drag is followed either
        // as it happens or at its end. The thumb value is in bar units and must be scaled back.
        if (!TrackMode) ScrollTo(XPos, YRangeValue(ThumbPos));
        break;
    case SB_THUMBTRACK:
        if (TrackMode) ScrollTo(XPos, YRangeValue(ThumbPos));
        break;
    default:
        break;
    }
}

// The vertical names serve here too, because the horizontal request codes have the same values.
void TScroller::HScroll(WORD ScrollRequest, int16_t ThumbPos) {
    switch (ScrollRequest) {
    case SB_LINEDOWN:
        ScrollBy(XLine, 0);
        break;
    case SB_LINEUP:
        ScrollBy(-XLine, 0);
        break;
    case SB_PAGEDOWN:
        ScrollBy(XPage, 0);
        break;
    case SB_PAGEUP:
        ScrollBy(-XPage, 0);
        break;
    case SB_TOP:
        ScrollTo(0, YPos);
        break;
    case SB_BOTTOM:
        ScrollTo(XRange, YPos);
        break;
    case SB_THUMBPOSITION:
        if (!TrackMode) ScrollTo(XRangeValue(ThumbPos), YPos);
        break;
    case SB_THUMBTRACK:
        if (TrackMode) ScrollTo(XRangeValue(ThumbPos), YPos);
        break;
    default:
        break;
    }
}

void TScroller::ScrollTo(int32_t X, int32_t Y) {
    if (!Window || !Window->HWindow) return;
    int32_t x = std::clamp<int32_t>(X, 0, std::max<int32_t>(0, XRange));
    int32_t y = std::clamp<int32_t>(Y, 0, std::max<int32_t>(0, YRange));
    if (x == XPos && y == YPos) return;
    // Old position minus new gives the direction in which the contents move: from 10 to 13 at 8
    // pixels per unit is -24, a shift to the left.
    int64_t dx = (int64_t(XPos) - x) * XUnit, dy = (int64_t(YPos) - y) * YUnit;
    // Stored before the window is shifted and updated, since the repaint takes its origin from
    // these fields.
    XPos = x;
    YPos = y;
    // Shifting the existing pixels works only when the origin follows the position and the
    // distance fits 16 bits; otherwise the whole window is redrawn.
    if (AutoOrg && dx >= INT16_MIN && dx <= INT16_MAX && dy >= INT16_MIN && dy <= INT16_MAX)
        ScrollWindow(Window->HWindow, int(dx), int(dy), nullptr, nullptr);
    else
        InvalidateRect(Window->HWindow, nullptr, TRUE);
    EndView();
    UpdateWindow(Window->HWindow);
}

void TScroller::ScrollBy(int32_t Dx, int32_t Dy) { ScrollTo(XPos + Dx, YPos + Dy); }

void TScroller::AutoScroll() {
    if (!AutoMode || !Window || !Window->HWindow) return;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(Window->HWindow, &p);
    RECT r;
    GetClientRect(Window->HWindow, &r);
    int32_t dx = 0, dy = 0;
    // The distance outside the client area sets the speed. A pointer inside leaves both steps at
    // zero, and ScrollTo then returns without painting.
    if (p.y < 0)
        dy = -Step(-p.y, YLine, YPage);
    else if (p.y > r.bottom)
        dy = Step(p.y - r.bottom, YLine, YPage);
    if (p.x < 0)
        dx = -Step(-p.x, XLine, XPage);
    else if (p.x > r.right)
        dx = Step(p.x - r.right, XLine, XPage);
    ScrollBy(dx, dy);
}

BOOL TScroller::IsVisibleRect(int32_t X, int32_t Y, int16_t XExt, int16_t YExt) {
    // The near edges count as visible and the far ones do not: at position 10 with a page of 20, a
    // rectangle from 5 with extent 5 passes, but one starting at 30 fails.
    return X + XExt >= XPos && Y + YExt >= YPos && X < XPos + XPage && Y < YPos + YPage;
}

void TScroller::write(opstream& os) {
    os << XPos << YPos << XRange << YRange << XUnit << YUnit << XLine << YLine << XPage << YPage
       << AutoMode << TrackMode << AutoOrg << HasHSBar << HasVSBar;
}

void* TScroller::read(ipstream& is) {
    is >> XPos >> YPos >> XRange >> YRange >> XUnit >> YUnit >> XLine >> YLine >> XPage >> YPage >>
        AutoMode >> TrackMode >> AutoOrg >> HasHSBar >> HasVSBar;
    // The window link is not part of the stream. Until it is set again, scrolling and the bar
    // updates do nothing.
    Window = nullptr;
    return this;
}
