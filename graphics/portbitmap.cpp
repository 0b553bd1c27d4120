// The port's operations on bitmaps.
#include "port.h"

BOOL TPort::Associate(TLogBitmap* b) {
    if (!b) return 0;
    return 0;
}

void TPort::DissociateBitmap() {
    if (kind != pkBitmap) return;
    Cleanup();
    hdc = 0;
    pAssociated = nullptr;
    kind = pkNone;
}

void TPort::DrawBitmap(TBitmap*) {}
void TPort::SnapShot(TMathRect*, TBitmap&) {}
BOOL TPort::FromClipboard(TBitmap&) { return 0; }
