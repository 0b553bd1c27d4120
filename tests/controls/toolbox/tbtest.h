// A host window with a tool palette child, and a callback that records the
// palette's notifications.
#pragma once

#include <gtest/gtest.h>
#include <tbox.h>
#include <win16test.h>

#include <functional>
#include <string>
#include <vector>

namespace tbtest {

struct Note {
    WORD code;
    DWORD a, b, c;
    bool operator==(const Note&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Note& n) {
    return os << "{" << n.code << ", " << n.a << ", " << n.b << ", " << n.c << "}";
}
using Notes = std::vector<Note>;

inline Notes& Heard() {
    static Notes notes;
    return notes;
}
// What the callback answers; 0 when unset.  Runs inside the palette.
inline std::function<DWORD(HWND, const Note&)>& Answer() {
    static std::function<DWORD(HWND, const Note&)> answer;
    return answer;
}
// The notifications heard, without the hover reports.
inline Notes Actions() {
    Notes out;
    for (const Note& n : Heard())
        if (n.code != TBN_HOVER) out.push_back(n);
    return out;
}

inline DWORD FAR PASCAL Recorder(HWND hwnd, WORD code, DWORD a, DWORD b, DWORD c) {
    Note n{code, a, b, c};
    Heard().push_back(n);
    return Answer() ? Answer()(hwnd, n) : 0;
}

inline TbGroup Group(int l, int t, int r, int b, WORD behaviour, WORD look, WORD rows, WORD cols) {
    return TbGroup{RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}, behaviour, look, rows,
                   cols};
}

inline COLORREF Face() { return GetSysColor(COLOR_BTNFACE); }
inline COLORREF Shadow() { return GetSysColor(COLOR_BTNSHADOW); }
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

inline LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProc(hwnd, msg, wp, lp);
}

class Palette : public ::testing::Test {
protected:
    HWND host = 0;

    void SetUp() override {
        Heard().clear();
        Answer() = nullptr;
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.lpszClassName = "TbHost";
        RegisterClass(&wc);
        host = CreateWindow("TbHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 400, 0, 0,
                            GetModuleHandle(nullptr), nullptr);
        ASSERT_NE(host, 0);
    }
    void TearDown() override { Answer() = nullptr; }

    // A palette of w x h pixels (outside size) at (10, 10) of the host.
    HWND Make(int w, int h, DWORD style = 0) {
        HWND hwnd = CreateWindow(TOOLBOX_CLASS, "", WS_CHILD | WS_VISIBLE | style, 10, 10, w, h,
                                 host, HMENU(1), GetModuleHandle(nullptr), nullptr);
        EXPECT_NE(hwnd, 0);
        return hwnd;
    }

    static WORD Configure(HWND hwnd, WORD flags, std::vector<TbGroup> groups,
                          bool callback = true) {
        TbConfig c{flags, 0, callback ? Recorder : nullptr, WORD(groups.size()),
                   groups.empty() ? nullptr : groups.data()};
        WORD r = WORD(SendMessage(hwnd, TBM_SETCONFIG, 0, LPARAM(&c)));
        win16test::Pump();
        return r;
    }

    static POINT Screen(HWND hwnd, int x, int y) {
        POINT p{int16_t(x), int16_t(y)};
        ClientToScreen(hwnd, &p);
        return p;
    }
    static void MoveTo(HWND hwnd, int x, int y) {
        POINT p = Screen(hwnd, x, y);
        win16test::MoveMouse(p.x, p.y);
        win16test::Pump();
    }
    static void Press(HWND hwnd, int x, int y) {
        MoveTo(hwnd, x, y);
        win16test::MouseDown();
        win16test::Pump();
    }
    static void Release() {
        win16test::MouseUp();
        win16test::Pump();
    }
    static COLORREF At(HWND hwnd, int x, int y) { return win16test::WindowPixel(hwnd, x, y); }
};

} // namespace tbtest
