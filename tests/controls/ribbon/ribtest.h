// A host window with a ribbon child, and a callback that records the
// ribbon's notifications.
#pragma once

#include <gtest/gtest.h>
#include <ribbon.h>
#include <win16test.h>

#include <functional>
#include <string>
#include <vector>

namespace ribtest {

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
// Runs inside the ribbon for each notification, when set.
inline std::function<void(HWND, const Note&)>& OnNote() {
    static std::function<void(HWND, const Note&)> on;
    return on;
}
// The notifications heard, without the hover reports.
inline Notes Actions() {
    Notes out;
    for (const Note& n : Heard())
        if (n.code != RIBN_HOVER) out.push_back(n);
    return out;
}
inline Notes Only(WORD code) {
    Notes out;
    for (const Note& n : Heard())
        if (n.code == code) out.push_back(n);
    return out;
}

inline DWORD FAR PASCAL Recorder(HWND hwnd, WORD code, DWORD a, DWORD b, DWORD c) {
    Note n{code, a, b, c};
    Heard().push_back(n);
    if (OnNote()) OnNote()(hwnd, n);
    return 0;
}

inline RibGroup Group(int l, int t, int r, int b, WORD kind, DWORD look, WORD count) {
    return RibGroup{RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}, kind, look, count};
}

inline COLORREF Face() { return GetSysColor(COLOR_BTNFACE); }
inline COLORREF Shadow() { return GetSysColor(COLOR_BTNSHADOW); }
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(130, 130, 130);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

inline LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProc(hwnd, msg, wp, lp);
}

class Ribbon : public ::testing::Test {
protected:
    HWND host = 0;
    HFONT font = 0;

    void SetUp() override {
        Heard().clear();
        OnNote() = nullptr;
        font = HFONT(GetStockObject(SYSTEM_FONT));
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.lpszClassName = "RibHost";
        RegisterClass(&wc);
        host = CreateWindow("RibHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 400, 0, 0,
                            GetModuleHandle(nullptr), nullptr);
        ASSERT_NE(host, 0);
    }
    void TearDown() override { OnNote() = nullptr; }

    // A ribbon of w x h pixels at (10, 10) of the host.
    HWND Make(int w, int h) {
        HWND hwnd = CreateWindow(RIBBON_CLASS, "", WS_CHILD | WS_VISIBLE, 10, 10, w, h, host,
                                 HMENU(1), GetModuleHandle(nullptr), nullptr);
        EXPECT_NE(hwnd, 0);
        return hwnd;
    }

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

} // namespace ribtest
