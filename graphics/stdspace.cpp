// The standard spaces: one per unit, built from the output device's size,
// through which every space of that unit reaches the device's pixels.
#include <windows.h>

#include "space.h"
#include "spacemath.h"

// InitStdSpaces replaces the table in two passes: it first gives each unit a world of the device's
// size, then fits each space to the whole screen. AspectCorr compares the pixel and inch worlds,
// and gives 100 while either is absent. The uNone slot stays null.
TGraphSpace* TGraphSpace::StdSpaces[6] = {};

void TGraphSpace::InitStdSpaces(TPoint* pixels, TPoint* millimetres) {
    if (!pixels || !millimetres) return;
    // 254 mm are 1000 hundredths of an inch, so 320 mm give 1259; at 72 points per inch that is
    // 906 points and 75 picas, each step truncated.
    int32_t hx = millimetres->x * 1000 / 254, hy = millimetres->y * 1000 / 254;
    int32_t px = hx * 72 / 100, py = hy * 72 / 100;
    const struct {
        TUnits units;
        int16_t n;
        int32_t x, y;
    } worlds[] = {
        {uPixels, 1, pixels->x, pixels->y},
        {uInches, 100, hx, hy},
        {uPoints, 1, px, py},
        {uPicas, 1, px / 12, py / 12},
        {uCentimeters, 10, millimetres->x, millimetres->y},
    };
    for (const auto& w : worlds) {
        delete StdSpaces[w.units];
        StdSpaces[w.units] = nullptr;
        TGraphSpace* s = new TGraphSpace(uNone, 1);
        if (!s) continue;
        s->SetUnits(w.units, w.n);
        TMathRect world(0, 0, int16_t(w.x), int16_t(w.y));
        s->SetWorldRect(&world);
        StdSpaces[w.units] = s;
    }
    TMathRect screen(0, 0, pixels->x, pixels->y);
    for (TUnits u = uInches; u <= uPixels; ++u) {
        TGraphSpace* s = StdSpaces[u];
        if (!s) continue;
        s->SetMappingRect(s->world);
        s->SetAspectLock(1);
        s->FitToRectangle(&screen);
    }
}

int16_t TGraphSpace::AspectCorr() {
    TGraphSpace* px = StdSpaces[uPixels];
    TGraphSpace* in = StdSpaces[uInches];
    if (!px || !in) return 100;
    using spacemath::Height;
    using spacemath::Width;
    // Inch world 1000 by 500 and pixel world 800 by 600 give 1500 tenths, so 150 percent.
    int64_t r = spacemath::MulDivRound(Width(in->world) * 1000, Height(px->world),
                                       Height(in->world) * Width(px->world));
    return int16_t((r + 5) / 10);
}
