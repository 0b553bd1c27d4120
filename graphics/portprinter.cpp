// The port on a printer.
#include "port.h"
#include "space.h"

BOOL TPort::Associate(TGPrinter* p) {
    if (!p) return 0;
    return 0;
}

void TPort::DissociatePrinter() {
    if (kind != pkPrinter) return;
    Cleanup();
    hdc = 0;
    pAssociated = nullptr;
    kind = pkNone;
    if (space) space->Recalculate();
}
