// Mapping modes: window and viewport origins and extents, and the
// conversion between logical and device units.
#include <windows.h>

#include <cstdlib>

#include "gdistate.h"

namespace {

using namespace win16::detail;

// a * b / c rounded to the nearest, halves away from zero.
int64_t MulDivRound(int64_t a, int64_t b, int64_t c) {
    // A zero divisor answers 0 instead of trapping, so an axis with a zero extent maps each point
    // to the origin that the caller then adds.
    if (c == 0) return 0;
    int64_t n = a * b;
    // The sign is taken apart because integer division truncates toward zero. For -5 * 1 / 2 the
    // magnitude is (5 + 1) / 2 = 3 and the result -3.
    bool negative = (n < 0) != (c < 0);
    int64_t q = (std::llabs(n) + std::llabs(c) / 2) / std::llabs(c);
    return negative ? -q : q;
}

// Device units stay within +-2^26, far beyond any surface, so that the
// raster work never overflows.
constexpr int64_t kDeviceLimit = int64_t(1) << 26;

int32_t Clamp32(int64_t v) {
    return int32_t(v < -kDeviceLimit ? -kDeviceLimit : (v > kDeviceLimit ? kDeviceLimit : v));
}

// Only in these two modes may the caller set extents; the other modes get theirs from
// ApplyMapMode.
bool Scalable(const Dc& dc) {
    return dc.a.mapMode == MM_ISOTROPIC || dc.a.mapMode == MM_ANISOTROPIC;
}

// In MM_ISOTROPIC one logical unit is as long on both axes: the viewport
// extent of the axis whose units come out longer shrinks.
void FixIsotropic(Dc& dc) {
    if (dc.a.mapMode != MM_ISOTROPIC) return;
    int64_t dpiX = ContextCap(dc, LOGPIXELSX), dpiY = ContextCap(dc, LOGPIXELSY);
    // If either resolution is missing both become 1, so that the two axes are compared as if
    // pixels were square.
    if (dpiX <= 0 || dpiY <= 0) dpiX = dpiY = 1;
    int64_t wx = std::llabs(dc.a.winExtX), wy = std::llabs(dc.a.winExtY);
    int64_t vx = std::llabs(dc.a.vpExtX), vy = std::llabs(dc.a.vpExtY);
    // compare vx / (wx dpiX) with vy / (wy dpiY)
    int64_t lx = vx * wy * dpiY, ly = vy * wx * dpiX;
    // The two ratios are compared cross-multiplied, without division or rounding. With equal
    // resolutions, a window of 100x100 and a viewport of 300x200, lx is the larger and the x
    // extent becomes 100 * 200 / 100 = 200.
    if (lx > ly) {
        int64_t nx = MulDivRound(wx * dpiX, vy, wy * dpiY);
        // Rounding could reach 0, and ToLogicalX divides by this extent.
        if (nx < 1) nx = 1;
        // Only the magnitude changes. The sign holds the direction of the axis and must survive.
        dc.a.vpExtX = int32_t(dc.a.vpExtX < 0 ? -nx : nx);
    } else if (ly > lx) {
        int64_t ny = MulDivRound(wy * dpiY, vx, wx * dpiX);
        if (ny < 1) ny = 1;
        dc.a.vpExtY = int32_t(dc.a.vpExtY < 0 ? -ny : ny);
    }
}

// Only the low 16 bits of each value survive, x in the low word: (-1, 2) packs to 0x0002FFFF.
DWORD Pack(int32_t x, int32_t y) { return DWORD(MAKELONG(int16_t(x), int16_t(y))); }

std::string Pair(const char* name, int x, int y) {
    return std::string(name) + "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

} // namespace

namespace win16::detail {

// The distance from the window origin is scaled first and the viewport origin added after
// rounding, so moving the viewport origin shifts results by whole device units. In MM_LOMETRIC at
// 96 dpi, x = 254 with both origins at 0 gives 254 * 96 / 254 = 96.
int32_t ToDeviceX(const Dc& dc, int32_t x) {
    if (dc.a.mapMode == MM_TEXT) return Clamp32(int64_t(x) - dc.a.winOrgX + dc.a.vpOrgX);
    return Clamp32(MulDivRound(int64_t(x) - dc.a.winOrgX, dc.a.vpExtX, dc.a.winExtX) + dc.a.vpOrgX);
}

// In the fixed modes vpExtY is negative, so a y of 254 in MM_LOMETRIC at 96 dpi gives -96, above
// the origin.
int32_t ToDeviceY(const Dc& dc, int32_t y) {
    if (dc.a.mapMode == MM_TEXT) return Clamp32(int64_t(y) - dc.a.winOrgY + dc.a.vpOrgY);
    return Clamp32(MulDivRound(int64_t(y) - dc.a.winOrgY, dc.a.vpExtY, dc.a.winExtY) + dc.a.vpOrgY);
}

// The inverse of ToDeviceX, with extents and origins exchanged. Rounding means a round trip need
// not return the same value: in MM_LOMETRIC at 96 dpi, 1 goes to device 0 and comes back as 0.
int32_t ToLogicalX(const Dc& dc, int32_t x) {
    if (dc.a.mapMode == MM_TEXT) return Clamp32(int64_t(x) - dc.a.vpOrgX + dc.a.winOrgX);
    return Clamp32(MulDivRound(int64_t(x) - dc.a.vpOrgX, dc.a.winExtX, dc.a.vpExtX) + dc.a.winOrgX);
}

int32_t ToLogicalY(const Dc& dc, int32_t y) {
    if (dc.a.mapMode == MM_TEXT) return Clamp32(int64_t(y) - dc.a.vpOrgY + dc.a.winOrgY);
    return Clamp32(MulDivRound(int64_t(y) - dc.a.vpOrgY, dc.a.winExtY, dc.a.vpExtY) + dc.a.winOrgY);
}

// Lengths ignore the origins and lose their sign, so a flipped axis still gives a positive length.
// MM_TEXT needs no branch here, since ApplyMapMode sets all its extents to 1.
int32_t LengthToDeviceX(const Dc& dc, int32_t v) {
    return Clamp32(std::llabs(MulDivRound(v, dc.a.vpExtX, dc.a.winExtX)));
}
int32_t LengthToDeviceY(const Dc& dc, int32_t v) {
    return Clamp32(std::llabs(MulDivRound(v, dc.a.vpExtY, dc.a.winExtY)));
}
int32_t LengthToLogicalX(const Dc& dc, int32_t v) {
    return Clamp32(std::llabs(MulDivRound(v, dc.a.winExtX, dc.a.vpExtX)));
}
int32_t LengthToLogicalY(const Dc& dc, int32_t v) {
    return Clamp32(std::llabs(MulDivRound(v, dc.a.winExtY, dc.a.vpExtY)));
}

Region RegionToDevice(const Dc& dc, const Region& r) {
    // In MM_TEXT the mapping is a plain shift, so a copy is moved as a whole.
    if (dc.a.mapMode == MM_TEXT) {
        Region out = r;
        out.Offset(dc.a.vpOrgX - dc.a.winOrgX, dc.a.vpOrgY - dc.a.winOrgY);
        return out;
    }
    return r.Mapped([&](int32_t x) { return ToDeviceX(dc, x); },
                    [&](int32_t y) { return ToDeviceY(dc, y); });
}

// Sets the mode and its extents but leaves both origins as they were.
void ApplyMapMode(Dc& dc, int mode) {
    int32_t dpiX = ContextCap(dc, LOGPIXELSX), dpiY = ContextCap(dc, LOGPIXELSY);
    if (dpiX <= 0) dpiX = 96;
    if (dpiY <= 0) dpiY = 96;
    // the fixed modes count in fractions of the device's logical inch
    int32_t perInch = 0;
    switch (mode) {
    case MM_TEXT:
        dc.a.winExtX = dc.a.winExtY = dc.a.vpExtX = dc.a.vpExtY = 1;
        break;
    case MM_LOMETRIC:
        perInch = 254;
        break;
    case MM_HIMETRIC:
        perInch = 2540;
        break;
    case MM_LOENGLISH:
        perInch = 100;
        break;
    case MM_HIENGLISH:
        perInch = 1000;
        break;
    case MM_TWIPS:
        perInch = 1440;
        break;
    default:
        break; // the scalable modes start from the extents in force
    }
    if (perInch) {
        dc.a.winExtX = dc.a.winExtY = perInch;
        dc.a.vpExtX = dpiX;
        // The negative extent makes logical y grow upward, while device y grows downward.
        dc.a.vpExtY = -dpiY;
    }
    dc.a.mapMode = int16_t(mode);
    // Must follow the store of mapMode, which FixIsotropic tests; it does nothing in the other
    // modes.
    FixIsotropic(dc);
}

} // namespace win16::detail

extern "C" int WINAPI SetMapMode(HDC hdc, int fnMapMode) {
    Dc* dc = FindDc(hdc);
    // The range check relies on the modes being numbered without gaps. 0 is no valid mode, so it
    // can stand for failure.
    if (!dc || fnMapMode < MM_TEXT || fnMapMode > MM_ANISOTROPIC) return 0;
    MetaRecord(hdc, META_SETMAPMODE, {fnMapMode});
    Journal(*dc, "SetMapMode(" + std::to_string(fnMapMode) + ")");
    int old = dc->a.mapMode;
    ApplyMapMode(*dc, fnMapMode);
    return old;
}

extern "C" int WINAPI GetMapMode(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->a.mapMode : 0;
}

// The four origin calls: set or move one origin, answering the old one.
static DWORD MoveOrigin(HDC hdc, const char* call, bool offset, int32_t DcAttrs::*x,
                        int32_t DcAttrs::*y, int nX, int nY) {
    Dc* dc = FindDc(hdc);
    if (!dc) return 0;
    // Which pair of members was passed tells window calls from viewport calls, so x must point to
    // winOrgX or vpOrgX.
    bool window = x == &DcAttrs::winOrgX;
    MetaRecord(hdc,
               offset ? (window ? META_OFFSETWINDOWORG : META_OFFSETVIEWPORTORG)
                      : (window ? META_SETWINDOWORG : META_SETVIEWPORTORG),
               {nY, nX});
    // The parameters above are recorded y first, the order in which the metafile player reads them
    // back.
    Journal(*dc, Pair(call, nX, nY));
    int32_t& ox = dc->a.*x;
    int32_t& oy = dc->a.*y;
    // Packed before the stores below, because ox and oy are references into the context.
    DWORD old = Pack(ox, oy);
    // Origins are kept to 16 bits and wrap: 32767 moved by 1 becomes -32768.
    ox = int16_t(offset ? ox + nX : nX);
    oy = int16_t(offset ? oy + nY : nY);
    return old;
}

extern "C" DWORD WINAPI SetWindowOrg(HDC hdc, int nXOrigin, int nYOrigin) {
    return MoveOrigin(hdc, "SetWindowOrg", false, &DcAttrs::winOrgX, &DcAttrs::winOrgY, nXOrigin,
                      nYOrigin);
}

// An unknown context and an origin of (0,0) both answer 0.
extern "C" DWORD WINAPI GetWindowOrg(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? Pack(dc->a.winOrgX, dc->a.winOrgY) : 0;
}

extern "C" DWORD WINAPI OffsetWindowOrg(HDC hdc, int nXOffset, int nYOffset) {
    return MoveOrigin(hdc, "OffsetWindowOrg", true, &DcAttrs::winOrgX, &DcAttrs::winOrgY, nXOffset,
                      nYOffset);
}

extern "C" DWORD WINAPI SetViewportOrg(HDC hdc, int nXOrigin, int nYOrigin) {
    return MoveOrigin(hdc, "SetViewportOrg", false, &DcAttrs::vpOrgX, &DcAttrs::vpOrgY, nXOrigin,
                      nYOrigin);
}

extern "C" DWORD WINAPI GetViewportOrg(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? Pack(dc->a.vpOrgX, dc->a.vpOrgY) : 0;
}

extern "C" DWORD WINAPI OffsetViewportOrg(HDC hdc, int nXOffset, int nYOffset) {
    return MoveOrigin(hdc, "OffsetViewportOrg", true, &DcAttrs::vpOrgX, &DcAttrs::vpOrgY, nXOffset,
                      nYOffset);
}

extern "C" DWORD WINAPI SetWindowExt(HDC hdc, int nXExtent, int nYExtent) {
    Dc* dc = FindDc(hdc);
    if (!dc) return 0;
    DWORD old = Pack(dc->a.winExtX, dc->a.winExtY);
    // Recorded before the checks below, so a metafile keeps the call even where this context
    // ignores it; the mode at playback decides then.
    MetaRecord(hdc, META_SETWINDOWEXT, {nYExtent, nXExtent});
    if (!Scalable(*dc)) return old; // the fixed modes keep their extents
    // Tested after the cut to 16 bits, as stored: 65536 counts as 0 too. A zero would become the
    // divisor in ToDeviceX or ToDeviceY.
    if (int16_t(nXExtent) == 0 || int16_t(nYExtent) == 0) return 0;
    Journal(*dc, Pair("SetWindowExt", nXExtent, nYExtent));
    dc->a.winExtX = int16_t(nXExtent);
    dc->a.winExtY = int16_t(nYExtent);
    // The fix alters only the viewport extents and starts from those stored. A viewport already
    // shrunk from 300 to 200 does not regain 300 when the window extent changes later.
    FixIsotropic(*dc);
    return old;
}

extern "C" DWORD WINAPI GetWindowExt(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? Pack(dc->a.winExtX, dc->a.winExtY) : 0;
}

extern "C" DWORD WINAPI SetViewportExt(HDC hdc, int nXExtent, int nYExtent) {
    Dc* dc = FindDc(hdc);
    if (!dc) return 0;
    DWORD old = Pack(dc->a.vpExtX, dc->a.vpExtY);
    MetaRecord(hdc, META_SETVIEWPORTEXT, {nYExtent, nXExtent});
    if (!Scalable(*dc)) return old;
    // Viewport extents are the divisors in the conversions to logical units, hence no zeros.
    if (int16_t(nXExtent) == 0 || int16_t(nYExtent) == 0) return 0;
    Journal(*dc, Pair("SetViewportExt", nXExtent, nYExtent));
    dc->a.vpExtX = int16_t(nXExtent);
    dc->a.vpExtY = int16_t(nYExtent);
    FixIsotropic(*dc);
    return old;
}

extern "C" DWORD WINAPI GetViewportExt(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? Pack(dc->a.vpExtX, dc->a.vpExtY) : 0;
}

extern "C" BOOL WINAPI LPtoDP(HDC hdc, POINT FAR* lppt, int cPoints) {
    Dc* dc = FindDc(hdc);
    // A null array is accepted when there are no points, and the call then succeeds.
    if (!dc || cPoints < 0 || (cPoints > 0 && !lppt)) return FALSE;
    for (int i = 0; i < cPoints; ++i) {
        // Points are converted in place. Results outside the 16-bit range keep only their low 16
        // bits.
        lppt[i].x = int16_t(ToDeviceX(*dc, lppt[i].x));
        lppt[i].y = int16_t(ToDeviceY(*dc, lppt[i].y));
    }
    return TRUE;
}

extern "C" BOOL WINAPI DPtoLP(HDC hdc, POINT FAR* lppt, int cPoints) {
    Dc* dc = FindDc(hdc);
    if (!dc || cPoints < 0 || (cPoints > 0 && !lppt)) return FALSE;
    for (int i = 0; i < cPoints; ++i) {
        lppt[i].x = int16_t(ToLogicalX(*dc, lppt[i].x));
        lppt[i].y = int16_t(ToLogicalY(*dc, lppt[i].y));
    }
    return TRUE;
}
