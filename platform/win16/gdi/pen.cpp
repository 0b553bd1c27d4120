// Pens: styles, widths and colours.
#include <windows.h>

#include "gdistate.h"

using namespace win16::detail;

// Checks the style, copies the caller's description, makes the width non-negative and adds the pen
// to the object table; CreatePen goes through the same path.
extern "C" HPEN WINAPI CreatePenIndirect(const LOGPEN FAR* lplgpn) {
    if (!lplgpn || lplgpn->lopnStyle > PS_INSIDEFRAME) return 0;
    auto d = std::make_unique<PenData>();
    d->log = *lplgpn;
    d->log.lopnWidth.y = 0;
    // A width of -3 is stored as 3.
    if (d->log.lopnWidth.x < 0) d->log.lopnWidth.x = int16_t(-d->log.lopnWidth.x);
    return AddObject(GdiKind::Pen, std::move(d));
}

extern "C" HPEN WINAPI CreatePen(int fnPenStyle, int nWidth, COLORREF clrref) {
    if (fnPenStyle < 0) return 0;
    LOGPEN lp{UINT(fnPenStyle), POINT{int16_t(nWidth), 0}, clrref};
    return CreatePenIndirect(&lp);
}
