// System colours: the platform's default colour scheme, which tests may
// change one colour at a time.
#include "syscolor.h"

#include <array>

#include "../kernel/state.h"

namespace {

constexpr int kColors = COLOR_BTNHIGHLIGHT + 1;
using ColorTable = std::array<COLORREF, kColors>;

constexpr ColorTable kDefaults = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(192, 192, 192), // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(255, 255, 255), // COLOR_INACTIVECAPTION
    RGB(255, 255, 255), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(255, 255, 255), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(0, 0, 0),       // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
};

ColorTable& Colors() {
    static ColorTable* colors = new ColorTable(kDefaults);
    return *colors;
}

void ResetColors() { Colors() = kDefaults; }

const win16::detail::ResetHook resetColors(ResetColors);

} // namespace

namespace win16::detail {

void SetSysColorEntry(int index, COLORREF color) {
    if (index >= 0 && index < kColors) Colors()[index] = color;
}

} // namespace win16::detail

extern "C" COLORREF WINAPI GetSysColor(int nIndex) {
    return nIndex >= 0 && nIndex < kColors ? Colors()[nIndex] : 0;
}
