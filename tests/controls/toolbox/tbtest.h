// A host window with a tool palette child, and a callback that records the
// palette's notifications.
#pragma once

#include <tbox.h>

#include <string>
#include <vector>

#include "../ctltest.h"

namespace tbtest {

using namespace ctltest;

// The notifications heard, without the hover reports.
inline Notes Actions() { return Except(TBN_HOVER); }

inline TbGroup Group(int l, int t, int r, int b, WORD behaviour, WORD look, WORD rows, WORD cols) {
    return TbGroup{RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}, behaviour, look, rows,
                   cols};
}

class Palette : public ControlHost {
protected:
    // A palette of w x h pixels (outside size) at (10, 10) of the host.
    HWND Make(int w, int h, DWORD style = 0) { return MakeChild(TOOLBOX_CLASS, w, h, style); }

    static WORD Configure(HWND hwnd, WORD flags, std::vector<TbGroup> groups,
                          bool callback = true) {
        TbConfig c{flags, 0, callback ? Recorder : nullptr, WORD(groups.size()),
                   groups.empty() ? nullptr : groups.data()};
        WORD r = WORD(SendMessage(hwnd, TBM_SETCONFIG, 0, LPARAM(&c)));
        win16test::Pump();
        return r;
    }
};

} // namespace tbtest
