// Palette animation on the port's physical palette.
#include <algorithm>

#include "port.h"
#include "tools.h"

// Entries beyond the palette are not animated.
void TPort::AnimateGPalette(TPalette* p, int16_t index, int16_t start, int16_t count) {
    if (!p || !palette || !hPhysPalette) return;
    LOGPALETTE* entries = p->Physical();
    if (!entries || index < 0 || index >= entries->palNumEntries || count <= 0) return;
    int16_t n = int16_t(std::min<int>(count, entries->palNumEntries - index));
    AnimatePalette(hPhysPalette, UINT(start), UINT(n), entries->palPalEntry + index);
}
