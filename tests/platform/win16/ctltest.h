// A parent window that records what its controls tell it, for the tests of
// the standard controls and dialogs.
#pragma once

#include <win16test.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace ctltest {

struct Command {
    WORD id;
    HWND from;
    int code;
};

struct Scroll {
    UINT msg;
    WPARAM code;
    // Signed, so that a position below zero, sent as 0xFFFF for -1, reads back as -1.
    int16_t pos;
    HWND from;
};

struct Recorder {
    std::vector<Command> commands;
    std::vector<DRAWITEMSTRUCT> draws;
    std::vector<MEASUREITEMSTRUCT> measures;
    std::vector<DELETEITEMSTRUCT> deletes;
    std::vector<Scroll> scrolls;
    UINT measureHeight = 0; // WM_MEASUREITEM's answer; 0 leaves the default
    // While this is empty, WM_COMPAREITEM is answered with 0, which ranks the two items as equal.
    std::function<int(const COMPAREITEMSTRUCT&)> compare;
    std::function<void(const Command&)> onCommand;

    // The notification codes one control sent, in order.
    std::vector<int> Codes(WORD id) const {
        std::vector<int> out;
        for (const Command& c : commands)
            if (c.id == id) out.push_back(c.code);
        return out;
    }
    // Drops the records only: measureHeight and both callbacks stay, so a test can start a new
    // phase with the same answers.
    void Clear() {
        commands.clear();
        draws.clear();
        measures.clear();
        deletes.clear();
        scrolls.clear();
    }
};

// The static inside an inline function gives all the source files of a program one recorder, which
// is how the window procedure and the tests meet without passing a pointer.
inline Recorder& R() {
    static Recorder r;
    return r;
}

inline LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Recorder& r = R();
    switch (msg) {
    case WM_COMMAND: {
        // Both the control and its code travel in lParam: 0x00030012 is code 3 from window 0x0012.
        // The cast to int16_t keeps negative codes negative.
        Command c{WORD(wParam), HWND(LOWORD(lParam)), int16_t(HIWORD(lParam))};
        r.commands.push_back(c);
        // The command is recorded first, so the callback finds it last in commands. It gets the
        // local copy, which stays valid even if the callback clears or grows the vector.
        if (r.onCommand) r.onCommand(c);
        return 0;
    }
    case WM_DRAWITEM:
        r.draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_MEASUREITEM: {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Set before the copy below, so measures holds the height that was answered, not the one
        // that came in.
        if (r.measureHeight) m->itemHeight = r.measureHeight;
        r.measures.push_back(*m);
        return TRUE;
    }
    case WM_DELETEITEM:
        r.deletes.push_back(*reinterpret_cast<DELETEITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMPAREITEM:
        return r.compare ? r.compare(*reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)) : 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        r.scrolls.push_back({msg, wParam, int16_t(LOWORD(lParam)), HWND(HIWORD(lParam))});
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// A visible top-level window at (0, 0), 400 x 300, that records into R().
inline HWND Parent() {
    // Resets the callbacks and measureHeight too, so a test sets them after this call. It comes
    // before CreateWindow so that messages sent during creation land in the new recorder.
    R() = Recorder();
    WNDCLASS wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = "CtlTestParent";
    // The result is ignored: if the class is already registered, this fails and CreateWindow uses
    // the existing one.
    RegisterClass(&wc);
    HWND h = CreateWindow("CtlTestParent", "Parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0,
                          nullptr);
    SetFocus(h);
    return h;
}

inline HWND Control(HWND parent, const char* cls, const char* text, DWORD style, int x, int y,
                    int w, int h, WORD id) {
    return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, HMENU(id), 0,
                        nullptr);
}

// Puts siblings into this order from the top of the Z order, which is the
// order the dialog manager walks.
inline void Order(std::initializer_list<HWND> windows) {
    HWND after = HWND_TOP;
    for (HWND h : windows) {
        // Each window goes directly behind the one before it, so {a, b, c} ends as a, b, c from
        // the top. SWP_NOACTIVATE keeps the active window as it is.
        SetWindowPos(h, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = h;
    }
}

inline std::string Text(HWND h) {
    // One character more than the text, for the terminator GetWindowText writes; the resize below
    // drops it again. "Ada" takes a buffer of 4 and returns 3 characters.
    std::string s(size_t(GetWindowTextLength(h)) + 1, '\0');
    GetWindowText(h, s.data(), int(s.size()));
    s.resize(s.size() - 1);
    return s;
}

} // namespace ctltest
