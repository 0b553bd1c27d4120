// The port on a printer: it draws into the print job's context, and the
// standard spaces describe the printer while it is attached.
#include "port.h"
#include "printer.h"
#include "space.h"

BOOL TPort::Associate(TGPrinter* p) {
    if (!p) return 0;
    // Only DissociatePrinter lets a printer go.
    if (kind == pkPrinter) DissociatePrinter();
    Dissociate();
    HDC dc = p->AttachPort();
    if (!dc) return 0;
    pAssociated = p;
    hdc = dc;
    kind = pkPrinter;
    Setup();
    return 1;
}

void TPort::DissociatePrinter() {
    if (kind != pkPrinter) return;
    Cleanup();
    if (auto* p = static_cast<TGPrinter*>(pAssociated)) p->DetachPort(hdc);
    hdc = 0;
    pAssociated = nullptr;
    kind = pkNone;
    if (space) space->Recalculate();
}
