// The port on a graphics window: its context, paints and scrolling.
#include <windobj.h>

#include "mathrect.h"
#include "port.h"
#include "space.h"

// A port on a window gets its context from the graphics window, which draws
// its picture through the port when it paints; these come with that window.
BOOL TPort::Associate(TGWindow* w) {
    if (kind == pkPrinter) return 1;
    if (!w) return 0;
    return 0;
}

void TPort::DissociateWindow() {
    if (kind != pkWindow) return;
    Cleanup();
    hdc = 0;
    pAssociated = nullptr;
    kind = pkNone;
}

void TPort::Paint(TGWindow*) {}

void TPort::Scroll(TPoint*, TGWindow*, TMathRect&) {}
