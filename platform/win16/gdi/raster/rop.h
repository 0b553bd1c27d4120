// Binary (ROP2) and ternary (ROP3) raster operations on 24-bit pixels.
#pragma once

#include <cstdint>

namespace win16::detail {

constexpr uint32_t kRgbMask = 0x00FFFFFF;

// R2_BLACK .. R2_WHITE; any other code acts as R2_COPYPEN.
inline uint32_t Rop2(int code, uint32_t pen, uint32_t dst) {
    if (code < 1 || code > 16) code = 13;
    unsigned t = unsigned(code - 1); // bit (P << 1 | D) of the truth table
    uint32_t r = 0;
    if (t & 1) r |= ~pen & ~dst;
    if (t & 2) r |= ~pen & dst;
    if (t & 4) r |= pen & ~dst;
    if (t & 8) r |= pen & dst;
    return r & kRgbMask;
}

// The operation index (bits 16-23 of a raster-operation code): bit
// (P << 2 | S << 1 | D) of it is the result for those inputs.
inline uint32_t Rop3(uint8_t op, uint32_t pat, uint32_t src, uint32_t dst) {
    switch (op) {
    case 0x00:
        return 0;
    case 0xFF:
        return kRgbMask;
    case 0xCC:
        return src & kRgbMask;
    case 0xF0:
        return pat & kRgbMask;
    case 0xAA:
        return dst & kRgbMask;
    case 0x55:
        return ~dst & kRgbMask;
    case 0x88:
        return src & dst & kRgbMask;
    case 0xEE:
        return (src | dst) & kRgbMask;
    case 0x66:
        return (src ^ dst) & kRgbMask;
    case 0x5A:
        return (pat ^ dst) & kRgbMask;
    case 0x33:
        return ~src & kRgbMask;
    default:
        break;
    }
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(op >> i & 1)) continue;
        uint32_t p = (i & 4) ? pat : ~pat;
        uint32_t s = (i & 2) ? src : ~src;
        uint32_t d = (i & 1) ? dst : ~dst;
        r |= p & s & d;
    }
    return r & kRgbMask;
}

inline uint8_t Rop3Index(uint32_t rop) { return uint8_t(rop >> 16); }
// Whether the operation reads the source, the pattern, the destination.
inline bool Rop3UsesSource(uint8_t op) { return ((op >> 2) ^ op) & 0x33; }
inline bool Rop3UsesPattern(uint8_t op) { return ((op >> 4) ^ op) & 0x0F; }
inline bool Rop3UsesDest(uint8_t op) { return ((op >> 1) ^ op) & 0x55; }

} // namespace win16::detail
