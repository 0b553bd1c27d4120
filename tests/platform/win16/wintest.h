// A window class that records the messages its windows receive, for the
// tests of the window manager.
#pragma once

#include <win16test.h>
#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wintest {

// Returns nullptr for a message outside the table, and Trace relies on that to leave such messages
// out. The lookup is exact: WM_USER has a name, WM_USER + 1 has none.
inline const char* MsgName(UINT m) {
    static const std::map<UINT, const char*> names = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_CANCELMODE, "WM_CANCELMODE"},
        {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCHITTEST, "WM_NCHITTEST"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
        {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_TIMER, "WM_TIMER"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_RENDERFORMAT, "WM_RENDERFORMAT"},
        {WM_RENDERALLFORMATS, "WM_RENDERALLFORMATS"},
        {WM_DESTROYCLIPBOARD, "WM_DESTROYCLIPBOARD"},
        {WM_USER, "WM_USER"},
    };
    auto it = names.find(m);
    return it == names.end() ? nullptr : it->second;
}

// One call of the window procedure, with its parameters as raw values. An lParam that pointed to a
// structure of the sender may be stale by the time a test reads the log.
struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// The messages seen since the test began, and the windows' names.
inline std::vector<Seen>& Log() {
    // A static local of an inline function is one object for the whole program, so all sources
    // that include this header share the log.
    static std::vector<Seen> log;
    return log;
}
inline std::map<HWND, std::string>& Names() {
    static std::map<HWND, std::string> names;
    return names;
}
// A test may answer a message itself: return true and set the answer.
inline std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>& Hook() {
    // An empty function tests as false, and RecordProc then goes straight to DefWindowProc.
    static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> hook;
    return hook;
}

// The message is logged before it is handled. Messages sent from inside the hook or DefWindowProc
// therefore follow the one that caused them, which keeps the log in order of arrival.
inline LRESULT CALLBACK RecordProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Seen{hwnd, msg, wParam, lParam});
    LRESULT answer = 0;
    // When the hook returns false, whatever it put into answer is dropped and the default
    // procedure decides.
    if (Hook() && Hook()(hwnd, msg, wParam, lParam, answer)) return answer;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

constexpr const char* kClass = "Recorder";

// Registers the recording class (a class of the test, gone with the next
// Reset) and empties the log.
inline void Start(UINT style = 0, HBRUSH background = 0) {
    Log().clear();
    Names().clear();
    // A hook left by an earlier test may hold references to that test's locals, so it must go
    // before new windows get messages.
    Hook() = nullptr;
    // Zeroed, so the fields not set below, such as the cursor, icon and menu name, are null.
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = RecordProc;
    wc.cbWndExtra = 8;
    wc.hbrBackground = background;
    wc.lpszClassName = kClass;
    RegisterClass(&wc);
}

inline HWND Make(const char* name, DWORD style, int x, int y, int cx, int cy, HWND parent = 0,
                 WORD id = 0, DWORD exStyle = 0) {
    HWND h =
        CreateWindowEx(exStyle, kClass, name, style, x, y, cx, cy, parent, HMENU(id), 0, nullptr);
    // Messages sent during creation are logged before the name is stored here. Trace looks names
    // up later, so they still get it; if creation fails they show as "?". The name must not be
    // null, as it is copied into a string.
    if (h) Names()[h] = name;
    return h;
}

// "name MSG" for the logged messages that have names, in order, optionally
// only those in keep.
inline std::vector<std::string> Trace(const std::vector<UINT>& keep = {}) {
    std::vector<std::string> out;
    for (const Seen& s : Log()) {
        const char* n = MsgName(s.msg);
        if (!n) continue;
        // An empty keep means no filter.
        if (!keep.empty() && std::find(keep.begin(), keep.end(), s.msg) == keep.end()) continue;
        auto it = Names().find(s.hwnd);
        out.push_back((it == Names().end() ? std::string("?") : it->second) + " " + n);
    }
    return out;
}

// Returns copies, so messages arriving later do not disturb the result. Unlike Trace it also finds
// messages without a name.
inline std::vector<Seen> Of(UINT msg) {
    std::vector<Seen> out;
    for (const Seen& s : Log())
        if (s.msg == msg) out.push_back(s);
    return out;
}

} // namespace wintest
