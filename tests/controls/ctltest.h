// Shared by the controls' tests: a host window for the control under test,
// a callback that records the control's notifications, mouse input at
// client positions, and the loading of a control library.
#pragma once

#include <gtest/gtest.h>
#include <win16test.h>
#include <windows.h>

#include <functional>
#include <ostream>
#include <vector>

namespace ctltest {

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
// What the callback answers; 0 when unset.  Runs inside the control.
inline std::function<DWORD(HWND, const Note&)>& Answer() {
    static std::function<DWORD(HWND, const Note&)> answer;
    return answer;
}
// The notifications heard, without those of one code (the hover reports).
inline Notes Except(WORD code) {
    Notes out;
    for (const Note& n : Heard())
        if (n.code != code) out.push_back(n);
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
    return Answer() ? Answer()(hwnd, n) : 0;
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

// A visible 640 x 400 host window, the notifications forgotten.
class ControlHost : public ::testing::Test {
protected:
    HWND host = 0;

    void SetUp() override {
        Heard().clear();
        Answer() = nullptr;
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.lpszClassName = "CtlHost";
        RegisterClass(&wc);
        host = CreateWindow("CtlHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 400, 0, 0,
                            GetModuleHandle(nullptr), nullptr);
        ASSERT_NE(host, 0);
    }
    void TearDown() override { Answer() = nullptr; }

    // A child of class cls, w x h pixels at (10, 10) of the host.
    HWND MakeChild(LPCSTR cls, int w, int h, DWORD style = 0) {
        HWND hwnd = CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, host,
                                 HMENU(1), GetModuleHandle(nullptr), nullptr);
        EXPECT_NE(hwnd, 0);
        return hwnd;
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

typedef WORD(FAR PASCAL* InstallProc)(HINSTANCE, WORD);

template <class F> F Proc(HINSTANCE h, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(h, name)));
}

inline LRESULT CALLBACK Squatter(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProc(hwnd, msg, wp, lp);
}

// Another module's global class of the control's name makes the library's
// registration fail, and with it the load.
inline void ExpectTakenClassRefusesTheLoad(LPCSTR cls, LPCSTR file, LPCSTR module) {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = Squatter;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = cls;
    ASSERT_NE(RegisterClass(&wc), 0);
    HINSTANCE h = LoadLibrary(file);
    EXPECT_LT(h, 32);
    EXPECT_EQ(GetModuleHandle(module), 0);
    EXPECT_TRUE(UnregisterClass(cls, GetModuleHandle(nullptr)));
}

// The library's class as the loaded library registered it, with its
// exported window procedure; the install function then only counts
// (registering again would fail and answer 2).
inline void ExpectClassRegisteredOnce(HINSTANCE h, LPCSTR cls, LPCSTR wndProc, LPCSTR install) {
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(h, cls, &wc));
    EXPECT_EQ(wc.style, CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS);
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 2);
    EXPECT_EQ(wc.hbrBackground, 0);
    EXPECT_EQ(reinterpret_cast<void*>(wc.lpfnWndProc),
              reinterpret_cast<void*>(GetProcAddress(h, wndProc)));
    auto proc = Proc<InstallProc>(h, install);
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(proc(h, 0), 0);
    EXPECT_EQ(proc(h, 1), 0);
    EXPECT_EQ(proc(0, 0), 0);
}

} // namespace ctltest
