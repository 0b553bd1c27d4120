// The port's operations on labels, icons, bitmaps, printers, palettes and
// the clipboard.  The classes they serve (labels, icons, bitmaps, pictures,
// the printer and the graphics window) bring their halves with them; until
// then these draw nothing, transfer nothing and answer 0.
#include <algorithm>

#include "port.h"
#include "space.h"
#include "tools.h"

BOOL TPort::ToClipboard(TGraphic*) { return 0; }
BOOL TPort::FromClipboard(TGraphSpace&, TPicture&) { return 0; }
BOOL TPort::FromClipboard(TBitmap&) { return 0; }
BOOL TPort::FromClipboard(TLabel&) { return 0; }

BOOL TPort::Associate(TLogBitmap* b) {
    if (!b) return 0;
    return 0;
}

BOOL TPort::Associate(TGPrinter* p) {
    if (!p) return 0;
    return 0;
}

void TPort::DissociateBitmap() {
    if (kind != pkBitmap) return;
    Cleanup();
    hdc = 0;
    pAssociated = nullptr;
    kind = pkNone;
}

void TPort::DissociatePrinter() {
    if (kind != pkPrinter) return;
    Cleanup();
    hdc = 0;
    pAssociated = nullptr;
    kind = pkNone;
    if (space) space->Recalculate();
}

void TPort::DrawBitmap(TBitmap*) {}
void TPort::DrawGIcon(TIcon*) {}
void TPort::DrawText(TLabel*) {}
void TPort::InvalidateText(TLabel*, int16_t) {}
void TPort::FixText(TLabel*) {}
void TPort::SnapShot(TMathRect*, TBitmap&) {}
void TPort::Scroll(TPoint*, TGWindow*, TMathRect&) {}

// Entries beyond the palette are not animated.
void TPort::AnimateGPalette(TPalette* p, int16_t index, int16_t start, int16_t count) {
    if (!p || !palette || !hPhysPalette) return;
    LOGPALETTE* entries = p->Physical();
    if (!entries || index < 0 || index >= entries->palNumEntries || count <= 0) return;
    int16_t n = int16_t(std::min<int>(count, entries->palNumEntries - index));
    AnimatePalette(hPhysPalette, UINT(start), UINT(n), entries->palPalEntry + index);
}
