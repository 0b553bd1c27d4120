// Lengths between spaces, through hundredths of an inch.
#include <cmath>

#include "space.h"

namespace {

// A floating-point result as the platform's conversion to an integer keeps
// it: the fraction dropped, then the low 16 bits.
int16_t Trunc16(double v) {
    if (!std::isfinite(v)) return 0;
    double t = std::trunc(v);
    if (t >= 9.2e18 || t <= -9.2e18) return 0;
    return int16_t(int64_t(t));
}

} // namespace

extern "C" int16_t WINAPI SPACETOHI(TGraphSpace* s, int16_t v) {
    if (!s) return 1;
    switch (s->units) {
    case uInches:
        return int16_t(s->n ? int32_t(v) * 100 / s->n : 0);
    case uCentimeters:
        if (s->n == 0) return 0;
        return Trunc16(v * 100.0f / (s->n * 2.54) + 0.5);
    default:
        return 1;
    }
}

extern "C" int16_t WINAPI HITOSPACE(TGraphSpace* s, int16_t h) {
    if (!s) return 1;
    switch (s->units) {
    case uInches:
        return int16_t(int32_t(h) * s->n / 100);
    case uCentimeters:
        return Trunc16(h * 2.54 * s->n / 100.0);
    default:
        return 1;
    }
}

extern "C" int16_t WINAPI SPACETOSPACE(TGraphSpace* from, TGraphSpace* to, int16_t v) {
    return HITOSPACE(to, SPACETOHI(from, v));
}
