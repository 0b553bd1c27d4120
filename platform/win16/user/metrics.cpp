// System metrics: the values of a VGA display with the system font, which
// tests may change one at a time.
#include <windows.h>

#include <array>

#include "../gdi/gdistate.h"
#include "../kernel/state.h"

namespace {

using Table = std::array<int, SM_CMETRICS>;

// Answers metric queries from a table of defaults that tests can overwrite. Screen and full-screen
// sizes come from the display's device capabilities until a test sets a screen side; from then on
// the table decides them. SetSystemMetric makes that switch by copying the display's current size
// into the table first. ResetMetrics puts back both the table and the switch.
constexpr Table kDefaults = [] {
    // Entries not assigned below stay 0, which for the full-screen sizes means not set.
    Table t{};
    t[SM_CXSCREEN] = 640;
    t[SM_CYSCREEN] = 480;
    t[SM_CXVSCROLL] = 17;
    t[SM_CYHSCROLL] = 17;
    t[SM_CYCAPTION] = 20;
    t[SM_CXBORDER] = 1;
    t[SM_CYBORDER] = 1;
    t[SM_CXDLGFRAME] = 4;
    t[SM_CYDLGFRAME] = 4;
    t[SM_CYVTHUMB] = 17;
    t[SM_CXHTHUMB] = 17;
    t[SM_CXICON] = 32;
    t[SM_CYICON] = 32;
    t[SM_CXCURSOR] = 32;
    t[SM_CYCURSOR] = 32;
    t[SM_CYMENU] = 18;
    t[SM_MOUSEPRESENT] = 1;
    t[SM_CYVSCROLL] = 17;
    t[SM_CXHSCROLL] = 17;
    t[SM_CXMIN] = 100;
    t[SM_CYMIN] = 27;
    t[SM_CXSIZE] = 18;
    t[SM_CYSIZE] = 18;
    t[SM_CXFRAME] = 4;
    t[SM_CYFRAME] = 4;
    t[SM_CXMINTRACK] = 100;
    t[SM_CYMINTRACK] = 27;
    t[SM_CXDOUBLECLK] = 4;
    t[SM_CYDOUBLECLK] = 4;
    t[SM_CXICONSPACING] = 64;
    t[SM_CYICONSPACING] = 64;
    return t;
}();

struct Metrics {
    Table values = kDefaults;
    bool screenSet = false; // SM_CXSCREEN or SM_CYSCREEN set by a test
};

Metrics& TheMetrics() {
    static auto* m = new Metrics;
    return *m;
}

// A fresh Metrics also clears screenSet, so the screen follows the display again.
void ResetMetrics() { TheMetrics() = Metrics{}; }

const win16::detail::ResetHook resetMetrics(ResetMetrics);

} // namespace

extern "C" int WINAPI GetSystemMetrics(int nIndex) {
    if (nIndex < 0 || nIndex >= SM_CMETRICS) return 0;
    const Metrics& m = TheMetrics();
    // The screen is the display's, unless a test set it apart.
    if (!m.screenSet) {
        using win16::detail::DeviceCap;
        int cx = DeviceCap(win16test::Device::Display, HORZRES);
        int cy = DeviceCap(win16test::Device::Display, VERTRES);
        switch (nIndex) {
        case SM_CXSCREEN:
            return cx;
        case SM_CYSCREEN:
            return cy;
        case SM_CXFULLSCREEN:
            return cx;
        case SM_CYFULLSCREEN:
            return cy - m.values[SM_CYCAPTION];
        default:
            break;
        }
    }
    // Zero stands for not set, so the size is derived from the table's screen. With a screen
    // height of 600 and a caption of 20, the full-screen height is 580.
    if (nIndex == SM_CXFULLSCREEN && !m.values[SM_CXFULLSCREEN]) return m.values[SM_CXSCREEN];
    if (nIndex == SM_CYFULLSCREEN && !m.values[SM_CYFULLSCREEN])
        return m.values[SM_CYSCREEN] - m.values[SM_CYCAPTION];
    return m.values[nIndex];
}

namespace win16test {

void SetSystemMetric(int index, int value) {
    if (index < 0 || index >= SM_CMETRICS) return;
    Metrics& m = TheMetrics();
    // Both sides must be read while screenSet is still false, or they would come from the table's
    // 640 by 480. On an 800 by 600 display, setting the width to 1024 leaves a height of 600.
    if ((index == SM_CXSCREEN || index == SM_CYSCREEN) && !m.screenSet) {
        // The other side keeps the display's size.
        int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
        m.screenSet = true;
        m.values[SM_CXSCREEN] = cx;
        m.values[SM_CYSCREEN] = cy;
    }
    m.values[index] = value;
}

} // namespace win16test
