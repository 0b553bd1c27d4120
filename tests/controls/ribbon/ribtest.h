// A host window with a ribbon child, and a callback that records the
// ribbon's notifications.
#pragma once

#include <ribbon.h>

#include <string>
#include <vector>

#include "../ctltest.h"

namespace ribtest {

using namespace ctltest;

// The notifications heard, without the hover reports.
inline Notes Actions() { return Except(RIBN_HOVER); }

inline RibGroup Group(int l, int t, int r, int b, WORD kind, DWORD look, WORD count) {
    return RibGroup{RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}, kind, look, count};
}

class Ribbon : public ControlHost {
protected:
    HFONT font = HFONT(GetStockObject(SYSTEM_FONT));

    // A ribbon of w x h pixels at (10, 10) of the host.
    HWND Make(int w, int h) { return MakeChild(RIBBON_CLASS, w, h); }

    WORD Configure(HWND hwnd, WORD flags, std::vector<RibGroup> groups, bool callback = true) {
        RibConfig c{flags,
                    0,
                    font,
                    callback ? Recorder : nullptr,
                    WORD(groups.size()),
                    groups.empty() ? nullptr : groups.data()};
        WORD r = WORD(SendMessage(hwnd, RIBM_SETCONFIG, 0, LPARAM(&c)));
        win16test::Pump();
        return r;
    }

    static HWND Field(HWND rib, WORD group) {
        DWORD h = 0;
        EXPECT_EQ(SendMessage(rib, RIBM_GETFIELDWINDOW, group, LPARAM(&h)), 0);
        return HWND(h);
    }
};

} // namespace ribtest
