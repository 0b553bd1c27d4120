// The integer arithmetic of the spaces.  Products are formed in 64 bits,
// so values that fit 32 bits come out as they always did and larger ones no
// longer wrap midway; a result is narrowed only where it is stored.
#pragma once

#include <cstdint>

#include "mathrect.h"

namespace spacemath {

// (a * b + c / 2) / c on magnitudes, halves rounding up, with the sign of
// a * b * c; a zero divisor gives 0.
inline int64_t MulDivRound(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return 0;
    bool negative = ((a < 0) != (b < 0)) != (c < 0);
    auto mag = [](int64_t v) { return v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v); };
    uint64_t ua = mag(a), ub = mag(b), uc = mag(c);
    unsigned __int128 q = ((unsigned __int128)ua * ub + uc / 2) / uc;
    int64_t r = q > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(q);
    return negative ? -r : r;
}

// v / 10, halves away from zero.
inline int64_t RoundTenth(int64_t v) { return v >= 0 ? (v + 5) / 10 : (v - 5) / 10; }

// a / b truncated toward zero; a zero divisor gives 0.
inline int64_t Div(int64_t a, int64_t b) { return b == 0 ? 0 : a / b; }

// A rectangle's width and height as the unsigned 16-bit values the
// arithmetic takes; a missing rectangle is empty.
inline int64_t Width(TMathRect* r) { return r ? uint16_t(r->Width()) : 0; }
inline int64_t Height(TMathRect* r) { return r ? uint16_t(r->Height()) : 0; }

} // namespace spacemath
