// Fonts: the stock system font, with fixed metrics that tests may change.
#include <win16test.h>
#include <windows.h>

#include "../kernel/state.h"
#include "gdistate.h"

namespace {

// A bold, proportional sans-serif font 16 pixels high, as the system font
// of a VGA screen.
constexpr TEXTMETRIC kSystemFont = {
    16,   // tmHeight
    13,   // tmAscent
    3,    // tmDescent
    3,    // tmInternalLeading
    0,    // tmExternalLeading
    7,    // tmAveCharWidth
    14,   // tmMaxCharWidth
    700,  // tmWeight
    0,    // tmItalic
    0,    // tmUnderlined
    0,    // tmStruckOut
    0x20, // tmFirstChar
    0xFF, // tmLastChar
    0x80, // tmDefaultChar
    0x20, // tmBreakChar
    TMPF_FIXED_PITCH | FF_SWISS,
    ANSI_CHARSET,
    0,  // tmOverhang
    96, // tmDigitizedAspectX
    96, // tmDigitizedAspectY
};

TEXTMETRIC& SystemFont() {
    static TEXTMETRIC* tm = new TEXTMETRIC(kSystemFont);
    return *tm;
}

void ResetFonts() { SystemFont() = kSystemFont; }

const win16::detail::ResetHook resetFonts(ResetFonts);

} // namespace

namespace win16::detail {

bool FontMetrics(HFONT font, const Dc&, TEXTMETRIC& out) {
    const GdiObject* obj = FindObject(font);
    if (!obj || obj->kind != GdiKind::Font) return false;
    if (obj->stock != SYSTEM_FONT) return false; // no other font is made yet
    out = SystemFont();
    return true;
}

void SetSystemFontMetrics(const TEXTMETRIC& tm) { SystemFont() = tm; }

} // namespace win16::detail

extern "C" BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC FAR* lptm) {
    const win16::detail::Dc* dc = win16::detail::FindDc(hdc);
    if (!dc || !lptm) return FALSE;
    return win16::detail::FontMetrics(dc->font, *dc, *lptm) ? TRUE : FALSE;
}
