// The port on a graphics window: its context, paints and scrolling.
#include "gwindow.h"
#include "mathrect.h"
#include "point.h"
#include "port.h"
#include "space.h"

// A port on a printer stays there: the job's printer context serves every
// window while it runs.
BOOL TPort::Associate(TGWindow* w) {
    if (kind == pkPrinter) return 1;
    if (!w) return 0;
    Dissociate();
    HDC dc = w->AttachPort();
    if (!dc) return 0;
    pAssociated = w;
    hdc = dc;
    kind = pkWindow;
    Setup();
    return 1;
}

void TPort::DissociateWindow() {
    if (kind != pkWindow) return;
    Cleanup();
    if (auto* w = dynamic_cast<TGWindow*>(pAssociated)) w->DetachPort(hdc);
    hdc = 0;
    pAssociated = nullptr;
    kind = pkNone;
}

// Whatever the port was tied to before, it is tied to again after the
// paint, with the objects it had selected there.
void TPort::Paint(TGWindow* w) {
    if (!w) return;
    TPaintSave save;
    PaintBegin(w, save);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w->HWindow, &ps);
    if (dc) {
        if (w->Scroller) w->Scroller->BeginView(dc, ps);
        PaintOn(dc, ps.rcPaint);
        w->GPaint(this, updateRect);
        Cleanup();
    }
    EndPaint(w->HWindow, &ps);
    if (dc && w->Scroller) w->Scroller->EndView();
    PaintEnd(save);
}

void TPort::Scroll(TPoint* origin, TGWindow* w, TMathRect& mapping) {
    if (!origin || !w || !space || !space->mapping || !space->mapping->origin) return;
    TPoint old(space->mapping->origin->x, space->mapping->origin->y);
    space->MoveMappingRect(origin);
    TPoint d(0, 0);
    space->WorldToDisplay(&old, d);
    if (w->HWindow) ScrollWindow(w->HWindow, d.x, d.y, nullptr, nullptr);
    mapping.CopyFrom(space->mapping);
}
