// A status bar in a test window, configured from a list of panes.
#pragma once

#include <bios.h>
#include <biostest.h>
#include <gtest/gtest.h>
#include <statusbar.h>
#include <win16test.h>
#include <windows.h>

#include <string>
#include <vector>

namespace stbtest {

inline LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProc(hwnd, msg, wp, lp);
}

// The visible flag is added here, so Pane(0, 16) is a visible pane with plain text. For a hidden
// pane, a test has to clear dwFlags afterwards. The width is in characters.
inline StbPane Pane(DWORD flags, WORD width, UINT format = DT_LEFT | DT_SINGLELINE | DT_VCENTER,
                    COLORREF gauge = RGB(0, 0, 255)) {
    return StbPane{DWORD(flags | STBP_VISIBLE), gauge, width, format};
}

inline HFONT Font() { return HFONT(GetStockObject(ANSI_VAR_FONT)); } // 6 wide, 13 high

// The timer is off by default, so panes change only when a test sends a message; tests of live
// panes set noTimer to 0.
struct Options {
    HFONT font = Font();
    WORD stretch = 0, noTimer = 1, h = 2, v = 3, s = 1;
};

// The face colour the bar erases with.
inline COLORREF Face() { return GetSysColor(COLOR_BTNFACE); }

// The calls have an order: SetUp makes the parent, Make the bar in it, and Configure gives the bar
// its panes. The other helpers work on hwnd, the bar made last.
class Bar : public ::testing::Test {
protected:
    HWND parent = 0, hwnd = 0;
    // Kept in the fixture so that the array passed to the bar outlives Configure; the next
    // Configure replaces it.
    std::vector<StbPane> panes;

    void SetUp() override {
        WNDCLASS wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "StbTestParent";
        // The result is not checked, since an earlier test may have registered the class already.
        // The assertion on the window below is what counts.
        RegisterClass(&wc);
        parent = CreateWindow("StbTestParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 200,
                              0, 0, GetModuleHandle(nullptr), nullptr);
        ASSERT_NE(parent, 0);
    }

    HWND Make(int width = 400, int height = 24) {
        hwnd = CreateWindow("StatusBar", "", WS_CHILD | WS_VISIBLE, 0, 100, width, height, parent,
                            0, GetModuleHandle(nullptr), nullptr);
        EXPECT_NE(hwnd, 0);
        return hwnd;
    }

    // Returns the bar's answer unchecked, so each test states which result it expects.
    WORD Configure(std::vector<StbPane> list, Options o = {}) {
        panes = std::move(list);
        StbConfig c = {o.font,      o.stretch, o.noTimer, o.h, o.v, o.s, int16_t(panes.size()),
                       panes.data()};
        return WORD(SendMessage(hwnd, STBM_SETCONFIG, 0, LPARAM(&c)));
    }

    // The state block as it stands (nothing moves in the stand-in).
    const StbState* State() const {
        HGLOBAL h = GetWindowWord(hwnd, 0);
        if (!h) return nullptr;
        auto* s = static_cast<const StbState*>(GlobalLock(h));
        GlobalUnlock(h);
        return s;
    }
    // Needs a bar that has its state block, and a valid index, as neither is checked. The
    // reference points into the live block.
    const StbPaneEntry& Entry(int i) const { return State()->panes[i]; }

    std::string Text(int pane) const {
        // The "?" tells an empty text written by the bar from a buffer it left untouched.
        char buf[256] = "?";
        EXPECT_EQ(SendMessage(hwnd, STBM_GETTEXT, WPARAM(pane), LPARAM(buf)), 0);
        return buf;
    }
    WORD Send(UINT msg, int pane, LPARAM lp = 0) const {
        return WORD(SendMessage(hwnd, msg, WPARAM(pane), lp));
    }
    COLORREF At(int x, int y) const { return win16test::WindowPixel(hwnd, x, y); }

    // Journal lines that start with prefix, since the last clear.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : win16test::WindowJournal(hwnd))
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    // Texts drawn, not only measured (DT_CALCRECT).
    std::vector<std::string> Drawn() const {
        std::vector<std::string> out;
        for (const std::string& l : Lines("DrawText(")) {
            // Skips the four rectangle numbers to reach the format: in
            // DrawText(4,4,124,20,36,"AB") the fourth comma leads to 36, where stoul stops at the
            // next comma. Commas in the text come later and do no harm.
            size_t at = 0;
            for (int comma = 0; comma < 4; ++comma)
                at = l.find(',', at) + 1;
            if (!(std::stoul(l.substr(at)) & DT_CALCRECT)) out.push_back(l);
        }
        return out;
    }
    // True when no pixel of the columns [x0, x1) in rows [y0, y1) differs from c.
    bool All(int x0, int x1, int y0, int y1, COLORREF c) const {
        // An empty range has no differing pixel and gives true.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(x, y) != c) return false;
        return true;
    }
};

} // namespace stbtest
